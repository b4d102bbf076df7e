/*
 * Turns positions in the view into world coordinates and writes them as text into the readout
 * fields. WriteCCD serves the pointer and touches the dynamic layer only, while WriteVPD serves
 * the corners and the centre and keeps both layers alike. Both clear a field before writing it,
 * because WriteField only adds text on top of what is there.
 */
#include "shell/readouts.h"

#include <iterator>
#include <optional>

#include "platform/bitmap.h"
#include "platform/platform.h"
#include "shell/draw.h"
#include "shell/layout.h"
#include "shell/numfmt.h"
#include "shell/window.h"
#include "state/elements.h"
#include "state/frame.h"
#include "state/pointer.h"
#include "state/raster.h"
#include "state/redraw.h"
#include "store/arena.h"
#include "store/pick.h"
#include "store/records.h"
#include "view/layers.h"

namespace orvex {

namespace {

constexpr uint32_t kBlack = Rgb(0, 0, 0);

// The x, y, z fields of each group.
using Fields = int32_t[3];
constexpr Fields kDrawingPlaneFields = {kPlaneX, kPlaneY, kPlaneZ};
constexpr Fields kObjectFields = {kObjectX, kObjectY, kObjectZ};
constexpr Fields kXyPlaneFields = {kXyPlaneX, kXyPlaneY, kXyPlaneZ};
// Row k belongs to entry k of `places` in WriteVPD, so the two must keep the same order.
constexpr Fields kViewFields[] = {
    {kTopLeftX, kTopLeftY, kTopLeftZ},
    {kTopRightX, kTopRightY, kTopRightZ},
    {kBottomLeftX, kBottomLeftY, kBottomLeftZ},
    {kBottomRightX, kBottomRightY, kBottomRightZ},
    {kCentreX, kCentreY, kCentreZ},
};

// White inside the field's sunken frame, which stays.
void ClearField(Bitmap &b, int32_t field) {
    const ElementRect &r = ar[field];
    b.FillRect({r.left + 1, r.top + 1, r.right, r.bottom}, hbrdisp);
}

void WriteField(Bitmap &b, int32_t field, const std::string &text) {
    const ElementRect &r = ar[field];
    TextRequest request;
    request.colour = kBlack;
    request.origin = {r.left + 1, r.top + 1};
    request.clip = {r.left + 1, r.top + 1, r.right, r.bottom};
    request.align = TextAlign::Centre;
    DrawFitted(b, request, text, TextFit::Number);
}

void WritePointerPoint(const Fields &fields, const Vec3 &p) {
    WriteField(hbm2, fields[0], CoordinateText(p.x, mmpsd));
    WriteField(hbm2, fields[1], CoordinateText(p.y, mmpsd));
    WriteField(hbm2, fields[2], CoordinateText(p.z, mmpsd));
}

// The dot being dragged, if `drag` names one.
bool DraggedDot(Dot &dot) {
    // `drag` can also hold values that name no record, so the range is checked before the tag is
    // read. The dot is usable only when the result is true.
    if (drag < static_cast<int32_t>(floc) || static_cast<uint32_t>(drag) >= pw)
        return false;
    dot = Dot{static_cast<uint32_t>(drag)};
    return dot.Tag() == kTagDot;
}

} // namespace

// 2500 mm is handed on as 2.5 with "m" at scale 100, as 250 with "cm" at 20 and as 2500 with "mm"
// at 10.
std::string CoordinateText(double millimetres, double scale) {
    if (scale >= 100)
        return ShortNumberText(millimetres / 1000) + "m";
    if (scale >= 20)
        return ShortNumberText(millimetres / 10) + "cm";
    return ShortNumberText(millimetres) + "mm";
}

void WriteCCD(int32_t T, int32_t U) {
    // Set before the early returns, so that fields which were only cleared reach the window too.
    blt = 1;
    for (const Fields *group : {&kDrawingPlaneFields, &kObjectFields, &kXyPlaneFields})
        for (const int32_t field : *group)
            ClearField(hbm2, field);

    // Beyond the drawing area there is nothing under the pointer to read.
    if (T < minT || T > maxT || U < minU || U > maxU)
        return;
    // Pixels become millimetres on the drawing plane: at 10 mm per pixel, T = 30 gives t = 300.
    const double t = T * mmpsd;
    const double u = U * mmpsd;
    WritePointerPoint(kDrawingPlaneFields, ViewToWorld({t, u, 0}));
    // The rasters hold depths of the parallel projection only.
    if (prsp == 1)
        return;
    if (Dot dot; DraggedDot(dot)) {
        WritePointerPoint(kObjectFields, {dot.X(), dot.Y(), dot.Z()});
        return;
    }
    // Any other drag leaves the object and xy-plane groups empty, as cleared above.
    if (drag != 0)
        return;

    double depth = 0;
    // U grows upward and window y downward, hence the minus: with the centre at (500, 400), T = 30
    // and U = 20 give pixel (530, 380).
    if (NearestDepthAt(CellOfWindowPixel(voxd + T, voyd - U), depth))
        WritePointerPoint(kObjectFields, ViewToWorld({t, u, depth}));
    if (const std::optional<double> v = XyPlaneDepth(t, u)) {
        const Vec3 p = ViewToWorld({t, u, *v});
        WriteField(hbm2, kXyPlaneFields[0], CoordinateText(p.x, mmpsd));
        WriteField(hbm2, kXyPlaneFields[1], CoordinateText(p.y, mmpsd));
        // Written as a plain zero, since p.z may carry a small rounding error.
        WriteField(hbm2, kXyPlaneFields[2], "0");
    }
}

void WriteVPD() {
    // Dividing by 2.0 keeps the half: -300 and 301 give 0.5.
    const double midT = (mint + maxt) / 2.0;
    const double midU = (minu + maxu) / 2.0;
    const Vec3 places[] = {
        {static_cast<double>(mint), static_cast<double>(maxu), 0},
        {static_cast<double>(maxt), static_cast<double>(maxu), 0},
        {static_cast<double>(mint), static_cast<double>(minu), 0},
        {static_cast<double>(maxt), static_cast<double>(minu), 0},
        {midT, midU, 0},
    };
    for (size_t k = 0; k < std::size(places); ++k) {
        const Vec3 p = ViewToWorld(places[k]);
        const double values[] = {p.x, p.y, p.z};
        for (size_t j = 0; j < 3; ++j) {
            const int32_t field = kViewFields[k][j];
            // Another group may be using this place, and clearing a hidden field would wipe out
            // its text.
            if (as[field] == kHidden)
                continue;
            for (Bitmap *b : {&hbm1, &hbm2}) {
                ClearField(*b, field);
                WriteField(*b, field, LongNumberText(values[j]));
            }
        }
    }
}

} // namespace orvex
