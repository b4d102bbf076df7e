#pragma once
// Moving and rotating the selection. While the function is active its handle dots are the last
// records of the arena, and the tables of what moves lie in the free bytes beyond `pw`: no
// record may be added or removed until PrepareOM(4) ends it.

#include <cstdint>

namespace orvex {

// The object frame: axes P, Q, R and origin S, with PS = -S.P and so on. World components for
// red dots, view components for side inner points. Curve setting uses it too.
extern double TP, UP, VP, TQ, UQ, VQ, TR, UR, VR;
extern double TS, US, VS;
extern double PS, QS, RS;
// First and last byte of the dependent-dot table behind the last record (equal when it is
// empty); 0 = no table. Curve setting keeps its table of dependent dots here, moving its table
// of deformed lines.
extern uint32_t ftb, ltb;

// The handle dots: the shifting point or the centre of rotation, then the x, y and z rotation
// handles. Plain offsets: nothing shifts while they exist.
extern uint32_t pmh[4];
// The moving table (28 bytes an entry from `mftb`, last byte `mltb`: all the entries' record
// offsets, then all their frame points, store/records.h), followed by the table of
// the lines that are deformed (u32 entries from `ftb`, last byte `ltb`); all 0 while inactive.
// The rotation turns the object frame (TS ... RS) shared with curve setting.
extern uint32_t mftb, mltb;
// The angle of the last rotation step in degrees, 0 to 180.
extern double rotationAngle;

inline constexpr int32_t kMoveShift = 1;
inline constexpr int32_t kMoveRotate = 2;
inline constexpr int32_t kMoveEnd = 4;

// Starts shifting (1) or rotation (2) of the selection, re-bases a rotation after a drag (2
// while active), or ends the function (4).
void PrepareOM(int32_t mode);

// What one drag step did.
enum class MoveStep : uint8_t {
    Moved,   // the handle (and what it moves) followed the pointer
    Rotated, // a rotation handle turned the selection; `rotationAngle` holds the angle
    Ended,   // the step was impossible (the pointer's line never meets the way): beeped
};
// One mouse-move step of dragging handle dot h to the drawing-plane point (t, u), in world
// millimetres from the view centre, along the motion way `adm`. It only rewrites coordinates
// (and the deformed lines' arc length and state) in place, and an impossible step beeps before
// it writes anything: a step never needs a rollback.
MoveStep MoveO(uint32_t h, double t, double u);

} // namespace orvex
