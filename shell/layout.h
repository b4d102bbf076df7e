#pragma once
// The interface element table: every element of the window is a numbered rectangle, and its
// number is also its command code. DetermineI lays the table out from the client size and the
// interface font's metrics; the hit test maps a pointer position to an element.

#include <cstdint>

#include "platform/bitmap.h"
#include "platform/platform.h"
#include "state/elements.h"

namespace orvex {

// A rectangle of the table: window client pixels.
using ElementRect = PixelRect;

// Element types.
enum ElementType : uint8_t {
    kElemAbsent = 0,
    kElemPanel = 1,
    kElemLabel = 2,
    kElemButton = 3,
    kElemField = 4,
    kElemDropFrame = 5,
    kElemDropItem = 6,
};

// Element states.
enum ElementState : uint8_t { kHidden = 0, kShown = 1, kPressed = 2 };

inline constexpr int kElementRects = 460;
inline constexpr int kElementTypes = 460;
inline constexpr int kElementStates = 450;

extern ElementRect ar[kElementRects];
extern uint8_t at[kElementTypes];
extern uint8_t as[kElementStates];

// Fixed layout units: one text row, and an icon button.
inline constexpr int32_t sb = 15;
inline constexpr int32_t lb = 25;

// The metrics of the window's own default font, read at the first paint and after a resize.
extern TextMetrics textmetric;
// The client area.
extern PixelRect ca;

// Lays every element out for the client area `ca` and the font metrics `textmetric`: the four
// menus, the drawing area, and the rectangles of the overlay dialogs and the help page (these
// keep type 0). Every entry of `ar` and `at` is cleared first; `as` is left alone. A View Menu
// element that would run into the Coordinate Menu gets type 0. Ends by laying the view over
// the drawing area (SetDrawingArea).
void DetermineI();

// Whether (x, y) lies strictly inside element i (its border is outside).
bool Inside(int32_t i, int32_t x, int32_t y);

// The element a left-button press goes to: the lowest-numbered element of 1 ... 448 that is
// neither absent, a panel nor a label, is shown, and strictly contains the point; 0 when
// there is none. A press on the scale panel goes to whichever of its parts (the two scale
// buttons and the label between them) contains it (the last of them that does), or stays the
// panel between them.
// The caller offers the press to the active function first when it falls inside the drawing
// area, and to the open dialog or the help page instead while one of them is up.
int32_t ElementAt(int32_t x, int32_t y);

} // namespace orvex
