// Regular shapes drawn and dragged through PrepareCS and AdjustCS, as the shell calls them, in
// a new window's state: the Top view at 10 mm per pixel.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/cp1254.h"
#include "platform/headless/headless.h"
#include "shapes/living.h"
#include "shapes/regular.h"
#include "shell/state.h"
#include "state/elements.h"
#include "state/frame.h"
#include "state/modes.h"
#include "state/pointer.h"
#include "store/arena.h"
#include "store/check.h"
#include "store/header.h"
#include "store/records.h"
#include "tests/store/store_fixture.h"
#include "view/frame.h"
#include "view/surface_geometry.h"

namespace orvex {
namespace {

// Checks the geometry, dots, lines and arena bytes of regular shapes as they are drawn, dragged,
// hidden, finalized or refused. Draw presses with a function in af and, unless refused, leaves a
// living shape: lcst names its function, pcsdt holds its dots, pcslc its lines, and drag the dot
// to size it by. DragTo moves whichever dot drag names, so it has to follow an accepted press or
// the choice made by DragDot. PrepareCS then hides, shows or finalizes the shape. The press and
// drag helpers check the store's invariants after each step; tests calling PrepareCS do so
// themselves.
class ShapesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetPlatform(&host);
        InitState();
        acsm = kCmdShapesInXyPlane;
    }
    // The host is a member of the fixture and is destroyed with it, so the global platform pointer
    // must not outlive the test.
    void TearDown() override { SetPlatform(nullptr); }

    // A failed ASSERT returns from this function alone: the failure is recorded, but the calling
    // test runs on.
    static void Check() { ASSERT_EQ(CheckInvariants(), ""); }

    // A press at view millimetres (t, u) with function `shape` and no dot under the pointer.
    void Draw(int32_t shape, int32_t t, int32_t u) {
        af = shape;
        // PressCS takes whole pixels while AdjustCS takes view millimetres, hence the division
        // here and none in DragTo. At 10 mm per pixel, (50, -30) becomes pixel (5, -3); a position
        // that is no multiple of 10 would be truncated towards zero.
        PressCS(static_cast<int32_t>(t / mmpsd), static_cast<int32_t>(u / mmpsd), 0);
        Check();
    }
    void DragTo(int32_t t, int32_t u) {
        AdjustCS(t, u);
        Check();
    }
    void DragDot(int role, int32_t t, int32_t u) {
        // Stores the dot's present offset, replacing the dot the press left in drag. A refused
        // drag sets drag to 0, so the next one has to choose its dot again.
        drag = static_cast<int32_t>(uint32_t{pcsdt[role]});
        DragTo(t, u);
    }
    // Looks the dot up through pcsdt at each call, so the point is current even after records have
    // moved. What a role number stands for depends on the shape: dot 6 is an arc end of an ellipse
    // but the first corner of a polygon.
    static Vec3 P(int role) { return DotPoint(pcsdt[role]); }
    // Copies the arena from its start up to pw, so a later comparison covers the header as well as
    // the records.
    static std::vector<uint8_t> Bytes() { return {mem, mem + pw}; }

    HeadlessPlatform host;
};

// A NaN coordinate makes the comparison false, so a broken point counts as not near.
bool Near(Vec3 a, Vec3 b, double tol = 1e-6) { return Norm(a - b) < tol; }

TEST_F(ShapesTest, AClickWithoutADragLeavesAShapeOnePixelWide) {
    Draw(kCmdQuadrangle, 100, 200);
    EXPECT_EQ(lcst, kCmdQuadrangle);
    EXPECT_TRUE(Near(P(0), {100, 200, 0}));
    // The opposite corner starts one pixel, 10 mm, away along both axes, so the box has a size
    // before any drag.
    EXPECT_TRUE(Near(P(2), {110, 210, 0}));
    EXPECT_TRUE(Near(P(5), P(2)));
    EXPECT_EQ(drag, static_cast<int32_t>(uint32_t{pcsdt[5]}));
    EXPECT_EQ(Linecurve{pcslc[0]}.Group(), uint32_t{lcsg});
    EXPECT_EQ(undoable, 1);
}

TEST_F(ShapesTest, QuadrangleSizesAndSlopesIntoAParallelogram) {
    Draw(kCmdQuadrangle, 0, 0);
    DragTo(300, 200);
    EXPECT_TRUE(Near(P(1), {300, 0, 0}));
    EXPECT_TRUE(Near(P(3), {0, 200, 0}));
    EXPECT_TRUE(Near(P(4), P(3)));
    // The tolerance leaves room for the shortened pi, 3.141592, in the conversion to degrees: a
    // right angle then reads about 90.00002.
    EXPECT_NEAR(CurrentShapeReadouts().angle, 90, 1e-3);
    DragDot(4, 100, 500);
    // Dot 4 slides the upper side along itself: the pointer's 100 is taken, its 500 ignored, and
    // the width stays 200. Corner 2 moves by the same 100, from 300 to 400, while the lower side
    // stays.
    EXPECT_TRUE(Near(P(3), {100, 200, 0}));
    EXPECT_TRUE(Near(P(2), {400, 200, 0}));
    EXPECT_TRUE(Near(P(1), {300, 0, 0}));
    const ShapeReadouts r = CurrentShapeReadouts();
    EXPECT_NEAR(r.length, 300, 1e-9);
    EXPECT_NEAR(r.width, 200, 1e-9);
    // The slanted side runs 100 across and 200 up, so the angle is asin(200 / 223.6), about 63.4
    // degrees.
    EXPECT_NEAR(r.angle, std::asin(200 / std::sqrt(200.0 * 200 + 100 * 100)) * 180 / 3.141592,
                1e-3);
    PrepareCS(kShapeFinalize, 0, 0);
    Check();
    EXPECT_EQ(lcst, 0);
    EXPECT_EQ(RecordsOf(kTagLinecurve).size(), 4u);
    for (const uint32_t d : RecordsOf(kTagDot))
        EXPECT_LT(Dot{d}.Kind(), kKindSizing);
}

TEST_F(ShapesTest, CircleRuleShowsTheArcPointsAndLeavingItRestoresTheEllipse) {
    Draw(kCmdEllipse, 0, 0);
    DragTo(300, 300);
    EXPECT_EQ(Dot{pcsdt[8]}.Disp(), 2);
    // An arc is opened: dot 10 takes line 4's end.
    DragDot(8, 0, 0);
    EXPECT_GT(Dot{pcsdt[10]}.N(), 0);
    EXPECT_EQ(Linecurve{pcslc[4]}.EndA(), uint32_t{pcsdt[10]});
    // Not square any more: the arc points hide and the whole ellipse comes back.
    DragDot(5, 400, 300);
    EXPECT_EQ(Dot{pcsdt[8]}.Disp(), 0);
    EXPECT_EQ(Dot{pcsdt[10]}.N(), 0);
    EXPECT_EQ(Dot{pcsdt[10]}.Kind(), kKindUnusedShapeDot);
    EXPECT_EQ(Linecurve{pcslc[4]}.EndA(), uint32_t{pcsdt[6]});
    EXPECT_TRUE(Near(P(6), {0, 150, 0}));
    EXPECT_FALSE(CurrentShapeReadouts().angleShown);
}

TEST_F(ShapesTest, ArcAngleIsCounterClockwiseAndArcPointsCloseTogetherCloseIt) {
    Draw(kCmdEllipse, 0, 0);
    DragTo(200, 200);
    // hCON at pi (the left), hCUT dragged to the top: three quarters counter-clockwise, from
    // the left through the bottom and the right.
    DragDot(9, 100, 200);
    // The circle has its centre at (100, 100), so a pointer at (100, 200) is straight above it, at
    // half of pi. Counter-clockwise from pi to there, past the full turn, is 270 degrees.
    EXPECT_NEAR(hCUT, 3.141592 / 2, 1e-6);
    EXPECT_NEAR(CurrentShapeReadouts().angle, 270, 1e-3);
    EXPECT_TRUE(Near(P(6), {0, 100, 0}, 1e-3));
    EXPECT_TRUE(Near(P(10), {100, 200, 0}, 1e-3));
    // The mid angle: halfway, at the lower right.
    EXPECT_TRUE(
        Near(P(7), {100 + 100 * std::cos(5.497787), 100 + 100 * std::sin(5.497787), 0}, 1e-2));
    // Back within 0.01 radian of hCON: the circle is whole again.
    DragDot(9, 0, 99);
    EXPECT_EQ(Dot{pcsdt[10]}.N(), 0);
    PrepareCS(kShapeFinalize, 0, 0);
    Check();
    for (const uint32_t d : RecordsOf(kTagDot))
        EXPECT_NE(Dot{d}.Kind(), kKindUnusedShapeDot);
}

TEST_F(ShapesTest, FinalizingAnOpenedArcKeepsItsEndSelected) {
    Draw(kCmdEllipse, 0, 0);
    DragTo(200, 200);
    DragDot(9, 200, 100);
    // Finalizing deletes the box sides and moves records, so the dot is followed by a handle of
    // the test's own.
    Handle end;
    end = pcsdt[10];
    PrepareCS(kShapeFinalize, 0, 0);
    Check();
    EXPECT_EQ(Dot{end}.Sel(), 1);
    EXPECT_EQ(Dot{end}.Kind(), kKindEndPoint);
    // The two halves stay; the box sides went.
    EXPECT_EQ(RecordsOf(kTagLinecurve).size(), 2u);
}

TEST_F(ShapesTest, PolygonStaysRegularInABoxThatIsNotSquare) {
    ngon = 5;
    Draw(kCmdPolygon, 0, 0);
    DragTo(400, 150);
    const double side = Norm(P(7) - P(6));
    // The radius is half the longer side of the box, 200 and not 75, which makes each side 2 * 200
    // * sin(36 degrees), about 235.1.
    EXPECT_NEAR(side, 2 * 200 * std::sin(3.141592 / 5), 1e-3);
    // The remainder closes the ring: for k = 4 the side runs from dot 10 back to dot 6.
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(Norm(P(6 + (k + 1) % 5) - P(6 + k)), side, 1e-3);
    PrepareCS(kShapeFinalize, 0, 0);
    Check();
    EXPECT_EQ(RecordsOf(kTagLinecurve).size(), 5u);
}

TEST_F(ShapesTest, XyPlaneChoiceLandsOnZeroInATurnedView) {
    ASSERT_TRUE(SetViewPreset(kViewMinusMinusPlus));
    Draw(kCmdQuadrangle, 50, -30);
    DragTo(250, 120);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(P(i).z, 0, 1e-9);
    EXPECT_NEAR(P(5).z, 0, 1e-9);
}

TEST_F(ShapesTest, LookingAlongTheXyPlaneRefusesWithABeepAndChangesNothing) {
    Draw(kCmdQuadrangle, 0, 0);
    ASSERT_TRUE(SetViewPreset(kViewFront));
    const std::vector<uint8_t> before = Bytes();
    host.ClearLog();
    Draw(kCmdEllipse, 100, 100);
    EXPECT_EQ(host.BeepCount(), 1);
    EXPECT_EQ(Bytes(), before);
    // The refusal comes before the living quadrangle would be finalized, so that shape is still
    // the living one.
    EXPECT_EQ(lcst, kCmdQuadrangle);
    // A drag there beeps and ends.
    DragDot(5, 200, 200);
    // The log was not cleared after the refused press, so this count includes its beep.
    EXPECT_EQ(host.BeepCount(), 2);
    EXPECT_EQ(drag, 0);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(ShapesTest, DrawingPlaneShapeFollowsAViewRayOntoItsOwnPlane) {
    acsm = kCmdShapesInDrawingPlane;
    ASSERT_TRUE(SetViewPreset(kViewFront));
    Draw(kCmdQuadrangle, 0, 0);
    DragTo(200, 100);
    EXPECT_NEAR(CurrentShapeReadouts().length, 200, 1e-6);
    EXPECT_NEAR(CurrentShapeReadouts().width, 100, 1e-6);
    // Seen along the shape's plane no point can be placed.
    ASSERT_TRUE(SetViewPreset(kViewTop));
    const std::vector<uint8_t> before = Bytes();
    host.ClearLog();
    DragDot(5, 300, 300);
    EXPECT_EQ(host.BeepCount(), 1);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(ShapesTest, AShapeInAnEmptyDesignStoresTheViewFirst) {
    ASSERT_TRUE(SetViewPreset(kViewMinusMinusPlus));
    Draw(kCmdQuadrangle, 0, 0);
    double zv0 = 0;
    // Compares the eleventh double of the stored view frame with zv. It is copied out because the
    // arena is plain bytes, which should not be read through a pointer to double.
    std::memcpy(&zv0, mem + header::kViewFrame + 10 * 8, 8);
    EXPECT_DOUBLE_EQ(zv0, zv);
}

TEST_F(ShapesTest, HidingShowingAndANewShapeFinalizingTheOld) {
    Draw(kCmdEllipse, 0, 0);
    DragTo(200, 200);
    PrepareCS(kShapeHide, 0, 0);
    EXPECT_EQ(Dot{pcsdt[5]}.Disp(), 0);
    EXPECT_EQ(Dot{pcsdt[8]}.Disp(), 0);
    PrepareCS(kShapeShow, 0, 0);
    EXPECT_EQ(Dot{pcsdt[5]}.Disp(), 2);
    EXPECT_EQ(Dot{pcsdt[8]}.Disp(), 2);
    Check();
    Draw(kCmdQuadrangle, 500, 500);
    EXPECT_EQ(lcst, kCmdQuadrangle);
    // The ellipse's halves, the quadrangle's four sides.
    EXPECT_EQ(RecordsOf(kTagLinecurve).size(), 6u);
}

TEST_F(ShapesTest, EllipsoidFrameworkAndItsQuestion) {
    for (const MessageAnswer answer : {kAnswerYes, kAnswerNo}) {
        InitState();
        // InitState starts a new window's state, so the plane choice from SetUp is made again for
        // each answer.
        acsm = kCmdShapesInXyPlane;
        Draw(kCmdEllipsoid, 0, 0);
        DragTo(300, 300);
        ASSERT_TRUE(SetViewPreset(kViewFront));
        DragDot(10, 300, 300);
        EXPECT_NEAR(CurrentShapeReadouts().height, 300, 1e-6);
        EXPECT_NEAR(P(11 + 1).z, 300, 1e-6); // the top pole
        host.ClearLog();
        // The question is put while PrepareCS runs, so the answer has to be waiting before the
        // call.
        host.QueueAnswer(answer);
        PrepareCS(kShapeFinalize, 0, 0);
        Check();
        ASSERT_EQ(host.Messages().size(), 1u);
        EXPECT_EQ(host.Messages()[0].caption, cp("orvex - seçim"));
        EXPECT_EQ(RecordsOf(kTagLinecurve).size(), 12u);
        // Either answer keeps the framework of 12 lines; yes adds the eight surfaces, one for each
        // octant.
        EXPECT_EQ(RecordsOf(kTagSurface).size(), answer == kAnswerYes ? 8u : 0u);
        for (const uint32_t s : RecordsOf(kTagSurface))
            EXPECT_EQ(Surface{s}.Type(), kSurfaceConstantDeviated);
    }
}

TEST_F(ShapesTest, HeightPointSeenAlongTheBoxCannotBeDragged) {
    Draw(kCmdHelix, 0, 0);
    DragTo(200, 200);
    const std::vector<uint8_t> before = Bytes();
    host.ClearLog();
    // The Top view looks straight down the height direction, so no pointer position can tell one
    // height from another.
    DragDot(10, 300, 300);
    EXPECT_EQ(host.BeepCount(), 1);
    EXPECT_EQ(drag, 0);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(ShapesTest, HelixEndsSitAtTheMiddlesOfTheFrontEdges) {
    Draw(kCmdHelix, 0, 0);
    DragTo(200, 100);
    EXPECT_TRUE(Near(P(11), (P(0) + P(1)) / 2));
    EXPECT_TRUE(Near(P(13), (P(6) + P(7)) / 2));
    PrepareCS(kShapeFinalize, 0, 0);
    Check();
    EXPECT_EQ(RecordsOf(kTagLinecurve).size(), 2u);
}

TEST_F(ShapesTest, RefusalAtTheArenaLimitLeavesTheDesignAsItWas) {
    for (const int32_t shape : {kCmdQuadrangle, kCmdEllipse, kCmdPolygon, kCmdEllipsoid}) {
        InitState();
        acsm = kCmdShapesInXyPlane;
        // Fills the arena close to its limit, leaving too little room for any of the four shapes,
        // so each press has to be undone completely.
        WithRollback([] { FillTo(kShiftLimit - 2000); });
        const std::vector<uint8_t> before = Bytes();
        Draw(shape, 0, 0);
        EXPECT_EQ(lcst, 0);
        const std::vector<uint8_t> after = Bytes();
        // Equal sizes are required first, since the loop below indexes both copies with one bound.
        ASSERT_EQ(after.size(), before.size());
        size_t first = 0;
        while (first < after.size() && after[first] == before[first])
            ++first;
        // On a mismatch this reports the offset of the first differing byte, where comparing the
        // vectors would print their contents.
        EXPECT_EQ(first, after.size()) << shape;
    }
}

} // namespace
} // namespace orvex
