/*
 * Sets the shared view state: the frame, the scale and the drawing-area geometry. Scale and area
 * changes store their values, recompute the view bounds and then call FIV; a preset replaces the
 * frame and its label but keeps the scale. InitView goes through the same preset path.
 */
#include "view/frame.h"

#include <cmath>
#include <iterator>

#include "store/inview.h"
#include "view/surface_region.h"

namespace orvex {

namespace {

struct PresetFrame {
    int32_t preset;
    double t[3], u[3], v[3], origin[3];
};

// Each row is a right-handed frame of unit axes, t x u = v, the same rule the view drag keeps.
constexpr PresetFrame kPresets[] = {
    {kViewTop, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}},
    {kViewBottom, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 0}},
    {kViewFront, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {0, 0, 0}},
    {kViewBack, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 0, 0}},
    {kViewRight, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, 0}},
    {kViewLeft, {0, -1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, 0}},
    // The two oblique presets keep the Front orientation and only move the origin.
    {kViewMinusMinusPlus, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {-100, -100, 100}},
    {kViewPlusMinusPlus, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {100, -100, 100}},
};

void SetScale(double scale) {
    mmpsd = scale;
    ComputeViewBounds();
    FIV();
}

} // namespace

void InitView() {
    SetSurfaceReach(&SurfaceMayShow);
    prsp = 0;
    // The light has unit length: 0.09 + 0.09 + 0.82 = 1.
    Ax = 0.3;
    Ay = -0.3;
    Az = -std::sqrt(0.82);
    mmpsd = 10;
    ComputeViewBounds();
    SetViewPreset(kViewTop);
}

// The centre is kept twice, relative to the area and to the window. An area from x = 100 to 901
// gives voxm = 400, voxd = 500, minT = -400 and maxT = 401, the odd pixel falling on the right.
void SetDrawingArea(const PixelRect &area) {
    voxm = (area.right - area.left) / 2;
    voym = (area.bottom - area.top) / 2;
    voxd = voxm + area.left;
    voyd = voym + area.top;
    minT = area.left - voxd;
    maxT = area.right - voxd;
    minU = voyd - area.bottom;
    maxU = voyd - area.top;
    ComputeViewBounds();
    FIV();
}

// Takes the first entry above the current scale, which is one step only while kScales ascends.
// Comparing values rather than an index also lets a scale between two entries step to its
// neighbour.
void ScaleCoarser() {
    for (const double scale : kScales) {
        if (scale > mmpsd) {
            SetScale(scale);
            return;
        }
    }
}

void ScaleFiner() {
    for (auto it = std::rbegin(kScales); it != std::rend(kScales); ++it) {
        if (*it < mmpsd) {
            SetScale(*it);
            return;
        }
    }
}

bool SetViewPreset(int32_t preset) {
    for (const PresetFrame &f : kPresets) {
        if (f.preset != preset)
            continue;
        SetViewFrame({{f.t[0], f.t[1], f.t[2]},
                      {f.u[0], f.u[1], f.u[2]},
                      {f.v[0], f.v[1], f.v[2]},
                      {f.origin[0], f.origin[1], f.origin[2]}});
        cv = preset;
        FIV();
        return true;
    }
    return false;
}

} // namespace orvex
