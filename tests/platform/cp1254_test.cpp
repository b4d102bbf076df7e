/*
 * Checks the conversions between Windows code page 1254 bytes, Unicode code points and UTF-8 text.
 * The first tests run through all 256 byte values and demand a lossless, one-to-one mapping. The
 * next ones pin particular letters and symbols to known bytes, so that a consistent but wrong
 * table fails too. The last ones cover input that has no byte: a valid character the page lacks
 * gives one question mark, while malformed UTF-8 gives one for each bad byte.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/cp1254.h"

namespace orvex {
namespace {

// Takes ints so that values from 0x80 up can be written plainly; braces would reject them as
// narrowing where char is signed.
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

TEST(Cp1254, EveryByteSurvivesARoundTripThroughUnicode) {
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<uint8_t>(b);
        const char32_t code = Cp1254ToUnicode(byte);
        // Holds for the bytes without a printable character too, such as 0x81: they also need a
        // code point of their own to come back unchanged.
        EXPECT_TRUE(HasCp1254(code)) << b;
        EXPECT_EQ(UnicodeToCp1254(code), byte) << b;
    }
}

TEST(Cp1254, NoTwoBytesShareACodePoint) {
    std::set<char32_t> codes;
    for (int b = 0; b < 256; ++b)
        codes.insert(Cp1254ToUnicode(static_cast<uint8_t>(b)));
    EXPECT_EQ(codes.size(), 256u);
}

TEST(Cp1254, AllBytesSurviveARoundTripThroughUtf8) {
    std::string all;
    // The first byte is 0, so the converters must go by the length of the string and not stop at a
    // terminator.
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(Utf8ToCp1254(Cp1254ToUtf8(all)), all);
}

TEST(Cp1254, AsciiIsItself) {
    for (int b = 0; b < 0x80; ++b) {
        EXPECT_EQ(Cp1254ToUnicode(static_cast<uint8_t>(b)), static_cast<char32_t>(b));
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(Cp1254ToUtf8(one), one);
    }
}

struct Letter {
    const char *utf8;
    char32_t code;
    int byte;
};

class TurkishLetter : public ::testing::TestWithParam<Letter> {};

TEST_P(TurkishLetter, MapsToItsCodePageByte) {
    const Letter &l = GetParam();
    EXPECT_EQ(cp(l.utf8), Bytes({l.byte}));
    EXPECT_EQ(Cp1254ToUnicode(static_cast<uint8_t>(l.byte)), l.code);
    EXPECT_EQ(UnicodeToCp1254(l.code), l.byte);
    EXPECT_EQ(Cp1254ToUtf8(Bytes({l.byte})), l.utf8);
}

// The first six letters have code points above 0xFF and sit on bytes where Latin-1 has other
// letters. The last six have equal code point and byte, such as 0xC7 for Ç.
INSTANTIATE_TEST_SUITE_P(Cp1254, TurkishLetter,
                         ::testing::Values(Letter{"Ğ", 0x011E, 0xD0}, Letter{"ğ", 0x011F, 0xF0},
                                           Letter{"İ", 0x0130, 0xDD}, Letter{"ı", 0x0131, 0xFD},
                                           Letter{"Ş", 0x015E, 0xDE}, Letter{"ş", 0x015F, 0xFE},
                                           Letter{"Ç", 0x00C7, 0xC7}, Letter{"ç", 0x00E7, 0xE7},
                                           Letter{"Ö", 0x00D6, 0xD6}, Letter{"ö", 0x00F6, 0xF6},
                                           Letter{"Ü", 0x00DC, 0xDC}, Letter{"ü", 0x00FC, 0xFC}));

TEST(Cp1254, WindowsSymbolsSitWhereTheCodePageHasThem) {
    // The byte list jumps over 0x81, 0x8D to 0x90, 0x9D and 0x9E, which have no symbol in this
    // text.
    EXPECT_EQ(cp("€‚ƒ„…†‡ˆ‰Š‹Œ‘’“”•–—˜™š›œŸ"),
              Bytes({0x80, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x91,
                     0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0x9B, 0x9C, 0x9F}));
}

TEST(Cp1254, LatinOneRangeIsItsOwnCodePointsExceptTheSixTurkishLetters) {
    for (int b = 0xA0; b < 0x100; ++b) {
        const char32_t code = Cp1254ToUnicode(static_cast<uint8_t>(b));
        if (b == 0xD0 || b == 0xDD || b == 0xDE || b == 0xF0 || b == 0xFD || b == 0xFE)
            EXPECT_NE(code, static_cast<char32_t>(b)) << b;
        else
            EXPECT_EQ(code, static_cast<char32_t>(b)) << b;
    }
}

TEST(Cp1254, AWordWithDotlessIBecomesItsBytes) {
    // The dotless ı takes two bytes in UTF-8 but one here, so six bytes become five.
    EXPECT_EQ(cp("Adsız"), Bytes({0x41, 0x64, 0x73, 0xFD, 0x7A}));
    EXPECT_EQ(Cp1254ToUtf8(Bytes({0x41, 0x64, 0x73, 0xFD, 0x7A})), "Adsız");
}

TEST(Cp1254, WholeTurkishTextsConvertBothWays) {
    const std::string text = "Çıkış, Kılavuz, Köşeleri seçiniz, İPTAL, Biteşlem, görünümü, ağ";
    EXPECT_EQ(Cp1254ToUtf8(cp(text)), text);
    EXPECT_EQ(cp(text).size(), 63u); // one byte a letter
}

TEST(Cp1254, UnicodeTheCodePageLacksBecomesAQuestionMark) {
    for (char32_t code : {U'\u0100', U'\u2192', U'\u4E2D', U'\U0001F600', U'\u00D0', U'\u00FE'}) {
        EXPECT_FALSE(HasCp1254(code));
        EXPECT_EQ(UnicodeToCp1254(code), kCp1254Replacement);
    }
    EXPECT_EQ(cp("a→b"), "a?b");
    // One mark per character, not per byte: these two characters are six bytes of UTF-8.
    EXPECT_EQ(cp("中文"), "??");
    EXPECT_EQ(cp("x😀y"), "x?y");
    EXPECT_EQ(cp("Ðþ"), "??"); // Latin-1 letters whose places the Turkish letters took
}

TEST(Cp1254, MalformedUtf8BecomesAQuestionMark) {
    EXPECT_EQ(Utf8ToCp1254("\x80"), "?"); // a continuation byte alone
    EXPECT_EQ(Utf8ToCp1254("a\xBF"
                           "b"),
              "a?b");
    EXPECT_EQ(Utf8ToCp1254("\xC3"), "?"); // a sequence cut at the end
    // A cut sequence is replaced byte by byte, so its two bytes give two marks.
    EXPECT_EQ(Utf8ToCp1254("\xE2\x82"), "??");
    // The bracket is kept: a failed lead byte must not swallow the byte after it.
    EXPECT_EQ(Utf8ToCp1254("\xC3("), "?(");    // a lead byte without continuation
    EXPECT_EQ(Utf8ToCp1254("\xFF\xFE"), "??"); // bytes that never start a sequence
    EXPECT_EQ(Utf8ToCp1254("\xF8\x88\x80\x80\x80"), "?????");
    EXPECT_EQ(Utf8ToCp1254("ok\xC5"), "ok?");
    // Overlong forms and surrogates never give the byte their value would name.
    EXPECT_EQ(Utf8ToCp1254(std::string_view("\xC0\x80", 2)), "??");
    EXPECT_EQ(Utf8ToCp1254("\xC1\xBF"), "??");
    // Decoded without an overlong check, this would name 0x00C7 and come out as the byte for Ç.
    EXPECT_EQ(Utf8ToCp1254("\xE0\x83\x87"), "???");
    // These bytes would encode the surrogate 0xD800, which UTF-8 does not allow.
    EXPECT_EQ(Utf8ToCp1254("\xED\xA0\x80"), "???");
}

TEST(Cp1254, EmptyTextStaysEmpty) {
    EXPECT_EQ(cp(""), "");
    EXPECT_EQ(Cp1254ToUtf8(""), "");
}

} // namespace
} // namespace orvex
