/*
 * Exercises PCPC, the click handler that joins end dots and separates lines, and MoveGPDT, which
 * translates the dots of a group. The tests build lines in the arena and send clicks through
 * ClickOn, which runs PCPC as one rollback operation and then checks the store. The first click on
 * a dot leaves it in pd2; a second click joins another dot to it or takes a line off it. Offsets
 * shift as record lists grow, so records are kept in handles and their ends are read again after a
 * click.
 */
#include <cmath>

#include "curves/integrate.h"
#include "platform/cp1254.h"
#include "state/modes.h"
#include "tests/integrate/integrate_fixture.h"

namespace orvex::testing {
namespace {

class IntegrateTest : public TopologyTest {
  protected:
    // One click of Point Integration-Separation on the record, as one operation.
    static int32_t ClickOn(uint32_t record) {
        const auto [t, u] = Show(record);
        // The value -1 is neither of the results the tests expect, so an operation that fails
        // before PCPC returns cannot pass for a 0 or a 1.
        int32_t changed = -1;
        EXPECT_TRUE(WithRollback([&] { changed = PCPC(t, u); }));
        EXPECT_EQ(CheckInvariants(), "");
        return changed;
    }
};

TEST_F(IntegrateTest, IntegratingFreeEndsMovesTheSecondLineOntoTheFirstAndGroupsThem) {
    Handle a, b, endB;
    a = NewLine({0, 0, 0}, {100, 0, 0});
    // The fractions have no exact single-precision form, so the translation (-100.123456789,
    // -50.987654321, -7.5) shows whether it was rounded.
    b = NewLine({200.123456789, 50.987654321, 7.5}, {300, 80, 0});
    endB = Linecurve{b}.EndB();
    const Vec3 bEndBefore = DotPoint(endB);
    const Vec3 target = DotPoint(Linecurve{a}.EndB());
    const Vec3 d = target - DotPoint(Linecurve{b}.EndA());
    const size_t dots = RecordsOf(kTagDot).size();

    // The first click only arms the pair: it returns 0 and leaves the dot in pd2, whose position
    // then stays fixed.
    EXPECT_EQ(ClickOn(Linecurve{a}.EndB()), 0);
    EXPECT_EQ(pd2, Linecurve{a}.EndB());
    EXPECT_EQ(ClickOn(Linecurve{b}.EndA()), 1);

    const uint32_t joint = Linecurve{a}.EndB();
    EXPECT_EQ(Linecurve{b}.EndA(), joint);
    EXPECT_EQ(Dot{joint}.N(), 2);
    // Four end and setting dots aside, the joined end of B is one record that goes; its line is
    // now listed in A's dot.
    EXPECT_EQ(RecordsOf(kTagDot).size(), dots - 1);
    EXPECT_EQ(DotPoint(joint).x, target.x);
    // The whole of B moved by the translation, rounded to single precision.
    const Vec3 moved = DotPoint(endB);
    EXPECT_NEAR(moved.x, bEndBefore.x + d.x, 1e-4);
    EXPECT_NEAR(moved.y, bEndBefore.y + d.y, 1e-4);
    EXPECT_NEAR(moved.z, bEndBefore.z + d.z, 1e-4);
    // B's far end starts at the whole number 300, so adding a single-precision step and
    // subtracting again is exact in double, and the comparison needs no tolerance.
    EXPECT_EQ(moved.x - bEndBefore.x, static_cast<double>(static_cast<float>(d.x)));
    const auto groups = RecordsOf(kTagGroup);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(Members(groups[0]), (std::vector<uint32_t>{a, b}));
    EXPECT_EQ(pd2, 0u);
}

TEST_F(IntegrateTest, IntegratingTheEndsOfOnePolylineMovesOnlyTheSecondPointExactly) {
    const auto lines = NewChain({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {3.3, 97.1, 0}});
    Handle first, last, inner;
    first = lines[0];
    last = lines[2];
    // This inner corner, (100, 0, 0), would move if the whole group were translated, as happens to
    // a separate line.
    inner = Linecurve{lines[1]}.EndA();
    const Vec3 innerBefore = DotPoint(inner);
    const uint32_t group = Linecurve{first}.Group();
    const auto members = Members(group);

    ClickOn(Linecurve{first}.EndA());
    // Both dots belong to one group, so only the clicked end goes from (3.3, 97.1, 0) to the first
    // point and closes the chain.
    EXPECT_EQ(ClickOn(Linecurve{last}.EndB()), 1);

    EXPECT_EQ(Linecurve{last}.EndB(), Linecurve{first}.EndA());
    EXPECT_TRUE(Same(DotPoint(Linecurve{first}.EndA()), (Vec3{0, 0, 0})));
    EXPECT_TRUE(Same(DotPoint(inner), innerBefore));
    ASSERT_EQ(RecordsOf(kTagGroup).size(), 1u);
    EXPECT_EQ(Members(Linecurve{first}.Group()).size(), members.size());
}

TEST_F(IntegrateTest, RefusalsShowTheirMessageAndChangeNothing) {
    struct Case {
        const char *name;
        bool secondIsLine;
        const char *message;
    };
    const Case cases[] = {
        {"two ends of one line", false, "Aynı çizginin uçnoktaları kenetlenemez!"},
        {"the point of one line", true, "Bir çizgi uçnoktasından ayrılamaz!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        InitArena();
        Handle line;
        line = NewLine({0, 0, 0}, {50, 20, 0});
        ClickOn(Linecurve{line}.EndA());
        // Taken after the first click, so the comparison covers just the refused second one.
        const auto before = RecordBytes();
        host.ClearLog();
        // A refusal returns 1 just as a completed integration does; the unchanged record bytes are
        // what tell them apart.
        EXPECT_EQ(ClickOn(c.secondIsLine ? static_cast<uint32_t>(line) : Linecurve{line}.EndB()),
                  1);
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{cp(c.message)});
        EXPECT_EQ(RecordBytes(), before);
        EXPECT_EQ(pd2, 0u);
    }
}

TEST_F(IntegrateTest, SeparatingOneOfThreeLinesGivesItADotOfItsOwnAndRegroups) {
    const uint32_t centre = NewEndDot({10, 10, 0});
    Handle o, l1, l2, l3;
    o = centre;
    l1 = NewLineBetween(o, NewEndDot({100, 10, 0}));
    l2 = NewLineBetween(o, NewEndDot({10, 100, 0}));
    l3 = NewLineBetween(o, NewEndDot({-80, 10, 0}));
    CCG();
    ASSERT_EQ(Members(Linecurve{l1}.Group()).size(), 3u);

    ClickOn(o);
    // With a dot in pd2, a click on a line instead of a dot asks for separation. The centre's list
    // drops from three lines to two.
    EXPECT_EQ(ClickOn(l2), 1);

    EXPECT_EQ(TakeMessages(), std::vector<std::string>{cp("Ayrılma gerçekleştirildi.")});
    EXPECT_EQ(Dot{o}.N(), 2);
    EXPECT_EQ(Linecurve{l1}.EndA(), o);
    EXPECT_EQ(Linecurve{l3}.EndA(), o);
    const Dot own{Linecurve{l2}.EndA()};
    EXPECT_NE(own.off, o);
    EXPECT_EQ(own.N(), 1);
    EXPECT_TRUE(Same(DotPoint(own.off), (Vec3{10, 10, 0})));
    EXPECT_EQ(own.Disp(), 2) << "the new end-point is shown";
    // A line left without neighbours has group 0 instead of a group with one member.
    EXPECT_EQ(Linecurve{l2}.Group(), 0u);
    EXPECT_EQ(own.Group(), 0u);
    EXPECT_EQ(Members(Linecurve{l1}.Group()), (std::vector<uint32_t>{l1, l3}));
}

TEST_F(IntegrateTest, AClickOnNothingForgetsTheFirstPoint) {
    Handle line;
    line = NewLine({0, 0, 0}, {50, 20, 0});
    ClickOn(Linecurve{line}.EndA());
    ASSERT_NE(pd2, 0u);
    // Show(0) leaves the clicked cell empty, so the click finds no record.
    EXPECT_EQ(ClickOn(0), 0);
    EXPECT_EQ(pd2, 0u);
}

TEST(MoveDots, TranslationMovesASharedDotOnceAndClearsTheMarks) {
    InitArena();
    Handle a, b, shared;
    a = NewLine({0, 0, 0}, {10, 0, 0});
    shared = Linecurve{a}.EndB();
    b = NewLineBetween(shared, NewDot(kKindEndPoint, 10, 10, 0).off);
    CCG();
    const uint32_t group = Linecurve{a}.Group();
    MoveGPDT(group, 1, 1, 2, 3);
    // The call with 2 must not translate again: the shared dot stays at (10, 0, 0) + (1, 2, 3) =
    // (11, 2, 3), where a move for each of its lines would give (12, 4, 6).
    MoveGPDT(group, 2, 1, 2, 3);
    EXPECT_TRUE(Same(DotPoint(shared), (Vec3{11, 2, 3})));
    EXPECT_TRUE(Same(DotPoint(Linecurve{b}.EndB()), (Vec3{11, 12, 3})));
    EXPECT_EQ(Dot{Linecurve{b}.SectionA()}.Kind(), kKindSectionEndA);
    EXPECT_EQ(CheckInvariants(), "");
}

} // namespace
} // namespace orvex::testing
