#include "state/checks.h"

#include <cstdio>
#include <cstdlib>

namespace orvex {

void FailSelfCheck(std::string_view what) {
    std::fprintf(stderr, "orvex: self-check failed: %.*s\n", static_cast<int>(what.size()),
                 what.data());
    std::abort();
}

} // namespace orvex
