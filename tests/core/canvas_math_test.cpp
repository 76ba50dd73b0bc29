#include <gtest/gtest.h>

#include <vector>

#include "editor/CanvasMath.h"
#include "editor/CellGrid.h"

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
    const Case cases[] = {
        {"3.5 cells right, 2.5 down from (2, 5)", px, py, 56, 40, {2, 5, 3, 5}},
        {"less than a cell each way", px, py, 10, 10, {2, 2, 5, 5}},
        {"past the right and bottom edges", 98 * 16, 1600 - bottom, 10 * 16, 5 * 16, {98, 100, 0, 0}},
        {"top-left corner beyond the grid", 1616, 10, 40, 40, {0, -1, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CellRange r = BandCells(start, 16, 0, bottom, c.left, c.top, c.width, c.height);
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
    const CellGrid g(-2, 1, 3, 4);
    EXPECT_EQ(g.Width(), 4);
    EXPECT_EQ(g.Height(), 2);
    EXPECT_EQ(g.cells.size(), 8u);
    struct Case {
        int x, y;
        long long index;
    };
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
    g.Set(4, 1, 1);  // outside: left alone
    g.Set(-1, 0, 1);
    EXPECT_EQ(g.Get(2, 1), 1);
    EXPECT_EQ(g.Get(4, 1), 0);
    EXPECT_EQ(g.Get(0, -1), 0);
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

    g.Resize(-20, 30, -20, 30);
    EXPECT_EQ(g.Width(), 51);
    EXPECT_EQ(g.Height(), 51);
    EXPECT_EQ(g.cells.size(), 51u * 51u);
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
