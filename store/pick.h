#pragma once
// What lies under a pixel of the drawing area: the records the rasters of the last frame name
// there, and where a click lands in the world by the depth of click chosen in the Coordinate
// Menu.

#include <cstdint>
#include <optional>

#include "state/elements.h"
#include "state/frame.h"
#include "state/raster.h"

namespace orvex {

// The record a raster identity names, or 0: an empty cell, or a cell of a frame drawn before
// the arena last changed that names a place where no record starts any more.
uint32_t RecordOfIdentity(int32_t identity);

// The nearest object under a cell: of the records the four object rasters hold there, read in
// the order `dvoo`, `dvto`, `svoo`, `svto`, the one of the greatest depth (on equal depth the
// earlier raster's); 0 when none holds one.
uint32_t NearestObjectAt(size_t cell);

struct ClickedPoint {
    Vec3 at;
    // kClickObjectPoint: the dot record that was caught, whose coordinates `at` holds; else 0.
    uint32_t dot = 0;
};

// The world point of a click at window pixel (px, py) in depth-of-click mode `mode`; for
// kClickKeyboard the point is `typed`, the confirmed coordinates in millimetres. A refused click
// beeps and gives nothing, and nothing changes.
std::optional<ClickedPoint> ClickToWorld(int32_t mode, int32_t px, int32_t py,
                                         const Vec3 &typed = {});

// The depth v at which the line of sight through (t, u) on the drawing plane meets the world
// plane z = 0. Nothing when the view looks almost along that plane (|zv| < 0.1), or when the
// plane lies in front of the drawing plane there (v > 0), where nothing can be drawn.
std::optional<double> XyPlaneDepth(double t, double u);

} // namespace orvex
