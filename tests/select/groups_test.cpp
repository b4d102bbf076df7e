// Groups of integrated objects: adding and merging, taking out, recomputing and splitting.

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/cp1254.h"
#include "select_fixture.h"
#include "tests/store/store_fixture.h"

namespace orvex::testing {
namespace {

using GroupsTest = SelectTest;

// The one group record of the design, or 0 when there is not exactly one.
uint32_t OnlyGroup() {
    const auto groups = RecordsOf(kTagGroup);
    return groups.size() == 1 ? groups[0] : 0;
}

TEST_F(GroupsTest, TwoLinesSharingAnEndFormOneGroupOfTwo) {
    MakeChain(2);
    CCG();
    const uint32_t g = OnlyGroup();
    ASSERT_NE(g, 0u);
    EXPECT_EQ(MembersOf(g), Sorted({l[0], l[1]}));
    for (const int i : {0, 1})
        for (int k = 0; k < Linecurve::kOwnedDotLinks; ++k)
            EXPECT_EQ(Dot{Linecurve{l[i]}.DotLink(k)}.Group(), g);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(GroupsTest, AChainOfFourFormsOneGroupWhateverTheOrderOfItsLinesInTheArena) {
    std::array<int, 4> order{0, 1, 2, 3};
    do {
        SCOPED_TRACE(::testing::Message() << order[0] << order[1] << order[2] << order[3]);
        InitArena();
        for (int i = 0; i <= 4; ++i)
            MakeDot(i, {100.0 * i, 0, 0});
        for (const int i : order)
            MakeLine(i, i, i + 1);
        // A stale group of two of them must not survive the recomputation.
        Handle stale;
        stale = NewGroup().off;
        AddToG(stale, l[order[0]]);
        AddToG(stale, l[order[3]]);
        CCG();
        const uint32_t g = OnlyGroup();
        ASSERT_NE(g, 0u);
        EXPECT_EQ(MembersOf(g), Sorted({l[0], l[1], l[2], l[3]}));
        EXPECT_EQ(CheckInvariants(), "");
        // Recomputing again finds the same bunch.
        CCG();
        ASSERT_NE(OnlyGroup(), 0u);
        EXPECT_EQ(MembersOf(OnlyGroup()), Sorted({l[0], l[1], l[2], l[3]}));
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(GroupsTest, ObjectsMeetingAtSurfaceCornersAndSidesAreOneGroup) {
    enum class Case {
        FreeLineAtCorner,
        FreeLineAtMiddleOfSide,
        SurfacesSharingAMargin,
        TwoSidedSurfacesSharingACorner,
        FreeLineAtBodyCorner,
    };
    for (const Case c :
         {Case::FreeLineAtCorner, Case::FreeLineAtMiddleOfSide, Case::SurfacesSharingAMargin,
          Case::TwoSidedSurfacesSharingACorner, Case::FreeLineAtBodyCorner}) {
        SCOPED_TRACE(static_cast<int>(c));
        InitArena();
        std::vector<const Handle *> expected;
        switch (c) {
        case Case::FreeLineAtCorner:
            MakeSquare();
            MakeQuad(0, 0, 1, 2, 3);
            MakeDot(4, {-500, -500, -50});
            MakeLine(4, 2, 4);
            expected = {&s[0], &l[4]};
            break;
        case Case::FreeLineAtMiddleOfSide:
            // The side from d1 to d2 is made of two lines meeting at d4.
            MakeDot(0, {0, 0, 0});
            MakeDot(1, {1000, 0, 0});
            MakeDot(2, {1000, 1000, 0});
            MakeDot(3, {0, 1000, 0});
            MakeDot(4, {1000, 500, 0});
            MakeDot(5, {2000, 500, 0});
            MakeLine(0, 0, 1);
            MakeLine(1, 1, 4);
            MakeLine(5, 4, 2);
            MakeLine(2, 2, 3);
            MakeLine(3, 3, 0);
            MakeLine(4, 4, 5);
            MakeSurface(0, {{{&l[0]}}, {{&l[1], &l[5]}}, {{&l[2]}}, {{&l[3]}}});
            expected = {&s[0], &l[4]};
            break;
        case Case::SurfacesSharingAMargin:
            MakeSquare();
            MakeQuad(0, 0, 1, 2, 3);
            MakeDot(4, {2000, 0, -50});
            MakeDot(5, {2000, 1000, -50});
            MakeLine(4, 1, 4);
            MakeLine(5, 4, 5);
            MakeLine(6, 5, 2);
            MakeQuad(1, 4, 5, 6, 1);
            expected = {&s[0], &s[1]};
            break;
        case Case::TwoSidedSurfacesSharingACorner:
            // The two lines of each surface both start at its far corner. They share both
            // ends, and only the point-shaped side between them tells which end is the
            // corner after the first line: d1, where the surfaces meet.
            MakeDot(0, {0, 0, 0});
            MakeDot(1, {1000, 0, 0});
            MakeDot(2, {2000, 0, 0});
            MakeLine(0, 0, 1);
            MakeLine(1, 0, 1);
            MakeLine(2, 2, 1);
            MakeLine(3, 2, 1);
            MakeSurface(0, {{{&l[0]}}, {{}, &d[1]}, {{&l[1]}}, {{}, &d[0]}});
            MakeSurface(1, {{{&l[2]}}, {{}, &d[1]}, {{&l[3]}}, {{}, &d[2]}});
            expected = {&s[0], &s[1]};
            break;
        case Case::FreeLineAtBodyCorner:
            MakeSquare();
            MakeQuad(0, 0, 1, 2, 3);
            MakeQuad(1, 0, 1, 2, 3);
            MakeBody(0, {0, 1});
            MakeDot(4, {-500, -500, -50});
            MakeLine(4, 4, 3);
            expected = {&b[0], &l[4]};
            break;
        }
        ASSERT_EQ(CheckInvariants(), "");
        CCG();
        const uint32_t g = OnlyGroup();
        ASSERT_NE(g, 0u);
        std::vector<uint32_t> want;
        for (const Handle *h : expected)
            want.push_back(*h);
        std::sort(want.begin(), want.end());
        EXPECT_EQ(MembersOf(g), want);
        // Every margin line and every dot of it carries the group, through its surface.
        for (const int i : {0, 1, 2, 3}) {
            EXPECT_EQ(Linecurve{l[i]}.Group(), g);
            EXPECT_EQ(Dot{Linecurve{l[i]}.SectionA()}.Group(), g);
            EXPECT_EQ(Dot{Linecurve{l[i]}.EndB()}.Group(), g);
        }
        EXPECT_EQ(CheckInvariants(), "");
    }
}

TEST_F(GroupsTest, ObjectsIntegratedWithNothingAreInNoGroup) {
    MakeSquare();
    MakeQuad(0, 0, 1, 2, 3);
    MakeQuad(1, 0, 1, 2, 3);
    MakeBody(0, {0, 1});
    MakeDot(4, {5000, 0, 0});
    MakeDot(5, {6000, 0, 0});
    MakeLine(4, 4, 5);
    MakeDot(6, {0, 5000, 0});
    MakeDot(7, {1000, 5000, 0});
    MakeDot(8, {1000, 6000, 0});
    MakeLine(5, 6, 7);
    MakeLine(6, 7, 8);
    MakeLine(7, 8, 6);
    MakeSurface(2, {{{&l[5]}}, {{&l[6]}}, {{&l[7]}}, {{}, &d[6]}});
    // A group of things that do not touch, as a faulty design could hold.
    Handle wrong;
    wrong = NewGroup().off;
    AddToG(wrong, l[4]);
    AddToG(wrong, s[2]);
    CCG();
    EXPECT_TRUE(RecordsOf(kTagGroup).empty());
    WalkRecords([](uint32_t r) {
        if (Record{r}.Tag() == kTagDot) {
            EXPECT_EQ(Dot{r}.Group(), 0u);
        }
    });
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(GroupsTest, AddToGListsEveryMemberOnceAndRemovesAMergedGroup) {
    MakeChain(3);
    Handle first, second;
    first = NewGroup().off;
    AddToG(first, l[0]);
    AddToG(first, l[1]);
    AddToG(first, l[1]); // already a member
    EXPECT_EQ(MembersOf(first), Sorted({l[0], l[1]}));
    second = NewGroup().off;
    AddToG(second, l[2]);
    // A member listed by both, as a merge in progress may meet.
    AddListEntry(second, l[1]);
    AddToG(first, second);
    ASSERT_EQ(RecordsOf(kTagGroup).size(), 1u);
    EXPECT_EQ(MembersOf(first), Sorted({l[0], l[1], l[2]}));
    for (const int i : {0, 1, 2})
        EXPECT_EQ(Linecurve{l[i]}.Group(), first);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(GroupsTest, DeriveFromGDissolvesAGroupOfTwoAndRegroupsALargerOne) {
    MakeChain(2);
    CCG();
    const uint32_t pair = OnlyGroup();
    ASSERT_NE(pair, 0u);
    EXPECT_EQ(DeriveFromG(pair, l[0]), 0);
    EXPECT_TRUE(RecordsOf(kTagGroup).empty());
    for (const int i : {0, 1}) {
        EXPECT_EQ(Linecurve{l[i]}.Group(), 0u);
        EXPECT_EQ(Dot{Linecurve{l[i]}.GreenPoint()}.Group(), 0u);
    }
    EXPECT_EQ(CheckInvariants(), "");

    InitArena();
    MakeChain(3);
    CCG();
    // l0 cut off first, as a deletion or a separation does.
    Separate(0, 1);
    ASSERT_NE(OnlyGroup(), 0u);
    EXPECT_EQ(DeriveFromG(OnlyGroup(), l[0]), 1);
    ASSERT_NE(OnlyGroup(), 0u);
    EXPECT_EQ(MembersOf(OnlyGroup()), Sorted({l[1], l[2]}));
    EXPECT_EQ(Linecurve{l[0]}.Group(), 0u);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(GroupsTest, ControlGSplitsAGroupIntoItsBunches) {
    // The chain l0-l1-l2-l3 joined at d1, d2, d3; the joints listed are separated.
    struct Case {
        std::vector<int> cut;
        int32_t left;
        std::vector<std::vector<int>> bunches; // those of two lines or more
    };
    const Case cases[] = {
        {{}, 1, {{0, 1, 2, 3}}}, {{1}, 1, {{1, 2, 3}}}, {{2}, 2, {{0, 1}, {2, 3}}},
        {{1, 3}, 1, {{1, 2}}},   {{1, 2, 3}, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cut.size());
        InitArena();
        MakeChain(4);
        CCG();
        const uint32_t g = OnlyGroup();
        ASSERT_NE(g, 0u);
        Handle group;
        group = g;
        for (const int joint : c.cut)
            Separate(joint, joint);
        EXPECT_EQ(ControlG(group), c.left);
        const auto groups = RecordsOf(kTagGroup);
        ASSERT_EQ(groups.size(), c.bunches.size());
        std::vector<std::vector<uint32_t>> found, want;
        for (const uint32_t r : groups)
            found.push_back(MembersOf(r));
        for (const auto &bunch : c.bunches) {
            want.emplace_back();
            for (const int i : bunch)
                want.back().push_back(l[i]);
            std::sort(want.back().begin(), want.back().end());
        }
        std::sort(found.begin(), found.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(found, want);
        EXPECT_EQ(CheckInvariants(), "");
    }
}

// Fills the arena with one writing up to the largest length at most `limit` that needs no
// other record, so that no group record lies in the filling.
void FillUpTo(uint32_t limit) { FillTo(limit - (limit - pw - kTextFixed) % 4); }

TEST_F(GroupsTest, ARefusedGrowthLeavesTheDesignAsItWas) {
    const auto expectUnchanged = [&](void (*operation)()) {
        const std::vector<uint8_t> before(mem, mem + kArenaSize);
        const uint32_t pwBefore = pw;
        const size_t messages = host.Messages().size();
        operation();
        EXPECT_EQ(pw, pwBefore);
        EXPECT_EQ(0, std::memcmp(before.data(), mem, kArenaSize));
        ASSERT_EQ(host.Messages().size(), messages + 1);
        EXPECT_EQ(host.Messages().back().caption, cp("Kod hatası"));
        EXPECT_EQ(CheckInvariants(), "");
    };
    // A new group is appended: refused where it would pass the end of the array.
    MakeChain(3);
    FillUpTo(kArenaSize - 11);
    expectUnchanged([] { CCG(); });

    // Splitting a group moves members by list entries: refused at the shift limit.
    InitArena();
    MakeChain(4);
    CCG();
    Separate(2, 2);
    pg1 = OnlyGroup();
    FillUpTo(kShiftLimit);
    expectUnchanged([] { ControlG(pg1); });
}

} // namespace
} // namespace orvex::testing
