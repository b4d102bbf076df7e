#pragma once
// Sweeps. A sliding surface slides a copy of the selected base lines away from them: the base
// lines, the copy and straight connectors between their end points bound four-sided surfaces,
// and a red sliding point moves the copy. A rounding surface turns the selected reference lines
// about an axis: four turned copies of each reference line and circular arcs through its end
// points bound four surfaces per reference line, a quarter of the turning angle each; two red
// points place the axis and a green point sets the angle. Both stay living (`lcst` 144, 145)
// until they are terminated; then their points go and the lines and surfaces stay.
//
// The slots of the living sweep (registered handles, so every shift keeps them right):
//   both:     pcslc[0 .. ncslc-1] the base (reference) lines in arena order, pcsdt[0 ..
//             ncsdt-1] their distinct end dots (end A, then end B of each line);
//   sliding:  pcsdt[64+i] the copy of end dot i, pcslc[32+j] the copy of base line j,
//             pcslc[64+i] the connector from end dot i to its copy, pcsdt[128] the sliding
//             point;
//   rounding: pcslc[32k+j] reference line j turned by k quarters (k = 1 .. 4),
//             pcslc[160+64m+i] the arc carrying end dot i from quarter m to m+1 (m = 0 .. 3),
//             pcsdt[128], pcsdt[129] the axis points, pcsdt[130] the angle point; `hCON` is
//             the turning angle in radians.
// The conic and cylindrical shapes (shapes/conic.h) take their base the same way.

#include <cstdint>

namespace orvex {

// The number of base lines and of their distinct end dots.
extern int32_t ncslc, ncsdt;

// What PrepareConic found.
enum BaseFit : int8_t {
    kBaseRefused = -1, // a message was shown: nothing selected, a selected surface at
                       // rounding, more than 32 lines
    kBaseStraight = 0, // the base lies on one straight line (the conic and cylindrical shapes
                       // have shown their message)
    kBaseUsable = 1,   // the base spans a plane
};

// Collects the selected lines and their end dots into the base slots and checks them for the
// active function `af` (sliding, rounding, conic, cylindrical), with that function's messages.
// Then the straightness test: every end dot, and if they all pass, samples of every line, seen
// from the mean c of the end dots, against the first direction P. A usable base leaves P in
// csP and the first direction that left the line through c along P in csQ (not yet square to
// P); a straight one leaves P in csP. Points at c itself give no direction, so P x Q has a
// component above 0.1 and the plane always has a normal.
BaseFit PrepareConic();

enum SweepMode : uint8_t {
    kSweepBuild = 1,       // build from the selected lines
    kSweepDrag = 2,        // the sliding point, or the angle point, follows the pointer
    kSweepShow = 3,        // show the points (rounding: with the sweep's group selected)
    kSweepHide = 4,        // hide them
    kSweepTerminate = 5,   // the points go; what was built stays as ordinary objects
    kSweepAxisDrag = 6,    // rounding: the dragged axis point alone follows the pointer
    kSweepAxisRelease = 7, // rounding: rebuilt about the moved axis
    kSweepFullTurn = 8,    // rounding: the "365 degrees" button, just under a full turn
};

// The sliding surface (Surface1) and the rounding surface (Surface2), (t, u) the pointer in
// whole millimetres of view coordinates where a drag needs it. Each call is one operation: a
// refused growth of the arena leaves the design and the sweep as they were. A motion way that
// cannot follow the pointer in this view (`adm`) beeps and ends the drag, the point staying.
// A build that PrepareConic refuses builds nothing; at rounding no function stays active then.
void Surface1(uint8_t mode, int32_t t, int32_t u);
void Surface2(uint8_t mode, int32_t t, int32_t u);

// A copy of base line `base` between two end dots: the base's mode, green parameters, side
// states and colour, not selected, in the dynamic layer, its setting dots where a new straight
// line has them. Returns its offset, good until the next shift.
uint32_t CopyBaseLine(uint32_t base, uint32_t endA, uint32_t endB);

// The point of the living sweep a dot is.
enum class SweepPoint : uint8_t { kNone, kSliding, kAxis, kAngle };
SweepPoint SweepPointOf(uint32_t dot);

} // namespace orvex
