// The paste fuzzer's committed corpus through the same paste path, without the fuzzer: every
// input is refused with the arena unchanged, or pasted into a sound arena.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/paste_harness.h"

namespace orvex {
namespace {

TEST(PasteCorpus, EveryInputIsRefusedWithTheArenaUnchangedOrPastedSoundly) {
    fuzzing::PasteHarness harness;
    harness.SetUp();
    int pasted = 0;
    int refused = 0;
    for (const auto &entry : std::filesystem::directory_iterator(ORVEX_PASTE_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        const fuzzing::PasteOutcome outcome = harness.Paste(bytes);
        EXPECT_EQ(outcome.fault, "") << entry.path();
        ++(outcome.pasted ? pasted : refused);
    }
    harness.TearDown();
    // The corpus holds both kinds, or it would not exercise the paste.
    EXPECT_GT(pasted, 0);
    EXPECT_GT(refused, 0);
}

} // namespace
} // namespace orvex
