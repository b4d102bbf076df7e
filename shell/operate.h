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

} // namespace orvex
