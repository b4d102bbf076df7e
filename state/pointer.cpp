/*
 * Start state of the pointer globals: no drag and no key held.
 */
#include "state/pointer.h"

namespace orvex {

int32_t mx = 0, my = 0, mprevx = 0, mprevy = 0;
uint8_t onview = 0;
int32_t drag = 0;
int8_t arrowpressed = 0;
uint8_t enterpressed = 0;

} // namespace orvex
