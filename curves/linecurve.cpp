#include "curves/linecurve.h"

#include <algorithm>
#include <cmath>

#include "state/frame.h"
#include "store/arena.h"

namespace orvex {

namespace {

// The largest |a|, |1 - a| and |a'| of a blend over [0, 1].
struct BlendBounds {
    double a = 1, oneMinusA = 1, da = 2;
};

BlendBounds BoundsOf(const CurveShape &c) {
    // The elliptic blend stays within [0, 1] and is steepest at r = 0.5, where a' = -2.
    if (c.elliptic)
        return {};
    // Each half of the polynomial blend is a cubic: a takes its extremes at the ends of a half
    // or where a' = 0, and a' where a'' = 0. a' = r (e + (f - e) r) on the first half and
    // (r - 1) ((f - e) r - f) on the second.
    const double e = c.e, f = -2 * e - 12, k = f - e;
    double candidates[7] = {0, 0.5, 1, 0.5, 0.5, 0.5, 0.5};
    if (k != 0) {
        candidates[3] = -e / k;
        candidates[4] = f / k;
        candidates[5] = -e / (2 * k);
        candidates[6] = (2 * f - e) / (2 * k);
    }
    BlendBounds bounds{0, 0, 0};
    for (const double r : candidates) {
        if (!(r >= 0 && r <= 1))
            continue;
        const BlendValue w = PolynomialBlend(e, r);
        bounds.a = std::max(bounds.a, std::fabs(w.a));
        bounds.oneMinusA = std::max(bounds.oneMinusA, std::fabs(1 - w.a));
        bounds.da = std::max(bounds.da, std::fabs(w.da));
    }
    return bounds;
}

} // namespace

double SpeedBound(const CurveShape &c) {
    // X' = a' (L1 - L2) + a (P1 - A) + (1 - a) (B - P2), and L1 - L2 runs straight from A - P2
    // to P1 - B. The last factor covers the rounding of these sums.
    const BlendBounds w = BoundsOf(c);
    const double chord = std::max(Norm(c.a - c.p2), Norm(c.p1 - c.b));
    return (w.da * chord + w.a * Norm(c.p1 - c.a) + w.oneMinusA * Norm(c.b - c.p2)) * (1 + 1e-9);
}

double ScreenAccelerationBound(const CurveShape &c) {
    // X'' = a'' (L1 - L2) + 2 a' ((P1 - A) - (B - P2)), with L1 - L2 running straight from
    // A - P2 to P1 - B. The polynomial blend's a'' is linear on each half, from e to f and from
    // -f to -e; the elliptic blend's stays below 3 + 2 sqrt 2.
    const auto across = [](Vec3 d) { return std::hypot(d.x, d.y); };
    const double f = -2 * c.e - 12;
    const double dda = c.elliptic ? 6 : std::max(std::fabs(c.e), std::fabs(f));
    const double chord = std::max(across(c.a - c.p2), across(c.p1 - c.b));
    const double turn = across((c.p1 - c.a) - (c.b - c.p2));
    return (dda * chord + 2 * BoundsOf(c).da * turn) * (1 + 1e-9);
}

double Maxadim(const CurveShape &c) {
    return std::trunc(std::max(Norm(c.p1 - c.a) + Norm(c.b - c.p2), Norm(c.b - c.a)));
}

Vec3 GreenPoint(Vec3 start, Vec3 inner, double e) { return start + (inner - start) * (e / 6 + 1); }

namespace {

// The place of a setting dot's link among the line's 17 dot links (end B sits at place 3).
int DotLinkOfKind(int kind) { return kind < 3 ? kind : kind + 1; }

void AppendSettingDots(const Linecurve &line) {
    for (int kind = kKindSectionEndA; kind <= kKindSideGreenLast; ++kind) {
        // Appended at pw: nothing moves, so `line` stays where it is.
        const Dot d = NewDot(static_cast<uint8_t>(kind), 0, 0, 0);
        d.SetSel(2);
        d.SetDisp(-1);
        d.SetOwner(line.off);
        line.SetDotLink(DotLinkOfKind(kind), d.off);
    }
}

void PlaceDerivedDots(const Linecurve &l) {
    const Vec3 a = DotPoint(l.EndA());
    const Vec3 s1 = DotPoint(l.SectionA());
    const Vec3 s2 = DotPoint(l.SectionB());
    const Vec3 b = DotPoint(l.EndB());
    // The inner points at the thirds of the four sides: A-P1, P1-P2, B-P2, A-B.
    const Vec3 ends[4][2] = {{a, s1}, {s1, s2}, {b, s2}, {a, b}};
    for (int side = 0; side < 4; ++side) {
        const Vec3 start = ends[side][0];
        const Vec3 chord = ends[side][1] - start;
        const Vec3 first = start + chord / 3;
        SetDotPoint(l.SurfacePoint(2 * side), first);
        SetDotPoint(l.SurfacePoint(2 * side + 1), start + 2 * chord / 3);
        SetDotPoint(l.SideGreenPoint(side), GreenPoint(start, first, l.SideGreen(side)));
    }
    SetDotPoint(l.GreenPoint(), GreenPoint(a, s1, l.GreenParam()));
}

} // namespace

uint32_t NewLineBetween(uint32_t endA, uint32_t endB) {
    Handle a, b, line;
    a = endA;
    b = endB;
    const bool done = WithRollback([&] {
        line = NewLinecurve().off;
        Linecurve{line}.SetEndA(a);
        Linecurve{line}.SetEndB(b);
        AddListEntry(a, line);
        AddListEntry(b, line);
        CompleteLC(line, 1);
    });
    return done ? uint32_t{line} : 0u;
}

void CompleteLC(uint32_t line, uint8_t how) {
    if (how < 1 || how > 3)
        return;
    const auto complete = [&] {
        const Linecurve l{line};
        if (how == 1)
            AppendSettingDots(l);
        if (how != 2) {
            const Vec3 a = DotPoint(l.EndA());
            const Vec3 chord = DotPoint(l.EndB()) - a;
            SetDotPoint(l.SectionA(), a + chord / 3);
            SetDotPoint(l.SectionB(), a + 2 * chord / 3);
        }
        if (how == 3)
            l.SetMode(kModeStraight);
        l.SetArcLength(0);
        if (l.Mode() > kModeElliptic)
            l.SetMode(static_cast<int8_t>(l.Mode() - 2));
        PlaceDerivedDots(l);
    };
    // Only the appending of a new line's setting dots can be refused; the rest rewrites fields
    // in place.
    if (how == 1)
        WithRollback([&] { complete(); });
    else
        complete();
}

void PlaceAdf(uint32_t line) {
    const Linecurve l{line};
    if (l.Mode() != kModeElliptic)
        return;
    const Vec3 a = DotPoint(l.EndA());
    const Vec3 s1 = DotPoint(l.SectionA());
    // With P1 on A there is no ray to follow; the green point stays on P1 rather than
    // taking coordinates of no number.
    SetDotPoint(l.GreenPoint(), s1 + 5 * mmpsd * Unit(s1 - a));
}

} // namespace orvex
