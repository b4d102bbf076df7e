// Catching end-points ("Form Integrated to Object Point"): a chain that starts or goes on at an
// existing end-point is integrated with what that point serves, a chain caught on its own start
// closes a loop, and clicks that catch nothing usable are refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>

#include "polyline_fixture.h"
#include "state/elements.h"
#include "state/redraw.h"
#include "store/selection.h"
#include "view/frame.h"
#include "view/layers.h"

namespace orvex {
namespace {

using testing::Near;
using testing::PolylineTest;

// Adds to the polyline fixture the shapes that the tests catch on. The square is drawn by clicks
// as a user would, while the surface and the body are written straight into the records.
class CatchTest : public PolylineTest {
  public:
    // The end-point lying at (x, y, 0).
    static uint32_t DotAt(double x, double y) {
        // Dots of other kinds, such as the setting points of a line, are skipped. A result of 0
        // means that no end-point lies there, so callers test for it.
        for (const uint32_t d : RecordsOf(kTagDot))
            if (Dot{d}.Kind() == kKindEndPoint && Near(DotPoint(d), {x, y, 0}))
                return d;
        return 0;
    }

    // The closed square (0, 0) ... (300, 300), its last line caught on its first point.
    void DrawSquare() {
        ClickAtWorld(0, 0);
        ClickAtWorld(300, 0);
        ClickAtWorld(300, 300);
        ClickAtWorld(0, 300);
        // Catching is on for the closing click only, so that it takes the first point instead of
        // laying a new one there. Finishing then drops the rubber band that starts from the
        // closing point, which leaves four lines, and 270 lets later clicks place free points
        // again.
        Press(273);
        ClickAtWorld(0, 0);
        Press(kCmdFinishLine);
        Press(270);
    }

    // A four-sided surface on the lines of the square, as surface formation leaves one, and a
    // body of it if asked for; then the groups as they stand with it.
    void FormSurface(bool inBody) {
        WithRollback([inBody] {
            // A deque does not move its elements when it grows at the end, so each Handle stays at
            // its address; a vector could move them.
            std::deque<Handle> lines;
            for (const uint32_t l : RecordsOf(kTagLinecurve)) {
                lines.emplace_back();
                lines.back() = l;
            }
            Handle s;
            s = NewSurface().off;
            const Surface surface{s};
            surface.SetSel(0);
            surface.SetDisp(1);
            // Line k becomes the single line of side k, so the drawing must hold at least four
            // lines, or the index runs past the deque.
            for (int k = 0; k < 4; ++k) {
                surface.SetSideOfLines(k, 1);
                surface.SetSideCount(k, 1);
                AppendEntryToLast(s, lines[static_cast<size_t>(k)]);
            }
            // The link runs both ways: the surface lists its lines, and each line gets an entry
            // for the surface.
            for (const Handle &l : lines)
                AddListEntry(l, s);
            if (inBody) {
                const Body b = NewBody();
                b.SetSel(0);
                b.SetDisp(1);
                AppendEntryToLast(b.off, s);
                // The surface is reached anew through its Handle, because the object made above
                // took its offset before entries were added to the lines.
                Surface{s}.SetBody(b.off);
            }
            UnselectAll();
            CCG();
        });
        Check();
    }

    static bool Lists(uint32_t group, uint32_t member) {
        const std::vector<uint32_t> m = Members(group);
        return std::find(m.begin(), m.end(), member) != m.end();
    }
};

TEST_F(CatchTest, AChainStartedOnAnEndPointIsIntegratedWithWhatThePointServes) {
    struct Case {
        std::string name;
        // Both are functions because the records exist only after build has run. The served record
        // is looked up afresh at each check, so no offset has to be kept across clicks.
        std::function<void(CatchTest &)> build;
        // The record the chain's group must list: what the caught point serves.
        std::function<uint32_t()> served;
        // Picks the member count expected after the finish: 3 where the point already belonged to
        // a chain of two lines, otherwise 2, the served record and the chain's line.
        bool groupStaysAfterFinish;
    };
    const Case cases[] = {
        {"a free line",
         [](CatchTest &t) {
             t.DrawChain({{300, 300, 0}, {600, 600, 0}});
         },
         [] { return RecordsOf(kTagLinecurve)[0]; }, false},
        {"a line of a chain",
         [](CatchTest &t) {
             t.DrawChain({{300, 300, 0}, {600, 600, 0}, {900, 300, 0}});
         },
         [] { return RecordsOf(kTagLinecurve)[0]; }, true},
        {"a surface",
         [](CatchTest &t) {
             // The corner now stands for the whole surface, so the group lists the surface and not
             // the lines that meet there.
             t.DrawSquare();
             t.FormSurface(false);
         },
         [] { return RecordsOf(kTagSurface)[0]; }, false},
        {"a body",
         [](CatchTest &t) {
             // With a body the group lists the body alone, not its surface as well.
             t.DrawSquare();
             t.FormSurface(true);
         },
         [] { return RecordsOf(kTagBody)[0]; }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        NewWindow();
        c.build(*this);
        // In each case an end-point lies here: the start of the first line, or the third corner of
        // the square.
        const uint32_t caught = DotAt(300, 300);
        ASSERT_NE(caught, 0u);
        const size_t groupsBefore = RecordsOf(kTagGroup).size();

        Press(273);
        ClickAtWorld(300, 300);
        ASSERT_NE(ppl, 0u);
        // The point is looked up again, since the number found before the click holds only while
        // the records keep their places.
        EXPECT_EQ(Linecurve{ppl}.EndA(), DotAt(300, 300));
        ASSERT_NE(ppg, 0u);
        EXPECT_TRUE(Lists(ppg, c.served()));
        EXPECT_TRUE(Lists(ppg, ppl));
        // With no group before, catching makes one (0 gives 1); with one there already, the chain
        // enters it (1 stays 1).
        EXPECT_EQ(RecordsOf(kTagGroup).size(), std::max<size_t>(groupsBefore, 1));

        // Catching is switched off so that the next click lays a free point at (-300, 300).
        Press(270);
        ClickAtWorld(-300, 300);
        // The rubber band is the one line that is not fixed.
        EXPECT_EQ(FixedLines().size(), RecordsOf(kTagLinecurve).size() - 1);
        EXPECT_EQ(RecordsOf(kTagGroup).size(), std::max<size_t>(groupsBefore, 1));

        Press(kCmdFinishLine);
        // Once the rubber band has gone, the chain's line is still integrated at the point.
        ASSERT_EQ(RecordsOf(kTagGroup).size(), std::max<size_t>(groupsBefore, 1));
        EXPECT_TRUE(Lists(RecordsOf(kTagGroup)[0], c.served()));
        EXPECT_EQ(Members(RecordsOf(kTagGroup)[0]).size(), c.groupStaysAfterFinish ? 3u : 2u);
    }
}

TEST_F(CatchTest, FinishingAChainStartedOnAnEndPointWithNoFixedLineUndoesTheJoin) {
    DrawChain({{300, 300, 0}, {600, 600, 0}});
    const uint32_t line = RecordsOf(kTagLinecurve)[0];
    Press(273);
    ClickAtWorld(300, 300);
    ASSERT_NE(ppg, 0u);
    // The rubber band was the chain's only line. Once it goes, the group has nothing left to join
    // and must go too, leaving the first line ungrouped as before.
    Press(kCmdFinishLine);
    EXPECT_EQ(RecordsOf(kTagLinecurve), std::vector<uint32_t>{line});
    EXPECT_EQ(RecordsOf(kTagGroup).size(), 0u);
    EXPECT_EQ(Linecurve{line}.Group(), 0u);
    EXPECT_EQ(Dot{Linecurve{line}.EndA()}.N(), 1);
}

TEST_F(CatchTest, CatchingTheChainsStartClosesALoop) {
    DrawSquare();
    const std::vector<uint32_t> lines = RecordsOf(kTagLinecurve);
    ASSERT_EQ(lines.size(), 4u);
    // The remainder wraps the last line round to the first: for i = 3 the next line is 0. Offsets
    // are compared, not positions, because two separate points in one place would look closed
    // without being joined.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(Linecurve{lines[i]}.EndB(), Linecurve{lines[(i + 1) % 4]}.EndA()) << i;
    const Dot start{Linecurve{lines[0]}.EndA()};
    EXPECT_EQ(start.N(), 2);
    // Four end-points in all: the loop has no loose end.
    const std::vector<uint32_t> dots = RecordsOf(kTagDot);
    // Each line also owns fifteen setting points, so the dots have to be filtered by kind before
    // counting.
    EXPECT_EQ(std::count_if(dots.begin(), dots.end(),
                            [](uint32_t d) { return Dot{d}.Kind() == kKindEndPoint; }),
              4);
    ASSERT_EQ(RecordsOf(kTagGroup).size(), 1u);
    EXPECT_EQ(Members(RecordsOf(kTagGroup)[0]), lines);
}

TEST_F(CatchTest, ALaterCaughtEndPointJoinsTheChainAndWhatThePointServes) {
    struct Case {
        std::string name;
        bool otherIsChain; // the caught point is in a group already
        int chainClicks;   // clicks before the catch: 1 leaves the chain without a group yet
    };
    const Case cases[] = {
        {"a free line, a chain of its rubber band only", false, 1},
        {"a chain, a chain of its rubber band only", true, 1},
        {"a free line, a chain of a fixed line", false, 2},
        {"a chain, a chain of a fixed line", true, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        NewWindow();
        if (c.otherIsChain)
            DrawChain({{600, 0, 0}, {900, 0, 0}, {900, 300, 0}});
        else
            DrawChain({{600, 0, 0}, {900, 0, 0}});
        const std::vector<uint32_t> other = RecordsOf(kTagLinecurve);

        ClickAtWorld(0, -300);
        if (c.chainClicks == 2)
            ClickAtWorld(300, -300);
        Press(273);
        ClickAtWorld(600, 0);
        // The caught point serves twice, as the end of the line just fixed and as the start of the
        // next rubber band.
        EXPECT_EQ(Linecurve{FixedLines().back()}.EndB(), Linecurve{other[0]}.EndA());
        EXPECT_EQ(Linecurve{ppl}.EndA(), Linecurve{other[0]}.EndA());
        // Where the chain and the caught line each had a group, the two must have become one, and
        // ppg must name it.
        ASSERT_EQ(RecordsOf(kTagGroup).size(), 1u);
        EXPECT_EQ(RecordsOf(kTagGroup)[0], ppg);

        Press(kCmdFinishLine);
        const std::vector<uint32_t> lines = RecordsOf(kTagLinecurve);
        // Every click before the catch yields one fixed line, as the catch fixes the last of them:
        // two clicks against a chain of two lines give 2 + 2 = 4.
        ASSERT_EQ(lines.size(), other.size() + static_cast<size_t>(c.chainClicks));
        ASSERT_EQ(RecordsOf(kTagGroup).size(), 1u);
        std::vector<uint32_t> members = Members(RecordsOf(kTagGroup)[0]);
        // Only the set of members matters here, not the order in which they joined.
        std::sort(members.begin(), members.end());
        EXPECT_EQ(members, lines);
    }
}

TEST_F(CatchTest, ClicksThatFindNoPointToUseBeepAndChangeNothing) {
    struct Case {
        std::string name;
        int32_t depth;
        Vec3 at;
        bool front; // the Front view, which looks along the xy plane
    };
    const Case cases[] = {
        {"no end-point under the pointer", 273, {600, 600, 0}, false},
        {"the rubber band's own start", 273, {0, 0, 0}, false},
        {"the xy plane seen edge on", 271, {300, 300, 0}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        NewWindow();
        // Every case starts with an open chain, so that a refused click has a rubber band it could
        // disturb. In the second case the click returns to this very point, where the line would
        // have no length.
        ClickAtWorld(0, 0);
        // Here the line of sight runs within the xy plane, so a pixel does not pick out one point
        // on it.
        if (c.front) {
            SetViewPreset(kViewFront);
            dv1 = dv2 = 1;
        }
        Press(c.depth);
        const PixelPoint p = PixelAt(c.at.x, c.at.y);
        // The pointer is moved before the bytes are saved, because the rubber band follows it and
        // changes the records. After that only the click itself can make a difference.
        MoveTo(p.x, p.y);
        const std::vector<uint8_t> before = RecordBytes();
        const uint32_t band = ppl;
        // The log is emptied so that the one beep counted below belongs to the click.
        host.ClearLog();

        Click(p);
        Check();
        EXPECT_EQ(host.BeepCount(), 1);
        EXPECT_TRUE(host.Messages().empty());
        EXPECT_EQ(RecordBytes(), before);
        EXPECT_EQ(ppl, band);
    }
}

} // namespace
} // namespace orvex
