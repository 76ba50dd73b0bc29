// The generation steps shared by the editor's "Generate Tileset" button and vantrel-cli.

#include <string>

#include <gtest/gtest.h>

#include "GeneratorFixtures.h"
#include "TestUtil.h"
#include "commands/GenerateCommand.h"
#include "generator/GenerateTileset.h"
#include "tiles/TilesetWriter.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::generator;
using namespace vantrel::commands;

namespace {

// Opens the file for reading and lets the temporary stream close it at once, so a file that is
// there but can't be read counts as missing too.
bool Exists(const std::string& path) { return std::ifstream(path).good(); }

// What one run leaves behind, kept so that a test can compare the report, the text and the
// callback's count after the sink is gone.
struct Steps {
    GenerationReport report;
    std::string text;
    long long warned = -1;  // the count handed to the large-tileset callback
};

// Runs the whole file-writing path with a sink of its own, so the text holds the output of this
// run alone. The callback writes into the local result by reference and must therefore be called
// before GenerateTilesetFiles returns.
Steps RunSteps(const PointSet& points, const std::string& tileset, const std::string& seed,
               int quadrant = 0) {
    Steps steps;
    CollectingSink capture;
    steps.report = GenerateTilesetFiles(
        points, quadrant, tileset, seed, [&](long long n) { steps.warned = n; }, capture);
    steps.text = capture.Text();
    return steps;
}

}  // namespace

TEST(GenerateTilesetFiles, StopsAtTheFirstMissingInput) {
    struct Case {
        const char* name;
        Coordinates points;
        bool tilesetNamed;
        CommandResult::Kind kind;
        std::string text;
    };
    const Case cases[] = {
        {"no points",
         {},
         true,
         CommandResult::Kind::Invalid,
         "Generating tileset...\nNo points have been selected.  Please select a set of connected points.\n"
         "Tileset generation failed\n"},
        {"no tileset file",
         {{0, 0}},
         false,
         CommandResult::Kind::Failed,
         "Generating tileset...\n1 points selected\nAn output file for the tileset must be specified.\n"
         "Tileset generation failed\n"},
        {"no origin",
         {{1, 0}, {0, 1}},
         true,
         CommandResult::Kind::Invalid,
         "Generating tileset...\n2 points selected\n"
         "The origin point (0, 0) must be selected to create a valid fractal definition.\nTileset generation failed\n"},
        {"illegal",
         {{0, 0}, {1, 0}},
         true,
         CommandResult::Kind::Invalid,
         "Generating tileset...\n2 points selected\nPoint (0, 0) used as origin\nPointSet: (0,0)(1,0)\n\n"
         "\n\nERROR:  Illegal fractal definition:  The input points do not form a square.\n\n"
         "Tileset generation failed\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFile tileset("", ".tds"), seed("", ".tdp");
        std::remove(tileset.Path().c_str());
        std::remove(seed.Path().c_str());
        PointSet points = ShapeOf(c.points);
        Steps steps = RunSteps(points, c.tilesetNamed ? tileset.Path() : "", seed.Path());
        EXPECT_EQ(steps.text, c.text);
        EXPECT_EQ(steps.report.result.kind, c.kind);
        EXPECT_EQ(steps.report.tileCount, -1);
        EXPECT_FALSE(steps.report.tilesetWritten);
        EXPECT_FALSE(steps.report.seedWritten);
        EXPECT_FALSE(Exists(tileset.Path()));
        EXPECT_FALSE(Exists(seed.Path()));
    }
}

TEST(GenerateTilesetFiles, WritesTheTilesetAndTheSeed) {
    TempFile tileset("old text", ".tds"), seed("old text", ".tdp");
    PointSet points;
    for (const auto& c : kSquare2) points.Add(Point(c.first, c.second, 9));
    Steps steps = RunSteps(points, tileset.Path(), seed.Path());
    EXPECT_TRUE(steps.report.result.Ok());
    EXPECT_EQ(steps.report.tileCount, 496);
    EXPECT_TRUE(steps.report.tilesetWritten);
    EXPECT_TRUE(steps.report.seedWritten);
    EXPECT_EQ(steps.warned, -1);
    const std::string head =
        "Generating tileset...\n4 points selected\nPoint (0, 0) used as origin\nPointSet: ";
    EXPECT_EQ(steps.text.substr(0, head.size()), head);
    const std::string tail =
        "Tileset created with 496 tiletypes\n"
        "Tileset successfully written to output file '" +
        tileset.Path() +
        "'\n"
        "Seed successfully written to seed file '" +
        seed.Path() +
        "'\n"
        "Tileset generation completed successfully.";
    ASSERT_GT(steps.text.size(), tail.size());
    EXPECT_EQ(steps.text.substr(steps.text.size() - tail.size()), tail);
    EXPECT_EQ(ReadWholeFile(seed.Path()), "SEED 7 7\n");
    // The caller's points are left as they were.
    for (const Point& p : points.Points()) {
        EXPECT_EQ(p.id, 9);
        EXPECT_FALSE(p.HasInput());
    }
    EXPECT_EQ(points.originIndex, -1);

    // The file holds exactly the driver's tiles.
    PointSet again = ShapeOf(kSquare2);
    Tileset tiles;
    {
        CollectingSink quiet;
        ASSERT_TRUE(GenerateTileset(again, tiles, 0, quiet));
    }
    TempFile expected("", ".tds");
    ASSERT_TRUE(WriteTileset(tiles, expected.Path()));
    EXPECT_EQ(ReadWholeFile(tileset.Path()), ReadWholeFile(expected.Path()));
}

TEST(GenerateTilesetFiles, SeedFailuresStillComplete) {
    for (const std::string& seedPath :
         {std::string(), std::string("/nonexistent-dir/seed.tdp"), std::string("/tmp")}) {
        SCOPED_TRACE(seedPath);
        TempFile tileset("", ".tds");
        PointSet points = ShapeOf(kSquare2);
        Steps steps = RunSteps(points, tileset.Path(), seedPath);
        // The run fails for the seed file alone: the tileset is in place.
        EXPECT_EQ(steps.report.result.kind, CommandResult::Kind::Failed);
        EXPECT_EQ(steps.report.result.message, "Failed to write seed definition file.");
        EXPECT_TRUE(steps.report.tilesetWritten);
        EXPECT_FALSE(steps.report.seedWritten);
        const std::string tail = "Tileset successfully written to output file '" + tileset.Path() +
                                 "'\n"
                                 "Failed to write seed definition file.\nSeed file generation failed\n"
                                 "Tileset generation completed successfully.";
        ASSERT_GT(steps.text.size(), tail.size());
        EXPECT_EQ(steps.text.substr(steps.text.size() - tail.size()), tail);
    }
}

TEST(GenerateTilesetFiles, UnwritableTilesetWritesNoSeed) {
    // A file that can't be opened, and a disk that fills up while the tiles are written.
    for (const char* path : {"/nonexistent-dir/out.tds", "/dev/full"}) {
        SCOPED_TRACE(path);
        TempFile seed("", ".tdp");
        std::remove(seed.Path().c_str());
        PointSet points = ShapeOf(kSquare2);
        Steps steps = RunSteps(points, path, seed.Path());
        EXPECT_EQ(steps.report.result.kind, CommandResult::Kind::Failed);
        EXPECT_FALSE(steps.report.tilesetWritten);
        EXPECT_EQ(steps.report.tileCount, 496);
        const std::string tail =
            "Tileset created with 496 tiletypes\n"
            "Failed to write tiletype definitions to output file.\nTileset generation failed\n";
        ASSERT_GT(steps.text.size(), tail.size());
        EXPECT_EQ(steps.text.substr(steps.text.size() - tail.size()), tail);
        EXPECT_FALSE(Exists(seed.Path()));
    }
}

// The limit itself is not large: 7000 gives false and 7001 gives true. The warning has no newline
// at its end.
TEST(GenerateTilesetFiles, LargeTilesetsStartAbove7000) {
    EXPECT_FALSE(IsLargeTileset(496));
    EXPECT_FALSE(IsLargeTileset(7000));
    EXPECT_TRUE(IsLargeTileset(7001));
    EXPECT_EQ(LargeTilesetWarning(7001),
              "Warning:  The tileset you have created consists of 7001 unique tiletypes.\n"
              "That is a very large number and may be very difficult to load in the simulator.");
}

TEST(GenerateTilesetFiles, WarnsAboutLargeTilesetsAfterTheCount) {
    TempFile tileset("", ".tds"), seed("", ".tdp");
    std::remove(tileset.Path().c_str());
    PointSet points;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) points.Add(Point(x, y, -1));
    std::string before;
    CollectingSink capture;
    GenerationReport report = GenerateTilesetFiles(
        points, 0, tileset.Path(), seed.Path(),
        [&](long long n) { before = capture.Text() + "<" + std::to_string(n) + ">"; }, capture);
    ASSERT_TRUE(report.result.Ok());
    ASSERT_GT(report.tileCount, 7000);
    const std::string count = "Tileset created with " + std::to_string(report.tileCount) + " tiletypes\n";
    const std::string end = count + "<" + std::to_string(report.tileCount) + ">";
    ASSERT_GT(before.size(), end.size());
    EXPECT_EQ(before.substr(before.size() - end.size()), end);
    EXPECT_EQ(capture.Text().substr(before.size() - end.size() + count.size()),
              "Tileset successfully written to output file '" + tileset.Path() +
                  "'\n"
                  "Seed successfully written to seed file '" +
                  seed.Path() +
                  "'\n"
                  "Tileset generation completed successfully.");

    // The file holds one record per counted tile type.
    const std::string text = ReadWholeFile(tileset.Path());
    long long records = 0;
    for (std::size_t at = text.find("\nCREATE\n"); at != std::string::npos;
         at = text.find("\nCREATE\n", at + 1))
        ++records;
    EXPECT_EQ(records, report.tileCount);
}

TEST(ValidateTilesetSteps, ChecksAndCountsWithoutFiles) {
    PointSet points = ShapeOf(kSquare2);
    CollectingSink capture;
    GenerationReport report = ValidateTilesetSteps(points, 0, nullptr, capture);
    EXPECT_TRUE(report.result.Ok());
    EXPECT_EQ(report.tileCount, 496);
    EXPECT_FALSE(report.tilesetWritten);
    const std::string text = capture.Text();
    EXPECT_EQ(text.substr(0, 40), "Generating tileset...\n4 points selected\n");
    const std::string tail = "Tileset created with 496 tiletypes\n";
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);

    PointSet apart = ShapeOf({{0, 0}, {2, 2}});
    // Each refusal is the drawing's, with its own line.
    const std::pair<PointSet, std::string> refused[] = {
        {apart, "ERROR:  Illegal fractal definition:"},
        {PointSet(), "No points have been selected."},
        {ShapeOf({{1, 0}}), "The origin point (0, 0) must be selected"},
    };
    for (const auto& [points, line] : refused) {
        SCOPED_TRACE(line);
        const CommandResult result = ValidateTilesetSteps(points, 0, nullptr, capture).result;
        EXPECT_EQ(result.kind, CommandResult::Kind::Invalid);
        EXPECT_EQ(result.message.substr(0, line.size()), line);
    }
}
