#pragma once
// Drawing a writing into a layer. A finished writing is a flat raster in space: its ink pixels
// are drawn from its pixel list at any view direction and scale, shaded like a plane. The
// writing being entered is drawn on the screen as the user types it, in its font, and the ink
// of that drawing is captured into its record every time.

#include <cstdint>

#include "platform/bitmap.h"

namespace orvex {

// Draws one writing into the static layer `hbm1` or the dynamic layer `hbm2`, writing its
// identity and depth into that layer's opaque rasters where it lands (over whatever was
// there). For the writing being entered (`ptt`) it draws its two handles, its frame, its
// white quadrangle and its characters, then replaces the record's pixel list by the inked
// pixels of the quadrangle and shows the cursor; a capture the arena refuses leaves the record
// as it was. A picture drawn off the window (`pictureFilter`) shows it as its raster.
void DrawT(uint32_t text, Bitmap &target);

} // namespace orvex
