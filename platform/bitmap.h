#pragma once
// The core's own off-screen raster: 32-bit pixels holding colours as 0x00BBGGRR, row-major,
// top row first. Every access clips to the bitmap, so no caller can write outside it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvex {

// Rectangle in pixels, Win32-style: right and bottom lie just outside it.
struct PixelRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool operator==(const PixelRect &) const = default;
};

struct PixelPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const PixelPoint &) const = default;
};

// What GetPixel answers outside the bitmap: no colour can take this value.
inline constexpr uint32_t kNoPixel = 0xFFFFFFFFu;

// Builds a 0x00BBGGRR colour from its components.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) {
    return (r & 0xFFu) | ((g & 0xFFu) << 8) | ((b & 0xFFu) << 16);
}
constexpr uint32_t RedOf(uint32_t c) { return c & 0xFFu; }
constexpr uint32_t GreenOf(uint32_t c) { return (c >> 8) & 0xFFu; }
constexpr uint32_t BlueOf(uint32_t c) { return (c >> 16) & 0xFFu; }
// Each channel the average of the two, rounded down: a colour seen through another.
constexpr uint32_t Average(uint32_t a, uint32_t b) {
    return Rgb((RedOf(a) + RedOf(b)) / 2, (GreenOf(a) + GreenOf(b)) / 2,
               (BlueOf(a) + BlueOf(b)) / 2);
}

class Bitmap {
  public:
    Bitmap() = default;
    Bitmap(int32_t width, int32_t height, uint32_t fill = 0)
        : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0),
          pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill) {}

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    bool Contains(int32_t x, int32_t y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_;
    }

    void SetPixel(int32_t x, int32_t y, uint32_t colour) {
        if (Contains(x, y))
            pixels_[Index(x, y)] = colour & 0x00FFFFFFu;
    }
    uint32_t GetPixel(int32_t x, int32_t y) const {
        return Contains(x, y) ? pixels_[Index(x, y)] & 0x00FFFFFFu : kNoPixel;
    }
    // Fills [left, right) x [top, bottom), clipped to the bitmap.
    void FillRect(PixelRect r, uint32_t colour) {
        const int32_t l = r.left < 0 ? 0 : r.left;
        const int32_t t = r.top < 0 ? 0 : r.top;
        const int32_t rr = r.right > width_ ? width_ : r.right;
        const int32_t b = r.bottom > height_ ? height_ : r.bottom;
        if (l >= rr || t >= b)
            return;
        // The first row filled, the others copied from it: a copy of whole rows runs at the
        // speed of memory, a fill of a colour that is not one repeated byte does not.
        const auto first = pixels_.begin() + static_cast<std::ptrdiff_t>(Index(l, t));
        std::fill_n(first, rr - l, colour & 0x00FFFFFFu);
        for (int32_t y = t + 1; y < b; ++y)
            std::copy_n(first, rr - l, pixels_.begin() + static_cast<std::ptrdiff_t>(Index(l, y)));
    }
    void Clear(uint32_t colour) { FillRect({0, 0, width_, height_}, colour); }

    // Whole rows of pixels, for a platform that shows or reads the bitmap without a copy.
    uint32_t *Data() { return pixels_.data(); }
    const uint32_t *Data() const { return pixels_.data(); }

  private:
    size_t Index(int32_t x, int32_t y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
    }

    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<uint32_t> pixels_;
};

} // namespace orvex
