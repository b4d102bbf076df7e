#pragma once
// The benchmarks of a drag step on a large design: the same scene as the small case, then
// lines nobody selected added until the design holds the given number of bytes, so that a step
// costs what it touches whatever the arena holds.

#include <cstdint>

#include "curves/linecurve.h"
#include "store/arena.h"
#include "store/records.h"

namespace orvex::bench {

// Straight lines with their setting dots, side by side far from the scene, each of two new
// end-points, until `pw` reaches `bytes`.
inline void FillDesignTo(uint32_t bytes) {
    for (int i = 0; pw < bytes; ++i) {
        const double x = 5000.0 + 10.0 * i;
        Handle a, b;
        a = NewDot(kKindEndPoint, x, 5000, 0).off;
        b = NewDot(kKindEndPoint, x, 5100, 0).off;
        if (a == 0 || b == 0 || NewLineBetween(a, b) == 0)
            return;
    }
}

// The size of the large design, in bytes.
inline constexpr uint32_t kLargeDesignBytes = 700000;

} // namespace orvex::bench
