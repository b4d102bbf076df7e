#include "shapes/sweep.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "curves/curveset.h"
#include "curves/integrate.h"
#include "curves/linecurve.h"
#include "curves/sampling.h"
#include "platform/cp1254.h"
#include "platform/platform.h"
#include "shapes/regular.h"
#include "state/elements.h"
#include "state/frame.h"
#include "state/modes.h"
#include "state/pointer.h"
#include "store/delete.h"
#include "store/groups.h"
#include "store/records.h"
#include "store/selection.h"
#include "surfaces/formation.h"

namespace orvex {

int32_t ncslc = 0;
int32_t ncsdt = 0;

namespace {

constexpr int32_t kMostBaseLines = 32;
constexpr int32_t kMostBaseDots = 64;
// Sliding.
constexpr int kFirstCopyDot = 64;
constexpr int kFirstCopyLine = 32;
constexpr int kFirstConnector = 64;
constexpr int kSlidingPoint = 128;
// Rounding.
constexpr int kAxis1 = 128;
constexpr int kAxis2 = 129;
constexpr int kAnglePoint = 130;
constexpr int kFirstArc = 160;
constexpr int kQuarters = 4;

// A component of P x Q above this leaves the straight line.
constexpr double kStraightness = 0.1;
// A point nearer than this to the mean gives no direction.
constexpr double kSamePoint = 1e-6;
// An end dot within this of the axis turns in place.
constexpr double kOnAxis = 0.5;
constexpr double kStartAngle = 0.3141592;
constexpr double kFullTurn = 6.283184;
constexpr double kNearlyFullTurn = 6.283183;
// The angle never closes to nothing: four quarters of no angle would give arcs whose section
// ends lie at infinity.
constexpr double kLeastAngle = 0.01;
// How far a straight rounding reference's axis is moved aside (mm).
constexpr double kAxisAside = 20;

Vec3 AxisT() { return {xt, yt, zt}; }
Vec3 AxisU() { return {xu, yu, zu}; }
Vec3 AxisV() { return {xv, yv, zv}; }

Vec3 At(int i) { return DotPoint(pcsdt[i]); }

void Warn(const char *text) {
    platform().ShowMessage(cp(text), cp("orvex - uyarı"), MessageButtons::Ok);
}

bool Conic() { return af == kCmdConic; }
bool Cylindrical() { return af == kCmdCylindrical; }
bool Rounding() { return af == kCmdRoundingSurface; }

void ClearSlots() {
    for (Handle &h : pcsdt)
        h = 0;
    for (Handle &h : pcslc)
        h = 0;
    ncslc = ncsdt = 0;
}

// ---- the base ----------------------------------------------------------------------------

BaseFit RefuseEmpty() {
    if (Conic())
        Warn("Önce,konik nesnenin tabanını oluşturacak çizgiler seçili duruma getirilmelidir.");
    else if (Cylindrical())
        Warn("Önce,silindirik nesnenin tabanını oluşturacak çizgiler seçili duruma "
             "getirilmelidir.");
    else
        Warn("Önce,yüzey oluşturmakta kullanılacak çizgiler seçili duruma getirilmelidir.");
    return kBaseRefused;
}

// The selected lines into pcslc and their end dots into pcsdt.
BaseFit CollectBase() {
    bool surface = false, tooMany = false;
    WalkRecords([&](uint32_t r) {
        const uint8_t tag = Record{r}.Tag();
        if (tag == kTagSurface && Surface{r}.Sel() > 0)
            surface = true;
        if (tag != kTagLinecurve || Linecurve{r}.Sel() <= 0)
            return;
        if (ncslc == kMostBaseLines) {
            tooMany = true;
            return;
        }
        pcslc[ncslc++] = r;
    });
    if (surface && Rounding()) {
        Warn("Yüzeyler dönel yüzey oluşturmakta kullanılamazlar!");
        return kBaseRefused;
    }
    if (tooMany) {
        Warn(Rounding() ? "Referans eğri en çok 32 tane çizgiden oluşabilir!"
                        : "Taban eğrisi en çok 32 tane çizgiden oluşabilir!");
        return kBaseRefused;
    }
    if (ncslc == 0)
        return RefuseEmpty();
    for (int32_t j = 0; j < ncslc; ++j)
        for (const uint32_t end : {Linecurve{pcslc[j]}.EndA(), Linecurve{pcslc[j]}.EndB()}) {
            bool listed = false;
            for (int32_t i = 0; i < ncsdt; ++i)
                listed = listed || pcsdt[i] == end;
            if (!listed && ncsdt < kMostBaseDots)
                pcsdt[ncsdt++] = end;
        }
    return kBaseUsable;
}

// The straightness test, point by point: the first point away from the mean gives P, and the
// first after it whose direction leaves the line gives Q.
struct StraightnessTest {
    Vec3 c;
    std::optional<Vec3> p, q;
    // True once the base has left the straight line.
    bool Take(Vec3 x) {
        const Vec3 d = x - c;
        if (Norm(d) <= kSamePoint)
            return false;
        const Vec3 u = Unit(d);
        if (!p) {
            p = u;
            return false;
        }
        const Vec3 n = Cross(*p, u);
        if (std::fabs(n.x) > kStraightness || std::fabs(n.y) > kStraightness ||
            std::fabs(n.z) > kStraightness) {
            q = u;
            return true;
        }
        return false;
    }
};

// Samples of a line from its end A, a tenth of its arc length apart (a millimetre while it is
// not measured), in world coordinates. The walk's measures stay unstored: a base refused
// leaves its lines as they were.
bool SamplesLeave(uint32_t line, StraightnessTest &test) {
    const Linecurve l{line};
    const double length = l.ArcLength();
    double sides[Linecurve::kSideSamplesCount];
    for (int k = 0; k < Linecurve::kSideSamplesCount; ++k)
        sides[k] = l.SideSamples(k);
    seraN = 0;
    seracount = 0;
    serastepL[0] = length > 0 ? length / 10 : 1.0;
    pdtsera = l.EndA();
    SampleLC(line);
    const Linecurve sampled{line};
    sampled.SetArcLength(length);
    for (int k = 0; k < Linecurve::kSideSamplesCount; ++k)
        sampled.SetSideSamples(k, sides[k]);
    for (int32_t k = 0; k < seracount; ++k)
        if (test.Take(ViewToWorld({tsera[0][k], usera[0][k], vsera[0][k]})))
            return true;
    return false;
}

BaseFit TestStraightness() {
    StraightnessTest test;
    for (int32_t i = 0; i < ncsdt; ++i)
        test.c = test.c + At(i);
    test.c = test.c / ncsdt;
    bool left = false;
    for (int32_t i = 0; i < ncsdt && !left; ++i)
        left = test.Take(At(i));
    for (int32_t j = 0; j < ncslc && !left; ++j)
        left = SamplesLeave(pcslc[j], test);
    csP = test.p.value_or(AxisT());
    if (left) {
        csQ = *test.q;
        return kBaseUsable;
    }
    if (Conic() || Cylindrical())
        platform().ShowMessage(
            cp(Conic() ? "Seçili çizgilerin konumları konik veya piramidik oluşturmak için uygun "
                         "değil."
                       : "Seçili çizgilerin konumları silindirik nesne oluşturmak için uygun "
                         "değil."),
            cp("orvex - hata"), MessageButtons::Ok);
    return kBaseStraight;
}

// ---- shared pieces -----------------------------------------------------------------------

Vec3 FramePoint(double p, double q, double r) { return csS + p * csP + q * csQ + r * csR; }

// The base line index of a line, or -1.
int32_t BaseIndex(uint32_t line) {
    for (int32_t j = 0; j < ncslc; ++j)
        if (pcslc[j] == line)
            return j;
    return -1;
}

int32_t DotIndex(uint32_t dot) {
    for (int32_t i = 0; i < ncsdt; ++i)
        if (pcsdt[i] == dot)
            return i;
    return -1;
}

uint32_t OtherEnd(uint32_t line, uint32_t end) {
    const Linecurve l{line};
    return l.EndA() == end ? l.EndB() : l.EndA();
}

// A line selected on its own for a surface about to be formed.
void Choose(uint32_t line) {
    Linecurve{line}.SetSel(1);
    lcsom(line, kFieldState, 2);
    Linecurve{line}.SetDisp(2);
    nso = 1;
}

// The point a dragged red point at x goes to for the pointer (t, u) along the motion way, with
// the sweep's plane normal for the ways of the object plane; none when the way cannot follow
// the pointer in this view.
std::optional<Vec3> WayPoint(Vec3 x, int32_t t, int32_t u) {
    if (adm == kWayObjectNormal) {
        const std::optional<double> h = HeightFromPointer(x, csR, t, u);
        if (!h)
            return std::nullopt;
        return x + *h * csR;
    }
    if (WayAlongSight(adm, csR))
        return std::nullopt;
    return WayTarget(adm, x, csR, t, u);
}

void Refuse() {
    platform().Beep();
    drag = 0;
}

// The sweep's globals go back with the arena when an operation is abandoned.
template <typename Body> void RunSweep(Body &&body) {
    const LivingState before = TakeLivingState();
    const int32_t oldAf = af, oldAfg = afg, oldLines = ncslc, oldDots = ncsdt;
    Handle dragged;
    dragged = static_cast<uint32_t>(std::max(drag, 0));
    const bool done = WithRollback([&] {
        body();
        // The dragged dot keeps its name across the shifts of the operation.
        if (drag > 1)
            drag = static_cast<int32_t>(uint32_t{dragged});
    });
    if (done)
        return;
    RestoreLivingState(before);
    af = oldAf;
    afg = oldAfg;
    ncslc = oldLines;
    ncsdt = oldDots;
}

// The living sweep selected: its group, else the first surface of its first base line.
// The whole sweep selected, in the dynamic layer where it follows its points: the group of every
// base line (base lines of different groups give groups of their own), or the first surface of a
// base line without a group.
void SelectSweep() {
    UnselectAll();
    for (int32_t j = 0; j < ncslc; ++j) {
        const Linecurve base{pcslc[j]};
        if (base.Group() != 0) {
            if (Group{base.Group()}.Sel() == 0)
                SelectG(base.Group(), kSelectMulti);
        } else if (base.Count() > 0 && Surface{base.Surface(0)}.Sel() == 0) {
            SelectS(base.Surface(0), kSelectMulti);
        }
    }
}

void ShowPoints(int first, int last, int8_t display) {
    for (int i = first; i <= last; ++i)
        if (pcsdt[i] != 0)
            Dot{pcsdt[i]}.SetDisp(display);
}

void Terminate(int first, int last) {
    for (int i = first; i <= last; ++i)
        RemoveShapeDot(i);
    ClearSlots();
    lcst = 0;
    lcsg = 0;
}

// ---- sliding -----------------------------------------------------------------------------

// A straight base spans no plane: the copy is lifted square to it on the screen, toward the top
// of the screen, or toward its right when the base runs up the screen, or toward the viewer
// when it runs along the line of sight.
Vec3 StraightBaseNormal(Vec3 p) {
    for (const Vec3 axis : {AxisU(), AxisT(), AxisV()}) {
        const Vec3 across = axis - DotProduct(axis, p) * p;
        if (Norm(across) > kStraightness)
            return Unit(across);
    }
    return AxisV();
}

bool IsCopyDot(uint32_t dot) {
    for (int32_t i = 0; i < ncsdt; ++i)
        if (pcsdt[kFirstCopyDot + i] == dot)
            return true;
    return false;
}

// A line at the chain's end that is no base line and leads to a copy: a connector made for an
// earlier chain.
void ChooseConnectorsAt(uint32_t dot) {
    const Dot d{dot};
    std::vector<uint32_t> connectors;
    for (int32_t k = 0; k < d.Count(); ++k)
        if (BaseIndex(d.Line(k)) < 0 && IsCopyDot(OtherEnd(d.Line(k), dot)))
            connectors.push_back(d.Line(k));
    for (const uint32_t c : connectors)
        Choose(c);
}

// The selected linecurves at both ends of a line, the line itself aside.
int32_t SelectedAround(uint32_t line) {
    int32_t n = 0;
    for (const uint32_t end : {Linecurve{line}.EndA(), Linecurve{line}.EndB()}) {
        const Dot d{end};
        for (int32_t k = 0; k < d.Count(); ++k)
            n += d.Line(k) != line && Linecurve{d.Line(k)}.Sel() > 0 ? 1 : 0;
    }
    return n;
}

// The chain grows from `at` while exactly two base lines meet there and the next one touches
// the chain alone; returns the chain's end.
uint32_t GrowChain(uint32_t line, uint32_t at, std::vector<bool> &used) {
    while (true) {
        const Dot d{at};
        int32_t bases = 0;
        uint32_t next = 0;
        for (int32_t k = 0; k < d.Count(); ++k)
            if (BaseIndex(d.Line(k)) >= 0) {
                ++bases;
                if (d.Line(k) != line)
                    next = d.Line(k);
            }
        if (bases != 2 || next == 0 || used[BaseIndex(next)] || SelectedAround(next) != 1)
            return at;
        used[BaseIndex(next)] = true;
        Choose(next);
        line = next;
        at = OtherEnd(line, at);
    }
}

// One surface over the chain of base lines starting with line j, its copy and the connectors.
void SlideChain(int32_t j, std::vector<bool> &used) {
    UnselectAll();
    used[j] = true;
    Choose(pcslc[j]);
    Handle endA, endB;
    endA = GrowChain(pcslc[j], Linecurve{pcslc[j]}.EndA(), used);
    endB = GrowChain(pcslc[j], Linecurve{pcslc[j]}.EndB(), used);
    ChooseConnectorsAt(endA);
    ChooseConnectorsAt(endB);
    for (int32_t k = 0; k < ncslc; ++k)
        if (Linecurve{pcslc[k]}.Sel() > 0)
            Choose(pcslc[kFirstCopyLine + k]);
    // A margin of more than four lines would ask for its corners: they are the chain's ends
    // and their copies.
    if (CreateS(0, 1) == Formation::kCornerDialog) {
        pcorner[0] = endA;
        pcorner[1] = endB;
        pcorner[2] = pcsdt[kFirstCopyDot + DotIndex(endB)];
        pcorner[3] = pcsdt[kFirstCopyDot + DotIndex(endA)];
        CreateS(1, 1);
        odfm = 0;
    }
    UnselectAll();
}

void FindConnectors() {
    for (int32_t i = 0; i < ncsdt; ++i) {
        const Dot d{pcsdt[i]};
        for (int32_t k = 0; k < d.Count(); ++k)
            if (OtherEnd(d.Line(k), pcsdt[i]) == pcsdt[kFirstCopyDot + i])
                pcslc[kFirstConnector + i] = d.Line(k);
    }
}

void CompleteConnectors() {
    for (int32_t i = 0; i < ncsdt; ++i)
        if (pcslc[kFirstConnector + i] != 0)
            CompleteLC(pcslc[kFirstConnector + i], 3);
}

// Every owned dot of a copy line but its ends moves by d.
void ShiftCopyShape(int32_t j, Vec3 d) {
    const Linecurve copy{pcslc[kFirstCopyLine + j]};
    for (int k = 1; k < Linecurve::kOwnedDotLinks; ++k) {
        const uint32_t dot = copy.DotLink(k);
        if (dot != copy.EndA() && dot != copy.EndB())
            SetDotPoint(dot, DotPoint(dot) + d);
    }
}

void BuildSliding() {
    const BaseFit fit = PrepareConic();
    if (fit == kBaseRefused)
        return;
    csR = fit == kBaseUsable ? Unit(Cross(csP, csQ)) : StraightBaseNormal(csP);
    csQ = Cross(csR, csP);
    csS = At(0);
    const Vec3 lift = 5 * mmpsd * csR;
    for (int32_t i = 0; i < ncsdt; ++i) {
        const Vec3 x = At(i) + lift;
        pcsdt[kFirstCopyDot + i] = NewDot(kKindEndPoint, x.x, x.y, x.z).off;
    }
    for (int32_t j = 0; j < ncslc; ++j) {
        const Linecurve base{pcslc[j]};
        const uint32_t a = pcsdt[kFirstCopyDot + DotIndex(base.EndA())];
        const uint32_t b = pcsdt[kFirstCopyDot + DotIndex(base.EndB())];
        pcslc[kFirstCopyLine + j] = CopyBaseLine(pcslc[j], a, b);
    }
    UnselectAll();
    std::vector<bool> used(static_cast<size_t>(ncslc), false);
    for (int32_t j = 0; j < ncslc; ++j)
        if (!used[j])
            SlideChain(j, used);
    FindConnectors();
    for (int32_t i = 0; i < ncsdt; ++i)
        if (const uint32_t c = pcslc[kFirstConnector + i]; c != 0) {
            Handle connector;
            connector = c;
            for (int32_t k = 0; k < Linecurve{connector}.Count(); ++k)
                SelectS(Linecurve{connector}.Surface(k), kSelectMulti);
        }
    CompleteConnectors();
    // The copy takes the base's shape.
    for (int32_t j = 0; j < ncslc; ++j) {
        const Linecurve base{pcslc[j]}, copy{pcslc[kFirstCopyLine + j]};
        const Vec3 d = DotPoint(copy.EndA()) - DotPoint(base.EndA());
        for (int k = 1; k < Linecurve::kOwnedDotLinks; ++k) {
            const uint32_t from = base.DotLink(k);
            const uint32_t to = copy.DotLink(k);
            if (to != copy.EndA() && to != copy.EndB())
                SetDotPoint(to, DotPoint(from) + d);
        }
    }
    // The sliding point sits on the copy of the first end dot.
    MakeShapeDot(kSlidingPoint, kKindMoveHandle, csS + lift, 2);
    lcst = kCmdSlidingSurface;
    lcsg = Linecurve{pcslc[0]}.Group();
}

void DragSliding(int32_t t, int32_t u) {
    const Vec3 x = At(kSlidingPoint);
    const std::optional<Vec3> target = WayPoint(x, t, u);
    if (!target) {
        Refuse();
        return;
    }
    const Vec3 d = *target - x;
    SetDotPoint(pcsdt[kSlidingPoint], *target);
    for (int32_t i = 0; i < ncsdt; ++i)
        SetDotPoint(pcsdt[kFirstCopyDot + i], At(kFirstCopyDot + i) + d);
    for (int32_t j = 0; j < ncslc; ++j)
        ShiftCopyShape(j, d);
    CompleteConnectors();
}

// ---- rounding ----------------------------------------------------------------------------

// The reference end dot the angle point follows.
int32_t angleDot = 0;
uint32_t Turned(int32_t j, int k) { return k == 0 ? pcslc[j] : pcslc[32 * k + j]; }
int ArcSlot(int m, int32_t i) { return kFirstArc + 64 * m + i; }

double FrameQ(Vec3 x) { return DotProduct(x - csS, csQ); }
double FrameR(Vec3 x) { return DotProduct(x - csS, csR); }
double FrameP(Vec3 x) { return DotProduct(x - csS, csP); }
double FromAxis(Vec3 x) { return std::hypot(FrameQ(x), FrameR(x)); }
bool OnAxis(int32_t i) { return FromAxis(At(i)) <= kOnAxis; }

// x turned about the axis to the angle a from Q, at its own distance from the axis.
Vec3 TurnedTo(Vec3 x, double a) {
    const double rho = FromAxis(x);
    return FramePoint(FrameP(x), rho * std::cos(a), rho * std::sin(a));
}

// The axis frame from the axis points and the angle dot: S its foot on the axis.
void AxisFrame() {
    const Vec3 a = At(kAxis1);
    csP = Unit(At(kAxis2) - a);
    const Vec3 x = At(angleDot);
    csS = a + DotProduct(x - a, csP) * csP;
    csQ = Unit(x - csS);
    csR = Cross(csP, csQ);
}

// The end dot farthest from the axis through the axis points, or -1 when all lie on it.
int32_t FarthestFromAxis() {
    const Vec3 a = At(kAxis1);
    const Vec3 d = At(kAxis2) - a;
    if (Norm(d) <= kSamePoint)
        return -1;
    const Vec3 p = Unit(d);
    int32_t far = -1;
    double most = kOnAxis;
    for (int32_t i = 0; i < ncsdt; ++i) {
        const Vec3 x = At(i) - a;
        const double dist = Norm(x - DotProduct(x, p) * p);
        if (dist > most) {
            most = dist;
            far = i;
        }
    }
    return far;
}

// A straight reference, or one on its axis: the axis moves 20 mm aside, square to itself and
// to an auxiliary direction of the view (the t-axis, else the u-axis, else the v-axis, the
// first one the axis points have a component along). One the axis runs along gives no side
// to move to: then the view axis least along the axis serves, the line of sight first, so
// that an axis in the drawing plane moves aside in it.
void MoveAxisAside() {
    if (lang == kEnglish)
        platform().ShowMessage(cp("All end-points of the refferance curve are on theturning "
                                  "axis. Axis will be move a little quantity."),
                               cp("Orvex - warning"), MessageButtons::Ok);
    else
        platform().ShowMessage(cp("Referans eğrinin bütün uçnoktaları dönüş ekseniüzerinde. "
                                  "Eksen küçük bir miktar kaydırılacak"),
                               cp("Orvex - uyarı"), MessageButtons::Ok);
    Vec3 d = At(kAxis2) - At(kAxis1);
    if (Norm(d) <= kSamePoint) {
        SetDotPoint(pcsdt[kAxis2], At(kAxis1) + kAxisAside * AxisU());
        d = At(kAxis2) - At(kAxis1);
    }
    const Vec3 p = Unit(d);
    Vec3 aux = AxisV();
    if (std::fabs(DotProduct(d, AxisT())) > 0.2)
        aux = AxisT();
    else if (std::fabs(DotProduct(d, AxisU())) > 0.2)
        aux = AxisU();
    if (Norm(Cross(p, aux)) < 0.2) {
        double least = 2;
        for (const Vec3 axis : {AxisV(), AxisU(), AxisT()})
            if (std::fabs(DotProduct(p, axis)) < least) {
                least = std::fabs(DotProduct(p, axis));
                aux = axis;
            }
    }
    const Vec3 aside = kAxisAside * Unit(Cross(d, aux));
    for (const int i : {kAxis1, kAxis2})
        SetDotPoint(pcsdt[i], At(i) + aside);
    angleDot = ncsdt > 1 ? 1 : 0;
}

// The angle point at the angle dot and the axis frame; a straight reference's axis, or one on
// which every end dot lies, moves aside first.
void StartAngle(bool straight) {
    const int32_t far = FarthestFromAxis();
    if (straight || far < 0)
        MoveAxisAside();
    else
        angleDot = far;
    AxisFrame();
    MakeShapeDot(kAnglePoint, kKindRoundingCentre, At(angleDot), 2);
}

int32_t LinesAt(int32_t i) { return Dot{pcsdt[i]}.Count(); }

void PlaceAxisPoints(int32_t first, int32_t second) {
    MakeShapeDot(kAxis1, kKindMoveHandle, At(first), 2);
    MakeShapeDot(kAxis2, kKindMoveHandle, At(second), 2);
}

// The axis points of a new sweep: the two ends of a chain, or the two end dots farthest apart.
void FindAxis(BaseFit fit) {
    std::vector<int32_t> ends;
    for (int32_t i = 0; i < ncsdt; ++i)
        if (LinesAt(i) == 1)
            ends.push_back(i);
    if (fit == kBaseStraight) {
        const int32_t first = !ends.empty() ? ends[0] : 0;
        const int32_t second = ends.size() > 1 ? ends[1] : (ncsdt > 1 ? 1 : 0);
        PlaceAxisPoints(first, second);
        StartAngle(true);
        return;
    }
    if (ends.size() == 2) {
        PlaceAxisPoints(ends[0], ends[1]);
    } else {
        Vec3 mean{};
        for (int32_t i = 0; i < ncsdt; ++i)
            mean = mean + At(i);
        mean = mean / ncsdt;
        const auto farthestFrom = [](Vec3 x) {
            int32_t far = 0;
            for (int32_t i = 1; i < ncsdt; ++i)
                if (Norm(At(i) - x) > Norm(At(far) - x))
                    far = i;
            return far;
        };
        const int32_t first = farthestFrom(mean);
        PlaceAxisPoints(first, farthestFrom(At(first)));
    }
    StartAngle(false);
}

// The dot of end dot i at quarter k: the dot itself at quarter 0 and where it lies on the
// axis, else the end of a turned copy already made, else a new one.
uint32_t QuarterOf(int32_t i, int k) {
    if (k == 0 || OnAxis(i))
        return pcsdt[i];
    for (int32_t j = 0; j < ncslc; ++j) {
        if (pcslc[32 * k + j] == 0)
            continue;
        const Linecurve ref{pcslc[j]}, copy{pcslc[32 * k + j]};
        if (ref.EndA() == pcsdt[i])
            return copy.EndA();
        if (ref.EndB() == pcsdt[i])
            return copy.EndB();
    }
    const Vec3 x = TurnedTo(At(i), k * kStartAngle / kQuarters);
    return NewDot(kKindEndPoint, x.x, x.y, x.z).off;
}

void TurnedCopies() {
    for (int32_t j = 0; j < ncslc; ++j)
        for (int k = 1; k <= kQuarters; ++k) {
            Handle a, b;
            a = QuarterOf(DotIndex(Linecurve{pcslc[j]}.EndA()), k);
            b = QuarterOf(DotIndex(Linecurve{pcslc[j]}.EndB()), k);
            pcslc[32 * k + j] = CopyBaseLine(pcslc[j], a, b);
        }
    for (int32_t i = 0; i < ncsdt; ++i) {
        if (OnAxis(i))
            continue;
        for (int m = 0; m < kQuarters; ++m) {
            Handle arc;
            arc = NewLineBetween(QuarterOf(i, m), QuarterOf(i, m + 1));
            const Linecurve l{arc}, first{pcslc[0]};
            l.SetMode(kModeElliptic);
            l.SetColourRed(first.ColourRed());
            l.SetColourGreen(first.ColourGreen());
            l.SetColourBlue(first.ColourBlue());
            l.SetSel(0);
            l.SetDisp(2);
            pcslc[ArcSlot(m, i)] = arc;
        }
    }
}

// The dots of a surface's margin list: its point-shaped sides.
std::vector<uint32_t> PointSides(uint32_t surface) {
    std::vector<uint32_t> dots;
    const Surface s{surface};
    for (int32_t k = 0; k < s.Count(); ++k)
        if (Record{s.Margin(k)}.Tag() == kTagDot)
            dots.push_back(s.Margin(k));
    return dots;
}

// The quarter surfaces of reference line j: quarters k and k+1 and the arcs between them; a
// three-sided one has its point-shaped side at its end on the axis.
void RoundLine(int32_t j) {
    const int32_t a = DotIndex(Linecurve{pcslc[j]}.EndA());
    const int32_t b = DotIndex(Linecurve{pcslc[j]}.EndB());
    for (int k = 0; k < kQuarters; ++k) {
        UnselectAll();
        Choose(Turned(j, k));
        Choose(Turned(j, k + 1));
        for (const int32_t i : {a, b})
            if (!OnAxis(i))
                Choose(pcslc[ArcSlot(k, i)]);
        if (CreateS(0, 2) != Formation::kFormed)
            continue;
        if (OnAxis(a) == OnAxis(b))
            continue;
        // The new surface is the last one in the arena.
        Handle surface;
        WalkRecords([&](uint32_t r) {
            if (Record{r}.Tag() == kTagSurface)
                surface = r;
        });
        Handle axisEnd;
        axisEnd = pcsdt[OnAxis(a) ? a : b];
        for (int step = 0; step < 4; ++step) {
            const std::vector<uint32_t> sides = PointSides(surface);
            if (sides.size() != 1 || sides[0] == axisEnd)
                break;
            ChangePE(surface);
        }
    }
    UnselectAll();
}

// Every copy and arc where the angle `hCON` puts it.
void PlaceRounding() {
    const double quarter = hCON / kQuarters;
    for (int32_t j = 0; j < ncslc; ++j)
        for (int k = 1; k <= kQuarters; ++k) {
            const Linecurve ref{pcslc[j]}, copy{Turned(j, k)};
            for (int n = 0; n < Linecurve::kOwnedDotLinks; ++n) {
                const uint32_t from = ref.DotLink(n);
                const uint32_t to = copy.DotLink(n);
                if (to != 0 && to != from)
                    SetDotPoint(to, TurnedTo(DotPoint(from), k * quarter));
            }
        }
    for (int32_t i = 0; i < ncsdt; ++i) {
        if (pcslc[ArcSlot(0, i)] == 0)
            continue;
        const double rho = FromAxis(At(i));
        const double length = ArcSectionLength(rho, quarter);
        for (int m = 0; m < kQuarters; ++m) {
            const uint32_t arc = pcslc[ArcSlot(m, i)];
            const Linecurve l{arc};
            const Vec3 e1 = DotPoint(l.EndA());
            const Vec3 e2 = DotPoint(l.EndB());
            const double c1 = FrameQ(e1) / rho, s1 = FrameR(e1) / rho;
            const double c2 = FrameQ(e2) / rho, s2 = FrameR(e2) / rho;
            SetDotPoint(l.SectionA(), e1 + length * (c1 * csR - s1 * csQ));
            SetDotPoint(l.SectionB(), e2 + length * (s2 * csQ - c2 * csR));
            CompleteLC(arc, 2);
            Linecurve{arc}.SetMode(kModeElliptic);
            PlaceAdf(arc);
        }
    }
    SetDotPoint(pcsdt[kAnglePoint], DotPoint(QuarterOf(angleDot, kQuarters)));
}

// Steps 5 to 9 of a build: the copies, arcs and surfaces about the present axis frame.
void BuildAboutAxis() {
    TurnedCopies();
    for (int32_t j = 0; j < ncslc; ++j)
        RoundLine(j);
    CCG();
    hCON = kStartAngle;
    PlaceRounding();
    for (int32_t j = 0; j < ncslc; ++j)
        for (int k = 0; k <= kQuarters; ++k) {
            const Linecurve l{Turned(j, k)};
            l.SetArcLength(0);
            for (int s = 0; s < Linecurve::kSideSamplesCount; ++s)
                l.SetSideSamples(s, 0);
        }
    for (int32_t i = 0; i < ncsdt; ++i)
        for (int m = 0; m < kQuarters; ++m)
            if (const uint32_t arc = pcslc[ArcSlot(m, i)]; arc != 0) {
                const Linecurve l{arc};
                l.SetArcLength(0);
                for (int s = 0; s < Linecurve::kSideSamplesCount; ++s)
                    l.SetSideSamples(s, 0);
            }
    lcst = kCmdRoundingSurface;
    lcsg = Linecurve{pcslc[0]}.Group();
    SelectSweep();
    ShowPoints(kAxis1, kAnglePoint, 2);
}

void BuildRounding() {
    const BaseFit fit = PrepareConic();
    if (fit == kBaseRefused) {
        af = afg = 0;
        return;
    }
    FindAxis(fit);
    BuildAboutAxis();
}

void DragAngle(int32_t t, int32_t u) {
    const Vec3 s = WorldToView(csS);
    const double dt = t - s.x, du = u - s.y;
    const double q = dt * DotProduct(AxisT(), csQ) + du * DotProduct(AxisU(), csQ);
    const double r = dt * DotProduct(AxisT(), csR) + du * DotProduct(AxisU(), csR);
    const double rho = std::hypot(q, r);
    if (rho <= kSamePoint)
        return;
    hCON = std::acos(std::clamp(q / rho, -1.0, 1.0));
    if (std::fabs(r - rho * std::sin(hCON)) > 0.01)
        hCON = kFullTurn - hCON;
    hCON = std::max(hCON, kLeastAngle);
    PlaceRounding();
}

void DragAxisPoint(int32_t t, int32_t u) {
    const int role = ShapeRole(static_cast<uint32_t>(drag));
    const std::optional<Vec3> target = WayPoint(At(role), t, u);
    if (!target) {
        Refuse();
        return;
    }
    SetDotPoint(pcsdt[role], *target);
}

// The sweep's surfaces and lines go, and it is built again about the moved axis.
void RebuildRounding() {
    RemoveShapeDot(kAnglePoint);
    for (int32_t j = 0; j < ncslc; ++j)
        for (int k = 1; k <= kQuarters; ++k)
            while (Linecurve{Turned(j, k)}.Count() > 0) {
                pdelsf = Linecurve{Turned(j, k)}.Surface(0);
                DeleteSF();
            }
    for (int k = 1; k <= kQuarters; ++k)
        DeleteShapeLines(32 * k, 32 * k + ncslc - 1);
    for (int m = 0; m < kQuarters; ++m)
        for (int32_t i = 0; i < ncsdt; ++i)
            DeleteShapeLines(ArcSlot(m, i), ArcSlot(m, i));
    StartAngle(false);
    BuildAboutAxis();
}

bool Living(int32_t kind) { return lcst == kind; }

} // namespace

BaseFit PrepareConic() {
    BaseFit fit = kBaseRefused;
    WithRollback([&] {
        ClearSlots();
        fit = CollectBase();
        if (fit == kBaseUsable)
            fit = TestStraightness();
        // Only a sweep builds on a straight base.
        if (fit == kBaseRefused || (fit == kBaseStraight && (Conic() || Cylindrical())))
            ClearSlots();
    });
    return fit;
}

void Surface1(uint8_t mode, int32_t t, int32_t u) {
    if (mode != kSweepBuild && !Living(kCmdSlidingSurface))
        return;
    RunSweep([&] {
        switch (mode) {
        case kSweepBuild:
            BuildSliding();
            break;
        case kSweepDrag:
            DragSliding(t, u);
            break;
        case kSweepShow:
            SelectSweep();
            ShowPoints(kSlidingPoint, kSlidingPoint, 2);
            break;
        case kSweepHide:
            ShowPoints(kSlidingPoint, kSlidingPoint, -1);
            break;
        case kSweepTerminate:
            Terminate(kSlidingPoint, kSlidingPoint);
            break;
        default:
            break;
        }
    });
}

void Surface2(uint8_t mode, int32_t t, int32_t u) {
    if (mode != kSweepBuild && !Living(kCmdRoundingSurface))
        return;
    RunSweep([&] {
        switch (mode) {
        case kSweepBuild:
            BuildRounding();
            break;
        case kSweepDrag:
            DragAngle(t, u);
            break;
        case kSweepShow:
            SelectSweep();
            ShowPoints(kAxis1, kAnglePoint, 2);
            break;
        case kSweepHide:
            ShowPoints(kAxis1, kAnglePoint, 0);
            break;
        case kSweepTerminate:
            Terminate(kAxis1, kAnglePoint);
            break;
        case kSweepAxisDrag:
            DragAxisPoint(t, u);
            break;
        case kSweepAxisRelease:
            RebuildRounding();
            break;
        case kSweepFullTurn:
            hCON = kNearlyFullTurn;
            PlaceRounding();
            break;
        default:
            break;
        }
    });
}

uint32_t CopyBaseLine(uint32_t base, uint32_t endA, uint32_t endB) {
    Handle b;
    b = base;
    Handle copy;
    copy = NewLineBetween(endA, endB);
    const Linecurve from{b}, to{copy};
    to.SetMode(from.Mode());
    to.SetGreenParam(from.GreenParam());
    for (int k = 0; k < Linecurve::kSideStateCount; ++k) {
        to.SetSideState(k, from.SideState(k));
        to.SetSideGreen(k, from.SideGreen(k));
    }
    to.SetColourRed(from.ColourRed());
    to.SetColourGreen(from.ColourGreen());
    to.SetColourBlue(from.ColourBlue());
    to.SetSel(0);
    to.SetDisp(2);
    return copy;
}

SweepPoint SweepPointOf(uint32_t dot) {
    if (dot == 0)
        return SweepPoint::kNone;
    if (Living(kCmdSlidingSurface) && pcsdt[kSlidingPoint] == dot)
        return SweepPoint::kSliding;
    if (Living(kCmdRoundingSurface)) {
        if (pcsdt[kAxis1] == dot || pcsdt[kAxis2] == dot)
            return SweepPoint::kAxis;
        if (pcsdt[kAnglePoint] == dot)
            return SweepPoint::kAngle;
    }
    return SweepPoint::kNone;
}

} // namespace orvex
