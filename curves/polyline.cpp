#include "curves/polyline.h"

#include <optional>

#include "curves/linecurve.h"
#include "platform/cp1254.h"
#include "platform/platform.h"
#include "state/elements.h"
#include "state/frame.h"
#include "state/modes.h"
#include "state/redraw.h"
#include "store/arena.h"
#include "store/delete.h"
#include "store/groups.h"
#include "store/header.h"
#include "store/pick.h"
#include "store/records.h"
#include "store/selection.h"

namespace orvex {

namespace {

// Lists of a dot hold at most this many lines.
constexpr int32_t kMostLinesAtDot = 127;

uint32_t NewEndPoint(Vec3 p) {
    const Dot d = NewDot(kKindEndPoint, p.x, p.y, p.z);
    d.SetDisp(2);
    return d.off;
}

// The object a dot already serves, as a group lists it: the first of its lines other than
// `except`, or that line's first surface, or that surface's body. 0 when it serves none.
uint32_t ServedObject(uint32_t dot, uint32_t except) {
    const Dot d{dot};
    for (int32_t i = 0; i < d.N(); ++i) {
        const Linecurve l{d.Line(i)};
        if (l.off == except)
            continue;
        if (l.N() == 0)
            return l.off;
        const Surface s{l.Surface(0)};
        return s.Body() != 0 ? s.Body() : s.off;
    }
    return 0;
}

// What stands for a line of the chain in a group: the line itself, or, once a surface has been
// formed on it, that surface or its body (a margin line is no member of a group).
uint32_t MemberFor(uint32_t line) {
    const Linecurve l{line};
    if (l.N() == 0)
        return line;
    const Surface s{l.Surface(0)};
    return s.Body() != 0 ? s.Body() : s.off;
}

uint32_t GroupOf(uint32_t member) {
    switch (Record{member}.Tag()) {
    case kTagSurface:
        return Surface{member}.Group();
    case kTagBody:
        return Body{member}.Group();
    default:
        return Linecurve{member}.Group();
    }
}

// A line of the chain arrives selected, its dots with it, in the dynamic layer.
void SelectNewLine(uint32_t line) {
    Linecurve{line}.SetSel(1);
    lcsom(line, kFieldState, 2);
    Linecurve{line}.SetDisp(2);
}

// A line of a chain is straight once its end is fixed: its section ends at the thirds.
void StraightenSections(uint32_t line) {
    const Linecurve l{line};
    const Vec3 a = DotPoint(l.EndA());
    const Vec3 chord = DotPoint(l.EndB()) - a;
    SetDotPoint(l.SectionA(), a + chord / 3);
    SetDotPoint(l.SectionB(), a + 2 * chord / 3);
    CompleteLC(line, 2);
}

// Adds an object to the chain's bunch. A chain of one line has no group yet (a group has two
// members at least); the object and that line make it.
void AddToChain(uint32_t chainLine, uint32_t object) {
    Handle added;
    added = object;
    if (ppg == 0) {
        ppg = NewGroup().off;
        AddToG(ppg, chainLine);
    }
    AddToG(ppg, added);
}

// The caught dot joins the chain to what it serves: an object of no group joins the chain's
// group; the chain's group goes into another group the dot belongs to.
void JoinCaught(uint32_t dot, uint32_t chainLine) {
    Handle g;
    g = Dot{dot}.Group();
    if (g == 0) {
        if (const uint32_t served = ServedObject(dot, chainLine); served != 0)
            AddToChain(chainLine, served);
        return;
    }
    if (g == ppg)
        return;
    AddToG(g, ppg != 0 ? static_cast<uint32_t>(ppg) : chainLine);
    ppg = g;
}

// A caught dot must be an end-point with room in its line list, and neither end of the rubber
// band: its start would make a line from a point to itself, and its moving end is no point.
bool Catchable(uint32_t dot, int32_t linesToAdd) {
    const Dot d{dot};
    if (d.Tag() != kTagDot || d.Kind() != kKindEndPoint || d.N() + linesToAdd > kMostLinesAtDot)
        return false;
    return ppl == 0 || (Linecurve{ppl}.EndA() != dot && Linecurve{ppl}.EndB() != dot);
}

void StartChain(const ClickedPoint &p) {
    Handle line, start, end;
    line = NewLinecurve().off;
    end = NewEndPoint(p.at);
    start = p.dot != 0 ? p.dot : NewEndPoint(p.at);
    Linecurve{line}.SetEndA(start);
    Linecurve{line}.SetEndB(end);
    AddListEntry(start, line);
    AddListEntry(end, line);
    CompleteLC(line, 1);
    ppl = line;
    ppg = 0;
    if (const uint32_t g = Dot{start}.Group(); g != 0) {
        ppg = g;
        AddToG(ppg, line);
    } else if (const uint32_t served = ServedObject(start, line); served != 0) {
        AddToChain(line, served);
    }
    SelectNewLine(line);
}

void ContinueChain(const ClickedPoint &p) {
    Handle band, line, end;
    band = ppl;
    // The functions used since the last click may have regrouped the design (a partition, an
    // integration or a separation, a surface formed on the rubber band): the chain's group is
    // the one its rubber band, or the surface on it, is in now.
    Handle member;
    member = MemberFor(band);
    ppg = GroupOf(member);
    line = NewLinecurve().off;
    end = NewEndPoint(p.at);
    if (p.dot != 0) {
        // The rubber band ends on the caught dot; its own moving end goes.
        Handle caught, moving;
        caught = p.dot;
        moving = Linecurve{band}.EndB();
        Linecurve{band}.SetEndB(caught);
        RemoveRecord(moving);
        AddListEntry(caught, band);
        JoinCaught(caught, band);
    } else {
        SetDotPoint(Linecurve{band}.EndB(), p.at);
    }
    StraightenSections(band);
    Handle joint;
    joint = Linecurve{band}.EndB();
    Linecurve{line}.SetEndA(joint);
    Linecurve{line}.SetEndB(end);
    AddListEntry(joint, line);
    AddListEntry(end, line);
    CompleteLC(line, 1);
    // Only the last fixed point keeps its marker, unless every end-point is shown for catching.
    if (p.dot == 0)
        Dot{Linecurve{band}.EndA()}.SetDisp(-1);
    SelectNewLine(line);
    AddToChain(member, line);
    ppl = line;
}

void SetDisplay(uint32_t dot, int8_t display) {
    if (dot != 0)
        Dot{dot}.SetDisp(display);
}

} // namespace

void PCPL(int32_t x, int32_t y, Vec3 typed) {
    const std::optional<ClickedPoint> clicked = ClickToWorld(acm, x, y, typed);
    if (!clicked)
        return;
    // A caught dot gets the new line, and at a later click the rubber band as well.
    if (clicked->dot != 0 && !Catchable(clicked->dot, ppl == 0 ? 1 : 2)) {
        platform().Beep();
        return;
    }
    const bool entered = WithRollback([&] {
        if (pw == pf)
            SaveViewInHeader();
        if (ppl == 0)
            StartChain(*clicked);
        else
            ContinueChain(*clicked);
    });
    if (entered) {
        nso += 1;
        dv2 = 1;
    }
}

void PLmove(int32_t x, int32_t y) {
    if (ppl == 0)
        return;
    WithRollback([&] {
        const Linecurve band{ppl};
        band.SetArcLength(0);
        SetDotPoint(band.EndB(), ViewToWorld({(x - voxd) * mmpsd, (voyd - y) * mmpsd, 0}));
        StraightenSections(ppl);
    });
}

void EndPL() {
    if (ppl != 0) {
        // The rubber band goes as a deleted line would: its start stays with the line before
        // it, or goes too when the chain had no other line.
        WithRollback([] {
            pdellc = ppl;
            DeleteLC();
        });
        dv1 = 1;
    }
    ppl = 0u;
    ppg = 0u;
}

void PressPL(int32_t x, int32_t y, Vec3 typed) {
    if (pw > kPolylineWarning) {
        platform().ShowMessage(cp("90k geçildi"), cp("kontrol"), MessageButtons::Ok);
        // The open chain stays as it is, its rubber band ending at the pointer.
        ppl = 0u;
        ppg = 0u;
        EndPL();
    }
    if (nso > 0 && ppl == 0) {
        UnselectAll();
        dv1 = 1;
    }
    PCPL(x, y, typed);
    dv2 = 1;
}

void ShowPL(bool withEnds) {
    if (ppl == 0)
        return;
    WithRollback([withEnds] {
        const Linecurve band{ppl};
        band.SetDisp(2);
        if (withEnds) {
            SetDisplay(band.EndA(), 2);
            SetDisplay(band.EndB(), 2);
        }
    });
}

void HidePL() {
    if (ppl == 0)
        return;
    WithRollback([] { Linecurve{ppl}.SetDisp(0); });
}

void HidePLOutside() {
    if (ppl == 0)
        return;
    WithRollback([] {
        const Linecurve band{ppl};
        band.SetDisp(0);
        SetDisplay(band.EndB(), 0);
        if (acm != kClickObjectPoint)
            SetDisplay(band.EndA(), 0);
    });
}

bool PLShown() { return ppl != 0 && Linecurve{ppl}.Disp() == 2; }

} // namespace orvex
