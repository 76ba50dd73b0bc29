// The kinetic simulator with double tiles: the irreversible limit against the aTAM assembly in
// both shapes, a unit's lifetime and arrival rate against the closed forms (fixed random seeds,
// tolerances stated at each check), fission taking whole units, and the whole state rechecked
// after every event on random tilesets with units.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "KineticChecks.h"
#include "SimulatorFixtures.h"
#include "TestUtil.h"
#include "assembly/KineticSimulator.h"

using namespace vantrel::assembly;

namespace {

using KineticRun = GrownBy<KineticSimulator>;

// Starts tiles with rules from the tiles named in seeds, at their positions.
std::unique_ptr<KineticRun> StartUnits(
    const Tileset& tiles, const TilesetRules& rules,
    const std::vector<std::tuple<std::string, long long, long long>>& seeds, const KineticOptions& options,
    const std::vector<double>& concentrations = {}) {
    std::unique_ptr<KineticRun> run(new KineticRun);
    EXPECT_TRUE(CompileTileTypes(tiles, rules, run->types, Quiet()));
    std::vector<SeedPlacement> placed;
    for (const auto& [name, x, y] : seeds) placed.push_back({run->Type(name), x, y});
    EXPECT_TRUE(run->simulator.Start(run->types, concentrations, placed, options, Quiet()));
    return run;
}

// A row R1 R2 R1 R2 ... grows east of SEED by strength-2 bonds; above it, east of the column
// tile C, east-west units A|B attach where A's south meets R1's u and B's south R2's v, and A's
// west binds C or the B before it by 1: 3 units each where they belong, 1 or 2 (a mismatch
// below) one position off. The inner glues j and k differ, bind nothing and are no mismatch.
// Within x 0..8, y 0..1 the aTAM assembly at temperature 2 is the seed, C, eight row tiles and
// four units.
Tileset RibbonTiles() {
    return {
        MakeTile("SEED", {"c:2", "r:2", "", ""}),  MakeTile("C", {"", "w:1", "c:2", ""}),
        MakeTile("R1", {"u:1", "s:2", "", "r:2"}), MakeTile("R2", {"v:1", "r:2", "", "s:2"}),
        MakeTile("A", {"", "j:3", "u:1", "w:1"}),  MakeTile("B", {"", "w:1", "v:1", "k:2"}),
    };
}

}  // namespace

// Near the irreversible limit (Gse 14, Gmc 27) the kinetic assembly reaches exactly the aTAM
// assembly of a tileset with units, east-west and (the tileset turned a quarter clockwise)
// north-south, and holds no mismatch there: the inner sides are none.
TEST(KineticDoubles, IrreversibleLimitIsTheAtamAssembly) {
    for (const int angle : {0, 90}) {
        SCOPED_TRACE(angle == 0 ? "east-west" : "north-south");
        Tileset tiles = RibbonTiles();
        SimulationOptions bounds;
        bounds.bounded = true;
        bounds.box = {0, 0, 8, 1};
        TilesetRules rules;
        rules.doubles.push_back({4, 5, DoubleShape::EastWest});
        if (angle == 90) {
            // (x, y) turns to (y, -x); A west of B becomes A north of B.
            for (Tile& tile : tiles) tile.Rotate(90);
            bounds.box = {0, -8, 1, 0};
            rules.doubles[0].shape = DoubleShape::NorthSouth;
        }
        TileTypes types;
        ASSERT_TRUE(CompileTileTypes(tiles, rules, types, Quiet()));
        const std::vector<SeedPlacement> seeds = {{0, 0, 0}};
        Simulator atam;
        ASSERT_TRUE(atam.Start(types, seeds, bounds, Quiet()));
        atam.Run(1LL << 40);
        ASSERT_TRUE(atam.Finished());
        ASSERT_EQ(atam.TilesPlaced(), 18);

        KineticOptions options;
        options.gse = 14;
        options.gmc = 27;
        options.randomSeed = 5;
        options.maxEvents = 10000000;
        options.bounded = true;
        options.box = bounds.box;
        KineticSimulator kinetic;
        ASSERT_TRUE(kinetic.Start(types, {}, seeds, options, Quiet()));
        EXPECT_TRUE(StepUntilTheAtamAssembly(kinetic, atam));
        EXPECT_EQ(kinetic.CountMismatches(), 0);
        EXPECT_GT(kinetic.Detachments(), 0);  // it did get there through the kinetic model
    }
}

// A unit held by b units of outer bonds over both halves leaves after 1 / (kf e^(-b Gse)) on
// average, whatever its inner bond (j, 5 units, counts for nothing), and arrives after
// 1 / (kf s e^-Gmc), s its first half's relative concentration (2; the second half's 0.5 plays no
// part). Two seed tiles bound to each other, S1 below S2 (north-south) or S1 west of S2
// (east-west), each bind one half; the unit has one place to go. 20,000 lifetimes each: the standard error of a mean is
// 0.7%, the tolerance 3%.
TEST(KineticDoubles, LifetimeAndArrivalOfAUnit) {
    struct Case {
        const char* name;
        DoubleShape shape;
        int first, second;  // the halves' bonds to the seed tiles
    };
    const Case cases[] = {{"north-south, 1 + 1", DoubleShape::NorthSouth, 1, 1},
                          {"north-south, 2 + 1", DoubleShape::NorthSouth, 2, 1},
                          {"east-west, 1 + 2", DoubleShape::EastWest, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string a = "a:" + std::to_string(c.first), b = "b:" + std::to_string(c.second);
        Tileset tiles;
        std::vector<std::tuple<std::string, long long, long long>> seeds;
        long long fx = 0, fy = 0, sx = 0, sy = 0;  // the unit's halves
        if (c.shape == DoubleShape::NorthSouth) {
            // S2 (0, 1) | F (1, 1) over S1 (0, 0) | G (1, 0)
            tiles = {MakeTile("S1", {"k:1", b, "", ""}), MakeTile("S2", {"", a, "k:1", ""}),
                     MakeTile("F", {"", "", "j:5", a}), MakeTile("G", {"j:5", "", "", b})};
            seeds = {{"S1", 0, 0}, {"S2", 0, 1}};
            fx = 1, fy = 1, sx = 1, sy = 0;
        } else {
            // F (0, 1) G (1, 1) over S1 (0, 0) S2 (1, 0)
            tiles = {MakeTile("S1", {a, "k:1", "", ""}), MakeTile("S2", {b, "", "", "k:1"}),
                     MakeTile("F", {"", "j:5", a, ""}), MakeTile("G", {"", "", b, "j:5"})};
            seeds = {{"S1", 0, 0}, {"S2", 1, 0}};
            fx = 0, fy = 1, sx = 1, sy = 1;
        }
        TilesetRules rules;
        rules.doubles.push_back({2, 3, c.shape});
        KineticOptions options;
        options.gse = 2.5;
        options.gmc = 3.0;
        options.randomSeed = 40 + static_cast<uint64_t>(c.first * 3 + c.second);
        options.maxEvents = 1LL << 40;
        std::unique_ptr<KineticRun> run = StartUnits(tiles, rules, seeds, options, {1, 1, 2, 0.5});
        KineticSimulator& sim = run->simulator;
        double attached = 0, emptied = 0, sumLife = 0, sumWait = 0;
        int lives = 0, waits = 0;
        while (lives < 20000) {
            const KineticEvent event = sim.Step();
            ASSERT_NE(event, KineticEvent::None);
            ASSERT_NE(event, KineticEvent::Refused);
            if (event == KineticEvent::Attach) {
                ASSERT_EQ(run->At(fx, fy), "F");
                ASSERT_EQ(run->At(sx, sy), "G");
                ASSERT_EQ(sim.Tiles(), 4);
                attached = sim.Time();
                sumWait += attached - emptied;
                ++waits;
            } else {
                ASSERT_EQ(sim.Tiles(), 2);
                emptied = sim.Time();
                sumLife += emptied - attached;
                ++lives;
            }
        }
        const double kf = options.forwardRate;
        EXPECT_NEAR(sumLife / lives * kf * std::exp(-(c.first + c.second) * options.gse), 1.0, 0.03);
        EXPECT_NEAR(sumWait / waits * kf * 2 * std::exp(-options.gmc), 1.0, 0.03);
    }
}

// Pieces hold a unit whole. Around the seed:
//
//       U1 D          U1 over U2 a north-south unit; A holds the piece {U, C, D} to the seed
//   S A U2 C          by 1.
//
//     X U1            A second seed tile S2 in A's place (bound to S, and to U2 by 5); X holds
//   S S2 U2           U1 to S2 by 1 (and U1 holds X by 5).
//
// A is the likeliest to leave (b = 6 against 10 or more); without fission it may not, with
// fission it takes the whole unit along. X (b = 6 against the unit's 10) leaves alone, with or
// without fission, as U1 stays held through its other half.
TEST(KineticDoubles, FissionTakesWholeUnits) {
    const Tileset tiles = {
        MakeTile("SEED", {"", "sa:1", "", ""}),      MakeTile("A", {"", "au:5", "", "sa:1"}),
        MakeTile("U1", {"", "ud:5", "j:5", "xu:5"}), MakeTile("U2", {"j:5", "uc:5", "", "au:5"}),
        MakeTile("C", {"cd:5", "", "", "uc:5"}),     MakeTile("D", {"", "", "cd:5", "ud:5"}),
        MakeTile("X", {"", "xu:5", "sx:1", ""}),     MakeTile("S2", {"sx:1", "au:5", "", "sa:1"}),
    };
    TilesetRules rules;
    rules.doubles.push_back({2, 3, DoubleShape::NorthSouth});
    for (const bool fission : {false, true}) {
        SCOPED_TRACE(fission ? "fission" : "no fission");
        KineticOptions options;
        options.gse = 3;
        options.gmc = 40;  // nothing comes back within the run
        options.fission = fission;
        options.randomSeed = 11;
        options.maxEvents = 200;
        {
            SCOPED_TRACE("held through A");
            std::unique_ptr<KineticRun> run = StartUnits(tiles, rules, {{"SEED", 0, 0}}, options);
            KineticSimulator& sim = run->simulator;
            ASSERT_TRUE(sim.AddTile(run->Type("A"), 1, 0));
            EXPECT_FALSE(sim.AddTile(run->Type("U2"), 2, 0));  // a half alone
            ASSERT_TRUE(sim.AddDouble(run->Type("U1"), 2, 1));
            ASSERT_TRUE(sim.AddTile(run->Type("C"), 3, 0));
            ASSERT_TRUE(sim.AddTile(run->Type("D"), 3, 1));
            KineticEvent e;
            while ((e = sim.Step()) == KineticEvent::Refused) {
            }
            if (fission) {
                EXPECT_EQ(e, KineticEvent::Detach);
                EXPECT_EQ(sim.Tiles(), 1);
                EXPECT_EQ(sim.FissionTiles(), 4);
            } else {
                EXPECT_EQ(e, KineticEvent::None);
                EXPECT_EQ(sim.Refused(), 200);
                EXPECT_EQ(sim.Tiles(), 6);
            }
            EXPECT_EQ(KineticStateProblem(sim), "");
        }
        {
            SCOPED_TRACE("held through X and the unit");
            std::unique_ptr<KineticRun> run =
                StartUnits(tiles, rules, {{"SEED", 0, 0}, {"S2", 1, 0}}, options);
            KineticSimulator& sim = run->simulator;
            ASSERT_TRUE(sim.AddTile(run->Type("X"), 1, 1));
            ASSERT_TRUE(sim.AddDouble(run->Type("U1"), 2, 1));
            EXPECT_EQ(sim.Step(), KineticEvent::Detach);
            EXPECT_EQ(run->At(1, 1), "");
            EXPECT_EQ(run->At(2, 1), "U1");
            EXPECT_EQ(run->At(2, 0), "U2");
            EXPECT_EQ(sim.FissionTiles(), 0);
            EXPECT_EQ(KineticStateProblem(sim), "");
        }
    }
}

// Random small tilesets with one or two units (either shape, inner glues of any strength), with
// and without fission, bounds and concentrations: after every event the seed is in place, no
// half stands alone, every tile is joined to the seed, and the total rate is the sum of every
// event's rate recomputed from the tiles. Units must have been seen in the assembly.
TEST(KineticDoubles, StateHoldsAfterEveryEventOnRandomTilesets) {
    std::mt19937 random(2031);
    const char* glues[] = {"", "a:1", "b:1", "c:2", "a:2", "d:1"};
    long long unitsSeen = 0;
    for (int round = 0; round < 80; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Tileset tiles;
        const int count = 3 + static_cast<int>(random() % 5);
        for (int t = 0; t < count; ++t) {
            std::array<std::string, 4> sides;
            for (std::string& side : sides) side = glues[random() % 6];
            if (t == 0 && sides[1].empty()) sides[1] = "a:1";
            tiles.push_back(MakeTile(t == 0 ? "SEED" : "T" + std::to_string(t), sides));
        }
        TilesetRules rules;
        for (int first = 1; first + 1 < count && rules.doubles.size() < 2; first += 2) {
            const DoubleShape shape = random() % 2 ? DoubleShape::EastWest : DoubleShape::NorthSouth;
            rules.doubles.push_back({first, first + 1, shape});
            // One glue on both inner sides, of any strength or none, as another tileset's file
            // joins the halves.
            const TileSide inner = MakeTile("", {glues[random() % 6], "", "", ""}).sides[0];
            const std::size_t at = static_cast<std::size_t>(first);
            tiles[at].sides[InnerSideOfFirst(shape)] = inner;
            tiles[at + 1].sides[InnerSideOfSecond(shape)] = inner;
        }
        TileTypes types;
        ASSERT_TRUE(CompileTileTypes(tiles, rules, types, Quiet()));
        std::vector<double> weights;
        KineticOptions options;
        RandomKineticSettings(round, count, random, weights, options);
        std::vector<SeedPlacement> seeds = {{0, 0, 0}};
        if (round % 5 == 4) seeds.push_back({round % 10 == 9 ? 1 : 0, 4, 0});  // 1: a half, seeded alone
        KineticSimulator simulator;
        ASSERT_TRUE(simulator.Start(types, weights, seeds, options, Quiet()));
        ASSERT_EQ(KineticStateProblem(simulator, weights), "");
        for (KineticEvent e; (e = simulator.Step()) != KineticEvent::None;) {
            const std::string problem = KineticStateProblem(simulator, weights);
            ASSERT_EQ(problem, "") << "after event " << simulator.Events();
            simulator.ForEachTile([&](long long, long long, int t) { unitsSeen += types.IsHalf(t); });
        }
        EXPECT_LE(simulator.Tiles(), options.maxTiles + 1);
        if (!options.fission) {
            EXPECT_EQ(simulator.FissionTiles(), 0);
        }
    }
    EXPECT_GT(unitsSeen, 1000);
}
