#pragma once
// The dialogs of the design as a whole: the printing dialog (all objects or the selection, at a
// typed scale 1/N), the dialog that saves the drawing area as a bitmap file, the designer's
// dialog (the designer's name and the password) and the password prompt of a design opened with
// a password. Their File items: Save as bitmap, Print, Print list of coordinates (printed at
// once: the selection when something is selected, else everything) and Designer and password.
//
// A press on a dialog's own option, field or button acts; a press anywhere else closes it, as
// its cancel button does.

#include <cstdint>

#include "platform/bitmap.h"

namespace orvex {

// The scope of printing and of the bitmap: 1 all objects, 0 the selection.
extern uint8_t all;

// The state of a new window: the selection as scope, no dialog's typing kept.
void InitDocumentDialogs();

// The File items of these dialogs; false for any other item.
bool RunDocumentItem(int32_t item);

// The dialog a design with a password opens with; until the password is typed the design can
// be looked at but not saved.
void OpenPasswordPrompt();

// The open dialog of these, if one is: drawn onto the window picture, a press at window point
// (x, y), a typed character, and the Backspace key, which the designer's name field and the
// password prompt take as a key rather than a character. Each answers whether the open dialog
// was one of these.
bool DrawDocumentDialog(Bitmap &window);
bool PressDocumentDialog(int32_t x, int32_t y);
bool TypeDocumentDialog(uint8_t character);
bool KeyDocumentDialog(int32_t key);

// The first and last element of the open dialog of these, or false when none is open.
bool DocumentDialogElements(int32_t &first, int32_t &last);

} // namespace orvex
