#pragma once
// The view frame: an orthonormal frame whose origin is the centre of the drawing area on the
// drawing plane, with t pointing to the screen's right, u up and v toward the viewer, all in
// world millimetres; the scale; the projection; and the drawing area's geometry in pixels and
// millimetres. Only what lies on or behind the drawing plane (v <= 0) is drawn.

#include <algorithm>
#include <cstdint>

#include "platform/bitmap.h"
#include "state/vec3.h"

namespace orvex {

// Unit axes in world components, and the world position of the origin.
extern double xt, yt, zt;
extern double xu, yu, zu;
extern double xv, yv, zv;
extern double xs, ys, zs;
// View coordinates of the world origin. Every change of the axes or the origin ends with
// ComputeViewOrigin, so they are never stale when something is drawn.
extern double ts, us, vs;

// Millimetres per screen pixel, always one of kScales.
extern double mmpsd;
// 0 parallel projection, 1 perspective.
extern uint8_t prsp;
// The preset the view label shows (ViewPreset).
extern int32_t cv;

// Drawing-area geometry: half sizes, the window pixel of the view centre, the pixel range
// around the centre (U counted upward) and the visible extent of the drawing plane in whole
// millimetres.
extern int32_t voxm, voym, voxd, voyd;
extern int32_t minT, maxT, minU, maxU;
extern int32_t mint, maxt, minu, maxu;

// Direction of the light that shades surfaces.
extern double Ax, Ay, Az;

inline constexpr double kScales[] = {0.2, 0.5, 1, 2, 5, 10, 20, 50, 100};

enum ViewPreset : int32_t {
    kViewRandom = 0,
    kViewTop = -1,
    kViewBottom = -2,
    kViewFront = -3,
    kViewBack = -4,
    kViewRight = -5,
    kViewLeft = -6,
    kViewMinusMinusPlus = -7, // "[-1,-1,1]"
    kViewPlusMinusPlus = -8,  // "[1,-1,1]"
};

// Pixel offsets from the view centre, U upward, not yet made whole.
struct ScreenPoint {
    double T = 0, U = 0;
};

// ts, us, vs from the axes and the origin.
void ComputeViewOrigin();

// The view frame as vectors: its three axes and its origin, in world millimetres.
struct ViewFrame {
    Vec3 t, u, v, origin;
};
ViewFrame CurrentViewFrame();
// Writes all twelve components and recomputes ts, us, vs.
void SetViewFrame(const ViewFrame &f);

// mint ... maxu from the pixel range and the scale.
void ComputeViewBounds();

// Points and directions between world and view coordinates. A view point or direction is a
// Vec3 too, its x, y, z holding t, u, v. These run per sample and per pixel, so they are
// inline; every caller gets the same operations in the same order, hence the same bits.
inline Vec3 WorldToView(Vec3 p) {
    return {p.x * xt + p.y * yt + p.z * zt + ts, p.x * xu + p.y * yu + p.z * zu + us,
            p.x * xv + p.y * yv + p.z * zv + vs};
}
inline Vec3 ViewToWorld(Vec3 p) {
    return {p.x * xt + p.y * xu + p.z * xv + xs, p.x * yt + p.y * yu + p.z * yv + ys,
            p.x * zt + p.y * zu + p.z * zv + zs};
}
// Directions and derivatives turn with the axes and ignore the origin.
inline Vec3 WorldToViewDirection(Vec3 d) {
    return {d.x * xt + d.y * yt + d.z * zt, d.x * xu + d.y * yu + d.z * zu,
            d.x * xv + d.y * yv + d.z * zv};
}
inline Vec3 ViewToWorldDirection(Vec3 d) {
    return {d.x * xt + d.y * xu + d.z * xv, d.x * yt + d.y * yu + d.z * yv,
            d.x * zt + d.y * zu + d.z * zv};
}

// Pixel offsets of a view point, through the perspective when it is on: a central projection
// from an eye 1000 pixels in front of the view centre, so that the drawing plane keeps its
// place and deeper points move toward the centre. Meant for drawable points (v <= 1 mm).
// Markers, guide segments, curves and surfaces all use this one projection, so a marker sits
// exactly where its line ends.
inline ScreenPoint ProjectToScreen(Vec3 p) {
    ScreenPoint s{p.x / mmpsd, p.y / mmpsd};
    if (prsp == 1) {
        const double shrink = 1 - 0.001 * p.z / mmpsd;
        s.T /= shrink;
        s.U /= shrink;
    }
    return s;
}

// The two tests for lying inside the drawing area: on the drawing plane in millimetres, and
// after projection in pixels.
bool InsideViewMm(Vec3 p);
bool InsideViewPixels(const ScreenPoint &s);

// How far, in millimetres, view point p lies outside the part of space the drawing area shows:
// on or behind the drawing plane and projected onto a pixel of the area. That part is bounded
// by five planes (in perspective the four sides lean with the depth), and the result is the
// greatest distance of p beyond one of them: 0 inside, and never more than the true distance,
// so a path from p shorter than it cannot reach the picture.
double DistanceOutsideView(Vec3 p);

// DistanceOutsideView with the planes of the present view and scale taken once, for a walk
// that asks it at every step; the same value to the bit.
class ViewReach {
  public:
    ViewReach();
    double DistanceOutside(Vec3 p) const {
        // A column is shown while minT <= floor(T) <= maxT, that is minT <= T < maxT + 1, with
        // T = t / (mmpsd - k v) and k the perspective's 0.001; the same for rows. Each bound
        // is a plane in view space, t - b (mmpsd - k v) = 0, whose normal (1, 0, k b) has
        // length sqrt(1 + k^2 b^2).
        const double depth = scale_ - k_ * p.z;
        const auto beyond = [&](double c, int side, double outward) {
            return outward * (c - bound_[side] * depth) / normal_[side];
        };
        const double out = std::max(
            {p.z, beyond(p.x, 0, 1), beyond(p.x, 1, -1), beyond(p.y, 2, 1), beyond(p.y, 3, -1)});
        return out > 0 ? out : 0;
    }

  private:
    double k_, scale_;
    // Right, left, top and bottom.
    double bound_[4], normal_[4];
};

// Whole pixels: markers and guides truncate toward zero, curves and surfaces take the floor.
// Inside the drawing area the coordinates are positive and both give the same pixel.
enum class PixelRounding : uint8_t { Truncate, Floor };
PixelPoint WindowPixel(const ScreenPoint &s, PixelRounding rounding);
// The cell of the object rasters: column voxm + T, row voym - U.
PixelPoint RasterCell(const ScreenPoint &s, PixelRounding rounding);

} // namespace orvex
