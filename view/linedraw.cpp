#include "view/linedraw.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "curves/linecurve.h"
#include "curves/sampling.h"
#include "curves/surface_curve.h"
#include "state/elements.h"
#include "state/frame.h"
#include "state/modes.h"
#include "state/raster.h"
#include "store/arena.h"
#include "store/records.h"
#include "store/selection.h"
#include "view/layers.h"
#include "view/marker.h"

namespace orvex {

uint64_t linePointsEvaluated = 0;

namespace {

constexpr uint32_t kGuideColour = 0x999999;
constexpr uint32_t kSideCurveColour = 0xAAAAAA;
// A surface curve shows grey where it runs behind an opaque static object.
constexpr uint32_t kSurfaceCurveCovered = 0x888888;
// Halving a step this often brings any continuous curve within a pixel.
constexpr int kMostHalvings = 40;

// What a pixel of a line puts into the rasters and the bitmap.
struct LinePen {
    int32_t identity = 0;
    bool recordIdentity = true; // the rubber-band line records nothing: no click can catch it
    uint8_t priority = kPriorityLine;
    uint32_t colour = 0;
    uint32_t covered = 0; // the colour of a marked pixel behind an opaque static object
    bool dynamic = false; // the dynamic rasters, else the static ones
};

inline void PlotPixel(const LinePen &pen, Bitmap &target, int32_t x, int32_t y, double v) {
    if (v > 0)
        return;
    const size_t cell = CellOfWindowPixel(x, y);
    if (cell == kNoCell)
        return;
    uint32_t colour = pen.colour;
    if (!pen.dynamic) {
        if (svoo[cell] != 0 && svov[cell] > v)
            return;
        svoo[cell] = pen.identity;
        svov[cell] = v;
        if (svtoInUse && svto[cell] != 0 && svtv[cell] > v)
            colour = Average(colour, hbm1.GetPixel(x, y));
        target.SetPixel(x, y, colour);
        return;
    }
    // Whatever lies in the dynamic cell keeps it against a pixel of no higher priority.
    if (dvoo[cell] != 0 && pen.priority <= dvp[cell])
        return;
    // Behind an opaque static object an unselected line is hidden and a marked one shows in
    // its covered colour, so that selected lines stay visible through other objects.
    if (svoo[cell] != 0 && svov[cell] > v) {
        if (pen.priority == kPriorityLine)
            return;
        colour = pen.covered;
    }
    if (pen.recordIdentity) {
        dvoo[cell] = pen.identity;
        dvov[cell] = v;
        dvp[cell] = pen.priority;
    }
    // Behind a transparent surface the line shows through it: the average with the picture
    // already there, read from the layer the surface belongs to.
    if (dvtoInUse && dvto[cell] != 0 && dvtv[cell] > v)
        colour = Average(colour, hbm2.GetPixel(x, y));
    else if (svtoInUse && svto[cell] != 0 && svtv[cell] > v)
        colour = Average(colour, hbm1.GetPixel(x, y));
    target.SetPixel(x, y, colour);
}

// A pixel of a curve at (T, U) whole.
inline void PlotAt(const LinePen &pen, Bitmap &target, PixelPoint TU, double v) {
    PlotPixel(pen, target, voxd + TU.x, voyd - TU.y, v);
}

// Pixel places far beyond any drawing area are held here, so that they stay whole numbers.
constexpr double kFarPixel = 1e9;

// The floor of a pixel coordinate. The walk takes several per step, and std::floor is a
// library call on the baseline instruction set.
inline double FloorOf(double x) {
    x = std::clamp(x, -kFarPixel, kFarPixel);
    const double whole = static_cast<double>(static_cast<int64_t>(x));
    return whole - static_cast<double>(whole > x);
}
inline double CeilOf(double x) {
    const double f = FloorOf(x);
    return f + static_cast<double>(f < x);
}

// Curves are walked in pixel units of the view, (T, U) with U upward, and take the floor of
// both: the window pixel of (T, U) is (voxd + floor T, voyd - floor U).
PixelPoint FloorOf(ScreenPoint p) {
    return {static_cast<int32_t>(FloorOf(p.T)), static_cast<int32_t>(FloorOf(p.U))};
}

// A point of a guide: straight into the bitmap, with no raster entry, so that clicks and hidden
// lines ignore it. Pixel offsets are truncated toward the view centre.
void PlotGuidePoint(Bitmap &target, ScreenPoint s, uint32_t colour) {
    if (!(std::fabs(s.T) < kFarPixel && std::fabs(s.U) < kFarPixel))
        return;
    const int32_t x = voxd + static_cast<int32_t>(s.T);
    const int32_t y = voyd - static_cast<int32_t>(s.U);
    if (InsideDrawingArea(x, y))
        target.SetPixel(x, y, colour);
}

// A straight guide between two world points, as points a millimetre of screen-plane length
// apart. Only its part on or behind the drawing plane is drawn.
void DrawGuideSegment(Bitmap &target, Vec3 from, Vec3 to) {
    Vec3 p = WorldToView(from), q = WorldToView(to);
    if (p.z > 0 && q.z > 0)
        return;
    if (p.z > 0)
        p = p + (q - p) * (p.z / (p.z - q.z));
    else if (q.z > 0)
        q = q + (p - q) * (q.z / (q.z - p.z));
    const ScreenPoint s = ProjectToScreen(p);
    const ScreenPoint e = ProjectToScreen(q);
    const double length = std::hypot(e.T - s.T, e.U - s.U) * mmpsd;
    // Only the stretch over the drawing area is stepped (a pixel of margin on each side), with
    // the points where they fall on the whole segment.
    double lo = 0, hi = 1;
    const double start[2] = {s.T, s.U}, along[2] = {e.T - s.T, e.U - s.U};
    const double least[2] = {minT - 1.0, minU - 1.0}, most[2] = {maxT + 1.0, maxU + 1.0};
    for (int axis = 0; axis < 2; ++axis) {
        if (along[axis] == 0) {
            if (start[axis] < least[axis] || start[axis] > most[axis])
                return;
            continue;
        }
        const double f0 = (least[axis] - start[axis]) / along[axis];
        const double f1 = (most[axis] - start[axis]) / along[axis];
        lo = std::max(lo, std::min(f0, f1));
        hi = std::min(hi, std::max(f0, f1));
    }
    if (!(lo <= hi))
        return;
    for (double k = std::ceil(lo * length); k <= hi * length; ++k) {
        const double f = length > 0 ? k / length : 0;
        PlotGuidePoint(target, {s.T + f * (e.T - s.T), s.U + f * (e.U - s.U)}, kGuideColour);
    }
}

// How fast a walk at `at` crosses the screen, in millimetres of the drawing plane per unit r
// (a pixel is mmpsd of them): through the perspective where it is on and the point is drawn.
double ScreenSpeed(const CurvePoint &at) {
    if (prsp != 1 || at.x.z > 0)
        return std::sqrt(at.dx.x * at.dx.x + at.dx.y * at.dx.y);
    const double k = 1 - 0.001 * at.x.z / mmpsd;
    const double dk = -0.001 * at.dx.z / mmpsd;
    const double dt = (at.dx.x * k - at.x.x * dk) / (k * k);
    const double du = (at.dx.y * k - at.x.y * dk) / (k * k);
    return std::sqrt(dt * dt + du * du);
}

// The step from `at` where the curve runs nearly along the line of sight, `speed` its screen
// speed and `deep` its speed in space: as long as the walk can be sure to cross at most a pixel.
// In space a pixel's worth of length never crosses more; in perspective, behind the drawing
// plane, depth shrinks a length by the perspective's factor, and moving in depth shifts a point
// toward the centre by at most its distance from it over the eye's. In parallel projection the
// screen speed can only grow as fast as the curve's acceleration across the screen allows, so
// a line seen end-on is one step however long it is.
double StepAlongSight(const CurvePoint &at, double speed, double deep, double acceleration) {
    const double inSpace = mmpsd / deep;
    if (prsp == 1) {
        const double shrink = std::max(1 - 0.001 * at.x.z / mmpsd, 1.0);
        const double reach = 1 + 0.001 * std::hypot(std::max(-minT, maxT), std::max(-minU, maxU));
        return inSpace * shrink / reach;
    }
    // s δ + a δ² / 2 = mmpsd, solved for δ without dividing by a, which may be 0.
    const double across = speed + std::sqrt(speed * speed + 2 * acceleration * mmpsd);
    return across > 0 ? std::max(inSpace, 2 * mmpsd / across) : 1.0;
}

// A side of a surface curve's adjustable surface, point by point about a millimetre of arc
// apart, or half a pixel of the screen where that is longer, which puts no other pixels on it.
// Far outside the picture it strides as a plain curve does, and along the line of sight its steps
// are bounded as theirs are: drawing it costs what is seen of it.
void DrawSideCurve(Bitmap &target, const CurveShape &side) {
    const CurveShape c = ShapeInView(side);
    const double speedBound = SpeedBound(c);
    const double acceleration = ScreenAccelerationBound(c);
    const double strideMargin = 2 * mmpsd;
    const ViewReach reach;
    double t = 0;
    while (t < 1) {
        const CurvePoint p = EvaluateCurve(c, t);
        if (const double out = reach.DistanceOutside(p.x); out > 2 * strideMargin) {
            t += (out - strideMargin) / speedBound;
            continue;
        }
        if (p.x.z <= 0)
            PlotGuidePoint(target, ProjectToScreen(p.x), kSideCurveColour);
        const double speed3 = Norm(p.dx);
        if (!(speed3 > 0))
            break;
        const double speed = ScreenSpeed(p);
        const double pixel =
            speed >= 1.01 ? mmpsd / speed : StepAlongSight(p, speed, speed3, acceleration);
        t += std::max(1 / speed3, pixel / 2);
    }
}

bool CurveSettingActive() { return af == kCmdCurveSetting || af == kCmdSurfaceCurveSetting; }

void DrawPlainLineGuides(const Linecurve &line, Bitmap &target) {
    const Vec3 a = DotPoint(line.EndA()), p1 = DotPoint(line.SectionA());
    const Vec3 p2 = DotPoint(line.SectionB()), b = DotPoint(line.EndB());
    if (af == kCmdCurveSetting) {
        DrawGuideSegment(target, a, p1);
        DrawGuideSegment(target, b, p2);
    } else if (af == kCmdSurfaceCurveSetting) {
        DrawGuideSegment(target, a, p1);
        DrawGuideSegment(target, p1, p2);
        DrawGuideSegment(target, b, p2);
        DrawGuideSegment(target, a, b);
    }
}

void DrawMarkerOf(uint32_t dot, Bitmap &target) {
    if (dot != 0)
        DrawP(dot, target);
}

void DrawSurfaceCurveGuides(const Linecurve &line, Bitmap &target) {
    const SurfaceCurveShape shape = SurfaceCurveShapeOf(line, false);
    if (af == kCmdSurfaceCurveSetting && line.Sel() > 0) {
        for (const CurveShape &side : shape.side) {
            DrawGuideSegment(target, side.a, side.p1);
            DrawGuideSegment(target, side.b, side.p2);
        }
    }
    for (int i = 0; i < 4; ++i) {
        const bool setting =
            i == 0 || i == 2 ? CurveSettingActive() : af == kCmdSurfaceCurveSetting;
        if (setting) {
            DrawSideCurve(target, shape.side[i]);
            line.SetSideSamples(i, MeasureSide(shape.side[i]));
        }
    }
    if (line.Sel() <= 0)
        return;
    if (af == kCmdCurveSetting) {
        for (const uint32_t dot :
             {line.EndA(), line.SectionA(), line.SectionB(), line.EndB(), line.GreenPoint()})
            DrawMarkerOf(dot, target);
    } else if (af == kCmdSurfaceCurveSetting) {
        for (int i = 0; i < Linecurve::kSurfacePointCount; ++i)
            DrawMarkerOf(line.SurfacePoint(i), target);
        for (int i = 0; i < Linecurve::kSideGreenPointCount; ++i)
            if (line.SideState(i) > 0)
                DrawMarkerOf(line.SideGreenPoint(i), target);
    }
}

// The pixel a step from p to n crosses longest: p's own, the one between, or n's. λ runs along
// the step, 0 at p and 1 at n; on each axis the step leaves p's pixel through the boundary
// ahead of it and enters n's through the one behind n.
PixelPoint ChoosePixel(ScreenPoint p, ScreenPoint n) {
    const double d[2] = {n.T - p.T, n.U - p.U};
    const double from[2] = {p.T, p.U};
    const double to[2] = {n.T, n.U};
    double a = 50;  // where the step leaves p's pixel
    double b = -1;  // where it last enters n's pixel
    double c = 100; // where, extended, it leaves n's pixel
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0)
            continue;
        const bool ahead = d[axis] > 0;
        const double per = 1 / d[axis];
        const double leaveP = ahead ? CeilOf(from[axis]) : FloorOf(from[axis]);
        const double enterN = ahead ? FloorOf(to[axis]) : CeilOf(to[axis]);
        const double leaveN = ahead ? CeilOf(to[axis]) : FloorOf(to[axis]);
        a = std::min(a, (leaveP - from[axis]) * per);
        b = std::max(b, (enterN - from[axis]) * per);
        c = std::min(c, (leaveN - from[axis]) * per);
    }
    const double inP = a, between = b - a, inN = c - b;
    if (inP >= between && inP >= inN)
        return FloorOf(p);
    if (between >= inN) {
        const double l = (a + b) / 2;
        return FloorOf({p.T + l * d[0], p.U + l * d[1]});
    }
    return FloorOf(n);
}

// A pixel a plain curve's walk plots: (T, U) whole, and the depth there.
struct WalkedPixel {
    int32_t T = 0, U = 0;
    double v = 0;
};

// The walk keeps the pixels over the drawing area only: no other has a cell.
void KeepPixel(std::vector<WalkedPixel> &pixels, PixelPoint TU, double v) {
    if (TU.x >= minT && TU.x <= maxT && TU.y >= minU && TU.y <= maxU)
        pixels.push_back({TU.x, TU.y, v});
}

// The walk of a plain curve in view coordinates: steps of one pixel of screen length, halved
// until the new point lies within a pixel of the previous one. Far outside the picture it
// strides instead: at its greatest speed the curve cannot come back within the distance it lies
// out, so drawing costs what is visible, whatever the extent of the line. It reads nothing but
// the curve, the scale, the projection and the drawing area's pixel range.
void WalkPlainCurve(const CurveShape &c, std::vector<WalkedPixel> &pixels) {
    pixels.clear();
    // A line shorter than a millimetre still gets its few steps.
    const double stepLimit = 50 * std::max(Maxadim(c), 1.0) / mmpsd;
    const double speedBound = SpeedBound(c);
    const double acceleration = ScreenAccelerationBound(c);
    // A stride leaves the curve at least this many pixels' worth of millimetres outside, and is
    // taken only from farther out than twice that.
    const double strideMargin = 2 * mmpsd;
    const ViewReach reach;
    uint64_t evaluated = 1;
    bool afresh = false;
    double r = 0;
    CurvePoint at = EvaluateCurve(c, 0);
    ScreenPoint previous = ProjectToScreen(at.x);
    PixelPoint plotted;
    if (at.x.z <= 0) {
        plotted = FloorOf(previous);
        KeepPixel(pixels, plotted, at.x.z);
    }
    // The velocity at the start of the step before (none before the first): its length, the
    // speed in space there, is taken only where the screen speed cannot set the step.
    Vec3 previousVelocity{};
    double steps = 0;
    while (r < 1 && steps < stepLimit) {
        const double speed = ScreenSpeed(at);
        double step = 0;
        if (speed >= 1.01) {
            step = mmpsd / speed;
        } else {
            // Nearly along the line of sight the screen speed says nothing of the next step: it
            // is bounded through the speed in space instead, taken twice where it has just
            // jumped.
            const double speed3 = Norm(at.dx);
            const double previousSpeed = Norm(previousVelocity);
            const double deep =
                previousSpeed > 0 && speed3 > 1.5 * previousSpeed ? 2 * speed3 : speed3;
            if (!(deep > 0))
                break;
            step = StepAlongSight(at, speed, deep, acceleration);
        }
        previousVelocity = at.dx;
        if (const double out = reach.DistanceOutside(at.x); out > 2 * strideMargin) {
            const double stride = (out - strideMargin) / speedBound;
            if (stride > step) {
                r = std::min(r + stride, 1.0);
                ++steps;
                at = EvaluateCurve(c, r);
                ++evaluated;
                previous = ProjectToScreen(at.x);
                afresh = true;
                continue;
            }
        }
        // Points in front of the drawing plane are not drawn, and in perspective their screen
        // places mean nothing: no step is halved for them, and a curve coming back from there
        // (or from a stride) starts afresh at the pixel of its point.
        const bool previousDrawn = at.x.z <= 0 && !afresh;
        afresh = false;
        const ScreenPoint from = previous;
        double next = 0;
        CurvePoint there;
        ScreenPoint n;
        for (int halvings = 0;; ++halvings) {
            next = std::min(r + step, 1.0);
            there = EvaluateCurve(c, next);
            ++evaluated;
            n = ProjectToScreen(there.x);
            const bool within =
                std::fabs(n.T - previous.T) <= 1 && std::fabs(n.U - previous.U) <= 1;
            if (within || !previousDrawn || there.x.z > 0 || halvings == kMostHalvings)
                break;
            step /= 2;
        }
        r = next;
        ++steps;
        previous = n;
        at = there;
        if (there.x.z > 0)
            continue;
        const PixelPoint chosen = r < 1 && previousDrawn ? ChoosePixel(from, n) : FloorOf(n);
        // Halved steps come back to the pixel just plotted: it is drawn once, so that a line
        // behind glass is blended with it once.
        if (previousDrawn && chosen.x == plotted.x && chosen.y == plotted.y)
            continue;
        if (r < 1 && previousDrawn &&
            (std::abs(chosen.x - plotted.x) > 1 || std::abs(chosen.y - plotted.y) > 1))
            KeepPixel(pixels, {(chosen.x + plotted.x) / 2, (chosen.y + plotted.y) / 2}, there.x.z);
        KeepPixel(pixels, chosen, there.x.z);
        plotted = chosen;
    }
    linePointsEvaluated += evaluated;
}

// Everything a walk reads, bit for bit: the curve in view coordinates, its blend, the scale,
// the projection and the pixel range.
using WalkInputs = std::array<uint64_t, 17>;

WalkInputs WalkInputsOf(const CurveShape &c) {
    WalkInputs in{};
    size_t i = 0;
    for (const Vec3 &p : {c.a, c.p1, c.p2, c.b})
        for (const double x : {p.x, p.y, p.z})
            in[i++] = std::bit_cast<uint64_t>(x);
    in[i++] = std::bit_cast<uint64_t>(c.e);
    in[i++] = std::bit_cast<uint64_t>(mmpsd);
    in[i++] = (c.elliptic ? 1u : 0u) | static_cast<uint64_t>(prsp) << 8;
    const auto pair = [](int32_t low, int32_t high) {
        return static_cast<uint64_t>(static_cast<uint32_t>(low)) |
               static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32;
    };
    in[i++] = pair(minT, maxT);
    in[i++] = pair(minU, maxU);
    return in;
}

uint64_t HashOf(const WalkInputs &in) {
    uint64_t h = 0x9E3779B97F4A7C15u;
    for (const uint64_t word : in) {
        h ^= word + 0x9E3779B97F4A7C15u + (h << 6) + (h >> 2);
        h *= 0xFF51AFD7ED558CCDu;
    }
    return h;
}

// The walks of the lines drawn lately, by the hash of their inputs. A static redraw walks the
// same lines over the same view again, and a point drag changes the few lines at the point:
// every other line plots the pixels of its kept walk. A walk is kept with its whole inputs and
// used only where they are equal, so nothing that changes a line or the view can leave a stale
// one in use. One no line has asked for over the last redraws is dropped, and while the kept
// pixels are more than a few pictures full of lines hold (a view drag walks every line anew at
// every step), the walks asked for least lately go first.
struct KeptWalk {
    WalkInputs inputs{};
    bool walked = false;
    uint64_t lastRedraw = 0;
    std::vector<WalkedPixel> pixels;
};
std::unordered_map<uint64_t, KeptWalk> keptWalks;
uint64_t lineRedraws = 0;
constexpr uint64_t kRedrawsWalksAreKept = 8;
constexpr size_t kMostKeptPixels = size_t{1} << 21;

const std::vector<WalkedPixel> &WalkOf(const CurveShape &c) {
    const WalkInputs inputs = WalkInputsOf(c);
    KeptWalk &kept = keptWalks[HashOf(inputs)];
    kept.lastRedraw = lineRedraws;
    if (!kept.walked || kept.inputs != inputs) {
        WalkPlainCurve(c, kept.pixels);
        kept.inputs = inputs;
        kept.walked = true;
    }
    return kept.pixels;
}

void DrawPlainCurve(const LinePen &pen, Bitmap &target, const CurveShape &c) {
    for (const WalkedPixel &p : WalkOf(c))
        PlotAt(pen, target, {p.T, p.U}, p.v);
}

// A surface curve along the walk of its adjustable surface, a pixel a step.
void DrawSurfaceCurve(const Linecurve &line, LinePen pen, Bitmap &target) {
    if (pen.priority == kPriorityMarked)
        pen.covered = kSurfaceCurveCovered;
    SurfaceCurveWalk walk(SurfaceCurveShapeOf(line, false), true);
    while (walk.Next()) {
        const Vec3 v = WorldToView(walk.Point());
        const ScreenPoint s = ProjectToScreen(v);
        if (v.z > 0 || !(std::fabs(s.T) < kFarPixel && std::fabs(s.U) < kFarPixel))
            continue;
        const PixelPoint px = WindowPixel(s, PixelRounding::Truncate);
        PlotPixel(pen, target, px.x, px.y, v.z);
    }
}

LinePen LinePenOf(uint32_t line) {
    const Linecurve l{line};
    LinePen pen;
    pen.identity = static_cast<int32_t>(line);
    pen.recordIdentity = line != ppl;
    const int8_t sel = l.Sel();
    if (sel > 0) {
        pen.colour = 0xFF0000;
        pen.covered = 0xDD8888;
        pen.priority = kPriorityMarked;
    } else if (sel < 0) {
        pen.colour = 0x000000;
        pen.covered = 0x888888;
        pen.priority = kPriorityMarked;
    } else {
        // While anything is selected the rest steps back into a dark grey.
        pen.colour = nso == 0 ? Rgb(static_cast<uint32_t>(l.ColourRed()),
                                    static_cast<uint32_t>(l.ColourGreen()),
                                    static_cast<uint32_t>(l.ColourBlue()))
                              : 0x222222;
        pen.priority = kPriorityLine;
    }
    if (af == kCmdSlopeContinuity && (line == pl1 || line == pl2)) {
        pen.colour = 0x0000FF;
        pen.covered = 0x8888FF;
        pen.priority = kPriorityLine;
    }
    return pen;
}

} // namespace

void DrawLCOnLayer(uint32_t line, Bitmap &bitmap) {
    const Linecurve l{line};
    if (l.InView() == 0)
        return;
    LinePen pen = LinePenOf(line);
    pen.dynamic = l.Disp() == 2 || &bitmap == &hbm2;
    const int8_t mode = l.Mode();
    const bool surfaceCurve = mode == kModeSurfaceOverCurve || mode == kModeSurfaceOverElliptic;
    if (!surfaceCurve && l.Sel() > 0)
        DrawPlainLineGuides(l, bitmap);
    if (surfaceCurve && l.Sel() != 0)
        DrawSurfaceCurveGuides(l, bitmap);
    if (surfaceCurve)
        DrawSurfaceCurve(l, pen, bitmap);
    else
        DrawPlainCurve(pen, bitmap, ShapeInView(LineShape(l)));
}

void EndLineRedraw() {
    std::erase_if(keptWalks, [](const auto &kept) {
        return kept.second.lastRedraw + kRedrawsWalksAreKept < lineRedraws;
    });
    ++lineRedraws;
    size_t pixels = 0;
    for (const auto &kept : keptWalks)
        pixels += kept.second.pixels.size();
    if (pixels <= kMostKeptPixels)
        return;
    std::vector<std::pair<uint64_t, uint64_t>> byAge; // last redraw, hash
    for (const auto &[hash, kept] : keptWalks)
        byAge.emplace_back(kept.lastRedraw, hash);
    std::sort(byAge.begin(), byAge.end());
    for (const auto &[lastRedraw, hash] : byAge) {
        if (pixels <= kMostKeptPixels)
            break;
        const auto it = keptWalks.find(hash);
        pixels -= it->second.pixels.size();
        keptWalks.erase(it);
    }
}

void ForgetLineWalks() { keptWalks.clear(); }

void DrawLC(uint32_t line, Bitmap &bitmap, int32_t mode) {
    switch (mode) {
    case 1:
        CheckSurfaceCurve(Linecurve{line});
        DrawLCOnLayer(line, bitmap);
        break;
    case 2:
        SampleLC(line);
        break;
    case 3:
        MeasureLC(line);
        break;
    default:
        break;
    }
}

} // namespace orvex
