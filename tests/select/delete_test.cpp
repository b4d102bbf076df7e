// Deleting lines, surfaces and writings, and the selected objects as Delete does.

#include <cstring>
#include <vector>

#include "select_fixture.h"

namespace orvex::testing {
namespace {

using DeleteTest = SelectTest;

// Zero stands for no group as well as for several, so ASSERT_NE(OnlyGroup(), 0u) demands exactly
// one group, while an empty arena must be checked through RecordsOf.
uint32_t OnlyGroup() {
    const auto groups = RecordsOf(kTagGroup);
    return groups.size() == 1 ? groups[0] : 0;
}

// Deletes the line directly, or by selecting it alone and deleting the selection.
void DeleteLine(uint32_t line, bool bySelection) {
    if (bySelection) {
        SelectLC(line, kSelectMono);
        SelectLC(line, kSelectMono);
        DeleteSelected();
    } else {
        // DeleteLC takes no argument: the line to delete is passed in the global pdellc, which has
        // to be set anew for each call because a deletion leaves it 0.
        pdellc = line;
        DeleteLC();
    }
}

TEST_F(DeleteTest, DeletingOneOfTwoJoinedLinesKeepsTheSharedEndAndDissolvesTheGroup) {
    for (const bool bySelection : {false, true}) {
        SCOPED_TRACE(bySelection);
        // Each way of deleting starts from a new arena, so the second pass meets the same chain
        // and the same byte counts as the first.
        InitArena();
        MakeChain(2);
        CCG();
        ASSERT_NE(OnlyGroup(), 0u);
        const uint32_t pwBefore = pw;
        DeleteLine(l[0], bySelection);
        // The line, its fifteen setting dots, its far end (listing it), its entry in the
        // shared end and the group of two: nothing else.
        EXPECT_EQ(pwBefore - pw, kLinecurveFixed + 16 * kDotFixed + 2 * 4 + kGroupFixed + 8);
        EXPECT_EQ(RecordsOf(kTagLinecurve), std::vector<uint32_t>{l[1]});
        // What stays is d1, d2 and the fifteen setting dots of l1.
        EXPECT_EQ(RecordsOf(kTagDot).size(), 17u);
        ASSERT_EQ(Dot{d[1]}.N(), 1);
        EXPECT_EQ(Dot{d[1]}.Line(0), l[1]);
        EXPECT_TRUE(RecordsOf(kTagGroup).empty());
        EXPECT_EQ(Linecurve{l[1]}.Group(), 0u);
        EXPECT_EQ(Dot{d[1]}.Group(), 0u);
        EXPECT_EQ(uint32_t{pdellc}, 0u);
        EXPECT_EQ(CheckInvariants(), "");
    }
}

TEST_F(DeleteTest, DeletingTheSecondLineOfAChainLeavesTheRestGroupedByWhatStillTouches) {
    MakeChain(4);
    CCG();
    pdellc = l[1];
    DeleteLC();
    ASSERT_NE(OnlyGroup(), 0u);
    // Without l1 the line l0 touches nothing, and a single object forms no group. l2 and l3 still
    // meet at d3, so they remain a group of two.
    EXPECT_EQ(MembersOf(OnlyGroup()), Sorted({l[2], l[3]}));
    EXPECT_EQ(Linecurve{l[0]}.Group(), 0u);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(DeleteTest, DeletingALoneSurfaceLeavesItsMarginsFreeAndGrouped) {
    for (const bool bySelection : {false, true}) {
        SCOPED_TRACE(bySelection);
        InitArena();
        MakeSquare();
        MakeQuad(0, 0, 1, 2, 3);
        CCG();
        // A surface stands for its margins in grouping, so the surface with its four lines counts
        // as one object and no group arises. Once it is gone, the same four lines are free objects
        // meeting at the corners and must form a group.
        ASSERT_TRUE(RecordsOf(kTagGroup).empty());
        if (bySelection) {
            // The margins are selected with the surface (state 2) and still survive.
            SelectS(s[0], kSelectMono);
            ASSERT_EQ(StateOf(l[0]), 2);
            DeleteSelected();
        } else {
            pdelsf = s[0];
            DeleteSF();
        }
        EXPECT_TRUE(RecordsOf(kTagSurface).empty());
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Linecurve{l[i]}.N(), 0);
            EXPECT_EQ(StateOf(l[i]), 0);
        }
        ASSERT_NE(OnlyGroup(), 0u);
        EXPECT_EQ(MembersOf(OnlyGroup()), Sorted({l[0], l[1], l[2], l[3]}));
        EXPECT_EQ(CheckInvariants(), "");
    }
}

TEST_F(DeleteTest, AMarginSharedWithAnotherSurfaceStaysItsMarginAndNoMember) {
    MakeSquare();
    MakeQuad(0, 0, 1, 2, 3);
    MakeDot(4, {2000, 0, -50});
    MakeDot(5, {2000, 1000, -50});
    MakeLine(4, 1, 4);
    MakeLine(5, 4, 5);
    MakeLine(6, 5, 2);
    MakeQuad(1, 4, 5, 6, 1);
    CCG();
    pdelsf = s[0];
    DeleteSF();
    ASSERT_EQ(Linecurve{l[1]}.N(), 1);
    EXPECT_EQ(Linecurve{l[1]}.Surface(0), s[1]);
    ASSERT_NE(OnlyGroup(), 0u);
    // l1 now bounds only s1, so it is not listed itself. s1 touches l0 and l2 at the ends of l1,
    // and l3 joins these two at the other corners, which makes one group of four members. l1
    // carries that group through its surface.
    EXPECT_EQ(MembersOf(OnlyGroup()), Sorted({l[0], l[2], l[3], s[1]}));
    EXPECT_EQ(Linecurve{l[1]}.Group(), OnlyGroup());
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(DeleteTest, SelectedWritingsAndTheLineBehindThemAreAllDeleted) {
    // A Handle is used rather than a plain offset because the records in front of this writing are
    // deleted, which moves it within the arena.
    Handle kept;
    NewText();
    NewText();
    MakeDot(0, {0, 0, 0});
    MakeDot(1, {500, 0, 0});
    MakeLine(0, 0, 1);
    Linecurve{l[0]}.SetSel(1);
    kept = NewText().off;
    Text{kept}.SetSel(0);
    DeleteSelected();
    EXPECT_EQ(RecordsOf(kTagText), std::vector<uint32_t>{kept});
    // The writing was created last, so it can only lie at pf if everything before it was removed
    // and the handle followed the move.
    EXPECT_EQ(uint32_t{kept}, pf);
    EXPECT_EQ(pw, pf + kTextFixed);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(DeleteTest, DeletingALineTakesOnlyItsSideOfASlopeContinuityJoint) {
    // l0 arrives at d1; l1 (and l2) leave it on the other side of the joint.
    struct Case {
        bool third;
        int deleted;
        size_t partnersLeft;
    };
    // With two lines, deleting l0 empties its side and both partner records go. With a third line,
    // deleting l1 leaves l2 on the leaving side, so both records stay. Deleting l0 instead empties
    // the arriving side, and the leaving one goes too although it still lists two lines.
    const Case cases[] = {{false, 0, 0}, {true, 1, 2}, {true, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.third << c.deleted);
        InitArena();
        MakeChain(2);
        if (c.third) {
            MakeDot(3, {100, -300, -30});
            MakeLine(2, 1, 3);
        }
        Handle arriving, leaving;
        arriving = NewPartner().off;
        // Entries are appended while the partner is still the newest record, so arriving gets its
        // line before leaving is created.
        AppendEntryToLast(arriving, l[0]);
        leaving = NewPartner().off;
        AppendEntryToLast(leaving, l[1]);
        if (c.third)
            AppendEntryToLast(leaving, l[2]);
        // The loop runs twice with the roles exchanged, so each partner names the other as its
        // twin and both name d1 as their joint.
        for (const auto &[p, twin] : {std::pair{&arriving, &leaving}, {&leaving, &arriving}}) {
            Partner{*p}.SetTwin(*twin);
            Partner{*p}.SetJoint(d[1]);
        }
        Linecurve{l[0]}.SetPartnerB(arriving);
        Linecurve{l[1]}.SetPartnerA(leaving);
        if (c.third)
            Linecurve{l[2]}.SetPartnerA(leaving);
        CCG();
        ASSERT_EQ(CheckInvariants(), "");

        pdellc = l[c.deleted];
        DeleteLC();
        EXPECT_EQ(RecordsOf(kTagPartner).size(), c.partnersLeft);
        if (c.partnersLeft == 0) {
            // With the pair gone, no surviving line may keep a reference to either record at
            // either end.
            for (int i = 0; i < (c.third ? 3 : 2); ++i) {
                if (i == c.deleted)
                    continue;
                EXPECT_EQ(Linecurve{l[i]}.PartnerA(), 0u);
                EXPECT_EQ(Linecurve{l[i]}.PartnerB(), 0u);
            }
        } else {
            ASSERT_EQ(Partner{leaving}.N(), 1);
            EXPECT_EQ(Partner{leaving}.Line(0), l[2]);
            EXPECT_EQ(Linecurve{l[2]}.PartnerA(), leaving);
            EXPECT_EQ(Linecurve{l[0]}.PartnerB(), arriving);
        }
        EXPECT_EQ(CheckInvariants(), "");
    }
}

// Delete takes every selected object in one go. Whatever is selected of a chain of six lines
// with two slope-continuity joints and a surface on three of them, the design it leaves is the
// one deleting the surface and then the lines one by one leaves, byte for byte once the groups
// are made anew.
TEST_F(DeleteTest, DeletingTheSelectionAtOnceLeavesWhatDeletingItOneByOneLeaves) {
    // Bits 0 to 5 of chosen select the lines l0 to l5 and bit 6 selects the surface: 72 is 64 + 8,
    // the surface and l3.
    const auto build = [this](uint32_t chosen) {
        InitArena();
        MakeChain(6);
        // The joints lie at d1, between l0 and l1, and at d3, between l2 and l3. l3 is therefore
        // both in a partner list and a margin of the surface.
        for (const int at : {1, 3}) {
            Handle arriving, leaving;
            arriving = NewPartner().off;
            AppendEntryToLast(arriving, l[at - 1]);
            leaving = NewPartner().off;
            AppendEntryToLast(leaving, l[at]);
            Partner{arriving}.SetTwin(leaving);
            Partner{leaving}.SetTwin(arriving);
            Partner{arriving}.SetJoint(d[at]);
            Partner{leaving}.SetJoint(d[at]);
            Linecurve{l[at - 1]}.SetPartnerB(arriving);
            Linecurve{l[at]}.SetPartnerA(leaving);
        }
        MakeSurface(0, {{{&l[3]}}, {{&l[4]}}, {{&l[5]}}});
        CCG();
        for (int i = 0; i < 6; ++i)
            Linecurve{l[i]}.SetSel((chosen >> i & 1) != 0 ? 1 : 0);
        Surface{s[0]}.SetSel((chosen >> 6 & 1) != 0 ? 1 : 0);
    };
    for (uint32_t chosen = 0; chosen < 128; ++chosen) {
        SCOPED_TRACE(chosen);
        build(chosen);
        ASSERT_EQ(CheckInvariants(), "");
        DeleteSelected();
        CCG();
        EXPECT_EQ(CheckInvariants(), "");
        // The bytes are copied because the next build starts the arena anew.
        const std::vector<uint8_t> atOnce(mem, mem + pw);

        build(chosen);
        // The surface has to go before the lines, since its margins l3 to l5 are passed over below
        // while it still lists them.
        if (Surface{s[0]}.Sel() > 0) {
            pdelsf = s[0];
            DeleteSF();
        }
        for (int i = 0; i < 6; ++i) {
            // A selected margin of a surface that stays is not deleted: with chosen 8, l3 is
            // selected but still has its surface, so nothing goes.
            if (Linecurve{l[i]}.Sel() > 0 && Linecurve{l[i]}.N() == 0) {
                pdellc = l[i];
                DeleteLC();
            }
        }
        CCG();
        EXPECT_EQ(std::vector<uint8_t>(mem, mem + pw), atOnce);
    }
}

TEST_F(DeleteTest, BodiesTheirSurfacesAndMarginLinesAreNotDeleted) {
    MakeSquare();
    MakeQuad(0, 0, 1, 2, 3);
    MakeQuad(1, 0, 1, 2, 3);
    MakeBody(0, {0, 1});
    CCG();
    SelectAll();
    // The copy is taken after SelectAll, so the selection states must survive as well, and it
    // includes the byte at pw just behind the last record.
    const std::vector<uint8_t> before(mem, mem + pw + 1);
    DeleteSelected();
    pdellc = l[0];
    DeleteLC();
    pdelsf = s[1];
    DeleteSF();
    // Equal sizes are asserted first, so that the comparison covers the same range in both.
    ASSERT_EQ(pw + 1, before.size());
    EXPECT_EQ(0, std::memcmp(before.data(), mem, before.size()));
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(DeleteTest, DeletingTheWritingBeingEnteredTakesItsHandlesAlong) {
    MakeChain(1);
    ptt = NewText().off;
    ptd1 = NewDot(kKindYellow, 0, 0, 0).off;
    ptd2 = NewDot(kKindYellow, 100, 100, 0).off;
    // pt1 refers to the same writing as ptt, so both must be 0 once the record is gone.
    pt1 = ptt;
    const uint32_t pwBefore = pw;
    DeleteSelected();
    EXPECT_EQ(uint32_t{ptt}, 0u);
    EXPECT_EQ(uint32_t{ptd1}, 0u);
    EXPECT_EQ(uint32_t{ptd2}, 0u);
    EXPECT_EQ(uint32_t{pt1}, 0u);
    // Only the writing and its two yellow dots may leave the arena; the line of the chain stays.
    EXPECT_EQ(pwBefore - pw, kTextFixed + 2 * kDotFixed);
    EXPECT_EQ(RecordsOf(kTagLinecurve), std::vector<uint32_t>{l[0]});
    EXPECT_EQ(CheckInvariants(), "");
}

} // namespace
} // namespace orvex::testing
