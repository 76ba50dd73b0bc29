#ifndef VANTREL_TESTS_CORE_DRAWINGFIXTURE_H
#define VANTREL_TESTS_CORE_DRAWINGFIXTURE_H

// The editor's drawing state as the undo history and the recovery file see it, owned by the test,
// and the selected cells of a grid as a set for comparisons.

#include <set>
#include <utility>

#include "editor/EditHistory.h"
#include "model/CellGrid.h"
#include "model/Preview.h"

using namespace vantrel::model;
using namespace vantrel::editor;

using Cells = std::set<std::pair<int, int>>;

inline Cells SelectedCells(const CellGrid& grid) {
    Cells cells;
    for (long long i = 0; i < grid.CellCount(); ++i)
        if (grid.cells[i]) cells.insert({grid.XOf(i), grid.YOf(i)});
    return cells;
}

struct Drawing {
    CellGrid grid{0, 100, 0, 100};
    CellGrid previewBase{0, 100, 0, 100};
    GrowthState growth;
    int quadrant = 0;
    FileNames files;
    DrawingRefs Refs() { return {grid, previewBase, growth, quadrant, files}; }
};

#endif
