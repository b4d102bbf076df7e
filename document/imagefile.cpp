/*
 * Encodes a bitmap as PNG or BMP bytes in memory and, as a separate step, writes bytes to a file.
 * ImageTypeOfName turns a file name into the type EncodeImage takes. PNG goes through libpng,
 * which hands its output piece by piece to a callback; a failed PNG encoding yields no bytes at
 * all.
 */
#include "document/imagefile.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

#include "platform/bmp.h"

namespace orvex {

namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto *out = static_cast<std::vector<uint8_t> *>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Given no flush function, libpng would use its own for a stdio FILE, and the output here is a
// vector.
void NoFlush(png_structp) {}

// libpng reports a failure by a long jump back to the setjmp of the caller.
bool WritePng(const Bitmap &picture, std::vector<uint8_t> &out, std::vector<uint8_t> &row) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Must stand before the calls below, which can fail and come back here with a non-zero value.
    // `png` and `info` are set before it and unchanged until then, so both can be freed.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, AppendBytes, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.Width()),
                 static_cast<png_uint_32>(picture.Height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < picture.Height(); ++y) {
        for (int32_t x = 0; x < picture.Width(); ++x) {
            const uint32_t c = picture.GetPixel(x, y);
            // Three bytes a pixel, red first: pixel 2 fills bytes 6, 7 and 8.
            row[3 * static_cast<size_t>(x)] = static_cast<uint8_t>(RedOf(c));
            row[3 * static_cast<size_t>(x) + 1] = static_cast<uint8_t>(GreenOf(c));
            row[3 * static_cast<size_t>(x) + 2] = static_cast<uint8_t>(BlueOf(c));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::optional<std::vector<uint8_t>> EncodePng(const Bitmap &picture) {
    if (picture.Width() <= 0 || picture.Height() <= 0)
        return std::nullopt;
    std::vector<uint8_t> out;
    // Kept outside the function that may jump, so that nothing with a destructor lives there.
    std::vector<uint8_t> row(3 * static_cast<size_t>(picture.Width()));
    if (!WritePng(picture, out, row))
        return std::nullopt;
    return out;
}

std::optional<std::vector<uint8_t>> EncodeImage(const Bitmap &picture, ImageType type) {
    if (type == ImageType::Png)
        return EncodePng(picture);
    return EncodeBmp(picture);
}

ImageType ImageTypeOfName(const std::string &path) {
    constexpr std::string_view kPng = ".png";
    // Without this the subtraction below would wrap for a name such as "a", and substr would
    // throw.
    if (path.size() < kPng.size())
        return ImageType::Bmp;
    const std::string_view end = std::string_view(path).substr(path.size() - kPng.size());
    const bool png = std::equal(end.begin(), end.end(), kPng.begin(), [](char a, char b) {
        // tolower is undefined for most negative values, which bytes above 127 become where char
        // is signed.
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
    return png ? ImageType::Png : ImageType::Bmp;
}

bool WriteWholeFile(const std::string &path, const std::vector<uint8_t> &bytes) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(path.c_str(), "wb"),
                                                                &std::fclose);
    if (!file)
        return false;
    const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    // Flushed here because the result of the closing fclose is lost, and bytes still in the buffer
    // may fail only now.
    return whole && std::fflush(file.get()) == 0;
}

} // namespace orvex
