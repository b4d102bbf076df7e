#pragma once
// Timing a drawn frame next to its floor in the same run: each iteration draws the frame, then
// does only the work the frame cannot avoid; the counters give both per iteration and their
// ratio, which is what the targets bound.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>

#include "curves/sampling.h"
#include "state/frame.h"
#include "state/raster.h"
#include "store/arena.h"
#include "view/frame.h"
#include "view/layers.h"

namespace orvex::bench {

// An empty drawing in the Top view at 1 mm per pixel over a drawing area of 1600 x 900 pixels,
// its layers and rasters made.
inline void NewDrawingAtOneMillimetrePerPixel() {
    InitArena();
    InitLayers();
    InitSampleSeries();
    SetDrawingArea({0, 0, 1599, 899});
    InitView();
    mmpsd = 1;
    ComputeViewBounds();
    CreateLayers(1600, 900);
}

// The floor of a frame of the dynamic layer: the copy of the static layer and the clearing of
// the rasters the frame clears.
inline void DynamicLayerFloor() {
    std::copy_n(hbm1.Data(), static_cast<size_t>(hbm1.Width()) * hbm1.Height(), hbm2.Data());
    ClearRaster(dvoo);
    ClearRaster(dvto);
    ClearRaster(dvp);
}

template <typename Frame, typename Floor>
void MeasureFrames(benchmark::State &state, Frame frame, Floor floor) {
    using Clock = std::chrono::steady_clock;
    Clock::duration drawing{}, least{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        frame();
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        floor();
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        drawing += t1 - t0;
        least += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    const double f = std::chrono::duration<double, std::micro>(drawing).count();
    const double g = std::chrono::duration<double, std::micro>(least).count();
    state.counters["frame_us"] = f / n;
    state.counters["floor_us"] = g / n;
    state.counters["ratio"] = f / g;
}

} // namespace orvex::bench
