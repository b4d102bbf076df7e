// The blends and the curve they shape: values the rest of the modeller relies on.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "curves/linecurve.h"
#include "tests/curves/curve_fixture.h"

namespace orvex::testing {
namespace {

// One point of a blend: green parameter `e` and position `r` go in, value `a` and slope `da` are
// expected back.
struct BlendCase {
    double e, r, a, da;
};

class BlendAtKnots : public ::testing::TestWithParam<BlendCase> {};

// a(0) = 1, a(1) = 0, a(0.5) = 0.5, flat ends, and a'(0.5) = -(e + 12) / 4.
TEST_P(BlendAtKnots, HasItsValueAndSlope) {
    const BlendCase c = GetParam();
    const BlendValue w = PolynomialBlend(c.e, c.r);
    EXPECT_NEAR(w.a, c.a, 1e-12);
    EXPECT_NEAR(w.da, c.da, 1e-12);
}

// The middle row of each parameter follows the slope formula: `e` = -6 gives -(6) / 4 = -1.5, -4
// gives -2 and 0 gives -3. A larger `e` makes the blend steeper at the middle, while both ends
// stay flat.
INSTANTIATE_TEST_SUITE_P(GreenParameters, BlendAtKnots,
                         ::testing::Values(BlendCase{-6, 0, 1, 0}, BlendCase{-6, 0.5, 0.5, -1.5},
                                           BlendCase{-6, 1, 0, 0}, BlendCase{-4, 0, 1, 0},
                                           BlendCase{-4, 0.5, 0.5, -2}, BlendCase{-4, 1, 0, 0},
                                           BlendCase{0, 0, 1, 0}, BlendCase{0, 0.5, 0.5, -3},
                                           BlendCase{0, 1, 0, 0}));

// An independent formula for the blend at one green parameter, so the general polynomial is
// checked against something other than itself.
struct ClosedForm {
    double e;
    std::function<double(double)> a;
};

class BlendClosedForm : public ::testing::TestWithParam<ClosedForm> {};

TEST_P(BlendClosedForm, MatchesOverTheWholeInterval) {
    const ClosedForm c = GetParam();
    // Steps of a hundredth include both ends and, at i = 50, exactly 0.5, where the piecewise
    // formulas switch to their second branch.
    for (int i = 0; i <= 100; ++i) {
        const double r = i / 100.0;
        EXPECT_NEAR(PolynomialBlend(c.e, r).a, c.a(r), 1e-12) << "r = " << r;
    }
}

// At -6 a single cubic covers the whole interval; at -4 each half is a pure square and at 0 a pure
// cube. All three pass through a half at the middle: 1 - 3/4 + 2/8, 1 - 2/4 and 4/8.
INSTANTIATE_TEST_SUITE_P(
    GreenParameters, BlendClosedForm,
    ::testing::Values(
        ClosedForm{-6, [](double r) { return 1 - 3 * r * r + 2 * r * r * r; }},
        ClosedForm{-4, [](double r) { return r < 0.5 ? 1 - 2 * r * r : 2 * (1 - r) * (1 - r); }},
        ClosedForm{0,
                   [](double r) { return r < 0.5 ? 1 - 4 * r * r * r : 4 * std::pow(1 - r, 3); }}));

// The stated derivative is the derivative of the stated value, for the polynomial blend of any
// green parameter and for the elliptic blend, on both sides of the joint at 0.5.
TEST(Blend, DerivativeIsTheSlopeOfTheValue) {
    const double h = 1e-6;
    for (const double e : {-6.0, -5.0, -4.0, -2.5, 0.0}) {
        // The points beside the joint stand 1e-3 away, far more than `h`, so both ends of each
        // central difference stay on the same side of 0.5.
        for (const double r : {0.1, 0.3, 0.5 - 1e-3, 0.5 + 1e-3, 0.7, 0.9}) {
            const double slope =
                (PolynomialBlend(e, r + h).a - PolynomialBlend(e, r - h).a) / (2 * h);
            EXPECT_NEAR(PolynomialBlend(e, r).da, slope, 1e-6) << "e = " << e << ", r = " << r;
        }
    }
    // At 0 and 1 the difference reaches `h` past the end, so the elliptic blend has to continue
    // smoothly just outside the interval.
    for (const double r : {0.0, 0.2, 0.5, 0.8, 1.0}) {
        const double slope = (EllipticBlend(r + h).a - EllipticBlend(r - h).a) / (2 * h);
        EXPECT_NEAR(EllipticBlend(r).da, slope, 1e-6) << "r = " << r;
    }
}

TEST(Blend, IsContinuousWithItsSlopeAtTheJoint) {
    for (const double e : {-6.0, -4.0, -1.0, 0.0}) {
        // The left point is so close to the joint that the blend's own slope moves the value by
        // only about 3e-12 at `e` = 0. A difference above 1e-9 therefore means a jump between the
        // halves.
        const BlendValue left = PolynomialBlend(e, 0.5 - 1e-12);
        const BlendValue right = PolynomialBlend(e, 0.5);
        EXPECT_NEAR(left.a, right.a, 1e-9) << "e = " << e;
        EXPECT_NEAR(left.da, right.da, 1e-9) << "e = " << e;
        EXPECT_NEAR(right.da, -(e + 12) / 4, 1e-12) << "e = " << e;
    }
}

TEST(Blend, EllipticBlendRunsFromOneToZeroThroughAHalf) {
    // These comparisons are exact, so a rounding residue at an end, such as the sine of a double
    // pi, would fail them.
    EXPECT_EQ(EllipticBlend(0).a, 1);
    EXPECT_EQ(EllipticBlend(0.5).a, 0.5);
    EXPECT_EQ(EllipticBlend(1).a, 0);
    EXPECT_EQ(EllipticBlend(0).da, 0);
    EXPECT_EQ(EllipticBlend(1).da, 0);
}

// The sections differ in length and direction and leave the plane, so a swapped end or a lost
// component changes the result.
const CurveShape kBent{{0, 0, 0}, {5, 20, 3}, {40, 25, -4}, {30, 0, 0}, -2.5, false};

// X leaves A along P1 - A and arrives at B along B - P2; X' is the slope of X everywhere.
TEST(Curve, EndsAndTangentsFollowTheSettingSections) {
    for (const bool elliptic : {false, true}) {
        CurveShape c = kBent;
        c.elliptic = elliptic;
        const CurvePoint start = EvaluateCurve(c, 0);
        const CurvePoint end = EvaluateCurve(c, 1);
        EXPECT_TRUE(Near(start.x, c.a, 1e-12));
        EXPECT_TRUE(Near(end.x, c.b, 1e-12));
        // The derivative must equal the section in length as well as direction: here P1 - A is (5,
        // 20, 3) and B - P2 is (-10, -25, 4).
        EXPECT_TRUE(Near(start.dx, c.p1 - c.a, 1e-12));
        EXPECT_TRUE(Near(end.dx, c.b - c.p2, 1e-12));
        const double h = 1e-6;
        for (const double r : {0.15, 0.4, 0.6, 0.85}) {
            const Vec3 slope = (EvaluateCurve(c, r + h).x - EvaluateCurve(c, r - h).x) / (2 * h);
            EXPECT_TRUE(Near(EvaluateCurve(c, r).dx, slope, 1e-5)) << "r = " << r;
        }
    }
}

TEST(Curve, EllipticCurveOverParallelSectionsIsAHalfEllipse) {
    for (const double h : {1.0, 2.0, 5.0}) {
        // The half axes are 1 along x and h / 2 along y, so `h` = 2 gives a half circle and `h` =
        // 5 peaks at y = 2.5.
        const CurveShape c{{-1, 0, 0}, {-1, h, 0}, {1, h, 0}, {1, 0, 0}, -4, true};
        EXPECT_TRUE(Near(EvaluateCurve(c, 0.5).x, {0, h / 2, 0}, 1e-12));
        for (int i = 0; i <= 50; ++i) {
            const Vec3 x = EvaluateCurve(c, i / 50.0).x;
            EXPECT_NEAR(x.x * x.x + (2 * x.y / h) * (2 * x.y / h), 1, 1e-12);
            // The ellipse equation also holds for the lower half; this keeps the curve on the side
            // of its sections.
            EXPECT_GE(x.y, 0);
            EXPECT_EQ(x.z, 0);
        }
    }
}

struct ChordCase {
    double g;
    bool elliptic;
};

class SectionsAtTheThirds : public ::testing::TestWithParam<ChordCase> {};

// Whatever the blend, setting sections at the chord's thirds give the chord itself, walked
// from A to B without turning back.
TEST_P(SectionsAtTheThirds, GiveTheStraightChord) {
    const ChordCase k = GetParam();
    const Vec3 a{3, -2, 1}, b{33, 10, -5};
    const CurveShape c{a, a + (b - a) / 3, a + 2 * (b - a) / 3, b, k.g, k.elliptic};
    // Starting below zero lets the first point, at s = 0, pass the strict comparison. After that
    // every step must advance, so a stall fails as well as a turn back.
    double along = -1;
    for (int i = 0; i <= 100; ++i) {
        const Vec3 x = EvaluateCurve(c, i / 100.0).x;
        EXPECT_LT(Norm(Cross(x - a, b - a)) / Norm(b - a), 1e-9);
        const double s = DotProduct(x - a, b - a) / DotProduct(b - a, b - a);
        EXPECT_GT(s, along);
        along = s;
    }
    EXPECT_NEAR(along, 1, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(GreenParameters, SectionsAtTheThirds,
                         ::testing::Values(ChordCase{-6, false}, ChordCase{-4, false},
                                           ChordCase{-2, false}, ChordCase{0, false},
                                           ChordCase{-4, true}));

TEST(Curve, SectionEndsBothOnTheMidpointGiveTheChordFromAToB) {
    const Vec3 a{0, 0, 0}, b{30, 0, 0}, m{15, 0, 0};
    // Both sections lie on the chord and meet at 15, so the middle section has no length.
    const CurveShape c{a, m, m, b, -4, false};
    double previous = -1;
    for (int i = 0; i <= 100; ++i) {
        const Vec3 x = EvaluateCurve(c, i / 100.0).x;
        EXPECT_EQ(x.y, 0);
        EXPECT_EQ(x.z, 0);
        EXPECT_GE(x.x, previous);
        previous = x.x;
    }
    EXPECT_EQ(previous, 30);
}

TEST(Curve, ReversedShapeIsTheSameCurveWalkedBackwards) {
    for (const bool elliptic : {false, true}) {
        CurveShape c = kBent;
        c.elliptic = elliptic;
        for (const double r : {0.0, 0.2, 0.5, 0.9}) {
            const CurvePoint forward = EvaluateCurve(c, 1 - r);
            const CurvePoint backward = EvaluateCurve(c.Reversed(), r);
            EXPECT_TRUE(Near(backward.x, forward.x, 1e-12));
            // Walking backwards substitutes 1 - r for r, which by the chain rule turns the sign of
            // the derivative.
            EXPECT_TRUE(Near(backward.dx, -forward.dx, 1e-12));
        }
    }
}

TEST(Curve, GreenParameterPlacesTheGreenPointOnTheSection) {
    const Vec3 a{0, 0, 0}, s1{0, 12, 0};
    // The point lies at the fraction (g + 6) / 6 of the section from A: 0 gives P1, -6 gives A,
    // and -4 gives a third, 4 of the 12 mm.
    EXPECT_TRUE(Near(GreenPoint(a, s1, 0), s1, 1e-12));
    EXPECT_TRUE(Near(GreenPoint(a, s1, -6), a, 1e-12));
    EXPECT_TRUE(Near(GreenPoint(a, s1, -4), {0, 4, 0}, 1e-12));
}

TEST(Curve, MaxadimIsTheLongerOfSectionsAndChordInWholeMillimetres) {
    EXPECT_EQ(Maxadim({{0, 0, 0}, {0, 10.7, 0}, {20, 10, 0}, {20, 0, 0}, -4, false}), 20);
    // The two sections count together: 12.7 + 10 = 22.7 exceeds the chord of 20, and the fraction
    // is dropped, not rounded. Above, 20.7 gives 20 in the same way.
    EXPECT_EQ(Maxadim({{0, 0, 0}, {0, 12.7, 0}, {20, 10, 0}, {20, 0, 0}, -4, false}), 22);
}

// The speed bound lets a walk skip what lies far outside the view: it must hold everywhere on
// the curve, for any green parameter a pasted or shaped line may carry, and stay close enough to
// the true top speed that the skipping pays.
struct SpeedCase {
    CurveShape shape;
};

class SpeedBoundOfCurve : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(SpeedBoundOfCurve, HoldsAlongTheCurveAndIsNearItsTopSpeed) {
    const CurveShape c = GetParam().shape;
    const double bound = SpeedBound(c);
    double top = 0;
    for (int i = 0; i <= 20000; ++i)
        top = std::max(top, Norm(EvaluateCurve(c, i / 20000.0).dx));
    // The sampled top speed can't exceed the true one, so the factor of four is measured against
    // the stricter figure.
    EXPECT_LE(top, bound);
    EXPECT_LE(bound, 4 * top);
}

// Parameters 9 and -30 lie outside -6 to 0; at -30 the slope formula gives +4.5 at the middle, so
// the blend rises there. With all four points equal the top speed is 0, and the bound must then be
// exactly 0.
INSTANTIATE_TEST_SUITE_P(
    Shapes, SpeedBoundOfCurve,
    ::testing::Values(SpeedCase{{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}, -4, false}},
                      SpeedCase{{{0, 0, 0}, {0, 40, 0}, {50, 40, 5}, {50, 0, 0}, -4, false}},
                      SpeedCase{{{0, 0, 0}, {0, 40, 0}, {50, 40, 5}, {50, 0, 0}, -6, false}},
                      SpeedCase{{{0, 0, 0}, {0, 40, 0}, {50, 40, 5}, {50, 0, 0}, 0, false}},
                      SpeedCase{{{0, 0, 0}, {0, 40, 0}, {50, 40, 5}, {50, 0, 0}, 9, false}},
                      SpeedCase{{{0, 0, 0}, {0, 40, 0}, {50, 40, 5}, {50, 0, 0}, -30, false}},
                      SpeedCase{{{-1, 0, 0}, {-1, 3, 0}, {1, 3, 0}, {1, 0, 0}, -4, true}},
                      SpeedCase{{{0, 0, 0}, {1e9, 0, 0}, {2e9, 0, 0}, {3e9, 1, 0}, -4, false}},
                      SpeedCase{{{5, 5, 5}, {5, 5, 5}, {5, 5, 5}, {5, 5, 5}, -4, false}}));

} // namespace
} // namespace orvex::testing
