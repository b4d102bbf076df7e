#pragma once
// Surface integration: two surfaces are joined along a side. The selected margin lines are
// arranged into two continuous roads of the same number of lines; the object that carries the
// second road is shifted and turned so that the second road meets the first; every surface of
// the second road takes the first road's lines as its margins in place of its own, which are
// deleted. Afterwards the surfaces share those lines and are one group of integrated objects.

#include <cstdint>

namespace orvex {

// Integrates along the lines selected by themselves (selection state 1) that are margins of a
// surface. Returns 1 when the surfaces were integrated; 0 when a message was shown, and then
// nothing changed but, for more than 64 such lines, the selection (everything unselected).
// Runs as one operation.
int32_t SfC();

} // namespace orvex
