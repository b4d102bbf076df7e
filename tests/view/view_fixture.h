#pragma once
// A fixture that starts every case from a new drawing's view over a drawing area of the
// largest size, on the headless platform.

#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "store/arena.h"
#include "view/frame.h"

namespace orvex::testing {

// Moves the view origin, keeping the axes.
inline void PlaceOrigin(double x, double y, double z) {
    xs = x;
    ys = y;
    zs = z;
    ComputeViewOrigin();
}

// 1239 x 939 pixels with its top-left corner at (180, 75): centre (799, 544).
inline constexpr PixelRect kArea{180, 75, 1419, 1014};

class ViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetPlatform(&host);
        InitArena();
        SetDrawingArea(kArea);
        InitView();
    }
    void TearDown() override { SetPlatform(nullptr); }

    HeadlessPlatform host;
};

} // namespace orvex::testing
