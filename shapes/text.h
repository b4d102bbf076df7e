#pragma once
// Writings: text typed in a font of the desktop into a quadrangle on the screen, and kept as a
// flat raster of ink pixels placed in space (a `text` record). Only one writing is entered at a
// time; `ptt` names it and `ptd1`, `ptd2` its two yellow handles, at the quadrangle's top left
// (it moves the quadrangle) and bottom right (it resizes it). What the user types is in
// state/writing.h; the drawing, which captures the ink into the record after every redraw, is
// view/textdraw.h.

#include <cstdint>

namespace orvex {

enum WritingEvent : uint8_t {
    kWritingPress = 1,     // a press in the drawing area at window pixel (x, y)
    kWritingDrag = 2,      // the pointer at window pixel (x, y) while a handle is dragged
    kWritingCharacter = 3, // character x typed
};

// The Writing function's events. A press with no writing entered asks for a font (nothing
// happens on cancel) and starts a writing with its quadrangle's top left at the press; a press
// while one is entered catches a handle for dragging (`drag`), does nothing inside the
// quadrangle, and ends the writing anywhere else. Characters go into the buffer, never more
// than kMostWritingCharacters of them.
void Tx(uint8_t mode, int32_t x, int32_t y);

// Enter marks a line break for the character that follows; Backspace moves back onto the last
// character, which its character then removes.
void KeyTx(int32_t key);

// Ends the writing being entered, if one is: a writing that inked nothing goes entirely, its
// handles go, and its font is released.
void EndTx();

// Ends the writing being entered as one step of undo (when it leaves the design changed):
// leaving the Writing function, and whatever must not find a writing half entered.
void FinishTx();

// A press of the Writing function in the drawing area, as one step of undo: starting a writing
// takes the snapshot, and ending one records the step when the design changed.
void PressTx(int32_t x, int32_t y);

} // namespace orvex
