#pragma once
// Surfaces are drawn point by point: the parameter square is walked in steps of about one
// screen pixel, each point projected, shaded by its normal against the light and plotted under
// the depth and transparency rules of the rasters. While the user drags, a sparse grid of
// darker dots stands in for the surface. Surfaces of a body that lie in front of the drawing
// plane are left out and their pixels carry the body's identity, so that the body's cut can
// be drawn over them.

#include <cstdint>
#include <vector>

#include "platform/bitmap.h"

namespace orvex {

// The depth a cut cell of a body takes when a surface of the same body lies behind the cut
// there: the body's inside shows at that cell.
inline constexpr double kSameBodyCutDepth = 0.01;

enum SurfaceDrawMode : uint8_t {
    kSurfaceFull = 1,    // full quality into the given layer
    kSurfaceQuick = 2,   // 21 x 21 (11 x 11 for the constant deviated type) dots, colours halved
    kSurfaceNearest = 3, // nothing drawn: the derivatives at the walk point nearest a target
};

// Draws or probes one surface. Modes 1 and 2 plot into `bitmap`, which is the static layer
// `hbm1` or the dynamic layer `hbm2`. Mode 3 takes no bitmap: the target is the view point
// (t, u, v) held in the x, y, z fields of the dot in slot 10 of `pcsdt`; the view components of
// the derivatives along rac and rbd at the walk point nearest to it, if one lies nearer than
// 100 pixels' worth of millimetres, are written to the dots in slots 11 and 12.
void DrawS(uint32_t surface, uint8_t mode, Bitmap *bitmap);

// How many threads evaluate the surfaces of a composition; 1 leaves all of it to the
// window's thread. At start, the machine's cores up to 8. The workers are made at the first
// composition that uses them and kept (made again only when this number changes).
void SetSurfaceThreads(int32_t threads);
int32_t SurfaceThreads();

// The surfaces a composition is about to draw into `target` in `mode` (full quality or quick
// dots), in the order it will draw them with DrawS: a few at a time they are prepared on the
// window's thread and evaluated on the workers, and DrawS plots each one's points when the
// composition comes to it, on the window's thread and in the order one thread would, so that
// the picture is the same bit for bit. EndSurfaceFrame waits for the workers and forgets what
// was not drawn; a composition ends its frame before it draws anything else that reads the
// rasters.
void BeginSurfaceFrame(std::vector<uint32_t> surfaces, Bitmap &target, uint8_t mode);
void EndSurfaceFrame();
// In a frame of quick dots, DrawS may leave the dots of a surface waiting, to be plotted together
// with those of the surfaces drawn after it (by the workers and the window's thread, each over
// stretches of the rasters of their own): PlotWaitingSurfaces plots them, as EndSurfaceFrame
// does first, and a composition calls it before it draws anything else into the frame's layer
// or its rasters. The picture is the same bit for bit as if each had been plotted in its turn.
void PlotWaitingSurfaces();

// How many surface points the walks have evaluated since the program started; performance
// measurements read the difference over a drawing.
extern uint64_t surfacePointsEvaluated;

} // namespace orvex
