#pragma once
// Every export test starts from a new drawing on the headless platform (the surface-geometry
// tests' start), with files written to a directory of its own. Designs are made of records:
// flat and curved squares, three-sided surfaces and a closed box body over shared lines.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "exchange/export.h"
#include "store/arena.h"
#include "store/check.h"
#include "store/groups.h"
#include "store/records.h"
#include "tests/surfgeom/surfgeom_fixture.h"

namespace orvex::testing {

class ExportTest : public SurfaceGeometryTest {
  protected:
    void SetUp() override {
        SurfaceGeometryTest::SetUp();
        dir = std::filesystem::temp_directory_path() /
              ("orvex-export-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        SurfaceGeometryTest::TearDown();
    }
    std::string File(const std::string &name) const { return (dir / name).string(); }
    std::vector<uint8_t> ArenaBytes() const { return {mem, mem + pw}; }

    std::filesystem::path dir;
};

// A closed box of six regular surfaces over its twelve edges, made a body; the corners are
// origin + size·(i, j, k) for i, j, k in {0, 1}. With `bent`, the edge from the origin along x
// bows out of the box, curving the bottom and the front. Returns the body's offset.
inline uint32_t BoxBody(Vec3 origin = {}, double size = 40, bool bent = false) {
    Handle corner[8];
    for (int i = 0; i < 8; ++i)
        corner[i] = NewEndDot(
            origin + size * Vec3{double(i & 1), double((i >> 1) & 1), double((i >> 2) & 1)});
    // Each face's corners in order round it.
    constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                  {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    Handle edge[8][8];
    for (const auto &face : kFaces)
        for (int k = 0; k < 4; ++k) {
            const int a = std::min(face[k], face[(k + 1) % 4]);
            const int b = std::max(face[k], face[(k + 1) % 4]);
            if (edge[a][b] == 0)
                edge[a][b] = NewLineBetween(corner[a], corner[b]);
        }
    if (bent)
        BendLine(edge[0][1], origin + Vec3{size / 3, -size / 8, -size / 8},
                 origin + Vec3{2 * size / 3, -size / 8, -size / 8});
    Handle surfaces[6];
    for (int f = 0; f < 6; ++f) {
        uint32_t side[4];
        for (int k = 0; k < 4; ++k)
            side[k] = edge[std::min(kFaces[f][k], kFaces[f][(k + 1) % 4])]
                          [std::max(kFaces[f][k], kFaces[f][(k + 1) % 4])];
        surfaces[f] =
            NewSurfaceOver({{{side[0]}}, {{side[1]}}, {{side[2]}}, {{side[3]}}}, kSurfaceRegular);
    }
    Handle body;
    EXPECT_TRUE(WithRollback([&] {
        body = NewBody().off;
        for (const Handle &s : surfaces) {
            AppendEntryToLast(body, s);
            Surface{s}.SetBody(body);
        }
        CCG();
    }));
    EXPECT_EQ(CheckInvariants(), "");
    return body;
}

// A closed tetrahedron of four three-sided surfaces, each with its point-shaped side at its
// third corner, made a body; its edge from the origin along x bows out of it.
inline uint32_t TetrahedronBody(double size = 40) {
    Handle corner[4];
    const Vec3 at[4] = {{0, 0, 0}, {size, 0, 0}, {0, size, 0}, {0, 0, size}};
    for (int i = 0; i < 4; ++i)
        corner[i] = NewEndDot(at[i]);
    Handle edge[4][4];
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            edge[a][b] = NewLineBetween(corner[a], corner[b]);
    BendLine(edge[0][1], {size / 3, -size / 8, -size / 8}, {2 * size / 3, -size / 8, -size / 8});
    constexpr int kFaces[4][3] = {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}};
    Handle surfaces[4];
    for (int f = 0; f < 4; ++f) {
        const int p = kFaces[f][0], q = kFaces[f][1], r = kFaces[f][2];
        surfaces[f] =
            NewSurfaceOver({{{edge[p][q]}}, {{edge[q][r]}}, {{corner[r]}, false}, {{edge[p][r]}}},
                           kSurfaceRegular);
    }
    Handle body;
    EXPECT_TRUE(WithRollback([&] {
        body = NewBody().off;
        for (const Handle &s : surfaces) {
            AppendEntryToLast(body, s);
            Surface{s}.SetBody(body);
        }
        CCG();
    }));
    EXPECT_EQ(CheckInvariants(), "");
    return body;
}

// A square of 100 mm whose sides 0 and 2 arch up by about `rise` at their middles: a roof.
inline uint32_t Roof(uint8_t type, double rise = 30) {
    Square q;
    q.side[0] = NewLineBetween(q.a, q.b);
    q.side[1] = NewLineBetween(q.c, q.b);
    q.side[2] = NewLineBetween(q.d, q.c);
    q.side[3] = NewLineBetween(q.a, q.d);
    BendLine(q.side[0], {33, 0, rise}, {67, 0, rise});
    BendLine(q.side[2], {33, 100, rise}, {67, 100, rise});
    return NewSurfaceOver({{{q.side[0]}}, {{q.side[1]}}, {{q.side[2]}}, {{q.side[3]}}}, type);
}

// A three-sided surface: sides 0 and 1 curved lines, side 2 the point-shaped corner, side 3 a
// straight line.
inline uint32_t Triangle(uint8_t type) {
    Handle a;
    a = NewEndDot({0, 0, 0});
    Handle b;
    b = NewEndDot({80, 0, 0});
    Handle c;
    c = NewEndDot({40, 70, 10});
    Handle s0, s1, s3;
    s0 = NewLineBetween(a, b);
    s1 = NewLineBetween(b, c);
    s3 = NewLineBetween(a, c);
    BendLine(s0, {25, -15, 5}, {55, -15, 5});
    BendLine(s1, {75, 30, 15}, {60, 55, 15});
    return NewSurfaceOver({{{s0}}, {{s1}}, {{c}, false}, {{s3}}}, type);
}

// A two-sided surface: two curved lines between the same two dots, one bowed along y and up,
// the other along -y; sides 1 and 3 are the dots.
inline uint32_t Lens(uint8_t type) {
    Handle p;
    p = NewEndDot({0, 0, 0});
    Handle q;
    q = NewEndDot({90, 0, 0});
    Handle upper, lower;
    upper = NewLineBetween(p, q);
    lower = NewLineBetween(p, q);
    BendLine(upper, {30, 40, 20}, {60, 40, 20});
    BendLine(lower, {30, -40, 0}, {60, -40, 0});
    return NewSurfaceOver({{{upper}}, {{q}, false}, {{lower}}, {{p}, false}}, type);
}

inline std::vector<uint8_t> ReadBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace orvex::testing
