#pragma once
// The part of a surface's parameter square that a full-quality walk has to cover. A surface
// much larger than the view, or seen close up, has most of its points off the drawing area,
// and walking them all at a pixel's spacing would hold the window for seconds or minutes. The
// square is cut into cells, each bounded in view space by its margins; a cell whose box cannot
// reach what the walk is for is left out, one that can is cut further until it is a few pixels
// across. What is left out never holds a point the walk would use.

#include <cstddef>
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

// A closed interval of rac.
struct RacSpan {
    double from = 0, to = 1;
};

class WalkRegion {
  public:
    WalkRegion(const SurfaceWalk &walk, const WalkPurpose &purpose);

    // True when no part of the square is left out.
    bool Whole() const { return whole_; }

    // The first row at or after `rbd` (at most 1) that meets the region: `rbd` is moved there and
    // `spans` takes the region's rac intervals on that row, in order. False when no row from
    // `rbd` on meets it. Rows are asked for in growing rbd.
    bool Row(double &rbd, std::vector<RacSpan> &spans);

  private:
    struct Cell {
        double r0, r1, b0, b1;
    };
    bool whole_ = false;
    std::vector<Cell> cells_; // by growing b0
    size_t next_ = 0;         // the first cell not yet met by a row
    std::vector<Cell> met_;   // the cells the last row met
};

} // namespace orvex
