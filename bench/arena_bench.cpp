// ShiftData at the front of a nearly full arena, next to a memmove of the same bytes.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "platform/headless/headless.h"
#include "store/arena.h"
#include "store/records.h"

namespace orvex {
namespace {

// About a thousand records of mixed types, about 760 KB: chains of lines with their ends,
// joined at shared dots, and writings with long pixel lists in between.
void BuildNearlyFullArena() {
    InitArena();
    pd1 = NewDot(kKindEndPoint, 0, 0, 0).off;
    for (int i = 0; i < 250; ++i) {
        pd2 = NewDot(kKindEndPoint, i, 0, 0).off;
        pl1 = NewLinecurve().off;
        Linecurve{pl1}.SetEndA(pd1);
        Linecurve{pl1}.SetEndB(pd2);
        AddListEntry(pd1, pl1);
        AddListEntry(pd2, pl1);
        const Dot green = NewDot(kKindGreen, i, 1, 0);
        green.SetOwner(pl1);
        Linecurve{pl1}.SetGreenPoint(green.off);
        const Text t = NewText();
        for (int k = 0; k < 660; ++k)
            AppendEntryToLast(t.off, static_cast<uint32_t>(k));
        pd1 = uint32_t{pd2};
    }
}

void BM_ShiftDataAtTheFront(benchmark::State &state) {
    HeadlessPlatform headless;
    SetPlatform(&headless);
    BuildNearlyFullArena();
    const uint32_t records = [] {
        uint32_t n = 0;
        WalkRecords([&](uint32_t) { ++n; });
        return n;
    }();
    std::vector<uint8_t> scratch(kArenaSize);
    using Clock = std::chrono::steady_clock;
    Clock::duration shiftTime{}, moveTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        ShiftData(pf, 4);
        ShiftData(pf + 4, -4);
        auto t1 = Clock::now();
        // The floor: the same bytes moved up and back with memmove.
        std::memmove(scratch.data() + pf + 4, scratch.data() + pf, pw - pf + 1);
        std::memmove(scratch.data() + pf, scratch.data() + pf + 4, pw - pf + 1);
        benchmark::ClobberMemory();
        auto t2 = Clock::now();
        shiftTime += t1 - t0;
        moveTime += t2 - t1;
    }
    const double shift = std::chrono::duration<double, std::nano>(shiftTime).count();
    const double move = std::chrono::duration<double, std::nano>(moveTime).count();
    const double n = static_cast<double>(state.iterations());
    state.counters["records"] = records;
    state.counters["bytes"] = pw - pf;
    state.counters["shift_ns"] = shift / n / 2;
    state.counters["memmove_ns"] = move / n / 2;
    state.counters["ratio"] = shift / move; // target: at most 3
    SetPlatform(nullptr);
}
BENCHMARK(BM_ShiftDataAtTheFront)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace orvex

BENCHMARK_MAIN();
