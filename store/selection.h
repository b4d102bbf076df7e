#pragma once
// Selection. It lives only in the state bytes of the records (0 not selected, 1 selected by
// itself, 2 selected as part of a selected whole, -1 part of a whole of which only some parts
// are selected) and in `nso`. Selecting an object spreads to the parts it is made of and, at
// the first click, to the objects integrated with it (its group); a second click selects it on
// its own. Selected objects, and every part of a partly selected whole, go to the dynamic layer.

#include <cstdint>

namespace orvex {

// Non-zero while anything is selected; its readers only test it against 0.
extern int32_t nso;

// Selection modes: each click replaces the selection, or adds to it.
enum SelectionMode : int32_t {
    kSelectMono = 1,
    kSelectMulti = 2,
};

// The field a member walk writes into every part: the selection state, the display byte or
// the group link.
enum MemberField : int32_t {
    kFieldState = 1,
    kFieldDisplay = 2,
    kFieldGroup = 3,
};

// A click in the drawing area while a selection function is active (kCmdMonoSelection,
// kCmdMultiSelection, kCmdSurfaceSelection), at pixel offsets T, U from the view centre (U
// upward). Picks the object under the pointer from the rasters of the last frame, a line within
// two pixels winning over anything exactly under it, and selects it; a click on nothing clears
// the selection. Returns 1 when the selection changed (the caller redraws both layers), else 0.
int32_t PCOS(int32_t T, int32_t U);

// Select an object by the rules of its kind; mode is kSelectMono or kSelectMulti.
void SelectG(uint32_t group, int32_t mode);
void SelectB(uint32_t body, int32_t mode);
void SelectS(uint32_t surface, int32_t mode);
void SelectLC(uint32_t line, int32_t mode);

// Nothing selected: lines, surfaces and bodies back to the static layer, point markers hidden
// (but for the end-point markers while lines are entered onto object points).
void UnselectAll();
// Everything selected and in the dynamic layer, point markers hidden.
void SelectAll();

// Mark every part of a whole that is not selected by itself as part of a partly selected
// whole (-1).
void UUG(uint32_t group);
void UUB(uint32_t body);
void UUS(uint32_t surface);

// The member walks: write `value` into `field` of every part, recursing downwards.
//   lcsom: the line's 17 owned dots (not the line); an end-point shared with a selected line
//          stays selected (2). The display byte of dots is not written.
//   sfsom: the surface's margin lines and their dots, and for the state and the group link
//          the corner dots of point-shaped sides (not the surface).
//   bdsom: the body's surfaces and everything below them (not the body).
//   gpsom: the group's members and everything below them.
void lcsom(uint32_t line, int32_t field, int32_t value);
void sfsom(uint32_t surface, int32_t field, int32_t value);
void bdsom(uint32_t body, int32_t field, int32_t value);
void gpsom(uint32_t group, int32_t field, int32_t value);

} // namespace orvex
