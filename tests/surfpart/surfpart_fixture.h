#pragma once
// Surface partition and integration tests drive a new window in the Top view at 10 mm per
// pixel: surfaces are formed from chains of lines entered by clicks, and the partition's clicks
// land on the pixels over world points of the drawing plane. The arena is checked after every
// step.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/cp1254.h"
#include "shell/cornerdialog.h"
#include "state/elements.h"
#include "state/modes.h"
#include "store/arena.h"
#include "store/check.h"
#include "store/records.h"
#include "surfaces/partition.h"
#include "tests/polyline/polyline_fixture.h"

namespace orvex::testing {

class SurfaceTest : public PolylineTest {
  public:
    // A surface formed with Form Surface on a chain through the points, closed by a straight
    // line; the Surface submenu stays open.
    uint32_t FormSurface(std::initializer_list<Vec3> chain) {
        if (afg != kCmdLines)
            Press(kCmdLines);
        DrawChain(chain);
        Press(kCmdSurfaceMenu);
        Press(kCmdFormSurface);
        const std::vector<uint32_t> surfaces = RecordsOf(kTagSurface);
        EXPECT_FALSE(surfaces.empty());
        return surfaces.empty() ? 0 : surfaces.back();
    }
    // The square of side 1000 mm with its lower left corner at the origin.
    uint32_t FormSquare() {
        return FormSurface({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}});
    }

    // The line of the drawing that passes nearest the world point, by its end dots.
    static uint32_t LineThrough(Vec3 p) {
        uint32_t best = 0;
        double bestDistance = 1e300;
        for (const uint32_t l : RecordsOf(kTagLinecurve)) {
            const Vec3 a = EndA(l), b = EndB(l);
            const Vec3 ab = b - a;
            double t = DotProduct(p - a, ab) / DotProduct(ab, ab);
            t = t < 0 ? 0 : t > 1 ? 1 : t;
            const double d = Norm(a + t * ab - p);
            if (d < bestDistance) {
                bestDistance = d;
                best = l;
            }
        }
        return best;
    }

    std::vector<std::string> TakeMessages() {
        std::vector<std::string> texts;
        for (const HeadlessEvent &e : host.Messages())
            texts.push_back(e.caption + " | " + e.text);
        host.ClearLog();
        return texts;
    }

    static std::vector<uint32_t> Margin(uint32_t surface) {
        std::vector<uint32_t> m;
        for (int32_t i = 0; i < Surface{surface}.N(); ++i)
            m.push_back(Surface{surface}.Margin(i));
        return m;
    }
    static std::vector<uint32_t> MarginLines(uint32_t surface) {
        std::vector<uint32_t> m;
        for (const uint32_t e : Margin(surface))
            if (Record{e}.Tag() == kTagLinecurve)
                m.push_back(e);
        return m;
    }
    static int SidesOfLines(uint32_t surface) {
        int n = 0;
        for (int k = 0; k < 4; ++k)
            n += Surface{surface}.SideOfLines(k);
        return n;
    }
    // Where two images of the record area first differ: the record (of the current arena) and
    // the field's offset in it.
    static std::string FirstDifference(const std::vector<uint8_t> &a,
                                       const std::vector<uint8_t> &b) {
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
            if (a[i] == b[i])
                continue;
            const uint32_t off = pf + static_cast<uint32_t>(i);
            uint32_t rec = pf;
            WalkRecords([&](uint32_t r) {
                if (r <= off)
                    rec = r;
            });
            return "record " + std::to_string(rec) + " of tag " +
                   std::to_string(Record{rec}.Tag()) + ", byte " + std::to_string(off - rec) +
                   ": " + std::to_string(a[i]) + " against " + std::to_string(b[i]);
        }
        return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    }
    static int MarkerDots() {
        int n = 0;
        for (const uint32_t d : RecordsOf(kTagDot))
            n += Dot{d}.Kind() == kKindPartition ? 1 : 0;
        return n;
    }
};

inline std::string Warning(const char *text) { return cp("orvex - uyarı") + " | " + cp(text); }

} // namespace orvex::testing
