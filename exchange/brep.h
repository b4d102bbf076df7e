#pragma once
// The CAD formats' geometry, in OpenCASCADE's terms: every surface a B-spline surface fitted to
// its points S(rac, rbd) over a grid made finer until, between the grid points, it stays within
// kFitDeviation of them; every free line a B-spline curve through its polyline. Surfaces that
// share margins are sewn into shells along them, and a body's surfaces into a closed solid.

#include <cstdint>
#include <functional>
#include <vector>

#include "exchange/occt.h"

#include "exchange/mesh.h"
#include "exchange/objects.h"

namespace orvex {

// The largest distance the fitted surfaces may keep from the surfaces, in millimetres.
inline constexpr double kFitDeviation = 0.01;

struct FittedSurface {
    opencascade::handle<Geom_BSplineSurface> surface;
    // The largest distance measured between the fit and S at points between its grid points.
    double deviation = 0;
};

// Fits the surface; its parameters are rac and rbd themselves, over [0, 1]². No surface (a null
// handle) for a surface that has shrunk to a point.
FittedSurface FitSurface(uint32_t surface);

// A shape to write with the colour of each of its faces (or edges, for lines).
struct ColouredShape {
    TopoDS_Shape shape;
    std::vector<std::pair<TopoDS_Shape, ExportColour>> colours;
};

struct DesignShapes {
    std::vector<ColouredShape> shapes;
    double deviation = 0;
};

// The objects' surfaces and lines, world millimetres; `done` is told after each.
DesignShapes BuildShapes(const ExportObjects &objects, const std::function<void()> &done);

} // namespace orvex
