#pragma once
// The two layers of the drawing area and their composition. The static layer holds what does
// not change while the user edits; the dynamic layer starts as a copy of it and gets the
// objects under edit, the selected objects and the point markers on top. The window always
// shows the dynamic layer.
//
// Handlers never draw the view themselves: they set the redraw requests of state/redraw.h, and
// the end of every event carries them out (CarryOutRedraws), in the order of the modes.

#include <cstdint>

#include "platform/bitmap.h"

namespace orvex {

// The static and the dynamic layer, of the client size at the first paint.
extern Bitmap hbm1;
extern Bitmap hbm2;

// The screen boxes of the bodies cut by the drawing plane, filled by surface rendering during a
// redraw (pixel offsets from the view centre, U upward) and read by body rendering after it.
struct BodyBox {
    int32_t body = 0;
    int32_t leastT = 0, leastU = 0, greatestT = 0, greatestU = 0;
};
inline constexpr int32_t kMostBodyBoxes = 100;
extern BodyBox ba[kMostBodyBoxes];
extern int32_t ban;

// The colour of the empty drawing area.
inline constexpr uint32_t kBackground = 0xFFFFFF;

// The renderers of the objects that other parts of the system draw: surfaces (quality 1 full,
// 2 quick), writings, and the cut faces of the bodies in `ba` (given the redraw mode). While
// one is missing its objects are not drawn. The program draws with its own; a test may put
// stand-ins in their place.
struct LayerRenderers {
    void (*surface)(uint32_t surface, uint8_t quality, Bitmap &target) = nullptr;
    void (*text)(uint32_t text, Bitmap &target) = nullptr;
    void (*bodies)(uint8_t mode) = nullptr;
};
extern const LayerRenderers kProgramRenderers;
extern LayerRenderers layerRenderers;

// Set while a picture is drawn for something other than the window (a saved bitmap, a printed
// page): DrawV leaves out every record it rejects, draws a margin line as a line when none of its
// surfaces is in the picture, and neither shows the growing picture nor sets the cursor.
extern bool (*pictureFilter)(uint32_t record);

// The state of a new window: no request, grid and axes shown, no body box.
void InitLayers();

// The first paint, once the layout has placed the drawing area: both layers at the client size,
// and the rasters over the whole drawing area (never less than 1239 x 939 cells). They keep
// their size for the life of the window.
void CreateLayers(int32_t clientWidth, int32_t clientHeight);

// The drawing area in window pixels, its right and bottom edge pixels included (right and
// bottom of the rectangle lie one beyond them).
PixelRect DrawingAreaPixels();

// Composes a layer:
//   1  the static layer: background, grid and axes, the objects of layer 1;
//   2  the dynamic layer from a copy of the static one: the objects of layer 2, full quality;
//   3  as 2 with quick surfaces, while a point is dragged;
//   4  the whole view into the dynamic layer with quick surfaces, while the view is dragged.
// Every mode draws the point markers, always into the dynamic layer. Modes 2 to 4 request the
// copy to the window.
void DrawV(uint8_t mode);

// The end of an event: the requested redraws in the order 1, 2, 3, 4; then no request is left.
void CarryOutRedraws();

} // namespace orvex
