#pragma once
// Code page 1254 (Turkish), the one text encoding inside the system, and its conversions to
// and from Unicode. Source files are UTF-8; cp() turns a UTF-8 literal into its 1254 bytes.

#include <cstdint>
#include <string>
#include <string_view>

namespace orvex {

// The character that stands for a Unicode character the code page does not have.
inline constexpr uint8_t kCp1254Replacement = '?';

// The Unicode code point of one 1254 byte. The five bytes the code page leaves unassigned
// map to the C1 controls of the same value, so every byte survives a round trip.
char32_t Cp1254ToUnicode(uint8_t byte);

// The 1254 byte of a code point; kCp1254Replacement when the code page lacks it.
uint8_t UnicodeToCp1254(char32_t code);
bool HasCp1254(char32_t code);

// Whole texts. Malformed UTF-8 sequences become the replacement character.
std::string Utf8ToCp1254(std::string_view utf8);
std::string Cp1254ToUtf8(std::string_view text);

// A UTF-8 literal as the system's 1254 text: cp("Adsız").
inline std::string cp(std::string_view utf8) { return Utf8ToCp1254(utf8); }

} // namespace orvex
