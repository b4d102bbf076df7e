#include "surfaces/partition.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "curves/linecurve.h"
#include "curves/partition.h"
#include "platform/cp1254.h"
#include "platform/platform.h"
#include "state/frame.h"
#include "state/raster.h"
#include "state/vec3.h"
#include "store/arena.h"
#include "store/delete.h"
#include "store/groups.h"
#include "store/pick.h"
#include "store/records.h"
#include "store/selection.h"
#include "surfaces/formation.h"

namespace orvex {

int32_t steps = 0;

namespace {

// The new side, and the first line of the first half, kept across the corner dialog.
Handle newSide, startLine;

// Stand-ins for the points of clicked lines before the lines are split: no record starts
// below floc.
constexpr uint32_t kFirstSplitPoint = 1;
constexpr uint32_t kSecondSplitPoint = 2;

// A half with this many lines, the new side included, is more than surface formation takes.
constexpr size_t kMostHalfLines = kWayListSize - 1;

// Margin dots closer to one straight line than this share of their spread enclose nothing.
constexpr double kFlatness = 1e-6;

bool Is(uint32_t off, uint8_t tag) { return off >= pf && off < pw && Record{off}.Tag() == tag; }

void Warn(const char *text) {
    platform().ShowMessage(cp(text), cp("orvex - uyarı"), MessageButtons::Ok);
}

bool HasEnd(uint32_t line, uint32_t dot) {
    return Linecurve{line}.EndA() == dot || Linecurve{line}.EndB() == dot;
}

// The end dot two lines have in common: end A of the first if the second has it, else end B.
uint32_t CommonEnd(uint32_t x, uint32_t y) {
    const uint32_t a = Linecurve{x}.EndA();
    return HasEnd(y, a) ? a : Linecurve{x}.EndB();
}

// The display bytes the dots of the chosen surface's margin lines had before it was chosen,
// in margin order: a dot shared by two lines comes twice. Choosing shows the end dots and
// selects the rest; giving the choice up puts the bytes back.
std::vector<int8_t> displayBefore;

// Calls visit(dot) for every dot of every margin line of the surface, in margin order.
template <typename Visit> void ForMarginDots(uint32_t surface, Visit &&visit) {
    const Surface s{surface};
    for (int32_t i = 0; i < s.N(); ++i) {
        const uint32_t m = s.Margin(i);
        for (int k = 0; k < Linecurve::kOwnedDotLinks && Is(m, kTagLinecurve); ++k)
            if (const uint32_t d = Linecurve{m}.DotLink(k); d != 0)
                visit(d);
    }
}

void KeepMarginDisplay(uint32_t surface) {
    displayBefore.clear();
    ForMarginDots(surface, [](uint32_t dot) { displayBefore.push_back(Dot{dot}.Disp()); });
}

void ShowMarginEnds(uint32_t surface) {
    ForMarginDots(surface, [](uint32_t dot) {
        if (Dot{dot}.Kind() == kKindEndPoint)
            Dot{dot}.SetDisp(2);
    });
}

// The last kept first, so that a dot met twice ends with the byte it had before. Once only:
// the bytes are forgotten afterwards.
void RestoreMarginDisplay(uint32_t surface) {
    std::vector<uint32_t> dots;
    ForMarginDots(surface, [&](uint32_t dot) { dots.push_back(dot); });
    for (size_t k = std::min(dots.size(), displayBefore.size()); k-- > 0;)
        Dot{dots[k]}.SetDisp(displayBefore[k]);
    displayBefore.clear();
}

bool IsMarginLine(uint32_t surface, uint32_t line) {
    const Surface s{surface};
    for (int32_t i = 0; i < s.N(); ++i)
        if (s.Margin(i) == line)
            return true;
    return false;
}

bool IsMarginEnd(uint32_t surface, uint32_t dot) {
    const Surface s{surface};
    for (int32_t i = 0; i < s.N(); ++i)
        if (Is(s.Margin(i), kTagLinecurve) && HasEnd(s.Margin(i), dot))
            return true;
    return false;
}

// `pcla` from the margin list of `pss`: its lines in list order, 0 for point-shaped sides.
void FillMargin() {
    const Surface s{pss[0]};
    for (int32_t i = 0; i < 64; ++i) {
        const uint32_t m = i < s.N() ? s.Margin(i) : 0;
        pcla[i] = Is(m, kTagLinecurve) ? m : 0;
    }
}

struct Picked {
    uint32_t record = 0;
    double depth = 0;
};

// The record under the click: of the transparent static, transparent dynamic, opaque static
// and opaque dynamic rasters, the last that holds one, with the depth that raster's pair holds.
Picked PickAt(int32_t T, int32_t U) {
    const PixelPoint cell =
        RasterCell({static_cast<double>(T), static_cast<double>(U)}, PixelRounding::Floor);
    const size_t i = CellIndex(cell.x, cell.y);
    Picked picked;
    if (i == kNoCell)
        return picked;
    const struct {
        const std::vector<int32_t> &records;
        const std::vector<double> &depths;
    } rasters[] = {{svto, svtv}, {dvto, dvtv}, {svoo, svov}, {dvoo, dvov}};
    for (const auto &r : rasters)
        if (const uint32_t record = RecordOfIdentity(r.records[i]); record != 0)
            picked = {record, r.depths[i]};
    return picked;
}

void DropMarker() {
    if (Is(psd, kTagDot) && Dot{psd}.Kind() == kKindPartition)
        RemoveRecord(psd);
    psd = 0;
}

// The chosen surface's dots shown as before it was chosen, the marker gone, nothing chosen.
void DropPartition() {
    if (Is(pss[0], kTagSurface))
        RestoreMarginDisplay(pss[0]);
    DropMarker();
    steps = 0;
    pss[0] = 0;
    pse[0] = pse[1] = 0;
}

// Everything unselected first: unselecting hides the dots, whose bytes are put back after it.
void Reset() {
    UnselectAll();
    DropPartition();
}

int32_t Refuse(const char *text) {
    Warn(text);
    Reset();
    return 1;
}

int32_t RefuseWithBeep() {
    platform().Beep();
    Reset();
    return 1;
}

// ---- the two halves ------------------------------------------------------------------------

// A margin line, or one of the two lines a clicked line will be split into, by its ends.
struct Piece {
    uint32_t line, a, b;
    bool Has(uint32_t dot) const { return a == dot || b == dot; }
    bool Meets(const Piece &o) const { return o.Has(a) || o.Has(b); }
};

// The walk along one half of the margin from point A to point B: the first piece in list
// order, other than `skip`, that ends at A; then each time the first piece not yet taken that
// does not end at A and meets the one taken last, until a piece ends at B. Empty when the walk
// does not reach B.
std::vector<size_t> WalkHalf(const std::vector<Piece> &pieces, uint32_t A, uint32_t B,
                             size_t skip) {
    std::vector<bool> taken(pieces.size(), false);
    std::vector<size_t> half;
    for (size_t i = 0; i < pieces.size() && half.empty(); ++i)
        if (i != skip && pieces[i].Has(A))
            half.push_back(i);
    if (half.empty())
        return half;
    taken[half[0]] = true;
    while (!pieces[half.back()].Has(B)) {
        size_t next = pieces.size();
        for (size_t i = 0; i < pieces.size() && next == pieces.size(); ++i)
            if (!taken[i] && !pieces[i].Has(A) && pieces[i].Meets(pieces[half.back()]))
                next = i;
        if (next == pieces.size())
            return {};
        taken[next] = true;
        half.push_back(next);
    }
    return half;
}

std::vector<Piece> PiecesOfMargin() {
    std::vector<Piece> pieces;
    for (const Handle &m : pcla)
        if (m != 0)
            pieces.push_back({m, Linecurve{m}.EndA(), Linecurve{m}.EndB()});
    return pieces;
}

// Whether the points all lie on one straight line (or in one place).
bool Collinear(const std::vector<Vec3> &points) {
    const Vec3 o = points.front();
    Vec3 far = o;
    for (const Vec3 &p : points)
        if (Norm(p - o) > Norm(far - o))
            far = p;
    const double spread = Norm(far - o);
    if (spread == 0)
        return true;
    const Vec3 along = (far - o) / spread;
    for (const Vec3 &p : points)
        if (Norm(Cross(p - o, along)) > kFlatness * spread)
            return false;
    return true;
}

// A half encloses nothing when the lines it is cut from run along one straight line: then the
// new side runs along them too.
bool Flat(const std::vector<Piece> &pieces, const std::vector<size_t> &half) {
    std::vector<Vec3> points;
    for (const size_t i : half) {
        const Linecurve l{pieces[i].line};
        for (const uint32_t d : {l.EndA(), l.SectionA(), l.SectionB(), l.EndB()})
            points.push_back(DotPoint(d));
    }
    return Collinear(points);
}

// Whether the walks of both halves, on the margin as it will be once the clicked lines are
// split, reach the second point and give two surfaces with room inside: together they take
// every margin line once, neither is more than formation takes, neither is flat. Nothing in
// the arena changes.
bool HalvesAreSound() {
    std::vector<Piece> pieces;
    for (const Piece &p : PiecesOfMargin()) {
        const uint32_t point = p.line == pse[0]   ? kFirstSplitPoint
                               : p.line == pse[1] ? kSecondSplitPoint
                                                  : 0;
        if (point == 0) {
            pieces.push_back(p);
            continue;
        }
        pieces.push_back({p.line, p.a, point});
        pieces.push_back({p.line, point, p.b});
    }
    const uint32_t A = Is(pse[0], kTagDot) ? uint32_t{pse[0]} : kFirstSplitPoint;
    const uint32_t B = Is(pse[1], kTagDot) ? uint32_t{pse[1]} : kSecondSplitPoint;
    const std::vector<size_t> first = WalkHalf(pieces, A, B, pieces.size());
    if (first.empty())
        return false;
    const std::vector<size_t> second = WalkHalf(pieces, A, B, first[0]);
    if (second.empty() || first.size() + second.size() != pieces.size())
        return false;
    std::vector<bool> seen(pieces.size(), false);
    for (const std::vector<size_t> *half : {&first, &second}) {
        if (half->size() + 1 > kMostHalfLines || Flat(pieces, *half))
            return false;
        for (const size_t i : *half) {
            if (seen[i])
                return false;
            seen[i] = true;
        }
    }
    return true;
}

// Selects the lines of one half of the margin and the new side, and forms the surface on them.
// The first half starts at the first margin line at A; the second at the first other one.
Formation FormHalf(bool first) {
    UnselectAll();
    const std::vector<Piece> pieces = PiecesOfMargin();
    size_t skip = pieces.size();
    for (size_t i = 0; i < pieces.size() && !first; ++i)
        if (pieces[i].line == startLine)
            skip = i;
    const std::vector<size_t> half = WalkHalf(pieces, pse[0], pse[1], skip);
    if (first && !half.empty())
        startLine = pieces[half[0]].line;
    for (const size_t i : half)
        Linecurve{pieces[i].line}.SetSel(1);
    Linecurve{newSide}.SetSel(1);
    nso = 1;
    return CreateS(0, 1);
}

int32_t Finish() {
    UnselectAll();
    steps = 0;
    pss[0] = 0;
    pse[0] = pse[1] = 0;
    psd = 0;
    newSide = startLine = 0;
    return 1;
}

int32_t SecondHalf() {
    if (FormHalf(false) == Formation::kCornerDialog) {
        steps = 4;
        return 1;
    }
    return Finish();
}

// The point of a clicked element: a dot itself, or the dot where line partition splits the
// line at the pixel (T, U). 0 when the line cannot be split there.
uint32_t PointOf(uint32_t element, int32_t T, int32_t U) {
    if (Is(element, kTagDot))
        return element;
    if (!SeparateLC(element, T, U))
        return 0;
    return CommonEnd(pseplc[0], pseplc[1]);
}

// The second element was clicked at (T, U).
int32_t Divide(int32_t T, int32_t U) {
    // The first point's pixel in the view as it is now: the view may have changed since.
    const Vec3 firstAt = WorldToView(DotPoint(psd));
    const int32_t T1 = static_cast<int32_t>(std::lround(firstAt.x / mmpsd));
    const int32_t U1 = static_cast<int32_t>(std::lround(firstAt.y / mmpsd));
    UnselectAll();
    RestoreMarginDisplay(pss[0]);
    DropMarker();
    FillMargin();

    const bool dot0 = Is(pse[0], kTagDot), dot1 = Is(pse[1], kTagDot);
    if (pse[0] == pse[1])
        return Refuse("Yüzey,aynı çizgi üzerindeki iki noktadan parçalanamaz.");
    if (dot0 && dot1) {
        for (const Handle &m : pcla)
            if (m != 0 && HasEnd(m, pse[0]) && HasEnd(m, pse[1]))
                return Refuse("Yüzey,aynı çizginin uçlarından parçalanamaz.");
    }
    if (dot0 != dot1 && HasEnd(dot0 ? pse[1] : pse[0], dot0 ? pse[0] : pse[1]))
        return Refuse("Yüzey,bir çizgi ve onun bir ucundan parçalanamaz.");
    if (!HalvesAreSound())
        return RefuseWithBeep();

    pse[0] = PointOf(pse[0], T1, U1);
    if (pse[0] == 0)
        return RefuseWithBeep();
    pse[1] = PointOf(pse[1], T, U);
    if (pse[1] == 0)
        return RefuseWithBeep();
    FillMargin();
    newSide = NewLineBetween(pse[0], pse[1]);

    pdelsf = pss[0];
    DeleteSF();
    pss[0] = 0;
    CCG();
    if (FormHalf(true) == Formation::kCornerDialog) {
        steps = 3;
        return 1;
    }
    return SecondHalf();
}

// The surface alone is chosen: a second selection of a surface in a group leaves the group.
void ChooseSurface(uint32_t surface) {
    Handle chosen;
    chosen = surface;
    Reset();
    pss[0] = chosen;
    pse[0] = pse[1] = 0;
    steps = 1;
    KeepMarginDisplay(pss[0]);
    SelectS(pss[0], kSelectMono);
    if (Surface{pss[0]}.Group() != 0)
        SelectS(pss[0], kSelectMono);
    ShowMarginEnds(pss[0]);
}

bool OnMargin(uint32_t surface, uint32_t r) {
    return (Is(r, kTagLinecurve) && IsMarginLine(surface, r)) ||
           (Is(r, kTagDot) && Dot{r}.Kind() == kKindEndPoint && IsMarginEnd(surface, r));
}

// Whether the choice of the last clicks still stands: a command between them may have changed
// the design (a body made of the chosen surface, a clicked side deleted).
bool ChoiceHolds() {
    if (!Is(pss[0], kTagSurface) || Surface{pss[0]}.Body() != 0)
        return false;
    return steps == 1 ||
           (Is(psd, kTagDot) && Dot{psd}.Kind() == kKindPartition && OnMargin(pss[0], pse[0]));
}

int32_t Click(int32_t T, int32_t U) {
    if (steps != 0 && !ChoiceHolds())
        Reset();
    const Picked picked = PickAt(T, U);
    const uint32_t r = picked.record;
    const uint8_t tag = r != 0 ? Record{r}.Tag() : uint8_t{0};
    if (tag == kTagBody || (tag == kTagSurface && Surface{r}.Body() != 0)) {
        Warn("Cisim yüzeyleri parçalanamaz. Önce cisimi yokediniz,parçalama işleminden sonra "
             "yeniden oluşturabilirsiniz.");
        Reset();
        return 0;
    }
    if (tag == kTagSurface) {
        if (r != pss[0]) {
            ChooseSurface(r);
            return 0;
        }
        Warn("Yüzey parçalama işlemi için,seçili yüzeyin kenarları veya köşeleri "
             "tıklanmalıdır. Tıklanan noktalar,yeni kenarın uçlarını oluşturur.");
        Reset();
        return 0;
    }
    if (r != 0 && r == psd)
        return 0;
    if ((tag == kTagLinecurve || tag == kTagDot) && pss[0] == 0)
        return 0;
    if (!OnMargin(pss[0], r)) {
        Reset();
        return 0;
    }
    if (pse[0] != 0) {
        pse[1] = r;
        return Divide(T, U);
    }
    pse[0] = r;
    const Vec3 at =
        tag == kTagDot ? DotPoint(r) : ViewToWorld({T * mmpsd, U * mmpsd, picked.depth});
    const Dot marker = NewDot(kKindPartition, at.x, at.y, at.z);
    marker.SetDisp(2);
    psd = marker.off;
    steps = 2;
    return 0;
}

int32_t Step(int32_t T, int32_t U) {
    if (steps == 3)
        return SecondHalf();
    if (steps == 4)
        return Finish();
    return Click(T, U);
}

} // namespace

int32_t SepS(int32_t T, int32_t U) {
    const int32_t before = steps;
    int32_t result = 0;
    // A refused growth puts the arena and the handles back as they were before the click.
    if (!WithRollback([&] { result = Step(T, U); })) {
        steps = before;
        return 0;
    }
    return result;
}

void ResetSepS() {
    WithRollback([] { Reset(); });
}

void EndSepS() {
    WithRollback([] { DropPartition(); });
}

} // namespace orvex
