/*
 * Allocates, clears and resizes a grid of cells, building a resized grid apart and moving it over
 * the old one.
 */
#include "model/CellGrid.h"

#include <algorithm>

namespace vantrel::model {

// CellCount reads the bounds, which are ready because they are declared before cells.
CellGrid::CellGrid(int minX, int maxX, int minY, int maxY)
    : minX(minX), maxX(maxX), minY(minY), maxY(maxY), cells(CellCount(), 0) {}

void CellGrid::Clear() { cells.assign(CellCount(), 0); }

void CellGrid::Resize(int newMinX, int newMaxX, int newMinY, int newMaxY) {
    CellGrid resized(newMinX, newMaxX, newMinY, newMaxY);
    // Copy only the overlap, row by row, so the cost follows the smaller grid.
    int x0 = std::max(minX, newMinX), x1 = std::min(maxX, newMaxX);
    int y0 = std::max(minY, newMinY), y1 = std::min(maxY, newMaxY);
    if (x0 <= x1 && y0 <= y1) {
        long long run = static_cast<long long>(x1) - x0 + 1;
        // A long long counter lets the loop end even when y1 is the highest int.
        for (long long y = y0; y <= y1; ++y) {
            const unsigned char* from = &cells[Index(x0, static_cast<int>(y))];
            std::copy(from, from + run, &resized.cells[resized.Index(x0, static_cast<int>(y))]);
        }
    }
    *this = std::move(resized);
}

}  // namespace vantrel::model
