#pragma once
// Curve-setting tests start from a new drawing in the Top view at 10 mm per pixel with Curve
// Setting active and the drawing-plane motion way. A drag is driven as the window drives it:
// the press takes the undo snapshot and starts the drag, each pointer move calls MoveCF, the
// release drops the table and records the undo step. The arena is checked after each step.

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "curves/curveset.h"
#include "shell/window.h"
#include "state/elements.h"
#include "state/modes.h"
#include "state/pointer.h"
#include "store/selection.h"
#include "store/undo.h"
#include "tests/curves/curve_fixture.h"

namespace orvex::testing {

class CurveSetTest : public CurveTest {
  protected:
    void SetUp() override {
        CurveTest::SetUp();
        InitUndo();
        af = kCmdCurveSetting;
        adm = 255;
        drag = 0;
    }

    // A line with its setting dots, selected.
    static uint32_t SetLine(uint32_t endA, uint32_t endB) {
        Handle line;
        EXPECT_TRUE(WithRollback([&] {
            line = NewLineBetween(endA, endB);
            SelectLC(line, kSelectMulti);
        }));
        Check();
        return line;
    }
    static uint32_t SetLine(Vec3 a, Vec3 b) {
        uint32_t endA = 0;
        uint32_t endB = 0;
        EXPECT_TRUE(WithRollback([&] {
            endA = NewEndDot(a);
            endB = NewEndDot(b);
        }));
        return SetLine(endA, endB);
    }

    // Press on the dot, move the pointer through the view-plane points, release.
    static void Drag(uint32_t dot, std::initializer_list<Vec3> pointer) {
        drag = static_cast<int32_t>(dot);
        trfu();
        if (Dot{dot}.Kind() < kKindGreen)
            StartCF(dot);
        Check();
        for (const Vec3 &p : pointer) {
            MoveCF(p.x, p.y);
            Check();
        }
        if (drag > 1)
            ReleaseCF();
        drag = 0;
        Check();
    }

    static void Check() { EXPECT_EQ(CheckInvariants(), ""); }

    static std::vector<uint8_t> RecordBytes() { return {mem + pf, mem + pw}; }
};

} // namespace orvex::testing
