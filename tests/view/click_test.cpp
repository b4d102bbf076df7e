#include <cmath>

#include "state/elements.h"
#include "store/pick.h"
#include "view/drag.h"
#include "view/frame.h"
#include "view_fixture.h"

namespace orvex::testing {
namespace {

using ClickTest = ViewTest;

TEST_F(ClickTest, DrawingPlaneModeGivesThePointOnTheDrawingPlaneUnderThePointer) {
    PlaceOrigin(5, 6, 7);
    const auto p = ClickToWorld(kClickDrawingPlane, 809, 539); // 10 right, 5 up
    ASSERT_TRUE(p);
    EXPECT_EQ(p->at.x, 105);
    EXPECT_EQ(p->at.y, 56);
    EXPECT_EQ(p->at.z, 7);
    EXPECT_EQ(p->dot, 0u);
    // In a turned frame the point still lies on the drawing plane, under the same pixel.
    DragView(kCmdTurnVertical, {799, 544}, {836, 544});
    DragView(kCmdTurnHorizontal, {799, 544}, {799, 519});
    const auto q = ClickToWorld(kClickDrawingPlane, 700, 600);
    ASSERT_TRUE(q);
    const Vec3 v = WorldToView(q->at);
    EXPECT_NEAR(v.x, -990, 1e-9);
    EXPECT_NEAR(v.y, -560, 1e-9);
    EXPECT_NEAR(v.z, 0, 1e-9);
    EXPECT_EQ(host.BeepCount(), 0);
}

TEST_F(ClickTest, XyPlaneModeFindsZeroHeightUnderThePointerWhateverThePlaneHeight) {
    for (const double height : {0.0, 35.0, 1000.0}) {
        SCOPED_TRACE(height);
        zs = height;
        ComputeViewOrigin();
        const auto p = ClickToWorld(kClickXyPlane, 809, 539);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->at.x, 100);
        EXPECT_EQ(p->at.y, 50);
        EXPECT_EQ(p->at.z, 0);
    }
    EXPECT_EQ(host.BeepCount(), 0);
}

TEST_F(ClickTest, XyPlaneModeMeetsThePlaneAlongTheLineOfSightInATiltedView) {
    DragView(kCmdTurnHorizontal, {799, 544}, {799, 604}); // 30 degrees, less a hair
    zs = 400;
    ComputeViewOrigin();
    const auto p = ClickToWorld(kClickXyPlane, 760, 500);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->at.z, 0);
    const Vec3 v = WorldToView(p->at);
    EXPECT_NEAR(v.x, -390, 1e-9);
    EXPECT_NEAR(v.y, 440, 1e-9);
    EXPECT_LT(v.z, 0);
}

TEST_F(ClickTest, XyPlaneModeIsRefusedAlongThePlaneAndBelowIt) {
    SetViewPreset(kViewFront); // zv = 0
    EXPECT_FALSE(ClickToWorld(kClickXyPlane, 809, 539));
    EXPECT_EQ(host.BeepCount(), 1);
    SetViewPreset(kViewTop);
    zs = -0.5; // the drawing plane lies below z = 0: the plane is in front of it
    ComputeViewOrigin();
    EXPECT_FALSE(ClickToWorld(kClickXyPlane, 809, 539));
    EXPECT_EQ(host.BeepCount(), 2);
    // A view only a little off the plane's direction is refused too (|zv| < 0.1).
    SetViewPreset(kViewFront);
    DragView(kCmdTurnHorizontal, {799, 544}, {799, 533}); // about -5.5 degrees: |zv| = 0.096
    ASSERT_LT(std::fabs(zv), 0.1);
    EXPECT_FALSE(ClickToWorld(kClickXyPlane, 809, 539));
    EXPECT_EQ(host.BeepCount(), 3);
    EXPECT_TRUE(host.Messages().empty());
}

TEST_F(ClickTest, XyPlaneDepthRefusesSilently) {
    SetViewPreset(kViewFront);
    EXPECT_FALSE(XyPlaneDepth(0, 0));
    SetViewPreset(kViewTop);
    zs = 25;
    ComputeViewOrigin();
    EXPECT_EQ(XyPlaneDepth(40, -30), -25);
    EXPECT_EQ(host.BeepCount(), 0);
}

TEST_F(ClickTest, KeyboardModeTakesTheTypedPointAsItIs) {
    SetViewPreset(kViewBack);
    const auto p = ClickToWorld(kClickKeyboard, 0, 0, {12.5, -3000, 40});
    ASSERT_TRUE(p);
    EXPECT_EQ(p->at.x, 12.5);
    EXPECT_EQ(p->at.y, -3000);
    EXPECT_EQ(p->at.z, 40);
    EXPECT_EQ(host.BeepCount(), 0);
}

TEST_F(ClickTest, ObjectModesFindNoObjectAndBeep) {
    // Nothing has been drawn into the object rasters, so no object lies under any pixel.
    for (const int32_t mode : {int32_t{kClickOnObject}, int32_t{kClickObjectPoint}, 0}) {
        SCOPED_TRACE(mode);
        const int before = host.BeepCount();
        EXPECT_FALSE(ClickToWorld(mode, 809, 539));
        EXPECT_EQ(host.BeepCount(), before + 1);
    }
}

} // namespace
} // namespace orvex::testing
