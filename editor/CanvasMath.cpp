#include "editor/CanvasMath.h"

#include <algorithm>
#include <cstdlib>

// Division rounding toward minus infinity, for pixels left of or above the window.
static long long FloorDiv(long long a, long long b) {
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

bool CellAtPixel(const CellGrid& grid, int cellSize, int scrollX, int scrollY, int px, int py, int& x,
                 int& y) {
    long long col = FloorDiv(static_cast<long long>(px) + scrollX, cellSize);
    long long row = FloorDiv(static_cast<long long>(py) + scrollY, cellSize);
    if (col < 0 || col >= grid.Width() || row < 0 || row >= grid.Height()) return false;
    x = static_cast<int>(grid.minX + col);
    y = static_cast<int>(grid.maxY - row);
    return true;
}

std::vector<GridCell> LineCells(int x1, int y1, int x2, int y2) {
    std::vector<GridCell> cells;
    long long dx = static_cast<long long>(x2) - x1;
    long long dy = static_cast<long long>(y2) - y1;
    int stepX = dx < 0 ? -1 : 1;
    int stepY = dy < 0 ? -1 : 1;
    long long ax = 2 * std::llabs(dx);
    long long ay = 2 * std::llabs(dy);
    if (ay < ax) {
        long long err = ay - ax / 2;
        while (x1 != x2) {
            cells.push_back({x1, y1});
            if (err >= 0) {
                err -= ax;
                y1 += stepY;
            }
            err += ay;
            x1 += stepX;
        }
    } else {
        long long err = ax - ay / 2;
        while (y1 != y2) {
            cells.push_back({x1, y1});
            if (err >= 0) {
                err -= ay;
                x1 += stepX;
            }
            err += ax;
            y1 += stepY;
        }
    }
    cells.push_back({x1, y1});
    return cells;
}

CellRange BandCells(const CellGrid& grid, int cellSize, int scrollX, int scrollY, int left, int top,
                    int width, int height) {
    CellRange range;
    int x0 = 0, yTop = 0;
    if (!CellAtPixel(grid, cellSize, scrollX, scrollY, left, top, x0, yTop)) return range;
    const long long nx = static_cast<long long>(width) / cellSize;
    const long long ny = static_cast<long long>(height) / cellSize;
    // A band of negative size covers no cell; the ends are cut to the grid before they are
    // narrowed, so no size (INT_MIN included) gives a cell outside it.
    const long long maxX = std::min<long long>(grid.maxX, x0 + nx);
    const long long minY = std::max<long long>(grid.minY, yTop - ny);
    if (maxX < x0 || minY > yTop) return range;
    range.minX = x0;
    range.maxX = static_cast<int>(maxX);
    range.maxY = yTop;
    range.minY = static_cast<int>(minY);
    return range;
}

ScreenCellSpan SpanInArea(const CellGrid& grid, int cellSize, long long left, long long top, long long width,
                          long long height) {
    ScreenCellSpan span;
    if (width <= 0 || height <= 0) return span;
    span.firstCol = std::max(0LL, FloorDiv(left, cellSize) - 1);
    span.lastCol = std::min(grid.Width() - 1, FloorDiv(left + width - 1, cellSize) + 1);
    span.firstRow = std::max(0LL, FloorDiv(top, cellSize) - 1);
    span.lastRow = std::min(grid.Height() - 1, FloorDiv(top + height - 1, cellSize) + 1);
    return span;
}

int ZoomedInSize(int cellSize) { return CanZoomIn(cellSize) ? cellSize * 2 : cellSize; }

int ZoomedOutSize(int cellSize) { return CanZoomOut(cellSize) ? cellSize / 2 : cellSize; }
