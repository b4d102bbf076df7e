// Symmetrical: the selected lines, surfaces and bodies get mirror images through the plane at
// the left edge of the drawing area, joined where the originals are joined, and the view moves
// so that the plane runs through the middle.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "store/groups.h"
#include "surfaces/body.h"
#include "tests/bodies/body_fixture.h"
#include "tests/store/store_fixture.h"

namespace orvex {
namespace {

using testing::BodyTest;
using testing::Box;
using testing::RecordBytes;
using testing::Said;
using testing::SelectLine;
using testing::SelectSurface;

const std::string kNothing = Said("Seçili nesne yok.", "ORVEX - UYARI");
const std::string kTooMany = Said("Çok fazla seçili nesne var!", "ORVEX - HATA");

class Mirror : public BodyTest {
  protected:
    void SetUp() override {
        BodyTest::SetUp();
        plane = static_cast<double>(mint);
    }

    // The mirror of a world point through the plane of the view of the test: the Top view, its
    // right axis along x, its origin at the world origin.
    Vec3 Mirrored(Vec3 p) const { return {2 * plane - p.x, p.y, p.z}; }

    void PressSymmetrical() {
        if (afg != kCmdRegularShapes)
            Press(kCmdRegularShapes);
        Press(kCmdSymmetry);
    }

    // Every dot the line links, at the mirror of the one the source line links there.
    void ExpectMirrorLine(uint32_t source, uint32_t mirror) const {
        for (int i = 0; i < Linecurve::kOwnedDotLinks; ++i) {
            const Vec3 want = Mirrored(DotPoint(Linecurve{source}.DotLink(i)));
            const Vec3 got = DotPoint(Linecurve{mirror}.DotLink(i));
            EXPECT_NEAR(got.x, want.x, 1e-9) << "link " << i;
            EXPECT_DOUBLE_EQ(got.y, want.y) << "link " << i;
            EXPECT_DOUBLE_EQ(got.z, want.z) << "link " << i;
            EXPECT_NE(Linecurve{source}.DotLink(i), Linecurve{mirror}.DotLink(i));
        }
    }

    static bool NothingSelected() {
        bool none = nso == 0;
        WalkRecords([&](uint32_t r) {
            const uint8_t tag = Record{r}.Tag();
            if (tag == kTagLinecurve || tag == kTagSurface || tag == kTagBody || tag == kTagDot)
                none = none && ReadAt<int8_t>(r + Linecurve::kSel) == 0;
        });
        return none;
    }

    static uint32_t At(Vec3 p) { return NewDot(kKindEndPoint, p.x, p.y, p.z).off; }

    double plane = 0;
};

TEST_F(Mirror, AChainBecomesAMirrorChainJoinedAgainAndTheViewMoves) {
    Handle d[4], l[3], other;
    ASSERT_TRUE(WithRollback([&] {
        const Vec3 at[4] = {{30, 0, 0}, {600, 500, 100}, {900, -200, 50}, {1200, 0, -30}};
        for (int i = 0; i < 4; ++i)
            d[i] = At(at[i]);
        for (int i = 0; i < 3; ++i)
            l[i] = NewLineBetween(d[i], d[i + 1]);
        // The middle line is a curve, its setting points off the chord.
        Linecurve{l[1]}.SetMode(kModeCurve);
        SetDotPoint(Linecurve{l[1]}.SectionA(), {700, 700, 300});
        // A line that is not selected shares the chain's last end.
        other = NewLineBetween(d[3], At({1500, 400, 0}));
        CCG();
    }));
    for (const Handle &line : l)
        SelectLine(line);
    const uint32_t group = Linecurve{l[0]}.Group();
    PressSymmetrical();
    EXPECT_TRUE(TakeMessages().empty());
    const std::vector<uint32_t> lines = RecordsOf(kTagLinecurve);
    ASSERT_EQ(lines.size(), 7u);
    const uint32_t m[3] = {lines[4], lines[5], lines[6]};
    for (int i = 0; i < 3; ++i)
        ExpectMirrorLine(l[i], m[i]);
    EXPECT_EQ(Linecurve{m[1]}.Mode(), kModeCurve);
    // The joints are shared again, by the mirrors alone; the ends are dots of their own.
    EXPECT_EQ(Linecurve{m[0]}.EndB(), Linecurve{m[1]}.EndA());
    EXPECT_EQ(Linecurve{m[1]}.EndB(), Linecurve{m[2]}.EndA());
    EXPECT_EQ(Dot{Linecurve{m[1]}.EndA()}.N(), 2);
    EXPECT_EQ(Dot{Linecurve{m[0]}.EndA()}.N(), 1);
    EXPECT_EQ(Dot{Linecurve{m[2]}.EndB()}.N(), 1);
    EXPECT_EQ(Dot{d[3]}.N(), 2);
    // The mirrors are a group of their own; the originals keep theirs.
    const uint32_t mirrors = Linecurve{m[0]}.Group();
    EXPECT_NE(mirrors, 0u);
    EXPECT_NE(mirrors, Linecurve{l[0]}.Group());
    EXPECT_EQ(Group{mirrors}.N(), 3);
    EXPECT_NE(group, 0u);
    EXPECT_EQ(Linecurve{other}.Group(), Linecurve{l[0]}.Group());
    EXPECT_TRUE(NothingSelected());
    // The plane runs through the middle of the drawing area now.
    EXPECT_DOUBLE_EQ(xs, plane);
    EXPECT_DOUBLE_EQ(ys, 0);
    EXPECT_EQ(PixelOf({plane, 0, 0}).x, voxd);
    EXPECT_EQ(undoable, 1);
    // Nothing is selected any more: a second press has nothing to mirror.
    PressSymmetrical();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{kNothing});
    EXPECT_EQ(RecordsOf(kTagLinecurve).size(), 7u);
    Press(kCmdUndo);
    EXPECT_EQ(RecordsOf(kTagLinecurve).size(), 4u);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(Mirror, TheExampleLineOfTheLeftEdge) {
    // With the drawing area's left edge at t = mint, a line from (30, 0, 0) to (60, 0, 0) gets
    // its mirror from (2 mint - 30, 0, 0) to (2 mint - 60, 0, 0).
    Handle line;
    ASSERT_TRUE(WithRollback([&] { line = NewLineBetween(At({30, 0, 0}), At({60, 0, 0})); }));
    // A line with slope continuity would lose it: the mirror starts without partners.
    SelectLine(line);
    PressSymmetrical();
    const uint32_t mirror = RecordsOf(kTagLinecurve).back();
    EXPECT_DOUBLE_EQ(DotPoint(Linecurve{mirror}.EndA()).x, 2 * plane - 30);
    EXPECT_DOUBLE_EQ(DotPoint(Linecurve{mirror}.EndB()).x, 2 * plane - 60);
    EXPECT_EQ(Linecurve{mirror}.PartnerA(), 0u);
    EXPECT_EQ(Linecurve{mirror}.Group(), 0u);
    EXPECT_DOUBLE_EQ(xs, plane);
}

TEST_F(Mirror, ATriangleSurfaceGetsThreeNewLinesJoinedAtThreeNewDotsAndItsPointShapedSide) {
    Handle l[3], surface;
    ASSERT_TRUE(WithRollback([&] {
        Handle corner[3];
        corner[0] = At({100, 100, 0});
        corner[1] = At({900, 200, -50});
        corner[2] = At({400, 800, -100});
        for (int i = 0; i < 3; ++i)
            l[i] = NewLineBetween(corner[i], corner[(i + 1) % 3]);
        surface = FormOn({l[0], l[1], l[2]});
    }));
    SetColour(surface, 10, 120, 230);
    SelectSurface(surface);
    const size_t dotsBefore = RecordsOf(kTagDot).size();
    PressSymmetrical();
    const std::vector<uint32_t> surfaces = RecordsOf(kTagSurface);
    ASSERT_EQ(surfaces.size(), 2u);
    const Surface s{surface};
    const Surface m{surfaces[1]};
    ASSERT_EQ(m.N(), s.N());
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(m.SideOfLines(k), s.SideOfLines(k));
        EXPECT_EQ(m.SideCount(k), s.SideCount(k));
    }
    EXPECT_EQ(m.ColourBlue(), 230u);
    EXPECT_EQ(m.Body(), 0u);
    std::set<uint32_t> corners;
    int32_t pointShaped = 0;
    for (int k = 0; k < s.N(); ++k) {
        // A point-shaped side names the mirror of its corner, an end of the mirror lines.
        if (Record{s.Margin(k)}.Tag() == kTagDot) {
            ++pointShaped;
            ASSERT_EQ(Record{m.Margin(k)}.Tag(), kTagDot);
            const Vec3 want = Mirrored(DotPoint(s.Margin(k)));
            EXPECT_NEAR(DotPoint(m.Margin(k)).x, want.x, 1e-9);
            EXPECT_EQ(Dot{m.Margin(k)}.N(), 2);
            continue;
        }
        ExpectMirrorLine(s.Margin(k), m.Margin(k));
        const Linecurve line{m.Margin(k)};
        ASSERT_EQ(line.N(), 1);
        EXPECT_EQ(line.Surface(0), m.off);
        corners.insert(line.EndA());
        corners.insert(line.EndB());
    }
    // Three lines make the surface a three-sided one with a point-shaped side.
    EXPECT_EQ(pointShaped, 1);
    ASSERT_EQ(corners.size(), 3u);
    for (const uint32_t c : corners)
        EXPECT_EQ(Dot{c}.N(), 2);
    // Three end dots and the fifteen setting dots of each of the three lines, no more.
    EXPECT_EQ(RecordsOf(kTagDot).size(), dotsBefore + 3 + 3 * 15);
    EXPECT_EQ(CheckInvariants(), "");
    Press(kCmdUndo);
    EXPECT_EQ(RecordsOf(kTagSurface).size(), 1u);
}

TEST_F(Mirror, AGroupOfASurfaceAndALineBecomesAGroupOfTheirMirrors) {
    Handle corner[3], l[3], surface, line;
    ASSERT_TRUE(WithRollback([&] {
        corner[0] = At({100, 100, 0});
        corner[1] = At({900, 200, -50});
        corner[2] = At({400, 800, -100});
        for (int i = 0; i < 3; ++i)
            l[i] = NewLineBetween(corner[i], corner[(i + 1) % 3]);
        surface = FormOn({l[0], l[1], l[2]});
        line = NewLineBetween(corner[1], At({1500, 200, 0}));
        CCG();
    }));
    // The first click on the surface selects its group.
    SelectS(surface, kSelectMono);
    ASSERT_GT(Linecurve{line}.Sel(), 0);
    PressSymmetrical();
    const uint32_t mirrorSurface = RecordsOf(kTagSurface).back();
    const uint32_t mirrorLine = RecordsOf(kTagLinecurve).back();
    ExpectMirrorLine(line, mirrorLine);
    // The line's mirror starts at the mirror surface's corner, found through the surface.
    bool joined = false;
    for (int k = 0; k < Surface{mirrorSurface}.N(); ++k) {
        const uint32_t margin = Surface{mirrorSurface}.Margin(k);
        if (Record{margin}.Tag() == kTagLinecurve)
            joined = joined || Linecurve{margin}.EndA() == Linecurve{mirrorLine}.EndA() ||
                     Linecurve{margin}.EndB() == Linecurve{mirrorLine}.EndA();
    }
    EXPECT_TRUE(joined);
    const uint32_t g = Surface{mirrorSurface}.Group();
    ASSERT_NE(g, 0u);
    EXPECT_NE(g, Surface{surface}.Group());
    EXPECT_EQ(Linecurve{mirrorLine}.Group(), g);
    EXPECT_EQ(Group{g}.N(), 2);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(Mirror, ABodyBecomesTheMirrorsOfItsSurfacesClosedIntoABody) {
    Box box;
    MakeBox(box, {200, -500, -400}, {1200, 500, 400});
    for (const Handle &face : box.face)
        SelectSurface(face);
    Press(kCmdBody);
    host.ClearLog();
    const uint32_t body = RecordsOf(kTagBody).at(0);
    UnselectAll();
    SelectS(box.face[0], kSelectMono);
    ASSERT_EQ(Body{body}.Sel(), 1);
    const size_t dotsBefore = RecordsOf(kTagDot).size();
    PressSymmetrical();
    EXPECT_TRUE(TakeMessages().empty());
    const std::vector<uint32_t> bodies = RecordsOf(kTagBody);
    ASSERT_EQ(bodies.size(), 2u);
    const Body mirror{bodies[1]};
    ASSERT_EQ(mirror.N(), 6);
    EXPECT_EQ(RecordsOf(kTagSurface).size(), 12u);
    EXPECT_EQ(RecordsOf(kTagLinecurve).size(), 24u);
    EXPECT_EQ(RecordsOf(kTagDot).size(), dotsBefore + 8 + 12 * 15);
    // Closed as the original: every margin line of the mirror is a margin of two of its faces.
    for (int i = 0; i < 6; ++i) {
        const Surface face{mirror.Surface(i)};
        EXPECT_EQ(face.Body(), mirror.off);
        for (int k = 0; k < face.N(); ++k) {
            const Linecurve line{face.Margin(k)};
            EXPECT_EQ(line.N(), 2);
            ExpectMirrorLine(Surface{box.face[i]}.Margin(k), line.off);
        }
    }
    EXPECT_TRUE(NothingSelected());
    EXPECT_EQ(CheckInvariants(), "");
    Press(kCmdUndo);
    EXPECT_EQ(RecordsOf(kTagBody).size(), 1u);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(Mirror, TwoHundredObjectsAreTooManyAndNothingChanges) {
    ASSERT_TRUE(WithRollback([&] {
        for (int i = 0; i < 200; ++i)
            SelectLine(NewLineBetween(At({10.0 * i, 0, 0}), At({10.0 * i, 100, 0})));
    }));
    Redraw();
    const std::vector<uint8_t> before = RecordBytes();
    const double origin = xs;
    PressSymmetrical();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{kTooMany});
    EXPECT_EQ(RecordBytes(), before);
    EXPECT_DOUBLE_EQ(xs, origin);
    EXPECT_NE(nso, 0);
    // One fewer is mirrored.
    Linecurve{RecordsOf(kTagLinecurve).back()}.SetSel(0);
    PressSymmetrical();
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(RecordsOf(kTagLinecurve).size(), 200u + 199u);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(Mirror, ARefusedGrowthLeavesTheDesignAndTheViewAsTheyWere) {
    Handle l[2];
    ASSERT_TRUE(WithRollback([&] {
        Handle joint;
        joint = At({500, 0, 0});
        l[0] = NewLineBetween(At({100, 0, 0}), joint);
        l[1] = NewLineBetween(joint, At({900, 300, 0}));
    }));
    SelectLine(l[0]);
    SelectLine(l[1]);
    // The first mirror line and its new end dot are appended; the first shift is refused.
    WithRollback([] { FillTo(kShiftLimit - 6); });
    Redraw();
    host.ClearLog();
    const std::vector<uint8_t> before = RecordBytes();
    const uint32_t steps = recordedSteps;
    const double origin = xs;
    PressSymmetrical();
    EXPECT_EQ(RecordBytes(), before);
    EXPECT_EQ(recordedSteps, steps);
    EXPECT_DOUBLE_EQ(xs, origin);
    EXPECT_EQ(CheckInvariants(), "");
}

} // namespace
} // namespace orvex
