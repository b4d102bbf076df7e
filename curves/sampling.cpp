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

namespace {

bool SeriesOpen() {
    return seraN >= 0 && seraN < kSeriesCount && seracount >= 0 && seracount < kSeriesLength;
}

double Spacing() { return seraN >= 0 && seraN < kSeriesCount ? serastepL[seraN] : 0; }

// The samples of a walk, each with the arc walked since the sample before as its chord, appended
// to the series being filled (points in world coordinates turned into the view); a full series
// takes no more.
template <bool kInWorld> void StoreSamples(const std::vector<WalkedPoint> &samples) {
    if (!SeriesOpen())
        return;
    const int n = seraN;
    const int count = std::min(static_cast<int>(samples.size()), kSeriesLength - seracount);
    double L = seracount > 0 ? seraL[n][seracount - 1] : 0;
    for (int k = 0; k < count; ++k) {
        const WalkedPoint &p = samples[k];
        Vec3 point = p.x, slope = p.dx;
        if constexpr (kInWorld) {
            point = WorldToView(point);
            slope = WorldToViewDirection(slope);
        }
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

// The shapes a walk follows from, bit for bit (a plain curve's in view coordinates, a surface
// curve's base and sides in world coordinates), from the end it starts at.
class WalkKey {
  public:
    void Add(const CurveShape &c) {
        const double values[kValuesPerShape] = {
            c.a.x,  c.a.y,  c.a.z, c.p1.x, c.p1.y, c.p1.z, c.p2.x,
            c.p2.y, c.p2.z, c.b.x, c.b.y,  c.b.z,  c.e,    c.elliptic ? 1.0 : 0.0};
        uint64_t *const to = values_ + count_;
        // Each value is turned on its own, so that only the exclusive ors wait for one another.
        uint64_t fold = 0;
        for (int i = 0; i < kValuesPerShape; ++i) {
            to[i] = std::bit_cast<uint64_t>(values[i]);
            fold ^= std::rotl(to[i], 5 * i);
        }
        hash_ = std::rotl(hash_, 3) ^ fold;
        count_ += kValuesPerShape;
    }
    uint64_t Hash() const { return hash_; }
    bool operator==(const WalkKey &other) const {
        if (hash_ != other.hash_ || count_ != other.count_)
            return false;
        // A shape's values at a time, which the compiler compares side by side.
        for (int shape = 0; shape < count_; shape += kValuesPerShape) {
            uint64_t differ = 0;
            for (int i = shape; i < shape + kValuesPerShape; ++i)
                differ |= values_[i] ^ other.values_[i];
            if (differ != 0)
                return false;
        }
        return true;
    }

  private:
    static constexpr int kValuesPerShape = 14;

    // A fold of the values, which tells most keys apart at one comparison.
    uint64_t hash_ = 0;
    int count_ = 0;
    // The values' bits; only the first `count_` are ever read.
    uint64_t values_[5 * kValuesPerShape];
};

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
    // Of a plain walk, the scale it was last taken at and its step limit: all it follows from
    // but its shape.
    double scale = 0;
    double stepLimit = 0;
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
// for a new one. A walk is found through the slot of its key's hash, which names the last walk
// kept of a key with that slot. Like the series, they belong to the window's thread.
constexpr int kKeptWalks = 32;
KeptWalk keptWalks[kKeptWalks];
int nextKeptWalk = 0;
constexpr int kKeptSlotBits = 7;
// One more than the index of a kept walk; 0 for none.
uint8_t keptSlot[1 << kKeptSlotBits];

uint8_t &SlotOf(const WalkKey &key) {
    return keptSlot[(key.Hash() * 0x9e3779b97f4a7c15ull) >> (64 - kKeptSlotBits)];
}

// The kept walk of this key; null without one. A walk whose slot a later key of the same slot
// took is still found, the slower way.
KeptWalk *FindKept(const WalkKey &key) {
    if (const int slot = SlotOf(key); slot != 0 && keptWalks[slot - 1].key == key)
        return &keptWalks[slot - 1];
    for (KeptWalk &kept : keptWalks)
        if (kept.key == key)
            return &kept;
    return nullptr;
}

// A new walk of this key, in place of the oldest.
KeptWalk &NewKeptWalk(const WalkKey &key) {
    SlotOf(key) = static_cast<uint8_t>(nextKeptWalk + 1);
    KeptWalk &kept = keptWalks[nextKeptWalk];
    nextKeptWalk = (nextKeptWalk + 1) % kKeptWalks;
    return kept;
}

// The kept walk of `key`, sampled at `spacing` where there is one. A walk not kept, or kept of
// the same shape but not fitting (`fits`) all else it follows from, or not kept whole when it is
// to be sampled at a new spacing, is walked now by `walk`, which hands each point to the
// function it is given and answers how the walk ended.
template <typename Fits, typename Walk>
const KeptWalk &KeptWalkOf(const WalkKey &key, const std::optional<double> &spacing, Fits &&fits,
                           Walk &&walk) {
    KeptWalk *kept = FindKept(key);
    if (kept != nullptr && fits(*kept)) {
        if (!spacing || kept->SampledAt(*spacing))
            return *kept;
        if (kept->allPoints) {
            kept->SampleKeptPoints(*spacing);
            return *kept;
        }
    }
    KeptWalk &fresh = kept != nullptr ? *kept : NewKeptWalk(key);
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

bool SameBits(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// The walk of a plain curve from one end, sampled at `spacing` where there is one. The scale
// enters the walk through its step limit alone: a walk kept at another scale serves where it
// gives the same limit.
const KeptWalk &PlainWalk(const Linecurve &line, bool fromB, const std::optional<double> &spacing) {
    const CurveShape world = LineShape(line);
    const CurveShape c = ShapeInView(fromB ? world.Reversed() : world);
    WalkKey key;
    key.Add(c);
    std::optional<double> limit;
    const auto stepLimit = [&] {
        if (!limit)
            limit = PlainStepLimit(c, mmpsd);
        return *limit;
    };
    const auto fits = [&](KeptWalk &kept) {
        if (!SameBits(kept.scale, mmpsd) && !SameBits(kept.stepLimit, stepLimit()))
            return false;
        kept.scale = mmpsd;
        return true;
    };
    return KeptWalkOf(key, spacing, fits, [&](KeptWalk &into, auto &&take) {
        into.scale = mmpsd;
        into.stepLimit = stepLimit();
        return WalkPlainCurve(c, mmpsd, take);
    });
}

void MeasurePlainCurve(const Linecurve &line) {
    const KeptWalk &walk = PlainWalk(line, false, std::nullopt);
    if (walk.reachedEnd && line.ArcLength() == 0)
        line.SetArcLength(walk.length);
}

void SamplePlainCurve(const Linecurve &line, bool fromB) {
    const KeptWalk &walk = PlainWalk(line, fromB, Spacing());
    StoreSamples<false>(walk.samples);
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
const KeptWalk &SurfaceWalk(const Linecurve &line, bool fromB,
                            const std::optional<double> &spacing) {
    const SurfaceCurveShape shape = SurfaceCurveShapeOf(line, fromB);
    const auto fits = [](const KeptWalk &) { return true; };
    const KeptWalk &walk =
        KeptWalkOf(SurfaceKey(shape), spacing, fits, [&](KeptWalk &into, auto &&take) {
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
    StoreSamples<true>(walk.samples);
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
