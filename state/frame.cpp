/*
 * Keeps the view frame, the scale and the drawing area's geometry in globals, and derives from
 * them the values that the inside tests and pixel conversions read. The axes and origin give ts,
 * us, vs; the pixel range and scale give mint ... maxu. Neither set follows its inputs by itself:
 * after a change ComputeViewOrigin or ComputeViewBounds has to run, and SetViewFrame runs only the
 * first.
 */
#include "state/frame.h"

#include <algorithm>
#include <cmath>

namespace orvex {

// The globals start as the view of a new drawing, so nothing divides by a zero scale even
// before the create event has run.
double xt = 1, yt = 0, zt = 0;
double xu = 0, yu = 1, zu = 0;
double xv = 0, yv = 0, zv = 1;
double xs = 0, ys = 0, zs = 0;
double ts = 0, us = 0, vs = 0;

double mmpsd = 10;
uint8_t prsp = 0;
int32_t cv = kViewTop;

int32_t voxm = 0, voym = 0, voxd = 0, voyd = 0;
int32_t minT = 0, maxT = 0, minU = 0, maxU = 0;
int32_t mint = 0, maxt = 0, minu = 0, maxu = 0;

// Of unit length: 0.09 + 0.09 + 0.82 = 1.
double Ax = 0.3, Ay = -0.3, Az = -std::sqrt(0.82);

namespace {

int32_t Whole(double value, PixelRounding rounding) {
    return static_cast<int32_t>(rounding == PixelRounding::Floor ? std::floor(value) : value);
}

} // namespace

void ComputeViewOrigin() {
    ts = -(xs * xt + ys * yt + zs * zt);
    us = -(xs * xu + ys * yu + zs * zu);
    vs = -(xs * xv + ys * yv + zs * zv);
}

ViewFrame CurrentViewFrame() { return {{xt, yt, zt}, {xu, yu, zu}, {xv, yv, zv}, {xs, ys, zs}}; }

void SetViewFrame(const ViewFrame &f) {
    xt = f.t.x;
    yt = f.t.y;
    zt = f.t.z;
    xu = f.u.x;
    yu = f.u.y;
    zu = f.u.z;
    xv = f.v.x;
    yv = f.v.y;
    zv = f.v.z;
    xs = f.origin.x;
    ys = f.origin.y;
    zs = f.origin.z;
    ComputeViewOrigin();
}

void ComputeViewBounds() {
    // The casts cut toward zero: minT = -333 at 0.2 mm per pixel is -66.6 and gives -66.
    mint = static_cast<int32_t>(minT * mmpsd);
    maxt = static_cast<int32_t>(maxT * mmpsd);
    minu = static_cast<int32_t>(minU * mmpsd);
    maxu = static_cast<int32_t>(maxU * mmpsd);
}

bool InsideViewMm(Vec3 p) { return mint <= p.x && p.x <= maxt && minu <= p.y && p.y <= maxu; }

ViewReach::ViewReach()
    : k_(prsp == 1 ? 0.001 : 0.0), scale_(mmpsd), bound_{maxT + 1.0, static_cast<double>(minT),
                                                         maxU + 1.0, static_cast<double>(minU)} {
    // In parallel projection k_ is 0 and each length is 1; in perspective a bound of 500 gives
    // sqrt(1.25).
    for (int side = 0; side < 4; ++side)
        normal_[side] = std::sqrt(1 + k_ * k_ * bound_[side] * bound_[side]);
}

double DistanceOutsideView(Vec3 p) { return ViewReach().DistanceOutside(p); }

bool InsideViewPixels(const ScreenPoint &s) {
    return minT <= s.T && s.T <= maxT && minU <= s.U && s.U <= maxU;
}

PixelPoint WindowPixel(const ScreenPoint &s, PixelRounding rounding) {
    // Window rows count downward, so U is subtracted, and rounding comes after the centre is
    // added: voyd = 300 and U = 0.5 give 299.5, row 299.
    return {Whole(voxd + s.T, rounding), Whole(voyd - s.U, rounding)};
}

PixelPoint RasterCell(const ScreenPoint &s, PixelRounding rounding) {
    return {Whole(voxm + s.T, rounding), Whole(voym - s.U, rounding)};
}

} // namespace orvex
