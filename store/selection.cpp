/*
 * Turns a click into state and display bytes on the records, and provides the walks that spread
 * such bytes from a whole down to its parts. PCOS resolves the click to one record from the
 * rasters and passes it to the select function of that record's kind, which may hand it on to the
 * body or group it belongs to. The body, surface and line functions read the old state, clear in
 * mono mode, mark the surrounding wholes as partly selected, and only then write the object
 * itself. Clearing erases the state that tells a first click from a second, and marking a whole
 * overwrites its parts, so this order must stay.
 */
#include "store/selection.h"

#include "state/elements.h"
#include "state/frame.h"
#include "state/modes.h"
#include "state/raster.h"
#include "store/arena.h"
#include "store/pick.h"
#include "store/records.h"

namespace orvex {

// A flag and not a count: adding a second object in multi mode leaves it at 1, while SelectAll
// writes 5.
int32_t nso = 0;

namespace {

// Lines are thin: a click finds one this many pixels away.
constexpr int32_t kLineTolerance = 2;

// One switch serves every view type that has these three setters. The value is narrowed to the
// field's type, so states and display bytes must fit in int8_t; an unknown field writes nothing.
template <typename View> void WriteFieldOf(const View &x, int32_t field, int32_t value) {
    switch (field) {
    case kFieldState:
        x.SetSel(static_cast<int8_t>(value));
        break;
    case kFieldDisplay:
        x.SetDisp(static_cast<int8_t>(value));
        break;
    case kFieldGroup:
        x.SetGroup(static_cast<uint32_t>(value));
        break;
    default:
        break;
    }
}

// Writes one field of a dot, line, surface or body; a missing link (0) writes nothing.
void WriteField(uint32_t r, int32_t field, int32_t value) {
    if (r == 0)
        return;
    switch (Record{r}.Tag()) {
    case kTagDot:
        WriteFieldOf(Dot{r}, field, value);
        break;
    case kTagLinecurve:
        WriteFieldOf(Linecurve{r}, field, value);
        break;
    case kTagSurface:
        WriteFieldOf(Surface{r}, field, value);
        break;
    case kTagBody:
        WriteFieldOf(Body{r}, field, value);
        break;
    default:
        break;
    }
}

// The walk of a whole's parts, by the whole's type.
void WalkParts(uint32_t whole, int32_t field, int32_t value) {
    switch (Record{whole}.Tag()) {
    case kTagGroup:
        gpsom(whole, field, value);
        break;
    case kTagBody:
        bdsom(whole, field, value);
        break;
    case kTagSurface:
        sfsom(whole, field, value);
        break;
    default:
        break;
    }
}

// The part walks never write the record they start from, so the whole's own state needs this
// separate write.
void SetStateOfWhole(uint32_t whole, int8_t state) {
    switch (Record{whole}.Tag()) {
    case kTagGroup:
        Group{whole}.SetSel(state);
        break;
    case kTagBody:
        Body{whole}.SetSel(state);
        break;
    case kTagSurface:
        Surface{whole}.SetSel(state);
        break;
    default:
        break;
    }
}

// Marks a group, body or surface as partly selected. Mono: every part -1 and shown in the
// dynamic layer. Multi: parts selected by themselves keep their state.
void MarkPartly(uint32_t whole, int32_t mode) {
    if (whole == 0)
        return;
    if (mode == kSelectMono) {
        // This also overwrites parts at state 1, which loses nothing because the callers have
        // already run UnselectAll in mono mode.
        WalkParts(whole, kFieldState, -1);
        WalkParts(whole, kFieldDisplay, 2);
    } else {
        switch (Record{whole}.Tag()) {
        case kTagGroup:
            UUG(whole);
            break;
        case kTagBody:
            UUB(whole);
            break;
        case kTagSurface:
            UUS(whole);
            break;
        default:
            break;
        }
    }
    // Written whatever the old state was: a group at 1 drops to -1 as soon as one of its parts is
    // picked on its own.
    SetStateOfWhole(whole, -1);
}

bool IsLine(uint32_t r) { return r != 0 && Record{r}.Tag() == kTagLinecurve; }

// The object under the click at (T, U): the nearest of the four rasters at the exact cell,
// then any line within two pixels.
uint32_t PickObject(int32_t T, int32_t U) {
    // U grows upward while raster rows grow downward, hence the minus: with voym 300 and U 20 the
    // row is 280.
    uint32_t candidate = NearestObjectAt(CellIndex(voxm + T, voym - U));
    // Both loops end at the first line, so an exact hit on a line skips the search. Otherwise scan
    // order decides, not distance: columns from left to right, each from top to bottom, 25 cells
    // at most. A line at dc -2 therefore wins over one at dc 1.
    for (int32_t dc = -kLineTolerance; dc <= kLineTolerance && !IsLine(candidate); ++dc) {
        for (int32_t dr = -kLineTolerance; dr <= kLineTolerance && !IsLine(candidate); ++dr) {
            const int32_t t = T + dc;
            const int32_t u = U - dr;
            if (t < minT || t > maxT || u < minU || u > maxU)
                continue;
            const size_t near = CellIndex(voxm + t, voym - u);
            // kNoCell is no valid subscript, so it must be caught before the two rasters are read.
            if (near == kNoCell)
                continue;
            // The static layer's object is the one looked at where both hold one.
            uint32_t found = RecordOfIdentity(dvoo[near]);
            // A line in the dynamic raster is passed over when the static raster holds, say, a
            // surface in the same cell.
            if (const uint32_t s = RecordOfIdentity(svoo[near]); s != 0)
                found = s;
            if (IsLine(found))
                candidate = found;
        }
    }
    // With no line nearby this is still the object from the exact cell, or 0.
    return candidate;
}

} // namespace

// Writes the owned dots first and then, for the state only, looks at both ends again. An end that
// also belongs to another line at 1 or 2 is put back to 2, so lowering this line to -1 does not
// take the dot away from its selected neighbour.
void lcsom(uint32_t line, int32_t field, int32_t value) {
    if (field == kFieldDisplay || line == 0)
        return;
    const Linecurve l{line};
    for (int i = 0; i < Linecurve::kOwnedDotLinks; ++i)
        WriteField(l.DotLink(i), field, value);
    if (field != kFieldState)
        return;
    for (const uint32_t end : {l.EndA(), l.EndB()}) {
        if (end == 0)
            continue;
        const Dot d{end};
        for (int32_t j = 0; j < d.N(); ++j) {
            const uint32_t other = d.Line(j);
            // The line itself is left out, since its own positive state would otherwise count as a
            // selected neighbour.
            if (other != line && Linecurve{other}.Sel() > 0) {
                d.SetSel(2);
                break;
            }
        }
    }
}

void sfsom(uint32_t surface, int32_t field, int32_t value) {
    if (surface == 0)
        return;
    const Surface s{surface};
    for (int32_t i = 0; i < s.N(); ++i) {
        const uint32_t e = s.Margin(i);
        switch (Record{e}.Tag()) {
        case kTagDot:
            // Dots keep their display byte here for the same reason as in lcsom: the walks carry
            // only state and group link to them.
            if (field != kFieldDisplay)
                WriteField(e, field, value);
            break;
        case kTagLinecurve:
            WriteField(e, field, value);
            lcsom(e, field, value);
            break;
        default:
            break;
        }
    }
}

// Each surface is written before its margin, because sfsom leaves the surface record itself alone.
// A link of 0 passes harmlessly through both calls.
void bdsom(uint32_t body, int32_t field, int32_t value) {
    if (body == 0)
        return;
    const Body b{body};
    for (int32_t i = 0; i < b.N(); ++i) {
        WriteField(b.Surface(i), field, value);
        sfsom(b.Surface(i), field, value);
    }
}

void gpsom(uint32_t group, int32_t field, int32_t value) {
    if (group == 0)
        return;
    const Group g{group};
    for (int32_t i = 0; i < g.N(); ++i) {
        const uint32_t m = g.Member(i);
        // Writes the member's own byte; the switch below then only has to descend into kinds that
        // have parts.
        WriteField(m, field, value);
        switch (Record{m}.Tag()) {
        case kTagLinecurve:
            lcsom(m, field, value);
            break;
        case kTagSurface:
            sfsom(m, field, value);
            break;
        case kTagBody:
            bdsom(m, field, value);
            break;
        default:
            break;
        }
    }
}

// A member at 1 is skipped together with everything below it. Display bytes are not touched, nor
// are members that are dots.
void UUG(uint32_t group) {
    if (group == 0)
        return;
    const Group g{group};
    for (int32_t i = 0; i < g.N(); ++i) {
        const uint32_t m = g.Member(i);
        switch (Record{m}.Tag()) {
        case kTagLinecurve:
            if (Linecurve{m}.Sel() != 1) {
                // The line's state must change before lcsom runs. Take two lines at 2 that share
                // an end: the first goes to -1 and its walk leaves the dot at 2, as the second is
                // still selected; then the second goes to -1, finds no selected neighbour, and the
                // dot settles at -1.
                Linecurve{m}.SetSel(-1);
                lcsom(m, kFieldState, -1);
            }
            break;
        case kTagSurface:
            if (Surface{m}.Sel() != 1) {
                Surface{m}.SetSel(-1);
                UUS(m);
            }
            break;
        case kTagBody:
            if (Body{m}.Sel() != 1) {
                Body{m}.SetSel(-1);
                UUB(m);
            }
            break;
        default:
            break;
        }
    }
}

void UUB(uint32_t body) {
    if (body == 0)
        return;
    const Body b{body};
    for (int32_t i = 0; i < b.N(); ++i) {
        const Surface s{b.Surface(i)};
        if (s.Sel() != 1) {
            s.SetSel(-1);
            UUS(s.off);
        }
    }
}

void UUS(uint32_t surface) {
    if (surface == 0)
        return;
    const Surface s{surface};
    for (int32_t i = 0; i < s.N(); ++i) {
        const uint32_t e = s.Margin(i);
        // A margin entry can be a corner dot, so the tag is tested before the record is read as a
        // line.
        if (Record{e}.Tag() == kTagLinecurve && Linecurve{e}.Sel() != 1) {
            Linecurve{e}.SetSel(-1);
            lcsom(e, kFieldState, -1);
        }
    }
}

void SelectG(uint32_t group, int32_t mode) {
    if (group == 0 || Record{group}.Tag() != kTagGroup)
        return;
    WithRollback([&] {
        if (mode == kSelectMono)
            UnselectAll();
        // Parts get 2 and not 1, so that a later multi mode click inside the group can lower them
        // to -1; UUG would pass over a 1.
        gpsom(group, kFieldState, 2);
        gpsom(group, kFieldDisplay, 2);
        Group{group}.SetSel(1);
        nso = 1;
    });
}

void SelectB(uint32_t body, int32_t mode) {
    if (body == 0 || Record{body}.Tag() != kTagBody)
        return;
    WithRollback([&] {
        const Body b{body};
        const uint32_t g = b.Group();
        // Only 0 counts as a first click. A body at -1, in a partly selected group, is selected on
        // its own at once, just like one at 2.
        if (b.Sel() == 0) {
            if (g != 0) {
                // SelectG does its own clearing and sets nso, so nothing is left to do here; the
                // return leaves only the lambda.
                SelectG(g, mode);
                return;
            }
            if (mode == kSelectMono)
                UnselectAll();
        } else {
            if (mode == kSelectMono)
                UnselectAll();
            MarkPartly(g, mode);
        }
        // The body's own display byte stays: its surfaces show it.
        b.SetSel(1);
        bdsom(body, kFieldState, 2);
        bdsom(body, kFieldDisplay, 2);
        nso = 1;
    });
}

void SelectS(uint32_t surface, int32_t mode) {
    if (surface == 0 || Record{surface}.Tag() != kTagSurface)
        return;
    WithRollback([&] {
        const Surface s{surface};
        const uint32_t g = s.Group();
        const uint32_t b = s.Body();
        if (s.Sel() == 0) {
            // The first click selects the whole the surface belongs to.
            if (g != 0) {
                SelectG(g, mode);
                return;
            }
            if (b != 0) {
                SelectB(b, mode);
                return;
            }
            if (mode == kSelectMono)
                UnselectAll();
        } else {
            if (mode == kSelectMono)
                UnselectAll();
            MarkPartly(g, mode);
            // Needed besides the group's marking: in multi mode UUG leaves a body at 1 as it is,
            // and this call brings it to -1.
            MarkPartly(b, mode);
        }
        s.SetSel(1);
        s.SetDisp(2);
        sfsom(surface, kFieldState, 2);
        sfsom(surface, kFieldDisplay, 2);
        nso = 1;
    });
}

void SelectLC(uint32_t line, int32_t mode) {
    if (line == 0 || Record{line}.Tag() != kTagLinecurve)
        return;
    WithRollback([&] {
        const Linecurve l{line};
        const uint32_t g = l.Group();
        // A positive count means the line bounds at least one surface; its old state is then not
        // consulted.
        if (l.N() > 0) {
            // A margin line is selected on its own at once; its surfaces, their bodies and
            // their group become partly selected.
            if (mode == kSelectMono)
                UnselectAll();
            MarkPartly(g, mode);
            // Two surfaces of one body mark that body twice, which does no harm because the marks
            // come out the same.
            for (int32_t i = 0; i < l.N(); ++i) {
                const Surface s{l.Surface(i)};
                MarkPartly(s.Body(), mode);
                MarkPartly(s.off, mode);
            }
            // Has to follow the loop, whose walks over the margins include this line and would
            // leave it at -1 in mono mode.
            l.SetSel(1);
            lcsom(line, kFieldState, 2);
            l.SetDisp(2);
        } else {
            if (l.Sel() == 0) {
                // With nso at 0 there is nothing to clear, which spares a pass over all records.
                if (mode == kSelectMono && nso != 0)
                    UnselectAll();
                // The first click selects the whole group.
                if (g != 0) {
                    SelectG(g, mode);
                    return;
                }
            } else {
                if (mode == kSelectMono)
                    UnselectAll();
                MarkPartly(g, mode);
            }
            l.SetSel(1);
            l.SetDisp(2);
            lcsom(line, kFieldState, 2);
        }
        nso = 1;
    });
}

namespace {

// Lines, surfaces and bodies: the selection state, and the layer of one that is drawn at all.
void SetDrawnSelection(uint32_t r, int8_t state, int8_t layer) {
    const Linecurve l{r}; // the three types keep both bytes at the same places
    static_assert(Linecurve::kSel == Surface::kSel && Surface::kSel == Body::kSel);
    static_assert(Linecurve::kDisp == Surface::kDisp && Surface::kDisp == Body::kDisp);
    l.SetSel(state);
    // A display byte of 0 stays 0, so changing the selection never makes an undrawn object appear.
    if (l.Disp() != 0)
        l.SetDisp(layer);
}

} // namespace

void UnselectAll() {
    WithRollback([] {
        // Lines entered onto object points need the end-point markers to aim at.
        const bool keepEndMarkers = af == kCmdLine && acm == kClickObjectPoint;
        // Visits the records directly instead of following links, so 2 and -1 are cleared along
        // with 1, whichever whole they came from.
        WalkRecords([&](uint32_t r) {
            switch (Record{r}.Tag()) {
            case kTagDot: {
                const Dot d{r};
                d.SetSel(0);
                // A nonzero byte becomes -1 and not 0, which keeps these dots distinct from those
                // whose byte was 0 all along.
                if (d.Disp() != 0 && !(keepEndMarkers && d.Kind() == kKindEndPoint))
                    d.SetDisp(-1);
                break;
            }
            case kTagLinecurve:
            case kTagSurface:
            case kTagBody:
                SetDrawnSelection(r, 0, 1);
                break;
            case kTagGroup:
                Group{r}.SetSel(0);
                break;
            case kTagText:
                Text{r}.SetSel(0);
                break;
            default:
                break;
            }
        });
        nso = 0;
    });
}

void SelectAll() {
    WithRollback([] {
        WalkRecords([](uint32_t r) {
            switch (Record{r}.Tag()) {
            case kTagDot:
                Dot{r}.SetSel(2);
                if (Dot{r}.Disp() != 0)
                    Dot{r}.SetDisp(-1);
                break;
            case kTagLinecurve:
            case kTagSurface:
            case kTagBody:
                // Parts get 1 here, not the 2 that SelectG gives them, so the multi mode marking
                // walks later treat each as selected by itself.
                SetDrawnSelection(r, 1, 2);
                break;
            case kTagGroup:
                Group{r}.SetSel(1);
                break;
            case kTagText:
                Text{r}.SetSel(1);
                break;
            default:
                break;
            }
        });
        nso = 5;
    });
}

int32_t PCOS(int32_t T, int32_t U) {
    int32_t selectionChanged = 0;
    WithRollback([&] {
        const uint32_t picked = PickObject(T, U);
        if (picked == 0) {
            // A click on empty space clears the selection.
            if (nso != 0) {
                // Reached before the active function is checked, so a click on nothing clears the
                // selection whichever function is active.
                UnselectAll();
                selectionChanged = 1;
            }
            return;
        }
        if (af != kCmdMonoSelection && af != kCmdMultiSelection && af != kCmdSurfaceSelection)
            return;
        // Surface selection shares multi mode, so its clicks add to what is already selected.
        const int32_t mode = af == kCmdMonoSelection ? kSelectMono : kSelectMulti;
        switch (Record{picked}.Tag()) {
        case kTagLinecurve:
            SelectLC(picked, mode);
            break;
        // Bodies and their groups are reached through their surfaces.
        case kTagSurface:
            SelectS(picked, mode);
            break;
        case kTagText:
            if (mode == kSelectMono)
                UnselectAll();
            pt1 = picked;
            Text{picked}.SetSel(1);
            nso = 1;
            break;
        default:
            return; // a point marker
        }
        // Set without comparing states: clicking an object that is already selected also returns
        // 1. The early returns above skip it.
        selectionChanged = 1;
    });
    return selectionChanged;
}

} // namespace orvex
