/*
 * Start values of the interface modes: no function active, English texts, a six-sided polygon.
 */
#include "state/modes.h"

namespace orvex {

int32_t af = 0;
int32_t afg = 0;
int32_t adm = 0;
int32_t acm = 0;
int32_t acsm = 0;
int32_t odfm = 0;
int32_t lcst = 0;
uint8_t hlpscr = 0;
uint8_t lang = kEnglish;
uint8_t undoable = 0;
uint8_t changed = 0;
int32_t ngon = 6;

} // namespace orvex
