#include "view/surface_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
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

// The side samples of the surfaces drawn as quick dots, kept in world coordinates with a
// digest of everything they were taken from: while the user drags the view the margins stay
// as they are, and each frame only turns the samples into the new view.
struct KeptSamples {
    uint64_t digest = 0;
    int32_t last[kSeriesCount] = {};
    std::vector<double> values; // per side, per sample: point, derivative, arc length
};
constexpr size_t kValuesPerSample = 7;
constexpr size_t kMostKeptSurfaces = 512;
std::unordered_map<uint32_t, KeptSamples> kept;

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

// Every byte the samples follow from: the surface record, and of each margin line its record
// and the points of its dots.
uint64_t DigestOf(const SideChains &c) {
    uint64_t h = 14695981039346656037ull;
    Digest(h, mem + c.sf.off, c.sf.Size());
    for (int k = 0; k < 4; ++k) {
        if (c.pointShaped[k])
            continue;
        for (int32_t j = 0; j < c.count[k]; ++j) {
            const Linecurve line{c.sf.Margin(c.first[k] + j)};
            Digest(h, mem + line.off, kLinecurveFixed);
            for (int d = 0; d < Linecurve::kOwnedDotLinks; ++d) {
                const uint32_t dot = line.DotLink(d);
                if (dot != 0 && dot + kDotFixed <= kArenaSize)
                    Digest(h, mem + dot + Dot::kX, 3 * sizeof(double));
            }
        }
    }
    return h;
}

void Keep(KeptSamples &k) {
    k.values.clear();
    for (int n = 0; n < kSeriesCount; ++n) {
        k.last[n] = seralast[n];
        for (int32_t i = 0; i <= seralast[n]; ++i)
            k.values.insert(k.values.end(), {tsera[n][i], usera[n][i], vsera[n][i], dtdrsera[n][i],
                                             dudrsera[n][i], dvdrsera[n][i], seraL[n][i]});
    }
}

// The kept samples, still in world coordinates, into the series.
void Restore(const KeptSamples &k) {
    const double *v = k.values.data();
    for (int n = 0; n < kSeriesCount; ++n) {
        seralast[n] = k.last[n];
        for (int32_t i = 0; i <= k.last[n]; ++i, v += kValuesPerSample) {
            tsera[n][i] = v[0];
            usera[n][i] = v[1];
            vsera[n][i] = v[2];
            dtdrsera[n][i] = v[3];
            dudrsera[n][i] = v[4];
            dvdrsera[n][i] = v[5];
            seraL[n][i] = v[6];
        }
    }
}

// A side point looked up in world coordinates, in the current view.
SidePoint ToView(const SidePoint &w) { return {WorldToView(w.e), WorldToViewDirection(w.t)}; }

} // namespace

void SurfaceWalk::SampleKeptInWorld(uint32_t surface, const SideChains &chains) {
    const uint64_t digest = DigestOf(chains);
    const auto found = kept.find(surface);
    seriesInWorld_ = true;
    if (found != kept.end() && found->second.digest == digest) {
        Restore(found->second);
        return;
    }
    // The world is the view in which the samples are taken.
    const ViewFrame view = CurrentViewFrame();
    SetViewFrame({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}});
    SampleSides(chains);
    SetViewFrame(view);
    if (kept.size() >= kMostKeptSurfaces)
        kept.clear();
    KeptSamples &k = kept[surface];
    k.digest = DigestOf(chains);
    Keep(k);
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
    if (sampling == Sampling::kKeptInWorld)
        SampleKeptInWorld(surface, chains);
    else
        SampleSides(chains);
}

SidePoint SurfaceWalk::Side(int side, double s) {
    const int k = side & 3;
    if (pointShaped_[k])
        return {dot_[k], {}};
    // Along a row of the walk sides 1 and 3 stay where they are.
    if (s == lastS_[k])
        return last_[k];
    lastS_[k] = s;
    last_[k] = seriesInWorld_ ? ToView(Interpolate(k, s)) : Interpolate(k, s);
    return last_[k];
}

SidePoint SurfaceWalk::Interpolate(int k, double s) {
    const int32_t last = seralast[k];
    if (last < 1)
        return {SeriesPoint(k, 0), Unit(SeriesSlope(k, 0))};
    // The first sample from 1 on whose arc length is not less than s, or the last one; found
    // from where the previous look-up stopped, a few samples on, or else by halving (a new row
    // of the walk starts at the other end of the series, and the quick dots step wide).
    const double *const L = seraL[k];
    const auto found = [&](int32_t i) {
        return (i == 1 || L[i - 1] < s) && (i == last || L[i] >= s);
    };
    int32_t n = cursor_[k] < 1 ? 1 : (cursor_[k] > last ? last : cursor_[k]);
    for (int step = 0; step < 8 && !found(n) && L[n] < s; ++step)
        ++n;
    if (!found(n))
        n = static_cast<int32_t>(std::lower_bound(L + 1, L + last, s) - L);
    cursor_[k] = n;
    const Vec3 q0 = SeriesPoint(k, n - 1), q1 = SeriesPoint(k, n);
    const Vec3 d0 = SeriesSlope(k, n - 1), d1 = SeriesSlope(k, n);
    const double span = seraL[k][n] - seraL[k][n - 1];
    // Two samples at one arc length (a line of no length) give the later one.
    const double w1 = span > 0 ? (s - seraL[k][n - 1]) / span : 1;
    const double w0 = 1 - w1;
    const Vec3 slope = w0 * d0 + w1 * d1;
    // Where the blended derivative vanishes (neighbouring samples turning opposite ways), the
    // side still runs along the segment between the two samples: its direction is used.
    const double slope2 = DotProduct(slope, slope);
    const double scale2 = DotProduct(d0, d0) + DotProduct(d1, d1);
    if (!(slope2 > 1e-18 * scale2) || !(scale2 > 0))
        return {w0 * q0 + w1 * q1, Unit(q1 - q0)};
    return {w0 * q0 + w1 * q1, slope / std::sqrt(slope2)};
}

SurfacePointAt SurfaceWalk::At(double rac, double rbd) {
    const SidePoint e[4] = {Side(0, rac * seraEL[0]), Side(1, rbd * seraEL[1]),
                            Side(2, rac * seraEL[2]), Side(3, rbd * seraEL[3])};
    return AtSides(rac, rbd, e);
}

SurfacePointAt SurfaceWalk::AtSides(double rac, double rbd, const SidePoint (&e)[4]) const {
    return type_ == kSurfaceConstantDeviated ? ConstantDeviated(rac, rbd, e) : Regular(rac, rbd, e);
}

SurfacePointAt SurfaceWalk::Regular(double rac, double rbd, const SidePoint (&e)[4]) const {
    const Vec3 a = corner_[0], b = corner_[1], c = corner_[2], d = corner_[3];
    // The deviations of sides 0 and 2 from their chords.
    const Vec3 da = e[0].e - a - rac * (b - a);
    const Vec3 dc = e[2].e - d - rac * (c - d);
    SurfacePointAt r;
    r.s = (1 - rbd) * da + rbd * dc + rac * e[1].e + (1 - rac) * e[3].e;
    r.dRac = (1 - rbd) * seraEL[0] * e[0].t + rbd * seraEL[2] * e[2].t + (e[1].e - e[3].e) -
             (1 - rbd) * (b - a) - rbd * (c - d);
    r.dRbd = rac * seraEL[1] * e[1].t + (1 - rac) * seraEL[3] * e[3].t + dc - da;
    return r;
}

SurfacePointAt SurfaceWalk::ConstantDeviated(double rac, double rbd,
                                             const SidePoint (&e)[4]) const {
    const Vec3 a = corner_[0], b = corner_[1], c = corner_[2], d = corner_[3];
    const auto la = [&](double x) { return a + x * (b - a); };
    const auto lc = [&](double x) { return d + x * (c - d); };
    const auto lb = [&](double y) { return b + y * (c - b); };
    const auto ld = [&](double y) { return a + y * (d - a); };

    const Deviation da = Measure(e[0].e - la(rac)), db = Measure(e[1].e - lb(rbd));
    const Deviation dc = Measure(e[2].e - lc(rac)), dd = Measure(e[3].e - ld(rbd));
    const Vec3 sac = BlendDeviations(da, dc, rbd);
    const Vec3 sbd = BlendDeviations(dd, db, rac);

    SurfacePointAt r;
    r.s =
        ((1 - rbd) * la(rac) + rbd * lc(rac) + (1 - rac) * ld(rbd) + rac * lb(rbd)) / 2 + sac + sbd;

    // The deviation part by a forward difference, the sides continued along their tangents. The
    // deviations there drop their small components as those above do: a straight side's noise
    // would otherwise take a direction in the difference that it has not in the point.
    const double h = kDifferenceStep;
    const double rac2 = rac + h, rbd2 = rbd + h;
    const Deviation da2 = Measure(e[0].e + h * seraEL[0] * e[0].t - la(rac2));
    const Deviation dc2 = Measure(e[2].e + h * seraEL[2] * e[2].t - lc(rac2));
    const Vec3 sacRac = BlendDeviations(da2, dc2, rbd);
    const Vec3 sbdRac = BlendDeviations(dd, db, rac2);
    r.dRac = ((1 - rbd) * (b - a) + rbd * (c - d) + (lb(rbd) - ld(rbd))) / 2 + (sacRac - sac) / h +
             (sbdRac - sbd) / h;

    const Deviation db2 = Measure(e[1].e + h * seraEL[1] * e[1].t - lb(rbd2));
    const Deviation dd2 = Measure(e[3].e + h * seraEL[3] * e[3].t - ld(rbd2));
    const Vec3 sacRbd = BlendDeviations(da, dc, rbd2);
    const Vec3 sbdRbd = BlendDeviations(dd2, db2, rac);
    r.dRbd = ((1 - rac) * (d - a) + rac * (c - b) + (lc(rac) - la(rac))) / 2 + (sacRbd - sac) / h +
             (sbdRbd - sbd) / h;
    return r;
}

} // namespace orvex
