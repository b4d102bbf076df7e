#pragma once
// Line partition: one line becomes two lines integrated at a point of it. The two new lines
// keep the old end-points, its place in surface margins and its slope-continuity joints, and
// are shaped to leave and enter their ends along the old curve's tangents.

#include <cstdint>

namespace orvex {

// Splits the nearest line under the click (T, U pixels from the view centre, U upward) and
// returns 1; beeps and returns 0 when the cell holds no line or the line cannot be split.
int32_t PCSLC(int32_t T, int32_t U);

// Splits the line at the sample nearest the clicked pixel and leaves the two new lines in
// `pseplc`. Returns false, changing nothing, when no inner sample lies within 1000 mm of the
// click: a split at an end would make a line of zero length.
bool SeparateLC(uint32_t line, int32_t T, int32_t U);

} // namespace orvex
