#pragma once
// Changes of the view that bring things into sight without dragging: the wheel's scale steps
// about the point under the pointer, and the view that shows every object at once.

#include <cstdint>

namespace orvex {

// Moves the scale `steps` steps down the list (finer) for positive steps, up (coarser) for
// negative ones, stopping at the list's ends, and moves the origin so that the point of the
// drawing plane under window pixel (x, y) stays under it. The axes are kept; the preset label
// reads Random once the origin has moved. False, and nothing changes, when the scale is
// already at the end the steps go to.
bool ZoomAt(int32_t x, int32_t y, int32_t steps);

// Lays the view over every object: the direction is kept; the origin moves to the middle of
// the objects across the screen, and toward the viewer just far enough that nothing lies in
// front of the drawing plane; the scale becomes the finest step at which all of them fit the
// drawing area with a margin, the coarsest when none does. The preset label reads Random once
// the origin has moved. False, and nothing changes, when the design holds no object.
bool FrameAll();

} // namespace orvex
