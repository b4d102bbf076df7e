// One shifting step of a selection, next to adding the same step to as many points in a plain
// array: 300 lines alone in their design, and 150 lines in a design of 700 KB (there the
// moving table of 300 lines would not fit beyond the records). The step runs as a drag runs it:
// it rewrites coordinates in place and cannot refuse, so without a rollback. Target: ratio at
// most 4 for both.

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/large_design.h"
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

constexpr double kTarget = 4;

// A zigzag chain of `lines` lines with their setting dots, all selected, in a design of at
// least `designBytes` bytes whose other lines are not.
void BuildSelection(int lines, uint32_t designBytes) {
    InitArena();
    InitView();
    pd1 = NewDot(kKindEndPoint, 0, 0, 0).off;
    for (int i = 1; i <= lines; ++i) {
        pd2 = NewDot(kKindEndPoint, 10.0 * i, (i % 2) * 10.0, 0).off;
        pl1 = NewLinecurve().off;
        Linecurve{pl1}.SetEndA(pd1);
        Linecurve{pl1}.SetEndB(pd2);
        AddListEntry(pd1, pl1);
        AddListEntry(pd2, pl1);
        CompleteLC(pl1, 1);
        pd1 = uint32_t{pd2};
    }
    bench::FillDesignTo(designBytes);
    // The chain's lines are the first ones: select them, and nothing of the rest.
    UnselectAll();
    std::vector<uint32_t> chain;
    WalkRecords([&](uint32_t r) {
        if (Record{r}.Tag() == kTagLinecurve && chain.size() < static_cast<size_t>(lines))
            chain.push_back(r);
    });
    for (const uint32_t line : chain)
        SelectLC(line, kSelectMulti);
}

void MeasureShiftStep(benchmark::State &state, int lines, uint32_t designBytes) {
    HeadlessPlatform headless;
    SetPlatform(&headless);
    BuildSelection(lines, designBytes);
    adm = 255;
    PrepareOM(kMoveShift);
    const uint32_t handle = pmh[0];
    const uint32_t points = (mltb - mftb + 1) / kMovingEntrySize;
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
    state.counters["design_bytes"] = pw;
    state.counters["points"] = points;
    state.counters["step_ns"] = step / n;
    state.counters["floor_ns"] = floorNs / n;
    state.counters["ratio"] = step / floorNs;
    state.counters["ratio_target"] = kTarget;
    PrepareOM(kMoveEnd);
    SetPlatform(nullptr);
}

void BM_ShiftStep(benchmark::State &state) { MeasureShiftStep(state, 300, 0); }
BENCHMARK(BM_ShiftStep)->Unit(benchmark::kMicrosecond);

void BM_ShiftStepLargeDesign(benchmark::State &state) {
    MeasureShiftStep(state, 150, bench::kLargeDesignBytes);
}
BENCHMARK(BM_ShiftStepLargeDesign)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace orvex

BENCHMARK_MAIN();
