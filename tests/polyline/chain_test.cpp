// A chain of lines entered by clicks: the lines it keeps, the rubber band between the last click
// and the pointer, their group, Finish Successive Line, and the undo step a chain makes.

#include <gtest/gtest.h>

#include "platform/cp1254.h"
#include "polyline_fixture.h"
#include "state/elements.h"
#include "state/modes.h"
#include "state/raster.h"
#include "state/redraw.h"
#include "store/selection.h"
#include "store/undo.h"
#include "tests/store/store_fixture.h"
#include "view/layers.h"

namespace orvex {
namespace {

using testing::CentreOf;
using testing::Near;
using testing::PolylineTest;

class ChainTest : public PolylineTest {
  public:
    void TearDown() override {
        layerRenderers = kProgramRenderers;
        PolylineTest::TearDown();
    }
};

TEST_F(ChainTest, ThreeClicksGiveTwoLinesJoinedInOneGroupAndARubberBandToThePointer) {
    ClickAtWorld(0, 0);
    ClickAtWorld(500, 0);
    ClickAtWorld(500, 300);
    MoveTo(PixelAt(200, 400).x, PixelAt(200, 400).y);
    Check();

    const std::vector<uint32_t> lines = FixedLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(Near(EndA(lines[0]), {0, 0, 0}));
    EXPECT_TRUE(Near(EndB(lines[0]), {500, 0, 0}));
    EXPECT_EQ(Linecurve{lines[1]}.EndA(), Linecurve{lines[0]}.EndB());
    EXPECT_TRUE(Near(EndB(lines[1]), {500, 300, 0}));
    // A fixed line is straight: its section ends at the thirds of its chord.
    EXPECT_TRUE(Near(DotPoint(Linecurve{lines[1]}.SectionA()), {500, 100, 0}));
    EXPECT_TRUE(Near(DotPoint(Linecurve{lines[1]}.SectionB()), {500, 200, 0}));

    ASSERT_NE(ppl, 0u);
    EXPECT_EQ(Linecurve{ppl}.EndA(), Linecurve{lines[1]}.EndB());
    EXPECT_TRUE(Near(EndB(ppl), {200, 400, 0}));
    EXPECT_TRUE(Near(DotPoint(Linecurve{ppl}.SectionA()), {400, 333.33333333333331, 0}));

    const std::vector<uint32_t> groups = RecordsOf(kTagGroup);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0], ppg);
    EXPECT_EQ(Members(ppg), (std::vector<uint32_t>{lines[0], lines[1], ppl}));
    // Each new line arrives selected, its dots with it.
    for (const uint32_t l : RecordsOf(kTagLinecurve)) {
        EXPECT_EQ(Linecurve{l}.Sel(), 1);
        EXPECT_EQ(Linecurve{l}.Disp(), 2);
        EXPECT_EQ(Dot{Linecurve{l}.EndA()}.Sel(), 2);
    }
    EXPECT_NE(nso, 0);

    Press(kCmdFinishLine);
    EXPECT_EQ(ppl, 0u);
    EXPECT_EQ(ppg, 0u);
    EXPECT_EQ(RecordsOf(kTagLinecurve), lines);
    // Three end-points and the fifteen setting points of each line; nothing of the rubber band.
    EXPECT_EQ(RecordsOf(kTagDot).size(), 3u + 2 * 15);
    ASSERT_EQ(RecordsOf(kTagGroup).size(), 1u);
    EXPECT_EQ(Members(RecordsOf(kTagGroup)[0]), lines);
}

TEST_F(ChainTest, FinishingAfterOneClickLeavesTheDrawingAsItWas) {
    DrawChain({{0, 0, 0}, {300, 0, 0}});
    const std::vector<uint8_t> before = RecordBytes();
    UnselectAll();

    // A chain whose rubber band is its only line.
    ClickAtWorld(-200, -200);
    ASSERT_NE(ppl, 0u);
    Press(kCmdFinishLine);

    // Not even the start point of the rubber band stays behind.
    EXPECT_EQ(RecordsOf(kTagLinecurve).size(), 1u);
    EXPECT_EQ(RecordsOf(kTagDot).size(), 2u + 15);
    EXPECT_EQ(RecordsOf(kTagGroup).size(), 0u);
    EXPECT_EQ(pw - pf, before.size());
}

TEST_F(ChainTest, TheRubberBandFollowsThePointerOnTheDrawingPlaneInXyPlaneMode) {
    // The drawing plane 100 mm above the world xy plane.
    zs = 100;
    ComputeViewOrigin();
    Press(271);
    ClickAtWorld(0, 0);
    ASSERT_NE(ppl, 0u);
    EXPECT_TRUE(Near(EndA(ppl), {0, 0, 0}));

    MoveTo(PixelAt(400, 100).x, PixelAt(400, 100).y);
    EXPECT_TRUE(Near(EndB(ppl), {400, 100, 100}));

    // The click puts the point on the xy plane all the same.
    ClickAtWorld(400, 100);
    ASSERT_EQ(FixedLines().size(), 1u);
    EXPECT_TRUE(Near(EndB(FixedLines()[0]), {400, 100, 0}));
}

// An object 200 mm behind the drawing plane over the left half of the drawing area, written
// into the static rasters as surface rendering would.
void DrawLeftHalfObject(uint32_t surface, uint8_t, Bitmap &target) {
    if (&target != &hbm1)
        return;
    const PixelRect area = DrawingAreaPixels();
    for (int32_t x = area.left; x < voxd; ++x) {
        for (int32_t y = area.top; y < area.bottom; ++y) {
            const size_t cell = CellOfWindowPixel(x, y);
            svoo[cell] = static_cast<int32_t>(surface);
            svov[cell] = -200;
        }
    }
}

TEST_F(ChainTest, OnTheObjectAClickTakesTheDepthOfTheObjectUnderThePointer) {
    WithRollback([] { NewSurface().SetDisp(1); });
    layerRenderers.surface = &DrawLeftHalfObject;
    dv1 = dv2 = 1;
    Press(272);
    ClickAtWorld(-400, 100);
    ASSERT_NE(ppl, 0u);
    EXPECT_TRUE(Near(EndA(ppl), {-400, 100, -200}));

    // Where no object lies the click is refused and the chain stays as it was.
    host.ClearLog();
    ClickAtWorld(400, 100);
    EXPECT_EQ(host.BeepCount(), 1);
    EXPECT_TRUE(FixedLines().empty());
    ClickAtWorld(-100, 100);
    ASSERT_EQ(FixedLines().size(), 1u);
    EXPECT_TRUE(Near(EndB(FixedLines()[0]), {-100, 100, -200}));
}

TEST_F(ChainTest, LeavingTheDrawingAreaHidesTheRubberBandAndComingBackShowsIt) {
    DrawChain({{0, 0, 0}, {300, 0, 0}});
    struct Case {
        int32_t depth;
        Vec3 first;
        // While end-points are shown for catching, the rubber band's start stays shown.
        int8_t startShownOutside;
    };
    for (const Case c : {Case{270, {0, 300, 0}, 0}, Case{273, {300, 0, 0}, 2}}) {
        SCOPED_TRACE(c.depth);
        Press(c.depth);
        ClickAtWorld(c.first.x, c.first.y);
        ASSERT_NE(ppl, 0u);
        const PixelPoint outside = CentreOf(30);
        MoveTo(outside.x, outside.y);
        Check();
        EXPECT_EQ(Linecurve{ppl}.Disp(), 0);
        EXPECT_EQ(Dot{Linecurve{ppl}.EndB()}.Disp(), 0);
        EXPECT_EQ(Dot{Linecurve{ppl}.EndA()}.Disp(), c.startShownOutside);

        MoveTo(PixelAt(100, 100).x, PixelAt(100, 100).y);
        Check();
        EXPECT_EQ(Linecurve{ppl}.Disp(), 2);
        EXPECT_EQ(Dot{Linecurve{ppl}.EndA()}.Disp(), 2);
        EXPECT_EQ(Dot{Linecurve{ppl}.EndB()}.Disp(), 2);
        EXPECT_TRUE(Near(EndB(ppl), {100, 100, 0}));
        Press(kCmdFinishLine);
    }
}

TEST_F(ChainTest, AnotherFunctionHidesTheOpenChainAndTheLineFunctionShowsItAgain) {
    ClickAtWorld(0, 0);
    ClickAtWorld(300, 0);
    const uint32_t band = ppl;
    Press(115);
    EXPECT_EQ(af, 115);
    EXPECT_EQ(ppl, band);
    EXPECT_EQ(Linecurve{ppl}.Disp(), 0);

    Press(kCmdLines);
    EXPECT_EQ(af, kCmdLine);
    EXPECT_EQ(Linecurve{ppl}.Disp(), 2);
    // The chain goes on where it was left.
    ClickAtWorld(300, 300);
    EXPECT_EQ(FixedLines().size(), 2u);
    EXPECT_EQ(RecordsOf(kTagGroup).size(), 1u);
}

TEST_F(ChainTest, AFinishedChainIsOneStepOfUndo) {
    // The Lines button took the snapshot of the empty drawing.
    EXPECT_EQ(tempbytes, 0u);
    ClickAtWorld(0, 0);
    ClickAtWorld(300, 0);
    // While the chain is open no snapshot replaces the one of its start.
    Press(kCmdLines);
    Press(kCmdLines);
    EXPECT_EQ(tempbytes, 0u);
    ClickAtWorld(300, 300);
    Press(kCmdFinishLine);
    EXPECT_EQ(undoable, 1);
    EXPECT_EQ(as[36], kShown); // the undo button
    EXPECT_EQ(oldbytes, 0u);
    // The next chain starts from the drawing with this one.
    EXPECT_EQ(tempbytes, pw - pf);

    ExchangeUndo();
    Check();
    EXPECT_EQ(pw, pf);
    ExchangeUndo();
    Check();
    EXPECT_EQ(RecordsOf(kTagLinecurve).size(), 2u);
}

TEST_F(ChainTest, FinishWithNoChainOpenChangesNothing) {
    DrawChain({{0, 0, 0}, {300, 0, 0}});
    const std::vector<uint8_t> before = RecordBytes();
    const uint8_t undoState = undoable;
    Press(kCmdFinishLine);
    EXPECT_EQ(RecordBytes(), before);
    EXPECT_EQ(undoable, undoState);
}

TEST_F(ChainTest, ANewChainStartsWithNothingElseSelected) {
    DrawChain({{0, 0, 0}, {300, 0, 0}});
    const uint32_t first = RecordsOf(kTagLinecurve)[0];
    EXPECT_EQ(Linecurve{first}.Sel(), 1);
    ClickAtWorld(0, 300);
    EXPECT_EQ(Linecurve{first}.Sel(), 0);
    EXPECT_EQ(Linecurve{first}.Disp(), 1);
    EXPECT_EQ(Linecurve{ppl}.Sel(), 1);
}

TEST_F(ChainTest, PastTheWarningSizeAPressLeavesTheChainAndStartsANewOne) {
    ClickAtWorld(0, 0);
    WithRollback([] { FillTo(kPolylineWarning + 1); });
    host.ClearLog();
    ClickAtWorld(300, 0);

    const std::vector<HeadlessEvent> messages = host.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, cp("90k geçildi"));
    EXPECT_EQ(messages[0].caption, cp("kontrol"));
    // The old rubber band stays as a line to the clicked point; the new chain starts there on a
    // point of its own.
    const std::vector<uint32_t> lines = FixedLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(Near(EndA(lines[0]), {0, 0, 0}));
    EXPECT_TRUE(Near(EndB(lines[0]), {300, 0, 0}));
    EXPECT_TRUE(Near(EndA(ppl), {300, 0, 0}));
    EXPECT_NE(Linecurve{ppl}.EndA(), Linecurve{lines[0]}.EndB());
}

TEST_F(ChainTest, AClickTheArenaCannotHoldChangesNothing) {
    ClickAtWorld(0, 0);
    ClickAtWorld(300, 0);
    WithRollback([] { FillTo(kShiftLimit - 200); });
    const PixelPoint p = PixelAt(300, 300);
    MoveTo(p.x, p.y);
    const std::vector<uint8_t> before = RecordBytes();
    const uint32_t band = ppl;
    const uint32_t group = ppg;
    const int32_t selected = nso;
    host.ClearLog();

    // The click itself, without the warning that a press past the warning size shows first.
    PCPL(p.x, p.y, {});
    Check();
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(host.Messages()[0].text, cp("ShiftData işleminde,heap taşması oluştu!"));
    EXPECT_EQ(RecordBytes(), before);
    EXPECT_EQ(ppl, band);
    EXPECT_EQ(ppg, group);
    EXPECT_EQ(nso, selected);
}

} // namespace
} // namespace orvex
