/*
 * Converts text between UTF-8 and a single-byte code page. Bytes below 0x80 are their own code
 * points; the upper half goes through one constant 128-entry table, indexed directly when decoding
 * and searched when encoding, so the two directions agree. The whole-text functions build on the
 * single-character ones: one decodes and checks a UTF-8 sequence before looking up its byte, the
 * other looks up a byte and encodes the result. No call leaves state behind for the next.
 */
#include "platform/cp1254.h"

#include <array>

namespace orvex {

namespace {

// Code points of the bytes 0x80 ... 0xFF.
constexpr std::array<char16_t, 128> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039,
    0x0152, 0x008D, 0x008E, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178, 0x00A0, 0x00A1, 0x00A2, 0x00A3,
    0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB,
    0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF, 0x011E, 0x00D1, 0x00D2, 0x00D3,
    0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x0130, 0x015E, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB,
    0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x011F, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0131, 0x015F, 0x00FF,
};

// Searches the table and turns the index back into a byte: 0x011E sits at index 80 and gives 0xD0.
// A miss is -1, which no byte can equal.
int FindHigh(char32_t code) {
    for (int i = 0; i < 128; ++i)
        if (kHigh[static_cast<size_t>(i)] == code)
            return 0x80 + i;
    return -1;
}

// Three bytes are the longest form needed, because the table holds 16-bit values; a code point
// above 0xFFFF must not be passed in.
void AppendUtf8(std::string &out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

} // namespace

char32_t Cp1254ToUnicode(uint8_t byte) {
    return byte < 0x80 ? char32_t{byte} : char32_t{kHigh[byte - 0x80u]};
}

bool HasCp1254(char32_t code) { return code < 0x80 || FindHigh(code) >= 0; }

uint8_t UnicodeToCp1254(char32_t code) {
    if (code < 0x80)
        return static_cast<uint8_t>(code);
    const int b = FindHigh(code);
    return b < 0 ? kCp1254Replacement : static_cast<uint8_t>(b);
}

std::string Utf8ToCp1254(std::string_view utf8) {
    std::string out;
    // Each pass of the loop consumes at least one byte and writes exactly one, so the result never
    // outgrows this.
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<uint8_t>(utf8[i]);
        int extra = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            code = lead & 0x07;
        } else {
            out.push_back(static_cast<char>(kCp1254Replacement));
            ++i;
            continue;
        }
        // The last byte of the sequence must lie inside the text before the loop below may index
        // its continuation bytes.
        bool ok = i + static_cast<size_t>(extra) < utf8.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto cont = static_cast<uint8_t>(utf8[i + static_cast<size_t>(k)]);
            if ((cont & 0xC0) != 0x80)
                ok = false;
            else
                code = (code << 6) | (cont & 0x3F);
        }
        // An overlong form, a surrogate or a value past Unicode is malformed as well: it must
        // not smuggle in a byte (a zero, a control) its plain form would not give.
        constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (ok && (code < kLeast[extra] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF))
            ok = false;
        if (!ok) {
            out.push_back(static_cast<char>(kCp1254Replacement));
            // Only the lead byte is skipped, so a valid character after a broken sequence
            // survives: E2 82 41 gives two replacements and then "A".
            ++i;
            continue;
        }
        out.push_back(static_cast<char>(UnicodeToCp1254(code)));
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::string Cp1254ToUtf8(std::string_view text) {
    std::string out;
    // Two bytes a character is an estimate; the euro sign takes three, and the string grows if
    // needed.
    out.reserve(text.size() * 2);
    for (char ch : text)
        AppendUtf8(out, Cp1254ToUnicode(static_cast<uint8_t>(ch)));
    return out;
}

} // namespace orvex
