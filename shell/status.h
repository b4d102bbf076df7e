#pragma once
// The status line in the Main Menu's information field: while the pointer rests on an element,
// what its command does (its name and one line); over the drawing area, what the next click or
// drag of the active function does. In the interface language, from one table per language.

#include <cstdint>
#include <string>

#include "platform/bitmap.h"

namespace orvex {

// The description of element e's command, "Name: what it does", in a language (1254 text);
// empty for an element without one. A readout field is described by its group's icon.
std::string ElementStatus(int32_t element, uint8_t language);

// What the next click or drag in the drawing area does for the active function in its present
// state; with no function active, where to choose one.
std::string FunctionHint(uint8_t language);

// The status for the pointer at window pixel (x, y) in the interface language, as things stand.
std::string StatusAt(int32_t x, int32_t y);

// Draws the status for the pointer (mx, my) into both layers when it differs from the one
// shown; true when it was drawn. With a dialog open it goes onto the window picture too, which
// the caller shows.
bool UpdateStatus();

// Draws the status for the pointer into `context` whatever was shown before; the interface
// refresh calls this after it has drawn the menus.
void DrawStatus(Bitmap &context);

} // namespace orvex
