#pragma once
// What an export takes from the design, in world coordinates: the objects of its scope, the
// shape of each line as a polyline within a chordal tolerance, and each surface's sides as
// chains of those lines, so that two surfaces that share a margin line share its points.

#include <cstdint>
#include <vector>

#include "exchange/exporter.h"
#include "state/frame.h"
#include "state/vec3.h"

namespace orvex {

// The records an export writes: surfaces (every format), free lines (not margins; the CAD
// formats) and writings (the mesh formats), in the order of the arena.
struct ExportObjects {
    std::vector<uint32_t> surfaces;
    std::vector<uint32_t> lines;
    std::vector<uint32_t> writings;
};
ExportObjects GatherExport(ExportScope scope);

// Whether a format has anything to write of these objects.
bool HasObjectsFor(const ExportObjects &objects, ExportFormat format);

// The scale an export sees the design at, in millimetres per pixel. The constant deviated
// surfaces drop deviation components smaller than a tenth of a pixel from their directions, so
// that a straight side's rounding noise points nowhere; at the window's scale that rule would
// put steps into the surface below what the window can show but well above what a machined or
// printed part shows.
inline constexpr double kExportScale = 0.001;

// While it lives, view coordinates are world coordinates (the identity frame at the world's
// origin), so that the surface and curve geometry, which works in the view, gives world points,
// and the scale is kExportScale; the view as it was is put back at its end.
class WorldFrame {
  public:
    WorldFrame();
    ~WorldFrame();
    WorldFrame(const WorldFrame &) = delete;
    WorldFrame &operator=(const WorldFrame &) = delete;
    // The direction toward the viewer of the view that was shown.
    Vec3 Viewer() const { return shown_.v; }

  private:
    ViewFrame shown_;
    double scale_;
};

// A line's shape as a polyline from end A to end B, its ends exactly the end dots' points, no
// chord farther than `tolerance` from the curve nor longer than `longest` (as far as the samples
// of a surface curve allow); `along` is each point's share of the length walked, 0 at A and 1 at
// B. Measures the line's arc length if it has none yet. Fills the sample series for a surface
// curve: no surface walk may be alive.
struct LinePolyline {
    std::vector<Vec3> points;
    std::vector<double> along;
};
LinePolyline SampleLine(uint32_t line, double tolerance, double longest);

// A side of a surface as its lines in the order the side runs (sides 0 and 2 toward growing
// rac, sides 1 and 3 toward growing rbd), each with whether it is walked from end B to end A;
// a point-shaped side has no line and its dot.
struct SideChain {
    bool pointShaped = false;
    uint32_t dot = 0;
    std::vector<uint32_t> lines;
    std::vector<bool> reversed;
};
struct SurfaceSides {
    SideChain side[4];
};
SurfaceSides SidesOf(uint32_t surface);

} // namespace orvex
