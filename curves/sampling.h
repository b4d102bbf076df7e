#pragma once
// The sample series: four series of up to 280 points of curves, filled by DrawLC in its
// sampling mode and read by surface geometry and by every function that needs points of a
// chain of lines. A caller picks the series (`seraN`), empties it (`seracount` = 0), sets its
// spacing (`serastepL`) and the dot the chain starts at (`pdtsera`), then samples the lines of
// the chain in order; each line continues from the end where the previous one stopped.

#include <algorithm>
#include <cstdint>

#include "curves/linecurve.h"
#include "platform/bitmap.h"
#include "state/frame.h"
#include "store/arena.h"

namespace orvex {

inline constexpr int kSeriesCount = 4;
inline constexpr int kSeriesLength = 280;

// The series being filled and the number of samples stored in it so far.
extern int32_t seraN;
extern int32_t seracount;
// The arc-length spacing wanted in each series, in millimetres.
extern double serastepL[kSeriesCount];
// The dot at which the next line of the series starts.
extern Handle pdtsera;
// Per sample: the view point, the view components of dX/dr, and the arc length from the
// series' start.
extern double tsera[kSeriesCount][kSeriesLength];
extern double usera[kSeriesCount][kSeriesLength];
extern double vsera[kSeriesCount][kSeriesLength];
extern double dtdrsera[kSeriesCount][kSeriesLength];
extern double dudrsera[kSeriesCount][kSeriesLength];
extern double dvdrsera[kSeriesCount][kSeriesLength];
extern double seraL[kSeriesCount][kSeriesLength];
// The index of the last sample of each series.
extern int32_t seralast[kSeriesCount];

// Empties all four series.
void InitSampleSeries();

// Samples a linecurve (the sampling mode of DrawLC): a surface curve waiting for its check is
// checked first; the line's samples are appended to the series being filled, from the end
// named by `pdtsera`, and `pdtsera` moves to the line's other end.
void SampleLC(uint32_t line);

// A curve's shape, given in world coordinates, in the current view.
inline CurveShape ShapeInView(const CurveShape &world) {
    return {WorldToView(world.a),
            WorldToView(world.p1),
            WorldToView(world.p2),
            WorldToView(world.b),
            world.e,
            world.elliptic};
}

// A point of a walk along a line: where it is, the curve's derivative there, the length of the
// chord from the point before (0 for the first), and whether it is the far end, reached.
struct WalkedPoint {
    Vec3 x, dx;
    double chord = 0;
    bool farEnd = false;
};

// How a walk ended: the length it walked, and whether it reached the far end.
struct WalkEnd {
    double length = 0;
    bool reachedEnd = false;
};

// A plain walk is cut off after fifty steps per pixel of the curve's size, `scale` standing for
// the millimetres per pixel, but never before fifty times its nominal 200 steps: the nominal
// steps must fit however coarse the scale, also for a line spanning only a few pixels.
inline double PlainStepLimit(const CurveShape &c, double scale) {
    constexpr double kFewestStepLimit = 50 * 200;
    return std::max(50 * std::max(Maxadim(c), 1.0) / scale, kFewestStepLimit);
}

// Walks a plain curve (not a surface curve) in the coordinates its shape is given in, handing
// each point to `take` from the start end on: steps of about a 200th of the curve's size, halved
// where the speed rises suddenly. It reads nothing but its arguments, so that it may run on any
// thread.
template <typename Take> WalkEnd WalkPlainCurve(const CurveShape &c, double scale, Take &&take) {
    // A line shorter than a millimetre still steps by a 200th of a millimetre rather than not
    // at all.
    const double maxadim = std::max(Maxadim(c), 1.0);
    const double stepLimit = PlainStepLimit(c, scale);
    double r = 0, walked = 0, previousSpeed = 0, stepsTaken = 0;
    CurvePoint here = EvaluateCurve(c, 0);
    take(WalkedPoint{here.x, here.dx, 0, false});
    while (r < 1 && stepsTaken < stepLimit) {
        const double speed = Norm(here.dx);
        if (!(speed > 0))
            break;
        // A sudden rise of the speed means the last step was too long: take a shorter one.
        const double divisor = previousSpeed > 0 && speed > 1.5 * previousSpeed ? 2 * speed : speed;
        previousSpeed = speed;
        r = std::min(r + maxadim / (200 * divisor), 1.0);
        const CurvePoint next = EvaluateCurve(c, r);
        const double step = Norm(next.x - here.x);
        walked += step;
        here = next;
        ++stepsTaken;
        take(WalkedPoint{here.x, here.dx, step, r == 1});
    }
    return {walked, r == 1};
}

// Which points of a walk are samples: the first, the far end, and every point at least
// `spacing` of arc along from the sample before.
class SampleSpacing {
  public:
    explicit SampleSpacing(double spacing) : spacing_(spacing) {}
    // Whether `p` is a sample; if it is, `since` is the arc walked from the sample before.
    bool Takes(const WalkedPoint &p, double &since) {
        if (!first_)
            since_ += p.chord;
        const bool takes = first_ || p.farEnd || since_ >= spacing_;
        first_ = false;
        if (takes) {
            since = since_;
            since_ = 0;
        }
        return takes;
    }

  private:
    double spacing_;
    double since_ = 0;
    bool first_ = true;
};

// The samples of a plain walk, each to `take` as its point, its derivative and the arc walked
// since the sample before, as a series takes them. Answers how the walk ended.
template <typename Take>
WalkEnd SamplePlainShape(const CurveShape &c, double spacing, double scale, Take &&take) {
    SampleSpacing samples(spacing);
    return WalkPlainCurve(c, scale, [&](const WalkedPoint &p) {
        if (double since = 0; samples.Takes(p, since))
            take(p.x, p.dx, since);
    });
}

// Measures a linecurve (the measuring mode of DrawLC): a surface curve waiting for its check is
// checked first, and the arc length is stored if the line has none yet. The walks of the last
// lines measured, and of those sampled more than once, are kept with their samples at the last
// spacing: measuring or sampling a line whose walk from the same end, of the same curve, in the
// same view and at the same scale is kept takes it from there instead of walking again, with the
// same samples and lengths, bit for bit.
void MeasureLC(uint32_t line);

} // namespace orvex
