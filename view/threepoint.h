#pragma once
// The drawing plane through three clicked points (View Menu). Each click stores the point under
// the pointer, at the depth of the nearest object drawn there, as a temporary dot whose marker
// shows; the third click lays the view frame into the plane of the three points, seen from the
// same side as before, and removes the temporary dots.

#include <cstdint>

#include "store/arena.h"

namespace orvex {

// The temporary dots of the clicks so far (kind 33), in their slots; 0 for an empty slot.
extern Handle p3d[3];

// Removes the temporary dots that exist and empties the slots: when the function is chosen and
// when it is left.
void ClearThreePointPlane();

// A click at window pixel (px, py) in the drawing area. The shell refuses the function in the
// perspective projection before it gets here. A click over no object, or a third point on the
// line of the first two, beeps and changes nothing. Requests the redraws it needs.
void PC3D(int32_t px, int32_t py);

} // namespace orvex
