#pragma once
// Tangent, normal and tangent-plane constructions: a straight line along the tangent of a
// curve at the curve point nearest a click (175), a straight line along the normal of a
// surface at a clicked point (174), and a square surface of four straight lines in the plane
// tangent to a surface there (176). Each stays living (`lcst`) with yellow handles (kind 32)
// that slide the line's ends along it or the plane's corners within the plane, until the
// living construction is closed; the lines and the surface then stay as ordinary objects.
//
// The construction's records are kept in the registered handles of the living construction:
//   tangent:       pcsdt 0, 1 the line's ends A and B; 2, 3 their handles; pcslc 0 the line
//   normal:        pcsdt 0 end A (the surface point), 1 end B, 2 its handle; pcslc 0 the line
//   tangent plane: pcsdt 0..3 the corners, 4..7 their handles; pcslc 0..3 the sides
// and slots 10, 11 and 12 of pcsdt carry the surface probe while a normal or plane is made.

#include <cstdint>

namespace orvex {

// NLC's modes; (x, y) are the view coordinates (t, u) of the click or the pointer in whole
// millimetres.
enum TangentMode : uint8_t {
    kMakeTangent = 1,  // a tangent of the line at the curve point nearest the click
    kDragTangent = 2,  // the handle in `drag` follows the pointer
    kCloseTangent = 3, // the living tangent becomes an ordinary line
};

// NSF's modes; making one takes (x, y) as the pixel offsets (T, U) of the click from the view
// centre, dragging as the pointer's (t, u) in whole millimetres.
enum SurfaceConstructionMode : uint8_t {
    kMakeNormal = 1,
    kDragNormal = 2,
    kCloseNormal = 3,
    kMakePlane = 4,
    kDragPlane = 5,
    kClosePlane = 6,
};

// The tangent of a curve. Making one needs a curve sample within 100 mm of the click in the
// view plane; without one it beeps and changes nothing.
void NLC(uint8_t mode, int32_t x, int32_t y, uint32_t line);

// The normal and the tangent plane of a surface. Making one needs the surface's nearest-point
// probe to find a point with two independent directions; without one it beeps and changes
// nothing. A drag whose point of the line of sight has no solution beeps and moves nothing.
void NSF(uint8_t mode, int32_t x, int32_t y, uint32_t surface);

// A press of one of the three functions (`af`) in the drawing area at window pixel (x, y): a
// handle of the living construction of the function starts its drag; a curve (175) or a
// surface (174, 176) closes the living construction and gets a new one, one step of undo; an
// object of another kind beeps. Returns false when the press was passed over, with no redraw
// to follow.
bool PressConstruction(int32_t x, int32_t y);

// A pointer move to window pixel (x, y) while `drag` names a handle of the living
// construction of the active function.
void DragConstruction(int32_t x, int32_t y);

// The active function's living construction shows (true) or hides its handles.
void ShowConstructionHandles(bool shown);

} // namespace orvex
