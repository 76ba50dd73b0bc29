// The renderer of an assembly: its pictures of a grown assembly at each zoom, the summaries that
// follow the growth, pictures of the whole assembly in bands, and the same pixels from every
// front end's path.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "GrownL.h"
#include "PngFile.h"
#include "TestUtil.h"
#include "assembly/Simulator.h"
#include "assembly/TileTypes.h"
#include "commands/SimulationFiles.h"
#include "pictures/AssemblyPalette.h"
#include "pictures/AssemblyRenderer.h"
#include "pictures/Picture.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::assembly;
using namespace vantrel::pictures;
using namespace vantrel::commands;

namespace {

std::string Colour(const uint8_t* p) {
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}
std::string Colour(const Rgb& c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// The whole picture of view.
std::vector<uint8_t> Render(GrownL& l, const AssemblyViewport& view) {
    std::vector<uint8_t> rgb(static_cast<std::size_t>(view.width) * view.height * 3);
    RenderAssemblyRows(l.simulator, l.palette, l.seeds, view, l.summaries, 0, view.height, rgb.data());
    return rgb;
}

// What a pixel below zoom 0 must show: the exact average colour of the block of k x k positions
// it covers (blocks start at the simulator's origin, the seed at (7, 7)), or red when the seed is
// in it.
std::string BlockAverage(const GrownL& l, const AssemblyViewport& view, int px, int py) {
    const long long k = FinePerPixel(view.zoom) / kFineUnits;
    long long x = 0, y = 0;
    PositionAtPixel(view, px, py, x, y);
    auto start = [k](long long v) { return 7 + ((v - 7) >= 0 ? (v - 7) / k : -((6 - v) / k) - 1) * k; };
    const long long x0 = start(x), y0 = start(y);
    long long sum[3] = {0, 0, 0};
    bool seed = false;
    for (long long dy = 0; dy < k; ++dy)
        for (long long dx = 0; dx < k; ++dx) {
            const int type = l.simulator.TileAt(x0 + dx, y0 + dy);
            const Rgb c = type < 0 ? kEmptyColour : l.palette[type];
            sum[0] += c.r;
            sum[1] += c.g;
            sum[2] += c.b;
            seed |= x0 + dx == 7 && y0 + dy == 7;
        }
    const long long n = k * k;
    return seed ? Colour(kSeedColour)
                : std::to_string((sum[0] + n / 2) / n) + "," + std::to_string((sum[1] + n / 2) / n) + "," +
                      std::to_string((sum[2] + n / 2) / n);
}

const uint8_t* Pixel(const std::vector<uint8_t>& rgb, const AssemblyViewport& view, int px, int py) {
    return &rgb[(static_cast<std::size_t>(py) * view.width + px) * 3];
}

}  // namespace

// The L grown to 200 tiles, drawn at zoom 0: each pixel is its position's colour; at zoom 3 a
// tile is 8 pixels with a line on its top and left edges; below zoom 0 a pixel is the average of
// the positions it covers; the seed is red at every zoom.
TEST(AssemblyRenderer, PicturesOfAGrownAssembly) {
    GrownL l(200);
    const SiteBox box = l.simulator.BoundingBox();
    AssemblyViewport view;
    ASSERT_TRUE(WholeAssemblyView(l.simulator, 0, view));
    EXPECT_EQ(view.width, box.Width());
    EXPECT_EQ(view.height, box.Height());
    std::vector<uint8_t> rgb = Render(l, view);
    int tiles = 0, red = 0;
    for (long long y = box.minY; y <= box.maxY; ++y)
        for (long long x = box.minX; x <= box.maxX; ++x) {
            const uint8_t* p =
                Pixel(rgb, view, static_cast<int>(x - box.minX), static_cast<int>(box.maxY - y));
            const int type = l.simulator.TileAt(x, y);
            const bool seed = x == 7 && y == 7;
            tiles += type >= 0;
            red += Colour(p) == Colour(kSeedColour);
            EXPECT_EQ(Colour(p), Colour(seed       ? kSeedColour
                                        : type < 0 ? kEmptyColour
                                                   : l.palette[type]))
                << x << "," << y;
        }
    EXPECT_EQ(tiles, 200);
    EXPECT_EQ(red, 1);
    // The generated tileset's three kinds of tile: coloured, grey and without a colour.
    EXPECT_EQ(Colour(l.palette[l.seeds[0].type]), Colour(kUncolouredTile));
    int coloured = 0, grey = 0;
    for (const Rgb& c : l.palette) {
        coloured += Colour(c) == "127,0,0";
        grey += Colour(c) == "100,100,100";
    }
    EXPECT_GT(coloured, 0);
    EXPECT_GT(grey, 0);

    AssemblyViewport big;
    ASSERT_TRUE(WholeAssemblyView(l.simulator, 3, big));
    EXPECT_EQ(big.width, box.Width() * 8);
    const std::vector<uint8_t> large = Render(l, big);
    for (long long y = box.minY; y <= box.maxY; ++y)
        for (long long x = box.minX; x <= box.maxX; ++x) {
            const int px = static_cast<int>(x - box.minX) * 8, py = static_cast<int>(box.maxY - y) * 8;
            EXPECT_EQ(Colour(Pixel(large, big, px, py + 3)), Colour(kTileLineColour));
            EXPECT_EQ(Colour(Pixel(large, big, px + 3, py)), Colour(kTileLineColour));
            EXPECT_EQ(Colour(Pixel(large, big, px + 4, py + 5)), Colour(Pixel(rgb, view, px / 8, py / 8)));
        }

    // Below zoom 0 a pixel is the exact average of the block of positions it covers.
    for (int zoom : {-1, -3}) {
        SCOPED_TRACE(zoom);
        AssemblyViewport small;
        ASSERT_TRUE(WholeAssemblyView(l.simulator, zoom, small));
        const std::vector<uint8_t> picture = Render(l, small);
        for (int py = 0; py < small.height; ++py)
            for (int px = 0; px < small.width; ++px)
                ASSERT_EQ(Colour(Pixel(picture, small, px, py)), BlockAverage(l, small, px, py))
                    << px << "," << py;
    }
}

// Below zoom 0 the pictures come from summaries of the chunks: made once, made again when a
// chunk gets new tiles, so that a picture follows the growth. An export writes the same pixels.
TEST(AssemblyRenderer, DownsampledPicturesFollowTheGrowth) {
    GrownL l(3000, 100000);
    AssemblyViewport view;
    ASSERT_TRUE(WholeAssemblyView(l.simulator, -4, view));
    view.width += 40;  // room for what grows next
    view.height += 40;
    view.top -= 40 * FinePerPixel(-4);
    const std::vector<uint8_t> before = Render(l, view);
    const std::size_t summarised = l.summaries.Count();
    EXPECT_GT(summarised, 0u);
    l.simulator.Run(20000);
    const std::vector<uint8_t> after = Render(l, view);
    EXPECT_NE(before, after);
    EXPECT_GT(l.summaries.Count(), summarised);
    for (int py = 0; py < view.height; ++py)
        for (int px = 0; px < view.width; ++px)
            ASSERT_EQ(Colour(Pixel(after, view, px, py)), BlockAverage(l, view, px, py)) << px << "," << py;

    // Far out, a pixel covers many chunks: it averages 2 x 2 of them, white where there is none.
    AssemblyViewport far;
    far.zoom = -8;
    far.width = 5;
    far.height = 5;
    far.originX = far.originY = 7;
    CentreOn(far, 7, 7);
    const std::vector<uint8_t> dot = Render(l, far);
    int white = 0, other = 0;
    for (int py = 0; py < 5; ++py)
        for (int px = 0; px < 5; ++px) (Colour(Pixel(dot, far, px, py)) == "255,255,255" ? white : other)++;
    EXPECT_GT(white, 0);
    EXPECT_GT(other, 0);

    TempDir dir;
    CollectingSink out;
    ASSERT_TRUE(WriteAssemblyPicture(l.simulator, l.palette, l.seeds, view, l.summaries, dir / "a.png", out));
    const PngPicture picture = ReadPngFile(dir / "a.png");
    ASSERT_EQ(picture.width, view.width);
    ASSERT_EQ(picture.height, view.height);
    EXPECT_TRUE(picture.rgb == after);
    EXPECT_EQ(out.Text(), "");

    AssemblyViewport huge = view;
    huge.width = static_cast<int>(kMaxPictureSide) + 1;
    huge.height = 1;
    EXPECT_FALSE(
        WriteAssemblyPicture(l.simulator, l.palette, l.seeds, huge, l.summaries, dir / "b.png", out));
    EXPECT_EQ(out.Text(), "Cannot write picture '" + dir / "b.png" +
                              "': it would be 1000001 x 1 pixels, more than a "
                              "picture may have (1000000 a side, 268435456 in "
                              "all); choose a smaller scale.\n");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"a.png"});
}

// A picture of the whole assembly is drawn band by band from summaries made for each band and
// dropped after it: the same pixels as one pass over the view, with the summaries of one row of
// chunks at most held at once; and the PNG file simulate --picture writes holds them.
TEST(AssemblyRenderer, WholePicturesInBandsAreThePicture) {
    GrownL l(60000, 100000);
    const AssemblyCells cells = CellsOf(l.simulator);
    const SiteBox box = l.simulator.BoundingBox();
    for (int zoom : {1, 0, -1, -3, -7}) {
        SCOPED_TRACE(zoom);
        AssemblyViewport view;
        ASSERT_TRUE(WholeAssemblyView(l.simulator, zoom, view));
        AssemblySummaries all;
        std::vector<uint8_t> whole(static_cast<std::size_t>(view.width) * view.height * 3);
        RenderAssemblyRows(cells, l.palette, l.seeds, view, all, 0, view.height, whole.data());
        for (int bandRows : {1, 5, 64}) {
            SCOPED_TRACE(bandRows);
            WholeAssemblyRows rows(cells, l.palette, l.seeds, view, bandRows);
            std::vector<uint8_t> banded(whole.size());
            for (int row = 0; row < view.height; ++row)
                rows.Row(row, banded.data() + static_cast<std::size_t>(row) * view.width * 3);
            EXPECT_TRUE(banded == whole);
            EXPECT_GE(rows.Bands(), (view.height + bandRows - 1) / bandRows);
            // A band holds at most the chunks of one row of chunks across the box (two rows beyond
            // a chunk a pixel, where a pixel averages 2 x 2 chunks).
            const std::size_t across = static_cast<std::size_t>(box.Width() / ChunkGrid::kChunkSide + 2);
            if (zoom < 0) {
                EXPECT_LE(rows.MostSummariesHeld(), (zoom < -6 ? 2 : 1) * across);
            }
        }
        if (zoom < 0) {
            EXPECT_GT(all.Count(), 3 * static_cast<std::size_t>(box.Width() / ChunkGrid::kChunkSide + 2));
        }

        // simulate --picture at the size of this view draws it at this zoom, streamed to the file.
        if (zoom > 0) continue;
        SimulationReport report;
        const SimulationPicture picture =
            MakeSimulationPicture(l.simulator, std::max(view.width, view.height), report);
        ASSERT_TRUE(picture.made);
        EXPECT_EQ(picture.view.zoom, zoom);
        TempDir dir;
        CollectingSink out;
        ASSERT_TRUE(WriteSimulationPicture(l.simulator, l.seeds, picture, dir / "p.png", out)) << out.Text();
        const PngPicture png = ReadPngFile(dir / "p.png");
        ASSERT_EQ(png.width, view.width);
        ASSERT_EQ(png.height, view.height);
        EXPECT_TRUE(png.rgb == whole);
        const std::string block = std::to_string(1LL << -zoom);
        EXPECT_EQ(report.notes,
                  zoom == 0 ? std::vector<std::string>{}
                            : std::vector<std::string>{"The picture shows " + std::to_string(box.Width()) +
                                                       " x " + std::to_string(box.Height()) +
                                                       " positions in " + std::to_string(view.width) + " x " +
                                                       std::to_string(view.height) + " pixels, " + block +
                                                       " x " + block + " positions a pixel."});
    }
}

// The picture fits the side asked for at the largest zoom, one pixel a position when it can; the
// blocks start at the origin, so a box across it needs a pixel more than its size alone.
TEST(AssemblyRenderer, WholePictureViewFitsTheSide) {
    struct Case {
        long long minX, maxX, originX;
        int maxSide, zoom, width;
    };
    const Case cases[] = {
        {0, 99, 0, 100, 0, 100},
        {0, 99, 0, 99, -1, 50},
        {0, 99, 0, 50, -1, 50},
        {0, 99, 0, 49, -2, 25},
        {1, 100, 0, 50, -2, 26},
        {-1, 0, 0, 1, kMinAssemblyZoom, 2},
        {0, 8192 * 4 - 1, 0, 8192, -2, 8192},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxSide);
        const SiteBox box = {c.minX, 0, c.maxX, 0};
        AssemblyViewport view;
        ASSERT_TRUE(WholePictureView(box, c.originX, 0, c.maxSide, view));
        EXPECT_EQ(view.zoom, c.zoom);
        EXPECT_EQ(view.width, c.width);
        EXPECT_EQ(view.height, 1);
    }
    AssemblyViewport view;
    EXPECT_FALSE(WholePictureView(SiteBox(), 0, 0, 10, view));
}

// A double tile is drawn as one unit: no line between its halves, the lines around it as
// around any tile. SEED at (0, 0) with C above it; the north-south unit T over B beside them at
// (1, 1) and (1, 0); the east-west unit W, E at (2, 0) and (3, 0).
TEST(AssemblyRenderer, DoubleTilesAreDrawnAsOneUnit) {
    auto tile = [](const std::string& name, std::array<const char*, 4> glues, const char* colour) {
        Tile made(name);
        made.color = TileColor::FromText(colour);
        for (int s = 0; s < 4; ++s) {
            if (!*glues[s]) continue;
            made.sides[s].label = glues[s];
            made.sides[s].strength = 1;
            made.sides[s].prefixed = false;
        }
        return made;
    };
    const Tileset tiles = {
        tile("SEED", {"n", "a", "", ""}, ""),
        tile("C", {"", "b", "n", ""}, "RGB(0,0,255)"),
        tile("T", {"", "", "j", "b"}, "RGB(0,255,0)"),
        tile("B", {"j", "y", "", "a"}, "RGB(0,200,0)"),
        tile("W", {"", "k", "", "y"}, "RGB(200,0,200)"),
        tile("E", {"", "", "", "k"}, "RGB(100,0,100)"),
    };
    const TilesetRules rules = {{}, {{2, 3, DoubleShape::NorthSouth}, {4, 5, DoubleShape::EastWest}}};
    TileTypes types;
    ASSERT_TRUE(CompileTileTypes(tiles, rules, types, Quiet()));
    Simulator sim;
    SimulationOptions options;
    options.temperature = 1;
    ASSERT_TRUE(sim.Start(types, {{0, 0, 0}}, options, Quiet()));
    sim.Run(100);
    // At temperature 1 C and the units attach through one glue each: B's a, W's y.
    ASSERT_EQ(sim.TileAt(1, 1), 2);
    ASSERT_EQ(sim.TileAt(1, 0), 3);
    ASSERT_EQ(sim.TileAt(2, 0), 4);
    ASSERT_EQ(sim.TileAt(3, 0), 5);
    const std::vector<Rgb> palette = MakePalette(types.colors);
    AssemblyViewport view;
    ASSERT_TRUE(WholeAssemblyView(sim, kTileLinesZoom, view));
    std::vector<uint8_t> rgb(static_cast<std::size_t>(view.width) * view.height * 3);
    AssemblySummaries summaries;
    RenderAssemblyRows(sim, palette, {{0, 0, 0}}, view, summaries, 0, view.height, rgb.data());
    // The first pixel row and column of a position are its lines (top and west); the middle of
    // each edge is looked at.
    auto at = [&](long long x, long long y, bool top) {
        long long left = 0, upper = 0, side = 0;
        PixelsOfPosition(view, x, y, left, upper, side);
        return Colour(top ? Pixel(rgb, view, static_cast<int>(left + side / 2), static_cast<int>(upper))
                          : Pixel(rgb, view, static_cast<int>(left), static_cast<int>(upper + side / 2)));
    };
    const std::string line = Colour(kTileLineColour);
    EXPECT_EQ(at(1, 0, true), Colour(palette[3]));   // B's top: the join with T above it
    EXPECT_EQ(at(1, 1, true), line);                 // T's top
    EXPECT_EQ(at(1, 0, false), line);                // B's west side, facing SEED
    EXPECT_EQ(at(3, 0, false), Colour(palette[5]));  // E's west side: the join with W
    EXPECT_EQ(at(2, 0, false), line);                // W's west side, facing B
    EXPECT_EQ(at(2, 0, true), line);                 // the top of the east-west unit
    EXPECT_EQ(at(0, 1, true), line);                 // lone tiles keep all their lines
    EXPECT_EQ(at(0, 0, true), line);
}
