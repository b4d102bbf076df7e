/*
 * Start state: no redraw or copy requested, grid and axes shown.
 */
#include "state/redraw.h"

namespace orvex {

uint8_t dv1 = 0, dv2 = 0, dv3 = 0, dv4 = 0;
uint8_t blt = 0;
uint8_t grid = 1;
uint8_t axises = 1;

} // namespace orvex
