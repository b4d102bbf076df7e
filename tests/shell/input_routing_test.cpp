// Where presses, moves and keys go: to an open dialog, to the active function over the drawing
// area (its border excluded), or to the element under the pointer; the perspective refusal; the
// view drags by mouse and by the keyboard; the three-point drawing plane.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "curves/linecurve.h"
#include "platform/cp1254.h"
#include "shell/draw.h"
#include "shell/layout.h"
#include "shell/operate.h"
#include "shell/window.h"
#include "state/elements.h"
#include "state/frame.h"
#include "state/modes.h"
#include "state/pointer.h"
#include "state/raster.h"
#include "state/redraw.h"
#include "store/arena.h"
#include "store/check.h"
#include "store/move.h"
#include "store/records.h"
#include "view/layers.h"
#include "view/threepoint.h"
#include "window_fixture.h"

namespace orvex {
namespace {

using testing::CentreOf;
using testing::SameInside;
using testing::SamePicture;

constexpr uint32_t kWhite = Rgb(255, 255, 255);

// A tilted plane object over the whole drawing area: depth v = -200 + 0.1 t - 0.2 u in the view
// it was drawn in, written into the static opaque raster as surface rendering would.
double PlaneDepth(double t, double u) { return -200 + 0.1 * t - 0.2 * u; }
void DrawTiltedPlane(uint32_t surface, uint8_t, Bitmap &target) {
    if (&target != &hbm1)
        return;
    const PixelRect area = DrawingAreaPixels();
    for (int32_t x = area.left; x < area.right; ++x) {
        for (int32_t y = area.top; y < area.bottom; ++y) {
            const size_t cell = CellOfWindowPixel(x, y);
            svoo[cell] = static_cast<int32_t>(surface);
            svov[cell] = PlaneDepth((x - voxd) * mmpsd, (voyd - y) * mmpsd);
        }
    }
}

class InputTest : public testing::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        centre = CentreOf(kDrawingArea);
        MoveTo(centre.x, centre.y);
    }
    void TearDown() override {
        layerRenderers = kProgramRenderers;
        WindowTest::TearDown();
    }
    void Press(int32_t element) {
        ASSERT_NE(as[element], kHidden) << "element " << element << " cannot be pressed";
        Click(CentreOf(element));
    }
    // An object under every pixel of the drawing area, drawn at the next redraw.
    void AddTiltedPlane() {
        WithRollback([] { NewSurface().SetDisp(1); });
        layerRenderers.surface = &DrawTiltedPlane;
        dv1 = dv2 = 1;
        MoveTo(centre.x, centre.y);
    }
    // An arrow key as the desktop delivers it: the key, then the pointer move it causes.
    void Arrow(int32_t key) {
        window.OnKeyDown(key);
        window.OnPointerMove(host.pointer.x, host.pointer.y);
    }
    static int32_t PlanePoints() {
        int32_t n = 0;
        WalkRecords([&](uint32_t off) {
            if (Record{off}.Tag() == kTagDot && Dot{off}.Kind() == kKindPlanePoint)
                ++n;
        });
        return n;
    }

    PixelPoint centre;
};

// ---- the drawing area and the element search ------------------------------------------------

TEST_F(InputTest, PressExactlyOnTheDrawingAreasBorderGoesToTheElementSearch) {
    AddTiltedPlane();
    Press(62);
    const ElementRect a = ar[kDrawingArea];
    const PixelPoint borders[] = {
        {a.left, centre.y}, {a.right, centre.y}, {centre.x, a.top}, {centre.x, a.bottom}};
    for (const PixelPoint p : borders) {
        SCOPED_TRACE(::testing::Message() << p.x << ", " << p.y);
        Click(p);
        EXPECT_EQ(PlanePoints(), 0);
        EXPECT_EQ(af, kCmdThreePointPlane);
    }
    // One pixel inside, the function takes the press.
    Click({a.left + 1, centre.y});
    EXPECT_EQ(PlanePoints(), 1);
    EXPECT_EQ(host.BeepCount(), 0);

    // A view drag does not start on the border either.
    Press(56);
    window.OnLeftDown(a.left, centre.y);
    EXPECT_EQ(drag, 0);
    EXPECT_EQ(cv, kViewTop);
    window.OnLeftUp(a.left, centre.y);
}

TEST_F(InputTest, WithNoFunctionAPressInTheDrawingAreaOnlyRefreshesEvenInPerspective) {
    Press(91);
    const Bitmap area = hbm2;
    hbm2.FillRect(ar[110], Rgb(3, 3, 3));
    Click(centre);
    EXPECT_TRUE(host.Messages().empty());
    EXPECT_EQ(af, 0);
    EXPECT_EQ(drag, 0);
    EXPECT_TRUE(SamePicture(hbm2, area));
    EXPECT_TRUE(SamePicture(host.lastPicture, area));
}

TEST_F(InputTest, PerspectiveRefusesTheFunctionsThatNeedAClickedPointWithItsMessage) {
    AddTiltedPlane();
    struct Case {
        const char *what;
        std::vector<int32_t> presses;
        bool refused;
    };
    const Case cases[] = {
        {"three-point plane", {62}, true},
        {"line", {135}, true},
        {"quadrangle", {160}, true},
        {"change surface type", {148, 150}, true},
        {"pan sideways", {56}, false},
        {"multi-selection", {116}, false},
        {"selection of the Surface submenu", {148}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        af = afg = 0;
        prsp = 0;
        OperateI(0);
        for (const int32_t element : c.presses)
            Press(element);
        Press(91);
        host.ClearLog();
        const int32_t function = af;
        const Bitmap layer = hbm2;
        const int32_t presents = host.presentCount;
        dv1 = 1; // pending from before: the refusal leaves it for the next event
        window.OnLeftDown(centre.x + 40, centre.y - 30);
        const auto messages = host.Messages();
        if (c.refused) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].text,
                      cp("Şu anda etkin olan çizim işlevi,perspektifli görünümde kulanılamaz."));
            EXPECT_EQ(messages[0].caption, cp("orvx - uyarı"));
            EXPECT_EQ(messages[0].buttons, MessageButtons::Ok);
            EXPECT_EQ(host.presentCount, presents);
            EXPECT_TRUE(SamePicture(hbm2, layer));
            EXPECT_EQ(dv1, 1);
            EXPECT_EQ(drag, 0);
            EXPECT_EQ(PlanePoints(), 0);
        } else {
            EXPECT_TRUE(messages.empty());
            EXPECT_EQ(dv1, 0);
        }
        EXPECT_EQ(af, function);
        window.OnLeftUp(centre.x + 40, centre.y - 30);
        dv1 = 0;
    }
}

// ---- view drags -------------------------------------------------------------------------------

TEST_F(InputTest, ViewDragFollowsTheMouseInTheDynamicLayerAndEndsWithBothLayers) {
    const int32_t axisX = voxd + 110;
    ASSERT_NE(host.lastPicture.GetPixel(axisX, voyd), kWhite);
    Press(57);
    MoveTo(centre.x, centre.y);
    const Bitmap readoutsBefore = hbm2;
    const Bitmap staticBefore = hbm1;
    window.OnLeftDown(centre.x, centre.y);
    EXPECT_EQ(drag, 1);
    EXPECT_EQ(cv, kViewRandom);

    // Dragging down by 10 pixels moves the picture down with the mouse, step by step.
    for (int32_t dy = 1; dy <= 10; ++dy)
        MoveTo(centre.x, centre.y + dy);
    EXPECT_DOUBLE_EQ(ys, 100);
    EXPECT_DOUBLE_EQ(us, -100);
    EXPECT_EQ(host.lastPicture.GetPixel(axisX, voyd), kWhite);
    EXPECT_NE(host.lastPicture.GetPixel(axisX, voyd + 10), kWhite);
    EXPECT_TRUE(SamePicture(host.lastPicture, hbm2));
    // The static layer waits for the release.
    EXPECT_TRUE(SameInside(hbm1, staticBefore, DrawingAreaPixels()));
    // The readout of the centre follows the view, in both layers.
    const ElementRect centreY = ar[363];
    EXPECT_FALSE(SameInside(hbm2, readoutsBefore, centreY));
    EXPECT_TRUE(SameInside(hbm1, hbm2, centreY));

    const Bitmap presetBefore = hbm1;
    window.OnLeftUp(centre.x, centre.y + 10);
    EXPECT_EQ(drag, 0);
    EXPECT_EQ(dv1 | dv2 | dv4, 0);
    EXPECT_NE(hbm1.GetPixel(axisX, voyd + 10), kWhite);
    EXPECT_EQ(hbm1.GetPixel(axisX, voyd), kWhite);
    EXPECT_TRUE(SamePicture(host.lastPicture, hbm2));
    // The preset field now reads "Random".
    EXPECT_FALSE(SameInside(hbm1, presetBefore, ar[65]));
    EXPECT_TRUE(SameInside(hbm1, hbm2, ar[65]));
    EXPECT_EQ(LabelText(65, lang), "Random");

    // Moves without the button do not drag.
    MoveTo(centre.x, centre.y + 30);
    EXPECT_DOUBLE_EQ(ys, 100);
}

TEST_F(InputTest, ViewDragStepsOnlyInsideTheDrawingArea) {
    Press(56);
    window.OnLeftDown(centre.x, centre.y);
    MoveTo(centre.x + 10, centre.y);
    EXPECT_DOUBLE_EQ(xs, -100);
    MoveTo(ar[220].left + 5, centre.y);
    EXPECT_DOUBLE_EQ(xs, -100);
    EXPECT_EQ(drag, 1);
    window.OnLeftUp(ar[220].left + 5, centre.y);
    EXPECT_EQ(drag, 0);
}

TEST_F(InputTest, EnterHeldWithTheArrowsDragsTheViewAndItsReleaseEndsTheDrag) {
    Press(56);
    host.pointer = centre;
    window.OnPointerMove(centre.x, centre.y);
    window.OnKeyDown(kKeyEnter);
    EXPECT_EQ(drag, 1);
    EXPECT_EQ(enterpressed, 1);
    // 1, 4 and 5 pixels to the right: the picture follows by 10 pixels.
    for (int i = 0; i < 3; ++i)
        Arrow(kKeyRight);
    EXPECT_EQ(host.pointer.x, centre.x + 10);
    EXPECT_DOUBLE_EQ(xs, -100);
    window.OnKeyUp(kKeyRight);
    window.OnKeyUp(kKeyEnter);
    EXPECT_EQ(drag, 0);
    EXPECT_EQ(enterpressed, 0);
    // After the release the arrows only move the pointer.
    Arrow(kKeyLeft);
    EXPECT_EQ(host.pointer.x, centre.x + 9);
    EXPECT_DOUBLE_EQ(xs, -100);
}

// ---- the three-point drawing plane ----------------------------------------------------------

TEST_F(InputTest, ThreeClickedPointsLayTheDrawingPlaneSeenFromTheSameSide) {
    AddTiltedPlane();
    Press(62);
    const PixelPoint clicks[] = {{centre.x + 100, centre.y - 40},
                                 {centre.x - 100, centre.y - 60},
                                 {centre.x - 50, centre.y + 110}};
    Click(clicks[0]);
    Click(clicks[1]);
    EXPECT_EQ(PlanePoints(), 2);
    EXPECT_TRUE(CheckInvariants().empty()) << CheckInvariants();
    const uint32_t before = pw;
    Click(clicks[2]);
    EXPECT_EQ(PlanePoints(), 0);
    EXPECT_EQ(pw, before - 2 * kDotFixed);
    EXPECT_TRUE(CheckInvariants().empty()) << CheckInvariants();
    EXPECT_EQ(host.BeepCount(), 0);
    // The new v axis is the plane's normal on the side of the old viewer.
    const double n = std::sqrt(0.1 * 0.1 + 0.2 * 0.2 + 1);
    EXPECT_NEAR(xv, -0.1 / n, 1e-9);
    EXPECT_NEAR(yv, 0.2 / n, 1e-9);
    EXPECT_NEAR(zv, 1 / n, 1e-9);
    EXPECT_EQ(cv, kViewRandom);
    // The function stays on for another plane, and the window shows the new view.
    EXPECT_EQ(af, kCmdThreePointPlane);
    EXPECT_TRUE(SamePicture(host.lastPicture, hbm2));
}

TEST_F(InputTest, ThreePointsClickedSoFarGoWhenTheFunctionIsLeftOrADisplayFieldPressed) {
    AddTiltedPlane();
    const uint32_t empty = pw;
    struct Case {
        const char *what;
        int32_t press;
        int32_t afAfter;
        int32_t pointsAfter;
    };
    const Case cases[] = {
        {"its own button", 62, 0, 0},
        {"another function", 116, 116, 0},
        {"a display field", 226, 62, 0},
        {"the grid, which acts at once", 86, 62, 1},
        {"the scale, which acts at once", 101, 62, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        af = afg = 0;
        OperateI(0);
        Press(62);
        Click({centre.x + 60, centre.y + 20});
        ASSERT_EQ(PlanePoints(), 1);
        Press(c.press);
        EXPECT_EQ(af, c.afAfter);
        EXPECT_EQ(PlanePoints(), c.pointsAfter);
        EXPECT_TRUE(CheckInvariants().empty()) << CheckInvariants();
        WithRollback([] { ClearThreePointPlane(); });
        EXPECT_EQ(pw, empty);
        mmpsd = 10;
        ComputeViewBounds();
        grid = 1;
    }
}

// ---- dialogs, readouts, keys ------------------------------------------------------------------

TEST_F(InputTest, OpenDialogTakesPressesAndMovesAndKeepsTheKeyboard) {
    Press(5);
    ASSERT_EQ(odfm, 5);
    // Moves only frame the item under the pointer; nothing is redrawn or copied.
    dv1 = 1;
    MoveTo(CentreOf(8).x, CentreOf(8).y);
    EXPECT_EQ(host.cursor, CursorShape::Arrow);
    EXPECT_EQ(dv1, 1);
    EXPECT_EQ(host.lastPicture.GetPixel(ar[8].left, ar[8].top), 0u);
    EXPECT_EQ(host.lastPicture.GetPixel(ar[7].left, ar[7].top), Rgb(170, 170, 170));
    dv1 = 0;
    // Keys do not press or move anything under the list.
    host.pointer = CentreOf(20);
    window.OnKeyDown(kKeyEnter);
    window.OnKeyUp(kKeyEnter);
    window.OnKeyDown(kKeyRight);
    EXPECT_EQ(lang, kEnglish);
    EXPECT_EQ(host.pointer, CentreOf(20));
    EXPECT_EQ(odfm, 5);
    // A paint shows the list over the picture.
    window.OnPaint();
    EXPECT_EQ(host.lastPicture.GetPixel(ar[6].left, ar[6].bottom), 0u);
    // A press closes it and goes no further.
    Click(CentreOf(20));
    EXPECT_EQ(odfm, 0);
    EXPECT_EQ(lang, kEnglish);
    Click(CentreOf(20));
    EXPECT_EQ(lang, kTurkish);
}

TEST_F(InputTest, PointerReadoutsAreWrittenOverTheDrawingAreaOnly) {
    const ElementRect f = ar[226];
    const PixelRect inside{f.left + 1, f.top + 1, f.right, f.bottom};
    const int32_t cells = (inside.right - inside.left) * (inside.bottom - inside.top);
    MoveTo(centre.x + 30, centre.y);
    EXPECT_LT(testing::CountColour(hbm2, inside, kWhite), cells);
    EXPECT_TRUE(SameInside(host.lastPicture, hbm2, f));
    // Outside, even when a redraw asks for the copy as well.
    dv2 = 1;
    MoveTo(ar[115].left + 3, ar[115].top + 3);
    EXPECT_EQ(testing::CountColour(hbm2, inside, kWhite), cells);
    EXPECT_TRUE(SameInside(host.lastPicture, hbm2, f));
}

// A rotation drag whose pointer comes onto the centre cannot turn any further: it ends there,
// as a release would end it, so that the next drag starts again from the unrotated frame.
TEST_F(InputTest, RotationDragEndedByAnImpossibleStepEndsAsTheReleaseWould) {
    Press(kCmdLines);
    Click({centre.x - 10, centre.y});
    Click({centre.x + 10, centre.y - 8});
    Press(138);
    Press(kCmdMoveObject);
    Press(kCmdRotation);
    const auto pixelOf = [](uint32_t dot) {
        const Dot d{dot};
        return WindowPixel(ProjectToScreen(WorldToView({d.X(), d.Y(), d.Z()})),
                           PixelRounding::Floor);
    };
    const PixelPoint middle = pixelOf(pmh[0]);
    ASSERT_EQ(middle, (PixelPoint{centre.x, centre.y - 4}));
    uint32_t zHandle = 0;
    for (const uint32_t h : pmh)
        if (h != 0 && Dot{h}.Kind() == kKindRotateZ)
            zHandle = h;
    ASSERT_NE(zHandle, 0u);
    const PixelPoint rest = pixelOf(zHandle);
    const Vec3 lineEnd = DotPoint(RecordsOf(kTagDot).front());
    MoveTo(rest.x, rest.y);
    window.OnLeftDown(rest.x, rest.y);
    MoveTo(middle.x + 20, middle.y - 30);
    MoveTo(middle.x, middle.y - 40);
    ASSERT_NE(drag, 0);
    host.ClearLog();
    MoveTo(middle.x, middle.y);
    EXPECT_EQ(drag, 0);
    EXPECT_EQ(host.BeepCount(), 1);
    // The line stays turned; the handle is back at its place beside the centre.
    EXPECT_GT(Norm(DotPoint(RecordsOf(kTagDot).front()) - lineEnd), 1);
    EXPECT_EQ(pixelOf(zHandle), rest);
    window.OnLeftUp(middle.x, middle.y);
    EXPECT_EQ(CheckInvariants(), "");
}

} // namespace
} // namespace orvex
