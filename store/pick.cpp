#include "store/pick.h"

#include <cmath>

#include "platform/platform.h"
#include "state/elements.h"
#include "state/raster.h"
#include "store/arena.h"
#include "store/records.h"

namespace orvex {

namespace {

std::optional<ClickedPoint> Refuse() {
    platform().Beep();
    return std::nullopt;
}

} // namespace

uint32_t RecordOfIdentity(int32_t identity) {
    if (identity < static_cast<int32_t>(floc) || static_cast<uint32_t>(identity) >= pw)
        return 0;
    const Record r{static_cast<uint32_t>(identity)};
    return FixedSize(r.Tag()) != 0 && r.Self() == r.off ? r.off : 0;
}

uint32_t NearestObjectAt(size_t cell) {
    if (cell == kNoCell)
        return 0;
    uint32_t nearest = 0;
    double best = 0;
    const std::vector<int32_t> *const identities[] = {&dvoo, &dvto, &svoo, &svto};
    const std::vector<double> *const depths[] = {&dvov, &dvtv, &svov, &svtv};
    for (int i = 0; i < 4; ++i) {
        const uint32_t r = RecordOfIdentity((*identities[i])[cell]);
        if (r == 0)
            continue;
        const double depth = (*depths[i])[cell];
        // On equal depth the earlier raster keeps it.
        if (nearest == 0 || depth > best) {
            nearest = r;
            best = depth;
        }
    }
    return nearest;
}

std::optional<double> XyPlaneDepth(double t, double u) {
    if (std::fabs(zv) < 0.1)
        return std::nullopt;
    const double v = (-t * zt - u * zu - zs) / zv;
    if (v > 0)
        return std::nullopt;
    return v;
}

std::optional<ClickedPoint> ClickToWorld(int32_t mode, int32_t px, int32_t py, const Vec3 &typed) {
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
        Vec3 p = ViewToWorld({t, u, *v});
        p.z = 0;
        return ClickedPoint{p, 0};
    }
    case kClickOnObject: {
        // At the depth of the nearest object drawn under the pointer in the last frame.
        double v = 0;
        if (!NearestDepthAt(CellOfWindowPixel(px, py), v))
            return Refuse();
        return ClickedPoint{ViewToWorld({t, u, v}), 0};
    }
    case kClickObjectPoint: {
        // Onto the dot whose marker lies under the pointer.
        const size_t cell = CellOfWindowPixel(px, py);
        if (cell == kNoCell)
            return Refuse();
        const int32_t caught = dvoo[cell];
        if (caught < static_cast<int32_t>(floc) || static_cast<uint32_t>(caught) >= pw ||
            Record{static_cast<uint32_t>(caught)}.Tag() != kTagDot)
            return Refuse();
        const Dot d{static_cast<uint32_t>(caught)};
        return ClickedPoint{{d.X(), d.Y(), d.Z()}, d.off};
    }
    case kClickKeyboard:
        return ClickedPoint{typed, 0};
    default:
        return Refuse();
    }
}

} // namespace orvex
