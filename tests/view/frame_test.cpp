/*
 * Checks the view frame as a chain of derived values: the drawing area gives pixel offsets and
 * limits, the scale turns those limits into millimetres, the axes and origin carry points between
 * world and view, and the projection ends in window pixels or raster cells. The view state is
 * global and tests assign parts of it directly, so a derived value is stale until the matching
 * compute function has run. The expected numbers rest on the fixture's starting state: the Top
 * view at 10 mm per pixel, with the view centre at window pixel (799, 544).
 */
#include <cmath>

#include "view/frame.h"
#include "view_fixture.h"

namespace orvex::testing {
namespace {

struct Axes {
    double t[3], u[3], v[3];
};

Axes CurrentAxes() { return {{xt, yt, zt}, {xu, yu, zu}, {xv, yv, zv}}; }

// The dot products of v with t and u need no check of their own, because a v equal to t x u is
// perpendicular to both. The cross product also rejects a mirrored frame, which would pass the
// length and t-u checks. The exact comparisons suit axes made of 0 and 1 or -1; a frame with
// rounded components could need a tolerance.
void ExpectRightHandedUnitFrame(const Axes &a) {
    auto dot = [](const double *p, const double *q) {
        return p[0] * q[0] + p[1] * q[1] + p[2] * q[2];
    };
    EXPECT_DOUBLE_EQ(dot(a.t, a.t), 1);
    EXPECT_DOUBLE_EQ(dot(a.u, a.u), 1);
    EXPECT_DOUBLE_EQ(dot(a.v, a.v), 1);
    EXPECT_EQ(dot(a.t, a.u), 0);
    // t x u = v
    EXPECT_EQ(a.t[1] * a.u[2] - a.t[2] * a.u[1], a.v[0]);
    EXPECT_EQ(a.t[2] * a.u[0] - a.t[0] * a.u[2], a.v[1]);
    EXPECT_EQ(a.t[0] * a.u[1] - a.t[1] * a.u[0], a.v[2]);
}

using DrawingAreaTest = ViewTest;

TEST_F(DrawingAreaTest, GeometryFollowsTheRectangleWithTruncatingHalves) {
    // The centre is the corner plus the truncated half: 10 + 102 = 112 and 20 + 50 = 70. The odd
    // pixel goes to the right (205 - 102 = 103) and, since U grows upward while window y grows
    // downward, to the bottom (50 - 101 = -51).
    SetDrawingArea({10, 20, 215, 121}); // 205 x 101: both halves truncate
    EXPECT_EQ(voxm, 102);
    EXPECT_EQ(voym, 50);
    EXPECT_EQ(voxd, 112);
    EXPECT_EQ(voyd, 70);
    EXPECT_EQ(minT, -102);
    EXPECT_EQ(maxT, 103);
    EXPECT_EQ(minU, -51);
    EXPECT_EQ(maxU, 50);
    EXPECT_EQ(mint, -1020);
    EXPECT_EQ(maxt, 1030);
    EXPECT_EQ(minu, -510);
    EXPECT_EQ(maxu, 500);
}

TEST_F(DrawingAreaTest, MillimetreBoundsTruncateTowardZero) {
    // Assigning the scale leaves the millimetre bounds at their old values until ComputeViewBounds
    // runs.
    mmpsd = 0.2;
    ComputeViewBounds();
    // -619 * 0.2 = -123.8 and 620 * 0.2 = 124; -470 * 0.2 = -94, 469 * 0.2 = 93.8
    EXPECT_EQ(mint, -123);
    EXPECT_EQ(maxt, 124);
    EXPECT_EQ(minu, -94);
    EXPECT_EQ(maxu, 93);
}

TEST_F(DrawingAreaTest, InsideTestsIncludeTheEdges) {
    // At 10 mm per pixel the left limit is -619 * 10 = -6190 and the top one 469 * 10 = 4690. The
    // points half a unit outside must fail, so coordinates cannot be cut to integers before the
    // comparison: -619.5 would become -619 and pass.
    EXPECT_TRUE(InsideViewMm({-6190, 4690, 0}));
    EXPECT_TRUE(InsideViewMm({6200, -4700, 0}));
    EXPECT_FALSE(InsideViewMm({6200.5, 0, 0}));
    EXPECT_FALSE(InsideViewMm({0, -4700.5, 0}));
    EXPECT_TRUE(InsideViewPixels({-619, 469}));
    EXPECT_TRUE(InsideViewPixels({620, -470}));
    EXPECT_FALSE(InsideViewPixels({-619.5, 0}));
    EXPECT_FALSE(InsideViewPixels({0, 469.5}));
}

using ScaleTest = ViewTest;

TEST_F(ScaleTest, StepsWalkTheListAndRecomputeTheBounds) {
    const double coarser[] = {0.2, 0.5, 1, 2, 5, 10, 20, 50, 100};
    mmpsd = 0.2;
    // The walk starts at entry 1 because mmpsd already holds entry 0. The bounds need no separate
    // call here, as the first step recomputes them.
    for (int i = 1; i < 9; ++i) {
        ScaleCoarser();
        EXPECT_EQ(mmpsd, coarser[i]);
        EXPECT_EQ(maxt, static_cast<int32_t>(620 * coarser[i]));
        EXPECT_EQ(minu, static_cast<int32_t>(-470 * coarser[i]));
    }
    for (int i = 7; i >= 0; --i) {
        ScaleFiner();
        EXPECT_EQ(mmpsd, coarser[i]);
        EXPECT_EQ(mint, static_cast<int32_t>(-619 * coarser[i]));
    }
}

TEST_F(ScaleTest, NothingChangesAtTheEnds) {
    mmpsd = 0.2;
    ComputeViewBounds();
    ScaleFiner();
    EXPECT_EQ(mmpsd, 0.2);
    EXPECT_EQ(mint, -123);
    mmpsd = 100;
    // Brings the bounds to the new scale first, so that the check after the refused step expects
    // 620 * 100 = 62000.
    ComputeViewBounds();
    ScaleCoarser();
    EXPECT_EQ(mmpsd, 100);
    EXPECT_EQ(maxt, 62000);
}

using PresetTest = ViewTest;

struct PresetCase {
    int32_t preset;
    Vec3 world; // a world point ...
    Vec3 view;  // ... and where it lies in the preset's frame
};

TEST_F(PresetTest, EachPresetWritesItsWholeFrameAndLabel) {
    // The coordinates 1, 2, 3 differ in size, so a swapped axis or a wrong sign shows up in the
    // result. The last two presets also move the origin: (1, 2, 3) less (100, -100, 100) is (-99,
    // 102, -97), and the Front view's mapping of (x, y, z) to (x, z, -y) turns that into (-99,
    // -97, -102).
    const PresetCase cases[] = {
        {kViewTop, {1, 2, 3}, {1, 2, 3}},
        {kViewBottom, {1, 2, 3}, {-1, 2, -3}},
        {kViewFront, {1, 2, 3}, {1, 3, -2}},
        {kViewBack, {1, 2, 3}, {-1, 3, 2}},
        {kViewRight, {1, 2, 3}, {2, 3, 1}},
        {kViewLeft, {1, 2, 3}, {-2, 3, -1}},
        {kViewMinusMinusPlus, {-100, -100, 100}, {0, 0, 0}},
        {kViewMinusMinusPlus, {0, 0, 0}, {100, -100, -100}},
        {kViewPlusMinusPlus, {100, -100, 100}, {0, 0, 0}},
        {kViewPlusMinusPlus, {1, 2, 3}, {-99, -97, -102}},
    };
    for (const PresetCase &c : cases) {
        SCOPED_TRACE(c.preset);
        // Start from a dragged, moved view so that every component must be written.
        SetViewPreset(kViewRight);
        xs = 7;
        ys = -3;
        zs = 11;
        // With 0.6 left in place the t axis would fail the unit length check, so a preset that
        // skips this component is caught.
        xt = 0.6;
        cv = kViewRandom;
        ASSERT_TRUE(SetViewPreset(c.preset));
        EXPECT_EQ(cv, c.preset);
        ExpectRightHandedUnitFrame(CurrentAxes());
        const Vec3 p = WorldToView(c.world);
        EXPECT_EQ(p.x, c.view.x);
        EXPECT_EQ(p.y, c.view.y);
        EXPECT_EQ(p.z, c.view.z);
    }
}

TEST_F(PresetTest, ValuesThatNameNoPresetChangeNothing) {
    SetViewPreset(kViewFront);
    // The return value alone is not enough: a refused value must also leave the label and axes of
    // the Front view standing.
    for (const int32_t value : {0, -9, 1}) {
        EXPECT_FALSE(SetViewPreset(value));
        EXPECT_EQ(cv, kViewFront);
        EXPECT_EQ(zu, 1);
        EXPECT_EQ(yv, -1);
    }
}

using ProjectionTest = ViewTest;

TEST_F(ProjectionTest, TopViewAtTenMillimetresPerPixel) {
    const Vec3 on = WorldToView({100, 50, 0});
    const ScreenPoint s = ProjectToScreen(on);
    EXPECT_EQ(s.T, 10);
    EXPECT_EQ(s.U, 5);
    EXPECT_EQ(WindowPixel(s, PixelRounding::Truncate), (PixelPoint{809, 539}));
    EXPECT_EQ(RasterCell(s, PixelRounding::Floor), (PixelPoint{629, 464}));
    // In front of the drawing plane: not drawable.
    EXPECT_GT(WorldToView({100, 50, 1}).z, 0);
    // Behind it, parallel projection: the same pixel.
    const Vec3 behind = WorldToView({100, 50, -1});
    EXPECT_LE(behind.z, 0);
    EXPECT_EQ(WindowPixel(ProjectToScreen(behind), PixelRounding::Floor), (PixelPoint{809, 539}));
}

TEST_F(ProjectionTest, PerspectiveHalvesAtAThousandPixelsDeep) {
    prsp = 1;
    for (const double scale : kScales) {
        SCOPED_TRACE(scale);
        mmpsd = scale;
        // Multiplying by the scale keeps the point at 400 pixels across and 1000 pixels deep at
        // each scale, so the expected 200 and -100 do not change. Depth therefore has to be
        // measured in pixels, not millimetres.
        const ScreenPoint far = ProjectToScreen({400 * scale, -200 * scale, -1000 * scale});
        EXPECT_DOUBLE_EQ(far.T, 200);
        EXPECT_DOUBLE_EQ(far.U, -100);
        // The drawing plane keeps its place.
        const ScreenPoint on = ProjectToScreen({400 * scale, -200 * scale, 0});
        EXPECT_DOUBLE_EQ(on.T, 400);
        EXPECT_DOUBLE_EQ(on.U, -200);
    }
}

// An oblique right-handed frame with its origin away from the world's; c is sqrt(1/2).
void UseObliqueFrame(double c) {
    // Unit length holds since c * c = 1/2: t gives 1/2 + 1/2 and u gives 1/4 + 1/4 + 1/2. Their
    // dot product is -c/2 + c/2 = 0, and t x u gives (1/2, -1/2, c), which is v. PlaceOrigin comes
    // last because ts, us and vs depend on the axes; here ts = -(30c - 40c) = 10c.
    xt = c;
    yt = c;
    zt = 0;
    xu = -0.5;
    yu = 0.5;
    zu = c;
    xv = 0.5;
    yv = -0.5;
    zv = c;
    PlaceOrigin(30, -40, 25);
}

TEST_F(ProjectionTest, WorldAndViewConvertBothWaysInAnyFrame) {
    const double c = std::sqrt(0.5);
    UseObliqueFrame(c);
    // The world origin zeroes the axis products and leaves just the stored offsets, hence the
    // exact comparison.
    const Vec3 origin = WorldToView({0, 0, 0});
    EXPECT_EQ(origin.x, ts);
    EXPECT_EQ(origin.y, us);
    EXPECT_EQ(origin.z, vs);
    const Vec3 centre = WorldToView({30, -40, 25});
    EXPECT_NEAR(centre.x, 0, 1e-12);
    EXPECT_NEAR(centre.y, 0, 1e-12);
    EXPECT_NEAR(centre.z, 0, 1e-12);
    const Vec3 p = WorldToView({12.5, 7, -3});
    const Vec3 back = ViewToWorld(p);
    EXPECT_NEAR(back.x, 12.5, 1e-12);
    EXPECT_NEAR(back.y, 7, 1e-12);
    EXPECT_NEAR(back.z, -3, 1e-12);
    // One millimetre along t from the view origin is one millimetre along the t axis.
    const Vec3 step = ViewToWorld({1, 0, 0});
    EXPECT_NEAR(step.x - 30, c, 1e-12);
    EXPECT_NEAR(step.y + 40, c, 1e-12);
    EXPECT_NEAR(step.z - 25, 0, 1e-12);
}

TEST_F(ProjectionTest, DirectionsTurnWithTheAxesAndIgnoreTheOrigin) {
    const double c = std::sqrt(0.5);
    UseObliqueFrame(c);
    // A view direction along t is the t axis itself, whatever the origin.
    const Vec3 t = ViewToWorldDirection({1, 0, 0});
    EXPECT_NEAR(t.x, c, 1e-12);
    EXPECT_NEAR(t.y, c, 1e-12);
    EXPECT_NEAR(t.z, 0, 1e-12);
    const Vec3 a{12.5, 7, -3}, b{-4, 20, 9};
    // The origin cancels when two points are subtracted, so the direction (-16.5, 13, 12) must
    // turn without any offset being added.
    const Vec3 d = WorldToViewDirection(b - a);
    // The view direction between two points is the difference of their view points ...
    const Vec3 between = WorldToView(b) - WorldToView(a);
    EXPECT_NEAR(d.x, between.x, 1e-12);
    EXPECT_NEAR(d.y, between.y, 1e-12);
    EXPECT_NEAR(d.z, between.z, 1e-12);
    // ... keeps its length in the orthonormal frame, and turns back to where it came from.
    EXPECT_NEAR(Norm(d), Norm(b - a), 1e-12);
    const Vec3 back = ViewToWorldDirection(d);
    EXPECT_NEAR(back.x, b.x - a.x, 1e-12);
    EXPECT_NEAR(back.y, b.y - a.y, 1e-12);
    EXPECT_NEAR(back.z, b.z - a.z, 1e-12);
}

TEST_F(ProjectionTest, TruncationAndFloorDifferOnlyOutsideTheWindow) {
    // Inside the drawing area both give the same pixel ...
    const ScreenPoint inside{-2.5, 3.25};
    // Rounding comes after the centre is added: 799 - 2.5 = 796.5 and 544 - 3.25 = 540.75 give
    // (796, 540). Truncating T by itself first would give -2 and so column 797.
    EXPECT_EQ(WindowPixel(inside, PixelRounding::Truncate), (PixelPoint{796, 540}));
    EXPECT_EQ(WindowPixel(inside, PixelRounding::Floor), (PixelPoint{796, 540}));
    EXPECT_EQ(RasterCell(inside, PixelRounding::Truncate), (PixelPoint{616, 465}));
    EXPECT_EQ(RasterCell(inside, PixelRounding::Floor), (PixelPoint{616, 465}));
    // ... but half a pixel beyond the window's left edge they part.
    const ScreenPoint beyond{-799.5, 0};
    // 799 - 799.5 is -0.5, which truncation pulls into column 0 although the point lies outside;
    // floor keeps it out at -1.
    EXPECT_EQ(WindowPixel(beyond, PixelRounding::Truncate).x, 0);
    EXPECT_EQ(WindowPixel(beyond, PixelRounding::Floor).x, -1);
}

using InitViewTest = ViewTest;

TEST_F(InitViewTest, ANewDrawingLooksFromTheTopAtTenMillimetresPerPixel) {
    // Moves the state away from the expected defaults first, so that a value InitView fails to
    // write is noticed.
    SetViewPreset(kViewLeft);
    xs = 5;
    mmpsd = 50;
    prsp = 1;
    cv = kViewRandom;
    Ax = Ay = Az = 0;
    InitView();
    EXPECT_EQ(cv, kViewTop);
    EXPECT_EQ(mmpsd, 10);
    EXPECT_EQ(prsp, 0);
    EXPECT_EQ(xt, 1);
    EXPECT_EQ(yu, 1);
    EXPECT_EQ(zv, 1);
    EXPECT_EQ(xs, 0);
    EXPECT_EQ(ts, 0);
    EXPECT_EQ(maxt, 6200);
    EXPECT_EQ(Ax, 0.3);
    EXPECT_EQ(Ay, -0.3);
    // The squares 0.09 + 0.09 leave 0.82 for a unit length. The square hides the sign, so that is
    // checked separately.
    EXPECT_DOUBLE_EQ(Az * Az, 0.82);
    EXPECT_LT(Az, 0);
    EXPECT_NEAR(Ax * Ax + Ay * Ay + Az * Az, 1, 1e-15);
}

} // namespace
} // namespace orvex::testing
