#pragma once
// Every store test starts from the arena of a new window, on the headless platform.

#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless.h"
#include "store/arena.h"
#include "store/records.h"

namespace orvex {

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetPlatform(&headless);
        InitArena();
    }
    void TearDown() override { SetPlatform(nullptr); }

    std::vector<HeadlessEvent> Messages() const { return headless.Messages(); }

    HeadlessPlatform headless;
};

// Gives a hand-made line a setting dot at each of its fifteen places that has none, as every
// line has them: of the kind of its place, owned by the line and in its group, appended
// behind everything, so no record moves. Where they lie is the curves' business.
inline void AddSettingDots(uint32_t line) {
    for (int i = 1; i < Linecurve::kOwnedDotLinks; ++i) {
        constexpr int kEndB = 3;
        if (i == kEndB || Linecurve{line}.DotLink(i) != 0)
            continue;
        const Dot d = NewDot(static_cast<uint8_t>(i < kEndB ? i : i - 1), 0, 0, 0);
        d.SetOwner(line);
        d.SetGroup(Linecurve{line}.Group());
        Linecurve{line}.SetDotLink(i, d.off);
    }
}

// A line's fifteen setting dots, in the order of its links.
inline std::vector<uint32_t> SettingDotsOf(uint32_t line) {
    std::vector<uint32_t> dots;
    for (int i = 1; i < Linecurve::kOwnedDotLinks; ++i)
        if (i != 3)
            dots.push_back(Linecurve{line}.DotLink(i));
    return dots;
}

// Brings pw - ph to exactly `used`: a writing whose pixel list grows by whole entries, then as
// many free end-points (41 bytes each, one more than a multiple of 4) as make up the remainder.
inline void FillTo(uint32_t used) {
    const uint32_t dots = (used - pw - kTextFixed) % 4;
    const Text t = NewText();
    while (pw + 4 + dots * kDotFixed <= used)
        AppendEntryToLast(t.off, 0);
    for (uint32_t i = 0; i < dots; ++i)
        NewDot(kKindEndPoint, 0, 0, 0);
    ASSERT_EQ(pw, used);
}

} // namespace orvex
