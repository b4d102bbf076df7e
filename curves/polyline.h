#pragma once
// Polyline entry: the Line function makes a chain of lines by clicks at their end-points. Each
// click fixes the end of the line that followed the pointer (straight, at the clicked point) and
// starts the next line there; the last line of the chain, `ppl`, is the rubber band between the
// last click and the pointer. The lines of a chain are integrated at their shared end-points and
// kept in one group, `ppg`, with everything the chain was joined to. Finishing removes the
// rubber band and keeps every line whose end was clicked.
//
// The depth of a clicked point follows the depth-of-click mode `acm`: on the drawing plane, on
// the world xy plane, on the object under the pointer, caught on an end-point (which joins the
// chain to that point's objects), or typed in the coordinate-entry dialog.

#include <cstdint>

#include "state/frame.h"

namespace orvex {

// Above this much of the arena in use, each Line press warns and starts a new chain.
inline constexpr uint32_t kPolylineWarning = 90000;

// A click of line entry at window pixel (x, y); for typed coordinates (kClickKeyboard) the
// point is `typed`, the coordinates confirmed in the coordinate-entry dialog, and the pixel is
// not used. A refused click beeps and changes nothing; the chain stays open.
void PCPL(int32_t x, int32_t y, Vec3 typed);

// The rubber band's end follows the pointer at window pixel (x, y) on the drawing plane,
// whatever the depth of click.
void PLmove(int32_t x, int32_t y);

// Finishes the chain: the rubber band goes with its points; nothing happens to the lines whose
// ends were clicked. With no chain open it only forgets the chain.
void EndPL();

// A press of the Line function in the drawing area (or a confirmed typed point): past the
// warning size the open chain is left as it stands and a new one starts; a new chain starts
// with nothing else selected; then the point is entered as PCPL enters it.
void PressPL(int32_t x, int32_t y, Vec3 typed);

// The rubber band in the dynamic layer again, alone or with its two end-points.
void ShowPL(bool withEnds);
// Out of the picture while another function is active: the line alone.
void HidePL();
// Out of the picture while the pointer is outside the drawing area: the line and its moving
// end, and its start too unless end-points are shown for catching.
void HidePLOutside();
// Whether a chain is open and its rubber band is in the dynamic layer.
bool PLShown();

} // namespace orvex
