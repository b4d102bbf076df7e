#include "view/surface_region.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

#include "state/frame.h"
#include "store/records.h"

namespace orvex {

namespace {

// The most cells one region looks at; past it, the cells still waiting are kept whole.
constexpr int32_t kMostCells = 1 << 14;
// A cell whose picture is at most this many pixels across, or whose walk takes at most about
// this many points, is not cut further: walking its part off the area costs less than cutting
// it. (Where the surface folds, cells of one pixel's area can be many pixels long, and cutting
// them makes more cells, each walked at least along its length.)
constexpr double kCellPixels = 16;
constexpr double kCellPoints = 512;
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
    // Part of the box lies where no point is drawn, more than a hair in front of the drawing
    // plane (a surface on the plane has its box reach a little into it) or behind the eye: a
    // smaller cell may leave it out.
    if (reach == Reach::kAll && (box.hi.z > top + mmpsd || top > eye))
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

// The rows of a cell as its corners show them: their mean length on the screen, and at each of
// the cell's two ends in rac the line across the rows: its length, how diagonally it runs (the
// lesser of its screen components over the greater) and its parts along and across the rows;
// in pixels.
struct CellShape {
    double rowLength = 0;
    double length[2] = {0, 0}, diagonal[2] = {0, 0};
    double along[2] = {0, 0}, across[2] = {0, 0};
};

CellShape ShapeOf(const SurfaceWalk &walk, const ParameterCell &cell) {
    const Vec3 p00 = walk.PointAt(cell.r0, cell.b0), p10 = walk.PointAt(cell.r1, cell.b0);
    const Vec3 p01 = walk.PointAt(cell.r0, cell.b1), p11 = walk.PointAt(cell.r1, cell.b1);
    const Vec3 rows = ((p10 - p00) + (p11 - p01)) / (2 * mmpsd);
    CellShape shape;
    shape.rowLength = std::sqrt(rows.x * rows.x + rows.y * rows.y);
    const Vec3 ends[2] = {(p01 - p00) / mmpsd, (p11 - p10) / mmpsd};
    for (int i = 0; i < 2; ++i) {
        const Vec3 &d = ends[i];
        shape.length[i] = std::sqrt(d.x * d.x + d.y * d.y);
        const double most = std::max(std::abs(d.x), std::abs(d.y));
        shape.diagonal[i] = most > 0 ? std::min(std::abs(d.x), std::abs(d.y)) / most : 0;
        if (shape.rowLength > 0) {
            shape.along[i] = std::abs(d.x * rows.x + d.y * rows.y) / shape.rowLength;
            shape.across[i] = std::abs(d.x * rows.y - d.y * rows.x) / shape.rowLength;
        } else {
            shape.across[i] = shape.length[i];
        }
    }
    return shape;
}

// How far, in pixels along the rows, the rows of a cell shift from one to the next when they
// are spaced across their direction, about, with room to spare: rows some half a pixel apart
// across shift by half a pixel times the ratio of the parts along and across. Never less than a
// few pixels, never more than a quarter of a row; a cell whose rows would shift farther has
// them walked closer.
constexpr double kLeastReachPixels = 2;
constexpr double kMostReachPart = 0.25;

double ReachPixels(const CellShape &shape) {
    double pixels = kLeastReachPixels;
    for (int i = 0; i < 2; ++i)
        if (shape.across[i] > 0)
            pixels = std::max(pixels, kLeastReachPixels + shape.along[i] / shape.across[i]);
        else if (shape.along[i] > 0)
            pixels = kEverything;
    return std::min(pixels, kMostReachPart * shape.rowLength);
}

// About how many rows a walk of the cell takes at each of its two ends in rac: spaced as on the
// whole square, by the length of the line across the rows; or spaced across their direction and
// as many as to shift each along the rows by at most the reach.
double RowsAtEnd(const CellShape &shape, int end, double reach) {
    if (reach == 0)
        return shape.length[end] * (shape.diagonal[end] + 1.5);
    return std::max(shape.across[end] / 0.6, shape.along[end] / reach);
}

// About how many points a walk of the cell takes, its rows spaced either way.
double WalkCost(const CellShape &shape, double reach) {
    const double rows = std::max(RowsAtEnd(shape, 0, reach), RowsAtEnd(shape, 1, reach)) + 2;
    const double step = reach == 0 ? 0.99 : 0.7;
    return rows * ((shape.rowLength + 2 * reach) / step + 2);
}

// Whether the cell's rows are better spaced across their direction than as on the whole square:
// where the lines across them run much along them, the whole square's spacing, by those lines'
// length, puts them much closer than they need to be.
bool Sheared(const CellShape &shape) {
    return WalkCost(shape, ReachPixels(shape)) < WalkCost(shape, 0);
}

double WalkCost(const CellShape &shape) {
    return std::min(WalkCost(shape, ReachPixels(shape)), WalkCost(shape, 0));
}

// The cells of the part of the square the walk needs, at most about kMostCells of them; those
// still waiting when they run out are kept as they are unless their boxes reach nothing. A cell
// of a constant deviated surface whose box has not shrunk over kMostStalls cuts in a row is kept
// as it is: its box is not bounded by its size (the deviations are bounded by their length
// alone), and cutting it further would only use up cells. (Where the blend of two nearly opposite
// deviations turns, the boxes of the cells over the turn reach the deviations' length every way;
// a cell kept over it walks all the rest of its part too, which may lie far off the view: one
// whose walk would take more than the budget is loose.) A regular surface's box shrinks with its
// cell, if slowly where the surface folds: there a cell kept whole would have its rows spaced
// for the fold all along them, off the view as well.
constexpr int32_t kMostStalls = 3;
constexpr double kShrunk = 0.8;

std::vector<ParameterCell> NeededCells(const SurfaceWalk &walk, const WalkPurpose &purpose,
                                       bool &leftOut) {
    struct Waiting {
        ParameterCell cell;
        double parentPixels = kEverything;
        int32_t stalls = 0;
    };
    std::vector<ParameterCell> needed;
    std::deque<Waiting> waiting{{ParameterCell{}}};
    leftOut = false;
    int32_t looked = 0;
    const auto budget = static_cast<double>(WalkBudget());
    while (!waiting.empty()) {
        const Waiting next = waiting.front();
        const ParameterCell &cell = next.cell;
        waiting.pop_front();
        const bool spent = looked++ >= kMostCells;
        const ViewBox box = walk.Bound(cell.r0, cell.r1, cell.b0, cell.b1);
        double pixels = kEverything;
        const Reach reach = purpose.nearest ? ForNearest(box, purpose, pixels)
                                            : ForDrawing(box, purpose.cutsBody, pixels);
        if (reach == Reach::kNone) {
            leftOut = true;
            continue;
        }
        if (spent) {
            needed.push_back(cell);
            continue;
        }
        const int32_t stalls =
            walk.Type() == kSurfaceConstantDeviated && pixels >= kShrunk * next.parentPixels
                ? next.stalls + 1
                : 0;
        const bool acrossRac = cell.r1 - cell.r0 > kNarrowestCell;
        const bool acrossRbd = cell.b1 - cell.b0 > kNarrowestCell;
        ParameterCell kept = cell;
        bool keep = reach == Reach::kAll || pixels <= kCellPixels || (!acrossRac && !acrossRbd);
        if (!keep) {
            const double cost = WalkCost(ShapeOf(walk, cell));
            keep = stalls >= kMostStalls || cost <= kCellPoints;
            kept.loose = keep && !purpose.nearest && !purpose.cutsBody && !(cost <= budget);
        }
        if (keep) {
            needed.push_back(kept);
            continue;
        }
        // Cut across the parameter along which the cell spreads more on the screen; both when
        // they are alike.
        const bool cutRac = acrossRac && !(box.alongRbd > 2 * box.alongRac && acrossRbd);
        const bool cutRbd = acrossRbd && !(box.alongRac > 2 * box.alongRbd && acrossRac);
        const double rm = cutRac ? (cell.r0 + cell.r1) / 2 : cell.r1;
        const double bm = cutRbd ? (cell.b0 + cell.b1) / 2 : cell.b1;
        const auto cut = [&](double r0, double r1, double b0, double b1) {
            waiting.push_back({{r0, r1, b0, b1}, pixels, stalls});
        };
        cut(cell.r0, rm, cell.b0, bm);
        if (cutRac)
            cut(rm, cell.r1, cell.b0, bm);
        if (cutRbd)
            cut(cell.r0, rm, bm, cell.b1);
        if (cutRac && cutRbd)
            cut(rm, cell.r1, bm, cell.b1);
    }
    return needed;
}

// Cuts the cells across rac until the rows each end of a cell needs differ by at most a factor
// kEvenRows, or by a few rows in all: the rows' spacing follows the end that needs most. A loose
// cell is left whole: its walk may end early, and each of its parts would walk as far again.
constexpr double kEvenRows = 1.4;
constexpr double kEvenRowsSlack = 4;

void EvenRows(const SurfaceWalk &walk, std::vector<ParameterCell> &cells) {
    std::vector<ParameterCell> waiting;
    waiting.swap(cells);
    int32_t looked = 0;
    while (!waiting.empty()) {
        const ParameterCell cell = waiting.back();
        waiting.pop_back();
        if (looked++ >= kMostCells || cell.loose || !(cell.r1 - cell.r0 > kNarrowestCell)) {
            cells.push_back(cell);
            continue;
        }
        const CellShape shape = ShapeOf(walk, cell);
        const double reach = Sheared(shape) ? ReachPixels(shape) : 0;
        const double first = RowsAtEnd(shape, 0, reach), last = RowsAtEnd(shape, 1, reach);
        const double less = std::min(first, last), more = std::max(first, last);
        if (!(more > kEvenRows * less + kEvenRowsSlack)) {
            cells.push_back(cell);
            continue;
        }
        ParameterCell lower = cell, upper = cell;
        lower.r1 = upper.r0 = (cell.r0 + cell.r1) / 2;
        waiting.push_back(lower);
        waiting.push_back(upper);
    }
}

} // namespace

WalkRegion::WalkRegion(const SurfaceWalk &walk, const WalkPurpose &purpose) {
    bool leftOut = false;
    cells_ = NeededCells(walk, purpose, leftOut);
    whole_ = !leftOut;
    if (whole_) {
        cells_ = {ParameterCell{}};
        return;
    }
    EvenRows(walk, cells_);
    const auto loose = static_cast<uint64_t>(std::count_if(
        cells_.begin(), cells_.end(), [](const ParameterCell &c) { return c.loose; }));
    for (ParameterCell &cell : cells_) {
        if (cell.loose)
            cell.looseWalk = WalkBudget() / kLooseWalkShare / loose;
        const CellShape shape = ShapeOf(walk, cell);
        cell.cost = WalkCost(shape);
        if (!Sheared(shape))
            continue;
        const double part = shape.rowLength > 0 && std::isfinite(shape.rowLength)
                                ? ReachPixels(shape) / shape.rowLength
                                : kMostReachPart;
        cell.reach = std::min(part, kMostReachPart) * (cell.r1 - cell.r0);
    }
    std::sort(cells_.begin(), cells_.end(), [](const ParameterCell &a, const ParameterCell &b) {
        return a.b0 < b.b0 || (a.b0 == b.b0 && a.r0 < b.r0);
    });
}

uint64_t WalkBudget() {
    const uint64_t area = static_cast<uint64_t>(std::max(maxT - minT + 1, 1)) *
                          static_cast<uint64_t>(std::max(maxU - minU + 1, 1));
    return kWalkBudgetPerPixel * area;
}

bool SurfaceMayShow(uint32_t surface) {
    // Measuring writes the lengths of lines not measured yet; a look at the view leaves the
    // design as it was.
    const Surface sf{surface};
    std::vector<uint32_t> unmeasured;
    for (int32_t i = 0; i < sf.Count(); ++i) {
        const uint32_t margin = sf.Margin(i);
        if (Record{margin}.Tag() == kTagLinecurve && Linecurve{margin}.ArcLength() == 0)
            unmeasured.push_back(margin);
    }
    bool shows = false;
    {
        const SurfaceWalk walk(surface);
        double pixels = 0;
        shows = ForDrawing(walk.Bound(0, 1, 0, 1), sf.Body() != 0, pixels) != Reach::kNone;
    }
    for (const uint32_t line : unmeasured)
        Linecurve{line}.SetArcLength(0);
    return shows;
}

} // namespace orvex
