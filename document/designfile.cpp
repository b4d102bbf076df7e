/*
 * Packs the design in the arena into the bytes of a file, and tests such bytes before they may
 * become a design again. Encoding copies the arena behind a filled-in container. Checking goes
 * through container, checksum, header and then records, and stops at the first fault, so that
 * later steps can rely on the sizes proved by earlier ones.
 */
#include "document/designfile.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "state/frame.h"
#include "store/check.h"
#include "store/records.h"

namespace orvex {

namespace {

constexpr uint32_t kFormatAt = 8;
constexpr uint32_t kLengthAt = 12;
constexpr uint32_t kChecksumAt = 16;
// The value the header starts with.
constexpr uint32_t kHeaderStart = 178;

uint32_t Crc32(std::span<const uint8_t> bytes) {
    return static_cast<uint32_t>(
        crc32(crc32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size())));
}

// Lowest byte first: 178 goes out as B2 00 00 00. The vector must already reach past `at` + 3, as
// nothing is appended.
void PutU32(std::vector<uint8_t> &out, uint32_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Copied because the offset may not be aligned for T. The caller must have made sure that `at` +
// sizeof(T) lies within the bytes.
template <typename T> T Get(std::span<const uint8_t> bytes, uint32_t at) {
    T v{};
    std::memcpy(&v, bytes.data() + at, sizeof(T));
    return v;
}

// How far a saved axis may stray from unit length and from the others' right angle: frames
// turned many times keep far less.
constexpr double kFrameTolerance = 1e-3;

bool SoundFrame(const double c[12]) {
    // The header keeps xt xu xv xs, yt yu yv ys, zt zu zv zs.
    const Vec3 t{c[0], c[4], c[8]}, u{c[1], c[5], c[9]}, v{c[2], c[6], c[10]};
    // The squared length is compared, so the length itself may be off by about half the tolerance:
    // 1.0004 gives 1.0008 and passes, 1.001 gives 1.002 and fails.
    for (const Vec3 &a : {t, u, v})
        if (std::fabs(DotProduct(a, a) - 1) > kFrameTolerance)
            return false;
    return std::fabs(DotProduct(t, u)) <= kFrameTolerance &&
           std::fabs(DotProduct(t, v)) <= kFrameTolerance &&
           std::fabs(DotProduct(u, v)) <= kFrameTolerance;
}

} // namespace

std::vector<uint8_t> EncodeDesign() {
    const std::span<const uint8_t> image(mem, pw);
    std::vector<uint8_t> file(kContainerSize + image.size());
    std::copy(std::begin(kDesignMagic), std::end(kDesignMagic), file.begin());
    PutU32(file, kFormatAt, kDesignFormat);
    PutU32(file, kLengthAt, pw);
    PutU32(file, kChecksumAt, Crc32(image));
    std::copy(image.begin(), image.end(), file.begin() + kContainerSize);
    return file;
}

SavedView SavedViewOf(std::span<const uint8_t> header) {
    const std::span<const uint8_t> view =
        header.subspan(header::kGridStep, kHeaderSize - header::kGridStep);
    // This must come before the other tests: an all-zero frame has axes of length 0, which
    // SoundFrame refuses, so a design without a saved view would count as unsound.
    if (std::all_of(view.begin(), view.end(), [](uint8_t b) { return b == 0; }))
        return SavedView::None;
    double frame[12];
    for (int i = 0; i < 12; ++i) {
        frame[i] = Get<double>(header, header::kViewFrame + 8 * static_cast<uint32_t>(i));
        if (!std::isfinite(frame[i]))
            return SavedView::Unsound;
    }
    const auto step = Get<double>(header, header::kGridStep);
    const auto scale = Get<double>(header, header::kScale);
    const bool knownScale =
        std::find(std::begin(kScales), std::end(kScales), scale) != std::end(kScales);
    const bool flags = header[header::kAxes] <= 1 && header[header::kGrid] <= 1 &&
                       header[header::kPerspective] <= 1;
    return std::isfinite(step) && step >= 0 && knownScale && flags && SoundFrame(frame)
               ? SavedView::Sound
               : SavedView::Unsound;
}

CheckedDesign CheckDesignFile(std::span<const uint8_t> file) {
    CheckedDesign c;
    const size_t magic = std::size(kDesignMagic);
    const size_t shown = std::min(file.size(), magic);
    // Only as many bytes as there are get compared, so a file of three matching bytes goes on to
    // CutShort. An empty file would match too and needs its own test.
    if (!std::equal(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(shown),
                    std::begin(kDesignMagic)) ||
        file.empty()) {
        c.fault = DesignFault::NotADesign;
        return c;
    }
    if (file.size() < kContainerSize) {
        c.fault = DesignFault::CutShort;
        return c;
    }
    if (const auto format = Get<uint32_t>(file, kFormatAt); format != kDesignFormat) {
        c.fault = DesignFault::UnknownFormat;
        c.detail = std::to_string(format);
        return c;
    }
    const auto length = Get<uint32_t>(file, kLengthAt);
    if (length > kShiftLimit) {
        c.fault = DesignFault::TooLarge;
        return c;
    }
    // Summed in 64 bits so that it cannot wrap. With a length of 1000, 1020 bytes are expected:
    // 1019 are cut short, 1021 have trailing bytes.
    const uint64_t expected = uint64_t{kContainerSize} + length;
    if (file.size() != expected) {
        c.fault = file.size() < expected ? DesignFault::CutShort : DesignFault::TrailingBytes;
        return c;
    }
    const std::span<const uint8_t> image = file.subspan(kContainerSize);
    if (Crc32(image) != Get<uint32_t>(file, kChecksumAt)) {
        c.fault = DesignFault::Damaged;
        return c;
    }
    // The length test stands first because the two after it read within the header's bytes. A
    // header without a saved view is accepted.
    if (length < kHeaderSize || Get<uint32_t>(image, header::kLength) != kHeaderStart ||
        SavedViewOf(image.first(kHeaderSize)) == SavedView::Unsound) {
        c.fault = DesignFault::Header;
        return c;
    }
    // The check reads one byte past the records, as the walk does in the arena.
    c.image.assign(image.begin(), image.end());
    c.image.push_back(0);
    // An empty description means sound records. The extra byte goes again afterwards, leaving
    // `length` bytes to install.
    c.detail = CheckRecords(c.image, length);
    c.image.pop_back();
    if (!c.detail.empty()) {
        c.fault = DesignFault::Records;
        c.image.clear();
    }
    return c;
}

} // namespace orvex
