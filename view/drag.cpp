#include "view/drag.h"

#include <cmath>

#include "state/elements.h"
#include "state/frame.h"
#include "state/raster.h"
#include "state/vec3.h"
#include "store/inview.h"

namespace orvex {

namespace {

// Half a degree per pixel, with pi taken as 3.141592 (720 pixels fall a hair short of a turn).
constexpr double kTurnPerPixel = 3.141592 / 360;
// The orbit turns about a centre this far behind the drawing plane, one millimetre per pixel.
constexpr double kOrbitRadius = 200;

// Rounding in thousands of small turns would otherwise let the axes drift apart and skew the
// picture. v is kept as the steps set it (it decides what the drawing plane cuts), t is made
// perpendicular to it, and u completes the right-handed frame (t x u = v).
void Orthonormalise(ViewFrame &f) {
    f.v = Unit(f.v);
    f.t = Unit(f.t - DotProduct(f.t, f.v) * f.v);
    f.u = Cross(f.v, f.t);
}

void Orbit(ViewFrame &f, int32_t dx, int32_t dy) {
    const Vec3 centre = f.origin - kOrbitRadius * f.v;
    Vec3 p = f.origin + static_cast<double>(-dx) * f.t;
    f.v = Unit(p - centre);
    f.origin = centre + kOrbitRadius * f.v;
    f.t = Cross(f.u, f.v);
    p = f.origin + static_cast<double>(dy) * f.u;
    f.v = Unit(p - centre);
    f.origin = centre + kOrbitRadius * f.v;
    f.u = Cross(f.v, f.t);
}

} // namespace

void StartViewDrag() {
    // While the view moves only the dynamic layer is drawn; the static objects of the last
    // frame must neither hide nor cover anything in it.
    ClearRaster(svoo);
    ClearRaster(svto);
    svtoInUse = false;
    cv = kViewRandom;
}

void DragView(int32_t function, PixelPoint previous, PixelPoint current) {
    const int32_t dx = current.x - previous.x;
    const int32_t dy = current.y - previous.y;
    ViewFrame f = CurrentViewFrame();
    const ViewFrame old = f;
    switch (function) {
    case kCmdMoveDrawingPlane: // dragging down brings the plane toward the viewer
        f.origin = f.origin + (dy * mmpsd) * f.v;
        break;
    case kCmdPanSideways: // the picture follows the mouse
        f.origin = f.origin + (-dx * mmpsd) * f.t;
        break;
    case kCmdPanUpDown:
        f.origin = f.origin + (dy * mmpsd) * f.u;
        break;
    case kCmdTurnVertical: {
        const double a = dx * kTurnPerPixel;
        f.t = std::cos(a) * old.t - std::sin(a) * old.v;
        f.v = std::cos(a) * old.v + std::sin(a) * old.t;
        break;
    }
    case kCmdTurnHorizontal: {
        const double a = dy * kTurnPerPixel;
        f.u = std::cos(a) * old.u - std::sin(a) * old.v;
        f.v = std::cos(a) * old.v + std::sin(a) * old.u;
        break;
    }
    case kCmdTurnScreenPlane: {
        // The angle the pointer swept around the view centre; the picture turns with it.
        const double a = std::atan2(voyd - previous.y, previous.x - voxd) -
                         std::atan2(voyd - current.y, current.x - voxd);
        f.t = std::cos(a) * old.t + std::sin(a) * old.u;
        f.u = std::cos(a) * old.u - std::sin(a) * old.t;
        break;
    }
    case kCmdOrbit:
        Orbit(f, dx, dy);
        break;
    default:
        return;
    }
    Orthonormalise(f);
    SetViewFrame(f);
}

void EndViewDrag() { FIV(); }

} // namespace orvex
