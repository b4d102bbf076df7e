#pragma once
// Random scenes of surfaces for comparing two ways of drawing them: surfaces of every type and
// colour type, bent or straight, some with a point-shaped side, some selected, some of a body,
// in both layers, with selected lines over them, in a random view, parallel or in perspective;
// and a digest of everything a drawing leaves behind (both layers, every raster, the body
// boxes, the records).

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "state/frame.h"
#include "state/modes.h"
#include "state/raster.h"
#include "state/redraw.h"
#include "store/arena.h"
#include "store/inview.h"
#include "store/records.h"
#include "store/selection.h"
#include "tests/surfgeom/surfgeom_fixture.h"
#include "view/layers.h"

namespace orvex::testing {

class RandomScene {
  public:
    explicit RandomScene(uint32_t seed) : seed_(seed) {}

    double Next() {
        seed_ = seed_ * 1664525u + 1013904223u;
        return static_cast<double>(seed_ >> 8) / 16777216.0;
    }
    Vec3 Around(double r) {
        return Vec3{(2 * Next() - 1) * r, (2 * Next() - 1) * r, (2 * Next() - 1) * r - r};
    }

    // A new design of `count` surfaces and a view of it; the layers white, the rasters empty.
    void Make(int count) {
        InitArena();
        InitLayers();
        grid = 0;
        axises = 0;
        hbm1.Clear(0xFFFFFF);
        hbm2.Clear(0xFFFFFF);
        // Every cell as new, its depths too, so that two drawings of the scene start alike.
        for (auto *r : {&svoo, &svto, &dvoo, &dvto})
            std::fill(r->begin(), r->end(), 0);
        for (auto *r : {&svov, &svtv, &dvov, &dvtv})
            std::fill(r->begin(), r->end(), 0.0);
        std::fill(dvp.begin(), dvp.end(), uint8_t{0});
        prsp = Next() < 0.4 ? 1 : 0;
        mmpsd = kScales[static_cast<size_t>(Next() * 6) % 6];
        ComputeViewBounds();
        const double reach = (Next() < 0.2 ? 1000 : 150) * mmpsd;
        // Every new record may shift the body: it is kept in a handle.
        Handle body;
        for (int i = 0; i < count; ++i)
            NewOne(reach, body);
        // The groups follow the bodies made.
        EXPECT_TRUE(WithRollback([] { CCG(); }));
        nso = Next() < 0.3 ? 1 : 0;
        const Vec3 t = Unit(Around(1) + Vec3{0, 0, 1});
        const Vec3 v = Unit(Cross(t, Unit(Around(1) + Vec3{0.5, 0.5, 1})));
        SetViewFrame({t, Cross(v, t), v, Around(reach / 3)});
        FIV();
    }

  private:
    void NewOne(double reach, Handle &body) {
        const Vec3 centre = Around(reach);
        const double size = (Next() < 0.3 ? 0.05 : 0.6) * reach;
        Handle a, b, c, d, line[4];
        a = NewEndDot(centre + Around(size));
        b = NewEndDot(centre + Around(size));
        c = NewEndDot(centre + Around(size));
        d = NewEndDot(centre + Around(size));
        line[0] = NewLineBetween(a, b);
        line[1] = NewLineBetween(c, b);
        line[2] = NewLineBetween(d, c);
        line[3] = NewLineBetween(a, d);
        for (int i = 0; i < 4; ++i)
            if (Next() < 0.7)
                BendLine(line[i], centre + Around(size), centre + Around(size));
        const uint8_t type = Next() < 0.5 ? kSurfaceRegular : kSurfaceConstantDeviated;
        const bool pointShaped = Next() < 0.15;
        Handle s;
        s = pointShaped
                ? NewSurfaceOver({{{line[0]}}, {{line[1]}}, {{c}, false}, {{line[3]}}}, type)
                : NewSurfaceOver({{{line[0]}}, {{line[1]}}, {{line[2]}}, {{line[3]}}}, type);
        const Surface sf{s};
        sf.SetSel(static_cast<int8_t>(Next() < 0.2 ? 1 : 0));
        sf.SetDisp(static_cast<int8_t>(Next() < 0.5 ? 1 : 2));
        sf.SetColourType(static_cast<uint8_t>(1 + static_cast<int>(Next() * 3) % 3));
        sf.SetColourRed(static_cast<uint32_t>(Next() * 256));
        sf.SetColourGreen(static_cast<uint32_t>(Next() * 256));
        sf.SetColourBlue(static_cast<uint32_t>(Next() * 256));
        if (Next() < 0.25) {
            if (uint32_t{body} == 0 || Next() < 0.3)
                body = NewBody().off;
            AddListEntry(body, s);
            Surface{s}.SetBody(body);
        }
        // A selected margin line shows over the surfaces of the dynamic layer.
        if (Next() < 0.2) {
            const Linecurve l{Surface{s}.Margin(0)};
            l.SetSel(1);
            l.SetDisp(2);
        }
    }

    uint32_t seed_;
};

// FNV-1a over everything a drawing leaves: both layers, the rasters, the body boxes and the
// records.
inline uint64_t DrawingDigest() {
    uint64_t h = 14695981039346656037ull;
    const auto add = [&](const void *data, size_t n) {
        const auto *bytes = static_cast<const uint8_t *>(data);
        for (size_t i = 0; i < n; ++i)
            h = (h ^ bytes[i]) * 1099511628211ull;
    };
    for (const Bitmap *b : {&hbm1, &hbm2})
        add(b->Data(), static_cast<size_t>(b->Width()) * b->Height() * sizeof(uint32_t));
    for (const auto *r : {&svoo, &svto, &dvoo, &dvto})
        add(r->data(), r->size() * sizeof(int32_t));
    for (const auto *r : {&svov, &svtv, &dvov, &dvtv})
        add(r->data(), r->size() * sizeof(double));
    add(dvp.data(), dvp.size());
    add(&ban, sizeof ban);
    add(ba, sizeof(BodyBox) * static_cast<size_t>(ban));
    add(mem + pf, pw - pf);
    return h;
}

} // namespace orvex::testing
