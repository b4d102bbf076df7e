#pragma once
// Bodies: the solid enclosed by a set of surfaces. A body lists its surfaces and each of them
// names it back; it shows where the drawing plane cuts through it (view/body_render.h). A body
// lives until it is emptied: its surfaces are not deleted while it exists.

#include <cstdint>
#include <span>

namespace orvex {

// At most this many surfaces close one body.
inline constexpr int32_t kMostBodySurfaces = 64;

// The Body command. With a selected body, empties it: the body record goes, its surfaces stay
// as surfaces in no body, and the groups are recomputed. Otherwise the selected surfaces that
// are not transparent (and in no body yet) become one body, when every margin line among them
// is shared by two of them. A message says what was done or why nothing was; a refusal, and a
// refused growth of the arena, leave the design as it was. The caller recomputes the in-view
// flags, records the step and redraws.
void BodyOp();

// Closes the surfaces into a new selected body, without any test or message: the surfaces
// leave their groups and the body takes the place of the first one's group among its members.
// Returns the body's offset (0 when the arena refused, and then nothing changed).
uint32_t MakeBody(std::span<const uint32_t> surfaces);

} // namespace orvex
