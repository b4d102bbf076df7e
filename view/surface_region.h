#pragma once
// The part of a surface's parameter square that a full-quality walk has to cover. A surface
// much larger than the view, or seen close up, has most of its points off the drawing area,
// and walking them all at a pixel's spacing would hold the window for seconds or minutes. The
// square is cut into cells, each bounded in view space by its margins; a cell whose box cannot
// reach what the walk is for is left out, one that can is cut further until it is a few pixels
// across or cheap to walk. What is left out never holds a point the walk would use.

#include <cstdint>
#include <vector>

#include "state/vec3.h"
#include "view/surface_geometry.h"

namespace orvex {

// What a walk's points are for.
struct WalkPurpose {
    // Drawing: only points landing on a pixel of the drawing area count, and of those only the
    // ones on or behind the drawing plane unless they mark the cut of the surface's body.
    bool cutsBody = false;
    // The nearest-point search: only points nearer the target than the reach count.
    bool nearest = false;
    Vec3 target;
    double reach = 0;
};

// A closed part of the parameter square, and how far in rac its rows may shift along
// themselves from one to the next where they are spaced across their own direction (see the
// walk); 0 where they are spaced as on the whole square.
struct ParameterCell {
    double r0 = 0, r1 = 1, b0 = 0, b1 = 1;
    double reach = 0;
    // About how many points its walk takes, as its corners show it (0 for the whole square).
    double cost = 0;
    // Kept whole though its box did not shrink as it was cut, where its corners show a walk
    // longer than the whole budget: part of it lies over a turn of the surface that the box
    // cannot follow, and most of it may lie far off the view. Only a drawing walk of a surface
    // that cuts no body has loose cells, and it ends the walk of one where it has taken
    // `looseWalk` points without drawing one (on the drawing area, on or behind the drawing
    // plane): the loose cells of a region share a kLooseWalkShare of the budget so.
    bool loose = false;
    uint64_t looseWalk = 0;
};

// The cells a walk covers, each walked as a square of its own: its rows from b0 to b1, each
// row from r0 to r1. Where nothing is left out this is the whole square, walked as it always
// is. Otherwise a cell is also cut across rac where the rows' spacing, which follows the
// fastest part of a row, would be much finer than one end of the row needs.
class WalkRegion {
  public:
    WalkRegion(const SurfaceWalk &walk, const WalkPurpose &purpose);

    // Whether nothing of the square is left out.
    bool Whole() const { return whole_; }
    // By growing rbd, then rac.
    const std::vector<ParameterCell> &Cells() const { return cells_; }

  private:
    bool whole_ = false;
    std::vector<ParameterCell> cells_;
};

// The most points one walk evaluates: kWalkBudgetPerPixel for each pixel of the drawing area. A
// surface that fits the view takes about two points per pixel it covers; one many times the size
// of the view, seen close up, would hold the window for minutes, and its walk stops here instead.
inline constexpr uint64_t kWalkBudgetPerPixel = 16;
inline constexpr uint64_t kLooseWalkShare = 16;
uint64_t WalkBudget();

// Whether any point of the surface can land on the drawing area, on or behind the drawing plane
// (or in front of it, for a surface of a body), judged by the box of the whole square; the
// arc lengths of its margin lines are left as they were.
bool SurfaceMayShow(uint32_t surface);

} // namespace orvex
