#pragma once
// Every window test starts from a new window on the headless platform: created, sized and
// painted once, as the desktop does when the program starts, with the client of 1600 x 900.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/headless/headless.h"
#include "shell/layout.h"
#include "shell/window.h"

namespace orvex::testing {

inline constexpr int32_t kClientWidth = 1600;
inline constexpr int32_t kClientHeight = 900;

// A point surely inside element i.
inline PixelPoint CentreOf(int32_t i) {
    return {(ar[i].left + ar[i].right) / 2, (ar[i].top + ar[i].bottom) / 2};
}

// The number of pixels of `colour` inside [left, right) x [top, bottom).
inline int32_t CountColour(const Bitmap &b, PixelRect r, uint32_t colour) {
    int32_t n = 0;
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x)
            n += b.GetPixel(x, y) == colour ? 1 : 0;
    return n;
}

// Whether two bitmaps agree on every pixel of a rectangle.
inline bool SameInside(const Bitmap &a, const Bitmap &b, PixelRect r) {
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return false;
    return true;
}

inline bool SamePicture(const Bitmap &a, const Bitmap &b) {
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           SameInside(a, b, {0, 0, a.Width(), a.Height()});
}

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetPlatform(&host);
        host.clientRect = {0, 0, kClientWidth, kClientHeight};
        window.OnCreate();
        window.OnSize(kClientWidth, kClientHeight);
        window.OnPaint();
    }
    void TearDown() override { SetPlatform(nullptr); }

    // The pointer moves there, as the desktop reports it.
    void MoveTo(int32_t x, int32_t y) {
        host.pointer = {x, y};
        window.OnPointerMove(x, y);
    }
    void Click(PixelPoint p) {
        window.OnLeftDown(p.x, p.y);
        window.OnLeftUp(p.x, p.y);
    }

    HeadlessPlatform host;
    WndProc window;
};

} // namespace orvex::testing
