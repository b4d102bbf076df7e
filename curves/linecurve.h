#pragma once
// The shape of a linecurve. A line stores no points of its own: its curve follows from its two
// end-points A and B, its two section ends P1 (near A) and P2 (near B) and its green parameter
// g. The curve leaves A toward P1, arrives at B from P2, and a blend function decides how it
// turns over from one tangent line to the other. The same construction, on other four points,
// gives the sides of a surface curve's adjustable surface.

#include <cstdint>

#include "state/vec3.h"
#include "store/records.h"

namespace orvex {

// A blend value a(r) and its derivative a'(r).
struct BlendValue {
    double a = 0;
    double da = 0;
};

// The piecewise cubic of green parameter e: a(0) = 1, a(1) = 0, a(0.5) = 0.5, flat at both
// ends, a''(0) = e. The blends and the curve run at every step of every walk along a curve, so
// they are inline.
inline BlendValue PolynomialBlend(double e, double r) {
    const double f = -2 * e - 12;
    if (r < 0.5)
        return {e * r * r / 2 + (f - e) * r * r * r / 3 + 1, e * r + (f - e) * r * r};
    return {f * r + (e - 2 * f) * r * r / 2 + (f - e) * r * r * r / 3 - (7 * f + 2 * e) / 24 + 0.5,
            (e - 2 * f) * r + (f - e) * r * r + f};
}
// The rational blend of elliptic curves: half- and quarter-ellipses.
inline BlendValue EllipticBlend(double r) {
    const double q = 2 * r * r - 2 * r + 1; // (1 - r)^2 + r^2, never below 0.5
    return {1 - r * r / q, (2 * r * r - 2 * r) / (q * q)};
}

// The four points and the blend of one curve, in world or view coordinates alike (the curve
// is affine-invariant).
struct CurveShape {
    Vec3 a, p1, p2, b;
    double e = -4;
    bool elliptic = false;

    BlendValue Blend(double r) const { return elliptic ? EllipticBlend(r) : PolynomialBlend(e, r); }
    // The same curve walked from b to a: both blends are symmetric, so the reversed shape at r
    // is this one at 1 - r.
    CurveShape Reversed() const { return {b, p2, p1, a, e, elliptic}; }
};

// X(r) and X'(r).
struct CurvePoint {
    Vec3 x;
    Vec3 dx;
};
// A walk's next step waits for the speed at its last point, so a call in each step would lengthen
// every walk by its returning through memory: it is always inlined.
[[gnu::always_inline]] inline CurvePoint EvaluateCurve(const CurveShape &c, double r) {
    const BlendValue w = c.Blend(r);
    const Vec3 l1 = c.a + r * (c.p1 - c.a);
    const Vec3 l2 = c.p2 + r * (c.b - c.p2);
    return {w.a * l1 + (1 - w.a) * l2,
            w.da * (l1 - l2) + w.a * (c.p1 - c.a) + (1 - w.a) * (c.b - c.p2)};
}

// An upper bound of the speed |X'(r)| over the whole curve, in the curve's millimetres per unit
// r: a walk that is δ millimetres away from a region cannot reach it before r has grown by
// δ / bound.
double SpeedBound(const CurveShape &curve);

// An upper bound of |(x''(r), y''(r))| over the whole curve, for a curve in view coordinates:
// how fast its velocity across the screen can change. A walk whose screen speed is s at r moves
// at most s δ + bound δ² / 2 across the screen before r has grown by δ, however the curve runs
// in depth.
double ScreenAccelerationBound(const CurveShape &curve);

// The step scale of every walk along a curve: max(|P1 - A| + |B - P2|, |B - A|) in whole
// millimetres.
double Maxadim(const CurveShape &curve);

// The point of green parameter e on the section from `start` toward `inner`: e = 0 puts it on
// `inner`, e = -6 on `start`.
Vec3 GreenPoint(Vec3 start, Vec3 inner, double e);

// Curve states 2, 4 and 6 follow the elliptic blend.
inline bool IsEllipticState(int8_t mode) {
    return mode == kModeElliptic || mode == kModeSurfaceOverElliptic ||
           mode == kModeSurfaceOverEllipticPending;
}

// The line's curve in world coordinates, with the blend of its state. Every sampling and
// measuring of a line starts here, and its shape goes on in registers: it is always inlined.
[[gnu::always_inline]] inline CurveShape LineShape(const Linecurve &line) {
    return {DotPoint(line.EndA()), DotPoint(line.SectionA()), DotPoint(line.SectionB()),
            DotPoint(line.EndB()), line.GreenParam(),         IsEllipticState(line.Mode())};
}

// Completes a line's setting dots:
//   how 1: appends its fifteen setting dots (a new line) and puts P1 and P2 at the thirds of
//          the chord;
//   how 2: keeps P1 and P2;
//   how 3: puts P1 and P2 back at the thirds and makes the line straight again.
// Then it places every derived dot (which straightens the sides of the adjustable surface),
// forgets the arc length and lowers a state above 2 by 2 (a surface curve becomes a plain curve
// of the same kind). A refused append leaves the arena as it was.
void CompleteLC(uint32_t line, uint8_t how);

// A new straight line between two different end-points, listed in both, with its fifteen
// setting dots. Returns its offset, good until the next shift; the caller's handles are left
// alone. A refused growth leaves the arena as it was and returns 0.
uint32_t NewLineBetween(uint32_t endA, uint32_t endB);

// An elliptic line (state 2) shows its green point 5 pixels beyond P1 on the ray from A.
void PlaceAdf(uint32_t line);

} // namespace orvex
