// Pictures drawn off the window: the drawing area as a bitmap is what the window shows of the
// design, the selection's picture shows the selected objects alone in their own colours, and
// drawing any picture leaves the window, the rasters and the design as they were.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "document/picture.h"
#include "drawing_fixture.h"
#include "state/modes.h"
#include "state/raster.h"
#include "view/layers.h"

namespace orvex {
namespace {

using testing::DesignBytes;
using testing::DrawingTest;

// The drawing area of the dynamic layer, as the window shows it.
Bitmap ShownDrawingArea() {
    const PixelRect area = DrawingAreaPixels();
    Bitmap shown(area.right - area.left, area.bottom - area.top);
    for (int32_t y = 0; y < shown.Height(); ++y)
        for (int32_t x = 0; x < shown.Width(); ++x)
            shown.SetPixel(x, y, hbm2.GetPixel(area.left + x, area.top + y));
    return shown;
}

int32_t Differences(const Bitmap &a, const Bitmap &b) {
    int32_t n = 0;
    for (int32_t y = 0; y < a.Height(); ++y)
        for (int32_t x = 0; x < a.Width(); ++x)
            n += a.GetPixel(x, y) != b.GetPixel(x, y) ? 1 : 0;
    return n;
}

// The window pixel of a world point of the Top view.
PixelPoint PixelOf(Vec3 p) {
    return {voxd + static_cast<int32_t>(p.x / mmpsd), voyd - static_cast<int32_t>(p.y / mmpsd)};
}

class PictureTest : public DrawingTest {
  protected:
    void SetUp() override {
        DrawingTest::SetUp();
        Build({{{-3000, 2000, 0}, {2500, -1500, 0}},
               {{-2000, -2000, 0}, {3000, 2500, 0}},
               {{-4000, 500, 0}, {4000, 500, 0}}});
        // Colours of their own, so that a picture in the selection's red would show.
        Linecurve{made[0]}.SetColourRed(0);
        Linecurve{made[0]}.SetColourGreen(160);
        Linecurve{made[0]}.SetColourBlue(0);
        Redraw();
    }
};

TEST_F(PictureTest, TheDrawingAreaPictureIsWhatTheWindowShows) {
    const Bitmap shown = ShownDrawingArea();
    const Bitmap picture = DrawingAreaPicture(PictureScope::All);
    ASSERT_EQ(picture.Width(), shown.Width());
    ASSERT_EQ(picture.Height(), shown.Height());
    EXPECT_EQ(Differences(picture, shown), 0);
    // The lines are there: the picture is more than the grid and the axes.
    const PixelPoint mid = PixelOf({0, 500, 0});
    const PixelRect area = DrawingAreaPixels();
    EXPECT_NE(picture.GetPixel(mid.x - area.left, mid.y - area.top), kBackground);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(PictureTest, DrawingAPictureLeavesTheWindowTheRastersAndTheDesignAsTheyWere) {
    SelectLC(made[1], kSelectMulti);
    Redraw();
    const std::vector<uint8_t> bytes = DesignBytes();
    const Bitmap staticLayer = hbm1;
    const Bitmap dynamicLayer = hbm2;
    const std::vector<int32_t> opaque = dvoo;
    const std::vector<int32_t> staticOpaque = svoo;
    const ViewFrame frame = CurrentViewFrame();
    const int32_t centreX = voxd, columns = rasterColumns, selected = nso, function = af;
    const int32_t presents = host.presentCount;

    PictureView view;
    view.frame = frame;
    view.mmPerPixel = 0.7;
    view.leftT = -5000;
    view.topU = 4000;
    view.wholeDesign = true;
    const Bitmap big = DrawPicture(view, PictureScope::All, 3000, 2500);
    (void)DrawingAreaPicture(PictureScope::Selection);

    EXPECT_EQ(big.Width(), 3000);
    EXPECT_EQ(DesignBytes(), bytes);
    EXPECT_TRUE(testing::SamePicture(hbm1, staticLayer));
    EXPECT_TRUE(testing::SamePicture(hbm2, dynamicLayer));
    EXPECT_EQ(dvoo, opaque);
    EXPECT_EQ(svoo, staticOpaque);
    EXPECT_EQ(CurrentViewFrame().origin.x, frame.origin.x);
    EXPECT_EQ(voxd, centreX);
    EXPECT_EQ(rasterColumns, columns);
    EXPECT_EQ(nso, selected);
    EXPECT_EQ(af, function);
    EXPECT_EQ(pictureFilter, nullptr);
    // Nothing of a picture reaches the window.
    EXPECT_EQ(host.presentCount, presents);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(PictureTest, TheSelectionsPictureShowsTheSelectedObjectsAloneInTheirOwnColours) {
    SelectLC(made[0], kSelectMulti);
    Redraw();
    ASSERT_GT(nso, 0);
    const Bitmap picture = DrawingAreaPicture(PictureScope::Selection);
    const PixelRect area = DrawingAreaPixels();
    int32_t green = 0, other = 0;
    for (int32_t y = 0; y < picture.Height(); ++y)
        for (int32_t x = 0; x < picture.Width(); ++x) {
            const uint32_t c = picture.GetPixel(x, y);
            green += c == Rgb(0, 160, 0) ? 1 : 0;
            // Neither the selection's red nor the grey of the unselected lines.
            other += c == 0xFF0000 || c == 0x222222 ? 1 : 0;
        }
    EXPECT_GT(green, 300);
    EXPECT_EQ(other, 0);
    // The third line, left out, is not drawn where it crosses the middle.
    const PixelPoint p = PixelOf({3500, 500, 0});
    EXPECT_EQ(picture.GetPixel(p.x - area.left, p.y - area.top), kBackground);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(PictureTest, APictureInTilesIsThePictureDrawnInOne) {
    // Larger than one tile, so drawn in four; its part where the drawing area lies is the
    // picture of the drawing area drawn in one.
    PictureView view;
    view.frame = CurrentViewFrame();
    view.mmPerPixel = mmpsd;
    view.wholeDesign = true;
    view.leftT = minT;
    view.topU = maxU;
    const int32_t width = maxT - minT + 1, height = maxU - minU + 1;
    const Bitmap one = DrawPicture(view, PictureScope::All, width, height);
    view.leftT -= 700;
    view.topU += 500;
    ASSERT_GT(width + 1400, rasterColumns);
    ASSERT_GT(height + 1000, rasterRows);
    const Bitmap tiled = DrawPicture(view, PictureScope::All, width + 1400, height + 1000);
    // A line is stepped from where it enters its tile, so along a seam a pixel may fall one
    // row or column over: every inked pixel of either has its colour within a pixel in the
    // other.
    const auto near = [](const Bitmap &b, int32_t x, int32_t y, uint32_t colour) {
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx)
                if (b.GetPixel(x + dx, y + dy) == colour)
                    return true;
        return false;
    };
    int32_t ink = 0, astray = 0, differences = 0;
    for (int32_t y = 0; y < one.Height(); ++y)
        for (int32_t x = 0; x < one.Width(); ++x) {
            const uint32_t a = one.GetPixel(x, y);
            const uint32_t b = tiled.GetPixel(x + 700, y + 500);
            ink += a != kBackground ? 1 : 0;
            differences += a != b ? 1 : 0;
            if (a != kBackground && !near(tiled, x + 700, y + 500, a))
                ++astray;
            if (b != kBackground && !near(one, x, y, b))
                ++astray;
        }
    EXPECT_GT(ink, 1500);
    EXPECT_EQ(astray, 0);
    EXPECT_LT(differences, ink / 20);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(PictureTest, TheExtentOfThePictureHoldsItsObjects) {
    const std::optional<ViewBox> all = PictureExtent(PictureScope::All, CurrentViewFrame());
    ASSERT_TRUE(all);
    EXPECT_LE(all->leastT, -4000);
    EXPECT_GE(all->greatestT, 4000);
    EXPECT_LE(all->leastU, -2000);
    EXPECT_GE(all->greatestU, 2500);
    // Not much more than the lines: a pixel of the coarse look at them on each side.
    EXPECT_GT(all->leastT, -4100);
    EXPECT_LT(all->greatestU, 2600);
    UnselectAll();
    EXPECT_FALSE(PictureExtent(PictureScope::Selection, CurrentViewFrame()));
    EXPECT_FALSE(ScopeHasObjects(PictureScope::Selection));
    EXPECT_TRUE(ScopeHasObjects(PictureScope::All));
    EXPECT_EQ(CheckInvariants(), "");
}

} // namespace
} // namespace orvex
