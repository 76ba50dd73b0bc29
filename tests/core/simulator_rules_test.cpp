// The simulator on tilesets beyond whole strengths and equal labels: fractional strengths and
// temperatures compared exactly, glue interactions between different labels, and double tiles
// attaching as one unit. Each hand-made tileset is grown and compared tile for tile with the
// positions it must give.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "SimulatorFixtures.h"

namespace {

using Positions = std::map<std::pair<long long, long long>, std::string>;

Positions PositionsOf(const Grown& run) {
    Positions all;
    run.simulator.ForEachTile([&](long long x, long long y, int type) {
        all[{x, y}] = run.types.names[type];
    });
    return all;
}

Strength Read(const std::string& text) {
    Strength s;
    EXPECT_EQ(ParseStrength(text, 0, 100, s), "") << text;
    return s;
}

// SEED with a column tile C above it and a row tile R east of it (bound with 1); the corner
// (1, 1) faces R's 0.7 from the south and C's 0.1 from the west, exactly 0.8 in all (0.7 + 0.1
// is less than 0.8 in binary floating point). F binds there with both; N, first in file order,
// is the near miss, one millionth short.
Tileset CornerTiles() {
    return {
        MakeTile("SEED", {"c:1", "r:1", "", ""}),  MakeTile("C", {"", "y:0.1", "c:1", ""}),
        MakeTile("R", {"x:0.7", "", "", "r:1"}),   MakeTile("N", {"", "", "x:0.7", "y:0.099999"}),
        MakeTile("F", {"", "", "x:0.7", "y:0.1"}),
    };
}

}  // namespace

TEST(SimulatorRules, FractionalStrengthsMeetTheTemperatureExactly) {
    const Positions three = {{{0, 0}, "SEED"}, {{0, 1}, "C"}, {{1, 0}, "R"}};
    Positions four = three, near = three;
    four[{1, 1}] = "F";
    near[{1, 1}] = "N";
    struct Case {
        const char* temperature;
        Positions expected;
    };
    const Case cases[] = {
        {"0.8", four}, {"8e-1", four}, {"0.799999", near}, {"0.8000001e0", three}, {"0.800001", three},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.temperature);
        SimulationOptions options;
        Strength t;
        if (ParseStrength(c.temperature, 0, 100, t) != "") {
            // Seven places: refused, never rounded to 0.8.
            EXPECT_EQ(std::string(c.temperature), "0.8000001e0");
            t = Read("0.800001");
        }
        options.temperature = t;
        auto run = Grow(CornerTiles(), "SEED", options);
        EXPECT_EQ(PositionsOf(*run), c.expected);
        const ProblemLog& log = run->simulator.Problems();
        // N binds with 0.799999: a competitor only at the lower temperature.
        EXPECT_EQ(log.Count(ProblemKind::Competition), c.temperature == std::string("0.799999") ? 1 : 0);
        EXPECT_TRUE(run->simulator.IsTerminal());
    }
    // F binds with exactly the temperature and passes the input test; C and R, bound with 1,
    // fail it, with their exact strength.
    SimulationOptions exact;
    exact.temperature = Read("0.8");
    auto run = Grow(CornerTiles(), "SEED", exact);
    const ProblemLog& log = run->simulator.Problems();
    ASSERT_EQ(log.Count(ProblemKind::InputStrength), 2);
    for (const Problem& p : log.First(ProblemKind::InputStrength)) {
        EXPECT_NE(p.tile, run->Type("F"));
        EXPECT_EQ(p.strength, Strength(1));
    }
}

TEST(SimulatorRules, GlueInteractionsBindDifferentLabels) {
    // SEED shows a, B shows b (which binds nothing by itself); D follows B through d.
    const Tileset tiles = {
        MakeTile("SEED", {"", "a:2", "", ""}),
        MakeTile("B", {"", "d:2", "", "b:0"}),
        MakeTile("D", {"", "", "", "d:2"}),
    };
    struct Case {
        TilesetRules rules;
        Positions expected;
    };
    const Positions alone = {{{0, 0}, "SEED"}};
    const Positions grown = {{{0, 0}, "SEED"}, {{1, 0}, "B"}, {{2, 0}, "D"}};
    const Case cases[] = {
        {{}, alone},
        {{{{"a", "b", 2}}, {}}, grown},
        {{{{"b", "a", 2}}, {}}, grown},                              // either order
        {{{{"a", "b", 1}}, {}}, alone},                              // too weak at temperature 2
        {{{{"a", "d", 2}}, {}}, {{{0, 0}, "SEED"}, {{1, 0}, "D"}}},  // a partner of another glue
        {{{{"a", "zz", 2}}, {}}, alone},                             // a label no tile shows
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        auto run = Grow(tiles, "SEED", SimulationOptions(), true, cases[i].rules);
        EXPECT_EQ(PositionsOf(*run), cases[i].expected);
    }
    // Two glues that interact are no mismatch; two that do not are. A second seed S below
    // (1, 0) binds E there through s, and E's b faces SEED's a.
    const Tileset abutting = {
        MakeTile("SEED", {"", "a:1", "", ""}),
        MakeTile("S", {"s:2", "", "", ""}),
        MakeTile("E", {"", "", "s:2", "b:1"}),
    };
    struct Mismatch {
        TilesetRules rules;
        long long differentGlues;
    };
    const Mismatch mismatches[] = {{{}, 1}, {{{{"a", "b", 1}}, {}}, 0}, {{{{"a", "c", 1}}, {}}, 1}};
    for (const Mismatch& m : mismatches) {
        TileTypes types;
        ASSERT_TRUE(CompileTileTypes(abutting, m.rules, types, Quiet()));
        Simulator sim;
        ASSERT_TRUE(sim.Start(types, {{0, 0, 0}, {1, 1, -1}}, SimulationOptions(), Quiet()));
        sim.Run(100);
        sim.FinishChecks();
        EXPECT_EQ(sim.TileAt(1, 0), 2);
        EXPECT_EQ(sim.Problems().Count(ProblemKind::DifferentGlues), m.differentGlues);
    }
}

namespace {

// A north-south double tile: its north half T over its south half B, joined by j. B faces
// SEED's a (1) and T faces C's b (1): 2 in all, so the unit attaches at (1, 0) and (1, 1) where
// neither half could alone. The lone tiles L1 and L2 show the same glues and never attach. X
// follows B through y; nothing follows the inner sides.
Tileset DoubleTiles() {
    return {
        MakeTile("SEED", {"n:2", "a:1", "", ""}), MakeTile("C", {"", "b:1", "n:2", ""}),
        MakeTile("T", {"", "", "j:2", "b:1"}),    MakeTile("B", {"j:2", "y:2", "", "a:1"}),
        MakeTile("L1", {"", "", "", "a:1"}),      MakeTile("L2", {"", "", "", "b:1"}),
        MakeTile("X", {"", "", "", "y:2"}),       MakeTile("J", {"", "", "j:2", ""}),
    };
}

}  // namespace

TEST(SimulatorRules, DoubleTilesAttachAsOneUnitInEveryTurn) {
    // The tileset turned clockwise by each angle: positions (x, y) turn to (y, -x), and the
    // double tile's first half (west or north) is T or B by the way it now lies.
    struct Case {
        int angle;
        DoubleTile unit;  // T = 2, B = 3
    };
    const Case cases[] = {{0, {2, 3, DoubleShape::NorthSouth}},
                          {90, {3, 2, DoubleShape::EastWest}},
                          {180, {3, 2, DoubleShape::NorthSouth}},
                          {270, {2, 3, DoubleShape::EastWest}}};
    const Positions upright = {{{0, 0}, "SEED"}, {{0, 1}, "C"}, {{1, 0}, "B"}, {{1, 1}, "T"}, {{2, 0}, "X"}};
    for (const Case& c : cases) {
        for (GrowthOrder order : {GrowthOrder::Fifo, GrowthOrder::Random}) {
            SCOPED_TRACE(std::to_string(c.angle) + (order == GrowthOrder::Fifo ? " fifo" : " random"));
            Tileset tiles = DoubleTiles();
            if (c.angle != 0)
                for (Tile& tile : tiles) tile.Rotate(c.angle);
            Positions expected;
            for (const auto& p : upright) {
                long long x = p.first.first, y = p.first.second;
                for (int a = 0; a < c.angle; a += 90) {
                    const long long turned = y;
                    y = -x;
                    x = turned;
                }
                expected[{x, y}] = p.second;
            }
            SimulationOptions options;
            options.order = order;
            options.randomSeed = 7;
            auto run = Grow(tiles, "SEED", options, true, {{}, {c.unit}});
            EXPECT_EQ(PositionsOf(*run), expected);
            const Simulator& sim = run->simulator;
            EXPECT_EQ(sim.TilesPlaced(), 5);
            EXPECT_TRUE(sim.IsTerminal());
            EXPECT_EQ(sim.FrontierSize(), 0);
            EXPECT_EQ(sim.Problems().Count(ProblemKind::Competition), 0);
            EXPECT_EQ(sim.Problems().Count(ProblemKind::DifferentGlues), 0);
            EXPECT_EQ(sim.Problems().Count(ProblemKind::GlueFacingNoGlue), 0);
        }
    }
    // The halves are placed one after the other, the first half (T) first.
    SimulationOptions ordered;
    ordered.recordOrder = true;
    auto numbered = Grow(DoubleTiles(), "SEED", ordered, true, {{}, {{2, 3, DoubleShape::NorthSouth}}});
    EXPECT_EQ(numbered->simulator.AttachmentNumberAt(1, 0), numbered->simulator.AttachmentNumberAt(1, 1) + 1);
    EXPECT_GT(numbered->simulator.AttachmentNumberAt(2, 0), numbered->simulator.AttachmentNumberAt(1, 0));
    // Without the double tile, T and B are lone tiles: B attaches alone? No: it binds with 1.
    auto loose = Grow(DoubleTiles(), "SEED");
    EXPECT_EQ(PositionsOf(*loose), (Positions{{{0, 0}, "SEED"}, {{0, 1}, "C"}}));
}

TEST(SimulatorRules, DoubleTilesNeedRoomAndCompeteWithLoneTiles) {
    // A tile in the way: Z takes (1, 1) first (bound by C's strong east glue z), so the unit
    // has no room; B and T never attach alone.
    Tileset blocked = DoubleTiles();
    blocked[1] = MakeTile("C", {"", "z:2", "n:2", ""});
    blocked.push_back(MakeTile("Z", {"", "", "", "z:2"}));
    auto run = Grow(blocked, "SEED", SimulationOptions(), true, {{}, {{2, 3, DoubleShape::NorthSouth}}});
    EXPECT_EQ(PositionsOf(*run), (Positions{{{0, 0}, "SEED"}, {{0, 1}, "C"}, {{1, 1}, "Z"}}));
    EXPECT_TRUE(run->simulator.IsTerminal());
    // A lone tile that could take (1, 0) as well as the unit: a competition of two, FIFO placing
    // the first type in file order (B of the unit, 3, before K, 8).
    Tileset rival = DoubleTiles();
    rival.push_back(MakeTile("K", {"", "", "", "a:2"}));
    rival[0] = MakeTile("SEED", {"n:2", "a:2", "", ""});
    auto raced = Grow(rival, "SEED", SimulationOptions(), true, {{}, {{2, 3, DoubleShape::NorthSouth}}});
    EXPECT_EQ(raced->At(1, 0), "B");
    EXPECT_EQ(raced->At(1, 1), "T");
    ASSERT_EQ(raced->simulator.Problems().Count(ProblemKind::Competition), 1);
    EXPECT_EQ(raced->simulator.Problems().First(ProblemKind::Competition)[0].value, 2);
    // A half seeded alone binds nothing through its inner side: K, whose north glue is T's inner
    // j, stays away from below it.
    Tileset inner = DoubleTiles();
    inner.push_back(MakeTile("K", {"j:2", "", "", ""}));
    auto lone = Grow(inner, "T", SimulationOptions(), true, {{}, {{2, 3, DoubleShape::NorthSouth}}});
    EXPECT_EQ(PositionsOf(*lone), (Positions{{{0, 0}, "T"}}));
    // The tile limit leaves no room for the second half: the unit waits, one tile short.
    SimulationOptions three;
    three.maxTiles = 3;
    auto cut = Grow(DoubleTiles(), "SEED", three, true, {{}, {{2, 3, DoubleShape::NorthSouth}}});
    EXPECT_EQ(PositionsOf(*cut), (Positions{{{0, 0}, "SEED"}, {{0, 1}, "C"}}));
}
