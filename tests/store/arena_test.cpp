// The arena, its walk, ShiftData and the editing patterns, on hand-made records.

#include <gtest/gtest.h>

#include <cstring>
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
