// Surface partition through the window: the surface, then two sides or corners, clicked.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "curves/linecurve.h"
#include "shell/layout.h"
#include "shell/status.h"
#include "state/elements.h"
#include "state/modes.h"
#include "store/arena.h"
#include "store/check.h"
#include "store/groups.h"
#include "store/records.h"
#include "store/selection.h"
#include "surfaces/body.h"
#include "surfaces/formation.h"
#include "surfaces/partition.h"
#include "tests/surfpart/surfpart_fixture.h"
#include "view/surface_geometry.h"

namespace orvex::testing {
namespace {

// Splits surfaces by clicks in a headless window and checks the records, messages and beeps that
// result. Most tests form a surface, enter the partition function, keep an image of the record
// bytes, then click the surface and the two ends of the new side. The global steps follows these
// clicks: 1 after the surface, 2 after the first end, 0 once the split is done, refused or given
// up. The image has to be taken before the first click, because undo, refusals and dropped choices
// are judged by the bytes being equal to it.
class SurfacePartition : public SurfaceTest {
  public:
    // Whether the point lies on the margin of the square of side 1000 at the origin.
    static bool OnSquare(Vec3 p) {
        const auto near = [](double a, double b) { return std::fabs(a - b) < 1e-6; };
        const auto within = [](double a) { return a > -1e-6 && a < 1000 + 1e-6; };
        // A point passes when one coordinate is on an edge and the other within the square: (400,
        // 0) by the second half, (1000, 300) by the first, while (500, 500) fails both. z is not
        // looked at.
        return ((near(p.x, 0) || near(p.x, 1000)) && within(p.y)) ||
               ((near(p.y, 0) || near(p.y, 1000)) && within(p.x));
    }
    static uint32_t SharedLine() {
        uint32_t shared = 0;
        int count = 0;
        // A line whose N() is 2 is taken as the side between two surfaces. With none or several
        // such lines the answer is 0, so the callers' check against 0 also catches a second shared
        // line.
        for (const uint32_t l : RecordsOf(kTagLinecurve))
            if (Linecurve{l}.N() == 2) {
                shared = l;
                ++count;
            }
        return count == 1 ? shared : 0;
    }
    static bool HasCorner(uint32_t surface, Vec3 p) {
        // Looks at the ends of all margin lines, so a point that merely divides a straight side
        // into two lines counts as a corner here too.
        for (const uint32_t l : MarginLines(surface))
            if (Norm(EndA(l) - p) < 1e-6 || Norm(EndB(l) - p) < 1e-6)
                return true;
        return false;
    }
};

TEST_F(SurfacePartition, OppositeSidesOfASquareGiveTwoQuadranglesSharingTheNewSide) {
    FormSquare();
    Press(kCmdSurfacePartition);
    // Taken after the function is entered, so that the comparison after undo covers the partition
    // alone and not the change of command.
    const std::vector<uint8_t> before = RecordBytes();
    ClickAtWorld(500, 500);
    EXPECT_EQ(steps, 1);
    EXPECT_GT(nso, 0);
    ClickAtWorld(400, 0);
    EXPECT_EQ(steps, 2);
    // The first chosen end is shown by a dot record of its own kind. It must be gone when the
    // partition ends, or it would stay in the drawing.
    EXPECT_EQ(MarkerDots(), 1);
    ClickAtWorld(600, 1000);
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(host.BeepCount(), 0);
    EXPECT_EQ(MarkerDots(), 0);
    EXPECT_EQ(nso, 0);

    const std::vector<uint32_t> surfaces = RecordsOf(kTagSurface);
    ASSERT_EQ(surfaces.size(), 2u);
    const uint32_t side = SharedLine();
    ASSERT_NE(side, 0u);
    const Vec3 a = EndA(side), b = EndB(side);
    // The new side may run either way, so its ends are ordered by y before they are compared with
    // the clicks.
    const Vec3 low = a.y < b.y ? a : b, high = a.y < b.y ? b : a;
    // A click lands on a pixel, and a pixel is 10 mm wide in this view, so the ends are only
    // expected within that distance of the clicked points.
    EXPECT_LT(Norm(low - Vec3{400, 0, 0}), 10.0);
    EXPECT_LT(Norm(high - Vec3{600, 1000, 0}), 10.0);
    double around = 0;
    for (const uint32_t s : surfaces) {
        EXPECT_EQ(MarginLines(s).size(), 4u);
        EXPECT_EQ(SidesOfLines(s), 4);
        EXPECT_EQ(Surface{s}.Type(), kSurfaceRegular);
        // Apart from the new side, the halves run along the old margin and cover it once.
        for (const uint32_t l : MarginLines(s)) {
            if (l == side)
                continue;
            EXPECT_TRUE(OnSquare(EndA(l)) && OnSquare(EndB(l))) << "line " << l;
            around += Norm(EndB(l) - EndA(l));
        }
    }
    // The outer lines of the halves add up to the square's perimeter: 400 + 1000 + 600 on the left
    // and 600 + 1000 + 400 on the right. A split point off by a pixel changes two pieces by
    // opposite amounts and leaves the sum at 4000; a gap or an overlap would not.
    EXPECT_NEAR(around, 4000, 1e-6);
    for (const Vec3 corner :
         {Vec3{0, 0, 0}, Vec3{1000, 0, 0}, Vec3{1000, 1000, 0}, Vec3{0, 1000, 0}})
        EXPECT_TRUE(HasCorner(surfaces[0], corner) || HasCorner(surfaces[1], corner));
    // Integrated with each other along the new side.
    EXPECT_NE(Surface{surfaces[0]}.Group(), 0u);
    // Equal groups alone would also hold for two surfaces both in group 0, which is why the line
    // above rules out 0 first.
    EXPECT_EQ(Surface{surfaces[0]}.Group(), Surface{surfaces[1]}.Group());

    // A single undo has to take back the split sides, the new side and both halves together.
    Press(kCmdUndo);
    EXPECT_EQ(RecordBytes(), before);
}

TEST_F(SurfacePartition, StatusLineSaysWhatTheNextClickChooses) {
    FormSquare();
    Press(kCmdSurfacePartition);
    // Four hints for three clicks: the last repeats the first, since a finished partition waits
    // for the next surface. The loop's fourth pass therefore reads the hint without clicking.
    const char *const hints[] = {
        "Surface Partition: click the surface to be split",
        "Surface Partition: click the side or the corner where the new side is to start",
        "Surface Partition: click the side or the corner where the new side is to end",
        "Surface Partition: click the surface to be split",
    };
    const Vec3 clicks[] = {{500, 500, 0}, {500, 0, 0}, {500, 1000, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(FunctionHint(kEnglish), hints[i]) << "before click " << i;
        if (i < 3)
            ClickAtWorld(clicks[i].x, clicks[i].y);
    }
}

TEST_F(SurfacePartition, CornerToSideGivesAThreeSidedAndAFourSidedSurface) {
    FormSquare();
    Press(kCmdSurfacePartition);
    const std::vector<uint8_t> before = RecordBytes();
    ClickAtWorld(500, 500);
    ClickAtWorld(0, 0);
    ClickAtWorld(500, 1000);
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(TakeMessages().empty());
    const std::vector<uint32_t> surfaces = RecordsOf(kTagSurface);
    ASSERT_EQ(surfaces.size(), 2u);
    // Which half comes first in the record order is not relied on, so the line counts are sorted.
    // Here the halves are (0,0), (500,1000), (0,1000) with three lines and the rest of the square
    // with four.
    std::vector<size_t> lines{MarginLines(surfaces[0]).size(), MarginLines(surfaces[1]).size()};
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<size_t>{3, 4}));
    const uint32_t side = SharedLine();
    ASSERT_NE(side, 0u);
    // The tolerance is far below a pixel because a clicked corner must give its own dot as the end
    // of the new side, not a point near it.
    EXPECT_TRUE(Norm(EndA(side)) < 1e-9 || Norm(EndB(side)) < 1e-9);
    for (const uint32_t s : surfaces) {
        const bool triangle = MarginLines(s).size() == 3;
        EXPECT_EQ(SidesOfLines(s), triangle ? 3 : 4);
        // The three-sided half holds the corner the new side leaves out.
        EXPECT_EQ(HasCorner(s, {0, 1000, 0}), triangle);
    }
    Press(kCmdUndo);
    EXPECT_EQ(RecordBytes(), before);
}

TEST_F(SurfacePartition, ThreeSidedSurfaceSplitsFromItsApexIntoTwo) {
    FormSurface({{0, 0, 0}, {1000, 0, 0}, {500, 1000, 0}});
    ASSERT_EQ(MarginLines(RecordsOf(kTagSurface)[0]).size(), 3u);
    Press(kCmdSurfacePartition);
    const std::vector<uint8_t> before = RecordBytes();
    ClickAtWorld(500, 300);
    ClickAtWorld(500, 1000);
    ClickAtWorld(500, 0);
    EXPECT_EQ(steps, 0);
    const std::vector<uint32_t> surfaces = RecordsOf(kTagSurface);
    ASSERT_EQ(surfaces.size(), 2u);
    for (const uint32_t s : surfaces) {
        EXPECT_EQ(MarginLines(s).size(), 3u);
        EXPECT_EQ(SidesOfLines(s), 3);
    }
    // The inequality means that exactly one half holds the lower left corner; both or neither
    // would fail.
    EXPECT_TRUE(HasCorner(surfaces[0], {0, 0, 0}) != HasCorner(surfaces[1], {0, 0, 0}));
    Press(kCmdUndo);
    EXPECT_EQ(RecordBytes(), before);
}

TEST_F(SurfacePartition, APointShapedSideIsClickedAsACorner) {
    FormSurface({{0, 0, 0}, {0, 1000, 0}, {1000, 1000, 0}});
    uint32_t pointSide = 0;
    // A point-shaped side stands in the margin as a dot instead of a line. MarginLines leaves dots
    // out, so the whole margin is searched here.
    for (const uint32_t e : Margin(RecordsOf(kTagSurface)[0]))
        if (Record{e}.Tag() == kTagDot)
            pointSide = e;
    ASSERT_NE(pointSide, 0u);
    const Vec3 at = DotPoint(pointSide);
    // The side facing it, the line that does not end there, lies along a row of pixels.
    Vec3 far;
    // The members EndA and EndB give the end dots' records, which can be compared with pointSide;
    // the free functions of the same name give positions, used for the middle of the line. With
    // the point side at the origin the middle is (500, 1000).
    for (const uint32_t l : MarginLines(RecordsOf(kTagSurface)[0]))
        if (Linecurve{l}.EndA() != pointSide && Linecurve{l}.EndB() != pointSide)
            far = (EndA(l) + EndB(l)) / 2;
    Press(kCmdSurfacePartition);
    ClickAtWorld(300, 600);
    EXPECT_EQ(steps, 1);
    ClickAtWorld(at.x, at.y);
    EXPECT_EQ(steps, 2);
    ClickAtWorld(far.x, far.y);
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(TakeMessages().empty());
    const std::vector<uint32_t> surfaces = RecordsOf(kTagSurface);
    ASSERT_EQ(surfaces.size(), 2u);
    for (const uint32_t s : surfaces)
        EXPECT_TRUE(HasCorner(s, at));
}

TEST_F(SurfacePartition, RefusalsLeaveTheSurfaceAndWaitForANewFirstClick) {
    // A line and its end are tried in both orders, as the check must not depend on which is
    // clicked first. The last case has two clicks only, because it is refused at the second.
    const struct {
        const char *what;
        std::vector<Vec3> clicks;
        std::string message;
    } cases[] = {
        {"two points of one line",
         {{500, 500, 0}, {300, 0, 0}, {700, 0, 0}},
         Warning("Yüzey,aynı çizgi üzerindeki iki noktadan parçalanamaz.")},
        {"the two ends of one line",
         {{500, 500, 0}, {0, 0, 0}, {1000, 0, 0}},
         Warning("Yüzey,aynı çizginin uçlarından parçalanamaz.")},
        {"a line and its end",
         {{500, 500, 0}, {500, 0, 0}, {1000, 0, 0}},
         Warning("Yüzey,bir çizgi ve onun bir ucundan parçalanamaz.")},
        {"an end and its line",
         {{500, 500, 0}, {1000, 0, 0}, {500, 0, 0}},
         Warning("Yüzey,bir çizgi ve onun bir ucundan parçalanamaz.")},
        {"the chosen surface again",
         {{500, 500, 0}, {500, 500, 0}},
         Warning("Yüzey parçalama işlemi için,seçili yüzeyin kenarları veya köşeleri "
                 "tıklanmalıdır. Tıklanan noktalar,yeni kenarın uçlarını oluşturur.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new window, so that no records or selection from the case before
        // take part.
        NewWindow();
        FormSquare();
        Press(kCmdSurfacePartition);
        const std::vector<uint8_t> before = RecordBytes();
        for (const Vec3 &p : c.clicks)
            ClickAtWorld(p.x, p.y);
        // Compares the whole list, so a second message would fail as well as a wrong one.
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{c.message});
        EXPECT_EQ(RecordBytes(), before);
        EXPECT_EQ(steps, 0);
        EXPECT_EQ(nso, 0);
        // Ready for a new partition.
        ClickAtWorld(500, 500);
        EXPECT_EQ(steps, 1);
    }
}

TEST_F(SurfacePartition, AFaceOfABodyIsRefusedAndNothingChanges) {
    // Two surfaces on the square's four lines close a body.
    const uint32_t first = FormSquare();
    // CreateS works on the selection, so it is emptied first and then holds just the four margin
    // lines. The same is done before BodyOp with the two surfaces.
    UnselectAll();
    for (const uint32_t l : MarginLines(first))
        SelectLC(l, 2);
    ASSERT_EQ(CreateS(0, 1), Formation::kFormed);
    UnselectAll();
    for (const uint32_t s : RecordsOf(kTagSurface))
        SelectS(s, 2);
    BodyOp();
    ASSERT_EQ(RecordsOf(kTagBody).size(), 1u);
    UnselectAll();
    // Drops whatever the set-up logged, so that the message found below can only come from the
    // partition.
    host.ClearLog();
    Press(kCmdSurfacePartition);
    const std::vector<uint8_t> before = RecordBytes();
    ClickAtWorld(500, 500);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{Warning(
                                  "Cisim yüzeyleri parçalanamaz. Önce cisimi yokediniz,parçalama "
                                  "işleminden sonra yeniden oluşturabilirsiniz.")});
    EXPECT_EQ(RecordBytes(), before);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(SurfacePartition, EmptySpaceDropsTheChoiceAndItsMarker) {
    FormSquare();
    Press(kCmdSurfacePartition);
    const std::vector<uint8_t> before = RecordBytes();
    ClickAtWorld(500, 500);
    ClickAtWorld(500, 0);
    ASSERT_EQ(MarkerDots(), 1);
    // The point is well outside the square, so the click hits neither the surface nor its margin.
    ClickAtWorld(3000, 3000);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(RecordBytes(), before);
    // Leaving the function half way does the same.
    ClickAtWorld(500, 500);
    ClickAtWorld(500, 0);
    Press(kCmdSurfaceSelection);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(RecordBytes(), before);
}

// The chosen surface shows selected: Delete deletes it, and the partition ends.
TEST_F(SurfacePartition, DeleteHalfWayDeletesTheChosenSurface) {
    FormSquare();
    Press(kCmdSurfacePartition);
    ClickAtWorld(500, 500);
    ClickAtWorld(500, 0);
    Press(kCmdDelete);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(MarkerDots(), 0);
    EXPECT_TRUE(RecordsOf(kTagSurface).empty());
    // Only the surface goes: its four margin lines stay, and none of them has been split by the
    // half-made choice.
    EXPECT_EQ(RecordsOf(kTagLinecurve).size(), 4u);
    for (const uint32_t d : RecordsOf(kTagDot))
        EXPECT_LE(Dot{d}.Disp(), 0) << "dot " << d;
}

TEST_F(SurfacePartition, UndoHalfWayTakesTheMarkerAlongNeverBack) {
    FormSquare();
    Press(kCmdSurfacePartition);
    const std::vector<uint8_t> before = RecordBytes();
    ClickAtWorld(500, 500);
    ClickAtWorld(500, 0);
    ASSERT_EQ(MarkerDots(), 1);
    // Undo takes Form Surface back; redo brings the surface, without the partition's marker.
    Press(kCmdUndo);
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(RecordsOf(kTagSurface).empty());
    Press(kCmdRedo);
    EXPECT_EQ(MarkerDots(), 0);
    EXPECT_EQ(RecordBytes(), before);
}

// A command between the clicks may change what was chosen: a surface closed into a body is
// no longer one to split. The next click starts over.
TEST_F(SurfacePartition, AChoiceThatNoLongerHoldsIsGivenUp) {
    const uint32_t square = FormSquare();
    Press(kCmdSurfacePartition);
    ClickAtWorld(500, 500);
    ClickAtWorld(500, 0);
    ASSERT_EQ(steps, 2);
    ASSERT_TRUE(WithRollback([&] {
        // Handles are used because making a record may shift the others; a plain offset kept
        // across NewBody could point to the wrong record.
        Handle s, b;
        s = square;
        b = NewBody().off;
        // Membership is kept on both sides, in the body's list and in the surface's body field,
        // and CCG then brings the groups into line. Leaving one out would give records that do not
        // agree.
        AppendEntryToLast(b, s);
        Surface{s}.SetBody(b);
        CCG();
    }));
    Check();
    ClickAtWorld(500, 1000);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(MarkerDots(), 0);
    // One surface and four lines show that the third click split nothing, not even the sides that
    // were clicked.
    EXPECT_EQ(RecordsOf(kTagSurface).size(), 1u);
    EXPECT_EQ(RecordsOf(kTagLinecurve).size(), 4u);
}

TEST_F(SurfacePartition, TwoPointsOfOneStraightSideAreRefusedWithABeep) {
    FormSquare();
    // The lower side in two lines.
    Press(kCmdLines);
    Press(kCmdLinePartition);
    // Divides the lower side at its middle, so that 250 and 750 below lie on two different lines
    // of one straight side. This is not the case of two points of one line, which gives a message
    // instead of a beep.
    ClickAtWorld(500, 0);
    Press(kCmdSurfaceMenu);
    Press(kCmdSurfacePartition);
    const std::vector<uint8_t> before = RecordBytes();
    ClickAtWorld(500, 500);
    ClickAtWorld(250, 0);
    ClickAtWorld(750, 0);
    // The beeps are counted before TakeMessages, which clears the log after reading it.
    EXPECT_EQ(host.BeepCount(), 1);
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(RecordBytes(), before) << FirstDifference(RecordBytes(), before);
    EXPECT_EQ(steps, 0);
}

// The two ends of a side of two lines: along a straight side the half between them would
// enclose nothing and the partition is refused with a beep; along a curved side the half is the
// piece between the curve and its chord.
TEST_F(SurfacePartition, TheEndsOfASideOfTwoLinesSplitOnlyACurvedSide) {
    DrawChain({{0, 0, 0}, {500, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}});
    Press(kCmdSurfaceMenu);
    Press(kCmdFormSurface);
    // Five lines do not tell which four points are the corners, so the dialog asks. (500, 0) is
    // not clicked and so stays inside the lower side.
    ASSERT_EQ(odfm, kCornerDialogFrame);
    for (const Vec3 corner :
         {Vec3{0, 0, 0}, Vec3{1000, 0, 0}, Vec3{1000, 1000, 0}, Vec3{0, 1000, 0}})
        ClickAtWorld(corner.x, corner.y);
    Click(CentreOf(kCornerOk));
    Check();
    ASSERT_EQ(RecordsOf(kTagSurface).size(), 1u);
    Press(kCmdSurfacePartition);
    const std::vector<uint8_t> before = RecordBytes();
    ClickAtWorld(500, 500);
    ClickAtWorld(0, 0);
    EXPECT_EQ(steps, 2);
    ClickAtWorld(1000, 0);
    EXPECT_EQ(host.BeepCount(), 1);
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(RecordBytes(), before);
    ASSERT_EQ(RecordsOf(kTagSurface).size(), 1u);
    EXPECT_EQ(MarginLines(RecordsOf(kTagSurface)[0]).size(), 5u);

    // Both lines of the lower side bend downward.
    ASSERT_TRUE(WithRollback([] {
        for (const Vec3 p : {Vec3{250, 0, 0}, Vec3{750, 0, 0}}) {
            const uint32_t l = LineThrough(p);
            Linecurve{l}.SetMode(kModeCurve);
            // Moving both section points down by 150 makes the line bulge out of the square;
            // CompleteLC then has to follow, as the line's mode and points were set directly.
            for (const uint32_t section : {Linecurve{l}.SectionA(), Linecurve{l}.SectionB()})
                SetDotPoint(section, DotPoint(section) - Vec3{0, 150, 0});
            CompleteLC(l, 2);
        }
    }));
    Check();
    ClickAtWorld(500, 500);
    ClickAtWorld(0, 0);
    ClickAtWorld(1000, 0);
    // The beep of the first try went with the log when TakeMessages cleared it, so 0 means that
    // this try made none.
    EXPECT_EQ(host.BeepCount(), 0);
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(steps, 0);
    const std::vector<uint32_t> surfaces = RecordsOf(kTagSurface);
    ASSERT_EQ(surfaces.size(), 2u);
    std::vector<size_t> lines{MarginLines(surfaces[0]).size(), MarginLines(surfaces[1]).size()};
    std::sort(lines.begin(), lines.end());
    // Three lines are the two curves and the new side as their chord; four are the new side and
    // the other three sides of the square.
    EXPECT_EQ(lines, (std::vector<size_t>{3, 4}));
}

// Neighbouring sides cut a corner off: a three-sided half and a five-line half, whose corners
// are clicked in the corner dialog; the partition goes on when the dialog closes.
TEST_F(SurfacePartition, NeighbouringSidesGoOnThroughTheCornerDialog) {
    FormSquare();
    Press(kCmdSurfacePartition);
    const std::vector<uint8_t> before = RecordBytes();
    ClickAtWorld(500, 500);
    ClickAtWorld(800, 0);
    ClickAtWorld(1000, 200);
    ASSERT_EQ(odfm, kCornerDialogFrame);
    // Either value is accepted: what matters is that the partition is still under way while the
    // dialog is open.
    EXPECT_TRUE(steps == 3 || steps == 4);
    // 1000,200 lies a pixel or so off the split point: click the point itself.
    const uint32_t side = RecordsOf(kTagLinecurve).back();
    const Vec3 a = EndA(side), b = EndB(side);
    // The new side runs from about (800, 0) to (1000, 200), so the end with the larger x is the
    // one on the right side.
    const Vec3 onRight = a.x > b.x ? a : b;
    // The other split point, near (800, 0), is left out on purpose: it lies within the lower side,
    // which makes five lines for four corners.
    for (const Vec3 corner : {onRight, Vec3{1000, 1000, 0}, Vec3{0, 1000, 0}, Vec3{0, 0, 0}})
        ClickAtWorld(corner.x, corner.y);
    Click(CentreOf(kCornerOk));
    Check();
    EXPECT_EQ(odfm, 0);
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(TakeMessages().empty());
    const std::vector<uint32_t> surfaces = RecordsOf(kTagSurface);
    ASSERT_EQ(surfaces.size(), 2u);
    std::vector<size_t> lines{MarginLines(surfaces[0]).size(), MarginLines(surfaces[1]).size()};
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<size_t>{3, 5}));
    // One step of undo from before the first click.
    Press(kCmdUndo);
    EXPECT_EQ(RecordBytes(), before);
}

TEST_F(SurfacePartition, CancelledCornerDialogLeavesThatHalfAsLines) {
    FormSquare();
    Press(kCmdSurfacePartition);
    ClickAtWorld(500, 500);
    ClickAtWorld(800, 0);
    ClickAtWorld(1000, 200);
    ASSERT_EQ(odfm, kCornerDialogFrame);
    Click(CentreOf(kCornerCancel));
    Check();
    EXPECT_EQ(odfm, 0);
    EXPECT_EQ(steps, 0);
    const std::vector<uint32_t> surfaces = RecordsOf(kTagSurface);
    ASSERT_EQ(surfaces.size(), 1u);
    EXPECT_EQ(MarginLines(surfaces[0]).size(), 3u);
    // Four lines, one more for each of the two split sides, and the new side make 7. Cancelling
    // gives up the second surface but not the split of the lines.
    EXPECT_EQ(RecordsOf(kTagLinecurve).size(), 7u);
}

TEST_F(SurfacePartition, NewSideOfAnEarlierPartitionSplitsLikeAnyOther) {
    FormSquare();
    Press(kCmdSurfacePartition);
    ClickAtWorld(500, 500);
    ClickAtWorld(500, 0);
    ClickAtWorld(500, 1000);
    ASSERT_EQ(RecordsOf(kTagSurface).size(), 2u);
    // Across the left half, from its left side through the new side's middle.
    ClickAtWorld(250, 500);
    ClickAtWorld(0, 300);
    ClickAtWorld(500, 700);
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(TakeMessages().empty());
    const std::vector<uint32_t> surfaces = RecordsOf(kTagSurface);
    ASSERT_EQ(surfaces.size(), 3u);
    // The right half keeps its place beside the split new side: five margin lines, four sides.
    size_t largest = 0;
    for (const uint32_t s : surfaces)
        largest = std::max(largest, MarginLines(s).size());
    // The right half has its three old sides and the new side in two pieces, divided near (500,
    // 700). The two parts of the left half have four lines each.
    EXPECT_EQ(largest, 5u);
}

} // namespace
} // namespace orvex::testing
