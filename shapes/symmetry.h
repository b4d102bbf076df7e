#pragma once
// Symmetry: the mirror images of the selected lines, surfaces and bodies, made in one step as
// new, independent objects. The mirror plane contains the view's up and depth directions and
// cuts the drawing plane in the left edge of the drawing area; afterwards the view moves
// sideways so that the plane runs through the middle, the originals to the right of it and the
// mirrors to the left.

#include <cstdint>

namespace orvex {

// At most this many selected objects less one are mirrored in one step.
inline constexpr int32_t kMostMirrorSources = 200;

// Mirrors the selection. Where selected objects share end-points, so do their mirrors; a body
// is mirrored as the mirrors of its surfaces closed again into a body. Nothing is selected
// afterwards and both layers are to be redrawn. Too many selected objects, or none, refuse
// with a message; a refused growth of the arena leaves the design and the view as they were.
void CreateSym();

} // namespace orvex
