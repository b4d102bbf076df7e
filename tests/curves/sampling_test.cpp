// Measuring a line's arc length and sampling chains of lines into the sample series.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "curves/linecurve.h"
#include "curves/sampling.h"
#include "curves/surface_curve.h"
#include "state/frame.h"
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

// ---- Chains sampled as the straightforward walk of each line gives them, bit for bit --------

// A sample as its seven stored numbers' bits: point, derivative, arc length.
using SampleBits = std::array<uint64_t, 7>;

SampleBits BitsOf(Vec3 x, Vec3 dx, double L) {
    return {std::bit_cast<uint64_t>(x.x),  std::bit_cast<uint64_t>(x.y),
            std::bit_cast<uint64_t>(x.z),  std::bit_cast<uint64_t>(dx.x),
            std::bit_cast<uint64_t>(dx.y), std::bit_cast<uint64_t>(dx.z),
            std::bit_cast<uint64_t>(L)};
}

// What sampling a chain leaves: the series, and of every line its arc length and its four side
// samples, all as bits.
struct ChainOutcome {
    std::vector<SampleBits> samples;
    std::vector<uint64_t> lengths;
    std::vector<std::array<uint64_t, 4>> sides;
    uint32_t end = 0;
};

// The walks of one line the straightforward way, each line walked point by point as it is
// sampled: a plain curve stepping by a 200th of its size in view coordinates, a surface curve
// by its walk in space.
class ReferenceChain {
  public:
    ReferenceChain(double spacing) : spacing_(spacing) {}

    // Measuring: the walk from A, its length kept if there is none yet.
    void Measure(const Linecurve &line, uint64_t &length, std::array<uint64_t, 4> &sides) {
        Walk(line, false, false, length, sides);
    }
    void Sample(const Linecurve &line, bool fromB, uint64_t &length,
                std::array<uint64_t, 4> &sides) {
        Walk(line, fromB, true, length, sides);
    }
    const std::vector<SampleBits> &Samples() const { return samples_; }

  private:
    void Store(Vec3 x, Vec3 dx, double since) {
        if (samples_.size() >= kSeriesLength)
            return;
        last_ += since;
        samples_.push_back(BitsOf(x, dx, last_));
    }
    void Walk(const Linecurve &line, bool fromB, bool sampling, uint64_t &length,
              std::array<uint64_t, 4> &sides) {
        const int8_t mode = line.Mode();
        if (mode == kModeSurfaceOverCurve || mode == kModeSurfaceOverElliptic)
            WalkSurface(line, fromB, sampling, length, sides);
        else
            WalkPlain(line, fromB, sampling, length);
    }
    void WalkPlain(const Linecurve &line, bool fromB, bool sampling, uint64_t &length) {
        const CurveShape world = fromB ? LineShape(line).Reversed() : LineShape(line);
        const CurveShape c{WorldToView(world.a),
                           WorldToView(world.p1),
                           WorldToView(world.p2),
                           WorldToView(world.b),
                           world.e,
                           world.elliptic};
        const double maxadim = std::max(Maxadim(c), 1.0);
        const double stepLimit = std::max(50 * maxadim / mmpsd, 50.0 * 200);
        double r = 0, walked = 0, since = 0, previousSpeed = 0, steps = 0;
        CurvePoint at = EvaluateCurve(c, 0);
        if (sampling)
            Store(at.x, at.dx, 0);
        while (r < 1 && steps < stepLimit) {
            const double speed = Norm(at.dx);
            if (!(speed > 0))
                break;
            const double divisor =
                previousSpeed > 0 && speed > 1.5 * previousSpeed ? 2 * speed : speed;
            previousSpeed = speed;
            r = std::min(r + maxadim / (200 * divisor), 1.0);
            const CurvePoint next = EvaluateCurve(c, r);
            const double step = Norm(next.x - at.x);
            walked += step;
            since += step;
            at = next;
            ++steps;
            if (sampling && (r == 1 || since >= spacing_)) {
                Store(at.x, at.dx, since);
                since = 0;
            }
        }
        if (r == 1 && length == 0)
            length = std::bit_cast<uint64_t>(walked);
    }
    void WalkSurface(const Linecurve &line, bool fromB, bool sampling, uint64_t &length,
                     std::array<uint64_t, 4> &sides) {
        SurfaceCurveWalk walk(SurfaceCurveShapeOf(line, fromB), false);
        for (int side = 0; side < 4; ++side)
            sides[LineSideOfWalk(side, fromB)] = std::bit_cast<uint64_t>(walk.SideLength(side));
        double walked = 0, since = 0;
        bool first = true;
        Vec3 previous;
        while (walk.Next()) {
            const Vec3 p = walk.Point();
            if (!first) {
                walked += Norm(p - previous);
                since += Norm(p - previous);
            }
            previous = p;
            if (sampling && (first || walk.Completed() || since >= spacing_)) {
                Store(WorldToView(p), WorldToViewDirection(walk.Derivative()), since);
                since = 0;
            }
            first = false;
        }
        if (length == 0)
            length = std::bit_cast<uint64_t>(walked);
    }

    double spacing_;
    double last_ = 0;
    std::vector<SampleBits> samples_;
};

struct ChainLine {
    int8_t mode;
    bool reversed; // stored from the chain's far side back toward its start
};

struct ChainCase {
    const char *name;
    std::vector<Vec3> points; // the chain's joints in order
    bool closed;              // the last line runs back to the first point
    std::vector<ChainLine> lines;
};

// What happens between measuring the lines and sampling the chain.
enum class Between { Nothing, NotMeasured, ViewTurned, DotMoved, SampledTwice };

struct ChainSampling {
    ChainCase chain;
    Between between;
    bool everyStep; // spacing 0 rather than a 200th of the chain
};

void PrintTo(const ChainSampling &s, std::ostream *os) { *os << s.chain.name; }

class ChainSamplesAsWalked : public CurveTest, public ::testing::WithParamInterface<ChainSampling> {
  protected:
    // The chain's lines, shaped: a curve bulges off its chord and out of the plane, a surface
    // curve spans a rectangle on its chord with the far side of its surface raised.
    void Build(const ChainCase &c) {
        ASSERT_LE(c.points.size(), std::size(dots_));
        for (size_t i = 0; i < c.points.size(); ++i)
            dots_[i] = NewEndDot(c.points[i]);
        const size_t n = c.lines.size();
        for (size_t i = 0; i < n; ++i) {
            const uint32_t from = dots_[i], to = dots_[c.closed && i + 1 == n ? 0 : i + 1];
            const bool reversed = c.lines[i].reversed;
            lines_[i] = reversed ? NewLineBetween(to, from) : NewLineBetween(from, to);
            const uint32_t line = lines_[i];
            ASSERT_NE(line, 0u);
            const Linecurve l{line};
            const Vec3 a = DotPoint(l.EndA()), b = DotPoint(l.EndB());
            const Vec3 across = Unit(Vec3{a.y - b.y, b.x - a.x, 0});
            const int8_t mode = c.lines[i].mode;
            if (mode == kModeSurfaceOverCurve || mode == kModeSurfaceOverElliptic) {
                ShapeLine(line, a + 20 * across, b + 20 * across, mode);
                SetDotPoint(l.SurfacePoint(6), a + (b - a) / 3 + Vec3{0, 0, 12});
                SetDotPoint(l.SurfacePoint(7), a + 2 * (b - a) / 3 + Vec3{0, 0, 12});
            } else {
                const Vec3 bulge = mode == kModeStraight ? Vec3{} : 9 * across + Vec3{0, 0, 4};
                ShapeLine(line, a + (b - a) / 3 + bulge, a + 2 * (b - a) / 3 + bulge, mode);
            }
        }
    }
    bool FromB(size_t i) const { return GetParam().chain.lines[i].reversed; }

    // Listing a line in its end dots moves what follows them in the arena.
    Handle dots_[6], lines_[5];
};

// However the walks are shared between measuring and sampling, the chain's samples, the lines'
// arc lengths and side samples are those of each line walked afresh, bit for bit, also when the
// view or a line changed after measuring.
TEST_P(ChainSamplesAsWalked, SamplesAndLengthsAreThoseOfAFreshWalk) {
    const ChainSampling &param = GetParam();
    Build(param.chain);
    const size_t n = param.chain.lines.size();
    ChainOutcome expected, sampled;
    expected.lengths.assign(n, 0);
    expected.sides.assign(n, {});
    for (size_t i = 0; i < n; ++i)
        Linecurve{lines_[i]}.SetArcLength(0);

    // The measure, as surface geometry takes it, and its reference.
    double length = 0;
    if (param.between != Between::NotMeasured) {
        ReferenceChain measure(0);
        for (size_t i = 0; i < n; ++i) {
            MeasureLC(lines_[i]);
            measure.Measure(Linecurve{lines_[i]}, expected.lengths[i], expected.sides[i]);
            length += Linecurve{lines_[i]}.ArcLength();
        }
    } else {
        length = 200;
    }
    if (param.between == Between::ViewTurned)
        SetViewPreset(kViewMinusMinusPlus);
    if (param.between == Between::DotMoved) {
        const Linecurve first{lines_[0]};
        SetDotPoint(first.SectionA(), DotPoint(first.SectionA()) + Vec3{3, -7, 11});
    }
    if (param.between == Between::SampledTwice) {
        StartSeries(2, dots_[0], length / 200);
        for (size_t i = 0; i < n; ++i)
            SampleLC(lines_[i]);
    }

    const double spacing = param.everyStep ? 0 : length / 200;
    ReferenceChain reference(spacing);
    for (size_t i = 0; i < n; ++i)
        reference.Sample(Linecurve{lines_[i]}, FromB(i), expected.lengths[i], expected.sides[i]);
    expected.samples = reference.Samples();
    expected.end = dots_[param.chain.closed ? 0 : n];

    StartSeries(1, dots_[0], spacing);
    for (size_t i = 0; i < n; ++i)
        SampleLC(lines_[i]);
    for (int i = 0; i < seracount; ++i)
        sampled.samples.push_back(BitsOf(SamplePoint(1, i), SampleSlope(1, i), seraL[1][i]));
    for (size_t i = 0; i < n; ++i) {
        const Linecurve l{lines_[i]};
        sampled.lengths.push_back(std::bit_cast<uint64_t>(l.ArcLength()));
        std::array<uint64_t, 4> sides{};
        for (int k = 0; k < 4; ++k)
            sides[k] = std::bit_cast<uint64_t>(l.SideSamples(k));
        sampled.sides.push_back(sides);
    }
    sampled.end = pdtsera;

    EXPECT_EQ(seralast[1], seracount - 1);
    EXPECT_GT(seracount, static_cast<int>(n));
    EXPECT_EQ(sampled.samples, expected.samples);
    EXPECT_EQ(sampled.lengths, expected.lengths);
    EXPECT_EQ(sampled.sides, expected.sides);
    EXPECT_EQ(sampled.end, expected.end);
    EXPECT_EQ(CheckInvariants(), "");
}

const ChainCase kChains[] = {
    {"OneStraightLine", {{0, 0, 0}, {30, 0, 0}}, false, {{kModeStraight, false}}},
    {"OneCurveFromB", {{0, 0, 0}, {50, 20, 0}}, false, {{kModeCurve, true}}},
    {"OneEllipticLine", {{0, 0, 0}, {-20, 35, 5}}, false, {{kModeElliptic, false}}},
    {"OneSurfaceCurve", {{0, 0, 0}, {60, 0, 0}}, false, {{kModeSurfaceOverCurve, false}}},
    {"OpenChainOfFive",
     {{0, 0, 0}, {40, 10, 0}, {80, 0, 0}, {120, 10, 0}, {160, 0, 0}, {200, 10, 0}},
     false,
     {{kModeCurve, false},
      {kModeCurve, true},
      {kModeStraight, false},
      {kModeElliptic, true},
      {kModeCurve, false}}},
    {"ClosedSquare",
     {{0, 0, 0}, {40, 0, 0}, {40, 40, 0}, {0, 40, 0}},
     true,
     {{kModeStraight, false}, {kModeCurve, true}, {kModeElliptic, false}, {kModeCurve, true}}},
    {"SurfaceCurvesBothWays",
     {{0, 0, 0}, {30, 0, 0}, {90, 0, 0}, {150, 0, 0}},
     false,
     {{kModeCurve, false}, {kModeSurfaceOverCurve, false}, {kModeSurfaceOverElliptic, true}}},
};

std::vector<ChainSampling> AllChainSamplings() {
    std::vector<ChainSampling> all;
    for (const ChainCase &chain : kChains)
        for (const Between between : {Between::Nothing, Between::NotMeasured, Between::ViewTurned,
                                      Between::DotMoved, Between::SampledTwice})
            for (const bool everyStep : {false, true})
                all.push_back({chain, between, everyStep});
    return all;
}

std::string ChainSamplingName(const ::testing::TestParamInfo<ChainSampling> &info) {
    static const char *const kBetween[] = {"Measured", "NotMeasured", "ViewTurned", "DotMoved",
                                           "SampledTwice"};
    return std::string(info.param.chain.name) + kBetween[static_cast<int>(info.param.between)] +
           (info.param.everyStep ? "EveryStep" : "");
}

INSTANTIATE_TEST_SUITE_P(Chains, ChainSamplesAsWalked, ::testing::ValuesIn(AllChainSamplings()),
                         ChainSamplingName);

// More lines measured than walks are kept before any is sampled, then each sampled on its own,
// from either end: the walks kept give way to newer ones, and every line is sampled as its
// fresh walk gives it.
TEST_F(SamplingTest, MoreLinesMeasuredThanWalksKeptAreSampledAsWalked) {
    constexpr int kLines = 40;
    std::vector<uint32_t> lines;
    for (int i = 0; i < kLines; ++i) {
        const Vec3 a{0, 3.0 * i, 0}, b{20.0 + i, 3.0 * i + 5, 2};
        const uint32_t line = NewLine(a, b);
        ShapeLine(line, a + Vec3{4, 6, 1}, b + Vec3{-3, 4, 0},
                  i % 3 == 0 ? kModeElliptic : kModeCurve);
        lines.push_back(line);
    }
    std::vector<uint64_t> lengths(kLines, 0);
    std::array<uint64_t, 4> sides{};
    ReferenceChain measure(0);
    for (int i = 0; i < kLines; ++i) {
        MeasureLC(lines[i]);
        measure.Measure(Linecurve{lines[i]}, lengths[i], sides);
        EXPECT_EQ(std::bit_cast<uint64_t>(Linecurve{lines[i]}.ArcLength()), lengths[i]);
    }
    for (int i = 0; i < kLines; ++i) {
        const Linecurve l{lines[i]};
        const bool fromB = i % 4 == 1;
        ReferenceChain reference(0.5);
        reference.Sample(l, fromB, lengths[i], sides);
        StartSeries(0, fromB ? l.EndB() : l.EndA(), 0.5);
        SampleLC(lines[i]);
        std::vector<SampleBits> sampled;
        for (int k = 0; k < seracount; ++k)
            sampled.push_back(BitsOf(SamplePoint(0, k), SampleSlope(0, k), seraL[0][k]));
        EXPECT_EQ(sampled, reference.Samples()) << "line " << i;
    }
    EXPECT_EQ(CheckInvariants(), "");
}

// Lines measured and sampled again and again, from either end, alone and as a chain, at
// spacings finer and coarser than a walk's steps, while their dots move (some by the least step
// a double takes), their states and green parameters change, the view turns, the scale changes
// and other lines push their walks out: every length, side sample and sample is what a fresh
// walk gives, bit for bit.
TEST_F(SamplingTest, RandomMeasuringAndSamplingMatchesFreshWalks) {
    std::mt19937 random(20270104);
    const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const auto within = [&](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(random);
    };
    constexpr int kLines = 6;
    constexpr int8_t kModes[] = {kModeStraight, kModeCurve, kModeElliptic, kModeSurfaceOverCurve,
                                 kModeSurfaceOverElliptic};
    Handle dots[kLines + 1], lines[kLines];
    // The last line is a long surface curve, whose walk has more points than are kept.
    for (int i = 0; i <= kLines; ++i)
        dots[i] = NewEndDot({i < kLines ? 35.0 * i : 500.0, within(-10, 10), within(-5, 5)});
    for (int i = 0; i < kLines; ++i) {
        // Every other line is stored from the chain's far side back toward its start.
        lines[i] = i % 2 == 0 ? NewLineBetween(dots[i], dots[i + 1])
                              : NewLineBetween(dots[i + 1], dots[i]);
        ASSERT_NE(lines[i], 0u);
    }
    const auto reshape = [&](int i) {
        const Linecurve l{lines[i]};
        const Vec3 a = DotPoint(l.EndA()), b = DotPoint(l.EndB());
        const Vec3 bulge{within(-15, 15), within(-15, 15), within(-8, 8)};
        const int8_t mode =
            i + 1 < kLines ? kModes[below(std::size(kModes))] : kModes[3 + below(2)];
        ShapeLine(lines[i], a + (b - a) / 3 + bulge, a + 2 * (b - a) / 3 + bulge, mode);
        if (mode == kModeSurfaceOverCurve || mode == kModeSurfaceOverElliptic) {
            SetDotPoint(l.SurfacePoint(6), a + (b - a) / 3 + Vec3{0, 0, within(5, 15)});
            SetDotPoint(l.SurfacePoint(7), a + 2 * (b - a) / 3 + Vec3{0, 0, within(5, 15)});
        }
    };
    for (int i = 0; i < kLines; ++i)
        reshape(i);
    // Lines of their own, whose walks push those of the chain out.
    std::vector<uint32_t> others;
    for (int i = 0; i < 40; ++i) {
        const Vec3 a{0, 100 + 3.0 * i, 0}, b{25.0 + i, 105 + 3.0 * i, 2};
        others.push_back(NewLine(a, b));
        ShapeLine(others.back(), a + Vec3{4, 6, 1}, b + Vec3{-3, 4, 0}, kModeCurve);
    }

    const double spacings[] = {0, 0.01, 0.2, 1.5, 9, 1e9};
    const double scales[] = {10, 10.5, 0.5, 0.01};
    const auto lengthBits = [](const Linecurve &l) {
        return std::bit_cast<uint64_t>(l.ArcLength());
    };
    const auto sideBits = [](const Linecurve &l) {
        std::array<uint64_t, 4> sides{};
        for (int k = 0; k < 4; ++k)
            sides[k] = std::bit_cast<uint64_t>(l.SideSamples(k));
        return sides;
    };
    // Samples lines [first, first + count) of the chain from `start` into series 1 and checks
    // all against the fresh walks.
    const auto sampleAndCheck = [&](int first, int count, uint32_t start, int step) {
        const double spacing = spacings[below(std::size(spacings))];
        ReferenceChain reference(spacing);
        std::vector<uint64_t> lengths;
        std::vector<std::array<uint64_t, 4>> sides;
        uint32_t at = start;
        for (int i = first; i < first + count; ++i) {
            const Linecurve l{lines[i]};
            const bool fromB = at == l.EndB();
            lengths.push_back(lengthBits(l));
            sides.push_back(sideBits(l));
            reference.Sample(l, fromB, lengths.back(), sides.back());
            at = fromB ? l.EndA() : l.EndB();
        }
        StartSeries(1, start, spacing);
        for (int i = first; i < first + count; ++i)
            SampleLC(lines[i]);
        std::vector<SampleBits> sampled;
        for (int k = 0; k < seracount; ++k)
            sampled.push_back(BitsOf(SamplePoint(1, k), SampleSlope(1, k), seraL[1][k]));
        EXPECT_EQ(sampled, reference.Samples()) << "step " << step << " spacing " << spacing;
        EXPECT_EQ(seralast[1], seracount - 1) << "step " << step;
        EXPECT_EQ(static_cast<uint32_t>(pdtsera), at) << "step " << step;
        for (int i = first; i < first + count; ++i) {
            const Linecurve l{lines[i]};
            EXPECT_EQ(lengthBits(l), lengths[i - first]) << "step " << step << " line " << i;
            EXPECT_EQ(sideBits(l), sides[i - first]) << "step " << step << " line " << i;
        }
    };

    for (int step = 0; step < 600; ++step) {
        const int i = below(kLines);
        const Linecurve l{lines[i]};
        switch (below(9)) {
        case 0: { // measure
            if (below(2) == 0)
                l.SetArcLength(0);
            uint64_t length = lengthBits(l);
            std::array<uint64_t, 4> sides = sideBits(l);
            ReferenceChain(0).Measure(l, length, sides);
            MeasureLC(lines[i]);
            EXPECT_EQ(lengthBits(l), length) << "step " << step;
            EXPECT_EQ(sideBits(l), sides) << "step " << step;
            break;
        }
        case 1: // one line, from either end
            if (below(2) == 0)
                l.SetArcLength(0);
            sampleAndCheck(i, 1, below(2) == 0 ? l.EndA() : l.EndB(), step);
            break;
        case 2: // the whole chain
            sampleAndCheck(0, kLines, dots[0], step);
            break;
        case 3: { // a dot moves a little, or by the least step there is
            const uint32_t dot = below(3) == 0   ? l.SurfacePoint(below(8))
                                 : below(2) == 0 ? l.SectionA()
                                                 : l.EndB();
            Vec3 p = DotPoint(dot);
            if (below(2) == 0)
                p.y = std::nextafter(p.y, 1e9);
            else
                p = p + Vec3{within(-2, 2), within(-2, 2), within(-2, 2)};
            SetDotPoint(dot, p);
            l.SetArcLength(0);
            break;
        }
        case 4: // another shape and state
            reshape(i);
            break;
        case 5: // another green parameter
            if (below(2) == 0)
                l.SetGreenParam(within(-6, 0));
            else
                l.SetSideGreen(below(4), within(-6, 0));
            break;
        case 6: {
            constexpr int32_t kPresets[] = {kViewTop, kViewFront, kViewMinusMinusPlus,
                                            kViewPlusMinusPlus};
            SetViewPreset(kPresets[below(std::size(kPresets))]);
            break;
        }
        case 7:
            mmpsd = scales[below(std::size(scales))];
            break;
        case 8: // other lines take the kept walks' places
            for (const uint32_t other : others) {
                Linecurve{other}.SetArcLength(0);
                MeasureLC(other);
            }
            break;
        }
        if (HasFailure())
            break;
    }
    EXPECT_EQ(CheckInvariants(), "");
}

// A surface curve whose walk has more points than are kept whole, measured, then sampled at one
// spacing and then at others: each sampling is that of a fresh walk, bit for bit.
TEST_F(SamplingTest, LongWalkSampledAtNewSpacingsIsWalkedAgain) {
    const Vec3 a{0, 0, 0}, b{325, 5, 2};
    const Linecurve l{NewLine(a, b)};
    ShapeLine(l.off, a + (b - a) / 3, a + 2 * (b - a) / 3, kModeSurfaceOverCurve);
    SetDotPoint(l.SurfacePoint(6), a + (b - a) / 3 + Vec3{0, 0, 10});
    SetDotPoint(l.SurfacePoint(7), a + 2 * (b - a) / 3 + Vec3{0, 0, 10});
    SurfaceCurveWalk walk(SurfaceCurveShapeOf(l, false), false);
    int points = 0;
    while (walk.Next())
        ++points;
    ASSERT_GT(points, 2000);
    MeasureLC(l.off);
    uint64_t length = std::bit_cast<uint64_t>(l.ArcLength());
    std::array<uint64_t, 4> sides{};
    for (const double spacing : {0.5, 0.5, 3.0, 0.0, 3.0}) {
        ReferenceChain reference(spacing);
        reference.Sample(l, false, length, sides);
        StartSeries(0, l.EndA(), spacing);
        SampleLC(l.off);
        std::vector<SampleBits> sampled;
        for (int k = 0; k < seracount; ++k)
            sampled.push_back(BitsOf(SamplePoint(0, k), SampleSlope(0, k), seraL[0][k]));
        EXPECT_EQ(sampled, reference.Samples()) << "spacing " << spacing;
        EXPECT_EQ(std::bit_cast<uint64_t>(l.ArcLength()), length);
    }
    EXPECT_EQ(CheckInvariants(), "");
}

} // namespace
} // namespace orvex::testing
