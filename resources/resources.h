#pragma once
// The program's embedded resources, found by type "binary" and number: 1 is the program icon,
// 100 + page and 200 + page the English and Turkish help pages, 300 ... 390 the button icons.
// The bytes are code page 1254 text; a number with no resource yields an empty span.

#include <cstdint>
#include <span>

namespace orvex {

std::span<const uint8_t> FindResource(int32_t number);

} // namespace orvex
