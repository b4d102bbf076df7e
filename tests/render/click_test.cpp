#include <cmath>

#include "render_fixture.h"
#include "state/elements.h"
#include "state/modes.h"
#include "state/raster.h"
#include "state/redraw.h"
#include "store/pick.h"
#include "view/marker.h"
#include "view/threepoint.h"

namespace orvex::testing {
namespace {

using DepthClickTest = RenderTest;

TEST_F(DepthClickTest, OnObjectTakesTheNearestDepthOfTheFourRastersUnderThePointer) {
    const PixelPoint at{850, 500};
    const size_t cell = CellAt(at);
    struct Case {
        bool staticOpaque, dynamicOpaque, staticGlass, dynamicGlass;
        double expected;
    };
    // Depths: static opaque -40, dynamic opaque -60, static transparent -25, dynamic
    // transparent -90.
    const Case cases[] = {{true, false, false, false, -40},
                          {true, true, false, false, -40},
                          {false, true, false, true, -60},
                          {true, true, true, true, -25},
                          {false, false, false, true, -90}};
    for (const Case &c : cases) {
        svoo[cell] = c.staticOpaque ? 500 : 0;
        dvoo[cell] = c.dynamicOpaque ? 600 : 0;
        svto[cell] = c.staticGlass ? 700 : 0;
        dvto[cell] = c.dynamicGlass ? 800 : 0;
        // An empty cell's depth counts for nothing, however near.
        svov[cell] = c.staticOpaque ? -40 : 50;
        dvov[cell] = c.dynamicOpaque ? -60 : 50;
        svtv[cell] = c.staticGlass ? -25 : 50;
        dvtv[cell] = c.dynamicGlass ? -90 : 50;
        const auto p = ClickToWorld(kClickOnObject, at.x, at.y);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->at.x, (at.x - kCentre.x) * 10.0);
        EXPECT_EQ(p->at.y, (kCentre.y - at.y) * 10.0);
        EXPECT_EQ(p->at.z, c.expected);
        EXPECT_EQ(p->dot, 0u);
    }
    EXPECT_EQ(host.BeepCount(), 0);
}

TEST_F(DepthClickTest, OnObjectFindsADrawnLineAndIsRefusedOverNothing) {
    const uint32_t line = NewLine({-300, 0, -70}, {300, 0, -70}, 1);
    DrawV(1);
    const auto p = ClickToWorld(kClickOnObject, kCentre.x + 10, kCentre.y);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->at.z, -70);
    EXPECT_NE(line, 0u);
    for (const PixelPoint miss :
         {PixelPoint{kCentre.x + 10, kCentre.y - 3}, PixelPoint{10, 10}, // over the menus
          PixelPoint{kArea.right + 1, kCentre.y}}) {
        const int32_t beeps = host.BeepCount();
        EXPECT_FALSE(ClickToWorld(kClickOnObject, miss.x, miss.y));
        EXPECT_EQ(host.BeepCount(), beeps + 1);
    }
}

TEST_F(DepthClickTest, ObjectPointCatchesTheDotUnderThePointerOnly) {
    const uint32_t line = NewLine({-300, 0, -20}, {300, 0, -20}, 2, 1);
    const uint32_t end = Linecurve{line}.EndB();
    Dot{end}.SetDisp(2);
    DrawV(2);
    // Anywhere on the 21 pixels of its marker, the end itself comes back.
    for (const PixelPoint on :
         {PixelPoint{kCentre.x + 30, kCentre.y}, PixelPoint{kCentre.x + 32, kCentre.y + 1},
          PixelPoint{kCentre.x + 29, kCentre.y - 2}}) {
        const auto p = ClickToWorld(kClickObjectPoint, on.x, on.y);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->dot, end);
        EXPECT_EQ(p->at.x, 300);
        EXPECT_EQ(p->at.z, -20);
    }
    EXPECT_EQ(host.BeepCount(), 0);
    // On the line, or where the cell holds no record, the click is refused.
    const size_t stale = CellAt({kCentre.x, kCentre.y + 100});
    dvoo[stale] = static_cast<int32_t>(pw + 100);
    for (const PixelPoint off :
         {PixelPoint{kCentre.x - 100, kCentre.y}, PixelPoint{kCentre.x, kCentre.y + 100},
          PixelPoint{kCentre.x + 30, kCentre.y + 40}}) {
        const int32_t beeps = host.BeepCount();
        EXPECT_FALSE(ClickToWorld(kClickObjectPoint, off.x, off.y));
        EXPECT_EQ(host.BeepCount(), beeps + 1);
    }
}

// A tilted plane object over the whole drawing area, v = -200 + 0.1 t - 0.2 u in the view
// it was drawn in.
double PlaneDepth(double t, double u) { return -200 + 0.1 * t - 0.2 * u; }
void DrawTiltedPlane(uint32_t surface, uint8_t, Bitmap &) {
    const PixelRect area = DrawingAreaPixels();
    for (int32_t x = area.left; x < area.right; ++x) {
        for (int32_t y = area.top; y < area.bottom; ++y) {
            const size_t cell = CellOfWindowPixel(x, y);
            svoo[cell] = static_cast<int32_t>(surface);
            svov[cell] = PlaneDepth((x - voxd) * mmpsd, (voyd - y) * mmpsd);
        }
    }
}

class ThreePointTest : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        ClearThreePointPlane();
        Surface{NewSurface().off}.SetDisp(1);
        layerRenderers.surface = &DrawTiltedPlane;
        af = kCmdThreePointPlane;
        DrawV(1);
        dv1 = dv2 = 0;
    }
    // The world point on the plane under a pixel.
    static Vec3 OnPlane(PixelPoint p) {
        const double t = (p.x - kCentre.x) * 10.0, u = (kCentre.y - p.y) * 10.0;
        return {t, u, PlaneDepth(t, u)};
    }
    static int32_t PlanePoints() {
        int32_t n = 0;
        WalkRecords([&](uint32_t off) {
            if (Record{off}.Tag() == kTagDot && Dot{off}.Kind() == kKindPlanePoint)
                ++n;
        });
        return n;
    }
};

TEST_F(ThreePointTest, ThreeClicksLayTheViewIntoTheirPlaneSeenFromTheSameSide) {
    const uint32_t arenaBefore = pw;
    const PixelPoint right{900, 500}, upper{700, 450}, lower{750, 650};
    PC3D(right.x, right.y);
    EXPECT_EQ(dv2, 1);
    EXPECT_EQ(dv1, 0);
    dv2 = 0;
    PC3D(lower.x, lower.y);
    EXPECT_EQ(dv2, 1);
    EXPECT_EQ(PlanePoints(), 2);
    EXPECT_TRUE(CheckInvariants().empty()) << CheckInvariants();
    // The first two points show as markers with a white rim.
    DrawV(2);
    EXPECT_EQ(hbm2.GetPixel(right.x + 2, right.y), 0xFFFFFFu);
    EXPECT_EQ(dvoo[CellAt(right)], static_cast<int32_t>(uint32_t{p3d[0]}));
    EXPECT_EQ(dvoo[CellAt(lower)], static_cast<int32_t>(uint32_t{p3d[1]}));
    dv2 = 0;
    PC3D(upper.x, upper.y);
    EXPECT_EQ(host.BeepCount(), 0);
    EXPECT_EQ(PlanePoints(), 0);
    EXPECT_EQ(pw, arenaBefore);
    EXPECT_EQ(uint32_t{p3d[0]} + p3d[1] + p3d[2], 0u);
    EXPECT_EQ(dv1, 1);
    EXPECT_EQ(dv2, 1);
    EXPECT_EQ(cv, kViewRandom);
    EXPECT_TRUE(CheckInvariants().empty()) << CheckInvariants();
    // The new drawing plane is the clicked one: its normal faces the old viewer.
    const Vec3 normal = Unit(Vec3{-0.1, 0.2, 1});
    EXPECT_NEAR(xv, normal.x, 1e-12);
    EXPECT_NEAR(yv, normal.y, 1e-12);
    EXPECT_NEAR(zv, normal.z, 1e-12);
    const Vec3 a = OnPlane(right), b = OnPlane(upper), c = OnPlane(lower);
    const Vec3 m = (a + b + c) / 3;
    EXPECT_NEAR(xs, m.x, 1e-9);
    EXPECT_NEAR(ys, m.y, 1e-9);
    EXPECT_NEAR(zs, m.z, 1e-9);
    // The point furthest right lies on the new t axis, the higher of the others above it.
    const Vec3 va = WorldToView(a);
    EXPECT_GT(va.x, 0);
    EXPECT_NEAR(va.y, 0, 1e-9);
    EXPECT_NEAR(va.z, 0, 1e-9);
    const Vec3 vb = WorldToView(b);
    const Vec3 vc = WorldToView(c);
    EXPECT_GT(vb.y, 0);
    EXPECT_LT(vc.y, 0);
    EXPECT_NEAR(vb.z, 0, 1e-9);
    EXPECT_NEAR(vc.z, 0, 1e-9);
    // An orthonormal, right-handed frame.
    EXPECT_NEAR(xt * xu + yt * yu + zt * zu, 0, 1e-12);
    EXPECT_NEAR((yt * zu - zt * yu) - xv, 0, 1e-12);
}

TEST_F(ThreePointTest, ClickOverNothingOrOnTheLineOfTheFirstTwoBeepsAndChangesNothing) {
    ClearRaster(svoo);
    PC3D(900, 500);
    EXPECT_EQ(host.BeepCount(), 1);
    EXPECT_EQ(PlanePoints(), 0);
    EXPECT_EQ(dv2, 0);
    DrawV(1);
    PC3D(900, 500);
    PC3D(800, 600);
    dv2 = 0;
    const double frame[] = {xt, yt, zt, xv, yv, zv, xs, ys, zs};
    // Exactly on the line of the first two points (the truncation to whole millimetres keeps it
    // there at 10 mm per pixel).
    PC3D(700, 700);
    EXPECT_EQ(host.BeepCount(), 2);
    EXPECT_EQ(PlanePoints(), 2);
    EXPECT_EQ(dv1 + dv2, 0);
    const double after[] = {xt, yt, zt, xv, yv, zv, xs, ys, zs};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(after[i], frame[i]);
    // A good third point still completes it.
    PC3D(700, 500);
    EXPECT_EQ(PlanePoints(), 0);
    EXPECT_EQ(host.BeepCount(), 2);
}

TEST_F(ThreePointTest, PointsSurviveEditsOfTheArenaBetweenClicks) {
    const uint32_t early = NewEndDot({1, 2, 3});
    PC3D(900, 500);
    const uint32_t first = p3d[0];
    ASSERT_NE(first, 0u);
    // A record in front of the point goes away: the point moves down and is still found.
    RemoveRecord(early);
    EXPECT_EQ(uint32_t{p3d[0]}, first - kDotFixed);
    EXPECT_EQ(Dot{p3d[0]}.Kind(), kKindPlanePoint);
    NewLine({0, 0, 0}, {100, 0, 0});
    PC3D(750, 650);
    PC3D(700, 450);
    EXPECT_EQ(PlanePoints(), 0);
    EXPECT_EQ(host.BeepCount(), 0);
    EXPECT_TRUE(CheckInvariants().empty()) << CheckInvariants();
}

TEST_F(ThreePointTest, LeavingTheFunctionRemovesThePointsClickedSoFar) {
    const uint32_t arenaBefore = pw;
    PC3D(900, 500);
    PC3D(700, 450);
    ASSERT_EQ(PlanePoints(), 2);
    ClearThreePointPlane();
    EXPECT_EQ(PlanePoints(), 0);
    EXPECT_EQ(pw, arenaBefore);
    EXPECT_EQ(uint32_t{p3d[0]} + p3d[1] + p3d[2], 0u);
    EXPECT_TRUE(CheckInvariants().empty()) << CheckInvariants();
}

} // namespace
} // namespace orvex::testing
