// The part of the parameter square a walk covers: the box of a cell holds every point of the
// cell, and the cells kept hold every point that lands on the drawing area (or near the probe's
// target), for surfaces far larger than the view, bent back into it, seen in perspective with
// points behind the eye, cut at the drawing plane or not.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "state/frame.h"
#include "store/inview.h"
#include "surfgeom_fixture.h"
#include "view/surface_region.h"

namespace orvex::testing {
namespace {

// A seeded generator of numbers in [0, 1).
class Random {
  public:
    explicit Random(uint32_t seed) : seed_(seed) {}
    double Next() {
        seed_ = seed_ * 1664525u + 1013904223u;
        return static_cast<double>(seed_ >> 8) / 16777216.0;
    }
    double Between(double a, double b) { return a + (b - a) * Next(); }
    Vec3 Around(double r) { return {Between(-r, r), Between(-r, r), Between(-r, r)}; }

  private:
    uint32_t seed_;
};

// A surface of random shape and size in a random view: a few pixels across, a few hundred, or
// thousands of times the view; its sides bent or straight, one of them point-shaped at times;
// the view set so that a random point of the surface lies near the middle of the drawing
// area, a little in front of the drawing plane or behind it, in parallel projection or in
// perspective.
class RegionCase {
  public:
    RegionCase(Random &random, int trial) {
        InitArena();
        mmpsd = kScales[static_cast<size_t>(random.Next() * 9) % 9];
        ComputeViewBounds();
        const double sizes[] = {3, 300, 3e4, 3e6};
        const double size = sizes[trial % 4] * mmpsd;
        Handle a, b, c, d, line[4];
        a = NewEndDot(random.Around(size));
        b = NewEndDot(random.Around(size));
        c = NewEndDot(random.Around(size));
        d = NewEndDot(random.Around(size));
        line[0] = NewLineBetween(a, b);
        line[1] = NewLineBetween(c, b);
        line[2] = NewLineBetween(d, c);
        line[3] = NewLineBetween(a, d);
        for (int i = 0; i < 4; ++i)
            if (random.Next() < 0.6)
                BendLine(line[i], random.Around(2 * size), random.Around(2 * size));
        const uint8_t type = random.Next() < 0.5 ? kSurfaceRegular : kSurfaceConstantDeviated;
        surface = trial % 5 == 0
                      ? NewSurfaceOver({{{line[0]}}, {{line[1]}}, {{c}, false}, {{line[3]}}}, type)
                      : NewSurfaceOver({{{line[0]}}, {{line[1]}}, {{line[2]}}, {{line[3]}}}, type);
        prsp = random.Next() < 0.4 ? 1 : 0;
        // Axes of a random view, its origin on a random point of the surface, moved along the
        // view direction: a little behind it, in front of it, or (in perspective) so far that
        // part of the surface lies behind the eye.
        const Vec3 t = Unit(random.Around(1) + Vec3{0, 0, 0.3});
        const Vec3 v = Unit(Cross(t, Unit(random.Around(1) + Vec3{0.5, 0.5, 1})));
        const Vec3 u = Cross(v, t);
        SetViewFrame({t, u, v, {0, 0, 0}});
        at = {random.Next(), random.Next()};
        const Vec3 centre = ViewToWorld(PrepareWalk(surface).PointAt(at.r, at.b));
        const double depths[] = {-0.5, 0.5, 1500};
        const double depth = depths[trial % 3] * mmpsd * (1 + random.Next());
        SetViewFrame({t, u, v, centre + depth * v});
    }

    struct At {
        double r = 0, b = 0;
    };
    Handle surface;
    At at;
};

// Points to try: a grid over the whole square, and points ever nearer the one put in view.
std::vector<RegionCase::At> Probes(Random &random, RegionCase::At centre) {
    std::vector<RegionCase::At> probes;
    for (int i = 0; i <= 40; ++i)
        for (int j = 0; j <= 40; ++j)
            probes.push_back({i / 40.0, j / 40.0});
    for (double spread = 0.5; spread > 1e-9; spread /= 4)
        for (int k = 0; k < 200; ++k)
            probes.push_back({std::clamp(centre.r + random.Between(-spread, spread), 0.0, 1.0),
                              std::clamp(centre.b + random.Between(-spread, spread), 0.0, 1.0)});
    return probes;
}

bool InsideBox(const ViewBox &box, Vec3 p) {
    const double slack = 1e-9 * (1 + std::max({std::abs(p.x), std::abs(p.y), std::abs(p.z)}));
    return p.x >= box.lo.x - slack && p.x <= box.hi.x + slack && p.y >= box.lo.y - slack &&
           p.y <= box.hi.y + slack && p.z >= box.lo.z - slack && p.z <= box.hi.z + slack;
}

TEST_F(SurfaceGeometryTest, BoxOfACellHoldsEveryPointOfTheCell) {
    Random random(7);
    for (int trial = 0; trial < 60; ++trial) {
        SCOPED_TRACE(trial);
        const RegionCase c(random, trial);
        SurfaceWalk walk = PrepareWalk(c.surface);
        for (int k = 0; k < 40; ++k) {
            // Cells of every size, from the whole square down to a few billionths of it.
            const double width = std::pow(2.0, -random.Between(0, 32));
            const double height = std::pow(2.0, -random.Between(0, 32));
            const double r0 = random.Between(0, 1 - width), b0 = random.Between(0, 1 - height);
            const double r1 = r0 + width, b1 = b0 + height;
            const ViewBox box = walk.Bound(r0, r1, b0, b1);
            for (int n = 0; n < 30; ++n) {
                const double rac = n < 4 ? (n % 2 == 0 ? r0 : r1) : random.Between(r0, r1);
                const double rbd = n < 4 ? (n / 2 == 0 ? b0 : b1) : random.Between(b0, b1);
                const Vec3 p = walk.At(rac, rbd).s;
                ASSERT_TRUE(InsideBox(box, p)) << "(" << rac << ", " << rbd << ") in [" << r0
                                               << ", " << r1 << "] x [" << b0 << ", " << b1 << "]";
                ASSERT_TRUE(Near(walk.PointAt(rac, rbd), p, 1e-9 * (1 + Norm(p))));
            }
        }
    }
}

// A constant deviated surface whose sides deviate a hundred times its size, and back the other way:
// its blended deviations are as long as the sides' everywhere, but point one way over a small
// cell, and the box of the cell follows them there rather than reaching their length every way.
TEST_F(SurfaceGeometryTest, BoxOfAFoldedConstantDeviatedCellShrinksWithTheCell) {
    for (const Vec3 away : {Vec3{0, 1e4, 0}, Vec3{0, 0, 1e4}, Vec3{7e3, 0, 7e3}}) {
        SCOPED_TRACE(away.x + away.y + away.z);
        InitArena();
        SurfaceWalk walk = PrepareWalk(FoldedDeviatedSquare(away));
        Random random(3);
        double widest = 0;
        for (int k = 0; k < 400; ++k) {
            const double size = std::pow(2.0, -random.Between(0, 12));
            const double r0 = random.Between(0, 1 - size), b0 = random.Between(0, 1 - size);
            const ViewBox box = walk.Bound(r0, r0 + size, b0, b0 + size);
            for (int n = 0; n < 30; ++n) {
                const double rac = random.Between(r0, r0 + size);
                const double rbd = random.Between(b0, b0 + size);
                ASSERT_TRUE(InsideBox(box, walk.At(rac, rbd).s)) << rac << " " << rbd;
            }
            if (size <= 1.0 / 64 && (b0 > 0.6 || b0 + size < 0.4))
                widest = std::max(widest, Norm(box.hi - box.lo));
        }
        // Away from the fold, a cell of 1/64 turns its deviations by a few hundredths of a
        // turn; a box reaching their length every way would be some four times as wide.
        EXPECT_LT(widest, 0.5 * Norm(away));
    }
}

// Whether a point lies in one of the region's cells, which come by growing b0.
bool InCells(const WalkRegion &region, RegionCase::At a) {
    const std::vector<ParameterCell> &cells = region.Cells();
    const auto end = std::upper_bound(cells.begin(), cells.end(), a.b,
                                      [](double b, const ParameterCell &c) { return b < c.b0; });
    return std::any_of(cells.begin(), end, [&](const ParameterCell &c) {
        return c.r0 <= a.r && a.r <= c.r1 && a.b <= c.b1;
    });
}

TEST_F(SurfaceGeometryTest, RegionKeepsEveryPointThatLandsOnTheDrawingArea) {
    Random random(11);
    int leftOut = 0, seen = 0;
    for (int trial = 0; trial < 120; ++trial) {
        SCOPED_TRACE(trial);
        const RegionCase c(random, trial);
        SurfaceWalk walk = PrepareWalk(c.surface);
        for (const bool cutsBody : {false, true}) {
            WalkPurpose purpose;
            purpose.cutsBody = cutsBody;
            const WalkRegion region(walk, purpose);
            leftOut += region.Whole() ? 0 : 1;
            for (const RegionCase::At a : Probes(random, c.at)) {
                const Vec3 p = walk.At(a.r, a.b).s;
                const ScreenPoint s = ProjectToScreen(p);
                const double column = std::floor(s.T), row = std::floor(s.U);
                const bool shown = column >= minT && column <= maxT && row >= minU && row <= maxU &&
                                   (p.z <= 0 || cutsBody);
                if (!shown)
                    continue;
                ++seen;
                ASSERT_TRUE(InCells(region, a))
                    << "(" << a.r << ", " << a.b << ") at " << s.T << " " << s.U << " depth " << p.z
                    << (prsp == 1 ? " in perspective" : "");
            }
        }
    }
    // The cases put surfaces partly in view, most of them with much left out.
    EXPECT_GT(leftOut, 100);
    EXPECT_GT(seen, 10000);
}

TEST_F(SurfaceGeometryTest, RegionOfTheProbeKeepsEveryPointWithinReachOfTheTarget) {
    Random random(13);
    int seen = 0;
    for (int trial = 0; trial < 80; ++trial) {
        SCOPED_TRACE(trial);
        const RegionCase c(random, trial);
        SurfaceWalk walk = PrepareWalk(c.surface);
        WalkPurpose purpose;
        purpose.nearest = true;
        purpose.reach = 100 * mmpsd;
        purpose.target = walk.PointAt(c.at.r, c.at.b) + random.Around(60 * mmpsd);
        const WalkRegion region(walk, purpose);
        for (const RegionCase::At a : Probes(random, c.at)) {
            if (!(Norm(walk.At(a.r, a.b).s - purpose.target) < purpose.reach))
                continue;
            ++seen;
            ASSERT_TRUE(InCells(region, a)) << "(" << a.r << ", " << a.b << ")";
        }
    }
    EXPECT_GT(seen, 10000);
}

// The Top view at 10 mm per pixel shows about 12 by 9 m of the drawing plane.
TEST_F(SurfaceGeometryTest, SurfaceLargerThanTheViewIsInViewThoughNoMarginLineIs) {
    struct Case {
        const char *what;
        Vec3 origin;
        double size;
        int8_t flag;
    };
    const Case cases[] = {
        {"around the view", {-50000, -50000, -10}, 100000, 1},
        {"beside the view", {20000, -50000, -10}, 100000, 0},
        {"around the view but in front of the plane", {-50000, -50000, 10}, 100000, 0},
        {"inside the view", {0, 0, -10}, 100, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        InitArena();
        const Surface s{FlatSquare(kSurfaceRegular, c.origin, c.size)};
        s.SetInView(static_cast<int8_t>(1 - c.flag));
        FIV();
        EXPECT_EQ(s.InView(), c.flag);
        // The look at the surface's shape leaves its lines unmeasured.
        for (int32_t i = 0; i < s.Count(); ++i)
            EXPECT_EQ(Linecurve{s.Margin(i)}.ArcLength(), 0);
        EXPECT_EQ(CheckInvariants(), "");
    }
}

} // namespace
} // namespace orvex::testing
