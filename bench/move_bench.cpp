// One shifting step of a 300-line selection, next to adding the same step to as many points in
// a plain array.

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "curves/linecurve.h"
#include "platform/headless/headless.h"
#include "state/elements.h"
#include "state/modes.h"
#include "state/vec3.h"
#include "store/arena.h"
#include "store/move.h"
#include "store/records.h"
#include "store/selection.h"
#include "view/frame.h"

namespace orvex {
namespace {

// A zigzag chain of 300 lines with their setting dots, all selected.
void BuildSelection() {
    InitArena();
    InitView();
    pd1 = NewDot(kKindEndPoint, 0, 0, 0).off;
    for (int i = 1; i <= 300; ++i) {
        pd2 = NewDot(kKindEndPoint, 10.0 * i, (i % 2) * 10.0, 0).off;
        pl1 = NewLinecurve().off;
        Linecurve{pl1}.SetEndA(pd1);
        Linecurve{pl1}.SetEndB(pd2);
        AddListEntry(pd1, pl1);
        AddListEntry(pd2, pl1);
        CompleteLC(pl1, 1);
        pd1 = uint32_t{pd2};
    }
    SelectAll();
}

void BM_ShiftStep(benchmark::State &state) {
    HeadlessPlatform headless;
    SetPlatform(&headless);
    BuildSelection();
    adm = 255;
    PrepareOM(kMoveShift);
    const uint32_t handle = pmh[0];
    const uint32_t points = (mltb - mftb + 1) / MovingEntry::kSize;
    std::vector<Vec3> floor(points);
    using Clock = std::chrono::steady_clock;
    Clock::duration stepTime{}, floorTime{};
    double u = 0;
    for (auto _ : state) {
        u = u == 0 ? 10 : 0;
        auto t0 = Clock::now();
        MoveO(handle, 100, u);
        auto t1 = Clock::now();
        // The floor: the same step added to as many points in a plain array.
        const Vec3 d{0, u == 0 ? -10.0 : 10.0, 0};
        for (Vec3 &p : floor)
            p += d;
        benchmark::DoNotOptimize(floor.data());
        benchmark::ClobberMemory();
        auto t2 = Clock::now();
        stepTime += t1 - t0;
        floorTime += t2 - t1;
    }
    const double step = std::chrono::duration<double, std::nano>(stepTime).count();
    const double floorNs = std::chrono::duration<double, std::nano>(floorTime).count();
    const double n = static_cast<double>(state.iterations());
    state.counters["points"] = points;
    state.counters["step_ns"] = step / n;
    state.counters["floor_ns"] = floorNs / n;
    state.counters["ratio"] = step / floorNs;
    PrepareOM(kMoveEnd);
    SetPlatform(nullptr);
}
BENCHMARK(BM_ShiftStep)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace orvex

BENCHMARK_MAIN();
