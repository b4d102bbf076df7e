#include "exchange/objects.h"

#include <algorithm>
#include <cmath>

#include "curves/linecurve.h"
#include "curves/sampling.h"
#include "store/arena.h"
#include "store/records.h"

namespace orvex {

ExportObjects GatherExport(ExportScope scope) {
    const bool all = scope == ExportScope::All;
    ExportObjects objects;
    WalkRecords([&](uint32_t r) {
        switch (Record{r}.Tag()) {
        case kTagSurface:
            // What the window does not draw (display 0: hidden while a living shape is edited)
            // is not exported either.
            if (Surface{r}.Disp() != 0 && (all || Surface{r}.Sel() > 0))
                objects.surfaces.push_back(r);
            break;
        case kTagLinecurve: {
            // The line that follows the pointer while a chain is entered is not drawn yet.
            const Linecurve line{r};
            if (line.N() == 0 && line.Disp() != 0 && r != ppl && (all || line.Sel() > 0))
                objects.lines.push_back(r);
            break;
        }
        case kTagText: {
            const Text text{r};
            if (text.Shown() != 0 && text.N() >= 2 && (all || text.Sel() >= 1))
                objects.writings.push_back(r);
            break;
        }
        default:
            break;
        }
    });
    return objects;
}

bool HasObjectsFor(const ExportObjects &objects, ExportFormat format) {
    if (!objects.surfaces.empty())
        return true;
    return IsMeshFormat(format) ? !objects.writings.empty() : !objects.lines.empty();
}

WorldFrame::WorldFrame() : shown_(CurrentViewFrame()), scale_(mmpsd) {
    mmpsd = kExportScale;
    SetViewFrame({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}});
}

WorldFrame::~WorldFrame() {
    mmpsd = scale_;
    SetViewFrame(shown_);
}

namespace {

// The distance of p from the segment a-b.
double DistanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
    const Vec3 d = b - a;
    const double dd = DotProduct(d, d);
    const double k = dd > 0 ? std::clamp(DotProduct(p - a, d) / dd, 0.0, 1.0) : 0.0;
    return Norm(p - (a + k * d));
}

// The curve of a plain line between r0 and r1, halved until every chord is no longer than
// `longest` and lies within the tolerance of the curve at its middle and its quarters.
void Subdivide(const CurveShape &shape, double r0, Vec3 x0, double r1, Vec3 x1, double tolerance,
               double longest, int depth, std::vector<Vec3> &out) {
    constexpr int kDeepest = 16;
    const double rm = (r0 + r1) / 2;
    const Vec3 xm = EvaluateCurve(shape, rm).x;
    if (depth < kDeepest) {
        const Vec3 xq = EvaluateCurve(shape, (r0 + rm) / 2).x;
        const Vec3 xr = EvaluateCurve(shape, (rm + r1) / 2).x;
        const double off = std::max({DistanceToSegment(xm, x0, x1), DistanceToSegment(xq, x0, x1),
                                     DistanceToSegment(xr, x0, x1)});
        if (off > tolerance || Norm(x1 - x0) > longest) {
            Subdivide(shape, r0, x0, rm, xm, tolerance, longest, depth + 1, out);
            Subdivide(shape, rm, xm, r1, x1, tolerance, longest, depth + 1, out);
            return;
        }
    }
    out.push_back(x1);
}

// A surface curve has no closed form: its points are the samples of its walk, of which those
// are kept without which a chord would stray farther than the tolerance or be longer than
// `longest`.
std::vector<Vec3> SampledSurfaceCurve(uint32_t line, double tolerance, double longest) {
    if (Linecurve{line}.ArcLength() == 0)
        MeasureLC(line);
    InitSampleSeries();
    seraN = 0;
    seracount = 0;
    serastepL[0] = Linecurve{line}.ArcLength() / (kSeriesLength - 20);
    pdtsera = Linecurve{line}.EndA();
    SampleLC(line);
    std::vector<Vec3> samples;
    for (int32_t i = 0; i <= seralast[0]; ++i)
        samples.push_back({tsera[0][i], usera[0][i], vsera[0][i]});
    std::vector<Vec3> kept{samples.front()};
    size_t from = 0;
    for (size_t i = 2; i < samples.size(); ++i) {
        bool straight = Norm(samples[i] - samples[from]) <= longest;
        for (size_t j = from + 1; j < i && straight; ++j)
            straight = DistanceToSegment(samples[j], samples[from], samples[i]) <= tolerance;
        if (!straight) {
            from = i - 1;
            kept.push_back(samples[from]);
        }
    }
    if (samples.size() > 1)
        kept.push_back(samples.back());
    return kept;
}

} // namespace

LinePolyline SampleLine(uint32_t line, double tolerance, double longest) {
    const Linecurve l{line};
    if (l.ArcLength() == 0)
        MeasureLC(line);
    const int8_t mode = Linecurve{line}.Mode();
    LinePolyline poly;
    if (mode >= kModeSurfaceOverCurve && mode <= kModeSurfaceOverEllipticPending) {
        poly.points = SampledSurfaceCurve(line, tolerance, longest);
    } else {
        // A few spans from the start, so that a curve turning back on itself is not mistaken for
        // its chord.
        constexpr int kFirstSpans = 8;
        const CurveShape shape = LineShape(Linecurve{line});
        poly.points.push_back(shape.a);
        Vec3 x0 = shape.a;
        for (int i = 0; i < kFirstSpans; ++i) {
            const double r0 = double(i) / kFirstSpans;
            const double r1 = double(i + 1) / kFirstSpans;
            const Vec3 x1 = i + 1 == kFirstSpans ? shape.b : EvaluateCurve(shape, r1).x;
            Subdivide(shape, r0, x0, r1, x1, tolerance, longest, 0, poly.points);
            x0 = x1;
        }
    }
    const Linecurve after{line};
    poly.points.front() = DotPoint(after.EndA());
    if (poly.points.size() < 2)
        poly.points.push_back(DotPoint(after.EndB()));
    poly.points.back() = DotPoint(after.EndB());
    double walked = 0;
    poly.along.push_back(0);
    for (size_t i = 1; i < poly.points.size(); ++i) {
        walked += Norm(poly.points[i] - poly.points[i - 1]);
        poly.along.push_back(walked);
    }
    for (double &a : poly.along)
        a = walked > 0 ? a / walked : 0;
    poly.along.back() = 1;
    return poly;
}

SurfaceSides SidesOf(uint32_t surface) {
    const Surface sf{surface};
    int32_t first[4];
    int32_t count[4];
    bool point[4];
    int32_t entry = 0;
    for (int k = 0; k < 4; ++k) {
        first[k] = entry;
        count[k] = sf.SideCount(k);
        entry += count[k];
        point[k] = sf.SideOfLines(k) == 0 || count[k] == 0;
    }
    // The corner between side k - 1 and side k, as the surface geometry finds it.
    uint32_t corner[4];
    for (int k = 0; k < 4; ++k) {
        const int before = (k + 3) & 3;
        if (point[k] || point[before]) {
            const int side = point[k] ? k : before;
            corner[k] = count[side] > 0 ? sf.Margin(first[side]) : 0;
            continue;
        }
        const Linecurve f{sf.Margin(first[k])};
        const Linecurve l{sf.Margin(first[before] + count[before] - 1)};
        uint32_t c = f.EndA();
        if (f.EndB() == l.EndA() || f.EndB() == l.EndB())
            c = f.EndB();
        corner[k] = c;
    }
    // Sides 0 and 1 run in margin-list order from A and B, sides 2 and 3 backwards from D and A.
    const uint32_t start[4] = {corner[0], corner[1], corner[3], corner[0]};
    SurfaceSides sides;
    for (int k = 0; k < 4; ++k) {
        SideChain &chain = sides.side[k];
        if (point[k]) {
            chain.pointShaped = true;
            chain.dot = count[k] > 0 ? sf.Margin(first[k]) : corner[k];
            continue;
        }
        uint32_t at = start[k];
        for (int32_t j = 0; j < count[k]; ++j) {
            const uint32_t line = sf.Margin(first[k] + (k >= 2 ? count[k] - 1 - j : j));
            const Linecurve l{line};
            const bool reversed = l.EndA() != at;
            chain.lines.push_back(line);
            chain.reversed.push_back(reversed);
            at = reversed ? l.EndA() : l.EndB();
        }
    }
    return sides;
}

} // namespace orvex
