// Surface curves: the check of their quadrilateral, and the walk that lifts the base curve
// onto the adjustable surface for measuring, sampling and drawing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "curves/linecurve.h"
#include "curves/sampling.h"
#include "curves/surface_curve.h"
#include "tests/curves/curve_fixture.h"
#include "view/linedraw.h"

namespace orvex::testing {
namespace {

using SurfaceCurveTest = CurveTest;

struct QuadCase {
    const char *name;
    Vec3 s1, s2;    // P1, P2 over A = (0, 0, 0), B = (30, 0, 0)
    int8_t waiting; // 5 or 6
    int32_t drawMode;
    bool convex;
};

class ValidityCheck : public CurveTest, public ::testing::WithParamInterface<QuadCase> {};

// Whatever DrawLC is asked to do, a waiting surface curve is checked first: over a convex
// quadrilateral it becomes a surface curve again; otherwise it beeps and falls back to a plain
// curve of its kind, its dots derived again.
TEST_P(ValidityCheck, KeepsConvexQuadrilateralsAndDropsTheOthers) {
    const QuadCase c = GetParam();
    const Linecurve l{NewLine({0, 0, 0}, {30, 0, 0})};
    ShapeLine(l.off, c.s1, c.s2, c.waiting);
    SetDotPoint(l.SurfacePoint(2), {14, 25, 6}); // D5, dragged off the top chord
    StartSeries(0, l.EndA(), 1);

    DrawLC(l.off, unused, c.drawMode);

    const int8_t kindOffset = c.waiting == kModeSurfaceOverEllipticPending ? 1 : 0;
    if (c.convex) {
        EXPECT_EQ(host.BeepCount(), 0);
        EXPECT_EQ(l.Mode(), kModeSurfaceOverCurve + kindOffset);
        EXPECT_TRUE(Near(DotPoint(l.SurfacePoint(2)), {14, 25, 6}, 0));
    } else {
        EXPECT_EQ(host.BeepCount(), 1);
        EXPECT_EQ(l.Mode(), kModeCurve + kindOffset);
        EXPECT_TRUE(Near(DotPoint(l.SurfacePoint(2)), c.s1 + (c.s2 - c.s1) / 3, 1e-12));
    }
    EXPECT_EQ(CheckInvariants(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Quadrilaterals, ValidityCheck,
    ::testing::Values(QuadCase{"Rectangle", {0, 20, 0}, {30, 20, 0}, 5, 3, true},
                      QuadCase{"RectangleElliptic", {0, 20, 0}, {30, 20, 0}, 6, 1, true},
                      QuadCase{"SkewInSpace", {2, 18, 5}, {26, 22, -4}, 5, 2, true},
                      QuadCase{"Crossed", {30, 20, 0}, {0, 20, 0}, 5, 3, false},
                      QuadCase{"CrossedElliptic", {30, 20, 0}, {0, 20, 0}, 6, 2, false},
                      QuadCase{"P2AcrossAP1", {0, 20, 0}, {-10, 20, 0}, 5, 1, false},
                      QuadCase{"P1AcrossBP2", {40, 20, 0}, {30, 20, 0}, 5, 3, false}),
    [](const ::testing::TestParamInfo<QuadCase> &quad) { return std::string(quad.param.name); });

TEST(SurfaceQuad, ConvexityDoesNotDependOnTheOrientationInSpace) {
    const Vec3 a{0, 0, 0}, s1{0, 0, 20}, s2{30, 0, 20}, b{30, 0, 0};
    EXPECT_TRUE(SurfaceQuadIsConvex(a, s1, s2, b));
    EXPECT_FALSE(SurfaceQuadIsConvex(a, s2, s1, b));
    EXPECT_TRUE(SurfaceQuadIsConvex(b, s2, s1, a));
}

// A surface curve over the quadrilateral A = (0,0,0), P1 = (0,20,0), P2 = (30,20,0),
// B = (30,0,0) in a chosen plane: `frame` maps the quadrilateral's x and y into space.
struct Frame {
    const char *name = "XyPlane";
    Vec3 x{1, 0, 0}, y{0, 1, 0};
    Vec3 operator()(double px, double py, double pz = 0) const {
        return px * x + py * y + pz * Cross(x, y);
    }
};

uint32_t NewSurfaceCurve(const Frame &f, int8_t state) {
    const uint32_t line = NewLine(f(0, 0), f(30, 0));
    ShapeLine(line, f(0, 20), f(30, 20), state);
    return line;
}

// The base curve of that line as a dense polyline (its own blend, without the lift).
std::vector<Vec3> BaseCurve(uint32_t line) {
    CurveShape c = LineShape(Linecurve{line});
    c.elliptic = Linecurve{line}.Mode() == kModeSurfaceOverElliptic;
    std::vector<Vec3> points;
    for (int i = 0; i <= 2000; ++i)
        points.push_back(EvaluateCurve(c, i / 2000.0).x);
    return points;
}

double DistanceToPolyline(Vec3 p, const std::vector<Vec3> &points) {
    double nearest = 1e300;
    for (size_t k = 1; k < points.size(); ++k) {
        const Vec3 a = points[k - 1], d = points[k] - a;
        const double along = std::clamp(DotProduct(p - a, d) / DotProduct(d, d), 0.0, 1.0);
        nearest = std::min(nearest, Norm(p - (a + along * d)));
    }
    return nearest;
}

double PlainLength(uint32_t line) {
    const Linecurve l{line};
    const int8_t mode = l.Mode();
    l.SetMode(static_cast<int8_t>(mode - 2));
    l.SetArcLength(0);
    Bitmap unused;
    MeasureLC(line);
    const double length = l.ArcLength();
    l.SetMode(mode);
    l.SetArcLength(0);
    return length;
}

class FlatSurfaceCurve : public CurveTest,
                         public ::testing::WithParamInterface<std::tuple<Frame, int8_t>> {};

// Over a flat quadrilateral with straight sides the adjustable surface is the plane itself and
// the lifted curve is the base curve, in whatever plane, even one standing edge-on to the x-y
// plane, where the walk's x-y systems are singular.
TEST_P(FlatSurfaceCurve, FollowsItsBaseCurve) {
    const auto [frame, state] = GetParam();
    const uint32_t line = NewSurfaceCurve(frame, state);
    const std::vector<Vec3> base = BaseCurve(line);
    const double plain = PlainLength(line);

    StartSeries(0, Linecurve{line}.EndA(), 0.2);
    SampleLC(line);

    const Linecurve l{line};
    EXPECT_EQ(l.Mode(), state);
    EXPECT_NEAR(l.ArcLength(), plain, 0.01 * plain);
    const int n = seracount;
    ASSERT_GT(n, 50);
    EXPECT_TRUE(Near(SamplePoint(0, 0), frame(0, 0), 1e-12));
    EXPECT_TRUE(Near(SamplePoint(0, n - 1), frame(30, 0), 1e-12));
    EXPECT_NEAR(seraL[0][n - 1], l.ArcLength(), 1e-9);
    for (int i = 0; i < n; ++i) {
        EXPECT_LT(DistanceToPolyline(SamplePoint(0, i), base), 0.1) << "sample " << i;
        EXPECT_GE(seraL[0][i], i > 0 ? seraL[0][i - 1] : 0) << "sample " << i;
    }
    // The sides are counted in millimetres: 20, 30, 20, 30.
    const double sides[4] = {20, 30, 20, 30};
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(l.SideSamples(k), sides[k], 1) << "side " << k;
    EXPECT_EQ(uint32_t{pdtsera}, l.EndB());
}

INSTANTIATE_TEST_SUITE_P(
    Planes, FlatSurfaceCurve,
    ::testing::Combine(::testing::Values(Frame{}, Frame{"XzPlane", {1, 0, 0}, {0, 0, 1}},
                                         Frame{"YzPlane", {0, 0.6, 0.8}, {0, -0.8, 0.6}},
                                         Frame{"Tilted", {0.8, 0, 0.6}, {0, 1, 0}}),
                       ::testing::Values(kModeSurfaceOverCurve, kModeSurfaceOverElliptic)),
    [](const ::testing::TestParamInfo<std::tuple<Frame, int8_t>> &plane) {
        return std::string(std::get<0>(plane.param).name) +
               (std::get<1>(plane.param) == kModeSurfaceOverCurve ? "Curve" : "Elliptic");
    });

// The chord side A-B raised in its middle (D9 and D10 at height 8): at the top of the arch,
// x = 15, y = 10, the surface stands at half the side's height of 4.
TEST_F(SurfaceCurveTest, CurveIsLiftedOntoARaisedSide) {
    const Linecurve l{NewSurfaceCurve({}, kModeSurfaceOverCurve)};
    SetDotPoint(l.SurfacePoint(6), {10, 0, 8});
    SetDotPoint(l.SurfacePoint(7), {20, 0, 8});
    for (const uint32_t start : {l.EndA(), l.EndB()}) {
        StartSeries(0, start, 0.1);
        SampleLC(l.off);
        int top = 0;
        for (int i = 0; i < seracount; ++i)
            if (std::fabs(tsera[0][i] - 15) < std::fabs(tsera[0][top] - 15))
                top = i;
        EXPECT_NEAR(tsera[0][top], 15, 0.3);
        EXPECT_NEAR(usera[0][top], 10, 0.3);
        EXPECT_NEAR(vsera[0][top], 2, 0.15);
        const uint32_t end = start == l.EndA() ? l.EndB() : l.EndA();
        EXPECT_TRUE(Near(SamplePoint(0, seracount - 1), DotPoint(end), 0));
    }
}

// Walked from B the walk takes side 2 for its side 0: the counts still land on the line's own
// sides.
TEST_F(SurfaceCurveTest, WalkFromEndBCountsTheLinesOwnSides) {
    const Linecurve l{NewLine({0, 0, 0}, {30, 0, 0})};
    ShapeLine(l.off, {0, 20, 0}, {30, 10, 0}, kModeSurfaceOverCurve);
    StartSeries(0, l.EndA(), 1);
    SampleLC(l.off);
    double forward[4];
    for (int k = 0; k < 4; ++k)
        forward[k] = l.SideSamples(k);
    EXPECT_NEAR(forward[0], 20, 1);
    EXPECT_NEAR(forward[2], 10, 1);
    l.SetSideSamples(0, 0);
    l.SetSideSamples(2, 0);
    StartSeries(0, l.EndB(), 1);
    SampleLC(l.off);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(l.SideSamples(k), forward[k]) << "side " << k;
}

// All four points on one line: the surface has no plane and its derivatives are parallel.
// The walk still runs along the chord to B and measures it.
TEST_F(SurfaceCurveTest, DegenerateSurfaceStillGivesAFiniteCurve) {
    const Linecurve l{NewLine({0, 0, 0}, {30, 0, 0})};
    l.SetMode(kModeSurfaceOverCurvePending);
    StartSeries(0, l.EndA(), 0.5);
    SampleLC(l.off);
    EXPECT_EQ(host.BeepCount(), 0);
    EXPECT_EQ(l.Mode(), kModeSurfaceOverCurve);
    EXPECT_NEAR(l.ArcLength(), 30, 1);
    for (int i = 0; i < seracount; ++i) {
        EXPECT_TRUE(std::isfinite(tsera[0][i]));
        EXPECT_NEAR(usera[0][i], 0, 1e-9);
        EXPECT_NEAR(vsera[0][i], 0, 1e-9);
    }
    EXPECT_TRUE(Near(SamplePoint(0, seracount - 1), {30, 0, 0}, 0));
}

// A surface curve tens of metres across is walked in steps as much longer as it is larger than a
// metre: as few as a metre's, along the same shape scaled up, to its end B.
TEST_F(SurfaceCurveTest, WalkOfACurveMetresAcrossTakesAsManyStepsAsOneOfAMetre) {
    const auto arched = [](double k) {
        const Linecurve l{NewLine({0, 0, 0}, {30 * k, 0, 0})};
        ShapeLine(l.off, {0, 20 * k, 0}, {30 * k, 20 * k, 0}, kModeSurfaceOverCurve);
        SetDotPoint(l.SurfacePoint(6), {10 * k, 0, 8 * k});
        SetDotPoint(l.SurfacePoint(7), {20 * k, 0, 8 * k});
        return l;
    };
    const auto walked = [](const Linecurve &l) {
        SurfaceCurveWalk walk(SurfaceCurveShapeOf(l, false), false);
        std::vector<Vec3> points;
        while (walk.Next())
            points.push_back(walk.Point());
        EXPECT_TRUE(walk.Completed());
        return points;
    };
    const std::vector<Vec3> metre = walked(arched(10));
    const std::vector<Vec3> large = walked(arched(1000));
    EXPECT_TRUE(Near(large.back(), {30000, 0, 0}, 0));
    EXPECT_LT(large.size(), 2 * metre.size());
    for (size_t i = 0; i < large.size(); ++i)
        EXPECT_LT(DistanceToPolyline(large[i] / 100, metre), 1) << "point " << i;
    EXPECT_EQ(CheckInvariants(), "");
}

// A surface curve running 2500 km into the depth, seen in the Top view almost end-on: its sides
// are counted to within a step of their lengths, and the drawing walk steps a pixel of the screen
// rather than of space, to the far end.
TEST_F(SurfaceCurveTest, CurveFarIntoTheDepthIsCountedAndDrawnInWhatItShows) {
    const Vec3 far = {2000, 0, -2.5e9};
    const Linecurve l{NewLine({0, 0, 0}, far)};
    ShapeLine(l.off, {0, 2000, -1e9}, {2000, 2000, -1.5e9}, kModeSurfaceOverCurve);
    const SurfaceCurveShape shape = SurfaceCurveShapeOf(l, false);
    EXPECT_NEAR(MeasureSide(shape.side[3]), Norm(far), 1e-3 * Norm(far));
    SurfaceCurveWalk walk(shape, true);
    int32_t steps = 0;
    while (walk.Next() && steps < 1'000'000)
        ++steps;
    EXPECT_TRUE(walk.Completed());
    EXPECT_LT(steps, 100'000);
    EXPECT_EQ(CheckInvariants(), "");
}

// While drawing the walk steps about a pixel (half a pixel near the ends) and ends on B.
TEST_F(SurfaceCurveTest, DrawingWalkStepsAPixel) {
    for (const double scale : {0.5, 1.0, 2.0}) {
        mmpsd = scale;
        const Linecurve l{NewSurfaceCurve({}, kModeSurfaceOverCurve)};
        SurfaceCurveWalk walk(SurfaceCurveShapeOf(l, false), true);
        std::vector<Vec3> points;
        while (walk.Next())
            points.push_back(walk.Point());
        ASSERT_TRUE(walk.Completed());
        EXPECT_TRUE(Near(points.front(), {0, 0, 0}, 0));
        EXPECT_TRUE(Near(points.back(), {30, 0, 0}, 0));
        const double length = PlainLength(l.off);
        EXPECT_GT(points.size(), length / scale);
        EXPECT_LT(points.size(), 2.5 * length / scale);
        for (size_t i = 1; i + 1 < points.size(); ++i)
            EXPECT_LT(Norm(points[i] - points[i - 1]), 1.1 * scale) << "point " << i;
    }
}

} // namespace
} // namespace orvex::testing
