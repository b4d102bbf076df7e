// icon-png ICON.txt PNG SIDE: the program icon, a digit text of the button icons' format, as a
// square PNG of SIDE x SIDE pixels for the desktop's icon theme. The icon is centred on a
// transparent square of its larger side and each of its pixels becomes a block of SIDE / that
// side pixels, so that it stays as sharp as it is drawn.

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <span>
#include <string_view>
#include <vector>

#include "shell/draw.h"

namespace {

void PutU32(std::vector<uint8_t> &out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

// A chunk: its length, type, data and the CRC-32 of type and data.
void Chunk(std::vector<uint8_t> &png, std::string_view type, std::span<const uint8_t> data) {
    PutU32(png, static_cast<uint32_t>(data.size()));
    const size_t start = png.size();
    png.insert(png.end(), type.begin(), type.end());
    png.insert(png.end(), data.begin(), data.end());
    PutU32(png, static_cast<uint32_t>(
                    crc32(0L, png.data() + start, static_cast<uInt>(png.size() - start))));
}

// 8-bit RGBA rows, each with filter type 0, compressed.
std::vector<uint8_t> Png(const orvex::IconPixels &icon, int32_t side) {
    const int32_t square = std::max(icon.width, icon.height);
    const int32_t scale = std::max(1, side / std::max(1, square));
    const int32_t left = (square - icon.width) / 2, top = (square - icon.height) / 2;
    std::vector<uint8_t> raw;
    for (int32_t y = 0; y < side; ++y) {
        raw.push_back(0);
        for (int32_t x = 0; x < side; ++x) {
            const int32_t ix = x / scale - left, iy = y / scale - top;
            std::optional<uint32_t> c;
            if (ix >= 0 && iy >= 0 && ix < icon.width && iy < icon.height)
                c = icon.At(ix, iy);
            raw.push_back(c ? static_cast<uint8_t>(orvex::RedOf(*c)) : 0);
            raw.push_back(c ? static_cast<uint8_t>(orvex::GreenOf(*c)) : 0);
            raw.push_back(c ? static_cast<uint8_t>(orvex::BlueOf(*c)) : 0);
            raw.push_back(c ? 255 : 0);
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) !=
        Z_OK)
        return {};
    packed.resize(packedSize);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutU32(header, static_cast<uint32_t>(side));
    PutU32(header, static_cast<uint32_t>(side));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no filter, no interlace
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", packed);
    Chunk(png, "IEND", {});
    return png;
}

} // namespace

int main(int argc, char **argv) {
    int32_t side = 0;
    const std::string_view sideText = argc == 4 ? argv[3] : "";
    const auto [end, ec] =
        std::from_chars(sideText.data(), sideText.data() + sideText.size(), side);
    if (argc != 4 || ec != std::errc() || end != sideText.data() + sideText.size() || side < 1 ||
        side > 1024) {
        std::fprintf(stderr, "usage: icon-png ICON.txt PNG SIDE (1 ... 1024)\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<uint8_t> text{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
    if (!in && !in.eof()) {
        std::fprintf(stderr, "icon-png: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::vector<uint8_t> png = Png(orvex::ReadIcon(text), side);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(png.data()), static_cast<std::streamsize>(png.size()));
    out.close();
    if (png.empty() || !out) {
        std::fprintf(stderr, "icon-png: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
