// The errors the robustness analysis predicts from the abstract assembly against the errors the
// kinetic simulator makes, for the tilesets of three examples at five Gse with Gmc = 2 Gse - 0.5:
// the prediction is a lower bound of the simulated error mismatches per tile, low by less than a
// stated factor, and the simulated errors fall as Gse rises. A statistical test: fixed random
// seeds, with the tolerances set from the spread measured over many more seeds (below).

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "TestUtil.h"
#include "assembly/KineticSimulator.h"
#include "commands/KineticCommand.h"
#include "commands/PreparedTileset.h"
#include "commands/RobustnessCommand.h"
#include "model/PointSet.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::assembly;
using namespace vantrel::commands;

namespace {

const std::string kExamples = std::string(VANTREL_TEST_DATA) + "/../examples";

// Every run grows from the seed to kTiles tiles; the prediction reads the abstract assembly of
// as many tiles.
const long long kTiles = 500;
const double kEpsilon = 0.5;  // Gmc = 2 Gse - kEpsilon

// The Gse values and the runs at each (random seeds 1 to runs): errors get rarer and each run
// dearer as Gse rises, so the higher values get more runs, for a spread of about 10 % at each.
struct GsePoint {
    double gse;
    int runs;
};
const GsePoint kPoints[] = {{4, 4}, {5, 4}, {6, 8}, {7, 24}, {8, 32}};

// The spread, measured with these sizes over 24 sets of seeds (set k: seeds 1000 k + 1 to
// 1000 k + runs; `bench_kinetic_errors spread` prints the table): the simulated error mismatches
// per tile vary by 4 to 15 % (one standard deviation) between sets; simulated / predicted
// averaged 1.6 to 3.7 and lay between 1.33 and 4.14 (the Sierpinski L 1.44 to 2.66, the carpet
// 1.33 to 4.14, the backward example 1.86 to 3.99; the largest at Gse 4); the errors fell by a
// factor of 1.55 at least from one Gse to the next (2.3 to 4.3 on average). Each check below
// holds with a margin of 4.1 standard deviations or more. (The larger assemblies of the
// benchmark's own table, 20,000 tiles, make more errors per tile for the same prediction: low by
// 3 to 11 times there.)
const double kTolerance = 0.1;  // predicted <= simulated * (1 + kTolerance)
const double kFactor = 6;       // simulated <= kFactor * predicted
const double kLeastFall = 1.2;  // simulated at one Gse >= kLeastFall * simulated at the next

// The error mismatches per tile of the kinetic assembly (CountErrorMismatches, as the
// benchmark's table counts them) over the point's runs, and the robustness analysis's predicted
// errors per tile.
struct Figures {
    double predicted = 0, simulated = 0;
};

Figures Measure(const TileTypes& types, const std::vector<SeedPlacement>& seeds, const GsePoint& point) {
    Figures figures;
    SimulationOptions abstract;
    abstract.maxTiles = kTiles;
    Simulator grown;
    EXPECT_TRUE(grown.Start(types, seeds, abstract, Quiet()));
    grown.Run(std::numeric_limits<long long>::max());
    RobustnessSettings settings;
    settings.haveGse = true;
    settings.gse = point.gse;
    settings.epsilon = kEpsilon;
    figures.predicted = PredictRobustness(grown, settings).errorsPerTile;

    long long errors = 0, tiles = 0;
    for (int run = 1; run <= point.runs; ++run) {
        KineticOptions options;
        options.gse = point.gse;
        options.gmc = 2 * point.gse - kEpsilon;
        options.randomSeed = static_cast<uint64_t>(run);
        options.maxTiles = kTiles;
        KineticSimulator simulator;
        EXPECT_TRUE(simulator.Start(types, {}, seeds, options, Quiet()));
        simulator.RunToEnd();
        EXPECT_EQ(simulator.StopReason(), KineticStop::MaxTiles) << "run " << run;
        const long long wrong = CountErrorMismatches(simulator);
        EXPECT_GE(wrong, 0);
        errors += wrong;
        tiles += simulator.Tiles();
    }
    figures.simulated = static_cast<double>(errors) / static_cast<double>(tiles);
    return figures;
}

class KineticErrors : public ::testing::TestWithParam<const char*> {};

}  // namespace

TEST_P(KineticErrors, ThePredictionIsALowerBoundWithinAFactorAndErrorsFallAsGseRises) {
    PointSet points;
    ASSERT_TRUE(points.ReadFile(kExamples + "/" + GetParam() + ".pts", Quiet()));
    PreparedTileset prepared;
    ASSERT_TRUE(PrepareTileset(points, 0, prepared, Quiet()).result.Ok());
    TileTypes types;
    ASSERT_TRUE(CompileTileTypes(prepared.tiles, types, Quiet()));
    const std::vector<SeedPlacement> seeds = {{prepared.seedType, prepared.seedX, prepared.seedY}};

    double before = std::numeric_limits<double>::infinity();
    for (const GsePoint& point : kPoints) {
        SCOPED_TRACE(::testing::Message() << "Gse " << point.gse);
        const Figures f = Measure(types, seeds, point);
        EXPECT_GT(f.predicted, 0);
        EXPECT_LE(f.predicted, f.simulated * (1 + kTolerance)) << "simulated " << f.simulated;
        EXPECT_LE(f.simulated, kFactor * f.predicted) << "predicted " << f.predicted;
        EXPECT_GE(before, kLeastFall * f.simulated);
        before = f.simulated;
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, KineticErrors, ::testing::Values("sierpinski", "carpet", "backward"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return info.param; });
