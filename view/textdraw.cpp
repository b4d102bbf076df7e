#include "view/textdraw.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "state/frame.h"
#include "state/raster.h"
#include "state/writing.h"
#include "store/arena.h"
#include "store/records.h"
#include "store/selection.h"
#include "view/layers.h"
#include "view/marker.h"

namespace orvex {

namespace {

constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr uint32_t kBlack = Rgb(0, 0, 0);

// Nothing in front of the drawing plane by more than this is drawn.
constexpr double kFrontMost = 1.0;
// The frame conversions leave a point meant for a pixel's edge a hair to either side of it.
constexpr double kPixelEdgeTolerance = 1e-6;

Vec3 TextVec(const Text &t, double (Text::*at)(int) const) {
    return {(t.*at)(0), (t.*at)(1), (t.*at)(2)};
}

int32_t Channel(double v) { return static_cast<int32_t>(std::clamp(std::round(v), 0.0, 255.0)); }

// The colour a finished writing is drawn in: shaded like a plane by its normal against the
// light, blue while selected, grey while something else is.
uint32_t ColourOf(const Text &t, Vec3 row, Vec3 column) {
    Vec3 normal = Cross(row, column);
    if (normal.z < 0)
        normal = normal * -1.0;
    const double length = Norm(normal);
    const double b = length > 0 ? DotProduct(normal, Vec3{Ax, Ay, Az}) / length : 0;
    const double c = 0.75 - 0.25 * b;
    if (t.Sel() >= 1)
        return Rgb(static_cast<uint32_t>(Channel(c * 150 / 2)),
                   static_cast<uint32_t>(Channel(c * 150 / 1.2)),
                   static_cast<uint32_t>(Channel(c * 255)));
    if (nso != 0) {
        const auto grey = static_cast<uint32_t>(Channel(c * 180));
        return Rgb(grey, grey, grey);
    }
    return Rgb(static_cast<uint32_t>(Channel(t.ColourRed() * c)),
               static_cast<uint32_t>(Channel(t.ColourGreen() * c)),
               static_cast<uint32_t>(Channel(t.ColourBlue() * c)));
}

// The step along one direction of the writing that moves its projection by at most half a
// screen pixel: the scale's half, or longer where the direction is seen nearly edge-on (it
// then moves the picture by a quarter pixel at most), never longer than a pixel of the writing.
double StepAlong(Vec3 direction, double pixelSize) {
    const Vec3 v = WorldToViewDirection(direction);
    const double speed = std::max(std::fabs(v.x), std::fabs(v.y));
    if (speed >= 0.5)
        return mmpsd / 2;
    return speed > 0 ? std::min(pixelSize, mmpsd / (4 * speed)) : pixelSize;
}

// Whether some point of the view parallelogram corner + [0, a] + [0, b] may lie in the visible
// extent, on or behind the drawing plane.
bool MayShow(Vec3 corner, Vec3 a, Vec3 b) {
    double lo[3] = {corner.x, corner.y, corner.z};
    double hi[3] = {corner.x, corner.y, corner.z};
    for (const Vec3 &p : {corner + a, corner + b, corner + a + b}) {
        const double c[3] = {p.x, p.y, p.z};
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], c[i]);
            hi[i] = std::max(hi[i], c[i]);
        }
    }
    return hi[0] >= mint && lo[0] <= maxt && hi[1] >= minu && lo[1] <= maxu && lo[2] <= kFrontMost;
}

// A range of steps, both ends included; empty when first > last.
struct StepRange {
    int64_t first = 0, last = -1;
};

// How many steps of `step` fit before `size`: 0, step, 2·step, ... while below size.
double Steps(double size, double step) { return std::ceil(size / step); }

// Narrows `r` to the steps i for which c + i·d, give or take one step, lies in [lo, hi].
void Clip(StepRange &r, double c, double d, double lo, double hi) {
    if (d == 0) {
        if (c < lo || c > hi)
            r.last = r.first - 1;
        return;
    }
    double from = (lo - c) / d, to = (hi - c) / d;
    if (from > to)
        std::swap(from, to);
    if (!(to >= static_cast<double>(r.first) - 1 && from <= static_cast<double>(r.last) + 1)) {
        r.last = r.first - 1;
        return;
    }
    from = std::max(from, static_cast<double>(r.first) + 1);
    to = std::min(to, static_cast<double>(r.last) - 1);
    r.first = std::max(r.first, static_cast<int64_t>(std::ceil(from)) - 1);
    r.last = std::min(r.last, static_cast<int64_t>(std::floor(to)) + 1);
}

// The steps i < count along `direction` from `start` at which some point start + i·step·direction
// + k·other (0 <= k < otherCount) may lie in the visible extent, on or behind the drawing plane:
// the steps the walk of a pixel has to take, however large the pixel is against the view.
StepRange VisibleSteps(Vec3 start, Vec3 direction, double step, double count, Vec3 other,
                       double otherCount) {
    StepRange r;
    r.first = 0;
    r.last = static_cast<int64_t>(std::min(count, 9e15)) - 1;
    const Vec3 d = direction * step;
    const Vec3 far = other * std::max(otherCount - 1, 0.0);
    const double lowT = std::min(0.0, far.x), highT = std::max(0.0, far.x);
    const double lowU = std::min(0.0, far.y), highU = std::max(0.0, far.y);
    const double lowV = std::min(0.0, far.z);
    Clip(r, start.x, d.x, mint - highT, maxt - lowT);
    Clip(r, start.y, d.y, minu - highU, maxu - lowU);
    Clip(r, start.z, d.z, -std::numeric_limits<double>::infinity(), kFrontMost - lowV);
    return r;
}

void DrawFinished(const Text &t, Bitmap &target) {
    if (t.Shown() == 0)
        return;
    const Vec3 corner = TextVec(t, &Text::Corner);
    const Vec3 row = TextVec(t, &Text::RowDir);
    const Vec3 column = TextVec(t, &Text::ColDir);
    const double s = t.PixelSize();
    if (!(s > 0))
        return;
    const uint32_t colour = ColourOf(t, row, column);
    const bool staticLayer = &target == &hbm1;
    std::vector<int32_t> &identities = staticLayer ? svoo : dvoo;
    std::vector<double> &depths = staticLayer ? svov : dvov;
    const Vec3 viewCorner = WorldToView(corner);
    const Vec3 viewRow = WorldToViewDirection(row);
    const Vec3 viewColumn = WorldToViewDirection(column);
    const double stepP = StepAlong(row, s);
    const double stepQ = StepAlong(column, s);
    const auto identity = static_cast<int32_t>(t.off);
    const int32_t entries = t.Count() / 2;
    for (int32_t e = 0; e < entries; ++e) {
        const int32_t j = t.Pixel(2 * e);
        const int32_t k = t.Pixel(2 * e + 1);
        const Vec3 pixelCorner = viewCorner + viewRow * (j * s) + viewColumn * (k * s);
        if (!MayShow(pixelCorner, viewRow * s, viewColumn * s))
            continue;
        bool first = true;
        double firstT = 0, firstU = 0;
        const StepRange across = VisibleSteps(pixelCorner, viewRow, stepP, Steps(s, stepP),
                                              viewColumn * stepQ, Steps(s, stepQ));
        for (int64_t a = across.first; a <= across.last && static_cast<double>(a) * stepP < s;
             ++a) {
            const Vec3 rowStart = pixelCorner + viewRow * (static_cast<double>(a) * stepP);
            const StepRange along =
                VisibleSteps(rowStart, viewColumn, stepQ, Steps(s, stepQ), Vec3{}, 1);
            for (int64_t b = along.first; b <= along.last && static_cast<double>(b) * stepQ < s;
                 ++b) {
                const Vec3 w = rowStart + viewColumn * (static_cast<double>(b) * stepQ);
                if (w.x < mint || w.x > maxt || w.y < minu || w.y > maxu || w.z > kFrontMost)
                    continue;
                const ScreenPoint screen = ProjectToScreen(w);
                const double tt = screen.T * mmpsd, uu = screen.U * mmpsd;
                if (a == 0 && b == 0) {
                    first = false;
                    firstT = tt;
                    firstU = uu;
                } else if (!first && std::fabs(tt - firstT) < mmpsd &&
                           std::fabs(uu - firstU) < mmpsd) {
                    continue;
                }
                const auto T = static_cast<int32_t>(std::floor(screen.T + kPixelEdgeTolerance));
                const auto U = static_cast<int32_t>(std::ceil(screen.U - kPixelEdgeTolerance));
                if (const size_t cell = CellIndex(voxm + T, voym - U); cell != kNoCell) {
                    identities[cell] = identity;
                    depths[cell] = w.z;
                }
                target.SetPixel(voxd + T, voyd - U, colour);
            }
        }
    }
}

// ---- the writing being entered ---------------------------------------------------------------

// The part of the quadrangle inside the drawing area and the bitmap, as a Win32 rectangle.
PixelRect VisibleBox(const Bitmap &target) {
    const PixelRect area = DrawingAreaPixels();
    return {std::max({txrt.left, area.left, 0}), std::max({txrt.top, area.top, 0}),
            std::min({txrt.right + 1, area.right, target.Width()}),
            std::min({txrt.bottom + 1, area.bottom, target.Height()})};
}

void DrawCharacters(Bitmap &target, std::string_view characters) {
    TextRequest request;
    request.font = hfont;
    request.colour = kBlack;
    request.origin = {txrt.left, txrt.top};
    request.clip = VisibleBox(target);
    platform().DrawText(target, request, characters);
}

// One frame pixel, inside the drawing area only.
void FramePixel(Bitmap &target, const PixelRect &area, int32_t x, int32_t y) {
    if (x >= area.left && x < area.right && y >= area.top && y < area.bottom)
        target.SetPixel(x, y, kBlack);
}

void DrawFrame(Bitmap &target) {
    const PixelRect area = DrawingAreaPixels();
    for (int32_t x = txrt.left - 1; x <= txrt.right + 1; ++x) {
        FramePixel(target, area, x, txrt.top - 1);
        FramePixel(target, area, x, txrt.bottom + 1);
    }
    for (int32_t y = txrt.top - 1; y <= txrt.bottom + 1; ++y) {
        FramePixel(target, area, txrt.left - 1, y);
        FramePixel(target, area, txrt.right + 1, y);
    }
}

// The inked pixels of the quadrangle, column by column and top to bottom in a column, each
// counted from the pixel one column left of and one row above the quadrangle's corner.
std::vector<int32_t> InkOf(const Bitmap &target) {
    const PixelRect box = VisibleBox(target);
    std::vector<int32_t> ink;
    for (int32_t i = box.left; i < box.right; ++i)
        for (int32_t r = box.top; r < box.bottom; ++r)
            if (target.GetPixel(i, r) != kWhite) {
                ink.push_back(i - txrt.left - 1);
                ink.push_back(r - txrt.top - 1);
            }
    return ink;
}

// The record's pixel list becomes `ink`, in one shift of the bytes behind it.
void StoreInk(const std::vector<int32_t> &ink) {
    WithRollback([&] {
        const auto had = static_cast<int64_t>(Text{ptt}.N());
        const uint32_t end = ptt + kTextFixed + 4 * static_cast<uint32_t>(had);
        const int64_t delta = 4 * (static_cast<int64_t>(ink.size()) - had);
        ShiftData(end, static_cast<int32_t>(delta));
        const Text t{ptt};
        for (size_t i = 0; i < ink.size(); ++i)
            WriteAt<int32_t>(ptt + kTextFixed + 4 * static_cast<uint32_t>(i), ink[i]);
        t.SetN(static_cast<uint32_t>(ink.size()));
    });
}

void DrawEntered(Bitmap &target) {
    for (const uint32_t handle : {uint32_t{ptd1}, uint32_t{ptd2}})
        if (handle != 0)
            DrawP(handle, target);
    DrawFrame(target);
    target.FillRect(VisibleBox(target), kWhite);
    const int32_t typed = std::clamp(txn, 0, kMostWritingCharacters);
    std::string characters(reinterpret_cast<const char *>(txb), static_cast<size_t>(typed));
    DrawCharacters(target, characters);
    StoreInk(InkOf(target));
    // The cursor shows where the next character goes; it is not part of the writing.
    characters.push_back('|');
    DrawCharacters(target, characters);
}

} // namespace

void DrawT(uint32_t text, Bitmap &target) {
    // A picture drawn off the window shows the writing being entered as the raster it holds:
    // its quadrangle lives in the window's pixels, which the picture's tiles are not.
    if (text != 0 && text == ptt && pictureFilter == nullptr) {
        DrawEntered(target);
        return;
    }
    DrawFinished(Text{text}, target);
}

} // namespace orvex
