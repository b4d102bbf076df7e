#pragma once
// Regular shapes: quadrangle, ellipse (with its circle and circular arcs), regular polygon,
// ellipsoid and helix, drawn by one press-drag-release in a construction box. A shape stays
// living after it is drawn: its control points can be dragged until it is finalized, when the
// control points and the construction lines go and the shape is ordinary lines (the ellipsoid
// may get its surfaces).
//
// The living shape's records are kept in the registered handles `pcsdt` (dots by role) and
// `pcslc` (lines by role), and its group in `lcsg`, so that every shift keeps them right.
//   dots:  0..3 box corners C0 (the click), C1, C2, C3; 4 slope point (quadrangle); 5 sizing
//          point; ellipse: 6, 7 the ends M6, M7 of its halves, 8, 9 the arc points, 10 the
//          end of an open arc; polygon: 6.. the vertices; ellipsoid and helix: 6..9 the top
//          corners, 10 the height point, 11.. the poles or the helix points.
//   lines: 0..3 the box's base; ellipse: 4, 5 its halves; polygon: 4.. its sides; ellipsoid
//          and helix: 4..7 the box's top, 8..11 its vertical edges, 12.. the arcs.

#include <cstdint>
#include <optional>

#include "state/vec3.h"
#include "store/arena.h"

namespace orvex {

// The group record of the living shape's lines.
extern Handle lcsg;
// The shape frame: unit vectors P (along the base), Q (across it) and R (its normal), and the
// origin S (the click).
extern Vec3 csP, csQ, csR, csS;
// Start and end angle of the ellipse's arc, radians; equal while the ellipse is whole.
extern double hCON, hCUT;

// What a step of the living construction changes outside the arena: taken before the step and
// put back when the arena refuses it, as the arena and the handles go back.
struct LivingState {
    int32_t lcst, drag, nso;
    Vec3 frame[4];
    double con, cut;
};
LivingState TakeLivingState();
void RestoreLivingState(const LivingState &state);

enum ShapeMode : uint8_t {
    kShapeStart = 1,    // draw a new shape at (t, u) and start sizing it
    kShapeShow = 2,     // show the living shape's control points
    kShapeHide = 3,     // hide them
    kShapeFinalize = 4, // the shape becomes ordinary lines
};

// Whether a shape of the present plane choice `acsm` can start at (t, u) (millimetres in view
// coordinates): with the xy-plane choice the line of sight must meet z = 0 behind the drawing
// plane.
bool ShapeStartPossible(int32_t t, int32_t u);

// The living shape's modes; mode 1 draws the shape `af` names at (t, u), which must be
// possible, into a design whose living construction is already closed.
void PrepareCS(uint8_t mode, int32_t t, int32_t u);

// One move of the pointer to (t, u) (whole millimetres in view coordinates) while `drag` names
// a dot of the living shape. A point that cannot be placed (the line of sight along the
// shape's plane, or along the xy plane) beeps, ends the drag and moves nothing.
void AdjustCS(int32_t t, int32_t u);

// What the Coordinate Menu shows of the living shape after a drag: the box's length, width
// and height, and the angle field (the quadrangle's slope, the arc's angle), in millimetres
// and degrees. `angleShown` false clears the angle field.
// The conic's cut height and the elevation of the apex or the prism's top over the base
// centre, in degrees, go to their own fields.
struct ShapeReadouts {
    double length = 0, width = 0, height = 0, angle = 0, cut = 0, elevation = 0;
    bool angleShown = false;
};
ShapeReadouts CurrentShapeReadouts();

// ---- the pieces the conic and cylindrical shapes and the sweeps share -----------------------

// A dot of the living construction, kept in `pcsdt[i]`; and its removal (nothing when the slot
// is empty).
void MakeShapeDot(int i, uint8_t kind, Vec3 p, int8_t display);
void RemoveShapeDot(int i);
// The role (`pcsdt` slot) of a dot of the living construction, or -1.
int ShapeRole(uint32_t dot);
// Deletes the lines of slots first .. last (with the end-points no other line uses) and empties
// their slots.
void DeleteShapeLines(int first, int last);
// The point of the line of sight through (t, u) on the shape's own plane (through S, normal
// R); none when the plane is seen edge-on.
std::optional<Vec3> OnShapePlane(double t, double u);
// How far a section end lies from its end of a circular arc of radius r spanning the angle b
// (radians), along the circle's tangent, for the elliptic blend to follow the circle.
double ArcSectionLength(double r, double b);
// A point moving along the direction r from `base` as the screen shows it: the screen line from
// base to base + 20 r, the pointer (t, u) projected onto it, and the height along r of that
// place. None when the line shows shorter than a third of a pixel (r points at the viewer).
std::optional<double> HeightFromPointer(Vec3 base, Vec3 r, double t, double u);

} // namespace orvex
