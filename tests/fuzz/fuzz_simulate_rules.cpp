// fuzz-seeds: tests/fuzz/seeds/fuzz_simulate_rules
//
// The simulator on small tilesets with fractional strengths, glue interactions and double tiles,
// made straight from the bytes: a temperature, an order with its seed, a tile limit, up to 8 tile
// types over 4 glue labels with strengths in quarters, up to 3 interactions and 2 double tiles.
// Whatever runs must hold the model: every tile but the seed bound with at least the temperature
// (a double tile's halves together, through their outer sides), the halves of a double tile side
// by side as it lies, the tile limit kept, and the same assembly grown in one batch or one
// attachment at a time.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include <fuzzer/FuzzedDataProvider.h>

#include "FuzzUtil.h"
#include "assembly/Simulator.h"
#include "assembly/TileTypes.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::assembly;

namespace {

Strength Quarters(FuzzedDataProvider& in) {
    return Strength::FromUnits(in.ConsumeIntegralInRange(0, 12) * 250000);
}

std::map<std::pair<long long, long long>, int> Grown(const Simulator& sim) {
    std::map<std::pair<long long, long long>, int> all;
    sim.ForEachTile([&](long long x, long long y, int type) { all[{x, y}] = type; });
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    SimulationOptions options;
    options.temperature = Strength::FromUnits(in.ConsumeIntegralInRange(1, 12) * 250000);
    options.order = in.ConsumeBool() ? GrowthOrder::Random : GrowthOrder::Fifo;
    options.randomSeed = in.ConsumeIntegral<uint8_t>();
    options.maxTiles = in.ConsumeIntegralInRange(1, 200);
    const char* const labels[] = {"a", "b", "c", "d"};
    Tileset tiles(static_cast<std::size_t>(in.ConsumeIntegralInRange(1, 8)));
    for (Tile& tile : tiles) {
        tile.name = "t" + std::to_string(&tile - tiles.data());
        for (TileSide& side : tile.sides) {
            side.prefixed = false;
            const int label = in.ConsumeIntegralInRange(0, 4);
            if (label == 4) continue;
            side.label = labels[label];
            side.strength = Quarters(in);
        }
    }
    TilesetRules rules;
    for (int i = in.ConsumeIntegralInRange(0, 3); i > 0; --i)
        rules.interactions.push_back(
            {labels[in.ConsumeIntegralInRange(0, 3)], labels[in.ConsumeIntegralInRange(0, 3)], Quarters(in)});
    for (int i = in.ConsumeIntegralInRange(0, 2); i > 0; --i)
        rules.doubles.push_back({in.ConsumeIntegralInRange(0, 7), in.ConsumeIntegralInRange(0, 7),
                                 in.ConsumeBool() ? DoubleShape::EastWest : DoubleShape::NorthSouth});
    TileTypes types;
    NullSink quiet;
    if (!CompileTileTypes(tiles, rules, types, quiet)) return 0;
    const int seed = in.ConsumeIntegralInRange(0, types.Count() - 1);

    Simulator sim;
    if (!sim.Start(types, {{seed, 0, 0}}, options, quiet)) return 0;
    sim.Run(1 << 20);
    sim.FinishChecks();
    FUZZ_CHECK(sim.TilesPlaced() <= options.maxTiles);
    const auto grown = Grown(sim);
    FUZZ_CHECK(static_cast<long long>(grown.size()) == sim.TilesPlaced());
    const int dx[4] = {0, 1, 0, -1}, dy[4] = {1, 0, -1, 0};
    // The bond of the tile at (x, y) with its neighbours, its inner side left out.
    auto bond = [&](long long x, long long y, int type) {
        Strength total;
        for (int s = 0; s < 4; ++s) {
            if (types.IsHalf(type) && types.innerSide[type] == s) continue;
            auto other = grown.find({x + dx[s], y + dy[s]});
            if (other == grown.end()) continue;
            const int across = (s + 2) % 4;
            if (types.IsHalf(other->second) && types.innerSide[other->second] == across) continue;
            total += types.Bond(types.glues[type].glue[s], types.glues[type].strength[s],
                                types.glues[other->second].glue[across],
                                types.glues[other->second].strength[across]);
        }
        return total;
    };
    for (const auto& tile : grown) {
        const long long x = tile.first.first, y = tile.first.second;
        const int type = tile.second;
        if (x == 0 && y == 0) continue;  // the seed
        if (!types.IsHalf(type)) {
            FUZZ_CHECK(bond(x, y, type) >= options.temperature);
            continue;
        }
        const int side = types.innerSide[type];
        auto other = grown.find({x + dx[side], y + dy[side]});
        FUZZ_CHECK(other != grown.end() && other->second == types.otherHalf[type]);
        if (types.firstHalf[type])
            FUZZ_CHECK(bond(x, y, type) + bond(other->first.first, other->first.second, other->second) >=
                       options.temperature);
    }
    // Batches do not change the assembly. A batch makes nothing only when it finds the last
    // queued positions unfillable (a double tile that lost its room), and the run is then over.
    Simulator stepped;
    FUZZ_CHECK(stepped.Start(types, {{seed, 0, 0}}, options, quiet));
    while (!stepped.Finished()) FUZZ_CHECK(stepped.Run(1) >= 1 || stepped.Finished());
    FUZZ_CHECK(Grown(stepped) == grown);
    return 0;
}
