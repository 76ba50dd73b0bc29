// fuzz-seeds: tests/fuzz/seeds/fuzz_kinetic
//
// The kinetic simulator on small tilesets made from the bytes: the first 8 are options (Gmc and
// Gse from 0.25 to 16 kT, fission, a box of radius 0 to 7 or none, a second seed tile, the random
// seed, concentrations from the bytes or all 1, up to 1,000 events, tile types 1 and 2 and 3 and 4
// made double tiles of either shape), then each tile type takes 4 bytes, one a side: a glue
// number 0 to 5 (0 none) in the low bits and a strength 0 to 3 above. After every event the seed
// is in place, no half of a double tile stands alone, every tile is joined to it through bonds
// and the total rate is the sum of the events' rates recomputed from the tiles (KineticChecks.h);
// each event changes the tiles by what it is (one tile or a unit, with fission its piece too);
// the mismatch count and the counts of events agree with the tiles.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzUtil.h"
#include "KineticChecks.h"
#include "assembly/KineticSimulator.h"
#include "assembly/TileTypes.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::assembly;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 12) return 0;
    const std::size_t count = std::min<std::size_t>((size - 8) / 4, 12);
    Tileset tiles;
    for (std::size_t t = 0; t < count; ++t) {
        Tile tile("t" + std::to_string(t));
        for (int s = 0; s < 4; ++s) {
            const uint8_t b = data[8 + t * 4 + s];
            const int glue = (b & 7) % 6;
            tile.sides[s].prefixed = false;
            if (glue == 0) continue;
            tile.sides[s].label = "g" + std::to_string(glue);
            tile.sides[s].strength = (b >> 3) & 3;
        }
        tiles.push_back(tile);
    }
    TilesetRules rules;
    for (int unit = 0; unit < 2; ++unit)
        if (data[5] >> (2 + 2 * unit) & 1 && static_cast<int>(count) > 2 + 2 * unit)
            rules.doubles.push_back(
                {1 + 2 * unit, 2 + 2 * unit,
                 data[5] >> (3 + 2 * unit) & 1 ? DoubleShape::NorthSouth : DoubleShape::EastWest});
    TileTypes types;
    NullSink quiet;
    if (!CompileTileTypes(tiles, rules, types, quiet)) return 0;
    KineticOptions options;
    options.gmc = 0.25 * (1 + data[0] % 64);
    options.gse = 0.25 * (1 + data[1] % 64);
    options.fission = data[2] & 1;
    if (data[2] & 2) {
        const long long r = (data[2] >> 2) & 7;
        options.bounded = true;
        options.box = {-r, -r, r, r};
    }
    options.randomSeed = data[3];
    options.maxEvents = 1 + (data[4] | (data[5] & 3) << 8);
    options.maxTiles = 400;
    std::vector<SeedPlacement> seeds = {{0, 0, 0}};
    if (data[6] & 1)
        seeds.push_back({static_cast<int>(data[6] >> 1) % static_cast<int>(count), 1 + data[7] % 4, 0});
    std::vector<double> weights;
    if (data[6] & 0x80)
        for (std::size_t t = 0; t < count; ++t) weights.push_back(0.5 * (data[8 + t * 4] >> 5));
    KineticSimulator simulator;
    if (!simulator.Start(types, weights, seeds, options, quiet)) return 0;
    FUZZ_CHECK(KineticStateProblem(simulator, weights).empty());
    const long long most = rules.doubles.empty() ? 1 : 2;  // tiles one event brings or takes
    for (KineticEvent e;;) {
        const long long before = simulator.Tiles(), cutBefore = simulator.FissionTiles();
        if ((e = simulator.Step()) == KineticEvent::None) break;
        FUZZ_CHECK(KineticStateProblem(simulator, weights).empty());
        if (!options.fission) FUZZ_CHECK(simulator.FissionTiles() == 0);
        const long long change = simulator.Tiles() - before, cut = simulator.FissionTiles() - cutBefore;
        if (e == KineticEvent::Attach) FUZZ_CHECK(change >= 1 && change <= most && cut == 0);
        if (e == KineticEvent::Detach) FUZZ_CHECK(-change - cut >= 1 && -change - cut <= most);
        if (e == KineticEvent::Refused) FUZZ_CHECK(change == 0 && cut == 0);
    }
    FUZZ_CHECK(simulator.Finished());
    FUZZ_CHECK(simulator.Events() == simulator.Attachments() + simulator.Detachments() + simulator.Refused());
    if (rules.doubles.empty())
        FUZZ_CHECK(simulator.Tiles() == simulator.SeedTiles() + simulator.Attachments() -
                                            simulator.Detachments() - simulator.FissionTiles());
    std::vector<Mismatch> first;
    const long long mismatches = simulator.CountMismatches(&first, 3);
    FUZZ_CHECK(mismatches >= static_cast<long long>(first.size()) && mismatches <= 2 * simulator.Tiles());
    return 0;
}
