// The interface colours, the four frame styles, the icon walk, the labels of both languages
// and the refresh of the menus, checked at the pixels that show them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp1254.h"
#include "platform/headless/headless.h"
#include "resources/resources.h"
#include "shell/draw.h"
#include "shell/layout.h"
#include "shell/operate.h"
#include "shell/state.h"
#include "state/elements.h"
#include "state/frame.h"
#include "state/modes.h"
#include "view/layers.h"
#include "window_fixture.h"

namespace orvex {
namespace {

using testing::CentreOf;
using testing::CountColour;
using testing::SameInside;
using testing::SamePicture;

// An entry of the table that no layout uses, for drawing at a chosen place.
constexpr int32_t kScratch = 457;
// Matches none of the icon digits' colours, so a pixel that was left alone cannot pass for a drawn
// one.
constexpr uint32_t kGround = Rgb(1, 2, 3);
constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr uint32_t kBlack = 0;

// A picture as rows of characters: each character names the colour of one pixel.
Bitmap Picture(const std::vector<std::string> &rows, const std::function<uint32_t(char)> &colour) {
    // The first row sets the width, so there must be at least one row, and no row may be longer
    // than the first.
    Bitmap b(static_cast<int32_t>(rows[0].size()), static_cast<int32_t>(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            b.SetPixel(static_cast<int32_t>(x), static_cast<int32_t>(y), colour(rows[y][x]));
    return b;
}

// Compares sizes first, because an ASSERT ends this helper before any pixel is read outside a
// smaller picture. It does not end the calling test. Each differing pixel is then reported with
// its place, which shows the shape of a wrong edge at once.
void ExpectPicture(const Bitmap &actual, const Bitmap &expected) {
    ASSERT_EQ(actual.Width(), expected.Width());
    ASSERT_EQ(actual.Height(), expected.Height());
    for (int32_t y = 0; y < actual.Height(); ++y)
        for (int32_t x = 0; x < actual.Width(); ++x)
            EXPECT_EQ(actual.GetPixel(x, y), expected.GetPixel(x, y)) << "at " << x << ", " << y;
}

// Gives each test a headless platform and a freshly initialised state, but no window. The tests
// draw into bitmaps of their own and set the globals they need (ar, lang, cv, mmpsd) by hand.
class Colours : public ::testing::Test {
  protected:
    void SetUp() override {
        SetPlatform(&host);
        InitState();
    }
    // The host is a member and dies with the fixture, so the global pointer to it is cleared
    // first.
    void TearDown() override { SetPlatform(nullptr); }
    HeadlessPlatform host;
};

// A desktop of any border colour.
class BorderPlatform : public HeadlessPlatform {
  public:
    // Overrides the border colour alone; everything else is answered by the headless platform.
    explicit BorderPlatform(uint32_t colour) : colour_(colour) {}
    uint32_t BorderColour() override { return colour_; }

  private:
    uint32_t colour_;
};

// Both shades are worked out per channel and rounded down. For 212 the dark shade is 212 / 2 =
// 106, and the light one is 212 + 43 * 7 / 8 = 249.6, kept as 249. The second case holds the ends
// of the range: 255 halves to 127 and stays 255 when lightened, 1 halves to 0, and 0 lightens to
// 223.
TEST(ColorsBrushesTest, ShadesHalveForDarkAndMoveSevenEighthsTowardWhiteForLight) {
    struct Case {
        uint32_t border, dark, light;
    };
    const Case cases[] = {
        {Rgb(212, 208, 200), Rgb(106, 104, 100), Rgb(249, 249, 248)},
        {Rgb(0, 255, 1), Rgb(0, 127, 0), Rgb(223, 255, 223)},
    };
    for (const Case &c : cases) {
        // Lives for one pass of the loop, so it must be installed anew in each pass before
        // ColorsBrushes asks for the border colour.
        BorderPlatform desktop(c.border);
        SetPlatform(&desktop);
        ColorsBrushes();
        EXPECT_EQ(cb, c.border);
        EXPECT_EQ(cbd, c.dark);
        EXPECT_EQ(cbc, c.light);
        EXPECT_EQ(hbrbor, c.border);
        // The display brush is white whatever the border colour is.
        EXPECT_EQ(hbrdisp, kWhite);
    }
    // The last desktop is already gone here; clearing the pointer keeps a later test from reaching
    // it.
    SetPlatform(nullptr);
}

TEST_F(Colours, EachFrameStyleDrawsItsEdgesAndOnlyTheOneColourStylesCloseTheCorners) {
    // A is the top-left colour, B the bottom-right one; the rectangle is (1, 1) - (5, 4),
    // inclusive.
    const std::vector<std::string> open = {
        ".......", ".AAAA..", ".A...B.", ".A...B.", "..BBBB.", ".......",
    };
    // Here all four corners are painted. In the open picture the top-right corner (5, 1) and the
    // bottom-left corner (1, 4) keep the ground colour, because neither of the two edge colours
    // reaches them.
    const std::vector<std::string> closed = {
        ".......", ".AAAAA.", ".A...A.", ".A...A.", ".AAAAA.", ".......",
    };
    struct Case {
        uint8_t style;
        uint32_t a, b;
        const std::vector<std::string> &picture;
    };
    // Raised and sunken share one picture with the two shades swapped: light at the top left for
    // raised, dark there for sunken. The grey and black frames use a single colour, so A and B are
    // the same.
    const Case cases[] = {
        {kRaised, cbc, cbd, open},
        {kSunken, cbd, cbc, open},
        {kGreyFrame, Rgb(170, 170, 170), Rgb(170, 170, 170), closed},
        {kBlackFrame, kBlack, kBlack, closed},
    };
    // In a bitmap of 7 by 6 this leaves a margin of one pixel on each side, so a frame drawn one
    // pixel too far shows up as a difference.
    ar[kScratch] = {1, 1, 5, 4};
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "style " << int{c.style});
        Bitmap drawn(7, 6, kGround);
        DrawIR(drawn, kScratch, c.style);
        ExpectPicture(drawn, Picture(c.picture, [&c](char ch) {
                          return ch == 'A' ? c.a : ch == 'B' ? c.b : kGround;
                      }));
    }
}

// Turns a character of an expected icon picture into its colour. The colours come from IconColour,
// which the drawing is judged by as well, so these pictures prove places and not colours;
// IconDigitsHaveTheirColours holds the colours against literal values.
uint32_t IconPixel(char ch) {
    if (ch == '.')
        return kGround;
    // value() throws for a character without a colour, so a mistyped picture fails the test
    // instead of being compared as ground.
    return IconColour(static_cast<uint8_t>(ch)).value();
}

TEST_F(Colours, IconWalkDrawsDigitsLeavesZeroAndOtherCharactersAsColumnsAndBreaksAtLineFeeds) {
    // Drawn for an element whose top-left corner is (2, 1): the first character lands on
    // (3, 2). "0", "9", "x" and the carriage returns take their column and draw nothing; a line
    // feed, with or without its carriage return, starts the next row at the first column.
    const std::string_view text = "0123\r\n45678\r\n9x6\n7";
    Bitmap drawn(10, 7, kGround);
    // In the first row the "0" takes x = 3 unseen, so "1" lands on x = 4. In the third row "9" and
    // "x" take 3 and 4, which puts the "6" on x = 5.
    DrawIcon(drawn, 2, 1, {reinterpret_cast<const uint8_t *>(text.data()), text.size()});
    ExpectPicture(drawn, Picture(
                             {
                                 "..........",
                                 "..........",
                                 "....123...",
                                 "...45678..",
                                 ".....6....",
                                 "...7......",
                                 "..........",
                             },
                             IconPixel));
}

TEST_F(Colours, IconDigitsHaveTheirColours) {
    const std::pair<char, uint32_t> palette[] = {
        {'1', Rgb(0, 0, 0)},       {'2', Rgb(0, 0, 255)},     {'3', Rgb(255, 0, 0)},
        {'4', Rgb(0, 255, 0)},     {'5', Rgb(255, 255, 0)},   {'6', Rgb(255, 255, 255)},
        {'7', Rgb(119, 119, 119)}, {'8', Rgb(204, 204, 204)},
    };
    for (const auto &[ch, colour] : palette)
        EXPECT_EQ(IconColour(static_cast<uint8_t>(ch)), colour) << ch;
    // Having no colour is what makes a character transparent in the walk, and it has to stay
    // different from "1", which has the colour black, whose value is 0.
    for (const char ch : {'0', '9', 'a', ' ', '\r', '\n'})
        EXPECT_FALSE(IconColour(static_cast<uint8_t>(ch)).has_value()) << int{ch};
}

TEST_F(Colours, IconWalkStopsAtAZeroByteAndAfterItsThousandthCharacter) {
    // The literal is split because "\034" would be read as one octal escape. The length 5 is given
    // because a string built from the bare literal would end at the zero byte.
    const std::string withZero("12\0"
                               "34",
                               5);
    Bitmap drawn(10, 3, kGround);
    DrawIcon(drawn, 0, 0, {reinterpret_cast<const uint8_t *>(withZero.data()), withZero.size()});
    // Drawn at (0, 0), the first character lands on (1, 1), so "2" is at x = 2, the zero byte
    // would be at 3 and the "3" after it at 4.
    EXPECT_EQ(drawn.GetPixel(2, 1), Rgb(0, 0, 255));
    EXPECT_EQ(drawn.GetPixel(3, 1), kGround);
    EXPECT_EQ(drawn.GetPixel(4, 1), kGround);

    // 999 transparent characters, then a black pixel (the 1000th) and a blue one (the 1001st).
    const std::string longRow = std::string(999, '0') + "12";
    // With the walk starting at x = 1, the nth character lands on x = n. The bitmap must therefore
    // be wider than 1001 pixels for the missing 1001st character to be told from one that fell
    // outside.
    Bitmap wide(1010, 3, kGround);
    DrawIcon(wide, 0, 0, {reinterpret_cast<const uint8_t *>(longRow.data()), longRow.size()});
    EXPECT_EQ(wide.GetPixel(1000, 1), kBlack);
    EXPECT_EQ(wide.GetPixel(1001, 1), kGround);

    // A text longer than the buffer is cut there and still ended with a zero byte.
    const std::string huge(kTextBufferSize + 50, '1');
    // This call is made for what it leaves in hch, the buffer the text passes through; the picture
    // is not looked at again.
    DrawIcon(wide, 0, 0, {reinterpret_cast<const uint8_t *>(huge.data()), huge.size()});
    EXPECT_EQ(hch[kTextBufferSize - 1], 0);
    EXPECT_EQ(hch[kTextBufferSize - 2], '1');
}

// What DrawLabel draws for element `element` placed at `r`, on a white ground.
Bitmap LabelAt(int32_t element, PixelRect r) {
    // Overwrites the element's entry in the shared layout table, so the label's place depends on r
    // alone and not on any window layout. The rectangle has to fit into the 200 by 60 bitmap.
    ar[element] = r;
    Bitmap b(200, 60, kWhite);
    DrawLabel(element, b);
    return b;
}

// The text centred in `r`, `drop` pixels below its top, as labels are drawn.
Bitmap TextAt(std::string_view text, PixelRect r, int32_t drop) {
    // Expected text goes through the same platform call as the label itself. A comparison
    // therefore checks wording, place, colour, clipping and alignment, but not the shapes of the
    // letters.
    Bitmap b(200, 60, kWhite);
    TextRequest request;
    request.colour = kBlack;
    request.origin = {r.left, r.top + drop};
    // The clip is lowered together with the origin, so the dropped text has less height to use:
    // with a drop of 5, a field from 10 to 35 leaves 15 to 35.
    request.clip = {r.left, r.top + drop, r.right, r.bottom};
    request.align = TextAlign::Centre;
    platform().DrawText(b, request, text);
    return b;
}

// Draws each label in both languages and compares the whole bitmap, so stray pixels outside the
// rectangle fail as well. The labels 67 to 74 sit one pixel lower than the others.
TEST_F(Colours, EveryTextLabelIsDrawnCentredInItsLanguage) {
    struct Case {
        int32_t element;
        std::string_view english, turkish;
        int32_t drop;
    };
    const Case cases[] = {
        {5, "File", "Dosya", 0},
        {7, "New", "Yeni", 0},
        {8, "Open", "Aç", 0},
        {9, "Save", "Kaydet", 0},
        {10, "Save as", "Farklı\rkaydet", 0},
        {11, "Save\ras bitmap", "Biteşlem\rkaydet", 0},
        {12, "Print", "Yazdır", 0},
        {13, "Print list of\rcoordinates", "Koordinat\rlistesi yazdır", 0},
        {14, "Exit", "Çıkış", 0},
        {15, "Appoint as\rdefault view", "Açılış\rgörünümü yap", 0},
        {16, "Designer\rand password", "Tasarımcı\rve şifre", 0},
        {20, "Türkçe --->", "English --->", 0},
        {25, "Help", "Kılavuz", 0},
        {30, "About", "Künye", 0},
        {40, "i :", "i :", 0},
        {67, "top", "üst", 1},
        {68, "bottom", "alt", 1},
        {69, "front", "ön", 1},
        {70, "back", "arka", 1},
        {71, "right", "sağ", 1},
        {72, "left", "sol", 1},
        {73, "[-1,-1,1]", "[-1,-1,1]", 1},
        {74, "[1,-1,1]", "[1,-1,1]", 1},
        {266, "adf", "adf", 0},
        {281, "L", "L", 0},
        {286, "W", "W", 0},
        {291, "H", "H", 0},
        {311, "n", "n", 0},
        {316, "sH", "sH", 0},
        {321, "L2", "L2", 0},
        {331, "D", "D", 0},
        {381, "Select corners", "Köşeleri seçiniz", 0},
        {382, "OKEY", "TAMAM", 0},
        {383, "CANCEL", "İPTAL", 0},
    };
    const PixelRect r{20, 10, 170, 45};
    for (const Case &c : cases) {
        for (const uint8_t language : {kEnglish, kTurkish}) {
            SCOPED_TRACE(::testing::Message()
                         << "element " << c.element << " language " << int{language});
            lang = language;
            // The literals here are converted to the code page the program draws with; without
            // this the Turkish letters would be compared as different bytes.
            const std::string text = cp(language == kEnglish ? c.english : c.turkish);
            const Bitmap drawn = LabelAt(c.element, r);
            // Guards the comparison below: two blank pictures would be equal too.
            EXPECT_GT(CountColour(drawn, r, kBlack), 0);
            EXPECT_TRUE(SamePicture(drawn, TextAt(text, r, c.drop)));
        }
    }
}

// The presets are numbered downwards from 0, so cv runs from 0 for "Random" to -8 for "[1,-1,1]",
// and its negative is the row in the table of names.
TEST_F(Colours, PresetFieldNamesThePresetFiveBelowItsTopWithTheListArrow) {
    const std::string_view names[][2] = {
        {"Random", "Rasgele"},    {"Top", "Üst"},   {"Bottom", "Alt"}, {"Front", "Ön"},
        {"Back", "Arka"},         {"Right", "Sağ"}, {"Left", "Sol"},   {"[-1,-1,1]", "[-1,-1,1]"},
        {"[1,-1,1]", "[1,-1,1]"},
    };
    const PixelRect r{20, 10, 120, 35};
    for (int32_t preset = 0; preset <= 8; ++preset) {
        for (const uint8_t language : {kEnglish, kTurkish}) {
            SCOPED_TRACE(::testing::Message() << "cv " << -preset << " language " << int{language});
            cv = -preset;
            lang = language;
            const Bitmap drawn = LabelAt(65, r);
            // The language value less one picks the column, which relies on English being 1 and
            // Turkish 2.
            Bitmap expected = TextAt(cp(names[preset][language - 1]), r, 5);
            // The arrow: rows B - 9, B - 8 over R - 8 ... R - 4, rows B - 7, B - 6 over
            // R - 7 ... R - 5, rows B - 5, B - 4 at R - 6.
            for (int32_t x = 112; x <= 116; ++x) {
                // With R = 120 and B = 35 for this rectangle, the top of the arrow is five pixels
                // wide, x 112 to 116, on rows 26 and 27. It then narrows to three pixels and to
                // one, each for two rows.
                expected.SetPixel(x, 26, kBlack);
                expected.SetPixel(x, 27, kBlack);
            }
            for (int32_t x = 113; x <= 115; ++x) {
                expected.SetPixel(x, 28, kBlack);
                expected.SetPixel(x, 29, kBlack);
            }
            expected.SetPixel(114, 30, kBlack);
            expected.SetPixel(114, 31, kBlack);
            EXPECT_TRUE(SamePicture(drawn, expected));
        }
    }
}

// Scales below 10 mm are named in millimetres and those from 10 mm up in centimetres, so 20 reads
// "2 cm".
TEST_F(Colours, ScaleLabelNamesEveryScaleButTheFinestWhereItStaysEmpty) {
    struct Case {
        double scale;
        std::string_view english, turkish;
    };
    const Case cases[] = {
        {0.2, "", ""},
        {0.5, "1 pixel = 0.5 mm", "1 piksel = 0.5 mm"},
        {1, "1 pixel = 1 mm", "1 piksel = 1 mm"},
        {2, "1 pixel = 2 mm", "1 piksel = 2 mm"},
        {5, "1 pixel = 5 mm", "1 piksel = 5 mm"},
        {10, "1 pixel = 1 cm", "1 piksel = 1 cm"},
        {20, "1 pixel = 2 cm", "1 piksel = 2 cm"},
        {50, "1 pixel = 5 cm", "1 piksel = 5 cm"},
        {100, "1 pixel = 10 cm", "1 piksel = 10 cm"},
    };
    const PixelRect r{10, 10, 110, 33};
    for (const Case &c : cases) {
        for (const uint8_t language : {kEnglish, kTurkish}) {
            SCOPED_TRACE(::testing::Message() << c.scale << " mm language " << int{language});
            mmpsd = c.scale;
            lang = language;
            const Bitmap drawn = LabelAt(102, r);
            const std::string_view text = language == kEnglish ? c.english : c.turkish;
            // Black pixels must be there exactly when a text is expected, so a label that wrongly
            // stays empty fails, and so does one drawn for 0.2.
            EXPECT_EQ(CountColour(drawn, r, kBlack) == 0, text.empty());
            EXPECT_TRUE(SamePicture(drawn, TextAt(cp(text), r, 5)));
        }
    }
}

TEST_F(Colours, IconElementsDrawTheirResourceOnePixelInsideTheirFrame) {
    struct Case {
        int32_t element, resource;
    };
    // 149 selects as 116 does and shows the same icon.
    const Case cases[] = {
        {35, 388},  {37, 390},  {51, 374},  {62, 350},  {101, 386}, {103, 387}, {111, 373},
        {115, 300}, {116, 301}, {149, 301}, {121, 306}, {142, 316}, {143, 318}, {152, 321},
        {146, 324}, {147, 326}, {162, 329}, {169, 336}, {176, 340}, {190, 342}, {204, 383},
        {221, 375}, {255, 355}, {261, 368}, {274, 365}, {276, 369}, {301, 384}, {325, 367},
        {326, 366}, {430, 385}, {361, 380},
    };
    const PixelRect r{40, 20, 70, 48};
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "element " << c.element);
        const Bitmap drawn = LabelAt(c.element, r);
        Bitmap expected(200, 60, kWhite);
        // DrawIcon is given the frame's own corner; the walk itself starts one pixel further in,
        // which keeps the icon off the frame.
        DrawIcon(expected, r.left, r.top, FindResource(c.resource));
        EXPECT_TRUE(SamePicture(drawn, expected));
        // A missing or empty resource would leave both pictures blank and equal, so at least one
        // pixel must differ from the white ground.
        EXPECT_LT(CountColour(drawn, {0, 0, 200, 60}, kWhite), 200 * 60)
            << "icon " << c.resource << " drew nothing";
    }
}

TEST_F(Colours, ElementWithoutLabelOrIconDrawsNothing) {
    for (const int32_t element : {41, 110, 210, 226, 297}) {
        const Bitmap drawn = LabelAt(element, {10, 10, 100, 40});
        EXPECT_EQ(CountColour(drawn, {0, 0, 200, 60}, kWhite), 200 * 60) << element;
    }
}

// ---- the refresh, in a painted window --------------------------------------------------------

using RefreshTest = testing::WindowTest;

// Reads single pixels of a freshly painted window, in both layers, since the menus are drawn into
// each of them. The edge probes stand three pixels from the corners, because two corners of a
// raised frame are left open.
TEST_F(RefreshTest, PanelsAreFilledAndRaisedButTheMainMenuPanelHasNoFrame) {
    for (const Bitmap *b : {&hbm1, &hbm2}) {
        for (const int32_t panel : {50, 110, 220}) {
            SCOPED_TRACE(::testing::Message() << "panel " << panel);
            const ElementRect r = ar[panel];
            EXPECT_EQ(b->GetPixel(r.left, r.top + 3), cbc);
            EXPECT_EQ(b->GetPixel(r.right, r.bottom - 3), cbd);
            EXPECT_EQ(b->GetPixel(r.left + 2, r.bottom - 2), cb);
        }
        // The probe at the far corner stays one pixel inside, as the row at ar[1].bottom carries a
        // separator line.
        EXPECT_EQ(b->GetPixel(ar[1].left, ar[1].top), cb);
        EXPECT_EQ(b->GetPixel(ar[1].right - 1, ar[1].bottom - 1), cb);
    }
}

TEST_F(RefreshTest, ShownButtonsAreRaisedFieldsSunkenWhiteAndHiddenButtonsLeaveThePanel) {
    for (const Bitmap *b : {&hbm1, &hbm2}) {
        // A shown button, and a pressed one (the axes are on).
        EXPECT_EQ(b->GetPixel(ar[115].left, ar[115].top), cbc);
        EXPECT_EQ(b->GetPixel(ar[115].right, ar[115].bottom), cbd);
        // A pressed button has its shades the other way round: dark at the top left, light at the
        // bottom right.
        EXPECT_EQ(b->GetPixel(ar[85].left, ar[85].top), cbd);
        EXPECT_EQ(b->GetPixel(ar[85].right, ar[85].bottom), cbc);
        // A coordinate indication.
        const ElementRect f = ar[226];
        EXPECT_EQ(b->GetPixel(f.left, f.top), cbd);
        EXPECT_EQ(b->GetPixel(f.right, f.bottom), cbc);
        // The counted rectangle excludes its right and bottom ends while the element's includes
        // them, so this is the inside of the frame. A frame from (1, 1) to (5, 4) would hold 3 * 2
        // = 6 pixels.
        EXPECT_EQ(CountColour(*b, {f.left + 1, f.top + 1, f.right, f.bottom}, kWhite),
                  (f.right - f.left - 1) * (f.bottom - f.top - 1));
        // The closed Lines submenu and the motion ways are not there at all.
        for (const int32_t hidden : {137, 255}) {
            const ElementRect h = ar[hidden];
            // Here the frame counts too, hence the added ones: a hidden button must leave no edge
            // behind, just the panel's colour.
            EXPECT_EQ(CountColour(*b, {h.left, h.top, h.right + 1, h.bottom + 1}, cb),
                      (h.right - h.left + 1) * (h.bottom - h.top + 1))
                << hidden;
        }
        // The scale buttons stand raised inside the white scale field.
        EXPECT_EQ(b->GetPixel(ar[101].left, ar[101].top), cbc);
        EXPECT_EQ(b->GetPixel(ar[103].right + 1, ar[103].top + 3), kWhite);
        EXPECT_EQ(b->GetPixel(ar[102].left + 1, ar[102].bottom - 1), kWhite);
    }
}

TEST_F(RefreshTest, SeparatorLinesLieInTheGapsAroundTheMenus) {
    // The probes lie 40 pixels along the panels' edges, away from the ends of the separator lines.
    const int32_t y = ar[110].top + 40;
    const int32_t x = ar[50].left + 40;
    for (const Bitmap *b : {&hbm1, &hbm2}) {
        EXPECT_EQ(b->GetPixel(x, ar[1].bottom), cbd);
        EXPECT_EQ(b->GetPixel(ar[110].left - 1, y), cbd);
        EXPECT_EQ(b->GetPixel(ar[220].right + 1, y), cbc);
        EXPECT_EQ(b->GetPixel(ar[110].left + 5, ar[110].bottom + 1), cbc);
        EXPECT_EQ(b->GetPixel(ca.left, ca.bottom - 1), cb);
    }
}

TEST_F(RefreshTest, OpenSubmenuButtonIsSixPixelsWiderThanTheOthers) {
    af = kCmdLine;
    afg = 135;
    // Code 0 is no button; the call is made for the refresh, which brings the states and the
    // picture in line with the af and afg set by hand.
    OperateI(0);
    for (const int32_t group : {125, 135, 148, 160, 190}) {
        SCOPED_TRACE(::testing::Message() << "group " << group);
        const int32_t wider = group == 135 ? 6 : 0;
        EXPECT_EQ(ar[group].right - ar[group].left, lb + wider);
        // The frame's right edge is drawn at the new right.
        const ElementRect r = ar[group];
        // The right edge tells the state: light on a pressed button, dark on a raised one. Reading
        // it at the new right proves that the frame was drawn after the widening.
        const uint32_t right = as[group] == kPressed ? cbc : cbd;
        EXPECT_EQ(hbm2.GetPixel(r.right, r.top + 5), right);
        EXPECT_EQ(hbm1.GetPixel(r.right, r.top + 5), right);
    }
    // Closing it brings the button back to the width of the others.
    afg = 0;
    af = 0;
    OperateI(0);
    EXPECT_EQ(ar[135].right - ar[135].left, lb);
    // This is where the right edge of the wider button stood, so the old frame must have been
    // cleared before the narrower one was drawn.
    EXPECT_EQ(hbm2.GetPixel(ar[135].left + lb + 6, ar[135].top + 5), cb);
}

TEST_F(RefreshTest, PressedButtonShowsTheSameIconInASunkenFrame) {
    const ElementRect r = ar[115];
    // Taken while the button is still raised, to show that the icon neither moves nor changes when
    // the button is pressed.
    const Bitmap before = hbm2;
    af = 115;
    OperateI(0);
    EXPECT_EQ(hbm2.GetPixel(r.left, r.top), cbd);
    EXPECT_EQ(hbm2.GetPixel(r.right, r.bottom), cbc);
    EXPECT_TRUE(SameInside(hbm2, before, {r.left + 1, r.top + 1, r.right, r.bottom}));
}

TEST_F(RefreshTest, LeavesTheDrawingAreaAloneAndEndsWithTheDynamicLayerOnTheWindow) {
    const ElementRect area = ar[kDrawingArea];
    // The two layers get different colours, so a refresh that copied one drawing area over the
    // other would be noticed as well as one that drew into it.
    hbm1.FillRect({area.left, area.top, area.right + 1, area.bottom + 1}, Rgb(9, 9, 9));
    hbm2.FillRect({area.left, area.top, area.right + 1, area.bottom + 1}, Rgb(7, 7, 7));
    OperateI(0);
    const int32_t size = (area.right - area.left + 1) * (area.bottom - area.top + 1);
    EXPECT_EQ(
        CountColour(hbm1, {area.left, area.top, area.right + 1, area.bottom + 1}, Rgb(9, 9, 9)),
        size);
    EXPECT_EQ(
        CountColour(hbm2, {area.left, area.top, area.right + 1, area.bottom + 1}, Rgb(7, 7, 7)),
        size);
    // The window's drawing area must hold the 7s of the dynamic layer, so a window left showing
    // the static layer fails here.
    EXPECT_TRUE(SamePicture(host.lastPicture, hbm2));
}

TEST_F(RefreshTest, PolygonFunctionShowsItsSideCountInItsField) {
    af = kCmdPolygon;
    afg = 160;
    ngon = 6;
    OperateI(0);
    const ElementRect f = ar[312];
    for (const Bitmap *b : {&hbm1, &hbm2}) {
        // Starts from the layer itself, so everything outside the field agrees by construction and
        // the comparison judges the field alone: white inside its frame, with ">6" two pixels from
        // the left.
        Bitmap expected = *b;
        expected.FillRect({f.left + 1, f.top + 1, f.right, f.bottom}, kWhite);
        TextRequest request;
        request.origin = {f.left + 2, f.top};
        request.clip = f;
        platform().DrawText(expected, request, ">6");
        EXPECT_TRUE(SamePicture(*b, expected));
        EXPECT_GT(CountColour(*b, f, kBlack), 0);
    }
}

// ---- the language switch -------------------------------------------------------------------

// The text labels a new window shows.
constexpr int32_t kShownTextLabels[] = {5, 20, 25, 30, 40, 65, 102};

using LanguageTest = testing::WindowTest;

// Switches by a click on the button and compares each label with a fresh drawing of its Turkish
// text on cleared ground. Leftovers of the English text inside the label therefore count as
// differences.
TEST_F(LanguageTest, SwitchingRedrawsEveryLabelInTheOtherLanguageInBothLayersAndTheWindow) {
    // The drawing area is drawn with the first event; only the labels change after it.
    MoveTo(2, 2);
    const Bitmap english1 = hbm1;
    const Bitmap english2 = hbm2;
    Click(CentreOf(kCmdLanguage));
    ASSERT_EQ(lang, kTurkish);
    for (const int32_t element : kShownTextLabels) {
        SCOPED_TRACE(::testing::Message() << "element " << element);
        const ElementRect r = ar[element];
        for (const Bitmap *b : {&hbm1, &hbm2}) {
            // The label on the ground it stands on, redrawn as it must read in Turkish, inside
            // the frame and clear of the preset field's arrow.
            Bitmap expected = *b;
            const bool inField = element == 65 || element == 102;
            // The preset and scale fields are white and set their text five pixels down; the other
            // labels start at the top of their rectangle, on the panel's colour.
            const int32_t drop = inField ? 5 : 0;
            const PixelRect inside{r.left + 1, r.top + std::max(drop, 1),
                                   element == 65 ? r.right - 9 : r.right, r.bottom};
            // Clearing starts at least one row down to spare the frame, and for the preset field
            // it ends at R - 9, short of the arrow, whose leftmost column is R - 8.
            expected.FillRect(inside, inField ? kWhite : cb);
            TextRequest request;
            request.origin = {r.left, r.top + drop};
            request.clip = {r.left, r.top + drop, r.right, r.bottom};
            request.align = TextAlign::Centre;
            platform().DrawText(expected, request, LabelText(element, kTurkish));
            EXPECT_TRUE(SameInside(*b, expected, inside));
        }
        const std::string english = LabelText(element, kEnglish);
        // Some labels read the same in both languages, such as "i :" on element 40, and must not
        // be expected to change.
        if (english != LabelText(element, kTurkish)) {
            EXPECT_FALSE(SameInside(hbm2, english2, r));
        }
    }
    EXPECT_TRUE(SamePicture(host.lastPicture, hbm2));

    // Back to English: every pixel is as it was.
    Click(CentreOf(kCmdLanguage));
    EXPECT_EQ(lang, kEnglish);
    // Whole layers are compared, so a switch there and back may leave no trace anywhere, not just
    // within the labels.
    EXPECT_TRUE(SamePicture(hbm1, english1));
    EXPECT_TRUE(SamePicture(hbm2, english2));
}

// The button shows the language a press would switch to: Turkish while English is active, and the
// reverse.
TEST_F(LanguageTest, LanguageButtonNamesTheOtherLanguage) {
    EXPECT_EQ(LabelText(kCmdLanguage, lang), cp("Türkçe --->"));
    Click(CentreOf(kCmdLanguage));
    EXPECT_EQ(LabelText(kCmdLanguage, lang), cp("English --->"));
}

TEST_F(LanguageTest, TitleFollowsTheLanguageWhileTheDrawingHasNoFile) {
    Click(CentreOf(kCmdLanguage));
    EXPECT_EQ(host.title, cp("Adsız - Orvex"));
    Click(CentreOf(kCmdLanguage));
    EXPECT_EQ(host.title, cp("Unsaved - Orvex"));

    host.title = "Drawing - Orvex";
    // A nonzero hf stands for a drawing that has a file. The switch must then change the language
    // and leave the title set above as it is.
    hf = 1;
    Click(CentreOf(kCmdLanguage));
    EXPECT_EQ(lang, kTurkish);
    EXPECT_EQ(host.title, "Drawing - Orvex");
}

} // namespace
} // namespace orvex
