// The robustness analysis: a hand-made tileset whose cooperative position, wrong tile types,
// strong pairs and chains are counted by hand; the prediction's Gse giving back the rate asked
// for; vantrel-cli robustness on a shape and its refusals.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CliRun.h"
#include "TestUtil.h"
#include "assembly/Robustness.h"
#include "commands/RobustnessCommand.h"
#include "model/Side.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::assembly;
using namespace vantrel::commands;

namespace {

const std::string kExamples = std::string(VANTREL_TEST_DATA) + "/../examples";

// A tile with glues N, E, S, W ("" for none).
Tile MakeTile(const std::string& name, const std::vector<std::pair<std::string, int>>& glues) {
    Tile tile(name);
    for (std::size_t s = 0; s < 4; ++s) {
        if (glues[s].first.empty()) continue;
        tile.sides[s].label = glues[s].first;
        tile.sides[s].strength = glues[s].second;
        tile.sides[s].prefixed = false;
    }
    return tile;
}

// A west seed tile A at (0, 1) and a south one B at (1, 0) between which X attaches at (1, 1) by
// two strength-1 bonds; Y matches its south input only, Z its west input only, N neither. P and
// Q bind each other east-west at strength 2, and so does R with itself when repeats.
Tileset Fixture(bool repeats) {
    Tileset tiles = {MakeTile("A", {{"", 0}, {"w", 1}, {"", 0}, {"", 0}}),
                     MakeTile("B", {{"s", 1}, {"", 0}, {"", 0}, {"", 0}}),
                     MakeTile("X", {{"", 0}, {"", 0}, {"s", 1}, {"w", 1}}),
                     MakeTile("Y", {{"", 0}, {"", 0}, {"s", 1}, {"v", 1}}),
                     MakeTile("Z", {{"", 0}, {"", 0}, {"t", 1}, {"w", 1}}),
                     MakeTile("N", {{"", 0}, {"", 0}, {"t", 1}, {"v", 1}}),
                     MakeTile("P", {{"", 0}, {"p", 2}, {"", 0}, {"", 0}}),
                     MakeTile("Q", {{"", 0}, {"", 0}, {"", 0}, {"p", 2}})};
    if (repeats) tiles.push_back(MakeTile("R", {{"", 0}, {"p", 2}, {"", 0}, {"p", 2}}));
    return tiles;
}

}  // namespace

TEST(Robustness, CountsTheWrongTypesOfACooperativePositionAndTheStrongPairsAndChains) {
    for (bool repeats : {false, true}) {
        SCOPED_TRACE(repeats ? "with R" : "without R");
        const Tileset tiles = Fixture(repeats);
        TileTypes types;
        ASSERT_TRUE(CompileTileTypes(tiles, types, Quiet()));
        Simulator grown;
        ASSERT_TRUE(grown.Start(types, {{0, 0, 1}, {1, 1, 0}}, SimulationOptions(), Quiet()));
        while (!grown.Finished()) grown.Run(1000);
        ASSERT_EQ(grown.TileAt(1, 1), 2);

        const RobustnessAnalysis a = AnalyseRobustness(grown, 5);
        EXPECT_EQ(a.tiles, 3);
        EXPECT_EQ(a.seedTiles, 2);
        EXPECT_EQ(a.cooperative, 1);
        EXPECT_EQ(a.wrongMatches, 2);  // Y and Z; not N, not X itself
        EXPECT_EQ(a.mostWrong, 2);
        EXPECT_EQ(a.mostWrongX, 1);
        EXPECT_EQ(a.mostWrongY, 1);
        ASSERT_EQ(a.exposedTypes.size(), 1u);
        EXPECT_EQ(a.exposedTypes[0].id, 2);
        ASSERT_EQ(a.exposedGlues.size(), 2u);
        EXPECT_EQ(a.exposedGlues[0].count + a.exposedGlues[1].count, 2);

        // P-Q, and with R also P-R, R-Q and R-R.
        EXPECT_EQ(a.strongPairs, repeats ? 4 : 1);
        EXPECT_EQ(a.unboundedChain, repeats);
        EXPECT_EQ(a.chainSide, kEast);
        if (repeats) {
            EXPECT_EQ(a.longestChain.front(), a.longestChain.back());
        } else {
            EXPECT_EQ(a.longestChain, (std::vector<int>{6, 7}));
        }
    }
}

TEST(Robustness, PredictionAndTheGseForARateAgree) {
    const Tileset tiles = Fixture(false);
    TileTypes types;
    ASSERT_TRUE(CompileTileTypes(tiles, types, Quiet()));
    Simulator grown;
    ASSERT_TRUE(grown.Start(types, {{0, 0, 1}, {1, 1, 0}}, SimulationOptions(), Quiet()));
    while (!grown.Finished()) grown.Run(1000);

    RobustnessSettings settings;
    settings.haveGse = true;
    settings.gse = 8;
    const RobustnessReport at8 = PredictRobustness(grown, settings);
    EXPECT_DOUBLE_EQ(at8.settings.gmc, 15.9);  // 2 Gse - epsilon
    EXPECT_NEAR(at8.errorsPerAssembly, 2 * std::exp(8 - 15.9), 1e-12);
    EXPECT_NEAR(at8.errorsPerTile, at8.errorsPerAssembly / 3, 1e-12);
    EXPECT_NEAR(at8.errorFree, std::exp(-at8.errorsPerAssembly), 1e-12);

    // Predicting at the Gse found for a rate gives that rate back, per tile and per assembly.
    for (double rate : {1e-2, 1e-4}) {
        SCOPED_TRACE(rate);
        settings.errorRate = rate;
        const RobustnessReport target = PredictRobustness(grown, settings);
        RobustnessSettings at;
        at.haveGse = true;
        at.gse = target.gseForRate;
        EXPECT_NEAR(PredictRobustness(grown, at).errorsPerTile / rate, 1, 1e-9);
        at.gse = target.gseForAssembly;
        EXPECT_NEAR(1 - PredictRobustness(grown, at).errorFree, rate, rate * 1e-9);
    }
    // Above Gmc = 2 Gse the text says the assembly does not grow.
    settings.haveGmc = true;
    settings.gmc = 20;
    EXPECT_NE(RobustnessText(PredictRobustness(grown, settings), types).find("does not grow"),
              std::string::npos);
}

TEST(Robustness, CommandLineReportsAShapeAndWritesItsJson) {
    TempDir dir;
    const CliRun run = RunCli(
        {"robustness", kExamples + "/sierpinski.pts", "--gse", "9", "--box", "60", "--json", dir / "r.json"});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* line :
         {"Abstract assembly: ", "Cooperative positions (two inputs): ", "Most exposed tile types",
          "Most exposed glues", "Tile pairs bound at the temperature without the seed: ",
          "Predicted at Gmc = 17.9, Gse = 9: ", "Gse for 0.001 errors per tile"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    const std::string json = ReadWholeFile(dir / "r.json");
    EXPECT_NE(json.find("\"cooperative_positions\": "), std::string::npos);
    EXPECT_NE(json.find("\"gse\": 9.0"), std::string::npos) << json;

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"robustness", kExamples + "/sierpinski.pts", "--gse", "x"},
          {"robustness", kExamples + "/sierpinski.pts", "--error-rate", "1"},
          {"robustness", kExamples + "/sierpinski.pts", "--error-rate", "0"},
          {"robustness", kExamples + "/sierpinski.pts", "--gse", "9", "--gse", "8"},
          {"robustness", kExamples + "/sierpinski.pts", "--json", kExamples + "/sierpinski.pts"},
          {"robustness"}}) {
        SCOPED_TRACE(args.back());
        const CliRun refused = RunCli(args);
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.err.rfind("vantrel-cli: ", 0), 0u) << refused.err;
    }
    EXPECT_NE(RunCli({"robustness", kExamples + "/sierpinski.pts", "--gse", "9", "--gse", "8"})
                  .err.find("vantrel-cli: --gse is given more than once\n"),
              std::string::npos);
    EXPECT_EQ(RunCli({"robustness", dir / "missing.tds"}).status, 2);
}
