#pragma once
// The living construction: a regular shape, a sweep or a tangent construction that
// stays editable after it is drawn, named by `lcst`. Most operations close it first, by one
// sequence.

#include <cstdint>

namespace orvex {

// Closes whatever construction is living; `lcst` is 0 afterwards, unless the arena refused to
// grow on the way (then everything is as it was).
void CloseLC();

// A press of a shape function (`af` 163 .. 169) in the drawing area at pixel offsets T, U from
// the view centre, with `dot` the dot of the dynamic layer under the pointer (0 for none): a
// control dot of the living shape starts its drag; anything else closes the living
// construction and draws a new shape there, one step of undo (the conic and cylindrical shapes
// are raised by their buttons, and such a press does nothing). A point that cannot be placed
// (the xy-plane choice looking along the xy plane) beeps and changes nothing.
void PressCS(int32_t T, int32_t U, uint32_t dot);

} // namespace orvex
