#ifndef VANTREL_MODEL_CELLGRID_H
#define VANTREL_MODEL_CELLGRID_H

#include <vector>

namespace vantrel::model {

// A rectangle of on/off cells with inclusive bounds. Cells are stored row-major from
// (minX, minY): row minY from minX to maxX, then row minY + 1, and so on, so iterating the
// index from 0 visits rows bottom-up and each row left to right.
struct CellGrid {
    int minX = 0;                      // lowest column
    int maxX = 0;                      // highest column, inclusive
    int minY = 0;                      // lowest row (rows grow north)
    int maxY = 0;                      // highest row, inclusive
    std::vector<unsigned char> cells;  // 0 clear, 1 selected

    CellGrid() : cells(1, 0) {}
    // Sets the bounds (min <= max on each axis) and makes every cell clear.
    CellGrid(int minX, int maxX, int minY, int maxY);

    long long Width() const { return static_cast<long long>(maxX) - minX + 1; }
    long long Height() const { return static_cast<long long>(maxY) - minY + 1; }
    long long CellCount() const { return Width() * Height(); }

    long long Index(int x, int y) const {
        return Width() * (static_cast<long long>(y) - minY) + (static_cast<long long>(x) - minX);
    }
    int XOf(long long i) const { return static_cast<int>(minX + i % Width()); }
    int YOf(long long i) const { return static_cast<int>(minY + i / Width()); }

    bool Contains(int x, int y) const { return x >= minX && x <= maxX && y >= minY && y <= maxY; }

    // The cell value, or 0 outside the bounds.
    unsigned char Get(int x, int y) const { return Contains(x, y) ? cells[Index(x, y)] : 0; }

    // Stores value in the cell; a cell outside the bounds is left alone.
    void Set(int x, int y, unsigned char value) {
        if (Contains(x, y)) cells[Index(x, y)] = value;
    }

    // Every cell becomes 0; the array holds exactly Width() * Height() cells.
    void Clear();

    // Takes the new bounds, clears every cell, then copies every old cell that lies inside them.
    void Resize(int newMinX, int newMaxX, int newMinY, int newMaxY);
};

}  // namespace vantrel::model

#endif
