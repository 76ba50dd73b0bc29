// vantrel-cli simulate, run in-process: the report, the files it writes, the exit status, and the
// errors. Tilesets are written with the tileset writer and read back through the reader.

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "CliRun.h"
#include "PngFile.h"
#include "SimulatorFixtures.h"
#include "TestUtil.h"
#include "cli/CommandLine.h"
#include "commands/SimulateCommand.h"
#include "pictures/Png.h"
#include "tiles/TilesetWriter.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::pictures;

namespace {

// Writes tiles as dir/name.tds and the seed file dir/name.tdp; gives back the .tds path.
std::string WriteTilesetFiles(const TempDir& dir, const std::string& name, Tileset tiles,
                              const std::string& seed) {
    // EXPECT is used because gtest's ASSERT macros work only in functions that return void. A
    // failed write is therefore recorded as a failure, but the path is still returned and the
    // caller's run goes ahead.
    EXPECT_TRUE(WriteTileset(tiles, dir / (name + ".tds")));
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // seed file before the command opens it in the same process. Sharing the stem with the .tds
    // lets a run find the seed without --seed.
    std::ofstream(dir / (name + ".tdp")) << seed;
    return dir / (name + ".tds");
}

// Tests whether the file opens for reading, so one that is there but can't be read counts as
// absent too.
bool Exists(const std::string& path) { return std::ifstream(path).good(); }

// A newline at the end of the file adds no empty last line, and a last line without one still
// counts. A file that can't be opened gives an empty vector, so callers check the size before they
// use front() or back().
std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

TEST(SimulateCommand, ShapeGrowsItsFractalAndWritesEveryFile) {
    TempDir dir;
    // One run produces all the outputs, so the blocks below can check them against one another:
    // the JSON against the report, the event lines against the JSON counts, and the picture
    // against the bounding box.
    const CliRun run = Simulate({Example("sierpinski.pts"), "--stages", "4", "--json", dir / "r.json",
                                 "--positions", dir / "p.txt", "--picture", dir / "a.png", "--events",
                                 dir / "e.txt", "--compare-orders", "2"});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(Contains(run.out, "(quadrant 1, stage 4)\n"));
    EXPECT_TRUE(Contains(run.out, "Tiles placed: 195 (1 seed tile, 194 attachments)\n"));
    // Both ends of the box are occupied, so its side is 26 - 5 + 1 = 22. The picture further down
    // must have the same size.
    EXPECT_TRUE(Contains(run.out, "Bounding box: (5, 5) to (26, 26), 22 x 22\n"));
    EXPECT_TRUE(Contains(run.out, "Competitions: 0\n"));
    EXPECT_TRUE(Contains(run.out, "Local determinism: holds within the bounds\n"));
    EXPECT_TRUE(Contains(run.out, "\nRandom orders compared: 2\nunique assembly: yes\n"));
    EXPECT_TRUE(Contains(run.out, "\nAssembly matches stage 4 of the fractal (4 levels checked)\n"));

    std::ifstream jsonFile(dir / "r.json");
    // parse throws on text that isn't complete JSON, and gtest reports the exception as a failure
    // of this test. The value is const, so operator[] may only be used with keys that exist: a
    // renamed key breaks the lookup itself, not just the comparison.
    const nlohmann::json json = nlohmann::json::parse(jsonFile);
    EXPECT_EQ(json["tiles_placed"], 195);
    EXPECT_EQ(json["seed_tiles"], 1);
    EXPECT_EQ(json["quadrant"], 1);
    EXPECT_EQ(json["stage"], 4);
    EXPECT_EQ(json["fractal_check"]["stage"], 4);
    EXPECT_EQ(json["order"], "fifo");
    EXPECT_EQ(json["competitions"], 0);
    EXPECT_EQ(json["local_determinism"]["holds"], true);
    EXPECT_EQ(json["fractal_check"]["passed"], true);
    EXPECT_EQ(json["compare_orders"]["orders"], 2);
    EXPECT_EQ(json["compare_orders"]["unique"], true);
    EXPECT_EQ(json["fractal_check"]["levels"], 4);
    EXPECT_EQ(json["bounding_box"]["min_x"], 5);
    EXPECT_EQ(json["bounds"]["max_y"], 26);
    // Growth stopped at the bounds with more to attach outside them. That is the normal end for a
    // shape run and doesn't count against it, as the exit status 0 on the next line shows.
    EXPECT_EQ(json["cut_off_by"], "bounds");
    EXPECT_EQ(json["exit_status"], 0);
    // The key has to be present with the value null, not left out, since a shape run takes its
    // seed without a seed file.
    EXPECT_TRUE(json["seed_file"].is_null());

    // Every tile once, "x y name", by rows from the lowest; the seed first.
    const std::vector<std::string> positions = Lines(dir / "p.txt");
    // ASSERT, not EXPECT: rows.front() below is undefined on an empty vector, so the test must
    // stop here if the file is missing or short.
    ASSERT_EQ(positions.size(), 195u);
    std::vector<std::pair<long long, long long>> rows;
    for (const std::string& line : positions) {
        std::istringstream fields(line);
        long long x, y;
        std::string name, rest;
        // The second half tries to read a fourth field and must fail, so a line passes with
        // exactly three: two numbers and a name without blanks.
        EXPECT_TRUE(fields >> x >> y >> name && !(fields >> rest)) << line;
        // The pair is stored as (y, x) because pairs compare by their first member first. Sorted
        // pairs then mean rows from the lowest up, and west to east within a row.
        rows.emplace_back(y, x);
    }
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
    // Read as (y, x): the first tile listed is at (16, 5), on the bottom edge of the box. Swapping
    // the numbers would ask for a tile at (5, 16).
    EXPECT_EQ(rows.front(), std::make_pair(5LL, 16LL));  // the lowest row starts east of the seed
    EXPECT_TRUE(std::find(positions.begin(), positions.end(), "7 7 SEED") != positions.end());

    // Every finding in the events file, as many as the report counts.
    long long findings = json["mismatches"]["different_glues"].get<long long>() +
                         json["mismatches"]["unequal_strengths"].get<long long>() +
                         json["stuck_sites"]["total"].get<long long>();
    // This entry is an object with several counts, so its values are added up by iteration,
    // whatever the keys are. Competitions and failures of local determinism aren't in the sum;
    // that works here because this run has none, as checked above. A shape that had them would
    // need them added.
    for (const auto& entry : json["mismatches"]["glue_facing_no_glue"].items())
        findings += entry.value().get<long long>();
    EXPECT_EQ(static_cast<long long>(Lines(dir / "e.txt").size()), findings);
    // Without this, an empty events file and counts of zero would agree and the comparison above
    // would prove nothing.
    EXPECT_GT(findings, 0);

    // One pixel a position, north up: the seed at (7, 7) is red, 2 from the left and 19 from
    // the top of the box (5, 5)-(26, 26); (8, 8) is empty, white as in the assembly window.
    const PngPicture picture = ReadPngFile(dir / "a.png");
    EXPECT_EQ(picture.width, 22);
    EXPECT_EQ(picture.height, 22);
    ASSERT_FALSE(picture.rgb.empty());
    EXPECT_EQ(picture.At(2, 19), "255,0,0");
    // Column 8 - 5 = 3 and row 26 - 8 = 18. Rows count down from the top of the box while y counts
    // up, so the row is max_y - y.
    EXPECT_EQ(picture.At(3, 18), "255,255,255");
}

TEST(SimulateCommand, TilesetFileAssemblesLikeTheShape) {
    // The golden tileset of the L in quadrant 1 with the seed file Vantrel writes, grown in a box
    // that holds stage 4 and nothing of stage 5, places the tiles the shape's stage 4 places.
    TempDir dir;
    {
        // This stream has a name and lives until the end of the block, and the block is there to
        // close it before the run below reads the file. Binary mode on the writing side keeps the
        // golden bytes from being translated.
        std::ofstream(dir / "l.tds", std::ios::binary)
            << ReadWholeFile(std::string(VANTREL_TEST_DATA) + "/golden/sierpinski_q1.tds");
        std::ofstream(dir / "l.tdp") << "SEED 7 7\n";
    }
    // The 19 is 26 - 7, the distance from the seed at (7, 7) to the top of the stage 4 box. If the
    // seed position or the stage changes, this number has to change with it.
    const CliRun fromFile = Simulate({dir / "l.tds", "--box", "19", "--positions", dir / "file.txt"});
    EXPECT_EQ(fromFile.status, 0) << fromFile.out;
    EXPECT_TRUE(Contains(fromFile.out, "with seed file " + dir / "l.tdp" + "\n"));
    const CliRun fromShape =
        Simulate({Example("sierpinski.pts"), "--stages", "4", "--positions", dir / "shape.txt"});
    EXPECT_EQ(fromShape.status, 0);
    // The whole text is compared, names included, so the golden tileset must agree with the
    // generated one in tile names as well as in positions.
    EXPECT_EQ(ReadWholeFile(dir / "file.txt"), ReadWholeFile(dir / "shape.txt"));
    // Guards the comparison above, which two empty files would also pass.
    EXPECT_EQ(Lines(dir / "file.txt").size(), 195u);
}

TEST(SimulateCommand, CounterTerminates) {
    TempDir dir;
    const std::string tds = WriteTilesetFiles(dir, "counter", CounterTiles(), "SEED 0 0\n");
    // No size limit is given, so the run has to end by itself. The result fills its box: x from -3
    // to 0 is 4 wide, y from 0 to 7 is 8 high, and 4 x 8 = 32 is the seed plus 31 attachments.
    const CliRun run = Simulate({tds});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(Contains(run.out, "Tiles placed: 32 (1 seed tile, 31 attachments)\n"));
    EXPECT_TRUE(Contains(run.out, "Growth: terminal\n"));
    EXPECT_TRUE(Contains(run.out, "Bounding box: (-3, 0) to (0, 7), 4 x 8\n"));
}

TEST(SimulateCommand, FindingsGiveExitStatusOne) {
    TempDir dir;
    struct Case {
        const char* name;
        Tileset tiles;
        std::vector<std::string> options;
        std::vector<std::string> lines;  // in the report
    };
    // The two cases reach status 1 by different findings. In the first, two tile types fit one
    // position at the same moment, which a single run sees as a competition. In the second no
    // competition is counted, yet local determinism fails and another order places a different
    // tile at (2, 1). Its last expected text stops before the number of the random order, so the
    // test doesn't depend on which order differed.
    const Case cases[] = {
        {"competition",
         CompetitionTiles(),
         {},
         {"Competitions: 1\n",
          "  competition at (1, 0): 2 tile types can attach; \"A1\" placed, \"A2\" could have been\n",
          "  local determinism at (1, 0): \"A2\" could bind there with 2 through the sides that are not outputs of "
          "\"A1\"\n"}},
        {"race",
         RaceTiles(),
         {"--compare-orders", "40"},
         {"Competitions: 0\n",
          "Local determinism: fails (0 tiles bound with more than the temperature, 1 positions",
          "\nunique assembly: no, order difference at (2, 1): the main run placed \"YA\", random order "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The files are named after the case, so cases sharing the directory don't overwrite one
        // another.
        std::vector<std::string> args = {WriteTilesetFiles(dir, c.name, c.tiles, "SEED 0 0\n")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliRun run = Simulate(args);
        EXPECT_EQ(run.status, 1);
        for (const std::string& line : c.lines)
            EXPECT_TRUE(Contains(run.out, line)) << line << "\n" << run.out;
    }
}

TEST(SimulateCommand, CompareOrdersFindsTheOtherWinnerOfACompetition) {
    // tests/fixtures/competition.tds: SEED's east glue fits A (which grows on to B) and AX. FIFO
    // places A; a random order that draws AX builds a different assembly.
    const CliRun run =
        Simulate({std::string(VANTREL_TEST_DATA) + "/fixtures/competition.tds", "--compare-orders", "10"});
    // Status 1 means the run worked and found something; errors in the input or the options give
    // 2, as the tests further down show.
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.out, "Competitions: 1\n")) << run.out;
    EXPECT_TRUE(Contains(run.out,
                         "Random orders compared: 10\n"
                         "unique assembly: no, order difference at (1, 0): the main run placed "
                         "\"A\", random order "))
        << run.out;
    // The number of the random order stands between this text and the one checked above, so the
    // sentence is matched in two pieces and the number is left open.
    EXPECT_TRUE(Contains(run.out, " placed \"AX\"\n")) << run.out;
}

TEST(SimulateCommand, StuckAtATauGlueIsListedFirstEverywhere) {
    // A turns a strength-2 glue north that no tile type carries, as when a tile type is missing;
    // it also shows a strength-1 glue east that nothing uses, an ordinary stuck site.
    TempDir dir;
    // The four glues are listed north, east, south, west. SEED's east "a" holds A's west "a" at
    // (1, 0); A then turns "c" toward (1, 1) and "b" toward (2, 0). Nothing carries a matching
    // glue, so growth ends there with two stuck positions of different kinds.
    const std::string tds = WriteTilesetFiles(
        dir, "missing", {MakeTile("SEED", {"", "a:2", "", ""}), MakeTile("A", {"c:2", "b:1", "", "a:2"})},
        "SEED 0 0\n");
    const CliRun run = Simulate({tds, "--json", dir / "r.json", "--events", dir / "e.txt"});
    EXPECT_EQ(run.status, 0) << run.out;  // no fractal check: the finding alone fails nothing
    const std::string finding =
        "stuck at (1, 1): a glue of strength 2 faces an empty position where no tile type can attach; "
        "\"A\" at (1, 0) turns \"c\" (2) toward it";
    EXPECT_TRUE(Contains(run.out,
                         "Growth: terminal\n"
                         "Stuck at a strength-2 glue (a glue of strength 2 faces an empty position "
                         "where no tile type can attach): 1; usually a tile type is missing or "
                         "mis-glued\nCompetitions: 0\n"))
        << run.out;
    EXPECT_TRUE(Contains(run.out,
                         "weaker than the temperature where no tile type can attach): 1 (strongest "
                         "glue 1: 1)\n"))
        << run.out;
    EXPECT_TRUE(Contains(run.out, "First findings:\n  " + finding + "\n")) << run.out;
    EXPECT_TRUE(Contains(ReadWholeFile(dir / "e.txt"), finding + "\n"));
    // ordered_json keeps the keys in the order of the file, which the begin().key() check below
    // relies on. Plain nlohmann::json sorts its keys, so begin() would give the alphabetically
    // first one and say nothing about what was written first.
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(ReadWholeFile(dir / "r.json"));
    EXPECT_EQ(json["stuck_at_tau_glue"], 1);
    // Two positions are stuck, but this total is 1: it counts (2, 0), which faces the weaker glue,
    // while (1, 1) is counted under stuck_at_tau_glue alone. Adding the two numbers therefore
    // counts no position twice.
    EXPECT_EQ(json["stuck_sites"]["total"], 1);
    EXPECT_EQ(json["problems"].begin().key(), "stuck_at_tau_glue");
    // Stops the test before element 0 is read from a list that might be empty.
    ASSERT_EQ(json["problems"]["stuck_at_tau_glue"].size(), 1u);
    EXPECT_EQ(json["problems"]["stuck_at_tau_glue"][0]["text"], finding);
    EXPECT_EQ(json["problems"]["stuck_at_tau_glue"][0]["y"], 1);
    // At temperature 3 the glue is weaker than the temperature, and the line says so.
    const CliRun hot = Simulate({tds, "--temperature", "3"});
    EXPECT_TRUE(Contains(hot.out,
                         "Stuck at a strength-3 glue (a glue of strength 3 faces an empty position "
                         "where no tile type can attach): 0\n"))
        << hot.out;
    // A decimal temperature is exact: at 2.5 too the glue of 2 is weaker, and the report and
    // its JSON give the temperature as it was written.
    const CliRun warm = Simulate({tds, "--temperature", "2.5", "--json", dir / "t25.json"});
    EXPECT_TRUE(Contains(warm.out, "Temperature: 2.5\n")) << warm.out;
    EXPECT_TRUE(Contains(warm.out, "Stuck at a strength-2.5 glue")) << warm.out;
    // 2.5 has an exact binary form, so comparing the parsed double for equality is sound. A value
    // such as 2.1 would depend on how both sides round.
    EXPECT_EQ(nlohmann::ordered_json::parse(ReadWholeFile(dir / "t25.json"))["temperature"], 2.5);
}

TEST(SimulateCommand, CoordinatesStayWithinTheLimit) {
    // A line growing east or west from its seed, one tile a position, without end.
    TempDir dir;
    // The seed file written here is empty because the cases below pass their own with --seed. T
    // carries "a" on both its east and west sides, so each T placed offers the next one a place.
    const std::string east = WriteTilesetFiles(
        dir, "east", {MakeTile("SEED", {"", "a:2", "", ""}), MakeTile("T", {"", "a:2", "", "a:2"})}, "");
    const std::string west = WriteTilesetFiles(
        dir, "west", {MakeTile("SEED", {"", "", "", "a:2"}), MakeTile("T", {"", "a:2", "", "a:2"})}, "");
    struct Case {
        const char* name;
        std::string tileset, seed;
        std::vector<std::string> options;
        int status;
        std::vector<std::string> lines;  // in the report or the error
    };
    // Begins with the closing bracket so that it can be joined to the coordinates of each case.
    // The limit, 10^18, is far inside the signed 64-bit range, which ends near 9.22 * 10^18; even
    // the distance between the two limits, 2 * 10^18, fits.
    const std::string beyond =
        ") lies beyond the coordinate limit: positions must lie within "
        "1000000000000000000 of 0 on each axis.\n";
    // The count is 1 because a line has a single growing end, so just one position past the limit
    // could still take a tile.
    const std::string cutOff =
        "Growth: cut off at the coordinate limit (1000000000000000000 from 0 on each axis, "
        "2^30 from the first seed tile), 1 attachable positions beyond it\n";
    // The first seed lies 7 below the largest signed 64-bit number, so 20 tiles would run past it;
    // such seeds are refused with status 2 before anything grows. The limit itself is allowed:
    // from 999999999999999995 to 1000000000000000000 there are 6 positions, so growth stops at 6
    // tiles, well short of the 20 permitted. Being cut off there still gives status 0. The last
    // case starts on the limit and keeps its seed.
    const Case cases[] = {
        {"near the top of the range",
         east,
         "9223372036854775800 9223372036854775800",
         {"--max-tiles", "20"},
         2,
         {"The seed tile at (9223372036854775800, 9223372036854775800" + beyond}},
        {"the same with a picture",
         east,
         "9223372036854775800 9223372036854775800",
         {"--max-tiles", "20", "--picture", dir / "top.png"},
         2,
         {"The seed tile at (9223372036854775800, 9223372036854775800" + beyond}},
        {"the lowest number",
         west,
         "-9223372036854775808 0",
         {"--max-tiles", "20"},
         2,
         {"The seed tile at (-9223372036854775808, 0" + beyond}},
        {"just beyond",
         east,
         "0 1000000000000000001",
         {},
         2,
         {"The seed tile at (0, 1000000000000000001" + beyond}},
        {"east to the limit",
         east,
         "999999999999999995 7",
         {"--max-tiles", "20", "--picture", dir / "east.png", "--positions", dir / "east.txt"},
         0,
         {"Tiles placed: 6 (1 seed tile, 5 attachments)\n",
          "Bounding box: (999999999999999995, 7) to (1000000000000000000, 7), 6 x 1\n", cutOff}},
        {"west to the limit",
         west,
         "-999999999999999995 -1000000000000000000",
         {"--max-tiles", "20", "--picture", dir / "west.png"},
         0,
         {"Tiles placed: 6 (1 seed tile, 5 attachments)\n",
          "Bounding box: (-1000000000000000000, -1000000000000000000) to (-999999999999999995, "
          "-1000000000000000000), 6 x 1\n",
          cutOff}},
        {"on the limit itself",
         east,
         "1000000000000000000 0",
         {"--picture", dir / "one.png"},
         0,
         {"Tiles placed: 1 (1 seed tile, 0 attachments)\n", cutOff}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same file is rewritten for each case; opening it truncates the old seed, and the end
        // of the statement closes it before the run.
        std::ofstream(dir / "start.tdp") << "SEED " << c.seed << "\n";
        std::vector<std::string> args = {c.tileset, "--seed", dir / "start.tdp"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliRun run = Simulate(args);
        EXPECT_EQ(run.status, c.status) << run.out << run.err;
        // The two streams are joined so that a case needn't say whether its text is in the report
        // or among the errors.
        for (const std::string& line : c.lines)
            EXPECT_TRUE(Contains(run.out + run.err, line)) << line << "\n" << run.out << run.err;
        // A box beginning at the lowest 64-bit number is what growth from the seed of "the lowest
        // number" would print, so its absence shows that the seed was refused.
        EXPECT_FALSE(Contains(run.out, "-9223372036854775808, 0) to")) << run.out;
    }
    // A refused seed must leave no picture behind, although the case asked for one; the two runs
    // that stopped at the limit must still write theirs.
    EXPECT_FALSE(Exists(dir / "top.png"));
    EXPECT_TRUE(Exists(dir / "east.png"));
    EXPECT_TRUE(Exists(dir / "west.png"));
    const std::vector<std::string> positions = Lines(dir / "east.txt");
    ASSERT_EQ(positions.size(), 6u);
    // The tiles share the row y = 7 and are listed by x, so the last line is the easternmost tile,
    // exactly on the limit.
    EXPECT_EQ(positions.back(), "1000000000000000000 7 T");
}

TEST(SimulateCommand, SeedFilesAreBoundedByTheTileLimit) {
    // Scattered seed tiles with no glue: a run of them places the seeds and nothing else.
    TempDir dir;
    std::ostringstream seeds;
    // Each seed has its own x, 1000 apart, so no two share a position or touch; y cycles through 0
    // to 3000 in steps of 500.
    for (int i = 0; i < 3000; ++i) seeds << "S " << 1000LL * i << " " << 500LL * (i % 7) << "\n";
    const std::string tds = WriteTilesetFiles(dir, "many", {MakeTile("S", {"", "", "", ""})}, seeds.str());
    struct Case {
        std::vector<std::string> options;
        int status;
        std::string line;
    };
    // The limit is inclusive: 3000 seeds fail at 2999 and pass at 3000. The kTAM case expects the
    // same message, so both models must apply the check, and the empty options show that the
    // default limit leaves room for 3000.
    const Case cases[] = {
        {{"--max-tiles", "10"},
         2,
         "The seed has 3000 tiles, more than the tile limit of 10 (the limit counts the "
         "seed tiles).\n"},
        {{"--max-tiles", "2999"}, 2, "The seed has 3000 tiles, more than the tile limit of 2999"},
        {{"--model", "ktam", "--gmc", "17", "--gse", "9", "--max-tiles", "10"},
         2,
         "The seed has 3000 tiles, more than the tile limit of 10 (the limit counts the "
         "seed tiles).\n"},
        {{"--max-tiles", "3000"}, 0, "Tiles placed: 3000 (3000 seed tiles, 0 attachments)\n"},
        {{}, 0, "Tiles placed: 3000 (3000 seed tiles, 0 attachments)\n"},
    };
    for (const Case& c : cases) {
        // back() is undefined on an empty vector, so the case without options needs a name of its
        // own.
        SCOPED_TRACE(c.options.empty() ? "default" : c.options.back());
        std::vector<std::string> args = {tds};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliRun run = Simulate(args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE(Contains(run.out + run.err, c.line)) << run.out << run.err;
    }
}

TEST(SimulateCommand, ErrorsAndTheirExitStatus) {
    TempDir dir;
    const std::string counter = WriteTilesetFiles(dir, "counter", CounterTiles(), "SEED 0 0\nNOSUCH 1 1\n");
    std::ofstream(dir / "flat.pts") << "(0,0) (1,0) (2,0) (0,1)";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out, err;  // the start of each
    };
    // No a.pts is created, so the cases that use it need the options to be checked before the
    // shape is read. Several values sit one past the end of a range: 2147483648 after 2147483647,
    // and 1001 after 1000. Status 2 covers bad options, unreadable input and unwritable output; a
    // shape that can be read but isn't a legal fractal gives 1.
    const Case cases[] = {
        {{}, 2, "", "vantrel-cli: missing shape or tileset file\n"},
        {{"a.pts", "--order", "lifo"},
         2,
         "",
         "vantrel-cli: invalid value 'lifo' for --order: expected fifo or random\n"},
        {{"a.pts", "--temperature", "0"}, 2, "", "vantrel-cli: invalid value '0' for --temperature"},
        {{"a.pts", "--temperature", "0.5"}, 2, "", "vantrel-cli: invalid value '0.5' for --temperature"},
        {{"a.pts", "--temperature", "1.0000001"},
         2,
         "",
         "vantrel-cli: invalid value '1.0000001' for --temperature"},
        {{"a.pts", "--max-tiles=-5"}, 2, "", "vantrel-cli: invalid value '-5' for --max-tiles"},
        // Numbers beyond what the option holds name its whole range.
        {{"a.pts", "--max-tiles", "18446744073709551615"},
         2,
         "",
         "vantrel-cli: invalid value '18446744073709551615' for --max-tiles: expected a number of tiles from 1 to "
         "9223372036854775807\n"},
        {{"a.pts", "--temperature", "2147483648"},
         2,
         "",
         "vantrel-cli: invalid value '2147483648' for --temperature: expected a temperature from 1 to "
         "2147483647\n"},
        {{"a.pts", "--compare-orders", "1001"},
         2,
         "",
         "vantrel-cli: invalid value '1001' for --compare-orders: expected a number of orders from 0 to 1000\n"},
        {{"a.pts", "--random-seed", "-1"}, 2, "", "vantrel-cli: invalid value '-1' for --random-seed"},
        {{"a.pts", "--picture"}, 2, "", "vantrel-cli: missing value for --picture\n"},
        {{"a.pts", "--frobnicate"}, 2, "", "vantrel-cli: unknown option '--frobnicate'\n"},
        {{"a.pts", "b.pts"}, 2, "", "vantrel-cli: unexpected argument 'b.pts'\n"},
        {{dir / "none.tds"}, 2, dir / "none.tds: ", ""},
        {{counter}, 2, dir / "counter.tdp:2: ", ""},
        {{counter, "--stages", "2"},
         2,
         "--stages and --quadrant apply to a shape file, or to a tileset checked against --shape.\n",
         ""},
        {{Example("carpet.pts"), "--seed", "x.tdp"}, 2, "--seed applies to a tileset file", ""},
        {{dir / "none.pts"}, 2, "Failed to read point set from input file '" + dir / "none.pts" + "'\n", ""},
        {{Example("carpet.pts"), "--stages", "60"}, 2, "Stage 60 is too large to grow", ""},
        {{dir / "flat.pts"}, 1, "Generating tileset...\n", "ERROR:  Illegal fractal definition"},
        {{Example("carpet.pts"), "--stages", "0"}, 2, "", "vantrel-cli: invalid value '0' for --stages"},
        {{Example("carpet.pts"), "--stages", "1", "--json", dir / "no/such/dir/r.json"},
         2,
         "Simulation of ",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "" : c.args.back());
        const CliRun run = Simulate(c.args);
        EXPECT_EQ(run.status, c.status);
        // Compares only as many characters as the case gives. An empty expectation matches any
        // output, so it doesn't show that the stream stayed silent.
        EXPECT_EQ(run.out.substr(0, c.out.size()), c.out) << run.out;
        EXPECT_EQ(run.err.substr(0, c.err.size()), c.err) << run.err;
    }
    // Run again because the table looks at the start of the output, and there the report comes
    // first. The message about the JSON file follows later, and the failed write turns an
    // otherwise finished run into status 2.
    const CliRun unwritable =
        Simulate({Example("carpet.pts"), "--stages", "1", "--json", dir / "no/such/dir/r.json"});
    EXPECT_TRUE(Contains(unwritable.out, "Cannot write JSON file '" + dir / "no/such/dir/r.json" + "'.\n"));
    // The same message must be in the report as well as on the error stream. The table can't show
    // that, since this output starts with "Generating tileset...".
    EXPECT_TRUE(Contains(Simulate({dir / "flat.pts"}).out, "ERROR:  Illegal fractal definition"));
}

TEST(SimulateCommand, PictureColoursAndAveraging) {
    // SEED at (0, 0) red, a blue tile east of it, an uncoloured one north of it, (1, 1) empty.
    TempDir dir;
    // SEED is given green on purpose, to show that the picture paints the seed red regardless. A's
    // north and B's east have no glue, which is what keeps (1, 1) empty.
    const Tileset tiles = {MakeTile("SEED", {"n:2", "e:2", "", ""}, "RGB(0,255,0)"),
                           MakeTile("A", {"", "", "", "e:2"}, "RGB(0,0,255)"),
                           MakeTile("B", {"", "", "n:2", ""})};
    const std::string tds = WriteTilesetFiles(dir, "small", tiles, "SEED 0 0\n");
    ASSERT_EQ(Simulate({tds, "--picture", dir / "full.png"}).status, 0);
    const PngPicture full = ReadPngFile(dir / "full.png");
    ASSERT_EQ(full.width, 2);
    ASSERT_EQ(full.height, 2);
    // The assembly window's colours: an uncoloured tile grey, an empty position white.
    EXPECT_EQ(full.At(0, 0), "160,160,160");  // B, north up
    EXPECT_EQ(full.At(1, 0), "255,255,255");
    EXPECT_EQ(full.At(0, 1), "255,0,0");  // the seed, whatever its colour
    EXPECT_EQ(full.At(1, 1), "0,0,255");
    // One pixel has to stand for the whole 2 x 2 box, so red, blue, grey and white positions fall
    // into the same block.
    const CliRun scaled = Simulate({tds, "--picture", dir / "one.png", "--picture-size", "1"});
    EXPECT_TRUE(Contains(scaled.out,
                         "The picture shows 2 x 2 positions in 1 x 1 pixels, 2 x 2 positions a pixel.\n"));
    const PngPicture one = ReadPngFile(dir / "one.png");
    ASSERT_EQ(one.width, 1);
    // As in the assembly window, the pixel that holds the seed is red at every scale (the
    // averages of the other blocks are the renderer's tests).
    EXPECT_EQ(one.At(0, 0), "255,0,0");
}

TEST(SimulateCommand, TileColours) {
    struct Case {
        const char* text;
        bool ok;
        std::vector<int> rgb;
    };
    // The accepted forms are RGB(r,g,b) in either case and with blanks, six hex digits after #,
    // and colour names. "#0a0B10" splits into 0a, 0B and 10, which are 10, 11 and 16. The refused
    // ones go wrong in one way each: a part above 255, too few parts, text after the bracket, five
    // digits, an unknown name.
    const Case cases[] = {
        {"RGB(127,0,0)", true, {127, 0, 0}}, {"rgb( 1, 2 ,3 )", true, {1, 2, 3}},
        {"#0a0B10", true, {10, 11, 16}},     {"Blue", true, {0, 0, 255}},
        {"RGB(256,0,0)", false, {}},         {"RGB(1,2)", false, {}},
        {"RGB(1,2,3)x", false, {}},          {"#12345", false, {}},
        {"chartreuse-ish", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Rgb rgb;
        EXPECT_EQ(ParseTileColor(c.text, rgb), c.ok);
        // The colour is compared only after a successful parse; what rgb holds after a failed one
        // is left open.
        if (c.ok) {
            EXPECT_EQ((std::vector<int>{rgb.r, rgb.g, rgb.b}), c.rgb);
        }
    }
}

TEST(SimulateCommand, PngWriterRefusesBadPicturesAndPaths) {
    TempDir dir;
    CollectingSink out;
    // A 2 x 2 picture needs 2 * 2 * 3 = 12 bytes, three a pixel, so 11 is one short. The next call
    // passes the right 3 bytes for one pixel, which leaves the missing directory as its reason to
    // fail.
    EXPECT_FALSE(WritePng(dir / "a.png", 2, 2, std::vector<uint8_t>(11), out));
    EXPECT_FALSE(WritePng(dir / "no/such/a.png", 1, 1, std::vector<uint8_t>(3), out));
    // Neither failure may leave a file behind, not even an empty or partial one.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>());
    // Both calls write to the same sink, so the text holds the two messages in call order. The
    // wrong size is explained, while the path that can't be written is just named.
    EXPECT_EQ(out.Text(), "Cannot write picture '" + dir / "a.png" +
                              "': the picture has no pixels or the wrong size.\n" + "Cannot write picture '" +
                              dir / "no/such/a.png" + "'.\n");
}
