#pragma once
// Pictures as BMP files: uncompressed, 24 bits a pixel, rows bottom-up, the format every
// desktop reads.

#include <cstdint>
#include <vector>

#include "platform/bitmap.h"

namespace orvex {

std::vector<uint8_t> EncodeBmp(const Bitmap &picture);

} // namespace orvex
