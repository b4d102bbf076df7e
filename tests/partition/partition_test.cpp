// Line partition on lines drawn through polyline entry in the Top view at 10 mm per pixel.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "curves/linecurve.h"
#include "curves/partition.h"
#include "curves/sampling.h"
#include "state/elements.h"
#include "state/modes.h"
#include "store/arena.h"
#include "store/check.h"
#include "store/groups.h"
#include "store/records.h"
#include "tests/polyline/polyline_fixture.h"

namespace orvex::testing {
namespace {

// Drawing takes world millimetres while Split takes pixels, so world x = 40 is clicked as T = 4.
class PartitionTest : public PolylineTest {
  public:
    // Splits inside one operation and checks the arena after it.
    static bool Split(uint32_t line, int32_t T, int32_t U) {
        // The operation and the split report separately: a refused split still leaves WithRollback
        // true, so SeparateLC's own answer is carried out of the lambda in this variable.
        bool split = false;
        EXPECT_TRUE(WithRollback([&] { split = SeparateLC(line, T, U); }));
        Check();
        return split;
    }
};

TEST_F(PartitionTest, StraightLineSplitsIntoTwoStraightLinesAtTheClick) {
    DrawChain({{0, 0, 0}, {100, 0, 0}});
    const std::vector<uint32_t> lines = FixedLines();
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_TRUE(Split(lines[0], 4, 0));

    const Linecurve l1{pseplc[0]}, l2{pseplc[1]};
    const Vec3 m = EndB(l1.off);
    // The split point may miss the clicked x = 40 slightly, so the test allows it less than 1 mm
    // instead of asking for equality.
    EXPECT_LT(Norm(m - Vec3{40, 0, 0}), 1.0);
    // Compares the end-point records and not their positions: the halves must share one dot, not
    // own two that happen to coincide.
    EXPECT_EQ(l2.EndA(), l1.EndB());
    EXPECT_TRUE(Near(EndA(l1.off), {0, 0, 0}));
    EXPECT_TRUE(Near(EndB(l2.off), {100, 0, 0}));
    EXPECT_EQ(FixedLines().size(), 2u);
    // A cut at 40 leaves halves from 0 to 40 and from 40 to 100, whose middles are 20 and 70. Both
    // section points of a straight half are expected there.
    const struct {
        Linecurve line;
        Vec3 middle;
    } halves[] = {{l1, {20, 0, 0}}, {l2, {70, 0, 0}}};
    for (const auto &h : halves) {
        EXPECT_EQ(h.line.Mode(), kModeStraight);
        EXPECT_LT(Norm(DotPoint(h.line.SectionA()) - h.middle), 1.0);
        EXPECT_LT(Norm(DotPoint(h.line.SectionB()) - h.middle), 1.0);
    }
    const Dot mid{l1.EndB()};
    EXPECT_EQ(mid.Kind(), kKindEndPoint);
    EXPECT_EQ(mid.Disp(), -1);
    // Asserted rather than expected, because the reads of entries 0 and 1 below need two entries.
    ASSERT_EQ(mid.N(), 2);
    EXPECT_EQ(mid.Line(0), l1.off);
    EXPECT_EQ(mid.Line(1), l2.off);
    // Integrated with each other at the split point.
    EXPECT_NE(l1.Group(), 0u);
    // Two zeros would compare equal as well, which is why the group is first checked to be
    // nonzero.
    EXPECT_EQ(l1.Group(), l2.Group());
}

TEST_F(PartitionTest, ClickFarFromEveryInnerSampleChangesNothing) {
    DrawChain({{0, 0, 0}, {100, 0, 0}});
    const uint32_t line = FixedLines()[0];
    // The line's measured length is kept either way.
    Bitmap unused;
    // Measured before the snapshot, so this case starts from a line whose length is already known;
    // the next test starts from an unmeasured one.
    MeasureLC(line);
    const std::vector<uint8_t> before = RecordBytes();
    // 1500 mm above the line.
    EXPECT_FALSE(Split(line, 4, 150));
    EXPECT_EQ(RecordBytes(), before);
}

TEST_F(PartitionTest, ClickFarFromEveryInnerSampleLeavesAnUnmeasuredLineUnmeasured) {
    DrawChain({{0, 0, 0}, {100, 0, 0}});
    const uint32_t line = FixedLines()[0];
    // Line entry leaves the length to be measured when it is needed; a refused split measures
    // it on the way, and must not keep what it measured.
    ASSERT_EQ(Linecurve{line}.ArcLength(), 0);
    const std::vector<uint8_t> before = RecordBytes();
    EXPECT_FALSE(Split(line, 4, 150));
    EXPECT_EQ(RecordBytes(), before);
}

// The click hits the start of the line exactly. The first half must still have some length, more
// than 0 and less than 1 mm, so the split falls just inside the line.
TEST_F(PartitionTest, ClickOnAnEndSplitsNextToItNeverAtIt) {
    DrawChain({{0, 0, 0}, {100, 0, 0}});
    ASSERT_TRUE(Split(FixedLines()[0], 0, 0));
    const double first = Norm(EndB(pseplc[0]) - EndA(pseplc[0]));
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 1.0);
}

// A four-sided surface over a closed square of lines, one line per side, each line listing it.
uint32_t SurfaceOver(const std::vector<uint32_t> &margins) {
    Handle s;
    EXPECT_TRUE(WithRollback([&] {
        s = NewSurface().off;
        for (const uint32_t m : margins)
            AppendEntryToLast(s, m);
        // Gives each of the four sides one line, so the caller has to pass exactly four margins
        // for the side counts to add up to the surface's entries.
        for (int side = 0; side < 4; ++side) {
            Surface{s}.SetSideCount(side, 1);
            Surface{s}.SetSideOfLines(side, 1);
        }
        // The surface's own entries follow the shifts of each addition.
        for (int32_t i = 0; i < Surface{s}.N(); ++i)
            AddListEntry(Surface{s}.Margin(i), s);
        CCG();
    }));
    return s;
}

// Neighbours count as joined when they share an end-point record, whichever ends meet, so lines
// may run either way along the chain. The last line is not compared with the first: four margins
// give three checks.
bool ChainInOrder(const Surface &s) {
    for (int32_t i = 0; i + 1 < s.N(); ++i) {
        const Linecurve a{s.Margin(i)}, b{s.Margin(i + 1)};
        if (a.EndA() != b.EndA() && a.EndA() != b.EndB() && a.EndB() != b.EndA() &&
            a.EndB() != b.EndB())
            return false;
    }
    return true;
}

TEST_F(PartitionTest, MarginLineSplitKeepsTheSideAChainInOrder) {
    // The margin's first entry and a later one; the square is walked in both directions.
    const struct {
        int index;
        bool reversed;
    } cases[] = {{0, false}, {0, true}, {2, false}, {2, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << "index " << c.index << " reversed " << c.reversed);
        // Each case needs an empty drawing, since lines left from the case before would break the
        // count of four below.
        NewWindow();
        // The fifth point repeats the first, which closes the square and gives four lines from
        // five points.
        DrawChain({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}, {0, 0, 0}});
        std::vector<uint32_t> lines = FixedLines();
        ASSERT_EQ(lines.size(), 4u);
        // Reversing the list changes the order of the lines but not their own direction. A line's
        // first end then meets the second end of the next one, instead of the other way round.
        if (c.reversed)
            std::reverse(lines.begin(), lines.end());
        Handle surface, target;
        surface = SurfaceOver(lines);
        Check();
        target = Surface{surface}.Margin(c.index);
        const Vec3 middle = (EndA(target) + EndB(target)) * 0.5;
        // Turns the middle of the chosen side from millimetres into pixels: for index 0
        // unreversed, (50, 0) becomes the click (5, 0).
        const ScreenPoint click{middle.x / mmpsd, middle.y / mmpsd};
        ASSERT_TRUE(Split(target, static_cast<int32_t>(click.T), static_cast<int32_t>(click.U)));

        const Surface s{surface};
        // Four margins, less the one that was split, plus its two halves.
        ASSERT_EQ(s.N(), 5);
        EXPECT_EQ(s.SideCount(c.index), 2);
        EXPECT_TRUE(ChainInOrder(s));
        for (const uint32_t half :
             {static_cast<uint32_t>(pseplc[0]), static_cast<uint32_t>(pseplc[1])}) {
            // Each half must list the surface exactly once, since the link has to hold from both
            // sides: surface to line and line to surface.
            ASSERT_EQ(Linecurve{half}.N(), 1);
            EXPECT_EQ(Linecurve{half}.Surface(0), surface);
        }
    }
}

TEST_F(PartitionTest, ClickOnNoLineBeepsAndChangesNothing) {
    DrawChain({{0, 0, 0}, {100, 0, 0}});
    const std::vector<uint8_t> before = RecordBytes();
    // Clears earlier host calls so that the beep counted below comes from this click.
    host.ClearLog();
    // Starts at 1 so that the 0 expected below must have come from PCSLC. The click is 300 mm off
    // the line's start along both axes.
    int32_t result = 1;
    EXPECT_TRUE(WithRollback([&] { result = PCSLC(-30, 30); }));
    Check();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(host.BeepCount(), 1);
    EXPECT_EQ(RecordBytes(), before);
}

TEST_F(PartitionTest, ClickWithLinePartitionSplitsTheLineAndOffersUndo) {
    DrawChain({{0, 0, 0}, {100, 0, 0}});
    Press(kCmdLinePartition);
    // Unlike Split, this takes world millimetres, so 40 is the same place as T = 4. The click goes
    // through the command instead of calling SeparateLC directly.
    ClickAtWorld(40, 0);
    EXPECT_EQ(FixedLines().size(), 2u);
    EXPECT_EQ(undoable, 1);
    Press(kCmdUndo);
    EXPECT_EQ(FixedLines().size(), 1u);
}

TEST_F(PartitionTest, CurvedAndEllipticLinesSplitIntoPlainCurvesThroughTheOldCurve) {
    for (const int8_t mode : {kModeCurve, kModeElliptic}) {
        SCOPED_TRACE(::testing::Message() << "mode " << int{mode});
        NewWindow();
        DrawChain({{0, 0, 0}, {100, 0, 0}});
        Handle line;
        line = FixedLines()[0];
        ASSERT_TRUE(WithRollback([&] {
            Linecurve{line}.SetMode(mode);
            // Lifting both section points to y = 40 while the ends stay at y = 0 bends the line,
            // so its halves cannot pass as straight ones.
            SetDotPoint(Linecurve{line}.SectionA(), {20, 40, 0});
            SetDotPoint(Linecurve{line}.SectionB(), {80, 40, 0});
            CompleteLC(line, 2);
        }));
        Check();
        // Read before the split, while the line still has its old shape.
        const Vec3 top = EvaluateCurve(LineShape(Linecurve{line}), 0.5).x;
        // The cast drops the fraction of a pixel, so a y of 37 mm would be clicked as 3. The click
        // can thus miss the point by almost a pixel along each axis, which is why the final check
        // allows one pixel's worth of millimetres.
        ASSERT_TRUE(
            Split(line, static_cast<int32_t>(top.x / mmpsd), static_cast<int32_t>(top.y / mmpsd)));
        EXPECT_EQ(Linecurve{pseplc[0]}.Mode(), kModeCurve);
        EXPECT_EQ(Linecurve{pseplc[1]}.Mode(), kModeCurve);
        // The split point lies on the old curve, near the clicked pixel.
        EXPECT_LT(Norm(EndB(pseplc[0]) - top), mmpsd);
    }
}

} // namespace
} // namespace orvex::testing
