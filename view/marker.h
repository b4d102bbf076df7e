#pragma once
// Point markers: the 21-pixel blocks that show the dots the user can catch, coloured by the
// dot's kind and the active function.

#include <cstdint>

#include "platform/bitmap.h"

namespace orvex {

struct MarkerColours {
    uint32_t inside = 0;
    uint32_t covered = 0; // the inside where an object lies in front of the dot
    uint32_t rim = 0;
};

// The colours of a dot's marker in the present state of the interface.
MarkerColours MarkerColoursOf(uint32_t dot);

// Draws the marker of one dot into `bitmap` and records it in `dvoo`, `dvov` and `dvp`, so that
// a click anywhere on it finds the dot: the 5 x 5 block around the dot's pixel without its
// corners, its outer ring the rim, its nine inner pixels the inside. Only a dot lying 3 mm
// inside the visible extent and no more than 1 mm in front of the drawing plane has a marker;
// its pixels are cut to the drawing area. The moving end of the rubber-band line records
// nothing, so that a click cannot catch it.
void DrawP(uint32_t dot, Bitmap &bitmap);

} // namespace orvex
