#include "curves/curveset.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "curves/integrate.h"
#include "curves/linecurve.h"
#include "platform/platform.h"
#include "state/elements.h"
#include "state/frame.h"
#include "state/modes.h"
#include "state/pointer.h"
#include "state/raster.h"
#include "state/redraw.h"
#include "store/arena.h"
#include "store/move.h"
#include "store/records.h"
#include "store/selection.h"
#include "store/undo.h"

namespace orvex {

double plimit = 0;

namespace {

// Below this a view component counts as none: the axis lies in the view plane.
constexpr double kTiny = 1e-12;

bool IsSideInner(uint8_t kind) {
    return kind >= kKindSurfaceCurveFirst && kind <= kKindSurfaceCurveLast;
}

Vec3 AxisT() { return {xt, yt, zt}; }
Vec3 AxisU() { return {xu, yu, zu}; }
Vec3 AxisV() { return {xv, yv, zv}; }

void SetFrame(Vec3 p, Vec3 q, Vec3 r, Vec3 s) {
    TP = p.x, UP = p.y, VP = p.z;
    TQ = q.x, UQ = q.y, VQ = q.z;
    TR = r.x, UR = r.y, VR = r.z;
    TS = s.x, US = s.y, VS = s.z;
    PS = -DotProduct(s, p);
    QS = -DotProduct(s, q);
    RS = -DotProduct(s, r);
}
Vec3 FrameP() { return {TP, UP, VP}; }
Vec3 FrameQ() { return {TQ, UQ, VQ}; }
Vec3 FrameR() { return {TR, UR, VR}; }
Vec3 FrameS() { return {TS, US, VS}; }

void Refuse() {
    platform().Beep();
    drag = 0;
}

// A side of the adjustable surface: start O, end E, third point K.
struct SideFrame {
    Vec3 o, e, k;
};
SideFrame SideOf(const Linecurve &l, int side) {
    const Vec3 a = DotPoint(l.EndA());
    const Vec3 s1 = DotPoint(l.SectionA());
    const Vec3 s2 = DotPoint(l.SectionB());
    const Vec3 b = DotPoint(l.EndB());
    switch (side) {
    case 0:
        return {a, s1, b};
    case 1:
        return {s1, s2, a};
    case 2:
        return {b, s2, a};
    default:
        return {a, b, s1};
    }
}
// The unit normal of the side's base plane: the direction across the chord in which its
// inner points are lifted (they move only in the plane of the chord and this normal).
Vec3 BaseNormal(const SideFrame &f) { return Unit(Cross(f.e - f.o, f.k - f.o)); }

// The green point of the line: on its section, or 5 pixels beyond P1 when elliptic.
void PlaceGreen(const Linecurve &l) {
    const Vec3 a = DotPoint(l.EndA());
    const Vec3 s1 = DotPoint(l.SectionA());
    if (IsEllipticState(l.Mode()))
        SetDotPoint(l.GreenPoint(), s1 + 5 * mmpsd * Unit(s1 - a));
    else
        SetDotPoint(l.GreenPoint(), GreenPoint(a, s1, l.GreenParam()));
}

void PlaceSideGreen(const Linecurve &l, int side) {
    const Vec3 start = SideOf(l, side).o;
    const Vec3 inner = DotPoint(l.SurfacePoint(2 * side));
    if (l.SideState(side) == 2)
        SetDotPoint(l.SideGreenPoint(side), inner + 5 * mmpsd * Unit(inner - start));
    else
        SetDotPoint(l.SideGreenPoint(side), GreenPoint(start, inner, l.SideGreen(side)));
}

// Whether the line's derived dots are put back on its sides after a red dot moved: not for a
// surface curve, whose inner points keep their places in their sides' frames. A red dot's drag
// never moves a line from one kind to the other: it turns a straight line into a curve and a
// surface curve into a pending one.
bool SidesRePlaced(const Linecurve &l) { return l.Mode() < kModeSurfaceOverCurve; }

// The dependent-dot table behind the last record, written up to `tableEnd` while it is built;
// `ltb` is then its last byte (`ftb` when it is empty). Entries: a dot's offset, then for a
// side inner point its along and across coordinates in its side's frame. An end-point's table
// holds per line its section end, then the inner points of a surface curve; a section end's
// the inner points of its line when that is a surface curve.
uint32_t tableEnd = 0;
bool TableAppend(uint32_t dot) {
    const DependentDotEntry entry{tableEnd};
    if (static_cast<uint64_t>(entry.off) + DependentDotEntry::kSize > kArenaSize)
        return false;
    entry.SetFollower(dot);
    tableEnd = entry.off + DependentDotEntry::kSize;
    const Dot d{dot};
    if (!IsSideInner(d.Kind()))
        return true;
    const Linecurve l{d.Owner()};
    const SideFrame f = SideOf(l, (d.Kind() - kKindSurfaceCurveFirst) / 2);
    const Vec3 e = f.e - f.o;
    const Vec3 rel = DotPoint(dot) - f.o;
    const double len = Norm(e);
    const double along = len > 0 ? DotProduct(rel, e) / (len * len) : 0;
    const double across = DotProduct(rel, BaseNormal(f));
    if (static_cast<uint64_t>(entry.off) + DependentDotEntry::kSideInnerSize > kArenaSize)
        return false;
    entry.SetAlong(along);
    entry.SetAcross(across);
    tableEnd = entry.off + DependentDotEntry::kSideInnerSize;
    return true;
}

// The inner points of all four sides: a moved red dot is an end or the third point of each.
bool TableAppendSides(const Linecurve &l) {
    for (int i = 0; i < Linecurve::kSurfacePointCount; ++i)
        if (!TableAppend(l.SurfacePoint(i)))
            return false;
    return true;
}

bool FillTable(const Dot &d) {
    tableEnd = pw;
    if (d.Kind() == kKindEndPoint) {
        for (int32_t i = 0; i < d.Count(); ++i) {
            const Linecurve l{d.Line(i)};
            const bool atA = l.EndA() == d.off;
            if (!TableAppend(atA ? l.SectionA() : l.SectionB()) ||
                (!SidesRePlaced(l) && !TableAppendSides(l)))
                return false;
        }
    } else {
        const Linecurve l{d.Owner()};
        if (!SidesRePlaced(l) && !TableAppendSides(l))
            return false;
    }
    return true;
}

bool BuildTable(const Dot &d) {
    if (!FillTable(d))
        return false;
    ftb = pw;
    ltb = tableEnd == pw ? pw : tableEnd - 1;
    return true;
}

// The first selected line at an end-point (its only line when it has one).
uint32_t FirstSelectedLine(const Dot &d) {
    if (d.Kind() != kKindEndPoint)
        return d.Owner();
    if (d.Count() == 1)
        return d.Line(0);
    for (int32_t i = 0; i < d.Count(); ++i)
        if (Linecurve{d.Line(i)}.Sel() > 0)
            return d.Line(i);
    return d.Count() > 0 ? d.Line(0) : 0;
}

bool Collinear(Vec3 e, Vec3 s, Vec3 f) {
    const Vec3 a = s - e;
    const Vec3 b = f - e;
    return Norm(Cross(a, b)) <= 0.001 * Norm(a) * Norm(b);
}

// The object frame of a red dot: the plane of its first selected line, else the view frame.
void SetRedFrame(const Dot &d) {
    const Vec3 p = DotPoint(d.off);
    SetFrame(AxisT(), AxisU(), AxisV(), p);
    const uint32_t line = FirstSelectedLine(d);
    if (line == 0 || Linecurve{line}.Mode() == kModeStraight)
        return;
    const Linecurve l{line};
    const bool atA = d.Kind() == kKindEndPoint ? l.EndA() == d.off : d.Kind() == kKindSectionEndA;
    const Vec3 e = DotPoint(atA ? l.EndA() : l.EndB());
    const Vec3 f = DotPoint(atA ? l.EndB() : l.EndA());
    Vec3 s = DotPoint(atA ? l.SectionA() : l.SectionB());
    if (Collinear(e, s, f)) {
        s = DotPoint(atA ? l.SectionB() : l.SectionA());
        if (Collinear(e, s, f))
            return;
    }
    const Vec3 axisP = Unit(f - e);
    const Vec3 axisR = Unit(Cross(axisP, s - e));
    SetFrame(axisP, Cross(axisR, axisP), axisR, e);
}

void StartRed(const Dot &d) {
    // An end-point has no plane of its own to move in.
    if (adm == kWayObjectPlane && d.Kind() == kKindEndPoint) {
        Refuse();
        return;
    }
    if (adm == kWayObjectPlane || adm == kWayObjectNormal)
        SetRedFrame(d);
    if (WayAlongSight(adm, FrameR()) || !BuildTable(d)) {
        ftb = ltb = 0;
        Refuse();
    }
}

void StartSideInner(const Dot &d) {
    const Linecurve l{d.Owner()};
    const SideFrame f = SideOf(l, (d.Kind() - kKindSurfaceCurveFirst) / 2);
    const Vec3 e = f.e - f.o;
    const Vec3 n = Cross(e, f.k - f.o);
    const Vec3 w = Cross(e, n);
    // A degenerate side has no plane to move in.
    if (Norm(w) == 0 || std::abs(DotProduct(Unit(w), AxisV())) < 0.4) {
        Refuse();
        return;
    }
    SetFrame(WorldToViewDirection(Unit(e)), WorldToViewDirection(Unit(n)),
             WorldToViewDirection(Unit(w)), WorldToView(f.o));
    plimit = Norm(e);
}

// A line whose red dot moved: its shape is no longer measured, a surface curve waits for the
// validity check, a straight line becomes a curve with its green point shown.
void TouchLine(const Linecurve &l) {
    l.SetArcLength(0);
    if (l.Mode() == kModeSurfaceOverCurve || l.Mode() == kModeSurfaceOverElliptic)
        l.SetMode(static_cast<int8_t>(l.Mode() + 2));
    if (l.Mode() == kModeStraight) {
        l.SetMode(kModeCurve);
        if (af == kCmdCurveSetting || af == kCmdSurfaceCurveSetting)
            Dot{l.GreenPoint()}.SetDisp(2);
    }
}

void RePlaceSides(const Linecurve &l) {
    if (SidesRePlaced(l)) {
        CompleteLC(l.off, 2);
        PlaceAdf(l.off);
    }
}

void MoveRed(const Dot &d, double t, double u) {
    const Vec3 old = DotPoint(d.off);
    const Vec3 delta = WayTarget(adm, old, FrameR(), t, u) - old;
    SetDotPoint(d.off, old + delta);
    if (d.Kind() == kKindEndPoint)
        for (int32_t i = 0; i < d.Count(); ++i)
            TouchLine(Linecurve{d.Line(i)});
    else
        TouchLine(Linecurve{d.Owner()});
    // The table: section ends carried along by an end-point, and the inner points of surface
    // curves put back at their places in their sides' frames.
    for (uint32_t at = ftb; ltb != ftb && at <= ltb;) {
        const DependentDotEntry entry{at};
        const Dot dep{entry.Follower()};
        const Linecurve l{dep.Owner()};
        if (!IsSideInner(dep.Kind())) {
            at += DependentDotEntry::kSize;
            SetDotPoint(dep.off, DotPoint(dep.off) + delta);
            // The line's four points are in their new places now: its derived dots follow.
            if (SidesRePlaced(l))
                RePlaceSides(l);
            else
                PlaceGreen(l);
            continue;
        }
        at += DependentDotEntry::kSideInnerSize;
        const double along = entry.Along();
        const double across = entry.Across();
        const int side = (dep.Kind() - kKindSurfaceCurveFirst) / 2;
        const SideFrame f = SideOf(l, side);
        SetDotPoint(dep.off, f.o + along * (f.e - f.o) + across * BaseNormal(f));
        PlaceSideGreen(l, side);
    }
    if (d.Kind() == kKindEndPoint)
        return;
    const Linecurve owner{d.Owner()};
    RePlaceSides(owner);
    // The lines joined to this end with slope continuity turn with the moved section end.
    const Dot joint{d.Kind() == kKindSectionEndA ? owner.EndA() : owner.EndB()};
    KeepJointSlope(owner.off, joint.off);
    for (int32_t i = 0; i < joint.Count(); ++i)
        PlaceAdf(joint.Line(i));
}

void MoveSideInner(const Dot &d, double t, double u) {
    const double v = (-t * TR - u * UR - RS) / VR;
    const Vec3 x{t, u, v};
    const double a = std::clamp(DotProduct(x, FrameP()) + PS, 0.0, plimit);
    const double b = DotProduct(x, FrameQ()) + QS;
    SetDotPoint(d.off, ViewToWorld(FrameS() + a * FrameP() + b * FrameQ()));
    const Linecurve l{d.Owner()};
    if (l.Mode() == kModeCurve || l.Mode() == kModeElliptic)
        l.SetMode(static_cast<int8_t>(l.Mode() + 2));
    l.SetArcLength(0);
    const int side = (d.Kind() - kKindSurfaceCurveFirst) / 2;
    Dot{l.SideGreenPoint(side)}.SetDisp(2);
    if (l.SideState(side) == 0)
        l.SetSideState(side, 1);
    PlaceSideGreen(l, side);
}

// Where along the screen line start -> inner the pointer's foot lies, from start; the length
// of that screen line in `e`. Returns false when the section has no length on screen.
bool FootAlong(Vec3 start, Vec3 inner, double t, double u, double &f, double &e) {
    const Vec3 a = WorldToView(start);
    const Vec3 b = WorldToView(inner);
    const double dt = b.x - a.x;
    const double du = b.y - a.y;
    e = std::hypot(dt, du);
    if (e == 0)
        return false;
    f = (dt * (t - b.x) + du * (u - b.y)) / e + e;
    if (f < 0)
        f = 5;
    return true;
}

void MoveGreen(const Dot &d, double t, double u) {
    const Linecurve l{d.Owner()};
    if (l.Mode() == kModeStraight)
        return;
    double f = 0;
    double e = 0;
    if (!FootAlong(DotPoint(l.EndA()), DotPoint(l.SectionA()), t, u, f, e))
        return;
    const bool elliptic = IsEllipticState(l.Mode());
    if (f > e) {
        if (!elliptic)
            l.SetMode(static_cast<int8_t>(l.Mode() + 1));
    } else {
        if (elliptic)
            l.SetMode(static_cast<int8_t>(l.Mode() - 1));
        l.SetGreenParam(6 * (f - e) / e);
    }
    l.SetArcLength(0);
    PlaceGreen(l);
}

void MoveSideGreen(const Dot &d, double t, double u) {
    const Linecurve l{d.Owner()};
    const int side = d.Kind() - kKindSideGreenFirst;
    double f = 0;
    double e = 0;
    if (!FootAlong(SideOf(l, side).o, DotPoint(l.SurfacePoint(2 * side)), t, u, f, e))
        return;
    if (f > e) {
        l.SetSideState(side, 2);
    } else {
        l.SetSideState(side, 1);
        l.SetSideGreen(side, 6 * (f - e) / e);
    }
    PlaceSideGreen(l, side);
}

// The object a raster shows at a cell; 0 for none.
uint32_t ObjectAt(const std::vector<int32_t> &raster, size_t cell) {
    if (cell == kNoCell || cell >= raster.size() || raster[cell] < static_cast<int32_t>(floc) ||
        static_cast<uint32_t>(raster[cell]) >= pw)
        return 0;
    return static_cast<uint32_t>(raster[cell]);
}

bool IsLine(uint32_t off) { return off != 0 && Record{off}.Tag() == kTagLinecurve; }

// The object to set under the pointer: what the opaque, then the transparent rasters show
// there, a line within two pixels winning over anything else.
uint32_t ObjectToSet(int32_t x, int32_t y) {
    const size_t cell = CellOfWindowPixel(x, y);
    uint32_t found = ObjectAt(svoo, cell);
    if (found == 0)
        found = ObjectAt(svto, cell);
    if (found == 0)
        found = ObjectAt(dvto, cell);
    for (int32_t dx = -2; dx <= 2 && !IsLine(found); ++dx)
        for (int32_t dy = -2; dy <= 2 && !IsLine(found); ++dy) {
            const size_t near = CellOfWindowPixel(x + dx, y + dy);
            for (const auto *raster : {&dvoo, &svoo}) {
                const uint32_t o = ObjectAt(*raster, near);
                if (IsLine(o) || (found == 0 && o != 0))
                    found = o;
                if (IsLine(found))
                    break;
            }
        }
    return found;
}

// Selects a line or a surface and shows the markers of what is selected.
void ChooseToSet(uint32_t off, int32_t mode) {
    const uint8_t tag = Record{off}.Tag();
    if (tag == kTagLinecurve)
        SelectLC(off, mode);
    else if (tag == kTagSurface)
        SelectS(off, mode);
    else
        return;
    PrepareCF(2);
}

} // namespace

bool WayAlongSight(int32_t motion, Vec3 normal) {
    switch (motion) {
    case kWayDrawingPlane:
        return false;
    case kWayX:
        return std::abs(yv) < kTiny && std::abs(zv) < kTiny;
    case kWayY:
        return std::abs(xv) < kTiny && std::abs(zv) < kTiny;
    case kWayZ:
        return std::abs(xv) < kTiny && std::abs(yv) < kTiny;
    case kWayObjectPlane:
        return std::abs(DotProduct(AxisV(), normal)) < kTiny;
    case kWayObjectNormal: {
        const Vec3 r = WorldToViewDirection(normal);
        return std::hypot(r.x, r.y) < kTiny;
    }
    default:
        return true;
    }
}

Vec3 WayTarget(int32_t motion, Vec3 p, Vec3 normal, double t, double u) {
    const Vec3 pv = WorldToView(p);
    const auto along = [&](double v) { return ViewToWorld({t, u, v}); };
    switch (motion) {
    case kWayDrawingPlane:
        return along(pv.z);
    case kWayX: {
        const double v = std::abs(yv) >= kTiny ? (p.y - t * yt - u * yu - ys) / yv
                                               : (p.z - t * zt - u * zu - zs) / zv;
        return {along(v).x, p.y, p.z};
    }
    case kWayY: {
        const double v = std::abs(xv) >= kTiny ? (p.x - t * xt - u * xu - xs) / xv
                                               : (p.z - t * zt - u * zu - zs) / zv;
        return {p.x, along(v).y, p.z};
    }
    case kWayZ: {
        const double v = std::abs(xv) >= kTiny ? (p.x - t * xt - u * xu - xs) / xv
                                               : (p.y - t * yt - u * yu - ys) / yv;
        return {p.x, p.y, along(v).z};
    }
    case kWayObjectPlane: {
        const Vec3 w0 = along(0);
        return along(DotProduct(p - w0, normal) / DotProduct(AxisV(), normal));
    }
    default: {
        // Along the object plane's normal through p: the step whose picture on the view
        // plane comes nearest the pointer.
        const Vec3 r = WorldToViewDirection(normal);
        const double rr = r.x * r.x + r.y * r.y;
        const double s = ((t - pv.x) * r.x + (u - pv.y) * r.y) / rr;
        return p + s * normal;
    }
    }
}

void PCCF(int32_t x, int32_t y) {
    const size_t cell = CellOfWindowPixel(x, y);
    if (cell == kNoCell)
        return;
    const uint32_t under = ObjectAt(dvoo, cell);
    if (under != 0 && Record{under}.Tag() == kTagDot) {
        drag = static_cast<int32_t>(under);
        trfu();
        if (Dot{under}.Kind() < kKindGreen)
            StartCF(under);
        return;
    }
    WithRollback([&] {
        if (under != 0) {
            ChooseToSet(under, kSelectMulti);
            dv2 = 1;
            return;
        }
        PrepareCF(-1);
        UnselectAll();
        dv1 = 1;
        dv2 = 1;
        if (const uint32_t found = ObjectToSet(x, y); found != 0)
            ChooseToSet(found, kSelectMono);
    });
}

void PrepareCF(int32_t how) {
    WithRollback([how] {
        if (how == -1) {
            WalkRecords([](uint32_t off) {
                if (Record{off}.Tag() == kTagDot && Dot{off}.Disp() != 0)
                    Dot{off}.SetDisp(-1);
            });
            return;
        }
        if (how != 2)
            return;
        WalkRecords([](uint32_t off) {
            if (Record{off}.Tag() != kTagLinecurve)
                return;
            const Linecurve l{off};
            if (l.Disp() == 0 || l.Sel() <= 0)
                return;
            const auto show = [](uint32_t dot) {
                if (dot != 0)
                    Dot{dot}.SetDisp(2);
            };
            if (af == kCmdCurveSetting) {
                show(l.EndA());
                show(l.SectionA());
                show(l.SectionB());
                show(l.EndB());
                if (l.Mode() > kModeStraight)
                    show(l.GreenPoint());
            } else if (af == kCmdSurfaceCurveSetting) {
                for (int i = 0; i < Linecurve::kSurfacePointCount; ++i)
                    show(l.SurfacePoint(i));
                for (int side = 0; side < Linecurve::kSideGreenPointCount; ++side)
                    if (l.SideState(side) > 0)
                        show(l.SideGreenPoint(side));
            }
        });
    });
}

void StartCF(uint32_t dot) {
    ftb = ltb = 0;
    const Dot d{dot};
    if (d.Kind() <= kKindSectionEndB)
        StartRed(d);
    else if (IsSideInner(d.Kind()))
        StartSideInner(d);
}

void MoveCF(double t, double u) {
    if (drag <= 1)
        return;
    const Dot d{static_cast<uint32_t>(drag)};
    // A step only rewrites fields in place (the lines' own CompleteLC(2) included): it cannot be
    // refused, and needs no rollback.
    if (d.Kind() <= kKindSectionEndB)
        MoveRed(d, t, u);
    else if (IsSideInner(d.Kind()))
        MoveSideInner(d, t, u);
    else if (d.Kind() == kKindGreen)
        MoveGreen(d, t, u);
    else if (d.Kind() <= kKindSideGreenLast)
        MoveSideGreen(d, t, u);
}

void ReleaseCF() {
    ftb = ltb = 0;
    rfu();
}

} // namespace orvex
