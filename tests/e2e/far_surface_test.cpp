// Surfaces far larger than the view, formed as a user forms them (line entry, a corner typed in
// the coordinate entry, Form Surface), are drawn over every pixel of them the view shows.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include "e2e_fixture.h"
#include "state/frame.h"
#include "store/check.h"

namespace orvex {
namespace {

// A pixel of a selected surface: a shade of its blue.
bool SelectedSurfaceAt(const Bitmap &b, int32_t x, int32_t y) {
    const uint32_t c = b.GetPixel(x, y);
    return RedOf(c) == GreenOf(c) && BlueOf(c) > RedOf(c) + 30;
}

// Which side of the line from a to b the point p lies on, and how far, in pixels.
double Across(PixelPoint a, PixelPoint b, double px, double py) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    return ((px - a.x) * dy - (py - a.y) * dx) / std::sqrt(dx * dx + dy * dy);
}

void RunLines(replay::Session &session, const std::string &script) {
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);)
        e2e::RunLine(session, line);
}

// The three clicked corners of the surface, in window pixels, at 10 mm per pixel; the fourth
// corner is typed at (far, far, 0), up and to the right, beyond the drawing area.
constexpr PixelPoint kClicked[3] = {{1000, 700}, {600, 700}, {600, 300}};

class FarSurfaceTest : public ::testing::TestWithParam<const char *> {};

TEST_P(FarSurfaceTest, IsDrawnOverTheWholeTriangleOfItsClickedCorners) {
    std::ostringstream out;
    replay::Session session(replay::kDefaultWidth, replay::kDefaultHeight, out);
    const std::string far = GetParam();
    std::string script =
        "press 135\npress 274\ntype " + far + "\nkey Down\ntype " + far + "\npress 393\n";
    for (const PixelPoint &p : kClicked)
        script += "click " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
    RunLines(session, script + "press 138\npress 148\npress 143\n");
    ASSERT_EQ(mmpsd, 10);
    const Bitmap &shown = session.host().lastPicture;
    // Which side of each edge the triangle lies on.
    const auto inward = [](int i, double x, double y) {
        const PixelPoint a = kClicked[i], b = kClicked[(i + 1) % 3], c = kClicked[(i + 2) % 3];
        return Across(a, b, x, y) * (Across(a, b, c.x, c.y) > 0 ? 1 : -1);
    };
    int32_t inside = 0;
    for (int32_t y = 300; y <= 700; ++y)
        for (int32_t x = 600; x <= 1000; ++x) {
            // Three pixels in from the triangle's edges, clear of the margin lines.
            const double cx = x + 0.5, cy = y + 0.5;
            if (inward(0, cx, cy) < 3 || inward(1, cx, cy) < 3 || inward(2, cx, cy) < 3)
                continue;
            ++inside;
            ASSERT_TRUE(SelectedSurfaceAt(shown, x, y)) << x << " " << y;
        }
    EXPECT_GT(inside, 70000);
    EXPECT_EQ(CheckInvariants(), "");
}

// The typed corner 100 m, 1 km and 100 km away.
INSTANTIATE_TEST_SUITE_P(Distances, FarSurfaceTest,
                         ::testing::Values("100000", "1000000", "100000000"));

TEST(FarSurface, CoveringTheDrawingAreaAtTheFinestScaleIsDrawnEverywhere) {
    std::ostringstream out;
    replay::Session session(replay::kDefaultWidth, replay::kDefaultHeight, out);
    // A rectangle of some 14 by 9 m, clicked near the corners of the drawing area, then seen at
    // 0.2 mm per pixel: five steps finer.
    RunLines(session, "press 135\nclick 100 70\nclick 1500 70\nclick 1500 990\nclick 100 990\n"
                      "press 138\npress 148\npress 143\n"
                      "press 103\npress 103\npress 103\npress 103\npress 103\n");
    ASSERT_EQ(mmpsd, 0.2);
    const Bitmap &shown = session.host().lastPicture;
    for (int32_t y = voyd - maxU; y <= voyd - minU; ++y)
        for (int32_t x = voxd + minT; x <= voxd + maxT; ++x)
            ASSERT_TRUE(SelectedSurfaceAt(shown, x, y)) << x << " " << y;
    EXPECT_EQ(CheckInvariants(), "");
}

} // namespace
} // namespace orvex
