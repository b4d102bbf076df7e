// One pointer move of curve setting on an end-point shared by eight lines, next to the floor of
// moving the same dots by the same step directly: alone in its design, and in a design of
// 700 KB. The step rewrites fields in place and cannot be refused: it runs without a rollback.
// Target: ratio at most 3 for both.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "bench/large_design.h"
#include "curves/curveset.h"
#include "curves/linecurve.h"
#include "platform/headless/headless.h"
#include "shell/window.h"
#include "state/elements.h"
#include "state/modes.h"
#include "state/pointer.h"
#include "store/arena.h"
#include "store/records.h"
#include "store/selection.h"
#include "store/undo.h"
#include "view/frame.h"

namespace orvex {
namespace {

// Eight lines from the origin to a circle of 300 mm, every one selected.
void BuildStar() {
    InitArena();
    SetDrawingArea({180, 75, 1419, 1014});
    InitView();
    InitUndo();
    WithRollback([] {
        pd1 = NewDot(kKindEndPoint, 0, 0, 0).off;
        for (int i = 0; i < 8; ++i) {
            const double angle = i * M_PI / 4;
            pd2 = NewDot(kKindEndPoint, 300 * std::cos(angle), 300 * std::sin(angle), 0).off;
            pl1 = NewLineBetween(pd1, pd2);
            SelectLC(pl1, kSelectMulti);
        }
    });
}

// The dots a drag of the shared end-point moves: itself, and per line the section end next to
// it, the green point and the eight side inner points.
std::vector<uint32_t> MovedDots() {
    std::vector<uint32_t> dots{pd1};
    const Dot end{pd1};
    for (int32_t i = 0; i < end.Count(); ++i) {
        const Linecurve l{end.Line(i)};
        dots.push_back(l.EndA() == pd1 ? l.SectionA() : l.SectionB());
        dots.push_back(l.GreenPoint());
        for (int k = 0; k < Linecurve::kSurfacePointCount; ++k)
            dots.push_back(l.SurfacePoint(k));
    }
    return dots;
}

constexpr double kTarget = 3;

void MeasureDragStep(benchmark::State &state, uint32_t designBytes) {
    HeadlessPlatform headless;
    SetPlatform(&headless);
    BuildStar();
    bench::FillDesignTo(designBytes);
    af = kCmdCurveSetting;
    adm = 255;
    drag = static_cast<int32_t>(uint32_t{pd1});
    StartCF(pd1);
    const std::vector<uint32_t> dots = MovedDots();
    using Clock = std::chrono::steady_clock;
    Clock::duration stepTime{}, floorTime{};
    double t = 0;
    for (auto _ : state) {
        t = t == 0 ? 10 : 0;
        auto t0 = Clock::now();
        MoveCF(t, 5);
        auto t1 = Clock::now();
        // The floor: every moved dot read and written once.
        for (const uint32_t d : dots)
            SetDotPoint(d, DotPoint(d) + Vec3{1e-9, 0, 0});
        benchmark::ClobberMemory();
        auto t2 = Clock::now();
        stepTime += t1 - t0;
        floorTime += t2 - t1;
    }
    ReleaseCF();
    drag = 0;
    const double step = std::chrono::duration<double, std::nano>(stepTime).count();
    const double floor = std::chrono::duration<double, std::nano>(floorTime).count();
    const double n = static_cast<double>(state.iterations());
    state.counters["design_bytes"] = pw;
    state.counters["dots"] = static_cast<double>(dots.size());
    state.counters["step_ns"] = step / n;
    state.counters["floor_ns"] = floor / n;
    state.counters["ratio"] = step / floor;
    state.counters["ratio_target"] = kTarget;
    SetPlatform(nullptr);
}

void BM_CurveSettingDragStep(benchmark::State &state) { MeasureDragStep(state, 0); }
BENCHMARK(BM_CurveSettingDragStep)->Unit(benchmark::kMicrosecond);

void BM_CurveSettingDragStepLargeDesign(benchmark::State &state) {
    MeasureDragStep(state, bench::kLargeDesignBytes);
}
BENCHMARK(BM_CurveSettingDragStepLargeDesign)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace orvex

BENCHMARK_MAIN();
