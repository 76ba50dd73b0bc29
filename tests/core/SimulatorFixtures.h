#ifndef VANTREL_TESTS_CORE_SIMULATORFIXTURES_H
#define VANTREL_TESTS_CORE_SIMULATORFIXTURES_H

// Small hand-made tilesets for the simulator tests, and a run of one.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestUtil.h"
#include "assembly/Simulator.h"
#include "assembly/TileTypes.h"
#include "tiles/Tile.h"

using namespace vantrel::tiles;
using namespace vantrel::assembly;

// A tile named name with glues N, E, S, W, each "label:strength" or "" for none; the strength
// may be a decimal ("a:0.7").
inline Tile MakeTile(const std::string& name, const std::array<std::string, 4>& glues,
                     const std::string& color = "") {
    Tile tile(name);
    tile.label = name;
    tile.color = TileColor::FromText(color);
    for (int s = 0; s < 4; ++s) {
        tile.sides[s].prefixed = false;
        if (glues[s].empty()) continue;
        const std::string::size_type colon = glues[s].rfind(':');
        tile.sides[s].label = glues[s].substr(0, colon);
        const std::string why = ParseStrength(glues[s].substr(colon + 1), 0,
                                              Strength::Whole(Strength::kMaxWhole), tile.sides[s].strength);
        if (!why.empty()) ADD_FAILURE() << glues[s] << " " << why;
    }
    return tile;
}

// A tileset grown by a simulator (the aTAM's or the kinetic one), kept together since the
// simulator refers to the tile types.
template <class GrowingSimulator>
struct GrownBy {
    TileTypes types;
    GrowingSimulator simulator;

    int Type(const std::string& name) const {
        for (int t = 0; t < types.Count(); ++t)
            if (types.names[t] == name) return t;
        return -1;
    }
    // The name of the tile at (x, y), "" when empty.
    std::string At(long long x, long long y) const {
        const int t = simulator.TileAt(x, y);
        return t < 0 ? "" : types.names[static_cast<std::size_t>(t)];
    }
};
using Grown = GrownBy<Simulator>;

// Starts tiles from the tile named seedName at (0, 0) with options; grows it to the end and
// finishes the checks unless grow is false.
inline std::unique_ptr<Grown> Grow(const Tileset& tiles, const std::string& seedName,
                                   SimulationOptions options = SimulationOptions(), bool grow = true,
                                   const TilesetRules& rules = TilesetRules()) {
    std::unique_ptr<Grown> run(new Grown);
    EXPECT_TRUE(CompileTileTypes(tiles, rules, run->types, Quiet()));
    run->simulator.Start(run->types, {{run->Type(seedName), 0, 0}}, options, Quiet());
    if (grow) {
        run->simulator.Run(1LL << 40);
        run->simulator.FinishChecks();
    }
    return run;
}

// A 3-bit binary counter at temperature 2 that stops after 7 increments. With SEED at (0, 0),
// the seed row holds 000 at x = -3..-1 (the most significant bit at -3); the column R1..R7
// above SEED feeds a carry into each row, and R7 ends the column. A bit tile binds with 1 to the bit below and 1 to the carry (c) or
// no carry (n) from the east, shows the sum to the north and the carry out to the west.
inline Tileset CounterTiles() {
    Tileset tiles = {
        MakeTile("SEED", {"r1:2", "", "", "z2:2"}),
        MakeTile("Z2", {"0:1", "z2:2", "", "z1:2"}),
        MakeTile("Z1", {"0:1", "z1:2", "", "z0:2"}),
        MakeTile("Z0", {"0:1", "z0:2", "", ""}),
    };
    for (int k = 1; k <= 7; ++k)
        tiles.push_back(MakeTile("R" + std::to_string(k), {k < 7 ? "r" + std::to_string(k + 1) + ":2" : "",
                                                           "", "r" + std::to_string(k) + ":2", "c:1"}));
    for (int bit = 0; bit <= 1; ++bit)
        for (int carry = 0; carry <= 1; ++carry) {
            const int sum = bit ^ carry, out = bit & carry;
            tiles.push_back(MakeTile("B" + std::to_string(bit) + (carry ? "c" : "n"),
                                     {std::to_string(sum) + ":1", carry ? "c:1" : "n:1",
                                      std::to_string(bit) + ":1", out ? "c:1" : "n:1"}));
        }
    return tiles;
}

// Two paths from SEED to (2, 1): north then east in 3 steps, ending in YA; south, east and north
// in 5 steps, ending in XB. FIFO order always places YA; a random order may place XB.
inline Tileset RaceTiles() {
    return {
        MakeTile("SEED", {"a1:2", "", "b1:2", ""}), MakeTile("A1", {"", "a2:2", "a1:2", ""}),
        MakeTile("A2", {"", "a3:2", "", "a2:2"}),   MakeTile("YA", {"", "", "", "a3:2"}),
        MakeTile("B1", {"b1:2", "b2:2", "", ""}),   MakeTile("B2", {"", "b3:2", "", "b2:2"}),
        MakeTile("B3", {"b4:2", "", "", "b3:2"}),   MakeTile("B4", {"xb:2", "", "b4:2", ""}),
        MakeTile("XB", {"", "", "xb:2", ""}),
    };
}

// SEED's east glue fits two tile types: a competition at (1, 0), won by A1, the first in file order.
inline Tileset CompetitionTiles() {
    return {MakeTile("SEED", {"", "a:2", "", ""}), MakeTile("A1", {"", "", "", "a:2"}),
            MakeTile("A2", {"", "", "", "a:2"})};
}

#endif
