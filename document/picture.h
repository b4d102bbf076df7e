#pragma once
// Pictures of the design drawn off the window: the drawing area as a bitmap file, printed pages
// at the printer's resolution. They are drawn by the window's own drawing (DrawV), in tiles of
// the size of the window's rasters, each tile a drawing area of its own laid over its part of
// the picture; the window's layers, rasters, view and records are put back as they were
// afterwards, so the window shows what it showed before.
//
// A picture shows objects as they look when nothing is selected: in their own colours, without
// point markers, guides of curve setting or the line being entered.

#include <cstdint>
#include <optional>

#include "platform/bitmap.h"
#include "state/frame.h"

namespace orvex {

// Which objects a picture shows, numbered as the dialogs' `all` keeps it.
enum class PictureScope : uint8_t { Selection = 0, All = 1 };

// Where a picture lies in a view: the view frame, its scale and projection, and the pixel
// offsets from the view centre (U upward) of the picture's top-left pixel.
struct PictureView {
    ViewFrame frame;
    double mmPerPixel = 1;
    uint8_t perspective = 0;
    int32_t leftT = 0;
    int32_t topU = 0;
    // The grid and the axes as the window shows them; else none.
    bool guides = false;
    // Every object counts as in view (a picture of the whole design); else an object is drawn
    // only where the window would draw it in this view.
    bool wholeDesign = false;
};

// Draws the scope's objects as `view` places them into a picture of width x height pixels.
Bitmap DrawPicture(const PictureView &view, PictureScope scope, int32_t width, int32_t height);

// The drawing area as the window shows it now, grid and axes included, with the scope's objects
// only.
Bitmap DrawingAreaPicture(PictureScope scope);

// Whether the scope holds a line, a surface or a writing.
bool ScopeHasObjects(PictureScope scope);

// A box on the drawing plane of a view, in view millimetres.
struct ViewBox {
    double leastT = 0, leastU = 0, greatestT = 0, greatestU = 0;
};

// The box in which the scope's objects are drawn in the view frame `frame` (parallel
// projection, everything in view), found from a picture of them; nothing when they draw no
// pixel (all of them in front of the drawing plane, say).
std::optional<ViewBox> PictureExtent(PictureScope scope, const ViewFrame &frame);

} // namespace orvex
