#pragma once
// The cut faces of bodies: where the drawing plane passes through a body, its inside shows as
// a flat face, shaded as a plane facing the viewer.

#include <cstdint>

namespace orvex {

// Paints the cut face of every body in the box list `ba` that is shown and in view: each cell
// of its box that surface rendering marked with the body and with a surface of the same body
// behind the cut. Unselected bodies paint the static layer, the others the dynamic one; a
// marked cell with nothing of the body behind gets depth 0. In the body's first surface's
// colour when nothing is selected, grey while something else is, light blue when selected.
// The redraw mode does not change what is drawn.
void DrawB(uint8_t layer);

} // namespace orvex
