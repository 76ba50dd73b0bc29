// The assembly window's wx-free parts: the view arithmetic, its pictures of a grown assembly, the
// tileset of a drawing and the texts of the status line.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "PngFile.h"
#include "TestUtil.h"
#include "editor/FindingClass.h"
#include "editor/ShapeCommands.h"
#include "pictures/AssemblyView.h"
#include "pictures/Picture.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::assembly;
using namespace vantrel::pictures;
using namespace vantrel::editor;

namespace {

// The Sierpinski L (0,0), (1,0), (0,1) in grid order.
PointSet SierpinskiL() {
    PointSet points;
    points.Add(Point(0, 0, -1));
    points.Add(Point(1, 0, -1));
    points.Add(Point(0, 1, -1));
    return points;
}

// The L's tileset grown from its seed to count tiles (and no further than limit, when given),
// kept alive for the simulator.
struct GrownL {
    Tileset tiles;
    std::vector<SeedPlacement> seeds;
    TileTypes types;
    std::vector<Rgb> palette;
    Simulator simulator;
    AssemblySummaries summaries;

    explicit GrownL(long long count, long long limit = 0) {
        CollectingSink quiet;
        EXPECT_TRUE(TilesetOfDrawing(SierpinskiL(), 0, tiles, seeds, quiet));
        EXPECT_TRUE(CompileTileTypes(tiles, types, quiet));
        palette = MakePalette(types);
        SimulationOptions options;
        options.maxTiles = limit > 0 ? limit : count;
        EXPECT_TRUE(simulator.Start(types, seeds, options, quiet));
        simulator.Run(count);
    }
};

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

TEST(AssemblyView, PixelsAndPositionsAtEveryZoom) {
    for (int zoom = kMinAssemblyZoom; zoom <= kMaxAssemblyZoom; ++zoom) {
        SCOPED_TRACE(zoom);
        AssemblyViewport view;
        view.zoom = zoom;
        view.width = 301;
        view.height = 200;
        // The centred position is under the centre pixel (below zoom 0, where the corner of the
        // view keeps to whole blocks of tiles, under it or its neighbour), north up: a pixel
        // further down shows a position no further north, and one to the right one no further
        // west.
        const long long perPixel = zoom >= 0 ? 1 : 1LL << -zoom;  // tiles a pixel covers a side
        const long long slack = zoom >= 0 ? 0 : perPixel;
        CentreOn(view, -7, 12);
        long long x = 0, y = 0;
        PositionAtPixel(view, 150, 100, x, y);
        EXPECT_LE(std::llabs(x + 7), slack);
        EXPECT_LE(std::llabs(y - 12), slack);
        long long x2 = 0, y2 = 0;
        PositionAtPixel(view, 151, 101, x2, y2);
        EXPECT_GE(x2, x);
        EXPECT_LE(y2, y);
        // A tile further on at zoom 0 and above, a pixel further on below it.
        PositionAtPixel(view, 150 + (1 << std::max(0, zoom)), 100, x2, y2);
        EXPECT_EQ(x2, x + perPixel);

        // Zooming around a pixel keeps the position under it (below zoom 0, within the block of
        // tiles the pixel covered).
        AssemblyViewport zoomed = view;
        PositionAtPixel(zoomed, 40, 170, x, y);
        const bool changed = ZoomAround(zoomed, zoom + 1, 40, 170);
        EXPECT_EQ(changed, zoom < kMaxAssemblyZoom);
        PositionAtPixel(zoomed, 40, 170, x2, y2);
        EXPECT_LE(std::llabs(x2 - x), perPixel / 2);
        EXPECT_LE(std::llabs(y2 - y), perPixel / 2);
        EXPECT_EQ(zoomed.zoom, std::min(zoom + 1, kMaxAssemblyZoom));

        // The pixels of a position are those that show it: its square's corners, and nothing
        // just outside them, at zoom 0 and above.
        long long left = 0, top = 0, side = 0;
        PixelsOfPosition(view, -7, 12, left, top, side);
        EXPECT_EQ(side, zoom >= 0 ? 1LL << zoom : 1);
        for (const long long dx : {0LL, side - 1})
            for (const long long dy : {0LL, side - 1}) {
                PositionAtPixel(view, static_cast<int>(left + dx), static_cast<int>(top + dy), x, y);
                EXPECT_LE(std::llabs(x + 7), slack);
                EXPECT_LE(std::llabs(y - 12), slack);
            }
        if (zoom >= 0) {
            PositionAtPixel(view, static_cast<int>(left - 1), static_cast<int>(top + side), x, y);
            EXPECT_EQ(x, -8);
            EXPECT_EQ(y, 11);
        }
    }
}

// What breaks a tileset is a problem; what the constructions have by design is a note.
TEST(AssemblyView, FindingsAreProblemsOrNotes) {
    struct Case {
        ProblemKind kind;
        long long value;
        FindingClass expected;
    };
    const Case cases[] = {
        {ProblemKind::StuckAtTauGlue, 2, FindingClass::Problem},  // a tile should have attached
        {ProblemKind::Competition, 2, FindingClass::Problem},
        {ProblemKind::InputStrength, 3, FindingClass::Problem},
        {ProblemKind::RivalBinds, 2, FindingClass::Problem},
        {ProblemKind::OrderDifference, 1, FindingClass::Problem},
        {ProblemKind::StuckSite, 2, FindingClass::Problem},  // a glue of strength tau, nothing attached
        {ProblemKind::StuckSite, 1, FindingClass::Note},
        {ProblemKind::GlueFacingNoGlue, 2, FindingClass::Note},
        {ProblemKind::DifferentGlues, 1, FindingClass::Note},
        {ProblemKind::UnequalStrengths, 1, FindingClass::Note},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        Problem finding;
        finding.kind = c.kind;
        finding.value = c.value;
        EXPECT_EQ(ClassOfFinding(finding, 2), c.expected);
    }
    Problem stuck;
    stuck.kind = ProblemKind::StuckSite;
    stuck.value = 2;
    EXPECT_EQ(ClassOfFinding(stuck, 3), FindingClass::Note);
}

TEST(AssemblyView, FitAndScrollbars) {
    struct Case {
        long long width, height;  // of the box
        int zoom;                 // that fits 400 x 300 pixels
    };
    const Case cases[] = {{1, 1, 5},    {12, 9, 5},       {13, 9, 4},         {400, 300, 0},
                          {401, 1, -1}, {4000, 4000, -4}, {1LL << 30, 3, -12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        SiteBox box;
        box.minX = -5;
        box.maxX = -5 + c.width - 1;
        box.minY = 100;
        box.maxY = 100 + c.height - 1;
        EXPECT_EQ(FitZoom(box, 400, 300), c.zoom);
        AssemblyViewport view;
        view.width = 400;
        view.height = 300;
        FitView(view, box);
        EXPECT_EQ(view.zoom, c.zoom);
        long long x = 0, y = 0;
        if (c.zoom > kMinAssemblyZoom) {
            // Both corners of the box are in view.
            PositionAtPixel(view, 0, 299, x, y);
            EXPECT_LE(x, box.minX);
            EXPECT_LE(y, box.minY);
            PositionAtPixel(view, 399, 0, x, y);
            EXPECT_GE(x, box.maxX);
            EXPECT_GE(y, box.maxY);
        }

        // The scrollbars span the box and the view; moving a bar to where it is changes nothing,
        // and its ends show the box's ends.
        for (bool across : {true, false}) {
            const ScrollbarState bar = across ? HorizontalScrollbar(view, box) : VerticalScrollbar(view, box);
            EXPECT_LE(bar.range, 1 << 30);
            EXPECT_GE(bar.position, 0);
            EXPECT_LE(bar.position + bar.thumb, bar.range);
            AssemblyViewport moved = view;
            if (across)
                ScrollHorizontallyTo(moved, bar, bar.position);
            else
                ScrollVerticallyTo(moved, bar, bar.position);
            EXPECT_LE(std::llabs(moved.left - view.left) + std::llabs(moved.top - view.top), bar.unit);
            // At the ends of a bar the box's edge is at the window's middle.
            if (across) {
                ScrollHorizontallyTo(moved, bar, 0);
                PositionAtPixel(moved, 199, 0, x, y);
                EXPECT_LT(x, box.minX);
            } else {
                ScrollVerticallyTo(moved, bar, bar.range - bar.thumb);
                PositionAtPixel(moved, 0, 150, x, y);
                EXPECT_LE(y, box.minY + FinePerPixel(view.zoom) / kFineUnits);
            }
        }
    }
    // A pixel scroll moves the view by whole pixels: one pixel east at zoom 5 is a 32nd of a tile.
    AssemblyViewport view;
    view.zoom = 5;
    const long long left = view.left;
    ScrollByPixels(view, 1, 0);
    EXPECT_EQ(view.left - left, 1);
}

// The L grown to 200 tiles, drawn at zoom 0: each pixel is its position's colour; at zoom 3 a
// tile is 8 pixels with a line on its top and left edges; below zoom 0 a pixel is the average of
// the positions it covers; the seed is red at every zoom.
TEST(AssemblyView, PicturesOfAGrownAssembly) {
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
TEST(AssemblyView, DownsampledPicturesFollowTheGrowth) {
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

TEST(AssemblyView, TilesetOfADrawing) {
    GrownL l(1);
    EXPECT_EQ(l.tiles.size(), 333u);  // the tile records of tests/golden/sierpinski_q1.tds
    ASSERT_EQ(l.seeds.size(), 1u);
    EXPECT_EQ(l.types.names[l.seeds[0].type], "SEED");
    EXPECT_EQ(l.seeds[0].x, 7);
    EXPECT_EQ(l.seeds[0].y, 7);

    struct Case {
        std::vector<std::pair<int, int>> points;
        const char* message;  // a line of what is written: the lines of Generate Tileset's steps
    };
    const Case cases[] = {
        {{{1, 0}, {0, 1}, {1, 1}},
         "The origin point (0, 0) must be selected to create a valid fractal definition.\n"},
        {{{0, 0}, {1, 0}, {0, 1}, {2, 2}}, ""},  // not a square with all axis points: the generator says why
    };
    for (const Case& c : cases) {
        PointSet points;
        for (const auto& p : c.points) points.Add(Point(p.first, p.second, -1));
        Tileset tiles;
        std::vector<SeedPlacement> seeds;
        CollectingSink out;
        EXPECT_FALSE(TilesetOfDrawing(points, 0, tiles, seeds, out));
        EXPECT_EQ(out.Text().rfind("Generating tileset...\n", 0), 0u) << out.Text();
        EXPECT_NE(out.Text().find(c.message), std::string::npos) << out.Text();
        EXPECT_NE(out.Text().find(*c.message ? "(0, 0)" : "ERROR"), std::string::npos) << out.Text();
        EXPECT_TRUE(tiles.empty());
        EXPECT_TRUE(seeds.empty());
    }
}

TEST(AssemblyView, Texts) {
    GrownL l(1);
    EXPECT_EQ(DescribePosition(l.simulator, 7, 7),
              "Tile (7, 7): SEED   N: {(0,0)V}M0L (2)   E: {(0,0)H}M0L (2)   S: -99 (0)   W: M (0)");
    EXPECT_EQ(DescribePosition(l.simulator, 8, -3), "(8, -3): empty");
    EXPECT_EQ(AssemblyStatus(l.simulator, 1234567.4),
              "Tiles: 1   Attachments per second: 1,234,567   Box: (7, 7) to (7, 7), 1 x 1   Frontier: 2");
    const std::pair<long long, const char*> numbers[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {-12345, "-12,345"}, {1000000, "1,000,000"}};
    for (const auto& n : numbers) EXPECT_EQ(GroupThousands(n.first), n.second);
}
