#include "view/surface_region.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

#include "state/frame.h"

namespace orvex {

namespace {

// The most cells one region looks at; past it, the cells still waiting are kept whole.
constexpr int32_t kMostCells = 1 << 14;
// A cell whose picture is at most this many pixels across is not cut further: walking its part
// off the area costs less than cutting it.
constexpr double kCellPixels = 16;
// A cell narrower than this in a parameter is not cut along it.
constexpr double kNarrowestCell = 0x1p-52;
// Pixels of margin around the drawing area: a point a hair off its edge may round onto it.
constexpr double kMarginPixels = 2;

constexpr double kEverything = std::numeric_limits<double>::infinity();

enum class Reach : uint8_t { kNone, kPart, kAll };

// The box's points between depths v0 and v1, on one side of the eye's plane (`behind` the
// eye or not), against the drawing area: whether any can land on a pixel of it, whether all
// do, and how many pixels across the picture of the box is there.
Reach AgainstArea(const ViewBox &box, double v0, double v1, bool behindEye, double &pixels) {
    const double k = prsp == 1 ? 0.001 : 0.0;
    // A point lands on column T = t / (mmpsd - k v) and row U = u / (mmpsd - k v). Each edge of
    // the area is a plane through the eye; the box misses the area if all its corners lie
    // beyond one of them.
    const double sign = behindEye ? -1 : 1;
    const double ts[2] = {box.lo.x, box.hi.x}, us[2] = {box.lo.y, box.hi.y};
    const double vs[2] = {v0, v1};
    const auto reaches = [&](const double(&c)[2], double least, double most) {
        bool belowMost = false, aboveLeast = false;
        for (const double v : vs) {
            const double d = sign * (mmpsd - k * v);
            for (const double x : c) {
                belowMost = belowMost || sign * x < (most + kMarginPixels) * d;
                aboveLeast = aboveLeast || sign * x > (least - kMarginPixels) * d;
            }
        }
        return belowMost && aboveLeast;
    };
    if (!reaches(ts, minT, maxT + 1.0) || !reaches(us, minU, maxU + 1.0))
        return Reach::kNone;
    // Away from the eye's plane the projection keeps the box convex, and its picture lies within
    // that of its corners.
    double lowT = kEverything, highT = -kEverything, lowU = kEverything, highU = -kEverything;
    for (const double v : vs) {
        const double d = mmpsd - k * v;
        if (!(sign * d > 1e-9 * mmpsd)) {
            pixels = kEverything;
            return Reach::kPart;
        }
        for (const double t : ts) {
            lowT = std::min(lowT, t / d);
            highT = std::max(highT, t / d);
        }
        for (const double u : us) {
            lowU = std::min(lowU, u / d);
            highU = std::max(highU, u / d);
        }
    }
    pixels = std::max(highT - lowT, highU - lowU);
    const bool inside = lowT >= minT && highT < maxT && lowU >= minU && highU < maxU;
    return inside ? Reach::kAll : Reach::kPart;
}

Reach ForDrawing(const ViewBox &box, bool cutsBody, double &pixels) {
    // Without a body to cut, what lies in front of the drawing plane is not drawn.
    const double top = cutsBody ? box.hi.z : std::min(box.hi.z, 0.0);
    if (box.lo.z > top)
        return Reach::kNone;
    // In perspective the eye's plane parts the points shown upright from those behind the eye,
    // which come out turned about the centre.
    const double eye = prsp == 1 ? 1000 * mmpsd : kEverything;
    Reach reach = Reach::kNone;
    pixels = 0;
    if (box.lo.z <= eye)
        reach = AgainstArea(box, box.lo.z, std::min(top, eye), false, pixels);
    if (top > eye) {
        double behind = 0;
        if (AgainstArea(box, std::max(box.lo.z, eye), top, true, behind) != Reach::kNone) {
            pixels = reach == Reach::kNone ? behind : kEverything;
            reach = Reach::kPart;
        }
    }
    // Part of the box lies where no point is drawn: a smaller cell may leave it out.
    if (reach == Reach::kAll && (box.hi.z > top || top > eye))
        reach = Reach::kPart;
    return reach;
}

Reach ForNearest(const ViewBox &box, const WalkPurpose &purpose, double &pixels) {
    const Vec3 p = purpose.target;
    const auto beyond = [](double x, double lo, double hi) {
        return x < lo ? lo - x : x > hi ? x - hi : 0.0;
    };
    const auto farther = [](double x, double lo, double hi) {
        return std::max(std::abs(x - lo), std::abs(x - hi));
    };
    const Vec3 near{beyond(p.x, box.lo.x, box.hi.x), beyond(p.y, box.lo.y, box.hi.y),
                    beyond(p.z, box.lo.z, box.hi.z)};
    // A point counts while it is nearer than the reach.
    if (Norm(near) >= purpose.reach * (1 + 1e-9) + 1e-9 * mmpsd)
        return Reach::kNone;
    const Vec3 far{farther(p.x, box.lo.x, box.hi.x), farther(p.y, box.lo.y, box.hi.y),
                   farther(p.z, box.lo.z, box.hi.z)};
    pixels = std::max({box.hi.x - box.lo.x, box.hi.y - box.lo.y, box.hi.z - box.lo.z}) / mmpsd;
    return Norm(far) < purpose.reach ? Reach::kAll : Reach::kPart;
}

} // namespace

WalkRegion::WalkRegion(const SurfaceWalk &walk, const WalkPurpose &purpose) {
    std::deque<Cell> waiting{{0, 1, 0, 1}};
    bool leftOut = false;
    int32_t looked = 0;
    while (!waiting.empty()) {
        const Cell cell = waiting.front();
        waiting.pop_front();
        if (looked++ >= kMostCells) {
            cells_.push_back(cell);
            continue;
        }
        const ViewBox box = walk.Bound(cell.r0, cell.r1, cell.b0, cell.b1);
        double pixels = kEverything;
        const Reach reach = purpose.nearest ? ForNearest(box, purpose, pixels)
                                            : ForDrawing(box, purpose.cutsBody, pixels);
        if (reach == Reach::kNone) {
            leftOut = true;
            continue;
        }
        const bool acrossRac = cell.r1 - cell.r0 > kNarrowestCell;
        const bool acrossRbd = cell.b1 - cell.b0 > kNarrowestCell;
        if (reach == Reach::kAll || pixels <= kCellPixels || (!acrossRac && !acrossRbd)) {
            cells_.push_back(cell);
            continue;
        }
        // Cut across the parameter along which the cell spreads more on the screen; both when
        // they are alike.
        const bool cutRac = acrossRac && !(box.alongRbd > 2 * box.alongRac && acrossRbd);
        const bool cutRbd = acrossRbd && !(box.alongRac > 2 * box.alongRbd && acrossRac);
        const double rm = cutRac ? (cell.r0 + cell.r1) / 2 : cell.r1;
        const double bm = cutRbd ? (cell.b0 + cell.b1) / 2 : cell.b1;
        waiting.push_back({cell.r0, rm, cell.b0, bm});
        if (cutRac)
            waiting.push_back({rm, cell.r1, cell.b0, bm});
        if (cutRbd)
            waiting.push_back({cell.r0, rm, bm, cell.b1});
        if (cutRac && cutRbd)
            waiting.push_back({rm, cell.r1, bm, cell.b1});
    }
    whole_ = !leftOut;
    if (whole_)
        cells_ = {{0, 1, 0, 1}};
    std::sort(cells_.begin(), cells_.end(),
              [](const Cell &a, const Cell &b) { return a.b0 < b.b0; });
}

bool WalkRegion::Row(double &rbd, std::vector<RacSpan> &spans) {
    spans.clear();
    while (true) {
        while (next_ < cells_.size() && cells_[next_].b0 <= rbd)
            met_.push_back(cells_[next_++]);
        std::erase_if(met_, [&](const Cell &c) { return c.b1 < rbd; });
        if (!met_.empty())
            break;
        if (next_ == cells_.size())
            return false;
        rbd = cells_[next_].b0;
    }
    std::sort(met_.begin(), met_.end(), [](const Cell &a, const Cell &b) { return a.r0 < b.r0; });
    for (const Cell &c : met_) {
        if (!spans.empty() && c.r0 <= spans.back().to)
            spans.back().to = std::max(spans.back().to, c.r1);
        else
            spans.push_back({c.r0, c.r1});
    }
    return true;
}

} // namespace orvex
