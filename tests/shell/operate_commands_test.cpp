// Pressing the interface's buttons: the function state machine of the active function and the
// open submenu, the commands that act at once (toggles, projections, scale, mode choices, the
// dialogs' openers) and the leave step that every other press runs.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "curves/linecurve.h"
#include "platform/cp1254.h"
#include "shell/draw.h"
#include "shell/layout.h"
#include "shell/operate.h"
#include "state/elements.h"
#include "state/frame.h"
#include "state/modes.h"
#include "state/pointer.h"
#include "state/redraw.h"
#include "store/arena.h"
#include "store/check.h"
#include "store/records.h"
#include "view/layers.h"
#include "window_fixture.h"

namespace orvex {
namespace {

using testing::CentreOf;
using testing::SameInside;

constexpr uint32_t kWhite = Rgb(255, 255, 255);

// Every press goes through a simulated click on the window, so these tests cover the hit test and
// the redraw along with the state change. The state they read (af, afg, as and the mode variables)
// is global, which is why cases run in a loop need StartAgain between them.
class OperateTest : public testing::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The first pointer move draws the drawing area.
        const PixelPoint p = CentreOf(kDrawingArea);
        MoveTo(p.x, p.y);
    }
    // The element must be on show, so a sequence has to open a submenu before pressing one of its
    // functions. A failed ASSERT here returns from Press alone: the calling test runs on without
    // that click, and its later failures follow from this one.
    void Press(int32_t element) {
        ASSERT_NE(as[element], kHidden) << "element " << element << " cannot be pressed";
        Click(CentreOf(element));
    }
    // Back to no function, no submenu and no mode choice.
    void StartAgain() {
        // The mode choices are cleared too because they outlive the function they were made for;
        // otherwise a later case would start with an earlier case's choice instead of the default.
        af = afg = adm = acm = acsm = 0;
        OperateI(0);
    }
};

// One row of the table: the presses are made in order from a cleared state, then af and afg are
// compared. The three lists name only the elements worth checking, so an element missing from them
// is not tested.
struct Sequence {
    const char *what;
    std::vector<int32_t> presses;
    int32_t af, afg;
    std::vector<int32_t> pressed, shown, hidden;
};

TEST_F(OperateTest, FunctionStateMachineFollowsTheButtonsPressed) {
    // afg holds the button of the open submenu and af the running function. Pressing 135 gives af
    // 137 and afg 135; then 139 changes af alone, a second 139 clears af but leaves afg at 135,
    // while a second 135 clears both.
    const std::vector<Sequence> sequences = {
        {"a view function", {58}, 58, 0, {58}, {341, 343, 364}, {255, 270}},
        {"its button again turns it off", {58, 58}, 0, 0, {}, {58}, {341, 364}},
        {"Lines opens its submenu with Line",
         {135},
         137,
         135,
         {135, 137, 270},
         {138, 142, 274},
         {143, 163}},
        {"the open submenu's button closes it", {135, 135}, 0, 0, {}, {135}, {137, 142, 270}},
        {"a function of the open submenu keeps it open",
         {135, 139},
         139,
         135,
         {135, 139, 255},
         {137, 259},
         {270}},
        {"the submenu's active function pressed again",
         {135, 139, 139},
         0,
         135,
         {135},
         {137, 139},
         {255}},
        {"a view function closes the submenu", {135, 56}, 56, 0, {56}, {135}, {137, 142}},
        {"a selection closes the submenu", {160, 116}, 116, 0, {116}, {160}, {163}},
        {"the three-point plane closes the submenu", {148, 62}, 62, 0, {62}, {362}, {149}},
        {"Move Object starts shifting", {125}, 127, 125, {125, 127, 255}, {128, 258}, {259}},
        {"Surface starts its selection", {148}, 149, 148, {148, 149}, {143, 146, 152, 156}, {137}},
        {"Regular Shapes starts the quadrangle",
         {160},
         163,
         160,
         {160, 163, 325},
         {162, 176, 326},
         {137}},
        {"another submenu replaces the open one",
         {135, 160},
         163,
         160,
         {160, 163},
         {135},
         {137, 270}},
        {"a function of another submenu", {160, 165}, 165, 160, {160, 165, 325}, {163}, {}},
        {"a display field keeps the function", {58, 226}, 58, 0, {58}, {}, {}},
    };
    for (const Sequence &s : sequences) {
        SCOPED_TRACE(s.what);
        StartAgain();
        for (const int32_t element : s.presses)
            Press(element);
        EXPECT_EQ(af, s.af);
        EXPECT_EQ(afg, s.afg);
        for (const int32_t i : s.pressed)
            EXPECT_EQ(as[i], kPressed) << "element " << i;
        for (const int32_t i : s.shown)
            EXPECT_EQ(as[i], kShown) << "element " << i;
        for (const int32_t i : s.hidden)
            EXPECT_EQ(as[i], kHidden) << "element " << i;
        // What the state says is what the window shows: the buttons' frames are redrawn.
        for (const int32_t i : s.pressed)
            EXPECT_EQ(host.lastPicture.GetPixel(ar[i].left, ar[i].top), cbd) << "element " << i;
    }
}

TEST_F(OperateTest, ButtonsThatActAtOnceKeepTheActiveFunction) {
    // Each round starts with 58 active, so a button that wrongly became the function would show in
    // af. 20 is listed twice so that whatever its first press changes is pressed once more.
    for (const int32_t element : {86, 101, 103, 91, 90, 20, 20}) {
        SCOPED_TRACE(::testing::Message() << "element " << element);
        StartAgain();
        Press(58);
        Press(element);
        EXPECT_EQ(af, 58);
        EXPECT_EQ(as[58], kPressed);
    }
    // Cut, copy, paste and delete act on the selection; until they do, a press on them must
    // not turn them into a function that stays pressed.
    StartAgain();
    Press(118);
    EXPECT_EQ(af, 0);
    EXPECT_EQ(as[118], kShown);
}

TEST_F(OperateTest, AxesAndGridToggleWithTheirPictureAndTheirButton) {
    // This point lies on the horizontal axis but must miss the grid dots, since it is expected to
    // turn white while the grid is still on.
    const int32_t axisX = voxd + 110;
    const PixelPoint gridDot{voxd + 20, voyd - 20};
    // Both samples must be drawn beforehand, or the checks for white below would pass on an empty
    // picture.
    ASSERT_NE(host.lastPicture.GetPixel(axisX, voyd), kWhite);
    ASSERT_EQ(host.lastPicture.GetPixel(gridDot.x, gridDot.y), 0u);

    Press(85);
    EXPECT_EQ(axises, 0);
    EXPECT_EQ(as[85], kShown);
    // The layers are checked as well as the window, so an axis wiped from the window alone would
    // fail.
    for (const Bitmap *b : {&hbm1, &hbm2, &host.lastPicture})
        EXPECT_EQ(b->GetPixel(axisX, voyd), kWhite);
    EXPECT_EQ(host.lastPicture.GetPixel(ar[85].left, ar[85].top), cbc);
    Press(85);
    EXPECT_EQ(axises, 1);
    EXPECT_EQ(as[85], kPressed);
    EXPECT_NE(host.lastPicture.GetPixel(axisX, voyd), kWhite);

    Press(86);
    EXPECT_EQ(grid, 0);
    EXPECT_EQ(as[86], kShown);
    EXPECT_EQ(host.lastPicture.GetPixel(gridDot.x, gridDot.y), kWhite);
    Press(86);
    EXPECT_EQ(grid, 1);
    EXPECT_EQ(as[86], kPressed);
    EXPECT_EQ(host.lastPicture.GetPixel(gridDot.x, gridDot.y), 0u);
}

TEST_F(OperateTest, ProjectionButtonsShowTheProjectionInUse) {
    Press(91);
    EXPECT_EQ(prsp, 1);
    EXPECT_EQ(as[91], kPressed);
    // The two buttons exclude each other: one press must also raise and redraw the button that was
    // not clicked.
    EXPECT_EQ(as[90], kShown);
    EXPECT_EQ(host.lastPicture.GetPixel(ar[91].left, ar[91].top), cbd);
    EXPECT_EQ(host.lastPicture.GetPixel(ar[90].left, ar[90].top), cbc);
    Press(90);
    EXPECT_EQ(prsp, 0);
    EXPECT_EQ(as[90], kPressed);
    EXPECT_EQ(as[91], kShown);
}

TEST_F(OperateTest, ScaleButtonsStepAlongTheListAndTheLabelAndBoundsFollow) {
    struct Case {
        std::vector<int32_t> presses;
        double scale;
        const char *label;
    };
    // Every row counts its steps from 10 mm per pixel: one press of 101 gives 20, four give 100,
    // two of 103 give 2 and six give 0.2. The label changes unit on the way, 20 mm reading as 2
    // cm.
    const Case cases[] = {
        {{101}, 20, "1 pixel = 2 cm"},
        {{103, 103}, 2, "1 pixel = 2 mm"},
        {{101, 101, 101, 101}, 100, "1 pixel = 10 cm"},
        {{103, 103, 103, 103, 103, 103}, 0.2, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "to " << c.scale);
        // Setting the scale directly leaves the bounds at the old one, so they are recomputed
        // before the first press.
        mmpsd = 10;
        ComputeViewBounds();
        for (const int32_t element : c.presses)
            Press(element);
        // The comparison is exact, so a step has to land on the listed value itself and not on a
        // product carrying a rounding error.
        EXPECT_EQ(mmpsd, c.scale);
        // The cast cuts towards zero, so the expected bound is truncated, not rounded.
        EXPECT_EQ(maxt, static_cast<int32_t>(maxT * c.scale));
        EXPECT_EQ(minu, static_cast<int32_t>(minU * c.scale));
        EXPECT_EQ(LabelText(102, lang), cp(c.label));
    }
    // At either end of the list the buttons change nothing.
    Press(103);
    // The last row above ended at 0.2, the lower end, so this check depends on the order of the
    // cases.
    EXPECT_EQ(mmpsd, 0.2);
    mmpsd = 100;
    Press(101);
    EXPECT_EQ(mmpsd, 100);
}

TEST_F(OperateTest, ModeChoicesPopTheOldChoiceUpAndKeepTheNewOneDown) {
    struct Case {
        const char *what;
        int32_t opener, choice;
        // Points at the global that holds the choice, so one loop can check three different
        // variables.
        int32_t *mode;
        int32_t defaultChoice;
    };
    const Case cases[] = {
        {"motion way", 125, 257, &adm, 255},
        {"depth of click", 135, 272, &acm, 270},
        {"plane of regular shapes", 160, 326, &acsm, 325},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        StartAgain();
        Press(c.opener);
        // StartAgain left the mode at 0, and opening the submenu replaces that with the default.
        EXPECT_EQ(*c.mode, c.defaultChoice);
        // Taken after opening, when the submenu's first function is already running (127, 137 or
        // 163), because the choice must leave that function alone.
        const int32_t function = af;
        Press(c.choice);
        EXPECT_EQ(*c.mode, c.choice);
        EXPECT_EQ(af, function);
        EXPECT_EQ(as[c.choice], kPressed);
        EXPECT_EQ(as[c.defaultChoice], kShown);
        EXPECT_EQ(host.lastPicture.GetPixel(ar[c.choice].left, ar[c.choice].top), cbd);
        EXPECT_EQ(host.lastPicture.GetPixel(ar[c.defaultChoice].left, ar[c.defaultChoice].top),
                  cbc);
        // The choice outlives its function.
        Press(c.opener);
        // The first press closed the submenu and this one opens it again. As the mode is no longer
        // 0, the default must not be put back.
        Press(c.opener);
        EXPECT_EQ(*c.mode, c.choice);
        EXPECT_EQ(as[c.choice], kPressed);
    }
}

// A straight line from a to b as line entry makes it: two end dots, the line listed in both, its
// setting dots. None of its dots is drawn.
uint32_t NewLine(Vec3 a, Vec3 b) {
    // pl1 is a shared work variable that the next call overwrites, so the new line's offset is
    // copied out for the caller.
    uint32_t line = 0;
    WithRollback([&] {
        pd1 = NewDot(kKindEndPoint, a.x, a.y, a.z).off;
        pd2 = NewDot(kKindEndPoint, b.x, b.y, b.z).off;
        pl1 = NewLinecurve().off;
        Linecurve{pl1}.SetEndA(pd1);
        Linecurve{pl1}.SetEndB(pd2);
        AddListEntry(pd1, pl1);
        AddListEntry(pd2, pl1);
        CompleteLC(pl1, 1);
        Linecurve{pl1}.SetDisp(1);
        line = pl1;
    });
    return line;
}

TEST_F(OperateTest, IntegratedToObjectPointShowsEveryEndPointWhileLineEntryMayCatchThem) {
    const uint32_t first = NewLine({-200, 100, 0}, {0, 100, 0});
    const uint32_t second = NewLine({0, -100, 0}, {300, 100, 0});
    const uint32_t ends[] = {Linecurve{first}.EndA(), Linecurve{first}.EndB(),
                             Linecurve{second}.EndA(), Linecurve{second}.EndB()};
    // A setting dot is not an end point, so its display value must stay as it is through every
    // switch below.
    const uint32_t setting = Linecurve{second}.SectionA();
    const int8_t settingDisp = Dot{setting}.Disp();
    // An end point carries 2 while its marker shows and -1 while it is hidden. Each call also
    // checks that the store is still consistent.
    const auto shownAs = [&](int8_t disp) {
        for (const uint32_t d : ends)
            EXPECT_EQ(Dot{d}.Disp(), disp) << "dot " << d;
        EXPECT_EQ(Dot{setting}.Disp(), settingDisp);
        EXPECT_TRUE(CheckInvariants().empty()) << CheckInvariants();
    };
    // Around the end point at (300, 100, 0).
    const PixelRect marker{voxd + 26, voyd - 14, voxd + 35, voyd - 5};
    Press(135);
    // Taken with line entry open but the end points still hidden. Later pictures are compared with
    // it only inside the marker, since the buttons elsewhere change.
    const Bitmap hidden = host.lastPicture;
    Press(273);
    shownAs(2);
    // Their markers are drawn at once.
    EXPECT_FALSE(SameInside(host.lastPicture, hidden, marker));
    Press(272);
    shownAs(-1);
    EXPECT_TRUE(SameInside(host.lastPicture, hidden, marker));
    Press(273);
    // Leaving line entry hides them, coming back shows them again.
    Press(116);
    shownAs(-1);
    EXPECT_TRUE(SameInside(host.lastPicture, hidden, marker));
    // 273 is not pressed again here: the kept choice alone must bring the markers back.
    Press(135);
    shownAs(2);
    EXPECT_FALSE(SameInside(host.lastPicture, hidden, marker));
    // Closing the submenu by its own button is a second way out of line entry, and it must hide
    // the points as well.
    Press(135);
    shownAs(-1);
}

TEST_F(OperateTest, AboutShowsTheProductAndChangesNothing) {
    Press(58);
    Press(30);
    const auto messages = host.Messages();
    // This has to stop the test on failure, because messages[0] is read next.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Orvex");
    EXPECT_EQ(messages[0].buttons, MessageButtons::Ok);
    EXPECT_NE(messages[0].text.find("Orvex"), std::string::npos);
    EXPECT_EQ(af, 58);
    EXPECT_EQ(as[30], kShown);
    // The press's sunken frame does not stay behind.
    EXPECT_EQ(host.lastPicture.GetPixel(ar[30].left, ar[30].top), cbc);
}

TEST_F(OperateTest, FileAndPresetButtonsOpenTheirListOverThePictureOnly) {
    struct Case {
        int32_t opener, frame;
    };
    for (const Case c : {Case{5, 6}, Case{65, 66}}) {
        SCOPED_TRACE(::testing::Message() << "opener " << c.opener);
        Press(58);
        // Copied after 58 is pressed, so opening the list is the only thing that could change the
        // layer.
        const Bitmap layer = hbm2;
        Press(c.opener);
        EXPECT_EQ(odfm, c.opener);
        EXPECT_EQ(af, 58);
        const ElementRect f = ar[c.frame];
        // Drawn on the window, black-framed, but not into either layer.
        EXPECT_EQ(host.lastPicture.GetPixel(f.left, f.bottom), 0u);
        EXPECT_EQ(host.lastPicture.GetPixel(f.right, f.bottom), 0u);
        // The frame's own pixels lie at right and bottom, as checked above, so one is added to
        // take in the last column and row.
        EXPECT_TRUE(SameInside(hbm2, layer, {f.left, f.top, f.right + 1, f.bottom + 1}));
        // Any press outside a list closes it, and goes nowhere else: no view drag starts.
        Click({ar[kDrawingArea].right - 5, ar[kDrawingArea].bottom - 5});
        EXPECT_EQ(odfm, 0);
        EXPECT_EQ(drag, 0);
        EXPECT_EQ(cv, kViewTop);
        // Without this the next round's press on 58 would turn the function off instead of on.
        StartAgain();
    }
}

} // namespace
} // namespace orvex
