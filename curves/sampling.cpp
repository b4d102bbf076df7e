#include "curves/sampling.h"

#include <algorithm>
#include <cstring>
#include <vector>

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

// Appends the points of a walk to the series being filled: the first, the far end, and every
// point at least the series' spacing along from the sample before.
class SeriesFiller {
  public:
    // Points in world coordinates are turned into the view.
    explicit SeriesFiller(bool inWorld) : inWorld_(inWorld), samples_(Spacing()) {}

    void Take(const WalkedPoint &p) {
        double since = 0;
        if (!samples_.Takes(p, since))
            return;
        if (inWorld_)
            StoreSample(WorldToView(p.x), WorldToViewDirection(p.dx), since);
        else
            StoreSample(p.x, p.dx, since);
    }

  private:
    bool inWorld_;
    SampleSpacing samples_;
};

// Everything a walk follows from, bit for bit: the shapes it walks (a plain curve's in view
// coordinates, a surface curve's base and sides in world coordinates), from the end it starts
// at, and a plain walk's step limit.
class WalkKey {
  public:
    void Add(const CurveShape &c) {
        for (const Vec3 p : {c.a, c.p1, c.p2, c.b}) {
            Add(p.x);
            Add(p.y);
            Add(p.z);
        }
        Add(c.e);
        Add(c.elliptic ? 1 : 0);
    }
    void Add(double v) { values_[count_++] = v; }
    bool operator==(const WalkKey &other) const {
        return count_ == other.count_ &&
               std::memcmp(values_, other.values_, count_ * sizeof(double)) == 0;
    }

  private:
    static constexpr int kValuesPerShape = 14;
    double values_[5 * kValuesPerShape] = {};
    int count_ = 0;
};

WalkKey PlainKey(const CurveShape &view) {
    WalkKey key;
    key.Add(view);
    key.Add(PlainStepLimit(view, mmpsd));
    return key;
}

WalkKey SurfaceKey(const SurfaceCurveShape &shape) {
    WalkKey key;
    key.Add(shape.base);
    for (const CurveShape &side : shape.side)
        key.Add(side);
    return key;
}

// A walk along a line from one of its ends, as measuring leaves it for the sampling that follows.
struct KeptWalk {
    // No more points are kept of one walk; a longer one is walked again when it is sampled.
    static constexpr size_t kMostPoints = 1024;

    WalkKey key;
    std::vector<WalkedPoint> points;
    double length = 0;
    bool reachedEnd = false;
    double sideLengths[4] = {}; // of a surface curve's walk
    // Every point of the walk is kept, and no sampling has taken it yet.
    bool ready = false;

    void Start(const WalkKey &walkKey) {
        key = walkKey;
        points.clear();
        ready = true;
    }
    void Keep(const WalkedPoint &p) {
        ready = ready && points.size() < kMostPoints;
        if (ready)
            points.push_back(p);
    }
};

// The walks of the last lines measured, from A, each kept for the sampling that usually follows
// its measuring. Measuring always walks the whole line; a sampling of a line whose walk from
// its start end is kept here, by a key equal bit for bit, replays the walk instead, which gives
// the same samples and lengths, bit for bit. Each walk serves at most one sampling, and the
// oldest makes way for a new one. Like the series, they belong to the window's thread.
constexpr int kKeptWalks = 32;
KeptWalk keptWalks[kKeptWalks];
int nextKeptWalk = 0;

KeptWalk &NewKeptWalk() {
    KeptWalk &kept = keptWalks[nextKeptWalk];
    nextKeptWalk = (nextKeptWalk + 1) % kKeptWalks;
    return kept;
}

// The ready kept walk of this key, taken; null without one.
const KeptWalk *TakeKept(const WalkKey &key) {
    for (KeptWalk &kept : keptWalks)
        if (kept.ready && kept.key == key) {
            kept.ready = false;
            return &kept;
        }
    return nullptr;
}

CurveShape PlainView(const Linecurve &line, bool fromB) {
    const CurveShape world = LineShape(line);
    return ShapeInView(fromB ? world.Reversed() : world);
}

void MeasurePlainCurve(const Linecurve &line) {
    const CurveShape c = PlainView(line, false);
    KeptWalk &kept = NewKeptWalk();
    kept.Start(PlainKey(c));
    const WalkEnd end = WalkPlainCurve(c, mmpsd, [&](const WalkedPoint &p) { kept.Keep(p); });
    kept.length = end.length;
    kept.reachedEnd = end.reachedEnd;
    if (end.reachedEnd && line.ArcLength() == 0)
        line.SetArcLength(end.length);
}

void SamplePlainCurve(const Linecurve &line, bool fromB) {
    const CurveShape c = PlainView(line, fromB);
    SeriesFiller filler(false);
    WalkEnd end;
    if (const KeptWalk *kept = TakeKept(PlainKey(c))) {
        for (const WalkedPoint &p : kept->points)
            filler.Take(p);
        end = {kept->length, kept->reachedEnd};
    } else {
        end = WalkPlainCurve(c, mmpsd, [&](const WalkedPoint &p) { filler.Take(p); });
    }
    if (end.reachedEnd && line.ArcLength() == 0)
        line.SetArcLength(end.length);
}

// Walks a surface curve from one end, handing each point to `take`; the walk's side lengths go to
// the line and to `sideLengths`. Returns the arc length walked.
template <typename Take>
double WalkSurfaceCurve(const Linecurve &line, const SurfaceCurveShape &shape, bool fromB,
                        double (&sideLengths)[4], Take &&take) {
    SurfaceCurveWalk walk(shape, false);
    for (int side = 0; side < 4; ++side) {
        sideLengths[side] = walk.SideLength(side);
        line.SetSideSamples(LineSideOfWalk(side, fromB), sideLengths[side]);
    }
    double walked = 0;
    bool first = true;
    Vec3 previous;
    while (walk.Next()) {
        const Vec3 p = walk.Point();
        const double chord = first ? 0 : Norm(p - previous);
        walked += chord;
        previous = p;
        // Like a plain line, a surface curve leaves a sample at both of its ends, so that a
        // chain of lines runs through its joints.
        take(WalkedPoint{p, walk.Derivative(), chord, walk.Completed()});
        first = false;
    }
    return walked;
}

void MeasureSurfaceCurve(const Linecurve &line) {
    const SurfaceCurveShape shape = SurfaceCurveShapeOf(line, false);
    KeptWalk &kept = NewKeptWalk();
    kept.Start(SurfaceKey(shape));
    kept.length = WalkSurfaceCurve(line, shape, false, kept.sideLengths,
                                   [&](const WalkedPoint &p) { kept.Keep(p); });
    if (line.ArcLength() == 0)
        line.SetArcLength(kept.length);
}

void SampleSurfaceCurve(const Linecurve &line, bool fromB) {
    const SurfaceCurveShape shape = SurfaceCurveShapeOf(line, fromB);
    SeriesFiller filler(true);
    double walked = 0;
    if (const KeptWalk *kept = TakeKept(SurfaceKey(shape))) {
        for (int side = 0; side < 4; ++side)
            line.SetSideSamples(LineSideOfWalk(side, fromB), kept->sideLengths[side]);
        for (const WalkedPoint &p : kept->points)
            filler.Take(p);
        walked = kept->length;
    } else {
        double sideLengths[4];
        walked = WalkSurfaceCurve(line, shape, fromB, sideLengths,
                                  [&](const WalkedPoint &p) { filler.Take(p); });
    }
    if (line.ArcLength() == 0)
        line.SetArcLength(walked);
}

bool IsSurfaceCurve(const Linecurve &line) {
    const int8_t mode = line.Mode();
    return mode == kModeSurfaceOverCurve || mode == kModeSurfaceOverElliptic;
}

} // namespace

void SampleLC(uint32_t line) {
    const Linecurve l{line};
    CheckSurfaceCurve(l);
    const bool fromB = pdtsera == l.EndB();
    if (IsSurfaceCurve(l))
        SampleSurfaceCurve(l, fromB);
    else
        SamplePlainCurve(l, fromB);
    // Even a line whose walk stopped short hands the chain on at its other end.
    pdtsera = fromB ? l.EndA() : l.EndB();
}

void MeasureLC(uint32_t line) {
    const Linecurve l{line};
    CheckSurfaceCurve(l);
    if (IsSurfaceCurve(l))
        MeasureSurfaceCurve(l);
    else
        MeasurePlainCurve(l);
}

} // namespace orvex
