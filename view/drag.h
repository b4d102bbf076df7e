#pragma once
// The seven view-dragging functions: each mouse move while the button is down moves or turns
// the view frame by one step.

#include <cstdint>

#include "platform/bitmap.h"

namespace orvex {

// A press in the drawing area starts a drag: the static object rasters are cleared and the
// view is no preset any more.
void StartViewDrag();

// One step of view function `function` (kCmdMoveDrawingPlane ... kCmdOrbit) for a pointer move from
// `previous` to `current` (window pixels). Other function codes change nothing. The frame stays
// orthonormal: after every step the axes are made exactly perpendicular unit vectors again, keeping
// the direction of v and then the plane of v and t.
void DragView(int32_t function, PixelPoint previous, PixelPoint current);

// The button is released: the in-view flags follow the new view.
void EndViewDrag();

} // namespace orvex
