#include "shapes/conic.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "curves/linecurve.h"
#include "platform/platform.h"
#include "shapes/sweep.h"
#include "state/elements.h"
#include "state/frame.h"
#include "state/modes.h"
#include "state/pointer.h"
#include "store/groups.h"
#include "store/records.h"
#include "store/selection.h"

namespace orvex {

int32_t conicstate = 0;

namespace {

constexpr int kFirstTopDot = 64;
constexpr int kFirstTopLine = 32;
constexpr int kFirstLateral = 64;
constexpr int kApex = 128;
constexpr int kSizing = 129;
constexpr int kCutting = 130;
constexpr int kShift = 131;
constexpr int32_t kUncut = 1;
constexpr int32_t kCut = 2;
constexpr double kPi = 3.141592;
// Below this a lateral line runs level with the base plane: no cut meets it.
constexpr double kLevel = 1e-9;

Vec3 At(int i) { return DotPoint(pcsdt[i]); }
Vec3 AxisT() { return {xt, yt, zt}; }

bool IsConic() { return lcst == kCmdConic; }
bool IsCut() { return IsConic() && conicstate == kCut; }

// The shape frame's coordinates of a point: along P, along Q and its height along R.
Vec3 Frame(Vec3 x) {
    const Vec3 d = x - csS;
    return {DotProduct(d, csP), DotProduct(d, csQ), DotProduct(d, csR)};
}
Vec3 FromFrame(Vec3 f) { return csS + f.x * csP + f.y * csQ + f.z * csR; }

Vec3 BaseMean() {
    Vec3 m{};
    for (int32_t i = 0; i < ncsdt; ++i)
        m = m + At(i);
    return m / ncsdt;
}

void CompleteLaterals() {
    for (int32_t i = 0; i < ncsdt; ++i)
        CompleteLC(pcslc[kFirstLateral + i], 3);
}

// A top line follows its base line: its end dots are placed by the caller, and a curved one's
// setting dots go where `place` puts the base line's.
template <typename Place> void FollowBase(int32_t j, Place &&place) {
    const Linecurve base{pcslc[j]};
    if (base.Mode() == kModeStraight) {
        CompleteLC(pcslc[kFirstTopLine + j], 3);
        return;
    }
    const Linecurve top{pcslc[kFirstTopLine + j]};
    for (int k = 1; k < Linecurve::kOwnedDotLinks; ++k) {
        const uint32_t to = top.DotLink(k);
        if (to != top.EndA() && to != top.EndB())
            SetDotPoint(to, place(DotPoint(base.DotLink(k))));
    }
}

// The cut cone: every base point goes toward the apex up to the cut's height above it.
Vec3 AtCut(Vec3 x) {
    const Vec3 f = Frame(x);
    const Vec3 apex = Frame(At(kSizing));
    const double rise = apex.z - f.z;
    const double share = std::fabs(rise) > kLevel ? hCUT / rise : 1;
    return FromFrame(
        {f.x + (apex.x - f.x) * share, f.y + (apex.y - f.y) * share, f.z + rise * share});
}

template <typename Place> void PlaceTops(Place &&place) {
    for (int32_t i = 0; i < ncsdt; ++i)
        SetDotPoint(pcsdt[kFirstTopDot + i], place(At(i)));
    for (int32_t j = 0; j < ncslc; ++j)
        FollowBase(j, place);
}

// The prism's top: the base carried by the sizing point's offset from the base centre.
void PlaceLiftedTops() {
    const Vec3 offset = At(kSizing) - BaseMean();
    PlaceTops([offset](Vec3 x) { return x + offset; });
}

void PlaceCuttingPoint() {
    const Vec3 at = IsCut() ? csS + hCUT * csR : At(kApex);
    SetDotPoint(pcsdt[kCutting], at + 5 * mmpsd * AxisT());
}

// The lateral line of end dot i ends at `to` instead of `from`, both line lists following.
void MoveLateralEnd(int32_t i, uint32_t from, uint32_t to) {
    Handle line, a, b;
    line = pcslc[kFirstLateral + i];
    a = from;
    b = to;
    const Dot d{a};
    for (int32_t k = 0; k < d.Count(); ++k)
        if (d.Line(k) == line) {
            RemoveListEntry(a, k);
            break;
        }
    Linecurve{line}.SetEndB(b);
    AddListEntry(b, line);
    Dot{b}.SetGroup(Linecurve{line}.Group());
}

void ShowControlPoints(int8_t display) {
    for (const int i : {kSizing, kShift, kCutting})
        if (pcsdt[i] != 0)
            Dot{pcsdt[i]}.SetDisp(display);
}

// The living shape's group selected, with its points shown.
void SelectShape() {
    lcsg = Linecurve{pcslc[0]}.Group();
    SelectG(lcsg, kSelectMono);
    ShowControlPoints(2);
}

// A top dot and a top line for every base end dot and line, in the shape's group.
void MakeTops() {
    for (int32_t i = 0; i < ncsdt; ++i) {
        const Vec3 x = At(i);
        pcsdt[kFirstTopDot + i] = NewDot(kKindEndPoint, x.x, x.y, x.z).off;
    }
    Handle g;
    g = Linecurve{pcslc[0]}.Group();
    for (int32_t j = 0; j < ncslc; ++j) {
        const Linecurve base{pcslc[j]};
        int32_t a = 0, b = 0;
        for (int32_t i = 0; i < ncsdt; ++i) {
            a = pcsdt[i] == base.EndA() ? i : a;
            b = pcsdt[i] == base.EndB() ? i : b;
        }
        pcslc[kFirstTopLine + j] =
            CopyBaseLine(pcslc[j], pcsdt[kFirstTopDot + a], pcsdt[kFirstTopDot + b]);
        AddToG(g, pcslc[kFirstTopLine + j]);
    }
}

// The cone is cut: the lateral lines end at new top dots joined by top lines.
void Cut() {
    MakeTops();
    conicstate = kCut;
    PlaceTops(AtCut);
    for (int32_t i = 0; i < ncsdt; ++i)
        MoveLateralEnd(i, pcsdt[kApex], pcsdt[kFirstTopDot + i]);
    Dot{pcsdt[kApex]}.SetGroup(0);
    CompleteLaterals();
    SelectShape();
}

// The cone is whole again: the lateral lines end at the apex, the top lines go.
void Uncut() {
    for (int32_t i = 0; i < ncsdt; ++i)
        MoveLateralEnd(i, pcsdt[kFirstTopDot + i], pcsdt[kApex]);
    DeleteShapeLines(kFirstTopLine, kFirstTopLine + ncslc - 1);
    for (int32_t i = 0; i < ncsdt; ++i)
        pcsdt[kFirstTopDot + i] = 0;
    conicstate = kUncut;
    hCUT = hCON;
    CompleteLaterals();
    SelectShape();
}

void RePlace() {
    if (!IsConic()) {
        PlaceLiftedTops();
    } else if (IsCut() && std::fabs(hCON) - std::fabs(hCUT) < mmpsd) {
        // The apex came down to the cut.
        Uncut();
    } else if (IsCut()) {
        PlaceTops(AtCut);
    } else {
        hCUT = hCON;
    }
    CompleteLaterals();
    PlaceCuttingPoint();
}

void Build() {
    const int32_t shape = af;
    const Vec3 c = BaseMean();
    csR = Unit(Cross(csP, csQ));
    if (csR.z < 0)
        csR = -csR;
    csQ = Cross(csR, csP);
    csS = c;
    hCON = hCUT = 50 * mmpsd;
    const Vec3 top = csS + hCON * csR;
    lcst = shape;
    conicstate = kUncut;
    if (shape == kCmdConic)
        pcsdt[kApex] = NewDot(kKindEndPoint, top.x, top.y, top.z).off;
    // The group: the first base line's, or a new one; the others and theirs join it.
    Handle g;
    g = Linecurve{pcslc[0]}.Group();
    if (g == 0)
        g = NewGroup().off;
    for (int32_t j = 0; j < ncslc; ++j) {
        const uint32_t own = Linecurve{pcslc[j]}.Group();
        if (own == 0)
            AddToG(g, pcslc[j]);
        else if (own != g)
            AddToG(g, own);
    }
    // The sizing point's place is wanted by the prism's tops before the point is made.
    MakeShapeDot(kSizing, kKindSizing, top, 2);
    if (shape == kCmdCylindrical) {
        MakeTops();
        PlaceLiftedTops();
    }
    for (int32_t i = 0; i < ncsdt; ++i) {
        pcslc[kFirstLateral + i] =
            NewLineBetween(pcsdt[i], shape == kCmdConic ? pcsdt[kApex] : pcsdt[kFirstTopDot + i]);
        AddToG(g, pcslc[kFirstLateral + i]);
    }
    MakeShapeDot(kShift, kKindYellow, c, 2);
    if (shape == kCmdConic)
        MakeShapeDot(kCutting, kKindYellow, top + 5 * mmpsd * AxisT(), 2);
    SelectShape();
}

void Finalize() {
    for (const int i : {kSizing, kShift, kCutting})
        RemoveShapeDot(i);
    if (IsCut())
        RemoveShapeDot(kApex);
    for (Handle &h : pcsdt)
        h = 0;
    for (Handle &h : pcslc)
        h = 0;
    ncslc = ncsdt = 0;
    conicstate = 0;
    lcst = 0;
    lcsg = 0;
}

// The drags; false when the point cannot follow the pointer in this view.
bool DragHeight(int32_t t, int32_t u, int role) {
    const std::optional<double> h = HeightFromPointer(csS, csR, t, u);
    if (!h)
        return false;
    if (role == kSizing) {
        hCON = *h;
        SetDotPoint(pcsdt[kSizing], csS + hCON * csR);
        if (IsConic())
            SetDotPoint(pcsdt[kApex], At(kSizing));
        return true;
    }
    hCUT = *h;
    const bool uncut = std::fabs(hCON) - std::fabs(hCUT) < mmpsd;
    if (uncut && IsCut())
        Uncut();
    else if (!uncut && !IsCut())
        Cut();
    if (uncut)
        hCUT = hCON;
    return true;
}

bool DragShift(int32_t t, int32_t u) {
    const std::optional<Vec3> n = OnShapePlane(t, u);
    if (!n)
        return false;
    const Vec3 d = *n - csS;
    SetDotPoint(pcsdt[kShift], *n);
    SetDotPoint(pcsdt[kSizing], At(kSizing) + d);
    if (IsConic())
        SetDotPoint(pcsdt[kApex], At(kApex) + d);
    csS = *n;
    return true;
}

} // namespace

bool IsConicShape(int32_t code) { return code == kCmdConic || code == kCmdCylindrical; }

void PrepareConicShape(uint8_t mode) {
    const LivingState before = TakeLivingState();
    const int32_t oldState = conicstate, oldLines = ncslc, oldDots = ncsdt;
    const bool done = WithRollback([&] {
        switch (mode) {
        case kShapeStart:
            Build();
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
    if (done)
        return;
    RestoreLivingState(before);
    conicstate = oldState;
    ncslc = oldLines;
    ncsdt = oldDots;
}

void AdjustConic(int32_t t, int32_t u) {
    if (!IsConicShape(lcst) || drag <= 1)
        return;
    const int role = ShapeRole(static_cast<uint32_t>(drag));
    const int32_t oldState = conicstate;
    const Vec3 oldS = csS;
    const double oldCon = hCON, oldCut = hCUT;
    Handle dragged;
    dragged = static_cast<uint32_t>(drag);
    bool refused = false;
    const bool done = WithRollback([&] {
        if (role == kSizing || (role == kCutting && IsConic()))
            refused = !DragHeight(t, u, role);
        else if (role == kShift)
            refused = !DragShift(t, u);
        if (!refused)
            RePlace();
    });
    drag = static_cast<int32_t>(uint32_t{dragged});
    if (!refused && done)
        return;
    conicstate = oldState;
    csS = oldS;
    hCON = oldCon;
    hCUT = oldCut;
    if (refused) {
        platform().Beep();
        drag = 0;
    }
}

ShapeReadouts ConicReadouts() {
    ShapeReadouts r;
    if (!IsConicShape(lcst))
        return r;
    r.height = hCON;
    r.cut = hCUT;
    const Vec3 m = BaseMean();
    const double rise = Norm(At(kSizing) - m);
    const double aside = Norm(At(kShift) - m);
    r.elevation = rise > 0 ? std::acos(std::min(1.0, aside / rise)) * 180 / kPi : 90;
    return r;
}

} // namespace orvex
