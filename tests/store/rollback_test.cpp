// A refused growth abandons the operation and puts the arena and its handles back.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "store/arena.h"
#include "store/check.h"
#include "store/records.h"
#include "tests/store/store_fixture.h"

namespace orvex {
namespace {

using RollbackTest = StoreTest;

// A design of a few joined records, then the arena filled close to the shift limit.
void MakeNearlyFullDesign() {
    pd1 = NewDot(kKindEndPoint, 0, 0, 0).off;
    pd2 = NewDot(kKindEndPoint, 10, 0, 0).off;
    pl1 = NewLinecurve().off;
    Linecurve{pl1}.SetEndA(pd1);
    Linecurve{pl1}.SetEndB(pd2);
    AddListEntry(pd1, pl1);
    AddListEntry(pd2, pl1);
    AddSettingDots(pl1);
    // Room for one more dot and one list entry before the shift limit.
    FillTo(kShiftLimit - kDotFixed - 4);
}

TEST_F(RollbackTest, RefusedShiftPartWayLeavesEverythingAsItWas) {
    MakeNearlyFullDesign();
    const std::vector<uint8_t> before(mem, mem + kArenaSize);
    const uint32_t pwBefore = pw;
    const uint32_t pd1Before = pd1, pl1Before = pl1;

    bool reachedEnd = false;
    const bool done = WithRollback([&] {
        // Half an operation: a new dot and a list entry go in, then the arena refuses.
        pd3 = NewDot(kKindEndPoint, 20, 0, 0).off;
        AddListEntry(uint32_t{pd1}, uint32_t{pl1}); // fits: this reaches the limit exactly
        AddListEntry(uint32_t{pd1}, uint32_t{pl1}); // refused
        reachedEnd = true;
    });

    EXPECT_FALSE(done);
    EXPECT_FALSE(reachedEnd);
    EXPECT_EQ(pw, pwBefore);
    EXPECT_EQ(0, std::memcmp(before.data(), mem, kArenaSize));
    EXPECT_EQ(uint32_t{pd1}, pd1Before);
    EXPECT_EQ(uint32_t{pl1}, pl1Before);
    EXPECT_EQ(uint32_t{pd3}, 0u);
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(RollbackTest, CompletedOperationKeepsItsChanges) {
    const bool done = WithRollback([] { pd1 = NewDot(kKindEndPoint, 1, 2, 3).off; });
    EXPECT_TRUE(done);
    EXPECT_EQ(Dot{pd1}.Y(), 2.0);
    EXPECT_EQ(pw, pf + kDotFixed);
    EXPECT_FALSE(InRollback());
}

TEST_F(RollbackTest, NestedOperationsUnwindToTheOutermost) {
    MakeNearlyFullDesign();
    const uint32_t pwBefore = pw;
    bool innerResult = true;
    const bool outer = WithRollback([&] {
        NewDot(kKindMoveHandle, 0, 0, 0);
        innerResult = WithRollback([] { ShiftData(pf, 100); });
    });
    EXPECT_FALSE(outer);
    EXPECT_TRUE(innerResult); // never returned: the outermost took the refusal
    EXPECT_EQ(pw, pwBefore);
}

TEST_F(RollbackTest, AppendPastTheEndOfTheArrayIsRefused) {
    // Appends need no shift, so they may pass the shift limit, but never the array's end.
    const Text t = NewText();
    while (pw + 4 < kArenaSize - 1)
        AppendEntryToLast(t.off, 0);
    const uint32_t pwBefore = pw;
    const bool done = WithRollback([] { NewLinecurve(); });
    EXPECT_FALSE(done);
    EXPECT_EQ(pw, pwBefore);
    ASSERT_EQ(Messages().size(), 1u);
    // Outside an operation the refusal returns a null record and changes nothing.
    EXPECT_EQ(NewDot(kKindEndPoint, 0, 0, 0).off, 0u);
    EXPECT_EQ(pw, pwBefore);
    EXPECT_EQ(Messages().size(), 2u);
    EXPECT_EQ(CheckInvariants(), "");
}

} // namespace
} // namespace orvex
