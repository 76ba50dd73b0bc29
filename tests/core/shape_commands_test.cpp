/*
 * Checks the steps between a drawing in the editor's cell grid and a tileset: collecting the
 * selected cells as points, choosing a quadrant and grid bounds for a shape's bounding box,
 * parsing a typed grid side, generating tiles from the points, and mirroring or turning the
 * drawing. One further test grows a small tileset and sorts its findings into problems and notes.
 * Most tests run a table of cases, each on fresh objects. Several preset their output variables,
 * so that a refused call must be seen to leave them alone.
 */
#include <gtest/gtest.h>

#include <climits>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "GrownL.h"
#include "SimulatorFixtures.h"
#include "TestUtil.h"
#include "editor/FindingClass.h"
#include "editor/ShapeCommands.h"

using namespace vantrel::model;
using namespace vantrel::generator;
using namespace vantrel::editor;
using namespace vantrel::tiles;
using namespace vantrel::assembly;

TEST(CollectGrid, ListsCellsRowByRowFromTheBottom) {
    // The arguments are minX, maxX, minY, maxY, all inclusive, so (-2, 2) and (3, -1) below are
    // opposite corners of the grid.
    CellGrid grid(-2, 3, -1, 2);
    // Set out of order on purpose: the order found below can then come only from the scan of the
    // grid.
    for (auto c : std::vector<std::pair<int, int>>{{1, 0}, {0, 0}, {0, 1}, {-2, 2}, {3, -1}})
        grid.Set(c.first, c.second, 1);
    PointSet points;
    // A leftover point and origin index, to show that collecting replaces the contents of the set
    // and resets the origin to -1 rather than appending.
    points.Add(Point(9, 9, 4));
    points.originIndex = 0;
    CollectGrid(grid, points);
    std::vector<std::pair<int, int>> order;
    for (const Point& p : points.Points()) {
        order.push_back({p.x, p.y});
        EXPECT_EQ(p.id, -1);
    }
    // Lowest y first, then rising x within a row, so (3, -1) leads although its x is the largest.
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{3, -1}, {0, 0}, {1, 0}, {0, 1}, {-2, 2}}));
    EXPECT_EQ(points.originIndex, -1);

    // The set still holds five points here; an empty grid must clear them.
    CollectGrid(CellGrid(0, 4, 0, 4), points);
    EXPECT_EQ(points.Size(), 0u);
}

TEST(CollectGrid, ExtentCountsTheCellsWithoutCollectingThem) {
    CellGrid grid(-2, 3, -1, 2);
    DrawingExtent empty = GridExtent(grid);
    // Only the count is checked for an empty grid, since there are no cells to bound.
    EXPECT_EQ(empty.count, 0);
    for (auto c : std::vector<std::pair<int, int>>{{1, 0}, {0, 0}, {0, 1}, {-2, 2}, {3, -1}, {2, 2}})
        grid.Set(c.first, c.second, 1);
    const DrawingExtent extent = GridExtent(grid);
    EXPECT_EQ(extent.count, 6);
    EXPECT_EQ(extent.minX, -2);
    EXPECT_EQ(extent.maxX, 3);
    EXPECT_EQ(extent.minY, -1);
    EXPECT_EQ(extent.maxY, 2);
}

TEST(OpenShape, QuadrantAndGridFromTheBoundingBox) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> points;
        int quadrant;
        // True when the box doesn't fit the quadrant's own layout, so that the grid is made from
        // the box with a margin of 20 cells on each side.
        bool grows;
        GridBounds bounds;
    };
    std::vector<Case> cases;
    for (const QuadrantCase& q : QuadrantCases())
        cases.push_back({q.shape, q.points, q.quadrant, false, {q.minX, q.maxX, q.minY, q.maxY}});
    // With the margin, x from 0 to 150 becomes -20 to 170, and the single column -101 becomes -121
    // to -81. A point at -100 still fits quadrant 2, as bounds are inclusive. In the last case x
    // runs from -20 to kMaxGridSide - 21, which is exactly kMaxGridSide columns.
    const Case more[] = {
        {"too wide", {{0, 0}, {150, 0}}, 0, true, {-20, 170, -20, 20}},
        {"edge of quadrant 2", {{-100, -100}, {0, 0}}, 2, false, {-100, 0, -100, 0}},
        {"one past the edge", {{-101, 0}}, 3, true, {-121, -81, -20, 20}},
        {"largest accepted", {{0, 0}, {kMaxGridSide - 41, 0}}, 0, true, {-20, kMaxGridSide - 21, -20, 20}},
    };
    cases.insert(cases.end(), std::begin(more), std::end(more));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointSet set;
        for (auto p : c.points) set.Add(Point(p.first, p.second, -1));
        GridBounds box;
        ASSERT_TRUE(BoundingBox(set, box));
        EXPECT_EQ(QuadrantOfBox(box), c.quadrant);
        QuadrantLayout layout;
        ASSERT_TRUE(QuadrantLayoutOf(QuadrantOfBox(box), layout));
        GridBounds bounds;
        // Starts as the opposite of what is expected, so the check fails if the call doesn't write
        // it.
        bool grows = !c.grows;
        ASSERT_TRUE(GridBoundsForBox(layout.bounds, box, bounds, grows));
        EXPECT_EQ(grows, c.grows);
        EXPECT_EQ(bounds.minX, c.bounds.minX);
        EXPECT_EQ(bounds.maxX, c.bounds.maxX);
        EXPECT_EQ(bounds.minY, c.bounds.minY);
        EXPECT_EQ(bounds.maxY, c.bounds.maxY);
    }
    GridBounds box;
    // An empty set has no box, which the return value must say.
    EXPECT_FALSE(BoundingBox(PointSet(), box));
}

TEST(OpenShape, RefusesAGrownGridBeyondTheLimit) {
    const GridBounds quadrant0{0, 100, 0, 100};
    struct Case {
        const char* name;
        GridBounds box;
    };
    // The first box grows to -20 up to kMaxGridSide - 20, one column more than the limit; the
    // second gives one row too many in the same way. The others would overflow int: "far apart" in
    // its width, and the narrow ones as soon as the margin of 20 is added at the end of the range.
    const Case cases[] = {
        {"one column too wide", {0, kMaxGridSide - 40, 0, 0}},
        {"one row too tall", {0, 0, -5, kMaxGridSide - 45}},
        {"far apart", {INT_MIN, INT_MAX, 0, 0}},
        {"narrow but at the end of int", {INT_MAX - 5, INT_MAX, 0, 0}},
        {"narrow but at the start of int", {0, 0, INT_MIN, INT_MIN + 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Recognisable values: a refusal must leave the caller's bounds as they were.
        GridBounds bounds{1, 2, 3, 4};
        bool grows = false;
        EXPECT_FALSE(GridBoundsForBox(quadrant0, c.box, bounds, grows));
        EXPECT_EQ(bounds.minX, 1);
        EXPECT_EQ(bounds.maxY, 4);
    }
}

TEST(ParseGridSide, AcceptsWholePositiveNumbersBelowTheLimit) {
    struct Case {
        std::string text;
        bool ok;
        int n;
    };
    // A leading space or plus sign is accepted, while anything after the digits, even a space, is
    // refused. The limit itself is already too large, and a number beyond int is refused rather
    // than wrapped.
    const std::vector<Case> cases = {
        {"5", true, 5},
        {"101", true, 101},
        {" 7", true, 7},
        {"+8", true, 8},
        {std::to_string(kMaxGridSide - 1), true, kMaxGridSide - 1},
        {std::to_string(kMaxGridSide), false, 0},
        {"99999999999999999999999", false, 0},
        {"0", false, 0},
        {"-3", false, 0},
        {"abc", false, 0},
        {"5x", false, 0},
        {"5 ", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"2.5", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        // No accepted side is -1, so this value shows that a refusal didn't touch n.
        int n = -1;
        EXPECT_EQ(ParseGridSide(c.text, n), c.ok);
        EXPECT_EQ(n, c.ok ? c.n : -1);
    }
}

// What breaks a tileset is a problem; what the constructions have by design is a note.
TEST(FindingClass, ARunListsWhatBreaksTheTilesetAsProblems) {
    // SEED's east glue fits A1 and A2: a competition at (1, 0), won by A1. A1 shows a strength-2
    // glue north that no tile type carries (stuck at a tau glue) and a strength-1 glue east that
    // X cannot use alone (a stuck site, by design at the edge of a block).
    const Tileset tiles = {MakeTile("SEED", {"", "a:2", "", ""}), MakeTile("A1", {"c:2", "b:1", "", "a:2"}),
                           MakeTile("A2", {"", "", "", "a:2"}), MakeTile("X", {"", "", "", "b:1"})};
    auto run = Grow(tiles, "SEED");
    std::map<FindingClass, std::set<std::string>> listed;  // the keys of the kinds in each list
    // The class is asked for each recorded problem and not for its kind, so a key could land in
    // both lists; the exact sets below rule that out here.
    for (const FindingKind& kind : kFindingKinds)
        for (const Problem& p : run->simulator.Problems().First(kind.kind))
            listed[ClassOfFinding(p, 2)].insert(kind.key);
    // A1 is the only tile that attaches to the seed's assembly, so competition and rival_binds
    // both come from (1, 0), where A2 would have fitted too.
    EXPECT_EQ(listed[FindingClass::Problem],
              (std::set<std::string>{"competition", "rival_binds", "stuck_at_tau_glue"}));
    EXPECT_EQ(listed[FindingClass::Note], std::set<std::string>{"stuck_site"});
}

TEST(TilesetOfDrawing, TheLAndRefusedDrawings) {
    GrownL l(1);
    EXPECT_EQ(l.tiles.size(), 333u);  // the tile records of tests/golden/sierpinski_q1.tds
    ASSERT_EQ(l.seeds.size(), 1u);
    // A placement holds the index of its tile type, which is looked up in names.
    EXPECT_EQ(l.types.names[l.seeds[0].type], "SEED");
    EXPECT_EQ(l.seeds[0].x, 7);
    EXPECT_EQ(l.seeds[0].y, 7);

    struct Case {
        std::vector<std::pair<int, int>> points;
        const char* message;  // a line of what is written: the lines of Generate Tileset's steps
    };
    // The first drawing lacks the origin. The second has it, but (2, 2) touches no other cell.
    const Case cases[] = {
        {{{1, 0}, {0, 1}, {1, 1}},
         "The origin point (0, 0) must be selected to create a valid fractal definition.\n"},
        {{{0, 0}, {1, 0}, {0, 1}, {2, 2}}, ""},  // not a square with all axis points: the generator says why
    };
    for (const Case& c : cases) {
        PointSet points;
        for (const auto& p : c.points) points.Add(Point(p.first, p.second, -1));
        Tileset tiles;
        std::vector<SeedPlacement> seeds;
        CollectingSink out;
        EXPECT_FALSE(TilesetOfDrawing(points, 0, tiles, seeds, out));
        // The heading is written before any refusal, so it must open the output in both cases.
        EXPECT_EQ(out.Text().rfind("Generating tileset...\n", 0), 0u) << out.Text();
        EXPECT_NE(out.Text().find(c.message), std::string::npos) << out.Text();
        // An empty message is found in any text, so for the second case it is this line that
        // demands an ERROR.
        EXPECT_NE(out.Text().find(*c.message ? "(0, 0)" : "ERROR"), std::string::npos) << out.Text();
        EXPECT_TRUE(tiles.empty());
        EXPECT_TRUE(seeds.empty());
    }
}

// The drawing mirrored and turned within its box, the corner nearest the origin kept.
TEST(ShapeCommands, TransformDrawingWithinItsBox) {
    using Cells = std::vector<std::pair<int, int>>;
    // Reads the cells row by row from the bottom, so the lists in the cases must be written in
    // that order to compare equal.
    auto selected = [](const CellGrid& grid) {
        Cells cells;
        for (int y = grid.minY; y <= grid.maxY; ++y)
            for (int x = grid.minX; x <= grid.maxX; ++x)
                if (grid.Get(x, y)) cells.emplace_back(x, y);
        return cells;
    };
    struct Case {
        DrawingTransform transform;
        int signY;  // -1: the drawing in quadrant 2 (y <= 0)
        // The box is 3 wide and 2 high. MirrorLeftRight takes x to 2 - x, so (0, 1) goes to (2,
        // 1). TurnClockwise takes (x, y) to (y, 2 - x), so (0, 1) goes to (1, 2) and the bar
        // stands on the y axis.
        Cells after;
    };
    // A bar of three with one cell above its first: (0,0) (1,0) (2,0) (0,1).
    const Case cases[] = {
        {DrawingTransform::MirrorLeftRight, 1, {{0, 0}, {1, 0}, {2, 0}, {2, 1}}},
        {DrawingTransform::MirrorTopBottom, 1, {{0, 0}, {0, 1}, {1, 1}, {2, 1}}},
        {DrawingTransform::MirrorDiagonal, 1, {{0, 0}, {1, 0}, {0, 1}, {0, 2}}},
        {DrawingTransform::TurnClockwise, 1, {{0, 0}, {0, 1}, {0, 2}, {1, 2}}},
        // Below the x axis the corner at (0, 0) is the box's top-left: mirrored in the diagonal
        // the bar runs down the y axis.
        {DrawingTransform::MirrorDiagonal, -1, {{0, -2}, {0, -1}, {0, 0}, {1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.transform));
        // The grid ends at the x axis on one side, so a result placed on the wrong side of it
        // would fall outside the grid.
        CellGrid grid(0, 10, c.signY > 0 ? 0 : -10, c.signY > 0 ? 10 : 0);
        for (const auto& p : Cells{{0, 0}, {1, 0}, {2, 0}, {0, 1}}) grid.Set(p.first, p.second * c.signY, 1);
        GridBounds area;
        ASSERT_TRUE(TransformDrawing(grid, c.transform, area));
        EXPECT_EQ(selected(grid), c.after);
        // The area must also cover where the drawing was: a turned bar fills only x from 0 to 1,
        // but its old cells reached x = 2.
        EXPECT_TRUE(area.minX <= 0 && area.maxX >= 2);
    }
    // The swapped box would leave a grid of two rows: refused, nothing changed.
    CellGrid flat(0, 5, 0, 1);
    for (const auto& p : Cells{{0, 0}, {1, 0}, {2, 0}}) flat.Set(p.first, p.second, 1);
    GridBounds area;
    // Mirroring the 3 x 1 bar needs three rows, and this grid has only y = 0 and y = 1.
    EXPECT_FALSE(TransformDrawing(flat, DrawingTransform::MirrorDiagonal, area));
    EXPECT_EQ(selected(flat), (Cells{{0, 0}, {1, 0}, {2, 0}}));
    CellGrid empty(0, 3, 0, 3);
    // With no cell selected there is no box to turn, so the call reports false.
    EXPECT_FALSE(TransformDrawing(empty, DrawingTransform::TurnClockwise, area));
}
