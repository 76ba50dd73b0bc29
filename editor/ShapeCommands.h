#ifndef VANTREL_EDITOR_SHAPECOMMANDS_H
#define VANTREL_EDITOR_SHAPECOMMANDS_H

#include <string>
#include <vector>

#include "assembly/FractalCheck.h"
#include "generator/TileBound.h"
#include "model/CellGrid.h"
#include "model/CommandResult.h"
#include "model/PointSet.h"
#include "model/Preview.h"
#include "tiles/Tile.h"

namespace vantrel::assembly {
struct SeedPlacement;
}  // namespace vantrel::assembly

namespace vantrel::editor {

// The wx-free decisions of the File menu, Set grid dimensions and Generate: collecting the grid
// into points, Open's quadrant and grid growth, companion file names and the grid side typed
// by the user. The frame's handlers show the dialogs and apply what these decide.

// Empties points, sets originIndex to -1 and appends Point(x, y, -1) for every selected cell in
// cell-index order: rows from the bottom up, each from left to right.
void CollectGrid(const model::CellGrid& grid, model::PointSet& points);

// The number of selected cells of grid and their box, found without collecting them: Generate
// checks the tile bound on it before it builds a point set, which for a later growth stage can
// hold millions of points.
generator::DrawingExtent GridExtent(const model::CellGrid& grid);

// The quadrant (0..3) that holds a box of points: minimum x < 0 and minimum y < 0 gives 2,
// only x < 0 gives 3, only y < 0 gives 1, neither gives 0 (QuadrantOfCorner).
int QuadrantOfBox(const model::GridBounds& box);

// Reads the number typed into the grid dimensions dialog. Accepts a whole decimal number
// (leading blanks and a sign allowed, nothing after the digits) with 0 < n < kMaxGridSide,
// since the grid gets n + 1 columns and rows. Returns false for anything else ("", "abc",
// "5x", "0", "-3", a number at or above the limit) and leaves n alone.
bool ParseGridSide(const std::string& text, int& n);

// The tileset that "Generate Tileset" writes for points (the drawing, quadrant 0..3), made in
// memory by PrepareTileset, and its seed: the tile SEED at (7, 7), as the seed file says. The
// generation's lines are kept back; when the drawing is not a legal fractal definition they go
// to out and the result is false, with tiles and seeds left alone. shape, when given, receives the
// generator turned into the first quadrant, which the assembly is checked against; why, when
// given, the generation's outcome (its code says why a drawing was refused).
bool TilesetOfDrawing(const model::PointSet& points, int quadrant, tiles::Tileset& tiles,
                      std::vector<assembly::SeedPlacement>& seeds, model::MessageSink& out,
                      assembly::FractalShape* shape = nullptr, model::CommandResult* why = nullptr);

// The drawing's selected cells moved as a whole within their bounding box: mirrored left to
// right, mirrored top to bottom, mirrored in the diagonal through the box's corner nearest the
// origin (x and y swapped, so a generator's axes stay axes), or turned a quarter clockwise about
// that corner's cell and moved back into the box's corner.
enum class DrawingTransform { MirrorLeftRight, MirrorTopBottom, MirrorDiagonal, TurnClockwise };

// Applies transform to grid's selected cells. Returns false, leaving grid alone, when nothing is
// selected or a moved cell would leave the grid (a box that is not square may not fit when
// swapped or turned); area is then the union of the cells' old and new boxes (what changed).
bool TransformDrawing(model::CellGrid& grid, DrawingTransform transform, model::GridBounds& area);

}  // namespace vantrel::editor

#endif
