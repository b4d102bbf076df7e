// Texts fitted to their places: a label broken between words or shortened by whole words, a
// number showing its sign and leading digits, lines raised to end inside their place; and the
// elements sized by their texts, which the headless font leaves as the layout's formulas give.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/cp1254.h"
#include "platform/headless/headless.h"
#include "shell/draw.h"
#include "shell/layout.h"
#include "state/elements.h"
#include "window_fixture.h"

namespace orvex {
namespace {

using testing::CountColour;

constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr uint32_t kBlack = 0;

std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines(1);
    for (const char c : text) {
        if (c == '\r')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}

class FitTest : public ::testing::Test {
  protected:
    void SetUp() override { SetPlatform(&host); }
    void TearDown() override { SetPlatform(nullptr); }
    int32_t W(std::string_view line) { return host.TextWidth(kInterfaceFont, line); }

    HeadlessPlatform host;
};

TEST_F(FitTest, TextsThatFitStayAsTheyAre) {
    const std::string label = "Designer\rand password";
    const FittedText f = FitText(label, W("and password"), 2, TextFit::Label);
    EXPECT_EQ(f.text, label);
    EXPECT_FALSE(f.fromLeft);
    const FittedText n = FitText("-1500.mm", W("-1500.mm"), 1, TextFit::Number);
    EXPECT_EQ(n.text, "-1500.mm");
    EXPECT_FALSE(n.fromLeft);
}

TEST_F(FitTest, LabelIsBrokenBetweenWordsWhereThereIsRoomForMoreLines) {
    const int32_t width = W("password");
    ASSERT_LT(width, W("and password"));
    const FittedText f = FitText("Designer and password", width, 3, TextFit::Label);
    EXPECT_EQ(f.text, "Designer\rand\rpassword");
    EXPECT_FALSE(f.fromLeft);
}

TEST_F(FitTest, LabelWithoutRoomIsShortenedByWholeWordsNeverInsideOne) {
    struct Case {
        std::string text;
        std::string widthOf; // the place is as wide as this
        int32_t rows;
        std::string expected;
    };
    const std::string ellipsis(1, '\x85');
    const Case cases[] = {
        // Two lines and no room for a third: the second keeps its first word.
        {"Designer\rand password", "Designer", 2, "Designer\rand" + ellipsis},
        // One row: the words that fit, then "…".
        {cp("Koordinat listesi yazdır"), cp("Koordinat listesi") + ellipsis, 1,
         cp("Koordinat listesi") + ellipsis},
        // Not even the first word fits: it is abbreviated.
        {"coordinates", "coordinat", 1, "coordina."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const int32_t width = W(c.widthOf);
        const FittedText f = FitText(c.text, width, c.rows, TextFit::Label);
        EXPECT_EQ(f.text, c.expected);
        for (const std::string &line : Lines(f.text))
            EXPECT_LE(W(line), width) << line;
    }
}

TEST_F(FitTest, NumberTooWideShowsItsSignAndLeadingDigitsFromTheLeft) {
    const int32_t width = W("-1.235e");
    const FittedText f = FitText("-1.235e+0mm", width, 1, TextFit::Number);
    EXPECT_TRUE(f.fromLeft);
    EXPECT_EQ(f.text, "-1.235e");
}

TEST_F(FitTest, DrawnNumberStartsAtThePlacesLeftAndLabelLinesAreRaisedToEndInside) {
    const int32_t h = textmetric.height = kHeadlessFontHeight;
    Bitmap b(200, 100, kWhite);
    TextRequest request;
    request.colour = kBlack;
    request.origin = {10, 10};
    request.clip = {10, 10, 10 + W("-1.2"), 10 + h};
    request.align = TextAlign::Centre;
    DrawFitted(b, request, "-1.235", TextFit::Number);
    Bitmap expected(200, 100, kWhite);
    TextRequest left = request;
    left.align = TextAlign::Left;
    host.DrawText(expected, left, "-1.2");
    EXPECT_TRUE(testing::SamePicture(b, expected));

    // Two lines 4 pixels below the top of a place just two lines high end at its bottom.
    Bitmap raised(200, 100, kWhite);
    request.origin = {10, 14};
    request.clip = {10, 10, 190, 10 + 2 * h};
    DrawFitted(raised, request, "ab\rcd", TextFit::Label);
    Bitmap atTop(200, 100, kWhite);
    request.origin = {10, 10};
    host.DrawText(atTop, request, "ab\rcd");
    EXPECT_TRUE(testing::SamePicture(raised, atTop));
    EXPECT_GT(CountColour(raised, {0, 10 + h, 200, 10 + 2 * h}, kBlack), 0);
    textmetric = {};
}

TEST_F(FitTest, ElementsSizedByTheirTextsHoldTheWidestOfBothLanguages) {
    ca = {0, 0, 1600, 900};
    textmetric = kHeadlessInterfaceMetrics;
    DetermineI();
    const int32_t itemWidth = ar[kFileNew].right - ar[kFileNew].left;
    EXPECT_LE(WidestLabelLine(kFileNew, kFileDesigner), itemWidth - 2);
    EXPECT_EQ(ar[kFileListFrame].right - ar[kFileNew].right, 3);
    const ElementRect &preset = ar[kCmdPresetList];
    EXPECT_LE(WidestPresetName(), preset.right - preset.left - 2 - kPresetArrowRoom);
    EXPECT_LE(WidestScaleText(), ar[kScaleLabel].right - ar[kScaleLabel].left - 2);
    // Each widest text is one of its labels.
    EXPECT_EQ(WidestScaleText(), W("1 piksel = 0.5 mm"));
    EXPECT_GE(WidestPresetName(), W("Rasgele"));
    EXPECT_GE(WidestLabelLine(kFileNew, kFileDesigner), W(cp("listesi yazdır")));
    textmetric = {};
}

} // namespace
} // namespace orvex
