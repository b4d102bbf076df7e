// The two functions as a person uses them: chosen from the Drawing Menu, clicked in the picture.

#include "curves/integrate.h"
#include "state/elements.h"
#include "store/undo.h"
#include "tests/polyline/polyline_fixture.h"

namespace orvex::testing {
namespace {

class IntegrateShellTest : public PolylineTest {};

TEST_F(IntegrateShellTest, ClickingTwoShownEndPointsIntegratesThemAsOneStepOfUndo) {
    DrawChain({{0, 0, 0}, {1000, 0, 0}});
    DrawChain({{2000, 1000, 0}, {3000, 1000, 0}});
    const auto lines = FixedLines();
    ASSERT_EQ(lines.size(), 2u);
    Handle a, b;
    a = lines[0];
    b = lines[1];

    Press(kCmdPointIntegration);
    EXPECT_EQ(Dot{Linecurve{b}.EndA()}.Disp(), 2) << "every end-point is shown";
    ClickAtWorld(1000, 0);
    ClickAtWorld(2000, 1000);

    EXPECT_EQ(Linecurve{b}.EndA(), Linecurve{a}.EndB());
    EXPECT_TRUE(Near(EndB(b), {2000, 0, 0}));
    EXPECT_EQ(RecordsOf(kTagGroup).size(), 1u);

    // Undo brings the two lines back apart.
    ExchangeUndo();
    Check();
    EXPECT_TRUE(RecordsOf(kTagGroup).empty());
    EXPECT_EQ(RecordsOf(kTagLinecurve).size(), 2u);

    Press(kCmdPointIntegration);
    EXPECT_EQ(Dot{Linecurve{FixedLines()[0]}.EndA()}.Disp(), 0) << "leaving hides them again";
}

// A joint whose dot came later than its partner records (an integration kept the newer dot) is
// still a joint: a line joined to it takes its place on the twin's side, and no line keeps a
// link to a record that went.
TEST_F(IntegrateShellTest, JoiningALineAtAJointIntegratedIntoANewerDotKeepsEveryPartnerLink) {
    DrawChain({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}});
    Handle first, second;
    first = FixedLines()[0];
    second = FixedLines()[1];
    Press(kCmdSlopeContinuity);
    ClickAtWorld(500, 0);
    ClickAtWorld(1000, 500);
    ASSERT_NE(Linecurve{first}.PartnerB(), 0u);

    Press(kCmdLine);
    DrawChain({{2000, -500, 0}, {3000, -500, 0}});
    Handle third;
    third = FixedLines()[2];
    // The newer point first: it stays, and the joint's own dot goes.
    Press(kCmdPointIntegration);
    ClickAtWorld(2000, -500);
    ClickAtWorld(1000, 0);
    ASSERT_EQ(Linecurve{third}.EndA(), Linecurve{first}.EndB());
    ASSERT_EQ(Partner{Linecurve{first}.PartnerB()}.Joint(), Linecurve{third}.EndA());

    // The first line now ends at (2000, -500), where the third begins.
    Press(kCmdLines);
    Press(kCmdSlopeContinuity);
    ClickAtWorld(1500, -500);
    ClickAtWorld(2500, -500);
    const uint32_t mine = Linecurve{first}.PartnerB();
    ASSERT_NE(mine, 0u);
    const uint32_t twin = Partner{mine}.Twin();
    EXPECT_EQ(Linecurve{third}.PartnerA(), twin);
    EXPECT_EQ(Linecurve{second}.PartnerA(), twin);
    EXPECT_EQ(RecordsOf(kTagPartner).size(), 2u);
    EXPECT_EQ(Partner{twin}.N(), 2);
    Check();
}

// A line made after its group, separated from it again, leaves the group for none of its own.
TEST_F(IntegrateShellTest, SeparatingALineNewerThanItsGroupTakesItOutOfTheGroup) {
    DrawChain({{0, 0, 0}, {1000, 0, 0}});
    DrawChain({{2000, 1000, 0}, {3000, 1000, 0}});
    Press(kCmdPointIntegration);
    ClickAtWorld(1000, 0);
    ClickAtWorld(2000, 1000);
    Press(kCmdLines);
    DrawChain({{4000, 2000, 0}, {5000, 2000, 0}});
    Handle third;
    third = FixedLines()[2];
    Press(kCmdPointIntegration);
    ClickAtWorld(2000, 0);
    ClickAtWorld(4000, 2000);
    const auto groups = RecordsOf(kTagGroup);
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(Members(groups[0]).size(), 3u);
    ASSERT_GT(static_cast<uint32_t>(third), groups[0]);

    ClickAtWorld(2000, 0);
    ClickAtWorld(2500, 0);
    EXPECT_EQ(Linecurve{third}.Group(), 0u);
    const auto left = RecordsOf(kTagGroup);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(Members(left[0]), (std::vector<uint32_t>{FixedLines()[0], FixedLines()[1]}));
    Check();
}

TEST_F(IntegrateShellTest, ChoosingSlopeContinuityAgainForgetsTheLineAlreadyPicked) {
    // Two lines without a common point.
    DrawChain({{0, 0, 0}, {1000, 0, 0}});
    DrawChain({{2000, 1000, 0}, {3000, 1000, 0}});
    Press(kCmdSlopeContinuity);
    ClickAtWorld(500, 0);
    const uint32_t first = pl1;
    ASSERT_NE(first, 0u);

    // Off and on again: the next click starts a pair of its own instead of pairing the two.
    Press(kCmdSlopeContinuity);
    Press(kCmdSlopeContinuity);
    EXPECT_EQ(pl1, 0u);
    host.ClearLog();
    ClickAtWorld(2500, 1000);
    EXPECT_NE(pl1, 0u);
    EXPECT_NE(pl1, first);
    EXPECT_EQ(pl2, 0u);
    EXPECT_TRUE(host.Messages().empty());
    EXPECT_TRUE(RecordsOf(kTagPartner).empty());
    Check();
}

} // namespace
} // namespace orvex::testing
