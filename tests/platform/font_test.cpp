/*
 * Checks how HeadlessPlatform measures and draws text, down to single pixels. Most tests call
 * Draw, which paints one request on a fresh white 200 by 100 bitmap, then InkOf, which reduces the
 * picture to a pixel count and a half-open box; the expectations are arithmetic on that box. Glyph
 * rows, line widths and styles are read directly where a picture would not show the rule. Other
 * fonts come from the platform's queue: a test queues a font, chooses it and passes the resulting
 * id to Draw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/cp1254.h"
#include "platform/headless/headless.h"
#include "state/modes.h"

namespace orvex {
namespace {

constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr uint32_t kBlack = Rgb(0, 0, 0);

// The box of the pixels that differ from `background`; empty (right <= left) when none do.
struct Ink {
    // Inside out at first, so that the first inked pixel sets all four sides through min and max.
    // A blank picture keeps these extremes, and right - left would then overflow int32_t, so check
    // count before subtracting sides.
    PixelRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    int32_t count = 0;
};

// Compares for exact equality with the background, so text drawn in the background colour counts
// as no ink.
Ink InkOf(const Bitmap &b, uint32_t background = kWhite) {
    Ink ink;
    for (int32_t y = 0; y < b.Height(); ++y)
        for (int32_t x = 0; x < b.Width(); ++x)
            if (b.GetPixel(x, y) != background) {
                ++ink.count;
                ink.box.left = std::min(ink.box.left, x);
                ink.box.top = std::min(ink.box.top, y);
                // One past the pixel, as in a clip rectangle: a lone pixel at x = 7 gives left 7,
                // right 8 and width 1.
                ink.box.right = std::max(ink.box.right, x + 1);
                ink.box.bottom = std::max(ink.box.bottom, y + 1);
            }
    return ink;
}

class HeadlessFont : public ::testing::Test {
  protected:
    // The default clip covers the whole bitmap, so only tests that pass their own clip see any
    // cutting. A new bitmap per call keeps the ink of two drawings apart.
    Bitmap Draw(std::string_view text, PixelPoint origin = {5, 5},
                TextAlign align = TextAlign::Left, PixelRect clip = {0, 0, 200, 100},
                FontId font = kInterfaceFont, uint32_t colour = kBlack) {
        Bitmap b(200, 100, kWhite);
        TextRequest r;
        r.font = font;
        r.colour = colour;
        r.origin = origin;
        r.clip = clip;
        r.align = align;
        p.DrawText(b, r, text);
        return b;
    }

    // Googletest builds a new fixture for each test, so queued or released fonts do not reach the
    // next one.
    HeadlessPlatform p;
};

// The bytes to which code page 1254 gives no character, and the control 0x7F.
bool Unassigned(int b) {
    return b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8E || b == 0x8F || b == 0x90 ||
           b == 0x9D || b == 0x9E;
}

// Bytes that must leave ink: 0x21 to 0xFF without the eight unassigned ones and the no-break space
// 0xA0, 214 in all. They stay int because a uint8_t would print as a character in the failure
// messages.
std::vector<int> PrintableBytes() {
    std::vector<int> out;
    for (int b = 0x21; b < 0x100; ++b)
        if (!Unassigned(b) && b != 0xA0)
            out.push_back(b);
    return out;
}

TEST_F(HeadlessFont, InterfaceFontHasFixedMetrics) {
    EXPECT_EQ(p.Metrics(kInterfaceFont), (TextMetrics{13, 5, 10}));
    EXPECT_EQ(p.Metrics(kInterfaceFont), kHeadlessInterfaceMetrics);
}

TEST_F(HeadlessFont, MetricsAgreeWithTheGlyphs) {
    int32_t widest = 0;
    for (int b = 0; b < 256; ++b)
        widest = std::max(widest, GlyphOf(static_cast<uint8_t>(b)).advance);
    EXPECT_EQ(widest, kHeadlessFontMaxWidth);
    EXPECT_EQ(GlyphOf('x').advance, kHeadlessFontAveWidth);
    // A line's width leaves out the blank column after its last glyph: "x" advances by 5 but
    // measures 4.
    EXPECT_EQ(LineWidth(FontStyle{}, "x") + 1, kHeadlessFontAveWidth);
}

TEST_F(HeadlessFont, EveryPrintableByteInksPixels) {
    for (int b : PrintableBytes()) {
        // Built from a count and a char, so bytes from 0x80 up pass through unchanged even where
        // char is signed.
        const Bitmap bm = Draw(std::string(1, static_cast<char>(b)));
        const Ink ink = InkOf(bm);
        EXPECT_GT(ink.count, 0) << "byte " << std::hex << b;
        // Inside its own cell: one line high, no wider than the widest glyph.
        EXPECT_GE(ink.box.top, 5) << std::hex << b;
        EXPECT_LE(ink.box.bottom, 5 + kHeadlessFontHeight) << std::hex << b;
        EXPECT_GE(ink.box.left, 5) << std::hex << b;
        EXPECT_LE(ink.box.right, 5 + kHeadlessFontMaxWidth) << std::hex << b;
    }
}

TEST_F(HeadlessFont, SpacesInkNothingButTakeRoom) {
    for (const char *space : {" ", "\xA0", "     "})
        EXPECT_EQ(InkOf(Draw(space)).count, 0);
    const FontStyle style;
    // Measured between two letters, so the result does not depend on how a space at the end of a
    // line is treated.
    EXPECT_GT(LineWidth(style, "H H"), LineWidth(style, "HH"));
    EXPECT_GT(LineWidth(style, "H\xA0H"), LineWidth(style, "HH"));
}

TEST_F(HeadlessFont, ControlsAndUnassignedBytesDrawNothingAndTakeNoRoom) {
    const FontStyle style;
    // Tab is among the silent bytes. 0x0A and 0x0D are left out because they break the line.
    std::vector<int> silent = {0x00, 0x01, 0x08, 0x09, 0x1B, 0x1F};
    for (int b = 0; b < 256; ++b)
        if (Unassigned(b))
            silent.push_back(b);
    for (int b : silent) {
        // The count keeps a zero byte as a string of length one; made from a C string it would be
        // empty and byte 0 would go untested.
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(InkOf(Draw(one)).count, 0) << std::hex << b;
        EXPECT_EQ(LineWidth(style, "H" + one + "H"), LineWidth(style, "HH")) << std::hex << b;
    }
}

TEST_F(HeadlessFont, AccentedLettersDifferFromTheirBaseAndFromEachOther) {
    std::set<std::vector<uint16_t>> seen;
    std::vector<int> letters = {0x8A, 0x9A, 0x9F};
    for (int b = 0xC0; b < 0x100; ++b)
        letters.push_back(b);
    for (int b : letters) {
        const Glyph &g = GlyphOf(static_cast<uint8_t>(b));
        std::vector<uint16_t> key(g.rows.begin(), g.rows.end());
        // The width is part of the key, so two glyphs with the same row bits but different widths
        // count as different.
        key.push_back(static_cast<uint16_t>(g.width));
        EXPECT_TRUE(seen.insert(key).second) << "byte " << std::hex << b;
    }
    // Both strings are walked by one index, which needs cp to give one byte per letter: twelve
    // bytes against twelve bases. The dotless letter is paired with the dotted "i", from which it
    // must differ as well.
    const std::string turkish = cp("ĞğİıŞşÇçÖöÜü");
    const std::string bases = "GgIiSsCcOoUu";
    for (size_t i = 0; i < bases.size(); ++i) {
        const Glyph &t = GlyphOf(static_cast<uint8_t>(turkish[i]));
        const Glyph &a = GlyphOf(static_cast<uint8_t>(bases[i]));
        EXPECT_NE(t.rows, a.rows) << bases[i];
    }
}

TEST_F(HeadlessFont, MarksStandAboveTheLetterAndCedillaBelow) {
    // Capitals start at row 3 of the line; their marks lie above, in rows 0 and 1.
    const Ink plainG = InkOf(Draw("G", {10, 10}));
    const Ink breveG = InkOf(Draw(cp("Ğ"), {10, 10}));
    EXPECT_EQ(plainG.box.top, 13);
    EXPECT_EQ(breveG.box.top, 10);
    // The letter keeps its place under the mark: only the top of the box moves, from 13 up to 10.
    EXPECT_EQ(breveG.box.bottom, plainG.box.bottom);
    const Ink plainS = InkOf(Draw("S", {10, 10}));
    const Ink cedillaS = InkOf(Draw(cp("Ş"), {10, 10}));
    EXPECT_EQ(cedillaS.box.top, plainS.box.top);
    EXPECT_EQ(cedillaS.box.bottom, plainS.box.bottom + 2);
    const Ink dotlessI = InkOf(Draw(cp("ı"), {10, 10}));
    const Ink dottedI = InkOf(Draw("i", {10, 10}));
    EXPECT_LT(dottedI.box.top, dotlessI.box.top);
}

TEST_F(HeadlessFont, LeftAlignedTextStartsAtTheOrigin) {
    const Ink ink = InkOf(Draw("H", {7, 9}));
    // No blank column comes before the letter. The box is x 7 to 12 and y 12 to 19, so a capital H
    // is 5 wide and 7 high.
    EXPECT_EQ(ink.box.left, 7);
    EXPECT_EQ(ink.box.top, 9 + 3); // capitals start three rows into the line
    EXPECT_EQ(ink.box.right, 7 + 5);
    EXPECT_EQ(ink.box.bottom, 9 + kHeadlessFontHeight - 3); // the baseline row
}

// Adds a string parameter to the fixture, so that TEST_P bodies can still use Draw.
class CentredLine : public HeadlessFont, public ::testing::WithParamInterface<const char *> {};

TEST_P(CentredLine, IsCentredBetweenTheClipSides) {
    // 101 pixels wide. "HH" is 11 wide and leaves 45 on each side; a text of even width leaves an
    // odd remainder, hence the tolerance of one pixel below.
    const PixelRect clip{10, 0, 111, 40};
    // origin.x is not used when centring.
    const Ink ink = InkOf(Draw(GetParam(), {170, 3}, TextAlign::Centre, clip));
    // Stops here on a blank picture, whose extreme box would overflow in the gap sums.
    ASSERT_GT(ink.count, 0);
    const int32_t leftGap = ink.box.left - clip.left;
    const int32_t rightGap = clip.right - ink.box.right;
    EXPECT_LE(std::abs(leftGap - rightGap), 1) << leftGap << " " << rightGap;
}

INSTANTIATE_TEST_SUITE_P(HeadlessFont, CentredLine,
                         ::testing::Values("H", "HH", "HHH", "MW", "Orvex", "HOME", "[-1,-1,1]"));

TEST_F(HeadlessFont, RightAlignedLinesEndAtTheClipsRightSide) {
    const PixelRect clip{10, 0, 111, 40};
    // origin.x is not used; each line of its own width ends at the same column.
    const Ink ink = InkOf(Draw("HH\rMWM", {170, 3}, TextAlign::Right, clip));
    ASSERT_GT(ink.count, 0);
    EXPECT_EQ(ink.box.right, clip.right);
    // The box spans both lines, so its left side is that of the wider one; "HH" is drawn alone
    // afterwards to check the narrower.
    EXPECT_EQ(ink.box.left, clip.right - LineWidth(FontStyle{}, "MWM"));
    const Ink first = InkOf(Draw("HH", {170, 3}, TextAlign::Right, clip));
    EXPECT_EQ(first.box.left, clip.right - LineWidth(FontStyle{}, "HH"));
}

TEST_F(HeadlessFont, CentringUsesTheLineWidth) {
    const PixelRect clip{0, 0, 100, 20};
    const Ink ink = InkOf(Draw("HH", {0, 0}, TextAlign::Centre, clip));
    const int32_t width = LineWidth(FontStyle{}, "HH");
    EXPECT_EQ(width, 11);
    // (100 - 11) / 2 truncates to 44, so the ink runs from 44 to 55 and the odd pixel goes to the
    // right, 44 against 45.
    EXPECT_EQ(ink.box.left, (100 - width) / 2);
    EXPECT_EQ(ink.box.right - ink.box.left, width);
}

TEST_F(HeadlessFont, ATextWiderThanTheClipIsCentredAndCut) {
    // Ten pixels for eight letters that take 8 * 6 - 1 = 47, so about 18 hang over each side and
    // ink must reach both edges of the clip.
    const PixelRect clip{50, 0, 60, 20};
    const Bitmap b = Draw("HHHHHHHH", {0, 0}, TextAlign::Centre, clip);
    const Ink ink = InkOf(b);
    EXPECT_EQ(ink.box.left, 50);
    EXPECT_EQ(ink.box.right, 60);
}

TEST_F(HeadlessFont, ACarriageReturnBreaksTheLine) {
    const Bitmap one = Draw("H", {20, 10});
    const Bitmap two = Draw("H\rH", {20, 10});
    const Ink a = InkOf(one);
    const Ink b = InkOf(two);
    // Exactly double, because the second line returns to the origin's x and its letter shares no
    // pixel with the first.
    EXPECT_EQ(b.count, 2 * a.count);
    EXPECT_EQ(b.box.left, a.box.left);
    EXPECT_EQ(b.box.right, a.box.right);
    EXPECT_EQ(b.box.bottom, a.box.bottom + kHeadlessFontHeight);
}

TEST_F(HeadlessFont, ALineFeedAfterACarriageReturnBelongsToIt) {
    const Bitmap cr = Draw("H\rH", {20, 10});
    const Bitmap crlf = Draw("H\r\nH", {20, 10});
    const Bitmap lf = Draw("H\nH", {20, 10});
    EXPECT_EQ(InkOf(crlf).box, InkOf(cr).box);
    EXPECT_EQ(InkOf(lf).box, InkOf(cr).box);
    // Two carriage returns leave an empty line between.
    const Ink gap = InkOf(Draw("H\r\rH", {20, 10}));
    EXPECT_EQ(gap.box.bottom, InkOf(cr).box.bottom + kHeadlessFontHeight);
    // The order matters: a line feed followed by a carriage return makes two breaks, not one.
    const Ink lfcr = InkOf(Draw("H\n\rH", {20, 10}));
    EXPECT_EQ(lfcr.box.bottom, InkOf(cr).box.bottom + kHeadlessFontHeight);
}

TEST_F(HeadlessFont, EveryLineIsCentredOnItsOwn) {
    const PixelRect clip{0, 0, 101, 60};
    Bitmap b = Draw("H\rHHHHH", {0, 0}, TextAlign::Centre, clip);
    Bitmap top(200, 100, kWhite);
    Bitmap bottom(200, 100, kWhite);
    // Splits the picture at row 13, where the second line begins, so that each line gets a box of
    // its own.
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 200; ++x)
            (y < kHeadlessFontHeight ? top : bottom).SetPixel(x, y, b.GetPixel(x, y));
    const Ink t = InkOf(top);
    const Ink u = InkOf(bottom);
    // left + right is twice the centre, so a limit of 2 allows the centres to be one pixel apart.
    EXPECT_LE(std::abs((t.box.left + t.box.right) - (u.box.left + u.box.right)), 2);
    EXPECT_GT(u.box.right - u.box.left, t.box.right - t.box.left);
}

TEST_F(HeadlessFont, DrawingStaysInsideTheClipRectangle) {
    // Starts right of and below the origin {14, 2}, cutting into the first line, and ends at y 15
    // = 2 + 13, where the second line would begin.
    const PixelRect clip{20, 8, 47, 15};
    const std::string text = cp("Ğüzel şey\rİkinci satır\r\nüç");
    for (TextAlign align : {TextAlign::Left, TextAlign::Centre}) {
        const Bitmap b = Draw(text, {14, 2}, align, clip);
        const Ink ink = InkOf(b);
        EXPECT_GT(ink.count, 0);
        EXPECT_GE(ink.box.left, clip.left);
        EXPECT_GE(ink.box.top, clip.top);
        EXPECT_LE(ink.box.right, clip.right);
        EXPECT_LE(ink.box.bottom, clip.bottom);
    }
}

TEST_F(HeadlessFont, ClippedDrawingMatchesUnclippedInsideTheClip) {
    const std::string text = "Clip me\rtwice";
    const PixelRect clip{12, 9, 30, 24};
    const Bitmap whole = Draw(text, {8, 6});
    const Bitmap cut = Draw(text, {8, 6}, TextAlign::Left, clip);
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 200; ++x) {
            // The right and bottom sides are outside, so a pixel at x = 30 or y = 24 has to stay
            // white.
            const bool inside =
                x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
            EXPECT_EQ(cut.GetPixel(x, y), inside ? whole.GetPixel(x, y) : kWhite) << x << "," << y;
        }
}

TEST_F(HeadlessFont, DrawingOutsideTheBitmapIsHarmless) {
    // This clip is larger than the bitmap on every side, so only the bitmap's own bounds can stop
    // the pixels at negative coordinates.
    const Bitmap b = Draw("Hello\rworld", {-8, -6}, TextAlign::Left, {-100, -100, 1000, 1000});
    const Ink ink = InkOf(b);
    EXPECT_GT(ink.count, 0);
    EXPECT_EQ(ink.box.left, 0);
    EXPECT_EQ(InkOf(Draw("far", {500, 500}, TextAlign::Left, {-100, -100, 1000, 1000})).count, 0);
    // A clip of zero width, left equal to right, lets no pixel through.
    EXPECT_EQ(InkOf(Draw("none", {5, 5}, TextAlign::Left, {30, 30, 30, 60})).count, 0);
    // A bitmap of no size has no pixels to compare; the check is that the call returns.
    Bitmap empty;
    TextRequest r;
    r.clip = {0, 0, 100, 100};
    p.DrawText(empty, r, "nothing to draw on");
}

TEST_F(HeadlessFont, TheColourIsExact) {
    // The last colour has its top byte set, which must not reach the bitmap: 0xFF654321 is stored
    // as 0x654321. Exact equality also rules out blended edges.
    for (uint32_t colour : {Rgb(12, 34, 56), Rgb(255, 0, 0), Rgb(0, 0, 255), 0xFF654321u}) {
        const Bitmap b =
            Draw(cp("Renk ğ"), {5, 5}, TextAlign::Left, {0, 0, 200, 100}, kInterfaceFont, colour);
        int32_t inked = 0;
        for (int32_t y = 0; y < 100; ++y)
            for (int32_t x = 0; x < 200; ++x) {
                const uint32_t px = b.GetPixel(x, y);
                if (px != kWhite) {
                    EXPECT_EQ(px, colour & 0x00FFFFFFu);
                    ++inked;
                }
            }
        EXPECT_GT(inked, 0);
    }
}

TEST_F(HeadlessFont, TheBackgroundStaysAsItWas) {
    Bitmap b(120, 40);
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 120; ++x)
            b.SetPixel(x, y, static_cast<uint32_t>(x * 977 + y * 131) & 0x00FFFFFFu);
    // Has to be a copy of the pixels; if both shared them, no difference would be found and
    // changed would stay 0.
    const Bitmap before = b;
    const uint32_t colour = Rgb(1, 2, 3);
    TextRequest r;
    r.colour = colour;
    r.origin = {3, 3};
    r.clip = {0, 0, 120, 40};
    p.DrawText(b, r, "O o @ 0");
    int32_t changed = 0;
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 120; ++x)
            if (b.GetPixel(x, y) != before.GetPixel(x, y)) {
                EXPECT_EQ(b.GetPixel(x, y), colour);
                ++changed;
            }
    EXPECT_GT(changed, 0);
    // The hole of the "O" (columns 1 to 3 of its rows 4 to 8) keeps its pixels.
    for (int32_t y = 3 + 4; y <= 3 + 8; ++y)
        for (int32_t x = 3 + 1; x <= 3 + 3; ++x)
            EXPECT_EQ(b.GetPixel(x, y), before.GetPixel(x, y));
}

TEST_F(HeadlessFont, DrawingIsDeterministic) {
    const std::string text = cp("Aynı metin\rher seferinde");
    const Bitmap a = Draw(text);
    HeadlessPlatform other;
    Bitmap b(200, 100, kWhite);
    // Font and colour keep their defaults here, so the match with Draw also needs those to be the
    // interface font in black.
    TextRequest r;
    r.origin = {5, 5};
    r.clip = {0, 0, 200, 100};
    other.DrawText(b, r, text);
    EXPECT_TRUE(std::equal(a.Data(), a.Data() + 200 * 100, b.Data()));
}

TEST_F(HeadlessFont, AChosenFontOfAnotherHeightHasItsOwnMetrics) {
    p.QueueFont({"Arial", 26, 400, false});
    p.QueueFont({"Arial", 20, 400, false});
    p.QueueFont({"Arial", 13, 400, false});
    // Fonts come out in the order they were queued; value() throws if the chooser answers as
    // cancelled.
    const FontId big = p.ChooseFont().value();
    const FontId mid = p.ChooseFont().value();
    const FontId same = p.ChooseFont().value();
    EXPECT_EQ(p.Metrics(big), (TextMetrics{26, 10, 20}));
    // Scaled from {13, 5, 10} and truncated: 5 * 20 / 13 = 7.69 gives 7, and 10 * 20 / 13 = 15.38
    // gives 15.
    EXPECT_EQ(p.Metrics(mid), (TextMetrics{20, 7, 15}));
    EXPECT_EQ(p.Metrics(same), kHeadlessInterfaceMetrics);
    EXPECT_EQ(p.Metrics(kInterfaceFont), kHeadlessInterfaceMetrics);
}

TEST_F(HeadlessFont, AChosenFontDrawsTheGlyphsScaled) {
    p.QueueFont({"Times", 26, 400, false});
    const FontId big = p.ChooseFont().value();
    const Ink small = InkOf(Draw("H", {4, 4}));
    const Ink large = InkOf(Draw("H", {4, 4}, TextAlign::Left, {0, 0, 200, 100}, big));
    // Twice the height, 26 against 13, turns each pixel into a 2 by 2 block. The three blank rows
    // above a capital double too, hence the 6 below.
    EXPECT_EQ(large.count, 4 * small.count);
    EXPECT_EQ(large.box.left, 4);
    EXPECT_EQ(large.box.top, 4 + 6);
    EXPECT_EQ(large.box.right - large.box.left, 2 * (small.box.right - small.box.left));
    EXPECT_EQ(large.box.bottom - large.box.top, 2 * (small.box.bottom - small.box.top));
    // Lines of a chosen font are its own height apart.
    const Ink lines = InkOf(Draw("H\rH", {4, 4}, TextAlign::Left, {0, 0, 200, 100}, big));
    EXPECT_EQ(lines.box.bottom, large.box.bottom + 26);
}

TEST_F(HeadlessFont, EveryPrintableByteInksInAnyChosenSize) {
    // The heights under 13 matter most: a shrunken glyph has fewer rows than its pattern, yet thin
    // strokes and dots must not vanish.
    for (int32_t height : {6, 8, 11, 17, 30}) {
        p.QueueFont({"Any", height, 400, false});
        const FontId font = p.ChooseFont().value();
        EXPECT_EQ(p.Metrics(font).height, height);
        for (int b : PrintableBytes()) {
            const Bitmap bm = Draw(std::string(1, static_cast<char>(b)), {5, 5}, TextAlign::Left,
                                   {0, 0, 200, 100}, font);
            const Ink ink = InkOf(bm);
            EXPECT_GT(ink.count, 0) << height << " " << std::hex << b;
            EXPECT_LE(ink.box.bottom, 5 + height) << height << " " << std::hex << b;
        }
        EXPECT_EQ(InkOf(Draw(" \xA0", {5, 5}, TextAlign::Left, {0, 0, 200, 100}, font)).count, 0);
    }
}

TEST_F(HeadlessFont, BoldIsWiderAndItalicLeans) {
    p.QueueFont({"Arial", 13, 700, false});
    p.QueueFont({"Arial", 13, 400, true});
    const FontId bold = p.ChooseFont().value();
    const FontId italic = p.ChooseFont().value();
    // Bold keeps the height and adds one to each of the other two figures, 5 to 6 and 10 to 11.
    EXPECT_EQ(p.Metrics(bold), (TextMetrics{13, 6, 11}));
    EXPECT_EQ(p.Metrics(italic), kHeadlessInterfaceMetrics);
    const Ink plain = InkOf(Draw("l", {10, 10}));
    const Ink heavy = InkOf(Draw("l", {10, 10}, TextAlign::Left, {0, 0, 200, 100}, bold));
    // Doubling fits an upright one pixel wide that gains a column; a letter with wider strokes
    // would gain less.
    EXPECT_EQ(heavy.count, 2 * plain.count);
    const Ink leaning = InkOf(Draw("l", {10, 10}, TextAlign::Left, {0, 0, 200, 100}, italic));
    // The slant moves pixels sideways without adding or losing any, so the count holds while the
    // box widens.
    EXPECT_EQ(leaning.count, plain.count);
    EXPECT_GT(leaning.box.right - leaning.box.left, 1);
    EXPECT_EQ(leaning.box.left, 10); // the baseline row stays in place
}

TEST_F(HeadlessFont, FontHeightsAreTakenAsMagnitudesAndClamped) {
    // A height counts by its size without the sign. Zero selects the default 13, and other values
    // are held between kMinFontHeight and kMaxFontHeight; bold starts at weight 600.
    EXPECT_EQ(StyleOf({"", -26, 400, false}).height, 26);
    EXPECT_EQ(StyleOf({"", 0, 400, false}).height, kHeadlessFontHeight);
    EXPECT_EQ(StyleOf({"", 2, 400, false}).height, kMinFontHeight);
    EXPECT_EQ(StyleOf({"", 5000, 400, false}).height, kMaxFontHeight);
    EXPECT_TRUE(StyleOf({"", 13, 600, false}).bold);
    EXPECT_FALSE(StyleOf({"", 13, 599, false}).bold);
}

TEST_F(HeadlessFont, AReleasedFontAnswersAsTheInterfaceFont) {
    p.QueueFont({"Arial", 26, 400, false});
    const FontId big = p.ChooseFont().value();
    p.ReleaseFont(big);
    // An id that was released and one that was never given out behave alike: they fall back to the
    // interface font instead of failing. The drawing below follows the same rule.
    EXPECT_EQ(p.Metrics(big), kHeadlessInterfaceMetrics);
    EXPECT_EQ(p.Metrics(12345), kHeadlessInterfaceMetrics);
    const Ink ink = InkOf(Draw("H", {4, 4}, TextAlign::Left, {0, 0, 200, 100}, big));
    EXPECT_EQ(ink.count, InkOf(Draw("H", {4, 4})).count);
}

} // namespace
} // namespace orvex
