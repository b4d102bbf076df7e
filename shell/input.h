#pragma once
// Routing of the pointer and the keyboard. Each event goes to the help pages, to an open
// overlay dialog, to the active function while the pointer is over the drawing area, or to the
// command of the element under the pointer. The arrow keys move the pointer and Enter stands in
// for the left button, for fine positioning; a held Enter with the arrows drags.

#include <cstdint>

namespace orvex {

// Left button down and up at client pixel (x, y); each ends the event itself.
void ProcessWMLBD(int32_t x, int32_t y);
void ProcessWMLBU(int32_t x, int32_t y);

// A pointer move to client pixel (x, y), ending with the redraws, the coordinate readouts and
// the copy to the window.
void ProcessPointerMove(int32_t x, int32_t y);

// The wheel turned by `steps` notches with the pointer at client pixel (x, y): over the drawing
// area, one scale step finer per notch away from the user, coarser toward, about the point
// under the pointer; then the view is drawn and shown at once.
void ProcessWheel(int32_t x, int32_t y, int32_t steps);

// Key down; besides the keys that stand in for the mouse, Home lays the view over every object.
void ProcessKeyDown(int32_t key);
void ProcessKeyUp(int32_t key);
void ProcessCharacter(uint8_t character);

} // namespace orvex
