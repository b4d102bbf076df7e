#include "view/threepoint.h"

#include <algorithm>
#include <cmath>

#include "platform/platform.h"
#include "state/frame.h"
#include "state/raster.h"
#include "state/redraw.h"
#include "state/vec3.h"
#include "store/inview.h"
#include "store/records.h"
#include "view/layers.h"

namespace orvex {

Handle p3d[3];

namespace {

// An undo or another edit may have taken the dot away: a slot then counts as empty.
bool SlotHoldsItsDot(int slot) {
    const uint32_t off = p3d[slot];
    return off >= pf && off < pw && Record{off}.Tag() == kTagDot &&
           Dot{off}.Kind() == kKindPlanePoint;
}

Vec3 PointOf(uint32_t dot) {
    const Dot d{dot};
    return {d.X(), d.Y(), d.Z()};
}

// The frame of the plane through three points: origin at their centroid, t toward the point
// furthest right, u on the side of the higher of the other two. Nothing when the points lie on
// one line.
bool FrameThrough(const Vec3 (&points)[3], ViewFrame &frame) {
    double t[3], u[3];
    for (int i = 0; i < 3; ++i) {
        const Vec3 p = WorldToView(points[i]);
        t[i] = p.x;
        u[i] = p.y;
    }
    int p0 = 0;
    for (int i = 1; i < 3; ++i)
        if (t[i] > t[p0])
            p0 = i;
    const int first = p0 == 0 ? 1 : 0;
    const int second = 3 - p0 - first;
    const int p1 = u[second] > u[first] ? second : first;
    const Vec3 m = (points[0] + points[1] + points[2]) / 3;
    const Vec3 tAxis = Unit(points[p0] - m);
    const Vec3 w = Unit(points[p1] - m);
    const Vec3 normal = Cross(tAxis, w);
    if (!(Norm(normal) > 1e-9))
        return false;
    frame.t = tAxis;
    frame.v = Unit(normal);
    frame.u = Unit(Cross(frame.v, frame.t));
    frame.origin = m;
    return true;
}

} // namespace

void ClearThreePointPlane() {
    // The highest first, so that no removal moves a dot still to be removed.
    uint32_t dots[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
        dots[i] = SlotHoldsItsDot(i) ? uint32_t{p3d[i]} : 0u;
    std::sort(std::begin(dots), std::end(dots), [](uint32_t a, uint32_t b) { return a > b; });
    for (const uint32_t dot : dots)
        if (dot != 0)
            RemoveRecord(dot);
    for (Handle &slot : p3d)
        slot = 0u;
}

void PC3D(int32_t px, int32_t py) {
    double depth = 0;
    if (!NearestDepthAt(CellOfWindowPixel(px, py), depth)) {
        platform().Beep();
        return;
    }
    // The clicked place in whole millimetres of the drawing plane.
    const double t = std::trunc((px - voxd) * mmpsd);
    const double u = std::trunc((voyd - py) * mmpsd);
    const Vec3 clicked = ViewToWorld({t, u, depth});
    Vec3 points[3];
    int held = 0;
    int freeSlot = -1;
    for (int i = 0; i < 3; ++i) {
        if (SlotHoldsItsDot(i)) {
            if (held < 2)
                points[held++] = PointOf(p3d[i]);
        } else if (freeSlot < 0) {
            freeSlot = i;
        }
    }
    if (held == 2) {
        points[2] = clicked;
        ViewFrame frame;
        if (!FrameThrough(points, frame)) {
            platform().Beep();
            return;
        }
        SetViewFrame(frame);
        cv = kViewRandom;
        ClearThreePointPlane();
        FIV();
        dv1 = 1;
        dv2 = 1;
        return;
    }
    const bool stored = WithRollback([&] {
        const Dot d = NewDot(kKindPlanePoint, clicked.x, clicked.y, clicked.z);
        d.SetDisp(2);
        p3d[freeSlot] = d.off;
    });
    if (stored)
        dv2 = 1;
}

} // namespace orvex
