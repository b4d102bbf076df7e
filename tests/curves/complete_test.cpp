// The setting dots of a line: made by CompleteLC, placed from the line's four points, and the
// green point of an elliptic line.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "curves/linecurve.h"
#include "platform/cp1254.h"
#include "tests/curves/curve_fixture.h"
#include "tests/store/store_fixture.h"

namespace orvex::testing {
namespace {

using CompleteTest = CurveTest;

TEST_F(CompleteTest, NewLineGetsFifteenHiddenSettingDotsAtTheEndOfTheArena) {
    const uint32_t line = NewLine({0, 0, 0}, {30, 0, 0});
    const Linecurve l{line};
    EXPECT_EQ(pw, line + kLinecurveFixed + 15 * kDotFixed);
    for (int kind = 1; kind <= 15; ++kind) {
        const uint32_t at = line + kLinecurveFixed + (kind - 1) * kDotFixed;
        const Dot d{at};
        EXPECT_EQ(d.Tag(), kTagDot);
        EXPECT_EQ(d.Self(), at);
        EXPECT_EQ(d.Sel(), 2);
        EXPECT_EQ(d.Disp(), -1);
        EXPECT_EQ(d.Group(), 0u);
        EXPECT_EQ(d.Owner(), line);
        EXPECT_EQ(d.N(), 0);
        EXPECT_EQ(d.Kind(), kind);
        EXPECT_EQ(l.DotLink(kind < 3 ? kind : kind + 1), at) << "kind " << kind;
    }
    EXPECT_EQ(CheckInvariants(), "");
}

// The edge case of the new 30 mm line: every dot at its third, and X(0.5) in the middle.
TEST_F(CompleteTest, NewLineHasItsDotsAtTheThirdsAndIsStraight) {
    const Linecurve l{NewLine({0, 0, 0}, {30, 0, 0})};
    const auto at = [](uint32_t dot, double x) { return Near(DotPoint(dot), {x, 0, 0}, 1e-12); };
    EXPECT_TRUE(at(l.SectionA(), 10));
    EXPECT_TRUE(at(l.SectionB(), 20));
    EXPECT_TRUE(at(l.GreenPoint(), 10.0 / 3));
    const double inner[8] = {10.0 / 3, 20.0 / 3, 40.0 / 3, 50.0 / 3, 80.0 / 3, 70.0 / 3, 10, 20};
    for (int k = 0; k < 8; ++k)
        EXPECT_TRUE(at(l.SurfacePoint(k), inner[k])) << "D" << k + 3;
    // Each side's green point at a third of its first section (c = -4).
    const double sideGreen[4] = {10.0 / 9, 10 + 10.0 / 9, 30 - 10.0 / 9, 10.0 / 3};
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(at(l.SideGreenPoint(k), sideGreen[k])) << "G" << k + 12;
    EXPECT_EQ(l.Mode(), kModeStraight);
    EXPECT_TRUE(Near(EvaluateCurve(LineShape(l), 0.5).x, {15, 0, 0}, 1e-12));
}

struct CompleteCase {
    uint8_t how;
    int8_t before, after;
    bool sectionsBack; // P1 and P2 put back at the chord's thirds
};

class CompleteHow : public CurveTest, public ::testing::WithParamInterface<CompleteCase> {};

// Every way forgets the arc length, derives the dots from the four points again and turns a
// surface curve into a plain curve of its kind; way 3 also straightens the line.
TEST_P(CompleteHow, DerivesTheDotsFromTheFourPoints) {
    const CompleteCase c = GetParam();
    const Linecurve l{NewLine({0, 0, 0}, {30, 0, 0})};
    const Vec3 s1{0, 12, 3}, s2{27, 15, 0};
    SetDotPoint(l.SectionA(), s1);
    SetDotPoint(l.SectionB(), s2);
    for (int k = 0; k < 8; ++k)
        SetDotPoint(l.SurfacePoint(k), {1, 2, 40}); // dragged off their sides
    l.SetGreenParam(-2);
    l.SetSideGreen(1, 0);
    l.SetMode(c.before);
    l.SetArcLength(41.5);
    const uint32_t pwBefore = pw;

    CompleteLC(l.off, c.how);

    EXPECT_EQ(l.Mode(), c.after);
    EXPECT_EQ(l.ArcLength(), 0);
    EXPECT_EQ(pw, pwBefore);
    const Vec3 a = DotPoint(l.EndA()), b = DotPoint(l.EndB());
    const Vec3 q1 = c.sectionsBack ? a + (b - a) / 3 : s1;
    const Vec3 q2 = c.sectionsBack ? a + 2 * (b - a) / 3 : s2;
    EXPECT_TRUE(Near(DotPoint(l.SectionA()), q1, 1e-12));
    EXPECT_TRUE(Near(DotPoint(l.SectionB()), q2, 1e-12));
    EXPECT_TRUE(Near(DotPoint(l.SurfacePoint(0)), a + (q1 - a) / 3, 1e-12));
    EXPECT_TRUE(Near(DotPoint(l.SurfacePoint(3)), q1 + 2 * (q2 - q1) / 3, 1e-12));
    EXPECT_TRUE(Near(DotPoint(l.SurfacePoint(4)), b + (q2 - b) / 3, 1e-12));
    EXPECT_TRUE(Near(DotPoint(l.SurfacePoint(7)), a + 2 * (b - a) / 3, 1e-12));
    EXPECT_TRUE(Near(DotPoint(l.GreenPoint()), a + 2 * (q1 - a) / 3, 1e-12));    // g = -2
    EXPECT_TRUE(Near(DotPoint(l.SideGreenPoint(1)), q1 + (q2 - q1) / 3, 1e-12)); // c1 = 0
    EXPECT_EQ(CheckInvariants(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CompleteHow,
    ::testing::Values(CompleteCase{2, 0, 0, false}, CompleteCase{2, 1, 1, false},
                      CompleteCase{2, 2, 2, false}, CompleteCase{2, 3, 1, false},
                      CompleteCase{2, 4, 2, false}, CompleteCase{2, 5, 3, false},
                      CompleteCase{2, 6, 4, false}, CompleteCase{3, 1, 0, true},
                      CompleteCase{3, 4, 0, true}));

// A mirror of a surface curve is made like a new line of the same state: way 1 lowers it.
TEST_F(CompleteTest, NewLineOfASurfaceCurveStateBecomesAPlainCurve) {
    pd3 = NewEndDot({0, 0, 0});
    pd4 = NewEndDot({0, 30, 0});
    pl2 = NewLinecurve().off;
    Linecurve{pl2}.SetEndA(pd3);
    Linecurve{pl2}.SetEndB(pd4);
    Linecurve{pl2}.SetMode(kModeSurfaceOverElliptic);
    AddListEntry(pd3, pl2);
    AddListEntry(pd4, pl2);
    CompleteLC(pl2, 1);
    EXPECT_EQ(Linecurve{pl2}.Mode(), kModeElliptic);
    EXPECT_TRUE(Near(DotPoint(Linecurve{pl2}.SectionB()), {0, 20, 0}, 1e-12));
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(CompleteTest, RefusedAppendLeavesTheArenaAsItWas) {
    pd3 = NewEndDot({0, 0, 0});
    pd4 = NewEndDot({30, 0, 0});
    pl2 = NewLinecurve().off;
    Linecurve{pl2}.SetEndA(pd3);
    Linecurve{pl2}.SetEndB(pd4);
    AddListEntry(pd3, pl2);
    AddListEntry(pd4, pl2);
    // Room for seven of the fifteen dots before the end of the array; the filler ends on a
    // writing (a whole number of its 4-byte entries), which is a sound record by itself.
    const uint32_t room = 300 + (kArenaSize - 300 - (pw + kTextFixed)) % 4;
    FillTo(kArenaSize - room);
    const std::vector<uint8_t> before(mem, mem + kArenaSize);
    const uint32_t pwBefore = pw;

    CompleteLC(pl2, 1);

    EXPECT_EQ(pw, pwBefore);
    EXPECT_EQ(0, std::memcmp(before.data(), mem, kArenaSize));
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(host.Messages()[0].caption, cp("Kod hatası"));
    // A line without its setting dots is half made (line entry makes it and completes it in
    // one operation); with the filler gone the same call completes it.
    RemoveRecord(NextRecord(pl2));
    CompleteLC(pl2, 1);
    EXPECT_EQ(CheckInvariants(), "");
}

class PlaceAdfByState : public CurveTest, public ::testing::WithParamInterface<int8_t> {};

// Only an elliptic line moves its green point: 5 pixels beyond P1, on the ray from A.
TEST_P(PlaceAdfByState, MovesTheGreenPointOfAnEllipticLineOnly) {
    const int8_t state = GetParam();
    const Linecurve l{NewLine({0, 0, 0}, {30, 0, 0})};
    ShapeLine(l.off, {0, 20, 0}, {30, 20, 0}, state);
    mmpsd = 2;
    const Vec3 before = DotPoint(l.GreenPoint());
    PlaceAdf(l.off);
    const Vec3 expected = state == kModeElliptic ? Vec3{0, 30, 0} : before;
    EXPECT_TRUE(Near(DotPoint(l.GreenPoint()), expected, 1e-12));
}

INSTANTIATE_TEST_SUITE_P(States, PlaceAdfByState, ::testing::Values(0, 1, 2, 3, 4));

TEST_F(CompleteTest, PlaceAdfWithP1OnAKeepsTheGreenPointOnP1) {
    const Linecurve l{NewLine({5, 5, 0}, {30, 0, 0})};
    ShapeLine(l.off, {5, 5, 0}, {30, 20, 0}, kModeElliptic);
    PlaceAdf(l.off);
    EXPECT_TRUE(Near(DotPoint(l.GreenPoint()), {5, 5, 0}, 0));
}

} // namespace
} // namespace orvex::testing
