#include "platform/platform.h"

#include <cstdlib>

namespace orvex {

namespace {
Platform *current = nullptr;
}

Platform &platform() {
    // Reaching the platform before one is set is a fault of the program's start-up.
    if (current == nullptr)
        std::abort();
    return *current;
}

void SetPlatform(Platform *p) { current = p; }

} // namespace orvex
