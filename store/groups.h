#pragma once
// Groups of integrated objects. Objects that share end-points, directly or through others,
// form one bunch; a `group` record lists its top-level objects (free lines, surfaces in no
// body, bodies), and every member and every part of it carries the group's offset as its
// group link. A group always has at least two members, and the members of one group are
// exactly one bunch.

#include <cstdint>

namespace orvex {

// Adds a line, surface or body to the group as a new member (nothing when it is listed
// already), or merges another group into it (the other group record is removed).
void AddToG(uint32_t group, uint32_t object);

// Takes a line, surface or body out of the group. Below two members the group is dissolved
// (its last member gets links 0) and 0 is returned; otherwise all groups are recomputed and 1
// is returned. The object must already be cut off from the rest, or it joins back.
int32_t DeriveFromG(uint32_t group, uint32_t object);

// Recomputes every group of the design from the shared end-points.
void CCG();

// Splits a group that may have fallen apart after a separation: one group per bunch, a bunch
// of one object is in no group. Returns the number of groups left of it.
int32_t ControlG(uint32_t group);

// Takes the object out of the group without recomputing anything: the object and its parts
// get links 0, the group loses its entry and is dissolved below two members. Returns true when
// the group is left with two members or more; they may no longer be one bunch, so the caller
// recomputes the groups (CCG) once its topology changes are done.
bool TakeOutOfGroup(uint32_t group, uint32_t object);

} // namespace orvex
