#pragma once
// The redraw requests. Handlers never draw the view themselves: they set `dv1` ... `dv4` and
// the copy request `blt`, and the end of every event carries them out (CarryOutRedraws in
// view/layers.h), in the order of the modes.

#include <cstdint>

namespace orvex {

// Redraw requests for DrawV modes 1 ... 4, and the copy request: 1 = copy the dynamic layer to
// the window at the end of the event, 2 = the pointer is outside the drawing area.
extern uint8_t dv1, dv2, dv3, dv4;
extern uint8_t blt;

// 1 while the grid and the axes are shown.
extern uint8_t grid;
extern uint8_t axises;

} // namespace orvex
