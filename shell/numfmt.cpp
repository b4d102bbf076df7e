#include "shell/numfmt.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace orvex {

namespace {

constexpr size_t kShortLength = 8;
constexpr size_t kLongLength = 5;
constexpr size_t kSignificantDigits = 4;
constexpr int kLeastFixedExponent = -4;
constexpr int kGreatestFixedExponent = 3;

// Room for the longest shortest-decimal of a double in fixed notation: a sign, 309 whole digits
// of the largest, or "0." and 327 places of the smallest.
using NumberBuffer = std::array<char, 400>;

std::string Cut(std::string text, size_t length) {
    if (text.size() > length)
        text.resize(length);
    return text;
}

// "inf", "-inf" or "nan", as the conversion spells them.
std::string NonFiniteText(double value) {
    NumberBuffer buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (ec != std::errc())
        return {};
    return {buffer.data(), end};
}

// The significant digits of a positive finite value and the decimal exponent of the first:
// value = d0.d1d2... x 10^exponent, from its shortest decimal.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

Decimal ShortestDecimal(double magnitude) {
    NumberBuffer buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                         std::chars_format::scientific);
    Decimal d;
    if (ec != std::errc())
        return d;
    const char *p = buffer.data();
    for (; p != end && *p != 'e'; ++p)
        if (*p != '.')
            d.digits += *p;
    // The exponent's sign is '+' or '-'; from_chars takes only the minus.
    if (p != end)
        ++p;
    if (p != end && *p == '+')
        ++p;
    std::from_chars(p, end, d.exponent);
    return d;
}

// Keeps `count` significant digits, a dropped half or more rounding the magnitude up; a carry
// out of the first digit raises the exponent (9.9995 -> 1.000 x 10^1).
void RoundToDigits(Decimal &d, size_t count) {
    if (d.digits.size() > count) {
        const bool up = d.digits[count] >= '5';
        d.digits.resize(count);
        if (up) {
            size_t i = count;
            while (i > 0 && d.digits[i - 1] == '9')
                d.digits[--i] = '0';
            if (i == 0) {
                d.digits[0] = '1';
                ++d.exponent;
            } else {
                ++d.digits[i - 1];
            }
        }
    }
    d.digits.resize(count, '0');
}

// Drops the zeros at the end of a text that holds a decimal point; the point stays.
void DropTrailingZeros(std::string &text) {
    while (!text.empty() && text.back() == '0')
        text.pop_back();
}

} // namespace

std::string ShortNumberText(double value) {
    if (!std::isfinite(value))
        return Cut(NonFiniteText(value), kShortLength);
    // Zero of either sign reads as plain zero.
    if (value == 0)
        return "0.";
    Decimal d = ShortestDecimal(std::fabs(value));
    RoundToDigits(d, kSignificantDigits);

    std::string text = value < 0 ? "-" : "";
    if (d.exponent >= kLeastFixedExponent && d.exponent <= kGreatestFixedExponent) {
        if (d.exponent >= 0) {
            const size_t whole = static_cast<size_t>(d.exponent) + 1;
            text += d.digits.substr(0, whole);
            text += '.';
            text += d.digits.substr(whole);
        } else {
            text += "0.";
            text.append(static_cast<size_t>(-d.exponent - 1), '0');
            text += d.digits;
        }
        DropTrailingZeros(text);
    } else {
        text += d.digits[0];
        text += '.';
        std::string fraction = d.digits.substr(1);
        DropTrailingZeros(fraction);
        text += fraction;
        text += 'e';
        text += d.exponent < 0 ? '-' : '+';
        const int e = std::abs(d.exponent);
        text += static_cast<char>('0' + e / 100);
        text += static_cast<char>('0' + e / 10 % 10);
        text += static_cast<char>('0' + e % 10);
    }
    return Cut(text, kShortLength);
}

std::string LongNumberText(double value) {
    if (!std::isfinite(value))
        return Cut(NonFiniteText(value), kLongLength);
    // Adding zero turns a negative zero into zero.
    value += 0.0;
    NumberBuffer buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::fixed);
    if (ec != std::errc())
        return {};
    std::string text(buffer.data(), end);
    size_t point = text.find('.');
    if (point == std::string::npos) {
        point = text.size();
        text += '.';
    }
    // Cutting into the whole part would show a number ten or more times too small.
    return Cut(text, std::max(kLongLength, point));
}

} // namespace orvex
