#ifndef VANTREL_EDITOR_CANVASMATH_H
#define VANTREL_EDITOR_CANVASMATH_H

#include <vector>

#include "model/CellGrid.h"
#include "model/Preview.h"

namespace vantrel::editor {

// The arithmetic of the grid canvas, kept free of the toolkit so its edge cases are unit tests.
// Pixel positions are window pixels; the scroll offset (scrollX, scrollY) is the virtual pixel
// shown at the window's top-left corner. Cell (x, y) occupies the square whose top-left corner
// lies at virtual pixel ((x - minX) * cellSize, (maxY - y) * cellSize): rows grow upward.

// One cell of the grid, by its coordinates.
struct GridCell {
    int x = 0;
    int y = 0;
    bool operator==(const GridCell& other) const { return x == other.x && y == other.y; }
};

// An inclusive range of cells in grid coordinates; empty when minX > maxX or minY > maxY.
struct CellRange {
    int minX = 0;
    int maxX = -1;
    int minY = 0;
    int maxY = -1;
    bool Empty() const { return minX > maxX || minY > maxY; }
};

// An inclusive range of screen columns and rows (column 0 is minX, row 0 is maxY); empty when
// firstCol > lastCol or firstRow > lastRow.
struct ScreenCellSpan {
    long long firstCol = 0;
    long long lastCol = -1;
    long long firstRow = 0;
    long long lastRow = -1;
    bool Empty() const { return firstCol > lastCol || firstRow > lastRow; }
};

// Finds the cell under window pixel (px, py) when the view is scrolled by (scrollX, scrollY)
// pixels, rounding down. Returns false, leaving x and y alone, when the pixel lies beyond the grid.
bool CellAtPixel(const model::CellGrid& grid, int cellSize, int scrollX, int scrollY, int px, int py, int& x,
                 int& y);

// The cells of the line from (x1, y1) to (x2, y2), both ends included, in drawing order, walked
// with the integer Bresenham steps of the pencil tool.
std::vector<GridCell> LineCells(int x1, int y1, int x2, int y2);

// Sets every cell of cells (a rectangle, or a line's cells) that lies in grid to value. Returns
// whether any cell changed.
bool SetCells(model::CellGrid& grid, const CellRange& cells, unsigned char value);
bool SetCells(model::CellGrid& grid, const std::vector<GridCell>& cells, unsigned char value);

// Moves (or with copy, copies) the selected cells of range cells by (dx, dy) as a group: the
// cells they leave are cleared (unless copying), the cells they reach selected, clear cells of
// the range left alone. False, with grid unchanged, when the range is empty or a selected cell
// would leave the grid; area is then the union of the range and where it went.
bool MoveCells(model::CellGrid& grid, const CellRange& cells, int dx, int dy, bool copy,
               model::GridBounds& area);

// The smallest range holding every cell of cells (empty for none).
CellRange RangeOf(const std::vector<GridCell>& cells);

// The cells a rubber band at window pixels (left, top) of size width x height covers: from the
// cell under its top-left corner, width div cellSize more columns to the right and height div
// cellSize more rows downward. Cells beyond the grid are cut off. Returns an empty range when the
// top-left corner lies over no cell or the band has a negative width or height of a cell or
// more; every cell of the range lies in the grid, whatever the sizes.
CellRange BandCells(const model::CellGrid& grid, int cellSize, int scrollX, int scrollY, int left, int top,
                    int width, int height);

// The screen columns and rows of the grid that the virtual-pixel rectangle (left, top, width,
// height) touches, widened by one cell on every side (so outlines drawn for the span end outside
// the rectangle) and cut to the grid.
ScreenCellSpan SpanInArea(const model::CellGrid& grid, int cellSize, long long left, long long top,
                          long long width, long long height);

// Largest and smallest cell edge in pixels; zooming doubles or halves between them.
const int kMaxCellSize = 32;
const int kMinCellSize = 1;

// The cell size after Zoom In: twice cellSize, or cellSize itself at kMaxCellSize.
int ZoomedInSize(int cellSize);

// The cell size after Zoom Out: half of cellSize, or cellSize itself at kMinCellSize.
int ZoomedOutSize(int cellSize);

// Whether Zoom In (Zoom Out) would change cellSize; the commands are enabled exactly then.
inline bool CanZoomIn(int cellSize) { return cellSize < kMaxCellSize; }
inline bool CanZoomOut(int cellSize) { return cellSize > kMinCellSize; }

// --- Finding the drawing again: Fit Drawing, Go to Origin and zooming around the pointer ---
//
// The canvas scrolls in whole scroll units of scrollRate pixels, so a view is a cell size and a
// scroll position in units. The views below keep the cells they must show off the strips of
// `margin` pixels along the window's right and bottom edges, where a scrollbar drawn over the
// content may lie. The toolkit clamps a scroll position beyond the virtual area to its far end;
// the views are chosen so that this clamping never moves the cells they show out of sight.

// The window the canvas shows its virtual area in.
struct Viewport {
    int clientWidth = 0;   // pixels
    int clientHeight = 0;  // pixels
    int scrollRate = 1;    // pixels per scroll unit, at least 1
    int margin = 0;        // pixels along the right and bottom edges a scrollbar may cover
};

// A cell size and a scroll position in scroll units.
struct CanvasView {
    int cellSize = 16;
    long long unitsX = 0;
    long long unitsY = 0;
};

// The view that shows every cell of cells (grid coordinates, inside the grid) at the largest
// zoom step at which they fit the window, centred in it. When they do not fit even at
// kMinCellSize, the view uses kMinCellSize and is centred on them.
CanvasView FitView(const model::CellGrid& grid, const model::GridBounds& cells, const Viewport& port);

// The view that shows the origin cell (0, 0) at cellSize in the window's corner on the side the
// quadrant's drawing starts from (quadrant 0: bottom-left; 1: top-left; 2: top-right; 3:
// bottom-right), so the drawing extends into the window. An unknown quadrant counts as 0.
CanvasView OriginView(const model::CellGrid& grid, int cellSize, int quadrant, const Viewport& port);

// The view after changing the cell size to newCellSize while the pointer is at window pixel
// (px, py) and the view is scrolled by (scrollX, scrollY) pixels: the point of the grid under
// the pointer stays under it, as near as whole scroll units of scrollRate pixels allow. Over a
// cell, the cell under the pointer stays the same whenever some unit allows it: always when
// newCellSize >= scrollRate; below that it may move by a cell or two. Near the virtual area's
// edges the toolkit's clamping of the scroll position moves it too.
CanvasView ZoomAroundPixel(const model::CellGrid& grid, int cellSize, long long scrollX, long long scrollY,
                           int newCellSize, int px, int py, int scrollRate);

}  // namespace vantrel::editor

#endif
