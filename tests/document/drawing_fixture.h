#pragma once
// Picture, printing and designer tests start from a new window (1600 x 900, painted once) and build
// their designs of straight lines as line entry makes them; nothing is selected and the picture is
// drawn, so that the window shows the design as it stands.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "curves/linecurve.h"
#include "state/redraw.h"
#include "store/arena.h"
#include "store/check.h"
#include "store/groups.h"
#include "store/records.h"
#include "store/selection.h"
#include "tests/shell/window_fixture.h"
#include "view/layers.h"

namespace orvex::testing {

// A straight free line between two new end dots, as line entry makes it.
inline uint32_t MakeFreeLine(Vec3 a, Vec3 b) {
    Handle from, to, line;
    from = NewDot(kKindEndPoint, a.x, a.y, a.z).off;
    to = NewDot(kKindEndPoint, b.x, b.y, b.z).off;
    line = NewLinecurve().off;
    Linecurve{line}.SetEndA(from);
    Linecurve{line}.SetEndB(to);
    AddListEntry(from, line);
    AddListEntry(to, line);
    CompleteLC(line, 1);
    return line;
}

// The arena's bytes, header included: what a refusal must leave as it was.
inline std::vector<uint8_t> DesignBytes() { return {ph, ph + pw + 1}; }

class DrawingTest : public WindowTest {
  protected:
    // Lines of the given ends in arena order, then nothing selected and the picture drawn.
    void Build(std::initializer_list<std::pair<Vec3, Vec3>> lines) {
        for (const auto &[a, b] : lines)
            made.push_back(MakeFreeLine(a, b));
        CCG();
        UnselectAll();
        ASSERT_EQ(CheckInvariants(), "");
        Redraw();
    }

    // Both layers drawn again and shown, as the first pointer move over the drawing does.
    void Redraw() {
        dv1 = dv2 = 1;
        const PixelPoint p = CentreOf(kDrawingArea);
        MoveTo(p.x, p.y);
        host.ClearLog();
    }

    std::vector<uint32_t> made;
};

} // namespace orvex::testing
