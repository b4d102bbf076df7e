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

uint64_t Bits(double v) { return std::bit_cast<uint64_t>(v); }
bool SameBits(double a, double b) { return Bits(a) == Bits(b); }

// The shapes a walk follows from (a plain curve's in view coordinates, a surface curve's base and
// sides in world coordinates), from the end it starts at, as the walk is looked up by them.
class WalkKey {
  public:
    // A plain curve's shape in the view, hashed as it lies in the world: the hash is known
    // before the shape in the view, and the same line in another view takes the same slot.
    WalkKey(const CurveShape &view, const CurveShape &world)
        : shapes_{&view}, count_(1), hash_(HashOf(world)) {}
    explicit WalkKey(const SurfaceCurveShape &surface)
        : shapes_{&surface.base, &surface.side[0], &surface.side[1], &surface.side[2],
                  &surface.side[3]},
          count_(5), hash_(HashOf(surface.base)) {}

    int Count() const { return count_; }
    const CurveShape &Shape(int i) const { return *shapes_[i]; }
    uint64_t Hash() const { return hash_; }

  private:
    // The first shape's points but its second section end, which tell lines apart well enough,
    // each of their values turned by its own amount.
    static uint64_t HashOf(const CurveShape &c) {
        return Turned(c.a, 0) ^ Turned(c.p1, 21) ^ Turned(c.b, 42);
    }
    static uint64_t Turned(Vec3 p, int by) {
        return std::rotl(Bits(p.x), by) ^ std::rotl(Bits(p.y), by + 7) ^
               std::rotl(Bits(p.z), by + 14);
    }

    const CurveShape *shapes_[5];
    int count_;
    uint64_t hash_;
};

// A key as a kept walk holds it: its shapes' values, bit for bit. The values are compared with
// the shapes' own, never gathered first, which would keep the comparison waiting for them.
class KeptKey {
  public:
    void Set(const WalkKey &key) {
        count_ = key.Count();
        hash_ = key.Hash();
        for (int i = 0; i < count_; ++i)
            Store(key.Shape(i), values_ + i * kValuesPerShape);
    }
    bool Matches(const WalkKey &key) const {
        if (hash_ != key.Hash() || count_ != key.Count())
            return false;
        uint64_t differ = 0;
        for (int i = 0; i < count_; ++i)
            differ |= Differ(key.Shape(i), values_ + i * kValuesPerShape);
        return differ == 0;
    }

  private:
    static constexpr int kValuesPerShape = 14;

    static void Store(const CurveShape &c, uint64_t *to) {
        Store(c.a, to);
        Store(c.p1, to + 3);
        Store(c.p2, to + 6);
        Store(c.b, to + 9);
        to[12] = Bits(c.e);
        to[13] = c.elliptic ? 1 : 0;
    }
    static void Store(Vec3 p, uint64_t *to) {
        to[0] = Bits(p.x);
        to[1] = Bits(p.y);
        to[2] = Bits(p.z);
    }
    static uint64_t Differ(const CurveShape &c, const uint64_t *v) {
        return Differ(c.a, v) | Differ(c.p1, v + 3) | Differ(c.p2, v + 6) | Differ(c.b, v + 9) |
               (Bits(c.e) ^ v[12]) | ((c.elliptic ? 1 : 0) ^ v[13]);
    }
    static uint64_t Differ(Vec3 p, const uint64_t *v) {
        return (Bits(p.x) ^ v[0]) | (Bits(p.y) ^ v[1]) | (Bits(p.z) ^ v[2]);
    }

    // No key has no shape: a walk never kept matches none.
    int count_ = 0;
    uint64_t hash_ = 0;
    uint64_t values_[5 * kValuesPerShape] = {};
};

// A sample of a walk: its point, its derivative and the arc walked since the sample before.
struct KeptSample {
    Vec3 x, dx;
    double since = 0;
};

// A walk along a line from one of its ends, as measuring or sampling made it: how it ended, its
// points and the samples of its last sampling.
struct KeptWalk {
    // No more points are kept of one walk; a longer one is walked again when it is sampled at a
    // new spacing.
    static constexpr size_t kMostPoints = 1024;

    // What a lookup that finds the walk reads lies together, first.
    // Of a plain walk, the scale it was last taken at and its step limit: all it follows from
    // but its shape.
    double scale = 0;
    double stepLimit = 0;
    double length = 0;
    bool reachedEnd = false;
    // The samples of the walk at the spacing `sampledAt`: as many as a series takes.
    bool sampled = false;
    double sampledAt = 0;
    std::vector<KeptSample> samples;
    KeptKey key;
    std::vector<WalkedPoint> points;
    // Every point of the walk is kept.
    bool allPoints = false;
    double sideLengths[4] = {}; // of a surface curve's walk

    void Start(const WalkKey &walkKey) {
        key.Set(walkKey);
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
    bool SampledAt(double spacing) const { return sampled && SameBits(sampledAt, spacing); }
    // Starts a sampling at `spacing`, whose points come to Select.
    void StartSampling(double spacing) {
        samples.clear();
        sampled = true;
        sampledAt = spacing;
    }
    void Select(SampleSpacing &spacing, const WalkedPoint &p) {
        if (double since = 0; spacing.Takes(p, since) && samples.size() < kSeriesLength)
            samples.push_back({p.x, p.dx, since});
    }
    // Samples the kept points; only with all of them kept.
    void SampleKeptPoints(double spacing) {
        StartSampling(spacing);
        SampleSpacing selection(spacing);
        for (const WalkedPoint &p : points)
            Select(selection, p);
    }
};

// The samples of a walk appended to the series being filled (points in world coordinates turned
// into the view); a full series takes no more.
template <bool kInWorld> void StoreSamples(const std::vector<KeptSample> &samples) {
    if (!SeriesOpen())
        return;
    const int n = seraN;
    const int count = std::min(static_cast<int>(samples.size()), kSeriesLength - seracount);
    double L = seracount > 0 ? seraL[n][seracount - 1] : 0;
    for (int k = 0; k < count; ++k) {
        const KeptSample &p = samples[k];
        Vec3 point = p.x, slope = p.dx;
        if constexpr (kInWorld) {
            point = WorldToView(point);
            slope = WorldToViewDirection(slope);
        }
        const int i = seracount + k;
        L += p.since;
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
    if (const int slot = SlotOf(key); slot != 0 && keptWalks[slot - 1].key.Matches(key))
        return &keptWalks[slot - 1];
    for (KeptWalk &kept : keptWalks)
        if (kept.key.Matches(key))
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

// The walk of a plain curve from one end, sampled at `spacing` where there is one. The scale
// enters the walk through its step limit alone: a walk kept at another scale serves where it
// gives the same limit.
const KeptWalk &PlainWalk(const Linecurve &line, bool fromB, const std::optional<double> &spacing) {
    const CurveShape shape = LineShape(line);
    const CurveShape world = fromB ? shape.Reversed() : shape;
    const CurveShape c = ShapeInView(world);
    const WalkKey key(c, world);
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
        KeptWalkOf(WalkKey(shape), spacing, fits, [&](KeptWalk &into, auto &&take) {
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

// The line's state, a surface curve waiting for its check checked first.
int8_t CheckedMode(const Linecurve &line) {
    const int8_t mode = line.Mode();
    if (mode != kModeSurfaceOverCurvePending && mode != kModeSurfaceOverEllipticPending)
        return mode;
    CheckSurfaceCurve(line);
    return line.Mode();
}

bool IsSurfaceCurve(int8_t mode) {
    return mode == kModeSurfaceOverCurve || mode == kModeSurfaceOverElliptic;
}

} // namespace

void SampleLC(uint32_t line) {
    const Linecurve l{line};
    const int8_t mode = CheckedMode(l);
    const bool fromB = pdtsera == l.EndB();
    if (IsSurfaceCurve(mode))
        SampleSurfaceCurve(l, fromB);
    else
        SamplePlainCurve(l, fromB);
    // Even a line whose walk stopped short hands the chain on at its other end.
    pdtsera = fromB ? l.EndA() : l.EndB();
}

void MeasureLC(uint32_t line) {
    const Linecurve l{line};
    if (IsSurfaceCurve(CheckedMode(l)))
        MeasureSurfaceCurve(l);
    else
        MeasurePlainCurve(l);
}

} // namespace orvex
