// Surface drawing at 1 mm per pixel over a drawing area of 1600 x 900 pixels:
//  - one curved surface filling most of the area in full quality on one thread, reported as
//    surface points evaluated per covered pixel (target: at most 2) and as time per covered
//    pixel (target: at most 80 ns) next to a plain fill of the same pixels in the same run;
//  - a full-quality frame of 100 surfaces evaluated by four threads next to the same frame by
//    one (target: ratio at most 0.35);
//  - quick frames over 100 surfaces next to the floor of the dynamic layer (the copy of the
//    static layer and the clearing of its rasters): a view drag (target: ratio at most 2), and
//    a drag that reshapes every surface at once, so that all their sides are sampled again
//    (target: ratio at most 3);
//  - a surface with one corner typed far away and three clicked in the view at 10 mm per pixel,
//    its frame with that corner 100 m away next to the same frame with it 10 m away (target:
//    ratio at most 2): the walk covers what is visible, however far the surface reaches.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "bench/frame_timing.h"
#include "curves/linecurve.h"
#include "curves/sampling.h"
#include "platform/headless/headless.h"
#include "shell/layout.h"
#include "shell/window.h"
#include "state/elements.h"
#include "state/modes.h"
#include "state/raster.h"
#include "state/redraw.h"
#include "store/arena.h"
#include "store/inview.h"
#include "store/records.h"
#include "store/selection.h"
#include "surfaces/formation.h"
#include "view/drag.h"
#include "view/frame.h"
#include "view/layers.h"
#include "view/surface_render.h"

namespace orvex {
namespace {

using Clock = std::chrono::steady_clock;

void NewDrawing() {
    bench::NewDrawingAtOneMillimetrePerPixel();
    grid = 0;
    axises = 0;
    af = 0;
    nso = 0;
}

// A roof over the rectangle (x0, y0) ... (x0 + w, y0 + h) at depth z: its two long sides bowed
// up by a fifth of its width, formed from four selected lines as Form Surface forms it.
void NewRoof(double x0, double y0, double w, double h, double z) {
    Handle corner[4];
    const double xs[4] = {x0, x0 + w, x0 + w, x0}, ys[4] = {y0, y0, y0 + h, y0 + h};
    for (int i = 0; i < 4; ++i)
        corner[i] = NewDot(kKindEndPoint, xs[i], ys[i], z).off;
    for (int i = 0; i < 4; ++i) {
        pl1 = NewLineBetween(corner[i], corner[(i + 1) % 4]);
        if (i % 2 == 0) {
            const Linecurve l{pl1};
            const Vec3 a = DotPoint(l.EndA()), b = DotPoint(l.EndB());
            SetDotPoint(l.SectionA(), a + (b - a) / 3 + Vec3{0, 0, w / 5});
            SetDotPoint(l.SectionB(), a + 2 * (b - a) / 3 + Vec3{0, 0, w / 5});
            CompleteLC(pl1, 2);
            l.SetMode(kModeCurve);
        }
        Linecurve{pl1}.SetSel(1);
        lcsom(pl1, kFieldState, 2);
    }
    nso = 1;
    CreateS(0, 1);
    UnselectAll();
}

std::vector<std::pair<int32_t, int32_t>> CoveredPixels() {
    std::vector<std::pair<int32_t, int32_t>> covered;
    for (int32_t y = 0; y < hbm1.Height(); ++y)
        for (int32_t x = 0; x < hbm1.Width(); ++x)
            if (hbm1.GetPixel(x, y) != kBackground)
                covered.push_back({x, y});
    return covered;
}

void BM_FullQualitySurface(benchmark::State &state) {
    HeadlessPlatform headless;
    SetPlatform(&headless);
    NewDrawing();
    NewRoof(-750, -400, 1500, 800, -800);
    uint32_t surface = 0;
    WalkRecords([&](uint32_t off) {
        if (Record{off}.Tag() == kTagSurface)
            surface = off;
    });
    FIV();
    Clock::duration drawing{}, fill{};
    uint64_t evaluations = 0;
    size_t covered = 0;
    for (auto _ : state) {
        hbm1.Clear(kBackground);
        ClearRaster(svoo);
        ClearRaster(svto);
        const uint64_t before = surfacePointsEvaluated;
        const auto t0 = Clock::now();
        DrawS(surface, kSurfaceFull, &hbm1);
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        evaluations += surfacePointsEvaluated - before;
        const auto pixels = CoveredPixels();
        covered += pixels.size();
        const auto t2 = Clock::now();
        for (const auto &[x, y] : pixels)
            hbm1.SetPixel(x, y, 0x336699);
        benchmark::ClobberMemory();
        const auto t3 = Clock::now();
        drawing += t1 - t0;
        fill += t3 - t2;
    }
    const double pixels = static_cast<double>(covered);
    state.counters["covered_pixels"] = pixels / static_cast<double>(state.iterations());
    state.counters["evaluations_per_pixel"] = static_cast<double>(evaluations) / pixels;
    state.counters["draw_ns_per_pixel"] =
        std::chrono::duration<double, std::nano>(drawing).count() / pixels;
    state.counters["fill_ns_per_pixel"] =
        std::chrono::duration<double, std::nano>(fill).count() / pixels;
    state.counters["target_ns_per_pixel"] = 80;
    SetPlatform(nullptr);
}
BENCHMARK(BM_FullQualitySurface)->Unit(benchmark::kMillisecond);

// 100 roofs in a grid, every one in the dynamic layer.
void NewHundredRoofs() {
    NewDrawing();
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
            NewRoof(-780 + 156 * i, -440 + 88 * j, 140, 75, -300);
    WalkRecords([](uint32_t off) {
        if (Record{off}.Tag() == kTagSurface)
            Surface{off}.SetDisp(2);
    });
    FIV();
    DrawV(1);
    DrawV(2);
}

// A full-quality frame of the 100 roofs of the dynamic layer, as after a change of the view, drawn
// with one thread evaluating the surfaces and with four, in turns in the same run. Target: the
// four-thread frame at most 0.35 of the one-thread frame.
void BM_FullQualityFrameOfHundredSurfaces(benchmark::State &state) {
    HeadlessPlatform headless;
    SetPlatform(&headless);
    NewHundredRoofs();
    const int32_t threads = SurfaceThreads();
    Clock::duration one{}, four{};
    for (auto _ : state) {
        for (const int32_t n : {1, 4}) {
            SetSurfaceThreads(n);
            const auto t0 = Clock::now();
            DrawV(2);
            benchmark::ClobberMemory();
            (n == 1 ? one : four) += Clock::now() - t0;
        }
    }
    SetSurfaceThreads(threads);
    const double n = static_cast<double>(state.iterations());
    const double f1 = std::chrono::duration<double, std::milli>(one).count() / n;
    const double f4 = std::chrono::duration<double, std::milli>(four).count() / n;
    state.counters["frame_1_thread_ms"] = f1;
    state.counters["frame_4_threads_ms"] = f4;
    state.counters["threads_4_over_1"] = f4 / f1;
    state.counters["ratio"] = f4 / f1;
    state.counters["target"] = 0.35;
    SetPlatform(nullptr);
}
BENCHMARK(BM_FullQualityFrameOfHundredSurfaces)->Unit(benchmark::kMillisecond);

// A frame of a view drag: the view turns a little, and the whole view is drawn into the
// dynamic layer with quick surfaces. Target: ratio at most 2.
void BM_ViewDragFrameOfHundredSurfaces(benchmark::State &state) {
    HeadlessPlatform headless;
    SetPlatform(&headless);
    NewHundredRoofs();
    int32_t step = 0;
    bench::MeasureFrames(
        state,
        [&] {
            const int32_t dx = (step++ / 20) % 2 == 0 ? 1 : -1;
            DragView(kCmdTurnVertical, {800, 450}, {800 + dx, 450});
            DrawV(4);
        },
        bench::DynamicLayerFloor);
    state.counters["target"] = 2;
    SetPlatform(nullptr);
}
BENCHMARK(BM_ViewDragFrameOfHundredSurfaces)->Unit(benchmark::kMillisecond);

// A frame of a drag that reshapes all 100 surfaces at once (a corner of each moves): every
// surface's sides are sampled again. Target: ratio at most 3.
void BM_ReshapingFrameOfHundredSurfaces(benchmark::State &state) {
    HeadlessPlatform headless;
    SetPlatform(&headless);
    NewHundredRoofs();
    std::vector<uint32_t> corners;
    WalkRecords([&](uint32_t off) {
        if (Record{off}.Tag() == kTagSurface)
            corners.push_back(Linecurve{Surface{off}.Margin(0)}.EndA());
    });
    double lift = 0;
    bench::MeasureFrames(
        state,
        [&] {
            lift += 0.5;
            for (const uint32_t dot : corners)
                Dot{dot}.SetZ(-300 + lift);
            DrawV(3);
        },
        bench::DynamicLayerFloor);
    state.counters["target"] = 3;
    SetPlatform(nullptr);
}
BENCHMARK(BM_ReshapingFrameOfHundredSurfaces)->Unit(benchmark::kMillisecond);

// A window of 1600 x 1000 in which the user enters a chain of three lines, its first point typed
// at (far, far, 0) and the other three clicked at 10 mm per pixel, and forms a surface on it.
class FarSurface {
  public:
    explicit FarSurface(double far) {
        headless_.clientRect = {0, 0, 1600, 1000};
        SetPlatform(&headless_);
        window_.OnCreate();
        window_.OnSize(1600, 1000);
        window_.OnPaint();
        grid = 0;
        axises = 0;
        Press(kCmdLines);
        Press(kClickKeyboard);
        Type(std::to_string(static_cast<int64_t>(far)));
        window_.OnKeyDown(kKeyDown);
        window_.OnKeyUp(kKeyDown);
        Type(std::to_string(static_cast<int64_t>(far)));
        Press(kCoordinateOk);
        for (const PixelPoint &p : {PixelPoint{1000, 700}, {600, 700}, {600, 300}})
            Click(p);
        Press(kCmdFinishLine);
        Press(kCmdSurfaceMenu);
        Press(kCmdFormSurface);
    }
    ~FarSurface() { SetPlatform(nullptr); }
    FarSurface(const FarSurface &) = delete;
    FarSurface &operator=(const FarSurface &) = delete;

    // A redraw of both layers, as after a change of the view.
    static void Frame() {
        DrawV(1);
        DrawV(2);
    }

  private:
    void Click(PixelPoint p) {
        headless_.pointer = p;
        window_.OnPointerMove(p.x, p.y);
        window_.OnLeftDown(p.x, p.y);
        window_.OnLeftUp(p.x, p.y);
    }
    void Press(int32_t element) {
        Click({(ar[element].left + ar[element].right) / 2,
               (ar[element].top + ar[element].bottom) / 2});
    }
    void Type(const std::string &text) {
        for (const char c : text)
            window_.OnChar(static_cast<uint8_t>(c));
    }

    HeadlessPlatform headless_;
    WndProc window_;
};

// Target: ratio at most 2.
void BM_FarSurfaceFrame(benchmark::State &state) {
    constexpr int kFrames = 3;
    Clock::duration far{}, near{};
    for (auto _ : state) {
        for (const double distance : {100000.0, 10000.0}) {
            const FarSurface surface(distance);
            const auto t0 = Clock::now();
            for (int i = 0; i < kFrames; ++i)
                FarSurface::Frame();
            benchmark::ClobberMemory();
            (distance > 50000 ? far : near) += Clock::now() - t0;
        }
    }
    const double n = static_cast<double>(state.iterations()) * kFrames;
    const double f = std::chrono::duration<double, std::milli>(far).count() / n;
    const double g = std::chrono::duration<double, std::milli>(near).count() / n;
    state.counters["frame_100m_ms"] = f;
    state.counters["frame_10m_ms"] = g;
    state.counters["ratio"] = f / g;
}
BENCHMARK(BM_FarSurfaceFrame)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace orvex

BENCHMARK_MAIN();
