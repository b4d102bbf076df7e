#include "curves/surface_curve.h"

#include <algorithm>
#include <cmath>

#include "platform/platform.h"
#include "state/frame.h"

namespace orvex {

namespace {

// A curve whose screen speed is below a fourth of its speed in space runs nearly along the line
// of sight.
constexpr double kEndOn = 4;

CurveShape SideShape(const Linecurve &l, int side, Vec3 start, Vec3 end) {
    return {start,
            DotPoint(l.SurfacePoint(2 * side)),
            DotPoint(l.SurfacePoint(2 * side + 1)),
            end,
            l.SideGreen(side),
            l.SideState(side) == 2};
}

// N(r): roughly the normal of the quadrilateral at the base curve's point.
Vec3 LiftDirection(const CurveShape &c, double r) {
    const double a = c.Blend(r).a;
    const Vec3 across = ((1 - a) * (c.b + r * (c.p2 - c.b)) + a * (c.p2 + r * (c.b - c.p2))) -
                        ((1 - a) * (c.p1 + r * (c.a - c.p1)) + a * (c.a + r * (c.p1 - c.a)));
    const Vec3 up = ((1 - a) * c.p2 + a * c.p1) - ((1 - a) * c.b + a * c.a);
    return Cross(across, up);
}

struct Pair {
    double first = 0;
    double second = 0;
};

// (x1, x2) with x1 c1 + x2 c2 = rhs. The x-y components decide while they can; where they are
// (nearly) singular the least-squares solution in space does, and for parallel c1 and c2 the
// minimum-norm one, so that the point still moves along the one direction it has.
Pair SolveInSurface(Vec3 rhs, Vec3 c1, Vec3 c2) {
    const double det = c1.x * c2.y - c1.y * c2.x;
    if (std::fabs(det) > 1e-3 * Norm(c1) * Norm(c2))
        return {(rhs.x * c2.y - c2.x * rhs.y) / det, (c1.x * rhs.y - rhs.x * c1.y) / det};
    const double g11 = DotProduct(c1, c1);
    const double g12 = DotProduct(c1, c2);
    const double g22 = DotProduct(c2, c2);
    const double b1 = DotProduct(c1, rhs);
    const double b2 = DotProduct(c2, rhs);
    const double gram = g11 * g22 - g12 * g12;
    if (gram > 1e-9 * g11 * g22)
        return {(b1 * g22 - b2 * g12) / gram, (g11 * b2 - g12 * b1) / gram};
    const double total = g11 + g22;
    if (!(total > 0))
        return {};
    return {b1 / total, b2 / total};
}

} // namespace

SurfaceCurveShape SurfaceCurveShapeOf(const Linecurve &line, bool fromB) {
    const CurveShape base = LineShape(line);
    const SurfaceCurveShape forward{
        base,
        {SideShape(line, 0, base.a, base.p1), SideShape(line, 1, base.p1, base.p2),
         SideShape(line, 2, base.b, base.p2), SideShape(line, 3, base.a, base.b)}};
    if (!fromB)
        return forward;
    return {
        base.Reversed(),
        {forward.side[2], forward.side[1].Reversed(), forward.side[0], forward.side[3].Reversed()}};
}

namespace {

// Counts the lengths of n sides in one loop, a step of each in turn: each count is a chain of
// steps that wait for one another, and side by side the chains of the sides overlap.
template <int n> void MeasureSides(const CurveShape *sides, double *counts) {
    // A side longer than the most steps of a millimetre is counted in steps of a whole number
    // of millimetres each, as many as it is that much longer: the count stays within a step of
    // its length and costs no more.
    double stride[n], t[n];
    bool counting[n];
    for (int i = 0; i < n; ++i) {
        stride[i] = std::max(1.0, std::floor(SpeedBound(sides[i]) / kMostSideSteps));
        t[i] = 0;
        counts[i] = 0;
        counting[i] = true;
    }
    for (bool any = true; any;) {
        any = false;
        for (int i = 0; i < n; ++i) {
            counting[i] = counting[i] && t[i] < 1;
            if (!counting[i])
                continue;
            const double speed = Norm(EvaluateCurve(sides[i], t[i]).dx);
            // A side that stands still ends its count there.
            counting[i] = speed > 0;
            if (!counting[i])
                continue;
            t[i] += stride[i] / speed;
            if (t[i] <= 1)
                counts[i] += stride[i];
            any = true;
        }
    }
}

} // namespace

double MeasureSide(const CurveShape &side) {
    double count = 0;
    MeasureSides<1>(&side, &count);
    return count;
}

SurfaceCurveWalk::SurfaceCurveWalk(const SurfaceCurveShape &shape, bool drawing)
    : base_(shape.base), drawing_(drawing) {
    double lengths[4];
    MeasureSides<4>(shape.side, lengths);
    double sides = 0;
    for (int i = 0; i < 4; ++i) {
        side_[i].curve = shape.side[i];
        side_[i].length = lengths[i];
        sides += side_[i].length;
    }
    ResetSides();
    const double span = std::max(Maxadim(base_), sides) + 1;
    // Where nothing is drawn a curve metres across is walked as one of a metre at a scale as
    // much larger: every length of the walk, its look-ahead on the base curve and its steps,
    // grows with it, so that it takes as many steps as a metre's, and one that cannot reach its
    // end gives up as soon.
    coarsest_ = std::max(1.0, span / kFineSpan);
    reach_ = drawing ? 1 : coarsest_;
    scale_ = drawing ? mmpsd : coarsest_;
    stepLimit_ = 20 * span / (scale_ / 2);
}

void SurfaceCurveWalk::Evaluate(Side &side) {
    const CurvePoint c = EvaluateCurve(side.curve, side.t);
    side.point = c.x;
    side.speed = Norm(c.dx);
    side.slope = side.speed > 0 ? c.dx * (side.length / side.speed) : Vec3{};
}

// One Newton step of the side's parameter toward an arc position.
void SurfaceCurveWalk::Follow(Side &side, double wanted) {
    const double delta = wanted - side.arc;
    if (delta == 0 || !(side.speed > 0))
        return;
    side.t += delta / side.speed;
    side.arc = wanted;
    Evaluate(side);
}

void SurfaceCurveWalk::ResetSides() {
    for (Side &side : side_) {
        side.t = 0;
        side.arc = 0;
        Evaluate(side);
    }
}

// Sides 0 and 2 run with beta, sides 1 and 3 with alpha.
void SurfaceCurveWalk::BringSidesAlong() {
    Follow(side_[0], side_[0].length * beta_);
    Follow(side_[2], side_[2].length * beta_);
    Follow(side_[1], side_[1].length * alpha_);
    Follow(side_[3], side_[3].length * alpha_);
}

SurfaceCurveWalk::SurfacePoint SurfaceCurveWalk::Surface() const {
    const Vec3 &a = base_.a, &s1 = base_.p1, &s2 = base_.p2, &b = base_.b;
    const Side &e0 = side_[0], &e1 = side_[1], &e2 = side_[2], &e3 = side_[3];
    const Vec3 off0 = e0.point - (a + beta_ * (s1 - a));
    const Vec3 off2 = e2.point - (b + beta_ * (s2 - b));
    return {beta_ * e1.point + (1 - beta_) * e3.point + (1 - alpha_) * off0 + alpha_ * off2,
            beta_ * e1.slope + (1 - beta_) * e3.slope - off0 + off2,
            e1.point - e3.point + (1 - alpha_) * (e0.slope - (s1 - a)) +
                alpha_ * (e2.slope - (s2 - b))};
}

// Where the lifting line of the base curve at rNext meets the tangent plane at `at`. Without
// a tangent plane, or with a lifting line that runs along it, the base curve's point itself.
Vec3 SurfaceCurveWalk::Target(const SurfacePoint &at, double rNext) const {
    const Vec3 x = EvaluateCurve(base_, rNext).x;
    const Vec3 n = LiftDirection(base_, rNext);
    const Vec3 normal = Cross(Unit(at.alongBeta), Unit(at.alongAlpha));
    const double size = Norm(normal);
    if (!(size > 1e-9))
        return x;
    const double across = DotProduct(normal / size, n);
    if (!(std::fabs(across) > 1e-3 * Norm(n)))
        return x;
    return x + n * (DotProduct(normal / size, at.s - x) / across);
}

// A drawing walk steps about a pixel of space, which is a pixel of the screen only where the
// curve runs across it. Far outside the picture, or where the base curve (whose lift the walk
// follows) runs nearly along the line of sight, longer steps show the same: there the walk takes
// the form of one that draws nothing, its look-ahead as long as its steps, which keeps it on its
// surface, at the scale the screen allows but never coarser than that walk's. Drawing then costs
// what is seen of the curve.
void SurfaceCurveWalk::ScaleToScreen(Vec3 s, Vec3 slope) {
    const Vec3 v = WorldToView(s);
    double allowed = mmpsd;
    if (const double out = DistanceOutsideView(v); out > 4 * mmpsd) {
        allowed = out / 2;
    } else {
        const Vec3 d = WorldToViewDirection(slope);
        const double shrink = prsp == 1 ? std::max(1 - 0.001 * v.z / mmpsd, 1.0) : 1.0;
        const double across = std::hypot(d.x, d.y) / shrink;
        const double along = Norm(d);
        if (along > kEndOn * across)
            allowed = mmpsd * along / across;
    }
    coarse_ = allowed > mmpsd && coarsest_ > mmpsd;
    reach_ = coarse_ ? std::min(allowed, coarsest_) : 1;
    scale_ = coarse_ ? reach_ : mmpsd;
}

// The divisor that makes the correction half a millimetre long (half the scale of a long
// curve), or a pixel (half a pixel near the ends) while drawing.
double SurfaceCurveWalk::StepDivisor(double distance) const {
    if (!drawing_ || coarse_)
        return 2 * distance / scale_;
    return (r_ >= 0.3 && r_ <= 0.7 ? distance : 2 * distance) / scale_;
}

bool SurfaceCurveWalk::Next() {
    switch (phase_) {
    case Phase::Start:
        return StartStep();
    case Phase::Walking:
        return WalkStep();
    case Phase::Done:
        break;
    }
    return false;
}

// The first pass: a probe one step into the surface gives the tangent plane, and alpha and
// beta are then set from A directly.
bool SurfaceCurveWalk::StartStep() {
    alpha_ = 1.0 / std::max(side_[1].length, 1.0);
    beta_ = 1.0 / std::max(side_[0].length, 1.0);
    BringSidesAlong();
    const SurfacePoint probe = Surface();
    point_ = base_.a;
    const double speed = Norm(EvaluateCurve(base_, 0).dx);
    if (!(speed > 0)) {
        phase_ = Phase::Done; // a base curve that does not move: its start is all there is
        return true;
    }
    const Vec3 toward = Target(probe, reach_ / speed) - base_.a;
    derivative_ = toward * (speed / reach_);
    alpha_ = 0;
    beta_ = 0;
    ResetSides();
    const double distance = Norm(toward);
    if (distance > 0) {
        const double d = 2 * distance / scale_;
        const Pair start = SolveInSurface(toward / d, side_[0].slope, side_[3].slope);
        beta_ = start.first;
        alpha_ = start.second;
        BringSidesAlong();
        r_ += reach_ / (speed * d);
    } else {
        r_ += reach_ / speed;
    }
    phase_ = Phase::Walking;
    return true;
}

bool SurfaceCurveWalk::WalkStep() {
    if (r_ > 1) {
        // The base curve has passed its end: the walk closes on the far corner.
        point_ = base_.b;
        completed_ = true;
        phase_ = Phase::Done;
        return true;
    }
    if (!(steps_ < stepLimit_)) {
        phase_ = Phase::Done;
        return false;
    }
    ++steps_;
    const SurfacePoint at = Surface();
    point_ = at.s;
    const Vec3 baseSlope = EvaluateCurve(base_, r_).dx;
    if (drawing_)
        ScaleToScreen(at.s, baseSlope);
    const double speed = Norm(baseSlope);
    if (!(speed > 0)) {
        phase_ = Phase::Done; // the base curve stands still: the walk stops at this point
        return true;
    }
    const Vec3 toward = Target(at, r_ + reach_ / speed) - at.s;
    derivative_ = toward * (speed / reach_);
    const double distance = Norm(toward);
    if (distance > 0) {
        const double d = StepDivisor(distance);
        const Pair change = SolveInSurface(toward / d, at.alongBeta, at.alongAlpha);
        beta_ += change.first;
        alpha_ += change.second;
        BringSidesAlong();
        r_ += reach_ / (speed * d);
    } else {
        r_ += reach_ / speed;
    }
    return true;
}

bool SurfaceQuadIsConvex(Vec3 a, Vec3 s1, Vec3 s2, Vec3 b) {
    // Each test: a line first-second, the plane through it standing perpendicular on the plane
    // of the line and `third`, its normal pointing away from `third` (sign 1) or toward it
    // (sign -1); `tested` must not lie on the negative side.
    struct SideTest {
        Vec3 first, second, third;
        double sign;
        Vec3 tested;
    };
    const SideTest tests[] = {
        {a, s2, b, 1, s1}, {b, s2, a, -1, s1}, {b, s1, a, 1, s2}, {a, s1, b, -1, s2}};
    for (const SideTest &t : tests) {
        const Vec3 e = t.second - t.first;
        const Vec3 w = t.sign * Cross(e, Cross(e, t.third - t.first));
        const Vec3 q = t.tested - t.first;
        // Rounding alone must not fail a point that lies on the plane.
        if (DotProduct(w, q) < -1e-9 * Norm(w) * Norm(q))
            return false;
    }
    return true;
}

void CheckSurfaceCurve(const Linecurve &line) {
    const int8_t mode = line.Mode();
    if (mode != kModeSurfaceOverCurvePending && mode != kModeSurfaceOverEllipticPending)
        return;
    line.SetMode(static_cast<int8_t>(mode - 2));
    if (SurfaceQuadIsConvex(DotPoint(line.EndA()), DotPoint(line.SectionA()),
                            DotPoint(line.SectionB()), DotPoint(line.EndB())))
        return;
    platform().Beep();
    line.SetMode(static_cast<int8_t>(mode - 4));
    CompleteLC(line.off, 2);
}

} // namespace orvex
