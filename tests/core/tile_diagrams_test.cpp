// Tile types drawn as diagrams: the tile type sheet as SVG (a golden file, checked by eye when it
// was made) and PNG, the types chosen by name, the refusals, and the tiles of an assembly drawn at
// their positions.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "CliRun.h"
#include "GrownL.h"
#include "PngFile.h"
#include "SimulatorFixtures.h"
#include "TestUtil.h"
#include "pictures/TileDiagrams.h"

using namespace vantrel::model;
using namespace vantrel::pictures;

namespace {

// Four tile types: a seed with two strong glues, a coloured tile with glues of strength 1 and 0,
// one of strength 7 (written as a number), and one whose labels need escaping in SVG.
TileTypes SmallTypes() {
    Tileset tiles;
    tiles.push_back(MakeTile("SEED", {"n:2", "e:2", "", ""}));
    tiles.push_back(MakeTile("blue", {"", "x:1", "n:2", "w:0"}, "RGB(0,0,255)"));
    tiles.push_back(MakeTile("heavy", {"h:7", "", "", ""}));
    tiles.push_back(MakeTile("a<b&c", {"", "", "\"q\">:1", ""}));
    TileTypes types;
    EXPECT_TRUE(CompileTileTypes(tiles, types, Quiet()));
    return types;
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::string::size_type at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

}  // namespace

TEST(TileDiagrams, SheetAsSvgMatchesTheGoldenFile) {
    const TileTypes types = SmallTypes();
    const std::string svg = TileSheetSvg(types, {}, 2);
    const std::string golden = std::string(VANTREL_TEST_DATA) + "/golden/sheet_small.svg";
    const std::string fresh = std::string(VANTREL_TEST_DATA) + "/golden/sheet_small.new.svg";
    if (std::ifstream(golden).good() && ReadWholeFile(golden) == svg) {
        std::remove(fresh.c_str());
    } else {
        std::ofstream(fresh, std::ios::binary) << svg;
        ADD_FAILURE() << "The sheet differs from " << golden << "; it was written to " << fresh;
    }
    // Ticks: 2 + 2 for the seed, 1 + 2 for blue (strength 0 has none), none for strength 7, 1.
    EXPECT_EQ(Count(svg, "<line "), 8);
    EXPECT_NE(svg.find(">h (7)</text>"), std::string::npos);
    EXPECT_NE(svg.find(">#3 a&lt;b&amp;c</text>"), std::string::npos);
    EXPECT_NE(svg.find(">&quot;q&quot;&gt;</text>"), std::string::npos);

    // A chosen list, in its order; the layout follows the count.
    const std::string two = TileSheetSvg(types, {2, 0}, 0);
    EXPECT_LT(two.find(">#2 heavy<"), two.find(">#0 SEED<"));
    EXPECT_EQ(Count(two, "<g transform"), 2);
    int columns = 0, rows = 0, width = 0, height = 0;
    SheetLayout(5, 0, columns, rows, width, height);
    EXPECT_EQ(columns, 3);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(width, kDiagramGap + 3 * (kDiagramSide + kDiagramGap));
    SheetLayout(4, 9, columns, rows, width, height);
    EXPECT_EQ(columns, 4);
    EXPECT_EQ(rows, 1);
}

TEST(TileDiagrams, SheetAsPngHasTheSquaresTheTicksAndTheText) {
    const TileTypes types = SmallTypes();
    TempDir dir;
    const std::string path = dir / "sheet.PNG";
    CollectingSink out;
    ASSERT_TRUE(WriteTileSheet(types, {0, 1}, 0, path, out)) << out.Text();
    const PngPicture png = ReadPngFile(path);
    int columns = 0, rows = 0, width = 0, height = 0;
    SheetLayout(2, 0, columns, rows, width, height);
    ASSERT_EQ(png.width, width);
    ASSERT_EQ(png.height, height);
    auto at = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(png.width) + x) * 3;
        return Rgb{png.rgb[i], png.rgb[i + 1], png.rgb[i + 2]};
    };
    const int x0 = kDiagramGap, y0 = kDiagramGap, x1 = kDiagramGap + kDiagramSide + kDiagramGap;
    EXPECT_EQ(at(x0, y0 + 50), (Rgb{0, 0, 0}));                        // the edge
    EXPECT_EQ(at(x0 + 30, y0 + 40), (Rgb{207, 207, 207}));             // the seed's grey, lightened
    EXPECT_EQ(at(x1 + 30, y0 + 40), (Rgb{127, 127, 255}));             // blue, lightened
    EXPECT_EQ(at(x0 + kDiagramSide / 2 - 3, y0 + 6), (Rgb{0, 0, 0}));  // a tick of the seed's north glue
    // The north label "n" is drawn in dark pixels inside the top edge; the south of the seed has none.
    int dark = 0, darkSouth = 0;
    for (int y = y0 + 14; y < y0 + 30; ++y)
        for (int x = x0 + 40; x < x0 + 80; ++x) dark += at(x, y).r < 100;
    for (int y = y0 + kDiagramSide - 30; y < y0 + kDiagramSide - 14; ++y)
        for (int x = x0 + 40; x < x0 + 80; ++x) darkSouth += at(x, y).r < 100;
    EXPECT_GT(dark, 5);
    EXPECT_EQ(darkSouth, 0);
}

TEST(TileDiagrams, RefusalsAndTypesByName) {
    const TileTypes types = SmallTypes();
    TempDir dir;
    struct Case {
        std::vector<int> which;
        std::string file;
        std::string error;
    };
    const Case cases[] = {
        {{}, "sheet.pdf", "give it the extension .svg or .png."},
        {{0, 4}, "sheet.svg", "there is no tile type 4."},
        {{}, "missing/sheet.svg", "Cannot write tile type sheet '"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CollectingSink out;
        EXPECT_FALSE(WriteTileSheet(types, c.which, 0, dir / c.file, out));
        EXPECT_NE(out.Text().find(c.error), std::string::npos) << out.Text();
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{});
    }
    std::vector<int> which = {9};
    CollectingSink out;
    EXPECT_TRUE(TypesNamed(types, {"heavy", "SEED"}, which, out));
    EXPECT_EQ(which, (std::vector<int>{2, 0}));
    EXPECT_FALSE(TypesNamed(types, {"blue", "red"}, which, out));
    EXPECT_EQ(out.Text(), "No tile type is named 'red'.\n");
    EXPECT_EQ(which, (std::vector<int>{2, 0}));
}

TEST(TileDiagrams, TilesOfAnAssemblyAtTheirPositions) {
    GrownL l(40);
    const SiteBox box = {6, 6, 9, 9};
    int tiles = 0;
    for (long long y = 6; y <= 9; ++y)
        for (long long x = 6; x <= 9; ++x) tiles += l.simulator.TileAt(x, y) >= 0;
    std::string svg;
    CollectingSink out;
    ASSERT_TRUE(AssemblyDiagramSvg(l.simulator, box, svg, out));
    EXPECT_EQ(Count(svg, "<g transform"), tiles);
    EXPECT_NE(svg.find("width=\"480\" height=\"480\""), std::string::npos);
    // The seed at (7, 7): one column from the west edge, two rows from the north.
    EXPECT_NE(svg.find("<g transform=\"translate(120,240)\">"), std::string::npos);
    EXPECT_FALSE(AssemblyDiagramSvg(l.simulator, SiteBox{0, 0, 1000, 1000}, svg, out));
    EXPECT_NE(out.Text().find("zoom in"), std::string::npos);
}

// vantrel-cli sheet: a shape's tileset or a tileset file, the types chosen by name, the refusals.
TEST(TileDiagrams, SheetCommand) {
    TempDir dir;
    const std::string shape = std::string(VANTREL_TEST_DATA) + "/../examples/sierpinski.pts";
    CliRun run = RunCli({"sheet", shape, "--type", "SEED", "--type", "{(0,0)V}M1L|-99|M0L|-99", "--columns",
                         "1", "-o", dir / "l.svg"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Tile type sheet of 2 tile types written to '" + dir / "l.svg" + "'\n");
    const std::string svg = ReadWholeFile(dir / "l.svg");
    EXPECT_EQ(Count(svg, "<g transform"), 2);
    EXPECT_NE(svg.find(">#0 SEED</text>"), std::string::npos);
    EXPECT_NE(svg.find("width=\"152\""), std::string::npos);  // one column

    // The generated tileset written and drawn from its file: the same sheet of all 333 types.
    ASSERT_EQ(RunCli({"generate", shape, "--tileset", dir / "l.tds", "--seed", dir / "l.tdp"}).status, 0);
    run = RunCli({"sheet", dir / "l.tds", "-o", dir / "all.svg"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Count(ReadWholeFile(dir / "all.svg"), "<g transform"), 333);
    run = RunCli({"sheet", shape, "-o", dir / "all2.svg"});
    EXPECT_EQ(ReadWholeFile(dir / "all2.svg"), ReadWholeFile(dir / "all.svg"));

    struct Case {
        std::vector<std::string> args;
        int status;
        const char* error;
    };
    const Case cases[] = {
        {{"sheet", dir / "l.tds", "--type", "SEED", "--type", "nope", "-o", dir / "x.svg"},
         2,
         "No tile type is named 'nope'."},
        {{"sheet", dir / "l.tds", "-o", dir / "x.pdf"}, 2, "expected a file name ending in .svg or .png"},
        {{"sheet", dir / "l.tds"}, 2, "missing output file"},
        {{"sheet", dir / "l.tds", "--columns", "0", "-o", dir / "x.svg"},
         2,
         "expected a number from 1 to 1000"},
        {{"sheet", dir / "l.tds", "--type=", "-o", dir / "x.svg"}, 2, "an empty name"},
        {{"sheet", dir / "none.tds", "-o", dir / "x.svg"}, 2, "none.tds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        run = RunCli(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::ifstream(dir / "x.svg").good());
}
