/*
 * Holds the object rasters of both layers and finds the nearest depth at a cell. CreateRasters has
 * to run before a cell is used; it gives all rasters one size, so an index from CellIndex fits
 * each of them.
 */
#include "state/raster.h"

#include <algorithm>

#include "state/frame.h"

namespace orvex {

int32_t rasterColumns = 0;
int32_t rasterRows = 0;

std::vector<int32_t> svoo;
std::vector<double> svov;
std::vector<int32_t> svto;
std::vector<double> svtv;
std::vector<int32_t> dvoo;
std::vector<double> dvov;
std::vector<int32_t> dvto;
std::vector<double> dvtv;
std::vector<uint8_t> dvp;
bool svtoInUse = false;
bool dvtoInUse = false;

bool InsideDrawingArea(int32_t x, int32_t y) {
    const int32_t T = x - voxd;
    const int32_t U = voyd - y;
    return T >= minT && T <= maxT && U >= minU && U <= maxU;
}

void CreateRasters(int32_t columns, int32_t rows) {
    rasterColumns = std::max(columns, kLeastRasterColumns);
    rasterRows = std::max(rows, kLeastRasterRows);
    const size_t cells = static_cast<size_t>(rasterColumns) * static_cast<size_t>(rasterRows);
    for (std::vector<int32_t> *r : {&svoo, &svto, &dvoo, &dvto})
        r->assign(cells, 0);
    for (std::vector<double> *r : {&svov, &svtv, &dvov, &dvtv})
        r->assign(cells, 0.0);
    dvp.assign(cells, 0);
    // Every transparent identity is 0 now, so neither raster holds a surface.
    svtoInUse = false;
    dvtoInUse = false;
}

void ClearRaster(std::vector<int32_t> &raster) { std::fill(raster.begin(), raster.end(), 0); }

void ClearRaster(std::vector<uint8_t> &raster) {
    std::fill(raster.begin(), raster.end(), uint8_t{0});
}

bool NearestDepthAt(size_t cell, double &depth) {
    if (cell == kNoCell)
        return false;
    bool found = false;
    const auto consider = [&](const std::vector<int32_t> &identity,
                              const std::vector<double> &depths) {
        // Clearing leaves old depths behind, so the identity decides whether the depth counts.
        if (identity[cell] == 0)
            return;
        // The first object found overwrites whatever the caller had in depth; later ones must be
        // nearer. With -50 in svoo and -20 in svto the result is -20. If no object is found, depth
        // stays untouched.
        if (!found || depths[cell] > depth)
            depth = depths[cell];
        found = true;
    };
    consider(dvoo, dvov);
    consider(svoo, svov);
    consider(dvto, dvtv);
    consider(svto, svtv);
    return found;
}

} // namespace orvex
