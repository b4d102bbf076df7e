#include "shapes/symmetry.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "curves/linecurve.h"
#include "platform/cp1254.h"
#include "platform/platform.h"
#include "state/frame.h"
#include "state/redraw.h"
#include "store/arena.h"
#include "store/groups.h"
#include "store/records.h"
#include "store/selection.h"
#include "surfaces/body.h"

namespace orvex {

namespace {

// `pcslc` holds the source objects from slot 0 and the mirror of source i in slot kMirrors + i.
constexpr int32_t kMirrors = kMostMirrorSources;
constexpr int32_t kSlots = 2 * kMostMirrorSources + 1;

void Tell(const char *text, const char *caption) {
    platform().ShowMessage(cp(text), cp(caption), MessageButtons::Ok);
}

// The mirror plane: the point M on the drawing plane at the left edge of the drawing area, level
// with the view centre, and the plane's normal, the view's right axis.
struct Plane {
    Vec3 m, t;
    Vec3 Mirror(const Vec3 &p) const { return p - 2 * DotProduct(p - m, t) * t; }
};

// Pairs of a source record and its mirror, kept across shifts: the lines and dots of a body
// already mirrored for an earlier surface of it.
class Pairs {
  public:
    uint32_t Find(uint32_t source) const {
        for (size_t i = 0; i < sources_.size(); ++i)
            if (sources_[i] == source)
                return mirrors_[i];
        return 0;
    }
    void Add(uint32_t source, uint32_t mirror) {
        sources_.emplace_back() = source;
        mirrors_.emplace_back() = mirror;
    }

  private:
    std::deque<Handle> sources_, mirrors_;
};

struct Mirroring {
    Plane plane;
    // Set while the surfaces of one body are mirrored.
    Pairs *body = nullptr;
};

uint32_t EndOf(uint32_t line, bool endA) {
    return endA ? Linecurve{line}.EndA() : Linecurve{line}.EndB();
}

// The mirror of dot `dot` as an end of the mirror of `line` (a line mirrored or a margin line of
// a surface mirrored), if an earlier source object's mirror has it: the end of the mirror line
// at the same place.
uint32_t FoundMirrorDot(uint32_t dot, int32_t slot) {
    const auto endMatching = [dot](uint32_t source, uint32_t mirror) -> uint32_t {
        for (const bool endA : {true, false})
            if (EndOf(source, endA) == dot)
                return EndOf(mirror, endA);
        return 0;
    };
    for (int32_t j = 0; j < slot; ++j) {
        const uint32_t source = pcslc[j];
        const uint32_t mirror = pcslc[kMirrors + j];
        if (source == 0 || mirror == 0)
            continue;
        if (Record{source}.Tag() == kTagLinecurve) {
            if (const uint32_t found = endMatching(source, mirror); found != 0)
                return found;
        } else if (Record{source}.Tag() == kTagSurface) {
            for (int32_t k = 0; k < Surface{source}.N(); ++k) {
                const uint32_t line = Surface{source}.Margin(k);
                if (Record{line}.Tag() != kTagLinecurve)
                    continue;
                if (const uint32_t found = endMatching(line, Surface{mirror}.Margin(k)); found != 0)
                    return found;
            }
        }
    }
    return 0;
}

uint32_t MirrorDot(Mirroring &how, uint32_t dot, int32_t slot) {
    if (how.body != nullptr)
        if (const uint32_t found = how.body->Find(dot); found != 0)
            return found;
    uint32_t mirror = Dot{dot}.N() >= 2 ? FoundMirrorDot(dot, slot) : 0;
    if (mirror == 0) {
        const Dot d = NewDot(kKindEndPoint, 0, 0, 0);
        d.SetDisp(-1);
        mirror = d.off;
    }
    if (how.body != nullptr)
        how.body->Add(dot, mirror);
    return mirror;
}

// A new line, the mirror of `source`, with its end-points found or made and its setting dots
// at the mirrors of the source's. Slope continuity is not mirrored.
uint32_t MirrorLine(Mirroring &how, uint32_t source, int32_t slot) {
    Handle from, line, end;
    from = source;
    line = NewLinecurve().off;
    {
        const Linecurve s{from};
        const Linecurve m{line};
        m.SetMode(s.Mode());
        m.SetGreenParam(s.GreenParam());
        for (int i = 0; i < Linecurve::kSideStateCount; ++i) {
            m.SetSideState(i, s.SideState(i));
            m.SetSideGreen(i, s.SideGreen(i));
        }
        m.SetColourRed(s.ColourRed());
        m.SetColourBlue(s.ColourBlue());
        m.SetColourGreen(s.ColourGreen());
    }
    for (const bool endA : {true, false}) {
        end = MirrorDot(how, EndOf(from, endA), slot);
        if (endA)
            Linecurve{line}.SetEndA(end);
        else
            Linecurve{line}.SetEndB(end);
        AddListEntry(end, line);
    }
    CompleteLC(line, 1);
    for (int i = 0; i < Linecurve::kOwnedDotLinks; ++i)
        SetDotPoint(Linecurve{line}.DotLink(i),
                    how.plane.Mirror(DotPoint(Linecurve{from}.DotLink(i))));
    if (how.body != nullptr)
        how.body->Add(from, line);
    return line;
}

// Every line of `drop`'s list moves to `keep`, and `drop` goes.
void JoinDots(uint32_t keep, uint32_t drop) {
    Handle k, d, line;
    k = keep;
    d = drop;
    while (Dot{d}.N() > 0) {
        line = Dot{d}.Line(0);
        const Linecurve l{line};
        if (l.EndA() == d)
            l.SetEndA(k);
        if (l.EndB() == d)
            l.SetEndB(k);
        RemoveListEntry(d, 0);
        AddListEntry(k, line);
    }
    RemoveRecord(d);
}

// Where two margin lines of the source surface meet, their mirrors meet at one dot.
void JoinCorners(uint32_t source, uint32_t mirror) {
    Handle s, m;
    s = source;
    m = mirror;
    const int32_t n = Surface{s}.N();
    for (int32_t j = 0; j < n; ++j)
        for (int32_t k = j + 1; k < n; ++k)
            for (const bool endJ : {true, false})
                for (const bool endK : {true, false}) {
                    const uint32_t lj = Surface{s}.Margin(j);
                    const uint32_t lk = Surface{s}.Margin(k);
                    if (Record{lj}.Tag() != kTagLinecurve || Record{lk}.Tag() != kTagLinecurve ||
                        EndOf(lj, endJ) != EndOf(lk, endK))
                        continue;
                    const uint32_t dj = EndOf(Surface{m}.Margin(j), endJ);
                    const uint32_t dk = EndOf(Surface{m}.Margin(k), endK);
                    if (dj != dk)
                        JoinDots(std::min(dj, dk), std::max(dj, dk));
                }
}

// The mirror of the corner dot a point-shaped side names: the end of a neighbouring mirror line
// at that corner.
uint32_t MirrorCorner(Mirroring &how, uint32_t source, uint32_t mirror, uint32_t dot) {
    const Surface s{source};
    for (int32_t k = 0; k < s.N(); ++k) {
        const uint32_t line = s.Margin(k);
        if (Record{line}.Tag() != kTagLinecurve)
            continue;
        for (const bool endA : {true, false})
            if (EndOf(line, endA) == dot)
                return EndOf(Surface{mirror}.Margin(k), endA);
    }
    const Dot d = NewDot(kKindEndPoint, 0, 0, 0);
    d.SetDisp(-1);
    SetDotPoint(d.off, how.plane.Mirror(DotPoint(dot)));
    return d.off;
}

uint32_t MirrorSurface(Mirroring &how, uint32_t source, int32_t slot) {
    Handle from, surface, line;
    from = source;
    surface = NewSurface().off;
    {
        const Surface s{from};
        const Surface m{surface};
        m.SetSel(0);
        for (int i = 0; i < Surface::kSideOfLinesCount; ++i) {
            m.SetSideOfLines(i, s.SideOfLines(i));
            m.SetSideCount(i, s.SideCount(i));
        }
        m.SetColourRed(s.ColourRed());
        m.SetColourGreen(s.ColourGreen());
        m.SetColourBlue(s.ColourBlue());
        m.SetColourType(s.ColourType());
        m.SetType(s.Type());
    }
    for (int32_t k = 0; k < Surface{from}.N(); ++k) {
        const uint32_t margin = Surface{from}.Margin(k);
        if (Record{margin}.Tag() != kTagLinecurve) {
            // The mirror of the corner, once the corners are joined.
            AddListEntry(surface, 0);
            continue;
        }
        line = how.body != nullptr ? how.body->Find(margin) : 0;
        if (line == 0)
            line = MirrorLine(how, margin, slot);
        AddListEntry(surface, line);
        AddListEntry(line, surface);
    }
    JoinCorners(from, surface);
    for (int32_t k = 0; k < Surface{from}.N(); ++k) {
        const uint32_t margin = Surface{from}.Margin(k);
        if (Record{margin}.Tag() == kTagDot) {
            const uint32_t corner = MirrorCorner(how, from, surface, margin);
            Surface{surface}.SetEntry(k, corner);
        }
    }
    return surface;
}

// The mirrors of the body's surfaces, sharing their lines and dots as the surfaces do, closed
// into a body.
uint32_t MirrorBody(Mirroring &how, uint32_t source, int32_t slot) {
    Handle from;
    from = source;
    Pairs pairs;
    how.body = &pairs;
    std::deque<Handle> surfaces;
    for (int32_t k = 0; k < Body{from}.N(); ++k)
        surfaces.emplace_back() = MirrorSurface(how, Body{from}.Surface(k), slot);
    how.body = nullptr;
    std::vector<uint32_t> offsets;
    for (const Handle &s : surfaces)
        offsets.push_back(s);
    return MakeBody(offsets);
}

// The selected objects that are mirrored as themselves, in arena order; false when there are
// too many of them.
bool Collect(int32_t &n) {
    n = 0;
    bool fits = true;
    WalkRecords([&](uint32_t off) {
        if (!fits)
            return;
        bool taken = false;
        switch (Record{off}.Tag()) {
        case kTagLinecurve: {
            const Linecurve l{off};
            taken = l.Sel() > 0 && !(l.Sel() == 2 && l.N() > 0);
            break;
        }
        case kTagSurface: {
            const Surface s{off};
            taken = s.Sel() > 0 && !(s.Sel() == 2 && s.Body() != 0);
            break;
        }
        case kTagBody: {
            const Body b{off};
            taken = b.Sel() > 0 && !(b.Sel() == 2 && b.N() > 0);
            break;
        }
        default:
            break;
        }
        if (!taken)
            return;
        if (n + 1 == kMostMirrorSources) {
            fits = false;
            return;
        }
        pcslc[n++] = off;
    });
    return fits;
}

void ClearSlots() {
    for (int32_t i = 0; i < kSlots; ++i)
        pcslc[i] = 0;
}

} // namespace

void CreateSym() {
    ClearSlots();
    int32_t n = 0;
    if (!Collect(n)) {
        ClearSlots();
        Tell("Çok fazla seçili nesne var!", "ORVEX - HATA");
        return;
    }
    const Vec3 t{xt, yt, zt};
    const Vec3 m = Vec3{xs, ys, zs} + static_cast<double>(mint) * t;
    const bool made = WithRollback([&] {
        UnselectAll();
        if (n == 0)
            return;
        Mirroring how{{m, t}};
        for (int32_t i = 0; i < n; ++i) {
            switch (Record{pcslc[i]}.Tag()) {
            case kTagLinecurve:
                pcslc[kMirrors + i] = MirrorLine(how, pcslc[i], i);
                break;
            case kTagSurface:
                pcslc[kMirrors + i] = MirrorSurface(how, pcslc[i], i);
                break;
            default:
                pcslc[kMirrors + i] = MirrorBody(how, pcslc[i], i);
                break;
            }
        }
        CCG();
        UnselectAll();
    });
    ClearSlots();
    if (!made)
        return;
    if (n == 0) {
        Tell("Seçili nesne yok.", "ORVEX - UYARI");
        return;
    }
    xs = m.x;
    ys = m.y;
    zs = m.z;
    ComputeViewOrigin();
    dv1 = dv2 = 1;
}

} // namespace orvex
