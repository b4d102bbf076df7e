#include <cmath>
#include <numbers>

#include "state/elements.h"
#include "view/drag.h"
#include "view/frame.h"
#include "view_fixture.h"

namespace orvex::testing {
namespace {

constexpr double kTruncatedPi = 3.141592;
constexpr PixelPoint kCentre{799, 544};

struct WindowSpot {
    double x, y;
};

// Where a world point shows, in window pixels (parallel projection).
WindowSpot Shown(const Vec3 &p) {
    const ScreenPoint s = ProjectToScreen(WorldToView(p));
    return {voxd + s.T, voyd - s.U};
}

void Drag(int32_t function, PixelPoint from, int32_t dx, int32_t dy, int steps) {
    PixelPoint at = from;
    for (int i = 0; i < steps; ++i) {
        const PixelPoint next{at.x + dx, at.y + dy};
        DragView(function, at, next);
        at = next;
    }
}

void ExpectOrthonormal(double tolerance) {
    const double tt = xt * xt + yt * yt + zt * zt;
    const double uu = xu * xu + yu * yu + zu * zu;
    const double vv = xv * xv + yv * yv + zv * zv;
    EXPECT_NEAR(tt, 1, tolerance);
    EXPECT_NEAR(uu, 1, tolerance);
    EXPECT_NEAR(vv, 1, tolerance);
    EXPECT_NEAR(xt * xu + yt * yu + zt * zu, 0, tolerance);
    EXPECT_NEAR(xt * xv + yt * yv + zt * zv, 0, tolerance);
    EXPECT_NEAR(xu * xv + yu * yv + zu * zv, 0, tolerance);
    // t x u = v
    EXPECT_NEAR(yt * zu - zt * yu, xv, tolerance);
    EXPECT_NEAR(zt * xu - xt * zu, yv, tolerance);
    EXPECT_NEAR(xt * yu - yt * xu, zv, tolerance);
}

using ViewDragTest = ViewTest;

TEST_F(ViewDragTest, APressMakesTheViewRandom) {
    StartViewDrag();
    EXPECT_EQ(cv, kViewRandom);
}

TEST_F(ViewDragTest, PansMoveThePictureWithTheMouse) {
    const Vec3 p{300, -200, -40};
    const WindowSpot before = Shown(p);
    Drag(kCmdPanSideways, kCentre, 3, 0, 5);
    Drag(kCmdPanUpDown, kCentre, 0, -2, 4);
    const WindowSpot after = Shown(p);
    EXPECT_NEAR(after.x - before.x, 15, 1e-9);
    EXPECT_NEAR(after.y - before.y, -8, 1e-9);
    EXPECT_NEAR(WorldToView(p).z, -40, 1e-9);
    EXPECT_NEAR(xs, -150, 1e-9);
    EXPECT_NEAR(ys, -80, 1e-9);
    EXPECT_EQ(zs, 0);
}

TEST_F(ViewDragTest, MovingTheDrawingPlaneIntoAnObjectCutsAwayItsFront) {
    const Vec3 front{0, 0, -10}; // behind the drawing plane at first
    ASSERT_LE(WorldToView(front).z, 0);
    Drag(kCmdMoveDrawingPlane, kCentre, 0, -1, 2); // upward: the plane moves away from the viewer
    EXPECT_NEAR(zs, -20, 1e-12);
    EXPECT_GT(WorldToView(front).z, 0);
    Drag(kCmdMoveDrawingPlane, kCentre, 0, 1, 3); // downward: back toward the viewer
    EXPECT_NEAR(zs, 10, 1e-12);
    EXPECT_LE(WorldToView(front).z, 0);
}

struct TurnCase {
    int32_t function;
    int32_t dx, dy;          // one step
    double t[3], u[3], v[3]; // the axes after it, from the Top view
};

TEST_F(ViewDragTest, QuarterTurnsFromTheTopView) {
    // 180 pixels turn by 180 * 3.141592 / 360, a hair short of a quarter turn.
    const TurnCase cases[] = {
        {kCmdTurnVertical, 180, 0, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
        {kCmdTurnVertical, -180, 0, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
        {kCmdTurnHorizontal, 0, 180, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {kCmdTurnHorizontal, 0, -180, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    };
    for (const TurnCase &c : cases) {
        SCOPED_TRACE(c.function * 10000 + c.dx + c.dy);
        SetViewPreset(kViewTop);
        PlaceOrigin(10, 20, 30);
        DragView(c.function, kCentre, {kCentre.x + c.dx, kCentre.y + c.dy});
        EXPECT_NEAR(xt, c.t[0], 1e-6);
        EXPECT_NEAR(yt, c.t[1], 1e-6);
        EXPECT_NEAR(zt, c.t[2], 1e-6);
        EXPECT_NEAR(xu, c.u[0], 1e-6);
        EXPECT_NEAR(yu, c.u[1], 1e-6);
        EXPECT_NEAR(zu, c.u[2], 1e-6);
        EXPECT_NEAR(xv, c.v[0], 1e-6);
        EXPECT_NEAR(yv, c.v[1], 1e-6);
        EXPECT_NEAR(zv, c.v[2], 1e-6);
        // The turns keep the origin, and the view of the world origin follows the new axes.
        EXPECT_EQ(xs, 10);
        EXPECT_EQ(ys, 20);
        EXPECT_EQ(zs, 30);
        EXPECT_NEAR(WorldToView({10, 20, 30}).z, 0, 1e-12);
    }
}

TEST_F(ViewDragTest, TurnsUseHalfADegreePerPixelWithTheTruncatedPi) {
    // 360 one-pixel steps turn by 3.141592 radians, not by pi: the t axis keeps a small
    // component along the old v axis.
    Drag(kCmdTurnVertical, kCentre, 1, 0, 360);
    EXPECT_NEAR(xt, std::cos(kTruncatedPi), 1e-12);
    EXPECT_NEAR(zt, -std::sin(kTruncatedPi), 1e-12);
    EXPECT_GT(std::sin(kTruncatedPi), 6e-7);
    SetViewPreset(kViewTop);
    Drag(kCmdTurnHorizontal, kCentre, 0, 1, 360);
    EXPECT_NEAR(yu, std::cos(kTruncatedPi), 1e-12);
    EXPECT_NEAR(zu, -std::sin(kTruncatedPi), 1e-12);
}

TEST_F(ViewDragTest, TheScreenPlaneTurnFollowsThePointerOnceRound) {
    // The pointer circles the view centre once, counter-clockwise on the screen, in 1-degree
    // steps at a radius of 100 pixels. The world point first under it stays under it.
    const double r = 100;
    auto pointer = [&](int degrees) {
        const double a = degrees * std::numbers::pi / 180;
        return PixelPoint{kCentre.x + static_cast<int32_t>(std::lround(r * std::cos(a))),
                          kCentre.y - static_cast<int32_t>(std::lround(r * std::sin(a)))};
    };
    const PixelPoint start = pointer(0);
    const Vec3 grabbed{(start.x - voxd) * mmpsd, (voyd - start.y) * mmpsd, 0};
    PixelPoint at = start;
    for (int degrees = 1; degrees <= 360; ++degrees) {
        const PixelPoint next = pointer(degrees);
        DragView(kCmdTurnScreenPlane, at, next);
        at = next;
        const WindowSpot s = Shown(grabbed);
        const double shown = std::atan2(voyd - s.y, s.x - voxd);
        const double pointed = std::atan2(voyd - at.y, at.x - voxd);
        EXPECT_NEAR(std::remainder(shown - pointed, 2 * std::numbers::pi), 0, 1e-9) << degrees;
        if (degrees == 180) {
            EXPECT_NEAR(xt, -1, 1e-9);
            EXPECT_NEAR(yu, -1, 1e-9);
        }
    }
    // One full turn: the frame is the Top view again.
    EXPECT_NEAR(xt, 1, 1e-9);
    EXPECT_NEAR(yt, 0, 1e-9);
    EXPECT_NEAR(xu, 0, 1e-9);
    EXPECT_NEAR(yu, 1, 1e-9);
    EXPECT_EQ(zv, 1);
}

TEST_F(ViewDragTest, OrbitTurnsAboutAPointBehindTheDrawingPlane) {
    PlaceOrigin(50, 60, 70);
    mmpsd = 100; // the orbit goes one millimetre per pixel whatever the scale
    DragView(kCmdOrbit, kCentre, {kCentre.x - 200, kCentre.y});
    const double c = std::sqrt(0.5);
    EXPECT_NEAR(xv, c, 1e-12);
    EXPECT_NEAR(zv, c, 1e-12);
    EXPECT_NEAR(xt, c, 1e-12);
    EXPECT_NEAR(zt, -c, 1e-12);
    EXPECT_NEAR(yu, 1, 1e-12);
    EXPECT_NEAR(xs, 50 + 200 * c, 1e-9);
    EXPECT_NEAR(zs, -130 + 200 * c, 1e-9);
    // Any further orbiting keeps the centre 200 mm behind the drawing plane in place.
    Drag(kCmdOrbit, kCentre, 7, -3, 50);
    Drag(kCmdOrbit, kCentre, -2, 5, 50);
    EXPECT_NEAR(xs - 200 * xv, 50, 1e-9);
    EXPECT_NEAR(ys - 200 * yv, 60, 1e-9);
    EXPECT_NEAR(zs - 200 * zv, -130, 1e-9);
    ExpectOrthonormal(1e-15);
}

TEST_F(ViewDragTest, ManyStepsLeaveTheFrameOrthonormal) {
    const int32_t turns[] = {kCmdTurnVertical, kCmdTurnHorizontal, kCmdTurnScreenPlane, kCmdOrbit};
    PixelPoint at{900, 400};
    for (int i = 0; i < 200000; ++i) {
        const PixelPoint next{900 + (i * 7) % 13 - 6, 400 + (i * 5) % 11 - 5};
        DragView(turns[i % 4], at, next);
        at = next;
    }
    ExpectOrthonormal(1e-15);
}

TEST_F(ViewDragTest, OtherFunctionsDoNotMoveTheView) {
    SetViewPreset(kViewFront);
    DragView(62, kCentre, {kCentre.x + 40, kCentre.y + 30});
    DragView(137, kCentre, {kCentre.x + 40, kCentre.y + 30});
    EXPECT_EQ(xt, 1);
    EXPECT_EQ(zu, 1);
    EXPECT_EQ(yv, -1);
    EXPECT_EQ(xs, 0);
    EXPECT_EQ(cv, kViewFront);
}

} // namespace
} // namespace orvex::testing
