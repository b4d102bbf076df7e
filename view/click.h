#pragma once
// Where a click in the drawing area lands in the world, by the depth of click chosen in the
// Coordinate Menu.

#include <cstdint>
#include <optional>

#include "view/frame.h"

namespace orvex {

// The depth-of-click modes, by their command codes.
enum DepthOfClick : int32_t {
    kClickDrawingPlane = 270,
    kClickXyPlane = 271,
    kClickOnObject = 272,    // at the depth of the nearest object under the pointer
    kClickObjectPoint = 273, // onto the dot under the pointer
    kClickKeyboard = 274,
};

struct ClickedPoint {
    WorldPoint at;
    // kClickObjectPoint: the dot record that was caught, whose coordinates `at` holds; else 0.
    uint32_t dot = 0;
};

// The world point of a click at window pixel (px, py) in depth-of-click mode `mode`; for
// kClickKeyboard the point is `typed`, the confirmed coordinates in millimetres. A refused click
// beeps and gives nothing, and nothing changes.
std::optional<ClickedPoint> ClickToWorld(int32_t mode, int32_t px, int32_t py,
                                         const WorldPoint &typed = {});

// The depth v at which the line of sight through (t, u) on the drawing plane meets the world
// plane z = 0. Nothing when the view looks almost along that plane (|zv| < 0.1), or when the
// plane lies in front of the drawing plane there (v > 0), where nothing can be drawn.
std::optional<double> XyPlaneDepth(double t, double u);

} // namespace orvex
