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

// Brings pw - ph to exactly `used`: a writing whose pixel list grows by whole entries, then
// one small record whose size makes up the remainder.
inline void FillTo(uint32_t used) {
    const uint32_t afterText = pw + kTextFixed;
    uint8_t tail = 0;
    switch ((used - afterText) % 4) {
    case 1:
        tail = kTagDot;
        break; // 41 bytes
    case 2:
        tail = kTagGroup;
        break; // 10 bytes
    case 3:
        tail = kTagSurface;
        break; // 39 bytes
    default:
        break;
    }
    const Text t = NewText();
    while (pw + 4 + FixedSize(tail) <= used)
        AppendEntryToLast(t.off, 0);
    if (tail != 0)
        AppendRecord(tail);
    ASSERT_EQ(pw, used);
}

} // namespace orvex
