// The coordinate-entry dialog: opened by "Enter Coordinates by Keyboard", its typing rules, its
// fields and units, and the typed point going to the line being entered.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/platform.h"
#include "polyline_fixture.h"
#include "shell/draw.h"
#include "shell/overlay.h"
#include "shell/window.h"
#include "state/elements.h"
#include "state/modes.h"

namespace orvex {
namespace {

using testing::CentreOf;
using testing::CountColour;
using testing::Near;
using testing::PolylineTest;

constexpr uint32_t kBlack = Rgb(0, 0, 0);

class CoordinateEntryTest : public PolylineTest {
  public:
    void Open() {
        if (odfm == kCoordinateEntry)
            PressInDialog(kCoordinateCancel);
        Press(274);
        ASSERT_EQ(odfm, kCoordinateEntry);
    }
    // Dialog elements are drawn over the picture and never shown in the element table.
    void PressInDialog(int32_t element) {
        Click(CentreOf(element));
        Check();
    }
    void Type(std::string_view text) {
        for (const char c : text) {
            if (c == '\n') {
                window.OnKeyDown(kKeyDown);
                window.OnKeyUp(kKeyDown);
            } else {
                window.OnChar(static_cast<uint8_t>(c));
            }
        }
    }
    // The chosen field as it is kept: the marker, then its characters.
    static void ExpectChosen(int32_t r, std::string_view text) {
        EXPECT_EQ(inputrect, r);
        EXPECT_EQ(inputch[kInputFieldSize * r], '>');
        EXPECT_EQ(inputN[r], static_cast<int8_t>(text.size()));
        EXPECT_EQ(CoordinateFieldText(r), text);
    }
    // A field that is not chosen: its characters from its first place.
    static void ExpectOther(int32_t r, std::string_view text) {
        EXPECT_EQ(inputN[r], static_cast<int8_t>(text.size()) - 1);
        EXPECT_EQ(
            std::string(inputch + kInputFieldSize * r, inputch + kInputFieldSize * r + text.size()),
            text);
    }
};

TEST_F(CoordinateEntryTest, TheButtonOpensTheDialogWithEmptyFieldsInMillimetres) {
    Open();
    EXPECT_EQ(acm, 274);
    EXPECT_EQ(inputunit, 0);
    ExpectChosen(0, "");
    EXPECT_EQ(inputN[1], -1);
    EXPECT_EQ(inputN[2], -1);
    // The dialog shows on the window: the chosen unit sunken, the others raised.
    const Bitmap &shown = host.lastPicture;
    EXPECT_EQ(shown.GetPixel(ar[kUnitMm].left, ar[kUnitMm].top), cbd);
    EXPECT_EQ(shown.GetPixel(ar[kUnitCm].left, ar[kUnitCm].top), cbc);
    const ElementRect &f = ar[kCoordinateFieldX];
    const PixelRect inside{f.left + 1, f.top + 1, f.right, f.bottom};
    const int32_t markerInk = CountColour(shown, inside, kBlack);
    EXPECT_GT(markerInk, 0);
    Type("1");
    EXPECT_GT(CountColour(host.lastPicture, inside, kBlack), markerInk);
}

TEST_F(CoordinateEntryTest, TypingOneTwoThreeInCentimetresGivesTheLinePointTenTwentyThirty) {
    Open();
    Type("1\n2\n3");
    PressInDialog(kUnitCm);
    EXPECT_EQ(inputunit, 1);
    PressInDialog(kCoordinateOk);
    EXPECT_EQ(odfm, 0);
    EXPECT_EQ(acm, 270);
    ASSERT_NE(ppl, 0u);
    EXPECT_TRUE(Near(EndA(ppl), {10, 20, 30}));

    // The next typed point fixes the end of the rubber band.
    Open();
    Type("200");
    PressInDialog(kCoordinateOk);
    ASSERT_EQ(FixedLines().size(), 1u);
    EXPECT_TRUE(Near(EndA(FixedLines()[0]), {10, 20, 30}));
    EXPECT_TRUE(Near(EndB(FixedLines()[0]), {200, 0, 0}));
    EXPECT_TRUE(Near(EndA(ppl), {200, 0, 0}));
}

TEST_F(CoordinateEntryTest, TheUnitScalesTheTypedNumbersAndNoNumberReadsAsZero) {
    struct Case {
        int32_t unit;
        std::string_view typed;
        Vec3 point;
    };
    const Case cases[] = {
        {kUnitMm, "-2.5\n1\n.", {-2.5, 1, 0}},
        {kUnitCm, "-2.5\n-\n", {-25, 0, 0}},
        {kUnitM, "1.5\n\n0.002", {1500, 0, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.typed));
        Open();
        Type(c.typed);
        PressInDialog(c.unit);
        const Vec3 p = TypedCoordinates();
        EXPECT_TRUE(Near({p.x, p.y, p.z}, c.point)) << p.x << " " << p.y << " " << p.z;
    }
}

TEST_F(CoordinateEntryTest, TypingRulesKeepTenCharactersOneSignAndOnePoint) {
    struct Case {
        std::string_view typed;
        std::string_view field;
        int32_t beeps;
    };
    const Case cases[] = {
        {"123456789012", "3456789012", 0},
        {"5-", "-5", 0},
        {"5--", "5", 0},
        {"-", "-", 0},
        {"--", "", 0},
        {"1.2.", "1.2", 1},
        {".5.", ".5", 1},
        // A full field with a sign drops the first digit after the sign.
        {"-1234567890", "-234567890", 0},
        // A sign put in front of a full field pushes its last character out.
        {"1234567890-", "-123456789", 0},
        {"12\b", "1", 0},
        {"\b", "", 0},
        {"1a", "1", 1},
        {"x ", "", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.typed));
        Open();
        host.ClearLog();
        Type(c.typed);
        ExpectChosen(0, c.field);
        EXPECT_EQ(host.BeepCount(), c.beeps);
    }
}

TEST_F(CoordinateEntryTest, UpAndDownMoveTheMarkerAndKeepWhatWasTyped) {
    Open();
    Type("7");
    window.OnKeyDown(kKeyDown);
    ExpectOther(0, "7");
    ExpectChosen(1, "");
    Type("8");
    window.OnKeyDown(kKeyUp);
    ExpectChosen(0, "7");
    ExpectOther(1, "8");
    // Round the three: before the first comes the third.
    window.OnKeyDown(kKeyUp);
    ExpectChosen(2, "");
    ExpectOther(0, "7");
    // A press on a field chooses it too.
    PressInDialog(kCoordinateFieldY);
    ExpectChosen(1, "8");
    EXPECT_EQ(inputN[2], -1);
    EXPECT_EQ(odfm, kCoordinateEntry);
}

TEST_F(CoordinateEntryTest, CancelClosesWithoutAPointAndAStrayPressBeeps) {
    Open();
    Type("5");
    host.ClearLog();
    const ElementRect &frame = ar[kCoordinateEntry];
    Click({frame.left + 3, frame.bottom - 3});
    EXPECT_EQ(host.BeepCount(), 1);
    EXPECT_EQ(odfm, kCoordinateEntry);

    PressInDialog(kCoordinateCancel);
    EXPECT_EQ(odfm, 0);
    EXPECT_EQ(acm, 270);
    EXPECT_EQ(ppl, 0u);
    EXPECT_EQ(pw, pf);
}

} // namespace
} // namespace orvex
