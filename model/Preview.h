#ifndef VANTREL_MODEL_PREVIEW_H
#define VANTREL_MODEL_PREVIEW_H

#include "model/CellGrid.h"
#include "model/PointSet.h"

namespace vantrel::model {

// The arithmetic of the growth preview, kept free of wx so it is unit-tested without a window:
// the quadrant table, the generator extremes and the next stage of the fractal on the editor's
// two grids. The frame's ApplyQuadrant, Forward and Reset are glue over these.
//
// Every grid of the editor stays within kMaxGridSide columns and rows. Forward, Open and the
// grid dimensions command compute the size they need in 64-bit first and refuse, changing
// nothing, when it would exceed the limit. At one byte a cell a grid at the limit holds 100 MB;
// a Forward at the limit keeps at most five grids of that size alive at once (grid, its
// enlarged copy, previewBase, the new previewBase and the copied picture), about 500 MB.

// Most columns, and most rows, any grid of the editor may have.
const int kMaxGridSide = 10000;

// Inclusive cell bounds of a grid or of a box of points.
struct GridBounds {
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
};

// What choosing a quadrant does to the grid and the canvas.
struct QuadrantLayout {
    GridBounds bounds;  // the grid's bounds: 0..100 or -100..0 on each axis
    int scrollX = 0;    // canvas scroll position in scroll units; 9999999 scrolls to the far end
    int scrollY = 0;
    int signX = 1;  // +1 when x grows toward larger values in this quadrant, -1 otherwise
    int signY = 1;
};

// The layout of quadrant 0..3 (shown as "1".."4"): 0 is x >= 0, y >= 0; 1 is x >= 0, y <= 0;
// 2 is x <= 0, y <= 0; 3 is x <= 0, y >= 0. Returns false for any other index and leaves
// layout alone.
bool QuadrantLayoutOf(int quadrant, QuadrantLayout& layout);

// The smallest and largest x and y of the selected cells of grid. Returns false, leaving box
// alone, when no cell is selected.
bool SelectedBounds(const CellGrid& grid, GridBounds& box);

// The outermost selected column and row of generator in the quadrant's growing directions,
// starting from 0 (quadrant 0: the largest x and y; 2: the smallest), and the generator's
// size along each axis, |x| + 1 and |y| + 1. An unknown quadrant counts as quadrant 0.
struct GeneratorExtremes {
    int x = 0;
    int y = 0;
    long long widthX = 1;
    long long widthY = 1;
};
GeneratorExtremes FindGeneratorExtremes(const CellGrid& generator, int quadrant);

// The growth-preview state the frame keeps besides its two grids.
struct GrowthState {
    int stage = 1;    // 1 is the generator as drawn
    int extentX = 0;  // outermost column reached by the picture in the quadrant's x direction
    int extentY = 0;  // the same for rows
};

// What AdvanceStage did.
struct ForwardResult {
    enum Status { Advanced, NoOrigin, TooLarge };
    Status status = Advanced;
    bool enlarged = false;     // Advanced with new grid bounds: the canvas needs its virtual size
    long long neededSide = 0;  // TooLarge: the columns or rows the next stage would need
};

// Replaces the picture in grid by the next stage of the fractal. When (0, 0) of grid is clear
// it returns NoOrigin and changes nothing. At stage 1 the generator is grid itself, which
// becomes previewBase; later stages keep previewBase as the generator. With s the stage and
// (Wx, Wy) the generator's size, the next stage is the union over the generator cells b of the
// current picture shifted by (bx * Wx^s, by * Wy^s); the extents follow the placed cells
// outward. When the predicted extent reaches the grid's width or height, the grid is first
// enlarged so 50 spare cells lie beyond it on each growing axis (0 .. n + 50 or n - 50 .. 0).
// When that grid would exceed kMaxGridSide on either axis it returns TooLarge and changes
// nothing: grid, previewBase and state stay exactly as they were. Copies that fall outside the
// grid's bounds are dropped. Prints nothing; the caller shows the boxes.
ForwardResult AdvanceStage(CellGrid& grid, CellGrid& previewBase, int quadrant, GrowthState& state);

// The quadrant (0..3) that holds points whose lowest coordinates are (minX, minY): both
// negative gives 2, only x gives 3, only y gives 1, neither gives 0.
int QuadrantOfCorner(long long minX, long long minY);

// The quadrant index 0..3 that the editor's Open picks for points: QuadrantOfCorner of their
// lowest x and y; 0 for an empty set.
int QuadrantOfPoints(const PointSet& points);

// The smallest and largest x and y of the points. Returns false for an empty set and leaves box
// alone.
bool BoundingBox(const PointSet& points, GridBounds& box);

// The grid bounds after Open has loaded points spanning box into a grid with the bounds
// current (the chosen quadrant's bounds). A box that fits leaves current and grows false;
// otherwise the grid spans the box widened by 20 cells on every side and grows is true.
// Returns false, leaving bounds and grows alone, when that grid would exceed kMaxGridSide
// columns or rows or leave the int range.
bool GridBoundsForBox(const GridBounds& current, const GridBounds& box, GridBounds& bounds, bool& grows);

}  // namespace vantrel::model

#endif
