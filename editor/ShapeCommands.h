#ifndef VANTREL_EDITOR_SHAPECOMMANDS_H
#define VANTREL_EDITOR_SHAPECOMMANDS_H

#include <string>

#include "editor/CellGrid.h"
#include "editor/Preview.h"
#include "generator/TileBound.h"
#include "model/PointSet.h"

// The wx-free decisions of the File menu, Set grid dimensions and Generate: collecting the grid
// into points, Open's quadrant and grid growth, companion file names and the grid side typed
// by the user. The frame's handlers show the dialogs and apply what these decide.

// Empties points, sets originIndex to -1 and appends Point(x, y, -1) for every selected cell in
// cell-index order: rows from the bottom up, each from left to right.
void CollectGrid(const CellGrid& grid, PointSet& points);

// The number of selected cells of grid and their box, found without collecting them: Generate
// checks the tile bound on it before it builds a point set, which for a later growth stage can
// hold millions of points.
DrawingExtent GridExtent(const CellGrid& grid);

// The smallest and largest x and y of the points. Returns false for an empty set and leaves box
// alone.
bool BoundingBox(const PointSet& points, GridBounds& box);

// The quadrant (0..3) that holds a box of points: minimum x < 0 and minimum y < 0 gives 2,
// only x < 0 gives 3, only y < 0 gives 1, neither gives 0 (QuadrantOfCorner).
int QuadrantOfBox(const GridBounds& box);

// The grid bounds after Open has loaded points spanning box into a grid with the bounds
// current (the chosen quadrant's bounds). A box that fits leaves current and grows false;
// otherwise the grid spans the box widened by 20 cells on every side and grows is true.
// Returns false, leaving bounds and grows alone, when that grid would exceed MaxGridSide
// columns or rows or leave the int range.
bool GridBoundsForBox(const GridBounds& current, const GridBounds& box, GridBounds& bounds, bool& grows);

// Reads the number typed into the grid dimensions dialog. Accepts a whole decimal number
// (leading blanks and a sign allowed, nothing after the digits) with 0 < n < MaxGridSide,
// since the grid gets n + 1 columns and rows. Returns false for anything else ("", "abc",
// "5x", "0", "-3", a number at or above the limit) and leaves n alone.
bool ParseGridSide(const std::string& text, int& n);

#endif
