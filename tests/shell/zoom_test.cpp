// The wheel's scale steps about the point under the pointer, and the Home key laying the view
// over every object, driven as the desktop delivers them; both keep every other input as it was.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "shell/draw.h"
#include "shell/layout.h"
#include "shell/window.h"
#include "state/elements.h"
#include "state/frame.h"
#include "state/modes.h"
#include "state/pointer.h"
#include "state/redraw.h"
#include "store/arena.h"
#include "store/check.h"
#include "store/records.h"
#include "view/frame.h"
#include "view/layers.h"
#include "window_fixture.h"

namespace orvex {
namespace {

using testing::CentreOf;
using testing::CountColour;

constexpr uint32_t kWhite = Rgb(255, 255, 255);

// Where a world point is drawn, in pixels from the view centre.
ScreenPoint Drawn(const Vec3 &world) { return ProjectToScreen(WorldToView(world)); }

class ViewKeys : public testing::WindowTest {
  protected:
    void Press(int32_t element) {
        MoveTo(CentreOf(element).x, CentreOf(element).y);
        Click(CentreOf(element));
    }
    // A chain of lines with the Line function through window pixels, finished.
    void DrawChain(std::vector<PixelPoint> points) {
        Press(kCmdLines);
        for (const PixelPoint p : points) {
            MoveTo(p.x, p.y);
            Click(p);
        }
        Press(kCmdFinishLine);
    }
    std::vector<uint32_t> Records(uint8_t tag) {
        std::vector<uint32_t> found;
        WalkRecords([&](uint32_t r) {
            if (Record{r}.Tag() == tag)
                found.push_back(r);
        });
        return found;
    }
    // A turned and shifted view, as a few orbits leave it.
    void LookElsewhere(const Vec3 &origin) {
        const double c = std::cos(0.7), s = std::sin(0.7);
        SetViewFrame({{c, 0, -s}, {s * s, c, c * s}, {s * c, -s, c * c}, origin});
        cv = kViewRandom;
        ComputeViewBounds();
        SetDrawingArea(ar[kDrawingArea]);
        dv1 = dv2 = 1;
        CarryOutRedraws();
        CopyToWindow();
    }
    // What the drawing area shows besides its white: the objects, once the grid and the axes
    // are off.
    int32_t InkInArea() {
        const ElementRect &a = ar[kDrawingArea];
        const PixelRect inside{a.left + 1, a.top + 1, a.right, a.bottom};
        return (inside.right - inside.left) * (inside.bottom - inside.top) -
               CountColour(host.lastPicture, inside, kWhite);
    }
};

TEST_F(ViewKeys, WheelStepsTheScaleAndKeepsThePointUnderThePointer) {
    struct Case {
        int32_t dx, dy; // the pointer, from the view centre
        int32_t steps;
        double scale; // after the steps, from 10 mm per pixel
    };
    const Case cases[] = {
        {0, 0, 1, 5},          {300, -200, 1, 5}, {-417, 133, 2, 2},   {250, 300, -1, 20},
        {-500, -300, -3, 100}, {123, 45, 9, 0.2}, {-77, 301, -9, 100},
    };
    for (const bool turned : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(::testing::Message() << (turned ? "turned view, " : "Top view, ") << c.dx
                                              << ", " << c.dy << ", " << c.steps);
            SetUp();
            if (turned)
                LookElsewhere({1234, -567, 89});
            const int32_t x = voxd + c.dx, y = voyd + c.dy;
            const ViewFrame before = CurrentViewFrame();
            const Vec3 under = ViewToWorld({c.dx * mmpsd, -c.dy * mmpsd, 0});
            MoveTo(x, y);
            window.OnWheel(x, y, c.steps);
            EXPECT_EQ(mmpsd, c.scale);
            const ScreenPoint p = Drawn(under);
            EXPECT_NEAR(p.T, c.dx, 1);
            EXPECT_NEAR(p.U, -c.dy, 1);
            // The direction is kept, and the drawing plane.
            const ViewFrame after = CurrentViewFrame();
            EXPECT_EQ(after.v.x, before.v.x);
            EXPECT_EQ(after.t.y, before.t.y);
            EXPECT_NEAR(WorldToView(before.origin).z, 0, 1e-9);
            // The scale label and the picture follow at once.
            EXPECT_EQ(dv1 | dv2, 0);
            EXPECT_EQ(cv, c.dx == 0 && c.dy == 0 && !turned ? kViewTop : kViewRandom);
            EXPECT_EQ(CheckInvariants(), "");
        }
    }
}

TEST_F(ViewKeys, WheelAtTheEndOfTheScalesOrOutsideTheDrawingAreaChangesNothing) {
    const PixelPoint centre = CentreOf(kDrawingArea);
    // Outside the drawing area, and in the middle of a view drag.
    const ViewFrame before = CurrentViewFrame();
    const int32_t presents = host.presentCount;
    MoveTo(CentreOf(kCmdGrid).x, CentreOf(kCmdGrid).y);
    window.OnWheel(CentreOf(kCmdGrid).x, CentreOf(kCmdGrid).y, 1);
    EXPECT_EQ(mmpsd, 10);
    Press(kCmdPanSideways);
    MoveTo(centre.x, centre.y);
    window.OnLeftDown(centre.x, centre.y);
    window.OnWheel(centre.x, centre.y, 1);
    EXPECT_EQ(mmpsd, 10);
    window.OnLeftUp(centre.x, centre.y);
    Press(kCmdPanSideways);
    EXPECT_EQ(CurrentViewFrame().origin.x, before.origin.x);

    // At the finest scale a turn away from the user does nothing, not even a copy.
    MoveTo(centre.x + 40, centre.y);
    window.OnWheel(centre.x + 40, centre.y, 9);
    ASSERT_EQ(mmpsd, 0.2);
    const ViewFrame finest = CurrentViewFrame();
    const int32_t shown = host.presentCount;
    window.OnWheel(centre.x + 40, centre.y, 1);
    EXPECT_EQ(host.presentCount, shown);
    EXPECT_EQ(CurrentViewFrame().origin.x, finest.origin.x);
    EXPECT_GT(host.presentCount, presents);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(ViewKeys, HomeBringsADesignOutOfSightBackWithTheDirectionKept) {
    DrawChain({{300, 300}, {900, 250}, {1200, 700}});
    Press(kCmdAxes);
    Press(kCmdGrid);
    const std::vector<uint32_t> lines = Records(kTagLinecurve);
    ASSERT_EQ(lines.size(), 2u);
    LookElsewhere({250000, -90000, 40000});
    for (const uint32_t l : lines)
        ASSERT_EQ(Linecurve{l}.InView(), 0);
    ASSERT_EQ(InkInArea(), 0);

    const ViewFrame before = CurrentViewFrame();
    window.OnKeyDown(kKeyHome);
    window.OnKeyUp(kKeyHome);
    const ViewFrame after = CurrentViewFrame();
    EXPECT_EQ(after.t.x, before.t.x);
    EXPECT_EQ(after.u.y, before.u.y);
    EXPECT_EQ(after.v.z, before.v.z);
    // Every line is in view and drawn; every dot lies on or behind the drawing plane, inside
    // the drawing area.
    for (const uint32_t l : lines)
        EXPECT_EQ(Linecurve{l}.InView(), 1);
    EXPECT_GT(InkInArea(), 0);
    for (const uint32_t d : Records(kTagDot)) {
        const Dot dot{d};
        const Vec3 v = WorldToView({dot.X(), dot.Y(), dot.Z()});
        EXPECT_LE(v.z, 0);
        const ScreenPoint p = Drawn({dot.X(), dot.Y(), dot.Z()});
        EXPECT_TRUE(p.T > minT && p.T < maxT && p.U > minU && p.U < maxU) << p.T << ", " << p.U;
    }
    // The finest scale that holds them: one step finer, the chain would reach past an edge.
    ASSERT_GT(mmpsd, kScales[0]);
    double finer = 0;
    for (const double s : kScales)
        if (s < mmpsd)
            finer = s;
    bool beyond = false;
    for (const uint32_t d : Records(kTagDot)) {
        const Dot dot{d};
        const Vec3 v = WorldToView({dot.X(), dot.Y(), dot.Z()});
        beyond = beyond || std::abs(v.x / finer) > std::min(-minT, maxT) ||
                 std::abs(v.y / finer) > std::min(-minU, maxU);
    }
    EXPECT_TRUE(beyond);
    EXPECT_EQ(cv, kViewRandom);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(ViewKeys, HomeBringsTheDrawingPlaneInFrontOfWhatLiesBeforeItAndKeepsAnEmptyView) {
    // An empty design: nothing moves.
    window.OnKeyDown(kKeyHome);
    EXPECT_EQ(mmpsd, 10);
    EXPECT_EQ(cv, kViewTop);

    DrawChain({{500, 300}, {700, 400}});
    Press(kCmdAxes);
    Press(kCmdGrid);
    // The drawing plane sinks 500 mm below the line: nothing of it is drawn.
    SetViewFrame({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -500}});
    SetDrawingArea(ar[kDrawingArea]);
    dv1 = dv2 = 1;
    CarryOutRedraws();
    CopyToWindow();
    ASSERT_EQ(InkInArea(), 0);
    window.OnKeyDown(kKeyHome);
    EXPECT_GE(zs, 0);
    EXPECT_GT(InkInArea(), 0);
    EXPECT_EQ(CheckInvariants(), "");
}

} // namespace
} // namespace orvex
