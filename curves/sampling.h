#pragma once
// The sample series: four series of up to 280 points of curves, filled by DrawLC in its
// sampling mode and read by surface geometry and by every function that needs points of a
// chain of lines. A caller picks the series (`seraN`), empties it (`seracount` = 0), sets its
// spacing (`serastepL`) and the dot the chain starts at (`pdtsera`), then samples the lines of
// the chain in order; each line continues from the end where the previous one stopped.

#include <cstdint>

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

// Measures a linecurve (the measuring mode of DrawLC): a surface curve waiting for its check is
// checked first, and the arc length is stored if the line has none yet. The walk from A is kept
// for the sampling that usually follows: the next sampling from A of the same curve, in the same
// view and at the same scale, replays it instead of walking again, with the same samples and
// lengths, bit for bit.
void MeasureLC(uint32_t line);

} // namespace orvex
