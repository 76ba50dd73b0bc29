// The simulator on small hand-made tilesets, one for each finding: a counter that terminates, a
// competition, a race that FIFO order hides, the mismatches by kind, a tile bound with more than
// the temperature, a stuck front; and the bounds, the batches and the random order.

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "SimulatorFixtures.h"
#include "TestUtil.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::assembly;

namespace {

// The counter's value in row y: bits at x = -3 (most significant) to -1.
int CounterRow(const Grown& run, int y) {
    int value = 0;
    for (int x = -3; x <= -1; ++x) {
        const int t = run.simulator.TileAt(x, y);
        if (t < 0) return -1;
        // The value a bit tile holds is the glue it shows to the north.
        value = value * 2 + (run.types.glueLabels[run.types.glues[t].glue[0]] == "1" ? 1 : 0);
    }
    return value;
}

}  // namespace

TEST(Simulator, ThreeBitCounterCountsToSevenAndStops) {
    auto run = Grow(CounterTiles(), "SEED");
    const Simulator& sim = run->simulator;
    for (int y = 0; y <= 7; ++y) EXPECT_EQ(CounterRow(*run, y), y) << "row " << y;
    EXPECT_EQ(run->At(0, 7), "R7");
    EXPECT_EQ(sim.TilesPlaced(), 32);  // seed row 4, column 7, bits 3 x 7
    EXPECT_EQ(sim.Attachments(), 31);
    EXPECT_TRUE(sim.IsTerminal());
    EXPECT_FALSE(sim.ReachedTileLimit());
    const SiteBox box = sim.BoundingBox();
    EXPECT_EQ(box.minX, -3);
    EXPECT_EQ(box.maxX, 0);
    EXPECT_EQ(box.minY, 0);
    EXPECT_EQ(box.maxY, 7);
    const ProblemLog& log = sim.Problems();
    EXPECT_EQ(log.Count(ProblemKind::Competition), 0);
    EXPECT_EQ(log.Count(ProblemKind::InputStrength), 0);
    EXPECT_EQ(log.Count(ProblemKind::RivalBinds), 0);
    EXPECT_EQ(log.Count(ProblemKind::DifferentGlues), 0);
    EXPECT_EQ(log.Count(ProblemKind::UnequalStrengths), 0);
    // The carry out of the top bit faces nothing, and so does the top row's value: stuck by design.
    EXPECT_EQ(log.Count(ProblemKind::StuckSite), 10);
    EXPECT_EQ(log.stuckByStrength, (std::map<Strength, long long>{{1, 10}}));
}

TEST(Simulator, TemperatureOneMakesTheCounterCompete) {
    SimulationOptions options;
    options.temperature = 1;
    options.maxTiles = 200;
    auto run = Grow(CounterTiles(), "SEED", options);
    EXPECT_GT(run->simulator.Problems().Count(ProblemKind::Competition), 0);
}

TEST(Simulator, CompetitionPlacesTheFirstTypeInFileOrder) {
    auto run = Grow(CompetitionTiles(), "SEED");
    EXPECT_EQ(run->At(1, 0), "A1");
    const ProblemLog& log = run->simulator.Problems();
    ASSERT_EQ(log.Count(ProblemKind::Competition), 1);
    const Problem& p = log.First(ProblemKind::Competition)[0];
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(p.tile, run->Type("A1"));
    EXPECT_EQ(p.other, run->Type("A2"));
    EXPECT_EQ(p.value, 2);
    // The other type could bind through the sides that are not outputs of the one placed.
    EXPECT_EQ(log.Count(ProblemKind::RivalBinds), 1);
}

TEST(Simulator, RandomOrderDrawsUniformlyAmongCompetingTypes) {
    // SEED's east glue fits three tile types. FIFO always places the first; random order draws
    // each about equally often, the same for the same seed, and reports what it placed.
    Tileset tiles = CompetitionTiles();
    tiles.push_back(MakeTile("A3", {"", "", "", "a:2"}));
    std::map<std::string, int> placed;
    for (uint64_t seed = 0; seed < 300; ++seed) {
        SimulationOptions options;
        options.order = GrowthOrder::Random;
        options.randomSeed = seed;
        auto run = Grow(tiles, "SEED", options);
        const std::string winner = run->At(1, 0);
        ++placed[winner];
        EXPECT_EQ(Grow(tiles, "SEED", options)->At(1, 0), winner) << "seed " << seed;
        const std::vector<Problem>& found = run->simulator.Problems().First(ProblemKind::Competition);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].tile, run->Type(winner));
        EXPECT_EQ(found[0].other, run->Type(winner == "A1" ? "A2" : "A1"));
        EXPECT_EQ(found[0].value, 3);
        // The tile placed bound with exactly the temperature through its west side.
        EXPECT_EQ(run->simulator.Problems().Count(ProblemKind::InputStrength), 0);
    }
    ASSERT_EQ(placed.size(), 3u);
    for (const auto& entry : placed) {
        EXPECT_GT(entry.second, 70) << entry.first;  // 100 expected; 3.5 standard deviations
        EXPECT_LT(entry.second, 130) << entry.first;
    }
    EXPECT_EQ(Grow(tiles, "SEED")->At(1, 0), "A1");
}

TEST(Simulator, RaceHiddenByFifoFailsLocalDeterminism) {
    auto run = Grow(RaceTiles(), "SEED");
    const ProblemLog& log = run->simulator.Problems();
    // FIFO reaches (2, 1) by the short path first, when only YA can attach there.
    EXPECT_EQ(run->At(2, 1), "YA");
    EXPECT_EQ(log.Count(ProblemKind::Competition), 0);
    EXPECT_TRUE(run->simulator.IsTerminal());
    // The long path's B4 arrives later and shows XB's glue to YA's bare south side...
    ASSERT_EQ(log.Count(ProblemKind::GlueFacingNoGlue), 1);
    const Problem& mismatch = log.First(ProblemKind::GlueFacingNoGlue)[0];
    EXPECT_EQ(mismatch.x, 2);
    EXPECT_EQ(mismatch.y, 0);
    EXPECT_EQ(mismatch.side, 0);
    EXPECT_EQ(mismatch.tile, run->Type("B4"));
    EXPECT_EQ(mismatch.other, run->Type("YA"));
    EXPECT_EQ(mismatch.strength, Strength(2));
    // ...and the local determinism test sees that XB could bind there instead.
    EXPECT_EQ(log.Count(ProblemKind::InputStrength), 0);
    ASSERT_EQ(log.Count(ProblemKind::RivalBinds), 1);
    const Problem& rival = log.First(ProblemKind::RivalBinds)[0];
    EXPECT_EQ(rival.x, 2);
    EXPECT_EQ(rival.y, 1);
    EXPECT_EQ(rival.tile, run->Type("YA"));
    EXPECT_EQ(rival.other, run->Type("XB"));
    EXPECT_EQ(rival.strength, Strength(2));
}

TEST(Simulator, RandomOrderIsReproducibleAndCanWinTheRace) {
    std::vector<std::string> winners;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        SimulationOptions options;
        options.order = GrowthOrder::Random;
        options.randomSeed = seed;
        auto first = Grow(RaceTiles(), "SEED", options);
        auto again = Grow(RaceTiles(), "SEED", options);
        EXPECT_EQ(first->At(2, 1), again->At(2, 1)) << "seed " << seed;
        EXPECT_EQ(first->simulator.TilesPlaced(), 8);
        winners.push_back(first->At(2, 1));
    }
    EXPECT_NE(std::count(winners.begin(), winners.end(), "XB"), 0);
    EXPECT_NE(std::count(winners.begin(), winners.end(), "YA"), 0);
}

TEST(Simulator, ComparisonWithReferenceFindsTheFirstDifference) {
    auto fifo = Grow(RaceTiles(), "SEED");
    // The first random seed that places XB, as the previous test shows there is one.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        SimulationOptions options;
        options.order = GrowthOrder::Random;
        options.randomSeed = seed;
        auto other = Grow(RaceTiles(), "SEED", options, false);
        other->simulator.SetReference(&fifo->simulator, 3);
        other->simulator.Run(1LL << 40);
        other->simulator.FinishChecks();
        const std::vector<Problem>& found = other->simulator.Problems().First(ProblemKind::OrderDifference);
        EXPECT_EQ(found.empty(), other->At(2, 1) != "XB") << "seed " << seed;
        if (found.empty()) continue;
        EXPECT_TRUE(other->simulator.Diverged());
        EXPECT_EQ(found[0].x, 2);
        EXPECT_EQ(found[0].y, 1);
        EXPECT_EQ(found[0].tile, fifo->Type("YA"));
        EXPECT_EQ(found[0].other, fifo->Type("XB"));
        EXPECT_EQ(found[0].value, 3);
        return;
    }
    FAIL() << "no random order placed XB";
}

TEST(Simulator, MismatchesCountedByKind) {
    // Two rows, bound along each row and from the seed up; the sides between the rows show each
    // kind of mismatch once: different glues (A/C), unequal strengths (D/E), a glue of strength 1
    // facing none (F/G) and one of strength 2 (H/I).
    const Tileset tiles = {
        MakeTile("SEED", {"sb:2", "sa:2", "", ""}), MakeTile("A", {"p:1", "v:2", "", "sa:2"}),
        MakeTile("D", {"w:1", "f:2", "", "v:2"}),   MakeTile("F", {"n1:1", "h:2", "", "f:2"}),
        MakeTile("H", {"n2:2", "", "", "h:2"}),     MakeTile("B", {"", "u:2", "sb:2", ""}),
        MakeTile("C", {"", "m:1", "q:1", "u:2"}),   MakeTile("E", {"", "g:2", "w:2", "m:1"}),
        MakeTile("G", {"", "i:2", "", "g:2"}),      MakeTile("I", {"", "", "", "i:2"}),
    };
    auto run = Grow(tiles, "SEED");
    EXPECT_EQ(run->simulator.TilesPlaced(), 10);
    const ProblemLog& log = run->simulator.Problems();
    EXPECT_EQ(log.Count(ProblemKind::DifferentGlues), 1);
    EXPECT_EQ(log.Count(ProblemKind::UnequalStrengths), 1);
    EXPECT_EQ(log.Count(ProblemKind::GlueFacingNoGlue), 2);
    EXPECT_EQ(log.glueFacingNoGlueByStrength, (std::map<Strength, long long>{{1, 1}, {2, 1}}));
    struct Expected {
        ProblemKind kind;
        std::string lower, upper;  // the tiles below and above the side
    };
    const Expected expected[] = {{ProblemKind::DifferentGlues, "A", "C"},
                                 {ProblemKind::UnequalStrengths, "D", "E"}};
    for (const Expected& e : expected) {
        const Problem& p = log.First(e.kind)[0];
        SCOPED_TRACE(e.lower);
        // Reported from the tile placed second, on its side toward the other.
        const std::string tile = run->types.names[p.tile], other = run->types.names[p.other];
        EXPECT_TRUE((tile == e.lower && other == e.upper && p.side == 0) ||
                    (tile == e.upper && other == e.lower && p.side == 2));
    }
    // E binds with 1 to C and, through the unequal strengths, 1 to D: exactly the temperature.
    EXPECT_EQ(log.Count(ProblemKind::InputStrength), 0);
    EXPECT_EQ(log.Count(ProblemKind::RivalBinds), 0);
}

TEST(Simulator, TileBoundAboveTheTemperatureFailsLocalDeterminism) {
    // C at (1, 1) attaches with 2 from B on its west and 1 from A below: 3 through its inputs.
    const Tileset tiles = {MakeTile("SEED", {"n:2", "e:2", "", ""}), MakeTile("A", {"y:1", "", "", "e:2"}),
                           MakeTile("B", {"", "x:2", "n:2", ""}), MakeTile("C", {"", "", "y:1", "x:2"})};
    auto run = Grow(tiles, "SEED");
    const ProblemLog& log = run->simulator.Problems();
    ASSERT_EQ(log.Count(ProblemKind::InputStrength), 1);
    const Problem& p = log.First(ProblemKind::InputStrength)[0];
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 1);
    EXPECT_EQ(p.tile, run->Type("C"));
    EXPECT_EQ(p.strength, Strength(3));
    EXPECT_EQ(p.side, (1 << 2) | (1 << 3));  // inputs south and west
}

TEST(Simulator, StuckFrontIsReportedWithTheGluesItShows) {
    // A shows a strength-1 glue east that nothing can use alone, and a strength-2 glue north
    // that no tile type carries: the first is a stuck site, the second is stuck at a tau glue,
    // a finding of its own (at temperature 3 both glues are weaker, both are stuck sites).
    const Tileset tiles = {MakeTile("SEED", {"", "a:2", "", ""}), MakeTile("A", {"c:2", "b:1", "", "a:2"}),
                           MakeTile("X", {"", "", "", "b:1"})};
    auto run = Grow(tiles, "SEED");
    EXPECT_EQ(run->simulator.TilesPlaced(), 2);
    EXPECT_TRUE(run->simulator.IsTerminal());
    const ProblemLog& log = run->simulator.Problems();
    EXPECT_EQ(log.stuckByStrength, (std::map<Strength, long long>{{1, 1}}));
    ASSERT_EQ(log.Count(ProblemKind::StuckSite), 1);
    ASSERT_EQ(log.Count(ProblemKind::StuckAtTauGlue), 1);
    const Problem& weak = log.First(ProblemKind::StuckSite)[0];
    EXPECT_EQ(std::make_pair(weak.x, weak.y), std::make_pair(2LL, 0LL));
    EXPECT_EQ(weak.side, 3);
    EXPECT_EQ(weak.strength, Strength(1));
    EXPECT_EQ(weak.other, run->Type("A"));
    const Problem& strong = log.First(ProblemKind::StuckAtTauGlue)[0];
    EXPECT_EQ(std::make_pair(strong.x, strong.y), std::make_pair(1LL, 1LL));
    EXPECT_EQ(strong.side, 2);
    EXPECT_EQ(strong.strength, Strength(2));
    EXPECT_EQ(strong.other, run->Type("A"));

    SimulationOptions hotter;
    hotter.temperature = 3;
    Tileset hot = tiles;
    hot[0] = MakeTile("SEED", {"", "a:3", "", ""});
    hot[1] = MakeTile("A", {"c:2", "b:1", "", "a:3"});
    auto cooler = Grow(hot, "SEED", hotter);
    EXPECT_EQ(cooler->simulator.Problems().Count(ProblemKind::StuckAtTauGlue), 0);
    EXPECT_EQ(cooler->simulator.Problems().stuckByStrength, (std::map<Strength, long long>{{1, 1}, {2, 1}}));
}

TEST(Simulator, BoundsCutGrowthOff) {
    // The counter reaches from x = -3 to 0 and from y = 0 to 7.
    struct Case {
        const char* name;
        long long maxTiles;
        SiteBox box;
        bool bounded;
        long long placed;
        bool tileLimit;
        long long outside;
    };
    SiteBox lowRows;
    lowRows.minX = -10;
    lowRows.maxX = 10;
    lowRows.minY = -10;
    lowRows.maxY = 2;
    const Case cases[] = {
        {"tile limit", 10, SiteBox(), false, 10, true, 0},
        {"box of three rows", 1000, lowRows, true, 4 + 2 + 6, false, 1},  // R3 could attach above
        {"box wider than the assembly", 1000, SiteBox{-5, -5, 5, 9}, true, 32, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulationOptions options;
        options.maxTiles = c.maxTiles;
        options.bounded = c.bounded;
        options.box = c.box;
        auto run = Grow(CounterTiles(), "SEED", options);
        const Simulator& sim = run->simulator;
        EXPECT_EQ(sim.TilesPlaced(), c.placed);
        EXPECT_EQ(sim.ReachedTileLimit(), c.tileLimit);
        EXPECT_EQ(sim.FrontierSize() > 0, c.tileLimit);
        EXPECT_EQ(sim.AttachableOutside(), c.outside);
        EXPECT_EQ(sim.IsTerminal(), !c.tileLimit && c.outside == 0);
    }
}

TEST(Simulator, BatchesAndResetGiveTheSameAssembly) {
    auto whole = Grow(CounterTiles(), "SEED");
    auto stepped = Grow(CounterTiles(), "SEED", SimulationOptions(), false);
    Simulator& sim = stepped->simulator;
    for (int round = 0; round < 2; ++round) {
        long long steps = 0;
        while (!sim.Finished()) {
            EXPECT_EQ(sim.Run(1), 1);
            ++steps;
        }
        EXPECT_EQ(steps, 31);
        EXPECT_EQ(sim.Run(5), 0);
        whole->simulator.ForEachTile(
            [&](long long x, long long y, int type) { EXPECT_EQ(sim.TileAt(x, y), type) << x << "," << y; });
        EXPECT_EQ(sim.TilesPlaced(), whole->simulator.TilesPlaced());
        sim.Reset();
        EXPECT_EQ(sim.TilesPlaced(), 1);
        EXPECT_EQ(sim.TileAt(0, 0), stepped->Type("SEED"));
        EXPECT_EQ(sim.TileAt(-1, 0), -1);
    }
}

TEST(Simulator, RecordsTheOrderOfPlacementAndTheInputSides) {
    SimulationOptions options;
    options.recordOrder = true;
    auto stepped = Grow(CounterTiles(), "SEED", options, false);
    Simulator& sim = stepped->simulator;
    const int dx[4] = {0, 1, 0, -1}, dy[4] = {1, 0, -1, 0};
    for (int round = 0; round < 2; ++round) {
        long long x = 0, y = 0;
        ASSERT_TRUE(sim.LastPlaced(x, y));
        EXPECT_EQ(sim.AttachmentNumberAt(x, y), 1);  // the seed
        EXPECT_EQ(sim.InputSidesAt(x, y), 0);
        while (sim.Run(1) == 1) {
            ASSERT_TRUE(sim.LastPlaced(x, y));
            EXPECT_EQ(sim.AttachmentNumberAt(x, y), sim.TilesPlaced());
            // Each input side faces a tile placed before, showing the same glue.
            const int inputs = sim.InputSidesAt(x, y);
            EXPECT_NE(inputs, 0) << x << "," << y;
            const TileGlues& glues = stepped->types.glues[sim.TileAt(x, y)];
            for (int s = 0; s < 4; ++s) {
                if (!(inputs & (1 << s))) continue;
                const int across = sim.TileAt(x + dx[s], y + dy[s]);
                ASSERT_GE(across, 0);
                EXPECT_LT(sim.AttachmentNumberAt(x + dx[s], y + dy[s]), sim.TilesPlaced());
                EXPECT_EQ(stepped->types.glues[across].glue[(s + 2) % 4], glues.glue[s]);
            }
        }
        EXPECT_EQ(sim.TilesPlaced(), 32);
        std::vector<long long> numbers;
        sim.ForEachTile(
            [&](long long tx, long long ty, int) { numbers.push_back(sim.AttachmentNumberAt(tx, ty)); });
        std::sort(numbers.begin(), numbers.end());
        for (std::size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], static_cast<long long>(i) + 1);
        EXPECT_EQ(sim.AttachmentNumberAt(-10, -10), 0);
        EXPECT_GT(sim.OrderBytes(), 0u);
        sim.Reset();
    }
    // Without the record there are no numbers, but the inputs and the last tile are known.
    auto plain = Grow(CounterTiles(), "SEED");
    long long x = 0, y = 0;
    ASSERT_TRUE(plain->simulator.LastPlaced(x, y));
    EXPECT_EQ(plain->simulator.AttachmentNumberAt(x, y), 0);
    EXPECT_NE(plain->simulator.InputSidesAt(x, y), 0);
    EXPECT_EQ(plain->simulator.OrderBytes(), 0u);
}

TEST(Simulator, ForEachTileGoesByRowsFromTheLowest) {
    auto run = Grow(CounterTiles(), "SEED");
    std::vector<std::pair<long long, long long>> seen;
    run->simulator.ForEachTile([&](long long x, long long y, int) { seen.emplace_back(y, x); });
    EXPECT_EQ(seen.size(), 32u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST(Simulator, RefusesBadSeeds) {
    TileTypes types;
    ASSERT_TRUE(CompileTileTypes(CompetitionTiles(), types, Quiet()));
    struct Case {
        std::vector<SeedPlacement> seeds;
        SimulationOptions options;
        const char* message;
    };
    SimulationOptions cold;
    cold.temperature = 0;
    const Case cases[] = {
        {{}, SimulationOptions(), "The seed has no tiles.\n"},
        {{{0, 1, 1}, {1, 1, 1}}, SimulationOptions(), "Two seed tiles lie at (1, 1).\n"},
        {{{0, 0, 0}, {1, 1LL << 40, 0}},
         SimulationOptions(),
         "The seed tile at (1099511627776, 0) lies too far from the first one.\n"},
        {{{7, 0, 0}}, SimulationOptions(), "A seed tile at (0, 0) has no tile type.\n"},
        {{{0, 0, 0}}, cold, "The temperature must be above 0.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Simulator sim;
        CollectingSink out;
        EXPECT_FALSE(sim.Start(types, c.seeds, c.options, out));
        EXPECT_EQ(out.Text(), c.message);
    }
}

namespace {

// A chain of tile types east of the seed, each binding the next with strength 2; the last one's
// east glue binds nothing.
Tileset ChainTiles(int length) {
    Tileset tiles = {MakeTile("SEED", {"", "c0:2", "", ""})};
    for (int i = 0; i < length; ++i)
        tiles.push_back(MakeTile("T" + std::to_string(i), {"", "c" + std::to_string(i + 1) + ":2", "",
                                                           "c" + std::to_string(i) + ":2"}));
    return tiles;
}

}  // namespace

// Grid cells are 16 bits up to 4,094 tile types and 32 beyond; both grow the same chain, across
// many chunks, with the same findings.
TEST(Simulator, CellsWideEnoughForEveryTileType) {
    for (int length : {100, 4093, 4094, 6000}) {
        SCOPED_TRACE(length);
        auto run = Grow(ChainTiles(length), "SEED");
        const Simulator& sim = run->simulator;
        EXPECT_EQ(sim.Grid().Wide(), length + 1 > Simulator::kMaxNarrowTileTypes);
        EXPECT_EQ(sim.Grid().CellBytes(), sim.Grid().Wide() ? 4u : 2u);
        EXPECT_EQ(sim.TilesPlaced(), length + 1);
        for (int i : {0, 63, length / 2, length - 1})
            EXPECT_EQ(run->At(i + 1, 0), "T" + std::to_string(i)) << i;
        EXPECT_EQ(run->At(length + 1, 0), "");
        EXPECT_TRUE(sim.IsTerminal());
        EXPECT_EQ(sim.Problems().Count(ProblemKind::StuckAtTauGlue), 1);  // the chain's last glue
        EXPECT_EQ(sim.Problems().Count(ProblemKind::InputStrength), 0);
        EXPECT_EQ(sim.Problems().Count(ProblemKind::RivalBinds), 0);
        const std::vector<Problem>& stuck = sim.Problems().First(ProblemKind::StuckAtTauGlue);
        ASSERT_EQ(stuck.size(), 1u);
        EXPECT_EQ(stuck[0].x, length + 1);
        EXPECT_EQ(stuck[0].other, run->Type("T" + std::to_string(length - 1)));
    }
}

TEST(Simulator, RefusesARunThatCannotFitInMemory) {
    const unsigned long long gib = 1ULL << 30;
    SimulationOptions unbounded;
    unbounded.maxTiles = 1LL << 40;
    SimulationOptions boxed = unbounded;
    boxed.bounded = true;
    boxed.box = {0, 0, 99999, 99999};  // 10^10 positions
    SimulationOptions small = boxed;
    small.box = {0, 0, 999, 999};
    SimulationOptions everywhere = boxed;
    everywhere.box = {std::numeric_limits<long long>::min(), 0, std::numeric_limits<long long>::max(), 0};
    struct Case {
        SimulationOptions options;
        int cellBytes;
        unsigned long long memory;
        std::string message;  // "" when it fits
    };
    const std::string tooLarge =
        "The run needs at least 2097152 MiB of memory (1099511627776 tiles of 2 bytes), more than the 24576 MiB "
        "this machine has; lower the tile limit or the bounds.\n";
    const Case cases[] = {
        {unbounded, 2, 24 * gib, tooLarge},
        {unbounded, 2, 0, ""},  // the machine's memory unknown: nothing refused
        {boxed, 2, 24 * gib, ""},
        {boxed, 2, 16 * gib,
         "The run needs at least 19073 MiB of memory (10000000000 tiles of 2 bytes), more than the 16384 MiB "
         "this machine has; lower the tile limit or the bounds.\n"},
        {small, 4, 1ULL << 22, ""},
        {small, 4, 1ULL << 21,
         "The run needs at least 3 MiB of memory (1000000 tiles of 4 bytes), more than the 2 MiB this machine "
         "has; lower the tile limit or the bounds.\n"},
        {everywhere, 2, 24 * gib, tooLarge},  // a side over the whole range bounds nothing
    };
    for (std::size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        CollectingSink out;
        EXPECT_EQ(FitsInMemory(c.options, c.cellBytes, c.memory, out), c.message.empty());
        EXPECT_EQ(out.Text(), c.message);
    }
}

TEST(Simulator, SeedsCountAgainstTheLimitAndTheirMemoryIsEstimatedFirst) {
    // Positions are kept relative to the first seed tile, which sits on a chunk's corner: seeds
    // far apart in the same place of their chunk take three chunks of 64 x 64 positions each
    // (theirs and those of their west and south neighbours); packed in a row, about two per 64.
    std::vector<SeedPlacement> scattered, row;
    for (int i = 0; i < 1000; ++i) {
        scattered.push_back({0, 128LL * i + 32, 32});
        row.push_back({0, i, 32});
    }
    struct Case {
        const std::vector<SeedPlacement>* seeds;
        int cellBytes;
        unsigned long long memory;
        std::string message;  // "" when they fit
    };
    const Case cases[] = {
        {&scattered, 2, 1ULL << 24,
         "The seed tiles need at least 23 MiB of memory (1000 seed tiles in 3000 chunks of 64 x 64 positions), "
         "more than the 16 MiB this machine has.\n"},
        {&scattered, 2, 1ULL << 25, ""},
        {&scattered, 4, 1ULL << 25,
         "The seed tiles need at least 47 MiB of memory (1000 seed tiles in 3000 chunks of 64 x 64 positions), "
         "more than the 32 MiB this machine has.\n"},
        {&scattered, 2, 0, ""},     // the machine's memory unknown
        {&row, 4, 1ULL << 20, ""},  // 33 chunks
    };
    for (std::size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        SCOPED_TRACE(i);
        CollectingSink out;
        EXPECT_EQ(SeedsFitInMemory(*cases[i].seeds, cases[i].cellBytes, cases[i].memory, out),
                  cases[i].message.empty());
        EXPECT_EQ(out.Text(), cases[i].message);
    }

    // The tile limit counts the seed tiles: 1,000 of them need a limit of 1,000 at least.
    TileTypes types;
    ASSERT_TRUE(CompileTileTypes({MakeTile("S", {"", "", "", ""})}, types, Quiet()));
    for (long long limit : {10LL, 999LL, 1000LL}) {
        SCOPED_TRACE(limit);
        SimulationOptions options;
        options.maxTiles = limit;
        Simulator sim;
        CollectingSink out;
        EXPECT_EQ(sim.Start(types, scattered, options, out), limit >= 1000);
        EXPECT_EQ(out.Text(), limit >= 1000
                                  ? ""
                                  : "The seed has 1000 tiles, more than the tile limit of " +
                                        std::to_string(limit) + " (the limit counts the seed tiles).\n");
        if (limit < 1000) continue;
        sim.Run(100);
        EXPECT_EQ(sim.TilesPlaced(), 1000);
        EXPECT_EQ(sim.Grid().ChunkCount(), 3000u);  // as estimated
    }
}
