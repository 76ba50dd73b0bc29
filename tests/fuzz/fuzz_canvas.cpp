// The canvas and growth-preview arithmetic on any numbers: the cell under a pixel, a band and a
// repaint span stay inside the grid; a pencil line runs from end to end in unit steps; Forward
// either advances one stage within the grid-size limit, keeping every cell it had, or changes
// nothing at all.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzUtil.h"
#include "editor/CanvasMath.h"
#include "model/Preview.h"

using namespace vantrel::model;
using namespace vantrel::editor;

namespace {

bool SameGrid(const CellGrid& a, const CellGrid& b) {
    return a.minX == b.minX && a.maxX == b.maxX && a.minY == b.minY && a.maxY == b.maxY && a.cells == b.cells;
}

void CheckCanvas(FuzzedDataProvider& in) {
    // A grid of up to 64 x 64 cells anywhere in the int range.
    const int minX = in.ConsumeIntegral<int>(), minY = in.ConsumeIntegral<int>();
    const int maxX =
        static_cast<int>(std::min<long long>(INT_MAX, minX + in.ConsumeIntegralInRange(0LL, 63LL)));
    const int maxY =
        static_cast<int>(std::min<long long>(INT_MAX, minY + in.ConsumeIntegralInRange(0LL, 63LL)));
    const CellGrid grid(minX, maxX, minY, maxY);
    const int cellSize = 1 << in.ConsumeIntegralInRange(0, 5);
    const int scrollX = in.ConsumeIntegral<int>(), scrollY = in.ConsumeIntegral<int>();
    const int px = in.ConsumeIntegral<int>(), py = in.ConsumeIntegral<int>();

    int x = 0, y = 0;
    if (CellAtPixel(grid, cellSize, scrollX, scrollY, px, py, x, y)) FUZZ_CHECK(grid.Contains(x, y));

    const int width = in.ConsumeIntegral<int>(), height = in.ConsumeIntegral<int>();
    const CellRange band = BandCells(grid, cellSize, scrollX, scrollY, px, py, width, height);
    if (!band.Empty()) {
        FUZZ_CHECK(grid.Contains(band.minX, band.minY) && grid.Contains(band.maxX, band.maxY));
        FUZZ_CHECK(band.minX == x && band.maxY == y);  // the corner under the pixel
    }

    const ScreenCellSpan span =
        SpanInArea(grid, cellSize, in.ConsumeIntegral<int>(), in.ConsumeIntegral<int>(),
                   in.ConsumeIntegral<int>(), in.ConsumeIntegral<int>());
    if (!span.Empty()) {
        FUZZ_CHECK(span.firstCol >= 0 && span.lastCol < grid.Width());
        FUZZ_CHECK(span.firstRow >= 0 && span.lastRow < grid.Height());
    }

    // A line between two cells at most 2000 apart on each axis, anywhere in the int range.
    const int x1 = in.ConsumeIntegral<int>(), y1 = in.ConsumeIntegral<int>();
    const int x2 = static_cast<int>(std::max<long long>(
        INT_MIN, std::min<long long>(INT_MAX, x1 + in.ConsumeIntegralInRange(-2000LL, 2000LL))));
    const int y2 = static_cast<int>(std::max<long long>(
        INT_MIN, std::min<long long>(INT_MAX, y1 + in.ConsumeIntegralInRange(-2000LL, 2000LL))));
    const std::vector<GridCell> line = LineCells(x1, y1, x2, y2);
    const long long steps =
        std::max(std::llabs(static_cast<long long>(x2) - x1), std::llabs(static_cast<long long>(y2) - y1));
    FUZZ_CHECK(static_cast<long long>(line.size()) == steps + 1);
    FUZZ_CHECK(line.front().x == x1 && line.front().y == y1 && line.back().x == x2 && line.back().y == y2);
    for (std::size_t i = 1; i < line.size(); ++i) {
        FUZZ_CHECK(std::llabs(static_cast<long long>(line[i].x) - line[i - 1].x) <= 1);
        FUZZ_CHECK(std::llabs(static_cast<long long>(line[i].y) - line[i - 1].y) <= 1);
    }
}

// The side a Forward at this state would need, as AdvanceStage predicts it (capped).
long long NeededSide(const CellGrid& grid, const CellGrid& previewBase, int quadrant,
                     const GrowthState& state) {
    const bool fromDrawing = state.stage <= 1;
    const GeneratorExtremes e = FindGeneratorExtremes(fromDrawing ? grid : previewBase, quadrant);
    long long need = 0;
    for (int axis = 0; axis < 2; ++axis) {
        const long long width = axis == 0 ? e.widthX : e.widthY;
        long long power = 1;
        for (int i = 0; i < std::max(1, state.stage) && power < (1LL << 40); ++i) power *= width;
        const long long extent =
            fromDrawing ? (axis == 0 ? e.x : e.y) : (axis == 0 ? state.extentX : state.extentY);
        need = std::max(need, std::llabs(extent + (axis == 0 ? e.x : e.y) * power) + 51);
    }
    return need;
}

void CheckForward(FuzzedDataProvider& in) {
    const int quadrant = in.ConsumeIntegralInRange(0, 3);
    QuadrantLayout layout;
    QuadrantLayoutOf(quadrant, layout);
    CellGrid grid(layout.bounds.minX, layout.bounds.maxX, layout.bounds.minY, layout.bounds.maxY);
    if (in.ConsumeBool()) {  // a grid grown by Open, reaching past the origin
        const int m = in.ConsumeIntegralInRange(0, 150);
        grid.Resize(-m, m, -m, m);
    }
    const int cells = in.ConsumeIntegralInRange(0, 40);
    for (int i = 0; i < cells; ++i) {
        const int cx = in.ConsumeIntegralInRange(grid.minX, grid.maxX);
        const int cy = in.ConsumeIntegralInRange(grid.minY, grid.maxY);
        grid.Set(cx, cy, 1);
    }
    if (in.ConsumeBool()) grid.Set(0, 0, 1);
    CellGrid previewBase = grid;
    GrowthState state;
    for (int round = 0; round < 6; ++round) {
        // A stage that fits but is large costs seconds: stop before it.
        const long long need = NeededSide(grid, previewBase, quadrant, state);
        if (need > 400 && need <= kMaxGridSide) return;
        const CellGrid gridBefore = grid, baseBefore = previewBase;
        const GrowthState stateBefore = state;
        const ForwardResult result = AdvanceStage(grid, previewBase, quadrant, state);
        if (result.status != ForwardResult::Advanced) {
            FUZZ_CHECK((result.status == ForwardResult::NoOrigin) == (gridBefore.Get(0, 0) == 0));
            FUZZ_CHECK(SameGrid(grid, gridBefore) && SameGrid(previewBase, baseBefore));
            FUZZ_CHECK(state.stage == stateBefore.stage && state.extentX == stateBefore.extentX &&
                       state.extentY == stateBefore.extentY);
            if (result.status == ForwardResult::TooLarge) FUZZ_CHECK(result.neededSide > kMaxGridSide);
            return;
        }
        FUZZ_CHECK(state.stage == stateBefore.stage + 1);
        FUZZ_CHECK(grid.Width() <= kMaxGridSide && grid.Height() <= kMaxGridSide);
        FUZZ_CHECK(static_cast<long long>(grid.cells.size()) == grid.CellCount());
        for (long long i = 0; i < gridBefore.CellCount(); ++i) {
            if (gridBefore.cells[i] == 0) continue;
            const int cx = gridBefore.XOf(i), cy = gridBefore.YOf(i);
            if (grid.Contains(cx, cy)) FUZZ_CHECK(grid.Get(cx, cy) == 1);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    if (in.ConsumeBool())
        CheckCanvas(in);
    else
        CheckForward(in);
    return 0;
}
