#pragma once
// Running the command of a pressed element, and the rules that decide which elements are
// shown and which look pressed.

#include <cstdint>

namespace orvex {

// Runs command `code` (an element number; 0 runs none) and ends with the interface redrawn
// into both layers and the dynamic layer copied to the window.
void OperateI(int32_t code);

// Sets `as` for every element from the mode state, first giving the modes a function needs
// their default choices.
void ApplyStateRules();

// Shows the undo button while an undo is offered and the redo button while a redo is, at once in
// both layers; the other one goes, its place filled with the interface colour.
void ShowUndoRedo();

// After a step was recorded (or an undo state changed) by an event: the undo and redo buttons
// are shown again as above if they no longer match, with a copy to the window requested.
void FollowUndoState();

} // namespace orvex
