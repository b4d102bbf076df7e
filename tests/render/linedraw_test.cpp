#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <queue>
#include <set>

#include "render_fixture.h"
#include "state/elements.h"
#include "state/modes.h"
#include "state/raster.h"
#include "store/inview.h"
#include "view/linedraw.h"

namespace orvex::testing {
namespace {

constexpr uint32_t kOwn = 0x1060C0; // a line colour no rule gives
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kCoveredBlue = 0xDD8888;
constexpr uint32_t kGrey = 0x777777;

using LineDrawTest = RenderTest;

// Pixels of one colour grouped by column.
std::map<int32_t, int32_t> PerColumn(const std::vector<PixelPoint> &pixels) {
    std::map<int32_t, int32_t> columns;
    for (const PixelPoint p : pixels)
        ++columns[p.x];
    return columns;
}

// Whether the pixels form one 8-connected piece.
bool Connected(const std::vector<PixelPoint> &pixels) {
    if (pixels.empty())
        return false;
    std::set<std::pair<int32_t, int32_t>> left;
    for (const PixelPoint p : pixels)
        left.insert({p.x, p.y});
    std::queue<std::pair<int32_t, int32_t>> open;
    open.push(*left.begin());
    left.erase(left.begin());
    while (!open.empty()) {
        const auto [x, y] = open.front();
        open.pop();
        for (int32_t dx = -1; dx <= 1; ++dx)
            for (int32_t dy = -1; dy <= 1; ++dy)
                if (left.erase({x + dx, y + dy}) == 1)
                    open.push({x + dx, y + dy});
    }
    return left.empty();
}

// Whether no 2 x 2 block of the pixels is filled.
bool Thin(const std::vector<PixelPoint> &pixels) {
    std::set<std::pair<int32_t, int32_t>> set;
    for (const PixelPoint p : pixels)
        set.insert({p.x, p.y});
    for (const PixelPoint p : pixels)
        if (set.count({p.x + 1, p.y}) && set.count({p.x, p.y + 1}) && set.count({p.x + 1, p.y + 1}))
            return false;
    return true;
}

// Whether the straight screen segment from a to b (pixel units of the view) passes through the
// square of window pixel p.
bool Crosses(PixelPoint p, ScreenPoint a, ScreenPoint b) {
    const double lowT = p.x - voxd, lowU = voyd - p.y;
    double lo = 0, hi = 1;
    const double from[2] = {a.T, a.U}, along[2] = {b.T - a.T, b.U - a.U};
    const double least[2] = {lowT - 1e-9, lowU - 1e-9},
                 most[2] = {lowT + 1 + 1e-9, lowU + 1 + 1e-9};
    for (int axis = 0; axis < 2; ++axis) {
        if (along[axis] == 0) {
            if (from[axis] < least[axis] || from[axis] > most[axis])
                return false;
            continue;
        }
        const double f0 = (least[axis] - from[axis]) / along[axis];
        const double f1 = (most[axis] - from[axis]) / along[axis];
        lo = std::max(lo, std::min(f0, f1));
        hi = std::min(hi, std::max(f0, f1));
    }
    return lo <= hi;
}

ScreenPoint ScreenOf(Vec3 p) { return ProjectToScreen(WorldToView(p)); }

struct LineCase {
    Vec3 a, b;
    double scale;
};

TEST_F(LineDrawTest, LineAlongTheScreensDiagonalGivesExactlyOnePixelPerColumn) {
    const LineCase cases[] = {
        {{-300, -300, 0}, {300, 300, 0}, 10},
        {{-300, -300, -5}, {300, 300, -5}, 10}, // behind the plane
        {{-50, -50, 0}, {50, 50, 0}, 0.5},
        {{400, 400, 0}, {-200, -200, 0}, 2}, // walked from the upper end
    };
    for (const LineCase &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a.x << "," << c.a.y << " scale " << c.scale);
        InitArena();
        mmpsd = c.scale;
        ComputeViewBounds();
        SetLineColour(NewLine(c.a, c.b), kOwn);
        DrawV(1);
        const std::vector<PixelPoint> pixels = PixelsOf(hbm1, kOwn);
        const PixelPoint a = PixelOf(c.a), b = PixelOf(c.b);
        const std::map<int32_t, int32_t> columns = PerColumn(pixels);
        EXPECT_EQ(static_cast<int32_t>(columns.size()), std::abs(b.x - a.x) + 1);
        EXPECT_EQ(columns.begin()->first, std::min(a.x, b.x));
        EXPECT_EQ(columns.rbegin()->first, std::max(a.x, b.x));
        for (const auto &[column, count] : columns)
            EXPECT_EQ(count, 1) << "column " << column;
        EXPECT_TRUE(Connected(pixels));
        for (const PixelPoint p : pixels)
            EXPECT_TRUE(Crosses(p, ScreenOf(c.a), ScreenOf(c.b))) << p.x << "," << p.y;
    }
}

TEST_F(LineDrawTest, StraightLinesAreThinAndUnbrokenFromEndToEnd) {
    const LineCase cases[] = {
        {{-303, -297, 0}, {297, 303, 0}, 10}, // off the pixel grid
        {{-300, 300, -5}, {300, -300, -5}, 10}, {{-47.3, 12.1, 0}, {52.9, 112.3, 0}, 0.5},
        {{-300, -120, 0}, {300, 120, 0}, 10}, // shallower than the diagonal
        {{250, 90, 0}, {-350, -40, 0}, 5},    // walked right to left
        {{12, -400, 0}, {-31, 380, 0}, 2},    // steep
    };
    for (const LineCase &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a.x << "," << c.a.y << " scale " << c.scale);
        InitArena();
        mmpsd = c.scale;
        ComputeViewBounds();
        SetLineColour(NewLine(c.a, c.b), kOwn);
        DrawV(1);
        const std::vector<PixelPoint> pixels = PixelsOf(hbm1, kOwn);
        const PixelPoint a = PixelOf(c.a), b = PixelOf(c.b);
        EXPECT_EQ(hbm1.GetPixel(a.x, a.y), kOwn);
        EXPECT_EQ(hbm1.GetPixel(b.x, b.y), kOwn);
        EXPECT_TRUE(Connected(pixels));
        EXPECT_TRUE(Thin(pixels));
        // Every pixel is one the line passes through.
        for (const PixelPoint p : pixels)
            EXPECT_TRUE(Crosses(p, ScreenOf(c.a), ScreenOf(c.b))) << p.x << "," << p.y;
        // Every column (or, for a steep line, row) between the ends is reached.
        const bool steep = std::abs(b.y - a.y) > std::abs(b.x - a.x);
        std::set<int32_t> reached;
        for (const PixelPoint p : pixels)
            reached.insert(steep ? p.y : p.x);
        EXPECT_EQ(static_cast<int32_t>(reached.size()),
                  steep ? std::abs(b.y - a.y) + 1 : std::abs(b.x - a.x) + 1);
        // Never more than two pixels in a column of a line that is not steep.
        if (!steep) {
            for (const auto &[column, count] : PerColumn(pixels))
                EXPECT_LE(count, 2) << "column " << column;
        }
    }
}

TEST_F(LineDrawTest, CurvedLineIsThinAndUnbrokenFromEndToEnd) {
    // A half-ellipse, drawn at a fine scale where it is hundreds of pixels long, and a tight
    // curve a few pixels across at a coarse one.
    for (const double scale : {0.5, 10.0}) {
        SCOPED_TRACE(scale);
        InitArena();
        mmpsd = scale;
        ComputeViewBounds();
        const double k = scale * 20;
        const uint32_t line = NewLine({-k, 0, 0}, {k, 0, 0});
        ShapeLine(line, {-k, 1.5 * k, 0}, {k, 1.5 * k, 0}, kModeElliptic);
        SetLineColour(line, kOwn);
        DrawV(1);
        const std::vector<PixelPoint> pixels = PixelsOf(hbm1, kOwn);
        EXPECT_TRUE(Connected(pixels));
        EXPECT_TRUE(Thin(pixels));
        // It reaches its top, half its height above the chord.
        const PixelPoint top = PixelOf({0, 0.75 * k, 0});
        EXPECT_TRUE(hbm1.GetPixel(top.x, top.y) == kOwn || hbm1.GetPixel(top.x, top.y + 1) == kOwn);
        EXPECT_EQ(hbm1.GetPixel(top.x, top.y - 1), kBackground);
    }
}

TEST_F(LineDrawTest, LinePerpendicularToTheScreenDrawsItsOnePixel) {
    const uint32_t line = NewLine({100, 50, -10}, {100, 50, -500});
    SetLineColour(line, kOwn);
    DrawV(1);
    const std::vector<PixelPoint> pixels = PixelsOf(hbm1, kOwn);
    ASSERT_EQ(pixels.size(), 1u);
    EXPECT_EQ(pixels[0], (PixelPoint{kCentre.x + 10, kCentre.y - 5}));
    EXPECT_EQ(svoo[CellAt(pixels[0])], static_cast<int32_t>(line));
    // However far it runs into the depth, it is one step: 2500 km seen end-on, with the depth
    // of its nearest end.
    InitArena();
    const uint32_t deep = NewLine({100, 50, -10}, {100, 50, -2.5e9});
    SetLineColour(deep, kOwn);
    const uint64_t before = linePointsEvaluated;
    DrawV(1);
    EXPECT_LT(linePointsEvaluated - before, 10u);
    ASSERT_EQ(PixelsOf(hbm1, kOwn), pixels);
    EXPECT_EQ(svov[CellAt(pixels[0])], -10);
    // A line of no length at all is one pixel too.
    InitArena();
    SetLineColour(NewLine({-100, 0, 0}, {-100, 0, 0}), kOwn);
    DrawV(1);
    EXPECT_EQ(PixelsOf(hbm1, kOwn), (std::vector<PixelPoint>{{kCentre.x - 10, kCentre.y}}));
}

// In perspective a line running 2500 km into the depth shrinks toward the centre: it is walked
// a pixel of the screen a step, unbroken to the pixel of its far end.
TEST_F(LineDrawTest, LineRecedingFarIntoTheDepthInPerspectiveCostsItsLengthOnTheScreen) {
    prsp = 1;
    grid = axises = 0;
    const Vec3 far = {1.2e9, 0, -2.5e9};
    const uint32_t line = NewLine({1000, 1200, 0}, far);
    SetLineColour(line, kOwn);
    const uint64_t before = linePointsEvaluated;
    DrawV(1);
    const std::vector<PixelPoint> drawn = PixelsOf(hbm1, kOwn);
    const PixelPoint endPixel = PixelOf(far);
    prsp = 0;
    ASSERT_GT(drawn.size(), 300u);
    EXPECT_LT(linePointsEvaluated - before, 4 * drawn.size());
    EXPECT_TRUE(Connected(drawn));
    EXPECT_TRUE(Thin(drawn));
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](PixelPoint p) {
        return std::abs(p.x - endPixel.x) <= 1 && std::abs(p.y - endPixel.y) <= 1;
    }));
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(LineDrawTest, LineCrossingTheDrawingPlaneIsDrawnOnlyBehindIt) {
    for (const uint8_t perspective : {uint8_t{0}, uint8_t{1}}) {
        SCOPED_TRACE(static_cast<int>(perspective));
        InitArena();
        prsp = perspective;
        // v = z in the Top view: behind the plane left of the centre, in front to the right.
        SetLineColour(NewLine({-400, 20, -200}, {400, 20, 200}), kOwn);
        DrawV(1);
        const std::vector<PixelPoint> pixels = PixelsOf(hbm1, kOwn);
        ASSERT_FALSE(pixels.empty());
        int32_t right = pixels[0].x;
        for (const PixelPoint p : pixels)
            right = std::max(right, p.x);
        EXPECT_LE(right, kCentre.x);
        EXPECT_GE(right, kCentre.x - 1);
        EXPECT_EQ(PerColumn(pixels).begin()->first, PixelOf({-400, 20, -200}).x);
    }
}

TEST_F(LineDrawTest, SelectedLineShowsThroughAnOpaqueObjectAndAnUnselectedOneDisappears) {
    // A wall in the static layer, 10 mm deep, over columns 790 ... 809.
    NewStandIn({790, kArea.top, 810, kArea.bottom + 1}, -10, kGrey, false);
    const uint32_t behind = NewLine({-300, 100, -100}, {300, 100, -100}, 2, 1);
    const uint32_t hidden = NewLine({-300, 0, -100}, {300, 0, -100}, 2, 0);
    const uint32_t before = NewLine({-300, -100, -5}, {300, -100, -5}, 2, 1);
    SetLineColour(hidden, kOwn);
    DrawV(1);
    DrawV(2);
    const int32_t wall = 800, open = 780;
    const int32_t rowBehind = kCentre.y - 10, rowHidden = kCentre.y, rowBefore = kCentre.y + 10;
    EXPECT_EQ(hbm2.GetPixel(wall, rowBehind), kCoveredBlue);
    EXPECT_EQ(hbm2.GetPixel(open, rowBehind), kBlue);
    EXPECT_EQ(hbm2.GetPixel(wall, rowHidden), kGrey);
    EXPECT_EQ(hbm2.GetPixel(open, rowHidden), kOwn);
    EXPECT_EQ(dvoo[CellAt({wall, rowHidden})], 0);
    EXPECT_EQ(hbm2.GetPixel(wall, rowBefore), kBlue);
    EXPECT_EQ(dvoo[CellAt({wall, rowBehind})], static_cast<int32_t>(behind));
    EXPECT_EQ(dvoo[CellAt({wall, rowBefore})], static_cast<int32_t>(before));
    // A marked line shows its own covered grey, and the static layer hides by depth alone.
    Linecurve{behind}.SetSel(-1);
    Linecurve{hidden}.SetDisp(1);
    DrawV(1);
    DrawV(2);
    EXPECT_EQ(hbm2.GetPixel(wall, rowBehind), 0x888888u);
    EXPECT_EQ(hbm2.GetPixel(open, rowBehind), 0x000000u);
    EXPECT_EQ(hbm1.GetPixel(wall, rowHidden), kGrey);
    EXPECT_EQ(hbm1.GetPixel(open, rowHidden), kOwn);
    EXPECT_EQ(svoo[CellAt({open, rowHidden})], static_cast<int32_t>(hidden));
    EXPECT_TRUE(CheckInvariants().empty()) << CheckInvariants();
}

TEST_F(LineDrawTest, LineOfTheStaticLayerInFrontOfAnObjectTakesItsCells) {
    NewStandIn({790, kArea.top, 810, kArea.bottom + 1}, -10, kGrey, false);
    const uint32_t line = NewLine({-300, 0, -4}, {300, 0, -4});
    SetLineColour(line, kOwn);
    DrawV(1);
    EXPECT_EQ(hbm1.GetPixel(800, kCentre.y), kOwn);
    EXPECT_EQ(svoo[CellAt({800, kCentre.y})], static_cast<int32_t>(line));
    EXPECT_EQ(svov[CellAt({800, kCentre.y})], -4);
}

TEST_F(LineDrawTest, WithSomethingSelectedEveryUnselectedLineIsDarkGrey) {
    const uint32_t a = NewLine({-300, 0, 0}, {300, 0, 0}, 1);
    const uint32_t b = NewLine({-300, 100, 0}, {300, 100, 0}, 2);
    const uint32_t c = NewLine({-300, -100, 0}, {300, -100, 0}, 2, 1);
    SetLineColour(a, kOwn);
    SetLineColour(b, 0x00FF00);
    SetLineColour(c, kOwn);
    const PixelPoint pa{780, kCentre.y}, pb{780, kCentre.y - 10}, pc{780, kCentre.y + 10};
    DrawV(1);
    DrawV(2);
    EXPECT_EQ(hbm2.GetPixel(pa.x, pa.y), kOwn);
    EXPECT_EQ(hbm2.GetPixel(pb.x, pb.y), 0x00FF00u);
    nso = 1;
    DrawV(1);
    DrawV(2);
    EXPECT_EQ(hbm1.GetPixel(pa.x, pa.y), 0x222222u);
    EXPECT_EQ(hbm2.GetPixel(pa.x, pa.y), 0x222222u);
    EXPECT_EQ(hbm2.GetPixel(pb.x, pb.y), 0x222222u);
    EXPECT_EQ(hbm2.GetPixel(pc.x, pc.y), kBlue);
}

TEST_F(LineDrawTest, SlopeContinuityShowsItsTwoClickedLinesInRed) {
    const uint32_t clicked = NewLine({-300, 0, 0}, {300, 0, 0}, 2, 1);
    const uint32_t other = NewLine({-300, 100, 0}, {300, 100, 0}, 2, 1);
    pl1 = 0u;
    pl2 = clicked;
    af = kCmdSlopeContinuity;
    DrawV(2);
    EXPECT_EQ(hbm2.GetPixel(780, kCentre.y), 0x0000FFu);
    EXPECT_EQ(dvp[CellAt({780, kCentre.y})], kPriorityLine);
    EXPECT_EQ(hbm2.GetPixel(780, kCentre.y - 10), kBlue);
    EXPECT_EQ(dvp[CellAt({780, kCentre.y - 10})], kPriorityMarked);
    EXPECT_EQ(dvoo[CellAt({780, kCentre.y - 10})], static_cast<int32_t>(other));
}

TEST_F(LineDrawTest, InTheDynamicLayerAMarkedLineKeepsItsPixelsAgainstUnselectedOnes) {
    // Two crossings: unselected drawn first under a selected one, and the other way round.
    const uint32_t first = NewLine({-300, 0, -50}, {300, 0, -50}, 2, 0);
    const uint32_t selected = NewLine({0, -300, -100}, {0, 300, -100}, 2, 1);
    const uint32_t last = NewLine({-300, 50, -5}, {300, 50, -5}, 2, 0);
    SetLineColour(first, kOwn);
    SetLineColour(last, kOwn);
    DrawV(2);
    const PixelPoint low = PixelOf({0, 0, 0}), high = PixelOf({0, 50, 0});
    EXPECT_EQ(hbm2.GetPixel(low.x, low.y), kBlue);
    EXPECT_EQ(dvoo[CellAt(low)], static_cast<int32_t>(selected));
    EXPECT_EQ(hbm2.GetPixel(high.x, high.y), kBlue);
    EXPECT_EQ(dvoo[CellAt(high)], static_cast<int32_t>(selected));
    EXPECT_EQ(dvp[CellAt(high)], kPriorityMarked);
}

TEST_F(LineDrawTest, LineBehindATransparentSurfaceIsBlendedWithIt) {
    // A transparent surface over the white background: its pixels are the average.
    const uint32_t glass = 0x40A0F0;
    NewStandIn({790, kArea.top, 810, kArea.bottom + 1}, -10, glass, true);
    const uint32_t seen =
        Rgb((RedOf(glass) + 255) / 2, (GreenOf(glass) + 255) / 2, (BlueOf(glass) + 255) / 2);
    const uint32_t behind = NewLine({-300, 0, -100}, {300, 0, -100}, 1);
    const uint32_t before = NewLine({-300, 50, -5}, {300, 50, -5}, 1);
    const uint32_t dynamic = NewLine({-300, -50, -100}, {300, -50, -100}, 2, 1);
    SetLineColour(behind, kOwn);
    SetLineColour(before, kOwn);
    const auto average = [](uint32_t a, uint32_t b) {
        return Rgb((RedOf(a) + RedOf(b)) / 2, (GreenOf(a) + GreenOf(b)) / 2,
                   (BlueOf(a) + BlueOf(b)) / 2);
    };
    DrawV(1);
    DrawV(2);
    EXPECT_EQ(hbm1.GetPixel(800, kCentre.y), average(kOwn, seen));
    EXPECT_EQ(hbm1.GetPixel(780, kCentre.y), kOwn);
    EXPECT_EQ(hbm1.GetPixel(800, kCentre.y - 5), kOwn);
    EXPECT_EQ(hbm2.GetPixel(800, kCentre.y + 5), average(kBlue, seen));
    EXPECT_EQ(hbm2.GetPixel(780, kCentre.y + 5), kBlue);
    EXPECT_EQ(dvoo[CellAt({800, kCentre.y + 5})], static_cast<int32_t>(dynamic));
}

// Where the walk of a curved or slanted line halves its steps it comes back to the pixel it has
// just plotted; behind glass that pixel is still blended once.
TEST_F(LineDrawTest, LineBehindGlassIsBlendedOncePerPixelWhereItsStepsAreHalved) {
    const uint32_t glass = 0x40A0F0;
    NewStandIn({kArea.left, kArea.top, kArea.right + 1, kArea.bottom + 1}, -10, glass, true);
    const uint32_t seen =
        Rgb((RedOf(glass) + 255) / 2, (GreenOf(glass) + 255) / 2, (BlueOf(glass) + 255) / 2);
    const uint32_t once = Rgb((RedOf(kOwn) + RedOf(seen)) / 2, (GreenOf(kOwn) + GreenOf(seen)) / 2,
                              (BlueOf(kOwn) + BlueOf(seen)) / 2);
    const uint32_t curved = NewLine({-3000, -2000, -100}, {3000, -2000, -100}, 1);
    ShapeLine(curved, {-3000, 2500, -100}, {3000, 2500, -100}, kModeCurve);
    const uint32_t slanted = NewLine({3600, -4000, -100}, {5800, 4000, -100}, 1);
    SetLineColour(curved, kOwn);
    SetLineColour(slanted, kOwn);
    grid = axises = 0;
    DrawV(1);
    int32_t lineLike = 0;
    for (int32_t y = kArea.top; y <= kArea.bottom; ++y)
        for (int32_t x = kArea.left; x <= kArea.right; ++x) {
            const uint32_t c = hbm1.GetPixel(x, y);
            if (c == seen)
                continue;
            ++lineLike;
            ASSERT_EQ(c, once) << x << " " << y;
        }
    EXPECT_GT(lineLike, 1000);
    EXPECT_EQ(CheckInvariants(), "");
}

// A line whose end lies 1000 km away draws what the drawing area shows of it, as a line ending
// just beyond the area would (its steps fall elsewhere along it, so a pixel may differ by one),
// without walking the rest pixel by pixel; in perspective too, and for a curve that goes out and
// comes back.
TEST_F(LineDrawTest, FarAwayPartsOfALineCostNothingAndTheVisiblePartIsUnchanged) {
    struct Case {
        const char *what;
        uint8_t perspective;
        Vec3 far;  // the far end, 1000 km out
        Vec3 near; // the same direction, just beyond the area
    };
    const Case cases[] = {
        {"parallel", 0, {1e9, 4e8, 0}, {12500, 5000, 0}},
        {"perspective", 1, {1e9, 4e8, -3e8}, {12500, 5000, -3750}},
        {"downward", 0, {-3e8, -1e9, -2e7}, {-3000, -10000, -200}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        InitArena();
        prsp = c.perspective;
        const uint32_t nearLine = NewLine({0, 0, -50}, c.near + Vec3{0, 0, -50}, 1);
        SetLineColour(nearLine, kOwn);
        hbm1.Clear(0xFFFFFF);
        ClearRaster(svoo);
        grid = axises = 0;
        DrawV(1);
        const std::vector<PixelPoint> expected = PixelsOf(hbm1, kOwn);
        ASSERT_GT(expected.size(), 300u);

        InitArena();
        const uint32_t farLine = NewLine({0, 0, -50}, c.far + Vec3{0, 0, -50}, 1);
        SetLineColour(farLine, kOwn);
        hbm1.Clear(0xFFFFFF);
        ClearRaster(svoo);
        const uint64_t before = linePointsEvaluated;
        DrawV(1);
        EXPECT_LT(linePointsEvaluated - before, 4 * expected.size());
        const std::vector<PixelPoint> drawn = PixelsOf(hbm1, kOwn);
        EXPECT_NEAR(static_cast<double>(drawn.size()), static_cast<double>(expected.size()),
                    static_cast<double>(expected.size()) / 50);
        EXPECT_TRUE(Connected(drawn));
        EXPECT_TRUE(Thin(drawn));
        const auto within = [](const std::vector<PixelPoint> &from,
                               const std::vector<PixelPoint> &to) {
            return std::all_of(from.begin(), from.end(), [&](PixelPoint p) {
                return std::any_of(to.begin(), to.end(), [&](PixelPoint q) {
                    return std::abs(p.x - q.x) <= 1 && std::abs(p.y - q.y) <= 1;
                });
            });
        };
        EXPECT_TRUE(within(drawn, expected));
        EXPECT_TRUE(within(expected, drawn));
        EXPECT_EQ(CheckInvariants(), "");
    }
    prsp = 0;

    // Out to 1000 km and back 3 m further up: both visible stretches are drawn, unbroken.
    InitArena();
    const uint32_t hairpin = NewLine({-2000, -1500, -50}, {-2000, 1500, -50}, 1);
    ShapeLine(hairpin, {1e9, -1500, -50}, {1e9, 1500, -50}, kModeCurve);
    SetLineColour(hairpin, kOwn);
    hbm1.Clear(0xFFFFFF);
    const uint64_t before = linePointsEvaluated;
    DrawV(1);
    const std::vector<PixelPoint> drawn = PixelsOf(hbm1, kOwn);
    EXPECT_LT(linePointsEvaluated - before, 4 * drawn.size());
    const PixelPoint a = PixelOf({-2000, -1500, -50}), b = PixelOf({-2000, 1500, -50});
    const auto has = [&](PixelPoint p) {
        return std::any_of(drawn.begin(), drawn.end(),
                           [&](PixelPoint q) { return q.x == p.x && q.y == p.y; });
    };
    EXPECT_TRUE(has(a));
    EXPECT_TRUE(has(b));
    // Each end's stretch runs unbroken from its end to the right edge of the area.
    for (const PixelPoint end : {a, b}) {
        std::vector<PixelPoint> stretch;
        for (const PixelPoint p : drawn)
            if (std::abs(p.y - end.y) < 200)
                stretch.push_back(p);
        EXPECT_TRUE(Connected(stretch));
        EXPECT_EQ(std::max_element(stretch.begin(), stretch.end(),
                                   [](PixelPoint p, PixelPoint q) { return p.x < q.x; })
                      ->x,
                  kArea.right);
    }
    EXPECT_EQ(CheckInvariants(), "");
}

// Everything a redraw leaves behind: both layers and the rasters lines write.
struct Drawn {
    std::vector<uint32_t> staticLayer, dynamicLayer;
    std::vector<int32_t> staticIds, dynamicIds;
    std::vector<double> staticDepths, dynamicDepths;
    std::vector<uint8_t> priorities;
    bool operator==(const Drawn &) const = default;
};

Drawn Redraw() {
    DrawV(1);
    DrawV(2);
    const auto layer = [](const Bitmap &b) {
        return std::vector<uint32_t>(b.Data(),
                                     b.Data() + static_cast<size_t>(b.Width()) * b.Height());
    };
    return {layer(hbm1), layer(hbm2), svoo, dvoo, svov, dvov, dvp};
}

TEST_F(LineDrawTest, KeptWalksDrawWhatFreshWalksDrawWhateverChanges) {
    uint32_t seed = 2027;
    const auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / 16777216.0;
    };
    const auto point = [&] {
        return Vec3{-600 + 1200 * next(), -450 + 900 * next(), -400 * next()};
    };
    std::vector<uint32_t> lines;
    for (int i = 0; i < 24; ++i) {
        const uint32_t line = NewLine(point(), point(), i % 3 == 0 ? 2 : 1, i % 3 == 0 ? 1 : 0);
        ShapeLine(line, point(), point(), i % 4 == 0 ? kModeElliptic : kModeCurve);
        lines.push_back(line);
    }
    const auto any = [&] { return Linecurve{lines[static_cast<size_t>(next() * 24)]}; };
    grid = axises = 1;
    af = kCmdCurveSetting;
    // Each change is one a user can make between two redraws.
    const std::vector<std::pair<const char *, std::function<void()>>> changes = {
        {"nothing", [] {}},
        {"an end moves",
         [&] {
             const Linecurve l = any();
             SetDotPoint(next() < 0.5 ? l.EndA() : l.EndB(), point());
             CompleteLC(l.off, 2);
         }},
        {"a section end moves",
         [&] {
             const Linecurve l = any();
             SetDotPoint(l.SectionB(), point());
         }},
        {"the green parameter changes", [&] { any().SetGreenParam(-6 * next()); }},
        {"a line turns elliptic or back",
         [&] {
             const Linecurve l = any();
             l.SetMode(l.Mode() == kModeCurve ? kModeElliptic : kModeCurve);
         }},
        {"a line changes layer",
         [&] {
             const Linecurve l = any();
             l.SetDisp(l.Disp() == 1 ? 2 : 1);
             l.SetSel(l.Disp() == 2 ? 1 : 0);
         }},
        {"the scale", [&] { next() < 0.5 ? ScaleCoarser() : ScaleFiner(); }},
        {"the projection", [] { prsp = prsp == 1 ? 0 : 1; }},
        {"the view", [&] { SetViewPreset(next() < 0.5 ? kViewFront : kViewMinusMinusPlus); }},
        {"the view origin moves",
         [&] {
             ViewFrame f = CurrentViewFrame();
             f.origin = f.origin + Vec3{next() * 40, next() * 40, next() * 40};
             SetViewFrame(f);
             FIV();
         }},
        {"the drawing area shrinks",
         [] {
             SetDrawingArea({300, 200, 1100, 800});
         }},
        {"the drawing area grows back", [] { SetDrawingArea(kArea); }},
    };
    for (int round = 0; round < 30; ++round) {
        const auto &[what, change] =
            changes[static_cast<size_t>(next() * static_cast<double>(changes.size()))];
        SCOPED_TRACE(::testing::Message() << "round " << round << ": " << what);
        change();
        const Drawn kept = Redraw();
        // Nothing changed since the redraw before: every line plots its kept walk.
        const uint64_t walked = linePointsEvaluated;
        const Drawn again = Redraw();
        EXPECT_EQ(linePointsEvaluated, walked);
        EXPECT_TRUE(kept == again);
        ForgetLineWalks();
        const Drawn fresh = Redraw();
        ASSERT_TRUE(kept == fresh);
    }
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(LineDrawTest, AWalkIsKeptOverEightRedrawsWithoutItsLineAndThenForgotten) {
    const uint32_t line = NewLine({-300, -100, 0}, {300, 200, 0});
    ShapeLine(line, {-100, 300, 0}, {100, -300, 0}, kModeCurve);
    DrawV(1);
    const Bitmap first = hbm1;
    // The line lies in the static layer: a redraw of the dynamic one does not ask for it.
    for (const int redraws : {8, 9}) {
        SCOPED_TRACE(redraws);
        for (int i = 0; i < redraws; ++i)
            DrawV(3);
        const uint64_t before = linePointsEvaluated;
        DrawV(1);
        EXPECT_EQ(linePointsEvaluated > before, redraws == 9);
        EXPECT_TRUE(
            std::equal(first.Data(), first.Data() + first.Width() * first.Height(), hbm1.Data()));
    }
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(LineDrawTest, RubberBandLineIsDrawnButCannotBeCaught) {
    const uint32_t line = NewLine({-300, 0, 0}, {300, 0, 0}, 2, 1);
    ppl = line;
    DrawV(2);
    EXPECT_EQ(hbm2.GetPixel(780, kCentre.y), kBlue);
    for (const int32_t id : dvoo)
        ASSERT_EQ(id, 0);
    ppl = 0u;
    DrawV(2);
    EXPECT_EQ(dvoo[CellAt({780, kCentre.y})], static_cast<int32_t>(line));
}

TEST_F(LineDrawTest, LineOutOfViewIsNotDrawn) {
    const uint32_t line = NewLine({-300, 0, 0}, {300, 0, 0});
    SetLineColour(line, kOwn);
    Linecurve{line}.SetInView(0);
    DrawV(1);
    EXPECT_EQ(CountOf(hbm1, kOwn), 0);
}

TEST_F(LineDrawTest, CurveSettingShowsTheGuidesOfTheSelectedLineOnly) {
    constexpr uint32_t kGuide = 0x999999;
    const uint32_t line = NewLine({-300, 0, 0}, {300, 0, 0}, 2, 1);
    ShapeLine(line, {-300, 200, 0}, {300, 200, 0}, kModeCurve);
    const PixelPoint alongAP1 = PixelOf({-300, 180, 0});
    const PixelPoint chordMiddle = PixelOf({0, 0, 0});
    const PixelPoint topChord = PixelOf({0, 200, 0});
    af = kCmdCurveSetting;
    DrawV(2);
    EXPECT_EQ(hbm2.GetPixel(alongAP1.x, alongAP1.y), kGuide);
    const PixelPoint alongBP2 = PixelOf({300, 180, 0});
    EXPECT_EQ(hbm2.GetPixel(alongBP2.x, alongBP2.y), kGuide);
    EXPECT_NE(hbm2.GetPixel(chordMiddle.x, chordMiddle.y), kGuide);
    // Guides are no objects: no raster holds them.
    EXPECT_EQ(dvoo[CellAt(alongAP1)], 0);
    af = kCmdSurfaceCurveSetting;
    DrawV(2);
    EXPECT_EQ(hbm2.GetPixel(chordMiddle.x, chordMiddle.y), kGuide);
    EXPECT_EQ(hbm2.GetPixel(topChord.x, topChord.y), kGuide);
    Linecurve{line}.SetSel(0);
    DrawV(2);
    EXPECT_EQ(CountOf(hbm2, kGuide), 0);
}

TEST_F(LineDrawTest, SurfaceCurveIsDrawnAlongItsSurfaceWithItsSidesAndPoints) {
    constexpr uint32_t kSide = 0xAAAAAA;
    // Over a flat quadrilateral the surface curve runs along its base curve.
    const uint32_t line = NewLine({-300, 0, -100}, {300, 0, -100}, 2, 1);
    const Linecurve l{line};
    ShapeLine(line, {-300, 300, -100}, {300, 300, -100}, kModeCurve);
    l.SetMode(kModeSurfaceOverCurve);
    af = kCmdSurfaceCurveSetting;
    DrawV(2);
    // Both ends are reached, and the curve between them is one piece.
    const std::vector<PixelPoint> blue = PixelsOf(hbm2, kBlue);
    EXPECT_TRUE(std::find(blue.begin(), blue.end(), PixelOf({-300, 0, -100})) != blue.end());
    EXPECT_TRUE(std::find(blue.begin(), blue.end(), PixelOf({300, 0, -100})) != blue.end());
    EXPECT_GT(blue.size(), 40u);
    // All four sides are shown, and their lengths were counted on the way (about a millimetre a
    // step: side 1, the top chord, is 600 mm long).
    EXPECT_GT(CountOf(hbm2, kSide), 100);
    EXPECT_NEAR(l.SideSamples(1), 600, 2);
    EXPECT_NEAR(l.SideSamples(0), 300, 2);
    // The side inner points have their markers.
    const uint32_t d5 = l.SurfacePoint(2);
    const size_t cell =
        CellAt(WindowPixel(ProjectToScreen(WorldToView({Dot{d5}.X(), Dot{d5}.Y(), Dot{d5}.Z()})),
                           PixelRounding::Truncate));
    EXPECT_EQ(dvoo[cell], static_cast<int32_t>(d5));
    // Outside surface-curve setting the sides 1 and 3 and the markers go.
    af = kCmdCurveSetting;
    l.SetSideSamples(1, 0);
    DrawV(2);
    EXPECT_EQ(l.SideSamples(1), 0);
    EXPECT_NE(dvoo[cell], static_cast<int32_t>(d5));
    EXPECT_EQ(dvoo[CellAt(PixelOf({-300, 0, -100}))], static_cast<int32_t>(l.EndA()));
}

TEST_F(LineDrawTest, SurfaceCurveBehindAnOpaqueObjectShowsGrey) {
    NewStandIn({790, kArea.top, 810, kArea.bottom + 1}, -10, kGrey, false);
    const uint32_t line = NewLine({-300, 0, -100}, {300, 0, -100}, 2, 1);
    ShapeLine(line, {-300, 100, -100}, {300, 100, -100}, kModeCurve);
    Linecurve{line}.SetMode(kModeSurfaceOverCurve);
    DrawV(1);
    DrawV(2);
    EXPECT_GT(CountOf(hbm2, 0x888888), 0);
    EXPECT_EQ(CountOf(hbm2, kCoveredBlue), 0);
    for (const PixelPoint p : PixelsOf(hbm2, 0x888888)) {
        EXPECT_GE(p.x, 790);
        EXPECT_LT(p.x, 810);
    }
}

} // namespace
} // namespace orvex::testing
