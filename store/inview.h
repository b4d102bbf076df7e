#pragma once
// The in-view flags of linecurves, surfaces and bodies: whether an object may show in the
// current view at all, so that drawing can skip what lies wholly outside it.

#include <cstdint>

namespace orvex {

// Whether a surface whose margin lines all lie out of view can still show: one larger than the
// view, seen from between its margins. The layer that knows the shape of surfaces gives it;
// until it does, the margin lines alone decide.
using SurfaceReach = bool (*)(uint32_t surface);
void SetSurfaceReach(SurfaceReach reach);

// Recomputes every in-view flag from the current frame, scale and drawing area. Run before a
// full redraw whenever the view or the geometry has changed since the flags were computed;
// the view's own changes (presets, scale, drawing area, the end of a drag) run it themselves.
void FIV();

} // namespace orvex
