#pragma once
// Surface curves: a line lifted onto an adjustable surface spanned over its own four points
// A, P1, P2, B. The surface's four sides are curves of their own (side 0 A-P1, side 1 P1-P2,
// side 2 B-P2, side 3 A-B, each with two inner points, a green parameter and a state), and the
// surface between them is their bilinearly blended patch. The curve is found by a walk that
// follows the base curve of the line and pulls a surface point after the place where the
// lifting line meets the surface's tangent plane.

#include <cstdint>

#include "curves/linecurve.h"
#include "store/records.h"

namespace orvex {

// The base curve and the four sides as one walk sees them.
struct SurfaceCurveShape {
    CurveShape base;
    CurveShape side[4];
};

// From the line's dots, walked from end A; or from end B, with the roles of the two ends, of
// the section ends and of sides 0 and 2 exchanged (sides 1 and 3 then run the other way).
SurfaceCurveShape SurfaceCurveShapeOf(const Linecurve &line, bool fromB);
// Which side of the line a side of the walk from end B is.
inline int LineSideOfWalk(int side, bool fromB) {
    return fromB && side != 1 && side != 3 ? 2 - side : side;
}

// The length of a side counted in steps of about one millimetre of arc, whole millimetres; a side
// longer than kMostSideSteps millimetres is counted in longer steps, a whole number of
// millimetres each.
inline constexpr double kMostSideSteps = 20000;
double MeasureSide(const CurveShape &side);

// The walk along a surface curve, one point at a time. The points are S(alpha, beta) of the
// adjustable surface, from the start end to the far end; `drawing` makes the steps about a
// pixel (`mmpsd`) long instead of half a millimetre (half a thousandth of the span for a curve
// spanning more than a metre, so that sampling it costs what a metre's does). Where the walk must
// solve for the change of alpha and beta it solves the x-y components of the surface's derivatives;
// where those are singular (the surface stands edge-on to the x-y plane) it takes the least-squares
// solution in space, and where the derivatives are parallel the minimum-norm one, so the point
// still moves toward its target. A walk that does not reach its far end stops after twenty times
// the steps of a curve as long as the surface's sides and the line's span.
class SurfaceCurveWalk {
  public:
    // The span up to which a walk that draws nothing takes half-millimetre steps.
    static constexpr double kFineSpan = 1000;

    SurfaceCurveWalk(const SurfaceCurveShape &shape, bool drawing);

    // Moves to the next point; false once the walk has ended. The first point is the start
    // end; a walk that runs its whole length ends on the far end.
    bool Next();
    Vec3 Point() const { return point_; }
    // The direction of the curve at the point, (I - S) scaled by the base curve's speed.
    Vec3 Derivative() const { return derivative_; }
    // The last point has been reached: the far end.
    bool Completed() const { return phase_ == Phase::Done && completed_; }
    // Le of side i of the walk.
    double SideLength(int side) const { return side_[side].length; }

  private:
    struct Side {
        CurveShape curve;
        double length = 0; // Le, in steps of about a millimetre
        double t = 0;      // curve parameter
        double arc = 0;    // the arc position t stands for
        Vec3 point;        // E(t)
        Vec3 slope;        // dE per arc fraction: Le times the unit tangent
        double speed = 0;  // |E'(t)|
    };
    struct SurfacePoint {
        Vec3 s, alongAlpha, alongBeta;
    };
    enum class Phase : uint8_t { Start, Walking, Done };

    static void Evaluate(Side &side);
    static void Follow(Side &side, double wanted);
    void ResetSides();
    void BringSidesAlong();
    SurfacePoint Surface() const;
    Vec3 Target(const SurfacePoint &at, double rNext) const;
    void ScaleToScreen(Vec3 s, Vec3 slope);
    double StepDivisor(double distance) const;
    bool StartStep();
    bool WalkStep();

    CurveShape base_;
    Side side_[4];
    bool drawing_;
    double alpha_ = 0, beta_ = 0, r_ = 0;
    double coarsest_ = 1; // the scale of a walk that draws nothing
    bool coarse_ = false; // a drawing walk at a scale above the pixel
    double reach_ = 1;    // how far ahead on the base curve the target lies, in millimetres
    double scale_ = 1;    // the length of a step, doubled: the pixel while drawing
    double stepLimit_ = 0;
    double steps_ = 0;
    Phase phase_ = Phase::Start;
    bool completed_ = false;
    Vec3 point_, derivative_;
};

// Whether A, P1 (s1), P2 (s2), B form a convex quadrilateral in this order, by four side tests.
bool SurfaceQuadIsConvex(Vec3 a, Vec3 s1, Vec3 s2, Vec3 b);

// The check of a surface curve waiting for it (state 5 or 6): it becomes a surface curve
// again, or, over a quadrilateral that is not convex, beeps and falls back to a plain curve
// of the same kind with its dots derived again. Other states are left alone.
void CheckSurfaceCurve(const Linecurve &line);

} // namespace orvex
