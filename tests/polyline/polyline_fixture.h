#pragma once
// Line-entry tests drive a new window the way a person does: the Lines button, clicks in the
// drawing area, the depth-of-click buttons and Finish Successive Line. The view is the Top view
// at 10 mm per pixel, so the world point (x, y, 0) lies under the pixel x / 10 right of and
// y / 10 above the view centre. The arena is checked after every step.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "curves/linecurve.h"
#include "curves/polyline.h"
#include "shell/coordentry.h"
#include "shell/layout.h"
#include "state/elements.h"
#include "state/frame.h"
#include "state/modes.h"
#include "store/arena.h"
#include "store/check.h"
#include "store/groups.h"
#include "store/records.h"
#include "tests/shell/window_fixture.h"

namespace orvex::testing {

class PolylineTest : public WindowTest {
  public:
    void SetUp() override {
        WindowTest::SetUp();
        Press(kCmdLines);
    }

    // A new window, as for a case of its own, with the Line function chosen.
    void NewWindow() {
        window.OnCreate();
        window.OnSize(kClientWidth, kClientHeight);
        window.OnPaint();
        host.ClearLog();
        Press(kCmdLines);
    }

    void Press(int32_t element) {
        ASSERT_NE(as[element], kHidden) << "element " << element << " cannot be pressed";
        const PixelPoint p = CentreOf(element);
        MoveTo(p.x, p.y);
        Click(p);
        Check();
    }

    // The pixel over the world point (x, y) of the drawing plane.
    static PixelPoint PixelAt(double x, double y) {
        return {voxd + static_cast<int32_t>(std::lround(x / mmpsd)),
                voyd - static_cast<int32_t>(std::lround(y / mmpsd))};
    }

    // The pointer goes there and clicks, as a hand does.
    void ClickAt(PixelPoint p) {
        MoveTo(p.x, p.y);
        Click(p);
        Check();
    }
    void ClickAtWorld(double x, double y) { ClickAt(PixelAt(x, y)); }

    static void Check() { EXPECT_EQ(CheckInvariants(), ""); }

    // The lines of the drawing, the rubber band not among them.
    static std::vector<uint32_t> FixedLines() {
        std::vector<uint32_t> lines = RecordsOf(kTagLinecurve);
        std::erase(lines, static_cast<uint32_t>(ppl));
        return lines;
    }

    static std::vector<uint32_t> Members(uint32_t group) {
        std::vector<uint32_t> members;
        for (int32_t i = 0; i < Group{group}.N(); ++i)
            members.push_back(Group{group}.Member(i));
        return members;
    }

    static Vec3 EndA(uint32_t line) { return DotPoint(Linecurve{line}.EndA()); }
    static Vec3 EndB(uint32_t line) { return DotPoint(Linecurve{line}.EndB()); }

    // A chain of lines through the points, finished: each click on the drawing plane.
    void DrawChain(std::initializer_list<Vec3> points) {
        for (const Vec3 &p : points)
            ClickAtWorld(p.x, p.y);
        Press(kCmdFinishLine);
    }

    // The arena's record area as it is now, to compare with later.
    static std::vector<uint8_t> RecordBytes() { return {mem + pf, mem + pw}; }
};

inline bool Near(Vec3 a, Vec3 b) { return Norm(a - b) < 1e-9; }

} // namespace orvex::testing
