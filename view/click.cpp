#include "view/click.h"

#include <cmath>

#include "platform/platform.h"

namespace orvex {

namespace {

std::optional<ClickedPoint> Refuse() {
    platform().Beep();
    return std::nullopt;
}

} // namespace

std::optional<double> XyPlaneDepth(double t, double u) {
    if (std::fabs(zv) < 0.1)
        return std::nullopt;
    const double v = (-t * zt - u * zu - zs) / zv;
    if (v > 0)
        return std::nullopt;
    return v;
}

std::optional<ClickedPoint> ClickToWorld(int32_t mode, int32_t px, int32_t py,
                                         const WorldPoint &typed) {
    const double t = (px - voxd) * mmpsd;
    const double u = (voyd - py) * mmpsd;
    switch (mode) {
    case kClickDrawingPlane:
        return ClickedPoint{ViewToWorld({t, u, 0}), 0};
    case kClickXyPlane: {
        const std::optional<double> v = XyPlaneDepth(t, u);
        if (!v)
            return Refuse();
        // Exactly on the plane: rounding would otherwise leave a z of 1e-15 on a point the
        // user placed at height 0.
        WorldPoint p = ViewToWorld({t, u, *v});
        p.z = 0;
        return ClickedPoint{p, 0};
    }
    case kClickKeyboard:
        return ClickedPoint{typed, 0};
    default:
        // The object and object-point modes read the rasters of the last frame, which this
        // build does not keep yet: they refuse as over a pixel where no object was drawn, and
        // so does a mode that is none of the five.
        return Refuse();
    }
}

} // namespace orvex
