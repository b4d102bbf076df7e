#include "view/zoom.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "curves/linecurve.h"
#include "state/frame.h"
#include "store/arena.h"
#include "store/inview.h"
#include "store/records.h"
#include "view/frame.h"

namespace orvex {

namespace {

// The frame with a new origin, the preset label following a move of it.
void MoveOrigin(const Vec3 &origin) {
    ViewFrame f = CurrentViewFrame();
    if (origin.x != f.origin.x || origin.y != f.origin.y || origin.z != f.origin.z)
        cv = kViewRandom;
    f.origin = origin;
    SetViewFrame(f);
}

// Samples along each line, so that a curve bulging beyond its dots is framed too.
constexpr int32_t kLineSamples = 32;

// The extent of every object in view coordinates.
struct Extent {
    double minT = std::numeric_limits<double>::infinity();
    double maxT = -std::numeric_limits<double>::infinity();
    double minU = std::numeric_limits<double>::infinity();
    double maxU = -std::numeric_limits<double>::infinity();
    double maxV = -std::numeric_limits<double>::infinity();
    bool empty = true;

    void Add(const Vec3 &world) {
        const Vec3 p = WorldToView(world);
        minT = std::min(minT, p.x);
        maxT = std::max(maxT, p.x);
        minU = std::min(minU, p.y);
        maxU = std::max(maxU, p.y);
        maxV = std::max(maxV, p.z);
        empty = false;
    }
};

Extent ObjectExtent() {
    Extent e;
    WalkRecords([&](uint32_t r) {
        const uint8_t tag = Record{r}.Tag();
        if (tag == kTagDot) {
            const Dot d{r};
            e.Add({d.X(), d.Y(), d.Z()});
        } else if (tag == kTagLinecurve) {
            const CurveShape shape = LineShape(Linecurve{r});
            for (int32_t k = 0; k <= kLineSamples; ++k)
                e.Add(EvaluateCurve(shape, static_cast<double>(k) / kLineSamples).x);
        }
    });
    return e;
}

// The pixels from the view centre to the nearer edge of the drawing area, less a margin.
double HalfRoom(int32_t low, int32_t high) {
    const double half = std::min(-static_cast<double>(low), static_cast<double>(high));
    return std::max(1.0, half - std::max(8.0, half / 20));
}

} // namespace

bool ZoomAt(int32_t x, int32_t y, int32_t steps) {
    const double before = mmpsd;
    // The point of the drawing plane under the pointer, before the scale changes.
    const double T = x - voxd;
    const double U = voyd - y;
    const Vec3 under = ViewToWorld({T * before, U * before, 0});
    for (int32_t i = 0; i < std::abs(steps); ++i) {
        if (steps > 0)
            ScaleFiner();
        else
            ScaleCoarser();
    }
    if (mmpsd == before)
        return false;
    const ViewFrame f = CurrentViewFrame();
    MoveOrigin(under - f.t * (T * mmpsd) - f.u * (U * mmpsd));
    FIV();
    return true;
}

bool FrameAll() {
    const Extent e = ObjectExtent();
    if (e.empty)
        return false;
    // The finest scale at which the objects' extent across the screen fits around the centre.
    const double needed = std::max((e.maxT - e.minT) / 2 / HalfRoom(minT, maxT),
                                   (e.maxU - e.minU) / 2 / HalfRoom(minU, maxU));
    double scale = kScales[std::size(kScales) - 1];
    for (const double s : kScales) {
        if (s >= needed) {
            scale = s;
            break;
        }
    }
    // Only what lies on or behind the drawing plane is drawn: the plane comes forward, a
    // millimetre beyond the nearest object, when something lies in front of it.
    const double forward = e.maxV > 0 ? e.maxV + 1 : 0;
    MoveOrigin(ViewToWorld({(e.minT + e.maxT) / 2, (e.minU + e.maxU) / 2, forward}));
    mmpsd = scale;
    ComputeViewBounds();
    FIV();
    return true;
}

} // namespace orvex
