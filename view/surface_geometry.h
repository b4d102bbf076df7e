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
#include <memory>
#include <vector>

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
struct SideSeries;

// A sample of a side as a walk keeps it: its view point (world point while kept in world), the
// derivative of its line there, and its arc length from the side's start; and of the stretch
// from the sample before: the least squared length of a blend of the two derivatives that
// still gives the side's direction, and whether neither has a length.
struct SideSample {
    Vec3 p, d;
    double L = 0;
    double leastSlope2 = 0;
    bool still = false;
};

class SurfaceWalk {
  public:
    // How the side samples are taken: in the current view, or (for the quick dots drawn at
    // every step of a drag) kept in world coordinates, side by side, from the last time while a
    // side's lines are unchanged, and turned into the current view. A side of plain lines whose
    // lines changed is sampled anew where it is first looked up, on whichever thread evaluates
    // the walk: the walk keeps its lines' shapes for it.
    enum class Sampling : uint8_t { kInView, kKeptInWorld };

    // What the points of one row (one rbd) share: sides 1 and 3 and the parts of the blend
    // that follow from them and from rbd alone.
    struct Row {
        double rbd = 0;
        SidePoint b, d;
        // Regular surfaces.
        Vec3 sideSpan, bbdChord, cdChord;
        double length0 = 0, length2 = 0;
        // Constant deviated surfaces: the chord points of sides 1 and 3, their deviations at
        // rbd and one difference step on, and the chord part of the derivative along rac.
        Vec3 lb, ld, chordRac;
        Vec3 dbU, ddU, db2U, dd2U;
        double dbM = 0, ddM = 0, db2M = 0, dd2M = 0;
    };

    // Prepares `surface` in the current view: measures its margin lines that have no arc length
    // yet (a field write that never grows the arena) and fills the sample series of its four
    // sides, then keeps its own copy of them: once made, the walk reads neither the series nor
    // the arena, and walks of several surfaces (and copies of one) may run side by side.
    explicit SurfaceWalk(uint32_t surface, Sampling sampling = Sampling::kInView);

    // kSurfaceRegular or kSurfaceConstantDeviated.
    uint8_t Type() const { return type_; }
    // Corner i: A, B, C, D for i = 0 ... 3.
    Vec3 Corner(int i) const { return corner_[i & 3]; }
    double SideLength(int side) const { return length_[side & 3]; }
    // The point of a side at arc length s from its start (sides 0 and 2 run toward growing rac,
    // sides 1 and 3 toward growing rbd); beyond the side's end it continues straight.
    SidePoint Side(int side, double s);
    // S(rac, rbd) and its partial derivatives.
    SurfacePointAt At(double rac, double rbd);
    // The row of rbd, its sides looked up; then the points along it, sides 0 and 2 looked up,
    // or given (looked up at rac).
    Row RowAt(double rbd);
    // Side(side, i / steps * SideLength(side)) and RowAt(j / steps), for a grid of steps x steps
    // cells: from samples kept in world coordinates, looked up once for the whole grid while the
    // samples are kept, and turned into the current view.
    SidePoint GridSide(int side, int32_t i, int32_t steps);
    Row GridRow(int32_t j, int32_t steps);
    SurfacePointAt InRow(const Row &row, double rac);
    SurfacePointAt InRow(const Row &row, double rac, const SidePoint &e0,
                         const SidePoint &e2) const;
    // A box holding S(rac, rbd) for every rac in [r0, r1] and rbd in [b0, b1], up to the
    // rounding of a few units in the last place of the points' coordinates; all of space
    // where the surface has points that are not numbers.
    ViewBox Bound(double r0, double r1, double b0, double b1) const;
    // S(rac, rbd) alone, leaving the walk's cursors where they are.
    Vec3 PointAt(double rac, double rbd) const;

  private:
    // The samples of side k, taken now if they wait for their first look-up.
    const SideSeries &Series(int k) const;
    Vec3 SeriesViewPoint(int k, int32_t i) const;
    Vec3 SidePointOnly(int k, double s) const;
    // Fills what the look-ups along the walk read of side k, its samples taken if they wait.
    [[gnu::cold]] void Take(int k);
    void DeviationsOver(int k, double from, double to, Vec3 &lo, Vec3 &hi, double &most) const;
    void SampleKeptInWorld(uint32_t surface, const SideChains &chains);
    void KeepSeries();
    // The point of side k at arc length s and its unit tangent, found from where the previous
    // look-up of the side stopped, or by Seek where it is not in that stretch.
    SidePoint Interpolate(int k, double s);
    int32_t Seek(int k, int32_t n, double s) const;
    // Interpolate on a series kept in world coordinates, turned into the view: the walks along
    // rows run on series taken in the view, and the quick dots look their sides up by Side.
    [[gnu::cold]] SidePoint InViewOf(int k, double s);
    Row RowOf(double rbd, const SidePoint &b, const SidePoint &d) const;
    // The point, and its derivatives unless `derivatives` is false.
    SurfacePointAt Regular(const Row &row, double rac, const SidePoint &e0,
                           const SidePoint &e2) const;
    SurfacePointAt ConstantDeviated(const Row &row, double rac, const SidePoint &e0,
                                    const SidePoint &e2, bool derivatives = true) const;

    uint8_t type_ = kSurfaceRegular;
    Vec3 corner_[4];
    // The chords: B - A, C - D, C - B, D - A.
    Vec3 ab_, dc_, bc_, ad_;
    bool pointShaped_[4] = {};
    Vec3 dot_[4];
    double length_[4] = {};
    // Shared with the kept samples and with copies of the walk; never changed once taken.
    std::shared_ptr<SideSeries> series_[4];
    // What the look-ups along the walk read of each side's series, once taken.
    const SideSample *taken_[4] = {};
    int32_t takenLast_[4] = {};
    bool takenOrdered_[4] = {};
    int32_t cursor_[4] = {1, 1, 1, 1};
    // The series hold world coordinates, turned into the view point by point.
    bool seriesInWorld_ = false;
    // The last look-up of each side.
    double lastS_[4] = {-1, -1, -1, -1};
    SidePoint lastPoint_[4];
};

} // namespace orvex
