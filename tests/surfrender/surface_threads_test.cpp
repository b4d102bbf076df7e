// Full-quality compositions whose surfaces are evaluated on worker threads, and quick frames
// whose dots are plotted together by the workers: over random scenes and views, the layers, the
// rasters, the body boxes and the records come out bit for bit as one thread leaves them, however
// many workers there are. The walks' side look-ups, which
// start from where the one before stopped, answer bit for bit what a look-up from the start
// of the side answers.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/surfrender/random_scene.h"
#include "view/surface_render.h"

namespace orvex::testing {
namespace {

class SurfaceThreadsTest : public SurfaceGeometryTest {
  protected:
    void SetUp() override {
        SurfaceGeometryTest::SetUp();
        threads_ = SurfaceThreads();
        SetDrawingArea({180, 75, 579, 374});
        CreateLayers(1600, 1100);
    }
    void TearDown() override {
        SetSurfaceThreads(threads_);
        SurfaceGeometryTest::TearDown();
    }

    // The scene of `seed` composed as after a change of the view: both layers in full quality,
    // then the quick frames of a point drag and of a view drag over them; the digest after each.
    static std::vector<uint64_t> Compose(uint32_t seed, int32_t threads) {
        SetSurfaceThreads(threads);
        RandomScene scene(seed);
        scene.Make(1 + static_cast<int>(seed % 9));
        const uint64_t before = surfacePointsEvaluated;
        DrawV(1);
        DrawV(2);
        std::vector<uint64_t> digests{DrawingDigest(), surfacePointsEvaluated - before};
        DrawV(3);
        digests.push_back(DrawingDigest());
        DrawV(4);
        digests.push_back(DrawingDigest());
        EXPECT_EQ(CheckInvariants(), "");
        return digests;
    }

  private:
    int32_t threads_ = 1;
};

TEST_F(SurfaceThreadsTest, WorkersDrawWhatOneThreadDraws) {
    for (uint32_t seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE(seed);
        const std::vector<uint64_t> one = Compose(seed, 1);
        for (const int32_t threads : {3, 8})
            EXPECT_EQ(Compose(seed, threads), one) << threads << " threads";
    }
}

// Scenes of many surfaces, in half of them some dots shown as markers and some lines selected
// between them, in the other half nothing between them: the quick frames of a point drag and of a
// view drag, in a few views one after the other, each over what the one before left in the
// rasters.
TEST_F(SurfaceThreadsTest, QuickDotsPlottedTogetherDrawWhatOneThreadDraws) {
    const auto compose = [](uint32_t seed, int32_t threads) {
        SetSurfaceThreads(threads);
        RandomScene scene(seed);
        scene.Make(24 + static_cast<int>(seed % 3) * 12);
        const bool between = seed % 2 == 0;
        WalkRecords([&](uint32_t off) {
            if (Record{off}.Tag() == kTagDot && between && scene.Next() < 0.05)
                Dot{off}.SetDisp(2);
            if (Record{off}.Tag() == kTagLinecurve && !between)
                Linecurve{off}.SetSel(0);
        });
        DrawV(1);
        std::vector<uint64_t> digests;
        for (int step = 0; step < 2; ++step) {
            DrawV(3);
            digests.push_back(DrawingDigest());
            DrawV(4);
            digests.push_back(DrawingDigest());
            ViewFrame f = CurrentViewFrame();
            f.origin = f.origin + (scene.Next() * 20 * mmpsd) * f.t;
            SetViewFrame(f);
            FIV();
        }
        EXPECT_EQ(CheckInvariants(), "");
        return digests;
    };
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        const std::vector<uint64_t> one = compose(seed, 1);
        for (const int32_t threads : {3, 8})
            EXPECT_EQ(compose(seed, threads), one) << threads << " threads";
    }
}

// A composition that hands its surfaces over and then draws only some of them (a stand-in for a
// walk that passes records over) draws those as one thread does and leaves the rest undrawn.
TEST_F(SurfaceThreadsTest, SurfacesHandedOverButNotDrawnAreLeftOut) {
    const auto drawSome = [&](int32_t threads) {
        SetSurfaceThreads(threads);
        RandomScene scene(5);
        scene.Make(6);
        std::vector<uint32_t> surfaces;
        WalkRecords([&](uint32_t off) {
            if (Record{off}.Tag() == kTagSurface)
                surfaces.push_back(off);
        });
        EXPECT_EQ(surfaces.size(), 6u);
        BeginSurfaceFrame(surfaces, hbm1, kSurfaceFull);
        for (const size_t i : {1u, 4u, 5u})
            DrawS(surfaces[i], kSurfaceFull, &hbm1);
        EndSurfaceFrame();
        EXPECT_EQ(CheckInvariants(), "");
        return DrawingDigest();
    };
    EXPECT_EQ(drawSome(4), drawSome(1));
}

// Along the rows of a walk, back at the start of the next row, past a side's ends and in jumps:
// every look-up gives the point and the tangent a walk that never looked up anything gives.
TEST_F(SurfaceThreadsTest, SideLookUpsAnswerAlikeWhereverTheWalkStands) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        RandomScene scene(seed);
        scene.Make(4);
        std::vector<uint32_t> surfaces;
        WalkRecords([&](uint32_t off) {
            if (Record{off}.Tag() == kTagSurface)
                surfaces.push_back(off);
        });
        for (const uint32_t surface : surfaces) {
            const SurfaceWalk prepared(surface);
            SurfaceWalk walking = prepared;
            for (int side = 0; side < 4; ++side) {
                const double length = walking.SideLength(side);
                std::vector<double> at;
                for (int row = 0; row < 3; ++row)
                    for (int i = -5; i <= 1010; ++i)
                        at.push_back(length * (row == 1 ? 1000 - i : i) / 1000.0);
                for (int i = 0; i < 200; ++i)
                    at.push_back(length * scene.Next() * 1.1);
                for (const double s : at) {
                    SurfaceWalk fresh = prepared;
                    const SidePoint want = fresh.Side(side, s), got = walking.Side(side, s);
                    ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0)
                        << "side " << side << " at " << s;
                }
            }
        }
        EXPECT_EQ(CheckInvariants(), "");
    }
}

} // namespace
} // namespace orvex::testing
