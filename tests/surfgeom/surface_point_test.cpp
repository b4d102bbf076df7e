// Surface points and derivatives from the margins, for both surface types.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "surfgeom_fixture.h"

namespace orvex::testing {
namespace {

constexpr uint8_t kTypes[] = {kSurfaceRegular, kSurfaceConstantDeviated};

TEST_F(SurfaceGeometryTest, FlatSquareIsTheBilinearPatchForBothTypes) {
    for (const uint8_t type : kTypes) {
        SCOPED_TRACE(int{type});
        InitArena();
        SurfaceWalk walk = PrepareWalk(FlatSquare(type));
        for (const double rac : {0.0, 0.25, 0.5, 0.9, 1.0})
            for (const double rbd : {0.0, 0.3, 0.5, 1.0}) {
                const SurfacePointAt p = walk.At(rac, rbd);
                EXPECT_TRUE(Near(p.s, WorldToView({100 * rac, 100 * rbd, 0}), 1e-6))
                    << rac << " " << rbd;
                EXPECT_TRUE(Near(p.dRac, WorldToViewDirection({100, 0, 0}), 1e-6))
                    << rac << " " << rbd;
                EXPECT_TRUE(Near(p.dRbd, WorldToViewDirection({0, 100, 0}), 1e-6))
                    << rac << " " << rbd;
            }
    }
}

// A square whose four sides all bend, symmetrically about their middles: side 0 and side 2
// out of the plane, sides 1 and 3 within it, outward. Side 1 is walked from its end B.
uint32_t CurvedSquare(uint8_t type) {
    Square q;
    q.side[0] = NewLineBetween(q.a, q.b);
    q.side[1] = NewLineBetween(q.c, q.b);
    q.side[2] = NewLineBetween(q.c, q.d);
    q.side[3] = NewLineBetween(q.d, q.a);
    BendLine(q.side[0], {30, 0, 25}, {70, 0, 25});
    BendLine(q.side[1], {120, 70, 0}, {120, 30, 0});
    BendLine(q.side[2], {70, 100, -20}, {30, 100, -20});
    BendLine(q.side[3], {-15, 70, 0}, {-15, 30, 0});
    return NewSurfaceOver({{{q.side[0]}}, {{q.side[1]}}, {{q.side[2]}}, {{q.side[3]}}}, type);
}

TEST_F(SurfaceGeometryTest, RegularSurfacePassesThroughItsCurvedSidesAndCorners) {
    const uint32_t s = CurvedSquare(kSurfaceRegular);
    SurfaceWalk walk = PrepareWalk(s);
    const Surface sf{s};
    const Vec3 corners[4] = {WorldToView({0, 0, 0}), WorldToView({100, 0, 0}),
                             WorldToView({100, 100, 0}), WorldToView({0, 100, 0})};
    const double at[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Near(walk.At(at[i][0], at[i][1]).s, corners[i], 1e-9)) << i;
    for (const double x : {0.1, 0.37, 0.5, 0.8}) {
        EXPECT_TRUE(Near(walk.At(x, 0).s, walk.Side(0, x * walk.SideLength(0)).e, 1e-9)) << x;
        EXPECT_TRUE(Near(walk.At(1, x).s, walk.Side(1, x * walk.SideLength(1)).e, 1e-9)) << x;
        EXPECT_TRUE(Near(walk.At(x, 1).s, walk.Side(2, x * walk.SideLength(2)).e, 1e-9)) << x;
        EXPECT_TRUE(Near(walk.At(0, x).s, walk.Side(3, x * walk.SideLength(3)).e, 1e-9)) << x;
    }
    // Halfway along each side's arc lies the middle of its curve.
    EXPECT_TRUE(Near(walk.At(0.5, 0).s, LinePoint(sf.Margin(0), 0.5), 0.02));
    EXPECT_TRUE(Near(walk.At(1, 0.5).s, LinePoint(sf.Margin(1), 0.5), 0.02));
    EXPECT_TRUE(Near(walk.At(0.5, 1).s, LinePoint(sf.Margin(2), 0.5), 0.02));
    EXPECT_TRUE(Near(walk.At(0, 0.5).s, LinePoint(sf.Margin(3), 0.5), 0.02));
}

TEST_F(SurfaceGeometryTest, SideLookUpDoesNotDependOnTheOrderOfQueries) {
    const SurfaceWalk prepared = PrepareWalk(CurvedSquare(kSurfaceRegular));
    SurfaceWalk jumping = prepared;
    // Forward, back to the start, past the end and back into the middle.
    const double positions[] = {0.0, 3.5, 40.0, 41.0, 99.0, 0.2, 130.0, 60.0, 59.9, 75.0};
    for (const double s : positions)
        for (int side = 0; side < 4; ++side) {
            SurfaceWalk fresh = prepared;
            const SidePoint want = fresh.Side(side, s), got = jumping.Side(side, s);
            EXPECT_TRUE(Near(got.e, want.e, 1e-12)) << side << " at " << s;
            EXPECT_TRUE(Near(got.t, want.t, 1e-12)) << side << " at " << s;
        }
}

// Along the rows of a walk a point comes out the same to the bit wherever the look-ups before it
// stopped: small steps on and back along a row, jumps to another row or across the whole side.
TEST_F(SurfaceGeometryTest, RowPointDoesNotDependOnTheLookUpsBeforeIt) {
    std::mt19937 random(5);
    const auto unit = [&] { return std::uniform_real_distribution<double>(0, 1)(random); };
    for (const uint8_t type : kTypes) {
        const SurfaceWalk prepared = PrepareWalk(CurvedSquare(type));
        SurfaceWalk walking = prepared;
        double rac = 0, rbd = 0;
        for (int i = 0; i < 3000; ++i) {
            switch (random() % 4) {
            case 0:
                rac = unit();
                break;
            case 1:
                rbd = unit();
                break;
            case 2:
                rac = std::max(0.0, rac - 0.004 * unit());
                break;
            default:
                rac = std::min(1.0, rac + 0.004 * unit());
                break;
            }
            SurfaceWalk fresh = prepared;
            const SurfacePointAt want = fresh.InRow(fresh.RowAt(rbd), rac);
            const SurfacePointAt got = walking.InRow(walking.RowAt(rbd), rac);
            ASSERT_EQ(std::memcmp(&want, &got, sizeof want), 0)
                << int{type} << " at " << rac << ", " << rbd << " (step " << i << ")";
        }
    }
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(SurfaceGeometryTest, RegularDerivativesFollowTheCurvedSurface) {
    SurfaceWalk walk = PrepareWalk(CurvedSquare(kSurfaceRegular));
    const double step = 0.01;
    for (const double rac : {0.2, 0.5, 0.7})
        for (const double rbd : {0.3, 0.5, 0.85}) {
            const SurfacePointAt p = walk.At(rac, rbd);
            const Vec3 alongRac =
                (walk.At(rac + step, rbd).s - walk.At(rac - step, rbd).s) / (2 * step);
            const Vec3 alongRbd =
                (walk.At(rac, rbd + step).s - walk.At(rac, rbd - step).s) / (2 * step);
            EXPECT_TRUE(Near(p.dRac, alongRac, 0.3)) << rac << " " << rbd;
            EXPECT_TRUE(Near(p.dRbd, alongRbd, 0.3)) << rac << " " << rbd;
        }
}

TEST_F(SurfaceGeometryTest, VanishingSampledDerivativeLeavesTheSideAlongItsSamples) {
    for (const uint8_t type : kTypes) {
        SCOPED_TRACE(int{type});
        InitArena();
        SurfaceWalk walk = PrepareWalk(FlatSquare(type));
        // Two neighbouring samples of side 0 whose derivatives cancel halfway between them.
        const int n = 40;
        dtdrsera[0][n] = -dtdrsera[0][n - 1];
        dudrsera[0][n] = -dudrsera[0][n - 1];
        dvdrsera[0][n] = -dvdrsera[0][n - 1];
        const double s = (seraL[0][n - 1] + seraL[0][n]) / 2;
        const SidePoint e = walk.Side(0, s);
        EXPECT_TRUE(Near(e.t, WorldToViewDirection({1, 0, 0}), 1e-9));
        const SurfacePointAt p = walk.At(s / walk.SideLength(0), 0);
        EXPECT_TRUE(Near(p.s, WorldToView({s, 0, 0}), 1e-6));
        EXPECT_TRUE(Near(p.dRac, WorldToViewDirection({100, 0, 0}), 1e-6));
    }
}

// Samples kept in world coordinates give the surface of the current view, however the view
// has turned since they were taken, and are taken again once a margin changes.
TEST_F(SurfaceGeometryTest, KeptSamplesFollowTheViewAndTheMargins) {
    const uint32_t s = CurvedSquare(kSurfaceRegular);
    const auto agree = [&](double tolerance) {
        std::vector<SurfacePointAt> inView;
        {
            SurfaceWalk walk(s);
            for (int i = 0; i <= 4; ++i)
                for (int j = 0; j <= 4; ++j)
                    inView.push_back(walk.At(i / 4.0, j / 4.0));
        }
        SurfaceWalk kept(s, SurfaceWalk::Sampling::kKeptInWorld);
        double worst = 0;
        for (int i = 0; i <= 4; ++i)
            for (int j = 0; j <= 4; ++j) {
                const SurfacePointAt p = kept.At(i / 4.0, j / 4.0);
                worst = std::max(worst, Norm(p.s - inView[static_cast<size_t>(5 * i + j)].s));
            }
        return worst <= tolerance;
    };
    // Taken in the Top view, then used in a turned one.
    EXPECT_TRUE(agree(0.05));
    const double r2 = std::sqrt(2.0), r3 = std::sqrt(3.0), r6 = std::sqrt(6.0);
    SetViewFrame(
        {{1 / r2, -1 / r2, 0}, {1 / r6, 1 / r6, 2 / r6}, {-1 / r3, -1 / r3, 1 / r3}, {10, 20, 30}});
    EXPECT_TRUE(agree(0.05));
    // A corner moves: the samples kept for the old margin no longer describe the surface.
    const uint32_t corner = Linecurve{Surface{s}.Margin(0)}.EndA();
    Dot{corner}.SetZ(Dot{corner}.Z() + 40);
    EXPECT_TRUE(agree(0.05));
    EXPECT_EQ(CheckInvariants(), "");
}

// The samples kept in world coordinates, side by side, against samples taken in the view, over a
// random run of changes: a dot of a margin moved (a corner moves two sides, a section end one), a
// line bent again or its green point moved, the scale changed, the arena put back as it was some
// steps before (as undo and redo do), another design made in its place (as opening one does), its
// surfaces made in the other order (so that each now lies where the other did, as after a deletion
// or a paste), with two surfaces kept at a time and the view turned at random. A kept side that
// outlived a change of its lines would be off by millimetres.
TEST_F(SurfaceGeometryTest, KeptSamplesAgreeWithTheViewOverRandomChanges) {
    std::mt19937 random(17);
    const auto between = [&](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(random);
    };
    const auto design = [&](double bend, bool swapped) {
        InitArena();
        std::vector<uint32_t> surfaces;
        for (const uint8_t made : kTypes) {
            const uint8_t type = swapped ? kTypes[0] + kTypes[1] - made : made;
            const uint32_t s = CurvedSquare(type);
            // Another design: the same records, bent otherwise, each type its own way.
            const double lift = type == kSurfaceRegular ? bend : -bend;
            const Linecurve side0{Surface{s}.Margin(0)};
            BendLine(side0.off, {30, 0, lift}, {70, 0, lift});
            surfaces.push_back(s);
        }
        return surfaces;
    };
    std::vector<uint32_t> surfaces = design(25, false);
    struct Snapshot {
        std::vector<uint8_t> bytes;
        uint32_t end = 0;
    };
    std::vector<Snapshot> snapshots;
    const std::vector<double> scales(std::begin(kScales), std::begin(kScales) + 6);
    for (int step = 0; step < 120; ++step) {
        SCOPED_TRACE(step);
        const uint32_t s = surfaces[random() % surfaces.size()];
        const Linecurve line{Surface{s}.Margin(static_cast<int32_t>(random() % 4))};
        switch (random() % 7) {
        case 0: {
            const uint32_t corner = random() % 2 == 0 ? line.EndA() : line.EndB();
            SetDotPoint(corner, DotPoint(corner) +
                                    Vec3{between(-30, 30), between(-30, 30), between(-30, 30)});
            CompleteLC(line.off, 2);
            break;
        }
        case 1: {
            const Vec3 a = DotPoint(line.EndA()), b = DotPoint(line.EndB());
            const Vec3 lift{between(-40, 40), between(-40, 40), between(-40, 40)};
            BendLine(line.off, a + (b - a) / 3 + lift, a + 2 * (b - a) / 3 + lift);
            break;
        }
        case 2:
            mmpsd = scales[random() % scales.size()];
            break;
        case 6:
            // The green point: the line's own field alone changes.
            line.SetGreenParam(between(-6, 0));
            break;
        case 3:
            if (!snapshots.empty()) {
                const Snapshot &back = snapshots[random() % snapshots.size()];
                std::memcpy(mem, back.bytes.data(), kArenaSize);
                pw = back.end;
            }
            break;
        case 4:
            surfaces = design(between(-60, 60), random() % 2 == 0);
            snapshots.clear();
            break;
        default: {
            const double a = between(0, 6.3), b = between(-1.5, 1.5);
            const Vec3 t{std::cos(a), std::sin(a), 0};
            const Vec3 u{-std::sin(a) * std::sin(b), std::cos(a) * std::sin(b), std::cos(b)};
            SetViewFrame({t, u, Cross(t, u), {between(-50, 50), between(-50, 50), 0}});
            break;
        }
        }
        if (random() % 3 == 0)
            snapshots.push_back({std::vector<uint8_t>(mem, mem + kArenaSize), pw});
        ASSERT_EQ(CheckInvariants(), "");
        for (const uint32_t surface : surfaces) {
            SurfaceWalk inView(surface);
            SurfaceWalk kept(surface, SurfaceWalk::Sampling::kKeptInWorld);
            for (int i = 0; i <= 4; ++i)
                for (int j = 0; j <= 4; ++j) {
                    const double rac = i / 4.0, rbd = j / 4.0;
                    ASSERT_TRUE(Near(kept.At(rac, rbd).s, inView.At(rac, rbd).s, 0.05))
                        << rac << " " << rbd;
                }
            // The grid's look-ups, made once while the samples are kept, answer bit for bit what
            // the kept samples answer looked up now, for both grids (of either type).
            for (const int32_t steps : {20, 10}) {
                for (int32_t i = 0; i <= steps; ++i) {
                    SurfaceWalk plain = kept;
                    for (int side = 0; side < 4; ++side) {
                        const double at = static_cast<double>(i) / steps * kept.SideLength(side);
                        const SidePoint want = plain.Side(side, at);
                        const SidePoint got = kept.GridSide(side, i, steps);
                        ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << side << " " << i;
                    }
                    const SurfaceWalk::Row want = plain.RowAt(static_cast<double>(i) / steps);
                    const SurfaceWalk::Row got = kept.GridRow(i, steps);
                    ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << i;
                }
            }
        }
    }
}

} // namespace
} // namespace orvex::testing
