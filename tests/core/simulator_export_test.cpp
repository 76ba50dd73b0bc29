// The exports for other simulators. Each export is read back by a reader of its own format (the
// YAML one through yaml-cpp) and compared tile for tile with the tileset file it came from; a
// small aTAM grower then checks on the export's own glue numbers that the seed is placed so
// that the assembly grows into the field (the readers and the grower: SimulatorExportReaders.h).

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CliRun.h"
#include "SimulatorExportReaders.h"
#include "TestUtil.h"
#include "assembly/Simulator.h"
#include "assembly/TileTypes.h"
#include "commands/ExportCommand.h"
#include "commands/GenerateCommand.h"
#include "tiles/SimulatorExport.h"
#include "tiles/TilesetReader.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::commands;
using vantrel::assembly::CompileTileTypes;
using vantrel::assembly::TileTypes;

namespace {

// Builds an export directly from its parts, without the command. The plan holds a pointer to
// tiles, which therefore has to outlive the write. A base of 0 stands for an unknown fractal: the
// seed is still placed, but no stage count results.
std::string ExportText(const Tileset& tiles, int seedType, int growth, int base, long long size,
                       SimulatorFormat format) {
    SimulatorExport plan;
    plan.tiles = &tiles;
    plan.glues = NumberGlues(tiles);
    plan.seedType = seedType;
    plan.field = PlaceSeed(size, growth, base);
    plan.source = "test";
    std::ostringstream out;
    WriteSimulatorExport(plan, format, out);
    return out.str();
}

// The size test has to come first: for a text of 3 characters and a tail of 5, the unsigned
// difference would wrap round and compare would throw. An empty tail matches any text.
bool EndsWithText(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

const std::string kGolden = std::string(VANTREL_TEST_DATA) + "/golden/";
const std::string kExamples = std::string(VANTREL_TEST_DATA) + "/../examples/";

}  // namespace

TEST(SimulatorExport, GoldenTilesetsReadBackEqualAndGrowIntoTheField) {
    struct Case {
        const char* name;
        int growth;                   // the quadrant of the golden file
        std::set<std::string> ahead;  // the edges of the field the assembly grows toward
    };
    // growth is the quadrant number in the file name less one: q3 gives 2, and that assembly grows
    // toward south and west.
    const Case cases[] = {
        {"square2_q1", 0, {"N", "E"}}, {"sierpinski_q1", 0, {"N", "E"}}, {"sierpinski_q2", 1, {"S", "E"}},
        {"lshape_q3", 2, {"S", "W"}},  {"backward_q4", 3, {"N", "W"}},
    };
    for (const Case& c : cases) {
        Tileset tiles;
        std::vector<SeedTile> seeds;
        ASSERT_TRUE(ReadTilesetFile(kGolden + c.name + ".tds", tiles, Quiet()));
        // The position 7 7 does not reach the export: only the seed's type is passed on, and
        // PlaceSeed works out the place in the field from size and quadrant.
        ASSERT_TRUE(ReadSeedText("SEED 7 7\n", "seed", tiles, seeds, Quiet()));
        // The quadrant passed to ExportText comes from the table, so this check ties it to what
        // the seed's own glued sides say.
        EXPECT_EQ(GrowthQuadrantOfSeed(tiles[seeds[0].type]), c.growth);
        for (SimulatorFormat format : {SimulatorFormat::Xgrow, SimulatorFormat::Stxg}) {
            SCOPED_TRACE(std::string(c.name) + " " + SimulatorFormatName(format));
            const ReadBack back =
                ReadExport(format, ExportText(tiles, seeds[0].type, c.growth, 0, 256, format));
            ExpectSameTiles(back, tiles, format);
            EXPECT_EQ(back.size, 256);
            if (format == SimulatorFormat::Stxg) continue;  // the same field as xgrow's, grown once
            long long placed = 0;
            // The fibres south and west of the seed (turned with the quadrant) stay inside the
            // field; the assembly is cut off only on the two sides it grows toward.
            EXPECT_EQ(GrowInField(back, placed), c.ahead);
            // An assembly could touch both edges with a few thin arms. The lower bound asks for
            // real growth in the field of 256 x 256 = 65536 positions.
            EXPECT_GT(placed, 2000);
        }
    }
}

TEST(SimulatorExport, ExamplesExportedFromTheirTilesetFilesReadBackEqual) {
    TempDir dir;
    const std::set<std::string> northEast = {"N", "E"}, southWest = {"S", "W"};
    for (const auto& [example, ahead] :
         std::vector<std::pair<const char*, std::set<std::string>>>{{"sierpinski", northEast},
                                                                    {"carpet", northEast},
                                                                    {"backward", northEast},
                                                                    {"lshape-q3", southWest}}) {
        // The tileset and seed file share a base name because the export below is run without
        // --seed and takes the companion file beside the tileset.
        const std::string tds = dir / (std::string(example) + ".tds");
        const std::string tdp = dir / (std::string(example) + ".tdp");
        CliRun run = RunCli({"generate", kExamples + example + ".pts", "--tileset", tds, "--seed", tdp});
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        Tileset tiles;
        ASSERT_TRUE(ReadTilesetFile(tds, tiles, Quiet()));
        for (SimulatorFormat format : {SimulatorFormat::Xgrow, SimulatorFormat::Stxg}) {
            SCOPED_TRACE(std::string(example) + " " + SimulatorFormatName(format));
            const std::string out = dir / (std::string("out.") + SimulatorFormatExtension(format));
            // The size is given because a tileset file otherwise gets a field of 2048 x 2048, as
            // CommandOutcomes shows; 256 keeps the growth below small.
            run =
                RunCli({"export", tds, "--format", SimulatorFormatName(format), "--size", "256", "-o", out});
            ASSERT_EQ(run.status, 0) << run.out << run.err;
            const ReadBack back = ReadExport(format, ReadWholeFile(out));
            ExpectSameTiles(back, tiles, format);
            if (format == SimulatorFormat::Stxg) continue;
            long long placed = 0;
            EXPECT_EQ(GrowInField(back, placed), ahead);
            EXPECT_GT(placed, 2000);
        }
    }
}

TEST(SimulatorExport, NumbersAGluePerLabelAndStrengthAsTheFileWritesThem) {
    // Tiles as the generator holds them: a prefix written in front of the prefixed sides.
    Tileset tiles(3);
    tiles[0].prefix = "{P}";
    tiles[0].sides[0] = {"a", 2, true};
    tiles[0].sides[1] = {"a", 2, false};
    tiles[0].sides[2] = {"b", 0, false};
    tiles[1].sides[0] = {"a", 1, false};
    tiles[1].sides[2] = {"a", 2, false};
    tiles[1].sides[3] = {"a", 3, false};
    tiles[2].prefix = "{P}";
    tiles[2].sides[1] = {"a", 1, true};
    const GlueTable table = NumberGlues(tiles);
    ASSERT_EQ(table.glues.size(), 6u);
    const std::vector<std::pair<std::string, int>> glues = {{"{P}a", 2}, {"a", 2}, {"b", 0},
                                                            {"a", 1},    {"a", 3}, {"{P}a", 1}};
    for (std::size_t n = 0; n < glues.size(); ++n) {
        EXPECT_EQ(table.glues[n].label, glues[n].first);
        EXPECT_EQ(table.glues[n].strength, Strength(glues[n].second));
    }
    EXPECT_EQ(table.edges[0], (std::array<int, 4>{1, 2, 3, 0}));
    EXPECT_EQ(table.edges[1], (std::array<int, 4>{4, 0, 2, 5}));
    EXPECT_EQ(table.edges[2], (std::array<int, 4>{0, 6, 0, 0}));
    EXPECT_EQ(table.labelsOfManyStrengths, (std::vector<std::string>{"{P}a", "a"}));
    std::vector<std::array<int, 3>> cross;
    for (const CrossBinding& c : table.crossBindings)
        cross.push_back({c.a, c.b, static_cast<int>(c.strength.WholeValue())});
    EXPECT_EQ(cross, (std::vector<std::array<int, 3>>{{1, 6, 1}, {2, 4, 1}, {2, 5, 2}, {4, 5, 1}}));

    SimulatorExport plan;
    plan.tiles = &tiles;
    plan.glues = table;
    tiles[1].color = TileColor::FromText("teal-ish");
    CollectingSink out;
    PrintExportWarnings(plan, out);
    EXPECT_EQ(
        out.Text(),
        "Warning: 2 glue labels are used with more than one strength (the first is '{P}a'); each strength "
        "has its own glue number, and the numbers of one label bind each other with the smaller strength\n"
        "Warning: 1 tiles have a TILECOLOR that is not understood (the first is 'teal-ish' of tile "
        "'a|-99|a|a'); they are exported without a colour\n");
}

TEST(SimulatorExport, ColoursAndSafeNames) {
    struct ColorCase {
        const char* tileColor;
        const char* color;
        bool understood;
    };
    // Components are decimal up to 255 and come out as two lower-case hex digits: 127 gives 7f and
    // 100 gives 64. Plain colour names pass through unchanged.
    const ColorCase colors[] = {
        {"RGB(127,0,0)", "#7f0000", true},
        {"RGB( 100 , 100,100 )", "#646464", true},
        {"rgb(255,255,255)", "#ffffff", true},
        {"#7F00aB", "#7f00ab", true},
        {"dark red", "dark red", true},
        {"", "", true},
        {"RGB(256,0,0)", "", false},
        {"RGB(1,2)", "", false},
        {"RGB(1,2,3,4)", "", false},
        {"#12345", "", false},
        {"red)", "", false},
        {"7up", "", false},
    };
    for (const ColorCase& c : colors) {
        SCOPED_TRACE(c.tileColor);
        bool understood;
        // An empty result alone is ambiguous: it stands both for a tile without a colour, which is
        // understood, and for text that could not be read. The flag tells the two apart.
        EXPECT_EQ(SimulatorColor(c.tileColor, understood), c.color);
        EXPECT_EQ(understood, c.understood);
    }
    // Runs of characters other than letters and digits become one underscore, and none is kept at
    // either end. A result that does not start with a letter gets a "t" in front, and the length
    // limit of 60 includes it: "t9" leaves room for 58 more characters.
    const std::pair<std::string, std::string> names[] = {
        {"SEED", "SEED"},
        {"{(0,0)V}M1L|-99|M0L|-99", "t0_0_V_M1L_99_M0L_99"},
        {"{(1,0)T}@>", "t1_0_T"},
        {"__a__b__", "a_b"},
        {"<>", "t"},
        {std::string(100, 'x'), std::string(60, 'x')},
        {"9" + std::string(100, 'x'), "t9" + std::string(58, 'x')},
    };
    for (const auto& c : names) EXPECT_EQ(SafeName(c.first), c.second) << c.first;
}

TEST(SimulatorExport, FieldHoldsStagesOfTheFractal) {
    // The stage sides measured on the Sierpinski L (base 2) and the carpet (base 3).
    EXPECT_EQ(FractalStageSide(2, 1), 4);
    EXPECT_EQ(FractalStageSide(2, 2), 9);
    EXPECT_EQ(FractalStageSide(2, 3), 20);
    EXPECT_EQ(FractalStageSide(2, 4), 43);
    EXPECT_EQ(FractalStageSide(3, 1), 9);
    EXPECT_EQ(FractalStageSide(3, 4), 279);
    // The side at least doubles with each stage, so stage 70 goes past what 64 bits can hold; -1
    // reports that instead of an overflowed number.
    EXPECT_EQ(FractalStageSide(2, 70), -1);
    EXPECT_EQ(FieldMargin(256), 10);
    // The size is chosen to hold stage 4 with its margins, from 256 up to at most 2048. For base 3
    // the side of 279 does not fit in 256, so the field doubles to 512.
    EXPECT_EQ(FieldSizeForBase(2), 256);   // stage 4: 43
    EXPECT_EQ(FieldSizeForBase(3), 512);   // 279
    EXPECT_EQ(FieldSizeForBase(4), 2048);  // 1105
    EXPECT_EQ(FieldSizeForBase(9), 2048);  // too large for any: 2048 with fewer stages

    struct Case {
        int growth;
        long long row, column;
    };
    // Rows count from 0 at the top. Growth toward north and east puts the seed at the bottom left:
    // row 255 - 10 = 245, column 10. With no known quadrant (-1) the seed goes to the middle.
    const Case cases[] = {{0, 245, 10}, {1, 10, 10}, {2, 10, 245}, {3, 245, 245}, {-1, 128, 128}};
    for (const Case& c : cases) {
        const SimulatorField field = PlaceSeed(256, c.growth, 2);
        EXPECT_EQ(field.seedRow, c.row) << c.growth;
        EXPECT_EQ(field.seedColumn, c.column) << c.growth;
        EXPECT_EQ(field.stages, 6);  // 185 + 20 <= 256 < 378 + 20
    }
    // The listed sides begin with stage 0. Stage 2 with 737 fits in 2048 and stage 3 with 6649
    // does not, so the answer is 2.
    EXPECT_EQ(PlaceSeed(2048, 0, 9).stages, 2);  // 9, 81, 737, 6649
    // Not even stage 0 fits, which gives -1. The next line gets the same answer for an unknown
    // base, so callers cannot tell the two apart.
    EXPECT_EQ(PlaceSeed(32, 0, 40).stages, -1);
    EXPECT_EQ(PlaceSeed(256, 0, 0).stages, -1);

    Tile seed("SEED");
    seed.sides[0] = {"n", 2, false};
    seed.sides[3] = {"w", 2, false};
    EXPECT_EQ(GrowthQuadrantOfSeed(seed), 3);
    // The label stays, but a side of strength 0 does not count as glued, which leaves only the
    // north side.
    seed.sides[3].strength = 0;
    EXPECT_EQ(GrowthQuadrantOfSeed(seed), -1);  // one glued side
    seed.sides[2] = {"s", 1, false};
    EXPECT_EQ(GrowthQuadrantOfSeed(seed), -1);  // two opposite sides
}

TEST(SimulatorExport, SierpinskiExportsMatchTheirGoldenFiles) {
    // The shape's export and the export of its tileset file agree in everything but the first
    // comment line (what they were made from) and the line on the stages (unknown for a file).
    TempDir dir;
    for (SimulatorFormat format : {SimulatorFormat::Xgrow, SimulatorFormat::Stxg}) {
        const std::string extension = SimulatorFormatExtension(format);
        SCOPED_TRACE(extension);
        const std::string fromShape = dir / ("s." + extension);
        CliRun run = RunCli({"export", kExamples + "sierpinski.pts", "--format", SimulatorFormatName(format),
                             "-o", fromShape});
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("Tileset created with 333 tiletypes\n"), std::string::npos);
        EXPECT_TRUE(
            EndsWithText(run.out, "Exported 333 tile types with 213 glue numbers to '" + fromShape +
                                      "' for " + SimulatorFormatName(format) +
                                      ": a 256 x 256 field, the seed tile 'SEED' at row 245, column 10; it "
                                      "holds stage 6 of the fractal\n"));
        const std::string actual = ReadWholeFile(fromShape);
        const std::string file = kGolden + "sierpinski_q1." + extension;
        // On a difference the new export is stored next to the golden file, so the two can be
        // compared. A later run that matches removes it again.
        const std::string fresh = kGolden + "sierpinski_q1.new." + extension;
        if (ReadWholeFile(file) == actual) {
            std::remove(fresh.c_str());
        } else {
            // Binary mode keeps line ends as they are, so the stored file is byte for byte what
            // was compared.
            std::ofstream(fresh, std::ios::binary) << actual;
            ADD_FAILURE() << "The export differs from " << file << "; it was written to " << fresh;
        }

        const std::string tileset = dir / "s.tds", seed = dir / "s.tdp";
        {
            std::ofstream(tileset, std::ios::binary) << ReadWholeFile(kGolden + "sierpinski_q1.tds");
            std::ofstream(seed) << "SEED 7 7\n";
        }
        const std::string fromFile = dir / ("f." + extension);
        // No --format is given, so the format follows from the extension of the output file. The
        // size must be named to match the shape's export, whose default for base 2 is 256.
        run = RunCli({"export", tileset, "--size", "256", "-o", fromFile});
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        // Drops the two lines that may differ and keeps the rest in order, so any other difference
        // between the exports still fails the comparison.
        auto body = [](const std::string& text) {
            std::string kept;
            std::istringstream in(text);
            for (std::string line; std::getline(in, line);)
                if (line.find("written by Vantrel from") == std::string::npos &&
                    line.find("The field holds stage") == std::string::npos)
                    kept += line + "\n";
            return kept;
        };
        // Comparing inside EXPECT_TRUE keeps a failure short; EXPECT_EQ would print both exports.
        EXPECT_TRUE(body(ReadWholeFile(fromFile)) == body(actual));
    }
}

// The editor's Cancel reaches the export through the generation's progress: while the tiles are
// built, and after them up to the moment the file would be put in place. Nothing is written.
TEST(SimulatorExport, ACancelledExportWritesNothing) {
    TempDir dir;
    // The axes of a 5 x 5 square and ten interior points: 7155 tile types, a large tileset
    // whose warning comes after the tiles are built.
    PointSet shape;
    // The axes give 9 points. The interior is numbered row by row, 4 to a row, and numbers 0 to 9
    // are kept: all of rows 1 and 2, then x = 1 and 2 of row 3. That makes 19 points.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            if (x == 0 || y == 0 || (y - 1) * 4 + (x - 1) < 10) shape.Add(Point(x, y, -1));
    ExportSettings settings;
    settings.format = SimulatorFormat::Stxg;
    // The output path already holds a file, so the test also shows that a cancelled export does
    // not replace or empty it.
    std::ofstream(dir / "kept.yaml") << "an earlier export\n";
    for (const bool whileBuilding : {true, false}) {
        SCOPED_TRACE(whileBuilding);
        GenerationProgress progress;
        // In the first round cancel is set before the work begins, so generation itself stops. In
        // the second it is set by the callback passed to ExportShape, which comes only after the
        // tiles are built.
        progress.cancel = whileBuilding;
        CollectingSink out;
        const CommandResult result = ExportShape(
            shape, 0, settings, dir / "kept.yaml", [&](long long) { progress.cancel = true; }, out,
            &progress);
        EXPECT_EQ(result.kind, CommandResult::Kind::Cancelled);
        // Cancelled after the tiles: their count, the export's warnings, then the export's line.
        EXPECT_TRUE(
            EndsWithText(out.Text(), whileBuilding ? "Tileset generation cancelled\n" : "Export cancelled\n"))
            << out.Text();
        EXPECT_EQ(out.Text().find("Tileset created with 7155 tiletypes\n") != std::string::npos,
                  !whileBuilding);
        EXPECT_EQ(ReadWholeFile(dir / "kept.yaml"), "an earlier export\n");
        // The directory listing would also reveal a temporary file left behind by the export.
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"kept.yaml"});
    }
}

TEST(SimulatorExport, CommandOutcomes) {
    TempDir dir;
    const std::string tds = dir / "t.tds", tdp = dir / "t.tdp";
    {
        std::ofstream(tds, std::ios::binary) << ReadWholeFile(kGolden + "square2_q1.tds");
        std::ofstream(tdp) << "SEED 7 7\n";
        std::ofstream(dir / "two.tdp") << "SEED 7 7\nSEED 0 0\n";
        std::ofstream(dir / "bad.tds") << "TILENAME a\nNORTHBIND x\nCREATE\n";
        std::ofstream(dir / "line.pts") << "(0,0) (1,0)";
        std::ofstream(dir / "l.pts") << "(0,0) (1,0) (0,1)";
    }
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;      // the end of what goes to standard output
        std::string err;      // the start of what goes to standard error
        std::string written;  // the file the export should be in, "" for none
    };
    const Case cases[] = {
        {{tds, "--format", "xgrow"}, 0, "; it holds stage", "", ""},  // replaced below: no stage line
        {{tds, "--seed", dir / "two.tdp", "--format", "xgrow", "-o", dir / "x.tiles"},
         1,
         "The xgrow export takes a seed of one tile; this seed has 2\n",
         "",
         ""},
        {{tds, "--seed", dir / "none.tdp", "--format", "stxg", "-o", dir / "x.yaml"},
         2,
         dir / "none.tdp: cannot open the file\n",
         "",
         ""},
        {{dir / "bad.tds", "--seed", tdp, "--format", "xgrow", "-o", dir / "x.tiles"},
         2,
         dir / "bad.tds:2: NORTHBIND: 'x' is not a whole number\n",
         "",
         ""},
        {{tds, "--format", "xgrow", "-o", tds},
         2,
         "is the input file '" + tds + "'; choose another output file\n",
         "",
         ""},
        {{dir / "l.pts", "--format", "xgrow", "-o", dir / "l.pts"},
         2,
         "choose another output file\n",
         "",
         ""},
        {{dir / "line.pts", "--format", "xgrow", "-o", dir / "x.tiles"},
         1,
         "The input points do not form a square.\n\nTileset generation failed\n",
         "",
         ""},
        {{dir / "l.pts", "-o", dir / "l.yml"}, 0, "; it holds stage 6 of the fractal\n", "", dir / "l.yml"},
        // The format from the output's extension in any case, and stxg as JSON.
        {{dir / "l.pts", "-o", dir / "x.YAML"},
         0,
         "for stxg: a 256 x 256 field, the seed tile 'SEED' at row 245, column 10; it holds stage 6 of the fractal\n",
         "",
         dir / "x.YAML"},
        {{dir / "l.pts", "-o", dir / "X.TILES"},
         0,
         "for xgrow: a 256 x 256 field, the seed tile 'SEED' at row 245, column 10; it holds stage 6 of the fractal\n",
         "",
         dir / "X.TILES"},
        {{dir / "l.pts", "-o", dir / "l.json"},
         0,
         "for json: a 256 x 256 field, the seed tile 'SEED' at row 245, column 10; it holds stage 6 of the fractal\n",
         "",
         dir / "l.json"},
        {{dir / "l.pts", "--quadrant=1", "--format=stxg", "--size=1024"},
         0,
         ": a 1024 x 1024 field, the seed tile 'SEED' at row 1011, column 12; it holds stage 8 of the fractal\n",
         "",
         dir / "l.yaml"},
        {{tds, "--format", "xml", "-o", dir / "x"}, 2, "", "vantrel-cli: unknown format 'xml'", ""},
        {{tds, "-o", dir / "x.txt"}, 2, "", "vantrel-cli: missing --format (xgrow, stxg, json or tds)", ""},
        {{tds, "--format", "xgrow", "--size", "100"}, 2, "", "vantrel-cli: invalid field size '100'", ""},
        {{tds, "--format", "xgrow", "--quadrant", "2"}, 2, "", "vantrel-cli: --quadrant is for a shape", ""},
        {{dir / "l.pts", "--seed", tdp, "--format", "xgrow"},
         2,
         "",
         "vantrel-cli: --seed is for a tileset",
         ""},
        {{tds, "--format", "xgrow", "-o", dir / "no/x.tiles"},
         2,
         "Cannot create the export file '" + dir / "no/x.tiles'\n",
         "",
         ""},
        {{"--help"},
         0,
         "definition or the seed has more than one tile; 2 for a usage error or a file that could not\nbe read or written.\n",
         "",
         ""},
    };
    for (Case c : cases) {
        if (c.args[0] == tds && c.status == 0) {
            // A tileset file with its companion seed file, written beside it: the field of a
            // tileset file, and no line on the stages.
            c.out = "for xgrow: a 2048 x 2048 field, the seed tile 'SEED' at row 2034, column 13\n";
            c.written = dir / "t.tiles";
        }
        std::vector<std::string> args = {"export"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(args[1] + " " + (args.size() > 2 ? args[2] : ""));
        std::vector<std::string> before = dir.Entries();
        const CliRun run = RunCli(args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE(EndsWithText(run.out, c.out)) << run.out;
        EXPECT_EQ(run.err.compare(0, c.err.size(), c.err), 0) << run.err;
        // A failed export leaves no file behind, not even a temporary one.
        if (!c.written.empty()) {
            EXPECT_NE(ReadWholeFile(c.written).find("T"), std::string::npos);
            before.push_back(c.written.substr(dir.Path().size() + 1));
            std::sort(before.begin(), before.end());
        }
        EXPECT_EQ(dir.Entries(), before);
    }
    EXPECT_EQ(ReadWholeFile(tds), ReadWholeFile(kGolden + "square2_q1.tds"));
    EXPECT_EQ(ReadWholeFile(dir / "l.pts"), "(0,0) (1,0) (0,1)");
}

namespace {

// A double tile (T over B, their inner glues j and k), a glue interaction (b with c, 1),
// fractional strengths and a temperature of 2.5. From SEED at (0, 0): C above it, the unit at
// (1, 1) and (1, 0) bound with exactly 2.5 (c to b through the interaction, 1, and a, 1.5), X
// east of B.
Tileset RulesTiles() {
    auto tile = [](const std::string& name, std::array<std::pair<std::string, std::string>, 4> glues) {
        Tile made(name);
        for (int s = 0; s < 4; ++s) {
            if (glues[s].first.empty()) continue;
            made.sides[s].label = glues[s].first;
            made.sides[s].prefixed = false;
            EXPECT_EQ(ParseStrength(glues[s].second, 0, 10, made.sides[s].strength), "");
        }
        return made;
    };
    return {
        tile("SEED", {{{"n", "2.5"}, {"a", "1.5"}, {}, {}}}),
        tile("C", {{{}, {"b", "1"}, {"n", "2.5"}, {}}}),
        tile("T", {{{}, {}, {"j", "1"}, {"c", "0.75"}}}),
        tile("B", {{{"k", "1"}, {"y", "2.5"}, {}, {"a", "1.5"}}}),
        tile("X", {{{}, {}, {}, {"y", "2.5"}}}),
    };
}

const TilesetRules kRules = {{{"b", "c", 1}}, {{2, 3, DoubleShape::NorthSouth}}};

std::string RulesExport(SimulatorFormat format, int seedType = 0) {
    const Tileset tiles = RulesTiles();
    SimulatorExport plan;
    plan.tiles = &tiles;
    plan.rules = &kRules;
    plan.temperature = Strength::FromUnits(2500000);
    plan.glues = NumberGlues(tiles, kRules);
    plan.seedType = seedType;
    plan.field = PlaceSeed(64, 0, 0);
    plan.source = "test";
    std::ostringstream out;
    WriteSimulatorExport(plan, format, out);
    return out.str();
}

}  // namespace

TEST(SimulatorExport, InteractionsDoubleTilesAndFractionalStrengthsAreWrittenOut) {
    // B's inner side shows T's number 4 (j), not its own k; the interaction is a g line.
    EXPECT_EQ(RulesExport(SimulatorFormat::Xgrow),
              "% xgrow tileset written by Vantrel from test\n"
              "% Irreversible aTAM at temperature 2.5: threshold mode with T=2.5, Gse=8 and Gmc=17.\n"
              "% Glue numbers: each is one label of the tileset file with one strength.\n"
              "%   1 = n (strength 2.5)\n%   2 = a (strength 1.5)\n%   3 = b (strength 1)\n"
              "%   4 = j (strength 1)\n%   5 = c (strength 0.75)\n%   6 = k (strength 1)\n"
              "%   7 = y (strength 2.5)\n"
              "tile edges matches {{N E S W}*}\nnum tile types=5\nnum binding types=7\ntile edges={\n"
              "{1 2 0 0} % SEED\n{0 3 1 0} % C\n{0 0 4 5} % T\n{4 7 0 2} % B\n{0 0 0 7} % X\n}\n"
              "binding strengths={2.5 1.5 1 1 0.75 1 2.5}\ng(3,5)=1\nvdoubletile=3,4\n"
              "size=64\nseed=55,8,1\nT=2.5\nGse=8\nGmc=17\n");
    // The double tile is one entry of six edges clockwise from the north.
    EXPECT_EQ(RulesExport(SimulatorFormat::Stxg),
              "# stxg tileset written by Vantrel from test\n"
              "# Irreversible aTAM at temperature 2.5: threshold mode with T=2.5, Gse=8 and Gmc=17.\n"
              "# Bond gN is glue number N; its label in the tileset file follows its strength.\n"
              "# Each tile's name in the tileset file follows its safe name.\n"
              "bonds:\n  - name: g1\n    strength: 2.5  # n\n  - name: g2\n    strength: 1.5  # a\n"
              "  - name: g3\n    strength: 1  # b\n  - name: g4\n    strength: 1  # j\n"
              "  - name: g5\n    strength: 0.75  # c\n  - name: g6\n    strength: 1  # k\n"
              "  - name: g7\n    strength: 2.5  # y\n"
              "tiles:\n  - name: SEED  # SEED\n    edges: [g1, g2, 0, 0]\n  - name: C  # C\n"
              "    edges: [0, g3, g1, 0]\n  - name: T  # T + B\n    shape: V\n"
              "    edges: [0, 0, g7, 0, g2, g5]\n  - name: X  # X\n    edges: [0, 0, 0, g7]\n"
              "glues:\n  - [g3, g5, 1]\n"
              "xgrowargs:\n  size: 64\n  seed: \"55,8,1\"\n  T: 2.5\n  Gse: 8\n  Gmc: 17\n");
    // A seed after the double tile: its fifth tile is the fourth entry of the stxg list, and a
    // seed that is a half is its unit's entry.
    EXPECT_NE(RulesExport(SimulatorFormat::Xgrow, 4).find("\nseed=55,8,5\n"), std::string::npos);
    EXPECT_NE(RulesExport(SimulatorFormat::Stxg, 4).find("seed: \"55,8,4\""), std::string::npos);
    EXPECT_NE(RulesExport(SimulatorFormat::Stxg, 3).find("seed: \"55,8,3\""), std::string::npos);
}

namespace {

// A tileset as the export's own reader takes it back: glues by their numbers or bond names,
// with their strengths, the interactions of the g lines (stxg: glues), the double tiles
// (xgrow: doubletile= lines; stxg: an entry of shape H or V split into its two halves, the
// second named after the first with "'"), the seed tile and the temperature. Read here, apart
// from the readers, so that the exports are checked against what the formats say.
struct ReadBackRules {
    Tileset tiles;
    TilesetRules rules;
    int seedType = -1;
    long long seedX = 0, seedY = 0;
    Strength temperature;
};

Strength StrengthOf(const std::string& text) {
    Strength s;
    EXPECT_EQ(ParseStrength(text, 0, 100, s), "") << text;
    return s;
}

Tile TileOfGlues(const std::string& name, const std::array<std::string, 4>& glues,
                 const std::map<std::string, Strength>& strengths) {
    Tile tile(name);
    for (int s = 0; s < 4; ++s) {
        if (glues[s] == "0") continue;
        tile.sides[s].label = glues[s];
        tile.sides[s].prefixed = false;
        EXPECT_EQ(strengths.count(glues[s]), 1u) << glues[s];
        if (strengths.count(glues[s])) tile.sides[s].strength = strengths.at(glues[s]);
    }
    return tile;
}

ReadBackRules ReadXgrowRules(const std::string& text) {
    ReadBackRules back;
    std::istringstream in(text);
    std::vector<std::pair<std::array<std::string, 4>, std::string>> edges;
    std::map<std::string, Strength> strengths;
    long long size = 0, row = 0, column = 0;
    std::smatch m;
    for (std::string line; std::getline(in, line);) {
        if (std::regex_match(line, m, std::regex("\\{(\\d+) (\\d+) (\\d+) (\\d+)\\} % (.*)"))) {
            edges.push_back({{m[1], m[2], m[3], m[4]}, m[5]});
        } else if (std::regex_match(line, m, std::regex("binding strengths=\\{(.*)\\}"))) {
            std::istringstream list(m[1].str());
            int n = 1;
            for (std::string s; list >> s; ++n) strengths[std::to_string(n)] = StrengthOf(s);
        } else if (std::regex_match(line, m, std::regex("g\\((\\d+),(\\d+)\\)=(.*)"))) {
            back.rules.interactions.push_back({m[1], m[2], StrengthOf(m[3])});
        } else if (std::regex_match(line, m, std::regex("(v?)doubletile=(\\d+),(\\d+)"))) {
            back.rules.doubles.push_back({std::stoi(m[2]) - 1, std::stoi(m[3]) - 1,
                                          m[1].length() ? DoubleShape::NorthSouth : DoubleShape::EastWest});
        } else if (std::regex_match(line, m, std::regex("size=(\\d+)"))) {
            size = std::stoll(m[1]);
        } else if (std::regex_match(line, m, std::regex("seed=(\\d+),(\\d+),(\\d+)"))) {
            row = std::stoll(m[1]);
            column = std::stoll(m[2]);
            back.seedType = std::stoi(m[3]) - 1;
        } else if (std::regex_match(line, m, std::regex("T=(.*)"))) {
            back.temperature = StrengthOf(m[1]);
        }
    }
    for (const auto& tile : edges) back.tiles.push_back(TileOfGlues(tile.second, tile.first, strengths));
    back.seedX = column;
    back.seedY = size - 1 - row;
    return back;
}

ReadBackRules ReadStxgRules(const std::string& text) {
    ReadBackRules back;
    const YAML::Node root = YAML::Load(text);
    std::map<std::string, Strength> strengths;
    for (const YAML::Node& bond : root["bonds"])
        strengths[bond["name"].as<std::string>()] = StrengthOf(bond["strength"].as<std::string>());
    std::vector<int> firstOfEntry;
    for (const YAML::Node& entry : root["tiles"]) {
        std::vector<std::string> e;
        for (const YAML::Node& edge : entry["edges"]) e.push_back(edge.as<std::string>());
        const std::string name = entry["name"].as<std::string>();
        const std::string shape = entry["shape"] ? entry["shape"].as<std::string>() : "";
        firstOfEntry.push_back(static_cast<int>(back.tiles.size()));
        if (shape.empty()) {
            EXPECT_EQ(e.size(), 4u);
            back.tiles.push_back(TileOfGlues(name, {e[0], e[1], e[2], e[3]}, strengths));
            continue;
        }
        EXPECT_EQ(e.size(), 6u);
        const int first = static_cast<int>(back.tiles.size());
        if (shape == "V") {  // N, E of north, E of south, S, W of south, W of north
            back.tiles.push_back(TileOfGlues(name, {e[0], e[1], "0", e[5]}, strengths));
            back.tiles.push_back(TileOfGlues(name + "'", {"0", e[2], e[3], e[4]}, strengths));
            back.rules.doubles.push_back({first, first + 1, DoubleShape::NorthSouth});
        } else {  // N of west, N of east, E, S of east, S of west, W
            back.tiles.push_back(TileOfGlues(name, {e[0], "0", e[4], e[5]}, strengths));
            back.tiles.push_back(TileOfGlues(name + "'", {e[1], e[2], e[3], "0"}, strengths));
            back.rules.doubles.push_back({first, first + 1, DoubleShape::EastWest});
        }
    }
    for (const YAML::Node& glue : root["glues"])
        back.rules.interactions.push_back(
            {glue[0].as<std::string>(), glue[1].as<std::string>(), StrengthOf(glue[2].as<std::string>())});
    const YAML::Node args = root["xgrowargs"];
    std::smatch m;
    const std::string seed = args["seed"].as<std::string>();
    EXPECT_TRUE(std::regex_match(seed, m, std::regex("(\\d+),(\\d+),(\\d+)")));
    back.seedType = firstOfEntry.at(std::stoul(m[3]) - 1);
    back.seedX = std::stoll(m[2]);
    back.seedY = args["size"].as<long long>() - 1 - std::stoll(m[1]);
    back.temperature = StrengthOf(args["T"].as<std::string>());
    return back;
}

// The positions of the assembly of tiles with rules from seed at (x, y), relative to the seed,
// each with its tile type's index.
std::map<std::pair<long long, long long>, int> GrownFrom(const Tileset& tiles, const TilesetRules& rules,
                                                         int seed, long long x, long long y,
                                                         Strength temperature) {
    TileTypes types;
    EXPECT_TRUE(CompileTileTypes(tiles, rules, types, Quiet()));
    vantrel::assembly::Simulator sim;
    vantrel::assembly::SimulationOptions options;
    options.temperature = temperature;
    EXPECT_TRUE(sim.Start(types, {{seed, x, y}}, options, Quiet()));
    sim.Run(1000);
    std::map<std::pair<long long, long long>, int> grown;
    sim.ForEachTile([&](long long px, long long py, int type) { grown[{px - x, py - y}] = type; });
    return grown;
}

}  // namespace

TEST(SimulatorExport, InteractionsDoubleTilesAndFractionalStrengthsRoundTrip) {
    const Tileset tiles = RulesTiles();
    const auto expected = GrownFrom(tiles, kRules, 0, 0, 0, Strength::FromUnits(2500000));
    // SEED, C above it, the unit T over B bound with exactly 2.5, X east of B.
    ASSERT_EQ(expected, (std::map<std::pair<long long, long long>, int>{
                            {{0, 0}, 0}, {{0, 1}, 1}, {{1, 1}, 2}, {{1, 0}, 3}, {{2, 0}, 4}}));
    for (SimulatorFormat format : {SimulatorFormat::Xgrow, SimulatorFormat::Stxg}) {
        SCOPED_TRACE(SimulatorFormatName(format));
        const std::string text = RulesExport(format);
        const ReadBackRules back =
            format == SimulatorFormat::Xgrow ? ReadXgrowRules(text) : ReadStxgRules(text);
        ASSERT_EQ(back.tiles.size(), tiles.size());
        EXPECT_EQ(back.temperature, Strength::FromUnits(2500000));
        ASSERT_EQ(back.rules.doubles.size(), 1u);
        EXPECT_EQ(back.rules.doubles[0].first, 2);
        EXPECT_EQ(back.rules.doubles[0].second, 3);
        EXPECT_EQ(back.rules.doubles[0].shape, DoubleShape::NorthSouth);
        // Every outer side keeps its strength; the names of the single tiles come back.
        for (std::size_t t = 0; t < tiles.size(); ++t)
            for (int s = 0; s < 4; ++s) {
                if ((t == 2 && s == kSouth) || (t == 3 && s == kNorth)) continue;  // the inner sides
                EXPECT_EQ(back.tiles[t].sides[s].HasGlue(), tiles[t].sides[s].HasGlue()) << t << " " << s;
                EXPECT_EQ(back.tiles[t].sides[s].strength, tiles[t].sides[s].strength) << t << " " << s;
            }
        EXPECT_EQ(back.tiles[4].name, "X");
        EXPECT_EQ(GrownFrom(back.tiles, back.rules, back.seedType, back.seedX, back.seedY, back.temperature),
                  expected);
        // Without the interaction the unit cannot attach: the exports' g line or glues entry is
        // what grows it.
        TilesetRules withoutInteraction = back.rules;
        withoutInteraction.interactions.clear();
        EXPECT_EQ(
            GrownFrom(back.tiles, withoutInteraction, back.seedType, back.seedX, back.seedY, back.temperature)
                .size(),
            2u);
    }
}

// The same tileset through the command line and the tileset readers: simulate grows the xgrow
// export where the tileset grows, export turns it into stxg that grows the same, and export to
// .tds refuses it (the format holds neither interactions nor double tiles) and writes nothing.
TEST(SimulatorExport, RulesTravelThroughTheReadersAndTdsRefusesThem) {
    TempDir dir;
    const std::string tiles = dir / "rules.tiles", yaml = dir / "rules.yaml";
    std::ofstream(tiles, std::ios::binary) << RulesExport(SimulatorFormat::Xgrow);
    const CliRun grown = RunCli({"simulate", tiles, "--positions", dir / "a.txt"});
    ASSERT_EQ(grown.status, 0) << grown.err << grown.out;
    EXPECT_NE(grown.out.find("Temperature: 2.5\n"), std::string::npos) << grown.out;
    // The seed at row 55, column 8 of a 64-wide field: x 8, y 8.
    const std::string positions = ReadWholeFile(dir / "a.txt");
    for (const char* line : {"8 8 SEED\n", "8 9 C\n", "9 9 T\n", "9 8 B\n", "10 8 X\n"})
        EXPECT_NE(positions.find(line), std::string::npos) << line << positions;
    const CliRun converted = RunCli({"export", tiles, "--format", "stxg", "-o", yaml});
    ASSERT_EQ(converted.status, 0) << converted.err;
    EXPECT_NE(ReadWholeFile(yaml).find("shape: V"), std::string::npos);
    const CliRun again = RunCli({"simulate", yaml, "--positions", dir / "b.txt"});
    ASSERT_EQ(again.status, 0) << again.err;
    std::istringstream a(positions), b(ReadWholeFile(dir / "b.txt"));
    // The same positions; stxg names the second half after the unit's entry.
    // The export places the seed in a field of its own: positions are compared from the seed.
    auto fromSeed = [](std::istream& in) {
        std::vector<std::pair<long long, long long>> all;
        long long sx = 0, sy = 0;
        for (long long x, y; in >> x >> y;) {
            std::string name;
            in >> name;
            if (name == "SEED") sx = x, sy = y;
            all.push_back({x, y});
        }
        for (auto& p : all) p = {p.first - sx, p.second - sy};
        std::sort(all.begin(), all.end());
        return all;
    };
    const auto first = fromSeed(a), second = fromSeed(b);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.size(), 5u);
    const CliRun refused = RunCli({"export", tiles, "-o", dir / "rules.tds"});
    EXPECT_NE(refused.status, 0) << refused.out;
    EXPECT_NE(refused.err.find("which a .tds file cannot hold"), std::string::npos) << refused.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "rules.tds"));
    EXPECT_FALSE(std::filesystem::exists(dir / "rules.tdp"));
}
