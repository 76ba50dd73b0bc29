// The generation driver: its checks and messages, the order of the tiles, the quadrant turn and
// the tile count.

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "GeneratorFixtures.h"
#include "TestUtil.h"
#include "generator/GenerateTileset.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::generator;

namespace {

// What one call of GenerateTileset gave back: its result, all its messages in order, and the
// tiles.
struct Generation {
    bool ok;
    std::string text;
    Tileset tiles;
};

// The quadrant is counted from 0 here and in the generator, so 0 is the first quadrant and 3 the
// fourth; the command line counts from 1. A fresh tileset and a fresh sink for each call keep runs
// from mixing.
Generation Generate(const Coordinates& points, int quadrant) {
    Generation run;
    PointSet set = ShapeOf(points);
    CollectingSink capture;
    run.ok = GenerateTileset(set, run.tiles, quadrant, capture);
    run.text = capture.Text();
    return run;
}

// Everything of a tile the file shows.
std::string Describe(const Tile& tile) {
    // The glues follow in the order north, east, south, west, so the plain tile of (1,1), which
    // grows from the south, has its only real glue in third place.
    std::string text = tile.prefix + "/" + tile.name + "/" + tile.color.Text() + "/" + Glues(tile);
    // One sign per side, in the order of tile.sides: plus for a prefixed side, minus for one
    // without. The seed of the square therefore ends in "++++" and its plain tile in "----".
    for (const TileSide& side : tile.sides) text += side.prefixed ? "+" : "-";
    return text;
}

// The prefixes of a tileset as runs: "{(0,0)V}x4".
std::vector<std::string> PrefixRuns(const Tileset& tiles, std::size_t limit) {
    // Only neighbours are joined, so a prefix that comes back later starts a new run and the
    // result shows the order of the blocks. Plain tiles and the seed both have an empty prefix and
    // therefore share one run, such as "x2" for one plain tile and the seed. The limit counts
    // runs, not tiles.
    std::vector<std::string> runs;
    std::size_t t = 0;
    while (t < tiles.size() && runs.size() < limit) {
        std::size_t end = t;
        while (end < tiles.size() && tiles[end].prefix == tiles[t].prefix) ++end;
        runs.push_back(tiles[t].prefix + "x" + std::to_string(end - t));
        t = end;
    }
    return runs;
}

}  // namespace

TEST(GenerateTileset, TwoByTwoSquareMessagesAndFirstTiles) {
    // With base 2, (1,0) and (0,1) are the only axis points besides the origin, so each feeds
    // itself: (1,0) lists "E 1[1,0]" among its own outputs and is its own input from the west. The
    // number before the brackets is the point's index in grid order.
    Generation run = Generate(kSquare2, 0);
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(run.text,
              "PointSet: (0,0)(1,0)(0,1)(1,1)\n\n"
              "c = 1(base = 2)\n"
              "(1,0) grows from W\n(0,1) grows from S\n(1,1) grows from S\n"
              "Valid fractal definition.\n"
              "Outputs:\n"
              "Type 0[0,0] :N 2[0,1],E 1[1,0],\n"
              "Type 1[1,0] :N 3[1,1],E 1[1,0],\n"
              "Type 2[0,1] :N 2[0,1],\n"
              "Type 3[1,1] :\n"
              "Generating a tileset for a fibered version of the fractal...\n"
              "Creating transition block for type 1 counter (1, 0).\n"
              "\tInput is type 1(1, 0) from the W with prefix {(1,0)H}\n"
              "Creating transition block for type 2 counter (0, 1).\n"
              "\tInput is type 2(0, 1) from the S with prefix {(0,1)V}\n"
              "Creating transition block for type 3 counter (1, 1).\n"
              "\tInput is type 1(1, 0) from the S with prefix {(1,0)V}\n");
    // (1,1): 1 plain tile, seed, 2 + 2 origin tiles, 22 + 22 + 20 transition tiles, 6 x 71.
    ASSERT_EQ(run.tiles.size(), 496u);
    EXPECT_EQ(Describe(run.tiles[0]), "/(1,1)//(1,1) | -99 (0) | -99 (0) | 1,0 (2) | -99 (0)----");
    EXPECT_EQ(Describe(run.tiles[1]),
              "/SEED//SEED | {(0,0)V}M0L (2) | {(0,0)H}M0L (2) | -99 (0) | M (0)++++");
    EXPECT_EQ(PrefixRuns(run.tiles, 20),
              (std::vector<std::string>{"x2", "{(0,0)V}x2", "{(0,0)H}x2", "{(1,0)T}x22", "{(1,0)V}x71",
                                        "{(1,0)H}x71", "{(0,1)T}x22", "{(0,1)V}x71", "{(0,1)H}x71",
                                        "{(1,1)T}x20", "{(1,1)V}x71", "{(1,1)H}x71"}));
}

TEST(GenerateTileset, BlockOrderAndPlainTiles) {
    Generation l = Generate(kLShape, 0);
    ASSERT_TRUE(l.ok);
    // The seed, 2 x 4 origin tiles, and four points with 20 transition tiles and two blocks of 110
    // each: 1 + 8 + 4 x 240 = 969. No point lies off the axes, so there is no plain tile and the
    // first run is the seed alone.
    EXPECT_EQ(l.tiles.size(), 969u);
    EXPECT_EQ(PrefixRuns(l.tiles, 8),
              (std::vector<std::string>{"x1", "{(0,0)V}x4", "{(0,0)H}x4", "{(1,0)T}x20", "{(1,0)V}x110",
                                        "{(1,0)H}x110", "{(2,0)T}x20", "{(2,0)V}x110"}));

    Generation r = Generate(kRing, 0);
    ASSERT_TRUE(r.ok);
    // Plain tiles come in grid order, row by row from the bottom: (2,1), then (1,2), then (2,2).
    // Their glues join up as well: the north glue "2,1" of the first is the south glue of the
    // third.
    EXPECT_EQ(Describe(r.tiles[0]), "/(2,1)//(2,1) | 2,1 (2) | -99 (0) | 2,0 (2) | -99 (0)----");
    EXPECT_EQ(Describe(r.tiles[1]), "/(1,2)//(1,2) | -99 (0) | -99 (0) | -99 (0) | 0,2 (2)----");
    EXPECT_EQ(Describe(r.tiles[2]), "/(2,2)//(2,2) | -99 (0) | -99 (0) | 2,1 (2) | -99 (0)----");
    EXPECT_EQ(r.tiles[3].name, "SEED");
}

// A refusal is checked by its whole text, which also fixes the order of the checks. A shape that
// isn't square or leaves the quadrant fails before the "c =" line; connection, axis points and the
// minimum size are checked after it, in that order.
TEST(GenerateTileset, RefusesIllegalDefinitions) {
    struct Case {
        const char* name;
        Coordinates points;
        int quadrant;
        std::string text;
    };
    const std::string square =
        "\n\nERROR:  Illegal fractal definition:  The input points do not form a square.\n\n";
    const std::string apart =
        "\nERROR:  Illegal fractal definition:  The points aren't connected.  Aborting.\n\n";
    const std::string axes =
        "\n\nERROR:  Illegal fractal definition:  All points along the x and y axes must be included.\n\n";
    const std::string outside =
        "\n\nERROR:  Illegal fractal definition:  All points must lie in the chosen quadrant.\n\n";
    // The echoed points are turned to the first quadrant, shifted so the smallest x and y are 0,
    // and sorted. In "outside quadrant 2", one turn back gives (0,0), (0,1) and (-1,0); shifting
    // by 1 gives (1,0), (1,1) and (0,0), echoed as (0,0)(1,0)(1,1). The int extremes need wider
    // arithmetic: negating or shifting INT_MIN gives 2147483648, one more than an int holds. In
    // "axis point missing", (1,1) is still reached through (0,1), so only the axis check can
    // refuse it.
    const Case cases[] = {
        {"not square", {{0, 0}, {1, 0}, {2, 0}, {0, 1}}, 0, "PointSet: (0,0)(1,0)(2,0)(0,1)\n\n" + square},
        {"not connected",
         {{0, 0}, {2, 0}, {0, 2}, {2, 2}},
         0,
         "PointSet: (0,0)(2,0)(0,2)(2,2)\n\nc = 2(base = 3)\n" + apart},
        {"no origin",
         {{1, 0}, {0, 1}, {1, 1}},
         0,
         "PointSet: (1,0)(0,1)(1,1)\n\nc = 1(base = 2)\n"
         "ERROR:  Can't calculate inputs for points because no origin has been set.\n" +
             apart},
        {"axis point missing",
         {{0, 0}, {0, 1}, {1, 1}},
         0,
         "PointSet: (0,0)(0,1)(1,1)\n\nc = 1(base = 2)\n(0,1) grows from S\n(1,1) grows from W\n" + axes},
        {"outside quadrant 1", {{0, 0}, {-1, 0}}, 0, "PointSet: (0,0)(1,0)\n\n" + outside},
        {"outside quadrant 2", {{0, 0}, {1, 0}, {0, 1}}, 1, "PointSet: (0,0)(1,0)(1,1)\n\n" + outside},
        {"one cell",
         {{0, 0}},
         0,
         "PointSet: (0,0)\n\nc = 0(base = 1)\n"
         "\n\nERROR:  Illegal fractal definition:  The generator must be at least 2 x 2 cells.\n\n"},
        {"int extremes, quadrant 3",
         {{0, 0}, {INT_MIN, INT_MIN}},
         2,
         "PointSet: (0,0)(2147483648,2147483648)\n\nc = 2147483648(base = 2147483649)\n" + apart},
        {"int extremes, quadrant 1",
         {{0, 0}, {INT_MAX, INT_MAX}},
         0,
         "PointSet: (0,0)(2147483647,2147483647)\n\nc = 2147483647(base = 2147483648)\n" + apart},
        {"int extremes outside",
         {{INT_MIN, INT_MAX}, {0, 0}},
         0,
         "PointSet: (2147483648,0)(0,2147483647)\n\n" + outside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointSet set = ShapeOf(c.points);
        // The result starts with a tile of its own, so a refusal that cleared or partly filled the
        // caller's tileset would show.
        Tileset result(1, Tile("kept"));
        CollectingSink capture;
        EXPECT_FALSE(GenerateTileset(set, result, c.quadrant, capture));
        EXPECT_EQ(capture.Text(), c.text);
        ASSERT_EQ(result.size(), 1u);
        EXPECT_EQ(result[0].name, "kept");
    }
}

TEST(PrepareGenerator, PutsThePointsInGridOrderAndNumbersThem) {
    // The L drawn in quadrant 4 ("3"), listed backward: the preparation turns it, sorts it and
    // numbers it, so its messages and tiles are those of the L in grid order in quadrant 1.
    const Coordinates drawn = {{-2, 0}, {0, 2}, {0, 1}, {-1, 0}, {0, 0}};
    PreparedGenerator prepared;
    std::string text;
    {
        CollectingSink capture;
        ASSERT_TRUE(PrepareGenerator(ShapeOf(drawn), 3, prepared, capture));
        text = capture.Text();
    }
    const std::string echo = "PointSet: (0,0)(1,0)(2,0)(0,1)(0,2)\n\n";
    EXPECT_EQ(text.substr(0, echo.size()), echo);
    EXPECT_EQ(prepared.base, 3);
    // The points are stored already turned, and the quadrant is kept beside them, since the tiles
    // still have to be rotated to match the drawing.
    EXPECT_EQ(prepared.quadrant, 3);
    EXPECT_EQ(prepared.tileCount, 969);
    const Coordinates order = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}};
    ASSERT_EQ(prepared.points.Size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(std::make_pair(prepared.points.At(i).x, prepared.points.At(i).y), order[i]);
        // The inputs checked below are ids, and they work as positions in the list only while id
        // and index agree.
        EXPECT_EQ(prepared.points.At(i).id, static_cast<int>(i));
    }
    // The axis loops: (0,2) feeds (0,1) from the south, (2,0) feeds (1,0) from the west.
    EXPECT_EQ(prepared.points.At(3).input, 4);
    EXPECT_EQ(prepared.points.At(3).inputSide, kSouth);
    EXPECT_EQ(prepared.points.At(1).input, 2);
    EXPECT_EQ(prepared.points.At(1).inputSide, kWest);

    // A refused drawing leaves the prepared generator as it was.
    CollectingSink quiet;
    // The struct already holds the L, so its base and five points show whether the refused call
    // touched it.
    EXPECT_FALSE(PrepareGenerator(ShapeOf({{0, 0}, {1, 0}}), 0, prepared, quiet));
    EXPECT_EQ(prepared.base, 3);
    EXPECT_EQ(prepared.points.Size(), 5u);
}

// Records what a sink is handed.
class RecordingSink : public TileSink {
public:
    void Begin(long long count) override { announced.push_back(count); }
    // Keeps only the size and the last prefix of a batch, not its tiles. The last tile is the
    // telling one, because a batch may join a transition block and the vertical block after it.
    void Take(Tileset& batch) override {
        batches.push_back(batch.size());
        // back() on an empty batch would be undefined, so an empty batch is recorded with an empty
        // prefix.
        prefixes.push_back(batch.empty() ? "" : batch.back().prefix);
    }
    std::vector<long long> announced;
    std::vector<std::size_t> batches;
    std::vector<std::string> prefixes;  // of the last tile of each batch
};

TEST(EmitTiles, HandsOverOneBlockAtATimeAfterTheExactCount) {
    PreparedGenerator l = Prepared(kLShape);
    RecordingSink sink;
    {
        CollectingSink capture;
        EmitTiles(l, sink, capture);
        const std::string first = "Generating a tileset for a fibered version of the fractal...\n";
        EXPECT_EQ(capture.Text().substr(0, first.size()), first);
    }
    // Comparing the whole vector also shows that the count is announced exactly once.
    EXPECT_EQ(sink.announced, std::vector<long long>{969});
    // The seed alone (no plain tiles), the origin's two blocks, then per point its transition and
    // vertical block, and its horizontal block.
    EXPECT_EQ(sink.batches, (std::vector<std::size_t>{1, 4, 4, 130, 110, 130, 110, 130, 110, 130, 110}));
    // The batches add up to the announced count: 1 + 4 + 4 + 4 x (130 + 110) = 969, where 130 is
    // 20 transition tiles plus 110 vertical ones. Batch 3 thus ends in the vertical prefix of
    // (1,0), and batch 10 is the horizontal block of the last point, (0,2).
    EXPECT_EQ(sink.prefixes[0], "");
    EXPECT_EQ(sink.prefixes[3], "{(1,0)V}");
    EXPECT_EQ(sink.prefixes[10], "{(0,2)H}");
}

TEST(GenerateTileset, RefusesMoreThanAMillionTileTypesBeforeBuilding) {
    Coordinates filled;
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 26; ++x) filled.push_back({x, y});
    // The refusal comes after the list of outputs, whose last entry is index 25 x 26 + 25 = 675,
    // and before the line that opens the building. The tileset therefore stays empty.
    Generation run = Generate(filled, 0);
    EXPECT_FALSE(run.ok);
    EXPECT_TRUE(run.tiles.empty());
    const std::string tail =
        "Type 675[25,25] :\n"
        "\n\nERROR:  The tileset would have 1373676 tile types; at most 1000000 can be generated.\n\n";
    // Guards the subtraction in the next check, which would wrap round if the text were shorter
    // than the tail.
    ASSERT_GE(run.text.size(), tail.size());
    EXPECT_EQ(run.text.substr(run.text.size() - tail.size()), tail);
    EXPECT_EQ(run.text.find("Generating a tileset"), std::string::npos);
}

TEST(GenerateTileset, CountMatchesTheTilesBuilt) {
    struct Case {
        const char* name;
        Coordinates points;
        int base;
    };
    const Case cases[] = {
        {"square", kSquare2, 2}, {"L", kLShape, 3}, {"ring", kRing, 3}, {"backward", kBackward, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Generation run = Generate(c.points, 0);
        ASSERT_TRUE(run.ok);
        // The count is worked out in the preparation, without building a tile, and it decides both
        // the limit and what a sink is told in advance. It has to equal the number really built
        // for each kind of shape, including one with reverse growth.
        PreparedGenerator prepared = Prepared(c.points);
        EXPECT_EQ(prepared.base, c.base);
        EXPECT_EQ(prepared.tileCount, static_cast<long long>(run.tiles.size()));
    }
    // The backward shape is the one here with a point fed from the east, which takes the reverse
    // growth block.
    Generation run = Generate(kBackward, 0);
    EXPECT_NE(
        run.text.find(
            "Creating reverse growth transition block for type 7 counter (2, 2).\n\tInput is from E.\n"),
        std::string::npos);
}

TEST(GenerateTileset, OtherQuadrantsTurnTheDrawingAndRotateTheTiles) {
    // The drawing in quadrant q is the quadrant-0 shape turned clockwise by q quarter turns;
    // its tileset is the quadrant-0 tileset with every tile turned the same way.
    for (const Coordinates& shape : {kBackward, kLShape, kRing}) {
        Generation first = Generate(shape, 0);
        ASSERT_TRUE(first.ok);
        for (int quadrant = 1; quadrant <= 3; ++quadrant) {
            // Listed in reverse, so only the preparation's sort gives the grid order.
            SCOPED_TRACE(quadrant);
            Coordinates drawn;
            for (auto p : shape) {
                // One clockwise quarter turn takes (x,y) to (y,-x), so (1,0) becomes (0,-1) and
                // then (-1,0).
                for (int turn = 0; turn < quadrant; ++turn) p = {p.second, -p.first};
                drawn.insert(drawn.begin(), p);
            }
            Generation run = Generate(drawn, quadrant);
            ASSERT_TRUE(run.ok);
            // The messages are the same in each quadrant, as they describe the shape after it has
            // been turned back.
            EXPECT_EQ(run.text, first.text);
            ASSERT_EQ(run.tiles.size(), first.tiles.size());
            for (std::size_t t = 0; t < first.tiles.size(); ++t) {
                Tile turned = first.tiles[t];
                turned.Rotate(90 * quadrant);
                // A fatal check, so a wrong rotation is reported at its first tile and not once
                // for each of hundreds.
                ASSERT_EQ(Describe(run.tiles[t]), Describe(turned)) << "tile " << t;
            }
        }
        Generation other = Generate(shape, 7);  // an unknown quadrant counts as the first
        ASSERT_EQ(other.tiles.size(), first.tiles.size());
        EXPECT_EQ(Describe(other.tiles.back()), Describe(first.tiles.back()));
    }
}

TEST(GenerateTileset, PreviewGeneratorsOfOtherQuadrantsAreAccepted) {
    // This is the small L, (0,0) (1,0) (0,1), turned once: (1,0) is drawn at (0,-1) and (0,1) at
    // (1,0). The next drawing is the same L turned twice, so both give the same number of tiles.
    Generation second = Generate({{0, 0}, {0, -1}, {1, 0}}, 1);
    EXPECT_TRUE(second.ok);
    const std::string start = "PointSet: (0,0)(1,0)(0,1)\n\nc = 1(base = 2)\n";
    EXPECT_EQ(second.text.substr(0, start.size()), start);
    Generation third = Generate({{0, 0}, {0, -1}, {-1, 0}}, 2);
    EXPECT_TRUE(third.ok);
    EXPECT_EQ(third.tiles.size(), second.tiles.size());
}

TEST(GenerateTileset, WestOutputsCloseWithoutCommaAndCoordinatesOfSeveralDigits) {
    // backward: (3,2) feeds (2,2) through its west side, the only entry without a comma.
    Generation back = Generate(kBackward, 0);
    ASSERT_TRUE(back.ok);
    EXPECT_NE(back.text.find("Type 3[3,0] :N 5[3,1],E 1[1,0],\nType 4[0,1] :N 6[0,2],\n"), std::string::npos);
    EXPECT_NE(back.text.find("\nType 8[3,2] :W 7[2,2]\nType 9[0,3] :N 4[0,1],\n"), std::string::npos);

    // Base 11: both axes, and a column (10,1) to (10,3) at the right end of the x axis. In grid
    // order (10,0) is index 10, (10,2) index 14, (10,3) index 16 and (0,10) index 23.
    Coordinates wide;
    // Adding the points row by row, left to right, puts them in grid order already, so an index
    // can be counted off: 0 to 10 for the bottom row, two each for rows 1 to 3, then one per row
    // up to 23.
    for (int x = 0; x <= 10; ++x) wide.push_back({x, 0});
    for (int y = 1; y <= 10; ++y) {
        wide.push_back({0, y});
        if (y <= 3) wide.push_back({10, y});
    }
    Generation run = Generate(wide, 0);
    ASSERT_TRUE(run.ok);
    EXPECT_NE(run.text.find("c = 10(base = 11)\n"), std::string::npos);
    EXPECT_NE(run.text.find("\nType 10[10,0] :N 12[10,1],E 1[1,0],\n"), std::string::npos);
    EXPECT_NE(run.text.find("Creating transition block for type 16 counter (10, 3).\n"
                            "\tInput is type 14(10, 2) from the S with prefix {(10,2)V}\n"),
              std::string::npos);
    // 3 plain tiles, the seed, 2 x 20 origin tiles, and 23 points with 20 + 2 x 422 tiles each.
    ASSERT_EQ(run.tiles.size(), 19916u);
    EXPECT_EQ(Describe(run.tiles[0]), "/(10,1)//(10,1) | 10,1 (2) | -99 (0) | 10,0 (2) | -99 (0)----");
    // The block of (10,3): transition tiles first, then the vertical block.
    std::size_t at = 0;
    while (at < run.tiles.size() && run.tiles[at].prefix != "{(10,3)T}") ++at;
    // Also fails when the prefix isn't found, since at then equals the size. Otherwise it ensures
    // that the whole stretch of 20 + 844 tiles read below exists.
    ASSERT_LT(at + 20 + 2 * 422, run.tiles.size() + 1);
    EXPECT_EQ(Glues(run.tiles[at]), "M0 | {(10,3)V}M0L (2) | {(10,3)H}m0L (2) | {(10,2)V}M10L (2) | -99 (0)");
    // Another name for the whole tileset, not a slice of it: the indices below still count from
    // the first tile, with v as the start of the vertical block.
    const Tileset& vertical = run.tiles;
    const std::size_t v = at + 20;
    EXPECT_EQ(vertical[v].prefix, "{(10,3)V}");
    // Group 1, i = 10: the last line closes, since (10,3) has no output to the north or east;
    // only the horizontal line meets a plain tile, that of (10,1).
    EXPECT_EQ(Glues(vertical[v + 18]), " | -99 (0) | -99 (0) | {(10,3)V}M9L (2) | -99 (0)");
    EXPECT_EQ(vertical[v + 422].prefix, "{(10,3)H}");
    EXPECT_EQ(Glues(vertical[v + 422 + 18]), " | 10,0 (2) | -99 (0) | -99 (0) | {(10,3)H}M9L (2)");
    // 16g for i = 10 names (0,10) on the flank and (10,0) behind axis index 23 on the outer side.
    const std::size_t g16 = v + 14 * 11 - 4 + 3 * 10 + 6 * 11 + 2 * 11 + 10 * 10;
    EXPECT_EQ(Glues(vertical[g16 + 6]),
              "10L | {(10,3)V}#0L (2) | {(0,10)H}m0 (1) | {(10,3)V}10L (1) | {(10,3)V}#[23]{(10,0)V} (1)");
}
