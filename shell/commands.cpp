/*
 * Starts these six modes at 0: nothing active, open or chosen.
 */
#include "shell/commands.h"

namespace orvex {

int32_t af = 0;
int32_t afg = 0;
int32_t adm = 0;
int32_t acm = 0;
int32_t acsm = 0;
int32_t odfm = 0;

} // namespace orvex
