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
CurveShape ShapeInView(const CurveShape &world);

// The walk along a plain curve (not a surface curve) in the coordinates its shape is given in,
// `scale` standing for the millimetres per pixel: each sample goes to `take` as its point, its
// derivative and the arc walked since the sample before, the first at the start and one at least
// every `spacing` of arc after it, the last at the end. It reads nothing but its arguments, so
// that it may run on any thread. Answers whether the walk reached the end, and the arc walked.
template <typename Take>
bool WalkPlainShape(const CurveShape &c, double spacing, double scale, double &walked, Take take) {
    // A plain walk that cannot reach its end within fifty times its nominal 200 steps is cut off.
    constexpr double kFewestStepLimit = 50 * 200;
    // A line shorter than a millimetre still steps by a 200th of a millimetre rather than
    // not at all.
    const double maxadim = std::max(Maxadim(c), 1.0);
    // A walk of fifty steps per pixel could not reach the end of a line spanning only a few
    // pixels: the nominal 200 steps must fit however coarse the scale.
    const double stepLimit = std::max(50 * maxadim / scale, kFewestStepLimit);
    double r = 0, since = 0, previousSpeed = 0, stepsTaken = 0;
    walked = 0;
    CurvePoint here = EvaluateCurve(c, 0);
    take(here.x, here.dx, 0.0);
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
        since += step;
        here = next;
        ++stepsTaken;
        if (r == 1 || since >= spacing) {
            take(here.x, here.dx, since);
            since = 0;
        }
    }
    return r == 1;
}

// Measures a linecurve (the measuring mode of DrawLC): a surface curve waiting for its check is
// checked first, and the arc length is stored if the line has none yet.
void MeasureLC(uint32_t line);

} // namespace orvex
