#include "store/inview.h"

#include "state/frame.h"
#include "store/arena.h"
#include "store/records.h"

namespace orvex {

namespace {

bool DotInView(uint32_t dot) {
    const Dot d{dot};
    const Vec3 p = WorldToView({d.X(), d.Y(), d.Z()});
    return p.z <= 0 && InsideViewMm(p);
}

// A linecurve is judged by its four shape dots alone: cheap enough to run on every view change.
bool LineInView(const Linecurve &line) {
    return DotInView(line.EndA()) || DotInView(line.SectionA()) || DotInView(line.SectionB()) ||
           DotInView(line.EndB());
}

// Point-shaped sides are dots in the margin list and do not count.
bool SurfaceInView(const Surface &surface) {
    for (int32_t i = 0; i < surface.Count(); ++i) {
        const uint32_t margin = surface.Margin(i);
        if (Record{margin}.Tag() == kTagLinecurve && Linecurve{margin}.InView() == 1)
            return true;
    }
    return false;
}

bool BodyInView(const Body &body) {
    for (int32_t i = 0; i < body.Count(); ++i)
        if (Surface{body.Surface(i)}.InView() == 1)
            return true;
    return false;
}

} // namespace

void FIV() {
    WalkRecords([](uint32_t off) {
        if (Record{off}.Tag() == kTagLinecurve)
            Linecurve{off}.SetInView(LineInView(Linecurve{off}) ? 1 : 0);
    });
    WalkRecords([](uint32_t off) {
        if (Record{off}.Tag() == kTagSurface)
            Surface{off}.SetInView(SurfaceInView(Surface{off}) ? 1 : 0);
    });
    WalkRecords([](uint32_t off) {
        if (Record{off}.Tag() == kTagBody)
            Body{off}.SetInView(BodyInView(Body{off}) ? 1 : 0);
    });
}

} // namespace orvex
