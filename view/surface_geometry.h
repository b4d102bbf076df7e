#pragma once
// The shape of a surface. A surface stores no points of its own: its points follow from its
// margins, the four corners and the four sides as chains of lines walked by arc length, every
// time it is drawn or probed. Everything is in view coordinates.
//
// A walk prepares one surface (its corners, side lengths and the four sample series, which it
// then owns until the walk ends) and evaluates points at parameter pairs (rac, rbd) in [0, 1]².
// Each side keeps a cursor into its series, so a walk whose parameters move steadily finds
// every side position in a step or two rather than by a search of the whole series.

#include <cstdint>

#include "curves/sampling.h"
#include "state/vec3.h"

namespace orvex {

// The arc length of each side of the surface being walked, in millimetres.
extern double seraEL[kSeriesCount];

enum SurfaceType : uint8_t {
    kSurfaceRegular = 1,
    kSurfaceConstantDeviated = 2,
};

// A point of a side and the unit tangent there, in the direction the side runs; the tangent
// is the zero vector on a point-shaped side.
struct SidePoint {
    Vec3 e;
    Vec3 t;
};

// A surface point and its partial derivatives along rac and rbd.
struct SurfacePointAt {
    Vec3 s;
    Vec3 dRac;
    Vec3 dRbd;
};

// A box of view space: every coordinate between lo's and hi's. `alongRac` and `alongRbd` say how
// far, on the screen plane in millimetres, the box's points spread as rac alone or rbd alone
// runs over its part of the parameter square.
struct ViewBox {
    Vec3 lo, hi;
    double alongRac = 0, alongRbd = 0;
};

struct SideChains;

class SurfaceWalk {
  public:
    // How the side samples are taken: in the current view, or (for the quick dots drawn at
    // every step of a drag) kept in world coordinates from the last time while the surface's
    // margins are unchanged, and turned into the current view.
    enum class Sampling : uint8_t { kInView, kKeptInWorld };

    // Prepares `surface` in the current view: measures its margin lines that have no arc length
    // yet (a field write that never grows the arena) and fills the sample series of its four
    // sides. Nothing else may fill the series until the walk is done with them.
    explicit SurfaceWalk(uint32_t surface, Sampling sampling = Sampling::kInView);

    // Corner i: A, B, C, D for i = 0 ... 3.
    Vec3 Corner(int i) const { return corner_[i & 3]; }
    double SideLength(int side) const { return seraEL[side & 3]; }
    // The point of a side at arc length s from its start (sides 0 and 2 run toward growing rac,
    // sides 1 and 3 toward growing rbd); beyond the side's end it continues straight.
    SidePoint Side(int side, double s);
    // S(rac, rbd) and its partial derivatives.
    SurfacePointAt At(double rac, double rbd);
    // The same from the side points already looked up: sides 0 and 2 at rac, 1 and 3 at rbd.
    SurfacePointAt AtSides(double rac, double rbd, const SidePoint (&e)[4]) const;
    // A box holding S(rac, rbd) for every rac in [r0, r1] and rbd in [b0, b1], up to the
    // rounding of a few units in the last place of the points' coordinates; all of space
    // where the surface has points that are not numbers.
    ViewBox Bound(double r0, double r1, double b0, double b1) const;
    // S(rac, rbd) alone, leaving the walk's cursors where they are.
    Vec3 PointAt(double rac, double rbd) const;

  private:
    Vec3 SeriesViewPoint(int k, int32_t i) const;
    Vec3 SidePointOnly(int k, double s) const;
    void DeviationsOver(int k, double from, double to, Vec3 &lo, Vec3 &hi, double &most) const;
    void SampleKeptInWorld(uint32_t surface, const SideChains &chains);
    SidePoint Interpolate(int k, double s);
    // The point, and its derivatives unless `derivatives` is false.
    SurfacePointAt Regular(double rac, double rbd, const SidePoint (&e)[4]) const;
    SurfacePointAt ConstantDeviated(double rac, double rbd, const SidePoint (&e)[4],
                                    bool derivatives = true) const;

    uint8_t type_ = kSurfaceRegular;
    Vec3 corner_[4];
    bool pointShaped_[4] = {};
    Vec3 dot_[4];
    int32_t cursor_[4] = {1, 1, 1, 1};
    // The series hold world coordinates, turned into the view point by point.
    bool seriesInWorld_ = false;
    // The last look-up of each side.
    double lastS_[4] = {-1, -1, -1, -1};
    SidePoint last_[4];
};

} // namespace orvex
