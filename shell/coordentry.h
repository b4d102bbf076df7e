#pragma once
// The coordinate-entry dialog: the next end-point of the line being entered, typed as x, y and
// z in millimetres, centimetres or metres. Each field holds at most ten characters of a decimal
// number; the chosen field shows the marker ">" in front of them.

#include <cstdint>
#include <string>

#include "platform/bitmap.h"
#include "state/elements.h"
#include "state/frame.h"

namespace orvex {

// The unit of the typed numbers: 0 millimetres, 1 centimetres, 2 metres.
extern uint8_t inputunit;

// Opens the dialog with the unit millimetres, the first field chosen and every field empty.
void OpenCoordinateEntry();

// Draws the open dialog onto the window picture.
void DrawCoordinateEntry(Bitmap &window);

// A press at window point (x, y) while the dialog is open: a unit, a field, OK or Cancel; any
// other place beeps.
void PressCoordinateEntry(int32_t x, int32_t y);

// A typed character for the chosen field: digits, one ".", "-" to change the sign, Backspace;
// anything else beeps. The dialog is shown again on the window.
void TypeCoordinateEntry(uint8_t character);

// Up and Down choose the previous and the next field, round the three, as a press just inside
// that field would; the dialog is shown again on the window.
void StepCoordinateField(int32_t key);

// The characters of field r, without the marker.
std::string CoordinateFieldText(int32_t r);

// The typed point in millimetres; a field that holds no number reads as 0.
Vec3 TypedCoordinates();

} // namespace orvex
