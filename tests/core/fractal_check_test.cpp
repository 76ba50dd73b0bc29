// The fractal check: the stage sides, the stage box, the examples in all four quadrants, and a
// tileset with one glue changed.

#include <iostream>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "SimulatorFixtures.h"
#include "TestUtil.h"
#include "assembly/FractalCheck.h"
#include "commands/ShapeInput.h"
#include "generator/GenerateTileset.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::generator;
using namespace vantrel::assembly;
using vantrel::model::FiberedZone;

namespace {

// The example's drawing turned from the quadrant it is drawn in into quadrant q, the way the
// tiles are turned (the generator's preparation puts it in grid order).
PointSet ExampleInQuadrant(const std::string& name, int q) {
    const std::string path = std::string(VANTREL_TEST_DATA) + "/../examples/" + name + ".pts";
    PointSet turned = ShapeFileInQuadrant(path, q);
    EXPECT_GT(turned.Size(), 0u) << path;
    return turned;
}

// A shape's tileset generated in memory, its messages swallowed.
Tileset Generated(const PointSet& drawing, int quadrant) {
    Tileset tiles;
    CollectingSink quiet;
    EXPECT_TRUE(GenerateTileset(drawing, tiles, quadrant, quiet));
    return tiles;
}

// The generator of drawing (drawn in quadrant q) as the fractal check sees it: checked and turned
// into the first quadrant by the generator's preparation.
FractalShape ShapeOf(const PointSet& drawing, int q) {
    PreparedGenerator prepared;
    EXPECT_TRUE(PrepareGenerator(drawing, q, prepared, Quiet()));
    return FractalShapeOf(prepared);
}

// Grows tiles from SEED at (7, 7) within the box of the stage and checks it.
FractalCheckResult GrowAndCheck(const Tileset& tiles, const FractalShape& shape, int stage,
                                std::vector<SeedPlacement> extraSeeds = {},
                                const Grown** grownOut = nullptr) {
    static std::unique_ptr<Grown> keep;
    keep.reset(new Grown);
    CompileTileTypes(tiles, keep->types, Quiet());
    std::vector<SeedPlacement> seeds = {{keep->Type("SEED"), 7, 7}};
    seeds.insert(seeds.end(), extraSeeds.begin(), extraSeeds.end());
    SimulationOptions options;
    options.bounded = true;
    options.box = StageBox(shape, stage, 7, 7);
    options.maxTiles = options.box.Width() * options.box.Height() + 10;
    EXPECT_TRUE(keep->simulator.Start(keep->types, seeds, options, Quiet()));
    keep->simulator.Run(1LL << 40);
    keep->simulator.FinishChecks();
    if (grownOut) *grownOut = keep.get();
    return CheckFractal(keep->simulator, shape, stage, 7, 7);
}

}  // namespace

TEST(FractalCheck, StageSides) {
    const std::vector<long long> sierpinski = {2, 4, 9, 20, 43}, carpet = {3, 9, 29, 91, 279};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(StageSide(2, k), sierpinski[k]) << k;
        EXPECT_EQ(StageSide(3, k), carpet[k]) << k;
    }
    EXPECT_EQ(StageSide(2, 60), -1);
    EXPECT_EQ(StageSide(3, -1), -1);
}

TEST(FractalCheck, StageBoxTurnsWithTheQuadrantAndHoldsTheTransitionBlocks) {
    // Stage 3 of a base-2 generator: side 20, with 2 positions west and south of the copy in
    // the first quadrant; the seed is the copy's corner in every quadrant.
    struct Case {
        int quadrant;
        SiteBox box;
    };
    const Case cases[] = {
        {0, {5, 5, 26, 26}}, {1, {5, -12, 26, 9}}, {2, {-12, -12, 9, 9}}, {3, {-12, 5, 9, 26}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quadrant);
        const FractalShape shape = ShapeOf(ExampleInQuadrant("sierpinski", c.quadrant), c.quadrant);
        EXPECT_EQ(shape.base, 2);
        const SiteBox box = StageBox(shape, 3, 7, 7);
        EXPECT_EQ(box.minX, c.box.minX);
        EXPECT_EQ(box.minY, c.box.minY);
        EXPECT_EQ(box.maxX, c.box.maxX);
        EXPECT_EQ(box.maxY, c.box.maxY);
    }
}

TEST(FractalCheck, ExamplesAssembleTheirFractalInAllFourQuadrants) {
    struct Case {
        const char* name;
        int stage;
        long long tiles;  // placed in the stage box, the same in every quadrant
    };
    const Case cases[] = {
        {"sierpinski", 5, 2541}, {"carpet", 3, 5720}, {"backward", 3, 14500}, {"lshape-q3", 3, 1325}};
    for (const Case& c : cases)
        for (int q = 0; q < 4; ++q) {
            SCOPED_TRACE(std::string(c.name) + " in quadrant " + std::to_string(q + 1));
            const PointSet drawing = ExampleInQuadrant(c.name, q);
            const FractalShape shape = ShapeOf(drawing, q);
            const Grown* grown = nullptr;
            const FractalCheckResult result = GrowAndCheck(Generated(drawing, q), shape, c.stage, {}, &grown);
            EXPECT_TRUE(result.passed);
            EXPECT_EQ(result.stage, c.stage);
            EXPECT_EQ(result.levels, c.stage + 1);
            const Simulator& sim = grown->simulator;
            EXPECT_EQ(sim.TilesPlaced(), c.tiles);
            EXPECT_EQ(sim.Problems().Count(ProblemKind::Competition), 0);
            EXPECT_EQ(sim.Problems().Count(ProblemKind::InputStrength), 0);
            EXPECT_EQ(sim.Problems().Count(ProblemKind::RivalBinds), 0);
            // Growth goes on along both axes beyond the box; nothing can attach inside.
            EXPECT_EQ(sim.FrontierSize(), 0);
            EXPECT_EQ(sim.AttachableOutside(), 2);
        }
}

TEST(FractalCheck, OneGlueChangedIsFound) {
    // The Sierpinski L in the first quadrant: stage-1 copies at (7, 7) hold a tile at (7, 7),
    // (8, 7) and (7, 8), none at (8, 8).
    const PointSet drawing = ExampleInQuadrant("sierpinski", 0);
    const FractalShape shape = ShapeOf(drawing, 0);
    Tileset tiles = Generated(drawing, 0);
    FractalCheckResult result = GrowAndCheck(tiles, shape, 3);
    ASSERT_TRUE(result.passed);
    EXPECT_EQ(result.missing + result.extra, 0);
    // Every position of the 22 x 22 box was compared.
    EXPECT_EQ(result.counts.positions, 22 * 22);
    EXPECT_EQ(result.counts.stageOneTiles, 81);
    EXPECT_EQ(result.counts.stageOneTiles + result.counts.fibreTiles, 195);

    // The seed's east glue changed: nothing grows east of it. The lowest row of the box, two
    // positions south of the seed, is the band under the copy of (1, 0), which starts 9
    // positions east of the seed: the first difference lies outside the stage square.
    Tileset changed = tiles;
    for (Tile& tile : changed)
        if (tile.name == "SEED") tile.sides[1].label += "x";
    const Grown* grown = nullptr;
    result = GrowAndCheck(changed, shape, 3, {}, &grown);
    EXPECT_FALSE(result.passed);
    EXPECT_TRUE(result.firstMissing);
    EXPECT_EQ(result.x, 7 + 9);
    EXPECT_EQ(result.y, 5);
    EXPECT_EQ(result.place.zone, FiberedZone::OutsideSquare);
    EXPECT_EQ(result.extra, 0);
    EXPECT_EQ(result.missing, 195 - grown->simulator.TilesPlaced());

    // A tile where the generator has no point: a second seed tile, without glues, in the empty
    // corner of the first stage-1 copy.
    tiles.push_back(MakeTile("EXTRA", {"", "", "", ""}));
    result = GrowAndCheck(tiles, shape, 3, {{static_cast<int>(tiles.size()) - 1, 8, 8}});
    EXPECT_FALSE(result.passed);
    EXPECT_FALSE(result.firstMissing);
    EXPECT_EQ(result.place.zone, FiberedZone::StageOneCopy);
    EXPECT_EQ(result.x, 8);
    EXPECT_EQ(result.y, 8);
    EXPECT_EQ(result.missing, 0);
    EXPECT_EQ(result.extra, 1);
}

// Threads share the rows; the difference reported is the one a single thread finds first, and
// the counts are the same, wherever the threads' shares begin.
TEST(FractalCheck, FirstDifferenceIsTheSameOnAnyNumberOfThreads) {
    const PointSet drawing = ExampleInQuadrant("sierpinski", 0);
    const FractalShape shape = ShapeOf(drawing, 0);
    // Stray tiles without glues in empty positions: (8, 8) in a stage-1 copy, (8, 19) in
    // another, (11, 11) in a fibre where no band reaches, (6, 6) south-west of the square.
    struct Case {
        std::vector<std::pair<long long, long long>> strays;
        long long x, y;
        FiberedZone zone;
    };
    const Case cases[] = {{{{8, 19}}, 8, 19, FiberedZone::StageOneCopy},
                          {{{8, 19}, {8, 8}}, 8, 8, FiberedZone::StageOneCopy},
                          {{{11, 11}, {8, 19}}, 11, 11, FiberedZone::Fibre},
                          {{{11, 11}, {6, 6}}, 6, 6, FiberedZone::OutsideSquare}};
    for (const Case& c : cases) {
        Tileset tiles = Generated(drawing, 0);
        tiles.push_back(MakeTile("EXTRA", {"", "", "", ""}));
        std::vector<SeedPlacement> strays;
        for (const auto& p : c.strays)
            strays.push_back({static_cast<int>(tiles.size()) - 1, p.first, p.second});
        const Grown* grown = nullptr;
        GrowAndCheck(tiles, shape, 3, strays, &grown);
        for (int threads = 1; threads <= 4; ++threads) {
            SCOPED_TRACE(std::to_string(c.strays.size()) + " strays, " + std::to_string(threads) +
                         " threads");
            const FractalCheckResult result = CheckFractal(grown->simulator, shape, 3, 7, 7, threads);
            EXPECT_FALSE(result.passed);
            EXPECT_FALSE(result.firstMissing);
            EXPECT_EQ(result.x, c.x);
            EXPECT_EQ(result.y, c.y);
            EXPECT_EQ(result.place.zone, c.zone);
            EXPECT_EQ(result.extra, static_cast<long long>(c.strays.size()));
            EXPECT_EQ(result.missing, 0);
        }
    }
}

// The checks after growth shared among threads find what one thread finds: the same counts and
// the same first findings of each kind, in the same order.
TEST(FractalCheck, ChecksAfterGrowthAreTheSameOnAnyNumberOfThreads) {
    const PointSet drawing = ExampleInQuadrant("carpet", 0);
    const FractalShape shape = ShapeOf(drawing, 0);
    const Tileset tiles = Generated(drawing, 0);
    TileTypes types;
    ASSERT_TRUE(CompileTileTypes(tiles, types, Quiet()));
    int seed = -1;
    for (int t = 0; t < types.Count(); ++t)
        if (types.names[t] == "SEED") seed = t;
    std::vector<ProblemLog> logs;
    for (int threads : {1, 2, 3, 7}) {
        SimulationOptions options;
        options.bounded = true;
        options.box = StageBox(shape, 4, 7, 7);  // 282 x 282 positions, 25 chunks
        options.maxTiles = 1000000;
        options.keepProblems = 20;
        options.threads = threads;
        Simulator sim;
        ASSERT_TRUE(sim.Start(types, {{seed, 7, 7}}, options, Quiet()));
        sim.Run(1LL << 40);
        sim.FinishChecks();
        logs.push_back(sim.Problems());
    }
    EXPECT_GT(logs[0].Count(ProblemKind::StuckSite), 20);
    for (std::size_t i = 1; i < logs.size(); ++i)
        for (int kind = 0; kind < kProblemKinds; ++kind) {
            SCOPED_TRACE(std::to_string(i) + " kind " + std::to_string(kind));
            EXPECT_EQ(logs[i].counts[kind], logs[0].counts[kind]);
            EXPECT_EQ(logs[i].stuckByStrength, logs[0].stuckByStrength);
            ASSERT_EQ(logs[i].first[kind].size(), logs[0].first[kind].size());
            for (std::size_t p = 0; p < logs[0].first[kind].size(); ++p) {
                const Problem &a = logs[0].first[kind][p], &b = logs[i].first[kind][p];
                EXPECT_EQ(std::make_tuple(a.x, a.y, a.tile, a.other, a.side, a.value, a.strength),
                          std::make_tuple(b.x, b.y, b.tile, b.other, b.side, b.value, b.strength));
            }
        }
}

// Every tile type of the L's tileset deleted in turn: the check fails exactly when the assembly
// differs somewhere in the stage box from the intact tileset's, and counts what differs.
TEST(FractalCheck, EachTileTypeDeletedFailsExactlyWhenTheAssemblyChanges) {
    const PointSet drawing = ExampleInQuadrant("sierpinski", 0);
    const FractalShape shape = ShapeOf(drawing, 0);
    const Tileset tiles = Generated(drawing, 0);
    const int stage = 4;  // the fractal's stage 5, 46 x 46 positions
    const Grown* grown = nullptr;
    ASSERT_TRUE(GrowAndCheck(tiles, shape, stage, {}, &grown).passed);
    const SiteBox box = StageBox(shape, stage, 7, 7);
    std::vector<char> intact;
    for (long long y = box.minY; y <= box.maxY; ++y)
        for (long long x = box.minX; x <= box.maxX; ++x) intact.push_back(grown->simulator.TileAt(x, y) >= 0);
    int failed = 0;
    for (std::size_t t = 0; t < tiles.size(); ++t) {
        if (tiles[t].name == "SEED") continue;
        SCOPED_TRACE("without tile type " + std::to_string(t));
        Tileset without = tiles;
        without.erase(without.begin() + static_cast<std::ptrdiff_t>(t));
        const FractalCheckResult result = GrowAndCheck(without, shape, stage, {}, &grown);
        long long missing = 0, extra = 0;
        std::size_t i = 0;
        for (long long y = box.minY; y <= box.maxY; ++y)
            for (long long x = box.minX; x <= box.maxX; ++x, ++i) {
                const bool has = grown->simulator.TileAt(x, y) >= 0;
                missing += intact[i] && !has;
                extra += !intact[i] && has;
            }
        EXPECT_EQ(result.passed, missing + extra == 0);
        EXPECT_EQ(result.missing, missing);
        EXPECT_EQ(result.extra, extra);
        failed += !result.passed;
    }
    // Many deletions change the assembly, and many are of tile types that only deeper stages use.
    EXPECT_GT(failed, 50);
    EXPECT_LT(failed, static_cast<int>(tiles.size()) - 50);
}
