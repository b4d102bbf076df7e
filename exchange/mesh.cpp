#include "exchange/mesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "store/records.h"
#include "view/surface_geometry.h"

namespace orvex {

ExportColour SurfaceColour(uint32_t surface) {
    const Surface sf{surface};
    return {sf.ColourRed() / 255.0, sf.ColourGreen() / 255.0, sf.ColourBlue() / 255.0};
}

ExportColour WritingColour(uint32_t writing) {
    const Text text{writing};
    return {text.ColourRed() / 255.0, text.ColourGreen() / 255.0, text.ColourBlue() / 255.0};
}

namespace {

// The most grid lines a surface's mesh has across either parameter.
constexpr int32_t kMostDivisions = 512;

using PointKey = std::array<double, 3>;
PointKey KeyOf(Vec3 p) { return {p.x, p.y, p.z}; }

// A point of a side and its place along the side, 0 at its start and 1 at its end.
struct SidePlace {
    double at = 0;
    Vec3 p;
};

// A side's points from its start to its end: its lines' polylines one after the other, each
// line's points placed by the arc length of the lines before it, as the surface geometry places
// them.
std::vector<SidePlace> SidePlaces(const SideChain &chain,
                                  const std::map<uint32_t, LinePolyline> &polylines) {
    if (chain.pointShaped)
        return {{0, DotPoint(chain.dot)}};
    double total = 0;
    for (uint32_t line : chain.lines)
        total += Linecurve{line}.ArcLength();
    std::vector<SidePlace> places;
    double before = 0;
    const size_t n = chain.lines.size();
    for (size_t j = 0; j < n; ++j) {
        const LinePolyline &poly = polylines.at(chain.lines[j]);
        const double length = Linecurve{chain.lines[j]}.ArcLength();
        const size_t count = poly.points.size();
        for (size_t i = j == 0 ? 0 : 1; i < count; ++i) {
            const size_t k = chain.reversed[j] ? count - 1 - i : i;
            const double along = chain.reversed[j] ? 1 - poly.along[k] : poly.along[k];
            const double at =
                total > 0 ? (before + along * length) / total : (double(j) + along) / double(n);
            places.push_back({at, poly.points[k]});
        }
        before += length;
    }
    places.back().at = 1;
    return places;
}

// Builds a part's vertices and triangles; vertices at the same point are one.
class PartBuilder {
  public:
    explicit PartBuilder(MeshPart &part) : part_(part) {}
    int32_t Vertex(Vec3 p) {
        const auto [it, added] = index_.try_emplace(KeyOf(p), int32_t(part_.points.size()));
        if (added)
            part_.points.push_back(p);
        return it->second;
    }
    void Triangle(int32_t a, int32_t b, int32_t c) {
        if (a != b && b != c && a != c)
            part_.triangles.push_back({a, b, c});
    }

  private:
    MeshPart &part_;
    std::map<PointKey, int32_t> index_;
};

// A chain of vertices with each one's place along the chain's parameter.
struct Chain {
    std::vector<int32_t> vertex;
    std::vector<double> at;
};

// The strip between a side's chain and the row of the grid next to it, both running the same
// way, from the edge between their first vertices to the edge between their last. `flip` turns
// the triangles round, for the sides on which the grid row lies to the right of the side.
void Zip(PartBuilder &mesh, const Chain &outer, const Chain &inner, bool flip) {
    size_t p = 0;
    size_t q = 0;
    const size_t lastP = outer.vertex.size() - 1;
    const size_t lastQ = inner.vertex.size() - 1;
    const auto emit = [&](int32_t a, int32_t b, int32_t c) {
        if (flip)
            mesh.Triangle(a, c, b);
        else
            mesh.Triangle(a, b, c);
    };
    while (p < lastP || q < lastQ) {
        const bool alongOuter = q == lastQ || (p < lastP && outer.at[p + 1] <= inner.at[q + 1]);
        if (alongOuter) {
            emit(outer.vertex[p], outer.vertex[p + 1], inner.vertex[q]);
            ++p;
        } else {
            emit(outer.vertex[p], inner.vertex[q + 1], inner.vertex[q]);
            ++q;
        }
    }
}

// The largest distance, across rac and across rbd, between the surface and the straight
// segments of a grid of n x m cells; the diagonals count for both.
std::pair<double, double> GridError(const SurfaceWalk &walk, int32_t n, int32_t m) {
    std::vector<Vec3> g(size_t(n + 1) * size_t(m + 1));
    const auto at = [&](int32_t i, int32_t j) -> Vec3 & { return g[size_t(j) * (n + 1) + i]; };
    for (int32_t j = 0; j <= m; ++j)
        for (int32_t i = 0; i <= n; ++i)
            at(i, j) = walk.PointAt(double(i) / n, double(j) / m);
    double acrossRac = 0;
    double acrossRbd = 0;
    for (int32_t j = 0; j <= m; ++j)
        for (int32_t i = 0; i <= n; ++i) {
            if (i < n) {
                const Vec3 mid = walk.PointAt((i + 0.5) / n, double(j) / m);
                acrossRac = std::max(acrossRac, Norm(mid - (at(i, j) + at(i + 1, j)) / 2));
            }
            if (j < m) {
                const Vec3 mid = walk.PointAt(double(i) / n, (j + 0.5) / m);
                acrossRbd = std::max(acrossRbd, Norm(mid - (at(i, j) + at(i, j + 1)) / 2));
            }
            if (i < n && j < m) {
                const Vec3 mid = walk.PointAt((i + 0.5) / n, (j + 0.5) / m);
                const double off = Norm(mid - (at(i, j) + at(i + 1, j + 1)) / 2);
                acrossRac = std::max(acrossRac, off);
                acrossRbd = std::max(acrossRbd, off);
            }
        }
    return {acrossRac, acrossRbd};
}

// Grid lines enough that a segment's error (which falls with the square of its length) drops
// below the tolerance; as many as there are when the error is no number.
int32_t Refined(int32_t divisions, double error, double tolerance) {
    if (!(error > tolerance))
        return divisions;
    const double wanted = std::ceil(divisions * std::sqrt(error / tolerance) * 1.1);
    return int32_t(std::min(wanted, double(kMostDivisions)));
}

// A surface's grid: n cells across rac, m across rbd, fine enough for the tolerance; and the
// length of each of its sides.
struct SurfaceGrid {
    int32_t n = 2;
    int32_t m = 2;
    double sideLength[4] = {};
};

SurfaceGrid GridFor(uint32_t surface, double tolerance) {
    const SurfaceWalk walk(surface);
    SurfaceGrid grid;
    for (int pass = 0; pass < 6; ++pass) {
        const auto [acrossRac, acrossRbd] = GridError(walk, grid.n, grid.m);
        const int32_t n = Refined(grid.n, acrossRac, tolerance);
        const int32_t m = Refined(grid.m, acrossRbd, tolerance);
        if (n == grid.n && m == grid.m)
            break;
        grid.n = n;
        grid.m = m;
    }
    for (int k = 0; k < 4; ++k)
        grid.sideLength[k] = walk.SideLength(k);
    return grid;
}

MeshPart MeshSurface(uint32_t surface, const SurfaceGrid &size,
                     const std::map<uint32_t, LinePolyline> &polylines) {
    MeshPart part;
    part.body = Surface{surface}.Body();
    part.colour = SurfaceColour(surface);
    const SurfaceSides sides = SidesOf(surface);
    std::vector<SidePlace> places[4];
    for (int k = 0; k < 4; ++k)
        places[k] = SidePlaces(sides.side[k], polylines);
    const SurfaceWalk walk(surface);
    const int32_t n = size.n;
    const int32_t m = size.m;

    PartBuilder mesh(part);
    // The sides' chains: 0 from A to B and 2 from D to C along rac, 1 from B to C and 3 from
    // A to D along rbd.
    Chain outer[4];
    for (int k = 0; k < 4; ++k)
        for (const SidePlace &s : places[k]) {
            outer[k].vertex.push_back(mesh.Vertex(s.p));
            outer[k].at.push_back(s.at);
        }
    std::vector<int32_t> grid(size_t(n + 1) * size_t(m + 1), -1);
    const auto g = [&](int32_t i, int32_t j) -> int32_t & { return grid[size_t(j) * (n + 1) + i]; };
    for (int32_t j = 1; j < m; ++j)
        for (int32_t i = 1; i < n; ++i)
            g(i, j) = mesh.Vertex(walk.PointAt(double(i) / n, double(j) / m));
    for (int32_t j = 1; j + 1 < m; ++j)
        for (int32_t i = 1; i + 1 < n; ++i) {
            mesh.Triangle(g(i, j), g(i + 1, j), g(i + 1, j + 1));
            mesh.Triangle(g(i, j), g(i + 1, j + 1), g(i, j + 1));
        }
    Chain inner[4];
    for (int32_t i = 1; i < n; ++i) {
        inner[0].vertex.push_back(g(i, 1));
        inner[2].vertex.push_back(g(i, m - 1));
        inner[0].at.push_back(double(i) / n);
        inner[2].at.push_back(double(i) / n);
    }
    for (int32_t j = 1; j < m; ++j) {
        inner[1].vertex.push_back(g(n - 1, j));
        inner[3].vertex.push_back(g(1, j));
        inner[1].at.push_back(double(j) / m);
        inner[3].at.push_back(double(j) / m);
    }
    for (int k = 0; k < 4; ++k)
        Zip(mesh, outer[k], inner[k], k >= 2);
    return part;
}

MeshPart MeshWriting(uint32_t writing) {
    MeshPart part;
    part.writing = true;
    part.colour = WritingColour(writing);
    PartBuilder mesh(part);
    const Text text{writing};
    const Vec3 corner{text.Corner(0), text.Corner(1), text.Corner(2)};
    const Vec3 row{text.RowDir(0), text.RowDir(1), text.RowDir(2)};
    const Vec3 column{text.ColDir(0), text.ColDir(1), text.ColDir(2)};
    const double s = text.PixelSize();
    const auto at = [&](int32_t j, int32_t k) {
        return mesh.Vertex(corner + (j * s) * row + (k * s) * column);
    };
    const uint32_t n = text.N();
    for (uint32_t i = 0; i + 1 < n; i += 2) {
        const int32_t j = text.Pixel(int32_t(i));
        const int32_t k = text.Pixel(int32_t(i + 1));
        const int32_t a = at(j, k), b = at(j + 1, k), c = at(j + 1, k + 1), d = at(j, k + 1);
        mesh.Triangle(a, b, c);
        mesh.Triangle(a, c, d);
    }
    return part;
}

Vec3 TriangleCross(const MeshPart &part, const std::array<int32_t, 3> &t) {
    const Vec3 a = part.points[t[0]];
    return Cross(part.points[t[1]] - a, part.points[t[2]] - a);
}

void TurnRound(MeshPart &part) {
    for (std::array<int32_t, 3> &t : part.triangles)
        std::swap(t[1], t[2]);
}

// The surface faces the viewer where most of its area does.
void FaceViewer(MeshPart &part, Vec3 viewer) {
    double facing = 0;
    for (const std::array<int32_t, 3> &t : part.triangles)
        facing += DotProduct(TriangleCross(part, t), viewer);
    if (facing < 0)
        TurnRound(part);
}

// The surfaces of one body turned so that each shared edge is walked both ways, then all of
// them round if the volume they enclose comes out negative: every one faces out.
void FaceOutOfBody(std::vector<MeshPart> &parts, const std::vector<size_t> &members) {
    using Edge = std::pair<PointKey, PointKey>;
    // Per edge (its ends in order), the members that walk it and whether from first to second.
    std::map<Edge, std::vector<std::pair<size_t, bool>>> edges;
    for (size_t m = 0; m < members.size(); ++m) {
        const MeshPart &part = parts[members[m]];
        for (const std::array<int32_t, 3> &t : part.triangles)
            for (int e = 0; e < 3; ++e) {
                const PointKey a = KeyOf(part.points[t[e]]);
                const PointKey b = KeyOf(part.points[t[(e + 1) % 3]]);
                edges[a < b ? Edge{a, b} : Edge{b, a}].push_back({m, a < b});
            }
    }
    // Each member's neighbours across shared edges, with whether they walk the edge the same way.
    std::vector<std::map<size_t, bool>> same(members.size());
    for (const auto &[edge, walks] : edges)
        for (const auto &[p, pForward] : walks)
            for (const auto &[q, qForward] : walks)
                if (p != q)
                    same[p].try_emplace(q, pForward == qForward);
    std::vector<int> turned(members.size(), -1);
    for (size_t seed = 0; seed < members.size(); ++seed) {
        if (turned[seed] >= 0)
            continue;
        turned[seed] = 0;
        std::vector<size_t> todo{seed};
        while (!todo.empty()) {
            const size_t p = todo.back();
            todo.pop_back();
            for (const auto &[q, sameWay] : same[p])
                if (turned[q] < 0) {
                    turned[q] = sameWay ? 1 - turned[p] : turned[p];
                    todo.push_back(q);
                }
        }
    }
    double volume = 0;
    for (size_t m = 0; m < members.size(); ++m) {
        MeshPart &part = parts[members[m]];
        if (turned[m] == 1)
            TurnRound(part);
        for (const std::array<int32_t, 3> &t : part.triangles)
            volume += DotProduct(part.points[t[0]], Cross(part.points[t[1]], part.points[t[2]]));
    }
    if (volume < 0)
        for (size_t member : members)
            TurnRound(parts[member]);
}

// Each point's normal: the area-weighted mean of its triangles' normals.
void ComputeNormals(MeshPart &part) {
    part.normals.assign(part.points.size(), Vec3{});
    for (const std::array<int32_t, 3> &t : part.triangles) {
        const Vec3 n = TriangleCross(part, t);
        for (int32_t v : t)
            part.normals[v] += n;
    }
    for (Vec3 &n : part.normals) {
        const double length = Norm(n);
        n = length > 0 ? n / length : Vec3{0, 0, 1};
    }
}

} // namespace

std::vector<MeshPart> MeshObjects(const ExportObjects &objects, double tolerance,
                                  const std::function<void()> &done) {
    const WorldFrame world;
    // Each surface's grid, then every margin line once, its points no farther apart than the
    // grid lines of any surface along it, before the surfaces' walks take the sample series.
    std::vector<SurfaceGrid> grids;
    std::map<uint32_t, double> longest;
    for (uint32_t surface : objects.surfaces) {
        grids.push_back(GridFor(surface, tolerance));
        const SurfaceGrid &grid = grids.back();
        const SurfaceSides sides = SidesOf(surface);
        for (int k = 0; k < 4; ++k) {
            const double spacing = grid.sideLength[k] / (k % 2 == 0 ? grid.n : grid.m);
            for (uint32_t line : sides.side[k].lines) {
                const auto [it, added] = longest.try_emplace(line, spacing);
                it->second = std::min(it->second, spacing);
            }
        }
    }
    std::map<uint32_t, LinePolyline> polylines;
    for (const auto &[line, spacing] : longest)
        polylines.emplace(line, SampleLine(line, tolerance, spacing));
    std::vector<MeshPart> parts;
    std::map<uint32_t, std::vector<size_t>> bodies;
    for (size_t i = 0; i < objects.surfaces.size(); ++i) {
        parts.push_back(MeshSurface(objects.surfaces[i], grids[i], polylines));
        if (parts.back().body != 0)
            bodies[parts.back().body].push_back(parts.size() - 1);
        else
            FaceViewer(parts.back(), world.Viewer());
        done();
    }
    for (const auto &[body, members] : bodies)
        FaceOutOfBody(parts, members);
    for (uint32_t writing : objects.writings) {
        parts.push_back(MeshWriting(writing));
        FaceViewer(parts.back(), world.Viewer());
        done();
    }
    for (MeshPart &part : parts)
        ComputeNormals(part);
    return parts;
}

} // namespace orvex
