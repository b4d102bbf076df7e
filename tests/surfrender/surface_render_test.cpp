// Drawing surfaces: shading and colours, the plotting rules of both layers, the cut of a body
// at the drawing plane, the quick dots and the nearest-point probe.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

#include "state/elements.h"
#include "state/modes.h"
#include "state/raster.h"
#include "store/selection.h"
#include "tests/surfgeom/surfgeom_fixture.h"
#include "view/layers.h"
#include "view/linedraw.h"
#include "view/surface_region.h"
#include "view/surface_render.h"

namespace orvex::testing {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

// A drawing at 1 mm per pixel in the Top view, both layers white and every raster empty.
class SurfaceRenderTest : public SurfaceGeometryTest {
  protected:
    void SetUp() override {
        SurfaceGeometryTest::SetUp();
        InitLayers();
        af = 0;
        odfm = 0;
        nso = 0;
        mmpsd = 1;
        ComputeViewBounds();
        CreateLayers(1600, 1100);
        hbm1.Clear(kWhite);
        hbm2.Clear(kWhite);
    }

    // A new drawing over white layers and empty rasters.
    static void NewPicture() {
        InitArena();
        InitLayers();
        hbm1.Clear(kWhite);
        hbm2.Clear(kWhite);
        for (auto *raster : {&svoo, &svto, &dvoo, &dvto})
            ClearRaster(*raster);
        ClearRaster(dvp);
    }

    // The surface unselected, in layer `disp`.
    static uint32_t Unselected(uint32_t s, int8_t disp = 1) {
        Surface{s}.SetSel(0);
        Surface{s}.SetDisp(disp);
        return s;
    }

    static void Colour(const Surface &s, uint8_t type, uint32_t red, uint32_t green,
                       uint32_t blue) {
        s.SetColourType(type);
        s.SetColourRed(red);
        s.SetColourGreen(green);
        s.SetColourBlue(blue);
    }

    // A square of side `size` centred on the view axis at height z, unselected, in the static
    // layer.
    static uint32_t CentredSquare(double z, double size = 100, uint8_t type = kSurfaceRegular) {
        return Unselected(FlatSquare(type, {-size / 2, -size / 2, z}, size));
    }

    static PixelPoint PixelOf(Vec3 world) {
        return WindowPixel(ProjectToScreen(WorldToView(world)), PixelRounding::Floor);
    }
    static size_t CellOf(Vec3 world) {
        const PixelPoint p = PixelOf(world);
        return CellOfWindowPixel(p.x, p.y);
    }

    // The light so that a surface facing the viewer has light factor b (-1, 0 or 1).
    static void LightAt(double b) {
        if (b == 0) {
            Ax = xt, Ay = yt, Az = zt;
        } else {
            Ax = b * xv, Ay = b * yv, Az = b * zv;
        }
    }

    // Empty pixels with two painted ones on either side, across or down. (A lone pixel off the
    // edge, where a rounding puts an edge point one pixel out, is no hole.)
    static int32_t Holes(const Bitmap &b) {
        const auto painted = [&](int32_t x, int32_t y) { return b.GetPixel(x, y) != kWhite; };
        const auto across = [&](int32_t x, int32_t y, int32_t dx, int32_t dy) {
            return painted(x - dx, y - dy) && painted(x - 2 * dx, y - 2 * dy) &&
                   painted(x + dx, y + dy) && painted(x + 2 * dx, y + 2 * dy);
        };
        int32_t holes = 0;
        for (int32_t y = 2; y + 2 < b.Height(); ++y)
            for (int32_t x = 2; x + 2 < b.Width(); ++x)
                if (!painted(x, y) && (across(x, y, 1, 0) || across(x, y, 0, 1)))
                    ++holes;
        return holes;
    }

    static std::set<std::pair<int32_t, int32_t>> Painted(const Bitmap &b) {
        std::set<std::pair<int32_t, int32_t>> painted;
        for (int32_t y = 0; y < b.Height(); ++y)
            for (int32_t x = 0; x < b.Width(); ++x)
                if (b.GetPixel(x, y) != kWhite)
                    painted.insert({x, y});
        return painted;
    }
};

struct ColourCase {
    const char *what;
    uint8_t colourType;
    uint32_t red, green, blue;
    int8_t sel;
    int32_t othersSelected;
    uint8_t mode;
    double b;
    uint32_t expected;
};

TEST_F(SurfaceRenderTest, ShadingAndColourFollowTheLightTheTypeAndTheSelection) {
    const ColourCase cases[] = {
        {"opaque against the light", 1, 204, 204, 204, 0, 0, 1, -1, Rgb(204, 204, 204)},
        {"opaque side-on", 1, 204, 204, 204, 0, 0, 1, 0, Rgb(153, 153, 153)},
        {"opaque along the light", 1, 204, 204, 204, 0, 0, 1, 1, Rgb(102, 102, 102)},
        {"opaque channels apart", 1, 200, 100, 40, 0, 0, 1, 0, Rgb(150, 75, 30)},
        {"vivid 204 against", 2, 204, 204, 204, 0, 0, 1, -1, Rgb(255, 255, 255)},
        {"vivid 204 side-on", 2, 204, 204, 204, 0, 0, 1, 0, Rgb(170, 170, 170)},
        {"vivid 204 along", 2, 204, 204, 204, 0, 0, 1, 1, Rgb(113, 113, 113)},
        {"vivid 255 side-on", 2, 255, 255, 255, 0, 0, 1, 0, Rgb(170, 170, 170)},
        {"vivid 255 along", 2, 255, 255, 255, 0, 0, 1, 1, Rgb(127, 127, 127)},
        {"vivid mixed along", 2, 255, 204, 0, 0, 0, 1, 1, Rgb(127, 113, 0)},
        {"vivid 0 against", 2, 0, 0, 0, 0, 0, 1, -1, Rgb(0, 0, 0)},
        {"selected", 1, 204, 204, 204, 1, 1, 1, 0, Rgb(112, 112, 191)},
        {"grey while another is selected", 2, 10, 20, 30, 0, 1, 1, 0, Rgb(178, 178, 178)},
        {"quick selected", 1, 204, 204, 204, 1, 1, 2, 0, Rgb(56, 56, 95)},
        {"quick grey", 1, 204, 204, 204, 0, 1, 2, 0, Rgb(89, 89, 89)},
        {"quick opaque", 1, 204, 204, 204, 0, 0, 2, -1, Rgb(102, 102, 102)},
    };
    for (const ColourCase &c : cases) {
        SCOPED_TRACE(c.what);
        NewPicture();
        const Surface s{CentredSquare(-10)};
        Colour(s, c.colourType, c.red, c.green, c.blue);
        s.SetSel(c.sel);
        nso = c.othersSelected;
        LightAt(c.b);
        Bitmap &layer = c.mode == kSurfaceQuick ? hbm2 : hbm1;
        DrawS(s.off, c.mode, &layer);
        const PixelPoint centre = PixelOf({0, 0, -10});
        EXPECT_EQ(layer.GetPixel(centre.x, centre.y), c.expected);
    }
}

TEST_F(SurfaceRenderTest, FullWalkCoversTheSquareExactlyWithoutGaps) {
    const uint32_t s = CentredSquare(-10);
    DrawS(s, kSurfaceFull, &hbm1);
    const PixelPoint low = PixelOf({-50, 50, -10}), high = PixelOf({50, -50, -10});
    std::set<std::pair<int32_t, int32_t>> expected;
    for (int32_t x = low.x; x <= high.x; ++x)
        for (int32_t y = low.y; y <= high.y; ++y)
            expected.insert({x, y});
    EXPECT_EQ(Painted(hbm1), expected);
    // Every painted cell names the surface at its depth; the transparent raster stays empty.
    const size_t cell = CellOf({20, 30, -10});
    EXPECT_EQ(static_cast<uint32_t>(svoo[cell]), s);
    EXPECT_DOUBLE_EQ(svov[cell], WorldToView({20, 30, -10}).z);
    EXPECT_EQ(svto[cell], 0);
}

// A flat square of 100 mm covers exactly its pixels wherever it lies, of either type and at
// either scale, its sides single lines or chains: its edges, a rounding short of a whole pixel
// far from the centre, still take that pixel.
struct CoverageCase {
    uint8_t type;
    double scale;
    Vec3 origin;
    int pieces = 1; // lines per side
};

// A square of 100 mm whose every side is a chain of three lines of uneven lengths: the side's
// length, the sum of its lines' arc lengths, need not equal its last sample's arc length.
uint32_t SquareOfPieces(uint8_t type, Vec3 origin) {
    const double cuts[] = {0, 33.3, 74.4, 100};
    const auto at = [&](int side, int i) {
        const double f = cuts[i];
        const Vec3 corner[4] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
        const Vec3 along[4] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
        return origin + corner[side] + f * along[side];
    };
    Handle corners[4], lines[4][3];
    for (int k = 0; k < 4; ++k)
        corners[k] = NewEndDot(at(k, 0));
    for (int k = 0; k < 4; ++k) {
        Handle from, to;
        from = corners[k];
        for (int i = 1; i <= 3; ++i) {
            to = i == 3 ? static_cast<uint32_t>(corners[(k + 1) & 3]) : NewEndDot(at(k, i));
            lines[k][i - 1] = NewLineBetween(from, to);
            from = to;
        }
    }
    SideEntries sides[4];
    for (int k = 0; k < 4; ++k)
        sides[k].entries = {lines[k][0], lines[k][1], lines[k][2]};
    // In margin order, around from A: sides 2 and 3 are listed from C and from D.
    return NewSurfaceOver(sides, type);
}

class SquareCoverage : public SurfaceRenderTest,
                       public ::testing::WithParamInterface<CoverageCase> {};

TEST_P(SquareCoverage, PaintsExactlyThePixelsOfTheSquare) {
    const CoverageCase c = GetParam();
    mmpsd = c.scale;
    ComputeViewBounds();
    const uint32_t s = Unselected(c.pieces == 1 ? FlatSquare(c.type, c.origin, 100)
                                                : SquareOfPieces(c.type, c.origin));
    DrawS(s, kSurfaceFull, &hbm1);
    const PixelPoint low = PixelOf(c.origin + Vec3{0, 100, 0});
    const PixelPoint high = PixelOf(c.origin + Vec3{100, 0, 0});
    std::set<std::pair<int32_t, int32_t>> expected;
    for (int32_t x = low.x; x <= high.x; ++x)
        for (int32_t y = low.y; y <= high.y; ++y)
            expected.insert({x, y});
    EXPECT_EQ(high.x - low.x, static_cast<int32_t>(100 / c.scale));
    const auto painted = Painted(hbm1);
    std::vector<std::pair<int32_t, int32_t>> spilled, missing;
    std::set_difference(painted.begin(), painted.end(), expected.begin(), expected.end(),
                        std::back_inserter(spilled));
    std::set_difference(expected.begin(), expected.end(), painted.begin(), painted.end(),
                        std::back_inserter(missing));
    EXPECT_EQ(spilled.size(), 0u) << "first spilled " << spilled.front().first << " "
                                  << spilled.front().second;
    EXPECT_EQ(missing.size(), 0u) << "first missing " << missing.front().first << " "
                                  << missing.front().second;
    EXPECT_EQ(CheckInvariants(), "");
}

INSTANTIATE_TEST_SUITE_P(
    TypesScalesAndPlaces, SquareCoverage,
    ::testing::Values(CoverageCase{kSurfaceRegular, 1, {-50, -50, -10}},
                      CoverageCase{kSurfaceConstantDeviated, 1, {-50, -50, -10}},
                      CoverageCase{kSurfaceRegular, 1, {0, 0, 0}},
                      CoverageCase{kSurfaceConstantDeviated, 1, {0, 0, 0}},
                      CoverageCase{kSurfaceRegular, 1, {-130, 40, -3}},
                      CoverageCase{kSurfaceConstantDeviated, 1, {-130, 40, -3}},
                      CoverageCase{kSurfaceRegular, 0.5, {0, 0, 0}},
                      CoverageCase{kSurfaceConstantDeviated, 0.5, {0, 0, 0}},
                      CoverageCase{kSurfaceRegular, 0.5, {-170, -20, -1}},
                      CoverageCase{kSurfaceConstantDeviated, 0.5, {-170, -20, -1}},
                      CoverageCase{kSurfaceRegular, 1, {-50, -50, -10}, 3},
                      CoverageCase{kSurfaceConstantDeviated, 1, {-50, -50, -10}, 3},
                      CoverageCase{kSurfaceRegular, 0.5, {-130, 40, -3}, 3},
                      CoverageCase{kSurfaceConstantDeviated, 0.5, {-130, 40, -3}, 3}));

// A vault seen from above at a slant: a walk that stepped across pixels would leave holes.
TEST_F(SurfaceRenderTest, CurvedSurfaceSeenObliquelyHasNoHoles) {
    for (const uint8_t type : {kSurfaceRegular, kSurfaceConstantDeviated}) {
        SCOPED_TRACE(int{type});
        NewPicture();
        // Looking down from (-1, -1, 1).
        const double r2 = std::sqrt(2.0), r3 = std::sqrt(3.0), r6 = std::sqrt(6.0);
        SetViewFrame(
            {{1 / r2, -1 / r2, 0}, {1 / r6, 1 / r6, 2 / r6}, {-1 / r3, -1 / r3, 1 / r3}, {}});
        // Well behind the drawing plane, whatever way the view looks.
        const Vec3 back = -500.0 * Vec3{xv, yv, zv};
        Square q(back + Vec3{-150, -150, 0}, 300);
        q.side[0] = NewLineBetween(q.a, q.b);
        q.side[1] = NewLineBetween(q.b, q.c);
        q.side[2] = NewLineBetween(q.d, q.c);
        q.side[3] = NewLineBetween(q.a, q.d);
        BendLine(q.side[1], back + Vec3{150, -50, 150}, back + Vec3{150, 50, 150});
        BendLine(q.side[3], back + Vec3{-150, -50, 150}, back + Vec3{-150, 50, 150});
        const uint32_t s = Unselected(
            NewSurfaceOver({{{q.side[0]}}, {{q.side[1]}}, {{q.side[2]}}, {{q.side[3]}}}, type));
        DrawS(s, kSurfaceFull, &hbm1);
        EXPECT_EQ(Holes(hbm1), 0);
        EXPECT_GT(Painted(hbm1).size(), 50000u);
    }
}

// A constant deviated surface whose one side bows out of the square while the opposite side is
// straight. Next to the straight side the deviation is nothing but rounding noise, pointing
// anywhere; it must not turn the normal there. Under the start-up light the shade then changes
// by a level or so from pixel to pixel, and nowhere jumps.
TEST_F(SurfaceRenderTest, ConstantDeviatedSurfaceNextToAStraightSideShadesSmoothly) {
    struct BentSide {
        const char *what;
        int side;
        Vec3 s1, s2;
    };
    const BentSide cases[] = {
        {"side 2 bows up, side 0 straight", 2, {-40, 100, 0}, {40, 100, 0}},
        {"side 1 bows up, side 3 straight", 1, {100, -40, 0}, {100, 40, 0}},
    };
    for (const BentSide &c : cases) {
        SCOPED_TRACE(c.what);
        NewPicture();
        const Vec3 back{0, 0, -200};
        Square q(back + Vec3{-100, -100, 0}, 200);
        q.side[0] = NewLineBetween(q.a, q.b);
        q.side[1] = NewLineBetween(q.b, q.c);
        q.side[2] = NewLineBetween(q.d, q.c);
        q.side[3] = NewLineBetween(q.a, q.d);
        BendLine(q.side[c.side], back + c.s1 + Vec3{0, 0, 40}, back + c.s2 + Vec3{0, 0, 40});
        const uint32_t s =
            Unselected(NewSurfaceOver({{{q.side[0]}}, {{q.side[1]}}, {{q.side[2]}}, {{q.side[3]}}},
                                      kSurfaceConstantDeviated));
        DrawS(s, kSurfaceFull, &hbm1);
        const auto painted = Painted(hbm1);
        ASSERT_GT(painted.size(), 35000u);
        int32_t steepest = 0;
        std::pair<int32_t, int32_t> where;
        uint32_t darkest = 255, lightest = 0;
        for (const auto &[x, y] : painted) {
            const uint32_t here = hbm1.GetPixel(x, y);
            darkest = std::min(darkest, RedOf(here));
            lightest = std::max(lightest, RedOf(here));
            for (const auto &[nx, ny] : {std::pair{x + 1, y}, {x, y + 1}}) {
                if (!painted.contains({nx, ny}))
                    continue;
                const uint32_t there = hbm1.GetPixel(nx, ny);
                for (const auto channel : {RedOf, GreenOf, BlueOf}) {
                    const int32_t step = std::abs(static_cast<int32_t>(channel(here)) -
                                                  static_cast<int32_t>(channel(there)));
                    if (step > steepest) {
                        steepest = step;
                        where = {x, y};
                    }
                }
            }
        }
        EXPECT_GE(lightest - darkest, 15u);
        EXPECT_LE(steepest, 2) << "at " << where.first << " " << where.second;
    }
    EXPECT_EQ(CheckInvariants(), "");
}

// A sheet folded across, the first part of each long side sloping 60 degrees into the depth,
// seen from the top. A step taken just before a fold at the slope's screen speed lands up to
// two pixels beyond it; the folds of the two sides lie at different places, so every row meets
// them at other distances, and only the halving of such steps keeps the folds closed.
TEST_F(SurfaceRenderTest, StepsAcrossAFoldAreHalvedUntilNoPixelIsSkipped) {
    for (const uint8_t type : {kSurfaceRegular, kSurfaceConstantDeviated}) {
        SCOPED_TRACE(int{type});
        NewPicture();
        const double r3 = std::sqrt(3.0);
        Handle a, k0, b, c, k2, d, line[6];
        a = NewEndDot({-150, -100, -10});
        k0 = NewEndDot({0, -100, -10 - 150 * r3});
        b = NewEndDot({150, -100, -10 - 150 * r3});
        c = NewEndDot({150, 100, -10 - 100 * r3});
        k2 = NewEndDot({-50, 100, -10 - 100 * r3});
        d = NewEndDot({-150, 100, -10});
        line[0] = NewLineBetween(a, k0);
        line[1] = NewLineBetween(k0, b);
        line[2] = NewLineBetween(b, c);
        line[3] = NewLineBetween(c, k2);
        line[4] = NewLineBetween(k2, d);
        line[5] = NewLineBetween(d, a);
        const uint32_t s = Unselected(NewSurfaceOver(
            {{{line[0], line[1]}}, {{line[2]}}, {{line[3], line[4]}}, {{line[5]}}}, type));
        DrawS(s, kSurfaceFull, &hbm1);
        EXPECT_EQ(Holes(hbm1), 0);
        EXPECT_GT(Painted(hbm1).size(), 55000u);
    }
}

TEST_F(SurfaceRenderTest, QuickModePlotsTwentyOneOrElevenPointsEachWay) {
    for (const auto &[type, side] :
         {std::pair{kSurfaceRegular, 21}, {kSurfaceConstantDeviated, 11}}) {
        SCOPED_TRACE(int{type});
        NewPicture();
        const uint32_t s = CentredSquare(-10, 200, type);
        const uint64_t before = surfacePointsEvaluated;
        DrawS(s, kSurfaceQuick, &hbm2);
        EXPECT_EQ(surfacePointsEvaluated - before, static_cast<uint64_t>(side * side));
        EXPECT_EQ(Painted(hbm2).size(), static_cast<size_t>(side * side));
        // The corners are among the dots.
        for (const Vec3 corner : {Vec3{-100, -100, -10}, Vec3{100, 100, -10}}) {
            const PixelPoint p = PixelOf(corner);
            EXPECT_NE(hbm2.GetPixel(p.x, p.y), kWhite);
        }
    }
}

TEST_F(SurfaceRenderTest, TransparentSurfaceAveragesWithWhatLiesBehind) {
    const Surface s{CentredSquare(-10)};
    Colour(s, kColourTransparent, 204, 100, 50);
    LightAt(-1);
    DrawS(s.off, kSurfaceFull, &hbm1);
    const PixelPoint p = PixelOf({0, 0, -10});
    EXPECT_EQ(hbm1.GetPixel(p.x, p.y), Rgb(229, 177, 152));
    const size_t cell = CellOf({0, 0, -10});
    EXPECT_EQ(static_cast<uint32_t>(svto[cell]), s.off);
    EXPECT_EQ(svoo[cell], 0);
    // An opaque surface behind it, drawn afterwards, shows through it.
    const Surface behind{CentredSquare(-20)};
    Colour(behind, kColourOpaque, 0, 0, 0);
    DrawS(behind.off, kSurfaceFull, &hbm1);
    EXPECT_EQ(hbm1.GetPixel(p.x, p.y), Rgb(114, 88, 76));
    EXPECT_EQ(static_cast<uint32_t>(svoo[cell]), behind.off);
}

// A plane sloping toward the viewer: a pixel is reached by several rows of the walk, each a
// hair nearer than the last, and is still blended with what lies behind it only once.
TEST_F(SurfaceRenderTest, TransparentSurfaceBlendsEachPixelOnce) {
    for (const int8_t disp : {int8_t{1}, int8_t{2}}) {
        SCOPED_TRACE(int{disp});
        NewPicture();
        Handle a, b, c, d, line[4];
        a = NewEndDot({-100, -100, -200});
        b = NewEndDot({100, -100, -200});
        c = NewEndDot({100, 100, -20});
        d = NewEndDot({-100, 100, -20});
        line[0] = NewLineBetween(a, b);
        line[1] = NewLineBetween(c, b);
        line[2] = NewLineBetween(d, c);
        line[3] = NewLineBetween(a, d);
        const Surface s{Unselected(
            NewSurfaceOver({{{line[0]}}, {{line[1]}}, {{line[2]}}, {{line[3]}}}, kSurfaceRegular),
            disp)};
        Colour(s, kColourTransparent, 0, 0, 0);
        Bitmap &layer = disp == 1 ? hbm1 : hbm2;
        DrawS(s.off, kSurfaceFull, &layer);
        const auto painted = Painted(layer);
        ASSERT_GT(painted.size(), 30000u);
        for (const auto &[x, y] : painted)
            ASSERT_EQ(layer.GetPixel(x, y), Rgb(127, 127, 127)) << x << " " << y;
    }
}

// A sheet folded back over itself, its far half walked first: where the near half lies over
// it the picture shows both layers of glass.
TEST_F(SurfaceRenderTest, TransparentSurfaceFoldedOverItselfShowsBothLayers) {
    Handle a, k0, b, c, k2, d, line[6];
    a = NewEndDot({-100, -100, -150});
    k0 = NewEndDot({100, -100, -100});
    b = NewEndDot({-100, -100, -50});
    c = NewEndDot({-100, 100, -50});
    k2 = NewEndDot({100, 100, -100});
    d = NewEndDot({-100, 100, -150});
    line[0] = NewLineBetween(a, k0);
    line[1] = NewLineBetween(k0, b);
    line[2] = NewLineBetween(b, c);
    line[3] = NewLineBetween(c, k2);
    line[4] = NewLineBetween(k2, d);
    line[5] = NewLineBetween(d, a);
    const Surface s{Unselected(NewSurfaceOver(
        {{{line[0], line[1]}}, {{line[2]}}, {{line[3], line[4]}}, {{line[5]}}}, kSurfaceRegular))};
    Colour(s, kColourTransparent, 0, 0, 0);
    DrawS(s.off, kSurfaceFull, &hbm1);
    const PixelPoint p = PixelOf({0, 0, -100});
    EXPECT_EQ(hbm1.GetPixel(p.x, p.y), Rgb(63, 63, 63));
}

// The surface lies in the drawing plane (depth exactly 0 everywhere); an object already drawn
// at the same depth keeps the pixel, one behind it does not.
TEST_F(SurfaceRenderTest, EqualDepthKeepsTheObjectDrawnFirst) {
    for (const int8_t disp : {int8_t{1}, int8_t{2}}) {
        SCOPED_TRACE(int{disp});
        for (const double depth : {0.0, -0.5}) {
            SCOPED_TRACE(depth);
            NewPicture();
            const uint32_t s = CentredSquare(0);
            Surface{s}.SetDisp(disp);
            const size_t cell = CellOf({0, 0, 0});
            svoo[cell] = 1;
            svov[cell] = depth;
            Bitmap &layer = disp == 1 ? hbm1 : hbm2;
            DrawS(s, kSurfaceFull, &layer);
            const PixelPoint p = PixelOf({0, 0, 0});
            EXPECT_EQ(layer.GetPixel(p.x, p.y) == kWhite, depth == 0);
            const PixelPoint q = PixelOf({10, 10, 0});
            EXPECT_NE(layer.GetPixel(q.x, q.y), kWhite);
        }
    }
}

TEST_F(SurfaceRenderTest, DynamicLayerGivesWayToMarkersAndShowsMarkedLinesThrough) {
    const Surface s{CentredSquare(-10)};
    s.SetDisp(2);
    LightAt(-1);
    const size_t rim = CellOf({0, 0, -10}), inside = CellOf({10, 0, -10});
    const size_t front = CellOf({20, 0, -10}), stale = CellOf({30, 0, -10});
    dvoo[rim] = dvoo[inside] = dvoo[front] = 1;
    dvov[rim] = dvov[inside] = -100;
    dvp[rim] = kPriorityMarkerRim;
    dvp[inside] = kPriorityMarked;
    dvov[front] = 5;
    // A priority left from the frame before, over an empty cell.
    dvp[stale] = kPriorityMarkerRim;
    const PixelPoint pr = PixelOf({0, 0, -10}), pi = PixelOf({10, 0, -10});
    const PixelPoint pf = PixelOf({20, 0, -10}), ps = PixelOf({30, 0, -10});
    hbm2.SetPixel(pi.x, pi.y, Rgb(0, 0, 0));
    DrawS(s.off, kSurfaceFull, &hbm2);
    EXPECT_EQ(hbm2.GetPixel(pr.x, pr.y), kWhite);
    EXPECT_EQ(hbm2.GetPixel(pi.x, pi.y), Rgb(68, 68, 68));
    EXPECT_EQ(dvoo[inside], 1);
    EXPECT_EQ(hbm2.GetPixel(pf.x, pf.y), kWhite);
    EXPECT_EQ(hbm2.GetPixel(ps.x, ps.y), Rgb(204, 204, 204));
    EXPECT_EQ(static_cast<uint32_t>(dvoo[stale]), s.off);
}

// Selected lines behind a selected surface, one slanting and one along a row of pixels: rows
// of the walk lie less than a pixel apart and reach many of the lines' pixels twice, and each
// pixel still takes the surface's colour once, one part to two of the line's.
TEST_F(SurfaceRenderTest, SelectedLineUnderASelectedSurfaceIsBlendedOncePerPixel) {
    Handle lines[2];
    lines[0] = NewLineBetween(NewEndDot({-80, -30, -50}), NewEndDot({80, 40, -50}));
    lines[1] = NewLineBetween(NewEndDot({-80, 10.5, -50}), NewEndDot({80, 10.5, -50}));
    for (const uint32_t line : lines) {
        Linecurve{line}.SetSel(1);
        Linecurve{line}.SetDisp(2);
        DrawLC(line, hbm2, 1);
    }
    const Surface s{CentredSquare(-10)};
    s.SetSel(1);
    s.SetDisp(2);
    LightAt(0);
    const Bitmap before = hbm2;
    DrawS(s.off, kSurfaceFull, &hbm2);
    const uint32_t surface = Rgb(112, 112, 191);
    const PixelPoint low = PixelOf({-50, 50, -10}), high = PixelOf({50, -50, -10});
    for (const uint32_t line : lines) {
        int32_t under = 0;
        for (int32_t x = low.x; x <= high.x; ++x)
            for (int32_t y = low.y; y <= high.y; ++y) {
                const size_t cell = CellOfWindowPixel(x, y);
                if (static_cast<uint32_t>(dvoo[cell]) != line)
                    continue;
                ++under;
                ASSERT_EQ(dvp[cell], kPriorityMarked);
                const uint32_t was = before.GetPixel(x, y);
                const uint32_t once = Rgb((RedOf(surface) + 2 * RedOf(was)) / 3,
                                          (GreenOf(surface) + 2 * GreenOf(was)) / 3,
                                          (BlueOf(surface) + 2 * BlueOf(was)) / 3);
                ASSERT_EQ(hbm2.GetPixel(x, y), once) << x << " " << y;
            }
        EXPECT_GT(under, 95);
    }
    EXPECT_EQ(CheckInvariants(), "");
}

// The sheet folded back over itself, selected, its far half walked first in every row: a
// selected line behind it shows through both layers, blended once with each.
TEST_F(SurfaceRenderTest, SelectedLineUnderAFoldedSurfaceIsBlendedOncePerLayer) {
    Handle a, k0, b, c, k2, d, line[6], behind;
    behind = NewLineBetween(NewEndDot({-120, 0.5, -200}), NewEndDot({120, 0.5, -200}));
    Linecurve{behind}.SetSel(1);
    Linecurve{behind}.SetDisp(2);
    DrawLC(behind, hbm2, 1);
    a = NewEndDot({-100, -100, -150});
    k0 = NewEndDot({100, -100, -100});
    b = NewEndDot({-100, -100, -50});
    c = NewEndDot({-100, 100, -50});
    k2 = NewEndDot({100, 100, -100});
    d = NewEndDot({-100, 100, -150});
    line[0] = NewLineBetween(a, k0);
    line[1] = NewLineBetween(k0, b);
    line[2] = NewLineBetween(b, c);
    line[3] = NewLineBetween(c, k2);
    line[4] = NewLineBetween(k2, d);
    line[5] = NewLineBetween(d, a);
    const Surface s{NewSurfaceOver(
        {{{line[0], line[1]}}, {{line[2]}}, {{line[3], line[4]}}, {{line[5]}}}, kSurfaceRegular)};
    s.SetSel(1);
    s.SetDisp(2);
    // Both halves slope a quarter across the view, each facing the light as much.
    LightAt(-1);
    const Bitmap before = hbm2;
    DrawS(s.off, kSurfaceFull, &hbm2);
    const uint32_t layer = Rgb(148, 148, 253);
    const auto blend = [&](uint32_t was) {
        return Rgb((RedOf(layer) + 2 * RedOf(was)) / 3, (GreenOf(layer) + 2 * GreenOf(was)) / 3,
                   (BlueOf(layer) + 2 * BlueOf(was)) / 3);
    };
    // The line's pixels away from the fold, where the two layers lie apart.
    int32_t under = 0;
    for (const auto &[x, y] : Painted(before)) {
        if (x < PixelOf({-90, 0, -200}).x || x > PixelOf({90, 0, -200}).x)
            continue;
        ASSERT_EQ(static_cast<uint32_t>(dvoo[CellOfWindowPixel(x, y)]), behind);
        ASSERT_EQ(hbm2.GetPixel(x, y), blend(blend(before.GetPixel(x, y)))) << x << " " << y;
        ++under;
    }
    EXPECT_GT(under, 175);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(SurfaceRenderTest, DynamicSurfaceStaysBehindStaticObjectsInFront) {
    const Surface s{CentredSquare(-10)};
    s.SetDisp(2);
    LightAt(-1);
    const size_t opaque = CellOf({0, 0, -10}), glass = CellOf({10, 0, -10});
    svoo[opaque] = 1;
    svov[opaque] = -5;
    svto[glass] = 1;
    svtv[glass] = -5;
    svtoInUse = true;
    const PixelPoint po = PixelOf({0, 0, -10}), pg = PixelOf({10, 0, -10});
    hbm1.SetPixel(pg.x, pg.y, Rgb(0, 0, 0));
    DrawS(s.off, kSurfaceFull, &hbm2);
    EXPECT_EQ(hbm2.GetPixel(po.x, po.y), kWhite);
    EXPECT_EQ(static_cast<uint32_t>(dvoo[opaque]), s.off);
    // Behind static glass the surface is seen through the glass's picture.
    EXPECT_EQ(hbm2.GetPixel(pg.x, pg.y), Rgb(102, 102, 102));
}

TEST_F(SurfaceRenderTest, BodyCutAtTheDrawingPlaneMarksItsPixels) {
    for (const int8_t sel : {int8_t{0}, int8_t{1}}) {
        SCOPED_TRACE(int{sel});
        NewPicture();
        Handle first;
        first = CentredSquare(10);
        const Surface other{CentredSquare(-30, 20)};
        const Surface s{first};
        s.SetSel(sel);
        const uint32_t body = NewBody().off;
        Body{body}.SetInView(1);
        s.SetBody(body);
        other.SetBody(body);
        std::vector<int32_t> &oo = sel == 0 ? svoo : dvoo;
        std::vector<double> &ov = sel == 0 ? svov : dvov;
        const size_t sameBody = CellOf({0, 0, 10}), foreign = CellOf({30, 30, 10});
        const size_t empty = CellOf({-30, 20, 10});
        oo[sameBody] = static_cast<int32_t>(other.off);
        ov[sameBody] = -30;
        oo[foreign] = 1;
        ov[foreign] = -7;
        DrawS(s.off, kSurfaceFull, &hbm1);
        EXPECT_TRUE(Painted(hbm1).empty());
        EXPECT_EQ(static_cast<uint32_t>(oo[sameBody]), body);
        EXPECT_DOUBLE_EQ(ov[sameBody], 0.01);
        EXPECT_EQ(static_cast<uint32_t>(oo[foreign]), body);
        EXPECT_DOUBLE_EQ(ov[foreign], -7);
        EXPECT_EQ(static_cast<uint32_t>(oo[empty]), body);
        EXPECT_DOUBLE_EQ(ov[empty], 10.0);
        ASSERT_EQ(ban, 1);
        EXPECT_EQ(ba[0].body, static_cast<int32_t>(body));
        EXPECT_EQ(ba[0].leastT, -50);
        EXPECT_EQ(ba[0].greatestT, 50);
        EXPECT_EQ(ba[0].leastU, -50);
        EXPECT_EQ(ba[0].greatestU, 50);
        // The surface of the body behind the plane, drawn later, leaves the cut's mark.
        DrawS(other.off, kSurfaceFull, &hbm1);
        EXPECT_EQ(static_cast<uint32_t>(oo[sameBody]), body);
        EXPECT_DOUBLE_EQ(ov[sameBody], 0.01);
    }
}

TEST_F(SurfaceRenderTest, BodyBeyondTheHundredthBoxIsMarkedButNotBoxed) {
    const Surface s{CentredSquare(10)};
    s.SetSel(0);
    const uint32_t body = NewBody().off;
    Body{body}.SetInView(1);
    s.SetBody(body);
    ban = kMostBodyBoxes;
    DrawS(s.off, kSurfaceFull, &hbm1);
    EXPECT_EQ(ban, kMostBodyBoxes);
    EXPECT_EQ(static_cast<uint32_t>(svoo[CellOf({0, 0, 10})]), body);
}

TEST_F(SurfaceRenderTest, InViewFlagOfTheBodyOrTheSurfaceDecides) {
    const Surface s{CentredSquare(-10)};
    s.SetInView(0);
    DrawS(s.off, kSurfaceFull, &hbm1);
    DrawS(s.off, kSurfaceQuick, &hbm2);
    EXPECT_TRUE(Painted(hbm1).empty());
    EXPECT_TRUE(Painted(hbm2).empty());
    const uint32_t body = NewBody().off;
    s.SetBody(body);
    Body{body}.SetInView(1);
    DrawS(s.off, kSurfaceFull, &hbm1);
    EXPECT_FALSE(Painted(hbm1).empty());
    hbm1.Clear(kWhite);
    ClearRaster(svoo);
    s.SetInView(1);
    Body{body}.SetInView(0);
    DrawS(s.off, kSurfaceFull, &hbm1);
    EXPECT_TRUE(Painted(hbm1).empty());
}

// Each point of a three-sided surface's collapsed parameter line has a normal of no length;
// it takes the shade of the points walked before it instead of an undefined one.
TEST_F(SurfaceRenderTest, CollapsedParameterLineIsShadedLikeItsNeighbours) {
    Handle a, b, c, line[3];
    a = NewEndDot({-60, -50, -10});
    b = NewEndDot({60, -50, -10});
    c = NewEndDot({0, 50, -10});
    line[0] = NewLineBetween(a, b);
    line[1] = NewLineBetween(c, b);
    line[2] = NewLineBetween(c, a);
    const uint32_t s = Unselected(
        NewSurfaceOver({{{line[0]}}, {{line[1]}}, {{c}, false}, {{line[2]}}}, kSurfaceRegular));
    LightAt(-1);
    DrawS(s, kSurfaceFull, &hbm1);
    const auto painted = Painted(hbm1);
    ASSERT_GT(painted.size(), 5000u);
    for (const auto &[x, y] : painted)
        ASSERT_EQ(hbm1.GetPixel(x, y), Rgb(204, 204, 204)) << x << " " << y;
}

class NearestPointTest : public SurfaceRenderTest {
  protected:
    void SetUp() override {
        SurfaceRenderTest::SetUp();
        surface = CentredSquare(-10);
        pcsdt[10] = NewDot(kKindPlanePoint, 0, 0, 0).off;
        pcsdt[11] = NewDot(kKindPlanePoint, 7, 7, 7).off;
        pcsdt[12] = NewDot(kKindPlanePoint, 7, 7, 7).off;
    }
    void Target(Vec3 world) {
        const Vec3 v = WorldToView(world);
        const Dot t{pcsdt[10]};
        t.SetX(v.x);
        t.SetY(v.y);
        t.SetZ(v.z);
    }
    static Vec3 Result(int slot) {
        const Dot d{pcsdt[slot]};
        return {d.X(), d.Y(), d.Z()};
    }
    Handle surface;
};

TEST_F(NearestPointTest, ReportsTheDerivativesAtTheNearestWalkPoint) {
    Target({10, 20, -10});
    DrawS(surface, kSurfaceNearest, nullptr);
    EXPECT_TRUE(Near(Result(11), WorldToViewDirection({100, 0, 0}), 1e-6));
    EXPECT_TRUE(Near(Result(12), WorldToViewDirection({0, 100, 0}), 1e-6));
    EXPECT_TRUE(Painted(hbm1).empty());
    EXPECT_TRUE(Painted(hbm2).empty());
}

TEST_F(NearestPointTest, LeavesTheResultsWhenNoPointIsNearOrTheSurfaceIsOutOfView) {
    // 100 pixels' worth of millimetres is the reach.
    Target({0, 0, 101});
    DrawS(surface, kSurfaceNearest, nullptr);
    EXPECT_TRUE(Near(Result(11), {7, 7, 7}, 0));
    Target({0, 0, -10});
    Surface{surface}.SetInView(0);
    DrawS(surface, kSurfaceNearest, nullptr);
    EXPECT_TRUE(Near(Result(11), {7, 7, 7}, 0));
    EXPECT_TRUE(Near(Result(12), {7, 7, 7}, 0));
}

// The probe walks only where points can lie within its reach: on a square of 100 m seen at
// 0.2 mm per pixel the target in the middle of the view is found, as it is on a small one.
TEST_F(NearestPointTest, FindsTheNearestPointOnASurfaceFarLargerThanTheView) {
    mmpsd = 0.2;
    ComputeViewBounds();
    const Surface huge{CentredSquare(-10, 100000)};
    Target({3, 4, -10});
    const uint64_t before = surfacePointsEvaluated;
    DrawS(huge.off, kSurfaceNearest, nullptr);
    EXPECT_TRUE(Near(Result(11), WorldToViewDirection({100000, 0, 0}), 1e-3));
    EXPECT_TRUE(Near(Result(12), WorldToViewDirection({0, 100000, 0}), 1e-3));
    // The reach is 100 pixels: the points walked are those of some 200 by 200 pixels.
    EXPECT_LT(surfacePointsEvaluated - before, 400000u);
}

// Surfaces of every shape the margins allow, crumpled, folded, nearly flat or seen edge-on, in
// random views and scales: drawing them in every mode changes nothing in the design once their
// lines are measured (the probe's result dots aside), touches no pixel outside the drawing area
// and writes only finite depths and derivatives.
TEST_F(SurfaceRenderTest, AnySurfaceInAnyViewDrawsSafely) {
    uint32_t seed = 2024;
    const auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / 16777216.0;
    };
    const auto around = [&](double r) {
        return Vec3{(2 * next() - 1) * r, (2 * next() - 1) * r, (2 * next() - 1) * r - r};
    };
    const PixelRect area = DrawingAreaPixels();
    for (int trial = 0; trial < 40; ++trial) {
        SCOPED_TRACE(trial);
        NewPicture();
        // Some a few pixels across, the rest a few hundred.
        mmpsd = kScales[static_cast<size_t>(next() * 9) % 9];
        ComputeViewBounds();
        const double reach = (trial % 4 == 0 ? 2 : 100) * mmpsd;
        Handle a, b, c, d, line[4];
        a = NewEndDot(around(reach));
        b = NewEndDot(around(reach));
        c = NewEndDot(trial % 7 == 0 ? DotPoint(b) + Vec3{1e-7, 0, 0} : around(reach));
        d = NewEndDot(around(reach));
        line[0] = NewLineBetween(a, b);
        line[1] = NewLineBetween(c, b);
        line[2] = NewLineBetween(d, c);
        line[3] = NewLineBetween(a, d);
        for (int i = 0; i < 4; ++i)
            if (next() < 0.7)
                BendLine(line[i], around(reach), around(reach));
        const uint8_t type = next() < 0.5 ? kSurfaceRegular : kSurfaceConstantDeviated;
        const uint32_t s =
            trial % 3 == 0
                ? NewSurfaceOver({{{line[0]}}, {{line[1]}}, {{c}, false}, {{line[3]}}}, type)
                : NewSurfaceOver({{{line[0]}}, {{line[1]}}, {{line[2]}}, {{line[3]}}}, type);
        const Surface sf{s};
        sf.SetSel(static_cast<int8_t>(next() < 0.3 ? 1 : 0));
        sf.SetDisp(static_cast<int8_t>(next() < 0.5 ? 1 : 2));
        sf.SetColourType(static_cast<uint8_t>(1 + static_cast<int>(next() * 3) % 3));
        const Vec3 t = Unit(around(1) + Vec3{0, 0, 1});
        const Vec3 v = Unit(Cross(t, Unit(around(1) + Vec3{0.5, 0.5, 1})));
        SetViewFrame({t, Cross(v, t), v, around(reach)});
        pcsdt[10] = NewDot(kKindPlanePoint, 0, 0, -100).off;
        pcsdt[11] = NewDot(kKindPlanePoint, 0, 0, 0).off;
        pcsdt[12] = NewDot(kKindPlanePoint, 0, 0, 0).off;
        // The first drawing measures the lines; the probe writes its result dots.
        DrawS(s, kSurfaceFull, &hbm1);
        DrawS(s, kSurfaceNearest, nullptr);
        const std::vector<uint8_t> design(mem + pf, mem + pw);
        for (const uint8_t mode : {kSurfaceFull, kSurfaceQuick, kSurfaceNearest})
            for (Bitmap *layer : {&hbm1, &hbm2})
                DrawS(s, mode, mode == kSurfaceNearest ? nullptr : layer);
        ASSERT_EQ(std::vector<uint8_t>(mem + pf, mem + pw), design);
        ASSERT_EQ(CheckInvariants(), "");
        for (const Bitmap *layer : {&hbm1, &hbm2})
            for (const auto &[x, y] : Painted(*layer))
                ASSERT_TRUE(x >= area.left && x < area.right && y >= area.top && y < area.bottom)
                    << x << " " << y;
        for (size_t cell = 0; cell < svoo.size(); ++cell) {
            const bool finite =
                (static_cast<uint32_t>(svoo[cell]) != s || std::isfinite(svov[cell])) &&
                (static_cast<uint32_t>(dvoo[cell]) != s || std::isfinite(dvov[cell]));
            ASSERT_TRUE(finite) << cell;
        }
        for (const int slot : {11, 12}) {
            const Dot r{pcsdt[slot]};
            ASSERT_TRUE(std::isfinite(r.X()) && std::isfinite(r.Y()) && std::isfinite(r.Z()));
        }
    }
}

// A surface 100 m long with one side seen end-on (its ends differ only in depth), reaching far
// below the view: its rows shrink to nothing toward that side, and the walk of what is in view
// still ends after some points per pixel shown, with no holes.
TEST_F(SurfaceRenderTest, SurfaceWithASideSeenEndOnIsWalkedOnlyWhereItShows) {
    Handle a, b, c, d, line[4];
    a = NewEndDot({0, -100000, -10});
    b = NewEndDot({1, 0, -10});
    c = NewEndDot({21, 0, -10});
    d = NewEndDot({21, 0, -200});
    line[0] = NewLineBetween(a, b);
    line[1] = NewLineBetween(c, b);
    line[2] = NewLineBetween(d, c);
    line[3] = NewLineBetween(a, d);
    const uint32_t s = Unselected(
        NewSurfaceOver({{{line[0]}}, {{line[1]}}, {{line[2]}}, {{line[3]}}}, kSurfaceRegular));
    const uint64_t before = surfacePointsEvaluated;
    DrawS(s, kSurfaceFull, &hbm1);
    const auto painted = Painted(hbm1);
    EXPECT_GT(painted.size(), 4000u);
    EXPECT_LT(surfacePointsEvaluated - before, 20 * painted.size());
    EXPECT_EQ(Holes(hbm1), 0);
}

// A constant deviated square folded in depth, its sides bent 10 m and 100 m toward the viewer and
// away: seen from above it shows as a band across the view, the rest of it far off the drawing
// area and rows of it lying along each other. Its walk takes some points per pixel shown rather
// than running to the walk's budget over the parts that do not show.
TEST_F(SurfaceRenderTest, FoldedDeviatedSurfaceIsWalkedAsItShows) {
    for (const double away : {1e4, 1e5}) {
        SCOPED_TRACE(away);
        NewPicture();
        const uint32_t s = Unselected(FoldedDeviatedSquare({0, 0, away}));
        const uint64_t before = surfacePointsEvaluated;
        DrawS(s, kSurfaceFull, &hbm1);
        const auto painted = Painted(hbm1);
        EXPECT_GT(painted.size(), 5000u);
        EXPECT_LT(surfacePointsEvaluated - before, 400 * painted.size());
    }
}

// In perspective a square 100 m wide a kilometre behind the drawing plane shows some 100 pixels
// wide, and one of 10 km reaches far beyond the view; the walks follow the picture, with no holes
// and some points per pixel shown.
TEST_F(SurfaceRenderTest, SurfaceDeepBehindThePlaneInPerspectiveIsWalkedAsItShows) {
    prsp = 1;
    for (const double size : {1e5, 1e7}) {
        SCOPED_TRACE(size);
        NewPicture();
        const uint32_t s = CentredSquare(-1e6, size);
        const uint64_t before = surfacePointsEvaluated;
        DrawS(s, kSurfaceFull, &hbm1);
        const auto painted = Painted(hbm1);
        EXPECT_GT(painted.size(), 9000u);
        EXPECT_LT(surfacePointsEvaluated - before, 20 * painted.size());
        EXPECT_EQ(Holes(hbm1), 0);
    }
}

// Surfaces of random shape, from a few pixels to thousands of views across, bent or straight,
// parts of bodies or not, in random views in perspective, some reaching behind the eye: every
// mode draws within the drawing area, writes finite depths, leaves the design as it was and
// ends within the walk's budget. (A small drawing area keeps the budget small: surfaces that
// reach behind the eye or fold through the view many times still use all of it.)
TEST_F(SurfaceRenderTest, AnySurfaceInPerspectiveDrawsSafely) {
    SetDrawingArea({180, 75, 381, 226});
    uint32_t seed = 99;
    const auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / 16777216.0;
    };
    const auto around = [&](double r) {
        return Vec3{(2 * next() - 1) * r, (2 * next() - 1) * r, (2 * next() - 1) * r};
    };
    const PixelRect area = DrawingAreaPixels();
    const uint64_t budget = 32 * static_cast<uint64_t>(maxT - minT + 1) * (maxU - minU + 1);
    for (int trial = 0; trial < 16; ++trial) {
        SCOPED_TRACE(trial);
        NewPicture();
        prsp = 1;
        mmpsd = kScales[static_cast<size_t>(next() * 9) % 9];
        ComputeViewBounds();
        const double reach = (trial % 3 == 0 ? 5 : trial % 3 == 1 ? 500 : 50000) * mmpsd;
        Handle a, b, c, d, line[4];
        a = NewEndDot(around(reach));
        b = NewEndDot(around(reach));
        c = NewEndDot(around(reach));
        d = NewEndDot(around(reach));
        line[0] = NewLineBetween(a, b);
        line[1] = NewLineBetween(c, b);
        line[2] = NewLineBetween(d, c);
        line[3] = NewLineBetween(a, d);
        for (int i = 0; i < 4; ++i)
            if (next() < 0.5)
                BendLine(line[i], around(reach), around(reach));
        const uint8_t type = next() < 0.5 ? kSurfaceRegular : kSurfaceConstantDeviated;
        const uint32_t s =
            NewSurfaceOver({{{line[0]}}, {{line[1]}}, {{line[2]}}, {{line[3]}}}, type);
        const Surface sf{s};
        sf.SetSel(0);
        sf.SetDisp(1);
        if (trial % 2 == 0) {
            const uint32_t body = NewBody().off;
            AppendEntryToLast(body, s);
            Surface{s}.SetBody(body);
            Body{body}.SetInView(1);
        }
        const Vec3 t = Unit(around(1) + Vec3{0, 0, 1});
        const Vec3 v = Unit(Cross(t, Unit(around(1) + Vec3{0.5, 0.5, 1})));
        SetViewFrame({t, Cross(v, t), v, around(reach / 2)});
        pcsdt[10] = NewDot(kKindPlanePoint, 0, 0, -100).off;
        pcsdt[11] = NewDot(kKindPlanePoint, 0, 0, 0).off;
        pcsdt[12] = NewDot(kKindPlanePoint, 0, 0, 0).off;
        DrawS(s, kSurfaceFull, &hbm1);
        const std::vector<uint8_t> design(mem + pf, mem + pw);
        for (const uint8_t mode : {kSurfaceFull, kSurfaceNearest}) {
            const uint64_t before = surfacePointsEvaluated;
            DrawS(s, mode, mode == kSurfaceNearest ? nullptr : &hbm1);
            ASSERT_LE(surfacePointsEvaluated - before, budget);
        }
        for (const int slot : {11, 12})
            Dot{pcsdt[slot]}.SetX(0), Dot{pcsdt[slot]}.SetY(0), Dot{pcsdt[slot]}.SetZ(0);
        ASSERT_EQ(std::vector<uint8_t>(mem + pf, mem + pw), design);
        ASSERT_EQ(CheckInvariants(), "");
        for (const auto &[x, y] : Painted(hbm1))
            ASSERT_TRUE(x >= area.left && x < area.right && y >= area.top && y < area.bottom)
                << x << " " << y;
        for (size_t cell = 0; cell < svoo.size(); ++cell)
            ASSERT_TRUE(svoo[cell] == 0 || std::isfinite(svov[cell])) << cell;
    }
}

// A constant deviated square 5 m wide whose sides 1 and 3 bend some 100 m away in nearly opposite
// directions, seen in perspective from far off: the blend of their deviations turns over the
// middle of the square, where the boxes of the cells reach the deviations' length every way and
// never shrink, and nothing of the surface lands on the drawing area. The cells kept whole over
// the turn take a sixteenth of the walk's budget between them, not the whole budget.
TEST_F(SurfaceRenderTest, WalkOverATurnTheBoxesCannotFollowEndsWhereNothingShows) {
    prsp = 1;
    const double size = 5042;
    const Vec3 away{-27372, 38146, -94779}, tilt{-1132, -1723, 281};
    Square q({-size / 2, -size / 2, -10}, size);
    q.side[0] = NewLineBetween(q.a, q.b);
    q.side[1] = NewLineBetween(q.c, q.b);
    q.side[2] = NewLineBetween(q.d, q.c);
    q.side[3] = NewLineBetween(q.a, q.d);
    BendLine(q.side[1], Vec3{size / 2, -0.3 * size, -10} + away,
             Vec3{size / 2, 0.3 * size, -10} + away);
    BendLine(q.side[3], Vec3{-size / 2, -0.3 * size, -10} - away + tilt,
             Vec3{-size / 2, 0.3 * size, -10} - away + tilt);
    const uint32_t s = Unselected(NewSurfaceOver(
        {{{q.side[0]}}, {{q.side[1]}}, {{q.side[2]}}, {{q.side[3]}}}, kSurfaceConstantDeviated));
    const Vec3 t = Unit(Vec3{0.674683, 0.723206, 0.147568});
    const Vec3 w{0.689026, -0.545414, -0.477249};
    const Vec3 v = Unit(w - DotProduct(w, t) * t);
    SetViewFrame({t, Cross(v, t), v, {26769, 62229, 27733}});
    const uint64_t before = surfacePointsEvaluated;
    DrawS(s, kSurfaceFull, &hbm1);
    EXPECT_EQ(Painted(hbm1).size(), 0u);
    EXPECT_LE(surfacePointsEvaluated - before, WalkBudget() / kLooseWalkShare);
    EXPECT_GT(surfacePointsEvaluated - before, WalkBudget() / (2 * kLooseWalkShare));
}

// A surface a hundred metres wide seen at the finest scale would take some 250 million
// points; the walk stops after a bounded number and the window stays usable.
TEST_F(SurfaceRenderTest, WalkOfAHugeSurfaceIsBounded) {
    SetDrawingArea({180, 75, 280, 175});
    mmpsd = 0.2;
    ComputeViewBounds();
    const uint32_t s = CentredSquare(-10, 100000);
    const uint64_t before = surfacePointsEvaluated;
    DrawS(s, kSurfaceFull, &hbm1);
    const uint64_t area = static_cast<uint64_t>(maxT - minT + 1) * (maxU - minU + 1);
    EXPECT_LE(surfacePointsEvaluated - before, 32 * area);
}

} // namespace
} // namespace orvex::testing
