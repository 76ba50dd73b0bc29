#include "model/Preview.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>
#include <vector>

namespace vantrel::model {

namespace {

// Powers beyond this are far past any grid the limit allows; capping them keeps every product
// with a grid coordinate (|c| < kMaxGridSide) well inside 64 bits.
const long long kPowerCap = 1LL << 40;

// base^exponent for base >= 1, exponent >= 0, capped at kPowerCap.
long long CappedPower(long long base, int exponent) {
    long long result = 1;
    for (int i = 0; i < exponent; ++i) {
        if (result > kPowerCap / base) return kPowerCap;
        result *= base;
    }
    return result;
}

int ClampToInt(long long value) {
    return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, value)));
}

}  // namespace

bool SelectedBounds(const CellGrid& grid, GridBounds& box) {
    bool any = false;
    const long long width = grid.Width();
    const long long height = grid.Height();
    for (long long row = 0; row < height; ++row) {
        const unsigned char* cells = grid.cells.data() + row * width;
        const unsigned char* first = std::find(cells, cells + width, 1);
        if (first == cells + width) continue;
        const unsigned char* last = cells + width - 1;
        while (*last == 0) --last;
        const int y = static_cast<int>(grid.minY + row);
        const int x0 = static_cast<int>(grid.minX + (first - cells));
        const int x1 = static_cast<int>(grid.minX + (last - cells));
        if (!any) {
            box.minX = x0;
            box.maxX = x1;
            box.minY = y;
            any = true;
        }
        box.minX = std::min(box.minX, x0);
        box.maxX = std::max(box.maxX, x1);
        box.maxY = y;
    }
    return any;
}

bool QuadrantLayoutOf(int quadrant, QuadrantLayout& layout) {
    const int far = 9999999;
    switch (quadrant) {
        case 0: layout = {{0, 100, 0, 100}, 0, far, 1, 1}; return true;
        case 1: layout = {{0, 100, -100, 0}, 0, 0, 1, -1}; return true;
        case 2: layout = {{-100, 0, -100, 0}, far, 0, -1, -1}; return true;
        case 3: layout = {{-100, 0, 0, 100}, far, far, -1, 1}; return true;
        default: return false;
    }
}

GeneratorExtremes FindGeneratorExtremes(const CellGrid& generator, int quadrant) {
    QuadrantLayout layout;
    if (!QuadrantLayoutOf(quadrant, layout)) QuadrantLayoutOf(0, layout);
    GeneratorExtremes extremes;
    GridBounds box;
    if (SelectedBounds(generator, box)) {
        extremes.x = layout.signX > 0 ? std::max(0, box.maxX) : std::min(0, box.minX);
        extremes.y = layout.signY > 0 ? std::max(0, box.maxY) : std::min(0, box.minY);
    }
    extremes.widthX = std::llabs(static_cast<long long>(extremes.x)) + 1;
    extremes.widthY = std::llabs(static_cast<long long>(extremes.y)) + 1;
    return extremes;
}

namespace {

// Whether the grid must grow before a stage whose copies reach (nX, nY), and to what. A predicted
// extent as far out as the grid is wide needs a larger grid. A grid that does not start at the
// origin (grown by Open, or 0..n in a negative quadrant) can end short of the extent although it
// is wide enough; it is enlarged too, so no copy in a growing direction is dropped. False with
// neededSide set when the larger grid would pass kMaxGridSide.
bool GridForStage(const CellGrid& grid, const QuadrantLayout& layout, long long nX, long long nY,
                  bool& enlarge, GridBounds& enlarged, long long& neededSide) {
    const bool beyondX = layout.signX > 0 ? nX > grid.maxX : nX < grid.minX;
    const bool beyondY = layout.signY > 0 ? nY > grid.maxY : nY < grid.minY;
    enlarge = std::llabs(nX) >= grid.Width() || std::llabs(nY) >= grid.Height() || beyondX || beyondY;
    if (!enlarge) return true;
    const long long sideX = std::llabs(nX) + 51;
    const long long sideY = std::llabs(nY) + 51;
    if (sideX > kMaxGridSide || sideY > kMaxGridSide) {
        neededSide = std::max(sideX, sideY);
        return false;
    }
    enlarged.minX = layout.signX > 0 ? 0 : static_cast<int>(nX - 50);
    enlarged.maxX = layout.signX > 0 ? static_cast<int>(nX + 50) : 0;
    enlarged.minY = layout.signY > 0 ? 0 : static_cast<int>(nY - 50);
    enlarged.maxY = layout.signY > 0 ? static_cast<int>(nY + 50) : 0;
    return true;
}

// The current picture: the box of the grid's selected cells (false when there is none) and its
// cells row by row, so that each copy costs what it places.
bool CopySelection(const CellGrid& grid, GridBounds& picture, std::vector<unsigned char>& cells) {
    if (!SelectedBounds(grid, picture)) return false;
    const long long width = static_cast<long long>(picture.maxX) - picture.minX + 1;
    const long long height = static_cast<long long>(picture.maxY) - picture.minY + 1;
    cells.resize(static_cast<size_t>(width * height));
    for (long long row = 0; row < height; ++row) {
        const unsigned char* from =
            &grid.cells[grid.Index(picture.minX, static_cast<int>(picture.minY + row))];
        std::copy(from, from + width, cells.begin() + row * width);
    }
    return true;
}

// Places a copy of picture (its box and cells) at every selected cell of generator, scaled by
// (stepX, stepY), into grid, and widens the extents the copies reach in the quadrant's growing
// directions. Copies beyond the grid are clipped.
void PlaceCopies(const CellGrid& generator, const QuadrantLayout& layout, long long stepX, long long stepY,
                 const GridBounds& picture, const std::vector<unsigned char>& cells, CellGrid& grid,
                 long long& extentX, long long& extentY) {
    const long long pictureWidth = static_cast<long long>(picture.maxX) - picture.minX + 1;
    const long long generatorCells = generator.CellCount();
    for (long long i = 0; i < generatorCells; ++i) {
        if (generator.cells[i] == 0) continue;
        const long long offsetX = generator.XOf(i) * stepX;
        const long long offsetY = generator.YOf(i) * stepY;
        extentX = layout.signX > 0 ? std::max(extentX, offsetX + picture.maxX)
                                   : std::min(extentX, offsetX + picture.minX);
        extentY = layout.signY > 0 ? std::max(extentY, offsetY + picture.maxY)
                                   : std::min(extentY, offsetY + picture.minY);

        // The placed columns and rows clipped to the grid; copies beyond it are dropped.
        const long long x0 = std::max<long long>(offsetX + picture.minX, grid.minX);
        const long long x1 = std::min<long long>(offsetX + picture.maxX, grid.maxX);
        const long long y0 = std::max<long long>(offsetY + picture.minY, grid.minY);
        const long long y1 = std::min<long long>(offsetY + picture.maxY, grid.maxY);
        if (x0 > x1 || y0 > y1) continue;
        for (long long y = y0; y <= y1; ++y) {
            const unsigned char* from = &cells[static_cast<size_t>(
                (y - offsetY - picture.minY) * pictureWidth + (x0 - offsetX - picture.minX))];
            unsigned char* to = &grid.cells[grid.Index(static_cast<int>(x0), static_cast<int>(y))];
            for (long long k = 0; k <= x1 - x0; ++k) to[k] |= from[k];
        }
    }
}

}  // namespace

ForwardResult AdvanceStage(CellGrid& grid, CellGrid& previewBase, int quadrant, GrowthState& state) {
    ForwardResult result;
    if (grid.Get(0, 0) == 0) {
        result.status = ForwardResult::NoOrigin;
        return result;
    }
    QuadrantLayout layout;
    if (!QuadrantLayoutOf(quadrant, layout)) QuadrantLayoutOf(0, layout);

    // At stage 1 the drawing becomes the generator, but previewBase takes it only once the
    // next stage is known to fit, so a refusal leaves previewBase as it was.
    const bool fromDrawing = state.stage <= 1;
    CellGrid drawing;
    if (fromDrawing) drawing = grid;
    const CellGrid& generator = fromDrawing ? drawing : previewBase;
    const GeneratorExtremes extremes = FindGeneratorExtremes(generator, quadrant);

    long long extentX = fromDrawing ? extremes.x : state.extentX;
    long long extentY = fromDrawing ? extremes.y : state.extentY;
    const int s = std::max(1, state.stage);
    const long long stepX = CappedPower(extremes.widthX, s);  // Wx^s
    const long long stepY = CappedPower(extremes.widthY, s);
    const long long nX = extentX + extremes.x * stepX;
    const long long nY = extentY + extremes.y * stepY;

    bool enlarge = false;
    GridBounds enlarged;
    if (!GridForStage(grid, layout, nX, nY, enlarge, enlarged, result.neededSide)) {
        result.status = ForwardResult::TooLarge;
        return result;
    }

    // From here on the stage goes ahead.
    if (fromDrawing) previewBase = std::move(drawing);
    if (enlarge) {
        grid.Resize(enlarged.minX, enlarged.maxX, enlarged.minY, enlarged.maxY);
        result.enlarged = true;
    }

    // The enlarged bounds keep the selected origin, so the picture is not empty; previewBase is
    // the generator now, also when it has just taken the drawing.
    GridBounds picture;
    std::vector<unsigned char> current;
    if (CopySelection(grid, picture, current))
        PlaceCopies(previewBase, layout, stepX, stepY, picture, current, grid, extentX, extentY);

    state.stage = s + 1;
    state.extentX = ClampToInt(extentX);
    state.extentY = ClampToInt(extentY);
    return result;
}

int QuadrantOfCorner(long long minX, long long minY) {
    if (minX < 0) return minY < 0 ? 2 : 3;
    return minY < 0 ? 1 : 0;
}

int QuadrantOfPoints(const PointSet& points) {
    if (points.Size() == 0) return 0;
    long long minX = points.At(0).x, minY = points.At(0).y;
    for (const Point& p : points.Points()) {
        minX = std::min<long long>(minX, p.x);
        minY = std::min<long long>(minY, p.y);
    }
    return QuadrantOfCorner(minX, minY);
}

bool BoundingBox(const PointSet& points, GridBounds& box) {
    if (points.Size() == 0) return false;
    GridBounds found;
    found.minX = found.maxX = points.At(0).x;
    found.minY = found.maxY = points.At(0).y;
    for (const Point& p : points.Points()) {
        found.minX = std::min(found.minX, p.x);
        found.maxX = std::max(found.maxX, p.x);
        found.minY = std::min(found.minY, p.y);
        found.maxY = std::max(found.maxY, p.y);
    }
    box = found;
    return true;
}

bool GridBoundsForBox(const GridBounds& current, const GridBounds& box, GridBounds& bounds, bool& grows) {
    if (box.minX >= current.minX && box.maxX <= current.maxX && box.minY >= current.minY &&
        box.maxY <= current.maxY) {
        bounds = current;
        grows = false;
        return true;
    }
    const long long minX = static_cast<long long>(box.minX) - 20;
    const long long maxX = static_cast<long long>(box.maxX) + 20;
    const long long minY = static_cast<long long>(box.minY) - 20;
    const long long maxY = static_cast<long long>(box.maxY) + 20;
    if (maxX - minX + 1 > kMaxGridSide || maxY - minY + 1 > kMaxGridSide) return false;
    if (minX < INT_MIN || maxX > INT_MAX || minY < INT_MIN || maxY > INT_MAX) return false;
    bounds.minX = static_cast<int>(minX);
    bounds.maxX = static_cast<int>(maxX);
    bounds.minY = static_cast<int>(minY);
    bounds.maxY = static_cast<int>(maxY);
    grows = true;
    return true;
}

}  // namespace vantrel::model
