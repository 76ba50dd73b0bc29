// Pictures of the grid (PNG rows, SVG runs, the limits) and the render command behind
// vantrel-cli render, run in-process.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "CliRun.h"
#include "PngFile.h"
#include "TestUtil.h"
#include "cli/CommandLine.h"
#include "commands/RenderCommand.h"
#include "pictures/Picture.h"

using namespace vantrel::model;
using namespace vantrel::pictures;
using namespace vantrel::commands;

namespace {

const std::string kBlack = "0,0,0", kWhite = "255,255,255", kGreen = "200,245,220", kGrey = "192,192,192";

// The grid -1..2 x -1..1 with (0, 0), (1, 0), (2, 0) and (-1, 1) selected:
//    y=1   X . . .
//    y=0   . X X X
//    y=-1  . . . .
CellGrid SmallGrid() {
    CellGrid grid(-1, 2, -1, 1);
    for (int x = 0; x <= 2; ++x) grid.Set(x, 0, 1);
    grid.Set(-1, 1, 1);
    return grid;
}

// Every pixel of the picture, as PictureRow makes it.
PngPicture Rows(const CellGrid& grid, const GridBounds& cells, const PictureOptions& options) {
    long long width = 0, height = 0;
    PictureSize(cells, options, width, height);
    PngPicture picture;
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.rgb.resize(static_cast<std::size_t>(width * height * 3));
    for (long long row = 0; row < height; ++row)
        PictureRow(grid, cells, options, row, &picture.rgb[static_cast<std::size_t>(row * width * 3)]);
    return picture;
}

}  // namespace

TEST(Picture, PixelsOfEachOption) {
    const CellGrid grid = SmallGrid();
    const GridBounds all = WholeGrid(grid);

    // One pixel a cell: the grid itself, north up.
    PngPicture plain = Rows(grid, all, PictureOptions());
    ASSERT_EQ(plain.width, 4);
    ASSERT_EQ(plain.height, 3);
    const char* const expected[3] = {"X...", ".XXX", "...."};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(plain.At(x, y), expected[y][x] == 'X' ? kBlack : kWhite) << x << "," << y;

    // Cells of 2 pixels, grid lines and axis shading: 4 * 3 + 1 by 3 * 3 + 1 pixels; a line
    // every third pixel; the clear cells on the axes pale green, the selected ones black.
    PictureOptions options;
    options.cellSize = 2;
    options.gridLines = true;
    options.axisShading = true;
    PngPicture lined = Rows(grid, all, options);
    ASSERT_EQ(lined.width, 13);
    ASSERT_EQ(lined.height, 10);
    // Cell (column c, row r from the top) has its pixels at 3c+1..3c+2, 3r+1..3r+2.
    auto cell = [&](int c, int r) { return lined.At(3 * c + 1, 3 * r + 2); };
    EXPECT_EQ(cell(0, 0), kBlack);  // (-1, 1)
    EXPECT_EQ(cell(1, 0), kGreen);  // (0, 1): clear, on the axis x = 0
    EXPECT_EQ(cell(2, 0), kWhite);  // (1, 1)
    EXPECT_EQ(cell(0, 1), kGreen);  // (-1, 0): clear, on the axis y = 0
    EXPECT_EQ(cell(1, 1), kBlack);  // (0, 0): selected cells stay black on an axis
    EXPECT_EQ(cell(1, 2), kGreen);  // (0, -1)
    EXPECT_EQ(cell(3, 2), kWhite);  // (2, -1)
    for (int i = 0; i < 13; ++i) EXPECT_EQ(lined.At(i, 3), kGrey);   // a horizontal line
    for (int i = 0; i < 10; ++i) EXPECT_EQ(lined.At(12, i), kGrey);  // the right-hand border
    EXPECT_EQ(lined.At(3, 4), kGrey);                                // between (-1, 0) and (0, 0)

    // A part of the grid: the cropped box of the selected cells.
    GridBounds box;
    ASSERT_TRUE(SelectedBounds(grid, box));
    EXPECT_EQ(box.minX, -1);
    EXPECT_EQ(box.maxX, 2);
    EXPECT_EQ(box.minY, 0);
    EXPECT_EQ(box.maxY, 1);
    PngPicture cropped = Rows(grid, {0, 2, 0, 0}, PictureOptions());
    ASSERT_EQ(cropped.width, 3);
    ASSERT_EQ(cropped.height, 1);
    for (int x = 0; x < 3; ++x) EXPECT_EQ(cropped.At(x, 0), kBlack);
}

TEST(Picture, PngFileHoldsTheRows) {
    TempDir dir;
    const CellGrid grid = SmallGrid();
    PictureOptions options;
    options.cellSize = 3;
    options.gridLines = true;
    CollectingSink out;
    ASSERT_TRUE(WriteGridPicture(grid, WholeGrid(grid), options, dir / "grid.PNG", out));
    const PngPicture read = ReadPngFile(dir / "grid.PNG");
    const PngPicture made = Rows(grid, WholeGrid(grid), options);
    EXPECT_EQ(read.width, 17);
    EXPECT_EQ(read.height, 13);
    EXPECT_TRUE(read.rgb == made.rgb);
    EXPECT_EQ(out.Text(), "");
}

TEST(Picture, SvgDrawsOneRectanglePerRun) {
    TempDir dir;
    const CellGrid grid = SmallGrid();
    PictureOptions options;
    options.cellSize = 4;
    ASSERT_TRUE(WriteGridPicture(grid, WholeGrid(grid), options, dir / "g.svg", Quiet()));
    EXPECT_EQ(ReadWholeFile(dir / "g.svg"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"12\" viewBox=\"0 0 16 12\" "
              "shape-rendering=\"crispEdges\">\n"
              "<rect width=\"16\" height=\"12\" fill=\"#ffffff\"/>\n"
              "<g fill=\"#000000\">\n"
              "<rect x=\"0\" y=\"0\" width=\"4\" height=\"4\"/>\n"
              "<rect x=\"4\" y=\"4\" width=\"12\" height=\"4\"/>\n"
              "</g>\n"
              "</svg>\n");

    // With grid lines and shading: the runs step over the lines between their cells, the
    // shaded axis cells come in runs along y = 0 and down x = 0, the lines are one path on top.
    options.cellSize = 2;
    options.gridLines = true;
    options.axisShading = true;
    ASSERT_TRUE(WriteGridPicture(grid, WholeGrid(grid), options, dir / "l.svg", Quiet()));
    const std::string text = ReadWholeFile(dir / "l.svg");
    EXPECT_NE(
        text.find(
            "<g fill=\"#c8f5dc\">\n"
            "<rect x=\"1\" y=\"4\" width=\"2\" height=\"2\"/>\n"  // (-1, 0)
            "<rect x=\"4\" y=\"1\" width=\"2\" height=\"2\"/>\n"  // (0, 1)
            "<rect x=\"4\" y=\"7\" width=\"2\" height=\"2\"/>\n"  // (0, -1)
            "</g>\n"
            "<g fill=\"#000000\">\n"
            "<rect x=\"1\" y=\"1\" width=\"2\" height=\"2\"/>\n"
            "<rect x=\"4\" y=\"4\" width=\"8\" height=\"2\"/>\n"
            "</g>\n"
            "<path fill=\"none\" stroke=\"#c0c0c0\" stroke-width=\"1\" "
            "d=\"M0.5 0V10M3.5 0V10M6.5 0V10M9.5 0V10M12.5 0V10M0 0.5H13M0 3.5H13M0 6.5H13M0 9.5H13\"/>\n"
            "</svg>\n"),
        std::string::npos)
        << text;
}

TEST(Picture, RefusalsLeaveNothingBehind) {
    TempDir dir;
    const CellGrid grid = SmallGrid();
    struct Case {
        const char* name;
        int cellSize;
        const char* message;
    };
    const Case cases[] = {
        {"a.bmp", 1, "give it the extension .png or .svg"},
        {"png", 1, "give it the extension .png or .svg"},
        {"a.png", 0, "the cell size must be at least 1 pixel"},
        // 4 cells of 250,000 pixels: a side over the limit, in either format.
        {"a.svg", 250001,
         "it would be 1000004 x 750003 pixels, more than a picture may have (1000000 a side)"},
        // 4 x 3 cells of 5,000 pixels: 20,000 x 15,000 pixels, more than a PNG may hold in all.
        {"a.png", 5000,
         "it would be 20000 x 15000 pixels, more than a picture may have (1000000 a side, 268435456 in all)"},
        {"no/such/dir/a.png", 1, ""},
        {"no/such/dir/a.svg", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PictureOptions options;
        options.cellSize = c.cellSize;
        CollectingSink out;
        EXPECT_FALSE(WriteGridPicture(grid, WholeGrid(grid), options, dir / c.name, out));
        const std::string text = out.Text();
        EXPECT_EQ(text.rfind("Cannot write picture '" + dir / c.name + "'", 0), 0u) << text;
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
    }
    EXPECT_TRUE(dir.Entries().empty());

    // The same picture as an SVG is allowed: its size follows the runs, not the pixels.
    PictureOptions large;
    large.cellSize = 5000;
    EXPECT_TRUE(WriteGridPicture(grid, WholeGrid(grid), large, dir / "a.svg", Quiet()));
}

// Stage 3 of the Sierpinski L, grown as the Forward button grows it: the 27 cells of the 8 x 8
// square with x AND y = 0.
TEST(RenderCommand, StagesOfTheSierpinskiL) {
    PointSet points;
    ASSERT_TRUE(points.ReadFile(Example("sierpinski.pts"), Quiet()));
    CellGrid grid;
    ASSERT_TRUE(GrowShapeStage(points, 0, 3, grid, Quiet()).Ok());
    GridBounds box;
    ASSERT_TRUE(SelectedBounds(grid, box));
    EXPECT_EQ(box.minX, 0);
    EXPECT_EQ(box.maxX, 7);
    EXPECT_EQ(box.minY, 0);
    EXPECT_EQ(box.maxY, 7);
    for (int y = 0; y <= 7; ++y)
        for (int x = 0; x <= 7; ++x) EXPECT_EQ(grid.Get(x, y), (x & y) == 0 ? 1 : 0) << x << "," << y;

    // The L of the third quadrant grows toward negative x and y.
    PointSet q3;
    ASSERT_TRUE(q3.ReadFile(Example("lshape-q3.pts"), Quiet()));
    ASSERT_TRUE(GrowShapeStage(q3, 2, 2, grid, Quiet()).Ok());
    ASSERT_TRUE(SelectedBounds(grid, box));
    EXPECT_EQ(box.minX, -8);
    EXPECT_EQ(box.minY, -8);
    EXPECT_EQ(box.maxX, 0);
    EXPECT_EQ(box.maxY, 0);
}

TEST(RenderCommand, WritesTheCroppedStage) {
    TempDir dir;
    const CliRun run = RunCli({"render", Example("sierpinski.pts"), "--stage", "3", "-o", dir / "l.png"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Stage 3 of " + Example("sierpinski.pts") + ": 8 x 8 cells, written to '" +
                           dir / "l.png" + "' (8 x 8 pixels)\n");
    const PngPicture picture = ReadPngFile(dir / "l.png");
    ASSERT_EQ(picture.width, 8);
    ASSERT_EQ(picture.height, 8);
    for (int row = 0; row < 8; ++row)
        for (int x = 0; x < 8; ++x) {
            const int y = 7 - row;  // north up
            EXPECT_EQ(picture.At(x, row), (x & y) == 0 ? kBlack : kWhite) << x << "," << y;
        }

    // Cells of 3 pixels with grid lines; the carpet's stage 2 as an SVG of row runs.
    EXPECT_EQ(RunCli({"render", Example("sierpinski.pts"), "--stage=2", "--cell-size", "3", "--grid",
                      "--output", dir / "g.png"})
                  .status,
              0);
    const PngPicture lined = ReadPngFile(dir / "g.png");
    EXPECT_EQ(lined.width, 4 * 4 + 1);
    EXPECT_EQ(lined.At(0, 0), kGrey);
    EXPECT_EQ(lined.At(1, 1), kBlack);  // (0, 3)
    EXPECT_EQ(lined.At(5, 1), kWhite);  // (1, 3)
    ASSERT_EQ(RunCli({"render", Example("carpet.pts"), "--stage", "2", "-o", dir / "c.svg"}).status, 0);
    const std::string svg = ReadWholeFile(dir / "c.svg");
    long long rects = 0;
    for (std::size_t at = svg.find("<rect x="); at != std::string::npos; at = svg.find("<rect x=", at + 1))
        ++rects;
    // One rectangle for each run of black cells in a row of the 9 x 9 stage.
    CellGrid grid;
    PointSet carpet;
    ASSERT_TRUE(carpet.ReadFile(Example("carpet.pts"), Quiet()));
    ASSERT_TRUE(GrowShapeStage(carpet, 0, 2, grid, Quiet()).Ok());
    long long runs = 0;
    for (int y = 0; y <= 8; ++y)
        for (int x = 0; x <= 8; ++x) runs += grid.Get(x, y) && !grid.Get(x - 1, y);
    EXPECT_EQ(rects, runs);
    EXPECT_LT(runs, 64);  // fewer rectangles than the 64 black cells
}

TEST(RenderCommand, Refusals) {
    TempDir dir;
    TempFile noOrigin("(1,0) (1,1) (0,1)", ".pts");
    TempFile empty("", ".pts");
    TempFile pngShape("(0,0) (1,0) (0,1)", ".png");  // a shape file that has a picture's name
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* out;  // the start of the output, or of the usage error on stderr
    };
    const std::string out = dir / "o.png";
    const Case cases[] = {
        {{"render", Example("carpet.pts"), "--stage", "10", "-o", out},
         2,
         "Stage 10 of this fractal is too large to render: it needs 19733 columns or rows, and the grid holds at "
         "most 10000.\n"},
        {{"render", noOrigin.Path(), "--stage", "2", "-o", out},
         1,
         "This is not a valid self-similar fractal:\nThe origin point (0, 0) must be selected.\n"},
        {{"render", empty.Path(), "--stage", "1", "-o", out}, 2, "Failed to read point set from input file"},
        {{"render", Example("carpet.pts"), "--stage", "2", "-o", dir / "no/dir/o.png"},
         2,
         "Cannot write picture"},
        {{"render", Example("carpet.pts"), "-o", out}, 2, "vantrel-cli: missing --stage\n"},
        {{"render", "--stage", "1", "-o", out}, 2, "vantrel-cli: missing shape file\n"},
        {{"render", Example("carpet.pts"), "--stage", "1"}, 2, "vantrel-cli: missing output file"},
        {{"render", Example("carpet.pts"), "--stage", "0", "-o", out},
         2,
         "vantrel-cli: invalid value '0' for --stage: expected a stage from 1 to 10000\n"},
        {{"render", Example("carpet.pts"), "--stage", "10001", "-o", out},
         2,
         "vantrel-cli: invalid value '10001' for --stage: expected a stage from 1 to 10000\n"},
        {{"render", Example("carpet.pts"), "--stage", "x", "-o", out},
         2,
         "vantrel-cli: invalid value 'x' for --stage"},
        {{"render", Example("carpet.pts"), "--stage", "1", "--cell-size", "0", "-o", out},
         2,
         "vantrel-cli: invalid value '0' for --cell-size: expected a number of pixels from 1 to 1000000\n"},
        {{"render", Example("carpet.pts"), "--stage", "1", "--quadrant", "5", "-o", out},
         2,
         "vantrel-cli: invalid quadrant '5'"},
        {{"render", Example("carpet.pts"), "--stage", "1", "-o", dir / "o.gif"},
         2,
         "vantrel-cli: invalid output"},
        {{"render", Example("carpet.pts"), "--stage", "1", "-o", "--grid"},
         2,
         "vantrel-cli: missing value for -o"},
        {{"render", pngShape.Path(), "--stage", "2", "-o", pngShape.Path()},
         2,
         "vantrel-cli: The picture file '"},
        {{"render", Example("carpet.pts"), "--stage", "1", "--colour", "red", "-o", out},
         2,
         "vantrel-cli: unknown option '--colour'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1] + " " + c.args.back());
        const CliRun run = RunCli(c.args);
        EXPECT_EQ(run.status, c.status);
        const std::string& text = c.status == 2 && run.out.empty() ? run.err : run.out;
        EXPECT_EQ(text.rfind(c.out, 0), 0u) << text;
    }
    EXPECT_TRUE(dir.Entries().empty());
    EXPECT_EQ(ReadWholeFile(pngShape.Path()), "(0,0) (1,0) (0,1)");
    // The drawing itself needs no origin.
    EXPECT_EQ(RunCli({"render", noOrigin.Path(), "--stage", "1", "-o", out}).status, 0);
}

namespace {

// The black rectangles of an SVG drawing as written: x, y, width, height each.
std::vector<std::array<long long, 4>> BlackRectangles(const std::string& svg) {
    std::vector<std::array<long long, 4>> boxes;
    const std::size_t group = svg.find("<g fill=\"#000000\">\n");
    if (group == std::string::npos) return boxes;
    std::istringstream in(svg.substr(group));
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line) && line.rfind("<rect ", 0) == 0) {
        std::array<long long, 4> box{};
        if (std::sscanf(line.c_str(), "<rect x=\"%lld\" y=\"%lld\" width=\"%lld\" height=\"%lld\"/>", &box[0],
                        &box[1], &box[2], &box[3]) == 4)
            boxes.push_back(box);
    }
    return boxes;
}

}  // namespace

TEST(Picture, SvgMergesRunsRepeatedDownTheRows) {
    struct Case {
        std::vector<std::string> rows;  // from the top; X selected
        std::vector<std::array<long long, 4>> boxes;
    };
    const Case cases[] = {
        // The same runs on every row: one rectangle for each, as tall as the picture.
        {{"XX.X", "XX.X", "XX.X"}, {{0, 0, 2, 3}, {3, 0, 1, 3}}},
        // A run that changes its length starts a new rectangle; one that goes on is kept.
        {{"XXX.", "XX.X", "XX.X"}, {{0, 0, 3, 1}, {0, 1, 2, 2}, {3, 1, 1, 2}}},
        // A run that stops for a row is two rectangles.
        {{".X..", "....", ".X.."}, {{1, 0, 1, 1}, {1, 2, 1, 1}}},
        // A comb: the teeth are one rectangle each, the back one.
        {{"X.X.X", "X.X.X", "X.X.X", "XXXXX"}, {{0, 0, 1, 3}, {2, 0, 1, 3}, {4, 0, 1, 3}, {0, 3, 5, 1}}},
    };
    for (const Case& c : cases) {
        const int width = static_cast<int>(c.rows[0].size()), height = static_cast<int>(c.rows.size());
        CellGrid grid(0, width - 1, 0, height - 1);
        for (int row = 0; row < height; ++row)
            for (int x = 0; x < width; ++x) grid.Set(x, height - 1 - row, c.rows[row][x] == 'X');
        TempDir dir;
        ASSERT_TRUE(WriteGridPicture(grid, WholeGrid(grid), PictureOptions(), dir / "m.svg", Quiet()));
        EXPECT_EQ(BlackRectangles(ReadWholeFile(dir / "m.svg")), c.boxes) << c.rows[0];
    }
}

// Painted, the merged rectangles give the PNG's black pixels exactly (grid lines aside, which the
// drawing paints over them), for random grids, cell sizes and grid lines.
TEST(Picture, SvgRectanglesCoverTheBlackPixelsExactly) {
    std::mt19937 random(7);
    TempDir dir;
    for (int trial = 0; trial < 40; ++trial) {
        const int width = 1 + static_cast<int>(random() % 14), height = 1 + static_cast<int>(random() % 11);
        CellGrid grid(-3, width - 4, -2, height - 3);
        const unsigned density = random() % 4;  // a quarter to all of the cells
        for (int y = grid.minY; y <= grid.maxY; ++y)
            for (int x = grid.minX; x <= grid.maxX; ++x) grid.Set(x, y, random() % 4 <= density ? 1 : 0);
        PictureOptions options;
        options.cellSize = 1 + static_cast<int>(random() % 3);
        options.gridLines = random() % 2 == 0;
        ASSERT_TRUE(WriteGridPicture(grid, WholeGrid(grid), options, dir / "r.svg", Quiet()));
        const PngPicture pixels = Rows(grid, WholeGrid(grid), options);
        std::vector<char> painted(static_cast<std::size_t>(pixels.width) * pixels.height, 0);
        for (const auto& box : BlackRectangles(ReadWholeFile(dir / "r.svg")))
            for (long long y = box[1]; y < box[1] + box[3]; ++y)
                for (long long x = box[0]; x < box[0] + box[2]; ++x) {
                    ASSERT_TRUE(x < pixels.width && y < pixels.height) << trial;
                    painted[static_cast<std::size_t>(y * pixels.width + x)] = 1;
                }
        for (int y = 0; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x) {
                const std::string colour = pixels.At(x, y);
                if (colour == kGrey) continue;
                ASSERT_EQ(painted[static_cast<std::size_t>(y * pixels.width + x)] != 0, colour == kBlack)
                    << "trial " << trial << " pixel " << x << "," << y;
            }
    }
}

// A drawing whose rectangles cannot merge (a checkerboard of 3600 x 3600 cells: 6.5 million of
// them) would take some 300 MB: refused with the estimate before anything is written.
TEST(Picture, SvgBeyondItsSizeBoundIsRefusedWithTheEstimate) {
    CellGrid grid(0, 3599, 0, 3599);
    for (int y = 0; y < 3600; ++y)
        for (int x = y % 2; x < 3600; x += 2) grid.Set(x, y, 1);
    TempDir dir;
    CollectingSink out;
    EXPECT_FALSE(WriteGridPicture(grid, WholeGrid(grid), PictureOptions(), dir / "c.svg", out));
    EXPECT_NE(
        out.Text().find("Cannot write picture '" + dir / "c.svg" + "': the SVG drawing would take up to "),
        std::string::npos)
        << out.Text();
    EXPECT_NE(out.Text().find("MiB, more than the 256 MiB an SVG picture may take; write it as a PNG.\n"),
              std::string::npos)
        << out.Text();
    EXPECT_TRUE(dir.Entries().empty());
    // Its PNG is allowed.
    EXPECT_TRUE(WriteGridPicture(grid, WholeGrid(grid), PictureOptions(), dir / "c.png", Quiet()));
}
