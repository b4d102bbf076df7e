// The buttons that act at once, pressed while a function shows what it works on: the handles of
// a move, the setting markers of curve setting, the end points of point integration. They keep
// the function and all it shows.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "curves/polyline.h"
#include "state/elements.h"
#include "state/modes.h"
#include "store/arena.h"
#include "wiring_fixture.h"

namespace orvex {
namespace {

using testing::Lines;

class ImmediateWiring : public testing::WiringTest {};

struct ShowingFunction {
    int32_t submenu, function;
};

TEST_F(ImmediateWiring, ButtonsThatActAtOnceKeepTheActiveFunctionAndWhatItShows) {
    const ShowingFunction functions[] = {
        {kCmdMoveObject, kCmdShifting}, {kCmdMoveObject, kCmdRotation},
        {kCmdLines, kCmdCurveSetting},  {kCmdLines, kCmdSurfaceCurveSetting},
        {0, kCmdPointIntegration},
    };
    for (const ShowingFunction &f : functions) {
        for (const int32_t button :
             {kCmdSave, kCmdBody, kCmdLanguage, kCmdScaleFiner, kCmdAxes, kCmdCopy}) {
            SCOPED_TRACE(::testing::Message()
                         << "function " << f.function << ", button " << button);
            SetUp();
            // Line entry has the Lines submenu open already.
            if (f.submenu != 0 && afg != f.submenu)
                Press(f.submenu);
            if (af != f.function)
                Press(f.function);
            ASSERT_EQ(af, f.function);
            const std::vector<uint8_t> design(mem, mem + kArenaSize);
            const uint32_t used = pw;
            Press(button);
            EXPECT_EQ(af, f.function);
            EXPECT_EQ(afg, f.submenu);
            EXPECT_EQ(as[f.function], kPressed);
            // Handles, tables beyond the records and display bytes all as they were.
            EXPECT_EQ(pw, used);
            EXPECT_TRUE(std::vector<uint8_t>(mem, mem + kArenaSize) == design);
            EXPECT_EQ(CheckInvariants(), "");
        }
    }
}

// The colour dialog takes an undo snapshot and changes the design: a move's handles and tables,
// kept as the last records and beyond them, must be gone first, or undo would bring the handles
// back as part of the design.
TEST_F(ImmediateWiring, ColourWhileMovingEndsTheMoveSoThatUndoGivesBackTheDesign) {
    for (const int32_t function : {kCmdShifting, kCmdRotation}) {
        SCOPED_TRACE(function);
        SetUp();
        const uint32_t used = pw;
        const auto blues = [] {
            std::vector<int32_t> b;
            for (const uint32_t line : Lines())
                b.push_back(Linecurve{line}.ColourBlue());
            return b;
        };
        const std::vector<int32_t> blue = blues();
        Press(kCmdMoveObject);
        if (af != function)
            Press(function);
        ASSERT_EQ(af, function);
        Press(kCmdColor);
        ASSERT_EQ(odfm, kCmdColor);
        EXPECT_EQ(af, 0);
        EXPECT_EQ(CheckInvariants(), "");
        Click(testing::CentreOf(kColourBluePlus));
        Click(testing::CentreOf(kColourOk));
        EXPECT_EQ(odfm, 0);
        EXPECT_EQ(CheckInvariants(), "");
        EXPECT_NE(blues(), blue);
        Press(kCmdUndo);
        // The design as it was: the same records, the old colour, no handle among the dots.
        EXPECT_EQ(pw, used);
        EXPECT_EQ(blues(), blue);
        for (const uint32_t dot : RecordsOf(kTagDot))
            EXPECT_NE(Dot{dot}.Kind(), kKindMoveHandle);
        EXPECT_EQ(CheckInvariants(), "");
    }
}

TEST_F(ImmediateWiring, BodyFinishesTheLineBeingEnteredAndKeepsLineEntry) {
    MoveTo(400, 700);
    Click({400, 700});
    MoveTo(600, 700);
    Click({600, 700});
    ASSERT_NE(ppl, 0u);
    ASSERT_EQ(Lines().size(), 4u);
    Press(kCmdBody);
    EXPECT_EQ(CheckInvariants(), "");
    // The rubber band goes; the line clicked stays.
    EXPECT_EQ(ppl, 0u);
    EXPECT_EQ(Lines().size(), 3u);
    EXPECT_EQ(af, kCmdLine);
    EXPECT_EQ(afg, kCmdLines);
    // The next click starts a new chain.
    MoveTo(400, 800);
    Click({400, 800});
    EXPECT_NE(ppl, 0u);
    EXPECT_EQ(Lines().size(), 4u);
    EXPECT_EQ(CheckInvariants(), "");
}

} // namespace
} // namespace orvex
