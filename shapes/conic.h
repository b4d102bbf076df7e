#pragma once
// Conic (pyramidal) and cylindrical (prism) shapes: a framework of straight lateral lines over
// the selected base lines, to an apex (conic) or to a copy of the base lifted to a top
// (cylindrical). The shape is living (`lcst` 168, 169) with a green sizing point that sets the
// height, a yellow shift point, shown at the base centre, that moves the apex's foot (conic) or
// slants the prism (cylindrical), and for the conic a yellow cutting point that cuts it at a
// height into a frustum. No surfaces are formed.
//
// The slots, beside the base's (shapes/sweep.h): pcsdt[64+i] the top dot of base end dot i,
// pcslc[32+j] the top line of base line j (a conic has them only while it is cut),
// pcslc[64+i] the lateral line from end dot i, pcsdt[128] the conic's apex, pcsdt[129] the
// sizing point, pcsdt[130] the cutting point, pcsdt[131] the shift point. `hCON` is the height
// of the sizing point above the base plane and `hCUT` that of the cut (mm); the shape frame
// has R the base plane's normal pointing up (z not negative) and S the shift point.

#include <cstdint>

#include "shapes/regular.h"

namespace orvex {

// The conic: 1 uncut (the lateral lines end at the apex), 2 cut (at the top dots).
extern int32_t conicstate;

bool IsConicShape(int32_t code);

// PrepareCS's modes for the conic and cylindrical shapes: a build of the shape `af` names on
// the base PrepareConic found usable, show, hide and finalize. One operation each.
void PrepareConicShape(uint8_t mode);

// One move of the pointer to (t, u) (whole millimetres of view coordinates) while `drag` names
// a point of the living shape. A point that cannot follow the pointer in this view (R pointing
// at the viewer for the sizing and cutting points, the base plane seen edge-on for the shift
// point) beeps, ends the drag and changes nothing.
void AdjustConic(int32_t t, int32_t u);

// The readouts after a drag: the height, the cut and the elevation of the apex or the top's
// centre over the base centre.
ShapeReadouts ConicReadouts();

} // namespace orvex
