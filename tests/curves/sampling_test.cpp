// Measuring a line's arc length and sampling chains of lines into the sample series.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "curves/linecurve.h"
#include "curves/sampling.h"
#include "tests/curves/curve_fixture.h"

namespace orvex::testing {
namespace {

using SamplingTest = CurveTest;

class MeasureAtScale : public CurveTest, public ::testing::WithParamInterface<double> {};

// However coarse the view, measuring walks the whole line.
TEST_P(MeasureAtScale, NewLineMeasuresItsLength) {
    mmpsd = GetParam();
    const Linecurve l{NewLine({0, 0, 0}, {30, 0, 0})};
    MeasureLC(l.off);
    EXPECT_NEAR(l.ArcLength(), 30, 1e-9);
    EXPECT_EQ(CheckInvariants(), "");
}

INSTANTIATE_TEST_SUITE_P(Scales, MeasureAtScale, ::testing::Values(0.2, 1.0, 10.0, 100.0));

TEST_F(SamplingTest, HalfCircleMeasuresHalfItsCircumference) {
    const Linecurve l{NewLine({-10, 0, 0}, {10, 0, 0})};
    ShapeLine(l.off, {-10, 20, 0}, {10, 20, 0}, kModeElliptic);
    MeasureLC(l.off);
    EXPECT_NEAR(l.ArcLength(), 10 * std::numbers::pi, 0.01);
}

TEST_F(SamplingTest, MeasuringKeepsALengthAlreadyMeasured) {
    const Linecurve l{NewLine({0, 0, 0}, {30, 0, 0})};
    l.SetArcLength(12.5);
    MeasureLC(l.off);
    EXPECT_EQ(l.ArcLength(), 12.5);
}

// A chain A -> M -> B whose second line is stored from B to M: the series runs on from the
// shared dot M, and each sample's arc length is its distance along the chain.
TEST_F(SamplingTest, ChainOfTwoLinesContinuesFromTheSharedDot) {
    pd6 = NewEndDot({0, 0, 0});
    pd7 = NewEndDot({30, 0, 0});
    pd8 = NewEndDot({30, 40, 0});
    pl6 = NewLineBetween(pd6, pd7);
    pl7 = NewLineBetween(pd8, pd7);
    ASSERT_EQ(CheckInvariants(), "");
    const double spacing = 70.0 / 200;
    StartSeries(1, pd6, spacing);

    SampleLC(pl6);
    EXPECT_EQ(uint32_t{pdtsera}, uint32_t{pd7});
    const int firstLine = seracount;
    SampleLC(pl7);
    EXPECT_EQ(uint32_t{pdtsera}, uint32_t{pd8});

    const int n = seracount;
    EXPECT_EQ(seralast[1], n - 1);
    EXPECT_TRUE(Near(SamplePoint(1, 0), {0, 0, 0}, 0));
    EXPECT_TRUE(Near(SampleSlope(1, 0), {10, 0, 0}, 1e-12)); // P1 - A of the first line
    EXPECT_EQ(seraL[1][0], 0);
    // M ends the first line and starts the second, at the same arc length.
    EXPECT_TRUE(Near(SamplePoint(1, firstLine - 1), {30, 0, 0}, 1e-12));
    EXPECT_TRUE(Near(SamplePoint(1, firstLine), {30, 0, 0}, 1e-12));
    EXPECT_NEAR(seraL[1][firstLine - 1], 30, 1e-9);
    EXPECT_EQ(seraL[1][firstLine], seraL[1][firstLine - 1]);
    EXPECT_TRUE(Near(SamplePoint(1, n - 1), {30, 40, 0}, 1e-12));
    EXPECT_NEAR(seraL[1][n - 1], 70, 1e-9);
    for (int i = 1; i < n; ++i) {
        const double s = seraL[1][i];
        const Vec3 along = s <= 30 ? Vec3{s, 0, 0} : Vec3{30, s - 30, 0};
        EXPECT_TRUE(Near(SamplePoint(1, i), along, 1e-9)) << "sample " << i;
        EXPECT_LE(s - seraL[1][i - 1], spacing + 0.2) << "sample " << i;
        // The second line is walked from M toward B.
        if (i > firstLine) {
            EXPECT_GT(dudrsera[1][i], 0) << "sample " << i;
        }
    }
    EXPECT_NEAR(Linecurve{pl6}.ArcLength(), 30, 1e-9);
    EXPECT_NEAR(Linecurve{pl7}.ArcLength(), 40, 1e-9);
}

TEST_F(SamplingTest, SamplesLieOneSpacingApart) {
    const Linecurve l{NewLine({0, 0, 0}, {30, 0, 0})};
    ShapeLine(l.off, {0, 15, 0}, {25, 20, 0}, kModeCurve);
    StartSeries(0, l.EndA(), 3);
    SampleLC(l.off);
    const int n = seracount;
    ASSERT_GT(n, 3);
    for (int i = 1; i < n - 1; ++i) {
        const double gap = seraL[0][i] - seraL[0][i - 1];
        EXPECT_GE(gap, 3) << "sample " << i;
        EXPECT_LT(gap, 3.3) << "sample " << i;
        // The stored arc length is the length of the curve between the samples.
        EXPECT_LE(Norm(SamplePoint(0, i) - SamplePoint(0, i - 1)), gap + 1e-9);
        EXPECT_GT(Norm(SamplePoint(0, i) - SamplePoint(0, i - 1)), 0.95 * gap);
    }
    EXPECT_NEAR(seraL[0][n - 1], l.ArcLength(), 1e-9);
    EXPECT_TRUE(Near(SamplePoint(0, n - 1), {30, 0, 0}, 1e-12));
}

// The distance of p from the polyline of series n's samples.
double DistanceToSeries(Vec3 p, int n) {
    double nearest = Norm(p - SamplePoint(n, 0));
    for (int k = 1; k < seracount; ++k) {
        const Vec3 a = SamplePoint(n, k - 1), d = SamplePoint(n, k) - a;
        const double along = std::clamp(DotProduct(p - a, d) / DotProduct(d, d), 0.0, 1.0);
        nearest = std::min(nearest, Norm(p - (a + along * d)));
    }
    return nearest;
}

// Walked from its end B, a curve gives the same points in the opposite order.
TEST_F(SamplingTest, WalkFromEndBRetracesTheCurve) {
    const Linecurve l{NewLine({0, 0, 0}, {30, 0, 0})};
    ShapeLine(l.off, {0, 15, 0}, {25, 20, 0}, kModeCurve);
    StartSeries(2, l.EndB(), 1);
    SampleLC(l.off);
    EXPECT_EQ(uint32_t{pdtsera}, l.EndA());
    const int backward = seracount;
    const double length = seraL[2][backward - 1];
    EXPECT_TRUE(Near(SamplePoint(2, 0), {30, 0, 0}, 1e-12));
    EXPECT_TRUE(Near(SamplePoint(2, backward - 1), {0, 0, 0}, 1e-12));
    // It leaves B toward P2.
    EXPECT_TRUE(Near(SampleSlope(2, 0), {25 - 30, 20 - 0, 0}, 1e-12));

    StartSeries(0, l.EndA(), 0);
    l.SetArcLength(0);
    SampleLC(l.off);
    EXPECT_NEAR(length, l.ArcLength(), 1e-3);
    for (int i = 0; i < backward; ++i)
        EXPECT_LT(DistanceToSeries(SamplePoint(2, i), 0), 0.01) << "sample " << i;
}

// A series takes 280 samples; the lines of the chain behind them are still measured and the
// chain is still followed.
TEST_F(SamplingTest, FullSeriesStopsAt280AndTheChainIsStillMeasured) {
    pd6 = NewEndDot({0, 0, 0});
    pd7 = NewEndDot({30, 0, 0});
    pd8 = NewEndDot({30, 40, 0});
    pl6 = NewLineBetween(pd6, pd7);
    pl7 = NewLineBetween(pd7, pd8);
    StartSeries(1, pd6, 0);
    SampleLC(pl6);
    ASSERT_LT(seracount, kSeriesLength);
    SampleLC(pl7);
    EXPECT_EQ(seracount, kSeriesLength);
    EXPECT_EQ(seralast[1], kSeriesLength - 1);
    EXPECT_EQ(tsera[2][0], 0); // the next series is untouched
    EXPECT_EQ(seraL[2][0], 0);
    EXPECT_NEAR(Linecurve{pl7}.ArcLength(), 40, 1e-9);
    EXPECT_EQ(uint32_t{pdtsera}, uint32_t{pd8});
}

// Samples are view points and view derivatives: in the Front view t = x, u = z, v = -y.
TEST_F(SamplingTest, SamplesAreInViewCoordinates) {
    SetViewPreset(kViewFront);
    const Linecurve l{NewLine({0, 5, 0}, {30, 5, 12})};
    StartSeries(3, l.EndA(), 1);
    SampleLC(l.off);
    const int n = seracount;
    EXPECT_TRUE(Near(SamplePoint(3, 0), {0, 0, -5}, 1e-12));
    EXPECT_TRUE(Near(SamplePoint(3, n - 1), {30, 12, -5}, 1e-12));
    EXPECT_TRUE(Near(SampleSlope(3, 0), {10, 4, 0}, 1e-12));
    EXPECT_NEAR(seraL[3][n - 1], std::hypot(30.0, 12.0), 1e-9);
}

// A line of no length (the first moment of line entry) ends its walk at once, but the chain
// still continues from its other end.
TEST_F(SamplingTest, LineOfNoLengthHandsTheChainOn) {
    pd6 = NewEndDot({5, 5, 0});
    pd7 = NewEndDot({5, 5, 0});
    pd8 = NewEndDot({5, 25, 0});
    pl6 = NewLineBetween(pd6, pd7);
    pl7 = NewLineBetween(pd7, pd8);
    StartSeries(0, pd6, 1);
    SampleLC(pl6);
    EXPECT_EQ(seracount, 1);
    EXPECT_EQ(uint32_t{pdtsera}, uint32_t{pd7});
    EXPECT_EQ(Linecurve{pl6}.ArcLength(), 0);
    SampleLC(pl7);
    EXPECT_EQ(uint32_t{pdtsera}, uint32_t{pd8});
    EXPECT_NEAR(seraL[0][seralast[0]], 20, 1e-9);
}

TEST_F(SamplingTest, LineShorterThanAMillimetreIsWalkedToItsEnd) {
    const Linecurve l{NewLine({0, 0, 0}, {0.6, 0, 0})};
    StartSeries(0, l.EndA(), 0.1);
    SampleLC(l.off);
    EXPECT_NEAR(l.ArcLength(), 0.6, 1e-12);
    EXPECT_TRUE(Near(SamplePoint(0, seralast[0]), {0.6, 0, 0}, 1e-12));
}

} // namespace
} // namespace orvex::testing
