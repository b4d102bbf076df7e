#include <algorithm>
#include <cmath>
#include <vector>

#include "render_fixture.h"
#include "state/elements.h"
#include "state/modes.h"
#include "state/raster.h"
#include "state/redraw.h"
#include "store/pick.h"
#include "view/drag.h"

namespace orvex::testing {
namespace {

constexpr uint32_t kOwn = 0x1060C0;
constexpr uint32_t kMenu = 0x123456; // what lies around the drawing area in the layers
constexpr uint32_t kAxisX = 0xFF4444, kAxisY = 0x00BB00, kAxisZ = 0x1111FF;

using LayersTest = RenderTest;

void PaintMenus() {
    hbm1.Clear(kMenu);
    hbm2.Clear(kMenu);
}

// Nothing of a redraw reaches the pixels around the drawing area.
void ExpectMenusUntouched(const Bitmap &b) {
    const PixelRect area = DrawingAreaPixels();
    for (int32_t x = 0; x < b.Width(); ++x) {
        for (int32_t y = 0; y < b.Height(); ++y) {
            if (x < area.left || x >= area.right || y < area.top || y >= area.bottom) {
                ASSERT_EQ(b.GetPixel(x, y), kMenu) << x << "," << y;
            }
        }
    }
}

TEST_F(LayersTest, RastersCoverTheDrawingAreaOfTheFirstPaintAndNeverLessThanTheLeastSize) {
    struct Case {
        PixelRect area;
        int32_t clientWidth, clientHeight;
        int32_t columns, rows;
    };
    const Case cases[] = {
        {kArea, kClientWidth, kClientHeight, 1240, 940}, // edges included
        {{100, 50, 700, 500}, 800, 600, 1239, 939},      // a small window
        {{180, 75, 1840, 1030}, 1920, 1080, 1661, 956},  // today's screen
    };
    for (const Case &c : cases) {
        SetDrawingArea(c.area);
        CreateLayers(c.clientWidth, c.clientHeight);
        EXPECT_EQ(rasterColumns, c.columns);
        EXPECT_EQ(rasterRows, c.rows);
        EXPECT_EQ(svoo.size(), static_cast<size_t>(c.columns) * c.rows);
        EXPECT_EQ(dvp.size(), svoo.size());
        EXPECT_EQ(hbm1.Width(), c.clientWidth);
        EXPECT_EQ(hbm2.Height(), c.clientHeight);
        // Column-major with the real row count; the far corner of the area has a cell.
        EXPECT_EQ(CellIndex(1, 0), static_cast<size_t>(c.rows));
        EXPECT_NE(CellOfWindowPixel(c.area.right, c.area.bottom), kNoCell);
        EXPECT_EQ(CellOfWindowPixel(c.area.right + 1, c.area.bottom), kNoCell);
        EXPECT_EQ(CellIndex(c.columns, 0), kNoCell);
        EXPECT_EQ(CellIndex(0, c.rows), kNoCell);
        EXPECT_EQ(CellIndex(-1, 0), kNoCell);
    }
}

TEST_F(LayersTest, LargeWindowDrawsAndIsHitAtItsFarEdge) {
    // 1661 x 956 pixels: far beyond 1239 x 939.
    SetDrawingArea({180, 75, 1840, 1030});
    CreateLayers(1920, 1080);
    const int32_t farT = maxT - 10, farU = minU + 3;
    const double t = farT * mmpsd;
    const uint32_t line = NewLine({t, maxU * mmpsd, -30}, {t, minU * mmpsd, -30});
    SetLineColour(line, kOwn);
    const Dot corner = NewDot(kKindEndPoint, (maxT - 1) * mmpsd - 5, (minU + 1) * mmpsd + 5, 0);
    corner.SetDisp(2);
    DrawV(1);
    DrawV(2);
    const int32_t x = voxd + farT, y = voyd - farU;
    EXPECT_EQ(hbm2.GetPixel(x, y), kOwn);
    const auto onLine = ClickToWorld(kClickOnObject, x, y);
    ASSERT_TRUE(onLine);
    EXPECT_NEAR(onLine->at.z, -30, 1e-9);
    EXPECT_NEAR(onLine->at.x, t, 1e-9);
    // The dot's marker sits in the bottom-right corner, in cells a raster of the least size
    // would not have; a click on it catches the dot.
    const PixelPoint c = RasterCell(ProjectToScreen(WorldToView({corner.X(), corner.Y(), 0})),
                                    PixelRounding::Truncate);
    ASSERT_GT(c.x, 1239);
    ASSERT_GT(c.y, 939);
    const auto caught = ClickToWorld(kClickObjectPoint, voxd + c.x - voxm, voyd + c.y - voym);
    ASSERT_TRUE(caught);
    EXPECT_EQ(caught->dot, corner.off);
    EXPECT_EQ(host.BeepCount(), 0);
}

TEST_F(LayersTest, DrawingAreaGrownBeyondTheRastersDrawsOnlyWhereCellsExist) {
    // After a resize the area is wider and higher than the rasters of the first paint: the
    // layers keep their size too, and nothing is drawn or recorded without a cell.
    SetDrawingArea({0, 0, 1580, 1040});
    ASSERT_GT(maxT - minT + 1, rasterColumns);
    ASSERT_GT(maxU - minU + 1, rasterRows);
    const uint32_t across = NewLine({minT * mmpsd, 0, 0}, {maxT * mmpsd, 0, 0}, 2, 1);
    const uint32_t down = NewLine({0, maxU * mmpsd, 0}, {0, minU * mmpsd, 0}, 2, 1);
    DrawV(1);
    DrawV(2);
    const std::vector<PixelPoint> blue = PixelsOf(hbm2, 0xFF0000);
    ASSERT_FALSE(blue.empty());
    for (const PixelPoint p : blue) {
        const size_t cell = CellOfWindowPixel(p.x, p.y);
        ASSERT_NE(cell, kNoCell) << p.x << "," << p.y;
        EXPECT_TRUE(dvoo[cell] == static_cast<int32_t>(across) ||
                    dvoo[cell] == static_cast<int32_t>(down));
    }
    EXPECT_EQ(hbm2.GetPixel(rasterColumns - 1, voyd), 0xFF0000u);
    EXPECT_NE(hbm2.GetPixel(rasterColumns, voyd), 0xFF0000u);
}

TEST_F(LayersTest, StaticRedrawFillsExactlyTheDrawingAreaWithItsEdges) {
    PaintMenus();
    DrawV(1);
    const PixelRect area = DrawingAreaPixels();
    EXPECT_EQ(area, (PixelRect{180, 75, 1420, 1015}));
    EXPECT_EQ(CountOf(hbm1, kBackground), 1240 * 940);
    ExpectMenusUntouched(hbm1);
    // The dynamic layer is left alone by mode 1, and mode 1 asks for no copy.
    EXPECT_EQ(hbm2.GetPixel(800, 500), kMenu);
    EXPECT_EQ(blt, 0);
}

TEST_F(LayersTest, EachModeDrawsItsLayerIntoItsBitmap) {
    const uint32_t fixed = NewLine({-300, 0, 0}, {300, 0, 0}, 1);
    const uint32_t edited = NewLine({-300, 100, 0}, {300, 100, 0}, 2);
    SetLineColour(fixed, 0x00AA00);
    SetLineColour(edited, kOwn);
    const PixelPoint pf{780, kCentre.y}, pe{780, kCentre.y - 10};
    DrawV(1);
    EXPECT_EQ(hbm1.GetPixel(pf.x, pf.y), 0x00AA00u);
    EXPECT_EQ(hbm1.GetPixel(pe.x, pe.y), kBackground);
    for (const uint8_t mode : {uint8_t{2}, uint8_t{3}}) {
        SCOPED_TRACE(static_cast<int>(mode));
        hbm2.Clear(kMenu);
        blt = 0;
        DrawV(mode);
        // The static layer copied, the dynamic objects on top.
        EXPECT_EQ(hbm2.GetPixel(pf.x, pf.y), 0x00AA00u);
        EXPECT_EQ(hbm2.GetPixel(pe.x, pe.y), kOwn);
        EXPECT_EQ(hbm2.GetPixel(5, 5), hbm1.GetPixel(5, 5));
        EXPECT_EQ(dvoo[CellAt(pe)], static_cast<int32_t>(edited));
        EXPECT_EQ(dvoo[CellAt(pf)], 0);
        EXPECT_EQ(blt, 1);
    }
    // The view drag draws both layers' lines into the dynamic layer, over a fresh background.
    hbm1.Clear(kMenu);
    hbm2.Clear(kMenu);
    DrawV(4);
    EXPECT_EQ(hbm2.GetPixel(pf.x, pf.y), 0x00AA00u);
    EXPECT_EQ(hbm2.GetPixel(pe.x, pe.y), kOwn);
    EXPECT_EQ(hbm2.GetPixel(pf.x, pf.y + 20), kBackground);
    EXPECT_EQ(dvoo[CellAt(pf)], static_cast<int32_t>(fixed));
    EXPECT_EQ(hbm1.GetPixel(pf.x, pf.y), kMenu);
    ExpectMenusUntouched(hbm2);
}

TEST_F(LayersTest, RedrawsClearTheirRastersOnly) {
    const size_t cell = CellAt({10 + kArea.left, 10 + kArea.top});
    const auto fill = [&] {
        svoo[cell] = svto[cell] = dvoo[cell] = dvto[cell] = 77;
        dvp[cell] = 3;
    };
    fill();
    DrawV(1);
    EXPECT_EQ(svoo[cell], 0);
    EXPECT_EQ(svto[cell], 0);
    EXPECT_EQ(dvoo[cell], 77);
    fill();
    DrawV(2);
    EXPECT_EQ(svoo[cell], 77);
    EXPECT_EQ(dvoo[cell], 0);
    EXPECT_EQ(dvto[cell], 0);
    EXPECT_EQ(dvp[cell], 0);
    fill();
    DrawV(4);
    EXPECT_EQ(svoo[cell], 77);
    EXPECT_EQ(dvoo[cell], 0);
    EXPECT_EQ(dvto[cell], 0);
    EXPECT_EQ(dvp[cell], 3);
    // A view drag starts by forgetting the static objects.
    fill();
    StartViewDrag();
    EXPECT_EQ(svoo[cell], 0);
    EXPECT_EQ(svto[cell], 0);
    EXPECT_EQ(dvoo[cell], 77);
}

TEST_F(LayersTest, GridShowsItsFineAndCoarseDotsByScale) {
    // The fine grid: 10 mm apart below 10 mm per pixel, else 20 mm apart, 400 or 100 dots;
    // the coarse one: 200 mm apart, 120 dots beyond it.
    struct Case {
        double scale;
        int32_t dots;
        bool fine10, fine20, coarse;
    };
    const Case cases[] = {{2, 400, true, true, false},   {5, 520, true, true, true},
                          {10, 220, false, true, true},  {20, 220, false, true, true},
                          {50, 120, false, false, true}, {100, 120, false, false, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.scale);
        mmpsd = c.scale;
        ComputeViewBounds();
        grid = 1;
        DrawV(1);
        EXPECT_EQ(CountOf(hbm1, 0), c.dots);
        const auto black = [](double x, double y) {
            const PixelPoint p =
                WindowPixel(ProjectToScreen(WorldToView({x, y, 0})), PixelRounding::Truncate);
            return hbm1.GetPixel(p.x, p.y) == 0;
        };
        // At 20 mm per pixel the 20 mm grid fills its square: no gap to look into.
        if (c.scale != 20) {
            EXPECT_EQ(black(30, -70), c.fine10);
        }
        EXPECT_EQ(black(-40, 80), c.fine20);
        EXPECT_EQ(black(600, -400), c.coarse);
        EXPECT_EQ(black(0, 200), c.coarse);
        // Nothing on the two axes of the fine grid, whose place the axes take.
        if (c.scale <= 5) {
            EXPECT_FALSE(black(0, 60));
            EXPECT_FALSE(black(-60, 0));
        }
        grid = 0;
        DrawV(1);
        EXPECT_EQ(CountOf(hbm1, 0), 0);
    }
}

TEST_F(LayersTest, GridBehindTheDrawingPlaneOnlyAndInsideTheVisibleExtent) {
    grid = 1;
    PaintMenus();
    // The drawing plane below z = 0: the whole grid lies in front of it.
    zs = -5;
    ComputeViewOrigin();
    DrawV(1);
    EXPECT_EQ(CountOf(hbm1, 0), 0);
    // The fine grid half beyond the left edge of the area: only its right half is drawn.
    zs = 0;
    mmpsd = 2;
    ComputeViewBounds();
    xs = -mint;
    ComputeViewOrigin();
    DrawV(1);
    EXPECT_EQ(CountOf(hbm1, 0), 10 * 20);
    ExpectMenusUntouched(hbm1);
}

TEST_F(LayersTest, TopViewShowsTheXAxisSolidToTheRightAndDottedToTheLeft) {
    axises = 1;
    DrawV(1);
    const int32_t row = kCentre.y;
    for (int32_t x = kCentre.x + 1; x <= DrawingAreaPixels().right - 2; ++x)
        ASSERT_EQ(hbm1.GetPixel(x, row), kAxisX) << x;
    // Left of the origin: one pixel in three.
    int32_t set = 0;
    for (int32_t x = kCentre.x - 300; x < kCentre.x - 3; ++x) {
        if (hbm1.GetPixel(x, row) == kAxisX) {
            ++set;
            EXPECT_NE(hbm1.GetPixel(x + 1, row), kAxisX) << x;
            EXPECT_NE(hbm1.GetPixel(x + 2, row), kAxisX) << x;
        }
    }
    EXPECT_GE(set, 98);
    EXPECT_LE(set, 100);
    // The y axis runs up the centre column, solid above and dotted below; the z axis looks
    // straight at the viewer and is not drawn.
    for (int32_t y = DrawingAreaPixels().top + 2; y < row; ++y)
        ASSERT_EQ(hbm1.GetPixel(kCentre.x, y), kAxisY) << y;
    EXPECT_NEAR(CountOf(hbm1, kAxisY), (row - 75) + (1014 - row) / 3, 4);
    EXPECT_EQ(CountOf(hbm1, kAxisZ), 0);
    // In the Front view the z axis goes up the centre and x to the right.
    SetViewPreset(kViewFront);
    DrawV(1);
    EXPECT_EQ(hbm1.GetPixel(kCentre.x, kCentre.y - 100), kAxisZ);
    EXPECT_EQ(hbm1.GetPixel(kCentre.x + 100, kCentre.y), kAxisX);
    EXPECT_EQ(CountOf(hbm1, kAxisY), 0);
}

TEST_F(LayersTest, AxesStayInsideTheDrawingAreaAndBehindTheDrawingPlane) {
    axises = 1;
    PaintMenus();
    // Panned far to the right: the y axis lies left of the drawing area, over the menus.
    xs = 7000;
    ComputeViewOrigin();
    DrawV(1);
    ExpectMenusUntouched(hbm1);
    EXPECT_EQ(CountOf(hbm1, kAxisY), 0);
    EXPECT_GT(CountOf(hbm1, kAxisX), 0);
    // The drawing plane moved below the xy plane: x and y lie in front of it.
    xs = 0;
    zs = -100;
    ComputeViewOrigin();
    DrawV(1);
    EXPECT_EQ(CountOf(hbm1, kAxisX), 0);
    EXPECT_EQ(CountOf(hbm1, kAxisY), 0);
    // Turned so that the z axis crosses the plane: it is drawn only up to the crossing.
    zs = 0;
    ComputeViewOrigin();
    DragView(kCmdTurnHorizontal, {799, 544}, {799, 604});
    DrawV(1);
    // The z axis now leans toward the viewer above the origin: only its lower half lies
    // behind the plane, and it shows above the centre.
    const std::vector<PixelPoint> z = PixelsOf(hbm1, kAxisZ);
    ASSERT_FALSE(z.empty());
    for (const PixelPoint p : z) {
        EXPECT_EQ(p.x, kCentre.x);
        EXPECT_LE(p.y, kCentre.y);
    }
    ExpectMenusUntouched(hbm1);
}

// The stand-in records the order and the arguments of its calls.
struct SurfaceCall {
    uint32_t surface;
    uint8_t quality;
    const Bitmap *target;
    CursorShape cursor;
    int32_t presentsBefore;
};
std::vector<SurfaceCall> surfaceCalls;
HeadlessPlatform *watched = nullptr;
std::vector<uint8_t> bodyCalls;
std::vector<std::pair<uint32_t, const Bitmap *>> textCalls;

void RecordSurface(uint32_t surface, uint8_t quality, Bitmap &target) {
    surfaceCalls.push_back({surface, quality, &target, watched->cursor, watched->presentCount});
    ban = 1; // as a surface of a cut body would
}
void RecordBodies(uint8_t mode) { bodyCalls.push_back(mode); }
void RecordText(uint32_t text, Bitmap &target) { textCalls.push_back({text, &target}); }

class LayerWalkTest : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        surfaceCalls.clear();
        bodyCalls.clear();
        textCalls.clear();
        watched = &host;
        layerRenderers = {&RecordSurface, &RecordText, &RecordBodies};
        staticSurface = NewSurface().off;
        Surface{staticSurface}.SetDisp(1);
        dynamicSurface = NewSurface().off;
        hiddenSurface = NewSurface().off;
        Surface{hiddenSurface}.SetDisp(0);
        staticText = NewText().off;
        Text{staticText}.SetSel(0);
        selectedText = NewText().off;
    }
    void TearDown() override {
        watched = nullptr;
        RenderTest::TearDown();
    }
    uint32_t staticSurface = 0, dynamicSurface = 0, hiddenSurface = 0;
    uint32_t staticText = 0, selectedText = 0;
};

TEST_F(LayerWalkTest, SurfacesAreDrawnByLayerAndQualityOfTheMode) {
    struct Case {
        uint8_t mode;
        std::vector<uint32_t> surfaces;
        uint8_t quality;
        const Bitmap *target;
    };
    const Case cases[] = {
        {1, {staticSurface}, 1, &hbm1},
        {2, {dynamicSurface}, 1, &hbm2},
        {3, {dynamicSurface}, 2, &hbm2},
        {4, {staticSurface, dynamicSurface}, 2, &hbm2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        surfaceCalls.clear();
        bodyCalls.clear();
        DrawV(c.mode);
        ASSERT_EQ(surfaceCalls.size(), c.surfaces.size());
        for (size_t i = 0; i < c.surfaces.size(); ++i) {
            EXPECT_EQ(surfaceCalls[i].surface, c.surfaces[i]);
            EXPECT_EQ(surfaceCalls[i].quality, c.quality);
            EXPECT_EQ(surfaceCalls[i].target, c.target);
        }
        // Bodies after the walk, when surfaces recorded boxes, in modes 1 and 2 only.
        EXPECT_EQ(bodyCalls, c.mode <= 2 ? std::vector<uint8_t>{c.mode} : std::vector<uint8_t>{});
    }
}

TEST_F(LayerWalkTest, FullQualitySurfacesShowTheWaitCursorAndThePictureGrowing) {
    host.pointer = {kCentre.x, kCentre.y};
    const Surface second = NewSurface(); // a second surface of the dynamic layer
    ASSERT_NE(second.off, 0u);
    for (const uint8_t mode : {uint8_t{1}, uint8_t{2}}) {
        SCOPED_TRACE(static_cast<int>(mode));
        surfaceCalls.clear();
        host.cursor = CursorShape::Arrow;
        hbm2.Clear(0x123456);
        const int32_t presents = host.presentCount;
        DrawV(mode);
        ASSERT_FALSE(surfaceCalls.empty());
        // The layer being drawn is the one shown.
        EXPECT_EQ(host.lastPicture.GetPixel(kCentre.x, kCentre.y), kBackground);
        for (size_t i = 0; i < surfaceCalls.size(); ++i) {
            EXPECT_EQ(surfaceCalls[i].cursor, CursorShape::Wait);
            EXPECT_EQ(surfaceCalls[i].presentsBefore, presents + static_cast<int32_t>(i));
        }
        EXPECT_EQ(host.presentCount, presents + static_cast<int32_t>(surfaceCalls.size()));
        EXPECT_EQ(host.cursor, CursorShape::Cross);
    }
    // Quick surfaces, and any surface while lines are entered, are drawn without either.
    for (const auto &[function, mode] :
         {std::pair{0, 3}, std::pair{0, 4}, std::pair{137, 1}, std::pair{137, 2}}) {
        SCOPED_TRACE(mode);
        af = function;
        surfaceCalls.clear();
        host.cursor = CursorShape::Arrow;
        const int32_t presents = host.presentCount;
        DrawV(static_cast<uint8_t>(mode));
        ASSERT_FALSE(surfaceCalls.empty());
        EXPECT_EQ(surfaceCalls[0].cursor, CursorShape::Arrow);
        EXPECT_EQ(host.presentCount, presents);
    }
}

TEST_F(LayerWalkTest, AfterAFullRedrawTheCursorFollowsThePointer) {
    struct Case {
        PixelPoint pointer;
        int32_t dialog;
        CursorShape expected;
    };
    const Case cases[] = {
        {{kCentre.x, kCentre.y}, 0, CursorShape::Cross},
        {{kArea.left, kCentre.y}, 0, CursorShape::Arrow}, // on the border
        {{kArea.left + 1, kArea.bottom - 1}, 0, CursorShape::Cross},
        {{20, 20}, 0, CursorShape::Arrow},
        {{kCentre.x, kCentre.y}, 385, CursorShape::Arrow}, // a dialog lies over the picture
    };
    for (const Case &c : cases) {
        host.pointer = c.pointer;
        odfm = c.dialog;
        for (const uint8_t mode : {uint8_t{1}, uint8_t{2}}) {
            host.cursor = CursorShape::Wait;
            DrawV(mode);
            EXPECT_EQ(host.cursor, c.expected) << c.pointer.x << "," << c.pointer.y;
        }
        host.cursor = CursorShape::Wait;
        DrawV(3);
        EXPECT_EQ(host.cursor, CursorShape::Wait);
    }
}

TEST_F(LayerWalkTest, WritingsGoToTheLayerOfTheirSelection) {
    DrawV(1);
    ASSERT_EQ(textCalls.size(), 2u);
    EXPECT_EQ(textCalls[0], (std::pair<uint32_t, const Bitmap *>{staticText, &hbm1}));
    EXPECT_EQ(textCalls[1], (std::pair<uint32_t, const Bitmap *>{selectedText, &hbm2}));
    // The writing being edited is dynamic whatever its selection.
    Text{selectedText}.SetSel(0);
    ptt = selectedText;
    textCalls.clear();
    DrawV(2);
    ASSERT_EQ(textCalls.size(), 2u);
    EXPECT_EQ(textCalls[0].second, &hbm1);
    EXPECT_EQ(textCalls[1].second, &hbm2);
    // A view drag draws everything into the dynamic layer.
    textCalls.clear();
    DrawV(4);
    ASSERT_EQ(textCalls.size(), 2u);
    EXPECT_EQ(textCalls[0].second, &hbm2);
    EXPECT_EQ(textCalls[1].second, &hbm2);
}

TEST_F(LayersTest, UnselectedMarginLineIsLeftToItsSurface) {
    const uint32_t margin = NewLine({-300, 0, 0}, {300, 0, 0}, 1);
    SetLineColour(margin, kOwn);
    const uint32_t surface = NewSurface().off;
    AddListEntry(surface, margin);
    AddListEntry(margin, surface);
    DrawV(1);
    EXPECT_EQ(CountOf(hbm1, kOwn), 0);
    Linecurve{margin}.SetSel(-1);
    DrawV(1);
    EXPECT_GT(CountOf(hbm1, 0x000000), 50);
}

TEST_F(LayersTest, EndOfEventCarriesOutTheRequestsInModeOrder) {
    const uint32_t fixed = NewLine({-300, 0, 0}, {300, 0, 0}, 1);
    SetLineColour(fixed, kOwn);
    // Mode 2 is asked for before mode 1, yet the dynamic layer is a copy of the new static one.
    dv2 = 1;
    dv1 = 1;
    CarryOutRedraws();
    EXPECT_EQ(hbm2.GetPixel(780, kCentre.y), kOwn);
    EXPECT_EQ(dv1 + dv2 + dv3 + dv4, 0);
    EXPECT_EQ(blt, 1);
    // Without a request nothing is drawn.
    hbm1.Clear(kMenu);
    blt = 0;
    CarryOutRedraws();
    EXPECT_EQ(hbm1.GetPixel(780, kCentre.y), kMenu);
    EXPECT_EQ(blt, 0);
}

TEST_F(LayersTest, NewWindowShowsGridAndAxesAndRequestsNothing) {
    dv1 = dv3 = blt = 1;
    grid = axises = 0;
    ban = 5;
    InitLayers();
    EXPECT_EQ(grid, 1);
    EXPECT_EQ(axises, 1);
    EXPECT_EQ(dv1 + dv2 + dv3 + dv4 + blt, 0);
    EXPECT_EQ(ban, 0);
}

} // namespace
} // namespace orvex::testing
