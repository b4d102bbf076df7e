#pragma once
// The mesh formats' triangles. Every surface is tessellated to a chordal tolerance over its
// parameter square: a grid inside, and along each side the points of the side's lines as
// SampleLine gives them, so that surfaces meeting at a margin line have the very same vertices
// along it and the meshes close without gaps. A writing is its ink pixels, a square each.
//
// A surface faces the viewer of the view that was shown, as the window shades it; the surfaces
// of a body face out of it, all of them the same way round.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "exchange/objects.h"
#include "state/vec3.h"

namespace orvex {

// A colour's components in [0, 1].
struct ExportColour {
    double red = 0, green = 0, blue = 0;
};

struct MeshPart {
    bool writing = false;
    // The body the surface belongs to; 0 for none.
    uint32_t body = 0;
    ExportColour colour;
    std::vector<Vec3> points;
    // One per point, of unit length, on the side the part faces.
    std::vector<Vec3> normals;
    // Counter-clockwise seen from the side the part faces.
    std::vector<std::array<int32_t, 3>> triangles;
};

ExportColour SurfaceColour(uint32_t surface);
ExportColour WritingColour(uint32_t writing);

// The meshes of the objects' surfaces and writings, in that order; `done` is told after each.
std::vector<MeshPart> MeshObjects(const ExportObjects &objects, double tolerance,
                                  const std::function<void()> &done);

} // namespace orvex
