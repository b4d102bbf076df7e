/*
 * Colours the places where the drawing plane cuts a body, using cells that surface rendering has
 * already marked, so that pass has to come first. DrawB walks the body boxes and picks the owner
 * raster, depth raster and bitmap that match each body's selection. CutColour gives one flat
 * colour per body, as it depends on the view axis and the light but not on the cell.
 */
#include "view/body_render.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/bitmap.h"
#include "state/frame.h"
#include "state/raster.h"
#include "store/arena.h"
#include "store/records.h"
#include "store/selection.h"
#include "view/layers.h"
#include "view/surface_render.h"

namespace orvex {

namespace {

uint32_t Channel(double c) { return static_cast<uint32_t>(std::clamp(std::lround(c), 0L, 255L)); }

// With a light vector of unit length the factor f stays between 0.5 and 1. In the Top view under
// InitView's light, b is about -0.906 and f about 0.976, so grey 204 becomes 199. A zero view axis
// gives f = 0.75 instead of dividing by zero.
uint32_t CutColour(const Body &body) {
    const double depthLength = std::sqrt(xv * xv + yv * yv + zv * zv);
    const double b = depthLength > 0 ? (xv * Ax + yv * Ay + zv * Az) / depthLength : 0;
    const double f = 0.75 - 0.25 * b;
    if (nso == 0) {
        const Surface first{body.Surface(0)};
        const auto own = [f](uint32_t c) { return Channel(std::min<uint32_t>(c, 255) * f); };
        return Rgb(own(first.ColourRed()), own(first.ColourGreen()), own(first.ColourBlue()));
    }
    if (body.Sel() < 1)
        return Rgb(Channel(204 * f), Channel(204 * f), Channel(204 * f));
    return Rgb(Channel(150 * f), Channel(150 * f), Channel(255 * f));
}

} // namespace

void DrawB(uint8_t) {
    for (int32_t i = 0; i < ban && i < kMostBodyBoxes; ++i) {
        const BodyBox &box = ba[i];
        const auto off = static_cast<uint32_t>(box.body);
        // The range test comes first, so that no tag is read from an offset outside [pf, pw).
        if (off < pf || off >= pw || Record{off}.Tag() != kTagBody)
            continue;
        const Body body{off};
        if (body.Disp() == 0 || body.InView() == 0 || body.N() == 0)
            continue;
        const uint32_t colour = CutColour(body);
        const bool unselected = body.Sel() == 0;
        const std::vector<int32_t> &oo = unselected ? svoo : dvoo;
        std::vector<double> &ov = unselected ? svov : dvov;
        Bitmap &target = unselected ? hbm1 : hbm2;
        // The box holds pixel offsets from the view centre, U upward.
        for (int32_t t = box.leastT; t <= box.greatestT; ++t)
            for (int32_t u = box.leastU; u <= box.greatestU; ++u) {
                // The rasters count from the drawing area's corner, the bitmap from the window's,
                // hence voxm here and voxd below. kNoCell must be ruled out before indexing.
                const size_t cell = CellIndex(voxm + t, voym - u);
                if (cell == kNoCell || static_cast<uint32_t>(oo[cell]) != off)
                    continue;
                if (ov[cell] == kSameBodyCutDepth)
                    target.SetPixel(voxd + t, voyd - u, colour);
                else
                    ov[cell] = 0;
            }
    }
}

} // namespace orvex
