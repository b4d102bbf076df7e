/*
 * Builds the file front to back in one byte vector, working out the sizes first because the
 * headers ahead of the pixels state them, and appending each number low byte first whatever the
 * machine's own byte order.
 */
#include "platform/bmp.h"

namespace orvex {

namespace {

void PutU16(std::vector<uint8_t> &out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(std::vector<uint8_t> &out, uint32_t v) {
    PutU16(out, v & 0xFFFFu);
    PutU16(out, v >> 16);
}

} // namespace

std::vector<uint8_t> EncodeBmp(const Bitmap &picture) {
    constexpr uint32_t kFileHeader = 14;
    constexpr uint32_t kInfoHeader = 40;
    const uint32_t width = static_cast<uint32_t>(picture.Width());
    const uint32_t height = static_cast<uint32_t>(picture.Height());
    // Rounded up to a multiple of four: 5 pixels take 15 bytes and give 16, 4 pixels take 12 and
    // stay at 12.
    const uint32_t rowBytes = (width * 3 + 3) / 4 * 4;
    const uint32_t imageBytes = rowBytes * height;
    std::vector<uint8_t> out;
    out.reserve(kFileHeader + kInfoHeader + imageBytes);
    // The file header.
    out.push_back('B');
    out.push_back('M');
    PutU32(out, kFileHeader + kInfoHeader + imageBytes);
    PutU32(out, 0);
    // Where the pixels begin, byte 54: no colour table lies between the headers and them.
    PutU32(out, kFileHeader + kInfoHeader);
    // The info header: one plane of 24 bits, no compression, 72 dots per inch.
    constexpr uint32_t kPixelsPerMetre = 2835;
    PutU32(out, kInfoHeader);
    PutU32(out, width);
    // A positive height declares the rows bottom-up, so the loop below must run from the last row
    // to the first.
    PutU32(out, height);
    PutU16(out, 1);
    PutU16(out, 24);
    PutU32(out, 0);
    PutU32(out, imageBytes);
    PutU32(out, kPixelsPerMetre);
    PutU32(out, kPixelsPerMetre);
    PutU32(out, 0);
    PutU32(out, 0);
    // The rows bottom-up, each pixel blue, green, red, each row padded to four bytes.
    for (int32_t y = picture.Height() - 1; y >= 0; --y) {
        for (int32_t x = 0; x < picture.Width(); ++x) {
            const uint32_t c = picture.GetPixel(x, y);
            out.push_back(static_cast<uint8_t>(BlueOf(c)));
            out.push_back(static_cast<uint8_t>(GreenOf(c)));
            out.push_back(static_cast<uint8_t>(RedOf(c)));
        }
        // Adds zero to three bytes.
        out.resize(out.size() + (rowBytes - width * 3), 0);
    }
    return out;
}

} // namespace orvex
