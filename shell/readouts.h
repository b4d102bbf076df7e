#pragma once
// The coordinate readouts of the Coordinate Menu: under the pointer, three groups of x, y, z
// (on the drawing plane, on the object under the pointer or of the dot being dragged, and on the
// world xy plane); while a view function is active, the world positions of the drawing area's
// corners and centre.

#include <cstdint>
#include <string>

namespace orvex {

// The nine numbers under the pointer, T and U its pixel offsets from the view centre: into
// the dynamic layer only, each field cleared first; sets `blt`. The object and xy-plane groups
// stay empty where there is nothing to show: in perspective, during a view drag, with nothing
// under the pointer, or looking along the xy plane; all nine do for a pointer beyond the
// drawing area.
void WriteCCD(int32_t T, int32_t U);

// The fifteen view readouts of the drawing area's corners and centre on the drawing plane,
// into both layers, each field cleared first; only while they are shown (a view function is
// active), since other groups share their place.
void WriteVPD();

// A pointer readout of a length in millimetres at scale `scale` (millimetres per pixel): in
// metres at 100, in centimetres at 20 and 50, else in millimetres, with the unit after it.
std::string CoordinateText(double millimetres, double scale);

} // namespace orvex
