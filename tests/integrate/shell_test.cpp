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
