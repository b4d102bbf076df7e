// Measuring and sampling curves, per sample, next to the bare cost of evaluating the curve
// formula at as many points and storing them in a series.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "curves/linecurve.h"
#include "curves/sampling.h"
#include "platform/headless/headless.h"
#include "store/arena.h"
#include "store/records.h"
#include "view/frame.h"

namespace orvex {
namespace {

using Clock = std::chrono::steady_clock;

uint32_t NewEndDot(Vec3 p) { return NewDot(kKindEndPoint, p.x, p.y, p.z).off; }

// A line between two end dots as line entry makes it, then shaped as curve setting leaves it.
uint32_t NewCurve(uint32_t endA, uint32_t endB, Vec3 s1, Vec3 s2, int8_t mode) {
    pl1 = NewLineBetween(endA, endB);
    SetDotPoint(Linecurve{pl1}.SectionA(), s1);
    SetDotPoint(Linecurve{pl1}.SectionB(), s2);
    CompleteLC(pl1, 2);
    Linecurve{pl1}.SetMode(mode);
    return pl1;
}

void StartSeries(int n, uint32_t start, double spacing) {
    seraN = n;
    seracount = 0;
    seralast[n] = 0;
    seraL[n][0] = 0;
    serastepL[n] = spacing;
    pdtsera = start;
}

// The floor: n points of the curve formula at evenly spaced r, stored in series 3.
void StoreEvenSamples(const CurveShape &c, int n) {
    for (int i = 0; i < n; ++i) {
        const double r = i / (n - 1.0);
        const CurvePoint p = EvaluateCurve(c, r);
        tsera[3][i] = p.x.x;
        usera[3][i] = p.x.y;
        vsera[3][i] = p.x.z;
        dtdrsera[3][i] = p.dx.x;
        dudrsera[3][i] = p.dx.y;
        dvdrsera[3][i] = p.dx.z;
        seraL[3][i] = r;
    }
    benchmark::ClobberMemory();
}

void Report(benchmark::State &state, Clock::duration walk, Clock::duration floor, int samples) {
    const double n = static_cast<double>(state.iterations()) * samples;
    const double walkNs = std::chrono::duration<double, std::nano>(walk).count();
    const double floorNs = std::chrono::duration<double, std::nano>(floor).count();
    state.counters["samples"] = samples;
    state.counters["sample_ns"] = walkNs / n;
    state.counters["floor_ns"] = floorNs / n;
    state.counters["ratio"] = walkNs / floorNs;
}

struct Scene {
    HeadlessPlatform headless;
    Bitmap unused;
    Scene() {
        SetPlatform(&headless);
        InitArena();
        SetDrawingArea({180, 75, 1419, 1014});
        InitView();
        InitSampleSeries();
    }
    ~Scene() { SetPlatform(nullptr); }
};

// The single curve of about 200 samples, 120 mm long.
uint32_t NewSingleCurve(Vec3 at) {
    const uint32_t a = NewEndDot(at);
    return NewCurve(a, NewEndDot(at + Vec3{120, 0, 0}), at + Vec3{40, 25, 5}, at + Vec3{80, 25, 5},
                    1);
}

// The single curve measured, then sampled with every step of the walk leaving a sample (a
// spacing finer than the step).
void MeasureAndSample(uint32_t line) {
    const Linecurve l{line};
    l.SetArcLength(0);
    MeasureLC(line);
    StartSeries(0, l.EndA(), 0);
    SampleLC(line);
    benchmark::ClobberMemory();
}

// One curve of about 200 samples, measured and sampled.
void BM_MeasureAndSampleCurve(benchmark::State &state) {
    Scene scene;
    const uint32_t line = NewSingleCurve({0, 0, 0});
    const Linecurve l{line};
    Clock::duration walk{}, floor{};
    int samples = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        MeasureAndSample(line);
        const auto t1 = Clock::now();
        samples = seracount;
        StoreEvenSamples(LineShape(l), samples);
        const auto t2 = Clock::now();
        walk += t1 - t0;
        floor += t2 - t1;
    }
    Report(state, walk, floor, samples);
}
BENCHMARK(BM_MeasureAndSampleCurve);

// A side of a surface made of a chain of five curves, some stored from their far end:
// every line measured, then the whole chain sampled at a 200th of its length, as surface
// geometry prepares a side. Each iteration also measures and samples the single curve, for the
// time per sample of the chain next to that of the single curve (target: line_ratio at most
// 1.5).
void BM_SampleChain(benchmark::State &state) {
    Scene scene;
    Handle single;
    single = NewSingleCurve({0, 200, 0});
    Handle chain[5];
    Handle dots[6];
    for (int i = 0; i < 6; ++i)
        dots[i] = NewEndDot({40.0 * i, 10.0 * (i % 2), 0});
    for (int i = 0; i < 5; ++i) {
        const Vec3 a{40.0 * i, 10.0 * (i % 2), 0}, b{40.0 * (i + 1), 10.0 * ((i + 1) % 2), 0};
        const Vec3 bulge{0, 15, 5};
        // Every other line runs from the chain's far side back toward its start.
        chain[i] = i % 2 == 0 ? NewCurve(dots[i], dots[i + 1], a + (b - a) / 3 + bulge,
                                         a + 2 * (b - a) / 3 + bulge, 1)
                              : NewCurve(dots[i + 1], dots[i], b + (a - b) / 3 - bulge,
                                         b + 2 * (a - b) / 3 - bulge, 1);
    }
    Clock::duration walk{}, floor{}, lineWalk{};
    int samples = 0, lineSamples = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        double length = 0;
        for (const Handle &line : chain) {
            Linecurve{line}.SetArcLength(0);
            MeasureLC(line);
            length += Linecurve{line}.ArcLength();
        }
        StartSeries(0, dots[0], length / 200);
        for (const Handle &line : chain)
            SampleLC(line);
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        samples = seracount;
        StoreEvenSamples(LineShape(Linecurve{chain[0]}), samples);
        const auto t2 = Clock::now();
        MeasureAndSample(single);
        const auto t3 = Clock::now();
        lineSamples = seracount;
        walk += t1 - t0;
        floor += t2 - t1;
        lineWalk += t3 - t2;
    }
    Report(state, walk, floor, samples);
    const double perSample = std::chrono::duration<double, std::nano>(walk).count() / samples;
    const double perLineSample =
        std::chrono::duration<double, std::nano>(lineWalk).count() / lineSamples;
    state.counters["line_sample_ns"] = perLineSample / static_cast<double>(state.iterations());
    state.counters["line_ratio"] = perSample / perLineSample;
    state.counters["line_ratio_target"] = 1.5;
}
BENCHMARK(BM_SampleChain);

// A surface curve over a raised chord side, measured and sampled the same way.
void BM_MeasureAndSampleSurfaceCurve(benchmark::State &state) {
    Scene scene;
    const uint32_t a = NewEndDot({0, 0, 0});
    const uint32_t line = NewCurve(a, NewEndDot({120, 0, 0}), {0, 80, 0}, {120, 80, 0}, 3);
    const Linecurve l{line};
    SetDotPoint(l.SurfacePoint(6), {40, 0, 30});
    SetDotPoint(l.SurfacePoint(7), {80, 0, 30});
    Clock::duration walk{}, floor{};
    int samples = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        l.SetArcLength(0);
        MeasureLC(line);
        StartSeries(0, l.EndA(), l.ArcLength() / 200);
        SampleLC(line);
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        samples = seracount;
        StoreEvenSamples(LineShape(l), samples);
        const auto t2 = Clock::now();
        walk += t1 - t0;
        floor += t2 - t1;
    }
    Report(state, walk, floor, samples);
}
BENCHMARK(BM_MeasureAndSampleSurfaceCurve);

} // namespace
} // namespace orvex

BENCHMARK_MAIN();
