// Sliding and rounding surfaces built, dragged and rebuilt through Surface1 and Surface2 as the
// shell calls them, in a new window's state: the Top view at 10 mm per pixel.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "curves/linecurve.h"
#include "platform/cp1254.h"
#include "platform/headless/headless.h"
#include "shapes/living.h"
#include "shapes/regular.h"
#include "shapes/sweep.h"
#include "shell/state.h"
#include "state/elements.h"
#include "state/frame.h"
#include "state/modes.h"
#include "state/pointer.h"
#include "store/arena.h"
#include "store/check.h"
#include "store/groups.h"
#include "store/records.h"
#include "store/selection.h"
#include "tests/store/store_fixture.h"
#include "view/drag.h"
#include "view/frame.h"
#include "view/surface_geometry.h"

namespace orvex {
namespace {

constexpr int kSlidingPoint = 128;
constexpr int kAxis1 = 128;
constexpr int kAxis2 = 129;
constexpr int kAnglePoint = 130;

class SweepTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetPlatform(&host);
        InitState();
    }
    void TearDown() override { SetPlatform(nullptr); }

    static void Check() { ASSERT_EQ(CheckInvariants(), ""); }

    // Lines from point to point, integrated at their shared ends, all selected.
    static void Chain(std::initializer_list<Vec3> points, bool closed = false) {
        Handle first, previous;
        for (const Vec3 p : points) {
            Handle d;
            d = NewDot(kKindEndPoint, p.x, p.y, p.z).off;
            if (first == 0)
                first = d;
            else
                NewLineBetween(previous, d);
            previous = d;
        }
        if (closed)
            NewLineBetween(previous, first);
        CCG();
        SelectAll();
    }

    void Build(int32_t function) {
        af = function;
        host.ClearLog();
        if (function == kCmdSlidingSurface)
            Surface1(kSweepBuild, 0, 0);
        else
            Surface2(kSweepBuild, 0, 0);
        Check();
    }
    void Drag(int role, int32_t t, int32_t u, uint8_t mode) {
        drag = static_cast<int32_t>(uint32_t{pcsdt[role]});
        if (af == kCmdSlidingSurface)
            Surface1(mode, t, u);
        else
            Surface2(mode, t, u);
        Check();
    }

    // A view turned about the screen's vertical and then its horizontal axis: no world axis
    // and no plane of the base lies along the line of sight.
    static void TurnView() {
        StartViewDrag();
        DragView(kCmdTurnVertical, {700, 400}, {760, 400});
        DragView(kCmdTurnHorizontal, {700, 400}, {700, 340});
        EndViewDrag();
    }

    static Vec3 P(int role) { return DotPoint(pcsdt[role]); }
    static Vec3 Screen(Vec3 world) { return WorldToView(world); }
    static std::vector<uint8_t> Bytes() { return {mem, mem + pw}; }
    static size_t Surfaces() { return RecordsOf(kTagSurface).size(); }

    HeadlessPlatform host;
};

bool Near(Vec3 a, Vec3 b, double tol = 1e-6) { return Norm(a - b) < tol; }

// The distance of x from the line through a and b.
double FromLine(Vec3 x, Vec3 a, Vec3 b) {
    const Vec3 p = Unit(b - a);
    const Vec3 d = x - a;
    return Norm(d - DotProduct(d, p) * p);
}

std::vector<uint32_t> PointSides(uint32_t surface) {
    std::vector<uint32_t> dots;
    for (int32_t k = 0; k < Surface{surface}.Count(); ++k)
        if (Record{Surface{surface}.Margin(k)}.Tag() == kTagDot)
            dots.push_back(Surface{surface}.Margin(k));
    return dots;
}

// ---- sliding ---------------------------------------------------------------------------------

TEST_F(SweepTest, OpenChainSlidesIntoOneSurfaceOfChainCopyAndTwoStraightConnectors) {
    Chain({{0, 0, 0}, {300, 0, 0}, {300, 200, 0}});
    Build(kCmdSlidingSurface);
    EXPECT_EQ(lcst, kCmdSlidingSurface);
    EXPECT_EQ(ncslc, 2);
    EXPECT_EQ(ncsdt, 3);
    ASSERT_EQ(Surfaces(), 1u);
    const uint32_t s = RecordsOf(kTagSurface)[0];
    EXPECT_EQ(Surface{s}.Count(), 6);
    // The copy lies five pixels above the base plane, the sliding point on the first end's copy.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(std::fabs(P(64 + i).z), 5 * mmpsd, 1e-9);
    EXPECT_TRUE(Near(P(kSlidingPoint), P(64)));
    for (const int i : {0, 2}) {
        const Linecurve c{pcslc[64 + i]};
        ASSERT_NE(c.off, 0u);
        EXPECT_EQ(c.Mode(), kModeStraight);
        EXPECT_EQ(c.Surface(0), s);
    }
    // The middle end has no connector: the surface needs none there.
    EXPECT_EQ(uint32_t{pcslc[64 + 1]}, 0u);
    EXPECT_EQ(Dot{pcsdt[kSlidingPoint]}.Kind(), kKindMoveHandle);
    EXPECT_EQ(Dot{pcsdt[kSlidingPoint]}.Disp(), 2);
}

TEST_F(SweepTest, ClosedCircuitSlidesIntoTwoSurfacesAndTerminatingKeepsThem) {
    Chain({{0, 0, 0}, {300, 0, 0}, {300, 200, 0}, {0, 200, 0}}, true);
    Build(kCmdSlidingSurface);
    EXPECT_EQ(Surfaces(), 2u);
    // The first chain takes three sides: connectors are made at its two ends only, and the
    // fourth side's surface closes with them.
    int connectors = 0;
    for (int i = 0; i < 4; ++i)
        connectors += pcslc[64 + i] != 0 ? 1 : 0;
    EXPECT_EQ(connectors, 2);
    const size_t lines = RecordsOf(kTagLinecurve).size();
    EXPECT_EQ(lines, 4u + 4u + 2u);
    Surface1(kSweepTerminate, 0, 0);
    Check();
    EXPECT_EQ(lcst, 0);
    EXPECT_EQ(Surfaces(), 2u);
    EXPECT_EQ(RecordsOf(kTagLinecurve).size(), lines);
    for (const uint32_t d : RecordsOf(kTagDot))
        EXPECT_NE(Dot{d}.Kind(), kKindMoveHandle);
}

// Three lines meeting at a dot, one of them continued: each branch slides into a surface of its
// own, the last one's margin of more than four lines taking its corners from the chain's ends
// and their copies instead of asking for them.
TEST_F(SweepTest, BranchingBaseSlidesBranchByBranchWithoutAskingForCorners) {
    Handle x;
    x = NewDot(kKindEndPoint, 0, 0, 0).off;
    const auto from = [](uint32_t start, Vec3 p) {
        Handle a, d;
        a = start;
        d = NewDot(kKindEndPoint, p.x, p.y, p.z).off;
        NewLineBetween(a, d);
        return uint32_t{d};
    };
    from(x, {-200, 0, 0});
    from(x, {200, 0, 0});
    Handle c;
    c = from(x, {0, 200, 0});
    from(c, {100, 400, 0});
    CCG();
    SelectAll();
    Build(kCmdSlidingSurface);
    EXPECT_EQ(odfm, 0);
    EXPECT_EQ(lcst, kCmdSlidingSurface);
    ASSERT_EQ(Surfaces(), 3u);
    int32_t margins = 0;
    for (const uint32_t s : RecordsOf(kTagSurface))
        margins = std::max<int32_t>(margins, Surface{s}.Count());
    // The continued branch: two lines, their copies and two connectors, one of them made for
    // an earlier branch.
    EXPECT_EQ(margins, 6);
}

TEST_F(SweepTest, CurvedBaseLendsItsShapeToTheCopy) {
    Chain({{0, 0, 0}, {300, 0, 0}});
    const uint32_t base = RecordsOf(kTagLinecurve)[0];
    Linecurve{base}.SetMode(kModeCurve);
    Linecurve{base}.SetGreenParam(-2);
    SetDotPoint(Linecurve{base}.SectionA(), {100, 80, 0});
    Build(kCmdSlidingSurface);
    const Linecurve b{pcslc[0]}, c{pcslc[32]};
    const Vec3 d = DotPoint(c.EndA()) - DotPoint(b.EndA());
    EXPECT_GT(Norm(d), 0);
    EXPECT_EQ(c.Mode(), kModeCurve);
    EXPECT_EQ(c.GreenParam(), -2);
    EXPECT_TRUE(Near(DotPoint(c.SectionA()), DotPoint(b.SectionA()) + d));
    EXPECT_TRUE(Near(DotPoint(c.SectionB()), DotPoint(b.SectionB()) + d));
}

// Each way, in a turned view: the sliding point goes where the way takes it and the copy moves
// by exactly the same offset.
TEST_F(SweepTest, SlidingPointFollowsEachMotionWayAndTheCopyMovesExactlyAsFar) {
    for (const int32_t way :
         {kWayDrawingPlane, kWayX, kWayY, kWayZ, kWayObjectPlane, kWayObjectNormal}) {
        InitState();
        TurnView();
        Chain({{0, 0, 0}, {300, 0, 0}, {300, 200, 0}});
        Build(kCmdSlidingSurface);
        adm = way;
        const Vec3 before = P(kSlidingPoint);
        const Vec3 copies[3] = {P(64), P(65), P(66)};
        const Vec3 section = DotPoint(Linecurve{pcslc[32]}.SectionA());
        const Vec3 seen = Screen(before);
        const int32_t t = static_cast<int32_t>(seen.x) + 120;
        const int32_t u = static_cast<int32_t>(seen.y) + 80;
        Drag(kSlidingPoint, t, u, kSweepDrag);
        ASSERT_NE(drag, 0) << way;
        const Vec3 after = P(kSlidingPoint);
        const Vec3 d = after - before;
        EXPECT_GT(Norm(d), 1) << way;
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(Near(P(64 + i), copies[i] + d)) << way;
        EXPECT_TRUE(Near(DotPoint(Linecurve{pcslc[32]}.SectionA()), section + d)) << way;
        switch (way) {
        case kWayDrawingPlane:
            EXPECT_NEAR(Screen(after).z, seen.z, 1e-6);
            EXPECT_NEAR(Screen(after).x, t, 1e-6);
            break;
        case kWayX:
            EXPECT_NEAR(d.y, 0, 1e-9);
            EXPECT_NEAR(d.z, 0, 1e-9);
            break;
        case kWayY:
            EXPECT_NEAR(d.x, 0, 1e-9);
            EXPECT_NEAR(d.z, 0, 1e-9);
            break;
        case kWayZ:
            EXPECT_NEAR(d.x, 0, 1e-9);
            EXPECT_NEAR(d.y, 0, 1e-9);
            break;
        case kWayObjectNormal: {
            // The base lies in z = 0: its normal is the z axis. On the screen the point goes
            // where the pointer falls on the normal's picture.
            EXPECT_NEAR(d.x, 0, 1e-9);
            EXPECT_NEAR(d.y, 0, 1e-9);
            const Vec3 r = WorldToViewDirection(csR);
            const Vec3 e = Unit(Vec3{r.x, r.y, 0});
            const Vec3 moved = Screen(after) - seen;
            EXPECT_NEAR(moved.x * e.x + moved.y * e.y, (t - seen.x) * e.x + (u - seen.y) * e.y,
                        1e-6);
            EXPECT_NEAR(moved.x * e.y - moved.y * e.x, 0, 1e-6);
            break;
        }
        default:
            EXPECT_NEAR(d.z, 0, 1e-9);
            break;
        }
    }
}

TEST_F(SweepTest, WayThatCannotBeFollowedInThisViewBeepsEndsTheDragAndMovesNothing) {
    // From the top the base plane's normal and the z axis both point at the viewer.
    for (const int32_t way : {kWayObjectNormal, kWayZ}) {
        InitState();
        Chain({{0, 0, 0}, {300, 0, 0}, {300, 200, 0}});
        Build(kCmdSlidingSurface);
        adm = way;
        const std::vector<uint8_t> before = Bytes();
        Drag(kSlidingPoint, 500, 500, kSweepDrag);
        EXPECT_EQ(host.BeepCount(), 1) << way;
        EXPECT_EQ(drag, 0);
        EXPECT_EQ(Bytes(), before);
    }
}

// A straight base spans no plane: the copy is lifted square to it, toward the top of the
// screen.
TEST_F(SweepTest, StraightBaseIsLiftedTowardTheTopOfTheScreen) {
    Chain({{0, 0, 0}, {300, 0, 0}, {600, 0, 0}});
    Build(kCmdSlidingSurface);
    EXPECT_EQ(lcst, kCmdSlidingSurface);
    EXPECT_TRUE(Near(P(64), Vec3{0, 5 * mmpsd, 0}));
    EXPECT_EQ(Surfaces(), 1u);
    for (const uint32_t d : RecordsOf(kTagDot))
        EXPECT_TRUE(std::isfinite(DotPoint(d).x + DotPoint(d).y + DotPoint(d).z));
}

// ---- rounding --------------------------------------------------------------------------------

// Two lines from the axis out to (100, 50) and back: the chain's ends place the axis along y.
void Bend() {
    static constexpr std::initializer_list<Vec3> kBend = {{0, 0, 0}, {100, 50, 0}, {0, 100, 0}};
    Handle previous;
    for (const Vec3 p : kBend) {
        Handle d;
        d = NewDot(kKindEndPoint, p.x, p.y, p.z).off;
        if (previous != 0)
            NewLineBetween(previous, d);
        previous = d;
    }
    CCG();
    SelectAll();
}

TEST_F(SweepTest, RoundingGivesFourThreeSidedSurfacesPerLineWithTheirPointAtTheAxisEnd) {
    Bend();
    Build(kCmdRoundingSurface);
    EXPECT_EQ(lcst, kCmdRoundingSurface);
    EXPECT_TRUE(Near(P(kAxis1), {0, 0, 0}));
    EXPECT_TRUE(Near(P(kAxis2), {0, 100, 0}));
    EXPECT_NEAR(hCON, 0.3141592, 1e-12);
    ASSERT_EQ(Surfaces(), 8u);
    for (const uint32_t s : RecordsOf(kTagSurface)) {
        const std::vector<uint32_t> sides = PointSides(s);
        ASSERT_EQ(sides.size(), 1u);
        EXPECT_EQ(Surface{s}.Type(), kSurfaceConstantDeviated);
        const Vec3 at = DotPoint(sides[0]);
        EXPECT_TRUE(Near(at, {0, 0, 0}) || Near(at, {0, 100, 0}));
    }
    // The middle end turns about the axis: quarter k at k tenths of the angle's quarter.
    for (int k = 1; k <= 4; ++k) {
        const Linecurve copy{pcslc[32 * k]};
        const Vec3 x = DotPoint(copy.EndB());
        EXPECT_NEAR(x.y, 50, 1e-6);
        EXPECT_NEAR(std::hypot(x.x, x.z), 100, 1e-6);
        EXPECT_NEAR(std::atan2(std::fabs(x.z), x.x), k * 0.3141592 / 4, 1e-6);
    }
    EXPECT_TRUE(Near(P(kAnglePoint), DotPoint(Linecurve{pcslc[128]}.EndB())));
    EXPECT_EQ(Dot{pcsdt[kAnglePoint]}.Kind(), kKindRoundingCentre);
}

TEST_F(SweepTest, AngleDragPastTheHalfTurnAndTheFullTurnKeepTheLastQuarterSeparate) {
    Bend();
    Build(kCmdRoundingSurface);
    ASSERT_TRUE(SetViewPreset(kViewFront));
    // Seen from the front the turning plane is x, z, with Q along x and R along -z: pointing
    // left and a little up is past the half turn.
    Drag(kAnglePoint, -200, 10, kSweepDrag);
    EXPECT_GT(hCON, 3.141592);
    EXPECT_LT(hCON, 6.283184);
    EXPECT_TRUE(Near(P(kAnglePoint), DotPoint(Linecurve{pcslc[128]}.EndB())));
    Surface2(kSweepFullTurn, 0, 0);
    Check();
    EXPECT_NEAR(hCON, 6.283183, 1e-12);
    const Linecurve ref{pcslc[0]}, last{pcslc[128]};
    EXPECT_NE(last.EndB(), ref.EndB());
    EXPECT_TRUE(Near(DotPoint(last.EndB()), DotPoint(ref.EndB()), 1e-3));
    // The arcs of the last quarter end at the copy's dot, not at the reference's.
    for (int32_t k = 0; k < Dot{ref.EndB()}.Count(); ++k)
        EXPECT_NE(Dot{ref.EndB()}.Line(k), uint32_t{pcslc[160 + 64 * 3 + 1]});
}

TEST_F(SweepTest, MovingAnAxisPointRebuildsAboutTheNewAxisOnlyOnRelease) {
    Bend();
    Build(kCmdRoundingSurface);
    adm = kWayDrawingPlane;
    const Vec3 copy = DotPoint(Linecurve{pcslc[32]}.EndB());
    Drag(kAxis2, -100, 100, kSweepAxisDrag);
    EXPECT_TRUE(Near(P(kAxis2), {-100, 100, 0}));
    EXPECT_TRUE(Near(DotPoint(Linecurve{pcslc[32]}.EndB()), copy));
    Surface2(kSweepAxisRelease, 0, 0);
    Check();
    EXPECT_EQ(Surfaces(), 8u);
    EXPECT_NEAR(hCON, 0.3141592, 1e-12);
    const Vec3 a = P(kAxis1), b = P(kAxis2);
    const double rho = FromLine({100, 50, 0}, a, b);
    for (int k = 1; k <= 4; ++k)
        EXPECT_NEAR(FromLine(DotPoint(Linecurve{pcslc[32 * k]}.EndB()), a, b), rho, 1e-6) << k;
    // Nothing of the old sweep is left over: two references, four copies each, and the arcs of
    // the two ends now off the axis.
    EXPECT_EQ(RecordsOf(kTagLinecurve).size(), 2u + 8u + 8u);
}

TEST_F(SweepTest, StraightReferenceMovesTheAxisTwentyMillimetresAsideWithTheMessage) {
    Chain({{0, 0, 0}, {0, 300, 0}});
    Build(kCmdRoundingSurface);
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(host.Messages()[0].text, cp("All end-points of the refferance curve are on "
                                          "theturning axis. Axis will be move a little "
                                          "quantity."));
    EXPECT_EQ(host.Messages()[0].caption, cp("Orvex - warning"));
    EXPECT_EQ(lcst, kCmdRoundingSurface);
    EXPECT_NEAR(FromLine({0, 0, 0}, P(kAxis1), P(kAxis2)), 20, 1e-9);
    EXPECT_NEAR(FromLine({0, 300, 0}, P(kAxis1), P(kAxis2)), 20, 1e-9);
    // The reference runs up the screen, along the u-axis the rule would take: the axis moves
    // aside in the drawing plane instead.
    EXPECT_NEAR(P(kAxis1).z, 0, 1e-9);
    EXPECT_NEAR(P(kAxis2).z, 0, 1e-9);
    EXPECT_EQ(Surfaces(), 4u);
    // In Turkish the message is the Turkish one.
    InitState();
    lang = kTurkish;
    Chain({{0, 0, 0}, {300, 0, 0}});
    Build(kCmdRoundingSurface);
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(host.Messages()[0].caption, cp("Orvex - uyarı"));
    EXPECT_EQ(host.Messages()[0].text, cp("Referans eğrinin bütün uçnoktaları dönüş "
                                          "ekseniüzerinde. Eksen küçük bir miktar "
                                          "kaydırılacak"));
    // Along the t-axis the rule takes the t-axis itself; aside in the drawing plane again.
    EXPECT_NEAR(FromLine({0, 0, 0}, P(kAxis1), P(kAxis2)), 20, 1e-9);
    EXPECT_NEAR(P(kAxis1).z, 0, 1e-9);
    for (const uint32_t d : RecordsOf(kTagDot))
        EXPECT_TRUE(std::isfinite(DotPoint(d).x + DotPoint(d).y + DotPoint(d).z));
}

// Reference lines apart from each other lie in groups of their own: the whole sweep is still
// selected, so that all of it is drawn in the dynamic layer and follows the angle, also when
// shown again.
TEST_F(SweepTest, RoundingOfLinesOfDifferentGroupsSelectsTheWholeSweep) {
    Handle a, b, c, d;
    a = NewDot(kKindEndPoint, 0, 0, 0).off;
    b = NewDot(kKindEndPoint, 100, 50, 0).off;
    c = NewDot(kKindEndPoint, 0, 100, 0).off;
    d = NewDot(kKindEndPoint, 60, 130, 0).off;
    NewLineBetween(a, b);
    NewLineBetween(c, d);
    CCG();
    SelectAll();
    Build(kCmdRoundingSurface);
    ASSERT_EQ(Surfaces(), 8u);
    const auto everySurfaceShownSelected = [&] {
        for (const uint32_t s : RecordsOf(kTagSurface)) {
            EXPECT_GT(Surface{s}.Sel(), 0);
            EXPECT_EQ(Surface{s}.Disp(), 2);
        }
        for (const uint32_t l : RecordsOf(kTagLinecurve))
            EXPECT_EQ(Linecurve{l}.Disp(), 2);
    };
    everySurfaceShownSelected();
    EXPECT_NE(Linecurve{pcslc[0]}.Group(), Linecurve{pcslc[1]}.Group());
    Surface2(kSweepHide, 0, 0);
    UnselectAll();
    Surface2(kSweepShow, 0, 0);
    Check();
    everySurfaceShownSelected();
}

TEST_F(SweepTest, HiddenPointsShowAgainWithTheSweepSelectedAndClosingTerminatesEither) {
    for (const int32_t function : {kCmdSlidingSurface, kCmdRoundingSurface}) {
        InitState();
        Bend();
        Build(function);
        const auto sweep = function == kCmdSlidingSurface ? Surface1 : Surface2;
        sweep(kSweepHide, 0, 0);
        EXPECT_LE(Dot{pcsdt[128]}.Disp(), 0);
        UnselectAll();
        sweep(kSweepShow, 0, 0);
        Check();
        EXPECT_EQ(Dot{pcsdt[128]}.Disp(), 2);
        EXPECT_GT(Linecurve{pcslc[0]}.Sel(), 0);
        EXPECT_NE(nso, 0);
        const size_t surfaces = Surfaces();
        CloseLC();
        Check();
        EXPECT_EQ(lcst, 0);
        EXPECT_EQ(Surfaces(), surfaces);
        for (const uint32_t d : RecordsOf(kTagDot)) {
            EXPECT_NE(Dot{d}.Kind(), kKindMoveHandle);
            EXPECT_NE(Dot{d}.Kind(), kKindRoundingCentre);
        }
    }
}

// ---- refusals --------------------------------------------------------------------------------

struct Refusal {
    int32_t function;
    int lines;    // selected lines of a chain (0: none)
    bool surface; // a selected surface besides
    const char *text;
};

TEST_F(SweepTest, RefusalsShowTheirMessageAndLeaveTheDesignAsItWas) {
    const Refusal cases[] = {
        {kCmdSlidingSurface, 0, false,
         "Önce,yüzey oluşturmakta kullanılacak çizgiler seçili duruma getirilmelidir."},
        {kCmdSlidingSurface, 33, false, "Taban eğrisi en çok 32 tane çizgiden oluşabilir!"},
        {kCmdRoundingSurface, 33, false, "Referans eğri en çok 32 tane çizgiden oluşabilir!"},
        {kCmdRoundingSurface, 3, true, "Yüzeyler dönel yüzey oluşturmakta kullanılamazlar!"},
    };
    for (const Refusal &c : cases) {
        InitState();
        // With nothing selected the design is empty: even its header stays as it was.
        WithRollback([&] {
            if (c.lines == 0)
                return;
            Handle previous;
            previous = NewDot(kKindEndPoint, 0, 0, 0).off;
            for (int i = 1; i <= c.lines; ++i) {
                Handle d;
                d = NewDot(kKindEndPoint, 10.0 * i, (i % 2) * 10.0, 0).off;
                NewLineBetween(previous, d);
                previous = d;
            }
            CCG();
            if (c.lines > 0)
                SelectAll();
            if (c.surface) {
                const Surface s = NewSurface();
                s.SetSel(1);
            }
        });
        af = afg = c.function;
        const std::vector<uint8_t> before = Bytes();
        host.ClearLog();
        if (c.function == kCmdSlidingSurface)
            Surface1(kSweepBuild, 0, 0);
        else
            Surface2(kSweepBuild, 0, 0);
        ASSERT_EQ(host.Messages().size(), 1u) << c.text;
        EXPECT_EQ(host.Messages()[0].text, cp(c.text));
        EXPECT_EQ(host.Messages()[0].caption, cp("orvex - uyarı"));
        EXPECT_EQ(lcst, 0);
        EXPECT_EQ(Bytes(), before) << c.text;
        Check();
        // A rounding surface refused leaves no function active.
        EXPECT_EQ(af, c.function == kCmdRoundingSurface ? 0 : c.function);
    }
}

TEST_F(SweepTest, RefusalAtTheArenaLimitLeavesTheDesignAsItWas) {
    for (const int32_t function : {kCmdSlidingSurface, kCmdRoundingSurface}) {
        InitState();
        WithRollback([] { FillTo(kShiftLimit - 3000); });
        Bend();
        const std::vector<uint8_t> before = Bytes();
        Build(function);
        EXPECT_EQ(lcst, 0);
        EXPECT_EQ(Bytes(), before) << function;
    }
}

} // namespace
} // namespace orvex
