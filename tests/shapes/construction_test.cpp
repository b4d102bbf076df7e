// Tangents, normals and tangent planes made, dragged and closed through the window, as the user
// makes them: the function's button, a press on the object, drags of the yellow handles.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/headless/headless.h"
#include "shapes/construction.h"
#include "shapes/living.h"
#include "state/elements.h"
#include "state/frame.h"
#include "state/modes.h"
#include "state/pointer.h"
#include "state/raster.h"
#include "store/arena.h"
#include "store/check.h"
#include "store/pick.h"
#include "store/records.h"
#include "store/selection.h"
#include "tests/shell/window_fixture.h"
#include "tests/store/store_fixture.h"
#include "view/frame.h"
#include "view/layers.h"

namespace orvex {
namespace {

using testing::CentreOf;

class ConstructionTest : public testing::WindowTest {
  protected:
    static void Check() { ASSERT_EQ(CheckInvariants(), ""); }
    static std::vector<uint8_t> Bytes() { return {mem + pf, mem + pw}; }

    void Press(int32_t element) {
        Click(CentreOf(element));
        Check();
    }
    // The window pixel of a world point of the drawing plane.
    static PixelPoint PixelOf(Vec3 w) {
        const Vec3 v = WorldToView(w);
        return {static_cast<int32_t>(std::lround(voxd + v.x / mmpsd)),
                static_cast<int32_t>(std::lround(voyd - v.y / mmpsd))};
    }
    void ClickWorld(Vec3 w) {
        const PixelPoint p = PixelOf(w);
        MoveTo(p.x, p.y);
        Click(p);
        Check();
    }
    void Drag(PixelPoint from, PixelPoint to) {
        MoveTo(from.x, from.y);
        window.OnLeftDown(from.x, from.y);
        MoveTo(to.x, to.y);
        window.OnLeftUp(to.x, to.y);
        Check();
    }
    void DragWorld(Vec3 from, Vec3 to) { Drag(PixelOf(from), PixelOf(to)); }
    // A click on the pixel nearest w that shows a line.
    void ClickOnLine(Vec3 w) {
        const PixelPoint p = PixelOf(w);
        for (int32_t r = 0; r <= 3; ++r)
            for (int32_t dx = -r; dx <= r; ++dx)
                for (int32_t dy = -r; dy <= r; ++dy) {
                    const uint32_t o = NearestObjectAt(CellOfWindowPixel(p.x + dx, p.y + dy));
                    if (o != 0 && Record{o}.Tag() == kTagLinecurve) {
                        MoveTo(p.x + dx, p.y + dy);
                        Click({p.x + dx, p.y + dy});
                        Check();
                        return;
                    }
                }
        FAIL() << "no line near the point";
    }

    // A straight line from a to b on the drawing plane of the Top view.
    void Line(Vec3 a, Vec3 b) {
        Press(kCmdLines);
        ClickWorld(a);
        ClickWorld(b);
        Press(kCmdFinishLine);
    }
    // A regular shape of function `shape` in the xy plane, its box from a to b, finalized.
    void Shape(int32_t shape, Vec3 a, Vec3 b) {
        Press(kCmdRegularShapes);
        if (shape != kCmdQuadrangle)
            Press(shape);
        Drag(PixelOf(a), PixelOf(b));
        Press(kCmdFinalizeShape);
    }
    // A flat square surface in the xy plane, from (0, 0) to (side, side).
    void Square(double side) {
        Shape(kCmdQuadrangle, {0, 0, 0}, {side, side, 0});
        Press(kCmdSurfaceMenu);
        Press(kCmdFormSurface);
        ASSERT_EQ(RecordsOf(kTagSurface).size(), 1u);
    }
    void Choose(int32_t construction) {
        if (afg != kCmdRegularShapes)
            Press(kCmdRegularShapes);
        Press(construction);
    }
    static Vec3 At(int role) { return DotPoint(pcsdt[role]); }
    static int32_t Handles() {
        int32_t n = 0;
        for (const uint32_t d : RecordsOf(kTagDot))
            n += Dot{d}.Kind() == kKindArc ? 1 : 0;
        return n;
    }
    // Turns the view about its horizontal axis.
    static void Tilt(double degrees) {
        ViewFrame f = CurrentViewFrame();
        const double a = degrees * 3.141592653589793 / 180;
        const Vec3 u = f.u * std::cos(a) + f.v * std::sin(a);
        f.v = f.v * std::cos(a) - f.u * std::sin(a);
        f.u = u;
        SetViewFrame(f);
    }
};

bool Near(Vec3 a, Vec3 b, double tol = 1e-6) { return Norm(a - b) < tol; }
bool Parallel(Vec3 a, Vec3 b) { return Norm(Cross(Unit(a), Unit(b))) < 1e-6; }

TEST_F(ConstructionTest, TheTangentOfAStraightLineIsTheLineAndItsEndsSlideAlongIt) {
    Line({-1000, 0, 0}, {1000, 0, 0});
    Choose(kCmdCurveTangent);
    ClickWorld({300, 0, 0});
    ASSERT_EQ(lcst, kCmdCurveTangent);
    EXPECT_EQ(undoable, 1);
    const Vec3 a = At(0), b = At(1);
    EXPECT_NEAR(a.y, 0, 1e-9);
    EXPECT_NEAR(b.y, 0, 1e-9);
    EXPECT_NEAR(Norm(b - a), 20 * mmpsd, 1e-9);                 // 200 mm at 10 mm per pixel
    EXPECT_NEAR((a.x + b.x) / 2, 300, 2000.0 / 200 / 2 + 1e-9); // on the nearest sample
    EXPECT_TRUE(Near(At(2), a));
    EXPECT_TRUE(Near(At(3), b));
    EXPECT_EQ(Handles(), 2);
    EXPECT_EQ(Linecurve{pcslc[0]}.Sel(), 1);
    // End A's handle dragged off the line: end A goes to the foot of the perpendicular.
    DragWorld(a, {-400, 300, 0});
    EXPECT_TRUE(Near(At(0), {-400, 0, 0}));
    EXPECT_TRUE(Near(At(2), At(0)));
    EXPECT_TRUE(Near(At(1), b));
    EXPECT_EQ(Linecurve{pcslc[0]}.Mode(), kModeStraight);
    // Closing leaves the line, selected, without handles.
    const uint32_t tangent = pcslc[0];
    Press(kCmdFinalizeShape);
    EXPECT_EQ(lcst, 0);
    EXPECT_EQ(Handles(), 0);
    EXPECT_EQ(Linecurve{tangent}.Sel(), 1);
}

TEST_F(ConstructionTest, TheTangentOfAHalfCircleAtItsMiddleIsPerpendicularToTheRadius) {
    Shape(kCmdEllipse, {0, 0, 0}, {300, 300, 0});
    Choose(kCmdCurveTangent);
    ClickOnLine({150, 0, 0});
    ASSERT_EQ(lcst, kCmdCurveTangent);
    const Vec3 m = (At(0) + At(1)) / 2;
    EXPECT_LT(Norm(m - Vec3{150, 0, 0}), 3);
    const Vec3 radius = m - Vec3{150, 150, 0};
    EXPECT_LT(std::fabs(DotProduct(Unit(At(1) - At(0)), Unit(radius))), 0.02);
}

TEST_F(ConstructionTest, TheNormalOfAFlatSquareIsPerpendicularAndSlidesAlongItself) {
    Square(600);
    Choose(kCmdSurfaceNormal);
    ClickWorld({300, 200, 0});
    ASSERT_EQ(lcst, kCmdSurfaceNormal);
    EXPECT_TRUE(Near(At(0), {300, 200, 0}, 1e-6));
    const Vec3 along = At(1) - At(0);
    EXPECT_TRUE(Parallel(along, {0, 0, 1}));
    EXPECT_NEAR(Norm(along), 10 * mmpsd, 1e-6); // 10 pixels: the directions are perpendicular
    EXPECT_TRUE(Near(At(2), At(1)));
    // Seen from the side, its handle follows the pointer along the normal only.
    Tilt(-60);
    DrawV(1);
    DrawV(2);
    drag = static_cast<int32_t>(uint32_t{pcsdt[2]});
    const Vec3 target = {300, 200, 250};
    const Vec3 v = WorldToView(target);
    NSF(kDragNormal, static_cast<int32_t>(v.x), static_cast<int32_t>(v.y), 0);
    drag = 0;
    Check();
    EXPECT_NEAR(At(1).x, 300, 1e-6);
    EXPECT_NEAR(At(1).y, 200, 1e-6);
    EXPECT_NEAR(At(1).z, 250, 1.5);
    EXPECT_TRUE(Near(At(2), At(1)));
    Press(kCmdFinalizeShape);
    EXPECT_EQ(lcst, 0);
    EXPECT_EQ(Handles(), 0);
}

TEST_F(ConstructionTest, TheTangentPlaneOfAFlatSquareLiesInItAndItsCornersStayThere) {
    Square(600);
    Choose(kCmdTangentPlane);
    ClickWorld({300, 300, 0});
    ASSERT_EQ(lcst, kCmdTangentPlane);
    ASSERT_EQ(RecordsOf(kTagSurface).size(), 2u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(At(i).z, 0, 1e-6) << i;
        EXPECT_NEAR(Norm(At(i) - Vec3{300, 300, 0}), 20 * mmpsd * std::sqrt(2.0), 1e-6) << i;
        EXPECT_TRUE(Near(At(4 + i), At(i)));
    }
    EXPECT_EQ(Handles(), 4);
    // A corner dragged in a turned view stays in the plane, under the pointer's line of sight.
    Tilt(-40);
    DrawV(1);
    DrawV(2);
    drag = static_cast<int32_t>(uint32_t{pcsdt[5]});
    const Vec3 v = WorldToView({700, 600, 0});
    NSF(kDragPlane, static_cast<int32_t>(v.x), static_cast<int32_t>(v.y), 0);
    drag = 0;
    Check();
    EXPECT_NEAR(At(1).z, 0, 1e-6);
    EXPECT_TRUE(Near(At(5), At(1)));
    EXPECT_LT(std::fabs(WorldToView(At(1)).x - static_cast<int32_t>(v.x)), 1e-6);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Linecurve{pcslc[i]}.Mode(), kModeStraight);
    // Closed: a selected four-sided surface of four straight lines, no yellow handles.
    CloseLC();
    Check();
    EXPECT_EQ(lcst, 0);
    EXPECT_EQ(Handles(), 0);
    const uint32_t plane = RecordsOf(kTagSurface).back();
    EXPECT_EQ(Surface{plane}.Sel(), 1);
    EXPECT_EQ(Surface{plane}.N(), 4);
}

TEST_F(ConstructionTest, AConstructionIsOneStepOfUndoWithItsDrags) {
    Line({-1000, 0, 0}, {1000, 0, 0});
    Choose(kCmdCurveTangent);
    // Undo leaves nothing selected.
    UnselectAll();
    const std::vector<uint8_t> before = Bytes();
    ClickWorld({0, 0, 0});
    DragWorld(At(3), {500, 0, 0});
    Press(kCmdUndo);
    EXPECT_EQ(lcst, 0);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(ConstructionTest, OpenQuestionsBeepAndChangeNothing) {
    Square(600);
    Line({-2000, -1000, 0}, {2000, -1000, 0});
    // No sample of the line within 100 mm of the click.
    {
        const std::vector<uint8_t> before = Bytes();
        const int32_t beeps = host.BeepCount();
        const uint32_t line = RecordsOf(kTagLinecurve).back();
        NLC(kMakeTangent, 0, static_cast<int32_t>(WorldToView({0, -850, 0}).y), line);
        EXPECT_EQ(host.BeepCount(), beeps + 1);
        EXPECT_EQ(Bytes(), before);
        EXPECT_EQ(lcst, 0);
    }
    // No point of the surface near the probe.
    const uint32_t surface = RecordsOf(kTagSurface).front();
    for (const uint8_t mode : {kMakeNormal, kMakePlane}) {
        const std::vector<uint8_t> before = Bytes();
        const int32_t beeps = host.BeepCount();
        NSF(mode, -700, -450, surface);
        Check();
        EXPECT_EQ(host.BeepCount(), beeps + 1);
        EXPECT_EQ(Bytes(), before);
        EXPECT_EQ(lcst, 0);
    }
    // A plane drag whose line of sight has no solution: the view looks along the plane.
    Choose(kCmdTangentPlane);
    ClickWorld({300, 300, 0});
    ASSERT_EQ(lcst, kCmdTangentPlane);
    Tilt(-90);
    const std::vector<uint8_t> before = Bytes();
    const int32_t beeps = host.BeepCount();
    drag = static_cast<int32_t>(uint32_t{pcsdt[4]});
    NSF(kDragPlane, 100, 100, 0);
    drag = 0;
    EXPECT_EQ(host.BeepCount(), beeps + 1);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(ConstructionTest, ItsHandlesHideWhileAnotherFunctionIsUsedAndShowAgain) {
    Square(600);
    Choose(kCmdSurfaceNormal);
    ClickWorld({300, 200, 0});
    ASSERT_EQ(lcst, kCmdSurfaceNormal);
    EXPECT_EQ(Dot{pcsdt[2]}.Disp(), 2);
    Press(kCmdMonoSelection);
    EXPECT_EQ(lcst, kCmdSurfaceNormal);
    EXPECT_EQ(Dot{pcsdt[2]}.Disp(), 0);
    Choose(kCmdSurfaceNormal);
    EXPECT_EQ(Dot{pcsdt[2]}.Disp(), 2);
    // A press on another surface point closes the normal and makes a new one there.
    ClickWorld({100, 500, 0});
    EXPECT_EQ(lcst, kCmdSurfaceNormal);
    EXPECT_TRUE(Near(At(0), {100, 500, 0}));
    EXPECT_EQ(Handles(), 1);
    EXPECT_EQ(RecordsOf(kTagLinecurve).size(), 6u);
}

TEST_F(ConstructionTest, ARefusedGrowthLeavesTheDesignAsItWas) {
    Square(600);
    Choose(kCmdTangentPlane);
    WithRollback([] { FillTo(kShiftLimit - 100); });
    Check();
    const std::vector<uint8_t> before = Bytes();
    host.ClearLog();
    ClickWorld({300, 300, 0});
    EXPECT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(lcst, 0);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(ConstructionTest, APressClosesTheLivingConstructionOfAnotherKindFirst) {
    Square(600);
    Choose(kCmdTangentPlane);
    ClickWorld({300, 300, 0});
    ASSERT_EQ(lcst, kCmdTangentPlane);
    const Vec3 handle = At(4);
    // The normal function pressed on a handle of the plane: the plane closes, taking its
    // handles along, and the handle was no surface.
    Choose(kCmdSurfaceNormal);
    const int32_t beeps = host.BeepCount();
    ClickWorld(handle);
    EXPECT_EQ(host.BeepCount(), beeps + 1);
    EXPECT_EQ(lcst, 0);
    EXPECT_EQ(Handles(), 0);
    // A living quadrangle closes when a tangent is made of one of its sides.
    Press(kCmdQuadrangle);
    Drag(PixelOf({-2000, -1500, 0}), PixelOf({-1000, -1000, 0}));
    ASSERT_EQ(lcst, kCmdQuadrangle);
    Choose(kCmdCurveTangent);
    ClickOnLine({-1500, -1500, 0});
    EXPECT_EQ(lcst, kCmdCurveTangent);
    EXPECT_NEAR(At(0).y, -1500, 1e-6);
    EXPECT_NEAR(At(1).y, -1500, 1e-6);
}

TEST_F(ConstructionTest, APressOnAnObjectOfAnotherKindBeeps) {
    Line({-1000, 0, 0}, {1000, 0, 0});
    Choose(kCmdSurfaceNormal);
    const std::vector<uint8_t> before = Bytes();
    const int32_t beeps = host.BeepCount();
    ClickWorld({0, 0, 0});
    EXPECT_EQ(host.BeepCount(), beeps + 1);
    EXPECT_EQ(Bytes(), before);
}

} // namespace
} // namespace orvex
