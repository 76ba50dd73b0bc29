// The fibered fractal, worked out from the generator alone, is what the generated tilesets
// assemble: position for position over the whole stage box, for every example in all four
// quadrants and for a few hundred random legal generators of sides 2 to 5.

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SimulatorFixtures.h"
#include "TestUtil.h"
#include "assembly/FractalCheck.h"
#include "generator/GenerateTileset.h"
#include "model/FiberedFractal.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::generator;
using namespace vantrel::assembly;

namespace {

// Points (u, v) of the first quadrant turned into quadrant q, as the tiles are turned.
void Turn(int q, long long u, long long v, long long& x, long long& y) {
    x = u;
    y = v;
    if (q == 1) x = v, y = -u;
    if (q == 2) x = -u, y = -v;
    if (q == 3) x = -v, y = u;
}

// Grows the drawing's tileset (drawn in quadrant q) from SEED at (7, 7) inside the box of the
// stage and compares every position of the box with the fibered fractal; false after the first
// position that differs. Also runs the fractal check, which must agree.
void ExpectAssemblyIsTheFractal(const PointSet& drawing, int q, int stage) {
    PreparedGenerator prepared;
    ASSERT_TRUE(PrepareGenerator(drawing, q, prepared, Quiet()));
    const FractalShape shape = FractalShapeOf(prepared);
    Tileset tiles;
    ASSERT_TRUE(GenerateTileset(drawing, tiles, q, Quiet()));
    Grown grown;
    ASSERT_TRUE(CompileTileTypes(tiles, grown.types, Quiet()));
    SimulationOptions options;
    options.bounded = true;
    options.box = StageBox(shape, stage - 1, 7, 7);
    options.maxTiles = options.box.Width() * options.box.Height() + 10;
    ASSERT_TRUE(grown.simulator.Start(grown.types, {{grown.Type("SEED"), 7, 7}}, options, Quiet()));
    grown.simulator.Run(1LL << 40);
    const long long side = FiberedSide(shape.base, stage), margin = FiberedMargin(stage);
    long long tiles_ = 0;
    for (long long v = -margin; v < side; ++v)
        for (long long u = -margin; u < side; ++u) {
            long long x = 0, y = 0;
            Turn(q, u, v, x, y);
            const bool has = FiberedHasTile(shape, stage, u, v);
            tiles_ += has;
            ASSERT_EQ(grown.simulator.TileAt(7 + x, 7 + y) >= 0, has)
                << "(" << u << ", " << v << ") of stage " << stage << ", "
                << FiberedPlaceText(FiberedPlaceOf(shape, stage, u, v));
        }
    // Nothing beyond the box either: every tile placed is one of the fractal's.
    EXPECT_EQ(grown.simulator.TilesPlaced(), tiles_);
    const FractalCheckResult check = CheckFractal(grown.simulator, shape, stage - 1, 7, 7, 2);
    EXPECT_TRUE(check.passed);
    EXPECT_EQ(check.counts.stageOneTiles + check.counts.fibreTiles, tiles_);
}

// A random legal generator of side base in the first quadrant: both axes, and each other cell
// with probability density, kept when it joins the axes through its neighbours.
PointSet RandomGenerator(std::mt19937& random, int base) {
    std::vector<char> cells(static_cast<std::size_t>(base) * static_cast<std::size_t>(base), 0);
    auto at = [&](int a, int b) -> char& {
        return cells[static_cast<std::size_t>(b) * static_cast<std::size_t>(base) +
                     static_cast<std::size_t>(a)];
    };
    std::uniform_real_distribution<double> unit(0, 1);
    const double density = unit(random);
    for (int b = 1; b < base; ++b)
        for (int a = 1; a < base; ++a) at(a, b) = unit(random) < density ? 2 : 0;  // 2: not yet joined
    for (int i = 0; i < base; ++i) at(i, 0) = at(0, i) = 1;
    for (bool joined = true; joined;) {
        joined = false;
        for (int b = 1; b < base; ++b)
            for (int a = 1; a < base; ++a)
                if (at(a, b) == 2 &&
                    (at(a - 1, b) == 1 || at(a, b - 1) == 1 || (a + 1 < base && at(a + 1, b) == 1) ||
                     (b + 1 < base && at(a, b + 1) == 1))) {
                    at(a, b) = 1;
                    joined = true;
                }
    }
    PointSet points;
    for (int b = 0; b < base; ++b)
        for (int a = 0; a < base; ++a)
            if (at(a, b) == 1) points.Add(Point(a, b, static_cast<int>(points.Size())));
    return points;
}

PointSet TurnedInto(const PointSet& points, int q) {
    PointSet turned;
    for (const Point& p : points.Points()) {
        long long x = 0, y = 0;
        Turn(q, p.x, p.y, x, y);
        turned.Add(Point(static_cast<int>(x), static_cast<int>(y), p.id));
    }
    return turned;
}

}  // namespace

TEST(FiberedAssembly, ExamplesInAllFourQuadrants) {
    const struct {
        const char* name;
        int stage;
    } examples[] = {{"sierpinski", 6}, {"carpet", 4}, {"backward", 4}, {"lshape-q3", 5}};
    for (const auto& example : examples)
        for (int q = 0; q < 4; ++q) {
            SCOPED_TRACE(std::string(example.name) + " in quadrant " + std::to_string(q + 1));
            const std::string path = std::string(VANTREL_TEST_DATA) + "/../examples/" + example.name + ".pts";
            ExpectAssemblyIsTheFractal(ShapeFileInQuadrant(path, q), q, example.stage);
        }
}

TEST(FiberedAssembly, RandomGeneratorsOfSidesTwoToFive) {
    // Each generator in one of the four quadrants in turn, at the deepest stage up to 6 whose
    // box holds at most 450,000 positions: 6 for side 2, 5 for side 3, 4 for sides 4 and 5.
    std::mt19937 random(20270104);
    for (int i = 0; i < 300; ++i) {
        const int base = 2 + i % 4, q = (i / 4) % 4;
        const PointSet points = RandomGenerator(random, base);
        int stage = 1;
        while (stage < 6) {
            const long long side = FiberedSide(base, stage + 1) + FiberedMargin(stage + 1);
            if (side * side > 450000) break;
            ++stage;
        }
        SCOPED_TRACE("generator " + std::to_string(i) + ", side " + std::to_string(base) + ", quadrant " +
                     std::to_string(q + 1) + ", stage " + std::to_string(stage));
        ExpectAssemblyIsTheFractal(TurnedInto(points, q), q, stage);
        if (HasFatalFailure()) return;
    }
}
