#pragma once
// The selection, clipboard and undo buttons tested the way a person uses them: a new window,
// two lines drawn with the Line function (each its own chain, finished with its button), and
// presses of the buttons and clicks in the drawing area.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "shell/draw.h"
#include "shell/layout.h"
#include "state/elements.h"
#include "state/frame.h"
#include "state/modes.h"
#include "store/arena.h"
#include "store/check.h"
#include "store/records.h"
#include "store/selection.h"
#include "store/undo.h"
#include "view/layers.h"
#include "window_fixture.h"

namespace orvex::testing {

// The colour of a selected line.
inline constexpr uint32_t kSelectedBlue = 0xFF0000;

inline std::vector<uint32_t> Lines() {
    std::vector<uint32_t> lines;
    WalkRecords([&](uint32_t r) {
        if (Record{r}.Tag() == kTagLinecurve)
            lines.push_back(r);
    });
    return lines;
}

// Whether a pixel of `colour` lies within one pixel of p.
inline bool ColourNear(const Bitmap &b, PixelPoint p, uint32_t colour) {
    return CountColour(b, {p.x - 1, p.y - 1, p.x + 2, p.y + 2}, colour) > 0;
}

class WiringTest : public WindowTest {
  protected:
    // Line A from (400, 300) to (600, 300), line B from (400, 500) to (600, 500), as two chains
    // of the Line function; they are left selected, as line entry leaves them, with the Line
    // function active.
    void SetUp() override {
        WindowTest::SetUp();
        const PixelPoint p = CentreOf(kDrawingArea);
        MoveTo(p.x, p.y);
        Press(135);
        DrawChain({400, 300}, {600, 300});
        DrawChain({400, 500}, {600, 500});
        ASSERT_EQ(Lines().size(), 2u);
        ASSERT_EQ(CheckInvariants(), "");
        host.ClearLog();
    }

    void Press(int32_t element) {
        ASSERT_NE(as[element], kHidden) << "element " << element << " cannot be pressed";
        Click(CentreOf(element));
    }

    void DrawChain(PixelPoint from, PixelPoint to) {
        MoveTo(from.x, from.y);
        Click(from);
        MoveTo(to.x, to.y);
        Click(to);
        Press(kCmdFinishLine);
    }

    // Mono-Selection active; its button again would switch it off.
    void MonoSelection() {
        if (af != 115)
            Press(115);
    }
    // Nothing selected, by a click of Mono-Selection on empty space.
    void SelectNothing() {
        MonoSelection();
        Click(kEmpty);
    }
    // Line A alone selected, by a click of Mono-Selection.
    void SelectA() {
        MonoSelection();
        Click(kOnA);
    }

    static constexpr PixelPoint kOnA{500, 300};
    static constexpr PixelPoint kOnB{500, 500};
    static constexpr PixelPoint kEmpty{900, 700};
};

} // namespace orvex::testing
