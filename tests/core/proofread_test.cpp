// The proofreading transform: every example in every quadrant proofread with 2 x 2 and 3 x 3
// blocks assembles the original's assembly scaled, block for block, and stays locally
// deterministic; a block with one glue changed fails the check with the block named; the
// refusals (not locally deterministic, opposite inputs, blocks that would compete); the command
// line's files and simulate --scaled-from; the result exported for other simulators.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "CliRun.h"
#include "TestUtil.h"
#include "assembly/Proofread.h"
#include "commands/PreparedTileset.h"
#include "commands/ProofreadCommand.h"
#include "tiles/TilesetFormats.h"
#include "tiles/TilesetReader.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::assembly;
using namespace vantrel::commands;

namespace {

const std::string kExamples = std::string(VANTREL_TEST_DATA) + "/../examples";

TileSide Glue(const std::string& label, int strength) {
    TileSide side;
    side.label = label;
    side.strength = strength;
    side.prefixed = false;
    return side;
}

// A tile with glues N, E, S, W ("" for none).
Tile MakeTile(const std::string& name, const std::vector<std::pair<std::string, int>>& glues) {
    Tile tile(name);
    for (int s = 0; s < 4; ++s)
        if (!glues[static_cast<std::size_t>(s)].first.empty())
            tile.sides[static_cast<std::size_t>(s)] =
                Glue(glues[static_cast<std::size_t>(s)].first, glues[static_cast<std::size_t>(s)].second);
    return tile;
}

// The example's tileset turned into quadrant q, with its seed (and the shape it assembles).
void PrepareExample(const std::string& path, int q, Tileset& tiles, std::vector<SeedPlacement>& seeds,
                    FractalShape* shape = nullptr) {
    PreparedTileset prepared;
    ASSERT_TRUE(PrepareTileset(ShapeFileInQuadrant(path, q), q, prepared, Quiet()).result.Ok());
    tiles = prepared.tiles;
    seeds = {{prepared.seedType, prepared.seedX, prepared.seedY}};
    if (shape) *shape = prepared.shape;
}

// Proofreads and checks tiles; returns the check's result and keeps the lines.
CommandResult ProofreadAndCheck(const Tileset& tiles, const std::vector<SeedPlacement>& seeds, int k,
                                long long box, ProofreadOutcome& outcome, CollectingSink& out) {
    ProofreadGrowth growth;
    growth.boxRadius = box;
    const CommandResult made = ProofreadInMemory(tiles, {}, seeds, 0, k, growth, outcome, out);
    if (!made.Ok()) return made;
    return CheckProofreadOutcome(outcome, out);
}

}  // namespace

TEST(Proofread, EveryExampleInEveryQuadrantAssemblesItsAssemblyScaledAndStaysLocallyDeterministic) {
    int examples = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kExamples)) {
        if (entry.path().extension() != ".pts") continue;
        ++examples;
        for (int q = 0; q < 4; ++q)
            for (int k : {2, 3}) {
                SCOPED_TRACE(entry.path().filename().string() + " in quadrant " + std::to_string(q + 1) +
                             ", k " + std::to_string(k));
                Tileset tiles;
                std::vector<SeedPlacement> seeds;
                FractalShape shape;
                PrepareExample(entry.path().string(), q, tiles, seeds, &shape);
                ProofreadOutcome outcome;
                CollectingSink out;
                const CommandResult result = ProofreadAndCheck(tiles, seeds, k, 200, outcome, out);
                EXPECT_TRUE(result.Ok()) << out.Text();
                EXPECT_NE(out.Text().find("Scaled assembly check passed"), std::string::npos) << out.Text();
                EXPECT_NE(out.Text().find("Local determinism of the proofread tileset holds"),
                          std::string::npos);
                // Enough of the fractal to meet every kind of block, and k * k tiles a block.
                EXPECT_GT(outcome.original.TilesPlaced(), 2000);
                EXPECT_GT(outcome.result.blocksOfKind[static_cast<int>(BlockKind::TwoInputs)], 0);
                EXPECT_GT(outcome.result.blocksOfKind[static_cast<int>(BlockKind::NorthOrSouth)] +
                              outcome.result.blocksOfKind[static_cast<int>(BlockKind::EastOrWest)],
                          0);
                EXPECT_EQ(outcome.result.tiles.size(),
                          outcome.result.blocks.size() * static_cast<std::size_t>(k * k));
                ASSERT_EQ(outcome.result.seeds.size(), 1u);
                EXPECT_EQ(outcome.result.seeds[0].x, seeds[0].x * k);
                EXPECT_EQ(outcome.result.seeds[0].y, seeds[0].y * k);

                // The result grown in the blocks of the largest stage inside the box is that
                // stage of the fractal scaled by k.
                const SiteBox box = outcome.original.Options().box;
                const int stage =
                    LargestStageWithin(shape, box.Width() * box.Height(), true, box, seeds[0].x, seeds[0].y);
                ASSERT_GE(stage, 2);  // the fractal's stage 3 or later
                TileTypes types;
                ASSERT_TRUE(CompileTileTypes(outcome.result.tiles, types, Quiet()));
                SimulationOptions options;
                options.bounded = true;
                options.box = ScaledBox(StageBox(shape, stage, seeds[0].x, seeds[0].y), k);
                options.maxTiles = options.box.Width() * options.box.Height() + 1;
                Simulator grown;
                ASSERT_TRUE(grown.Start(types, outcome.result.seeds, options, Quiet()));
                while (!grown.Finished()) grown.Run(1 << 16);
                const FractalCheckResult fractal =
                    CheckScaledFractal(grown, shape, stage, seeds[0].x, seeds[0].y, k);
                EXPECT_TRUE(fractal.passed) << fractal.x << " " << fractal.y << " missing " << fractal.missing
                                            << " extra " << fractal.extra;
                EXPECT_EQ(fractal.missing + fractal.extra, 0);
            }
    }
    EXPECT_EQ(examples, 4);
}

TEST(Proofread, ABlockWithOneInternalGlueChangedFailsTheCheckNamingTheBlock) {
    Tileset tiles;
    std::vector<SeedPlacement> seeds;
    PrepareExample(kExamples + "/sierpinski.pts", 0, tiles, seeds);
    for (int k : {2, 3}) {
        SCOPED_TRACE(k);
        ProofreadOutcome outcome;
        CollectingSink out;
        ASSERT_TRUE(ProofreadAndCheck(tiles, seeds, k, 60, outcome, out).Ok()) << out.Text();
        // The west glue of position (1, 0) of the first block grown from two inputs, which binds
        // it to the block's corner.
        Tileset broken = outcome.result.tiles;
        int changed = -1;
        for (const ProofreadBlock& block : outcome.result.blocks)
            if (block.kind == BlockKind::TwoInputs) {
                changed = block.firstTile + 1;
                break;
            }
        ASSERT_GE(changed, 0);
        broken[static_cast<std::size_t>(changed)].sides[kWest].label += "x";
        TileTypes types;
        ASSERT_TRUE(CompileTileTypes(broken, types, out));
        Simulator scaled;
        CollectingSink checked;
        const CommandResult result = CheckProofread(outcome, types, outcome.result.seeds,
                                                    MatchTilesByName(types, outcome.result), scaled, checked);
        EXPECT_EQ(result.kind, CommandResult::Kind::Invalid);
        EXPECT_EQ(result.message.rfind("Scaled assembly check failed: the block of the tile '", 0), 0u)
            << result.message;
        // The block named is the first one placed that holds the changed tile, with its place.
        EXPECT_NE(result.message.find("'" + outcome.result.tiles[static_cast<std::size_t>(changed)].name +
                                      "' expected, no tile found"),
                  std::string::npos)
            << result.message;
        EXPECT_NE(result.message.find(") differs at ("), std::string::npos);
    }
}

TEST(Proofread, RefusesWhatNoBlockCanBuildSoundly) {
    struct Case {
        const char* what;
        Tileset tiles;
        std::vector<SeedPlacement> seeds;
        const char* message;
    };
    // A tile between two seed tiles, bound to both: its inputs are opposite sides.
    Tileset between = {MakeTile("low", {{"a", 1}, {"", 0}, {"", 0}, {"", 0}}),
                       MakeTile("high", {{"", 0}, {"", 0}, {"b", 1}, {"", 0}}),
                       MakeTile("mid", {{"b", 1}, {"", 0}, {"a", 1}, {"", 0}})};
    // X grows from one strength-2 input above A and from two inputs above B beside C: its block
    // grown from one input and its block grown from two would compete where they start.
    Tileset mixed = {MakeTile("A", {{"g", 2}, {"", 0}, {"", 0}, {"", 0}}),
                     MakeTile("B", {{"g", 1}, {"", 0}, {"", 0}, {"", 0}}),
                     MakeTile("C", {{"", 0}, {"h", 1}, {"", 0}, {"", 0}}),
                     MakeTile("X", {{"", 0}, {"", 0}, {"g", 2}, {"h", 1}})};
    // Two tile types fit the same place.
    Tileset rivals = {MakeTile("S", {{"a", 2}, {"", 0}, {"", 0}, {"", 0}}),
                      MakeTile("P", {{"", 0}, {"", 0}, {"a", 2}, {"", 0}}),
                      MakeTile("Q", {{"", 0}, {"", 0}, {"a", 2}, {"", 0}})};
    const Case cases[] = {
        {"opposite inputs",
         between,
         {{0, 0, 0}, {1, 0, 2}},
         "The tile 'mid' at (0, 1) binds through its north and south sides: a proofreading block grows from one "
         "side or from two that meet at a corner."},
        {"blocks that compete",
         mixed,
         {{0, 0, 0}, {1, 2, 0}, {2, 1, 1}},
         "The blocks would compete: where the block of the tile 'X' at (2, 1) starts, the tile 'X[V 0,0]' binds as "
         "well as 'X[C 0,0]'; the tileset cannot be proofread."},
        {"not locally deterministic",
         rivals,
         {{0, 0, 0}},
         "The tileset is not locally deterministic, so it cannot be proofread: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProofreadOutcome outcome;
        CollectingSink out;
        const CommandResult result =
            ProofreadInMemory(c.tiles, {}, c.seeds, 0, 2, ProofreadGrowth(), outcome, out);
        EXPECT_EQ(result.kind, CommandResult::Kind::Invalid);
        EXPECT_EQ(result.message.rfind(c.message, 0), 0u) << result.message;
    }
    // The competition is named by its place.
    ProofreadOutcome outcome;
    CollectingSink out;
    const CommandResult result =
        ProofreadInMemory(rivals, {}, {{0, 0, 0}}, 0, 2, ProofreadGrowth(), outcome, out);
    EXPECT_NE(result.message.find("(0, 1)"), std::string::npos) << result.message;

    // Another temperature than 2.
    EXPECT_EQ(ProofreadInMemory(rivals, {}, {{0, 0, 0}}, 1, 2, ProofreadGrowth(), outcome, out).kind,
              CommandResult::Kind::Invalid);
}

TEST(Proofread, CommandLineWritesTheTilesetAndScaledSeedThatSimulateChecksAgainstTheOriginal) {
    TempDir dir;
    ASSERT_EQ(RunCli({"generate", kExamples + "/sierpinski.pts", "--tileset", dir / "l.tds", "--seed",
                      dir / "l.tdp"})
                  .status,
              0);
    const CliRun made =
        RunCli({"proofread", dir / "l.tds", "--block", "2", "-o", dir / "l2.tds", "--box", "40"});
    ASSERT_EQ(made.status, 0) << made.out << made.err;
    EXPECT_NE(made.out.find("Proofread with 2 x 2 blocks: "), std::string::npos) << made.out;
    EXPECT_NE(made.out.find("Wrote "), std::string::npos);
    EXPECT_EQ(ReadWholeFile(dir / "l2.tdp"), "SEED[S 0,0] 14 14\n");

    const CliRun proved = RunCli({"simulate", dir / "l2.tds", "--scaled-from", dir / "l.tds", "--block", "2",
                                  "--box", "40", "--json", dir / "r.json"});
    EXPECT_EQ(proved.status, 0) << proved.out << proved.err;
    EXPECT_NE(proved.out.find("Scaled assembly check passed: "), std::string::npos) << proved.out;
    EXPECT_NE(ReadWholeFile(dir / "r.json").find("\"scaled_check\": {\n    \"passed\": true"),
              std::string::npos);

    // Checked against the fractal scaled by 2 directly; and with the seed block's east tile
    // unable to bind to its corner, which leaves its place empty.
    const CliRun fractal = RunCli({"simulate", dir / "l2.tds", "--shape", kExamples + "/sierpinski.pts",
                                   "--scale", "2", "--stages", "4"});
    EXPECT_EQ(fractal.status, 0) << fractal.out << fractal.err;
    EXPECT_NE(fractal.out.find("Assembly matches stage 4 of the fractal"), std::string::npos) << fractal.out;
    std::string text = ReadWholeFile(dir / "l2.tds");
    const std::string corner = "WESTLABEL %1S:h0,0";
    const std::size_t at = text.find(corner);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, corner.size(), "WESTLABEL %1S:hX");
    std::ofstream(dir / "b2.tds") << text;
    std::ofstream(dir / "b2.tdp") << ReadWholeFile(dir / "l2.tdp");
    const CliRun brokenFractal = RunCli({"simulate", dir / "b2.tds", "--shape", kExamples + "/sierpinski.pts",
                                         "--scale", "2", "--stages", "4"});
    EXPECT_EQ(brokenFractal.status, 1);
    EXPECT_NE(brokenFractal.out.find("Assembly differs from stage 4 of the fractal: the position "),
              std::string::npos)
        << brokenFractal.out;
    const CliRun brokenBlock =
        RunCli({"simulate", dir / "b2.tds", "--scaled-from", dir / "l.tds", "--block", "2", "--box", "40"});
    EXPECT_EQ(brokenBlock.status, 1);
    EXPECT_NE(brokenBlock.out.find(
                  "Scaled assembly check failed: the block of the tile 'SEED' at (7, 7) differs at "
                  "(15, 14): 'SEED[S 1,0]' expected, no tile found"),
              std::string::npos)
        << brokenBlock.out;
    std::filesystem::remove(dir / "b2.tds");
    std::filesystem::remove(dir / "b2.tdp");

    // The wrong block side, and a run of the original that the tile limit cut off.
    const CliRun wrong =
        RunCli({"simulate", dir / "l2.tds", "--scaled-from", dir / "l.tds", "--block", "3", "--box", "40"});
    EXPECT_EQ(wrong.status, 1);
    EXPECT_NE(wrong.out.find("Scaled assembly check failed: the block of "), std::string::npos) << wrong.out;
    const CliRun unbounded = RunCli(
        {"proofread", dir / "l.tds", "--block", "2", "-o", dir / "u.tds", "--check", "--max-tiles", "5000"});
    EXPECT_EQ(unbounded.status, 2);
    EXPECT_NE(unbounded.err.find("needs the original's whole assembly"), std::string::npos) << unbounded.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "u.tds"));

    // Usage errors and an output over the input: nothing written.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"proofread", dir / "l.tds", "-o", dir / "x.tds"},
          {"proofread", dir / "l.tds", "--block", "1", "-o", dir / "x.tds"},
          {"proofread", dir / "l.tds", "--block", "2", "-o", dir / "x.txt"},
          {"proofread", dir / "l.tds", "--block", "2", "-o", dir / "l.tds"}}) {
        const CliRun refused = RunCli(args);
        EXPECT_EQ(refused.status, 2) << args[3];
        EXPECT_FALSE(std::filesystem::exists(dir / "x.tds"));
    }
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"l.tdp", "l.tds", "l2.tdp", "l2.tds", "r.json"}));
}

TEST(Proofread, EveryTileOfABlockKeepsTheConcentrationOfItsOriginalType) {
    TempDir dir;
    // A row of three tiles: the seed (0.25), a middle tile (0.5) and an end tile (1).
    std::ofstream(dir / "row.tiles") << "num tile types=3\n"
                                        "num binding types=2\n"
                                        "tile edges={\n"
                                        "{0 1 0 0}[0.25] % seed\n"
                                        "{0 2 0 1}[0.5] % middle\n"
                                        "{0 0 0 2} % end\n"
                                        "}\n"
                                        "binding strengths={2 2}\n"
                                        "T=2\n"
                                        "seed=10,5,1\n";
    const std::map<std::string, double> expected = {{"seed", 0.25}, {"middle", 0.5}, {"end", 1.0}};
    for (const char* extension : {"tiles", "yaml"}) {
        SCOPED_TRACE(extension);
        const std::string output = dir / (std::string("row2.") + extension);
        const CliRun run = RunCli({"proofread", dir / "row.tiles", "--block", "2", "-o", output});
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        ForeignTileset read;
        CollectingSink out;
        ASSERT_TRUE(std::string(extension) == "tiles" ? ReadXgrowFile(output, read, out)
                                                      : ReadStxgFile(output, read, out))
            << out.Text();
        ASSERT_EQ(read.tiles.size(), 12u);  // a seed block and two east-west blocks of 2 x 2
        ASSERT_EQ(read.concentrations.size(), read.tiles.size());
        for (std::size_t t = 0; t < read.tiles.size(); ++t) {
            const std::string& name = read.tiles[t].name;
            const auto original = expected.find(name.substr(0, name.find_first_of("[_")));
            ASSERT_NE(original, expected.end()) << name;
            EXPECT_EQ(read.concentrations[t], original->second) << name;
        }
    }
    // A .tds output cannot keep them: said in a warning, the files written all the same.
    const CliRun tds = RunCli({"proofread", dir / "row.tiles", "--block", "2", "-o", dir / "row2.tds"});
    ASSERT_EQ(tds.status, 0) << tds.out << tds.err;
    EXPECT_NE((tds.out + tds.err).find("Warning: the tileset's concentrations other than 1 are not kept"),
              std::string::npos)
        << tds.out << tds.err;
}

TEST(Proofread, TransformedTilesetsExportToBothFormatsAndGrowTheSameAssembly) {
    TempDir dir;
    ASSERT_EQ(
        RunCli({"generate", kExamples + "/carpet.pts", "--tileset", dir / "c.tds", "--seed", dir / "c.tdp"})
            .status,
        0);
    ASSERT_EQ(
        RunCli({"proofread", dir / "c.tds", "--block", "2", "-o", dir / "c2.tds", "--box", "40"}).status, 0);
    ASSERT_EQ(RunCli({"simulate", dir / "c2.tds", "--box", "80", "--positions", dir / "tds.txt"}).status, 0);
    for (const char* extension : {"tiles", "yaml"}) {
        SCOPED_TRACE(extension);
        const std::string exported = dir / (std::string("c2.") + extension);
        const CliRun run =
            RunCli({"proofread", dir / "c.tds", "--block", "2", "-o", exported, "--box", "40"});
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        const std::string list = dir / (std::string(extension) + ".txt");
        // The export places its seed in a field of its own: compare the tiles, not the places.
        ASSERT_EQ(RunCli({"simulate", exported, "--box", "80", "--positions", list}).status, 0);
        // The export's stxg names are made safe, so the assemblies are compared by their places,
        // counted from the seed tile, and the xgrow ones by name as well.
        auto placed = [](const std::string& text, bool named) {
            std::vector<std::string> found;
            std::istringstream lines(text);
            long long x0 = 0, y0 = 0;
            for (std::string line; std::getline(lines, line);) {
                std::istringstream fields(line);
                long long x = 0, y = 0;
                std::string name;
                fields >> x >> y;
                std::getline(fields, name);
                if (name == " SEED[S 0,0]" || name == " SEED_S_0_0") {
                    x0 = x;
                    y0 = y;
                }
                found.push_back(std::to_string(x) + " " + std::to_string(y) + (named ? name : ""));
            }
            for (std::string& entry : found) {
                std::istringstream fields(entry);
                long long x = 0, y = 0;
                std::string rest;
                fields >> x >> y;
                std::getline(fields, rest);
                entry = std::to_string(x - x0) + " " + std::to_string(y - y0) + rest;
            }
            std::sort(found.begin(), found.end());
            return found;
        };
        const bool named = std::string(extension) == "tiles";
        EXPECT_EQ(placed(ReadWholeFile(list), named), placed(ReadWholeFile(dir / "tds.txt"), named));
    }
}
