// vantrel-cli simulate --model ktam, run in-process: the report and its files, the comparison
// with the aTAM assembly, the concentrations the readers take from xgrow and stxg files, and the
// usage errors.

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "CliRun.h"
#include "PngFile.h"
#include "TestUtil.h"
#include "tiles/TilesetFormats.h"

using namespace vantrel::model;
using namespace vantrel::tiles;

namespace {

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A seed with a line of L tiles growing east by strength-2 bonds, and W, which binds the seed's
// north side by 1 and so only ever attaches for a while; the aTAM assembly at temperature 2 is
// the endless line. A's concentration is 2.5.
const char* const kLineXgrow =
    "num tile types=3\n"
    "num binding types=2\n"
    "tile edges={\n"
    "{1 2 0 0}<SEED>\n"
    "{0 2 0 2}[2.5]<L>\n"
    "{0 0 1 0}<W>\n"
    "}\n"
    "binding strengths={1 2}\n"
    "size=32 T=2\n"
    "seed=20,4,1\n";

}  // namespace

// A tileset file: the report's lines, the JSON's fields, every error in the events file, every
// tile in the positions file, the picture of the bounding box; the mismatch-free line equals the
// aTAM assembly wherever it has grown.
TEST(KineticCommand, ReportsAndWritesEveryFile) {
    TempDir dir;
    const std::string tiles = dir / "line.tiles";
    std::ofstream(tiles) << kLineXgrow;
    const CliRun run = Simulate({tiles, "--model", "ktam", "--gmc", "9", "--gse", "5", "--max-events", "3000",
                                 "--random-seed", "4", "--json", dir / "r.json", "--events", dir / "e.txt",
                                 "--positions", dir / "p.txt", "--picture", dir / "p.png"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(Contains(run.out, "Kinetic model: Gmc 9, Gse 5, kf 1e+06 /M/s, random seed 4, no fission\n"));
    EXPECT_TRUE(Contains(run.out, "Tileset: 3 tile types, 2 glue labels, concentrations from the file\n"));
    EXPECT_TRUE(Contains(run.out, "Stopped: after the event limit of 3000\n"));
    EXPECT_TRUE(Contains(run.out, "Mismatches: 0 (0 per tile)\n"));
    EXPECT_TRUE(Contains(run.out, "): 0 positions hold another tile (0 per tile)\n")) << run.out;

    std::ifstream in(dir / "r.json");
    const nlohmann::json report = nlohmann::json::parse(in);
    EXPECT_EQ(report["model"], "ktam");
    EXPECT_EQ(report["events"], 3000);
    EXPECT_EQ(report["attachments"].get<long long>() + report["detachments"].get<long long>() +
                  report["refused"].get<long long>(),
              3000);
    EXPECT_EQ(report["concentrations_from_file"], true);
    EXPECT_EQ(report["stopped_by"], "event_limit");
    EXPECT_EQ(report["atam_comparison"]["differences"], 0);
    const long long placed = report["tiles"];
    EXPECT_GT(placed, 50);  // Gmc < 2 Gse: the line grows
    EXPECT_NEAR(report["growth_rate"].get<double>(),
                static_cast<double>(placed - 1) / report["simulated_seconds"].get<double>(), 1e-9);
    EXPECT_EQ(static_cast<long long>(Lines(dir / "p.txt").size()), placed);
    EXPECT_EQ(Lines(dir / "p.txt")[0], "4 11 SEED");  // x = COL, y = size - 1 - ROW
    EXPECT_TRUE(Lines(dir / "e.txt").empty());
    const PngPicture picture = ReadPngFile(dir / "p.png");
    const auto& box = report["bounding_box"];
    EXPECT_EQ(picture.width, box["max_x"].get<int>() - box["min_x"].get<int>() + 1);
    EXPECT_EQ(picture.height, box["max_y"].get<int>() - box["min_y"].get<int>() + 1);
}

// Errors are counted, listed, written to the events file and marked magenta on the picture: a
// tile type whose west glue fits the seed with strength 2 and whose north glue differs from the
// one W shows after it, so that W and it meet in a mismatch; and against the aTAM assembly the
// W tiles are positions where it has none.
TEST(KineticCommand, MarksErrorsOnThePictureAndInTheEventsFile) {
    TempDir dir;
    const std::string tiles = dir / "errors.tds";
    // SEED at (0, 0): east a:2; A at (1, 0): west a:2, north x:1; B (a competitor of W at (1, 1)):
    // south x:1, west y:1 and SEED's north glue z:1 lets C attach at (0, 1), whose east glue q:1
    // meets B's west y:1: a mismatch held by B's bond to A and C's bond to the seed.
    std::ofstream(tiles) << "TILENAME SEED\nNORTHBIND 1\nEASTBIND 2\nSOUTHBIND 0\nWESTBIND 0\n"
                            "NORTHLABEL z\nEASTLABEL a\nSOUTHLABEL -99\nWESTLABEL -99\nCREATE\n"
                            "TILENAME A\nNORTHBIND 1\nEASTBIND 0\nSOUTHBIND 0\nWESTBIND 2\n"
                            "NORTHLABEL x\nEASTLABEL -99\nSOUTHLABEL -99\nWESTLABEL a\nCREATE\n"
                            "TILENAME B\nNORTHBIND 0\nEASTBIND 0\nSOUTHBIND 1\nWESTBIND 1\n"
                            "NORTHLABEL -99\nEASTLABEL -99\nSOUTHLABEL x\nWESTLABEL y\nCREATE\n"
                            "TILENAME C\nNORTHBIND 0\nEASTBIND 1\nSOUTHBIND 1\nWESTBIND 0\n"
                            "NORTHLABEL -99\nEASTLABEL q\nSOUTHLABEL z\nWESTLABEL -99\nCREATE\n";
    std::ofstream(dir / "errors.tdp") << "SEED 0 0\n";
    // Attachments far faster than detachments (Gmc 0.1, Gse 5): after 100 s all four tiles are
    // there but for a moment in every hundred.
    const CliRun run = Simulate({tiles, "--model", "ktam", "--gmc", "0.1", "--gse", "5", "--max-time", "100",
                                 "--random-seed", "1", "--json", dir / "r.json", "--events", dir / "e.txt",
                                 "--picture", dir / "p.png"});
    std::ifstream in(dir / "r.json");
    const nlohmann::json report = nlohmann::json::parse(in);
    const long long mismatches = report["mismatches"], differences = report["atam_comparison"]["differences"];
    ASSERT_EQ(mismatches, 1) << run.out;  // the four tiles all there at the end of this run
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(report["first_mismatches"][0]["text"], "mismatch at (0, 1) C east against (1, 1) B");
    EXPECT_EQ(differences, 2);  // B and C: the aTAM assembly at temperature 2 is SEED and A
    const std::vector<std::string> events = Lines(dir / "e.txt");
    ASSERT_EQ(static_cast<long long>(events.size()), mismatches + differences);
    EXPECT_EQ(events[0], "mismatch at (0, 1) C east against (1, 1) B");
    EXPECT_EQ(events[1], "difference at (0, 1): C where the aTAM assembly has no tile");
    const PngPicture picture = ReadPngFile(dir / "p.png");
    ASSERT_EQ(picture.width, 2);
    EXPECT_EQ(picture.At(0, 0), "255,0,255");  // C, at the top left
    EXPECT_EQ(picture.At(1, 0), "255,0,255");  // B
    EXPECT_EQ(picture.At(0, 1), "255,0,0");    // the seed
    EXPECT_EQ(picture.At(1, 1), "160,160,160");
}

// A shape grown at Gmc = 2 Gse - 4 with a large Gse: its stage box, no error, and the aTAM
// assembly checked against the fractal. Stopped at a time (half the events are tiles held by
// one bond coming and going, so a stop after an event count often finds one there). At Gse 18
// no random seed tried ends with a mismatch (24 of 24) and 22 of 24 match the aTAM assembly
// everywhere; at Gse 14 and Gmc 24, 1 seed of 12 did both.
TEST(KineticCommand, ShapeInItsStageBoxNearTheIrreversibleLimit) {
    const CliRun run = Simulate({Example("sierpinski.pts"), "--model", "ktam", "--gmc", "32", "--gse", "18",
                                 "--stages", "3", "--max-time", "1e11"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(Contains(run.out, "Stage 3 of the fractal, quadrant 1\n"));
    EXPECT_TRUE(Contains(run.out, "Mismatches: 0 (0 per tile)\n")) << run.out;
    EXPECT_TRUE(Contains(run.out, ": 0 positions hold another tile (0 per tile)\n"));
    EXPECT_TRUE(
        Contains(run.out, "The aTAM assembly: Assembly matches stage 3 of the fractal (3 levels checked)\n"));
}

TEST(KineticCommand, UsageErrors) {
    TempDir dir;
    const std::string tiles = dir / "line.tiles";
    std::ofstream(tiles) << kLineXgrow;
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--model", "ktam", "--gse", "5"}, "--model ktam needs --gmc and --gse"},
        {{"--gmc", "9", "--gse", "5"}, "apply to --model ktam"},
        {{"--fission"}, "apply to --model ktam"},
        {{"--model", "ktam", "--gmc", "9", "--gse", "5", "--order", "random"}, "apply to the aTAM model"},
        {{"--model", "ktam", "--gmc", "0", "--gse", "5"}, "invalid value '0' for --gmc"},
        {{"--model", "ktam", "--gmc", "9", "--gse", "nan"}, "invalid value 'nan' for --gse"},
        {{"--model", "ktam", "--gmc", "9", "--gse", "5", "--max-time", "-1"}, "--max-time"},
        {{"--model", "ktam", "--gmc", "9", "--gse", "5", "--max-events", "0"}, "--max-events"},
        {{"--model", "tam"}, "expected atam or ktam"},
        {{"--model", "ktam", "--gmc", "1e999", "--gse", "5"}, "invalid value '1e999' for --gmc"},
        {{"--model", "ktam", "--gmc", "9", "--gse", "5", "--gmc", "8"}, "--gmc is given more than once"},
        {{"--model", "ktam", "--gmc", "9", "--gse=5", "--gse=5"}, "--gse is given more than once"},
        {{"--model", "ktam", "--gmc", "9", "--gse", "5", "--random-seed", "18446744073709551616"},
         "invalid value '18446744073709551616' for --random-seed"},
        {{"--model", "ktam", "--gmc", "9", "--gse", "5", "--random-seed", "seven"},
         "invalid value 'seven' for --random-seed"},
        {{"--model", "ktam", "--gmc", "9", "--gse", "5", "--max-tiles", "0"},
         "invalid value '0' for --max-tiles"},
        {{"--model", "ktam", "--gmc", "9", "--gse", "5", "--json", tiles}, "would destroy the input"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {tiles};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.message);
        const CliRun run = Simulate(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(Contains(run.err, c.message)) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
}

// Files with double tiles, east-west and north-south, from xgrow (doubletile=, vdoubletile=) and
// stxg (shape: H or V), grown near the irreversible limit of their temperature until they hold
// as many tiles as their aTAM assembly: that assembly, units included, without a mismatch.
TEST(KineticCommand, GrowsDoubleTilesOfEveryFormat) {
    struct Case {
        const char* file;
        const char* gmc;  // Gse 14: Gmc just below temperature x Gse
        const char* tiles;
    };
    const Case cases[] = {{"double_tile.tiles", "27", "4"},
                          {"vertical_double_tile.tiles", "27", "4"},
                          {"stxg_vertical_double.yaml", "20", "3"},
                          {"stxg_double_and_glues.yaml", "27", "4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const CliRun run =
            Simulate({std::string(VANTREL_TEST_DATA) + "/data/readers/" + c.file, "--model", "ktam", "--gmc",
                      c.gmc, "--gse", "14", "--max-tiles", c.tiles, "--random-seed", "3"});
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_TRUE(Contains(run.out, std::string("Tiles: ") + c.tiles + " (1 seed tiles)")) << run.out;
        EXPECT_TRUE(Contains(run.out, "Mismatches: 0 (0 per tile)\n"));
        EXPECT_TRUE(Contains(run.out, " tiles): 0 positions hold another tile (0 per tile)\n")) << run.out;
    }
}

// xgrow's "[c]" and stxg's "stoic" are the relative concentrations; 1 where not given.
TEST(KineticCommand, ReadersTakeTheConcentrations) {
    ForeignTileset xgrow;
    ASSERT_TRUE(ReadXgrowText(kLineXgrow, "line.tiles", xgrow, Quiet()));
    EXPECT_EQ(xgrow.concentrations, (std::vector<double>{1, 2.5, 1}));
    ForeignTileset stxg;
    ASSERT_TRUE(ReadStxgText(
        "tiles:\n  - {edges: [0, a, 0, 0], name: S, stoic: 0}\n  - {edges: [0, 0, 0, a], stoic: 0.25}\n"
        "xgrowargs: {seed: '0,0,1'}\n",
        "t.yaml", stxg, Quiet()));
    EXPECT_EQ(stxg.concentrations, (std::vector<double>{0, 0.25}));

    struct Case {
        std::string text;
        bool xgrowFormat;
        const char* message;
    };
    const std::string head = "num tile types=1\nnum binding types=0\ntile edges={\n";
    const Case cases[] = {
        {head + "{0 0 0 0}[-1]\n}\n", true, "line.tiles:4: tile 1: the concentration '-1' is negative"},
        {head + "{0 0 0 0}[x]\n}\n", true, "line.tiles:4: tile 1: the concentration 'x' is not a number"},
        {"tiles:\n  - {edges: [0, 0, 0, 0], stoic: -1}\n", false,
         "t.yaml:2: tile 1: the stoic '-1' is negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CollectingSink out;
        ForeignTileset read;
        EXPECT_FALSE(c.xgrowFormat ? ReadXgrowText(c.text, "line.tiles", read, out)
                                   : ReadStxgText(c.text, "t.yaml", read, out));
        EXPECT_TRUE(Contains(out.Text(), c.message)) << out.Text();
    }
}

// Free energies at their edges: a Gmc too small for a normal double is still above 0 and the
// growth it drives stops at the tile limit; a Gmc so large that nothing arrives stops at once
// with the seed alone; bonds so strong that nothing leaves keep every tile that came. Each run
// is the same again from its random seed.
TEST(KineticCommand, FreeEnergiesAtTheirEdges) {
    TempDir dir;
    const std::string tiles = dir / "line.tiles";
    std::ofstream(tiles) << kLineXgrow;
    struct Case {
        const char* gmc;
        const char* gse;
        const char* stoppedBy;
        long long tiles;
        long long detachments;  // -1: any number
    };
    const Case cases[] = {
        {"1e-308", "5", "tile_limit", 40, -1},
        {"1e308", "5", "no_event", 1, 0},
        {"9", "1e308", "tile_limit", 40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gmc) + " " + c.gse);
        nlohmann::json reports[2];
        for (nlohmann::json& report : reports) {
            const CliRun run =
                Simulate({tiles, "--model", "ktam", "--gmc", c.gmc, "--gse", c.gse, "--max-tiles", "40",
                          "--random-seed", "7", "--json", dir / "r.json"});
            ASSERT_LE(run.status, 1) << run.err;
            std::ifstream in(dir / "r.json");
            report = nlohmann::json::parse(in);
        }
        EXPECT_EQ(reports[0]["stopped_by"], c.stoppedBy);
        EXPECT_EQ(reports[0]["tiles"], c.tiles);
        if (c.detachments >= 0) {
            EXPECT_EQ(reports[0]["detachments"], c.detachments);
        }
        for (const char* key : {"events", "tiles", "simulated_seconds", "mismatches"})
            EXPECT_EQ(reports[0][key], reports[1][key]) << key;
    }
}

// The outputs are a set: when one cannot be written (the JSON file's folder is missing), none is
// put in place, an older file of the set stays as it was and no temporary file is left.
TEST(KineticCommand, OutputsArePutInPlaceTogetherOrNotAtAll) {
    TempDir dir;
    const std::string tiles = dir / "line.tiles";
    std::ofstream(tiles) << kLineXgrow;
    std::ofstream(dir / "p.txt") << "old\n";
    const CliRun run = Simulate({tiles, "--model", "ktam", "--gmc", "9", "--gse", "5", "--max-events", "500",
                                 "--positions", dir / "p.txt", "--events", dir / "e.txt", "--picture",
                                 dir / "p.png", "--json", dir / "missing/r.json"});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(Contains(run.err, "Cannot write JSON file")) << run.err;
    EXPECT_EQ(Lines(dir / "p.txt"), std::vector<std::string>{"old"});
    EXPECT_FALSE(std::ifstream(dir / "e.txt").good());
    EXPECT_FALSE(std::ifstream(dir / "p.png").good());
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"line.tiles", "p.txt"}));
}

// Tile types at concentration 0 never arrive, which the report says, as it says when the run
// ended short of the aTAM assembly; a file whose concentrations are all 1 gives none.
TEST(KineticCommand, TileTypesAtConcentrationZeroAreNamed) {
    TempDir dir;
    const std::string tiles = dir / "zero.tiles";
    std::ofstream(tiles) << "num tile types=3\nnum binding types=2\ntile edges={\n"
                            "{0 1 0 0}[0] % S\n{0 2 0 1}[0] % A\n{0 0 0 2} % B\n}\n"
                            "binding strengths={2 2}\nseed=1,1,1\nT=2\n";
    const CliRun run = Simulate({tiles, "--model", "ktam", "--gmc", "17", "--gse", "9"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Contains(run.out, "Stopped: nothing more can happen\n")) << run.out;
    EXPECT_TRUE(Contains(run.out, "1 tile type is at concentration 0 and never attaches: 'A'.\n")) << run.out;
    EXPECT_TRUE(Contains(
        run.out,
        "Nothing more can attach, yet the aTAM assembly holds 2 tiles where the kinetic assembly has none.\n"));

    std::ofstream(tiles) << "num tile types=2\nnum binding types=1\ntile edges={\n"
                            "{0 1 0 0} % S\n{0 0 0 1} % A\n}\nbinding strengths={2}\nseed=1,1,1\n";
    const CliRun plain =
        Simulate({tiles, "--model", "ktam", "--gmc", "17", "--gse", "9", "--max-events", "10"});
    EXPECT_TRUE(Contains(plain.out, "Tileset: 2 tile types, 1 glue labels\n")) << plain.out;
    EXPECT_FALSE(Contains(plain.out, "concentration 0"));
}
