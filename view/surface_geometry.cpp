#include "view/surface_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "curves/linecurve.h"
#include "platform/bitmap.h"
#include "state/frame.h"
#include "store/arena.h"
#include "store/records.h"

namespace orvex {

double seraEL[kSeriesCount];

// The four sides of a surface as chains of margin lines.
struct SideChains {
    Surface sf;
    int32_t first[4];
    int32_t count[4];
    uint32_t start[4];
    bool pointShaped[4];
};

// The samples of one side as a walk keeps them. A series that waits to be taken holds what it is
// taken from: the shapes of the side's plain lines in world coordinates, in the order and the
// direction the side runs them, the spacing of the samples and the scale.
struct SideSeries {
    std::vector<SideSample> samples;
    // The index of the last sample, and whether the arc lengths grow (never fall): then a
    // look-up may start anywhere.
    int32_t last = 0;
    bool ordered = true;
    // Never changed once the series is made.
    bool waiting = false;
    std::vector<CurveShape> shapes;
    double spacing = 0, scale = 1;
    std::once_flag taken;
    // The look-ups of a grid (SurfaceWalk::GridSide), at the arc lengths given, made once.
    std::vector<double> gridAt;
    std::vector<SidePoint> gridPoint;
    std::once_flag gridTaken;
};

namespace {

// The difference step of the constant deviated type's derivatives, in parameter units.
constexpr double kDifferenceStep = 0.1;

Vec3 ViewOf(uint32_t dot) { return WorldToView(DotPoint(dot)); }

Vec3 SeriesPoint(int n, int32_t i) { return {tsera[n][i], usera[n][i], vsera[n][i]}; }
Vec3 SeriesSlope(int n, int32_t i) { return {dtdrsera[n][i], dudrsera[n][i], dvdrsera[n][i]}; }

// dir(w)·m, the zero vector where w has no length.
Vec3 Along(Vec3 w, double m) { return m * Unit(w); }

// A deviation's length and its direction da / |da|. A component smaller than a tenth of a
// pixel is dropped from the direction, after the length is taken: along a straight side the
// deviation is rounding noise pointing anywhere, and its direction must not enter the blend.
struct Deviation {
    Vec3 u;
    double m = 0;
};

Deviation Measure(Vec3 d) {
    const double m = Norm(d);
    const double limit = mmpsd / 10;
    for (double *c : {&d.x, &d.y, &d.z})
        if (std::abs(*c) < limit)
            *c = 0;
    return {m > 0 ? d / m : Vec3{}, m};
}

// The blend of two opposite deviations: direction and length blended separately.
Vec3 BlendDeviations(const Deviation &p, const Deviation &q, double k) {
    return Along((1 - k) * p.u + k * q.u, (1 - k) * p.m + k * q.m);
}

// Fills the four sample series from the sides' lines in the current view.
void SampleSides(const SideChains &c) {
    for (int k = 0; k < 4; ++k) {
        seralast[k] = 0;
        seraL[k][0] = 0;
        if (c.pointShaped[k])
            continue;
        seraN = k;
        seracount = 0;
        serastepL[k] = seraEL[k] / 200;
        pdtsera = c.start[k];
        const bool reversed = k >= 2;
        for (int32_t j = 0; j < c.count[k]; ++j)
            SampleLC(c.sf.Margin(c.first[k] + (reversed ? c.count[k] - 1 - j : j)));
    }
}

// The side samples of the surfaces drawn as quick dots, kept in world coordinates side by side,
// each with a digest of everything it was taken from: while the user drags the view the margins
// stay as they are, and each frame only turns the samples into the new view; where a point is
// dragged, only the sides through it are sampled again.
struct KeptSide {
    uint64_t digest = 0;
    std::shared_ptr<SideSeries> series;
};
struct KeptSurface {
    KeptSide side[kSeriesCount];
};
constexpr size_t kMostKeptSurfaces = 512;
std::unordered_map<uint32_t, KeptSurface> kept;

// The arc lengths' order and, for each stretch between two samples, the least squared length of
// the blend of its derivatives that still gives a direction.
void Finish(SideSeries &series) {
    std::vector<SideSample> &q = series.samples;
    series.last = static_cast<int32_t>(q.size()) - 1;
    series.ordered = true;
    for (size_t i = 1; i < q.size(); ++i) {
        series.ordered = series.ordered && q[i - 1].L <= q[i].L;
        const double scale2 = DotProduct(q[i - 1].d, q[i - 1].d) + DotProduct(q[i].d, q[i].d);
        q[i].leastSlope2 = 1e-18 * scale2;
        q[i].still = !(scale2 > 0);
    }
}

// The first sample of q[0 ... last] from 1 on whose arc length is not less than s, or the last.
int32_t SampleAtOrBeyond(const SideSample *q, int32_t last, double s) {
    const SideSample *const found = std::lower_bound(
        q + 1, q + last, s, [](const SideSample &x, double at) { return x.L < at; });
    return static_cast<int32_t>(found - q);
}

// Series k of the shared sample series.
std::shared_ptr<SideSeries> SeriesOfSampling(int k) {
    auto series = std::make_shared<SideSeries>();
    series->samples.resize(static_cast<size_t>(seralast[k]) + 1);
    for (int32_t i = 0; i <= seralast[k]; ++i)
        series->samples[i] = {SeriesPoint(k, i), SeriesSlope(k, i), seraL[k][i]};
    Finish(*series);
    return series;
}

// Samples the lines of a waiting series as the shared series would hold them: each line from its
// own first sample on, the arc lengths running on from line to line, at most kSeriesLength
// samples in all.
void TakeSamples(SideSeries &series) {
    std::vector<SideSample> &q = series.samples;
    q.clear();
    for (const CurveShape &shape : series.shapes) {
        SamplePlainShape(shape, series.spacing, series.scale,
                         [&](Vec3 point, Vec3 slope, double since) {
                             if (q.size() < static_cast<size_t>(kSeriesLength))
                                 q.push_back({point, slope, (q.empty() ? 0 : q.back().L) + since});
                         });
    }
    Finish(series);
}

// FNV-1a over eight bytes at a time.
void Digest(uint64_t &h, const uint8_t *bytes, size_t n) {
    size_t i = 0;
    for (; i + sizeof(uint64_t) <= n; i += sizeof(uint64_t)) {
        uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        h = (h ^ word) * 1099511628211ull;
    }
    for (; i < n; ++i)
        h = (h ^ bytes[i]) * 1099511628211ull;
}

bool PlainMode(int8_t mode) {
    return mode != kModeSurfaceOverCurve && mode != kModeSurfaceOverElliptic &&
           mode != kModeSurfaceOverCurvePending && mode != kModeSurfaceOverEllipticPending;
}

// A line's in-view flag is the last byte of its record; its ends and section ends, all a plain
// line's shape follows from, are its first dot links.
static_assert(Linecurve::kInView + 1 == kLinecurveFixed);
constexpr int kPlainLineDots = 4;

// Every byte the samples of side k follow from: the dot it starts at, and of each of its lines
// its record (but for its in-view flag, which follows the view) and the points of its dots (of a
// plain line, its ends and section ends alone); and the scale, which bounds the walks' steps.

uint64_t SideDigestOf(const SideChains &c, int k) {
    uint64_t h = 14695981039346656037ull;
    const uint32_t start = c.start[k];
    Digest(h, reinterpret_cast<const uint8_t *>(&start), sizeof start);
    Digest(h, reinterpret_cast<const uint8_t *>(&c.count[k]), sizeof c.count[k]);
    Digest(h, reinterpret_cast<const uint8_t *>(&mmpsd), sizeof mmpsd);
    for (int32_t j = 0; j < c.count[k]; ++j) {
        const Linecurve line{c.sf.Margin(c.first[k] + j)};
        Digest(h, mem + line.off, Linecurve::kInView);
        const int dots = PlainMode(line.Mode()) ? kPlainLineDots : Linecurve::kOwnedDotLinks;
        for (int d = 0; d < dots; ++d) {
            const uint32_t dot = line.DotLink(d);
            if (dot != 0 && dot + kDotFixed <= kArenaSize)
                Digest(h, mem + dot + Dot::kX, 3 * sizeof(double));
        }
    }
    return h;
}

// Side k's samples in the current view, which is the world: of plain lines measured already, the
// shapes to be sampled at the first look-up; else sampled now into the shared series.
std::shared_ptr<SideSeries> SampleSideInWorld(const SideChains &c, int k) {
    const bool reversed = k >= 2;
    const auto lineAt = [&](int32_t j) {
        return Linecurve{c.sf.Margin(c.first[k] + (reversed ? c.count[k] - 1 - j : j))};
    };
    bool plain = true;
    for (int32_t j = 0; j < c.count[k]; ++j) {
        const Linecurve line = lineAt(j);
        plain = plain && line.ArcLength() != 0 && PlainMode(line.Mode());
    }
    if (!plain) {
        seraN = k;
        seracount = 0;
        seralast[k] = 0;
        seraL[k][0] = 0;
        serastepL[k] = seraEL[k] / 200;
        pdtsera = c.start[k];
        for (int32_t j = 0; j < c.count[k]; ++j)
            SampleLC(lineAt(j).off);
        return SeriesOfSampling(k);
    }
    auto series = std::make_shared<SideSeries>();
    series->waiting = true;
    series->spacing = seraEL[k] / 200;
    series->scale = mmpsd;
    // Each line runs on from the end where the one before stopped, as SampleLC walks a chain.
    uint32_t at = c.start[k];
    for (int32_t j = 0; j < c.count[k]; ++j) {
        const Linecurve line = lineAt(j);
        const bool fromB = at == line.EndB();
        const CurveShape world = LineShape(line);
        series->shapes.push_back(ShapeInView(fromB ? world.Reversed() : world));
        at = fromB ? line.EndA() : line.EndB();
    }
    return series;
}

// A side point looked up in world coordinates, in the current view.
SidePoint ToView(const SidePoint &w) { return {WorldToView(w.e), WorldToViewDirection(w.t)}; }

} // namespace

void SurfaceWalk::SampleKeptInWorld(uint32_t surface, const SideChains &chains) {
    seriesInWorld_ = true;
    if (kept.size() >= kMostKeptSurfaces && kept.find(surface) == kept.end())
        kept.clear();
    KeptSurface &keptSurface = kept[surface];
    // The world is the view in which the samples are taken.
    const ViewFrame view = CurrentViewFrame();
    bool turned = false;
    for (int k = 0; k < kSeriesCount; ++k) {
        if (chains.pointShaped[k]) {
            series_[k] = std::make_shared<SideSeries>();
            series_[k]->samples.resize(1);
            continue;
        }
        KeptSide &side = keptSurface.side[k];
        const uint64_t digest = SideDigestOf(chains, k);
        if (side.series == nullptr || side.digest != digest) {
            if (!turned)
                SetViewFrame({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}});
            turned = true;
            side.series = SampleSideInWorld(chains, k);
            // Sampling measures a line whose walk had stopped short before.
            side.digest = SideDigestOf(chains, k);
        }
        series_[k] = side.series;
    }
    if (turned)
        SetViewFrame(view);
}

SurfaceWalk::SurfaceWalk(uint32_t surface, Sampling sampling) {
    const Surface sf{surface};
    type_ = sf.Type() == kSurfaceConstantDeviated ? kSurfaceConstantDeviated : kSurfaceRegular;
    SideChains chains{sf, {}, {}, {}, {}};
    const int32_t *const first = chains.first;
    const int32_t *const count = chains.count;
    int32_t entry = 0;
    for (int k = 0; k < 4; ++k) {
        chains.first[k] = entry;
        chains.count[k] = sf.SideCount(k);
        entry += count[k];
        pointShaped_[k] = chains.pointShaped[k] = sf.SideOfLines(k) == 0 || count[k] == 0;
        dot_[k] = pointShaped_[k] && count[k] > 0 ? ViewOf(sf.Margin(first[k])) : Vec3{};
    }
    // The corner between side k - 1 and side k, as a dot.
    uint32_t cornerDot[4];
    for (int k = 0; k < 4; ++k) {
        const int before = (k + 3) & 3;
        if (pointShaped_[k] || pointShaped_[before]) {
            const int side = pointShaped_[k] ? k : before;
            cornerDot[k] = count[side] > 0 ? sf.Margin(first[side]) : 0;
            continue;
        }
        const Linecurve f{sf.Margin(first[k])};
        const Linecurve l{sf.Margin(first[before] + count[before] - 1)};
        // Lines that do not meet leave the corner at the start of side k.
        uint32_t c = f.EndA();
        if (f.EndA() == l.EndA() || f.EndA() == l.EndB())
            c = f.EndA();
        if (f.EndB() == l.EndA() || f.EndB() == l.EndB())
            c = f.EndB();
        cornerDot[k] = c;
    }
    for (int k = 0; k < 4; ++k)
        corner_[k] = pointShaped_[k] ? dot_[k] : ViewOf(cornerDot[k]);

    for (int k = 0; k < 4; ++k) {
        seraEL[k] = 0;
        if (pointShaped_[k])
            continue;
        for (int32_t j = 0; j < count[k]; ++j) {
            const Linecurve line{sf.Margin(first[k] + j)};
            if (line.ArcLength() == 0)
                MeasureLC(line.off);
            seraEL[k] += line.ArcLength();
        }
    }
    // Sides 0 and 1 are walked in margin-list order from A and B; sides 2 and 3 backwards from
    // D and A, so that opposite sides run the same way.
    const uint32_t start[4] = {cornerDot[0], cornerDot[1], cornerDot[3], cornerDot[0]};
    std::copy(std::begin(start), std::end(start), chains.start);
    const Vec3 a = corner_[0], b = corner_[1], c = corner_[2], d = corner_[3];
    ab_ = b - a;
    dc_ = c - d;
    bc_ = c - b;
    ad_ = d - a;
    std::copy(std::begin(seraEL), std::end(seraEL), length_);
    if (sampling == Sampling::kKeptInWorld) {
        SampleKeptInWorld(surface, chains);
    } else {
        SampleSides(chains);
        KeepSeries();
    }
}

void SurfaceWalk::KeepSeries() {
    for (int k = 0; k < 4; ++k)
        series_[k] = SeriesOfSampling(k);
}

const SideSeries &SurfaceWalk::Series(int k) const {
    SideSeries &series = *series_[k];
    if (series.waiting)
        std::call_once(series.taken, [&] { TakeSamples(series); });
    return series;
}

SidePoint SurfaceWalk::Side(int side, double s) {
    const int k = side & 3;
    if (pointShaped_[k])
        return {dot_[k], {}};
    // Along a row of the walk sides 1 and 3 stay where they are.
    if (s == lastS_[k])
        return lastPoint_[k];
    lastS_[k] = s;
    lastPoint_[k] = seriesInWorld_ ? ToView(Interpolate(k, s)) : Interpolate(k, s);
    return lastPoint_[k];
}

SidePoint SurfaceWalk::GridSide(int side, int32_t i, int32_t steps) {
    const int k = side & 3;
    const double s = static_cast<double>(i) / steps * length_[k];
    if (pointShaped_[k] || !seriesInWorld_)
        return Side(side, s);
    SideSeries &series = *series_[k];
    std::call_once(series.gridTaken, [&] {
        for (int32_t j = 0; j <= steps; ++j) {
            series.gridAt.push_back(static_cast<double>(j) / steps * length_[k]);
            series.gridPoint.push_back(Interpolate(k, series.gridAt.back()));
        }
    });
    // Another grid over the same samples (the surface's type changed) looks its points up anew.
    const auto n = static_cast<size_t>(steps) + 1;
    if (series.gridAt.size() == n && static_cast<size_t>(i) < n && series.gridAt[i] == s)
        return ToView(series.gridPoint[i]);
    return ToView(Interpolate(k, s));
}

SurfaceWalk::Row SurfaceWalk::GridRow(int32_t j, int32_t steps) {
    return RowOf(static_cast<double>(j) / steps, GridSide(1, j, steps), GridSide(3, j, steps));
}

void SurfaceWalk::Take(int k) {
    const SideSeries &series = Series(k);
    taken_[k] = series.samples.data();
    takenLast_[k] = series.last;
    takenOrdered_[k] = series.ordered;
}

int32_t SurfaceWalk::Seek(int k, int32_t n, double s) const {
    const SideSample *const q = taken_[k];
    const int32_t last = takenLast_[k];
    if (!takenOrdered_[k])
        return SampleAtOrBeyond(q, last, s);
    // A few samples on or back, or else by halving (a new row of the walk starts at the other
    // end of the series, and the quick dots step wide).
    const int32_t start = n;
    if (q[n].L < s)
        while (n < last && q[n].L < s && n - start < 8)
            ++n;
    else
        while (n > 1 && q[n - 1].L >= s && start - n < 8)
            --n;
    if ((n < last && q[n].L < s) || (n > 1 && q[n - 1].L >= s))
        n = SampleAtOrBeyond(q, last, s);
    return n;
}

// Taken into the walk's look-ups along the rows, which run once or twice per pixel.
[[gnu::always_inline]] inline SidePoint SurfaceWalk::Interpolate(int k, double s) {
    if (taken_[k] == nullptr) [[unlikely]]
        Take(k);
    const int32_t last = takenLast_[k];
    const SideSample *const q = taken_[k];
    if (last < 1)
        return {q[0].p, Unit(q[0].d)};
    // Where the arc lengths grow, one sample answers, wherever the search starts; mostly s still
    // lies where the previous look-up stopped.
    int32_t n = cursor_[k] < 1 ? 1 : (cursor_[k] > last ? last : cursor_[k]);
    if (!takenOrdered_[k] || !(q[n - 1].L < s && s <= q[n].L)) [[unlikely]]
        n = Seek(k, n, s);
    cursor_[k] = n;
    const SideSample &s0 = q[n - 1], &s1 = q[n];
    const double span = s1.L - s0.L;
    // Two samples at one arc length (a line of no length) give the later one.
    const double w1 = span > 0 ? (s - s0.L) / span : 1;
    const double w0 = 1 - w1;
    const Vec3 slope = w0 * s0.d + w1 * s1.d;
    // Where the blended derivative vanishes (neighbouring samples turning opposite ways), the
    // side still runs along the segment between the two samples: its direction is used.
    const double slope2 = DotProduct(slope, slope);
    if (!(slope2 > s1.leastSlope2) || s1.still) [[unlikely]]
        return {w0 * s0.p + w1 * s1.p, Unit(s1.p - s0.p)};
    return {w0 * s0.p + w1 * s1.p, slope / std::sqrt(slope2)};
}

SurfacePointAt SurfaceWalk::At(double rac, double rbd) {
    const SidePoint e[4] = {Side(0, rac * length_[0]), Side(1, rbd * length_[1]),
                            Side(2, rac * length_[2]), Side(3, rbd * length_[3])};
    return InRow(RowOf(rbd, e[1], e[3]), rac, e[0], e[2]);
}

SurfaceWalk::Row SurfaceWalk::RowAt(double rbd) {
    return RowOf(rbd, Side(1, rbd * length_[1]), Side(3, rbd * length_[3]));
}

SurfacePointAt SurfaceWalk::InRow(const Row &row, double rac) {
    // Along a row sides 0 and 2 move at every point: no use asking whether they stayed.
    const auto along = [&](int k) -> SidePoint {
        if (pointShaped_[k])
            return {dot_[k], {}};
        const double s = rac * length_[k];
        return seriesInWorld_ ? InViewOf(k, s) : Interpolate(k, s);
    };
    return InRow(row, rac, along(0), along(2));
}

SidePoint SurfaceWalk::InViewOf(int k, double s) { return ToView(Interpolate(k, s)); }

SurfacePointAt SurfaceWalk::InRow(const Row &row, double rac, const SidePoint &e0,
                                  const SidePoint &e2) const {
    return type_ == kSurfaceConstantDeviated ? ConstantDeviated(row, rac, e0, e2)
                                             : Regular(row, rac, e0, e2);
}

SurfaceWalk::Row SurfaceWalk::RowOf(double rbd, const SidePoint &b, const SidePoint &d) const {
    Row row;
    row.rbd = rbd;
    row.b = b;
    row.d = d;
    const double h = kDifferenceStep;
    if (type_ != kSurfaceConstantDeviated) {
        row.sideSpan = b.e - d.e;
        row.bbdChord = (1 - rbd) * ab_;
        row.cdChord = rbd * dc_;
        row.length0 = (1 - rbd) * length_[0];
        row.length2 = rbd * length_[2];
        return row;
    }
    const Vec3 a = corner_[0], corner = corner_[1];
    row.lb = corner + rbd * bc_;
    row.ld = a + rbd * ad_;
    row.chordRac = ((1 - rbd) * ab_ + rbd * dc_ + (row.lb - row.ld)) / 2;
    const double rbd2 = rbd + h;
    const Deviation db = Measure(b.e - row.lb), dd = Measure(d.e - row.ld);
    const Deviation db2 = Measure(b.e + h * length_[1] * b.t - (corner + rbd2 * bc_));
    const Deviation dd2 = Measure(d.e + h * length_[3] * d.t - (a + rbd2 * ad_));
    row.dbU = db.u, row.dbM = db.m;
    row.ddU = dd.u, row.ddM = dd.m;
    row.db2U = db2.u, row.db2M = db2.m;
    row.dd2U = dd2.u, row.dd2M = dd2.m;
    return row;
}

SurfacePointAt SurfaceWalk::Regular(const Row &row, double rac, const SidePoint &e0,
                                    const SidePoint &e2) const {
    const double rbd = row.rbd;
    // The deviations of sides 0 and 2 from their chords.
    const Vec3 da = e0.e - corner_[0] - rac * ab_;
    const Vec3 dc = e2.e - corner_[3] - rac * dc_;
    SurfacePointAt r;
    r.s = (1 - rbd) * da + rbd * dc + rac * row.b.e + (1 - rac) * row.d.e;
    r.dRac = row.length0 * e0.t + row.length2 * e2.t + row.sideSpan - row.bbdChord - row.cdChord;
    r.dRbd = rac * length_[1] * row.b.t + (1 - rac) * length_[3] * row.d.t + dc - da;
    return r;
}

SurfacePointAt SurfaceWalk::ConstantDeviated(const Row &row, double rac, const SidePoint &e0,
                                             const SidePoint &e2, bool derivatives) const {
    const Vec3 a = corner_[0], d = corner_[3];
    const double rbd = row.rbd;
    const auto la = [&](double x) { return a + x * ab_; };
    const auto lc = [&](double x) { return d + x * dc_; };

    const Vec3 laRac = la(rac), lcRac = lc(rac);
    const Deviation da = Measure(e0.e - laRac), dc = Measure(e2.e - lcRac);
    const Deviation db{row.dbU, row.dbM}, dd{row.ddU, row.ddM};
    const Vec3 sac = BlendDeviations(da, dc, rbd);
    const Vec3 sbd = BlendDeviations(dd, db, rac);

    SurfacePointAt r;
    r.s = ((1 - rbd) * laRac + rbd * lcRac + (1 - rac) * row.ld + rac * row.lb) / 2 + sac + sbd;
    if (!derivatives)
        return r;

    // The deviation part by a forward difference, the sides continued along their tangents. The
    // deviations there drop their small components as those above do: a straight side's noise
    // would otherwise take a direction in the difference that it has not in the point.
    const double h = kDifferenceStep;
    const double rac2 = rac + h, rbd2 = rbd + h;
    const Deviation da2 = Measure(e0.e + h * length_[0] * e0.t - la(rac2));
    const Deviation dc2 = Measure(e2.e + h * length_[2] * e2.t - lc(rac2));
    const Vec3 sacRac = BlendDeviations(da2, dc2, rbd);
    const Vec3 sbdRac = BlendDeviations(dd, db, rac2);
    r.dRac = row.chordRac + (sacRac - sac) / h + (sbdRac - sbd) / h;

    const Deviation db2{row.db2U, row.db2M}, dd2{row.dd2U, row.dd2M};
    const Vec3 sacRbd = BlendDeviations(da, dc, rbd2);
    const Vec3 sbdRbd = BlendDeviations(dd2, db2, rac);
    r.dRbd = ((1 - rac) * ad_ + rac * bc_ + (lcRac - laRac)) / 2 + (sacRbd - sac) / h +
             (sbdRbd - sbd) / h;
    return r;
}

namespace {

void Widen(Vec3 &lo, Vec3 &hi, const Vec3 &p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
}

// The length of a view vector's part in the screen plane.
double AcrossScreen(const Vec3 &d) { return std::sqrt(d.x * d.x + d.y * d.y); }

// The box of (1 - k) x + k y for x and y in their boxes and k in [k0, k1]: for a fixed k it
// grows with x and y, and it is linear in k, so its extremes lie at k0 or k1.
void BlendBoxes(const Vec3 &xLo, const Vec3 &xHi, const Vec3 &yLo, const Vec3 &yHi, double k0,
                double k1, Vec3 &lo, Vec3 &hi) {
    const Vec3 lo0 = (1 - k0) * xLo + k0 * yLo, lo1 = (1 - k1) * xLo + k1 * yLo;
    const Vec3 hi0 = (1 - k0) * xHi + k0 * yHi, hi1 = (1 - k1) * xHi + k1 * yHi;
    lo = {std::min(lo0.x, lo1.x), std::min(lo0.y, lo1.y), std::min(lo0.z, lo1.z)};
    hi = {std::max(hi0.x, hi1.x), std::max(hi0.y, hi1.y), std::max(hi0.z, hi1.z)};
}

// The least and the greatest length of the vectors of a box.
void LengthsOf(const Vec3 &lo, const Vec3 &hi, double &least, double &greatest) {
    const auto nearest = [](double l, double h) { return l > 0 ? l : h < 0 ? -h : 0.0; };
    const auto farthest = [](double l, double h) { return std::max(std::abs(l), std::abs(h)); };
    least = Norm({nearest(lo.x, hi.x), nearest(lo.y, hi.y), nearest(lo.z, hi.z)});
    greatest = Norm({farthest(lo.x, hi.x), farthest(lo.y, hi.y), farthest(lo.z, hi.z)});
}

// The box of v / n for the vectors v of a box whose lengths are n, or of the measured direction
// of a deviation, with its components below `dropped` made 0 (and `dropped` 0 for the blend of
// two directions): all of [-1, 1] in each component where the box holds the zero vector.
void DirectionsOf(const Vec3 &lo, const Vec3 &hi, double dropped, Vec3 &dLo, Vec3 &dHi) {
    double least = 0, greatest = 0;
    LengthsOf(lo, hi, least, greatest);
    const double l[3] = {lo.x, lo.y, lo.z}, h[3] = {hi.x, hi.y, hi.z};
    double a[3], b[3];
    for (int i = 0; i < 3; ++i) {
        a[i] = -1;
        b[i] = 1;
        if (!(least > 0) || !std::isfinite(greatest))
            continue;
        a[i] = std::max(-1.0, std::min({l[i] / least, l[i] / greatest}));
        b[i] = std::min(1.0, std::max({h[i] / least, h[i] / greatest}));
        if (dropped > 0 && l[i] <= dropped && h[i] >= -dropped) {
            a[i] = std::min(a[i], 0.0);
            b[i] = std::max(b[i], 0.0);
        }
    }
    dLo = {a[0], a[1], a[2]};
    dHi = {b[0], b[1], b[2]};
}

// The box of the blend of two opposite sides' deviations (BlendDeviations) for the blend's
// parameter in [k0, k1], the deviations of each side within their box and at most their greatest
// length: as long as the blend of the lengths, along the blend of the directions.
void BlendedDeviationBox(const Vec3 &pLo, const Vec3 &pHi, double pMost, const Vec3 &qLo,
                         const Vec3 &qHi, double qMost, double k0, double k1, Vec3 &lo, Vec3 &hi) {
    double pLeast = 0, pGreatest = 0, qLeast = 0, qGreatest = 0;
    LengthsOf(pLo, pHi, pLeast, pGreatest);
    LengthsOf(qLo, qHi, qLeast, qGreatest);
    const double most = std::max((1 - k0) * pMost + k0 * qMost, (1 - k1) * pMost + k1 * qMost);
    const double least = std::min((1 - k0) * pLeast + k0 * qLeast, (1 - k1) * pLeast + k1 * qLeast);
    Vec3 puLo, puHi, quLo, quHi, uLo, uHi, dLo, dHi;
    const double dropped = mmpsd / 10;
    DirectionsOf(pLo, pHi, dropped, puLo, puHi);
    DirectionsOf(qLo, qHi, dropped, quLo, quHi);
    BlendBoxes(puLo, puHi, quLo, quHi, k0, k1, uLo, uHi);
    DirectionsOf(uLo, uHi, 0, dLo, dHi);
    // m d for m in [least, most] and d in its box: the extremes lie at the ends of both.
    const auto span = [&](double a, double b, double &outLo, double &outHi) {
        outLo = std::min({least * a, most * a, least * b, most * b});
        outHi = std::max({least * a, most * a, least * b, most * b});
    };
    span(dLo.x, dHi.x, lo.x, hi.x);
    span(dLo.y, dHi.y, lo.y, hi.y);
    span(dLo.z, dHi.z, lo.z, hi.z);
}

bool Finite(const Vec3 &p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace

Vec3 SurfaceWalk::SeriesViewPoint(int k, int32_t i) const {
    const Vec3 p = Series(k).samples[i].p;
    return seriesInWorld_ ? WorldToView(p) : p;
}

// The point of side k at arc length s, as Side finds it, without its tangent and without
// moving the cursors of the walk.
Vec3 SurfaceWalk::SidePointOnly(int k, double s) const {
    if (pointShaped_[k])
        return dot_[k];
    const SideSeries &series = Series(k);
    if (series.last < 1)
        return SeriesViewPoint(k, 0);
    const SideSample *const q = series.samples.data();
    const int32_t n = SampleAtOrBeyond(q, series.last, s);
    const double span = q[n].L - q[n - 1].L;
    const double w1 = span > 0 ? (s - q[n - 1].L) / span : 1;
    const Vec3 p = (1 - w1) * q[n - 1].p + w1 * q[n].p;
    return seriesInWorld_ ? WorldToView(p) : p;
}

// The deviations of side k from its chord for the side's parameter (rac on sides 0 and 2, rbd
// on 1 and 3) from `from` to `to`: their box and their greatest length. Between two samples the
// side runs straight and so does its chord, so every deviation lies between those at the two
// ends and at the samples in between.
void SurfaceWalk::DeviationsOver(int k, double from, double to, Vec3 &lo, Vec3 &hi,
                                 double &most) const {
    const Vec3 a = corner_[0], b = corner_[1], d = corner_[3];
    const auto chord = [&](double p) {
        switch (k) {
        case 0:
            return a + p * ab_;
        case 1:
            return b + p * bc_;
        case 2:
            return d + p * dc_;
        default:
            return a + p * ad_;
        }
    };
    const double length = length_[k];
    const Vec3 first = SidePointOnly(k, from * length) - chord(from);
    lo = hi = first;
    most = Norm(first);
    const auto take = [&](const Vec3 &dev) {
        Widen(lo, hi, dev);
        most = std::max(most, Norm(dev));
    };
    take(SidePointOnly(k, to * length) - chord(to));
    const SideSeries &series = Series(k);
    const int32_t last = series.last;
    if (pointShaped_[k] || last < 1 || !(length > 0))
        return;
    const SideSample *const q = series.samples.data();
    const double sFrom = from * length, sTo = to * length;
    const SideSample *const begin = std::lower_bound(
        q, q + last + 1, sFrom, [](const SideSample &x, double at) { return x.L < at; });
    for (int32_t i = static_cast<int32_t>(begin - q); i <= last && q[i].L <= sTo; ++i)
        take(SeriesViewPoint(k, i) - chord(q[i].L / length));
}

Vec3 SurfaceWalk::PointAt(double rac, double rbd) const {
    const SidePoint b{SidePointOnly(1, rbd * length_[1]), {}};
    const SidePoint d{SidePointOnly(3, rbd * length_[3]), {}};
    const SidePoint a{SidePointOnly(0, rac * length_[0]), {}};
    const SidePoint c{SidePointOnly(2, rac * length_[2]), {}};
    const Row row = RowOf(rbd, b, d);
    return type_ == kSurfaceConstantDeviated ? ConstantDeviated(row, rac, a, c, false).s
                                             : Regular(row, rac, a, c).s;
}

ViewBox SurfaceWalk::Bound(double r0, double r1, double b0, double b1) const {
    const Vec3 a = corner_[0], b = corner_[1], c = corner_[2], d = corner_[3];
    // The bilinear point of the corners lies within the corners' points of the cell.
    const auto bilinear = [&](double r, double q) {
        return (1 - q) * (a + r * (b - a)) + q * (d + r * (c - d));
    };
    const Vec3 p00 = bilinear(r0, b0), p10 = bilinear(r1, b0);
    const Vec3 p11 = bilinear(r1, b1), p01 = bilinear(r0, b1);
    Vec3 lo = p00, hi = p00;
    for (const Vec3 &p : {p10, p11, p01})
        Widen(lo, hi, p);

    Vec3 devLo[4], devHi[4];
    double most[4];
    DeviationsOver(0, r0, r1, devLo[0], devHi[0], most[0]);
    DeviationsOver(2, r0, r1, devLo[2], devHi[2], most[2]);
    DeviationsOver(1, b0, b1, devLo[1], devHi[1], most[1]);
    DeviationsOver(3, b0, b1, devLo[3], devHi[3], most[3]);

    ViewBox box;
    if (type_ == kSurfaceConstantDeviated) {
        // A deviation's direction follows from its components: allow for their rounding.
        Vec3 roundLo[4], roundHi[4];
        for (int k = 0; k < 4; ++k) {
            const double size = 1e-12 * (Norm(corner_[k]) + Norm(corner_[(k + 1) & 3]) + most[k]);
            roundLo[k] = devLo[k] - Vec3{size, size, size};
            roundHi[k] = devHi[k] + Vec3{size, size, size};
        }
        Vec3 acLo, acHi, bdLo, bdHi;
        BlendedDeviationBox(roundLo[0], roundHi[0], most[0], roundLo[2], roundHi[2], most[2], b0,
                            b1, acLo, acHi);
        BlendedDeviationBox(roundLo[3], roundHi[3], most[3], roundLo[1], roundHi[1], most[1], r0,
                            r1, bdLo, bdHi);
        lo = lo + acLo + bdLo;
        hi = hi + acHi + bdHi;
    } else {
        // S is the bilinear point plus (1 - rbd) da + rbd dc + (1 - rac) dd + rac db.
        Vec3 acLo, acHi, bdLo, bdHi;
        BlendBoxes(devLo[0], devHi[0], devLo[2], devHi[2], b0, b1, acLo, acHi);
        BlendBoxes(devLo[3], devHi[3], devLo[1], devHi[1], r0, r1, bdLo, bdHi);
        lo = lo + acLo + bdLo;
        hi = hi + acHi + bdHi;
    }
    // The points are evaluated in another order than the box: allow for their rounding.
    const double size =
        std::max({std::abs(a.x), std::abs(a.y), std::abs(a.z), std::abs(b.x), std::abs(b.y),
                  std::abs(b.z), std::abs(c.x), std::abs(c.y), std::abs(c.z), std::abs(d.x),
                  std::abs(d.y), std::abs(d.z), std::abs(lo.x), std::abs(lo.y), std::abs(lo.z),
                  std::abs(hi.x), std::abs(hi.y), std::abs(hi.z)});
    const double slack = 1e-12 * size;
    box.lo = lo - Vec3{slack, slack, slack};
    box.hi = hi + Vec3{slack, slack, slack};
    if (!Finite(box.lo) || !Finite(box.hi) || !std::isfinite(slack)) {
        constexpr double kAll = std::numeric_limits<double>::infinity();
        return {{-kAll, -kAll, -kAll}, {kAll, kAll, kAll}, kAll, kAll};
    }
    // Each parameter moves the points by the chords of the corners' points, by the deviations of
    // the two sides it runs along, and by the shift of the blend between the other two sides'
    // deviations (sides far apart make a cell thin in one parameter reach far in the other).
    const auto apart = [](const Vec3 &aLo, const Vec3 &aHi, const Vec3 &bLo, const Vec3 &bHi) {
        return AcrossScreen({std::max(std::abs(bHi.x - aLo.x), std::abs(aHi.x - bLo.x)),
                             std::max(std::abs(bHi.y - aLo.y), std::abs(aHi.y - bLo.y)), 0});
    };
    box.alongRac = std::max(AcrossScreen(p10 - p00), AcrossScreen(p11 - p01)) +
                   AcrossScreen(devHi[0] - devLo[0]) + AcrossScreen(devHi[2] - devLo[2]) +
                   (r1 - r0) * apart(devLo[3], devHi[3], devLo[1], devHi[1]);
    box.alongRbd = std::max(AcrossScreen(p01 - p00), AcrossScreen(p11 - p10)) +
                   AcrossScreen(devHi[1] - devLo[1]) + AcrossScreen(devHi[3] - devLo[3]) +
                   (b1 - b0) * apart(devLo[0], devHi[0], devLo[2], devHi[2]);
    return box;
}

} // namespace orvex
