// Surface integration: side lines of two surfaces selected by clicks, then joined.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "curves/linecurve.h"
#include "state/elements.h"
#include "state/modes.h"
#include "store/arena.h"
#include "store/check.h"
#include "store/groups.h"
#include "store/records.h"
#include "store/selection.h"
#include "surfaces/formation.h"
#include "surfaces/integration.h"
#include "tests/surfpart/surfpart_fixture.h"

namespace orvex::testing {
namespace {

const std::string kWrongSelection = Warning(
    "Hatalı seçim.\nYüzey kenardan birleştirme işleminde:\n 1.Seçili çizgiler yüzey kenarı "
    "olmalıdır.\n 2.Birleştirilecek kenarlar eşit sayıda çizgiden oluşmalıdır.\n "
    "3.Birleştirilecek her bir kenar en fazla 32 tane çizgiden oluşmalıdır.\n 4.Birleştirilecek "
    "kenarların ortak noktaları varsa,her biri yalnız 1 çizgiden oluşuyor olmalıdır.\n "
    "5.Birleştirilecek kenarların her biri kesintisiz olmalıdır.");

class SurfaceIntegration : public SurfaceTest {
  public:
    // The square at the origin and a second one of the same size standing apart, its lower
    // left corner at (2000, 200); nothing selected, the Surface submenu open.
    void TwoSquares() {
        FormSquare();
        FormSurface({{2000, 200, 0}, {3000, 200, 0}, {3000, 1200, 0}, {2000, 1200, 0}});
        ClickAtWorld(-3000, -3000);
        ASSERT_EQ(nso, 0);
    }
    // Side lines are selected by clicks of the Surface submenu's selection: a margin line
    // shows over its surface once the surface is selected, so each is clicked after a point of
    // its surface just inside it.
    void SelectSides(const std::vector<Vec3> &points) {
        for (const Vec3 &p : points) {
            const uint32_t s = SurfaceBeside(p);
            ASSERT_NE(s, 0u);
            const std::vector<Vec3> corners = Corners(s);
            Vec3 centre;
            for (const Vec3 &c : corners)
                centre = centre + c / static_cast<double>(corners.size());
            const Vec3 inside = p + (centre - p) * 0.1;
            ClickAtWorld(inside.x, inside.y);
            ClickAtWorld(p.x, p.y);
            ASSERT_EQ(Linecurve{LineThrough(p)}.Sel(), 1);
        }
    }
    static uint32_t SurfaceBeside(Vec3 p) {
        const uint32_t line = LineThrough(p);
        return Linecurve{line}.N() > 0 ? Linecurve{line}.Surface(0) : 0;
    }
    // End dots made by records, and a surface formed on the lines joining them in a circuit.
    void MakeDot(Vec3 p) {
        ASSERT_LT(dotCount, 80);
        ASSERT_TRUE(
            WithRollback([&] { dots[dotCount++] = NewDot(kKindEndPoint, p.x, p.y, p.z).off; }));
    }
    void MakeSurface(std::vector<int> circuit) {
        ASSERT_TRUE(WithRollback([&] {
            for (size_t i = 0; i < circuit.size(); ++i) {
                Handle a, b;
                a = dots[circuit[i]];
                b = dots[circuit[(i + 1) % circuit.size()]];
                const uint32_t l = NewLineBetween(a, b);
                Linecurve{l}.SetSel(1);
            }
            nso = 1;
            ASSERT_EQ(CreateS(0, 1), Formation::kFormed);
            UnselectAll();
        }));
        Check();
    }
    static bool HasEnd(uint32_t line, uint32_t dot) {
        return Linecurve{line}.EndA() == dot || Linecurve{line}.EndB() == dot;
    }
    static int32_t Join() {
        int32_t joined = 0;
        EXPECT_TRUE(WithRollback([&] { joined = SfC(); }));
        Check();
        return joined;
    }
    // The corners of a surface: the end dots of its margin lines, in no order.
    static std::vector<Vec3> Corners(uint32_t surface) {
        std::vector<Vec3> corners;
        for (const uint32_t l : MarginLines(surface))
            for (const Vec3 p : {EndA(l), EndB(l)})
                if (std::none_of(corners.begin(), corners.end(),
                                 [&](Vec3 c) { return Norm(c - p) < 1e-6; }))
                    corners.push_back(p);
        return corners;
    }
    static bool SameCorners(uint32_t surface, std::vector<Vec3> expected) {
        const std::vector<Vec3> corners = Corners(surface);
        if (corners.size() != expected.size())
            return false;
        for (const Vec3 &e : expected)
            if (std::none_of(corners.begin(), corners.end(),
                             [&](Vec3 c) { return Norm(c - e) < 1e-6; }))
                return false;
        return true;
    }
    // The surface that has a corner at the point.
    static uint32_t SurfaceAt(Vec3 p) {
        for (const uint32_t s : RecordsOf(kTagSurface))
            for (const Vec3 c : Corners(s))
                if (Norm(c - p) < 1e-6)
                    return s;
        return 0;
    }

    // Handles: every line made shifts the dots behind its ends.
    Handle dots[80];
    int dotCount = 0;
};

TEST_F(SurfaceIntegration, TwoSeparateSurfacesJoinAlongOneSideEach) {
    TwoSquares();
    const std::vector<uint8_t> unselected = RecordBytes();
    SelectSides({{1000, 500, 0}, {2000, 700, 0}});
    Press(kCmdIntegrateSurface);
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(nso, 0);

    EXPECT_EQ(RecordsOf(kTagLinecurve).size(), 7u);
    const std::vector<uint32_t> surfaces = RecordsOf(kTagSurface);
    ASSERT_EQ(surfaces.size(), 2u);
    // One group, and the first square's right side is a margin of both.
    EXPECT_NE(Surface{surfaces[0]}.Group(), 0u);
    EXPECT_EQ(Surface{surfaces[0]}.Group(), Surface{surfaces[1]}.Group());
    const uint32_t shared = LineThrough({1000, 500, 0});
    EXPECT_EQ(Linecurve{shared}.N(), 2);
    EXPECT_TRUE(SameCorners(surfaces[0], {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}}));
    // The second square moved so that its left side lies on the first square's right side.
    EXPECT_TRUE(
        SameCorners(surfaces[1], {{1000, 0, 0}, {2000, 0, 0}, {2000, 1000, 0}, {1000, 1000, 0}}));
    for (const uint32_t l : RecordsOf(kTagLinecurve))
        EXPECT_GT(Linecurve{l}.N(), 0) << "line " << l;
    // Nothing of its own left side stays.
    for (const uint32_t d : RecordsOf(kTagDot))
        EXPECT_GT(Norm(DotPoint(d) - Vec3{2000, 200, 0}), 1e-6);

    Press(kCmdUndo);
    EXPECT_EQ(RecordBytes(), unselected) << FirstDifference(RecordBytes(), unselected);
}

TEST_F(SurfaceIntegration, ASideRunningTheOtherWayIsReversedAndTheSurfaceTurned) {
    FormSquare();
    // A square turned by a quarter, standing apart: its lower side runs from (3000, 500) to
    // (2000, 500) and goes onto the right side of the first square.
    FormSurface({{3000, 500, 0}, {2000, 500, 0}, {2000, 1500, 0}, {3000, 1500, 0}});
    ClickAtWorld(-3000, -3000);
    SelectSides({{1000, 300, 0}, {2500, 500, 0}});
    EXPECT_EQ(Join(), 1);
    EXPECT_TRUE(TakeMessages().empty());
    const std::vector<uint32_t> surfaces = RecordsOf(kTagSurface);
    ASSERT_EQ(surfaces.size(), 2u);
    EXPECT_EQ(Linecurve{LineThrough({1000, 500, 0})}.N(), 2);
    // (2000, 500) is nearer (1000, 1000) than (1000, 0): that end goes there; the square turns
    // about it into the plane it was in.
    const uint32_t moved = surfaces[1];
    EXPECT_TRUE(SameCorners(moved, {{1000, 0, 0}, {1000, 1000, 0}, {2000, 1000, 0}, {2000, 0, 0}}))
        << "corners " << Corners(moved).size();
}

// Two surfaces sharing a corner dot are one group: two side lines meeting there are two roads
// of one line, joined in place. The second side's far end goes onto the first side's.
// A square below the first whose right side runs downward from (1000, -100): the ends pair in
// order (the sums of distances are equal), and after the shift the side points the other way.
// Half a turn in the plane seen brings the square to the right of the first one.
TEST_F(SurfaceIntegration, HalfATurnTurnsInThePlaneSeen) {
    FormSquare();
    FormSurface({{1000, -100, 0}, {1000, -1100, 0}, {0, -1100, 0}, {0, -100, 0}});
    ClickAtWorld(-3000, -3000);
    const uint32_t side = LineThrough({1000, -600, 0});
    ASSERT_LT(Norm(EndA(side) - Vec3{1000, -100, 0}), 1e-9);
    Linecurve{LineThrough({1000, 500, 0})}.SetSel(1);
    Linecurve{side}.SetSel(1);
    nso = 1;
    EXPECT_EQ(Join(), 1);
    const uint32_t moved = SurfaceAt({2000, 1000, 0});
    ASSERT_NE(moved, 0u);
    EXPECT_TRUE(SameCorners(moved, {{1000, 0, 0}, {1000, 1000, 0}, {2000, 1000, 0}, {2000, 0, 0}}));
    for (const uint32_t d : RecordsOf(kTagDot))
        EXPECT_NEAR(Dot{d}.Z(), 0, 1e-9);
}

TEST_F(SurfaceIntegration, SurfacesInOneGroupJoinInPlaceAtTheirCommonDot) {
    for (const Vec3 p : {Vec3{0, 0, 0}, Vec3{1000, 0, 0}, Vec3{1000, 1000, 0}, Vec3{0, 1000, 0},
                         Vec3{2000, 0, 0}, Vec3{2000, 800, 0}, Vec3{1200, 900, 0}})
        MakeDot(p);
    MakeSurface({0, 1, 2, 3});
    MakeSurface({1, 4, 5, 6});
    const uint32_t first = LineThrough({1000, 500, 0}), second = LineThrough({1100, 450, 0});
    ASSERT_NE(Linecurve{first}.Group(), 0u);
    ASSERT_EQ(Linecurve{first}.Group(), Linecurve{second}.Group());
    Linecurve{first}.SetSel(1);
    Linecurve{second}.SetSel(1);
    nso = 1;
    EXPECT_EQ(Join(), 1);
    EXPECT_TRUE(TakeMessages().empty());
    ASSERT_EQ(RecordsOf(kTagSurface).size(), 2u);
    EXPECT_EQ(RecordsOf(kTagLinecurve).size(), 7u);
    EXPECT_EQ(Linecurve{LineThrough({1000, 500, 0})}.N(), 2);
    // Not moved: the second surface's own corners stay where they were.
    EXPECT_TRUE(SameCorners(SurfaceAt({2000, 800, 0}),
                            {{1000, 0, 0}, {2000, 0, 0}, {2000, 800, 0}, {1000, 1000, 0}}));
    EXPECT_EQ(SurfaceAt({1200, 900, 0}), 0u);
}

TEST_F(SurfaceIntegration, RefusedSelectionsChangeNothing) {
    const struct {
        const char *what;
        std::vector<Vec3> sides;
        bool splitSecond; // the second square's lower side in two lines first
    } cases[] = {
        {"a single side", {{1000, 500, 0}}, false},
        {"a side left over", {{1000, 500, 0}, {2000, 700, 0}, {3000, 700, 0}}, false},
        {"roads of one and two lines", {{1000, 500, 0}, {2300, 200, 0}, {2700, 200, 0}}, true},
        {"two sides of one surface", {{1000, 500, 0}, {0, 500, 0}}, false},
        {"a gap in the second road",
         {{1000, 500, 0}, {0, 500, 0}, {2000, 700, 0}, {3000, 700, 0}},
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        NewWindow();
        TwoSquares();
        if (c.splitSecond) {
            // Selected, the surface shows its margin lines to click.
            ClickAtWorld(2500, 700);
            Press(kCmdLines);
            Press(kCmdLinePartition);
            ClickAtWorld(2500, 200);
            ASSERT_EQ(RecordsOf(kTagLinecurve).size(), 9u);
            Press(kCmdSurfaceMenu);
            ClickAtWorld(-3000, -3000);
        }
        // Several sides of one surface: each selected by itself, as clicks on the lines alone
        // would leave them.
        for (const Vec3 &p : c.sides)
            Linecurve{LineThrough(p)}.SetSel(1);
        nso = 1;
        const std::vector<uint8_t> before = RecordBytes();
        EXPECT_EQ(Join(), 0);
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{kWrongSelection});
        EXPECT_EQ(RecordBytes(), before);
        // The command unselects all the same.
        Press(kCmdIntegrateSurface);
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{kWrongSelection});
        EXPECT_EQ(nso, 0);
    }
}

// The second surface has three sides: its point-shaped side lies at the end of the side that
// goes. The dot of that end goes too, and the side takes the dot it was joined to.
TEST_F(SurfaceIntegration, APointShapedSideAtTheSecondRoadTakesTheDotItIsJoinedTo) {
    FormSquare();
    FormSurface({{2000, 200, 0}, {3000, 200, 0}, {2500, 1200, 0}});
    ClickAtWorld(-3000, -3000);
    const uint32_t triangle = RecordsOf(kTagSurface).back();
    uint32_t pointSide = 0;
    for (const uint32_t e : Margin(triangle))
        if (Record{e}.Tag() == kTagDot)
            pointSide = e;
    ASSERT_NE(pointSide, 0u);
    const Vec3 at = DotPoint(pointSide);
    // The closing line of the chain ends at the point-shaped side.
    const uint32_t closing = LineThrough((Vec3{2000, 200, 0} + Vec3{2500, 1200, 0}) / 2);
    ASSERT_TRUE(HasEnd(closing, pointSide));
    Linecurve{LineThrough({1000, 500, 0})}.SetSel(1);
    Linecurve{closing}.SetSel(1);
    nso = 1;
    EXPECT_EQ(Join(), 1);
    uint32_t now = 0;
    for (const uint32_t s : RecordsOf(kTagSurface))
        for (const uint32_t e : Margin(s))
            if (Record{e}.Tag() == kTagDot)
                now = e;
    ASSERT_NE(now, 0u);
    EXPECT_EQ(Linecurve{LineThrough({1000, 500, 0})}.N(), 2);
    EXPECT_EQ(Dot{now}.Kind(), kKindEndPoint);
    // One of the first square's corners, where the moved surface's sides meet now.
    EXPECT_TRUE(Norm(DotPoint(now) - Vec3{1000, 0, 0}) < 1e-6 ||
                Norm(DotPoint(now) - Vec3{1000, 1000, 0}) < 1e-6)
        << DotPoint(now).x << " " << DotPoint(now).y << " (was " << at.x << " " << at.y << ")";
}

// Two closed roads: every side of both squares. The second square goes onto the first and
// takes all its lines as margins.
TEST_F(SurfaceIntegration, ClosedRoadsJoinAllTheWayRound) {
    TwoSquares();
    for (const Vec3 p :
         {Vec3{500, 0, 0}, Vec3{1000, 500, 0}, Vec3{500, 1000, 0}, Vec3{0, 500, 0},
          Vec3{2500, 200, 0}, Vec3{3000, 700, 0}, Vec3{2500, 1200, 0}, Vec3{2000, 700, 0}})
        Linecurve{LineThrough(p)}.SetSel(1);
    nso = 1;
    EXPECT_EQ(Join(), 1);
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(RecordsOf(kTagLinecurve).size(), 4u);
    const std::vector<uint32_t> surfaces = RecordsOf(kTagSurface);
    ASSERT_EQ(surfaces.size(), 2u);
    for (const uint32_t l : RecordsOf(kTagLinecurve))
        EXPECT_EQ(Linecurve{l}.N(), 2);
    EXPECT_TRUE(SameCorners(surfaces[1], {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}}));
}

// At the second square's lower left corner a free line leaves it, its slope continuous with the
// square's lower side. Both lines go to the first square's corner; their joint at the old
// corner goes with it.
TEST_F(SurfaceIntegration, LinesLeavingTheSecondRoadLeaveTheirJointThere) {
    for (const Vec3 p : {Vec3{0, 0, 0}, Vec3{1000, 0, 0}, Vec3{1000, 1000, 0}, Vec3{0, 1000, 0},
                         Vec3{2000, 200, 0}, Vec3{3000, 200, 0}, Vec3{3000, 1200, 0},
                         Vec3{2000, 1200, 0}, Vec3{1500, -500, 0}})
        MakeDot(p);
    MakeSurface({0, 1, 2, 3});
    MakeSurface({4, 5, 6, 7});
    ASSERT_TRUE(WithRollback([&] {
        Handle free, lower, mine, twin;
        free = NewLineBetween(dots[4], dots[8]);
        lower = LineThrough({2500, 200, 0});
        mine = NewPartner().off;
        Partner{mine}.SetJoint(dots[4]);
        AppendEntryToLast(mine, lower);
        twin = NewPartner().off;
        Partner{twin}.SetJoint(dots[4]);
        AppendEntryToLast(twin, free);
        Partner{mine}.SetTwin(twin);
        Partner{twin}.SetTwin(mine);
        for (const Handle *l : {&lower, &free}) {
            const Linecurve line{*l};
            if (line.EndA() == dots[4])
                line.SetPartnerA(l == &lower ? mine : twin);
            else
                line.SetPartnerB(l == &lower ? mine : twin);
        }
        CCG();
    }));
    Check();
    Linecurve{LineThrough({1000, 500, 0})}.SetSel(1);
    Linecurve{LineThrough({2000, 700, 0})}.SetSel(1);
    nso = 1;
    EXPECT_EQ(Join(), 1);
    EXPECT_TRUE(RecordsOf(kTagPartner).empty());
    EXPECT_EQ(RecordsOf(kTagLinecurve).size(), 8u);
}

TEST_F(SurfaceIntegration, NothingSelectedIsRefused) {
    TwoSquares();
    const std::vector<uint8_t> before = RecordBytes();
    EXPECT_EQ(Join(), 0);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{kWrongSelection});
    EXPECT_EQ(RecordBytes(), before);
}

// 65 side lines: seventeen squares of records, all their lines but three selected.
TEST_F(SurfaceIntegration, SixtyFiveSideLinesAreRefusedAndUnselected) {
    for (int k = 0; k < 17; ++k) {
        for (const Vec3 p : {Vec3{0, 0, 0}, Vec3{200, 0, 0}, Vec3{200, 200, 0}, Vec3{0, 200, 0}})
            MakeDot(p + Vec3{300.0 * k, 0, 0});
        MakeSurface({4 * k, 4 * k + 1, 4 * k + 2, 4 * k + 3});
    }
    int selected = 0;
    for (const uint32_t l : RecordsOf(kTagLinecurve))
        if (selected < 65) {
            Linecurve{l}.SetSel(1);
            ++selected;
        }
    nso = 1;
    Check();
    const std::vector<uint8_t> before = RecordBytes();
    EXPECT_EQ(Join(), 0);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{cp("orv - uyarı") + " | " +
                                                       cp("Çok fazla seçili kenar var!")});
    EXPECT_EQ(nso, 0);
    // Only the selection changed: selecting the same lines again gives the same bytes back.
    for (const uint32_t l : RecordsOf(kTagLinecurve))
        EXPECT_EQ(Linecurve{l}.Sel(), 0);
    int again = 0;
    for (const uint32_t l : RecordsOf(kTagLinecurve))
        if (again < 65) {
            Linecurve{l}.SetSel(1);
            ++again;
        }
    EXPECT_EQ(RecordBytes(), before) << FirstDifference(RecordBytes(), before);
}

} // namespace
} // namespace orvex::testing
