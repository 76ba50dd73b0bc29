/*
 * Pixels, cells and scroll positions of the editor canvas are converted here in both directions
 * and compared with values worked out by hand. Grid rows count upward while screen rows count
 * downward from maxY, so most vertical cases check that flip. Scroll positions of a view are in
 * whole scroll units of a few pixels, which is why some results may be off by less than one unit.
 * Computed views are checked by drawing cells back through ShowsAll or by asking CellAtPixel
 * again. The remaining tests cover the cell storage under the canvas and the edits that set, move
 * or copy groups of cells.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "editor/CanvasMath.h"
#include "model/CellGrid.h"

using namespace vantrel::model;
using namespace vantrel::editor;

// The pixel plus the scroll position, divided by the cell size, gives column and row; x is minX
// plus the column and y is maxY minus the row. Scrolled to 1216, pixel 5 is at 1221, row 76, so y
// = 100 - 76 = 24.
TEST(CanvasMath, CellAtPixel) {
    const CellGrid start(0, 100, 0, 100);   // the start-up grid
    const CellGrid wide(-20, 30, -20, 30);  // after Open grew it
    struct Case {
        const char* name;
        const CellGrid* grid;
        int cellSize, scrollX, scrollY, px, py;
        bool over;
        int x, y;
    };
    // The start-up grid is 101 * 16 = 1616 pixels wide, so 1615 is the last pixel over it. Pixel
    // -1 must give column -1; a division that cuts towards zero would wrongly report column 0.
    const Case cases[] = {
        {"top-left, unscrolled", &start, 16, 0, 0, 5, 5, true, 0, 100},
        {"scrolled to the bottom of 400 rows", &start, 16, 0, 1616 - 400, 5, 5, true, 0, 24},
        {"last pixel of the first cell", &start, 16, 0, 0, 15, 15, true, 0, 100},
        {"first pixel of the next cell", &start, 16, 0, 0, 16, 16, true, 1, 99},
        {"bottom-right cell", &start, 16, 0, 0, 1615, 1615, true, 100, 0},
        {"beyond the right edge", &start, 16, 0, 0, 1616, 5, false, 0, 0},
        {"below the bottom edge", &start, 16, 0, 0, 5, 1616, false, 0, 0},
        {"left of the window rounds down", &start, 16, 0, 0, -1, 5, false, 0, 0},
        {"cell size 1", &start, 1, 3, 2, 0, 0, true, 3, 98},
        {"origin of a grid from -20", &wide, 16, 0, 0, 20 * 16 + 3, 30 * 16 + 3, true, 0, 0},
        {"origin of a scrolled grid from -20", &wide, 32, 100, 200, 20 * 32 - 100, 30 * 32 - 200, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No cell of either grid has the coordinate -999, so an output written on a miss would
        // show.
        int x = -999, y = -999;
        EXPECT_EQ(CellAtPixel(*c.grid, c.cellSize, c.scrollX, c.scrollY, c.px, c.py, x, y), c.over);
        if (c.over) {
            EXPECT_EQ(x, c.x);
            EXPECT_EQ(y, c.y);
        } else {
            EXPECT_EQ(x, -999);  // left alone
        }
    }
}

TEST(CanvasMath, LineCellsWalkBresenham) {
    struct Case {
        int x1, y1, x2, y2;
        std::vector<GridCell> cells;
    };
    // The cells run from the first point to the last, both included, with one cell per step of the
    // longer axis: (0,0) to (10,3) gives 11 cells. At x = 5 the exact height is 1.5 and the line
    // goes to 2. The order matters, so the reversed line is not the same list.
    const Case cases[] = {
        {0,
         0,
         10,
         3,
         {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}, {7, 2}, {8, 2}, {9, 3}, {10, 3}}},
        {0, 0, 1, -3, {{0, 0}, {0, -1}, {1, -2}, {1, -3}}},
        {3, 3, 0, 0, {{3, 3}, {2, 2}, {1, 1}, {0, 0}}},
        {2, 7, -1, 7, {{2, 7}, {1, 7}, {0, 7}, {-1, 7}}},
        {5, 1, 5, 4, {{5, 1}, {5, 2}, {5, 3}, {5, 4}}},
        {4, 5, 4, 5, {{4, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "(" << c.x1 << "," << c.y1 << ") to (" << c.x2 << "," << c.y2 << ")");
        EXPECT_EQ(LineCells(c.x1, c.y1, c.x2, c.y2), c.cells);
    }
}

TEST(CanvasMath, BandCells) {
    const CellGrid start(0, 100, 0, 100);
    const int bottom = 1616 - 400;  // scrolled to the bottom with 400 rows of pixels shown
    // The pixel centre of cell (2, 5) in the window.
    const int px = 2 * 16 + 8, py = (100 - 5) * 16 + 8 - bottom;
    struct Case {
        const char* name;
        int left, top, width, height;
        CellRange range;
    };
    // The far corner is the first cell plus the whole cells that fit in the size, not the cell
    // under the far pixel: 56 / 16 = 3 gives x = 2 + 3 and 40 / 16 = 2 gives y = 5 - 2. That is
    // why a 10-pixel band stays at column 2, although pixel 49 lies in column 3.
    const Case cases[] = {
        {"3.5 cells right, 2.5 down from (2, 5)", px, py, 56, 40, {2, 5, 3, 5}},
        {"less than a cell each way", px, py, 10, 10, {2, 2, 5, 5}},
        {"past the right and bottom edges", 98 * 16, 1600 - bottom, 10 * 16, 5 * 16, {98, 100, 0, 0}},
        {"top-left corner beyond the grid", 1616, 10, 40, 40, {0, -1, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CellRange r = BandCells(start, 16, 0, bottom, c.left, c.top, c.width, c.height);
        // For an empty range just the emptiness counts; the bounds that express it are not
        // compared.
        EXPECT_EQ(r.Empty(), c.range.Empty());
        if (!c.range.Empty()) {
            EXPECT_EQ(r.minX, c.range.minX);
            EXPECT_EQ(r.maxX, c.range.maxX);
            EXPECT_EQ(r.minY, c.range.minY);
            EXPECT_EQ(r.maxY, c.range.maxY);
        }
    }
}

TEST(CanvasMath, SpanInAreaCoversTheAreaPlusOneCell) {
    const CellGrid big(0, 4000, 0, 4000);
    struct Case {
        const char* name;
        long long left, top, width, height;
        long long firstCol, lastCol, firstRow, lastRow;
    };
    // The unaligned window covers pixels 1000 to 1799, columns 62 to 112, and one cell is added on
    // each side: 61 to 113. The added cells are cut off at the grid's edge, so the first window
    // starts at column 0 and the last one ends at 4000.
    const Case cases[] = {
        {"window at the top-left", 0, 0, 800, 400, 0, 50, 0, 25},
        {"window in the middle, not aligned", 1000, 2005, 800, 400, 61, 113, 124, 151},
        {"window at the bottom-right", 64016 - 800, 64016 - 400, 800, 400, 3950, 4000, 3975, 4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenCellSpan s = SpanInArea(big, 16, c.left, c.top, c.width, c.height);
        EXPECT_EQ(s.firstCol, c.firstCol);
        EXPECT_EQ(s.lastCol, c.lastCol);
        EXPECT_EQ(s.firstRow, c.firstRow);
        EXPECT_EQ(s.lastRow, c.lastRow);
    }
    EXPECT_TRUE(SpanInArea(big, 16, 0, 0, 0, 400).Empty());
    EXPECT_TRUE(SpanInArea(big, 16, 70000, 70000, 100, 100).Empty());  // beyond the grid
}

TEST(CanvasMath, ZoomSteps) {
    struct Case {
        int size, in, out;
        bool canIn, canOut;
    };
    // Each step doubles or halves the size between 1 and 32. At a limit the size comes back
    // unchanged, and the matching CanZoom function returns false.
    const Case cases[] = {
        {1, 2, 1, true, false},
        {2, 4, 1, true, true},
        {16, 32, 8, true, true},
        {32, 32, 16, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(ZoomedInSize(c.size), c.in);
        EXPECT_EQ(ZoomedOutSize(c.size), c.out);
        EXPECT_EQ(CanZoomIn(c.size), c.canIn);
        EXPECT_EQ(CanZoomOut(c.size), c.canOut);
    }
}

TEST(CellGrid, BoundsAndIndexing) {
    // Both bounds are inclusive, so the width is 1 - (-2) + 1 = 4 and the height is 2.
    const CellGrid g(-2, 1, 3, 4);
    EXPECT_EQ(g.Width(), 4);
    EXPECT_EQ(g.Height(), 2);
    EXPECT_EQ(g.cells.size(), 8u);
    struct Case {
        int x, y;
        long long index;
    };
    // Cells are stored row by row from minY: (-1, 4) is one row up and one column in, 1 * 4 + 1 =
    // 5. Unlike on the screen, the lowest y comes first.
    const Case cases[] = {{-2, 3, 0}, {1, 3, 3}, {-2, 4, 4}, {-1, 4, 5}, {1, 4, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(g.Index(c.x, c.y), c.index);
        EXPECT_EQ(g.XOf(c.index), c.x);
        EXPECT_EQ(g.YOf(c.index), c.y);
    }
}

TEST(CellGrid, GetSetOutsideTheBounds) {
    CellGrid g(0, 3, 0, 3);
    g.Set(2, 1, 1);
    // Without a bounds check this would land on index 1 * 4 + 4 = 8, which is the cell (0, 2).
    g.Set(4, 1, 1);  // outside: left alone
    g.Set(-1, 0, 1);
    EXPECT_EQ(g.Get(2, 1), 1);
    EXPECT_EQ(g.Get(4, 1), 0);
    EXPECT_EQ(g.Get(0, -1), 0);
    // Adding up the raw cells finds a stray write anywhere in the grid, which Get on a few cells
    // would miss.
    int selected = 0;
    for (unsigned char c : g.cells) selected += c;
    EXPECT_EQ(selected, 1);
    g.Clear();
    EXPECT_EQ(g.Get(2, 1), 0);
    EXPECT_EQ(g.cells.size(), 16u);
}

TEST(CellGrid, ResizeKeepsTheOverlap) {
    CellGrid g(0, 100, 0, 100);
    const GridCell drawn[] = {{0, 0}, {30, 30}, {31, 5}, {5, 31}, {100, 100}, {12, 7}};
    for (const GridCell& c : drawn) g.Set(c.x, c.y, 1);

    // Cells must be carried over by coordinate, because their index changes: (12, 7) moves from 7
    // * 101 + 12 = 719 to 27 * 51 + 32 = 1409.
    g.Resize(-20, 30, -20, 30);
    EXPECT_EQ(g.Width(), 51);
    EXPECT_EQ(g.Height(), 51);
    EXPECT_EQ(g.cells.size(), 51u * 51u);
    // Growing back does not restore what the smaller bounds cut off: cells with x or y above 30
    // come back clear.
    g.Resize(0, 100, 0, 100);
    struct Case {
        int x, y;
        unsigned char value;
    };
    const Case kept[] = {{0, 0, 1}, {30, 30, 1}, {12, 7, 1}, {31, 5, 0}, {5, 31, 0}, {100, 100, 0}};
    for (const Case& c : kept) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << "," << c.y << ")");
        EXPECT_EQ(g.Get(c.x, c.y), c.value);
    }

    // Disjoint bounds keep nothing; copies keep bounds and cells.
    CellGrid copy = g;
    g.Resize(200, 210, 200, 210);
    EXPECT_EQ(std::count(g.cells.begin(), g.cells.end(), 1), 0);
    EXPECT_EQ(copy.Get(12, 7), 1);
    EXPECT_EQ(copy.maxX, 100);
}

namespace {

// The pixels [first, last) of cells lie in the uncovered part of the window on one axis.
bool Shown(long long first, long long last, long long unit, const Viewport& port, bool horizontal) {
    // The view stores scroll units, so the first visible pixel is a multiple of the scroll rate.
    const long long start = unit * port.scrollRate;
    const long long visible = (horizontal ? port.clientWidth : port.clientHeight) - port.margin;
    return first >= start && last <= start + visible;
}

// Every cell of box is drawn inside the uncovered part of the window in view.
bool ShowsAll(const CellGrid& grid, const GridBounds& box, const CanvasView& view, const Viewport& port) {
    const long long cs = view.cellSize;
    // The vertical axis is flipped, so the box starts on screen at its maxY and ends below its
    // minY. The + 1 takes in the full size of the last cell.
    return Shown((box.minX - grid.minX) * cs, (box.maxX - grid.minX + 1) * cs, view.unitsX, port, true) &&
           Shown((grid.maxY - box.maxY) * cs, (grid.maxY - box.minY + 1) * cs, view.unitsY, port, false);
}

}  // namespace

TEST(CanvasMath, FitViewShowsTheCellsAtTheLargestStepThatFits) {
    const CellGrid start(0, 100, 0, 100);
    const CellGrid third(-100, 0, -100, 0);   // quadrant "3"
    const CellGrid grown(-20, 170, -20, 20);  // after Open of (0,0) and (150,0)
    const CellGrid carpet(0, 6610, 0, 6610);  // the carpet at stage 8
    const Viewport window{800, 396, 5, 15};   // the start-up canvas
    struct Case {
        const char* name;
        const CellGrid* grid;
        GridBounds cells;
        Viewport port;
        int cellSize;
        bool fits;
    };
    // Of 800 by 396 pixels the 15-pixel margin leaves 785 by 381, and up to 4 pixels go to
    // rounding to a scroll unit. A row of 41 cells needs 656 pixels at size 16 but 1312 at size
    // 32; the whole grid needs 202 at size 2 but 404 at size 4, too high for the window.
    const Case cases[] = {
        {"the Sierpinski L", &start, {0, 1, 0, 1}, window, 32, true},
        {"a row of 41 cells", &start, {0, 40, 0, 2}, window, 16, true},
        {"the whole start-up grid", &start, {0, 100, 0, 100}, window, 2, true},
        {"the origin of quadrant 3", &third, {0, 0, 0, 0}, window, 32, true},
        {"both ends of the grown grid", &grown, {0, 150, 0, 0}, window, 4, true},
        {"the carpet at stage 8", &carpet, {0, 6560, 0, 6560}, window, 1, false},
        // 10 columns of 32 pixels need 320 pixels and 4 of play for a 5-pixel unit.
        {"exactly room for size 32", &start, {5, 14, 5, 5}, {324, 400, 5, 0}, 32, true},
        {"one pixel short of size 32", &start, {5, 14, 5, 5}, {323, 400, 5, 0}, 16, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CanvasView view = FitView(*c.grid, c.cells, c.port);
        EXPECT_EQ(view.cellSize, c.cellSize);
        EXPECT_GE(view.unitsX, 0);
        EXPECT_GE(view.unitsY, 0);
        // The carpet is 6561 cells wide and does not fit even at one pixel per cell, so its view
        // can be tested for its centre alone.
        if (c.fits) {
            EXPECT_TRUE(ShowsAll(*c.grid, c.cells, view, c.port));
        } else {
            // Centred on the cells: their middle column is in the middle of the window.
            const long long middle = (c.cells.minX + c.cells.maxX) / 2 - c.grid->minX;
            EXPECT_NEAR(static_cast<double>(view.unitsX * 5) + (800 - 15) / 2.0, static_cast<double>(middle),
                        5.0);
        }
    }
}

TEST(CanvasMath, OriginViewPutsTheOriginInTheQuadrantsCorner) {
    const Viewport window{800, 396, 5, 15};
    struct Case {
        const char* name;
        CellGrid grid;
        int cellSize, quadrant;
        bool left, top;  // the window edge the origin goes to
    };
    // The quadrant tells on which side of the origin the grid extends, and the origin goes to the
    // opposite corner: quadrant 0 lies to the right and above, so its origin belongs at the bottom
    // left.
    const Case cases[] = {
        {"quadrant 0", CellGrid(0, 100, 0, 100), 16, 0, true, false},
        {"quadrant 1", CellGrid(0, 100, -100, 0), 16, 1, true, true},
        {"quadrant 2", CellGrid(-100, 0, -100, 0), 16, 2, false, true},
        {"quadrant 3", CellGrid(-100, 0, 0, 100), 32, 3, false, false},
        {"quadrant 0 of the grown grid", CellGrid(-20, 170, -20, 20), 32, 0, true, false},
        {"quadrant 2 of a 10001-cell grid", CellGrid(-10000, 0, -10000, 0), 1, 2, false, true},
        {"quadrant 0 at 32 pixels", CellGrid(0, 6610, 0, 6610), 32, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CanvasView view = OriginView(c.grid, c.cellSize, c.quadrant, window);
        EXPECT_EQ(view.cellSize, c.cellSize);
        // This has to hold before the edge checks below, which bound the gap from above only: a
        // view scrolled past the origin would give a negative gap and pass them.
        ASSERT_TRUE(ShowsAll(c.grid, {0, 0, 0, 0}, view, window));
        // The origin lies within one scroll unit of its edge, or the view is at the grid's edge.
        const long long left = (0LL - c.grid.minX) * c.cellSize, top = 1LL * c.grid.maxY * c.cellSize;
        const long long startX = view.unitsX * 5, startY = view.unitsY * 5;
        if (c.left) {
            EXPECT_LT(left - startX, 5);
        } else {
            // The uncovered width is 800 - 15 = 785. For quadrant 3 the origin cell ends at 3200 +
            // 32 = 3232, so the view must start at 2447 or later; the next multiple of 5 is 2450,
            // which leaves a gap of 3 pixels.
            EXPECT_LT(startX + 785 - (left + c.cellSize), 5);
        }
        if (c.top) {
            EXPECT_LT(top - startY, 5);
        } else {
            EXPECT_TRUE(startY + 381 - (top + c.cellSize) < 5 || startY == 0);
        }
    }
}

TEST(CanvasMath, ZoomAroundPixelKeepsTheCellUnderThePointer) {
    const CellGrid start(0, 100, 0, 100);
    const CellGrid wide(-20, 170, -20, 20);
    const CellGrid large(0, 1000, 0, 1000);
    struct Case {
        const char* name;
        const CellGrid* grid;
        int cellSize, scrollX, scrollY, newCellSize, px, py;
        int slack;  // cells the pointer's cell may move by, where whole units cannot keep it
    };
    // From 16 to 32 the pixel 400 moves to 800, so the view starts at 400, a whole unit. From 2 to
    // 1, column 577 would need a start of 426; the nearby multiple 425 puts column 576 under the
    // pointer, hence the slack at small sizes.
    const Case cases[] = {
        {"16 to 32 at the bottom-left view", &start, 16, 0, 1220, 32, 400, 200, 0},
        {"32 to 16", &start, 32, 1000, 1500, 16, 123, 321, 0},
        {"16 to 8", &start, 16, 200, 400, 8, 17, 391, 0},
        {"8 to 4", &large, 8, 2000, 3000, 4, 333, 111, 1},
        {"2 to 1", &large, 2, 1003, 1207, 1, 151, 149, 2},
        {"1 to 2", &large, 1, 501, 333, 2, 77, 66, 1},
        {"grown grid, 4 to 8", &wide, 4, 0, 0, 8, 83, 84, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // If the pixel missed the grid, x0 and y0 would keep their zeros and the comparison below
        // would mean nothing, so the test stops here.
        ASSERT_TRUE(CellAtPixel(*c.grid, c.cellSize, c.scrollX, c.scrollY, c.px, c.py, x0, y0));
        const CanvasView view =
            ZoomAroundPixel(*c.grid, c.cellSize, c.scrollX, c.scrollY, c.newCellSize, c.px, c.py, 5);
        EXPECT_EQ(view.cellSize, c.newCellSize);
        // The view counts units while CellAtPixel takes pixels, so the units are multiplied by the
        // same 5 that was passed as the scroll rate.
        ASSERT_TRUE(CellAtPixel(*c.grid, c.newCellSize, static_cast<int>(view.unitsX * 5),
                                static_cast<int>(view.unitsY * 5), c.px, c.py, x1, y1));
        EXPECT_LE(std::abs(x1 - x0), c.slack) << x0 << " -> " << x1;
        EXPECT_LE(std::abs(y1 - y0), c.slack) << y0 << " -> " << y1;
    }

    // Near the top-left corner the view cannot scroll above or left of the grid: zooming out
    // there keeps the scroll position at 0.
    const CanvasView corner = ZoomAroundPixel(start, 32, 10, 10, 16, 5, 5, 5);
    EXPECT_EQ(corner.unitsX, 0);
    EXPECT_EQ(corner.unitsY, 0);
    // Beyond the grid's right edge the point under the pointer stays put: virtual pixel 3500 at
    // size 32 (column 109.375 of a 101-column grid) is pixel 1750 at size 16, so the view starts
    // 500 pixels left of it, at unit 250.
    const CanvasView beyond = ZoomAroundPixel(start, 32, 3000, 0, 16, 500, 10, 5);
    EXPECT_EQ(beyond.unitsX, 250);
}

// The rectangle's and the line's cells set at once: only cells in the grid, and whether any
// changed.
TEST(CanvasMath, SetCellsOfARangeOrALine) {
    CellGrid grid(0, 4, 0, 4);
    EXPECT_TRUE(SetCells(grid, CellRange{3, 6, 3, 3}, 1));  // cut off at the grid's edge
    EXPECT_EQ(grid.Get(3, 3), 1);
    EXPECT_EQ(grid.Get(4, 3), 1);
    // The result tells whether a cell got a new value, not whether cells were in range: both cells
    // are already 1.
    EXPECT_FALSE(SetCells(grid, CellRange{3, 4, 3, 3}, 1));  // nothing changes
    EXPECT_FALSE(SetCells(grid, CellRange{}, 1));
    const std::vector<GridCell> line = LineCells(0, 0, 4, 2);
    EXPECT_TRUE(SetCells(grid, line, 1));
    for (const GridCell& c : line) EXPECT_EQ(grid.Get(c.x, c.y), 1);
    // The cell outside the grid is skipped without stopping the rest, and clearing (0, 0) alone
    // makes the result true.
    EXPECT_TRUE(SetCells(grid, std::vector<GridCell>{{-1, 0}, {0, 0}}, 0));
    EXPECT_EQ(grid.Get(0, 0), 0);
    // RangeOf gives the smallest range around the cells, here x from 0 to 4 and y from 0 to 2;
    // with no cells there is nothing to enclose and the range is empty.
    const CellRange range = RangeOf(line);
    EXPECT_EQ(std::vector<int>({range.minX, range.maxX, range.minY, range.maxY}),
              std::vector<int>({0, 4, 0, 2}));
    EXPECT_TRUE(RangeOf({}).Empty());
}

// A selected group moved or copied: what it leaves is cleared unless copying; clear cells of the
// range do not erase what they pass over; a group that would leave the grid is refused.
TEST(CanvasMath, MoveCellsAsAGroup) {
    CellGrid grid(0, 9, 0, 9);
    for (const GridCell& c : std::vector<GridCell>{{1, 1}, {2, 1}, {1, 2}, {5, 5}}) grid.Set(c.x, c.y, 1);
    // Collects the set cells row by row from y = 0, so the expected lists below must be in that
    // order.
    auto selected = [&] {
        std::vector<GridCell> cells;
        for (int y = 0; y <= 9; ++y)
            for (int x = 0; x <= 9; ++x)
                if (grid.Get(x, y)) cells.push_back({x, y});
        return cells;
    };
    GridBounds area;
    // The range also holds the clear cell (2, 2), which lands on (5, 5). The area returned covers
    // both the old and the new place, 1 to 5 on each axis.
    ASSERT_TRUE(MoveCells(grid, CellRange{1, 2, 1, 2}, 3, 3, false, area));  // onto (5, 5): it stays
    EXPECT_EQ(selected(), (std::vector<GridCell>{{4, 4}, {5, 4}, {4, 5}, {5, 5}}));
    EXPECT_EQ(std::vector<int>({area.minX, area.maxX, area.minY, area.maxY}), std::vector<int>({1, 5, 1, 5}));
    // With copying on, the cells at (4, 4) and (5, 4) stay set and appear again four columns to
    // the left.
    ASSERT_TRUE(MoveCells(grid, CellRange{4, 5, 4, 4}, -4, 0, true, area));
    EXPECT_EQ(selected(), (std::vector<GridCell>{{0, 4}, {1, 4}, {4, 4}, {5, 4}, {4, 5}, {5, 5}}));
    const std::vector<GridCell> before = selected();
    // The cell (0, 4) would go to x = -1, so the whole move is refused and (1, 4) does not move
    // either.
    EXPECT_FALSE(MoveCells(grid, CellRange{0, 1, 4, 4}, -1, 0, false, area));
    EXPECT_FALSE(MoveCells(grid, CellRange{}, 1, 0, false, area));
    EXPECT_EQ(selected(), before);
}
