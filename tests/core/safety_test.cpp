// The user's files are never lost: the shape is never an output, outputs are replaced only when
// complete, huge drawings are refused before they cost memory, input is bounded, an option is
// never taken as a file name. Each test here failed before the matching mend.

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CliRun.h"
#include "TestUtil.h"
#include "commands/GenerateCommand.h"
#include "commands/ShapeInput.h"
#include "editor/CanvasMath.h"
#include "model/PointSet.h"
#include "tiles/TilesetWriter.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::commands;
using namespace vantrel::editor;

namespace {

const char* const kSquare2 = "(0,0) (1,0) (0,1) (1,1) ";

// A filled side x side square as shape text.
std::string FilledSquare(int side) {
    std::string text;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) text += "(" + std::to_string(x) + "," + std::to_string(y) + ") ";
    return text;
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Runs the current directory in dir for the life of the object.
class InDirectory {
public:
    explicit InDirectory(const std::string& dir) : saved(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~InDirectory() { std::filesystem::current_path(saved); }

private:
    std::filesystem::path saved;
};

// Files of this process may grow to at most limit bytes while the object lives; a write beyond
// fails (EFBIG) instead of raising SIGXFSZ, as a full disk would fail it.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        savedHandler = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit lowered = saved;
        lowered.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, savedHandler);
    }

private:
    rlimit saved;
    sighandler_t savedHandler;
};

}  // namespace

// A shape named like its own companion, or an output option naming the shape (directly, through
// another spelling or a link), never destroys the shape: the run is refused first.
TEST(NeverLoseTheShape, DefaultCompanionsNeverNameTheShape) {
    EXPECT_EQ(CompanionFileName("dir/v.tds", "tds"), "dir/v.tds.tds");
    EXPECT_EQ(CompanionFileName("dir/v.tdp", "tdp"), "dir/v.tdp.tdp");
    EXPECT_EQ(CompanionFileName("dir/v.tds", "tdp"), "dir/v.tdp");

    TempDir dir;
    for (const char* name : {"v.tds", "v.tdp"}) {
        SCOPED_TRACE(name);
        const std::string shape = dir / name;
        WriteText(shape, kSquare2);
        CliRun run = RunCli({"generate", shape});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(ReadWholeFile(shape), kSquare2);
        EXPECT_EQ(ReadWholeFile(CompanionFileName(shape, "tdp")), "SEED 7 7\n");
        EXPECT_EQ(ReadWholeFile(CompanionFileName(shape, "tds")).substr(0, 9), "TILENAME ");
    }
}

TEST(NeverLoseTheShape, OutputsNamingTheShapeAreRefused) {
    TempDir dir;
    const std::string shape = dir / "v.pts";
    WriteText(shape, kSquare2);
    std::filesystem::create_symlink(shape, dir / "link.tds");
    struct Case {
        std::vector<std::string> options;
        const char* named;  // what the message says is the shape
    };
    const Case cases[] = {
        {{"--tileset", shape}, "tileset"},
        {{"--seed", shape}, "seed"},
        {{"--tileset", dir.Path() + "/./v.pts"}, "tileset"},
        {{"--tileset=" + dir / "link.tds"}, "tileset"},
        {{"--seed", dir / "link.tds"}, "seed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.back());
        std::vector<std::string> args = {"generate", shape};
        args.insert(args.end(), c.options.begin(), c.options.end());
        CliRun run = RunCli(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(std::string("vantrel-cli: The ") + c.named + " file '"), std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find("is the shape file"), std::string::npos) << run.err;
        EXPECT_EQ(ReadWholeFile(shape), kSquare2);
        EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.tds"));
        EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"link.tds", "v.pts"}));
    }
}

// The simulator's reports and pictures are outputs too: none is written over what the run reads
// or over another one.
TEST(NeverLoseTheShape, SimulateOutputsNeverNameItsInputs) {
    TempDir dir;
    const std::string shape = dir / "v.pts";
    WriteText(shape, kSquare2);
    WriteText(dir / "t.tds", "TILENAME SEED\nCREATE\n");
    WriteText(dir / "t.tdp", "SEED 0 0\n");
    struct Case {
        std::vector<std::string> args;
        const char* refusal;
    };
    const Case cases[] = {
        {{"simulate", shape, "--json", shape}, "The json file '"},
        {{"simulate", shape, "--picture=" + dir / "./v.pts"}, "The picture file '"},
        {{"simulate", dir / "t.tds", "--events", dir / "t.tdp"}, "is the seed file"},
        {{"simulate", shape, "--json", dir / "r", "--positions", dir / "r"}, "are the same file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        CliRun run = RunCli(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.refusal), std::string::npos) << run.err;
        EXPECT_EQ(ReadWholeFile(shape), kSquare2);
        EXPECT_EQ(ReadWholeFile(dir / "t.tdp"), "SEED 0 0\n");
        EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"t.tdp", "t.tds", "v.pts"}));
    }
}

// The same file for tileset and seed is refused, rather than leaving only the seed and reporting
// success.
TEST(NeverLoseTheShape, TilesetAndSeedMayNotShareAFile) {
    TempDir dir;
    const std::string shape = dir / "v.pts";
    WriteText(shape, kSquare2);
    WriteText(dir / "kept", "earlier\n");
    for (const std::string& out : {dir / "o", dir / "kept"}) {
        SCOPED_TRACE(out);
        // The seed path spells the same file another way.
        const std::string sameOut = dir.Path() + "/./" + std::filesystem::path(out).filename().string();
        CliRun run = RunCli({"generate", shape, "--tileset", out, "--seed", sameOut});
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("are the same file"), std::string::npos) << run.err;
        EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"kept", "v.pts"}));
        EXPECT_EQ(ReadWholeFile(dir / "kept"), "earlier\n");
    }
}

// A write that fails part way (a full disk, a killed run) leaves the previous good tileset in
// place, never a truncated one. Files here may grow to 4 KiB: the tileset of the 2 x 2
// square (about 60 KiB) fails part way, the seed file and a small shape file fit.
TEST(NeverLoseTheShape, AFailedWriteKeepsThePreviousFile) {
    TempDir dir;
    const std::string shape = dir / "v.pts";
    WriteText(shape, kSquare2);
    WriteText(dir / "v.tds", "the previous tileset\n");
    WriteText(dir / "big.pts", "the previous shape\n");
    PointSet many;
    for (int i = 0; i < 1000; ++i) many.Add(Point(i, i, -1));
    Tileset tiles(200, Tile("T"));
    {
        FileSizeLimit limit(4096);
        CliRun run = RunCli({"generate", shape});
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(EndsWith(run.out,
                             "Failed to write tiletype definitions to output file.\n"
                             "Tileset generation failed\n"));
        EXPECT_FALSE(many.WriteFile(dir / "big.pts"));
        EXPECT_FALSE(WriteTileset(tiles, dir / "v.tds"));
    }
    EXPECT_EQ(ReadWholeFile(dir / "v.tds"), "the previous tileset\n");
    EXPECT_EQ(ReadWholeFile(dir / "big.pts"), "the previous shape\n");
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"big.pts", "v.pts", "v.tds"}));
}

// In-process: every error line goes to standard error, also those the core writes among its
// messages; the messages on standard output stay as they were.
TEST(NeverLoseTheShape, ErrorLinesGoToStandardError) {
    TempDir dir;
    WriteText(dir / "far.pts", "(0,0) (99999999999,0)");
    WriteText(dir / "v.pts", kSquare2);
    WriteText(dir / "apart.pts", "(0,0) (1,0) (0,1) (1,1) (5,5)");
    struct Case {
        std::vector<std::string> args;
        std::string out;  // the end of standard output
        std::string err;
    };
    const Case cases[] = {
        {{"validate", dir / "far.pts"},
         "\nERROR:  Coordinate out of range in point 2.  Aborting.\n\nPoint 2 is the tuple at line 1, column 7.\n",
         "ERROR:  Coordinate out of range in point 2.  Aborting.\nPoint 2 is the tuple at line 1, column 7.\n"
         "Failed to read point set from input file '" +
             dir / "far.pts" + "'\n"},
        {{"generate", dir / "v.pts", "--tileset", dir / "no/such/dir.tds"},
         "Failed to write tiletype definitions to output file.\nTileset generation failed\n",
         "Failed to write tiletype definitions to output file.\n"},
        {{"generate", dir / "v.pts", "--seed", dir / "no/such/dir.tdp"},
         "Seed file generation failed\nTileset generation completed successfully.\n",
         "Failed to write seed definition file.\n"},
        {{"validate", dir / "apart.pts"},
         "The points aren't connected.  Aborting.\n\nTileset generation failed\n",
         "ERROR:  Illegal fractal definition:  The points aren't connected.  Aborting.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        CliRun run = RunCli(c.args);
        EXPECT_NE(run.status, 0);
        EXPECT_TRUE(EndsWith(run.out, c.out)) << run.out;
        EXPECT_EQ(run.err, c.err);
    }
}

// A filled 300 x 300 square is refused at its tile bound, before its growth tree is built and a
// listing of 90,000 points printed.
TEST(NeverLoseTheShape, HugeShapesAreRefusedBeforeTheGrowthTree) {
    TempDir dir;
    WriteText(dir / "sq300.pts", FilledSquare(300));
    CliRun run = RunCli({"generate", dir / "sq300.pts"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "Generating tileset...\n90000 points selected\nPoint (0, 0) used as origin\n"
              "\n\nERROR:  The tileset would have at least 2106157795 tile types; at most 1000000 can be "
              "generated.\n\nTileset generation failed\n");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"sq300.pts"});
}

// Shape files are bounded: /dev/zero is not read without end, nor a huge regular file read whole
// into memory.
TEST(NeverLoseTheShape, ShapeFilesAreBoundedAt256MiB) {
    TempDir dir;
    const std::string huge = dir / "huge.pts";
    WriteText(huge, kSquare2);
    std::filesystem::resize_file(huge, (256LL << 20) + 1);  // sparse: nothing is written
    const std::string message =
        "\nERROR:  The shape file is larger than 256 MiB, the most a shape file may "
        "hold.  Aborting.\n\n";
    for (const std::string& path : {huge, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        PointSet set;
        CollectingSink out;
        EXPECT_FALSE(set.ReadFile(path, out));
        EXPECT_EQ(out.Text(), message);
        EXPECT_EQ(set.Size(), 0u);
    }
}

// An option is never taken as a value: "--tileset --seed" does not write a file named "--seed".
TEST(NeverLoseTheShape, AnOptionIsNotTakenAsAValue) {
    TempDir dir;
    WriteText(dir / "v.pts", kSquare2);
    InDirectory inDir(dir.Path());
    CliRun run = RunCli({"generate", "v.pts", "--tileset", "--seed"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1),
              "vantrel-cli: missing value for --tileset (a value that starts with '--' is given as "
              "--tileset=VALUE)\n");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"v.pts"});

    CliRun exported = RunCli({"export", "v.pts", "--format", "xgrow", "-o", "--size"});
    EXPECT_EQ(exported.status, 2);
    EXPECT_EQ(exported.err.substr(0, exported.err.find('\n') + 1), "vantrel-cli: missing value for -o\n");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"v.pts"});

    CliRun inline_ = RunCli({"generate", "v.pts", "--tileset=--seed", "--seed", "-s"});
    EXPECT_EQ(inline_.status, 0) << inline_.err;
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"--seed", "-s", "v.pts"}));
}

// A band of width or height INT_MIN gives no cell outside the grid.
TEST(NeverLoseTheShape, BandCellsStayInTheGridForAnySize) {
    const CellGrid grid(-5, 5, -5, 5);
    const int sizes[] = {INT_MIN, INT_MIN + 1, -17, -16, -1, 0, 15, 16, 1000, INT_MAX};
    for (int cellSize : {1, 16}) {
        for (int width : sizes) {
            for (int height : sizes) {
                SCOPED_TRACE(std::to_string(cellSize) + " " + std::to_string(width) + " " +
                             std::to_string(height));
                const CellRange r =
                    BandCells(grid, cellSize, 0, 0, 3 * cellSize, 4 * cellSize, width, height);
                if (r.Empty()) continue;
                EXPECT_TRUE(grid.Contains(r.minX, r.minY));
                EXPECT_TRUE(grid.Contains(r.maxX, r.maxY));
                EXPECT_EQ(r.minX, -2);  // the corner cell stays the band's top-left cell
                EXPECT_EQ(r.maxY, 1);
            }
        }
    }
}
