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

// Appends samples to the series being filled, each given by its point, its derivative and the
// arc walked since the sample before (points in world coordinates turned into the view); a full
// series takes no more. The series' count is brought up to date when the writer goes.
template <bool kInWorld> class SeriesWriter {
  public:
    SeriesWriter()
        : n_(seraN), i_(seracount), end_(SeriesOpen() ? kSeriesLength : seracount),
          L_(SeriesOpen() && seracount > 0 ? seraL[seraN][seracount - 1] : 0) {}
    ~SeriesWriter() {
        if (i_ > seracount) {
            seracount = i_;
            seralast[n_] = i_ - 1;
        }
    }
    SeriesWriter(const SeriesWriter &) = delete;
    SeriesWriter &operator=(const SeriesWriter &) = delete;

    void Append(Vec3 point, Vec3 slope, double since) {
        if (i_ >= end_)
            return;
        if constexpr (kInWorld) {
            point = WorldToView(point);
            slope = WorldToViewDirection(slope);
        }
        L_ += since;
        seraL[n_][i_] = L_;
        tsera[n_][i_] = point.x;
        usera[n_][i_] = point.y;
        vsera[n_][i_] = point.z;
        dtdrsera[n_][i_] = slope.x;
        dudrsera[n_][i_] = slope.y;
        dvdrsera[n_][i_] = slope.z;
        ++i_;
    }

  private:
    int n_, i_, end_;
    double L_;
};

// A sample of a walk: its point, its derivative and the arc walked since the sample before.
struct KeptSample {
    Vec3 x, dx;
    double since = 0;
};

// How a walk along a line ended, and of a surface curve's walk its side lengths.
struct Walked {
    WalkEnd end;
    double sideLengths[4] = {};
};

// A walk along a line from one of its ends, kept by its key: how it ended, its points and the
// samples of its last sampling. A key that only one sampling walked holds no walk yet.
struct KeptWalk {
    // No more points are kept of one walk; a longer one is walked again when it is sampled at a
    // new spacing.
    static constexpr size_t kMostPoints = 1024;

    // What a lookup that finds the walk reads lies together, first: of a plain walk the scale
    // it was last taken at and its step limit, all it follows from but its shape; whether it
    // holds a walk; the spacing of its last sampling and whether it holds that sampling's
    // samples, as many as a series takes: those of a spacing met a second time.
    double scale = 0;
    double stepLimit = 0;
    bool walked = false;
    bool spaced = false;
    double spacing = 0;
    bool sampled = false;
    std::vector<KeptSample> samples;
    Walked outcome;
    KeptKey key;
    std::vector<WalkedPoint> points;
    // Every point of the walk is kept.
    bool allPoints = false;

    void Start(const WalkKey &walkKey) {
        key.Set(walkKey);
        walked = false;
        points.clear();
        allPoints = true;
        spaced = false;
        sampled = false;
    }
    void Keep(const WalkedPoint &p) {
        allPoints = allPoints && points.size() < kMostPoints;
        if (allPoints)
            points.push_back(p);
    }
    bool SpacedAt(double at) const { return spaced && SameBits(spacing, at); }
    bool SampledAt(double at) const { return sampled && SpacedAt(at); }
    void StartSampling(double at, bool keepSamples) {
        samples.clear();
        spaced = true;
        spacing = at;
        sampled = keepSamples;
    }
    // A sample, `since` along from the one before.
    void Record(const WalkedPoint &p, double since) {
        if (samples.size() < kSeriesLength)
            samples.push_back({p.x, p.dx, since});
    }
    // Samples the kept points into the series, keeping the samples too where `keepSamples`
    // says; only with all of the points kept.
    template <bool kInWorld> void SampleKeptPoints(double at, bool keepSamples) {
        StartSampling(at, keepSamples);
        SeriesWriter<kInWorld> series;
        SampleSpacing selection(at);
        for (const WalkedPoint &p : points) {
            if (double since = 0; selection.Takes(p, since)) {
                series.Append(p.x, p.dx, since);
                if (keepSamples)
                    Record(p, since);
            }
        }
    }
    template <bool kInWorld> void StoreSamples() const {
        SeriesWriter<kInWorld> series;
        for (const KeptSample &p : samples)
            series.Append(p.x, p.dx, p.since);
    }
};

// The walks of the last lines measured, and of those sampled more than once, each kept by a key
// equal bit for bit to everything it follows from: measuring a line whose walk is kept takes its
// length from it, and sampling it takes the samples kept at the same spacing, or samples its
// kept points, which gives the same samples and lengths, bit for bit, as walking again. A walk
// that a sampling meets for the first time goes straight into the series and leaves only its
// key: a view that changes from one picture to the next costs no more than walking. The oldest
// walk makes way for a new one, and one whose slot a new key takes is no longer found. Like the
// series, they belong to the window's thread.
constexpr int kKeptWalks = 32;
KeptWalk keptWalks[kKeptWalks];
int nextKeptWalk = 0;
constexpr int kKeptSlotBits = 10;
// One more than the index of a kept walk; 0 for none.
uint8_t keptSlot[1 << kKeptSlotBits];

uint8_t &SlotOf(const WalkKey &key) {
    return keptSlot[(key.Hash() * 0x9e3779b97f4a7c15ull) >> (64 - kKeptSlotBits)];
}

// The kept walk of this key, or its key alone; null without either.
KeptWalk *FindKept(const WalkKey &key) {
    const int slot = SlotOf(key);
    return slot != 0 && keptWalks[slot - 1].key.Matches(key) ? &keptWalks[slot - 1] : nullptr;
}

// A new walk of this key, in place of the oldest.
KeptWalk &NewKeptWalk(const WalkKey &key) {
    SlotOf(key) = static_cast<uint8_t>(nextKeptWalk + 1);
    KeptWalk &kept = keptWalks[nextKeptWalk];
    nextKeptWalk = (nextKeptWalk + 1) % kKeptWalks;
    kept.Start(key);
    return kept;
}

// Measures the walk of `key` or, `kSampling`, samples it at `spacing` into the series, from the
// kept walk where it is kept and `fits` all else the walk follows from; else `walk` walks it
// now, handing each point to the function it is given and answering how the walk ended, and
// `stamp` marks a walk kept with all else it followed from. Measuring and sampling are apart,
// each walking the way its case needs.
template <bool kSampling, bool kInWorld, typename Fits, typename Stamp, typename Walk>
Walked MeasureOrSample(const WalkKey &key, double spacing, Fits &&fits, Stamp &&stamp,
                       Walk &&walk) {
    KeptWalk *kept = FindKept(key);
    if (kept != nullptr && kept->walked && fits(*kept) &&
        (!kSampling || kept->SampledAt(spacing) || kept->allPoints)) {
        if constexpr (kSampling) {
            if (kept->SampledAt(spacing))
                kept->StoreSamples<kInWorld>();
            else
                kept->SampleKeptPoints<kInWorld>(spacing, kept->SpacedAt(spacing));
        }
        return kept->outcome;
    }
    // Measuring keeps its walk for the sampling that follows; a sampling, one it walked before.
    const bool keep = !kSampling || kept != nullptr;
    KeptWalk &entry = kept != nullptr ? *kept : NewKeptWalk(key);
    entry.Start(key);
    Walked walked;
    if constexpr (!kSampling) {
        walked.end = walk(walked.sideLengths, [&](const WalkedPoint &p) { entry.Keep(p); });
    } else {
        SeriesWriter<kInWorld> series;
        SampleSpacing selection(spacing);
        if (keep) {
            entry.StartSampling(spacing, true);
            walked.end = walk(walked.sideLengths, [&](const WalkedPoint &p) {
                entry.Keep(p);
                if (double since = 0; selection.Takes(p, since)) {
                    series.Append(p.x, p.dx, since);
                    entry.Record(p, since);
                }
            });
        } else {
            walked.end = walk(walked.sideLengths, [&](const WalkedPoint &p) {
                if (double since = 0; selection.Takes(p, since))
                    series.Append(p.x, p.dx, since);
            });
        }
    }
    if (keep) {
        entry.walked = true;
        entry.outcome = walked;
        stamp(entry);
    }
    return walked;
}

// Measures the walk of a plain curve from one end or, `kSampling`, samples it at `spacing`; a walk
// that reached the far end gives the line its length if it has none yet. The scale enters the walk
// through its step limit alone: a walk kept at another scale serves where it gives the same limit.
template <bool kSampling> void PlainWalk(const Linecurve &line, bool fromB, double spacing) {
    const CurveShape shape = LineShape(line);
    const CurveShape world = fromB ? shape.Reversed() : shape;
    const CurveShape c = ShapeInView(world);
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
    const auto stamp = [&](KeptWalk &kept) {
        kept.scale = mmpsd;
        kept.stepLimit = stepLimit();
    };
    const Walked walked = MeasureOrSample<kSampling, false>(
        WalkKey(c, world), spacing, fits, stamp,
        [&](double(&)[4], auto &&take) { return WalkPlainCurve(c, mmpsd, take); });
    if (walked.end.reachedEnd && line.ArcLength() == 0)
        line.SetArcLength(walked.end.length);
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

// Measures the walk of a surface curve from one end or, `kSampling`, samples it at `spacing`; its
// side lengths go to the line, and its length if the line has none yet.
template <bool kSampling> void SurfaceWalk(const Linecurve &line, bool fromB, double spacing) {
    const SurfaceCurveShape shape = SurfaceCurveShapeOf(line, fromB);
    const auto fits = [](const KeptWalk &) { return true; };
    const auto stamp = [](const KeptWalk &) {};
    const Walked walked = MeasureOrSample<kSampling, true>(
        WalkKey(shape), spacing, fits, stamp, [&](double(&sideLengths)[4], auto &&take) {
            return WalkEnd{WalkSurfaceCurve(shape, sideLengths, take), true};
        });
    for (int side = 0; side < 4; ++side)
        line.SetSideSamples(LineSideOfWalk(side, fromB), walked.sideLengths[side]);
    if (line.ArcLength() == 0)
        line.SetArcLength(walked.end.length);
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
        SurfaceWalk<true>(l, fromB, Spacing());
    else
        PlainWalk<true>(l, fromB, Spacing());
    // Even a line whose walk stopped short hands the chain on at its other end.
    pdtsera = fromB ? l.EndA() : l.EndB();
}

void MeasureLC(uint32_t line) {
    const Linecurve l{line};
    if (IsSurfaceCurve(CheckedMode(l)))
        SurfaceWalk<false>(l, false, 0);
    else
        PlainWalk<false>(l, false, 0);
}

} // namespace orvex
