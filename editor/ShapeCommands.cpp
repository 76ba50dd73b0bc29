#include "editor/ShapeCommands.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "app/ShapeInput.h"

void CollectGrid(const CellGrid& grid, PointSet& points) {
    points.Clear();
    points.originIndex = -1;
    const long long count = grid.CellCount();
    for (long long i = 0; i < count; ++i) {
        if (grid.cells[i] != 0) points.Add(Point(grid.XOf(i), grid.YOf(i), -1));
    }
}

DrawingExtent GridExtent(const CellGrid& grid) {
    DrawingExtent extent;
    const long long width = grid.Width(), height = grid.Height();
    const unsigned char* cells = grid.cells.data();
    long long minCol = width, maxCol = -1, minRow = height, maxRow = -1;
    for (long long row = 0; row < height; ++row) {
        const unsigned char* line = cells + row * width;
        const unsigned char* end = line + width;
        const unsigned char* first = std::find_if(line, end, [](unsigned char c) { return c != 0; });
        if (first == end) continue;
        const unsigned char* last = end - 1;
        while (*last == 0) --last;
        extent.count += (end - first) - std::count(first, end, static_cast<unsigned char>(0));
        minCol = std::min<long long>(minCol, first - line);
        maxCol = std::max<long long>(maxCol, last - line);
        minRow = std::min(minRow, row);
        maxRow = row;
    }
    if (extent.count == 0) return extent;
    extent.minX = grid.minX + minCol;
    extent.maxX = grid.minX + maxCol;
    extent.minY = grid.minY + minRow;
    extent.maxY = grid.minY + maxRow;
    return extent;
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

int QuadrantOfBox(const GridBounds& box) { return QuadrantOfCorner(box.minX, box.minY); }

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
    if (maxX - minX + 1 > MaxGridSide || maxY - minY + 1 > MaxGridSide) return false;
    if (minX < INT_MIN || maxX > INT_MAX || minY < INT_MIN || maxY > INT_MAX) return false;
    bounds.minX = static_cast<int>(minX);
    bounds.maxX = static_cast<int>(maxX);
    bounds.minY = static_cast<int>(minY);
    bounds.maxY = static_cast<int>(maxY);
    grows = true;
    return true;
}

bool ParseGridSide(const std::string& text, int& n) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return false;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        value = std::min<long long>(value * 10 + (text[i] - '0'), MaxGridSide);  // no overflow
    }
    if (negative || value <= 0 || value >= MaxGridSide) return false;
    n = static_cast<int>(value);
    return true;
}
