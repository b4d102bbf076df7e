// Export of a design of 100 curved surfaces (roofs in a grid, as the surface benchmarks draw
// them) to STEP and to STL, reported as time per surface next to one full-quality frame of the
// same design at 1 mm per pixel over 1600 x 900 pixels, drawn in the same run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "bench/frame_timing.h"
#include "curves/linecurve.h"
#include "exchange/export.h"
#include "platform/headless/headless.h"
#include "state/modes.h"
#include "state/redraw.h"
#include "store/arena.h"
#include "store/groups.h"
#include "store/inview.h"
#include "store/records.h"
#include "view/layers.h"

namespace orvex {
namespace {

using Clock = std::chrono::steady_clock;

// A roof over the rectangle (x0, y0) ... (x0 + w, y0 + h) at depth z: its two long sides bowed
// up by a fifth of its width.
void NewRoof(double x0, double y0, double w, double h, double z) {
    Handle corner[4];
    const double xs[4] = {x0, x0 + w, x0 + w, x0}, ys[4] = {y0, y0, y0 + h, y0 + h};
    for (int i = 0; i < 4; ++i)
        corner[i] = NewDot(kKindEndPoint, xs[i], ys[i], z).off;
    Handle side[4];
    for (int i = 0; i < 4; ++i) {
        side[i] = NewLineBetween(corner[i], corner[(i + 1) % 4]);
        if (i % 2 == 0) {
            const Linecurve l{side[i]};
            const Vec3 a = DotPoint(l.EndA()), b = DotPoint(l.EndB());
            SetDotPoint(l.SectionA(), a + (b - a) / 3 + Vec3{0, 0, w / 5});
            SetDotPoint(l.SectionB(), a + 2 * (b - a) / 3 + Vec3{0, 0, w / 5});
            CompleteLC(side[i], 2);
            l.SetMode(kModeCurve);
        }
    }
    Handle s;
    s = NewSurface().off;
    for (int k = 0; k < 4; ++k) {
        AppendEntryToLast(s, side[k]);
        Surface{s}.SetSideCount(k, 1);
        Surface{s}.SetSideOfLines(k, 1);
    }
    for (int k = 0; k < 4; ++k)
        AddListEntry(Surface{s}.Margin(k), s);
    Surface{s}.SetSel(0);
}

void NewHundredRoofs() {
    bench::NewDrawingAtOneMillimetrePerPixel();
    grid = 0;
    axises = 0;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
            NewRoof(-780 + 156 * i, -440 + 88 * j, 140, 75, -300);
    CCG();
    FIV();
}

// One full-quality frame of both layers, in microseconds, the best of a few.
double FullQualityFrame() {
    double best = 1e30;
    for (int i = 0; i < 3; ++i) {
        const auto t0 = Clock::now();
        DrawV(1);
        DrawV(2);
        best = std::min(best, std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    return best;
}

void ExportHundredSurfaces(benchmark::State &state, ExportFormat format, const char *suffix) {
    HeadlessPlatform headless;
    SetPlatform(&headless);
    NewHundredRoofs();
    const double frame = FullQualityFrame();
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("orvex-bench-" + std::to_string(getpid()) + suffix))
                                 .string();
    double exporting = 0;
    double deviation = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const ExportReport report = ExportDesign(path, format, {});
        exporting += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        if (!report.written)
            state.SkipWithError(report.message.c_str());
        deviation = report.deviation;
    }
    std::filesystem::remove(path);
    const double n = static_cast<double>(state.iterations());
    state.counters["per_surface_us"] = exporting / n / 100;
    state.counters["frame_us"] = frame;
    state.counters["per_surface_per_frame"] = exporting / n / 100 / frame;
    if (format == ExportFormat::Step)
        state.counters["deviation_mm"] = deviation;
    SetPlatform(nullptr);
}

void BM_ExportHundredSurfacesToStep(benchmark::State &state) {
    ExportHundredSurfaces(state, ExportFormat::Step, ".step");
}
BENCHMARK(BM_ExportHundredSurfacesToStep)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportHundredSurfacesToStl(benchmark::State &state) {
    ExportHundredSurfaces(state, ExportFormat::Stl, ".stl");
}
BENCHMARK(BM_ExportHundredSurfacesToStl)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace orvex

BENCHMARK_MAIN();
