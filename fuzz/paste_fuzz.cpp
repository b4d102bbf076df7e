// libFuzzer target: arbitrary clipboard bytes pasted into a small design never crash, never
// leave an unsound arena, and a refusal leaves the arena as it was.

#include <cstdio>
#include <cstdlib>

#include "fuzz/paste_harness.h"

namespace {
orvex::fuzzing::PasteHarness harness;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    harness.SetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const orvex::fuzzing::PasteOutcome outcome = harness.Paste({data, size});
    if (!outcome.fault.empty()) {
        std::fprintf(stderr, "paste fault: %s\n", outcome.fault.c_str());
        std::abort();
    }
    return 0;
}
