// The simulator on the carpet tileset (examples/carpet.pts, generated in memory) grown from SEED
// to 5 million tiles in FIFO order, with the determinism checks off and on (the mismatches and
// input strengths as tiles are placed, then the local determinism test and the stuck sites),
// and 1 million tiles in random order. Targets: at least 10 million attachments per second in
// FIFO order on one core, peak memory at most 24 bytes per placed tile plus the tileset.
//
// items_per_second is attachments per second of CPU time (the machine may be shared; the wall
// time is printed beside it). peak_bytes_per_tile is the rise of the resident set's high-water
// mark (VmHWM) over one more growth, divided by the tiles placed; the tile types' own size is
// printed as tileset_bytes.

#include <malloc.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "assembly/Simulator.h"
#include "assembly/TileTypes.h"
#include "generator/GenerateTileset.h"
#include "model/PointSet.h"

namespace {

const long long kTiles = 5000000;

struct Carpet {
    TileTypes types;
    int seed = -1;
    std::size_t bytes = 0;  // what the tile types hold
};

const Carpet& CarpetTypes() {
    static Carpet carpet;
    if (carpet.seed >= 0) return carpet;
    PointSet shape;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            if (x != 1 || y != 1) shape.Add(Point(x, y, static_cast<int>(shape.Size())));
    Tileset tiles;
    std::ostringstream quiet;
    std::streambuf* saved = std::cout.rdbuf(quiet.rdbuf());
    GenerateTileset(shape, tiles, 0);
    std::cout.rdbuf(saved);
    CompileTileTypes(tiles, carpet.types);
    for (int t = 0; t < carpet.types.Count(); ++t)
        if (carpet.types.names[t] == "SEED") carpet.seed = t;
    const TileTypes& ty = carpet.types;
    carpet.bytes = ty.glues.size() * sizeof(TileGlues) + ty.faces.size() * 4 + ty.faceGlue.size() * 8 +
                   ty.indexStart.size() * 4 + ty.indexTypes.size() * 4;
    for (const std::string& s : ty.names) carpet.bytes += s.capacity() + sizeof(std::string);
    for (const std::string& s : ty.colors) carpet.bytes += s.capacity() + sizeof(std::string);
    for (const std::string& s : ty.glueLabels) carpet.bytes += s.capacity() + sizeof(std::string);
    return carpet;
}

SimulationOptions Options(long long tiles, bool checks, GrowthOrder order) {
    SimulationOptions options;
    options.maxTiles = tiles;
    options.checks = checks;
    options.order = order;
    options.randomSeed = 1;
    return options;
}

// One growth to the end; gives back the tiles placed.
long long GrowOnce(const SimulationOptions& options) {
    const Carpet& carpet = CarpetTypes();
    Simulator simulator;
    simulator.Start(carpet.types, {{carpet.seed, 7, 7}}, options);
    simulator.Run(options.maxTiles);
    simulator.FinishChecks();
    return simulator.TilesPlaced();
}

// A line "Key:   N kB" of /proc/self/status, in bytes; -1 when missing.
double StatusBytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, key.size() + 1, key + ":") == 0)
            return std::stod(line.substr(key.size() + 1)) * 1024.0;
    return -1;
}

// Peak memory of one growth, in bytes: the rise of the resident set's high-water mark over the
// run, after memory freed by earlier runs was handed back to the system and the mark was reset
// to the resident set (writing 5 to /proc/self/clear_refs). -1 when the mark can't be reset.
double PeakBytes(const SimulationOptions& options) {
    CarpetTypes();  // built before, so it is not counted
    malloc_trim(0);
    {
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5";
        reset.close();
        if (!reset) return -1;
    }
    const double before = StatusBytes("VmRSS");
    GrowOnce(options);
    return StatusBytes("VmHWM") - before;
}

void Grow(benchmark::State& state, bool checks, GrowthOrder order, long long tiles) {
    const SimulationOptions options = Options(tiles, checks, order);
    long long placed = 0;
    for (auto _ : state) placed = GrowOnce(options);
    state.SetItemsProcessed(state.iterations() * (placed - 1));
    const double peak = PeakBytes(options);
    state.counters["tiles"] = static_cast<double>(placed);
    state.counters["peak_bytes_per_tile"] = peak / static_cast<double>(placed);
    state.counters["tileset_bytes"] = static_cast<double>(CarpetTypes().bytes);
}

void BM_CarpetFifo(benchmark::State& state) { Grow(state, false, GrowthOrder::Fifo, kTiles); }
void BM_CarpetFifoWithChecks(benchmark::State& state) { Grow(state, true, GrowthOrder::Fifo, kTiles); }
void BM_CarpetRandom(benchmark::State& state) { Grow(state, false, GrowthOrder::Random, kTiles / 5); }

}  // namespace

BENCHMARK(BM_CarpetFifo)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CarpetFifoWithChecks)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CarpetRandom)->Unit(benchmark::kMillisecond)->MinTime(2.0);
