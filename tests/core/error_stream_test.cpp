// Every command's error lines reach standard error, whatever the error: a file that cannot be
// read, an illegal drawing, an output that cannot be written, a request too large. Standard
// output keeps the messages as the editor's pane shows them; a script that reads only standard
// error still learns why a run failed, and the exit status says that it did.

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CliRun.h"
#include "TestUtil.h"

namespace {

// True when text holds line as a whole line.
bool HasLine(const std::string& text, const std::string& line) {
    // The added newline lets the first line match the same way as later ones, and it makes the
    // match start at a line's beginning: "b" is not found in "ab\n", because "\nab\n" does not
    // contain "\nb\n".
    const std::string whole = "\n" + text;
    // The closing newline is required too, so a message that is only the start of a longer line,
    // or a last line left unterminated, does not count.
    return whole.find("\n" + line + "\n") != std::string::npos;
}

}  // namespace

TEST(ErrorStream, EveryCommandWritesItsErrorLinesToStandardError) {
    TempDir dir;
    // A valid shape, so the rows that use it fail only for their output path or the size they ask
    // for.
    const std::string carpet = Example("carpet.pts");
    std::ofstream(dir / "flat.pts") << "(0,0) (2,0)";
    // The four corners of a 2 x 2 square with (0,0) given again, so the repeat is the only thing
    // wrong with it.
    std::ofstream(dir / "dup.pts") << "(0,0) (0,1) (1,0) (1,1) (0,0)";
    std::ofstream(dir / "no-origin.pts") << "(1,1) (2,1) (1,2)";
    std::ofstream(dir / "bad.tds") << "TILENAME A\nNORTHBIND x\nCREATE\n";
    std::ofstream(dir / "bad.tdp") << "A 0 0\n";
    std::ofstream(dir / "t.tds") << "TILENAME A\nNORTHBIND 2\nNORTHLABEL a\nCREATE\n";
    // Rows that pass t.tds without --seed expect the error to name this file, so the seed is found
    // by the tileset's base name. It must name a tile that t.tds does not define.
    std::ofstream(dir / "t.tdp") << "NOPE 1 1\n";
    // Tile A exists in t.tds, so this seed reads correctly and is refused only for holding two
    // tiles. It is passed by --seed, which takes the place of t.tdp.
    std::ofstream(dir / "two.tdp") << "A 1 1\nA 5 5\n";
    const std::string missing = dir / "missing.pts";
    // None of these directories is created, so opening an output below them fails. The trailing
    // slash lets the rows append a file name directly.
    const std::string noDir = dir / "no/such/dir/";
    const std::string unknownTile = dir / "t.tdp" + ":1: unknown tile 'NOPE': no tile type has this name";
    const std::string notANumber = dir / "bad.tds" + ":2: NORTHBIND: 'x' is not a whole number";
    const std::string unreadable = "Failed to read point set from input file '" + missing + "'";
    // Generate, validate and export give this line for flat.pts, which is three columns wide and
    // one row high; simulate reports its own line for the same file.
    const std::string notSquare =
        "ERROR:  Illegal fractal definition:  The input points do not form a square.";
    const std::string duplicate = "ERROR:  Duplicate point (0,0) specified.  Aborting.";

    // Status 1 marks input that was read but refused as a drawing or seed; status 2 covers
    // unreadable or malformed files, duplicate points, outputs that cannot be written and sizes
    // out of range. The two large renders reach different bounds: stage 9 needs 19733 columns,
    // over the grid's 10000, while stage 8 fits with 6561 and fails later, since 6561 x 100000
    // gives 656100000 pixels a side.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string line;  // the error line, as standard error must hold it
    } cases[] = {
        {{"generate", missing}, 2, unreadable},
        {{"generate", dir / "flat.pts"}, 1, notSquare},
        {{"generate", dir / "dup.pts"}, 2, duplicate},
        {{"generate", carpet, "--tileset", noDir + "t.tds", "--seed", dir / "s.tdp"},
         2,
         "Failed to write tiletype definitions to output file."},
        {{"generate", carpet, "--tileset", dir / "t2.tds", "--seed", noDir + "s.tdp"},
         2,
         "Failed to write seed definition file."},
        {{"validate", missing}, 2, unreadable},
        {{"validate", dir / "flat.pts"}, 1, notSquare},
        {{"export", missing, "--format", "xgrow"}, 2, unreadable},
        {{"export", dir / "flat.pts", "--format", "xgrow", "-o", dir / "x.tiles"}, 1, notSquare},
        {{"export", carpet, "--format", "xgrow", "-o", noDir + "x.tiles"},
         2,
         "Cannot create the export file '" + noDir + "x.tiles'"},
        {{"export", dir / "bad.tds", "--format", "xgrow", "-o", dir / "x.tiles"}, 2, notANumber},
        {{"export", dir / "t.tds", "--format", "stxg", "-o", dir / "x.yaml"}, 2, unknownTile},
        {{"export", dir / "t.tds", "--seed", dir / "two.tdp", "--format", "xgrow", "-o", dir / "x.tiles"},
         1,
         "The xgrow export takes a seed of one tile; this seed has 2"},
        {{"simulate", missing}, 2, unreadable},
        {{"simulate", dir / "dup.pts"}, 2, duplicate},
        {{"simulate", dir / "flat.pts"}, 1, "The shape's tileset could not be generated."},
        {{"simulate", dir / "bad.tds"}, 2, notANumber},
        {{"simulate", dir / "t.tds"}, 2, unknownTile},
        {{"simulate", dir / "bad.tds", "--seed", dir / "two.tdp", "--shape", missing}, 2, notANumber},
        {{"simulate", carpet, "--stages", "40"},
         2,
         "Stage 40 is too large to grow: its copies would be more than 268435456 positions wide."},
        {{"simulate", carpet, "--stages", "2", "--json", noDir + "r.json"},
         2,
         "Cannot write JSON file '" + noDir + "r.json'."},
        {{"simulate", carpet, "--stages", "2", "--events", noDir + "e.txt"},
         2,
         "Cannot write events file '" + noDir + "e.txt'."},
        {{"simulate", carpet, "--stages", "2", "--positions", noDir + "p.txt"},
         2,
         "Cannot write positions file '" + noDir + "p.txt'."},
        {{"simulate", carpet, "--stages", "2", "--picture", noDir + "p.png"},
         2,
         "Cannot write picture '" + noDir + "p.png'."},
        {{"render", missing, "--stage", "2", "-o", dir / "x.png"}, 2, unreadable},
        {{"render", dir / "dup.pts", "--stage", "2", "-o", dir / "x.png"}, 2, duplicate},
        {{"render", dir / "no-origin.pts", "--stage", "2", "-o", dir / "x.png"},
         1,
         "The origin point (0, 0) must be selected."},
        {{"render", carpet, "--stage", "2", "-o", noDir + "x.png"},
         2,
         "Cannot write picture '" + noDir + "x.png'."},
        {{"render", carpet, "--stage", "9", "-o", dir / "x.png"},
         2,
         "Stage 9 of this fractal is too large to render: it needs 19733 columns or rows, and the grid holds "
         "at most 10000."},
        {{"render", carpet, "--stage", "8", "--cell-size", "100000", "-o", dir / "big.png"},
         2,
         "Cannot write picture '" + dir / "big.png" +
             "': it would be 656100000 x 656100000 pixels, more than a picture may have (1000000 a side, "
             "268435456 in all); choose a smaller cell size."},
    };
    // The rows share one directory and run in order, so a file that one row writes is still there
    // for the rows after it.
    for (const auto& c : cases) {
        // The joined text only labels a failure; RunCli gets the separate arguments.
        std::string command;
        for (const std::string& arg : c.args) command += arg + " ";
        SCOPED_TRACE(command);
        const CliRun run = RunCli(c.args);
        // EXPECT rather than ASSERT, so a wrong status still lets the line be checked and the
        // remaining rows run.
        EXPECT_EQ(run.status, c.status) << run.out << run.err;
        EXPECT_TRUE(HasLine(run.err, c.line)) << "standard error:\n" << run.err;
    }
}
