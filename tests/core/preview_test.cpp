/*
 * Grows small fractal generators stage by stage and checks the picture, the grid bounds and the
 * recorded state after each step. AdvanceStage works on a grid, a preview base and a GrowthState
 * together: the step from stage 1 copies the drawing into the base, and later steps take the
 * generator from there, so successive calls must be given the same three objects. Expected
 * pictures are sets of coordinates, computed independently by NextStageByDefinition or written out
 * by hand. The quadrant tests cover the layout and extremes that set the direction of growth, and
 * the last tests cover refusals and a generator that cannot grow.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "model/CellGrid.h"
#include "model/Preview.h"

using namespace vantrel::model;

namespace {

using Cells = std::set<std::pair<int, int>>;

// Bounds are inclusive at both ends, so {0, 10, 0, 10} makes a grid of 11 x 11 cells.
CellGrid GridWith(GridBounds b, const Cells& cells) {
    CellGrid grid(b.minX, b.maxX, b.minY, b.maxY);
    for (const auto& c : cells) grid.Set(c.first, c.second, 1);
    return grid;
}

// Turns flat cell indexes back into coordinates, so grids with different bounds compare equal when
// the same coordinates are selected.
Cells SelectedCells(const CellGrid& grid) {
    Cells cells;
    for (long long i = 0; i < grid.CellCount(); ++i)
        if (grid.cells[i]) cells.insert({grid.XOf(i), grid.YOf(i)});
    return cells;
}

// The next stage computed cell by cell, straight from its definition: every selected cell of
// the current picture shifted by (bx * Wx^s, by * Wy^s) for every generator cell b.
Cells NextStageByDefinition(const Cells& generator, const Cells& picture, long long wx, long long wy, int s) {
    // s is the stage of the current picture and the result is stage s + 1. With widths of 2 and s
    // = 2 the shift is 4 per generator step, so cell (1, 0) puts its copy 4 columns along. Copies
    // that overlap merge in the set.
    long long px = 1, py = 1;
    for (int i = 0; i < s; ++i) px *= wx, py *= wy;
    Cells next;
    for (const auto& b : generator)
        for (const auto& c : picture)
            next.insert(
                {static_cast<int>(b.first * px + c.first), static_cast<int>(b.second * py + c.second)});
    return next;
}

// Compares the bounds only; the selected cells need their own check.
bool SameBounds(const CellGrid& grid, GridBounds b) {
    return grid.minX == b.minX && grid.maxX == b.maxX && grid.minY == b.minY && grid.maxY == b.maxY;
}

// Both extremes are 1, so the L is 2 cells wide each way and its shifts are powers of 2.
const Cells kSierpinskiL = {{0, 0}, {1, 0}, {0, 1}};

}  // namespace

TEST(Quadrants, LayoutTable) {
    struct Case {
        int quadrant;
        GridBounds bounds;
        int scrollX, scrollY, signX, signY;
    };
    // The axes belong to all four quadrants: each range includes 0 and is therefore 101 cells
    // long.
    const Case cases[] = {
        {0, {0, 100, 0, 100}, 0, 9999999, 1, 1},
        {1, {0, 100, -100, 0}, 0, 0, 1, -1},
        {2, {-100, 0, -100, 0}, 9999999, 0, -1, -1},
        {3, {-100, 0, 0, 100}, 9999999, 9999999, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quadrant);
        QuadrantLayout layout;
        ASSERT_TRUE(QuadrantLayoutOf(c.quadrant, layout));
        EXPECT_EQ(layout.bounds.minX, c.bounds.minX);
        EXPECT_EQ(layout.bounds.maxX, c.bounds.maxX);
        EXPECT_EQ(layout.bounds.minY, c.bounds.minY);
        EXPECT_EQ(layout.bounds.maxY, c.bounds.maxY);
        EXPECT_EQ(layout.scrollX, c.scrollX);
        EXPECT_EQ(layout.scrollY, c.scrollY);
        EXPECT_EQ(layout.signX, c.signX);
        EXPECT_EQ(layout.signY, c.signY);
    }
    // A quadrant outside 0..3 must return false without writing to the layout. The 7 is a marker
    // that none of the valid layouts uses for scrollX, so an overwrite would show.
    QuadrantLayout untouched;
    untouched.scrollX = 7;
    EXPECT_FALSE(QuadrantLayoutOf(4, untouched));
    EXPECT_FALSE(QuadrantLayoutOf(-1, untouched));
    EXPECT_EQ(untouched.scrollX, 7);
}

TEST(Quadrants, GeneratorExtremesLookOutwardOnly) {
    // Cells on the far side of an axis do not count: the extremes start from 0.
    struct Case {
        int quadrant;
        int x, y;
    };
    // The two extremes may come from different cells: quadrant 0 takes x = 3 from (3, -2) and y =
    // 5 from (-4, 5), though neither cell lies in that quadrant.
    const Cells cells = {{0, 0}, {3, -2}, {-4, 5}, {1, 1}};
    const Case cases[] = {{0, 3, 5}, {1, 3, -2}, {2, -4, -2}, {3, -4, 5}};
    CellGrid grid = GridWith({-10, 10, -10, 10}, cells);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quadrant);
        GeneratorExtremes e = FindGeneratorExtremes(grid, c.quadrant);
        EXPECT_EQ(e.x, c.x);
        EXPECT_EQ(e.y, c.y);
        // Extremes carry the sign of their quadrant, while widths are positive and count the cell
        // on the axis: an extreme of -4 gives a width of 5.
        EXPECT_EQ(e.widthX, std::abs(c.x) + 1);
        EXPECT_EQ(e.widthY, std::abs(c.y) + 1);
    }
    // A lone origin has width 1, not 0, so its powers stay at 1 and its copy falls on itself.
    GeneratorExtremes origin = FindGeneratorExtremes(GridWith({0, 5, 0, 5}, {{0, 0}}), 0);
    EXPECT_EQ(origin.widthX, 1);
    EXPECT_EQ(origin.widthY, 1);
}

TEST(Forward, SierpinskiStagesInEveryQuadrant) {
    // The L in quadrant 0 and its images in the other quadrants: (x, y) maps to (sx x, sy y).
    const Cells stage2 = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 2}, {2, 0}, {2, 1}, {3, 0}};
    struct Case {
        int quadrant;
        int sx, sy;
    };
    const Case cases[] = {{0, 1, 1}, {1, 1, -1}, {2, -1, -1}, {3, -1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quadrant);
        // Mirroring leaves (0, 0) in place, so each image still has the origin that AdvanceStage
        // requires.
        auto map = [&](const Cells& cells) {
            Cells out;
            for (const auto& p : cells) out.insert({c.sx * p.first, c.sy * p.second});
            return out;
        };
        QuadrantLayout layout;
        ASSERT_TRUE(QuadrantLayoutOf(c.quadrant, layout));
        CellGrid grid = GridWith(layout.bounds, map(kSierpinskiL));
        // The base starts with the bounds of quadrant 0, so in the other quadrants the bounds
        // check below shows that it takes over the grid's bounds as well as its cells.
        CellGrid base(0, 100, 0, 100);
        GrowthState state;

        ForwardResult r = AdvanceStage(grid, base, c.quadrant, state);
        EXPECT_EQ(r.status, ForwardResult::Advanced);
        EXPECT_FALSE(r.enlarged);
        EXPECT_EQ(SelectedCells(grid), map(stage2));
        EXPECT_EQ(state.stage, 2);
        // The new extent is the old one plus the generator's extreme times the shift: 1 + 1 * 2 =
        // 3 here, then 3 + 1 * 4 = 7 at the next stage.
        EXPECT_EQ(state.extentX, 3 * c.sx);
        EXPECT_EQ(state.extentY, 3 * c.sy);
        EXPECT_EQ(SelectedCells(base), map(kSierpinskiL));
        EXPECT_TRUE(SameBounds(base, layout.bounds));

        AdvanceStage(grid, base, c.quadrant, state);
        // 3 generator cells to the power of 3 stages: no two copies overlap.
        EXPECT_EQ(SelectedCells(grid).size(), 27u);
        EXPECT_EQ(SelectedCells(grid), map(NextStageByDefinition(kSierpinskiL, stage2, 2, 2, 2)));
        EXPECT_EQ(state.extentX, 7 * c.sx);
        EXPECT_EQ(state.extentY, 7 * c.sy);
        EXPECT_TRUE(SameBounds(grid, layout.bounds));
    }
}

TEST(Forward, EnlargesFiftyCellsBeyondThePredictedExtent) {
    struct Case {
        int quadrant;
        GridBounds start;
        GridBounds enlarged;
        int sx, sy;
    };
    // Stage 4 reaches 15, and 50 cells more make the outer bound 65. The bound on the axis stays
    // 0.
    const Case cases[] = {
        {0, {0, 10, 0, 10}, {0, 65, 0, 65}, 1, 1},
        {2, {-10, 0, -10, 0}, {-65, 0, -65, 0}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quadrant);
        Cells generator;
        for (const auto& p : kSierpinskiL) generator.insert({c.sx * p.first, c.sy * p.second});
        CellGrid grid = GridWith(c.start, generator);
        CellGrid base;
        GrowthState state;
        Cells picture = generator;
        // s is the stage before the call, as NextStageByDefinition expects, so the pass with s = 3
        // produces stage 4.
        for (int s = 1; s <= 3; ++s) {
            ForwardResult r = AdvanceStage(grid, base, c.quadrant, state);
            ASSERT_EQ(r.status, ForwardResult::Advanced);
            // Stages 2 and 3 (extents 3 and 7) fit in 11 cells; stage 4 (extent 15) does not.
            EXPECT_EQ(r.enlarged, s == 3);
            EXPECT_TRUE(SameBounds(grid, s == 3 ? c.enlarged : c.start));
            picture = NextStageByDefinition(generator, picture, 2, 2, s);
            EXPECT_EQ(SelectedCells(grid), picture);
        }
        EXPECT_EQ(picture.size(), 81u);
        EXPECT_EQ(state.extentX, 15 * c.sx);
        EXPECT_EQ(state.extentY, 15 * c.sy);
        // The base was taken at the first step, so enlarging the grid later leaves its bounds
        // alone.
        EXPECT_TRUE(SameBounds(base, c.start));
    }
}

TEST(Forward, PredictedExtentEqualToTheWidthEnlargesBeforePlacing) {
    // Generator extremes (2, 2) on a 0..7 grid: stage 2 reaches 8, the width, so the grid becomes
    // 0..58 before any copy is placed and the copies at 6..8 all land.
    const Cells generator = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}, {2, 2}};
    // The grid has 8 columns but its last is column 7, so an extent of 8 is already outside. That
    // extent is 2 + 2 * 3.
    CellGrid grid = GridWith({0, 7, 0, 7}, generator);
    CellGrid base;
    GrowthState state;
    ForwardResult r = AdvanceStage(grid, base, 0, state);
    ASSERT_EQ(r.status, ForwardResult::Advanced);
    EXPECT_TRUE(r.enlarged);
    EXPECT_TRUE(SameBounds(grid, {0, 58, 0, 58}));
    EXPECT_EQ(SelectedCells(grid), NextStageByDefinition(generator, generator, 3, 3, 1));
    // The far corner is cell (2, 2) copied for generator cell (2, 2): 2 * 3 + 2 = 8 in each
    // direction.
    EXPECT_EQ(grid.Get(8, 8), 1);
    EXPECT_EQ(state.extentX, 8);
    EXPECT_EQ(state.extentY, 8);
}

TEST(Forward, HandDrawnCellsAreCopiedButAreNotGenerator) {
    CellGrid grid = GridWith({0, 100, 0, 100}, kSierpinskiL);
    CellGrid base;
    GrowthState state;
    AdvanceStage(grid, base, 0, state);
    // (3, 3) is not part of the L's stage 2, so it adds cells to stage 3 that can only come from
    // the drawing.
    grid.Set(3, 3, 1);  // drawn by hand at stage 2
    AdvanceStage(grid, base, 0, state);
    Cells stage2 = NextStageByDefinition(kSierpinskiL, kSierpinskiL, 2, 2, 1);
    stage2.insert({3, 3});
    EXPECT_EQ(SelectedCells(grid), NextStageByDefinition(kSierpinskiL, stage2, 2, 2, 2));
    // The base still holds the stage 1 drawing; had it been refreshed, (3, 3) would have become a
    // generator cell.
    EXPECT_EQ(SelectedCells(base), kSierpinskiL);
}

TEST(Forward, AGridNotStartingAtTheOriginIsEnlargedBeforeItsEnd) {
    // A grid grown by Open to -10..10 is 21 cells wide, but stage 4 (extent 15) already passes its
    // right edge: it is enlarged to 0..65, which drops the cells at negative x, and the copies
    // that would land there are left alone. Every copy in the growing directions lands.
    CellGrid grid = GridWith({-10, 10, -10, 10}, {{0, 0}, {1, 0}, {0, 1}, {-5, 0}});
    CellGrid base;
    GrowthState state;
    for (int i = 0; i < 2; ++i) ASSERT_EQ(AdvanceStage(grid, base, 0, state).status, ForwardResult::Advanced);
    EXPECT_TRUE(SameBounds(grid, {-10, 10, -10, 10}));
    EXPECT_EQ(grid.Get(-9, 0), 1);  // (1, 0) copied to the generator cell (-5, 0) at stage 2
    ForwardResult r = AdvanceStage(grid, base, 0, state);
    EXPECT_TRUE(r.enlarged);
    EXPECT_TRUE(SameBounds(grid, {0, 65, 0, 65}));
    EXPECT_EQ(state.extentX, 15);
    EXPECT_EQ(grid.Get(15, 0), 1);
    EXPECT_EQ(grid.Get(0, 15), 1);
    // The base still contains (-5, 0). Its copy is now shifted by -5 * 16 = -80 and ends at -65,
    // wholly outside the grid, so nothing may appear at negative x.
    AdvanceStage(grid, base, 0, state);
    EXPECT_EQ(state.stage, 5);
    EXPECT_EQ(state.extentX, 31);
    EXPECT_EQ(grid.Get(31, 0), 1);
    for (const auto& c : SelectedCells(grid)) EXPECT_GE(c.first, 0);
}

TEST(Forward, AGridReachingLittleIntoANegativeQuadrantIsEnlargedAtOnce) {
    // Quadrant 2 on a grid -1..10, 12 cells wide: stage 2 reaches -3, past the grid's low end,
    // so the first Forward enlarges it to -53..0.
    CellGrid grid = GridWith({0, 10, 0, 10}, {{0, 0}});
    grid.Resize(-1, 10, -1, 10);
    grid.Set(-1, 0, 1);
    grid.Set(0, -1, 1);
    CellGrid base;
    GrowthState state;
    ForwardResult r = AdvanceStage(grid, base, 2, state);
    // An extent of 3 is well below the width of 12, so the width alone would not call for a larger
    // grid; the low end at -1 does.
    EXPECT_TRUE(r.enlarged);
    EXPECT_TRUE(SameBounds(grid, {-53, 0, -53, 0}));
    EXPECT_EQ(SelectedCells(grid),
              NextStageByDefinition({{0, 0}, {-1, 0}, {0, -1}}, {{0, 0}, {-1, 0}, {0, -1}}, 2, 2, 1));
}

TEST(Forward, WithoutTheOriginNothingChanges) {
    CellGrid grid = GridWith({0, 100, 0, 100}, {{1, 0}, {0, 1}});
    // Base and state start with values that differ from the defaults and from the grid, so a
    // refusal that had copied or reset either would be noticed.
    CellGrid base = GridWith({0, 5, 0, 5}, {{0, 0}});
    GrowthState state{3, 7, 7};
    ForwardResult r = AdvanceStage(grid, base, 0, state);
    EXPECT_EQ(r.status, ForwardResult::NoOrigin);
    EXPECT_EQ(SelectedCells(grid), (Cells{{1, 0}, {0, 1}}));
    EXPECT_TRUE(SameBounds(base, {0, 5, 0, 5}));
    EXPECT_EQ(state.stage, 3);
    EXPECT_EQ(state.extentX, 7);
}

TEST(Forward, RefusesAStageBeyondTheLimitAndChangesNothing) {
    // The carpet (3 x 3 ring) grows 3 times per stage: stage 8 needs 6,561 + 50 cells a side and
    // fits; stage 9 needs 19,683 + 50 and is refused.
    Cells carpet;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            if (x != 1 || y != 1) carpet.insert({x, y});
    CellGrid grid = GridWith({0, 100, 0, 100}, carpet);
    CellGrid base;
    GrowthState state;
    for (int s = 1; s < 8; ++s) ASSERT_EQ(AdvanceStage(grid, base, 0, state).status, ForwardResult::Advanced);
    EXPECT_EQ(state.stage, 8);
    // The extent at stage s is 3^s - 1, here 6,561 - 1. With the margin the grid runs 0..6610,
    // which is 6,611 columns.
    EXPECT_EQ(state.extentX, 6560);
    EXPECT_LE(grid.Width(), kMaxGridSide);
    // AdvanceStage changes grid and base in place, so copies are kept to compare every cell after
    // the refusal.
    const CellGrid gridBefore = grid;
    const CellGrid baseBefore = base;

    ForwardResult r = AdvanceStage(grid, base, 0, state);
    EXPECT_EQ(r.status, ForwardResult::TooLarge);
    // The extent 3^9 - 1 = 19,682, plus 50 cells of margin, plus 1 because column 0 counts too:
    // 19,733.
    EXPECT_EQ(r.neededSide, 19682 + 51);
    EXPECT_EQ(state.stage, 8);
    EXPECT_EQ(state.extentX, 6560);
    EXPECT_EQ(state.extentY, 6560);
    EXPECT_TRUE(SameBounds(grid, {gridBefore.minX, gridBefore.maxX, gridBefore.minY, gridBefore.maxY}));
    EXPECT_TRUE(grid.cells == gridBefore.cells);
    EXPECT_TRUE(base.cells == baseBefore.cells);
}

TEST(Forward, RefusalAtStageOneKeepsTheOldPreviewBase) {
    // A generator 5,000 cells wide needs 5,001^2 cells at stage 2: refused before previewBase
    // takes the drawing.
    CellGrid grid = GridWith({0, 5000, 0, 10}, {{0, 0}, {5000, 0}});
    CellGrid base = GridWith({0, 3, 0, 3}, {{0, 0}, {1, 1}});
    GrowthState state;
    ForwardResult r = AdvanceStage(grid, base, 0, state);
    // Only x is too large: its extent would be 5,000 + 5,000 * 5,001 = 25,010,000, while the y
    // extreme is 0 and never grows.
    EXPECT_EQ(r.status, ForwardResult::TooLarge);
    EXPECT_GT(r.neededSide, kMaxGridSide);
    EXPECT_EQ(state.stage, 1);
    // The extent stays 0 as well, so the state is still that of a drawing that has not been grown.
    EXPECT_EQ(state.extentX, 0);
    EXPECT_TRUE(SameBounds(base, {0, 3, 0, 3}));
    EXPECT_EQ(SelectedCells(base), (Cells{{0, 0}, {1, 1}}));
    EXPECT_EQ(SelectedCells(grid), (Cells{{0, 0}, {5000, 0}}));
}

TEST(Forward, AnOriginOnlyGeneratorNeverGrows) {
    CellGrid grid = GridWith({0, 10, 0, 10}, {{0, 0}});
    CellGrid base;
    GrowthState state;
    // Every shift is a multiple of the origin's coordinates and so 0. The stage counter still
    // rises by one a call, from 1 to 51, without the grid nearing its limit.
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(AdvanceStage(grid, base, 0, state).status, ForwardResult::Advanced);
    EXPECT_EQ(state.stage, 51);
    EXPECT_EQ(SelectedCells(grid), (Cells{{0, 0}}));
    EXPECT_TRUE(SameBounds(grid, {0, 10, 0, 10}));
}
