// A frame of the dynamic layer (a point drag, redraw mode 3) and of the static layer (mode 1)
// over 200 curved lines, 50 of them selected, at a drawing area of 1600 x 900 pixels, each
// next to the floor of the same run: the copy of the static layer onto the dynamic one and the
// clearing of the rasters the mode clears.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "bench/frame_timing.h"
#include "curves/linecurve.h"
#include "curves/sampling.h"
#include "platform/headless/headless.h"
#include "state/elements.h"
#include "state/modes.h"
#include "state/raster.h"
#include "store/arena.h"
#include "store/inview.h"
#include "store/records.h"
#include "store/selection.h"
#include "view/frame.h"
#include "view/layers.h"
#include "view/linedraw.h"

namespace orvex {
namespace {

// A fixed sequence of numbers in [0, 1), the same on every machine.
struct Sequence {
    uint32_t state = 12345;
    double Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / 16777216.0;
    }
};

// 200 lines across the drawing area at 1 mm per pixel, each a curve bowed by its own section
// ends; every fourth one selected into the dynamic layer with its setting points shown, as in
// curve setting while a point is dragged.
void BuildScene() {
    bench::NewDrawingAtOneMillimetrePerPixel();
    af = kCmdCurveSetting;
    nso = 1;
    Sequence random;
    for (int i = 0; i < 200; ++i) {
        const double x = -700 + 1100 * random.Next(), y = -400 + 600 * random.Next();
        const double angle = 6.283185 * random.Next(), length = 150 + 250 * random.Next();
        const double dx = length * std::cos(angle), dy = length * std::sin(angle);
        const double z = -300 * random.Next();
        pd1 = NewDot(kKindEndPoint, x, y, z).off;
        pd2 = NewDot(kKindEndPoint, x + dx, y + dy, z - 50 * random.Next()).off;
        pl1 = NewLinecurve().off;
        const Linecurve line{pl1};
        line.SetEndA(pd1);
        line.SetEndB(pd2);
        AddListEntry(pd1, pl1);
        AddListEntry(pd2, pl1);
        CompleteLC(pl1, 1);
        const Linecurve l{pl1};
        const double bow = (random.Next() - 0.5) * length;
        SetDotPoint(l.SectionA(),
                    {x + dx / 3 - dy * bow / length, y + dy / 3 + dx * bow / length, z});
        SetDotPoint(l.SectionB(),
                    {x + 2 * dx / 3 + dy * bow / length, y + 2 * dy / 3 - dx * bow / length, z});
        CompleteLC(pl1, 2);
        l.SetMode(kModeCurve);
        const bool selected = i % 4 == 0;
        l.SetSel(selected ? 1 : 0);
        l.SetDisp(selected ? 2 : 1);
        if (selected)
            for (const uint32_t dot :
                 {l.EndA(), l.SectionA(), l.SectionB(), l.EndB(), l.GreenPoint()})
                Dot{dot}.SetDisp(2);
    }
    FIV();
    DrawV(1);
    DrawV(2);
}

void BM_DynamicLayerFrame(benchmark::State &state) {
    HeadlessPlatform headless;
    SetPlatform(&headless);
    BuildScene();
    // The floor: what every mode-3 frame must do before it draws anything. Target: ratio at
    // most 3.
    bench::MeasureFrames(
        state, [] { DrawV(3); }, bench::DynamicLayerFloor);
    state.counters["ratio_target"] = 3;
    SetPlatform(nullptr);
}
BENCHMARK(BM_DynamicLayerFrame)->Unit(benchmark::kMillisecond);

// The floor: the copy of a layer's size and the clearing of the static rasters. Target: ratio at
// most 3.
void BM_StaticLayerFrame(benchmark::State &state) {
    HeadlessPlatform headless;
    SetPlatform(&headless);
    BuildScene();
    bench::MeasureFrames(
        state, [] { DrawV(1); },
        [] {
            std::copy_n(hbm1.Data(), static_cast<size_t>(hbm1.Width()) * hbm1.Height(),
                        hbm2.Data());
            ClearRaster(svoo);
            ClearRaster(svto);
        });
    state.counters["ratio_target"] = 3;
    SetPlatform(nullptr);
}
BENCHMARK(BM_StaticLayerFrame)->Unit(benchmark::kMillisecond);

// The same static frame with every line walked anew, as after a change of the view, next to
// the same floor. No target: it shows what the kept walks save the frames above.
void BM_StaticLayerFrameWalkedAnew(benchmark::State &state) {
    HeadlessPlatform headless;
    SetPlatform(&headless);
    BuildScene();
    bench::MeasureFrames(
        state,
        [] {
            ForgetLineWalks();
            DrawV(1);
        },
        [] {
            std::copy_n(hbm1.Data(), static_cast<size_t>(hbm1.Width()) * hbm1.Height(),
                        hbm2.Data());
            ClearRaster(svoo);
            ClearRaster(svto);
        });
    SetPlatform(nullptr);
}
BENCHMARK(BM_StaticLayerFrameWalkedAnew)->Unit(benchmark::kMillisecond);

// A frame of the static layer with one line from the origin to a point 1000 km away, next to the
// frame of the same line ending 2 m away, just beyond the drawing area: both show the same
// stretch, and the far one should cost no more. Each frame draws one of the two lines, the
// other taken out of view, and walks it anew: a kept walk would plot the same pixels for both.
void BM_FarLineFrame(benchmark::State &state) {
    HeadlessPlatform headless;
    SetPlatform(&headless);
    bench::NewDrawingAtOneMillimetrePerPixel();
    const auto line = [](Vec3 b) {
        pd1 = NewDot(kKindEndPoint, 0, 0, -10).off;
        pd2 = NewDot(kKindEndPoint, b.x, b.y, b.z).off;
        return NewLineBetween(pd1, pd2);
    };
    Handle far, near;
    far = line({1e9, 3e8, -10});
    near = line({2000, 600, -10});
    FIV();
    const auto show = [&](uint32_t shown, uint32_t hidden) {
        Linecurve{shown}.SetInView(1);
        Linecurve{hidden}.SetInView(0);
        ForgetLineWalks();
        DrawV(1);
    };
    bench::MeasureFrames(
        state, [&] { show(far, near); }, [&] { show(near, far); });
    SetPlatform(nullptr);
}
BENCHMARK(BM_FarLineFrame)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace orvex

BENCHMARK_MAIN();
