#pragma once
// Topology edits of the Drawing Menu: merging two end-points into one (integration), giving a
// line an end-point of its own again (separation), slope continuity at a joint of lines kept
// in a pair of partner records, and stepping a 3-sided surface's point-shaped side to the next
// corner. Also the rigid translation of a whole object or group that integration uses.
//
// Every entry point edits the arena: run it inside WithRollback.

#include <cstdint>

namespace orvex {

// Display 2 (show = 1) or 0 (show = 0) for every end-point; other dots are left alone.
void PrepareC(int32_t show);

// The move-dots family: mode 1 adds (dx, dy, dz) to every owned dot not yet moved and marks
// it (kind + 100), so a dot shared by two lines moves once; mode 2 clears the marks. A
// translation is a mode-1 call followed by a mode-2 call on the same object.
void MoveLCDT(uint32_t line, int32_t mode, double dx, double dy, double dz);
void MoveSFDT(uint32_t surface, int32_t mode, double dx, double dy, double dz);
void MoveBDDT(uint32_t body, int32_t mode, double dx, double dy, double dz);
void MoveGPDT(uint32_t group, int32_t mode, double dx, double dy, double dz);

// The click of Point Integration-Separation at view point (T, U): returns 1 when the arena
// changed (the caller redraws both layers and commits undo), else 0.
int32_t PCPC(int32_t T, int32_t U);

// The click of slope continuity at view point (T, U).
void PCpartner(int32_t T, int32_t U);

// Takes the line out of its slope-continuity joint at the dot `joint`, one of its ends; the
// pair goes when a side of it is left empty.
void LeaveJoint(uint32_t line, uint32_t joint);

// Merges the joint pair (`pp3`, `pp4`) into (`pp1`, `pp2`): `pp4`'s lines join `pp1`'s side
// and `pp3`'s lines join `pp2`'s side.
void UnitePG();

// Re-establishes slope continuity at the end of `line` at `joint` after a dot there moved:
// the section ends next to the joint of every other line of the joint are put on the line
// through the joint and this line's section end, on their side of it, each at its own former
// distance from the joint. Nothing when the line has no joint there.
void KeepJointSlope(uint32_t line, uint32_t joint);

// Steps the point-shaped side of a 3-sided surface to the next corner (0 -> 1 -> 2 -> 3 -> 1).
// A surface without a point-shaped side is left alone.
void ChangePE(uint32_t surface);

} // namespace orvex
