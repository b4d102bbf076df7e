// Dragging the setting dots of lines: red dots in the motion ways, the green point along its
// section, the side inner points in their planes, and the refusals that beep and move nothing.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "curveset_fixture.h"
#include "state/elements.h"
#include "state/modes.h"
#include "state/pointer.h"
#include "view/frame.h"

namespace orvex {
namespace {

using testing::CurveSetTest;
using testing::Near;
using testing::NewEndDot;
using testing::ShapeLine;

// Each case of a table is named by its `name` field.
struct NameOf {
    template <typename Info> std::string operator()(const Info &info) const {
        return info.param.name;
    }
};

constexpr double kEps = 1e-9;

TEST_F(CurveSetTest, DraggingSectionEndOfStraightLineMakesCurveWithGreenAtOneThird) {
    const Linecurve l{SetLine({0, 0, 0}, {300, 0, 0})};
    PrepareCF(2);
    Check();
    EXPECT_EQ(Dot{l.SectionA()}.Disp(), 2);
    EXPECT_EQ(Dot{l.GreenPoint()}.Disp(), -1); // a straight line shows no green point
    Drag(l.SectionA(), {{100, 20, 0}, {100, 50, 0}});
    EXPECT_EQ(l.Mode(), kModeCurve);
    EXPECT_TRUE(Near(DotPoint(l.SectionA()), {100, 50, 0}, kEps));
    EXPECT_TRUE(Near(DotPoint(l.GreenPoint()), Vec3{100, 50, 0} / 3, kEps));
    EXPECT_EQ(Dot{l.GreenPoint()}.Disp(), 2);
    // The straight inner points follow the moved section end at the thirds of side 0.
    EXPECT_TRUE(Near(DotPoint(l.SurfacePoint(1)), Vec3{200, 100, 0} / 3, kEps));
}

struct GreenCase {
    const char *name;
    int8_t startMode;
    Vec3 pointer;
    int8_t mode;
    double green; // the green parameter afterwards
    Vec3 at;      // where G is shown
};

class GreenDragTest : public CurveSetTest, public ::testing::WithParamInterface<GreenCase> {};

// A curve with P1 at (100, 0, 0), g = -4; G is pulled to the pointer.
TEST_P(GreenDragTest, GreenPointFollowsItsSectionAndBeyondP1MakesElliptic) {
    const GreenCase &c = GetParam();
    const Linecurve l{SetLine({0, 0, 0}, {300, 0, 0})};
    ASSERT_TRUE(WithRollback([&] { l.SetMode(c.startMode); }));
    Drag(l.GreenPoint(), {c.pointer});
    EXPECT_EQ(l.Mode(), c.mode);
    EXPECT_DOUBLE_EQ(l.GreenParam(), c.green);
    EXPECT_TRUE(Near(DotPoint(l.GreenPoint()), c.at, kEps));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GreenDragTest,
    ::testing::Values(
        // 5 pixels of 10 mm beyond P1; g is kept.
        GreenCase{"BeyondP1", kModeCurve, {150, 30, 0}, kModeElliptic, -4, {150, 0, 0}},
        GreenCase{"BackInside", kModeElliptic, {40, 30, 0}, kModeCurve, -3.6, {40, 0, 0}},
        GreenCase{"SurfaceBeyond",
                  kModeSurfaceOverCurve,
                  {120, 0, 0},
                  kModeSurfaceOverElliptic,
                  -4,
                  {150, 0, 0}},
        GreenCase{"PendingBack",
                  kModeSurfaceOverEllipticPending,
                  {70, 0, 0},
                  kModeSurfaceOverCurvePending,
                  -1.8,
                  {70, 0, 0}},
        // Behind A the foot point jumps to 5 mm from A.
        GreenCase{"BehindA", kModeCurve, {-20, 0, 0}, kModeCurve, -5.7, {5, 0, 0}}),
    NameOf());

TEST_F(CurveSetTest, GreenPulledBeyondAndBackRestoresPolynomialCurve) {
    const Linecurve l{SetLine({0, 0, 0}, {300, 0, 0})};
    Drag(l.SectionA(), {{100, 0, 0}}); // now a curve
    ASSERT_EQ(l.Mode(), kModeCurve);
    Drag(l.GreenPoint(), {{130, 0, 0}, {160, 0, 0}, {25, 0, 0}});
    EXPECT_EQ(l.Mode(), kModeCurve);
    EXPECT_DOUBLE_EQ(l.GreenParam(), 6 * (25.0 - 100) / 100);
    EXPECT_TRUE(Near(DotPoint(l.GreenPoint()), {25, 0, 0}, kEps));
}

TEST_F(CurveSetTest, EndPointDragCarriesSectionEndsOfEveryLineAtIt) {
    // Handles: adding a line to a dot's list shifts the dots behind it.
    Handle a, m, c;
    ASSERT_TRUE(WithRollback([&] {
        a = NewEndDot({0, 0, 0});
        m = NewEndDot({300, 0, 0});
        c = NewEndDot({300, 300, 0});
    }));
    Handle line1, line2;
    line1 = SetLine(a, m);
    line2 = SetLine(m, c);
    const Linecurve l1{line1};
    const Linecurve l2{line2};
    const Vec3 farEnds[2] = {DotPoint(l1.SectionA()), DotPoint(l2.SectionB())};
    const Vec3 near1 = DotPoint(l1.SectionB());
    const Vec3 near2 = DotPoint(l2.SectionA());
    const std::vector<uint8_t> before = RecordBytes();
    Drag(m, {{310, 20, 0}, {320, 40, 0}});
    const Vec3 d{20, 40, 0};
    EXPECT_TRUE(Near(DotPoint(m), {320, 40, 0}, kEps));
    EXPECT_TRUE(Near(DotPoint(l1.SectionB()), near1 + d, kEps));
    EXPECT_TRUE(Near(DotPoint(l2.SectionA()), near2 + d, kEps));
    EXPECT_TRUE(Near(DotPoint(l1.SectionA()), farEnds[0], kEps));
    EXPECT_TRUE(Near(DotPoint(l2.SectionB()), farEnds[1], kEps));
    EXPECT_EQ(l1.Mode(), kModeCurve);
    EXPECT_EQ(l2.Mode(), kModeCurve);
    // l2's green point follows its moved section end.
    EXPECT_TRUE(Near(DotPoint(l2.GreenPoint()), GreenPoint({320, 40, 0}, near2 + d, -4), kEps));
    // The release recorded one undo step: undo brings the drawing back.
    ExchangeUndo();
    Check();
    EXPECT_EQ(RecordBytes(), before);
}

TEST_F(CurveSetTest, SurfaceCurveKeepsItsInnerPointsInTheirSidesWhenAnEndMoves) {
    const Linecurve l{SetLine({0, 0, 0}, {300, 0, 0})};
    ASSERT_TRUE(WithRollback([&] {
        ShapeLine(l.off, {100, 100, 0}, {200, 100, 0}, kModeSurfaceOverCurve);
        SetDotPoint(l.SurfacePoint(6), {100, 0, 40}); // lifted off side 3, A -> B
    }));
    Drag(l.EndB(), {{600, 0, 0}});
    EXPECT_EQ(l.Mode(), kModeSurfaceOverCurvePending);
    // Same fraction along the doubled chord, same height across it.
    EXPECT_TRUE(Near(DotPoint(l.SurfacePoint(6)), {200, 0, 40}, 1e-6));
}

// An end-point shared by a curve, an elliptic line and a surface curve. A drag step that the
// arena refuses after it comes back byte for byte, the table behind the records too; a step
// that stays leaves the derived dots of the two plain lines where placing them afresh puts
// them, and the surface curve's inner points at their places in their sides.
TEST_F(CurveSetTest, EndPointStepAtMixedLinesIsPutBackOrLeavesEveryDerivedDotPlaced) {
    Handle m, a, b, c;
    ASSERT_TRUE(WithRollback([&] {
        m = NewEndDot({0, 0, 0});
        a = NewEndDot({300, 0, 0});
        b = NewEndDot({0, 300, 0});
        c = NewEndDot({-300, 0, 0});
    }));
    Handle curve, elliptic, surface;
    curve = SetLine(m, a);
    elliptic = SetLine(m, b);
    surface = SetLine(m, c);
    ASSERT_TRUE(WithRollback([&] {
        ShapeLine(curve, {100, 50, 0}, {200, 50, 0}, kModeCurve);
        ShapeLine(elliptic, {-50, 100, 0}, {-50, 200, 0}, kModeElliptic);
        ShapeLine(surface, {-100, -50, 0}, {-200, -50, 0}, kModeSurfaceOverCurve);
        SetDotPoint(Linecurve{surface}.SurfacePoint(6), {-100, 0, 40});
    }));
    drag = static_cast<int32_t>(uint32_t{m});
    StartCF(m);
    ASSERT_EQ(drag, static_cast<int32_t>(uint32_t{m}));
    const std::vector<uint8_t> before(mem, mem + kArenaSize);
    EXPECT_FALSE(WithRollback([] {
        MoveCF(30, 20);
        ShiftData(pf, static_cast<int32_t>(kShiftLimit)); // refused
    }));
    EXPECT_EQ(0, std::memcmp(before.data(), mem, kArenaSize));

    MoveCF(30, 20);
    MoveCF(60, -10);
    Check();
    EXPECT_TRUE(Near(DotPoint(m), {60, -10, 0}, kEps));
    EXPECT_EQ(Linecurve{surface}.Mode(), kModeSurfaceOverCurvePending);
    // Side 3 runs from A (the end-point at m) to B: same fraction along it, same height.
    EXPECT_TRUE(
        Near(DotPoint(Linecurve{surface}.SurfacePoint(6)), {-60, -10 + 10.0 / 3, 40}, 1e-6));
    const std::vector<uint8_t> moved = RecordBytes();
    ASSERT_TRUE(WithRollback([&] {
        for (const uint32_t line : {uint32_t{curve}, uint32_t{elliptic}}) {
            CompleteLC(line, 2);
            PlaceAdf(line);
        }
    }));
    EXPECT_EQ(RecordBytes(), moved);
    ReleaseCF();
    drag = 0;
    Check();
}

struct WayCase {
    const char *name;
    int32_t view;
    int32_t way;
    Vec3 pointer;
    Vec3 at; // where P1, first at (100, 0, 0), ends; unused when refused
    bool refused;
};

class WayTest : public CurveSetTest, public ::testing::WithParamInterface<WayCase> {};

TEST_P(WayTest, RedDotMovesInItsWayOrBeepsWhenTheAxisPointsAtTheViewer) {
    const WayCase &c = GetParam();
    const Linecurve l{SetLine({0, 0, 0}, {300, 0, 0})};
    ASSERT_TRUE(SetViewPreset(c.view));
    adm = c.way;
    const std::vector<uint8_t> before = RecordBytes();
    host.ClearLog();
    Drag(l.SectionA(), {c.pointer});
    if (c.refused) {
        EXPECT_EQ(host.BeepCount(), 1);
        EXPECT_EQ(RecordBytes(), before);
    } else {
        EXPECT_EQ(host.BeepCount(), 0);
        EXPECT_TRUE(Near(DotPoint(l.SectionA()), c.at, kEps));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WayTest,
    ::testing::Values(WayCase{"TopDrawingPlane", kViewTop, 255, {150, 80, 0}, {150, 80, 0}, false},
                      WayCase{"TopX", kViewTop, 256, {150, 80, 0}, {150, 0, 0}, false},
                      WayCase{"TopY", kViewTop, 257, {150, 80, 0}, {100, 80, 0}, false},
                      WayCase{"FrontZ", kViewFront, 258, {150, 80, 0}, {100, 0, 80}, false},
                      WayCase{"RightX", kViewRight, 256, {150, 80, 0}, {}, true},
                      WayCase{"FrontY", kViewFront, 257, {150, 80, 0}, {}, true},
                      WayCase{"TopZ", kViewTop, 258, {150, 80, 0}, {}, true}),
    NameOf());

// A step rewrites fields in place and cannot be refused, so it runs without a rollback: for a
// dot of every kind, the step outside any rollback leaves the arena byte for byte as the same
// step under a rollback does, and no record grows.
TEST_F(CurveSetTest, AStepOfEveryDotKindNeedsNoRollback) {
    Handle m, a, c;
    ASSERT_TRUE(WithRollback([&] {
        m = NewEndDot({0, 0, 0});
        a = NewEndDot({300, 0, 0});
        c = NewEndDot({-300, 0, 0});
    }));
    Handle curve, surface;
    curve = SetLine(m, a);
    surface = SetLine(m, c);
    ASSERT_TRUE(WithRollback([&] {
        ShapeLine(curve, {100, 50, 0}, {200, 50, 0}, kModeCurve);
        ShapeLine(surface, {-100, -50, 0}, {-200, -50, 0}, kModeSurfaceOverCurve);
        SetDotPoint(Linecurve{surface}.SurfacePoint(6), {-100, 0, 40});
        Linecurve{surface}.SetSideState(3, 1);
    }));
    Check();
    const Linecurve l{curve}, s{surface};
    const struct {
        const char *name;
        uint32_t dot;
    } cases[] = {
        {"end-point", m},
        {"section end", l.SectionB()},
        {"green point", l.GreenPoint()},
        {"side green point", s.SideGreenPoint(3)},
    };
    const std::vector<uint8_t> design(mem, mem + kArenaSize);
    const uint32_t pwThen = pw;
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        const auto step = [&](bool rolledBack) {
            std::memcpy(mem, design.data(), kArenaSize);
            drag = static_cast<int32_t>(k.dot);
            if (Dot{k.dot}.Kind() < kKindGreen)
                StartCF(k.dot);
            EXPECT_EQ(drag, static_cast<int32_t>(k.dot));
            if (rolledBack) {
                EXPECT_TRUE(WithRollback([] { MoveCF(30, 20); }));
            } else {
                EXPECT_FALSE(InRollback());
                MoveCF(30, 20);
            }
            drag = 0;
            EXPECT_EQ(pw, pwThen);
            return std::vector<uint8_t>(mem, mem + kArenaSize);
        };
        const std::vector<uint8_t> bare = step(false);
        EXPECT_NE(bare, design);
        EXPECT_EQ(bare, step(true));
        Check();
    }
    std::memcpy(mem, design.data(), kArenaSize);
}

TEST_F(CurveSetTest, EndPointInObjectPlaneWayIsRefused) {
    const Linecurve l{SetLine({0, 0, 0}, {300, 0, 0})};
    adm = 259;
    const std::vector<uint8_t> before = RecordBytes();
    Drag(l.EndA(), {{50, 50, 0}});
    EXPECT_EQ(host.BeepCount(), 1);
    EXPECT_EQ(drag, 0);
    EXPECT_EQ(RecordBytes(), before);
}

// A curve in the xy plane seen from the front: the object plane is the xy plane and its normal
// is z, so the pointer's height moves the section end up and down.
TEST_F(CurveSetTest, SectionEndMovesInOrAcrossTheLinesPlane) {
    const Linecurve l{SetLine({0, 0, 0}, {300, 0, 0})};
    ASSERT_TRUE(WithRollback([&] { ShapeLine(l.off, {100, 100, 0}, {200, 100, 0}, kModeCurve); }));
    ASSERT_TRUE(SetViewPreset(kViewFront));
    adm = 260;
    Drag(l.SectionA(), {{170, 60, 0}});
    EXPECT_EQ(host.BeepCount(), 0);
    EXPECT_TRUE(Near(DotPoint(l.SectionA()), {100, 100, 60}, kEps));
    // The line's plane now holds the x axis and (0, 100, 60); seen from above, way 259 keeps
    // P1 in it.
    ASSERT_TRUE(SetViewPreset(kViewTop));
    adm = 259;
    Drag(l.SectionA(), {{150, 50, 0}});
    EXPECT_TRUE(Near(DotPoint(l.SectionA()), {150, 50, 30}, kEps));
}

struct InnerCase {
    const char *name;
    Vec3 pointer;
    Vec3 at;
};

class InnerPointTest : public CurveSetTest, public ::testing::WithParamInterface<InnerCase> {};

// Side 3 runs from A (0, 0, 0) to B (300, 0, 0) with P1 off it in the xy plane: its inner point
// moves in the xz plane, seen face-on from the front, and stays between A and B along x.
TEST_P(InnerPointTest, SideInnerPointIsClampedToItsChord) {
    const InnerCase &c = GetParam();
    af = kCmdSurfaceCurveSetting;
    const Linecurve l{SetLine({0, 0, 0}, {300, 0, 0})};
    ASSERT_TRUE(WithRollback([&] { ShapeLine(l.off, {100, 100, 0}, {200, 100, 0}, kModeCurve); }));
    ASSERT_TRUE(SetViewPreset(kViewFront));
    PrepareCF(2);
    Check();
    const uint32_t inner = l.SurfacePoint(6);
    ASSERT_EQ(Dot{inner}.Disp(), 2);
    Drag(inner, {c.pointer});
    EXPECT_TRUE(Near(DotPoint(inner), c.at, kEps));
    EXPECT_EQ(l.Mode(), kModeSurfaceOverCurve);
    EXPECT_EQ(l.SideState(3), 1);
    EXPECT_EQ(Dot{l.SideGreenPoint(3)}.Disp(), 2);
    EXPECT_TRUE(
        Near(DotPoint(l.SideGreenPoint(3)), GreenPoint({0, 0, 0}, c.at, l.SideGreen(3)), kEps));
}

INSTANTIATE_TEST_SUITE_P(Cases, InnerPointTest,
                         ::testing::Values(InnerCase{"Inside", {150, 30, 0}, {150, 0, 30}},
                                           InnerCase{"BeyondB", {400, 50, 0}, {300, 0, 50}},
                                           InnerCase{"BeforeA", {-50, 20, 0}, {0, 0, 20}}),
                         NameOf());

TEST_F(CurveSetTest, SideInnerPointSeenEdgeOnIsRefused) {
    af = kCmdSurfaceCurveSetting;
    const Linecurve l{SetLine({0, 0, 0}, {300, 0, 0})};
    ASSERT_TRUE(WithRollback([&] { ShapeLine(l.off, {100, 100, 0}, {200, 100, 0}, kModeCurve); }));
    const std::vector<uint8_t> before = RecordBytes();
    Drag(l.SurfacePoint(6), {{150, 30, 0}}); // from the top the motion plane is a line
    EXPECT_EQ(host.BeepCount(), 1);
    EXPECT_EQ(RecordBytes(), before);
}

TEST_F(CurveSetTest, HidingMarkersHidesEverySettingDot) {
    const Linecurve l{SetLine({0, 0, 0}, {300, 0, 0})};
    PrepareCF(2);
    Check();
    PrepareCF(-1);
    Check();
    for (int i = 0; i < Linecurve::kOwnedDotLinks; ++i)
        EXPECT_EQ(Dot{l.DotLink(i)}.Disp(), -1) << "dot link " << i;
}

} // namespace
} // namespace orvex

namespace orvex {
namespace {

using testing::CurveSetTest;
using testing::Near;

// Two lines meeting at (300, 0, 0) in a joint pair of partner records, as slope continuity
// leaves them: one on each side of the tangent line.
TEST_F(CurveSetTest, SectionEndDragKeepsSlopeContinuityAtTheJoint) {
    Handle a, m, c, line1, line2, p1, p2;
    ASSERT_TRUE(WithRollback([&] {
        a = testing::NewEndDot({0, 0, 0});
        m = testing::NewEndDot({300, 0, 0});
        c = testing::NewEndDot({600, 0, 0});
    }));
    line1 = SetLine(a, m);
    line2 = SetLine(m, c);
    ASSERT_TRUE(WithRollback([&] {
        for (const auto &[partner, line] : {std::pair{&p1, &line1}, std::pair{&p2, &line2}}) {
            *partner = NewPartner().off;
            Partner{*partner}.SetJoint(m);
            AppendEntryToLast(*partner, *line);
        }
        Partner{p1}.SetTwin(p2);
        Partner{p2}.SetTwin(p1);
        Linecurve{line1}.SetPartnerB(p1);
        Linecurve{line2}.SetPartnerA(p2);
    }));
    Check();
    const Linecurve l1{line1};
    const Linecurve l2{line2};
    Drag(l1.SectionB(), {{200, 50, 0}});
    // l2's section end lies on the other side of the joint on the same line, still 100 away.
    const Vec3 joint{300, 0, 0};
    const Vec3 expected = joint - 100 * Unit(Vec3{200, 50, 0} - joint);
    EXPECT_TRUE(Near(DotPoint(l2.SectionA()), expected, 1e-3));
    EXPECT_TRUE(Near(DotPoint(l2.SectionB()), {500, 0, 0}, 1e-9));
}

} // namespace
} // namespace orvex
