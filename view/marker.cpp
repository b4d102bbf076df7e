#include "view/marker.h"

#include <cstdlib>

#include "state/elements.h"
#include "state/frame.h"
#include "state/modes.h"
#include "state/raster.h"
#include "store/arena.h"
#include "store/records.h"

namespace orvex {

namespace {

constexpr MarkerColours kRedPoint{0x0000FF, 0x9999CC, 0x000000};
constexpr MarkerColours kGreenPoint{0x00FF00, 0x99CC99, 0x000000};
constexpr MarkerColours kMagentaPoint{0xFF00FF, 0xDD55DD, 0x000000};
constexpr MarkerColours kYellowPoint{0x00FFFF, 0x55DDDD, 0x000000};
// A point of the three-point drawing plane: white rim; covered, a paler shade of its inside.
constexpr MarkerColours kPlanePoint{0x555599, 0xAAAACC, 0xFFFFFF};

// While the corner dialog is open, the end dots of the lines of the margin that waits for its
// corners are its candidates.
bool IsCornerCandidate(uint32_t dot) {
    if (odfm != kCornerDialogFrame || Dot{dot}.Kind() != kKindEndPoint)
        return false;
    for (int32_t i = 0; i < nway[0]; ++i)
        if (Linecurve{way[i]}.EndA() == dot || Linecurve{way[i]}.EndB() == dot)
            return true;
    return false;
}

bool IsChosenCorner(uint32_t dot) {
    for (const Handle &corner : pcorner)
        if (corner == dot)
            return true;
    return false;
}

// Setting points look as they do in curve setting: the end-points and the section ends red,
// every other point green.
MarkerColours SettingPoint(uint8_t kind) {
    return kind <= kKindSectionEndB ? kRedPoint : kGreenPoint;
}

bool CoveredAt(size_t cell, double v) {
    return (dvoo[cell] != 0 && dvov[cell] > v) || (svoo[cell] != 0 && svov[cell] > v) ||
           (dvtoInUse && dvto[cell] != 0 && dvtv[cell] > v) ||
           (svtoInUse && svto[cell] != 0 && svtv[cell] > v);
}

} // namespace

MarkerColours MarkerColoursOf(uint32_t dot) {
    const uint8_t kind = Dot{dot}.Kind();
    switch (kind) {
    case kKindMoveHandle:
        return kRedPoint;
    case kKindRotateX:
        return {0xFFCCCC, 0xCC9999, 0xFF0000};
    case kKindRotateY:
        return {0xCCFFCC, 0x99CC99, 0x00AA00};
    case kKindRotateZ:
        return {0xCCCCFF, 0x9999CC, 0x0000DD};
    case kKindRoundingCentre:
        return kGreenPoint;
    default:
        break;
    }
    if (af == kCmdLine)
        return {0xFF8877, 0xDDAAAA, 0x442222};
    if (af == kCmdCurveSetting || af == kCmdSurfaceCurveSetting)
        return SettingPoint(kind);
    if (kind == kKindPartition)
        return kYellowPoint;
    // The corner candidates keep their kind 0 while the corner dialog shows them.
    if (kind == kKindCorner || IsCornerCandidate(dot))
        return IsChosenCorner(dot) ? kMagentaPoint : MarkerColours{0xFFFFFF, 0xDDDDDD, 0x000000};
    if (af == kCmdPointIntegration)
        return dot == pd2 ? kMagentaPoint : MarkerColours{0xBBBBBB, 0x999999, 0x000000};
    switch (kind) {
    case kKindSizing:
        return {0x00FF00, 0x55DD55, 0x000000};
    case kKindYellow:
    case kKindArc:
        return kYellowPoint;
    case kKindPlanePoint:
        return kPlanePoint;
    default:
        // Any other dot shown outside those functions (an end-point caught for integration,
        // say) keeps the look it has in curve setting.
        return SettingPoint(kind);
    }
}

void DrawP(uint32_t dot, Bitmap &bitmap) {
    const Dot d{dot};
    const Vec3 p = WorldToView({d.X(), d.Y(), d.Z()});
    if (!(mint <= p.x - 3 && p.x + 3 <= maxt && minu <= p.y - 3 && p.y + 3 <= maxu && p.z <= 1))
        return;
    const MarkerColours colours = MarkerColoursOf(dot);
    const PixelPoint centre = RasterCell(ProjectToScreen(p), PixelRounding::Truncate);
    // The moving end of the rubber-band line is no point to catch.
    const bool record = ppl == 0 || Linecurve{ppl}.EndB() != dot;
    for (int32_t i = -2; i <= 2; ++i) {
        for (int32_t j = -2; j <= 2; ++j) {
            const bool rim = std::abs(i) == 2 || std::abs(j) == 2;
            if (rim && std::abs(i) == std::abs(j))
                continue; // the four corners
            const int32_t column = centre.x + i;
            const int32_t row = centre.y + j;
            const int32_t T = column - voxm;
            const int32_t U = voym - row;
            // At coarse scales the 3 mm margin is less than the marker's half width.
            if (T < minT || T > maxT || U < minU || U > maxU)
                continue;
            const size_t cell = CellIndex(column, row);
            if (cell == kNoCell)
                continue;
            const uint32_t colour =
                rim ? colours.rim : (CoveredAt(cell, p.z) ? colours.covered : colours.inside);
            if (record) {
                dvoo[cell] = static_cast<int32_t>(dot);
                dvov[cell] = p.z;
                dvp[cell] = rim ? kPriorityMarkerRim : kPriorityMarked;
            }
            bitmap.SetPixel(voxd + T, voyd - U, colour);
        }
    }
}

} // namespace orvex
