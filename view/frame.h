#pragma once
// Changing the view: a new drawing's view, the drawing area, the scale steps and the preset
// views. Each change ends by recomputing the in-view flags. The frame itself and the
// conversions between world, view and screen are in state/frame.h.

#include <cstdint>

#include "platform/bitmap.h"
#include "state/frame.h"

namespace orvex {

// The view of a new drawing: the Top view at 10 mm per pixel, parallel projection, the
// standard light. The drawing-area geometry belongs to the layout and is kept.
void InitView();

// Lays the view over the drawing-area rectangle (window pixels, right and bottom just outside
// as for every PixelRect) and recomputes the in-view flags.
void SetDrawingArea(const PixelRect &area);

// One step up (coarser) or down (finer) the scale list; nothing changes at its ends.
void ScaleCoarser();
void ScaleFiner();

// Shows a view kept earlier (a design's saved view): its frame, scale and projection; the
// preset label names the preset the frame is, or reads Random.
void ShowKeptView(const ViewFrame &frame, double scale, uint8_t perspective);

// Writes the whole frame of a preset (kViewTop ... kViewPlusMinusPlus) and shows it in the
// label; false, and nothing changes, for any other value.
bool SetViewPreset(int32_t preset);

} // namespace orvex
