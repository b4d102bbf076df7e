#pragma once
// Every surface-geometry test starts from a new drawing (arena, Top view at 10 mm per pixel,
// empty sample series) on the headless platform. Surfaces are hand-made surface records over
// lines that share their corner and joint dots.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "curves/linecurve.h"
#include "curves/sampling.h"
#include "platform/headless/headless.h"
#include "store/arena.h"
#include "store/check.h"
#include "store/groups.h"
#include "store/records.h"
#include "view/frame.h"
#include "view/surface_geometry.h"

namespace orvex::testing {

class SurfaceGeometryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetPlatform(&host);
        InitArena();
        SetDrawingArea({180, 75, 1419, 1014});
        InitView();
        InitSampleSeries();
    }
    void TearDown() override { SetPlatform(nullptr); }

    HeadlessPlatform host;
};

inline uint32_t NewEndDot(Vec3 p) { return NewDot(kKindEndPoint, p.x, p.y, p.z).off; }

// Bends a straight line by moving its section ends, the way curve setting leaves it.
inline void BendLine(uint32_t line, Vec3 s1, Vec3 s2) {
    const Linecurve l{line};
    SetDotPoint(l.SectionA(), s1);
    SetDotPoint(l.SectionB(), s2);
    CompleteLC(line, 2);
    l.SetMode(kModeCurve);
}

// A side: its lines in margin-list order, or the one dot of a point-shaped side.
struct SideEntries {
    std::vector<uint32_t> entries;
    bool ofLines = true;
};

// A surface record over four sides, each line listing the surface back. Line offsets given
// to it are stale afterwards: read the lines from the surface's margin list.
inline uint32_t NewSurfaceOver(const SideEntries (&sides)[4], uint8_t type) {
    Handle s;
    EXPECT_TRUE(WithRollback([&] {
        s = NewSurface().off;
        Surface{s}.SetType(type);
        for (int k = 0; k < 4; ++k) {
            for (const uint32_t e : sides[k].entries)
                AppendEntryToLast(s, e);
            Surface{s}.SetSideCount(k, static_cast<uint8_t>(sides[k].entries.size()));
            Surface{s}.SetSideOfLines(k, sides[k].ofLines ? 1 : 0);
        }
        // Each addition shifts the surface and the lines after it; the margin list follows.
        for (int32_t i = 0; i < Surface{s}.N(); ++i)
            if (Record{Surface{s}.Margin(i)}.Tag() == kTagLinecurve)
                AddListEntry(Surface{s}.Margin(i), s);
        CCG();
    }));
    EXPECT_EQ(CheckInvariants(), "");
    return s;
}

// Four corner dots of a square in a plane z = constant, and its four sides; handles, since
// every new line shifts the records after its end dots.
struct Square {
    explicit Square(Vec3 origin = {}, double size = 100) {
        a = NewEndDot(origin);
        b = NewEndDot(origin + Vec3{size, 0, 0});
        c = NewEndDot(origin + Vec3{size, size, 0});
        d = NewEndDot(origin + Vec3{0, size, 0});
    }
    Handle a, b, c, d;
    Handle side[4];
};

// The square's four straight sides, the lines made in mixed directions so that sides 1 and 3
// are walked from their end B.
inline uint32_t FlatSquare(uint8_t type, Vec3 origin = {}, double size = 100) {
    Square q(origin, size);
    q.side[0] = NewLineBetween(q.a, q.b);
    q.side[1] = NewLineBetween(q.c, q.b);
    q.side[2] = NewLineBetween(q.d, q.c);
    q.side[3] = NewLineBetween(q.a, q.d);
    return NewSurfaceOver({{{q.side[0]}}, {{q.side[1]}}, {{q.side[2]}}, {{q.side[3]}}}, type);
}

// A constant deviated square of side 100 centred on the view axis at depth -10, folded: its
// sides 0 and 2 bent `away` and back the other way, so that its blended deviations, as long as
// `away`, turn over between them.
inline uint32_t FoldedDeviatedSquare(Vec3 away) {
    Square q({-50, -50, -10}, 100);
    q.side[0] = NewLineBetween(q.a, q.b);
    q.side[1] = NewLineBetween(q.c, q.b);
    q.side[2] = NewLineBetween(q.d, q.c);
    q.side[3] = NewLineBetween(q.a, q.d);
    BendLine(q.side[0], Vec3{-30, -50, -10} + away, Vec3{30, -50, -10} + away);
    BendLine(q.side[2], Vec3{-30, 50, -10} - away, Vec3{30, 50, -10} - away);
    return NewSurfaceOver({{{q.side[0]}}, {{q.side[1]}}, {{q.side[2]}}, {{q.side[3]}}},
                          kSurfaceConstantDeviated);
}

// Prepares a walk over the surface; measuring its lines writes their arc lengths.
inline SurfaceWalk PrepareWalk(uint32_t surface) {
    std::optional<SurfaceWalk> walk;
    EXPECT_TRUE(WithRollback([&] { walk.emplace(surface); }));
    EXPECT_EQ(CheckInvariants(), "");
    return *walk;
}

// The view point of a line's curve at r.
inline Vec3 LinePoint(uint32_t line, double r) {
    return WorldToView(EvaluateCurve(LineShape(Linecurve{line}), r).x);
}

inline ::testing::AssertionResult Near(Vec3 a, Vec3 b, double tolerance) {
    if (Norm(a - b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ", " << a.z << ") lies " << Norm(a - b) << " from ("
           << b.x << ", " << b.y << ", " << b.z << ")";
}

} // namespace orvex::testing
