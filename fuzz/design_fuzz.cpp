// libFuzzer target: arbitrary bytes opened as a design file never crash, are refused with a
// message leaving the design as it was, or open as a sound design that saves and opens again
// unchanged.

#include <cstdio>
#include <cstdlib>

#include "fuzz/design_harness.h"

namespace {
orvex::fuzzing::OpenHarness harness;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    harness.SetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string fault = harness.Open({data, size});
    if (!fault.empty()) {
        std::fprintf(stderr, "design file fault: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
