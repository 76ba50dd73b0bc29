// The kinetic simulator on the carpet tileset (examples/carpet.pts, generated in memory) grown
// from SEED at Gse = 10, Gmc = 19 (Gmc = 2 Gse - 1: attachments by two bonds slightly
// favourable, by one strongly unfavourable), random seed 1:
//
// - BM_KineticCarpet/N: grown to N tiles (10^5 and 10^6). events_per_second by the wall clock
//   (every event: attachments, detachments and refused detachments), bytes_per_tile the
//   simulator's own count of its memory over the tiles, and rss_bytes_per_tile the rise of the
//   resident set's high-water mark over the run divided by the tiles, rate_classes the classes
//   the run made. Targets: at least 5 million events a second, at most 32 bytes a tile.
// - BM_KineticChoice/N: the same run to N tiles (500 and 2,000) with the event found through
//   the tree of rate classes and found by a walk over every listed position (O(n) an event), one
//   after the other; ratio is the tree's events per second over the walk's.
// - BM_KineticDoubles/N: a tileset with double tiles, the same free energies: a row east of SEED
//   and a column north of it (bonds of 2), the quadrant between them filled with east-west
//   bricks of two halves held by 1 to the brick or column west of them and 1 a half to the row
//   below; grown to N tiles (10^4 and 10^5) in a square box of a little more. events_per_second
//   and bytes_per_tile as above: the events of a tileset with double tiles take their slower
//   path, whose cost must not grow with the assembly either.
//
// The machine may be shared: the figures of one run vary, so take the best of a few.

#include <array>
#include <chrono>
#include <cmath>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "assembly/KineticSimulator.h"
#include "assembly/TileTypes.h"
#include "commands/PreparedTileset.h"
#include "model/PointSet.h"

using namespace vantrel::model;
using namespace vantrel::assembly;
using namespace vantrel::commands;

static NullSink benchQuiet;

namespace {

struct Carpet {
    TileTypes types;
    std::vector<SeedPlacement> seeds;
};

const Carpet& CarpetTypes() {
    static Carpet carpet;
    if (!carpet.seeds.empty()) return carpet;
    PointSet drawing;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            if (x != 1 || y != 1) drawing.Add(Point(x, y, static_cast<int>(drawing.Size())));
    PreparedTileset prepared;
    PrepareTileset(drawing, 0, prepared, benchQuiet);
    CompileTileTypes(prepared.tiles, carpet.types, benchQuiet);
    carpet.seeds.push_back({prepared.seedType, prepared.seedX, prepared.seedY});
    return carpet;
}

double StatusBytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, key.size() + 1, key + ":") == 0)
            return std::stod(line.substr(key.size() + 1)) * 1024.0;
    return -1;
}

KineticOptions CarpetOptions(long long tiles) {
    KineticOptions options;
    options.gse = 10;
    options.gmc = 19;
    options.randomSeed = 1;
    options.maxTiles = tiles;
    options.maxEvents = 1LL << 50;
    return options;
}

// Grows the carpet to tiles; gives the events per second of wall time.
double Grow(KineticSimulator& simulator, long long tiles, bool naive) {
    const Carpet& carpet = CarpetTypes();
    simulator.Start(carpet.types, {}, carpet.seeds, CarpetOptions(tiles), benchQuiet);
    simulator.SetNaiveChoice(naive);
    const auto start = std::chrono::steady_clock::now();
    simulator.RunToEnd();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return static_cast<double>(simulator.Events()) / seconds;
}

void BM_KineticCarpet(benchmark::State& state) {
    const long long tiles = state.range(0);
    CarpetTypes();
    double perSecond = 0, bytes = 0, rss = 0, events = 0, classes = 0;
    for (auto _ : state) {
        const double before = StatusBytes("VmHWM");
        KineticSimulator simulator;
        perSecond = Grow(simulator, tiles, false);
        bytes = static_cast<double>(simulator.MemoryBytes()) / static_cast<double>(simulator.Tiles());
        rss = (StatusBytes("VmHWM") - before) / static_cast<double>(simulator.Tiles());
        events = static_cast<double>(simulator.Events());
        classes = static_cast<double>(simulator.RateClasses());
    }
    state.counters["events_per_second"] = perSecond;
    state.counters["events"] = events;
    state.counters["bytes_per_tile"] = bytes;
    state.counters["rss_bytes_per_tile"] = rss;
    state.counters["rate_classes"] = classes;
}
BENCHMARK(BM_KineticCarpet)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kSecond);

void BM_KineticChoice(benchmark::State& state) {
    const long long tiles = state.range(0);
    CarpetTypes();
    double tree = 0, walk = 0;
    for (auto _ : state) {
        KineticSimulator a, b;
        tree = Grow(a, tiles, false);
        walk = Grow(b, tiles, true);
    }
    state.counters["tree_events_per_second"] = tree;
    state.counters["walk_events_per_second"] = walk;
    state.counters["ratio"] = tree / walk;
}
BENCHMARK(BM_KineticChoice)->Arg(500)->Arg(2000)->Iterations(1)->Unit(benchmark::kSecond);

// The bricks' tileset: SEED, the row R, the column C, and the brick A|B.
struct Bricks {
    TileTypes types;
    std::vector<SeedPlacement> seeds;
};

const Bricks& BrickTypes() {
    static Bricks bricks;
    if (!bricks.seeds.empty()) return bricks;
    using vantrel::tiles::Strength;
    using vantrel::tiles::Tile;
    auto make = [](const char* name, const std::array<const char*, 4>& labels,
                   const std::array<int, 4>& strengths) {
        Tile tile(name);
        for (int s = 0; s < 4; ++s) {
            tile.sides[s].prefixed = false;
            if (labels[s][0] == 0) continue;
            tile.sides[s].label = labels[s];
            tile.sides[s].strength = Strength::Whole(strengths[s]);
        }
        return tile;
    };
    const vantrel::tiles::Tileset tiles = {
        make("SEED", {"c", "r", "", ""}, {2, 2, 0, 0}), make("R", {"s", "r", "", "r"}, {1, 2, 0, 2}),
        make("C", {"c", "w", "c", ""}, {2, 1, 2, 0}),   make("A", {"s", "j", "s", "w"}, {1, 1, 1, 1}),
        make("B", {"s", "w", "s", "j"}, {1, 1, 1, 1}),
    };
    vantrel::tiles::TilesetRules rules;
    rules.doubles.push_back({3, 4, vantrel::tiles::DoubleShape::EastWest});
    CompileTileTypes(tiles, rules, bricks.types, benchQuiet);
    bricks.seeds.push_back({0, 0, 0});
    return bricks;
}

void BM_KineticDoubles(benchmark::State& state) {
    const long long tiles = state.range(0);
    const Bricks& bricks = BrickTypes();
    KineticOptions options = CarpetOptions(tiles);
    const long long side = static_cast<long long>(std::sqrt(static_cast<double>(tiles)) * 1.1) + 2;
    options.bounded = true;
    options.box = {0, 0, side - 1, side - 1};
    double perSecond = 0, bytes = 0, events = 0;
    for (auto _ : state) {
        KineticSimulator simulator;
        simulator.Start(bricks.types, {}, bricks.seeds, options, benchQuiet);
        const auto start = std::chrono::steady_clock::now();
        simulator.RunToEnd();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        perSecond = static_cast<double>(simulator.Events()) / seconds;
        bytes = static_cast<double>(simulator.MemoryBytes()) / static_cast<double>(simulator.Tiles());
        events = static_cast<double>(simulator.Events());
    }
    state.counters["events_per_second"] = perSecond;
    state.counters["events"] = events;
    state.counters["bytes_per_tile"] = bytes;
}
BENCHMARK(BM_KineticDoubles)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
