#pragma once
// Selection, group and deletion tests start from a new window and build small designs by hand:
// lines joined at shared end dots (each with its fifteen setting dots), surfaces on those
// lines and bodies of surfaces. Every object is held in a handle, since each list entry added
// moves the records behind it.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "state/modes.h"
#include "state/raster.h"
#include "store/check.h"
#include "store/delete.h"
#include "store/groups.h"
#include "store/selection.h"
#include "tests/render/render_fixture.h"

namespace orvex::testing {

// One side of a hand-built surface: its margin lines in order, or one corner dot for a
// point-shaped side.
struct Side {
    std::vector<const Handle *> lines;
    const Handle *dot = nullptr;
};

class SelectTest : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        acm = 0;
    }

    // End dot i at p.
    void MakeDot(int i, Vec3 p) { d[i] = NewEndDot(p); }

    // Line i from end dot `from` to end dot `to`, unselected, in the static layer.
    void MakeLine(int i, int from, int to) {
        l[i] = NewLinecurve().off;
        Linecurve{l[i]}.SetEndA(d[from]);
        Linecurve{l[i]}.SetEndB(d[to]);
        AddListEntry(d[from], l[i]);
        AddListEntry(d[to], l[i]);
        CompleteLC(l[i], 1);
        Linecurve{l[i]}.SetDisp(1);
    }

    // Surface i on its sides in order round it, unselected, in the static layer.
    void MakeSurface(int i, std::initializer_list<Side> sides) {
        s[i] = NewSurface().off;
        const Surface surface{s[i]};
        surface.SetSel(0);
        surface.SetDisp(1);
        int k = 0;
        for (const Side &side : sides) {
            surface.SetSideOfLines(k, side.dot == nullptr ? 1 : 0);
            surface.SetSideCount(k,
                                 static_cast<uint8_t>(side.dot == nullptr ? side.lines.size() : 1));
            ++k;
            if (side.dot != nullptr)
                AppendEntryToLast(s[i], *side.dot);
            for (const Handle *line : side.lines)
                AppendEntryToLast(s[i], *line);
        }
        for (int32_t e = 0; e < Surface{s[i]}.N(); ++e) {
            const uint32_t m = Surface{s[i]}.Margin(e);
            if (Record{m}.Tag() == kTagLinecurve)
                AddListEntry(m, s[i]);
        }
    }

    // A four-sided surface i of one line per side.
    void MakeQuad(int i, int l0, int l1, int l2, int l3) {
        MakeSurface(i, {{{&l[l0]}}, {{&l[l1]}}, {{&l[l2]}}, {{&l[l3]}}});
    }

    // Body i of the given surfaces, unselected, in the static layer.
    void MakeBody(int i, std::initializer_list<int> surfaces) {
        b[i] = NewBody().off;
        Body{b[i]}.SetSel(0);
        Body{b[i]}.SetDisp(1);
        for (const int k : surfaces) {
            AppendEntryToLast(b[i], s[k]);
            Surface{s[k]}.SetBody(b[i]);
        }
    }

    // The square d0 d1 d2 d3 of lines l0 ... l3 (l0 from d0 to d1, and on round), 1 m wide.
    void MakeSquare() {
        MakeDot(0, {0, 0, -50});
        MakeDot(1, {1000, 0, -50});
        MakeDot(2, {1000, 1000, -50});
        MakeDot(3, {0, 1000, -50});
        for (int i = 0; i < 4; ++i)
            MakeLine(i, i, (i + 1) % 4);
    }

    // A chain of n lines l0 ... l(n-1) through dots d0 ... dn.
    void MakeChain(int n) {
        for (int i = 0; i <= n; ++i)
            MakeDot(i, {100.0 * i, 50.0 * (i % 2), -30});
        for (int i = 0; i < n; ++i)
            MakeLine(i, i, i + 1);
    }

    // A separation: the end of line `line` at dot `at` gets a new dot of its own there.
    void Separate(int line, int at) {
        Handle fresh;
        fresh = NewEndDot(DotPoint(d[at]));
        const Dot shared{d[at]};
        for (int32_t j = 0; j < shared.N(); ++j)
            if (shared.Line(j) == l[line]) {
                RemoveListEntry(d[at], j);
                break;
            }
        if (Linecurve{l[line]}.EndA() == d[at])
            Linecurve{l[line]}.SetEndA(fresh);
        else
            Linecurve{l[line]}.SetEndB(fresh);
        AddListEntry(fresh, l[line]);
        Dot{fresh}.SetGroup(Linecurve{l[line]}.Group());
    }

    // Paints an object's identity and depth into one raster cell at pixel offsets (T, U).
    static void Paint(std::vector<int32_t> &identity, std::vector<double> &depth, int32_t T,
                      int32_t U, uint32_t object, double v) {
        const size_t cell = CellIndex(voxm + T, voym - U);
        ASSERT_NE(cell, kNoCell);
        identity[cell] = static_cast<int32_t>(object);
        depth[cell] = v;
    }

    Handle d[16], l[10], s[4], b[2];
};

// A group's members, sorted, duplicates kept.
inline std::vector<uint32_t> MembersOf(uint32_t g) {
    std::vector<uint32_t> members;
    for (int32_t i = 0; i < Group{g}.N(); ++i)
        members.push_back(Group{g}.Member(i));
    std::sort(members.begin(), members.end());
    return members;
}

inline std::vector<uint32_t> Sorted(std::initializer_list<uint32_t> offsets) {
    std::vector<uint32_t> v(offsets);
    std::sort(v.begin(), v.end());
    return v;
}

// The selection state of a dot, line, surface, body or group.
inline int StateOf(uint32_t r) {
    switch (Record{r}.Tag()) {
    case kTagDot:
        return Dot{r}.Sel();
    case kTagLinecurve:
        return Linecurve{r}.Sel();
    case kTagSurface:
        return Surface{r}.Sel();
    case kTagBody:
        return Body{r}.Sel();
    case kTagGroup:
        return Group{r}.Sel();
    default:
        return 100;
    }
}

// The states of a line's 15 setting dots, when they all agree; 100 when they do not.
inline int SettingDotsState(uint32_t line) {
    const int first = Dot{Linecurve{line}.SectionA()}.Sel();
    for (int i = 1; i < Linecurve::kOwnedDotLinks; ++i)
        if (i != 3 && Dot{Linecurve{line}.DotLink(i)}.Sel() != first)
            return 100;
    return first;
}

} // namespace orvex::testing
