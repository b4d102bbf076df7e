#include "view/layers.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "curves/sampling.h"
#include "platform/platform.h"
#include "state/elements.h"
#include "state/frame.h"
#include "state/modes.h"
#include "state/raster.h"
#include "state/redraw.h"
#include "store/arena.h"
#include "store/records.h"
#include "view/body_render.h"
#include "view/linedraw.h"
#include "view/marker.h"
#include "view/surface_render.h"
#include "view/textdraw.h"

namespace orvex {

Bitmap hbm1;
Bitmap hbm2;
BodyBox ba[kMostBodyBoxes];
int32_t ban = 0;

namespace {

void DrawSurfaceOfLayer(uint32_t surface, uint8_t quality, Bitmap &target) {
    DrawS(surface, quality, &target);
}

} // namespace

const LayerRenderers kProgramRenderers{&DrawSurfaceOfLayer, &DrawT, &DrawB};
LayerRenderers layerRenderers = kProgramRenderers;
bool (*pictureFilter)(uint32_t record) = nullptr;

namespace {

constexpr uint32_t kGridColour = 0x000000;
constexpr uint32_t kAxisXColour = 0xFF4444;
constexpr uint32_t kAxisYColour = 0x00BB00;
constexpr uint32_t kAxisZColour = 0x1111FF;
// The axes are cut to this parameter range on both sides of the world origin.
constexpr double kAxisReach = 10000;

// A dot of the grid or of an axis: no raster entry, only a pixel, and only inside the drawing
// area and on or behind the drawing plane.
void PlotGuidePoint(Bitmap &target, const Vec3 &p, uint32_t colour) {
    if (p.z > 0)
        return;
    const PixelPoint px = WindowPixel(ProjectToScreen(p), PixelRounding::Truncate);
    if (InsideDrawingArea(px.x, px.y))
        target.SetPixel(px.x, px.y, colour);
}

void GridPoint(Bitmap &target, int32_t x, int32_t y) {
    const Vec3 p = WorldToView({static_cast<double>(x), static_cast<double>(y), 0});
    if (p.x < mint || p.x > maxt || p.y < minu || p.y > maxu)
        return;
    PlotGuidePoint(target, p, kGridColour);
}

// A dot grid on the world xy plane: a fine one around the origin at fine scales, a coarse one
// beyond it at coarse scales, both in between.
void DrawGrid(Bitmap &target) {
    if (mmpsd < 50) {
        const int32_t spacing = mmpsd < 10 ? 10 : 20;
        for (int32_t x = -100; x < 101; x += spacing)
            for (int32_t y = -100; y < 101; y += spacing)
                if (x != 0 && y != 0)
                    GridPoint(target, x, y);
    }
    if (mmpsd > 2) {
        for (int32_t x = -1000; x < 1001; x += 200)
            for (int32_t y = -1000; y < 1001; y += 200)
                if (x <= -100 || x >= 100 || y <= -100 || y >= 100)
                    GridPoint(target, x, y);
    }
}

bool WithinT(double t) { return mint <= t && t <= maxt; }
bool WithinU(double u) { return minu <= u && u <= maxu; }

// The world axis along the unit vector whose view components are (et, eu, ev): from one edge of
// the visible extent to the other, cut at the drawing plane, solid on its positive half and
// dotted on its negative half.
void DrawAxis(Bitmap &target, double et, double eu, double ev, uint32_t colour) {
    const auto atT = [&](double t) { return (t - ts) / et; };
    const auto atU = [&](double u) { return (u - us) / eu; };
    double first = 0;
    bool found = false;
    bool topUsed = false;
    if (et != 0) {
        first = atT(mint + 1);
        found = WithinU(first * eu + us);
    }
    if (!found) {
        if (eu == 0)
            return;
        first = atU(minu + 1);
        if (!WithinT(first * et + ts)) {
            first = atU(maxu - 1);
            topUsed = true;
        }
    }
    double second = 0;
    found = false;
    if (et != 0) {
        second = atT(maxt - 1);
        found = WithinU(second * eu + us);
    }
    if (!found) {
        if (eu == 0)
            return;
        second = atU(topUsed ? minu + 1 : maxu - 1);
    }
    for (double *end : {&first, &second}) {
        if (ev != 0 && *end * ev + vs > 0)
            *end = -vs / ev;
        *end = std::clamp(*end, -kAxisReach, kAxisReach);
    }
    const double a = std::min(first, second);
    const double b = std::max(first, second);
    const double step = mmpsd / std::sqrt(et * et + eu * eu);
    if (!(step > 0))
        return;
    for (double p = a; p < b; p += p + 3 * step < 0 ? 3 * step : step)
        PlotGuidePoint(target, {p * et + ts, p * eu + us, p * ev + vs}, colour);
}

void DrawAxes(Bitmap &target) {
    DrawAxis(target, xt, xu, xv, kAxisXColour);
    DrawAxis(target, yt, yu, yv, kAxisYColour);
    DrawAxis(target, zt, zu, zv, kAxisZColour);
}

void FillDrawingArea(Bitmap &target) { target.FillRect(DrawingAreaPixels(), kBackground); }

void CopyStaticOntoDynamic() {
    if (hbm1.Width() == hbm2.Width() && hbm1.Height() == hbm2.Height())
        std::copy_n(hbm1.Data(), static_cast<size_t>(hbm1.Width()) * hbm1.Height(), hbm2.Data());
    else
        hbm2 = hbm1;
}

// Whether an object of display byte `disp` is drawn in redraw mode `mode`.
bool InLayerOfMode(int8_t disp, uint8_t mode) {
    switch (mode) {
    case 1:
        return disp == 1;
    case 2:
    case 3:
        return disp == 2;
    default:
        return disp == 1 || disp == 2;
    }
}

// The cross over the drawing area (its border excluded), the arrow elsewhere and while a
// dialog lies over the picture.
void SetCursorForPointer() {
    const PixelPoint p = platform().PointerPosition();
    const int32_t T = p.x - voxd;
    const int32_t U = voyd - p.y;
    const bool inside = T > minT && T < maxT && U > minU && U < maxU;
    platform().SetCursorShape(inside && odfm == 0 ? CursorShape::Cross : CursorShape::Arrow);
}

bool InPicture(uint32_t record) { return pictureFilter == nullptr || pictureFilter(record); }

// A line that is not selected shows as the edge of its surface's pixels; in a picture that
// leaves out all its surfaces it shows as itself.
bool DrawnAsLine(const Linecurve &line) {
    if (line.Count() == 0 || line.Sel() != 0)
        return true;
    if (pictureFilter == nullptr)
        return false;
    for (int32_t i = 0; i < line.Count(); ++i)
        if (pictureFilter(line.Surface(i)))
            return false;
    return true;
}

} // namespace

void InitLayers() {
    dv1 = dv2 = dv3 = dv4 = 0;
    blt = 0;
    grid = 1;
    axises = 1;
    ban = 0;
    std::fill(std::begin(ba), std::end(ba), BodyBox{});
    ForgetLineWalks();
}

void CreateLayers(int32_t clientWidth, int32_t clientHeight) {
    hbm1 = Bitmap(clientWidth, clientHeight);
    hbm2 = Bitmap(clientWidth, clientHeight);
    CreateRasters(maxT - minT + 1, maxU - minU + 1);
}

PixelRect DrawingAreaPixels() {
    return {voxd + minT, voyd - maxU, voxd + maxT + 1, voyd - minU + 1};
}

void DrawV(uint8_t mode) {
    if (mode < 1 || mode > 4)
        return;
    ban = 0;
    Bitmap &target = mode == 1 ? hbm1 : hbm2;
    const uint8_t quality = mode <= 2 ? 1 : 2;
    // The surfaces are evaluated on the workers while the layer is cleared and the walk below
    // draws.
    if (layerRenderers.surface == kProgramRenderers.surface) {
        std::vector<uint32_t> surfaces;
        WalkRecords([&](uint32_t off) {
            if (InPicture(off) && Record{off}.Tag() == kTagSurface &&
                InLayerOfMode(Surface{off}.Disp(), mode))
                surfaces.push_back(off);
        });
        BeginSurfaceFrame(std::move(surfaces), target, quality);
    }
    switch (mode) {
    case 1:
        ClearRaster(svoo);
        ClearRaster(svto);
        svtoInUse = false;
        FillDrawingArea(hbm1);
        break;
    case 2:
    case 3:
        ClearRaster(dvoo);
        ClearRaster(dvto);
        dvtoInUse = false;
        ClearRaster(dvp);
        CopyStaticOntoDynamic();
        break;
    default:
        ClearRaster(dvoo);
        ClearRaster(dvto);
        dvtoInUse = false;
        FillDrawingArea(hbm2);
        break;
    }
    if (mode == 1 || mode == 4) {
        if (grid == 1)
            DrawGrid(target);
        if (axises == 1)
            DrawAxes(target);
    }
    // Full-quality surfaces are slow: the user sees the picture grow, one surface at a time,
    // except while entering lines, where every pointer move redraws.
    const bool progressive = (mode == 1 || mode == 2) && af != kCmdLine && pictureFilter == nullptr;
    // The dots of quick surfaces may wait to be plotted until something else is drawn.
    WalkRecords([&](uint32_t off) {
        if (!InPicture(off))
            return;
        switch (Record{off}.Tag()) {
        case kTagDot:
            if (Dot{off}.Disp() > 0) {
                PlotWaitingSurfaces();
                DrawP(off, hbm2);
            }
            break;
        case kTagLinecurve: {
            const Linecurve line{off};
            if (InLayerOfMode(line.Disp(), mode) && DrawnAsLine(line)) {
                PlotWaitingSurfaces();
                DrawLC(off, target, 1);
            }
            break;
        }
        case kTagSurface:
            if (layerRenderers.surface != nullptr && InLayerOfMode(Surface{off}.Disp(), mode)) {
                if (progressive)
                    platform().SetCursorShape(CursorShape::Wait);
                layerRenderers.surface(off, quality, target);
                if (progressive)
                    platform().Present(target);
            }
            break;
        case kTagText:
            if (layerRenderers.text != nullptr) {
                PlotWaitingSurfaces();
                // The view drag draws everything into the dynamic layer.
                const bool dynamic = mode == 4 || off == ptt || Text{off}.Sel() >= 1;
                layerRenderers.text(off, dynamic ? hbm2 : hbm1);
            }
            break;
        default:
            break;
        }
    });
    EndSurfaceFrame();
    EndLineRedraw();
    if (ban > 0 && mode <= 2 && layerRenderers.bodies != nullptr) {
        svtoInUse = dvtoInUse = true;
        layerRenderers.bodies(mode);
    }
    if (mode <= 2 && pictureFilter == nullptr)
        SetCursorForPointer();
    if (mode >= 2)
        blt = 1;
}

void CarryOutRedraws() {
    const uint8_t *const requests[] = {&dv1, &dv2, &dv3, &dv4};
    for (uint8_t mode = 1; mode <= 4; ++mode)
        if (*requests[mode - 1] == 1)
            DrawV(mode);
    dv1 = dv2 = dv3 = dv4 = 0;
}

} // namespace orvex
