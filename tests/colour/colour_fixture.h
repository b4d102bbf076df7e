#pragma once
// Colour tests start from a new window (1600 x 900, painted once) holding a small design, in
// arena order: two free lines, a writing, a four-sided surface on four lines of its own, and a
// third free line. Lines are made as line entry makes them and the surface as surface formation
// leaves it; nothing is selected. Every object is held in a handle, since each list entry added
// moves the records behind it.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "curves/linecurve.h"
#include "shell/colour.h"
#include "shell/overlay.h"
#include "state/elements.h"
#include "state/modes.h"
#include "state/redraw.h"
#include "store/arena.h"
#include "store/check.h"
#include "store/groups.h"
#include "store/records.h"
#include "store/selection.h"
#include "store/undo.h"
#include "tests/shell/window_fixture.h"
#include "view/layers.h"

namespace orvex::testing {

struct Colour {
    int32_t red, green, blue;
    bool operator==(const Colour &) const = default;
};

inline std::ostream &operator<<(std::ostream &os, const Colour &c) {
    return os << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
}

// The colour of a line, surface or writing, whatever order its record keeps it in.
inline Colour ColourOf(uint32_t r) {
    switch (Record{r}.Tag()) {
    case kTagLinecurve: {
        const Linecurve l{r};
        return {l.ColourRed(), l.ColourGreen(), l.ColourBlue()};
    }
    case kTagSurface: {
        const Surface s{r};
        return {static_cast<int32_t>(s.ColourRed()), static_cast<int32_t>(s.ColourGreen()),
                static_cast<int32_t>(s.ColourBlue())};
    }
    default: {
        const Text t{r};
        return {t.ColourRed(), t.ColourGreen(), t.ColourBlue()};
    }
    }
}

inline void SetColourOf(uint32_t r, Colour c) {
    switch (Record{r}.Tag()) {
    case kTagLinecurve: {
        const Linecurve l{r};
        l.SetColourRed(c.red);
        l.SetColourGreen(c.green);
        l.SetColourBlue(c.blue);
        break;
    }
    case kTagSurface: {
        const Surface s{r};
        s.SetColourRed(static_cast<uint32_t>(c.red));
        s.SetColourGreen(static_cast<uint32_t>(c.green));
        s.SetColourBlue(static_cast<uint32_t>(c.blue));
        break;
    }
    default: {
        const Text t{r};
        t.SetColourRed(c.red);
        t.SetColourGreen(c.green);
        t.SetColourBlue(c.blue);
        break;
    }
    }
}

// The text of typed field r as the dialog keeps it.
inline std::string Field(int32_t r) {
    return {reinterpret_cast<const char *>(inputch + kInputFieldSize * r),
            static_cast<size_t>(inputN[r] < 0 ? 0 : inputN[r])};
}

inline uint32_t NewEndDot(Vec3 p) { return NewDot(kKindEndPoint, p.x, p.y, p.z).off; }

// A straight line between two end dots, as line entry makes it.
inline void MakeLine(Handle &line, const Handle &from, const Handle &to) {
    line = NewLinecurve().off;
    Linecurve{line}.SetEndA(from);
    Linecurve{line}.SetEndB(to);
    AddListEntry(from, line);
    AddListEntry(to, line);
    CompleteLC(line, 1);
}

inline void MakeFreeLine(Handle &line, Vec3 a, Vec3 b) {
    Handle from, to;
    from = NewEndDot(a);
    to = NewEndDot(b);
    MakeLine(line, from, to);
}

class ColourTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        MakeFreeLine(l[0], {-2000, 1000, 0}, {-1000, 1000, 0});
        MakeFreeLine(l[1], {-2000, 500, 0}, {-1000, 500, 0});
        t = NewText().off;
        Handle corner[4];
        corner[0] = NewEndDot({0, 0, 0});
        corner[1] = NewEndDot({1000, 0, 0});
        corner[2] = NewEndDot({1000, 1000, 0});
        corner[3] = NewEndDot({0, 1000, 0});
        for (int i = 0; i < 4; ++i)
            MakeLine(q[i], corner[i], corner[(i + 1) % 4]);
        s = NewSurface().off;
        for (int i = 0; i < 4; ++i) {
            Surface{s}.SetSideOfLines(i, 1);
            Surface{s}.SetSideCount(i, 1);
            AppendEntryToLast(s, q[i]);
        }
        for (int i = 0; i < 4; ++i)
            AddListEntry(q[i], s);
        MakeFreeLine(l[2], {-2000, -500, 0}, {-1000, -500, 0});
        CCG();
        UnselectAll();
        ASSERT_EQ(CheckInvariants(), "");
        // The first pointer move draws the drawing area.
        dv1 = dv2 = 1;
        const PixelPoint p = CentreOf(kDrawingArea);
        MoveTo(p.x, p.y);
        host.ClearLog();
    }

    // Selects objects as the selection functions do, each added to the selection: lines and
    // surfaces with their group at the first click, a writing by itself.
    void Select(std::initializer_list<const Handle *> objects) {
        for (const Handle *o : objects) {
            switch (Record{*o}.Tag()) {
            case kTagLinecurve:
                SelectLC(*o, kSelectMulti);
                break;
            case kTagSurface:
                SelectS(*o, kSelectMulti);
                break;
            default:
                Text{*o}.SetSel(1);
                nso = 1;
                break;
            }
        }
    }

    // The Color button pressed, and the end of its event.
    void PressColor() { Click(CentreOf(kCmdColor)); }

    Handle l[3], q[4], s, t;
};

} // namespace orvex::testing
