// The view written into the design header when the first line is made in an empty drawing.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "polyline_fixture.h"
#include "state/elements.h"
#include "store/header.h"
#include "view/frame.h"
#include "view/layers.h"

namespace orvex {
namespace {

using testing::PolylineTest;

class HeaderTest : public PolylineTest {
  public:
    // Copies the header's bytes by value, so calls before and after a step can be compared and a
    // change to a single byte shows.
    static std::vector<uint8_t> Header() { return {mem, mem + kHeaderSize}; }
};

TEST(GridStepTest, EachScaleHasItsStepAndTheFinestNone) {
    // From 10 upward the step is half the scale. Below that 5 gives 2 rather than 2.5, and 1 and
    // 0.5 share the step 0.5.
    const std::pair<double, double> steps[] = {{0.5, 0.5}, {1, 0.5}, {2, 1},   {5, 2},
                                               {10, 5},    {20, 10}, {50, 20}, {100, 50}};
    for (const auto &[scale, step] : steps)
        EXPECT_EQ(GridStepOfScale(scale), step) << scale;
    EXPECT_FALSE(GridStepOfScale(0.2).has_value());
}

TEST_F(HeaderTest, TheFirstLineOfAnEmptyDrawingSavesTheViewAndLaterLinesDoNot) {
    SetViewPreset(kViewFront);
    Press(101); // 20 mm per pixel
    Press(86);  // no grid
    ClickAtWorld(0, 0);

    EXPECT_EQ(ReadAt<double>(header::kGridStep), 10.0);
    const double front[] = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0};
    // The entries are doubles eight bytes apart, so i = 6, the -1, is read 48 bytes past
    // kViewFrame.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(ReadAt<double>(header::kViewFrame + 8u * static_cast<uint32_t>(i)), front[i])
            << i;
    EXPECT_EQ(ReadAt<double>(header::kScale), 20.0);
    EXPECT_EQ(ReadAt<uint8_t>(header::kAxes), 1);
    EXPECT_EQ(ReadAt<uint8_t>(header::kGrid), 0);
    EXPECT_EQ(ReadAt<uint8_t>(header::kPerspective), 0);

    // Taken right after the first click. The second line is drawn in another view and scale, so
    // saving again would change these bytes.
    const std::vector<uint8_t> saved = Header();
    ClickAtWorld(400, 0);
    Press(kCmdFinishLine);
    SetViewPreset(kViewTop);
    Press(101);
    ClickAtWorld(0, 400);
    Press(kCmdFinishLine);
    EXPECT_EQ(Header(), saved);
}

TEST_F(HeaderTest, AtTheFinestScaleTheGridStepAlreadyThereStays) {
    // 123 is no step in the scale table, so finding it afterwards shows that the step was not
    // overwritten.
    WriteAt<double>(header::kGridStep, 123.0);
    for (int i = 0; i < 5; ++i)
        Press(103); // 10 ... 0.2 mm per pixel
    ASSERT_EQ(mmpsd, 0.2);
    ClickAtWorld(0, 0);
    EXPECT_EQ(ReadAt<double>(header::kGridStep), 123.0);
    EXPECT_EQ(ReadAt<double>(header::kScale), 0.2);
    EXPECT_EQ(ReadAt<double>(header::kViewFrame), 1.0); // xt of the Top view
}

TEST_F(HeaderTest, AClickThatMakesNothingWritesNoView) {
    const std::vector<uint8_t> before = Header();
    Press(273);
    ClickAtWorld(0, 0); // no end-point to catch
    // Records lie between pf and pw, so equal values mean that the click made none.
    EXPECT_EQ(pw, pf);
    EXPECT_EQ(Header(), before);
}

} // namespace
} // namespace orvex
