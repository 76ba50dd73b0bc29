#include "editor/CanvasMath.h"

#include <algorithm>
#include <cstdlib>

using namespace vantrel::model;

namespace vantrel::editor {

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

namespace {

// Division rounding toward plus infinity, for b > 0.
long long CeilDiv(long long a, long long b) { return -FloorDiv(-a, b); }

// The scroll unit nearest to ideal / rate (ideal in pixels) among the units whose pixel
// position lies in [lowest, highest]; when no unit does, the unit nearest to ideal / rate.
// Never below 0.
long long NearestUnitIn(long long ideal, long long lowest, long long highest, int rate) {
    long long unit = FloorDiv(2 * ideal + rate, 2LL * rate);
    const long long low = std::max(0LL, CeilDiv(lowest, rate));
    const long long high = FloorDiv(highest, rate);
    if (low <= high) unit = std::min(std::max(unit, low), high);
    return std::max(0LL, unit);
}

// The scroll unit nearest to ideal that keeps the pixels [first, last) inside the `visible`
// uncovered pixels of the window: first >= start and last <= start + visible.
long long UnitShowing(long long ideal, long long first, long long last, long long visible, int rate) {
    return NearestUnitIn(ideal, last - visible, first, rate);
}

// The uncovered pixels of the window along one axis.
long long Visible(int client, int margin) { return std::max(1, client - margin); }

}  // namespace

CanvasView FitView(const CellGrid& grid, const GridBounds& cells, const Viewport& port) {
    const int rate = std::max(1, port.scrollRate);
    const long long visibleX = Visible(port.clientWidth, port.margin);
    const long long visibleY = Visible(port.clientHeight, port.margin);
    // Screen columns and rows of the cells: column 0 is minX, row 0 is maxY.
    const long long firstCol = static_cast<long long>(cells.minX) - grid.minX;
    const long long lastCol = static_cast<long long>(cells.maxX) - grid.minX;
    const long long firstRow = static_cast<long long>(grid.maxY) - cells.maxY;
    const long long lastRow = static_cast<long long>(grid.maxY) - cells.minY;
    const long long columns = lastCol - firstCol + 1;
    const long long rows = lastRow - firstRow + 1;

    // A size fits when the cells leave rate - 1 pixels of play on both axes, so that some
    // scroll position in whole units shows all of them.
    CanvasView view;
    view.cellSize = kMinCellSize;
    for (int size = kMaxCellSize; size >= kMinCellSize; size /= 2) {
        if (columns * size <= visibleX - (rate - 1) && rows * size <= visibleY - (rate - 1)) {
            view.cellSize = size;
            break;
        }
    }
    const long long cs = view.cellSize;
    const long long left = firstCol * cs, right = (lastCol + 1) * cs;
    const long long top = firstRow * cs, bottom = (lastRow + 1) * cs;
    view.unitsX = UnitShowing(FloorDiv(left + right - visibleX, 2), left, right, visibleX, rate);
    view.unitsY = UnitShowing(FloorDiv(top + bottom - visibleY, 2), top, bottom, visibleY, rate);
    return view;
}

CanvasView OriginView(const CellGrid& grid, int cellSize, int quadrant, const Viewport& port) {
    const int rate = std::max(1, port.scrollRate);
    const long long visibleX = Visible(port.clientWidth, port.margin);
    const long long visibleY = Visible(port.clientHeight, port.margin);
    const long long cs = cellSize;
    const long long left = (0LL - grid.minX) * cs, right = left + cs;
    const long long top = static_cast<long long>(grid.maxY) * cs, bottom = top + cs;
    // The drawing grows rightward in quadrants 0 and 1 and upward in quadrants 0 and 3: the
    // origin goes to the opposite edges of the window.
    const bool growsRight = quadrant != 2 && quadrant != 3;
    const bool growsUp = quadrant != 1 && quadrant != 2;
    CanvasView view;
    view.cellSize = cellSize;
    view.unitsX = UnitShowing(growsRight ? left : right - visibleX, left, right, visibleX, rate);
    view.unitsY = UnitShowing(growsUp ? bottom - visibleY : top, top, bottom, visibleY, rate);
    return view;
}

CanvasView ZoomAroundPixel(const CellGrid& grid, int cellSize, long long scrollX, long long scrollY,
                           int newCellSize, int px, int py, int scrollRate) {
    const int rate = std::max(1, scrollRate);
    // One axis: the virtual pixel under the pointer, scaled to the new size, goes back under the
    // pointer. Over a cell, the positions that keep the pointer inside that cell come first.
    auto axis = [&](long long scroll, int pointer, long long cellsOnAxis) {
        const long long at = scroll + pointer;
        const long long cell = FloorDiv(at, cellSize);
        const long long within = (at - cell * cellSize) * newCellSize / cellSize;
        const long long ideal = cell * newCellSize + within - pointer;
        if (cell < 0 || cell >= cellsOnAxis) return NearestUnitIn(ideal, ideal, ideal, rate);
        const long long lowest = cell * newCellSize - pointer;
        return NearestUnitIn(ideal, lowest, lowest + newCellSize - 1, rate);
    };
    CanvasView view;
    view.cellSize = newCellSize;
    view.unitsX = axis(scrollX, px, grid.Width());
    view.unitsY = axis(scrollY, py, grid.Height());
    return view;
}

bool SetCells(CellGrid& grid, const CellRange& cells, unsigned char value) {
    bool changed = false;
    for (int y = cells.minY; y <= cells.maxY; ++y)
        for (int x = cells.minX; x <= cells.maxX; ++x) {
            if (!grid.Contains(x, y) || grid.Get(x, y) == value) continue;
            grid.Set(x, y, value);
            changed = true;
        }
    return changed;
}

bool SetCells(CellGrid& grid, const std::vector<GridCell>& cells, unsigned char value) {
    bool changed = false;
    for (const GridCell& c : cells) {
        if (!grid.Contains(c.x, c.y) || grid.Get(c.x, c.y) == value) continue;
        grid.Set(c.x, c.y, value);
        changed = true;
    }
    return changed;
}

CellRange RangeOf(const std::vector<GridCell>& cells) {
    CellRange range;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const GridCell& c = cells[i];
        if (i == 0) {
            range = {c.x, c.x, c.y, c.y};
            continue;
        }
        range.minX = std::min(range.minX, c.x);
        range.maxX = std::max(range.maxX, c.x);
        range.minY = std::min(range.minY, c.y);
        range.maxY = std::max(range.maxY, c.y);
    }
    return range;
}

bool MoveCells(CellGrid& grid, const CellRange& cells, int dx, int dy, bool copy, GridBounds& area) {
    if (cells.Empty()) return false;
    std::vector<GridCell> moved;
    for (int y = cells.minY; y <= cells.maxY; ++y)
        for (int x = cells.minX; x <= cells.maxX; ++x) {
            if (!grid.Contains(x, y) || !grid.Get(x, y)) continue;
            const long long nx = static_cast<long long>(x) + dx, ny = static_cast<long long>(y) + dy;
            if (nx < grid.minX || nx > grid.maxX || ny < grid.minY || ny > grid.maxY) return false;
            moved.push_back({static_cast<int>(nx), static_cast<int>(ny)});
        }
    area = {cells.minX, cells.maxX, cells.minY, cells.maxY};
    const CellRange to{cells.minX + dx, cells.maxX + dx, cells.minY + dy, cells.maxY + dy};
    area.minX = std::max(grid.minX, std::min(area.minX, to.minX));
    area.maxX = std::min(grid.maxX, std::max(area.maxX, to.maxX));
    area.minY = std::max(grid.minY, std::min(area.minY, to.minY));
    area.maxY = std::min(grid.maxY, std::max(area.maxY, to.maxY));
    if (!copy)
        for (const GridCell& c : moved) grid.Set(c.x - dx, c.y - dy, 0);
    for (const GridCell& c : moved) grid.Set(c.x, c.y, 1);
    return true;
}

}  // namespace vantrel::editor
