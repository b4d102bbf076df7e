#pragma once
// Drawing a linecurve into a layer: a one-pixel-wide curve with hidden-line removal against the
// rasters, blending behind transparent surfaces, and, while the user shapes lines, the guide
// segments and side curves that show how the shape is built.

#include <cstdint>

#include "platform/bitmap.h"

namespace orvex {

// The whole line (the drawing mode of DrawLC): nothing for a line out of view; the guides of
// curve setting and surface-curve setting for a selected line; then the curve, stepped so that
// consecutive samples lie at most a pixel apart, one pixel wide and without gaps. The static
// rasters serve a line of layer 1 drawn into the static layer, the dynamic ones otherwise.
void DrawLCOnLayer(uint32_t line, Bitmap &bitmap);

// Draws (mode 1, DrawLCOnLayer), samples (mode 2, SampleLC) or measures (mode 3, MeasureLC) a
// linecurve; a surface curve waiting for its check is checked first. The bitmap is used by mode
// 1 only; any other mode does nothing.
void DrawLC(uint32_t line, Bitmap &bitmap, int32_t mode);

// The end of a redraw: the walks of plain lines that no line has drawn over the last redraws
// are forgotten.
void EndLineRedraw();

// Forgets every walk of a plain line, as a new window starts.
void ForgetLineWalks();

// How many curve points the walks of plain lines have evaluated since the program started;
// performance measurements read the difference over a drawing.
extern uint64_t linePointsEvaluated;

} // namespace orvex
