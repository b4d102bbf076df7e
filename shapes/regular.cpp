#include "shapes/regular.h"

#include <cmath>
#include <optional>

#include "curves/linecurve.h"
#include "platform/cp1254.h"
#include "platform/platform.h"
#include "shapes/conic.h"
#include "state/elements.h"
#include "state/frame.h"
#include "state/modes.h"
#include "state/pointer.h"
#include "store/delete.h"
#include "store/groups.h"
#include "store/header.h"
#include "store/pick.h"
#include "store/records.h"
#include "store/selection.h"
#include "surfaces/formation.h"

namespace orvex {

Handle lcsg;
Vec3 csP{1, 0, 0}, csQ{0, 1, 0}, csR{0, 0, 1}, csS{};
double hCON = 3.141592;
double hCUT = 3.141592;

namespace {

constexpr double kPi = 3.141592;
constexpr double kTurn = 6.283184;
// Arc points closer than this (radians) close the arc.
constexpr double kArcClosing = 0.01;
// Below this the line of sight counts as lying in the plane it should meet.
constexpr double kParallel = 1e-9;

// Dot roles.
constexpr int kSlope = 4;
constexpr int kSizing = 5;
constexpr int kM6 = 6;
constexpr int kM7 = 7;
constexpr int kArcStart = 8;
constexpr int kArcEnd = 9;
constexpr int kArcEndDot = 10;
constexpr int kFirstVertex = 6;
constexpr int kFirstTop = 6;
constexpr int kHeight = 10;
constexpr int kFirstPole = 11;
// Line roles.
constexpr int kFirstShapeLine = 4;
constexpr int kHalfA = 4;
constexpr int kHalfB = 5;
constexpr int kFirstArc = 12;
constexpr int kEllipsoidArcs = 12;
constexpr int kHelixArcs = 2;

// The ellipsoid's poles and its arcs between them.
enum Pole : int { kB, kT, kF, kK, kL, kRt };
constexpr int kArcPoles[kEllipsoidArcs][2] = {{kB, kF}, {kB, kK},  {kB, kL}, {kB, kRt},
                                              {kT, kF}, {kT, kK},  {kT, kL}, {kT, kRt},
                                              {kF, kL}, {kF, kRt}, {kK, kL}, {kK, kRt}};
// The eight octants, each bounded by three arcs (indices into kArcPoles).
constexpr int kOctants[8][3] = {{0, 2, 8}, {0, 3, 9}, {1, 2, 10}, {1, 3, 11},
                                {4, 6, 8}, {4, 7, 9}, {5, 6, 10}, {5, 7, 11}};

bool IsBoxed(int32_t shape) { return shape == kCmdEllipsoid || shape == kCmdHelix; }
int BoxLines(int32_t shape) { return IsBoxed(shape) ? 12 : 4; }

Vec3 At(int i) { return DotPoint(pcsdt[i]); }
void Put(int i, Vec3 p) { SetDotPoint(pcsdt[i], p); }
void Shift(int i, Vec3 d) { Put(i, At(i) + d); }

void SetDisplay(int i, int8_t display) {
    if (pcsdt[i] != 0)
        Dot{pcsdt[i]}.SetDisp(display);
}

// A straight line between two dots of the shape, in the dynamic layer, kept in its slot.
void MakeLine(int i, int from, int to) {
    pcslc[i] = NewLineBetween(pcsdt[from], pcsdt[to]);
    Linecurve{pcslc[i]}.SetDisp(2);
}

// The lines of slots first .. last become one new group; returns it.
uint32_t GroupLines(int first, int last) {
    Handle g;
    g = NewGroup().off;
    for (int i = first; i <= last; ++i)
        AddToG(g, pcslc[i]);
    return g;
}

double Dot3(Vec3 a, Vec3 b) { return DotProduct(a, b); }
double Length(Vec3 a) { return Norm(a); }

Vec3 ViewAxisV() { return {xv, yv, zv}; }

// The point of the line of sight through (t, u) on the world plane z = 0.
std::optional<Vec3> OnXyPlane(double t, double u) {
    const std::optional<double> v = XyPlaneDepth(t, u);
    if (!v)
        return std::nullopt;
    Vec3 p = ViewToWorld({t, u, *v});
    p.z = 0;
    return p;
}

// Frame coordinates in the P, Q plane, and back.
double FrameP(Vec3 x) { return Dot3(x - csS, csP); }
double FrameQ(Vec3 x) { return Dot3(x - csS, csQ); }
Vec3 FramePoint(double p, double q) { return csS + p * csP + q * csQ; }

// ---- the shapes ------------------------------------------------------------------------------

void PlaceWholeEllipse() {
    Put(kM6, (At(0) + At(3)) / 2);
    Put(kM7, (At(1) + At(2)) / 2);
    const Vec3 m6 = At(kM6);
    const Vec3 m7 = At(kM7);
    const Linecurve a{pcslc[kHalfA]};
    SetDotPoint(a.SectionA(), m6 + 2 * (At(3) - m6));
    SetDotPoint(a.SectionB(), m7 + 2 * (At(2) - m7));
    const Linecurve b{pcslc[kHalfB]};
    SetDotPoint(b.SectionA(), m6 + 2 * (At(0) - m6));
    SetDotPoint(b.SectionB(), m7 + 2 * (At(1) - m7));
    for (const int i : {kHalfA, kHalfB}) {
        CompleteLC(pcslc[i], 2);
        Linecurve{pcslc[i]}.SetMode(kModeElliptic);
        PlaceAdf(pcslc[i]);
    }
}

void BuildEllipse() {
    MakeShapeDot(kM6, kKindEndPoint, (At(0) + At(3)) / 2, 0);
    MakeShapeDot(kM7, kKindEndPoint, (At(1) + At(2)) / 2, 0);
    MakeLine(kHalfA, kM6, kM7);
    MakeLine(kHalfB, kM6, kM7);
    PlaceWholeEllipse();
    lcsg = GroupLines(kHalfA, kHalfB);
    MakeShapeDot(kArcStart, kKindArc, At(kM6), 2);
    MakeShapeDot(kArcEnd, kKindArc, At(kM6), 2);
    hCON = hCUT = kPi;
    MakeShapeDot(kArcEndDot, kKindUnusedShapeDot, At(kM6), 0);
}

// The polygon lies in the corner of the box at the click, on whichever side of it the box
// was dragged.
void PlacePolygon() {
    const double r = Length(At(1) - At(0)) / 2;
    const double sp = FrameP(At(1)) < 0 ? -1 : 1;
    const double sq = FrameQ(At(3)) < 0 ? -1 : 1;
    const double step = kTurn / ngon;
    for (int k = 0; k < ngon; ++k)
        Put(kFirstVertex + k,
            FramePoint(sp * (r + r * std::cos(k * step)), sq * (r + r * std::sin(k * step))));
}

void BuildPolygon() {
    for (int k = 0; k < ngon; ++k)
        MakeShapeDot(kFirstVertex + k, kKindEndPoint, At(0), 0);
    PlacePolygon();
    for (int k = 0; k < ngon; ++k)
        MakeLine(kFirstShapeLine + k, kFirstVertex + k, kFirstVertex + (k + 1) % ngon);
    lcsg = GroupLines(kFirstShapeLine, kFirstShapeLine + ngon - 1);
}

// The top of the box and its vertical edges, added to the base's group.
void BuildBoxTop(uint32_t boxGroup) {
    Handle g;
    g = boxGroup;
    for (int i = 0; i < 4; ++i)
        MakeShapeDot(kFirstTop + i, kKindEndPoint, At(i) + 20 * mmpsd * csR, 0);
    for (int i = 0; i < 4; ++i)
        MakeLine(4 + i, kFirstTop + i, kFirstTop + (i + 1) % 4);
    for (int i = 0; i < 4; ++i)
        MakeLine(8 + i, i, kFirstTop + i);
    for (int i = 4; i < 12; ++i)
        AddToG(g, pcslc[i]);
}

Vec3 Mean4(int a, int b, int c, int d) { return (At(a) + At(b) + At(c) + At(d)) / 4; }
Vec3 Top(int i) { return At(kFirstTop + i); }

// An elliptic arc of the shape gets its section ends and its green point.
void FinishArc(int slot, Vec3 sectionA, Vec3 sectionB) {
    const Linecurve l{pcslc[slot]};
    SetDotPoint(l.SectionA(), sectionA);
    SetDotPoint(Linecurve{pcslc[slot]}.SectionB(), sectionB);
    CompleteLC(pcslc[slot], 2);
    Linecurve{pcslc[slot]}.SetMode(kModeElliptic);
    PlaceAdf(pcslc[slot]);
}

void PlaceEllipsoid() {
    Put(kFirstPole + kB, Mean4(0, 1, 2, 3));
    Put(kFirstPole + kT, Mean4(6, 7, 8, 9));
    Put(kFirstPole + kF, Mean4(0, 1, 6, 7));
    Put(kFirstPole + kK, Mean4(2, 3, 8, 9));
    Put(kFirstPole + kL, Mean4(0, 3, 6, 9));
    Put(kFirstPole + kRt, Mean4(1, 2, 7, 8));
    const Vec3 c =
        (At(kFirstPole + kF) + At(kFirstPole + kK) + At(kFirstPole + kL) + At(kFirstPole + kRt)) /
        4;
    const Vec3 f = At(kFirstPole + kF) - c;
    const Vec3 b = At(kFirstPole + kB) - c;
    const Vec3 r = At(kFirstPole + kRt) - c;
    const Vec3 h[6] = {b, -b, f, -f, -r, r};
    for (int i = 0; i < kEllipsoidArcs; ++i) {
        const int x = kArcPoles[i][0];
        const int y = kArcPoles[i][1];
        FinishArc(kFirstArc + i, At(kFirstPole + x) + 0.828 * h[y],
                  At(kFirstPole + y) + 0.828 * h[x]);
    }
}

void BuildEllipsoid() {
    for (int i = 0; i < 6; ++i)
        MakeShapeDot(kFirstPole + i, kKindEndPoint, At(0), 0);
    for (int i = 0; i < kEllipsoidArcs; ++i)
        MakeLine(kFirstArc + i, kFirstPole + kArcPoles[i][0], kFirstPole + kArcPoles[i][1]);
    PlaceEllipsoid();
    lcsg = GroupLines(kFirstArc, kFirstArc + kEllipsoidArcs - 1);
}

void PlaceHelix() {
    Put(kFirstPole, (At(0) + At(1)) / 2);
    Put(kFirstPole + 1, Mean4(2, 3, 8, 9));
    Put(kFirstPole + 2, (Top(0) + Top(1)) / 2);
    const Vec3 d = At(1) - At(0);
    FinishArc(kFirstArc, At(kFirstPole) + d, At(kFirstPole + 1) + d);
    FinishArc(kFirstArc + 1, At(kFirstPole + 1) - d, At(kFirstPole + 2) - d);
}

void BuildHelix() {
    for (int i = 0; i < 3; ++i)
        MakeShapeDot(kFirstPole + i, kKindEndPoint, At(0), 0);
    MakeLine(kFirstArc, kFirstPole, kFirstPole + 1);
    MakeLine(kFirstArc + 1, kFirstPole + 1, kFirstPole + 2);
    PlaceHelix();
    lcsg = GroupLines(kFirstArc, kFirstArc + kHelixArcs - 1);
}

// ---- the arc of a circle ---------------------------------------------------------------------

int32_t ListIndex(uint32_t dot, uint32_t line) {
    const Dot d{dot};
    for (int32_t i = 0; i < d.N(); ++i)
        if (d.Line(i) == line)
            return i;
    return -1;
}

// Line 4's end A moves from `from` to `to`, both line lists following.
void MoveHalfEnd(int from, int to) {
    Handle line;
    line = pcslc[kHalfA];
    const int32_t i = ListIndex(pcsdt[from], line);
    if (i >= 0)
        RemoveListEntry(pcsdt[from], i);
    Linecurve{line}.SetEndA(pcsdt[to]);
    AddListEntry(pcsdt[to], line);
}

bool ArcOpen() { return Dot{pcsdt[kArcEndDot]}.N() > 0; }

// The arc's end dot joins the halves' group and selection while it ends line 4.
void OpenArc() {
    const Linecurve half{pcslc[kHalfA]};
    const Dot end{pcsdt[kArcEndDot]};
    end.SetKind(kKindEndPoint);
    end.SetGroup(half.Group());
    end.SetSel(Dot{half.EndA()}.Sel());
    MoveHalfEnd(kM6, kArcEndDot);
}

void CloseArc() {
    MoveHalfEnd(kArcEndDot, kM6);
    const Dot end{pcsdt[kArcEndDot]};
    end.SetKind(kKindUnusedShapeDot);
    end.SetGroup(0);
    end.SetSel(0);
}

// How far apart two angles are round the circle, 0 .. pi.
double AngleApart(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), kTurn);
    return std::fmin(d, kTurn - d);
}

// The section end of a circular half at its end `end`, on the side toward its other end.
Vec3 ArcSection(Vec3 end, Vec3 other, double r, double length) {
    const double p = FrameP(end) - r;
    const double q = FrameQ(end) - r;
    Vec3 dir = Unit(q * csP - p * csQ);
    if (Dot3(dir, other - end) < 0)
        dir = -dir;
    return end + length * dir;
}

// The arc angle in degrees of the open arc, or -1.
double arcDegrees = -1;

void PlaceArc(double r) {
    if (!ArcOpen())
        OpenArc();
    const auto onCircle = [r](double a) {
        return FramePoint(r + r * std::cos(a), r + r * std::sin(a));
    };
    double mid = 0;
    double span = 0;
    if (hCON < hCUT) {
        mid = (hCON + hCUT) / 2;
        span = hCUT - hCON;
    } else {
        mid = ((kTurn - hCON) + hCUT) / 2 + hCON;
        if (mid > kTurn)
            mid -= kTurn;
        span = (kTurn - hCON) + hCUT;
    }
    Put(kM6, onCircle(hCON));
    Put(kArcEndDot, onCircle(hCUT));
    Put(kM7, onCircle(mid));
    const double length = ArcSectionLength(r, span / 2);
    for (const int i : {kHalfA, kHalfB}) {
        const Linecurve l{pcslc[i]};
        const Vec3 a = DotPoint(l.EndA());
        const Vec3 b = DotPoint(l.EndB());
        SetDotPoint(l.SectionA(), ArcSection(a, b, r, length));
        SetDotPoint(Linecurve{pcslc[i]}.SectionB(), ArcSection(b, a, r, length));
        CompleteLC(pcslc[i], 2);
        Linecurve{pcslc[i]}.SetMode(kModeElliptic);
        PlaceAdf(pcslc[i]);
    }
    arcDegrees = span * 180 / kPi;
}

// The ellipse after a drag: a circle shows its arc points and may be an arc; anything else is
// the whole ellipse of the box.
void RebuildEllipse(std::optional<Vec3> draggedArcPoint, int arcPoint) {
    const double a = Length(At(3) - At(0));
    const double b = Length(At(1) - At(0));
    arcDegrees = -1;
    if (std::fabs(a - b) < mmpsd) {
        const double r = a / 2;
        if (draggedArcPoint) {
            const double angle =
                std::atan2(FrameQ(*draggedArcPoint) - r, FrameP(*draggedArcPoint) - r);
            (arcPoint == kArcStart ? hCON : hCUT) = angle;
        }
        SetDisplay(kArcStart, 2);
        SetDisplay(kArcEnd, 2);
        Put(kArcStart, FramePoint(r + r * std::cos(hCON), r + r * std::sin(hCON)));
        Put(kArcEnd, FramePoint(r + r * std::cos(hCUT), r + r * std::sin(hCUT)));
        // Measured round the circle: the two angles come from atan2 and meet across +-pi too.
        if (AngleApart(hCON, hCUT) > kArcClosing) {
            PlaceArc(r);
            return;
        }
    } else {
        SetDisplay(kArcStart, 0);
        SetDisplay(kArcEnd, 0);
    }
    if (ArcOpen())
        CloseArc();
    PlaceWholeEllipse();
}

// ---- dragging --------------------------------------------------------------------------------

// The sizing point to n: C2 with it, C1 and C3 along their sides, and what follows them.
void DragSizing(Vec3 n) {
    const Vec3 d = n - At(kSizing);
    const Vec3 dp = Dot3(d, csP) * csP;
    const Vec3 dq = Dot3(d, csQ) * csQ;
    Put(kSizing, n);
    Put(2, n);
    Shift(1, dp);
    Shift(3, dq);
    if (lcst == kCmdQuadrangle)
        Put(kSlope, At(3));
    if (IsBoxed(lcst)) {
        Shift(kFirstTop + 1, dp);
        Shift(kFirstTop + 2, dp);
        Shift(kHeight, dp);
        Shift(kFirstTop + 3, dq);
        Shift(kFirstTop + 2, dq);
    }
}

// The slope point slides the quadrangle's top side along its base.
void DragSlope(Vec3 n) {
    const Vec3 dp = Dot3(n - At(kSlope), csP) * csP;
    for (const int i : {2, 3, kSlope, kSizing})
        Shift(i, dp);
}

// The height point follows the pointer along the vertical edge at C1 as the screen shows it;
// false when that edge is seen end-on.
bool DragHeight(double t, double u) {
    const Vec3 base = FramePoint(FrameP(At(1)), FrameQ(At(1)));
    const std::optional<double> h = HeightFromPointer(base, csR, t, u);
    if (!h)
        return false;
    const Vec3 d = (base + *h * csR) - Top(1);
    for (int i = 0; i < 4; ++i)
        Shift(kFirstTop + i, d);
    Shift(kHeight, d);
    return true;
}

// The lines after a drag, rebuilt from the moved corners.
void RebuildShape(std::optional<Vec3> n, int dragged) {
    for (int i = 0; i < BoxLines(lcst); ++i)
        CompleteLC(pcslc[i], 3);
    switch (lcst) {
    case kCmdEllipse:
        RebuildEllipse(dragged == kArcStart || dragged == kArcEnd ? n : std::nullopt, dragged);
        break;
    case kCmdPolygon:
        PlacePolygon();
        for (int k = 0; k < ngon; ++k)
            CompleteLC(pcslc[kFirstShapeLine + k], 3);
        break;
    case kCmdEllipsoid:
        PlaceEllipsoid();
        break;
    case kCmdHelix:
        PlaceHelix();
        break;
    default:
        break;
    }
}

// ---- finalizing ------------------------------------------------------------------------------

// One surface per octant, from its three arcs selected alone; then the whole ellipsoid is
// selected.
void FormOctants() {
    Handle arcs[kEllipsoidArcs];
    for (int i = 0; i < kEllipsoidArcs; ++i)
        arcs[i] = pcslc[kFirstArc + i];
    for (const auto &octant : kOctants) {
        UnselectAll();
        for (const int i : octant) {
            Linecurve{arcs[i]}.SetSel(1);
            lcsom(arcs[i], kFieldState, 2);
            Linecurve{arcs[i]}.SetDisp(2);
        }
        nso = 1;
        CreateS(0, 2);
        UnselectAll();
    }
    SelectLC(arcs[5], kSelectMulti);
}

void Finalize() {
    switch (lcst) {
    case kCmdQuadrangle:
        RemoveShapeDot(kSlope);
        RemoveShapeDot(kSizing);
        break;
    case kCmdEllipse:
        RemoveShapeDot(kSizing);
        RemoveShapeDot(kArcStart);
        RemoveShapeDot(kArcEnd);
        if (ArcOpen())
            Dot{pcsdt[kArcEndDot]}.SetSel(1);
        else
            RemoveShapeDot(kArcEndDot);
        DeleteShapeLines(0, 3);
        break;
    case kCmdPolygon:
        RemoveShapeDot(kSizing);
        DeleteShapeLines(0, 3);
        break;
    case kCmdEllipsoid:
    case kCmdHelix:
        if (lcst == kCmdEllipsoid &&
            platform().ShowMessage(cp("Küre veya elipsoit yüzeyi oluşturulsun mu?"),
                                   cp("orvex - seçim"), MessageButtons::YesNo) == kAnswerYes)
            FormOctants();
        RemoveShapeDot(kSizing);
        RemoveShapeDot(kHeight);
        DeleteShapeLines(0, 11);
        break;
    default:
        break;
    }
    for (Handle &h : pcsdt)
        h = 0;
    for (Handle &h : pcslc)
        h = 0;
    lcst = 0;
    lcsg = 0;
}

void ShowControlPoints(int8_t display) {
    switch (lcst) {
    case kCmdQuadrangle:
        SetDisplay(kSlope, display);
        SetDisplay(kSizing, display);
        break;
    case kCmdEllipse: {
        SetDisplay(kSizing, display);
        // The arc points show only while the ellipse is a circle.
        const double a = Length(At(3) - At(0));
        const double b = Length(At(1) - At(0));
        const int8_t arc = std::fabs(a - b) < mmpsd ? display : 0;
        SetDisplay(kArcStart, arc);
        SetDisplay(kArcEnd, arc);
        break;
    }
    case kCmdPolygon:
        SetDisplay(kSizing, display);
        break;
    case kCmdEllipsoid:
    case kCmdHelix:
        SetDisplay(kSizing, display);
        SetDisplay(kHeight, display);
        break;
    default:
        break;
    }
}

void Start(int32_t t, int32_t u) {
    const int32_t shape = af;
    arcDegrees = -1;
    UnselectAll();
    if (pw == pf)
        SaveViewInHeader();
    const double m = mmpsd;
    Vec3 c0, c1, c2, c3;
    if (acsm == kCmdShapesInDrawingPlane) {
        c0 = ViewToWorld({static_cast<double>(t), static_cast<double>(u), 0});
        const Vec3 vt{xt, yt, zt};
        const Vec3 vu{xu, yu, zu};
        c1 = c0 + m * vt;
        c3 = c0 + m * vu;
        c2 = c1 + m * vu;
    } else {
        c0 = *OnXyPlane(t, u);
        c1 = c0 + Vec3{m, 0, 0};
        c2 = c0 + Vec3{m, m, 0};
        c3 = c0 + Vec3{0, m, 0};
    }
    const Vec3 corners[4] = {c0, c1, c2, c3};
    for (int i = 0; i < 4; ++i)
        MakeShapeDot(i, kKindEndPoint, corners[i], 0);
    for (int i = 0; i < 4; ++i)
        MakeLine(i, i, (i + 1) % 4);
    Handle box;
    box = GroupLines(0, 3);
    csP = Unit(c1 - c0);
    csR = Cross(csP, Unit(c3 - c0));
    csQ = Cross(csR, csP);
    csS = c0;
    lcst = shape;
    switch (shape) {
    case kCmdQuadrangle:
        MakeShapeDot(kSlope, kKindYellow, c3, 2);
        lcsg = box;
        break;
    case kCmdEllipse:
        BuildEllipse();
        break;
    case kCmdPolygon:
        BuildPolygon();
        break;
    case kCmdEllipsoid:
        BuildBoxTop(box);
        MakeShapeDot(kHeight, kKindSizing, Top(1), 2);
        BuildEllipsoid();
        break;
    default:
        BuildBoxTop(box);
        MakeShapeDot(kHeight, kKindSizing, Top(1), 2);
        BuildHelix();
        break;
    }
    SelectG(lcsg, kSelectMono);
    // The construction lines stay in the dynamic layer with the shape.
    for (int i = 0; i < BoxLines(shape); ++i)
        Linecurve{pcslc[i]}.SetDisp(2);
    MakeShapeDot(kSizing, kKindSizing, c2, 2);
    drag = static_cast<int32_t>(uint32_t{pcsdt[kSizing]});
}

} // namespace

void MakeShapeDot(int i, uint8_t kind, Vec3 p, int8_t display) {
    const Dot d = NewDot(kind, p.x, p.y, p.z);
    d.SetDisp(display);
    pcsdt[i] = d.off;
}

std::optional<Vec3> OnShapePlane(double t, double u) {
    const double along = Dot3(ViewAxisV(), csR);
    if (std::fabs(along) < kParallel)
        return std::nullopt;
    const Vec3 x = ViewToWorld({t, u, 0});
    return ViewToWorld({t, u, Dot3(csS - x, csR) / along});
}

double ArcSectionLength(double r, double b) {
    const double c = 1 - std::cos(b);
    return std::fabs(-r * std::sin(b) / c + r * (4 * std::sin(b / 2) - std::sin(b)) / 2 +
                     r * std::sin(b) * (4 * std::cos(b / 2) - std::cos(b) - 1) / (2 * c));
}

void RemoveShapeDot(int i) {
    const uint32_t d = pcsdt[i];
    pcsdt[i] = 0;
    if (d != 0)
        RemoveRecord(d);
}

int ShapeRole(uint32_t dot) {
    for (int i = 0; i < 132; ++i)
        if (pcsdt[i] != 0 && pcsdt[i] == dot)
            return i;
    return -1;
}

void DeleteShapeLines(int first, int last) {
    for (int i = first; i <= last; ++i) {
        pdellc = pcslc[i];
        pcslc[i] = 0;
        DeleteLC();
    }
}

std::optional<double> HeightFromPointer(Vec3 base, Vec3 r, double t, double u) {
    const Vec3 a = WorldToView(base);
    const Vec3 b = WorldToView(base + 20 * r);
    const Vec3 ab{b.x - a.x, b.y - a.y, 0};
    if (Length(ab) < mmpsd / 3)
        return std::nullopt;
    const Vec3 e = Unit(ab);
    const Vec3 g = Vec3{a.x, a.y, 0} + Dot3(Vec3{t - a.x, u - a.y, 0}, e) * e;
    // The larger of the screen components of r gives the height; the screen line shows r at
    // least a third of a pixel long, so one of them is not 0.
    const Vec3 rv = WorldToViewDirection(r);
    return std::fabs(rv.x) >= std::fabs(rv.y) ? (g.x - a.x) / rv.x : (g.y - a.y) / rv.y;
}

bool ShapeStartPossible(int32_t t, int32_t u) {
    return acsm == kCmdShapesInDrawingPlane || OnXyPlane(t, u).has_value();
}

LivingState TakeLivingState() { return {lcst, drag, nso, {csP, csQ, csR, csS}, hCON, hCUT}; }

void RestoreLivingState(const LivingState &state) {
    lcst = state.lcst;
    drag = state.drag;
    nso = state.nso;
    csP = state.frame[0];
    csQ = state.frame[1];
    csR = state.frame[2];
    csS = state.frame[3];
    hCON = state.con;
    hCUT = state.cut;
}

void PrepareCS(uint8_t mode, int32_t t, int32_t u) {
    if (IsConicShape(mode == kShapeStart ? af : lcst)) {
        PrepareConicShape(mode);
        return;
    }
    // A refused growth puts the arena and the handles back; the shape's globals go back with
    // them.
    const LivingState before = TakeLivingState();
    const bool done = WithRollback([&] {
        switch (mode) {
        case kShapeStart:
            if (af >= kCmdQuadrangle && af <= kCmdHelix && ShapeStartPossible(t, u))
                Start(t, u);
            break;
        case kShapeShow:
            ShowControlPoints(2);
            break;
        case kShapeHide:
            ShowControlPoints(0);
            break;
        case kShapeFinalize:
            Finalize();
            break;
        default:
            break;
        }
    });
    if (!done)
        RestoreLivingState(before);
}

void AdjustCS(int32_t t, int32_t u) {
    if (IsConicShape(lcst)) {
        AdjustConic(t, u);
        return;
    }
    if (lcst < kCmdQuadrangle || lcst > kCmdHelix || drag <= 1)
        return;
    const std::optional<Vec3> n =
        acsm == kCmdShapesInDrawingPlane ? OnShapePlane(t, u) : OnXyPlane(t, u);
    const int role = ShapeRole(static_cast<uint32_t>(drag));
    const bool height = IsBoxed(lcst) && role == kHeight;
    if (!n && !height) {
        platform().Beep();
        drag = 0;
        return;
    }
    // The dragged dot keeps its name across the shifts an arc's opening or closing makes.
    Handle dragged;
    dragged = static_cast<uint32_t>(drag);
    bool refused = false;
    WithRollback([&] {
        if (role == kSizing)
            DragSizing(*n);
        else if (role == kSlope && lcst == kCmdQuadrangle)
            DragSlope(*n);
        else if (height && !DragHeight(t, u))
            refused = true;
        if (!refused)
            RebuildShape(n, role);
    });
    drag = static_cast<int32_t>(uint32_t{dragged});
    if (refused) {
        platform().Beep();
        drag = 0;
    }
}

ShapeReadouts CurrentShapeReadouts() {
    if (IsConicShape(lcst))
        return ConicReadouts();
    ShapeReadouts r;
    if (lcst < kCmdQuadrangle || lcst > kCmdHelix)
        return r;
    r.length = Length(At(1) - At(0));
    r.width = std::fabs(Dot3(At(3) - At(0), csQ));
    if (IsBoxed(lcst))
        r.height = std::fabs(Dot3(Top(1) - At(0), csR));
    if (lcst == kCmdQuadrangle) {
        const double side = Length(At(3) - At(0));
        r.angle = side > 0 ? std::asin(std::fmin(1.0, r.width / side)) * 180 / kPi : 90;
        r.angleShown = true;
    }
    if (lcst == kCmdEllipse && arcDegrees >= 0) {
        r.angle = arcDegrees;
        r.angleShown = true;
    }
    return r;
}

} // namespace orvex
