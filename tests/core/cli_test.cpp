// vantrel-cli, run in-process through RunCommandLine.

#include <dirent.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CliRun.h"
#include "TestUtil.h"
#include "commands/ShapeInput.h"  // CompanionFileName
#include "commands/Version.h"

using namespace vantrel::commands;

namespace {

// A shape file with its companion output names, all removed at the end.
struct ShapeFile {
    // Members are initialised in declaration order, so pts must stay ahead of tds and tdp: its
    // path has to exist before the companion names are derived from it.
    TempFile pts;
    std::string tds, tdp;
    explicit ShapeFile(const std::string& text)
        : pts(text, ".pts"),
          tds(CompanionFileName(pts.Path(), "tds")),
          tdp(CompanionFileName(pts.Path(), "tdp")) {}
    // Both removals run whether or not the test wrote anything. For a name that was never created,
    // std::remove only returns an error, which is ignored, so validate-only and refused runs can
    // use this type too.
    ~ShapeFile() {
        std::remove(tds.c_str());
        std::remove(tdp.c_str());
    }
};

}  // namespace

// Mistakes in the arguments end with status 2, nothing on standard output, and the error followed
// by the usage text on standard error. The shape names are plain arguments here; no such files are
// set up, so the argument error has to come before any complaint about reading them.
TEST(CommandLine, UsageErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {{}, "vantrel-cli: missing command\n"},
        {{"frobnicate"}, "vantrel-cli: unknown command 'frobnicate'\n"},
        {{"--bogus"}, "vantrel-cli: unknown option '--bogus'\n"},
        {{"generate"}, "vantrel-cli: missing shape file\n"},
        {{"generate", "a.pts", "--quadrant"}, "vantrel-cli: missing value for --quadrant\n"},
        {{"generate", "a.pts", "--quadrant", "5"},
         "vantrel-cli: invalid quadrant '5': expected 1, 2, 3 or 4\n"},
        {{"generate", "a.pts", "--quadrant=0"}, "vantrel-cli: invalid quadrant '0': expected 1, 2, 3 or 4\n"},
        {{"generate", "a.pts", "--seed"}, "vantrel-cli: missing value for --seed\n"},
        {{"generate", "a.pts", "-x"}, "vantrel-cli: unknown option '-x'\n"},
        {{"generate", "a.pts", "b.pts"}, "vantrel-cli: unexpected argument 'b.pts'\n"},
        {{"validate", "a.pts", "--tileset", "x.tds"}, "vantrel-cli: unknown option '--tileset'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        CliRun run = RunCli(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // Takes the first line with its line end. Had the text no line end, find would give npos,
        // adding 1 would wrap to 0, and the empty string would fail the comparison.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), c.error);
        // The leading line end in the pattern means the usage text must start a line of its own
        // after the error.
        EXPECT_NE(run.err.find("\nUsage: vantrel-cli"), std::string::npos);
    }
}

TEST(CommandLine, HelpGoesToStandardOutput) {
    // Help is accepted alone and after a command, even with a shape file already named. The first
    // vector's type is spelled out because the element type of the braced list can't be deduced
    // from the inner braces alone. The 19 characters compared below are "Usage: vantrel-cli " with
    // its final blank.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"generate", "--help"}, {"validate", "x.pts", "--help"}}) {
        CliRun run = RunCli(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out.substr(0, 19), "Usage: vantrel-cli ");
        EXPECT_EQ(run.err, "");
    }
    EXPECT_NE(RunCli({"generate", "--help"}).out.find("--tileset FILE"), std::string::npos);
}

TEST(CommandLine, VersionFromTheBuild) {
    CliRun run = RunCli({"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, std::string("vantrel-cli ") + VANTREL_VERSION + "\n");
    EXPECT_EQ(run.err, "");
    // CMake's project version: three numbers, as the package and the About box show it.
    EXPECT_TRUE(std::regex_match(std::string(VANTREL_VERSION), std::regex("[0-9]+\\.[0-9]+\\.[0-9]+")))
        << VANTREL_VERSION;
    EXPECT_NE(RunCli({"--help"}).out.find("vantrel-cli --version"), std::string::npos);
}

TEST(CommandLine, UnreadableShapeFiles) {
    TempFile empty("no tuples here", ".pts");
    // The first tuple fills columns 1 to 5 and the blank is column 6, so the repeated one is
    // reported at column 7.
    TempFile duplicate("(1,2) (1,2)", ".pts");
    struct Case {
        std::string path;
        std::string out;
        std::string err;  // before the command line's own line
    };
    const Case cases[] = {
        {"/nonexistent-dir/shape.pts", "", ""},
        // What the reader skipped, and where, goes to both streams: the warning is the only clue.
        {empty.Path(), "Warning: skipped text at line 1, column 1: 'no tuples here'\n",
         "Warning: skipped text at line 1, column 1: 'no tuples here'\n"},
        // The reader's ERROR line and the line that says where are repeated where errors go.
        {duplicate.Path(),
         "\nERROR:  Duplicate point (1,2) specified.  Aborting.\n\nThe duplicate is the tuple at line 1, column 7.\n",
         "ERROR:  Duplicate point (1,2) specified.  Aborting.\nThe duplicate is the tuple at line 1, column 7.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Both commands must fail alike on unreadable input, with the same messages and status 2,
        // so each case runs twice.
        for (const char* command : {"generate", "validate"}) {
            CliRun run = RunCli({command, c.path});
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.out, c.out);
            EXPECT_EQ(run.err, c.err + "Failed to read point set from input file '" + c.path + "'\n");
        }
    }
}

// A shape read past skipped text works as before; the warning goes to standard error as well.
TEST(CommandLine, SkippedShapeTextIsAWarning) {
    // The three tuples form a legal shape by themselves, so skipping the words before them leaves
    // the status at 0. The quoted text ends at the colon, without the blank before the first
    // tuple.
    TempFile shape("L shape: (0,0) (1,0) (0,1)", ".pts");
    CliRun run = RunCli({"validate", shape.Path()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "Warning: skipped text at line 1, column 1: 'L shape:'\n");
    // rfind with position 0 can match only at the very start, so this is a prefix test: the
    // warning comes before all other output.
    EXPECT_EQ(run.out.rfind("Warning: skipped text at line 1, column 1: 'L shape:'\n", 0), 0u) << run.out;
}

TEST(CommandLine, GeneratesBesideTheShapeFile) {
    // The points are not in grid order in the file; the generator's preparation puts them in order.
    ShapeFile shape("(1,1) (0,1) (1,0) (0,0)");
    // With neither --tileset nor --seed given, both outputs must land on the companion names held
    // by shape.
    CliRun run = RunCli({"generate", shape.pts.Path()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const std::string head =
        "Generating tileset...\n4 points selected\nPoint (0, 0) used as origin\n"
        "PointSet: (0,0)(1,0)(0,1)(1,1)\n\n";
    EXPECT_EQ(run.out.substr(0, head.size()), head);
    EXPECT_TRUE(EndsWith(run.out,
                         "Tileset created with 496 tiletypes\n"
                         "Tileset successfully written to output file '" +
                             shape.tds +
                             "'\n"
                             "Seed successfully written to seed file '" +
                             shape.tdp +
                             "'\n"
                             "Tileset generation completed successfully.\n"));
    EXPECT_EQ(ReadWholeFile(shape.tdp), "SEED 7 7\n");
    // The 31 characters are two whole lines of 15 and 12 plus the first four of the third. They
    // show that the file starts with the tile of (1,1).
    EXPECT_EQ(ReadWholeFile(shape.tds).substr(0, 31), "TILENAME (1,1)\nLABEL (1,1)\nNORT");
}

TEST(CommandLine, ChoosesTheQuadrantFromThePoints) {
    // The Sierpinski L drawn in the third quadrant.
    ShapeFile shape("(0,0) (-1,0) (0,-1)");
    CliRun run = RunCli({"validate", shape.pts.Path()});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(EndsWith(run.out, "Tileset created with 333 tiletypes\n"));
    // validate reports the tile count but leaves no tileset file.
    EXPECT_FALSE(std::ifstream(shape.tds).good());

    // An explicit quadrant overrides the choice made from the points, so the same drawing is now
    // refused. That is status 1, for a shape that can't be used, and again no file appears.
    CliRun wrong = RunCli({"generate", shape.pts.Path(), "--quadrant", "1"});
    EXPECT_EQ(wrong.status, 1);
    EXPECT_TRUE(
        EndsWith(wrong.out, "All points must lie in the chosen quadrant.\n\nTileset generation failed\n"));
    EXPECT_FALSE(std::ifstream(shape.tds).good());
}

// Status 2 stands for an output that can't be written or isn't named, status 1 for a shape the
// generator refuses.
TEST(CommandLine, ExitStatusOfFailures) {
    ShapeFile square("(0,0) (1,0) (0,1) (1,1)");
    TempFile out("", ".tds");

    // The empty name is noticed before the shape is processed: no "PointSet:" line comes between
    // the point count and the error.
    CliRun noTileset = RunCli({"generate", square.pts.Path(), "--tileset", ""});
    EXPECT_EQ(noTileset.status, 2);
    EXPECT_EQ(noTileset.out,
              "Generating tileset...\n4 points selected\n"
              "An output file for the tileset must be specified.\nTileset generation failed\n");

    // A seed failure doesn't undo the tileset: the run goes on to its closing success line, and
    // only the status tells a script that something is missing.
    CliRun noSeed = RunCli(
        {"generate", square.pts.Path(), "--tileset=" + out.Path(), "--seed", "/nonexistent-dir/s.tdp"});
    EXPECT_EQ(noSeed.status, 2);
    EXPECT_TRUE(
        EndsWith(noSeed.out, "Seed file generation failed\nTileset generation completed successfully.\n"));
    // The temporary file was created empty, so any content must come from this run.
    EXPECT_GT(ReadWholeFile(out.Path()).size(), 0u);

    CliRun noFile = RunCli({"generate", square.pts.Path(), "--tileset", "/nonexistent-dir/t.tds"});
    EXPECT_EQ(noFile.status, 2);
    EXPECT_TRUE(EndsWith(
        noFile.out, "Failed to write tiletype definitions to output file.\nTileset generation failed\n"));

    ShapeFile noOrigin("(1,0) (0,1)");
    EXPECT_EQ(RunCli({"generate", noOrigin.pts.Path()}).status, 1);
    EXPECT_EQ(RunCli({"validate", noOrigin.pts.Path()}).status, 1);

    // A filled 26 x 26 square has 676 cells and needs more tile types than the limit of 1000000,
    // so it is refused before a file exists.
    std::string filled;
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 26; ++x) filled += "(" + std::to_string(x) + "," + std::to_string(y) + ") ";
    ShapeFile tooLarge(filled);
    CliRun overCap = RunCli({"generate", tooLarge.pts.Path()});
    EXPECT_EQ(overCap.status, 1);
    EXPECT_TRUE(EndsWith(overCap.out, "at most 1000000 can be generated.\n\nTileset generation failed\n"));
    EXPECT_FALSE(std::ifstream(tooLarge.tds).good());
}

TEST(CommandLine, LargeTilesetWarningGoesToStandardError) {
    std::string filled;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) filled += "(" + std::to_string(x) + "," + std::to_string(y) + ") ";
    ShapeFile shape(filled);
    CliRun run = RunCli({"validate", shape.pts.Path()});
    EXPECT_EQ(run.status, 0);
    // The count follows the last "with ", and the 5 skips that word and its blank. Searching from
    // the end keeps an earlier "with " in the messages from being taken instead.
    const std::string count = run.out.substr(run.out.rfind("with ") + 5);
    const std::string n = count.substr(0, count.find(' '));
    EXPECT_GT(std::stol(n), 7000);
    EXPECT_EQ(run.err,
              "Warning:  The tileset you have created consists of " + n +
                  " unique tiletypes.\nThat is a very large number and may be very difficult to load in "
                  "the simulator.\n");
    // Unlike the warning about skipped shape text, which goes to both streams, this one must stay
    // out of standard output.
    EXPECT_EQ(run.out.find("Warning"), std::string::npos);
}

TEST(CommandLine, EveryExampleIsALegalDefinition) {
    const std::string dir = std::string(VANTREL_TEST_DATA) + "/../examples";
    DIR* listing = opendir(dir.c_str());
    ASSERT_NE(listing, nullptr);
    int examples = 0;
    while (dirent* entry = readdir(listing)) {
        std::string name = entry->d_name;
        // The length test must come first: for a name shorter than four characters, such as "." or
        // "..", size() - 4 would wrap round and substr would throw.
        if (name.size() < 4 || name.substr(name.size() - 4) != ".pts") continue;
        SCOPED_TRACE(name);
        ++examples;
        CliRun run = RunCli({"validate", dir + "/" + name});
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_NE(run.out.find("Valid fractal definition.\n"), std::string::npos);
    }
    closedir(listing);
    // Without a minimum, an empty or wrong directory would pass, as the loop would check nothing.
    EXPECT_GE(examples, 4);
}
