#include "store/inview.h"

#include "state/frame.h"
#include "store/arena.h"
#include "store/records.h"

namespace orvex {

namespace {

SurfaceReach surfaceReach = nullptr;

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

// Whether the side counts of a surface share out its whole margin list, as they do in every
// surface formed: only then has it a shape to judge.
bool HasSides(const Surface &surface) {
    int32_t entries = 0;
    for (int k = 0; k < 4; ++k)
        entries += surface.SideCount(k);
    return entries > 0 && entries == surface.Count();
}

// Point-shaped sides are dots in the margin list and do not count.
bool SurfaceInView(const Surface &surface) {
    for (int32_t i = 0; i < surface.Count(); ++i) {
        const uint32_t margin = surface.Margin(i);
        if (Record{margin}.Tag() == kTagLinecurve && Linecurve{margin}.InView() == 1)
            return true;
    }
    return surfaceReach != nullptr && HasSides(surface) && surfaceReach(surface.off);
}

bool BodyInView(const Body &body) {
    for (int32_t i = 0; i < body.Count(); ++i)
        if (Surface{body.Surface(i)}.InView() == 1)
            return true;
    return false;
}

} // namespace

void SetSurfaceReach(SurfaceReach reach) { surfaceReach = reach; }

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
