#include "store/selection.h"

namespace orvex {

int32_t nso = 0;

} // namespace orvex
