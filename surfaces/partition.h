#pragma once
// Surface partition: a surface is split into two along a new straight side. The first click
// chooses the surface and shows the end points of its margin lines; the next two click a side
// (split there by line partition) or a corner each. A straight line between the two points
// becomes a side of both halves: the old surface goes, and CreateS forms one regular surface on
// each half of its margin, through the corner dialog when a half has more than four lines.
//
// The working records are the handles `pss` (the surface), `pse` (the clicked elements, then the
// two points), `psd` (the marker of the first point), `pcla` (the margin in its list's order)
// and `pseplc` (what line partition leaves of a split line).

#include <cstdint>

namespace orvex {

// Where a partition stands: 0 nothing chosen, 1 the surface chosen, 2 the first point chosen,
// 3 the first half waits for the corner dialog, 4 the second half waits for it.
extern int32_t steps;

// A click of the partition function at (T, U) pixels from the view centre (U upward), read
// from the rasters of the last frame; or, with steps 3 or 4, the continuation once the corner
// dialog of a half has closed (called as SepS(0, 0)). Returns 1 when the partition ended (with
// its two surfaces, or refused) or a corner dialog opened, 0 while it waits for a click. A
// refusal leaves the surface as it was and the function ready for a new first click. Runs as
// one operation.
int32_t SepS(int32_t T, int32_t U);

// Gives up the partition under way: nothing selected, the end points of the chosen surface's
// margin lines hidden again, the marker of the first point gone, steps 0.
void ResetSepS();

// Ends the partition under way as ResetSepS does but leaves the selection as it is: the chosen
// surface stays selected for a command that works on the selection (cut, delete).
void EndSepS();

} // namespace orvex
