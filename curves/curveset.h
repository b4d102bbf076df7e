#pragma once
// Curve setting and surface-curve setting: the user shapes selected lines by dragging their
// setting dots. Red dots (end-points, section ends) move in the chosen motion way; green
// dots slide along their sections; the inner points of a line's adjustable surface move in the
// plane that holds their side's chord and stands on the surface's base plane.
//
// A drag is PrepareCF(2) (markers shown), StartCF(dot) at the press (for kinds below 11),
// MoveCF(t, u) per pointer move, ReleaseCF() at the release.

#include <cstdint>

#include "state/vec3.h"

namespace orvex {

// For a side inner point: the length of its side's chord. The object frame (TP ... RS) and the
// dependent-dot table (`ftb`, `ltb`) are shared with moving (store/move.h).
extern double plimit;

// how -1 hides every setting-point marker; how 2 shows those of the selected lines for the
// active function (kCmdCurveSetting or kCmdSurfaceCurveSetting).
void PrepareCF(int32_t how);

// Prepares the drag of `dot` (kind 0 to 10), already in `drag`. A refused drag beeps and sets
// `drag` to 0.
void StartCF(uint32_t dot);

// Moves the dragged dot to follow the pointer at view-plane millimetres (t, u).
void MoveCF(double t, double u);

// The motion ways of a dragged red point (`adm`, 255 ... 260), with `normal` the object plane's
// normal for the ways of the object plane (259, 260). True when the way cannot follow the
// pointer from this view: its axis lies along the line of sight, or the object plane is seen
// edge-on.
bool WayAlongSight(int32_t motion, Vec3 normal);
// The new position of a red point at p for the pointer at view-plane millimetres (t, u), along
// a way that can follow the pointer.
Vec3 WayTarget(int32_t motion, Vec3 p, Vec3 normal, double t, double u);

// The end of a drag: the table is dropped and the undo step recorded.
void ReleaseCF();

// A press at window pixel (x, y) while curve setting is active: on a marker it starts that
// dot's drag (with the undo snapshot); elsewhere it chooses the line or surface to set and
// shows its markers.
void PCCF(int32_t x, int32_t y);

} // namespace orvex
