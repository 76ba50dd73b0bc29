/*
 * Works on the editor's drawing without any dialogs: it measures and collects the selected cells,
 * checks a typed grid side, builds a tileset in memory, and mirrors or turns the drawing in place.
 * The functions share no state and work only on what the caller passes in. Those that can fail
 * return false and write their main results only once success is certain, so a refused request
 * leaves the caller's grid, number or tileset as it was.
 */
#include "editor/ShapeCommands.h"

#include <vector>

#include <utility>

#include <cstdlib>

#include <algorithm>
#include <cctype>
#include <climits>

#include "assembly/Simulator.h"
#include "commands/PreparedTileset.h"
#include "commands/ShapeInput.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::generator;
using namespace vantrel::assembly;
using namespace vantrel::commands;

namespace vantrel::editor {

void CollectGrid(const CellGrid& grid, PointSet& points) {
    points.Clear();
    points.originIndex = -1;
    const long long count = grid.CellCount();
    for (long long i = 0; i < count; ++i) {
        // Any nonzero cell counts as selected, the same test as in GridExtent, so both agree on
        // the number of cells.
        if (grid.cells[i] != 0) points.Add(Point(grid.XOf(i), grid.YOf(i), -1));
    }
}

DrawingExtent GridExtent(const CellGrid& grid) {
    DrawingExtent extent;
    const long long width = grid.Width(), height = grid.Height();
    const unsigned char* cells = grid.cells.data();
    // These start outside the grid on the opposite side, so the first row with a selected cell
    // replaces them all.
    long long minCol = width, maxCol = -1, minRow = height, maxRow = -1;
    for (long long row = 0; row < height; ++row) {
        const unsigned char* line = cells + row * width;
        const unsigned char* end = line + width;
        const unsigned char* first = std::find_if(line, end, [](unsigned char c) { return c != 0; });
        // Skipping clear rows also protects the backward scan below, which has no bounds check and
        // relies on a selected cell to stop it.
        if (first == end) continue;
        const unsigned char* last = end - 1;
        while (*last == 0) --last;
        // Counts from the first selected cell to the row's end, less the clear cells: a row 0 1 0
        // 1 1 gives 4 - 1 = 3.
        extent.count += (end - first) - std::count(first, end, static_cast<unsigned char>(0));
        minCol = std::min<long long>(minCol, first - line);
        maxCol = std::max<long long>(maxCol, last - line);
        minRow = std::min(minRow, row);
        // Rows are visited in ascending order, so the latest one with a selected cell is the
        // highest so far.
        maxRow = row;
    }
    // With nothing selected, the column and row limits still hold their starting values, so the
    // box is left at its defaults.
    if (extent.count == 0) return extent;
    extent.minX = grid.minX + minCol;
    extent.maxX = grid.minX + maxCol;
    extent.minY = grid.minY + minRow;
    extent.maxY = grid.minY + maxRow;
    return extent;
}

int QuadrantOfBox(const GridBounds& box) { return QuadrantOfCorner(box.minX, box.minY); }

bool ParseGridSide(const std::string& text, int& n) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Refuses empty or blank text and a lone sign, which the digit loop would otherwise let
    // through as zero.
    if (i == text.size()) return false;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        // Once the value reaches the limit it stays there however many digits follow, and the
        // range check below refuses it. Later characters are still checked to be digits.
        value = std::min<long long>(value * 10 + (text[i] - '0'), kMaxGridSide);  // no overflow
    }
    if (negative || value <= 0 || value >= kMaxGridSide) return false;
    n = static_cast<int>(value);
    return true;
}

bool TilesetOfDrawing(const PointSet& points, int quadrant, Tileset& tiles, std::vector<SeedPlacement>& seeds,
                      MessageSink& out, FractalShape* shape, CommandResult* why) {
    // Holds back the preparation's messages: they are forwarded on failure and dropped with this
    // object on success.
    CollectingSink kept;
    PreparedTileset prepared;
    const CommandResult result = PrepareTileset(points, quadrant, prepared, kept).result;
    // Set before the outcome is tested, so the caller gets it on failure as well.
    if (why) *why = result;
    if (!result.Ok()) {
        kept.ForwardTo(out);
        return false;
    }
    // Replaces whatever seeds the caller had with this single one.
    seeds.assign(1, SeedPlacement{prepared.seedType, prepared.seedX, prepared.seedY});
    tiles.swap(prepared.tiles);
    if (shape) *shape = std::move(prepared.shape);
    return true;
}

bool TransformDrawing(CellGrid& grid, DrawingTransform transform, GridBounds& area) {
    GridBounds box;
    if (!SelectedBounds(grid, box)) return false;
    // The corner nearest the origin stays where it is: the one a quadrant's drawing starts from.
    const int cornerX = std::abs(box.minX) <= std::abs(box.maxX) ? box.minX : box.maxX;
    const int cornerY = std::abs(box.minY) <= std::abs(box.maxY) ? box.minY : box.maxY;
    // The sign points from the fixed corner into the box, so offsets are never negative whichever
    // side of the origin the drawing lies on.
    const int signX = cornerX == box.minX ? 1 : -1, signY = cornerY == box.minY ? 1 : -1;
    // The new positions are gathered first and the grid is written only after all of them are
    // known to fit; writing during the scan would also let it read cells already moved.
    std::vector<std::pair<int, int>> moved;
    for (int y = box.minY; y <= box.maxY; ++y)
        for (int x = box.minX; x <= box.maxX; ++x) {
            if (!grid.Get(x, y)) continue;
            // Offsets from the corner, counted into the box.
            const long long dx = static_cast<long long>(x - cornerX) * signX;
            const long long dy = static_cast<long long>(y - cornerY) * signY;
            // Width and height less one, that is, the largest offset on each axis, so subtracting
            // an offset from it mirrors within the box.
            const long long w = box.maxX - box.minX, h = box.maxY - box.minY;
            long long nx = dx, ny = dy;
            switch (transform) {
                case DrawingTransform::MirrorLeftRight: nx = w - dx; break;
                case DrawingTransform::MirrorTopBottom: ny = h - dy; break;
                case DrawingTransform::MirrorDiagonal:
                    nx = dy;
                    ny = dx;
                    break;
                case DrawingTransform::TurnClockwise:
                    nx = dy;
                    ny = w - dx;
                    break;
            }
            // Back to grid coordinates. For columns -6 to -1 the corner is -1 and the sign -1: a
            // cell at -3 has offset 2, mirroring left to right makes it 5 - 2 = 3, and it lands at
            // -4.
            const long long gx = cornerX + nx * signX, gy = cornerY + ny * signY;
            if (gx < grid.minX || gx > grid.maxX || gy < grid.minY || gy > grid.maxY) return false;
            moved.emplace_back(static_cast<int>(gx), static_cast<int>(gy));
        }
    // Starts from the old box, because the cells cleared there have changed too.
    area = box;
    for (const auto& c : moved) {
        area.minX = std::min(area.minX, c.first);
        area.maxX = std::max(area.maxX, c.first);
        area.minY = std::min(area.minY, c.second);
        area.maxY = std::max(area.maxY, c.second);
    }
    // Clearing must come before setting: the old and new positions can overlap, and the reverse
    // order would erase moved cells.
    for (int y = box.minY; y <= box.maxY; ++y)
        for (int x = box.minX; x <= box.maxX; ++x) grid.Set(x, y, 0);
    for (const auto& c : moved) grid.Set(c.first, c.second, 1);
    return true;
}

}  // namespace vantrel::editor
