// A refused growth abandons the operation and puts the arena and its handles back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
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

// A number in [0, n) of a random sequence.
uint32_t Below(std::mt19937 &rng, uint32_t n) { return static_cast<uint32_t>(rng() % n); }

// A design of `lines` lines between random end-points, each with its setting dots, and some
// free end-points among them.
void MakeRandomDesign(std::mt19937 &rng, int lines) {
    std::uniform_real_distribution<double> coordinate(-500, 500);
    for (int i = 0; i < lines; ++i) {
        pd1 = NewDot(kKindEndPoint, coordinate(rng), coordinate(rng), coordinate(rng)).off;
        pd2 = NewDot(kKindEndPoint, coordinate(rng), coordinate(rng), coordinate(rng)).off;
        pl1 = NewLinecurve().off;
        Linecurve{pl1}.SetEndA(pd1);
        Linecurve{pl1}.SetEndB(pd2);
        AddListEntry(pd1, pl1);
        AddListEntry(pd2, pl1);
        AddSettingDots(pl1);
        if (rng() % 3 == 0)
            NewDot(kKindEndPoint, coordinate(rng), 0, 0);
    }
}

std::vector<uint32_t> RecordsOfTag(uint8_t tag) {
    std::vector<uint32_t> found;
    WalkRecords([&](uint32_t r) {
        if (Record{r}.Tag() == tag)
            found.push_back(r);
    });
    return found;
}

// One random edit of the kinds an operation makes: fields written in place (once, in a row, or
// over the same bytes again), records and list entries added and removed, stretches closed,
// a table written beyond the records, handles given new values.
void RandomEdit(std::mt19937 &rng, Handle (&kept)[4]) {
    const std::vector<uint32_t> dots = RecordsOfTag(kTagDot);
    const std::vector<uint32_t> lines = RecordsOfTag(kTagLinecurve);
    const auto pick = [&](const std::vector<uint32_t> &from) { return from[rng() % from.size()]; };
    switch (rng() % 12) {
    case 0:
        SetDotPoint(pick(dots), {1.0 * Below(rng, 1000), 2.0, 3.0});
        break;
    case 1: {
        const Linecurve l{pick(lines)};
        l.SetArcLength(0.5 * Below(rng, 1000));
        l.SetMode(kModeCurve);
        l.SetSel(1);
        break;
    }
    case 2:
        kept[rng() % 4] = NewDot(kKindEndPoint, 1, 2, 3).off;
        break;
    case 3:
        AddListEntry(pick(dots), pick(lines));
        break;
    case 4: {
        const uint32_t d = pick(dots);
        if (Dot{d}.N() > 0)
            RemoveListEntry(d, static_cast<int32_t>(rng() % Dot{d}.N()));
        break;
    }
    case 5: {
        // A free end-point goes, alone or with others at once.
        std::vector<Stretch> free;
        for (const uint32_t d : dots)
            if (Dot{d}.N() == 0 && Dot{d}.Kind() == kKindEndPoint && rng() % 2 == 0)
                free.push_back({d, d + kDotFixed, 0});
        if (free.size() == 1)
            RemoveRecord(free[0].begin);
        else if (!free.empty())
            CloseStretches(free);
        break;
    }
    case 6: {
        // A moving table of eight entries beyond the records, as moving builds one: an offset,
        // then a frame point.
        const uint32_t i = Below(rng, 8);
        MovingObjectEntry{pw + 1 + MovingObjectEntry::kSize * i}.SetObject(pick(dots));
        FramePointEntry{pw + 1 + MovingObjectEntry::kSize * 8 + FramePointEntry::kSize * i}.SetA(
            0.25 * Below(rng, 1000));
        break;
    }
    case 7: {
        const Dot d{pick(dots)};
        for (int i = 0; i < 50; ++i)
            d.SetDisp(static_cast<int8_t>(i));
        break;
    }
    case 9: {
        // Writes walking along the records, as a drag step moves every selected dot: some of
        // the dots in arena order, now and then the same one twice.
        for (const uint32_t d : dots)
            if (rng() % 3 != 0) {
                SetDotPoint(d, DotPoint(d) + Vec3{0.5, 0, 0});
                if (rng() % 4 == 0)
                    Dot{d}.SetDisp(static_cast<int8_t>(Below(rng, 3)));
            }
        break;
    }
    case 10: {
        // A stretch saved at once, then dots written inside it, across its end and beyond it.
        const size_t k = rng() % dots.size();
        const uint32_t len = 1 + Below(rng, 3 * kDotFixed);
        BeforeWrite(dots[k], std::min(len, pw - dots[k]));
        for (int i = 0; i < 4; ++i) {
            const uint32_t d = dots[std::min(dots.size() - 1, k + rng() % 3)];
            SetDotPoint(d, DotPoint(d) + Vec3{0, 0.25, 0});
        }
        break;
    }
    case 11: {
        // Fields of a few neighbouring dots written backwards and forwards.
        const size_t k = rng() % dots.size();
        for (int i = 0; i < 20; ++i) {
            const Dot d{dots[std::min(dots.size() - 1, k + rng() % 4)]};
            const double v = 0.125 * Below(rng, 1000);
            switch (rng() % 4) {
            case 0:
                d.SetX(v);
                break;
            case 1:
                d.SetY(v);
                break;
            case 2:
                d.SetZ(v);
                break;
            default:
                d.SetDisp(static_cast<int8_t>(Below(rng, 3)));
                break;
            }
        }
        break;
    }
    default: {
        // A handle of the operation's own, gone when it ends.
        Handle local;
        local = pick(lines);
        pl2 = uint32_t{local};
        break;
    }
    }
}

// Random operations over random designs, each refused at its end: the arena, `pw` and the
// handles come back as a whole copy taken before shows them.
TEST_F(RollbackTest, ARefusedRandomOperationLeavesTheArenaAsAWholeCopyOfIt) {
    Handle kept[4];
    for (uint32_t seed = 1; seed <= 120; ++seed) {
        SCOPED_TRACE(seed);
        InitArena();
        std::mt19937 rng(seed);
        MakeRandomDesign(rng, 1 + static_cast<int>(rng() % 12));
        kept[0] = pd1;
        kept[1] = pl1;
        const std::vector<uint8_t> before(mem, mem + kArenaSize);
        const uint32_t pwBefore = pw;
        const uint32_t handlesBefore[] = {pd1, pd2, pl1, pl2, kept[0], kept[1], kept[2], kept[3]};
        const int edits = static_cast<int>(rng() % 40);
        const bool done = WithRollback([&] {
            for (int i = 0; i < edits; ++i)
                RandomEdit(rng, kept);
            ShiftData(pf, static_cast<int32_t>(kShiftLimit)); // refused
        });
        EXPECT_FALSE(done);
        EXPECT_EQ(pw, pwBefore);
        const auto [differs, _] = std::mismatch(mem, mem + kArenaSize, before.begin());
        EXPECT_EQ(differs - mem, kArenaSize) << "first changed byte";
        const uint32_t handlesAfter[] = {pd1, pd2, pl1, pl2, kept[0], kept[1], kept[2], kept[3]};
        EXPECT_TRUE(std::equal(std::begin(handlesAfter), std::end(handlesAfter),
                               std::begin(handlesBefore)));
        EXPECT_EQ(CheckInvariants(), "");
    }
}

// Writes over the same bytes of two records far apart, by turns, so many times that their
// journal would outgrow the arena: the arena is saved whole instead, and a refusal still
// brings it back.
TEST_F(RollbackTest, AnOperationWritingOverAndOverIsStillPutBack) {
    std::mt19937 rng(7);
    MakeRandomDesign(rng, 3);
    const std::vector<uint8_t> before(mem, mem + kArenaSize);
    const uint32_t dots[2] = {pf, pd1};
    ASSERT_GT(dots[1] - dots[0], 1000u);
    const bool done = WithRollback([&] {
        for (int i = 0; i < 200000; ++i)
            SetDotPoint(dots[i % 2], {1.0 * i, 0, 0});
        NewDot(kKindEndPoint, 0, 0, 0);
        ShiftData(pf, static_cast<int32_t>(kShiftLimit));
    });
    EXPECT_FALSE(done);
    EXPECT_EQ(0, std::memcmp(before.data(), mem, kArenaSize));
    EXPECT_EQ(CheckInvariants(), "");
}

// A write that bypasses the journal is not put back: the self-checking build stops at the
// refusal, naming the byte.
TEST_F(RollbackTest, AWriteAroundTheJournalStopsTheSelfCheckingBuild) {
    pd1 = NewDot(kKindEndPoint, 0, 0, 0).off;
    const auto bypass = [] {
        WithRollback([] {
            mem[pd1 + Dot::kSel] = 1;
            ShiftData(pf, static_cast<int32_t>(kShiftLimit));
        });
    };
    EXPECT_DEATH(bypass(), "an abandoned operation left the arena changed at offset 184");
}

} // namespace
} // namespace orvex
