#pragma once
// Pictures written as image files, BMP or PNG.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/bitmap.h"

namespace orvex {

enum class ImageType : uint8_t { Bmp, Png };

// The picture as a PNG file: 8 bits a channel, red, green and blue; nothing when the encoder
// fails.
std::optional<std::vector<uint8_t>> EncodePng(const Bitmap &picture);

// The picture's bytes in the type asked for; nothing when they cannot be made.
std::optional<std::vector<uint8_t>> EncodeImage(const Bitmap &picture, ImageType type);

// The type a file name's ending asks for (".png" in any case is PNG); BMP otherwise.
ImageType ImageTypeOfName(const std::string &path);

// Writes the bytes to the file at `path`, replacing it; false when it cannot be written whole.
bool WriteWholeFile(const std::string &path, const std::vector<uint8_t> &bytes);

} // namespace orvex
