#pragma once
// The view saved in the design header: the view the design was begun in, written when its first
// object is made into an empty arena. The header lies outside the record area, so undo and the
// clipboard never carry it.

#include <optional>

namespace orvex {

// The grid step that goes with a scale; nothing for a scale that has none (the finest), where
// the step already in the header stays.
std::optional<double> GridStepOfScale(double mmPerPixel);

// Writes the present view into the header: the grid step of its scale, the twelve frame
// components, the scale, and whether the axes, the grid and the perspective are on.
void SaveViewInHeader();

} // namespace orvex
