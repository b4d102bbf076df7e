// A record view names its record by offset only until the arena next moves its bytes. In the
// self-checking build a view used after that stops the program, naming the view; a view taken
// again from a handle reads and writes its record as before.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "store/arena.h"
#include "store/check.h"
#include "store/records.h"
#include "store/undo.h"
#include "tests/store/store_fixture.h"

namespace orvex {
namespace {

// Dots a and b joined by a line, and a free dot c behind them; a is the first record.
void MakeDesign() {
    pd1 = NewDot(kKindEndPoint, 1, 2, 3).off;
    pd2 = NewDot(kKindEndPoint, 4, 5, 6).off;
    pd3 = NewDot(kKindEndPoint, 7, 8, 9).off;
    pl1 = NewLinecurve().off;
    Linecurve{pl1}.SetEndA(pd1);
    Linecurve{pl1}.SetEndB(pd2);
    AddListEntry(pd1, pl1);
    AddListEntry(pd2, pl1);
    AddSettingDots(pl1);
}

class StaleViewTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        MakeDesign();
        ASSERT_EQ(pd1, pf);
        ASSERT_EQ(CheckInvariants(), "");
    }
};

struct Shift {
    const char *what;
    std::function<void()> make;
};

// Every kind of move of the record area, whether or not it moves the viewed record itself.
const Shift kShifts[] = {
    {"its own list shrinks and grows",
     [] {
         RemoveListEntry(pd1, 0);
         AddListEntry(pd1, pl1);
     }},
    {"the list of a record behind it shrinks and grows",
     [] {
         RemoveListEntry(pd2, 0);
         AddListEntry(pd2, pl1);
     }},
    {"a record behind it removed", [] { RemoveRecord(pd3); }},
    {"an abandoned operation put back",
     [] { EXPECT_FALSE(WithRollback([] { ShiftData(pf, static_cast<int32_t>(kShiftLimit)); })); }},
    {"an undo exchange",
     [] {
         InitUndo();
         trfu();
         rfu();
         ExchangeUndo();
     }},
};

TEST_F(StaleViewTest, AViewUsedAfterAnyShiftStopsTheProgramNamingIt) {
    for (const Shift &shift : kShifts) {
        SCOPED_TRACE(shift.what);
        InitArena();
        MakeDesign();
        const Dot d{pd1};
        ASSERT_EQ(d.X(), 1);
        shift.make();
        EXPECT_DEATH(d.X(), "a dot view of offset 179 was used after the arena shifted");
        // Taken again, the view names the record wherever it lies now.
        EXPECT_EQ(Dot{pd1}.X(), 1);
        EXPECT_EQ(CheckInvariants(), "");
    }
}

// The arena an abandoned operation leaves is not the one its views were taken in.
TEST_F(StaleViewTest, AViewTakenDuringAnAbandonedOperationIsStaleOnceItIsPutBack) {
    Dot inside{};
    EXPECT_FALSE(WithRollback([&] {
        // Dot b moves down to where, put back, dot a's line list ends.
        RemoveListEntry(pd1, 0);
        inside = Dot{pd2};
        ShiftData(pf, static_cast<int32_t>(kShiftLimit));
    }));
    EXPECT_DEATH(inside.SetX(0), "a dot view of offset 220 was used after the arena shifted");
    EXPECT_EQ(Dot{pd2}.X(), 4);
    EXPECT_EQ(CheckInvariants(), "");
}

struct Use {
    const char *what;
    std::function<void(const Dot &)> use;
};

TEST_F(StaleViewTest, EveryReadAndWriteThroughAStaleViewIsCaught) {
    const Use uses[] = {
        {"a field read", [](const Dot &d) { (void)d.Kind(); }},
        {"a field written", [](const Dot &d) { d.SetX(9); }},
        {"its list count", [](const Dot &d) { (void)d.Count(); }},
        {"a list entry", [](const Dot &d) { (void)d.Line(0); }},
        {"a list entry written", [](const Dot &d) { d.SetEntry(0, 0); }},
        {"its size", [](const Dot &d) { (void)d.Size(); }},
    };
    const Dot d{pd1};
    const Linecurve l{pl1};
    RemoveRecord(pd3);
    for (const Use &u : uses) {
        SCOPED_TRACE(u.what);
        EXPECT_DEATH(u.use(d), "view of offset 179 was used after the arena shifted");
    }
    EXPECT_DEATH((void)l.SideState(2), "a linecurve view of offset 310 was used after");
    EXPECT_DEATH(l.SetDotLink(0, pd1), "a linecurve view of offset 310 was used after");
    // The stale views wrote nothing: the record reads as it was.
    EXPECT_EQ(Dot{pd1}.X(), 1);
    EXPECT_EQ(Dot{pd1}.Line(0), pl1);
    EXPECT_EQ(Linecurve{pl1}.EndA(), pd1);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(StaleViewTest, AViewTakenAfterTheShiftReadsAndWritesItsRecord) {
    RemoveRecord(pd3);
    const Dot d{pd1};
    d.SetY(7);
    EXPECT_EQ(d.Y(), 7);
    EXPECT_EQ(d.Count(), 1);
    EXPECT_EQ(d.Line(0), pl1);
    EXPECT_EQ(Dot{pd2}.X(), 4);
    EXPECT_EQ(CheckInvariants(), "");
}

} // namespace
} // namespace orvex
