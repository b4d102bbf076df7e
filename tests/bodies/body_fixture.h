#pragma once
// Bodies and mirrors are tested in a whole window on the headless platform, with the program's
// own renderers: surfaces are formed the way Form Surface forms them, on selected lines, and the
// commands are pressed as a person presses them.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "curves/linecurve.h"
#include "platform/cp1254.h"
#include "shell/layout.h"
#include "state/elements.h"
#include "state/frame.h"
#include "state/modes.h"
#include "state/redraw.h"
#include "store/arena.h"
#include "store/check.h"
#include "store/inview.h"
#include "store/records.h"
#include "store/selection.h"
#include "store/undo.h"
#include "surfaces/formation.h"
#include "tests/shell/window_fixture.h"
#include "view/layers.h"

namespace orvex::testing {

// The eight corners of a box, corner i at the high end of x, y, z where bit 1, 2, 4 of i is
// set; its twelve edges and six faces, the faces in the order x low, x high, y low, y high, z
// low, z high.
struct Box {
    Handle corner[8];
    Handle edge[12];
    Handle face[6];
};

inline std::vector<uint8_t> RecordBytes() { return {mem + pf, mem + pw}; }

inline void SelectSurface(uint32_t s) {
    Surface{s}.SetSel(1);
    Surface{s}.SetDisp(2);
    sfsom(s, kFieldState, 2);
    sfsom(s, kFieldDisplay, 2);
    nso = 1;
}

inline void SelectLine(uint32_t l) {
    Linecurve{l}.SetSel(1);
    Linecurve{l}.SetDisp(2);
    lcsom(l, kFieldState, 2);
    nso = 1;
}

class BodyTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        layerRenderers = kProgramRenderers;
        grid = 0;
        axises = 0;
        Redraw();
    }

    // The surface formed on the lines, selected as they were; nothing else is selected after.
    uint32_t FormOn(const std::vector<uint32_t> &lines) {
        UnselectAll();
        for (const uint32_t l : lines)
            SelectLine(l);
        EXPECT_EQ(CreateS(0, 1), Formation::kFormed);
        const std::vector<uint32_t> surfaces = RecordsOf(kTagSurface);
        UnselectAll();
        return surfaces.back();
    }

    // Unless `grouped` is false, the box is one group of its faces.
    void MakeBox(Box &box, Vec3 lo, Vec3 hi, bool grouped = true) {
        ASSERT_TRUE(WithRollback([&] {
            for (int i = 0; i < 8; ++i)
                box.corner[i] = NewDot(kKindEndPoint, i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y,
                                       i & 4 ? hi.z : lo.z)
                                    .off;
            int e = 0;
            int ends[12][2];
            for (int i = 0; i < 8; ++i)
                for (const int bit : {1, 2, 4})
                    if ((i & bit) == 0) {
                        ends[e][0] = i;
                        ends[e][1] = i | bit;
                        box.edge[e++] = NewLineBetween(box.corner[i], box.corner[i | bit]);
                    }
            int f = 0;
            for (const int bit : {1, 2, 4})
                for (const int side : {0, bit}) {
                    std::vector<uint32_t> lines;
                    for (int k = 0; k < 12; ++k)
                        if ((ends[k][0] & bit) == side && (ends[k][1] & bit) == side)
                            lines.push_back(box.edge[k]);
                    box.face[f++] = FormOn(lines);
                }
            if (grouped)
                CCG();
            // Formation groups the faces as they are made.
            for (std::vector<uint32_t> g = RecordsOf(kTagGroup); !grouped && !g.empty();
                 g = RecordsOf(kTagGroup)) {
                gpsom(g[0], kFieldGroup, 0);
                RemoveRecord(g[0]);
            }
        }));
        FIV();
        ASSERT_EQ(CheckInvariants(), "");
    }

    void SetColour(uint32_t s, uint32_t red, uint32_t green, uint32_t blue) {
        Surface{s}.SetColourRed(red);
        Surface{s}.SetColourGreen(green);
        Surface{s}.SetColourBlue(blue);
    }

    void Press(int32_t element) {
        ASSERT_NE(as[element], kHidden) << "element " << element << " cannot be pressed";
        const PixelPoint p = CentreOf(element);
        MoveTo(p.x, p.y);
        Click(p);
        EXPECT_EQ(CheckInvariants(), "");
    }

    // The texts and captions of the messages shown since the last call.
    std::vector<std::string> TakeMessages() {
        std::vector<std::string> shown;
        for (const HeadlessEvent &e : host.Messages())
            shown.push_back(e.text + " | " + e.caption);
        host.ClearLog();
        return shown;
    }

    // Drawing measures the lines it draws into their records: a comparison of the records
    // starts from a drawn picture.
    void Redraw() {
        dv1 = dv2 = 1;
        CarryOutRedraws();
    }

    // The window pixel of a world point of the drawing plane.
    static PixelPoint PixelOf(const Vec3 &p) {
        const Vec3 v = WorldToView(p);
        return {voxd + static_cast<int32_t>(std::lround(v.x / mmpsd)),
                voyd - static_cast<int32_t>(std::lround(v.y / mmpsd))};
    }
};

inline std::string Said(const char *text, const char *caption) {
    return cp(text) + " | " + cp(caption);
}

} // namespace orvex::testing
