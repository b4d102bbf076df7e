// The selection functions in the drawing area (Mono-Selection, Multi-Selection and the
// selection of the Surface submenu) and Select All.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/elements.h"
#include "state/modes.h"
#include "wiring_fixture.h"

namespace orvex {
namespace {

using testing::ColourNear;
using testing::kSelectedBlue;
using testing::Lines;

// Each test begins with the fixture's two lines still selected and the Line function active, so
// each one calls SelectNothing first; otherwise a line could count as selected without any click
// of the test.
class SelectionWiring : public testing::WiringTest {};

struct SelectionCase {
    const char *what;
    std::vector<int32_t> buttons; // pressed before the clicks
    // The function expected in af once the buttons are pressed. It need not be the button itself:
    // pressing 148 opens a submenu and leaves 149 active.
    int32_t function;
    std::vector<PixelPoint> clicks;
    bool aSelected, bSelected;
};

TEST_F(SelectionWiring, ClicksSelectByTheActiveSelectionFunctionAndTheLayersFollow) {
    const std::vector<SelectionCase> cases = {
        {"mono: the later click replaces", {115}, 115, {kOnA, kOnB}, false, true},
        {"multi: the clicks add up", {116}, 116, {kOnA, kOnB}, true, true},
        {"the Surface submenu's selection adds up", {148}, 149, {kOnA, kOnB}, true, true},
        {"a click on empty space clears", {116}, 116, {kOnA, kOnB, kEmpty}, false, false},
    };
    for (const SelectionCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Back to no function, with nothing selected.
        SelectNothing();
        // SelectNothing leaves Mono-Selection active, and its button pressed again switches it
        // off. Without this press the first case's own press of 115 would end the function instead
        // of starting it.
        Press(115);
        ASSERT_EQ(af, 0);
        for (const int32_t b : c.buttons)
            Press(b);
        ASSERT_EQ(af, c.function);
        for (const PixelPoint p : c.clicks)
            Click(p);
        // Lines come in record order, so index 0 is line A and index 1 is line B, the order in
        // which SetUp drew them.
        const std::vector<uint32_t> lines = Lines();
        EXPECT_EQ(Linecurve{lines[0]}.Sel() > 0, c.aSelected);
        EXPECT_EQ(Linecurve{lines[1]}.Sel() > 0, c.bSelected);
        EXPECT_EQ(nso != 0, c.aSelected || c.bSelected);
        // Both layers were drawn again: a selected line shows blue on the window.
        EXPECT_EQ(ColourNear(host.lastPicture, kOnA, kSelectedBlue), c.aSelected);
        EXPECT_EQ(ColourNear(host.lastPicture, kOnB, kSelectedBlue), c.bSelected);
        EXPECT_TRUE(host.Messages().empty());
        EXPECT_EQ(CheckInvariants(), "");
    }
}

TEST_F(SelectionWiring, SelectionIsNotRefusedInThePerspectiveProjection) {
    SelectNothing();
    Press(91);
    ASSERT_EQ(prsp, 1);
    // The click selects because SelectNothing left Mono-Selection active before the projection
    // changed.
    Click(kOnB);
    EXPECT_TRUE(host.Messages().empty());
    EXPECT_GT(Linecurve{Lines()[1]}.Sel(), 0);
    EXPECT_TRUE(ColourNear(host.lastPicture, kOnB, kSelectedBlue));
}

TEST_F(SelectionWiring, SelectAllLeavesTheFunctionAndItsSubmenuAndSelectsEverything) {
    SelectNothing();
    Press(135);
    ASSERT_EQ(af, kCmdLine);
    Press(kCmdSelectAll);
    EXPECT_EQ(af, 0);
    EXPECT_EQ(afg, 0);
    // A hidden Line button shows that the submenu has also gone from the window, which afg alone
    // would not prove.
    EXPECT_EQ(as[kCmdLine], kHidden);
    EXPECT_NE(nso, 0);
    for (const uint32_t line : Lines())
        EXPECT_GT(Linecurve{line}.Sel(), 0);
    EXPECT_TRUE(ColourNear(host.lastPicture, kOnA, kSelectedBlue));
    EXPECT_TRUE(ColourNear(host.lastPicture, kOnB, kSelectedBlue));
    EXPECT_EQ(CheckInvariants(), "");
}

} // namespace
} // namespace orvex
