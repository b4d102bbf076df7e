// The arena, its walk, ShiftData and the editing patterns, on hand-made records.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "platform/cp1254.h"
#include "store/arena.h"
#include "store/check.h"
#include "store/records.h"
#include "tests/store/store_fixture.h"

namespace orvex {
namespace {

using ArenaTest = StoreTest;

std::vector<uint32_t> WalkAll() {
    std::vector<uint32_t> seen;
    WalkRecords([&](uint32_t r) { seen.push_back(r); });
    return seen;
}

// Two end-points joined by one line, hand-linked.
struct Joined {
    Dot a, b;
    Linecurve l;
};
Joined MakeJoined(double x0, double x1) {
    // Adding list entries moves what lies behind, so the records are held by handles.
    pd1 = NewDot(kKindEndPoint, x0, 0, 0).off;
    pd2 = NewDot(kKindEndPoint, x1, 0, 0).off;
    pl1 = NewLinecurve().off;
    Linecurve{pl1}.SetEndA(pd1);
    Linecurve{pl1}.SetEndB(pd2);
    AddListEntry(pd1, pl1);
    AddListEntry(pd2, pl1);
    return {Dot{pd1}, Dot{pd2}, Linecurve{pl1}};
}

TEST_F(ArenaTest, StartUpWritesTheHeaderAndLeavesNoRecord) {
    EXPECT_EQ(ReadAt<uint32_t>(0), 178u);
    const uint8_t start[] = {1, 0x41, 0x64, 0x73, 0xFD, 0x7A, 0};
    EXPECT_EQ(0, std::memcmp(mem + 4, start, sizeof start));
    EXPECT_EQ(pw, pf);
    EXPECT_EQ(pf, 179u);
    EXPECT_EQ(floc, 179u);
    EXPECT_TRUE(WalkAll().empty());
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(ArenaTest, EmptyArenaShiftOpensRoomAtTheFirstRecord) {
    AAEP(2);
    EXPECT_EQ(pw, pf);
    ShiftData(179, 4);
    EXPECT_EQ(pw, pf + 4);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ArenaTest, WalkVisitsRecordsInCreationOrderAndStopsAtAnUnknownTag) {
    const Joined j = MakeJoined(0, 30);
    const Text t = NewText();
    EXPECT_EQ(WalkAll(), (std::vector<uint32_t>{j.a.off, j.b.off, j.l.off, t.off}));
    EXPECT_EQ(j.a.Size(), 45u);
    EXPECT_EQ(j.l.Size(), 186u);
    // A byte that is no tag ends the walk even before pw.
    WriteAt<uint8_t>(t.off, 9);
    EXPECT_EQ(WalkAll().size(), 3u);
    EXPECT_NE(CheckInvariants(), "");
}

TEST_F(ArenaTest, RemovingTheLastRecordLeavesPwAtItsStart) {
    const Joined j = MakeJoined(0, 30);
    AddSettingDots(j.l.off);
    std::vector<uint32_t> records{j.a.off, j.b.off, j.l.off};
    for (const uint32_t d : SettingDotsOf(j.l.off))
        records.push_back(d);
    const Dot extra = NewDot(kKindMoveHandle, 1, 2, 3);
    const uint32_t s = extra.off;
    RemoveRecord(s);
    EXPECT_EQ(pw, s);
    EXPECT_EQ(WalkAll(), records);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(ArenaTest, LinkAtTheOffsetMovesAndLinkBelowItDoesNot) {
    const Joined j = MakeJoined(0, 30);
    AddSettingDots(j.l.off);
    // Open room exactly at the line: links equal to the offset move, the dots below stay.
    const uint32_t lineAt = j.l.off;
    ShiftData(lineAt, kDotFixed);
    EXPECT_EQ(Dot{j.a.off}.Line(0), lineAt + kDotFixed);
    EXPECT_EQ(Dot{j.b.off}.Line(0), lineAt + kDotFixed);
    const Linecurve moved{lineAt + kDotFixed};
    EXPECT_EQ(moved.Self(), moved.off);
    EXPECT_EQ(moved.EndA(), j.a.off);
    EXPECT_EQ(moved.EndB(), j.b.off);
    // The caller fills the room: here with a marker dot, which makes the arena whole again.
    std::memset(mem + lineAt, 0, kDotFixed);
    WriteAt<uint8_t>(lineAt, kTagDot);
    WriteAt<uint32_t>(lineAt + 1, lineAt);
    WriteAt<uint8_t>(lineAt + Dot::kKind, kKindMoveHandle);
    EXPECT_EQ(CheckInvariants(), "");
    // Closing the room again brings every link back.
    RemoveRecord(lineAt);
    EXPECT_EQ(Dot{j.a.off}.Line(0), lineAt);
    EXPECT_EQ(Linecurve{lineAt}.Self(), lineAt);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(ArenaTest, RemovalKeepsALinkToTheFirstRemovedByte) {
    const Dot d = NewDot(kKindEndPoint, 0, 0, 0);
    const Dot gone = NewDot(kKindMoveHandle, 0, 0, 0);
    const Dot after = NewDot(kKindMoveHandle, 0, 0, 0);
    // A stray owner link to the record about to go is left alone by the shift.
    d.SetOwner(gone.off);
    after.SetOwner(gone.off);
    RemoveRecord(gone.off);
    EXPECT_EQ(Dot{d.off}.Owner(), gone.off);
    EXPECT_EQ(Dot{gone.off}.Self(), gone.off); // `after` now lies there
    EXPECT_EQ(Dot{gone.off}.Owner(), gone.off);
}

TEST_F(ArenaTest, HandlesFollowTheirRecordsAndNullStaysNull) {
    const Joined j = MakeJoined(0, 30);
    pd1 = j.a.off;
    pd2 = j.b.off;
    pl1 = j.l.off;
    pd3 = 0u;
    way[0] = j.l.off;
    way[1] = 0u;
    pcslc[415] = j.b.off;
    ShiftData(j.b.off, 12); // a handle pointing exactly at the offset moves
    EXPECT_EQ(uint32_t{pd1}, j.a.off);
    EXPECT_EQ(uint32_t{pd2}, j.b.off + 12);
    EXPECT_EQ(uint32_t{pl1}, j.l.off + 12);
    EXPECT_EQ(uint32_t{pd3}, 0u);
    EXPECT_EQ(uint32_t{way[0]}, j.l.off + 12);
    EXPECT_EQ(uint32_t{way[1]}, 0u);
    EXPECT_EQ(uint32_t{pcslc[415]}, j.b.off + 12);
}

TEST_F(ArenaTest, WritingPixelListsAreNotTakenForLinks) {
    const Dot d = NewDot(kKindEndPoint, 0, 0, 0);
    const Text t = NewText();
    // Pixel coordinates that happen to look like offsets at or beyond the shift.
    AppendEntryToLast(t.off, 500);
    AppendEntryToLast(t.off, static_cast<uint32_t>(-1));
    ShiftData(d.off, 4);
    const Text moved{t.off + 4};
    EXPECT_EQ(moved.Self(), t.off + 4);
    EXPECT_EQ(moved.N(), 2u);
    EXPECT_EQ(moved.Pixel(0), 500);
    EXPECT_EQ(moved.Pixel(1), -1);
}

TEST_F(ArenaTest, ListEntriesAddAndRemoveInPlace) {
    const Joined first = MakeJoined(0, 30);
    const Linecurve second = NewLinecurve();
    AddSettingDots(first.l.off);
    AddSettingDots(second.off);
    second.SetEndA(first.b.off);
    const Dot c = NewDot(kKindEndPoint, 60, 0, 0);
    second.SetEndB(c.off);
    AddListEntry(c.off, second.off);
    AddListEntry(first.b.off, second.off); // shifts everything behind b's list
    const Linecurve l2{second.off + 4};
    EXPECT_EQ(Dot{first.b.off}.N(), 2);
    EXPECT_EQ(Dot{first.b.off}.Line(1), l2.off);
    EXPECT_EQ(l2.EndB(), c.off + 4);
    EXPECT_EQ(CheckInvariants(), "");
    RemoveListEntry(first.b.off, 0);
    EXPECT_EQ(Dot{first.b.off}.N(), 1);
    EXPECT_EQ(Dot{first.b.off}.Line(0), l2.off - 4);
}

// Closing many stretches at once leaves the arena, pw and every handle exactly as closing them
// one by one with ShiftData from the top down: whole records, list entries (their records one
// entry shorter), stretches inside others and side by side, over chains of lines whose dots
// link them.
TEST_F(ArenaTest, ClosingManyStretchesAtOnceIsClosingThemOneByOneFromTheTop) {
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        InitArena();
        // A chain of lines: each line's end B is the next one's end A.
        std::vector<uint32_t> ends, lines;
        pd1 = NewDot(kKindEndPoint, 0, 0, 0).off;
        for (int i = 0; i < 12; ++i) {
            pd2 = NewDot(kKindEndPoint, 10.0 * (i + 1), 0, 0).off;
            pl1 = NewLinecurve().off;
            Linecurve{pl1}.SetEndA(pd1);
            Linecurve{pl1}.SetEndB(pd2);
            AddSettingDots(pl1);
            AddListEntry(pd1, pl1);
            AddListEntry(pd2, pl1);
            pd1 = pd2;
        }
        WalkRecords([&](uint32_t r) {
            if (Record{r}.Tag() == kTagLinecurve)
                lines.push_back(r);
            else if (Dot{r}.Kind() == kKindEndPoint)
                ends.push_back(r);
        });
        // Handles on every fourth record, some of which go.
        const std::vector<uint32_t> records = WalkAll();
        Handle held[8];
        for (size_t i = 0; i < 8; ++i)
            held[i] = records[(i * 4 + static_cast<size_t>(round)) % records.size()];

        std::vector<Stretch> stretches;
        for (const uint32_t l : lines) {
            if (rng() % 3 == 0)
                stretches.push_back({l, NextRecord(l), 0});
            for (const uint32_t d : SettingDotsOf(l))
                if (rng() % 4 == 0)
                    stretches.push_back({d, NextRecord(d), 0});
        }
        for (const uint32_t d : ends) {
            const Record dot{d};
            const uint32_t pick = rng() % 4;
            if (pick == 0)
                stretches.push_back({d, NextRecord(d), 0});
            else if (pick == 1 && dot.Count() > 0)
                stretches.push_back({dot.EntryOffset(0), dot.EntryOffset(0) + 4, d});
            else if (pick == 2 && dot.Count() > 1)
                stretches.push_back({dot.EntryOffset(1), dot.EntryOffset(1) + 4, d});
        }
        // One entry of a record that goes as a whole: it goes with it.
        stretches.push_back(
            {Record{ends[3]}.EntryOffset(0), Record{ends[3]}.EntryOffset(0) + 4, ends[3]});
        stretches.push_back({ends[3], NextRecord(ends[3]), 0});

        const std::vector<uint8_t> start(mem, mem + pw + 1);
        const uint32_t startPw = pw;
        uint32_t startHeld[8];
        for (size_t i = 0; i < 8; ++i)
            startHeld[i] = held[i];

        // One by one from the top; an entry inside a record that goes is left to it, and a
        // record named twice goes once.
        std::vector<Stretch> sorted = stretches;
        std::sort(sorted.begin(), sorted.end(),
                  [](const Stretch &a, const Stretch &b) { return a.begin > b.begin; });
        for (size_t k = 0; k < sorted.size(); ++k) {
            const Stretch &st = sorted[k];
            bool inside = false;
            for (size_t o = 0; o < sorted.size(); ++o) {
                const Stretch &other = sorted[o];
                const bool covers = other.begin <= st.begin && st.end <= other.end;
                const bool larger = other.end - other.begin > st.end - st.begin;
                inside |= o != k && covers && (larger || o < k);
            }
            if (inside)
                continue;
            ShiftData(st.end, -static_cast<int32_t>(st.end - st.begin));
            if (st.shortened != 0)
                Record{st.shortened}.SetCount(Record{st.shortened}.Count() - 1);
        }
        const std::vector<uint8_t> expected(mem, mem + pw + 1);
        const uint32_t expectedPw = pw;
        uint32_t expectedHeld[8];
        for (size_t i = 0; i < 8; ++i)
            expectedHeld[i] = held[i];

        std::memcpy(mem, start.data(), start.size());
        pw = startPw;
        ++shiftCount;
        for (size_t i = 0; i < 8; ++i)
            held[i] = startHeld[i];
        CloseStretches(stretches);
        ASSERT_EQ(pw, expectedPw) << "round " << round;
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), mem)) << "round " << round;
        for (size_t i = 0; i < 8; ++i)
            EXPECT_EQ(uint32_t{held[i]}, expectedHeld[i]) << "round " << round << " handle " << i;
    }
}

// Stretches outside the used part, or crossing one another, close nothing.
TEST_F(ArenaTest, StretchesThatCannotBeClosedLeaveTheArenaAsItWas) {
    const Joined j = MakeJoined(0, 30);
    const std::vector<uint8_t> before(mem, mem + pw + 1);
    const uint32_t used = pw;
    const uint32_t line = j.l.off;
    for (const std::vector<Stretch> &bad :
         std::vector<std::vector<Stretch>>{{{pf - 1, pf + 4, 0}},
                                           {{line, pw + 1, 0}},
                                           {{line, line + 20, 0}, {line + 10, line + 30, 0}},
                                           {{line + 8, line + 8, 0}}}) {
        CloseStretches(bad);
        EXPECT_EQ(pw, used);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), mem));
    }
}

TEST_F(ArenaTest, ShiftIsRefusedJustPastTheLimitWithItsMessage) {
    struct Case {
        uint32_t used;
        bool refused;
    };
    for (const Case c : {Case{kShiftLimit - 4, false}, Case{kShiftLimit - 3, true}}) {
        SCOPED_TRACE(c.used);
        InitArena();
        headless.ClearLog();
        FillTo(c.used);
        std::vector<uint8_t> before(mem, mem + pw + 1);
        const uint32_t pwBefore = pw;
        ShiftData(pf, 4);
        if (c.refused) {
            EXPECT_EQ(pw, pwBefore);
            EXPECT_EQ(0, std::memcmp(before.data(), mem, before.size()));
            ASSERT_EQ(Messages().size(), 1u);
            EXPECT_EQ(Messages()[0].text, cp("ShiftData işleminde,heap taşması oluştu!"));
            EXPECT_EQ(Messages()[0].caption, cp("Kod hatası"));
            EXPECT_EQ(Messages()[0].buttons, MessageButtons::Ok);
        } else {
            EXPECT_EQ(pw, pwBefore + 4);
            EXPECT_TRUE(Messages().empty());
        }
    }
}

} // namespace
} // namespace orvex

namespace orvex {
namespace {

TEST_F(ArenaTest, ShowingEndPointsTouchesOnlyKindZeroDots) {
    const Joined j = MakeJoined(0, 30);
    const Dot green = NewDot(kKindGreen, 15, 0, 0);
    const Dot handle = NewDot(kKindMoveHandle, 0, 0, 0);
    handle.SetDisp(1);
    AAEP(2);
    EXPECT_EQ(Dot{j.a.off}.Disp(), 2);
    EXPECT_EQ(Dot{j.b.off}.Disp(), 2);
    EXPECT_EQ(green.Disp(), 0);
    EXPECT_EQ(handle.Disp(), 1);
    EXPECT_EQ(j.l.Disp(), 2); // a line's display byte lies at the same place and stays
    AAEP(-1);
    EXPECT_EQ(Dot{j.a.off}.Disp(), -1);
    EXPECT_EQ(handle.Disp(), 1);
}

} // namespace
} // namespace orvex
