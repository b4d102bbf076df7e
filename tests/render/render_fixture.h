#pragma once
// Every render test starts from a new window: the arena of a new drawing, the Top view at
// 10 mm per pixel over a drawing area of the least raster size, both layers made at the first
// paint, no function active, nothing selected. Lines are made the way line entry makes them;
// surfaces do not exist yet, so tests that need an object in front of or behind a line install
// a stand-in surface renderer that fills a rectangle of the rasters.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "curves/linecurve.h"
#include "curves/sampling.h"
#include "platform/headless/headless.h"
#include "state/elements.h"
#include "state/modes.h"
#include "state/raster.h"
#include "state/redraw.h"
#include "store/arena.h"
#include "store/check.h"
#include "store/records.h"
#include "store/selection.h"
#include "view/frame.h"
#include "view/layers.h"

namespace orvex::testing {

// 1240 x 940 pixels with their edges, centre (799, 544), in a client of 1600 x 1050.
inline constexpr PixelRect kArea{180, 75, 1419, 1014};
inline constexpr int32_t kClientWidth = 1600;
inline constexpr int32_t kClientHeight = 1050;
inline constexpr PixelPoint kCentre{799, 544};

// A stand-in for surface rendering: a rectangle of window pixels at one depth, opaque or
// transparent, written into the rasters of the layer it is drawn into.
struct StandInSurface {
    uint32_t surface = 0;
    PixelRect pixels; // right and bottom outside
    double depth = 0;
    uint32_t colour = 0;
    bool transparent = false;
};

inline std::vector<StandInSurface> &StandIns() {
    static std::vector<StandInSurface> standIns;
    return standIns;
}

inline void DrawStandIn(uint32_t surface, uint8_t /*quality*/, Bitmap &target) {
    const bool dynamic = &target == &hbm2;
    for (const StandInSurface &s : StandIns()) {
        if (s.surface != surface)
            continue;
        if (s.transparent)
            svtoInUse = dvtoInUse = true;
        for (int32_t x = s.pixels.left; x < s.pixels.right; ++x) {
            for (int32_t y = s.pixels.top; y < s.pixels.bottom; ++y) {
                const size_t cell = CellOfWindowPixel(x, y);
                if (cell == kNoCell)
                    continue;
                std::vector<int32_t> &identity =
                    s.transparent ? (dynamic ? dvto : svto) : (dynamic ? dvoo : svoo);
                std::vector<double> &depth =
                    s.transparent ? (dynamic ? dvtv : svtv) : (dynamic ? dvov : svov);
                identity[cell] = static_cast<int32_t>(surface);
                depth[cell] = s.depth;
                uint32_t colour = s.colour;
                if (s.transparent)
                    colour = Average(colour, target.GetPixel(x, y));
                target.SetPixel(x, y, colour);
            }
        }
    }
}

class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetPlatform(&host);
        InitArena();
        InitLayers();
        InitSampleSeries();
        af = 0;
        odfm = 0;
        nso = 0;
        layerRenderers = {};
        StandIns().clear();
        SetDrawingArea(kArea);
        InitView();
        CreateLayers(kClientWidth, kClientHeight);
        // Pictures are checked without the grid and the axes unless a test is about them.
        grid = 0;
        axises = 0;
    }
    void TearDown() override {
        layerRenderers = kProgramRenderers;
        StandIns().clear();
        SetPlatform(nullptr);
    }

    // A surface record drawn by the stand-in renderer over `pixels`, in layer `disp`.
    uint32_t NewStandIn(PixelRect pixels, double depth, uint32_t colour, bool transparent,
                        int8_t disp = 1) {
        const Surface s = NewSurface();
        s.SetDisp(disp);
        s.SetSel(0);
        StandIns().push_back({s.off, pixels, depth, colour, transparent});
        layerRenderers.surface = &DrawStandIn;
        return s.off;
    }

    HeadlessPlatform host;
};

inline uint32_t NewEndDot(Vec3 p) { return NewDot(kKindEndPoint, p.x, p.y, p.z).off; }

// A new straight line from a to b as line entry makes it: two end dots, the line listed in
// both, its setting dots. Offsets stay valid until something is inserted before them.
inline uint32_t NewLine(Vec3 a, Vec3 b, int8_t disp = 1, int8_t sel = 0) {
    pd1 = NewEndDot(a);
    pd2 = NewEndDot(b);
    pl1 = NewLinecurve().off;
    Linecurve{pl1}.SetEndA(pd1);
    Linecurve{pl1}.SetEndB(pd2);
    AddListEntry(pd1, pl1);
    AddListEntry(pd2, pl1);
    CompleteLC(pl1, 1);
    Linecurve{pl1}.SetDisp(disp);
    Linecurve{pl1}.SetSel(sel);
    return pl1;
}

inline void SetLineColour(uint32_t line, uint32_t colour) {
    const Linecurve l{line};
    l.SetColourRed(static_cast<int32_t>(RedOf(colour)));
    l.SetColourGreen(static_cast<int32_t>(GreenOf(colour)));
    l.SetColourBlue(static_cast<int32_t>(BlueOf(colour)));
}

// Shapes a line as curve setting leaves it.
inline void ShapeLine(uint32_t line, Vec3 s1, Vec3 s2, int8_t mode) {
    const Linecurve l{line};
    SetDotPoint(l.SectionA(), s1);
    SetDotPoint(l.SectionB(), s2);
    CompleteLC(line, 2);
    l.SetMode(mode);
}

// The window pixel of a world point as curves take it: the floor of T and of U.
inline PixelPoint PixelOf(Vec3 p) {
    const ScreenPoint s = ProjectToScreen(WorldToView(p));
    return {voxd + static_cast<int32_t>(std::floor(s.T)),
            voyd - static_cast<int32_t>(std::floor(s.U))};
}

// Every pixel of the drawing area with the given colour.
inline std::vector<PixelPoint> PixelsOf(const Bitmap &b, uint32_t colour) {
    std::vector<PixelPoint> found;
    const PixelRect area = DrawingAreaPixels();
    for (int32_t x = area.left; x < area.right; ++x)
        for (int32_t y = area.top; y < area.bottom; ++y)
            if (b.GetPixel(x, y) == colour)
                found.push_back({x, y});
    return found;
}

inline int32_t CountOf(const Bitmap &b, uint32_t colour) {
    return static_cast<int32_t>(PixelsOf(b, colour).size());
}

inline size_t CellAt(PixelPoint p) { return CellOfWindowPixel(p.x, p.y); }

} // namespace orvex::testing
