#include "curves/sampling.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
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

// The samples of a walk, each with the arc walked since the sample before as its chord, appended
// to the series being filled (points in world coordinates turned into the view); a full series
// takes no more.
void StoreSamples(const std::vector<WalkedPoint> &samples, bool inWorld) {
    if (!SeriesOpen())
        return;
    const int n = seraN;
    const int count = std::min(static_cast<int>(samples.size()), kSeriesLength - seracount);
    double L = seracount > 0 ? seraL[n][seracount - 1] : 0;
    for (int k = 0; k < count; ++k) {
        const WalkedPoint &p = samples[k];
        const Vec3 point = inWorld ? WorldToView(p.x) : p.x;
        const Vec3 slope = inWorld ? WorldToViewDirection(p.dx) : p.dx;
        const int i = seracount + k;
        L += p.chord;
        seraL[n][i] = L;
        tsera[n][i] = point.x;
        usera[n][i] = point.y;
        vsera[n][i] = point.z;
        dtdrsera[n][i] = slope.x;
        dudrsera[n][i] = slope.y;
        dvdrsera[n][i] = slope.z;
    }
    if (count > 0) {
        seracount += count;
        seralast[n] = seracount - 1;
    }
}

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
    void Add(double v) {
        values_[count_++] = v;
        hash_ = (hash_ ^ std::bit_cast<uint64_t>(v)) * 1099511628211ull;
    }
    bool operator==(const WalkKey &other) const {
        return hash_ == other.hash_ && count_ == other.count_ &&
               std::memcmp(values_, other.values_, count_ * sizeof(double)) == 0;
    }

  private:
    static constexpr int kValuesPerShape = 14;
    double values_[5 * kValuesPerShape] = {};
    int count_ = 0;
    // FNV-1a of the values, which tells most keys apart at one comparison.
    uint64_t hash_ = 14695981039346656037ull;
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

// A walk along a line from one of its ends, as measuring or sampling made it: how it ended, its
// points and the samples of its last sampling.
struct KeptWalk {
    // No more points are kept of one walk; a longer one is walked again when it is sampled at a
    // new spacing.
    static constexpr size_t kMostPoints = 1024;

    WalkKey key;
    bool used = false;
    std::vector<WalkedPoint> points;
    // Every point of the walk is kept.
    bool allPoints = false;
    double length = 0;
    bool reachedEnd = false;
    double sideLengths[4] = {}; // of a surface curve's walk
    // The samples of the walk at the spacing `sampledAt`, each with the arc since the sample
    // before as its chord: as many as a series takes.
    std::vector<WalkedPoint> samples;
    bool sampled = false;
    double sampledAt = 0;

    void Start(const WalkKey &walkKey) {
        key = walkKey;
        used = true;
        points.clear();
        allPoints = true;
        samples.clear();
        sampled = false;
    }
    void Keep(const WalkedPoint &p) {
        allPoints = allPoints && points.size() < kMostPoints;
        if (allPoints)
            points.push_back(p);
    }
    bool SampledAt(double spacing) const {
        return sampled && std::bit_cast<uint64_t>(sampledAt) == std::bit_cast<uint64_t>(spacing);
    }
    // Starts a sampling at `spacing`, whose points come to Select.
    void StartSampling(double spacing) {
        samples.clear();
        sampled = true;
        sampledAt = spacing;
    }
    void Select(SampleSpacing &spacing, const WalkedPoint &p) {
        if (double since = 0; spacing.Takes(p, since) && samples.size() < kSeriesLength)
            samples.push_back({p.x, p.dx, since, p.farEnd});
    }
    // Samples the kept points; only with all of them kept.
    void SampleKeptPoints(double spacing) {
        StartSampling(spacing);
        SampleSpacing selection(spacing);
        for (const WalkedPoint &p : points)
            Select(selection, p);
    }
};

// The walks of the last lines measured or sampled, each kept by a key equal bit for bit to
// everything it follows from: measuring a line whose walk is kept takes its length from it, and
// sampling it takes the samples kept at the same spacing, or samples its kept points, which
// gives the same samples and lengths, bit for bit, as walking again. The oldest walk makes way
// for a new one. Like the series, they belong to the window's thread.
constexpr int kKeptWalks = 32;
KeptWalk keptWalks[kKeptWalks];
int nextKeptWalk = 0;

// The kept walk of this key; null without one.
KeptWalk *FindKept(const WalkKey &key) {
    for (KeptWalk &kept : keptWalks)
        if (kept.used && kept.key == key)
            return &kept;
    return nullptr;
}

// The place for a new walk, in place of the oldest.
KeptWalk &NewKeptWalk() {
    KeptWalk &kept = keptWalks[nextKeptWalk];
    nextKeptWalk = (nextKeptWalk + 1) % kKeptWalks;
    return kept;
}

// The kept walk of `key`, sampled at `spacing` where there is one. A walk not kept, or not kept
// whole when it is to be sampled at a new spacing, is walked now by `walk`, which hands each
// point to the function it is given and answers how the walk ended.
template <typename Walk>
const KeptWalk &KeptWalkOf(const WalkKey &key, std::optional<double> spacing, Walk &&walk) {
    KeptWalk *kept = FindKept(key);
    if (kept != nullptr && spacing && !kept->SampledAt(*spacing) && kept->allPoints)
        kept->SampleKeptPoints(*spacing);
    if (kept != nullptr && (!spacing || kept->SampledAt(*spacing)))
        return *kept;
    KeptWalk &fresh = kept != nullptr ? *kept : NewKeptWalk();
    fresh.Start(key);
    if (spacing)
        fresh.StartSampling(*spacing);
    SampleSpacing selection(spacing.value_or(0));
    const WalkEnd end = walk(fresh, [&](const WalkedPoint &p) {
        fresh.Keep(p);
        if (spacing)
            fresh.Select(selection, p);
    });
    fresh.length = end.length;
    fresh.reachedEnd = end.reachedEnd;
    return fresh;
}

// The walk of a plain curve from one end, sampled at `spacing` where there is one.
const KeptWalk &PlainWalk(const Linecurve &line, bool fromB, std::optional<double> spacing) {
    const CurveShape world = LineShape(line);
    const CurveShape c = ShapeInView(fromB ? world.Reversed() : world);
    return KeptWalkOf(PlainKey(c), spacing,
                      [&](KeptWalk &, auto &&take) { return WalkPlainCurve(c, mmpsd, take); });
}

void MeasurePlainCurve(const Linecurve &line) {
    const KeptWalk &walk = PlainWalk(line, false, std::nullopt);
    if (walk.reachedEnd && line.ArcLength() == 0)
        line.SetArcLength(walk.length);
}

void SamplePlainCurve(const Linecurve &line, bool fromB) {
    const KeptWalk &walk = PlainWalk(line, fromB, Spacing());
    StoreSamples(walk.samples, false);
    if (walk.reachedEnd && line.ArcLength() == 0)
        line.SetArcLength(walk.length);
}

// Walks a surface curve from one end, handing each point to `take`; the walk's side lengths go to
// `sideLengths`. Answers the arc length walked.
template <typename Take>
double WalkSurfaceCurve(const SurfaceCurveShape &shape, double (&sideLengths)[4], Take &&take) {
    SurfaceCurveWalk walk(shape, false);
    for (int side = 0; side < 4; ++side)
        sideLengths[side] = walk.SideLength(side);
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

// The walk of a surface curve from one end, sampled at `spacing` where there is one; its side
// lengths go to the line.
const KeptWalk &SurfaceWalk(const Linecurve &line, bool fromB, std::optional<double> spacing) {
    const SurfaceCurveShape shape = SurfaceCurveShapeOf(line, fromB);
    const KeptWalk &walk = KeptWalkOf(SurfaceKey(shape), spacing, [&](KeptWalk &into, auto &&take) {
        return WalkEnd{WalkSurfaceCurve(shape, into.sideLengths, take), true};
    });
    for (int side = 0; side < 4; ++side)
        line.SetSideSamples(LineSideOfWalk(side, fromB), walk.sideLengths[side]);
    return walk;
}

void MeasureSurfaceCurve(const Linecurve &line) {
    const KeptWalk &walk = SurfaceWalk(line, false, std::nullopt);
    if (line.ArcLength() == 0)
        line.SetArcLength(walk.length);
}

void SampleSurfaceCurve(const Linecurve &line, bool fromB) {
    const KeptWalk &walk = SurfaceWalk(line, fromB, Spacing());
    StoreSamples(walk.samples, true);
    if (line.ArcLength() == 0)
        line.SetArcLength(walk.length);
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
