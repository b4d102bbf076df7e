// Record layouts, creation defaults and the invariant check that guards them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "store/arena.h"
#include "store/check.h"
#include "store/records.h"
#include "tests/store/store_fixture.h"

namespace orvex {
namespace {

using RecordsTest = StoreTest;

TEST_F(RecordsTest, NewRecordsCarryTheirCreationDefaults) {
    const Linecurve l = NewLinecurve();
    EXPECT_EQ(l.Tag(), kTagLinecurve);
    EXPECT_EQ(l.Self(), l.off);
    EXPECT_EQ(l.Disp(), 2);
    EXPECT_EQ(l.Mode(), kModeStraight);
    EXPECT_EQ(l.GreenParam(), -4.0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(l.SideGreen(i), -4.0);
        EXPECT_EQ(l.SideState(i), 0);
        EXPECT_EQ(l.SideSamples(i), 0.0);
    }
    EXPECT_EQ(l.ColourRed(), 34);
    EXPECT_EQ(l.ColourBlue(), 34);
    EXPECT_EQ(l.ColourGreen(), 34);
    EXPECT_EQ(l.InView(), 1);
    EXPECT_EQ(l.Size(), 186u);

    const Surface s = NewSurface();
    EXPECT_EQ(s.Sel(), 1);
    EXPECT_EQ(s.Disp(), 2);
    EXPECT_EQ(s.ColourRed(), 204u);
    EXPECT_EQ(s.ColourGreen(), 204u);
    EXPECT_EQ(s.ColourBlue(), 204u);
    EXPECT_EQ(s.ColourType(), 1);
    EXPECT_EQ(s.InView(), 1);

    const Body b = NewBody();
    EXPECT_EQ(b.Sel(), 1);
    EXPECT_EQ(b.Disp(), 2);
    EXPECT_EQ(b.InView(), 1);

    const Text t = NewText();
    EXPECT_EQ(t.Shown(), 1);
    EXPECT_EQ(t.Sel(), 1);
    EXPECT_EQ(t.ColourRed() | t.ColourGreen() | t.ColourBlue(), 0);
    EXPECT_EQ(t.Size(), 103u);
    EXPECT_EQ(pw, t.off + 103);
}

// Each type keeps its colour in its own component order; the bytes show it.
TEST_F(RecordsTest, ColourComponentsLieInEachTypesOrder) {
    const Linecurve l = NewLinecurve();
    l.SetColourRed(1);
    l.SetColourGreen(2);
    l.SetColourBlue(3);
    EXPECT_EQ(ReadAt<int32_t>(l.off + 173), 1); // red, blue, green
    EXPECT_EQ(ReadAt<int32_t>(l.off + 177), 3);
    EXPECT_EQ(ReadAt<int32_t>(l.off + 181), 2);
    const Surface s = NewSurface();
    s.SetColourRed(1);
    s.SetColourGreen(2);
    s.SetColourBlue(3);
    EXPECT_EQ(ReadAt<uint32_t>(s.off + 24), 1u); // red, green, blue
    EXPECT_EQ(ReadAt<uint32_t>(s.off + 28), 2u);
    EXPECT_EQ(ReadAt<uint32_t>(s.off + 32), 3u);
    const Text t = NewText();
    t.SetColourRed(1);
    t.SetColourGreen(2);
    t.SetColourBlue(3);
    EXPECT_EQ(ReadAt<int32_t>(t.off + 91), 3); // blue, green, red
    EXPECT_EQ(ReadAt<int32_t>(t.off + 95), 2);
    EXPECT_EQ(ReadAt<int32_t>(t.off + 99), 1);
}

TEST_F(RecordsTest, FieldAccessOutsideTheArenaReadsZeroAndWritesNothing) {
    WriteAt<double>(kArenaSize - 4, 1.0);
    EXPECT_EQ(ReadAt<double>(kArenaSize - 4), 0.0);
    EXPECT_EQ(ReadAt<uint32_t>(kArenaSize - 4), 0u);
    EXPECT_EQ(ReadAt<uint32_t>(0xFFFFFFF0u), 0u);
}

// Moving a dot by a step writes what the plain write of the moved point writes, byte for byte:
// outside a rollback, where the bytes need no saving, and inside one, where the first writes
// save their bytes and the later ones find them saved. Random dots with records of other sizes
// between them, coordinates and steps among them signed zeros, subnormals and huge values, a
// missing dot and one whose point would run past the arena (nothing is written for either); a
// refused rollback brings every byte back.
TEST_F(RecordsTest, MovingADotByAStepWritesWhatThePlainWriteWrites) {
    std::mt19937 random(29);
    const double special[] = {0.0,
                              -0.0,
                              std::numeric_limits<double>::denorm_min(),
                              -std::numeric_limits<double>::denorm_min(),
                              1e300,
                              0.1};
    std::uniform_real_distribution<double> plain(-1e4, 1e4);
    const auto pick = [&] {
        return random() % 3 == 0 ? special[random() % std::size(special)] : plain(random);
    };
    std::vector<uint32_t> dots = {0, kArenaSize - kDotFixed + 1};
    for (int i = 0; i < 300; ++i) {
        if (random() % 6 == 0)
            NewText();
        dots.push_back(NewDot(kKindEndPoint, pick(), pick(), pick()).off);
    }
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        std::shuffle(dots.begin(), dots.end(), random);
        const std::vector<uint32_t> moved(dots.begin(), dots.begin() + random() % dots.size());
        const Vec3 d{pick(), pick(), pick()};
        const std::vector<uint8_t> before(mem, mem + kArenaSize);
        for (const uint32_t dot : moved)
            SetDotPoint(dot, DotPoint(dot) + d);
        const std::vector<uint8_t> written(mem, mem + kArenaSize);
        const auto step = [&] {
            for (const uint32_t dot : moved)
                ShiftDotPoint(dot, d);
        };
        std::memcpy(mem, before.data(), kArenaSize);
        step();
        EXPECT_EQ(0, std::memcmp(written.data(), mem, kArenaSize));
        std::memcpy(mem, before.data(), kArenaSize);
        EXPECT_TRUE(WithRollback([&] { step(); }));
        EXPECT_EQ(0, std::memcmp(written.data(), mem, kArenaSize));
        std::memcpy(mem, before.data(), kArenaSize);
        EXPECT_FALSE(WithRollback([&] {
            step();
            ShiftData(pf, static_cast<int32_t>(kShiftLimit)); // refused
        }));
        EXPECT_EQ(0, std::memcmp(before.data(), mem, kArenaSize));
        std::memcpy(mem, written.data(), kArenaSize);
    }
    EXPECT_EQ(CheckInvariants(), "");
}

// A small sound design: a line with its ends and its setting dots (two of them named), a
// second line on the same end-point, both in a group, a surface on the first line, and a slope
// joint at the shared dot.
struct Design {
    Dot a, b, c, secA, green;
    Linecurve l1, l2;
    Group g;
    Partner p, q;
    Surface s;
};

Design MakeDesign() {
    Design d{};
    d.a = NewDot(kKindEndPoint, 0, 0, 0);
    d.b = NewDot(kKindEndPoint, 30, 0, 0);
    d.c = NewDot(kKindEndPoint, 60, 0, 0);
    d.l1 = NewLinecurve();
    d.l2 = NewLinecurve();
    d.secA = NewDot(kKindSectionEndA, 10, 0, 0);
    d.green = NewDot(kKindGreen, 15, 0, 0);
    d.g = NewGroup();
    d.p = NewPartner();
    d.q = NewPartner();
    d.s = NewSurface();
    // Links are set through offsets that stay put: every list grows only at the end.
    pd1 = d.a.off, pd2 = d.b.off, pd3 = d.c.off, pd4 = d.secA.off, pd5 = d.green.off;
    pl1 = d.l1.off, pl2 = d.l2.off, pg1 = d.g.off, pp1 = d.p.off, pp2 = d.q.off, ps1 = d.s.off;
    Linecurve{pl1}.SetEndA(pd1);
    Linecurve{pl1}.SetEndB(pd2);
    Linecurve{pl1}.SetSectionA(pd4);
    Linecurve{pl1}.SetGreenPoint(pd5);
    Dot{pd4}.SetOwner(pl1);
    Dot{pd5}.SetOwner(pl1);
    Linecurve{pl2}.SetEndA(pd2);
    Linecurve{pl2}.SetEndB(pd3);
    AddListEntry(pd1, pl1);
    AddListEntry(pd2, pl1);
    AddListEntry(pd2, pl2);
    AddListEntry(pd3, pl2);
    // The surface on l1 (one side of lines and one point-shaped side at c, for the check's
    // sake) makes l1 a margin, so the group's members are the surface and l2.
    Surface{ps1}.SetSideOfLines(0, 1);
    Surface{ps1}.SetSideCount(0, 1);
    Surface{ps1}.SetSideCount(1, 1);
    AddListEntry(ps1, pl1);
    AddListEntry(ps1, pd3);
    AddListEntry(pl1, ps1);
    AddListEntry(pg1, ps1);
    AddListEntry(pg1, pl2);
    for (const uint32_t obj : {uint32_t{pl1}, uint32_t{pl2}, uint32_t{ps1}, uint32_t{pd1},
                               uint32_t{pd2}, uint32_t{pd3}, uint32_t{pd4}, uint32_t{pd5}})
        WriteAt<uint32_t>(obj + 7, pg1);
    // The slope joint at b: l1 leaves on one side, l2 on the other.
    Partner{pp1}.SetTwin(pp2);
    Partner{pp2}.SetTwin(pp1);
    Partner{pp1}.SetJoint(pd2);
    Partner{pp2}.SetJoint(pd2);
    AddListEntry(pp1, pl1);
    AddListEntry(pp2, pl2);
    Linecurve{pl1}.SetPartnerB(pp1);
    Linecurve{pl2}.SetPartnerA(pp2);
    AddSettingDots(pl1);
    AddSettingDots(pl2);
    return Design{Dot{pd1},     Dot{pd2},       Dot{pd3},       Dot{pd4},
                  Dot{pd5},     Linecurve{pl1}, Linecurve{pl2}, Group{pg1},
                  Partner{pp1}, Partner{pp2},   Surface{ps1}};
}

TEST_F(RecordsTest, SoundDesignPassesTheCheck) {
    MakeDesign();
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(RecordsTest, CheckFindsEachKindOfBrokenRecord) {
    struct Case {
        const char *what;
        std::function<void(const Design &)> breakIt;
    };
    const Case cases[] = {
        {"self offset off its place", [](const Design &d) { d.l2.SetSelf(d.l2.off + 1); }},
        {"end dot not listing its line", [](const Design &d) { d.a.SetEntry(0, d.l2.off); }},
        {"both ends the same dot", [](const Design &d) { d.l2.SetEndB(d.b.off); }},
        {"end that is not a kind-0 dot", [](const Design &d) { d.l1.SetEndA(d.secA.off); }},
        {"link into the middle of a record", [](const Design &d) { d.l1.SetEndA(d.a.off + 5); }},
        {"setting dot with another owner", [](const Design &d) { d.secA.SetOwner(d.l2.off); }},
        {"setting dot linked twice", [](const Design &d) { d.l2.SetSectionA(d.secA.off); }},
        {"setting dot of the wrong kind", [](const Design &d) { d.green.SetKind(12); }},
        {"margin line not listing its surface", [](const Design &d) { d.l1.SetEntry(0, 0); }},
        {"side counts not adding up", [](const Design &d) { d.s.SetSideCount(2, 1); }},
        {"surface in a body that does not list it",
         [](const Design &d) { d.s.SetBody(NewBody().off); }},
        {"group member with another group link", [](const Design &d) { d.l2.SetGroup(0); }},
        {"dot of a member line outside the group", [](const Design &d) { d.c.SetGroup(0); }},
        {"margin line as a group member", [](const Design &d) { d.g.SetEntry(0, d.l1.off); }},
        {"partner whose twin names another", [](const Design &d) { d.q.SetTwin(d.q.off); }},
        {"partner at a dot the line does not end at",
         [](const Design &d) {
             d.p.SetJoint(d.a.off);
             d.q.SetJoint(d.a.off);
         }},
        {"line naming a partner that does not list it",
         [](const Design &d) { d.l1.SetPartnerA(d.q.off); }},
        {"negative list count", [](const Design &d) { d.c.SetN(-1); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        InitArena();
        const Design d = MakeDesign();
        ASSERT_EQ(CheckInvariants(), "");
        c.breakIt(d);
        EXPECT_NE(CheckInvariants(), "");
    }
}

// What the check says of records that never travel through the clipboard (the rest is tested
// with the paste, which refuses the same faults), and of the group links a paste recomputes.
TEST_F(RecordsTest, CheckNamesTheFaultsOfGroupsJointsAndGroupLinks) {
    struct Case {
        const char *what;
        std::function<void(const Design &)> breakIt;
        const char *fault;
    };
    const Case cases[] = {
        {"group listing a member twice", [](const Design &d) { AddListEntry(d.g.off, d.l2.off); },
         "(tag 5): lists member"},
        {"joint whose records are their own twins",
         [](const Design &d) {
             d.p.SetTwin(d.p.off);
             d.q.SetTwin(d.q.off);
         },
         "(tag 6): is its own twin"},
        {"joint with no line left on one side",
         [](const Design &d) {
             d.l2.SetPartnerA(0);
             RemoveListEntry(d.q.off, 0);
         },
         "(tag 6): a side of a joint with no line"},
        {"joint listing a line twice", [](const Design &d) { AddListEntry(d.p.off, d.l1.off); },
         "(tag 6): lists line"},
        {"marker dot in a group",
         [](const Design &d) { NewDot(kKindMoveHandle, 0, 0, 0).SetGroup(d.g.off); },
         "(tag 1): group link"},
        {"surface in a body without the body's group",
         [](const Design &d) {
             // The surface goes into a body, which takes its place in the group.
             const Body b = NewBody();
             AppendEntryToLast(b.off, d.s.off);
             d.s.SetBody(b.off);
             d.g.SetEntry(0, b.off);
             b.SetGroup(d.g.off);
             EXPECT_EQ(CheckInvariants(), "");
             d.s.SetGroup(0);
         },
         "(tag 3): group link 0, expected"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        InitArena();
        const Design d = MakeDesign();
        ASSERT_EQ(CheckInvariants(), "");
        c.breakIt(d);
        EXPECT_THAT(CheckInvariants(), ::testing::HasSubstr(c.fault));
    }
}

TEST_F(RecordsTest, GroupOfOneMemberIsABrokenGroup) {
    const Design d = MakeDesign();
    RemoveListEntry(d.g.off, 1);
    Linecurve{d.l2.off}.SetGroup(0);
    Dot{d.c.off}.SetGroup(0);
    Dot{d.b.off}.SetGroup(0);
    EXPECT_NE(CheckInvariants(), "");
}

} // namespace
} // namespace orvex
