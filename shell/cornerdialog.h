#pragma once
// Form Surface and its corner dialog. A margin of more than four lines has no corners of its
// own: the dialog shows the end dots of its lines as candidates and the user clicks four of
// them, one of them twice for a point-shaped side. Forming the surface is one step of undo from
// the press of Form Surface, the dialog included.

#include <cstdint>

#include "platform/bitmap.h"

namespace orvex {

// The Form Surface command: the open chain is finished and the selected lines become a
// surface, or the corner dialog opens for them.
void FormSurface();

// The open corner dialog: drawn onto the window picture, and a press at window point (x, y): a
// shown dot takes the next corner slot, OK forms the surface, Cancel gives it up; any other
// place beeps.
void DrawCornerDialog(Bitmap &window);
void PressCornerDialog(int32_t x, int32_t y);

} // namespace orvex
