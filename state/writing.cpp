/*
 * Holds the writing-entry state, starting idle: no characters typed, interface font selected.
 */
#include "state/writing.h"

namespace orvex {

WritingBox txrt;
uint8_t txb[kWritingBufferSize] = {};
int32_t txn = 0;
FontId hfont = kInterfaceFont;
TextMetrics txtm;

} // namespace orvex
