#pragma once
// The overlay dialogs: sets of interface elements drawn straight onto the window over the
// copied picture while `odfm` names the open dialog's frame element. They are never part of
// either layer, so they are drawn again after every copy that could have covered them.

#include <cstdint>

#include "platform/bitmap.h"

namespace orvex {

// The typed fields the dialogs share: three fields of 11 characters, field r at 11 * r; per
// field its length or last position, as each dialog keeps it; and the chosen field (0, 1, 2).
inline constexpr int kInputFields = 3;
inline constexpr int kInputFieldSize = 11;
extern uint8_t inputch[kInputFields * kInputFieldSize];
extern int8_t inputN[kInputFields];
extern int8_t inputrect;

// Draws the open dialog onto `window` (the window picture); nothing when none is open. A
// drop-down list frames the item under the pointer (`mx`, `my`) as hovered.
void DrawODFM(Bitmap &window);

// Draws the open dialog, if there is one, onto the window picture and shows it: after every
// copy of the dynamic layer to the window and on every paint.
void ShowODFM();

// A pointer move to (x, y) while a dialog is open: the items of an open drop-down list are
// framed on the window, black under the pointer and grey elsewhere, and shown.
void HoverODFM(int32_t x, int32_t y);

// A left-button press at window point (x, y) while a dialog is open.
void PCODFM(int32_t x, int32_t y);

// Whether `element` is one of the open dialog's: its frame or a part of it (for a drop-down list,
// its frame and items). False while no dialog is open.
bool ElementOfOpenDialog(int32_t element);

} // namespace orvex
