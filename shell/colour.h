#pragma once
// The colour function: the Color button reads the colour of the selected lines, surfaces and
// writings into the colour dialog, where the user sets the three channels (buttons or typed
// digits) and, for surfaces, the colour type; OK writes them into every selected object.

#include <cstdint>

#include "platform/bitmap.h"

namespace orvex {

// The values of the colour dialog: red, green and blue (0 ... 255) and the colour type (1
// opaque, 2 vivid, 3 transparent).
extern int32_t ocr, ocg, ocb, oct;

enum ColourMode : int32_t { kColourRead = 1, kColourApply = 2 };

// Read (1): takes the colour of the selection into the dialog's values and fields (a later
// selected line or writing wins over an earlier one, the first selected surface over all) and
// returns 1, or returns 0 when nothing selected has a colour. Apply (2): writes the values into
// every selected line, writing and surface (surfaces take the type too) and returns 1.
uint8_t ColorOp(int32_t mode);

// The Color command: refuses with a message when nothing selected has a colour; otherwise takes
// the undo snapshot and opens the dialog.
void OpenColourDialog();

// The open colour dialog: drawn onto the window picture, a press at window point (x, y), a
// typed character, and the Up (-1) or Down (+1) arrow choosing the previous or next field.
void DrawColourDialog(Bitmap &window);
void PressColourDialog(int32_t x, int32_t y);
void TypeColourDialog(uint8_t character);
void StepColourField(int32_t step);

} // namespace orvex
