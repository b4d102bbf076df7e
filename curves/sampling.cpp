#include "curves/sampling.h"

#include <algorithm>

#include "curves/linecurve.h"
#include "curves/surface_curve.h"
#include "state/frame.h"
#include "store/records.h"

namespace orvex {

int32_t seraN = 0;
int32_t seracount = 0;
double serastepL[kSeriesCount];
Handle pdtsera;
double tsera[kSeriesCount][kSeriesLength];
double usera[kSeriesCount][kSeriesLength];
double vsera[kSeriesCount][kSeriesLength];
double dtdrsera[kSeriesCount][kSeriesLength];
double dudrsera[kSeriesCount][kSeriesLength];
double dvdrsera[kSeriesCount][kSeriesLength];
double seraL[kSeriesCount][kSeriesLength];
int32_t seralast[kSeriesCount];

void InitSampleSeries() {
    seraN = 0;
    seracount = 0;
    pdtsera = 0u;
    for (int n = 0; n < kSeriesCount; ++n) {
        serastepL[n] = 0;
        seralast[n] = 0;
        for (double *series :
             {tsera[n], usera[n], vsera[n], dtdrsera[n], dudrsera[n], dvdrsera[n], seraL[n]})
            std::fill(series, series + kSeriesLength, 0.0);
    }
}

CurveShape ShapeInView(const CurveShape &world) {
    return {WorldToView(world.a),
            WorldToView(world.p1),
            WorldToView(world.p2),
            WorldToView(world.b),
            world.e,
            world.elliptic};
}

namespace {

bool SeriesOpen() {
    return seraN >= 0 && seraN < kSeriesCount && seracount >= 0 && seracount < kSeriesLength;
}

double Spacing() { return seraN >= 0 && seraN < kSeriesCount ? serastepL[seraN] : 0; }

// Appends a sample (view point and view derivative) whose arc length lies `since` beyond the
// previous sample's; a full series takes no more.
void StoreSample(Vec3 point, Vec3 slope, double since) {
    if (!SeriesOpen())
        return;
    const int n = seraN, i = seracount;
    seraL[n][i] = (i > 0 ? seraL[n][i - 1] : 0) + since;
    tsera[n][i] = point.x;
    usera[n][i] = point.y;
    vsera[n][i] = point.z;
    dtdrsera[n][i] = slope.x;
    dudrsera[n][i] = slope.y;
    dvdrsera[n][i] = slope.z;
    seralast[n] = i;
    seracount = i + 1;
}

// Measures (and samples) a plain curve in view coordinates, where its points are wanted.
void WalkPlainCurve(const Linecurve &line, bool fromB, bool sampling) {
    const CurveShape world = LineShape(line);
    const CurveShape c = ShapeInView(fromB ? world.Reversed() : world);
    double walked = 0;
    const bool completed =
        WalkPlainShape(c, Spacing(), mmpsd, walked, [&](Vec3 point, Vec3 slope, double since) {
            if (sampling)
                StoreSample(point, slope, since);
        });
    if (completed && line.ArcLength() == 0)
        line.SetArcLength(walked);
}

void WalkSurfaceCurve(const Linecurve &line, bool fromB, bool sampling) {
    SurfaceCurveWalk walk(SurfaceCurveShapeOf(line, fromB), false);
    for (int side = 0; side < 4; ++side)
        line.SetSideSamples(LineSideOfWalk(side, fromB), walk.SideLength(side));
    const double spacing = Spacing();
    double walked = 0, since = 0;
    bool first = true;
    Vec3 previous;
    while (walk.Next()) {
        const Vec3 p = walk.Point();
        if (!first) {
            const double step = Norm(p - previous);
            walked += step;
            since += step;
        }
        previous = p;
        // Like a plain line, a surface curve leaves a sample at both of its ends, so that a
        // chain of lines runs through its joints.
        if (sampling && (first || walk.Completed() || since >= spacing)) {
            StoreSample(WorldToView(p), WorldToViewDirection(walk.Derivative()), since);
            since = 0;
        }
        first = false;
    }
    if (line.ArcLength() == 0)
        line.SetArcLength(walked);
}

void Walk(const Linecurve &line, bool fromB, bool sampling) {
    const int8_t mode = line.Mode();
    if (mode == kModeSurfaceOverCurve || mode == kModeSurfaceOverElliptic)
        WalkSurfaceCurve(line, fromB, sampling);
    else
        WalkPlainCurve(line, fromB, sampling);
}

} // namespace

void SampleLC(uint32_t line) {
    const Linecurve l{line};
    CheckSurfaceCurve(l);
    const bool fromB = pdtsera == l.EndB();
    Walk(l, fromB, true);
    // Even a line whose walk stopped short hands the chain on at its other end.
    pdtsera = fromB ? l.EndA() : l.EndB();
}

void MeasureLC(uint32_t line) {
    const Linecurve l{line};
    CheckSurfaceCurve(l);
    Walk(l, false, false);
}

} // namespace orvex
