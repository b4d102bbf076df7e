// Curve setting from the window, as a hand does it: a line drawn, Curve Setting chosen, a click
// on the line shows its markers, a press on P1's marker, a move and a release shape the line
// and offer undo.

#include <gtest/gtest.h>

#include "curves/curveset.h"
#include "state/elements.h"
#include "state/modes.h"
#include "state/pointer.h"
#include "store/move.h"
#include "store/undo.h"
#include "tests/polyline/polyline_fixture.h"

namespace orvex {
namespace {

using testing::PolylineTest;

class CurveSetWindowTest : public PolylineTest {};

TEST_F(CurveSetWindowTest, DraggingP1FromTheWindowShapesTheLineAndOffersUndo) {
    DrawChain({{0, 0, 0}, {3000, 0, 0}});
    const std::vector<uint32_t> lines = FixedLines();
    ASSERT_EQ(lines.size(), 1u);
    Press(kCmdCurveSetting);
    ASSERT_EQ(af, kCmdCurveSetting);
    // A click on the line, away from its dots, chooses it and shows its markers.
    ClickAtWorld(2000, 0);
    const Linecurve l{lines[0]};
    ASSERT_EQ(Dot{l.SectionA()}.Disp(), 2);
    window.OnPaint();
    const PixelPoint p1 = PixelAt(1000, 0);
    MoveTo(p1.x, p1.y);
    window.OnLeftDown(p1.x, p1.y);
    ASSERT_EQ(drag, static_cast<int32_t>(l.SectionA()));
    const PixelPoint to = PixelAt(1000, 500);
    MoveTo(to.x, to.y);
    window.OnLeftUp(to.x, to.y);
    Check();
    EXPECT_EQ(drag, 0);
    EXPECT_EQ(ftb, 0u);
    EXPECT_EQ(l.Mode(), kModeCurve);
    EXPECT_TRUE(testing::Near(DotPoint(l.SectionA()), {1000, 500, 0}));
    EXPECT_EQ(undoable, 1);
    // Leaving the function hides the markers.
    Press(kCmdCurveSetting);
    EXPECT_EQ(Dot{l.SectionA()}.Disp(), -1);
}

} // namespace
} // namespace orvex
