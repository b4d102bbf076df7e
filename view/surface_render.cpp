#include "view/surface_render.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "state/frame.h"
#include "state/raster.h"
#include "store/arena.h"
#include "store/records.h"
#include "store/selection.h"
#include "view/layers.h"
#include "view/surface_geometry.h"
#include "view/surface_region.h"
#include "view/worker_pool.h"

namespace orvex {

uint64_t surfacePointsEvaluated = 0;

namespace {

// The slots of `pcsdt` that carry the nearest-point search.
constexpr int kTargetSlot = 10;
constexpr int kRacResultSlot = 11;
constexpr int kRbdResultSlot = 12;

// Body marking: the depth of a cut cell that held nothing.
constexpr double kEmptyCutDepth = 10.0;

// One part of `fresh` to two of `existing`.
uint32_t BlendOneToTwo(uint32_t fresh, uint32_t existing) {
    return Rgb((RedOf(fresh) + 2 * RedOf(existing)) / 3,
               (GreenOf(fresh) + 2 * GreenOf(existing)) / 3,
               (BlueOf(fresh) + 2 * BlueOf(existing)) / 3);
}

// A vivid channel of value K follows the light factor b as k1 / (b - k2), the two numbers
// fixed by K: full where the surface faces against the light, about half of K where it faces
// along it.
struct VividCurve {
    int32_t k1 = 0, k2 = 0;
};

VividCurve VividCurveOf(int32_t K) {
    return {(255 * K + 130050) / (510 - K) - 255, (K + 510) / (K - 510)};
}

int32_t VividChannel(const VividCurve &curve, double b) {
    const double d = b - curve.k2;
    if (d == 0)
        return curve.k1 == 0 ? 0 : 255;
    return std::min(255, static_cast<int32_t>(curve.k1 / d));
}

// How a surface's colour follows from the light factor: in the colours of a selection, in the
// grey all surfaces take while something is selected, or in its own colour, plain or vivid.
enum class ColourRule : uint8_t { kSelected, kGrey, kPlain, kVivid };

// What a surface is drawn with, fixed for the whole walk.
struct Look {
    uint32_t self = 0;
    uint32_t body = 0;
    int8_t sel = 0;
    uint8_t colourType = kColourOpaque;
    ColourRule rule = ColourRule::kPlain;
    // Its own colour's red, green and blue, each 0 ... 255, as the plain rule scales them, and
    // the vivid rule's curves of them.
    double level[3] = {0, 0, 0};
    VividCurve vivid[3];
    bool halve = false;
    bool dynamic = false;
    // Whether a point's plotting needs its layer depth (see SameLayer).
    bool layered = false;
};

// What the shading carries from point to point along the walk: the light factor of the last
// point whose normal had a length; a point without one (on the line a point-shaped side
// collapses to) takes it, so the shading runs on unbroken.
struct Shading {
    double lastB = 0;
    // Whether lastB is this walk's own: a piece of a walk evaluated apart from the pieces before
    // it does not know theirs until it meets a normal of its own.
    bool known = true;
};

// What the plotting of one surface carries from point to point: the cells of selected lines and
// marker insides it has blended over, with the depth of the last blend: such a cell keeps what
// it held, so its rasters cannot tell.
struct PlotState {
    std::unordered_map<size_t, double> blendedOver;
};

constexpr uint32_t kNoWalkCell = UINT32_MAX;

// A point of the walk as it is plotted: its pixel (offsets from the view centre, U upward), its
// raster cell, its depth, its colour, and how far the surface moves in depth there while its
// picture moves four pixels (where the look needs it).
struct WalkPoint {
    uint32_t cell = kNoWalkCell;
    int32_t column = 0, row = 0;
    uint32_t colour = 0;
    // Which of its piece's evaluations it is, from 1; and whether its colour waits for the light
    // factor the pieces before leave.
    uint32_t evaluation = 0;
    bool shadedLater = false;
    double v = 0;
    double layerDepth = 0;
};

Look LookOf(uint32_t surface, uint8_t mode, const Bitmap *bitmap) {
    const Surface sf{surface};
    Look look;
    look.self = surface;
    look.body = sf.Body();
    look.sel = sf.Sel();
    look.colourType = sf.ColourType();
    look.rule = look.sel > 0                      ? ColourRule::kSelected
                : nso != 0                        ? ColourRule::kGrey
                : look.colourType == kColourVivid ? ColourRule::kVivid
                                                  : ColourRule::kPlain;
    const uint32_t stored[3] = {sf.ColourRed(), sf.ColourGreen(), sf.ColourBlue()};
    for (int i = 0; i < 3; ++i) {
        const auto channel = static_cast<int32_t>(std::min<uint32_t>(stored[i], 255));
        look.level[i] = channel;
        look.vivid[i] = VividCurveOf(channel);
    }
    look.halve = mode == kSurfaceQuick;
    look.dynamic = sf.Disp() == 2 || bitmap == &hbm2;
    look.layered = look.dynamic || look.colourType == kColourTransparent;
    return look;
}

// The light factor b = n·light / |n| of the normal n = dRac x dRbd (view components), the
// normal turned toward the viewer.
inline double LightFactor(Shading &shading, const SurfacePointAt &p) {
    const Vec3 n = Cross(p.dRac, p.dRbd);
    Vec3 w = ViewToWorldDirection(n);
    if (n.z < 0)
        w = -w;
    const double length = Norm(w);
    if (!(length > 0) || !std::isfinite(length))
        return shading.lastB;
    shading.lastB = std::clamp((w.x * Ax + w.y * Ay + w.z * Az) / length, -1.0, 1.0);
    shading.known = true;
    return shading.lastB;
}

inline uint32_t ColourAt(const Look &look, double b) {
    const double f = 0.75 - 0.25 * b;
    int32_t c[3] = {0, 0, 0};
    switch (look.rule) {
    case ColourRule::kSelected:
        c[0] = c[1] = static_cast<int32_t>(150 * f);
        c[2] = static_cast<int32_t>(255 * f);
        break;
    case ColourRule::kGrey:
        c[0] = c[1] = c[2] = static_cast<int32_t>(238 * f);
        break;
    case ColourRule::kVivid:
        for (int i = 0; i < 3; ++i)
            c[i] = VividChannel(look.vivid[i], b);
        break;
    case ColourRule::kPlain:
        for (int i = 0; i < 3; ++i)
            c[i] = static_cast<int32_t>(look.level[i] * f);
        break;
    }
    if (look.halve)
        for (int32_t &x : c)
            x /= 2;
    return Rgb(static_cast<uint32_t>(c[0]), static_cast<uint32_t>(c[1]),
               static_cast<uint32_t>(c[2]));
}

// The length of a direction's part in the screen plane.
double AcrossScreen(const Vec3 &d) { return std::sqrt(d.x * d.x + d.y * d.y); }

// The lengths on the screen plane of a point's derivatives along rac and rbd, as the walk
// measures them to step on.
struct ScreenLengths {
    double rac = 0, rbd = 0;
};

// The depth change of a direction per unit of its length `across` on the screen.
double DepthPerScreenLength(const Vec3 &d, double across) {
    return across > 0 ? std::abs(d.z) / across : std::abs(d.z) > 0 ? 1e9 : 0;
}

// A pixel coordinate made whole: the floor, where a value a hair below the next whole number
// counts as that number. A hair is 2e-14, or the rounding a point's coordinates carry at their
// size where that is more: a few units in the last place, 4e-15 of the value. (A point on an
// edge of a flat surface 130 pixels off the centre comes out up to 3e-14 short of it.)
inline int32_t WholePixel(double x) {
    // Far beyond any drawing area (and not a number at all) lands far off it.
    x = x < 1e9 ? (x > -1e9 ? x : -1e9) : 1e9;
    // The floor, through the truncation toward zero, which is exact at this size.
    const double truncated = static_cast<double>(static_cast<int64_t>(x));
    double f = truncated > x ? truncated - 1 : truncated;
    const double fraction = x - f;
    if (fraction > 0.999 && (fraction > 0.99999999999998 || 1 - fraction < 4e-15 * std::fabs(x)))
        f += 1;
    return static_cast<int32_t>(f);
}

// A point in front of the drawing plane: the body it belongs to is cut there, in the cell and in
// the body's box.
void MarkCutCell(const Look &look, size_t cell) {
    if (look.body == 0)
        return;
    std::vector<int32_t> &oo = look.sel == 0 ? svoo : dvoo;
    std::vector<double> &ov = look.sel == 0 ? svov : dvov;
    const uint32_t held = static_cast<uint32_t>(oo[cell]);
    if (held == 0)
        ov[cell] = kEmptyCutDepth;
    else if (Record{held}.Tag() == kTagSurface && Surface{held}.Body() == look.body)
        ov[cell] = kSameBodyCutDepth;
    oo[cell] = static_cast<int32_t>(look.body);
}

void WidenCutBox(const Look &look, int32_t column, int32_t row) {
    if (look.body == 0)
        return;
    for (int32_t i = 0; i < ban; ++i) {
        BodyBox &box = ba[i];
        if (box.body != static_cast<int32_t>(look.body))
            continue;
        box.leastT = std::min(box.leastT, column);
        box.leastU = std::min(box.leastU, row);
        box.greatestT = std::max(box.greatestT, column);
        box.greatestU = std::max(box.greatestU, row);
        return;
    }
    if (ban < kMostBodyBoxes)
        ba[ban++] = {static_cast<int32_t>(look.body), column, row, column, row};
}

// A transparent surface of the static or the dynamic layer lies at the cell at depth v or in
// front of it.
bool StaticGlassAt(size_t cell, double v) {
    return svtoInUse && svto[cell] != 0 && svtv[cell] >= v;
}
bool DynamicGlassAt(size_t cell, double v) {
    return dvtoInUse && dvto[cell] != 0 && dvtv[cell] >= v;
}

// No static object lies in front of depth v at the cell.
bool StaticClear(size_t cell, double v) {
    return (svoo[cell] == 0 || svov[cell] <= v) &&
           (!svtoInUse || svto[cell] == 0 || svtv[cell] <= v);
}

// Where a transparent surface already lies in a cell, the walk reaching the cell again a hair
// nearer, from the next row, finds itself there: blending once more would stripe the surface
// along its rows. Only a part of the surface lying farther in front than the walk moves in
// depth over four pixels is another layer of it, seen through the first.
bool SameLayer(const Look &look, int32_t held, double heldDepth, const WalkPoint &p) {
    return static_cast<uint32_t>(held) == look.self && p.v - heldDepth <= p.layerDepth;
}

// How far the surface moves in depth at a point while its picture moves four pixels; `flat`, if
// given, are the lengths of its derivatives on the screen plane.
double LayerDepth(const SurfacePointAt &p, const ScreenLengths *flat) {
    const ScreenLengths lengths =
        flat != nullptr ? *flat : ScreenLengths{AcrossScreen(p.dRac), AcrossScreen(p.dRbd)};
    return 4 * mmpsd *
           (DepthPerScreenLength(p.dRac, lengths.rac) + DepthPerScreenLength(p.dRbd, lengths.rbd));
}

// A selected line or a marker's inside shows through the surface, blended with it once per
// layer of the surface as glass is: the walk comes back to many of its pixels from the next
// row, and blending at every visit would dot the line.
void BlendOverMarked(const Look &look, PlotState &state, Bitmap &target, int32_t x, int32_t y,
                     const WalkPoint &p) {
    const auto [blended, first] = state.blendedOver.try_emplace(p.cell, p.v);
    if (!first) {
        if (SameLayer(look, static_cast<int32_t>(look.self), blended->second, p))
            return;
        blended->second = p.v;
    }
    target.SetPixel(x, y, BlendOneToTwo(p.colour, target.GetPixel(x, y)));
}

void PlotDynamic(const Look &look, PlotState &state, Bitmap &target, int32_t x, int32_t y,
                 const WalkPoint &p) {
    const size_t cell = p.cell;
    const double v = p.v;
    const uint32_t colour = p.colour;
    const bool transparent = look.colourType == kColourTransparent;
    if (dvoo[cell] != 0 && dvov[cell] >= v) {
        if (look.body != 0 && static_cast<uint32_t>(dvoo[cell]) == look.body)
            dvov[cell] = kSameBodyCutDepth;
        return;
    }
    // A priority belongs to what the cell holds; the quick redraw of the whole view empties
    // the cells and leaves the priorities of the frame before.
    const uint8_t priority = dvoo[cell] != 0 ? dvp[cell] : 0;
    if (priority == kPriorityMarkerRim)
        return;
    if (priority == kPriorityMarked) {
        BlendOverMarked(look, state, target, x, y, p);
        return;
    }
    if (DynamicGlassAt(cell, v)) {
        if (transparent)
            return;
        dvoo[cell] = static_cast<int32_t>(look.self);
        dvov[cell] = v;
        if (StaticClear(cell, v))
            target.SetPixel(x, y, Average(colour, target.GetPixel(x, y)));
        return;
    }
    if (transparent && look.sel <= 0) {
        if (SameLayer(look, dvto[cell], dvtv[cell], p))
            return;
        dvto[cell] = static_cast<int32_t>(look.self);
        dvtv[cell] = v;
        // What lies behind is the picture of the dynamic layer: the static one it was copied
        // from, with the dynamic objects behind this point drawn over it.
        if (StaticClear(cell, v))
            target.SetPixel(x, y, Average(colour, target.GetPixel(x, y)));
        return;
    }
    dvoo[cell] = static_cast<int32_t>(look.self);
    dvov[cell] = v;
    if (svoo[cell] != 0 && svov[cell] >= v)
        return;
    target.SetPixel(x, y, StaticGlassAt(cell, v) ? Average(colour, hbm1.GetPixel(x, y)) : colour);
}

inline void PlotStatic(const Look &look, Bitmap &target, int32_t x, int32_t y, const WalkPoint &p) {
    const size_t cell = p.cell;
    const double v = p.v;
    if (svoo[cell] != 0 && svov[cell] >= v) {
        if (look.body != 0 && static_cast<uint32_t>(svoo[cell]) == look.body)
            svov[cell] = kSameBodyCutDepth;
        return;
    }
    if (look.colourType == kColourTransparent) {
        if (StaticGlassAt(cell, v) || SameLayer(look, svto[cell], svtv[cell], p))
            return;
        svto[cell] = static_cast<int32_t>(look.self);
        svtv[cell] = v;
        target.SetPixel(x, y, Average(p.colour, hbm1.GetPixel(x, y)));
        return;
    }
    svoo[cell] = static_cast<int32_t>(look.self);
    svov[cell] = v;
    const bool glass = svtoInUse && svto[cell] != 0 && svtv[cell] > v;
    target.SetPixel(x, y, glass ? Average(p.colour, hbm1.GetPixel(x, y)) : p.colour);
}

// Where a surface point lands: its pixel and its raster cell, kNoWalkCell when it lies outside the
// drawing area; in front of the drawing plane it only marks the cut of its body. Behind it, it
// is shaded. `flat`, if given, are the lengths of its derivatives on the screen plane.
inline WalkPoint Place(const Look &look, Shading &shading, const SurfacePointAt &p,
                       const ScreenLengths *flat) {
    const ScreenPoint s = ProjectToScreen(p.s);
    WalkPoint at;
    at.column = WholePixel(s.T);
    at.row = WholePixel(s.U);
    if (!(at.column >= minT && at.column <= maxT && at.row >= minU && at.row <= maxU))
        return at;
    const size_t cell = CellIndex(voxm + at.column, voym - at.row);
    if (cell == kNoCell)
        return at;
    at.cell = static_cast<uint32_t>(cell);
    at.v = p.s.z;
    if (at.v > 0)
        return at;
    const double b = LightFactor(shading, p);
    at.shadedLater = !shading.known;
    at.colour = at.shadedLater ? 0 : ColourAt(look, b);
    if (look.layered)
        at.layerDepth = LayerDepth(p, flat);
    return at;
}

// What plotting a point behind the drawing plane does: it reads and writes the cells of its own
// pixel and that pixel alone.
inline void PlotInCell(const Look &look, PlotState &state, Bitmap &target, const WalkPoint &p) {
    const int32_t x = voxd + p.column, y = voyd - p.row;
    if (look.dynamic)
        PlotDynamic(look, state, target, x, y, p);
    else
        PlotStatic(look, target, x, y, p);
}

inline void Plot(const Look &look, PlotState &state, Bitmap &target, const WalkPoint &p) {
    if (p.cell == kNoWalkCell)
        return;
    if (p.v > 0) {
        MarkCutCell(look, p.cell);
        WidenCutBox(look, p.column, p.row);
        return;
    }
    PlotInCell(look, state, target, p);
}

void PrefetchCell(uint32_t cell) {
    if (cell == kNoWalkCell)
        return;
    __builtin_prefetch(&dvoo[cell], 1);
    __builtin_prefetch(&dvov[cell], 1);
    __builtin_prefetch(&svoo[cell]);
    __builtin_prefetch(&dvto[cell]);
}

// The raster cells and the pixel that plotting a point will read and write.
void PrefetchPlot(const Look &look, Bitmap &target, const WalkPoint &p) {
    const size_t cell = p.cell;
    if (look.dynamic) {
        __builtin_prefetch(&dvoo[cell], 1);
        __builtin_prefetch(&dvov[cell], 1);
        __builtin_prefetch(&dvp[cell]);
    }
    __builtin_prefetch(&svoo[cell], 1);
    __builtin_prefetch(&svov[cell], 1);
    __builtin_prefetch(
        target.Data() + static_cast<size_t>(voyd - p.row) * target.Width() + (voxd + p.column), 1);
}

// The grid of quick dots, each side looked up once per grid line: each row's points go to
// `take`, placed and shaded in order.
template <typename Take>
void QuickGrid(SurfaceWalk &walk, const Look &look, uint8_t type, Take take) {
    constexpr int32_t kMostSteps = 20;
    const int32_t steps = type == kSurfaceConstantDeviated ? 10 : kMostSteps;
    SidePoint across[kMostSteps + 1][2];
    for (int32_t i = 0; i <= steps; ++i) {
        across[i][0] = walk.GridSide(0, i, steps);
        across[i][1] = walk.GridSide(2, i, steps);
    }
    Shading shading;
    for (int32_t j = 0; j <= steps; ++j) {
        const SurfaceWalk::Row row = walk.GridRow(j, steps);
        WalkPoint points[kMostSteps + 1];
        for (int32_t i = 0; i <= steps; ++i) {
            const SurfacePointAt p =
                walk.InRow(row, static_cast<double>(i) / steps, across[i][0], across[i][1]);
            points[i] = Place(look, shading, p, nullptr);
        }
        take(points, steps + 1);
    }
}

// The quick dots of a row lie pixels apart, each in cells of its own: the cells are asked for
// before the first dot is plotted, so that their fetches overlap.
void QuickWalk(SurfaceWalk &walk, const Look &look, Bitmap &target, uint8_t type) {
    PlotState state;
    QuickGrid(walk, look, type, [&](const WalkPoint *points, int32_t count) {
        surfacePointsEvaluated += static_cast<uint64_t>(count);
        for (int32_t i = 0; i < count; ++i)
            PrefetchCell(points[i].cell);
        for (int32_t i = 0; i < count; ++i)
            Plot(look, state, target, points[i]);
    });
}

// The nearest-point search of mode 3.
struct Nearest {
    Vec3 target;
    double least = 0;
    uint32_t racDot = 0, rbdDot = 0;
};

void Consider(Nearest &n, const SurfacePointAt &p) {
    const double d = Norm(n.target - p.s);
    if (!(d < n.least))
        return;
    n.least = d;
    const Dot rac{n.racDot}, rbd{n.rbdDot};
    rac.SetX(p.dRac.x);
    rac.SetY(p.dRac.y);
    rac.SetZ(p.dRac.z);
    rbd.SetX(p.dRbd.x);
    rbd.SetY(p.dRbd.y);
    rbd.SetZ(p.dRbd.z);
}

// A step along a row, in pixels by the derivative there. A step of exactly one pixel lands a
// hair beyond it wherever the screen speed grows along the row, and the gap control would then
// halve nearly every second step; a hundredth less lets it act only where a step really jumps.
constexpr double kRowStep = 0.99;

// The walk's step measure across rows at a point whose derivative along rbd has the screen
// components c and e, of the length given: that length, made larger where they run diagonally
// on the screen.
inline double AcrossRows(double c, double e, double length) {
    const double most = std::max(c, e);
    const double x = most > 0 ? std::min(c, e) / most : 0;
    const double pmqsfrbd = length * (x + 1.5);
    return pmqsfrbd >= 1.0 && std::isfinite(pmqsfrbd) ? pmqsfrbd : 2.0;
}

// Within a cell of the region whose rows shear along themselves, they are spaced by how far apart
// they lie across their own direction. Where the surface folds, its rows and its lines of constant
// rac run alike, and a spacing along dS/drbd would put hundreds of rows over a pixel. Rows
// kCellRowsApart pixels apart across, each shifted along the rows by at most the cell's reach in
// rac, and walked on past both ends of the cell by as much, leave every point of the cell between
// two of them within kCellRowsApart / 2 of both, at places the rows cover; with steps of
// kCellRowStep along the rows every point is then nearer a walked point than half a pixel, whatever
// the directions on the screen.
constexpr double kCellRowStep = 0.7;
constexpr double kCellRowsApart = 0.6;

// The screen-plane rates of a point's two derivatives, in millimetres of the drawing plane per
// unit of the parameter: as they are, or, `projected` in perspective, at the rate the picture
// moves behind the drawing plane, where it shrinks toward the centre.
struct Rates {
    double racT, racU, rbdT, rbdU;
};

inline Rates ScreenRates(const SurfacePointAt &p, bool projected) {
    const Rates flat{p.dRac.x, p.dRac.y, p.dRbd.x, p.dRbd.y};
    if (!projected)
        return flat;
    // T = t / (mmpsd d), d = 1 - k v: its rate is (t' d + t k v') / d², in pixels of mmpsd.
    const double k = 0.001 / mmpsd;
    const double d = 1 - k * p.s.z;
    if (!(d >= 1) || !std::isfinite(d))
        return flat;
    const auto rate = [&](double c, double at, double depth) {
        return (c * d + at * k * depth) / (d * d);
    };
    return {rate(p.dRac.x, p.s.x, p.dRac.z), rate(p.dRac.y, p.s.y, p.dRac.z),
            rate(p.dRbd.x, p.s.x, p.dRbd.z), rate(p.dRbd.y, p.s.y, p.dRbd.z)};
}

// The walk's measure `pmqsfrbd` at a point of a cell, never finer than the whole square's; `row`
// is the length of the rates along rac.
double AcrossRowsInCell(const Rates &r, double row, double pmqsfrbd, double reach) {
    if (!(row > 0) || !std::isfinite(row))
        return pmqsfrbd;
    const double along = (r.rbdT * r.racT + r.rbdU * r.racU) / row;
    const double acrossT = r.rbdT - along * r.racT / row;
    const double acrossU = r.rbdU - along * r.racU / row;
    const double across = std::sqrt(acrossT * acrossT + acrossU * acrossU);
    // Where the rows shrink to nothing on the screen, a shift along them of a fraction of a pixel
    // is a long way in rac; the whole square's spacing holds there as everywhere.
    const double measure =
        std::max(across / kCellRowsApart, mmpsd * std::abs(along) / (reach * row));
    return measure >= 1.0 && measure < pmqsfrbd ? measure : pmqsfrbd;
}

// Whether a view point is drawn, as Place finds it, for a surface that cuts no body: whether it
// lands on a pixel of the drawing area, on or behind the drawing plane.
bool Drawn(const Vec3 &s) {
    if (s.z > 0)
        return false;
    const ScreenPoint at = ProjectToScreen(s);
    const int32_t column = WholePixel(at.T), row = WholePixel(at.U);
    return column >= minT && column <= maxT && row >= minU && row <= maxU;
}

// Whether a step lands more than a pixel from the point before it on the screen: in perspective,
// as the points are projected.
inline bool Jumps(const Vec3 &from, const Vec3 &to, bool projected) {
    if (!projected)
        return std::abs(to.x - from.x) > mmpsd || std::abs(to.y - from.y) > mmpsd;
    const ScreenPoint a = ProjectToScreen(from), b = ProjectToScreen(to);
    return !(std::abs(b.T - a.T) <= 1 && std::abs(b.U - a.U) <= 1);
}

// Rows of constant rbd, each from rac = 0 to 1 in steps of about a pixel on the screen, the
// rows at most two thirds of a pixel apart; a step that lands more than a pixel from the point
// before it is halved, up to four times. Where the region leaves part of the square out, each
// of its cells is walked so, as a square of its own; in a cell whose rows run much along the
// lines across them, in the shorter steps and with the rows spaced across their direction.
// Each accepted point goes to `take`, in the walk's order, until it answers false, with the
// lengths of its derivatives on the screen plane where the walk steps by those (out of
// perspective); the points evaluated are counted in `evaluated`. This walks the cells from
// `begin` to `end` of a region, each as a square of its own, and ends where `evaluated` reaches
// `last`.
template <typename Take>
void WalkCells(SurfaceWalk &walk, const ParameterCell *begin, const ParameterCell *end,
               uint64_t &evaluated, uint64_t last, Take take) {
    double pmqsfrac = 2 * mmpsd;
    // Seen in perspective, the parts deep behind the drawing plane shrink on the screen, and the
    // steps, their gap control and the rows' spacing follow the picture: steps of a pixel of the
    // drawing plane would put thousands of points on a pixel of a surface a kilometre behind it.
    const bool projected = prsp == 1;
    for (const ParameterCell *at = begin; at != end; ++at) {
        const ParameterCell &cell = *at;
        // A loose cell's walk ends early while none of its points is drawn.
        bool loose = cell.loose;
        uint64_t stop = loose ? std::min(last, evaluated + cell.looseWalk) : last;
        const double reach = cell.reach;
        const bool across = reach > 0;
        const double step = across ? kCellRowStep : kRowStep;
        const double from = across ? std::max(0.0, cell.r0 - reach) : cell.r0;
        const double to = across ? std::min(1.0, cell.r1 + reach) : cell.r1;
        double rbd = cell.b0;
        while (true) {
            const SurfaceWalk::Row row = walk.RowAt(rbd);
            double pmqsfrbdmax = 0;
            double rac = from, racBefore = from;
            int retries = 0;
            Vec3 previous;
            while (true) {
                if (evaluated >= stop) {
                    if (evaluated >= last)
                        return;
                    break;
                }
                ++evaluated;
                const SurfacePointAt p = walk.InRow(row, rac);
                if (retries <= 3 && rac > from && rac < to && Jumps(previous, p.s, projected)) {
                    pmqsfrac *= 2;
                    rac = racBefore + step * mmpsd / pmqsfrac;
                    ++retries;
                    continue;
                }
                previous = p.s;
                retries = 0;
                const Rates rates = ScreenRates(p, projected);
                const ScreenLengths lengths{
                    std::sqrt(rates.racT * rates.racT + rates.racU * rates.racU),
                    std::sqrt(rates.rbdT * rates.rbdT + rates.rbdU * rates.rbdU)};
                if (!take(p, projected ? nullptr : &lengths))
                    return;
                if (loose && Drawn(p.s)) {
                    loose = false;
                    stop = last;
                }

                pmqsfrac = lengths.rac;
                if (!(pmqsfrac >= mmpsd) || !std::isfinite(pmqsfrac))
                    pmqsfrac = 2 * mmpsd;
                double pmqsfrbd =
                    AcrossRows(std::abs(rates.rbdT), std::abs(rates.rbdU), lengths.rbd);
                if (across)
                    pmqsfrbd = AcrossRowsInCell(rates, lengths.rac, pmqsfrbd, reach);
                pmqsfrbdmax = std::max(pmqsfrbdmax, pmqsfrbd);

                if (!(rac < to))
                    break;
                racBefore = rac;
                rac = std::min(to, rac + step * mmpsd / pmqsfrac);
            }
            if (!(rbd < cell.b1) || evaluated >= stop)
                break;
            rbd = std::min(cell.b1, rbd + mmpsd / pmqsfrbdmax);
        }
    }
}

template <typename Take>
void FullWalk(SurfaceWalk &walk, const WalkPurpose &purpose, uint64_t &evaluated, Take take) {
    const WalkRegion region(walk, purpose);
    const std::vector<ParameterCell> &cells = region.Cells();
    WalkCells(walk, cells.data(), cells.data() + cells.size(), evaluated, evaluated + WalkBudget(),
              take);
}

bool InView(const Surface &sf) {
    const uint32_t body = sf.Body();
    return (body != 0 ? Body{body}.InView() : sf.InView()) != 0;
}

// ---- full-quality frames on the pool ---------------------------------------------------------
//
// A composition hands its full-quality surfaces over before it draws anything. Each is prepared
// on the window's thread (its walk reads the arena and the shared sample series, its region
// says which cells of the parameter square it walks), and its cells are cut into pieces, each
// walked by a worker of the pool on a copy of the walk into chunks of placed and shaded points.
// The window's thread plots every surface's pieces in turn when the composition comes to it, so
// the rasters and the layers are written by that thread only and in the order one thread would
// write them. A worker writes only its own piece (its walk, its chunks, under the frame's lock).
//
// One thread walks the cells one after the other, and two things pass from a cell to the next:
// the budget of points, and the light factor a point without a normal takes. A piece walks its
// cells with the whole budget and numbers its evaluations, and the plotting drops what lies
// beyond the budget counted over the pieces before; a piece's points shaded before it meets a
// normal of its own take their colour when they are plotted, from the pieces before.

int32_t surfaceThreads =
    static_cast<int32_t>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
std::unique_ptr<WorkerPool> pool;

// Points per chunk, the chunks one piece may keep waiting, and the points all pieces but the one
// being plotted may keep waiting: a worker that runs that far ahead waits.
constexpr size_t kChunkPoints = 8192;
constexpr size_t kMostChunksPerPiece = 64;
constexpr size_t kMostWaitingPoints = size_t{1} << 21;
// How many surfaces ahead of the one being plotted are prepared and handed to the workers, and
// how many pieces per worker a surface of many cells is cut into.
constexpr size_t kJobsAheadPerThread = 4;
constexpr size_t kPiecesPerThread = 16;
// What a cell costs beyond its points, in points: its first and last rows and its box.
constexpr double kCellCostFloor = 16;

struct SurfacePiece {
    // Its place in the order of all pieces of the frame.
    size_t sequence = 0;
    std::vector<ParameterCell> cells;
    // The evaluations its plotting can use, once the pieces before it are plotted: past them its
    // walk ends.
    std::atomic<uint64_t> usable{UINT64_MAX};
    // The worker's alone from its hand-over until it is finished.
    std::optional<SurfaceWalk> walk;
    Shading shading;
    // Under the frame's lock.
    std::deque<std::vector<WalkPoint>> chunks;
    uint64_t evaluated = 0;
    bool finished = false;
};

struct SurfaceJob {
    uint32_t surface = 0;
    // Quick dots (one piece, no budget) or the full walk.
    bool quick = false;
    uint8_t type = kSurfaceRegular;
    Look look;
    // The window's thread's alone: the margin lines, those of them the preparation measured,
    // and whether the surface was drawn.
    std::vector<uint32_t> margins, measured;
    bool drawn = false;
    std::vector<std::unique_ptr<SurfacePiece>> pieces;
    // Under the frame's lock.
    bool dropped = false;
};

// The dots of a quick surface, placed and ordered by their cells, as they wait to be plotted.
struct WaitingDots {
    const Look *look = nullptr;
    std::vector<WalkPoint> dots;
};

struct QuickQueue;

struct SurfaceFrame {
    std::vector<uint32_t> surfaces;
    Bitmap *target = nullptr;
    uint8_t mode = kSurfaceFull;
    std::vector<std::unique_ptr<SurfaceJob>> jobs;
    // The window's thread's alone: the first job not drawn yet, and the pieces handed over.
    size_t next = 0;
    size_t pieces = 0;
    // Under the lock.
    std::mutex mutex;
    std::condition_variable changed;
    size_t plotting = 0;
    size_t waitingPoints = 0;
    bool cancelled = false;
    // Chunks plotted, kept for the workers to fill again: a chunk freshly allocated and freed
    // for every few thousand points costs the system more than the points.
    std::vector<std::vector<WalkPoint>> spare;
    // The window's thread's alone: the dots of quick surfaces drawn and not plotted yet, in the
    // order they were drawn, and how many they are.
    std::vector<WaitingDots> waiting;
    size_t waitingDots = 0;
    // The pieces of a quick frame.
    std::shared_ptr<QuickQueue> quick;
};

std::unique_ptr<SurfaceFrame> frame;
// The spare chunks between frames (the window's thread's alone).
std::vector<std::vector<WalkPoint>> spareChunks;

WorkerPool &Pool() {
    if (pool == nullptr || pool->Threads() != surfaceThreads)
        pool = std::make_unique<WorkerPool>(surfaceThreads);
    return *pool;
}

// On a worker.
void Evaluate(SurfaceFrame &f, const SurfaceJob &job, SurfacePiece &piece) {
    bool stop = false;
    std::vector<WalkPoint> chunk;
    {
        const std::lock_guard lock(f.mutex);
        stop = f.cancelled || job.dropped;
        if (!f.spare.empty()) {
            chunk = std::move(f.spare.back());
            f.spare.pop_back();
        }
    }
    uint64_t evaluated = 0;
    if (!stop) {
        const auto hand = [&] {
            std::unique_lock lock(f.mutex);
            f.changed.wait(lock, [&] {
                return f.cancelled || job.dropped ||
                       ((piece.sequence == f.plotting || f.waitingPoints < kMostWaitingPoints) &&
                        piece.chunks.size() < kMostChunksPerPiece);
            });
            stop = f.cancelled || job.dropped;
            if (stop)
                return;
            f.waitingPoints += chunk.size();
            piece.chunks.push_back(std::move(chunk));
            chunk = {};
            if (!f.spare.empty()) {
                chunk = std::move(f.spare.back());
                f.spare.pop_back();
            }
            lock.unlock();
            f.changed.notify_all();
        };
        chunk.clear();
        chunk.reserve(kChunkPoints);
        const auto keep = [&](const WalkPoint &w) {
            if (w.cell == kNoWalkCell)
                return;
            chunk.push_back(w);
            if (chunk.size() == kChunkPoints)
                hand();
        };
        if (job.quick) {
            // A point changes only the cells of its own pixel, after the points before it there:
            // the dots of a surface (one chunk) plotted by their cells, in their order within
            // each, draw the same, and read and write the rasters in the order they lie in memory.
            // The order is sorted as keys of a dot's cell and its place in the grid, and the dots
            // are then copied in it.
            thread_local std::vector<WalkPoint> placed;
            thread_local std::vector<uint64_t> order;
            placed.clear();
            order.clear();
            QuickGrid(*piece.walk, job.look, job.type, [&](const WalkPoint *points, int32_t count) {
                evaluated += static_cast<uint64_t>(count);
                for (int32_t i = 0; i < count; ++i) {
                    if (points[i].cell == kNoWalkCell)
                        continue;
                    order.push_back(uint64_t{points[i].cell} << 32 | placed.size());
                    placed.push_back(points[i]);
                }
            });
            std::sort(order.begin(), order.end());
            for (const uint64_t key : order)
                chunk.push_back(placed[static_cast<uint32_t>(key)]);
        } else {
            const ParameterCell *const cells = piece.cells.data();
            WalkCells(*piece.walk, cells, cells + piece.cells.size(), evaluated, WalkBudget(),
                      [&](const SurfacePointAt &p, const ScreenLengths *flat) {
                          if (evaluated > piece.usable.load(std::memory_order_relaxed))
                              return false;
                          WalkPoint w = Place(job.look, piece.shading, p, flat);
                          w.evaluation = static_cast<uint32_t>(evaluated);
                          keep(w);
                          return !stop;
                      });
        }
        if (!stop && !chunk.empty())
            hand();
    }
    piece.walk.reset();
    // Notified under the lock: once the window's thread sees the last piece finished it may end
    // the frame, and the frame's lock and condition with it.
    const std::lock_guard lock(f.mutex);
    piece.evaluated = evaluated;
    piece.finished = true;
    f.changed.notify_all();
}

// The pieces of a quick frame's jobs in their order (a quick job is one piece, its sequence its
// place here), taken one at a time by the workers, and by the window's thread when it comes to
// one that no worker has taken yet.
struct QuickQueue {
    SurfaceFrame *frame = nullptr;
    std::vector<std::pair<const SurfaceJob *, SurfacePiece *>> pieces;
    std::atomic<size_t> next{0};
};

// On a worker: evaluates the pieces of the queue as long as some are left. A piece taken keeps
// the frame until it is finished; the queue itself is shared.
void EvaluateQueued(const std::shared_ptr<QuickQueue> &queue) {
    for (size_t i = queue->next.fetch_add(1); i < queue->pieces.size();
         i = queue->next.fetch_add(1))
        Evaluate(*queue->frame, *queue->pieces[i].first, *queue->pieces[i].second);
}

void HandOver(SurfaceFrame &f, SurfaceJob &job) {
    for (const std::unique_ptr<SurfacePiece> &piece : job.pieces) {
        SurfacePiece &p = *piece;
        Pool().Run([&f, &job, &p] { Evaluate(f, job, p); });
    }
}

// Prepares the next surface of the frame, and unless `later`, hands its pieces to the pool.
void HandOverNext(SurfaceFrame &f, bool later = false) {
    const size_t index = f.jobs.size();
    if (index >= f.surfaces.size())
        return;
    auto job = std::make_unique<SurfaceJob>();
    job->surface = f.surfaces[index];
    job->quick = f.mode == kSurfaceQuick;
    job->look = LookOf(job->surface, f.mode, f.target);
    const Surface sf{job->surface};
    job->type = sf.Type();
    for (int32_t i = 0; i < sf.Count(); ++i) {
        const uint32_t margin = sf.Margin(i);
        if (Record{margin}.Tag() != kTagLinecurve)
            continue;
        job->margins.push_back(margin);
        if (Linecurve{margin}.ArcLength() == 0)
            job->measured.push_back(margin);
    }
    if (job->quick) {
        auto piece = std::make_unique<SurfacePiece>();
        piece->sequence = f.pieces++;
        piece->walk.emplace(job->surface, SurfaceWalk::Sampling::kKeptInWorld);
        job->pieces.push_back(std::move(piece));
    } else {
        const SurfaceWalk walk(job->surface);
        WalkPurpose purpose;
        purpose.cutsBody = job->look.body != 0;
        const WalkRegion region(walk, purpose);
        const std::vector<ParameterCell> &cells = region.Cells();
        // Pieces of about the same cost, as the cells' corners show it (a cell taking at most a
        // piece's share of the walk's budget): a few cells over a fold may take more points than
        // all the others.
        const auto count = static_cast<double>(
            std::min(cells.size(), kPiecesPerThread * static_cast<size_t>(surfaceThreads)));
        const double most = static_cast<double>(WalkBudget()) / count;
        const auto cost = [&](const ParameterCell &cell) {
            return kCellCostFloor + (cell.cost < most ? cell.cost : most);
        };
        double total = 0;
        for (const ParameterCell &cell : cells)
            total += cost(cell);
        double sum = 0;
        auto from = cells.begin();
        for (auto at = cells.begin(); at != cells.end(); ++at) {
            sum += cost(*at);
            const auto done = static_cast<double>(job->pieces.size() + 1);
            if (at + 1 != cells.end() && sum < total * done / count)
                continue;
            auto piece = std::make_unique<SurfacePiece>();
            piece->sequence = f.pieces++;
            piece->cells.assign(from, at + 1);
            piece->walk.emplace(walk);
            piece->shading.known = job->pieces.empty();
            job->pieces.push_back(std::move(piece));
            from = at + 1;
        }
    }
    SurfaceJob &handed = *job;
    f.jobs.push_back(std::move(job));
    if (!later)
        HandOver(f, handed);
}

// The job of `surface` drawn into `target`, if the frame has one; jobs passed over on the way are
// dropped.
SurfaceJob *JobOf(uint32_t surface, uint8_t mode, const Bitmap *target) {
    if (frame == nullptr || target != frame->target || mode != frame->mode)
        return nullptr;
    SurfaceFrame &f = *frame;
    size_t at = f.next;
    while (at < f.surfaces.size() && f.surfaces[at] != surface)
        ++at;
    if (at == f.surfaces.size())
        return nullptr;
    // Surfaces passed over before they were prepared are left as they are.
    while (f.jobs.size() < at) {
        auto passed = std::make_unique<SurfaceJob>();
        passed->dropped = true;
        f.jobs.push_back(std::move(passed));
    }
    if (f.jobs.size() == at)
        HandOverNext(f);
    {
        const std::lock_guard lock(f.mutex);
        for (size_t i = f.next; i < at; ++i)
            f.jobs[i]->dropped = true;
    }
    f.changed.notify_all();
    f.next = at + 1;
    f.jobs[at]->drawn = true;
    return f.jobs[at].get();
}

// Waits under the frame's lock for the piece's next chunk and takes it; false once the piece is
// finished and every chunk of it is taken.
bool TakeChunk(SurfaceFrame &f, std::unique_lock<std::mutex> &lock, SurfacePiece &piece,
               std::vector<WalkPoint> &chunk) {
    f.changed.wait(lock, [&] { return !piece.chunks.empty() || piece.finished; });
    if (piece.chunks.empty())
        return false;
    chunk = std::move(piece.chunks.front());
    piece.chunks.pop_front();
    f.waitingPoints -= chunk.size();
    return true;
}

void PlotJob(SurfaceFrame &f, SurfaceJob &job, Bitmap &target) {
    PlotState state;
    const uint64_t budget = job.quick ? UINT64_MAX : WalkBudget();
    uint64_t before = 0;
    double lastB = 0;
    std::vector<WalkPoint> chunk;
    for (const std::unique_ptr<SurfacePiece> &piece : job.pieces) {
        if (before >= budget)
            break;
        piece->usable.store(budget - before, std::memory_order_relaxed);
        {
            const std::lock_guard lock(f.mutex);
            f.plotting = piece->sequence;
        }
        f.changed.notify_all();
        while (true) {
            {
                std::unique_lock lock(f.mutex);
                if (chunk.capacity() > 0) {
                    chunk.clear();
                    f.spare.push_back(std::move(chunk));
                    chunk = {};
                }
                if (!TakeChunk(f, lock, *piece, chunk))
                    break;
            }
            f.changed.notify_all();
            // The points of a chunk lie in cells far apart in the rasters, which run down the
            // columns: the cells some points on are fetched while this one is plotted.
            constexpr size_t kAhead = 32;
            for (size_t i = 0; i < chunk.size(); ++i) {
                if (i + 4 * kAhead < chunk.size())
                    __builtin_prefetch(&chunk[i + 4 * kAhead]);
                if (i + kAhead < chunk.size())
                    PrefetchPlot(job.look, target, chunk[i + kAhead]);
                WalkPoint &w = chunk[i];
                if (before + w.evaluation > budget)
                    break;
                if (w.shadedLater)
                    w.colour = ColourAt(job.look, lastB);
                Plot(job.look, state, target, w);
            }
        }
        before += piece->evaluated;
        if (piece->shading.known)
            lastB = piece->shading.lastB;
    }
    surfacePointsEvaluated += std::min(before, budget);
    {
        // What lies beyond the budget is not walked further.
        const std::lock_guard lock(f.mutex);
        job.dropped = true;
    }
    f.changed.notify_all();
    // The workers keep some surfaces ahead of this one.
    const size_t ahead = kJobsAheadPerThread * static_cast<size_t>(surfaceThreads);
    while (f.jobs.size() < f.next + ahead && f.jobs.size() < f.surfaces.size())
        HandOverNext(f);
}

// Waits for the dots of a quick job and keeps them waiting, to be plotted with those of the jobs
// drawn before and after it by PlotWaitingDots.
void KeepQuickDots(SurfaceFrame &f, SurfaceJob &job) {
    uint64_t evaluated = 0;
    for (const std::unique_ptr<SurfacePiece> &piece : job.pieces) {
        {
            const std::lock_guard lock(f.mutex);
            f.plotting = piece->sequence;
        }
        f.changed.notify_all();
        size_t untaken = piece->sequence;
        if (f.quick != nullptr && f.quick->next.compare_exchange_strong(untaken, untaken + 1))
            Evaluate(f, job, *piece);
        while (true) {
            std::vector<WalkPoint> chunk;
            {
                std::unique_lock lock(f.mutex);
                if (!TakeChunk(f, lock, *piece, chunk))
                    break;
            }
            f.changed.notify_all();
            // The pieces before leave no light factor: a quick job is one piece.
            for (WalkPoint &w : chunk)
                if (w.shadedLater)
                    w.colour = ColourAt(job.look, 0);
            f.waitingDots += chunk.size();
            f.waiting.push_back({&job.look, std::move(chunk)});
        }
        evaluated += piece->evaluated;
    }
    surfacePointsEvaluated += evaluated;
    {
        const std::lock_guard lock(f.mutex);
        job.dropped = true;
    }
    f.changed.notify_all();
}

// A plotting of waiting dots shared by the threads that take part in it; a worker that comes to
// it after its last stretch is taken finds nothing more to do, and reads nothing else.
struct DotPlotting {
    const std::vector<WaitingDots> *waiting = nullptr;
    Bitmap *target = nullptr;
    size_t stretches = 0;
    size_t cellsPerStretch = 0;
    std::atomic<size_t> next{0};
    std::mutex mutex;
    std::condition_variable finished;
    size_t done = 0;
};

// The cells and the pixel a dot behind the drawing plane reads and writes wherever its cells are
// empty, as most are in a quick frame: what it reads besides once a cell holds something is
// fetched when it is read.
void PrefetchDot(const Look &look, Bitmap &target, const WalkPoint &p) {
    const size_t cell = p.cell;
    if (look.dynamic) {
        __builtin_prefetch(&dvoo[cell], 1);
        __builtin_prefetch(&dvov[cell], 1);
        __builtin_prefetch(&svoo[cell]);
    } else {
        __builtin_prefetch(&svoo[cell], 1);
        __builtin_prefetch(&svov[cell], 1);
    }
    __builtin_prefetch(
        target.Data() + static_cast<size_t>(voyd - p.row) * target.Width() + (voxd + p.column), 1);
}

// Takes stretches of the rasters until none is left, and plots in each the dots that lie there,
// surface after surface.
void PlotStretches(DotPlotting &p) {
    while (true) {
        const size_t stretch = p.next.fetch_add(1);
        if (stretch >= p.stretches)
            return;
        const auto from = static_cast<uint32_t>(stretch * p.cellsPerStretch);
        const auto to = static_cast<uint32_t>((stretch + 1) * p.cellsPerStretch);
        for (const WaitingDots &w : *p.waiting) {
            const auto before = [](const WalkPoint &a, uint32_t cell) { return a.cell < cell; };
            const auto begin = std::lower_bound(w.dots.begin(), w.dots.end(), from, before);
            const auto end = std::lower_bound(begin, w.dots.end(), to, before);
            PlotState state;
            constexpr ptrdiff_t kAhead = 32;
            for (auto at = begin; at != end; ++at) {
                if (end - at > kAhead)
                    PrefetchDot(*w.look, *p.target, at[kAhead]);
                if (at->v > 0)
                    MarkCutCell(*w.look, at->cell);
                else
                    PlotInCell(*w.look, state, *p.target, *at);
            }
        }
        {
            const std::lock_guard lock(p.mutex);
            ++p.done;
        }
        p.finished.notify_all();
    }
}

// Fewer waiting dots than this are plotted by the window's thread alone, and so many are plotted
// before more are kept.
constexpr size_t kLeastDotsShared = 1024;
constexpr size_t kMostWaitingDots = size_t{1} << 18;

// Plots the waiting dots of a frame. A dot reads and writes only the cells of its own pixel and
// that pixel, so the workers and the window's thread each plot the dots of stretches of the
// rasters of their own, the dots of each cell in the order they were drawn: the picture and the
// rasters come out as one thread plotting surface after surface leaves them. The boxes of the
// bodies' cuts, which the cells do not tell, are widened by the window's thread, dot after dot
// in that order.
void PlotWaitingDots(SurfaceFrame &f) {
    if (f.waiting.empty())
        return;
    for (const WaitingDots &w : f.waiting)
        if (w.look->body != 0)
            for (const WalkPoint &dot : w.dots)
                if (dot.v > 0)
                    WidenCutBox(*w.look, dot.column, dot.row);
    const auto p = std::make_shared<DotPlotting>();
    p->waiting = &f.waiting;
    p->target = f.target;
    const size_t cells = static_cast<size_t>(rasterColumns) * static_cast<size_t>(rasterRows);
    const size_t helpers = f.waitingDots < kLeastDotsShared ? 0 : Pool().Threads();
    p->stretches = 4 * (helpers + 1);
    p->cellsPerStretch = (cells + p->stretches - 1) / p->stretches;
    for (size_t i = 0; i < helpers; ++i)
        Pool().Run([p] { PlotStretches(*p); });
    PlotStretches(*p);
    {
        std::unique_lock lock(p->mutex);
        p->finished.wait(lock, [&] { return p->done == p->stretches; });
    }
    {
        const std::lock_guard lock(f.mutex);
        for (WaitingDots &w : f.waiting) {
            w.dots.clear();
            f.spare.push_back(std::move(w.dots));
        }
    }
    f.waiting.clear();
    f.waitingDots = 0;
}

} // namespace

void PlotWaitingSurfaces() {
    if (frame != nullptr)
        PlotWaitingDots(*frame);
}

void SetSurfaceThreads(int32_t threads) { surfaceThreads = std::max(threads, 1); }

int32_t SurfaceThreads() { return surfaceThreads; }

void BeginSurfaceFrame(std::vector<uint32_t> surfaces, Bitmap &target, uint8_t mode) {
    EndSurfaceFrame();
    if (surfaceThreads <= 1)
        return;
    std::erase_if(surfaces, [](uint32_t s) { return !InView(Surface{s}); });
    if (surfaces.empty())
        return;
    frame = std::make_unique<SurfaceFrame>();
    frame->spare = std::move(spareChunks);
    frame->surfaces = std::move(surfaces);
    frame->target = &target;
    frame->mode = mode;
    // Quick dots take their side samples in world coordinates, and to sample a side anew the
    // view is turned to the world for a moment: all are prepared before any worker reads the
    // view.
    if (mode == kSurfaceQuick) {
        while (frame->jobs.size() < frame->surfaces.size())
            HandOverNext(*frame, true);
        auto queue = std::make_shared<QuickQueue>();
        queue->frame = frame.get();
        for (const std::unique_ptr<SurfaceJob> &job : frame->jobs)
            queue->pieces.emplace_back(job.get(), job->pieces.front().get());
        const size_t workers = std::min(queue->pieces.size(), static_cast<size_t>(surfaceThreads));
        for (size_t i = 0; i < workers; ++i)
            Pool().Run([queue] { EvaluateQueued(queue); });
        frame->quick = std::move(queue);
        return;
    }
    const size_t ahead = kJobsAheadPerThread * static_cast<size_t>(surfaceThreads);
    while (frame->jobs.size() < ahead && frame->jobs.size() < frame->surfaces.size())
        HandOverNext(*frame);
}

void EndSurfaceFrame() {
    if (frame == nullptr)
        return;
    SurfaceFrame &f = *frame;
    PlotWaitingDots(f);
    {
        std::unique_lock lock(f.mutex);
        f.cancelled = true;
        f.changed.notify_all();
        f.changed.wait(lock, [&] {
            return std::all_of(f.jobs.begin(), f.jobs.end(), [](const auto &job) {
                return std::all_of(job->pieces.begin(), job->pieces.end(),
                                   [](const auto &piece) { return piece->finished; });
            });
        });
    }
    spareChunks = std::move(f.spare);
    // A surface prepared but not drawn leaves the lines only it measured as they were.
    std::vector<uint32_t> kept;
    for (const std::unique_ptr<SurfaceJob> &job : f.jobs)
        if (job->drawn)
            kept.insert(kept.end(), job->margins.begin(), job->margins.end());
    std::sort(kept.begin(), kept.end());
    for (const std::unique_ptr<SurfaceJob> &job : f.jobs)
        if (!job->drawn)
            for (const uint32_t line : job->measured)
                if (!std::binary_search(kept.begin(), kept.end(), line))
                    Linecurve{line}.SetArcLength(0);
    frame.reset();
}

void DrawS(uint32_t surface, uint8_t mode, Bitmap *bitmap) {
    const Surface sf{surface};
    if (!InView(sf))
        return;
    if (mode == kSurfaceNearest) {
        Nearest nearest;
        const uint32_t target = pcsdt[kTargetSlot];
        nearest.racDot = pcsdt[kRacResultSlot];
        nearest.rbdDot = pcsdt[kRbdResultSlot];
        if (target == 0 || nearest.racDot == 0 || nearest.rbdDot == 0)
            return;
        nearest.target = {Dot{target}.X(), Dot{target}.Y(), Dot{target}.Z()};
        nearest.least = 100 * mmpsd;
        SurfaceWalk walk(surface);
        WalkPurpose purpose;
        purpose.nearest = true;
        purpose.target = nearest.target;
        purpose.reach = nearest.least;
        FullWalk(walk, purpose, surfacePointsEvaluated,
                 [&](const SurfacePointAt &p, const ScreenLengths *) {
                     Consider(nearest, p);
                     return true;
                 });
        return;
    }
    if ((mode != kSurfaceFull && mode != kSurfaceQuick) || bitmap == nullptr)
        return;
    const Look look = LookOf(surface, mode, bitmap);
    SurfaceJob *const job = JobOf(surface, mode, bitmap);
    // Waiting dots are plotted under the transparent rasters' flags as they were when they were
    // drawn, and before anything else is plotted after them.
    if (look.colourType == kColourTransparent) {
        if (!svtoInUse || !dvtoInUse)
            PlotWaitingSurfaces();
        svtoInUse = dvtoInUse = true;
    }
    if (job != nullptr && job->quick) {
        KeepQuickDots(*frame, *job);
        if (frame->waitingDots >= kMostWaitingDots)
            PlotWaitingDots(*frame);
        return;
    }
    PlotWaitingSurfaces();
    if (job != nullptr) {
        PlotJob(*frame, *job, *bitmap);
        return;
    }
    if (mode == kSurfaceQuick) {
        SurfaceWalk walk(surface, SurfaceWalk::Sampling::kKeptInWorld);
        QuickWalk(walk, look, *bitmap, sf.Type());
        return;
    }
    SurfaceWalk walk(surface);
    WalkPurpose purpose;
    purpose.cutsBody = look.body != 0;
    Shading shading;
    PlotState state;
    FullWalk(walk, purpose, surfacePointsEvaluated,
             [&](const SurfacePointAt &p, const ScreenLengths *flat) {
                 Plot(look, state, *bitmap, Place(look, shading, p, flat));
                 return true;
             });
}

} // namespace orvex
