// The kinetic simulator against the model's closed forms (fixed random seeds, tolerances stated
// at each check), its irreversible limit against the aTAM simulator, fission, mismatches and
// reproducibility.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "GrownL.h"
#include "KineticChecks.h"
#include "SimulatorFixtures.h"
#include "TestUtil.h"
#include "assembly/KineticSimulator.h"
#include "commands/PreparedTileset.h"
#include "commands/SimulateCommand.h"

using namespace vantrel::assembly;
using namespace vantrel::commands;

namespace {

struct Kinetic {
    TileTypes types;
    KineticSimulator simulator;

    int Type(const std::string& name) const {
        for (int t = 0; t < types.Count(); ++t)
            if (types.names[t] == name) return t;
        return -1;
    }
};

std::unique_ptr<Kinetic> StartKinetic(const Tileset& tiles, const std::string& seedName,
                                      KineticOptions options,
                                      const std::vector<double>& concentrations = {}) {
    std::unique_ptr<Kinetic> run(new Kinetic);
    EXPECT_TRUE(CompileTileTypes(tiles, run->types, Quiet()));
    EXPECT_TRUE(
        run->simulator.Start(run->types, concentrations, {{run->Type(seedName), 0, 0}}, options, Quiet()));
    return run;
}

}  // namespace

// A tile held by b units leaves after 1 / (kf e^(-b Gse)) on average, and an empty site where one
// tile type binds is filled after 1 / (kf e^-Gmc). 20,000 lifetimes each: the standard error of
// a mean is 0.7%, the tolerance 3%. The lifetimes are exponential: longer than the mean with
// probability e^-1 and than three means with e^-3 (standard errors 0.34% and 0.15%, tolerances
// 1.5% and 0.8%).
TEST(KineticSimulator, LifetimeOfATileHeldByBBonds) {
    for (int b = 1; b <= 3; ++b) {
        SCOPED_TRACE("b = " + std::to_string(b));
        const std::string glue = "a:" + std::to_string(b);
        const Tileset tiles = {MakeTile("SEED", {"", glue, "", ""}), MakeTile("T", {"", "", "", glue})};
        KineticOptions options;
        options.gse = 2.5;
        options.gmc = 3.0;
        options.randomSeed = 100 + static_cast<uint64_t>(b);
        options.maxEvents = 1LL << 40;
        std::unique_ptr<Kinetic> run = StartKinetic(tiles, "SEED", options);
        KineticSimulator& sim = run->simulator;
        const double mean = 1 / (options.forwardRate * std::exp(-b * options.gse));
        double attached = 0, emptied = 0, sumLife = 0, sumWait = 0;
        int lives = 0, waits = 0, beyondMean = 0, beyondThree = 0;
        while (lives < 20000) {
            const KineticEvent event = sim.Step();
            ASSERT_NE(event, KineticEvent::None);
            ASSERT_NE(event, KineticEvent::Refused);
            if (event == KineticEvent::Attach) {
                ASSERT_EQ(run->types.names[sim.TileAt(1, 0)], "T");
                attached = sim.Time();
                sumWait += attached - emptied;
                ++waits;
            } else {
                ASSERT_EQ(sim.TileAt(1, 0), -1);
                ASSERT_EQ(sim.TileAt(0, 0), run->Type("SEED"));
                emptied = sim.Time();
                sumLife += emptied - attached;
                ++lives;
                beyondMean += emptied - attached > mean;
                beyondThree += emptied - attached > 3 * mean;
            }
        }
        const double kf = options.forwardRate;
        EXPECT_NEAR(sumLife / lives * kf * std::exp(-b * options.gse), 1.0, 0.03);
        EXPECT_NEAR(sumWait / waits * kf * std::exp(-options.gmc), 1.0, 0.03);
        EXPECT_NEAR(static_cast<double>(beyondMean) / lives, std::exp(-1.0), 0.015);
        EXPECT_NEAR(static_cast<double>(beyondThree) / lives, std::exp(-3.0), 0.008);
    }
}

// A line whose every new tile binds by 2 units to the one before it moves by
// kf (e^-Gmc - e^(-2 Gse)) a second: out for Gmc < 2 Gse, back for Gmc > 2 Gse. Over 20,000
// events the relative standard error of the measured speed is 1.5%; the tolerance is 6%.
TEST(KineticSimulator, LineGrowsBelowTwiceGseAndShrinksAbove) {
    struct Case {
        double gmc;
        long long startLength;  // line tiles placed before the run
    };
    const Case cases[] = {{19.0, 0}, {21.0, 12000}, {19.5, 0}, {20.7, 12000}};
    const Tileset tiles = {MakeTile("SEED", {"", "x:2", "", ""}), MakeTile("L", {"", "x:2", "", "x:2"})};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("Gmc = " + std::to_string(c.gmc));
        KineticOptions options;
        options.gse = 10;
        options.gmc = c.gmc;
        options.randomSeed = 7 + static_cast<uint64_t>(n++);
        options.maxEvents = 20000;
        std::unique_ptr<Kinetic> run = StartKinetic(tiles, "SEED", options);
        KineticSimulator& sim = run->simulator;
        for (long long x = 1; x <= c.startLength; ++x) ASSERT_TRUE(sim.AddTile(run->Type("L"), x, 0));
        const long long before = sim.Tiles();
        sim.RunToEnd();
        EXPECT_EQ(sim.StopReason(), KineticStop::MaxEvents);
        EXPECT_GT(sim.Tiles(), 1);  // the shrinking lines never reach the seed
        const double speed = static_cast<double>(sim.Tiles() - before) / sim.Time();
        const double expected = options.forwardRate * (std::exp(-c.gmc) - std::exp(-2 * options.gse));
        EXPECT_EQ(speed > 0, c.gmc < 2 * options.gse);
        EXPECT_NEAR(speed / expected, 1.0, 0.06);
        // The line is one piece from the seed: every tile up to its tip is there.
        const long long tip = sim.Tiles() - 1;
        EXPECT_EQ(sim.TileAt(tip, 0), run->Type("L"));
        EXPECT_EQ(sim.TileAt(tip + 1, 0), -1);
        EXPECT_EQ(sim.Refused(), 0);  // inner tiles leave at e^-40: never chosen in practice
    }
}

// Near Gmc = 2 Gse - 1 with a large Gse, the kinetic assembly grows into the aTAM assembly: it
// comes to hold the same tile at every position, and nothing else. The chance of an error that
// stays (a tile held by one bond locked in by a second) is below 10^-3 here.
TEST(KineticSimulator, IrreversibleLimitIsTheAtamAssembly) {
    struct Case {
        const char* name;
        Tileset tiles;
        std::vector<SeedPlacement> seeds;  // filled below for the L
        SimulationOptions bounds;
    };
    std::vector<Case> cases;
    cases.push_back({"counter", CounterTiles(), {}, SimulationOptions()});
    {
        PreparedTileset prepared;
        ASSERT_TRUE(PrepareTileset(SierpinskiL(), 0, prepared, Quiet()).result.Ok());
        Case l{"Sierpinski L, stage 4",
               prepared.tiles,
               {{prepared.seedType, prepared.seedX, prepared.seedY}},
               SimulationOptions()};
        int stage = 0;
        ASSERT_TRUE(
            ChooseStageBounds(prepared.shape, 4, false, prepared.seedX, prepared.seedY, l.bounds, stage));
        cases.push_back(l);
    }
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        TileTypes types;
        ASSERT_TRUE(CompileTileTypes(c.tiles, types, Quiet()));
        if (c.seeds.empty())
            for (int t = 0; t < types.Count(); ++t)
                if (types.names[t] == "SEED") c.seeds.push_back({t, 0, 0});
        Simulator atam;
        ASSERT_TRUE(atam.Start(types, c.seeds, c.bounds, Quiet()));
        atam.Run(1LL << 40);
        ASSERT_TRUE(atam.Finished());

        KineticOptions options;
        options.gse = 14;
        options.gmc = 27;
        options.randomSeed = 3;
        options.maxEvents = 10000000;
        options.bounded = c.bounds.bounded;
        options.box = c.bounds.box;
        KineticSimulator kinetic;
        ASSERT_TRUE(kinetic.Start(types, {}, c.seeds, options, Quiet()));
        EXPECT_TRUE(StepUntilTheAtamAssembly(kinetic, atam));
        EXPECT_EQ(kinetic.CountMismatches(), 0);
        EXPECT_GT(kinetic.Detachments(), 0);  // it did get there through the kinetic model
    }
}

// A 2 x 2 ring held to the seed only through A, whose weak bond to the seed makes it the
// likeliest to leave (b = 6 against 10 or more for the ring's tiles). Without fission A cannot
// leave, and the ring's tile B beside it neither; with fission A takes the ring with it.
//
//     E D
//   S A B C      (E above B, D above C)
TEST(KineticSimulator, NoFissionUnlessAsked) {
    const Tileset tiles = {
        MakeTile("SEED", {"", "sa:1", "", ""}),      MakeTile("A", {"", "ab:5", "", "sa:1"}),
        MakeTile("B", {"eb:5", "bc:5", "", "ab:5"}), MakeTile("C", {"cd:5", "", "", "bc:5"}),
        MakeTile("D", {"", "", "cd:5", "de:5"}),     MakeTile("E", {"", "de:5", "eb:5", ""}),
    };
    for (bool fission : {false, true}) {
        SCOPED_TRACE(fission ? "fission" : "no fission");
        KineticOptions options;
        options.gse = 3;
        options.gmc = 30;  // nothing comes back within the run
        options.fission = fission;
        options.randomSeed = 11;
        options.maxEvents = 200;
        std::unique_ptr<Kinetic> run = StartKinetic(tiles, "SEED", options);
        KineticSimulator& sim = run->simulator;
        const struct {
            const char* name;
            int x, y;
        } ring[] = {{"A", 1, 0}, {"B", 2, 0}, {"C", 3, 0}, {"D", 3, 1}, {"E", 2, 1}};
        for (const auto& r : ring) ASSERT_TRUE(sim.AddTile(run->Type(r.name), r.x, r.y));
        const KineticEvent first = [&] {
            KineticEvent e;
            while ((e = sim.Step()) == KineticEvent::Refused) {
            }
            return e;
        }();
        if (fission) {
            EXPECT_EQ(first, KineticEvent::Detach);
            EXPECT_EQ(sim.Tiles(), 1);
            EXPECT_EQ(sim.FissionTiles(), 4);
            EXPECT_EQ(sim.Refused(), 0);
        } else {
            // Only C, D and E can leave (at e^-30 against A's e^-18): the run of 200 events ends
            // with A refused every time.
            EXPECT_EQ(first, KineticEvent::None);
            EXPECT_EQ(sim.Refused(), 200);
            EXPECT_EQ(sim.Tiles(), 6);
            EXPECT_EQ(sim.TileAt(1, 0), run->Type("A"));
            EXPECT_EQ(sim.TileAt(2, 0), run->Type("B"));
            EXPECT_EQ(sim.FissionTiles(), 0);
        }
        EXPECT_EQ(sim.TileAt(0, 0), run->Type("SEED"));
    }
}

// Without fission the pieces around a tile are searched beyond its neighbours: a tile on a big
// ring may leave (the ring holds together), a tile on a long arm may not.
TEST(KineticSimulator, FissionTestLooksBeyondTheNeighbours) {
    // A 1-wide loop of "r" tiles around an empty square, closed through the seed: every tile of
    // the loop has its two bonded neighbours in two separate arcs around it.
    Tileset tiles = {MakeTile("SEED", {"v:1", "h:1", "", ""}), MakeTile("H", {"", "h:1", "", "h:1"}),
                     MakeTile("V", {"v:1", "", "v:1", ""}),    MakeTile("NE", {"", "", "v:1", "h:1"}),
                     MakeTile("NW", {"", "h:1", "v:1", ""}),   MakeTile("SE", {"v:1", "", "", "h:1"})};
    // The loop: SEED (0,0), H along y = 0 to SE at (4,0), V up x = 4 to NE at (4,4), H back along
    // y = 4 to NW at (0,4), V down x = 0 to the seed.
    for (bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "closed loop" : "open arm");
        KineticOptions options;
        options.gse = 1;
        options.gmc = 40;
        options.maxEvents = 1;
        std::unique_ptr<Kinetic> run = StartKinetic(tiles, "SEED", options);
        KineticSimulator& sim = run->simulator;
        std::vector<std::tuple<const char*, int, int>> path = {
            {"H", 1, 0}, {"H", 2, 0},  {"H", 3, 0},  {"SE", 4, 0}, {"V", 4, 1},
            {"V", 4, 2}, {"V", 4, 3},  {"NE", 4, 4}, {"H", 3, 4},  {"H", 2, 4},
            {"H", 1, 4}, {"NW", 0, 4}, {"V", 0, 3},  {"V", 0, 2},  {"V", 0, 1}};
        if (!closed) path.resize(path.size() - 1);  // the arm ends at (0, 2)
        for (const auto& [name, x, y] : path) ASSERT_TRUE(sim.AddTile(run->Type(name), x, y));
        // Every tile has b = 2 except the arm's end (b = 1), so the run's one event is a
        // detachment; whichever tile is chosen, it may leave exactly when the loop is closed or
        // it is the arm's end.
        const int tilesBefore = static_cast<int>(sim.Tiles());
        std::vector<std::pair<int, int>> before;
        sim.ForEachTile([&](long long x, long long y, int) { before.push_back({int(x), int(y)}); });
        const KineticEvent e = sim.Step();
        if (closed) {
            EXPECT_EQ(e, KineticEvent::Detach);
            EXPECT_EQ(sim.Tiles(), tilesBefore - 1);
        } else {
            // The end at (0, 2) is the only tile that may leave.
            if (e == KineticEvent::Detach) {
                EXPECT_EQ(sim.TileAt(0, 2), -1);
            } else {
                EXPECT_EQ(e, KineticEvent::Refused);
                EXPECT_EQ(sim.Tiles(), tilesBefore);
            }
        }
    }
}

// The pieces searched from a leaving tile's neighbours may meet in the round that exhausts them
// both: they are one piece. T, held by 1 on either side, has an arch over it from the seed to
// E, and the seed a dead end D to its west, so that the search from the seed's side comes late.
//
//   A2 A3 A4
//   A1    A5
// D SEED T E
TEST(KineticSimulator, PiecesMeetingAtTheEndOfTheSearchAreOne) {
    const Tileset tiles = {
        MakeTile("SEED", {"p1:5", "t1:1", "", "d:5"}), MakeTile("D", {"", "d:5", "", ""}),
        MakeTile("A1", {"p2:5", "", "p1:5", ""}),      MakeTile("A2", {"", "p3:5", "p2:5", ""}),
        MakeTile("A3", {"", "p4:5", "", "p3:5"}),      MakeTile("A4", {"", "", "p5:5", "p4:5"}),
        MakeTile("A5", {"p5:5", "", "p6:5", ""}),      MakeTile("E", {"p6:5", "", "", "t2:1"}),
        MakeTile("T", {"", "t2:1", "", "t1:1"}),
    };
    KineticOptions options;
    options.gse = 3;
    options.gmc = 40;  // nothing attaches within the run
    options.randomSeed = 2;
    std::unique_ptr<Kinetic> run = StartKinetic(tiles, "SEED", options);
    KineticSimulator& sim = run->simulator;
    const struct {
        const char* name;
        int x, y;
    } placed[] = {{"D", -1, 0}, {"A1", 0, 1}, {"A2", 0, 2}, {"A3", 1, 2},
                  {"A4", 2, 2}, {"A5", 2, 1}, {"E", 2, 0},  {"T", 1, 0}};
    for (const auto& p : placed) ASSERT_TRUE(sim.AddTile(run->Type(p.name), p.x, p.y));
    // T (b = 2) against e^-9 for D and less for the others: T leaves first.
    EXPECT_EQ(sim.Step(), KineticEvent::Detach);
    EXPECT_EQ(sim.TileAt(1, 0), -1);
    EXPECT_EQ(sim.Tiles(), 8);
}

// Mismatches: abutting sides that both carry a glue, with different glues; counted once a pair.
// Equal labels of unequal strengths bind, and a glue facing no glue is no mismatch.
TEST(KineticSimulator, CountsMismatchesOncePerPair) {
    //   B C
    //   S A      S binds A (a) and B (x); A binds C (y); B and C meet with p against q.
    const Tileset tiles = {MakeTile("SEED", {"x:1", "a:2", "", ""}), MakeTile("A", {"y:1", "z:1", "", "a:2"}),
                           MakeTile("B", {"", "q:1", "x:1", ""}), MakeTile("C", {"", "", "y:2", "p:1"}),
                           MakeTile("D", {"", "", "", "z:2"})};
    KineticOptions options;
    std::unique_ptr<Kinetic> run = StartKinetic(tiles, "SEED", options);
    KineticSimulator& sim = run->simulator;
    ASSERT_TRUE(sim.AddTile(run->Type("A"), 1, 0));
    ASSERT_TRUE(sim.AddTile(run->Type("B"), 0, 1));
    ASSERT_TRUE(sim.AddTile(run->Type("C"), 1, 1));
    EXPECT_FALSE(sim.AddTile(run->Type("B"), 2, 0));  // binds nothing there
    EXPECT_FALSE(sim.AddTile(run->Type("C"), 1, 1));  // taken
    ASSERT_TRUE(sim.AddTile(run->Type("D"), 2, 0));   // z:1 against z:2 binds
    std::vector<Mismatch> first;
    EXPECT_EQ(sim.CountMismatches(&first, 5), 1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].x, 0);
    EXPECT_EQ(first[0].y, 1);
    EXPECT_EQ(first[0].side, 1);
    EXPECT_EQ(first[0].tile, run->Type("B"));
    EXPECT_EQ(first[0].other, run->Type("C"));
}

// The same seed gives the same run; relative concentrations weigh the choice among tile types.
// Two types compete for one site at 3 : 1; over 4,000 attachments the share of the first has a
// standard error of 0.7%, the tolerance is 3%.
TEST(KineticSimulator, ReproducibleAndWeightedByConcentration) {
    const Tileset tiles = {MakeTile("SEED", {"", "a:1", "", ""}), MakeTile("P", {"", "", "", "a:1"}),
                           MakeTile("Q", {"", "", "", "a:1"})};
    KineticOptions options;
    options.gse = 1;
    options.gmc = 1;
    options.maxEvents = 8000;
    options.randomSeed = 5;
    std::unique_ptr<Kinetic> a = StartKinetic(tiles, "SEED", options, {1.0, 3.0, 1.0});
    std::unique_ptr<Kinetic> b = StartKinetic(tiles, "SEED", options, {1.0, 3.0, 1.0});
    int ofP = 0, attachments = 0;
    while (a->simulator.Step() != KineticEvent::None) {
        ASSERT_NE(b->simulator.Step(), KineticEvent::None);
        EXPECT_EQ(a->simulator.Time(), b->simulator.Time());
        const int t = a->simulator.TileAt(1, 0);
        ASSERT_EQ(b->simulator.TileAt(1, 0), t);
        if (t >= 0 && a->simulator.Attachments() > attachments) {
            ++attachments;
            ofP += t == a->Type("P");
        }
    }
    EXPECT_EQ(a->simulator.Events(), 8000);
    EXPECT_NEAR(static_cast<double>(ofP) / attachments, 0.75, 0.03);
    // The total rate: the site's two types at 4 e^-Gmc, or the tile's detachment at e^-Gse. Another
    // seed, another time.
    std::unique_ptr<Kinetic> c = StartKinetic(tiles, "SEED", options, {1.0, 3.0, 1.0});
    options.randomSeed = 6;
    std::unique_ptr<Kinetic> d = StartKinetic(tiles, "SEED", options, {1.0, 3.0, 1.0});
    EXPECT_DOUBLE_EQ(c->simulator.TotalRate(), options.forwardRate * 4 * std::exp(-1.0));
    c->simulator.Step();
    d->simulator.Step();
    EXPECT_DOUBLE_EQ(c->simulator.TotalRate(), options.forwardRate * std::exp(-1.0));
    EXPECT_NE(c->simulator.Time(), d->simulator.Time());
}

// At a site with two sides that bind, every tile type that binds through either side arrives
// at its concentration's rate, a type that binds through both counted once: P (both), Q (west
// only), R and S (south only). 8,000 arrivals: the standard error of a share of 1/4 is 0.5%,
// the tolerance 2.5%.
TEST(KineticSimulator, PicksEachTypeThatBindsAtATwoSidedSiteOnce) {
    const Tileset tiles = {MakeTile("SEED", {"s:2", "e:2", "", ""}), MakeTile("X", {"", "p:1", "s:2", ""}),
                           MakeTile("Y", {"q:1", "", "", "e:2"}),    MakeTile("P", {"", "", "q:1", "p:1"}),
                           MakeTile("Q", {"", "", "", "p:1"}),       MakeTile("R", {"", "", "q:1", ""}),
                           MakeTile("S", {"", "", "q:1", ""})};
    struct Case {
        const char* what;
        std::vector<double> concentrations;  // SEED X Y P Q R S
        std::vector<double> shares;          // P Q R S
    };
    const Case cases[] = {
        {"all 1", {}, {0.25, 0.25, 0.25, 0.25}},
        {"P twice the others", {1, 1, 1, 2, 1, 1, 1}, {0.4, 0.2, 0.2, 0.2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KineticOptions options;
        options.gse = 3;
        options.gmc = 1;
        options.randomSeed = 9;
        options.maxEvents = 1000000;
        std::unique_ptr<Kinetic> run = StartKinetic(tiles, "SEED", options, c.concentrations);
        KineticSimulator& sim = run->simulator;
        ASSERT_TRUE(sim.AddTile(run->Type("X"), 0, 1));
        ASSERT_TRUE(sim.AddTile(run->Type("Y"), 1, 0));
        const int P = run->Type("P");
        std::vector<int> arrivals(4, 0);
        int total = 0;
        while (total < 8000) {
            const int before = sim.TileAt(1, 1);
            ASSERT_NE(sim.Step(), KineticEvent::None);
            const int after = sim.TileAt(1, 1);
            if (before < 0 && after >= 0) {
                ASSERT_GE(after, P);
                ++arrivals[static_cast<std::size_t>(after - P)];
                ++total;
            }
        }
        for (std::size_t t = 0; t < 4; ++t)
            EXPECT_NEAR(static_cast<double>(arrivals[t]) / total, c.shares[t], 0.025) << "type " << t;
    }
}

// Bad options and seeds are refused with a line.
TEST(KineticSimulator, RefusesBadStarts) {
    const Tileset tiles = {MakeTile("SEED", {"", "a:1", "", ""}), MakeTile("P", {"", "", "", "a:1"})};
    TileTypes types;
    ASSERT_TRUE(CompileTileTypes(tiles, types, Quiet()));
    struct Case {
        const char* what;
        double gmc, gse;
        std::vector<double> concentrations;
        std::vector<SeedPlacement> seeds;
        long long maxTiles;
    };
    const Case cases[] = {
        {"Gmc 0", 0, 1, {}, {{0, 0, 0}}, 10},
        {"Gse not a number", 1, std::nan(""), {}, {{0, 0, 0}}, 10},
        {"negative concentration", 1, 1, {1, -1}, {{0, 0, 0}}, 10},
        {"concentration not a number", 1, 1, {1, std::nan("")}, {{0, 0, 0}}, 10},
        {"too few concentrations", 1, 1, {1}, {{0, 0, 0}}, 10},
        {"no seed", 1, 1, {}, {}, 10},
        {"two seeds at one place", 1, 1, {}, {{0, 0, 0}, {1, 0, 0}}, 10},
        {"seed type out of range", 1, 1, {}, {{2, 0, 0}}, 10},
        {"seeds beyond the tile limit", 1, 1, {}, {{0, 0, 0}, {1, 5, 0}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KineticOptions options;
        options.gmc = c.gmc;
        options.gse = c.gse;
        options.maxTiles = c.maxTiles;
        KineticSimulator sim;
        vantrel::model::CollectingSink out;
        EXPECT_FALSE(sim.Start(types, c.concentrations, c.seeds, options, out));
        EXPECT_FALSE(out.Text().empty());
    }
}

// Random small tilesets, with and without fission, bounds and concentrations: after every event
// the seed is in place, every tile is joined to it through bonds, and the total rate is the sum
// of every event's rate recomputed from the tiles.
TEST(KineticSimulator, StateHoldsAfterEveryEventOnRandomTilesets) {
    std::mt19937 random(2027);
    const char* glues[] = {"", "a:1", "b:1", "c:2", "a:2", "d:1"};
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Tileset tiles;
        const int count = 2 + static_cast<int>(random() % 5);
        for (int t = 0; t < count; ++t) {
            std::array<std::string, 4> sides;
            for (std::string& side : sides) side = glues[random() % 6];
            if (t == 0 && sides[1].empty()) sides[1] = "a:1";
            tiles.push_back(MakeTile(t == 0 ? "SEED" : "T" + std::to_string(t), sides));
        }
        TileTypes types;
        ASSERT_TRUE(CompileTileTypes(tiles, types, Quiet()));
        std::vector<double> weights;
        KineticOptions options;
        RandomKineticSettings(round, count, random, weights, options);
        std::vector<SeedPlacement> seeds = {{0, 0, 0}};
        if (round % 5 == 4) seeds.push_back({0, 4, 0});
        KineticSimulator simulator;
        ASSERT_TRUE(simulator.Start(types, weights, seeds, options, Quiet()));
        ASSERT_EQ(KineticStateProblem(simulator, weights), "");
        for (KineticEvent e; (e = simulator.Step()) != KineticEvent::None;) {
            const std::string problem = KineticStateProblem(simulator, weights);
            ASSERT_EQ(problem, "") << "after event " << simulator.Events();
        }
        EXPECT_EQ(simulator.Events(),
                  simulator.Attachments() + simulator.Detachments() + simulator.Refused());
        if (!options.fission) {
            EXPECT_EQ(simulator.FissionTiles(), 0);
        }
    }
}
