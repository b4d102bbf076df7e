#include "shapes/construction.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "curves/linecurve.h"
#include "curves/sampling.h"
#include "platform/platform.h"
#include "shapes/living.h"
#include "state/elements.h"
#include "state/frame.h"
#include "state/modes.h"
#include "state/pointer.h"
#include "state/raster.h"
#include "state/redraw.h"
#include "store/arena.h"
#include "store/inview.h"
#include "store/pick.h"
#include "store/records.h"
#include "store/selection.h"
#include "store/undo.h"
#include "surfaces/formation.h"
#include "view/surface_render.h"

namespace orvex {

namespace {

// Roles in pcsdt.
constexpr int kEndA = 0;
constexpr int kEndB = 1;
constexpr int kTangentHandleA = 2;
constexpr int kTangentHandleB = 3;
constexpr int kNormalHandle = 2;
constexpr int kCorners = 4;
constexpr int kFirstPlaneHandle = 4;
constexpr int kProbeTarget = 10;
constexpr int kProbeRac = 11;
constexpr int kProbeRbd = 12;

// The curve is sampled at 201 points; a click farther than this from all of them names none.
constexpr int kTangentSamples = 200;
constexpr double kFarthestSample = 100;
// Half the tangent's and the normal's length, and half the plane's side, in pixels.
constexpr double kTangentHalf = 10;
constexpr double kNormalLength = 10;
constexpr double kPlaneHalf = 20;

// The construction's own frame, set when it is made and read by every drag: the point M, the
// direction R (the tangent or the normal) and, for surfaces, the directions P and Q.
Vec3 cM, cR, cP, cQ;

bool IsConstruction(int32_t code) {
    return code == kCmdSurfaceNormal || code == kCmdCurveTangent || code == kCmdTangentPlane;
}

uint32_t Slot(int role) { return pcsdt[role]; }

// A dot of the construction in its role's slot.
void MakeDot(int role, uint8_t kind, Vec3 p, int8_t selection, int8_t display) {
    const Dot d = NewDot(kind, p.x, p.y, p.z);
    d.SetSel(selection);
    d.SetDisp(display);
    pcsdt[role] = d.off;
}

// A straight line between two dots of the construction, selected, in its slot.
void MakeLine(int slot, int from, int to) {
    pcslc[slot] = NewLineBetween(Slot(from), Slot(to));
    Linecurve{pcslc[slot]}.SetSel(1);
}

void RemoveSlot(int role) {
    if (pcsdt[role] != 0)
        RemoveRecord(pcsdt[role]);
    pcsdt[role] = 0;
}

void ClearSlots(int first, int last) {
    for (int i = first; i <= last; ++i)
        pcsdt[i] = 0;
}

void SetDisplay(int role, int8_t display) {
    if (pcsdt[role] != 0)
        Dot{pcsdt[role]}.SetDisp(display);
}

// The point of the drawing plane at (t, u).
Vec3 OnDrawingPlane(int32_t t, int32_t u) { return ViewToWorld({double(t), double(u), 0}); }

// The line of sight counts as lying in the plane of A and B when it leaves it at less than this
// sine of an angle: the point it meets lies farther off than anything the view can show.
constexpr double kAlongThePlane = 1e-9;

// Solves D = a·A + b·B + c·V for a and b, with V the view's depth axis: c is eliminated with
// the first of its components, x, y, z in this order, that is above 0 and leaves a 2 x 2 system
// that can be solved. Nothing when none does, or when the line of sight lies in the plane of A
// and B.
std::optional<std::pair<double, double>> SolveAlongSight(Vec3 d, Vec3 a, Vec3 b) {
    const Vec3 normal = Cross(a, b);
    if (!(std::fabs(DotProduct(normal, Vec3{xv, yv, zv})) > kAlongThePlane * Norm(normal)))
        return std::nullopt;
    const double v[3] = {xv, yv, zv};
    const double dd[3] = {d.x, d.y, d.z}, aa[3] = {a.x, a.y, a.z}, bb[3] = {b.x, b.y, b.z};
    for (int i = 0; i < 3; ++i) {
        if (!(v[i] > 0))
            continue;
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        const double rj = v[j] / v[i], rk = v[k] / v[i];
        const double a11 = aa[j] - rj * aa[i], a12 = bb[j] - rj * bb[i], b1 = dd[j] - rj * dd[i];
        const double a21 = aa[k] - rk * aa[i], a22 = bb[k] - rk * bb[i], b2 = dd[k] - rk * dd[i];
        const double det = a11 * a22 - a12 * a21;
        if (det == 0 || !std::isfinite(det))
            continue;
        return std::pair{(b1 * a22 - a12 * b2) / det, (a11 * b2 - b1 * a21) / det};
    }
    return std::nullopt;
}

// ---- the tangent -----------------------------------------------------------------------------

// The sample of the line nearest (t, u) in the view plane, within reach; -1 for none.
int NearestSample(double t, double u) {
    int best = -1;
    double least = kFarthestSample;
    const int last = std::min(seralast[0], kTangentSamples);
    for (int n = 0; n <= last && n < seracount; ++n) {
        const double d = std::hypot(tsera[0][n] - t, usera[0][n] - u);
        if (d < least) {
            least = d;
            best = n;
        }
    }
    return best;
}

void MakeTangent(int32_t t, int32_t u, uint32_t line) {
    Handle l;
    l = line;
    // The measure may store the arc length; a refusal keeps the line as it was.
    const double stored = Linecurve{l}.ArcLength();
    MeasureLC(l);
    const double length = Linecurve{l}.ArcLength();
    int k = -1;
    if (length > 0) {
        seraN = 0;
        seracount = 0;
        serastepL[0] = length / kTangentSamples;
        pdtsera = Linecurve{l}.EndA();
        SampleLC(l);
        k = NearestSample(t, u);
    }
    const Vec3 r =
        k < 0 ? Vec3{}
              : Unit(ViewToWorldDirection({dtdrsera[0][k], dudrsera[0][k], dvdrsera[0][k]}));
    if (k < 0 || Norm(r) == 0) {
        Linecurve{l}.SetArcLength(stored);
        platform().Beep();
        return;
    }
    cR = r;
    cM = ViewToWorld({tsera[0][k], usera[0][k], vsera[0][k]});
    const double half = kTangentHalf * mmpsd;
    MakeDot(kEndA, kKindEndPoint, cM - half * cR, 2, 0);
    MakeDot(kEndB, kKindEndPoint, cM + half * cR, 2, 0);
    MakeLine(0, kEndA, kEndB);
    MakeDot(kTangentHandleA, kKindArc, DotPoint(Slot(kEndA)), 0, 2);
    MakeDot(kTangentHandleB, kKindArc, DotPoint(Slot(kEndB)), 0, 2);
    lcst = kCmdCurveTangent;
}

void DragTangent(int32_t t, int32_t u) {
    const auto dragged = static_cast<uint32_t>(drag);
    int end = -1, handle = -1;
    if (dragged == Slot(kTangentHandleA)) {
        end = kEndA;
        handle = kTangentHandleA;
    } else if (dragged == Slot(kTangentHandleB)) {
        end = kEndB;
        handle = kTangentHandleB;
    } else {
        return;
    }
    const Vec3 w = OnDrawingPlane(t, u);
    const Vec3 p = cM + DotProduct(cR, w - cM) * cR;
    // Both ends on one point would leave no line.
    if (Norm(p - DotPoint(Slot(end == kEndA ? kEndB : kEndA))) == 0)
        return;
    SetDotPoint(Slot(end), p);
    SetDotPoint(Slot(handle), p);
    CompleteLC(pcslc[0], 3);
}

void CloseTangent() {
    RemoveSlot(kTangentHandleA);
    RemoveSlot(kTangentHandleB);
    ClearSlots(kEndA, kTangentHandleB);
    pcslc[0] = 0;
    lcst = 0;
}

// ---- the surface probe -----------------------------------------------------------------------

// The surface's point and directions under the pixel offsets (T, U): M, P, Q and R of the
// construction frame. False, with nothing changed, when the probe finds no point or the two
// directions there are parallel.
bool ProbeSurface(int32_t T, int32_t U, uint32_t surface) {
    const size_t cell = CellIndex(voxm + T, voym - U);
    if (cell == kNoCell)
        return false;
    const Surface s{surface};
    const bool transparent = s.ColourType() == kColourTransparent;
    const double v = s.Disp() == 1 ? (transparent ? svtv[cell] : svov[cell])
                                   : (transparent ? dvtv[cell] : dvov[cell]);
    const double t = std::round(T * mmpsd), u = std::round(U * mmpsd);
    Handle probed;
    probed = surface;
    Vec3 rac, rbd;
    WithRollback([&] {
        MakeDot(kProbeTarget, kKindEndPoint, {t, u, v}, 0, 0);
        MakeDot(kProbeRac, kKindEndPoint, {}, 0, 0);
        MakeDot(kProbeRbd, kKindEndPoint, {}, 0, 0);
        DrawS(probed, kSurfaceNearest, nullptr);
        rac = DotPoint(Slot(kProbeRac));
        rbd = DotPoint(Slot(kProbeRbd));
        RemoveSlot(kProbeTarget);
        RemoveSlot(kProbeRac);
        RemoveSlot(kProbeRbd);
    });
    // Unwritten derivatives stay zero.
    const Vec3 p = Unit(ViewToWorldDirection(rac));
    const Vec3 d = Unit(ViewToWorldDirection(rbd));
    const Vec3 r = Cross(p, d);
    if (Norm(p) == 0 || Norm(d) == 0 || Norm(r) == 0)
        return false;
    cP = p;
    cR = r;
    cQ = Cross(r, p);
    cM = ViewToWorld({t, u, v});
    return true;
}

void MakeNormal() {
    MakeDot(kEndA, kKindEndPoint, cM, 2, 0);
    MakeDot(kEndB, kKindEndPoint, cM + kNormalLength * mmpsd * cR, 2, 0);
    MakeLine(0, kEndA, kEndB);
    MakeDot(kNormalHandle, kKindArc, DotPoint(Slot(kEndB)), 0, 2);
    lcst = kCmdSurfaceNormal;
}

void DragNormal(int32_t t, int32_t u) {
    if (static_cast<uint32_t>(drag) != Slot(kNormalHandle))
        return;
    const std::optional<std::pair<double, double>> s =
        SolveAlongSight(OnDrawingPlane(t, u) - cM, cR, cP);
    if (!s) {
        platform().Beep();
        return;
    }
    // The end on the surface point would leave no line.
    if (s->first == 0)
        return;
    const Vec3 p = cM + s->first * cR;
    SetDotPoint(Slot(kEndB), p);
    SetDotPoint(Slot(kNormalHandle), p);
    CompleteLC(pcslc[0], 3);
}

void CloseNormal() {
    RemoveSlot(kNormalHandle);
    ClearSlots(kEndA, kNormalHandle);
    pcslc[0] = 0;
    lcst = 0;
}

void MakePlane() {
    UnselectAll();
    const double h = kPlaneHalf * mmpsd;
    const Vec3 corners[kCorners] = {cM - h * cP + h * cQ, cM + h * cP + h * cQ,
                                    cM + h * cP - h * cQ, cM - h * cP - h * cQ};
    for (int i = 0; i < kCorners; ++i)
        MakeDot(i, kKindEndPoint, corners[i], 2, 0);
    for (int i = 0; i < kCorners; ++i)
        MakeDot(kFirstPlaneHandle + i, kKindArc, corners[i], 0, 2);
    for (int i = 0; i < kCorners; ++i)
        pcslc[i] = NewLineBetween(Slot(i), Slot((i + 1) % kCorners));
    for (int i = 0; i < kCorners; ++i)
        SelectLC(pcslc[i], kSelectMulti);
    CreateS(0, 1);
    lcst = kCmdTangentPlane;
}

void DragPlane(int32_t t, int32_t u) {
    int corner = -1;
    for (int i = 0; i < kCorners; ++i)
        if (static_cast<uint32_t>(drag) == Slot(kFirstPlaneHandle + i))
            corner = i;
    if (corner < 0)
        return;
    const std::optional<std::pair<double, double>> s =
        SolveAlongSight(OnDrawingPlane(t, u) - cM, cP, cQ);
    if (!s) {
        platform().Beep();
        return;
    }
    const Vec3 p = cM + s->first * cP + s->second * cQ;
    SetDotPoint(Slot(corner), p);
    SetDotPoint(Slot(kFirstPlaneHandle + corner), p);
    for (int i = 0; i < kCorners; ++i)
        CompleteLC(pcslc[i], 3);
}

void ClosePlane() {
    for (int i = 0; i < kCorners; ++i)
        RemoveSlot(kFirstPlaneHandle + i);
    ClearSlots(0, kFirstPlaneHandle + kCorners - 1);
    for (int i = 0; i < kCorners; ++i)
        pcslc[i] = 0;
    lcst = 0;
}

// ---- the press -------------------------------------------------------------------------------

// The handles of the living construction of kind `code`.
int FirstHandle(int32_t code) {
    return code == kCmdCurveTangent    ? kTangentHandleA
           : code == kCmdSurfaceNormal ? kNormalHandle
                                       : kFirstPlaneHandle;
}
int HandleCount(int32_t code) {
    return code == kCmdCurveTangent ? 2 : code == kCmdSurfaceNormal ? 1 : kCorners;
}
bool IsHandleOf(int32_t code, uint32_t dot) {
    if (lcst != code || dot == 0)
        return false;
    for (int i = 0; i < HandleCount(code); ++i)
        if (Slot(FirstHandle(code) + i) == dot)
            return true;
    return false;
}

bool IsOfTag(uint32_t r, uint8_t tag) { return r != 0 && Record{r}.Tag() == tag; }

} // namespace

void NLC(uint8_t mode, int32_t x, int32_t y, uint32_t line) {
    WithRollback([&] {
        switch (mode) {
        case kMakeTangent:
            MakeTangent(x, y, line);
            break;
        case kDragTangent:
            if (lcst == kCmdCurveTangent)
                DragTangent(x, y);
            break;
        case kCloseTangent:
            if (lcst == kCmdCurveTangent)
                CloseTangent();
            break;
        default:
            break;
        }
    });
}

void NSF(uint8_t mode, int32_t x, int32_t y, uint32_t surface) {
    WithRollback([&] {
        switch (mode) {
        case kMakeNormal:
        case kMakePlane:
            if (!ProbeSurface(x, y, surface)) {
                platform().Beep();
                return;
            }
            if (mode == kMakeNormal)
                MakeNormal();
            else
                MakePlane();
            break;
        case kDragNormal:
            if (lcst == kCmdSurfaceNormal)
                DragNormal(x, y);
            break;
        case kCloseNormal:
            if (lcst == kCmdSurfaceNormal)
                CloseNormal();
            break;
        case kDragPlane:
            if (lcst == kCmdTangentPlane)
                DragPlane(x, y);
            break;
        case kClosePlane:
            if (lcst == kCmdTangentPlane)
                ClosePlane();
            break;
        default:
            break;
        }
    });
}

bool PressConstruction(int32_t x, int32_t y) {
    const int32_t code = af;
    const size_t cell = CellOfWindowPixel(x, y);
    if (cell == kNoCell)
        return false;
    uint32_t o = NearestObjectAt(cell);
    const uint32_t d = RecordOfIdentity(dvoo[cell]);
    if (o == 0 && !IsHandleOf(code, d))
        return false;
    if (IsHandleOf(code, d))
        o = d;
    // Closing a living construction removes records: the object is followed by a handle and
    // taken again, and a handle dot that went with the construction names nothing any more.
    Handle object;
    object = o;
    const auto closeLiving = [&] {
        const bool dot = IsOfTag(o, kTagDot);
        CloseLC();
        o = dot ? 0 : RecordOfIdentity(static_cast<int32_t>(uint32_t{object}));
    };
    // The living construction of another kind closes first; the picture then changes, whatever
    // the press does.
    bool closed = false;
    if (lcst != 0 && lcst != code) {
        closeLiving();
        if (lcst != 0)
            return true;
        trfu();
        closed = true;
    }
    const uint8_t wanted = code == kCmdCurveTangent ? kTagLinecurve : kTagSurface;
    if (lcst == code) {
        if (IsHandleOf(code, o)) {
            drag = static_cast<int32_t>(o);
            return true;
        }
        if (!IsOfTag(o, wanted))
            return closed;
        closeLiving();
        if (lcst != 0)
            return true;
        trfu();
    }
    if (!IsOfTag(o, wanted)) {
        platform().Beep();
        return closed;
    }
    const int32_t T = x - voxd, U = voyd - y;
    if (nso != 0)
        dv1 = 1;
    if (code == kCmdCurveTangent) {
        UnselectAll();
        NLC(kMakeTangent, static_cast<int32_t>(T * mmpsd), static_cast<int32_t>(U * mmpsd), o);
    } else {
        if (code == kCmdSurfaceNormal)
            UnselectAll();
        NSF(code == kCmdSurfaceNormal ? kMakeNormal : kMakePlane, T, U, o);
    }
    if (lcst == code) {
        FIV();
        rfu();
    }
    dv2 = 1;
    return true;
}

void DragConstruction(int32_t x, int32_t y) {
    const auto t = static_cast<int32_t>((x - voxd) * mmpsd);
    const auto u = static_cast<int32_t>((voyd - y) * mmpsd);
    switch (af) {
    case kCmdCurveTangent:
        NLC(kDragTangent, t, u, 0);
        dv2 = 1;
        break;
    case kCmdSurfaceNormal:
        NSF(kDragNormal, t, u, 0);
        dv2 = 1;
        break;
    case kCmdTangentPlane:
        NSF(kDragPlane, t, u, 0);
        dv3 = 1;
        break;
    default:
        break;
    }
}

void ShowConstructionHandles(bool shown) {
    if (!IsConstruction(af) || lcst != af)
        return;
    WithRollback([shown] {
        for (int i = 0; i < HandleCount(af); ++i)
            SetDisplay(FirstHandle(af) + i, shown ? 2 : 0);
    });
    dv2 = 1;
}

} // namespace orvex
