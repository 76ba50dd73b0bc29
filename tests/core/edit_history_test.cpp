// The undo history: packed cells, the three kinds of step, undo and redo on the editor's state,
// the saved mark and the bounds on steps and memory.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "DrawingFixture.h"
#include "editor/EditHistory.h"

using namespace vantrel::model;
using namespace vantrel::editor;

namespace {

// A pencil stroke as the canvas records it: sets each cell to value, keeping the cells it changed
// with their old values.
EditStep Stroke(CellGrid& grid, const Cells& cells, unsigned char value = 1) {
    std::vector<CellChange> changes;
    for (const auto& c : cells) {
        if (grid.Get(c.first, c.second) == value) continue;
        changes.push_back({c.first, c.second, grid.Get(c.first, c.second)});
        grid.Set(c.first, c.second, value);
    }
    return EditStep::Cells(value ? "Pencil Stroke" : "Erase Stroke", std::move(changes));
}

}  // namespace

TEST(PackedCells, RoundTripsAndPicksTheSmallerPacking) {
    std::mt19937 random(7);
    struct Case {
        const char* name;
        GridBounds bounds;
        std::vector<std::pair<int, int>> cells;  // empty with checker/noise for generated ones
        bool checker;
        bool noise;
        bool byRuns;
    };
    const Case cases[] = {
        {"empty", {0, 100, 0, 100}, {}, false, false, true},
        {"L", {-5, 300, -7, 200}, {{0, 0}, {1, 0}, {0, 1}, {300, 200}, {-5, -7}}, false, false, true},
        {"checkerboard", {0, 63, 0, 9}, {}, true, false, false},
        {"noise", {-3, 40, 2, 50}, {}, false, true, false},
        {"one cell", {4, 4, -2, -2}, {{4, -2}}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CellGrid grid(c.bounds.minX, c.bounds.maxX, c.bounds.minY, c.bounds.maxY);
        for (const auto& p : c.cells) grid.Set(p.first, p.second, 1);
        for (long long i = 0; i < grid.CellCount(); ++i) {
            if (c.checker) grid.cells[i] = (grid.XOf(i) + grid.YOf(i)) % 2 != 0;
            if (c.noise) grid.cells[i] = random() % 2;
        }
        PackedCells packed = PackedCells::Pack(grid, c.bounds);
        EXPECT_EQ(packed.ByRuns(), c.byRuns);
        EXPECT_LE(packed.Bytes(), static_cast<std::size_t>(grid.CellCount() / 8 + 8));
        CellGrid back(c.bounds.minX, c.bounds.maxX, c.bounds.minY, c.bounds.maxY);
        for (auto& cell : back.cells) cell = 1;  // every cell is written
        packed.Unpack(back, c.bounds);
        EXPECT_TRUE(back.cells == grid.cells);
    }
}

TEST(PackedCells, AnAreaLeavesTheRestOfTheGridAlone) {
    CellGrid grid(0, 20, 0, 20);
    for (int x = 3; x <= 9; ++x) grid.Set(x, 5, 1);
    grid.Set(12, 12, 1);
    const GridBounds area{2, 10, 4, 6};
    PackedCells packed = PackedCells::Pack(grid, area);
    CellGrid other(0, 20, 0, 20);
    other.Set(0, 0, 1);
    other.Set(2, 4, 1);  // inside the area: overwritten with clear
    packed.Unpack(other, area);
    Cells expected = {{0, 0}};
    for (int x = 3; x <= 9; ++x) expected.insert({x, 5});
    EXPECT_EQ(SelectedCells(other), expected);
    // A large empty area packs into one run.
    CellGrid big(0, 1999, 0, 1999);
    EXPECT_EQ(PackedCells::Pack(big, {0, 1999, 0, 1999}).Bytes(), sizeof(std::uint32_t));
}

TEST(EditHistory, UndoesAndRedoesEachKindOfStep) {
    Drawing d;
    EditHistory history;
    DrawingRefs refs = d.Refs();
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.Undo(refs));

    // A stroke over cells, one of them already set: the step keeps only the two it changed.
    d.grid.Set(2, 2, 1);
    history.Push(Stroke(d.grid, {{1, 1}, {2, 2}, {3, 3}}));
    // A rectangle cleared over part of the stroke.
    const GridBounds area{2, 5, 2, 5};
    EditStep rectangle = EditStep::Area("Rectangle", d.grid, area);
    for (int y = 2; y <= 5; ++y)
        for (int x = 2; x <= 5; ++x) d.grid.Set(x, y, 0);
    history.Push(std::move(rectangle));
    // A whole step: Forward from stage 1 with a grid that grows.
    d.grid.Set(0, 0, 1);
    const Cells beforeForward = SelectedCells(d.grid);
    EditStep forward = EditStep::Whole("Forward", d.Refs(), false);
    d.previewBase = d.grid;
    d.grid.Resize(0, 300, 0, 300);
    d.grid.Set(250, 250, 1);
    d.growth = {2, 3, 3};
    history.Push(std::move(forward));
    const Cells afterForward = SelectedCells(d.grid);

    EXPECT_EQ(history.UndoName(), "Forward");
    ASSERT_TRUE(history.Undo(refs));
    EXPECT_EQ(d.grid.maxX, 100);
    EXPECT_EQ(SelectedCells(d.grid), beforeForward);
    EXPECT_EQ(d.growth.stage, 1);
    EXPECT_EQ(history.UndoName(), "Rectangle");
    EXPECT_EQ(history.RedoName(), "Forward");
    ASSERT_TRUE(history.Undo(refs));
    EXPECT_EQ(SelectedCells(d.grid), (Cells{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
    ASSERT_TRUE(history.Undo(refs));
    EXPECT_EQ(SelectedCells(d.grid), (Cells{{0, 0}, {2, 2}}));
    EXPECT_FALSE(history.CanUndo());

    // Redo all the way forward again, the later stage's stage-1 drawing included.
    ASSERT_TRUE(history.Redo(refs));
    ASSERT_TRUE(history.Redo(refs));
    EXPECT_EQ(SelectedCells(d.grid), (Cells{{0, 0}, {1, 1}}));
    ASSERT_TRUE(history.Redo(refs));
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(SelectedCells(d.grid), afterForward);
    EXPECT_EQ(d.grid.maxX, 300);
    EXPECT_EQ(d.growth.stage, 2);
    EXPECT_EQ(d.growth.extentX, 3);
    // Undoing a later stage back to a later stage keeps its stage-1 drawing.
    EditStep reset = EditStep::Whole("Reset", d.Refs(), false);
    d.grid = d.previewBase;
    d.growth.stage = 1;
    history.Push(std::move(reset));
    d.previewBase = CellGrid(0, 1, 0, 1);  // what a later command may leave there at stage 1
    ASSERT_TRUE(history.Undo(refs));
    EXPECT_EQ(SelectedCells(d.previewBase), beforeForward);
    EXPECT_EQ(d.previewBase.maxX, 100);
}

TEST(EditHistory, APushForgetsTheUndoneSteps) {
    Drawing d;
    EditHistory history;
    DrawingRefs refs = d.Refs();
    history.Push(Stroke(d.grid, {{1, 1}}));
    history.Push(Stroke(d.grid, {{2, 2}}));
    history.Undo(refs);
    EXPECT_TRUE(history.CanRedo());
    history.Push(Stroke(d.grid, {{3, 3}}));
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.Count(), 2u);
    history.Undo(refs);
    history.Undo(refs);
    EXPECT_TRUE(SelectedCells(d.grid).empty());
}

TEST(EditHistory, FileNamesAndTheSavedMarkGoBackWithNewAndOpen) {
    Drawing d;
    EditHistory history;
    DrawingRefs refs = d.Refs();
    EXPECT_FALSE(history.IsDirty());
    history.Push(Stroke(d.grid, {{1, 1}}));
    EXPECT_TRUE(history.IsDirty());
    d.files.shape = "/b.pts";
    history.MarkSaved();  // Save As b.pts
    EXPECT_FALSE(history.IsDirty());

    // Open a.pts: the step keeps the names and the saved mark of b.pts.
    EditStep open = EditStep::Whole("Open", d.Refs(), true);
    d.grid.Clear();
    d.grid.Set(5, 5, 1);
    d.files = {"/a.pts", "/a.tds", "/a.tdp"};
    history.Push(std::move(open));
    history.MarkSaved();
    history.Push(Stroke(d.grid, {{6, 6}}));
    EXPECT_TRUE(history.IsDirty());
    d.files.shape = "/c.pts";
    history.MarkSaved();  // Save As c.pts, holding a.pts's cells and (6, 6)

    history.Undo(refs);  // the stroke: c.pts no longer matches
    EXPECT_TRUE(history.IsDirty());
    history.Undo(refs);  // the Open: back to b.pts, which matches
    EXPECT_EQ(d.files.shape, "/b.pts");
    EXPECT_EQ(d.files.tileset, "");
    EXPECT_EQ(SelectedCells(d.grid), (Cells{{1, 1}}));
    EXPECT_FALSE(history.IsDirty());
    history.Redo(refs);  // c.pts does not hold a.pts's cells alone
    EXPECT_EQ(d.files.shape, "/c.pts");
    EXPECT_TRUE(history.IsDirty());
    history.Redo(refs);
    EXPECT_FALSE(history.IsDirty());

    history.MarkUnsaved();
    EXPECT_TRUE(history.IsDirty());
    history.Undo(refs);
    history.Redo(refs);
    EXPECT_TRUE(history.IsDirty());
    // Clear keeps the mark as it is.
    history.MarkSaved();
    history.Clear();
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.IsDirty());
}

TEST(EditHistory, KeepsAtMostMaxStepsDroppingTheOldest) {
    Drawing d;
    EditHistory history(3);
    DrawingRefs refs = d.Refs();
    for (int i = 1; i <= 2; ++i) history.Push(Stroke(d.grid, {{i, i}}));
    history.MarkSaved();
    for (int i = 3; i <= 5; ++i) history.Push(Stroke(d.grid, {{i, i}}));
    EXPECT_EQ(history.Count(), 3u);
    int undone = 0;
    while (history.Undo(refs)) ++undone;
    EXPECT_EQ(undone, 3);
    // The oldest two were dropped: undo stops at the drawing after them, which was saved.
    EXPECT_EQ(SelectedCells(d.grid), (Cells{{1, 1}, {2, 2}}));
    EXPECT_FALSE(history.IsDirty());
}

TEST(EditHistory, KeepsAtMostMaxBytesDroppingTheOldest) {
    Drawing d;
    const std::size_t strokeBytes = Stroke(d.grid, {{1, 1}}).Bytes();
    d.grid.Clear();
    EditHistory history(100, 3 * strokeBytes);
    DrawingRefs refs = d.Refs();
    for (int i = 1; i <= 5; ++i) history.Push(Stroke(d.grid, {{i, i}}));
    EXPECT_EQ(history.Count(), 3u);
    EXPECT_LE(history.Bytes(), 3 * strokeBytes);

    // A step larger than the bound on its own is not kept, nor anything before it.
    Cells many;
    for (int x = 0; x <= 100; ++x) many.insert({x, 50});
    history.Push(Stroke(d.grid, many));
    EXPECT_EQ(history.Count(), 0u);
    EXPECT_EQ(history.Bytes(), 0u);
    EXPECT_FALSE(history.Undo(refs));
    EXPECT_TRUE(history.IsDirty());
    EXPECT_EQ(SelectedCells(d.grid).size(), 106u);

    // A large drawing costs a packed snapshot, not a copy of its 9 million cells.
    Drawing big;
    big.grid = CellGrid(0, 2999, 0, 2999);
    for (int i = 0; i < 3000; ++i) big.grid.Set(i, i, 1);
    EXPECT_LT(EditStep::Whole("New", big.Refs(), true).Bytes(), 30000u);
}
