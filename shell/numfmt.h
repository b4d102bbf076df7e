#pragma once
// The two number formats of the Coordinate Menu's readouts. Both are independent of the C
// locale (a desktop toolkit may set one with a decimal comma) and never write past their
// result.

#include <string>

namespace orvex {

// The pointer readouts: the value rounded to 4 significant digits, in fixed notation when its
// decimal exponent lies in -4 ... 3, else as a mantissa, "e", a sign and three exponent
// digits; trailing zeros after the decimal point dropped, the point itself kept; at most 8
// characters. 12 -> "12.", 123.44 -> "123.4", 0.0012341 -> "0.001234", 12346 -> "1.235e+0".
// Rounding works on the shortest decimal that gives the value back, halves away from zero, so
// that a coordinate reads the way it was typed (1.0005 -> "1.001").
std::string ShortNumberText(double value);

// The view readouts: the value in fixed notation with all its digits (its shortest exact
// decimal), trailing zeros after the point dropped and the point kept, then cut, not rounded,
// to 5 characters, but never inside its whole part: 6190 -> "6190.", 12.3456 -> "12.34",
// -64950 -> "-64950".
std::string LongNumberText(double value);

} // namespace orvex
