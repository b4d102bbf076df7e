/*
 * Copies the current view (frame, scale and display switches) into fixed places of the header,
 * with a grid step looked up from the scale.
 */
#include "store/header.h"

#include "state/frame.h"
#include "state/redraw.h"
#include "store/arena.h"
#include "store/records.h"

namespace orvex {

std::optional<double> GridStepOfScale(double mmPerPixel) {
    struct Step {
        double scale, step;
    };
    constexpr Step kSteps[] = {{0.5, 0.5}, {1, 0.5}, {2, 1},   {5, 2},
                               {10, 5},    {20, 10}, {50, 20}, {100, 50}};
    // Matches exactly, without rounding or interpolation: 5 gives 2, but 3 gives no step.
    for (const Step &s : kSteps)
        if (s.scale == mmPerPixel)
            return s.step;
    return std::nullopt;
}

void SaveViewInHeader() {
    // At a scale outside the table the header keeps the grid step it already had.
    if (const std::optional<double> step = GridStepOfScale(mmpsd))
        WriteAt<double>(header::kGridStep, *step);
    // The order is the stored layout: eight bytes each, back to back, so yt lands 32 bytes after
    // kViewFrame.
    const double frame[] = {xt, xu, xv, xs, yt, yu, yv, ys, zt, zu, zv, zs};
    uint32_t at = header::kViewFrame;
    for (const double c : frame) {
        WriteAt<double>(at, c);
        at += sizeof(double);
    }
    WriteAt<double>(header::kScale, mmpsd);
    WriteAt<uint8_t>(header::kAxes, axises);
    WriteAt<uint8_t>(header::kGrid, grid);
    WriteAt<uint8_t>(header::kPerspective, prsp);
}

} // namespace orvex
