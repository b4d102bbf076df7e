#pragma once
// The per-pixel rasters beside the two layer bitmaps: which object was drawn at each pixel of
// the drawing area, at what depth, and (in the dynamic layer) with what priority. Hidden-line
// removal, blending behind transparent surfaces and every click that finds the object under
// the pointer read them.
//
// A cell is named by its drawing-area column c (0 at the left edge) and row r (0 at the top
// edge): c = voxm + T, r = voym - U. The rasters are column-major, the cell (c, r) at index
// c * rasterRows + r. They cover the drawing area as laid out at the first paint, and never
// less than 1239 x 939 cells; a cell outside them has no index and is never read or written,
// whatever size the window takes later.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "state/frame.h"

namespace orvex {

inline constexpr int32_t kLeastRasterColumns = 1239;
inline constexpr int32_t kLeastRasterRows = 939;

// Priorities in `dvp`.
enum RasterPriority : uint8_t {
    kPriorityLine = 1,      // an unselected line
    kPriorityMarked = 2,    // a selected or marked line, or the inside of a point marker
    kPriorityMarkerRim = 3, // the rim of a point marker
};

extern int32_t rasterColumns;
extern int32_t rasterRows;

// Static layer: the opaque and the transparent object drawn at each cell, with its depth v in
// millimetres (larger is nearer). An identity is a record offset; 0 is an empty cell, whose
// depth means nothing.
extern std::vector<int32_t> svoo;
extern std::vector<double> svov;
extern std::vector<int32_t> svto;
extern std::vector<double> svtv;
// Dynamic layer: the same, and the priority of what `dvoo` holds.
extern std::vector<int32_t> dvoo;
extern std::vector<double> dvov;
extern std::vector<int32_t> dvto;
extern std::vector<double> dvtv;
extern std::vector<uint8_t> dvp;

// Whether a transparent raster may hold a surface. Clearing the raster may set its flag to false;
// drawing anything that can write a transparent raster sets both to true first (a surface of the
// transparent colour type, and the redraw before the bodies). Lines, markers and surfaces look
// behind transparent surfaces only while one may be there: most pictures have none, and the
// cells cost time.
extern bool svtoInUse;
extern bool dvtoInUse;

inline constexpr size_t kNoCell = static_cast<size_t>(-1);

// The index of cell (column, row), or kNoCell when it lies outside the rasters.
inline size_t CellIndex(int32_t column, int32_t row) {
    if (column < 0 || row < 0 || column >= rasterColumns || row >= rasterRows)
        return kNoCell;
    return static_cast<size_t>(column) * static_cast<size_t>(rasterRows) + static_cast<size_t>(row);
}

// Whether window pixel (x, y) lies in the drawing area, its edges included: minT <= T <= maxT,
// minU <= U <= maxU.
bool InsideDrawingArea(int32_t x, int32_t y);

// The cell under window pixel (x, y), or kNoCell when the pixel lies outside the drawing area
// or outside the rasters. Every pixel of a line asks it.
inline size_t CellOfWindowPixel(int32_t x, int32_t y) {
    const int32_t T = x - voxd;
    const int32_t U = voyd - y;
    if (T < minT || T > maxT || U < minU || U > maxU)
        return kNoCell;
    return CellIndex(voxm + T, voym - U);
}

// Makes all nine rasters `columns` x `rows` cells (never less than the least size), every
// identity, depth and priority 0.
void CreateRasters(int32_t columns, int32_t rows);

// Clearing sets every identity (and for `dvp` every priority) to 0; depths are left.
void ClearRaster(std::vector<int32_t> &raster);
void ClearRaster(std::vector<uint8_t> &raster);

// The largest depth held at a cell by the four object rasters, counting only those that hold
// an object there; false when none does.
bool NearestDepthAt(size_t cell, double &depth);

} // namespace orvex
