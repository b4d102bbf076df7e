#pragma once
// The state of a new window, as the create event sets it.

#include <cstdint>

namespace orvex {

// The top of the client rectangle entry of the layout until the first layout replaces it:
// the paint that finds it there is the first paint.
inline constexpr int32_t kFirstPaintSentinel = 1000;

// Sets the whole initial state: the shell's own, an empty arena with its header, the Top view
// at 10 mm per pixel, no function, no request. Tests call it before every case.
void InitState();

} // namespace orvex
