#pragma once
// The pointer and the keys that stand in for it, as the window's events leave them.

#include <cstdint>

namespace orvex {

// The latest and the previous pointer position of a pointer move, client pixels.
extern int32_t mx, my, mprevx, mprevy;
extern uint8_t onview; // 1 while the pointer is over the drawing area
// 0 no drag, 1 a view drag, else the arena offset of the dot being dragged.
extern int32_t drag;
// Arrow-key presses since the last arrow release (at most 4), and 1 while a press of Enter
// stands in for the left button.
extern int8_t arrowpressed;
extern uint8_t enterpressed;

} // namespace orvex
