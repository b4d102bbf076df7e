#pragma once
// The selection state shared by the functions that select objects and the renderers that show
// what is selected.

#include <cstdint>

namespace orvex {

// Non-zero while anything is selected; its readers only test it against 0.
extern int32_t nso;

} // namespace orvex
