// The simulator on the carpet tileset (examples/carpet.pts, generated in memory, 1,692 tile
// types) grown from SEED in FIFO order with the determinism checks on (the mismatches and input
// strengths as tiles are placed, then the local determinism test and the stuck sites):
//
// - BM_CarpetAgainstPrevious/N: N = 10^7 and 10^8 tiles, grown by the current simulator and by
//   the previous release's (bench/previous/OldSimulator.h) one after the other in the same run.
//   attachments_per_second is by the wall clock, growth and checks together, on one thread;
//   bytes_per_tile the rise of the resident set's high-water mark over the run divided by the
//   tiles; ratio the current simulator's attachments per second over the previous one's. The
//   cpu_ counters give the same per second of the process's processor time, the steadier figure
//   on a shared machine.
//   Targets: 25 million attachments per second, at most 8 bytes a tile.
// - BM_ExactAgainstWhole/N: N = 10^7 tiles grown by the current simulator (exact strengths,
//   glue interactions, double tiles) and by the simulator of whole-number strengths it replaced
//   (bench/previous/WholeSimulator.h), one after the other in the same run, on the same
//   whole-number tileset: attachments per second by the wall clock and of processor time, and
//   their ratios (exact over whole). Target: a ratio of about 1.
// - BM_CompetingTypes/N/O: N identical tile types (every side the glue g of strength 2, as is the
//   seed's) grown to 10^6 tiles at temperature 2, so that all N compete at every position, in
//   FIFO (O = 0) or random (O = 1) order with the checks on: compile_seconds to make the tile
//   types ready, grow_seconds for the growth and the checks. Target: a few seconds at
//   N = 10^6, the time growing with the tiles and N, not with their product.
// - BM_ChecksOnThreads/T: the checks after growth (and the fractal check) of 10^7 tiles on T
//   threads, by the wall clock.
// - BM_FractalCheckShare/S/T: the carpet's stage S grown in its stage box as simulate --stages S
//   grows it (FIFO, checks on), then the fractal check of every position of the box on T threads
//   (0: the processor's cores, as simulate by default). run_seconds is growth and the checks
//   after it, check_seconds the fractal check, share the check over the whole run; target at
//   stage 9: at most 10%.
// - BM_RandomAgainstFifo: 2 million tiles in random order and in FIFO order, checks on; target
//   at least half the FIFO speed.
//
// The machine may be shared: the figures of one run vary, so take the best of a few.

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <type_traits>

#include <benchmark/benchmark.h>

#include "assembly/FractalCheck.h"
#include "assembly/Simulator.h"
#include "assembly/TileTypes.h"
#include "bench/previous/OldSimulator.h"
#include "bench/previous/WholeSimulator.h"
#include "commands/PreparedTileset.h"
#include "model/PointSet.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::generator;
using namespace vantrel::assembly;
using namespace vantrel::commands;

// The messages of the code measured are not looked at.
static NullSink benchQuiet;

namespace {

struct Carpet {
    TileTypes types;
    whole::TileTypes wholeTypes;  // the same tileset for the simulators kept in bench/previous
    FractalShape shape;           // for the fractal check
    int seed = -1;
};

// The carpet's tileset prepared as simulate prepares a shape's.
const Carpet& CarpetTypes() {
    static Carpet carpet;
    if (carpet.seed >= 0) return carpet;
    PointSet drawing;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            if (x != 1 || y != 1) drawing.Add(Point(x, y, static_cast<int>(drawing.Size())));
    PreparedTileset prepared;
    PrepareTileset(drawing, 0, prepared, benchQuiet);
    CompileTileTypes(prepared.tiles, carpet.types, benchQuiet);
    whole::CompileTileTypes(prepared.tiles, carpet.wholeTypes, benchQuiet);
    carpet.shape = prepared.shape;
    carpet.seed = prepared.seedType;
    return carpet;
}

// A line "Key:   N kB" of /proc/self/status, in bytes; -1 when missing.
double StatusBytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, key.size() + 1, key + ":") == 0)
            return std::stod(line.substr(key.size() + 1)) * 1024.0;
    return -1;
}

// Hands memory freed by earlier runs back to the system and resets the high-water mark of the
// resident set to the resident set (writing 5 to /proc/self/clear_refs); gives back the resident
// set, or -1 when the mark cannot be reset.
double ResetPeak() {
    malloc_trim(0);
    std::ofstream reset("/proc/self/clear_refs");
    reset << "5";
    reset.close();
    if (!reset) return -1;
    return StatusBytes("VmRSS");
}

struct Outcome {
    long long tiles = 0;
    double seconds = 0;     // by the wall clock
    double cpuSeconds = 0;  // of the process's processor time
    double peakBytes = -1;
};

// One growth of Sim (the current or the previous simulator) to the tile limit with the checks,
// timed by the wall clock, with its peak memory.
template <class Sim, class Options>
Outcome GrowCarpet(long long tiles, int order) {
    const Carpet& carpet = CarpetTypes();
    Options options;
    options.maxTiles = tiles;
    options.checks = true;
    options.randomSeed = 1;
    options.order = static_cast<decltype(options.order)>(order);
    const double before = ResetPeak();
    Outcome outcome;
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    {
        Sim simulator;
        // The current simulator reports through a sink; the previous one kept for comparison
        // does not take one.
        if constexpr (std::is_same<Sim, Simulator>::value) {
            NullSink quiet;
            simulator.Start(carpet.types, {{carpet.seed, 7, 7}}, options, quiet);
        } else if constexpr (std::is_same<Sim, whole::Simulator>::value) {
            NullSink quiet;
            simulator.Start(carpet.wholeTypes, {{carpet.seed, 7, 7}}, options, quiet);
        } else {
            simulator.Start(carpet.wholeTypes, {{carpet.seed, 7, 7}}, options);
        }
        simulator.Run(tiles);
        simulator.FinishChecks();
        outcome.tiles = simulator.TilesPlaced();
        outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        outcome.cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        if (before >= 0) outcome.peakBytes = StatusBytes("VmHWM") - before;
    }
    return outcome;
}

Outcome GrowCurrent(long long tiles, GrowthOrder order = GrowthOrder::Fifo) {
    return GrowCarpet<Simulator, SimulationOptions>(tiles, static_cast<int>(order));
}

Outcome GrowPrevious(long long tiles) {
    return GrowCarpet<previous::Simulator, previous::SimulationOptions>(
        tiles, static_cast<int>(previous::GrowthOrder::Fifo));
}

Outcome GrowWhole(long long tiles) {
    return GrowCarpet<whole::Simulator, whole::SimulationOptions>(tiles,
                                                                  static_cast<int>(whole::GrowthOrder::Fifo));
}

double PerSecond(const Outcome& o) {
    return o.seconds > 0 ? static_cast<double>(o.tiles - 1) / o.seconds : 0;
}
double PerCpuSecond(const Outcome& o) {
    return o.cpuSeconds > 0 ? static_cast<double>(o.tiles - 1) / o.cpuSeconds : 0;
}
double PerTile(const Outcome& o) { return o.peakBytes / static_cast<double>(o.tiles); }

void BM_CarpetAgainstPrevious(benchmark::State& state) {
    const long long tiles = state.range(0);
    CarpetTypes();
    Outcome current, old;
    for (auto _ : state) {
        old = GrowPrevious(tiles);
        current = GrowCurrent(tiles);
    }
    state.counters["tiles"] = static_cast<double>(current.tiles);
    state.counters["attachments_per_second"] = PerSecond(current);
    state.counters["bytes_per_tile"] = PerTile(current);
    state.counters["previous_attachments_per_second"] = PerSecond(old);
    state.counters["previous_bytes_per_tile"] = PerTile(old);
    state.counters["ratio"] = PerSecond(old) > 0 ? PerSecond(current) / PerSecond(old) : 0;
    state.counters["cpu_attachments_per_second"] = PerCpuSecond(current);
    state.counters["previous_cpu_attachments_per_second"] = PerCpuSecond(old);
}

void BM_ExactAgainstWhole(benchmark::State& state) {
    const long long tiles = state.range(0);
    CarpetTypes();
    Outcome exact, whole;
    for (auto _ : state) {
        whole = GrowWhole(tiles);
        exact = GrowCurrent(tiles);
    }
    state.counters["tiles"] = static_cast<double>(exact.tiles);
    state.counters["attachments_per_second"] = PerSecond(exact);
    state.counters["whole_attachments_per_second"] = PerSecond(whole);
    state.counters["ratio"] = PerSecond(whole) > 0 ? PerSecond(exact) / PerSecond(whole) : 0;
    state.counters["cpu_attachments_per_second"] = PerCpuSecond(exact);
    state.counters["whole_cpu_attachments_per_second"] = PerCpuSecond(whole);
    state.counters["cpu_ratio"] = PerCpuSecond(whole) > 0 ? PerCpuSecond(exact) / PerCpuSecond(whole) : 0;
}

void BM_CompetingTypes(benchmark::State& state) {
    const long long types = state.range(0);
    const bool random = state.range(1) != 0;
    double compileSeconds = 0, growSeconds = 0;
    long long tiles = 0, competitions = 0;
    for (auto _ : state) {
        Tileset tileset;
        ReserveTiles(tileset, static_cast<std::size_t>(types) + 1);
        for (long long t = 0; t <= types; ++t) {
            Tile tile(t == 0 ? "SEED" : "t" + std::to_string(t));
            for (TileSide& side : tile.sides) {
                side.label = "g";
                side.strength = 2;
                side.prefixed = false;
            }
            tileset.push_back(std::move(tile));
        }
        NullSink quiet;
        const auto start = std::chrono::steady_clock::now();
        TileTypes compiled;
        CompileTileTypes(tileset, compiled, quiet);
        const auto compiledAt = std::chrono::steady_clock::now();
        SimulationOptions options;
        options.maxTiles = 1000000;
        options.order = random ? GrowthOrder::Random : GrowthOrder::Fifo;
        options.randomSeed = 1;
        Simulator simulator;
        simulator.Start(compiled, {{0, 0, 0}}, options, quiet);
        simulator.Run(options.maxTiles);
        simulator.FinishChecks();
        const auto end = std::chrono::steady_clock::now();
        compileSeconds = std::chrono::duration<double>(compiledAt - start).count();
        growSeconds = std::chrono::duration<double>(end - compiledAt).count();
        tiles = simulator.TilesPlaced();
        competitions = simulator.Problems().Count(ProblemKind::Competition);
    }
    state.counters["tiles"] = static_cast<double>(tiles);
    state.counters["competitions"] = static_cast<double>(competitions);
    state.counters["compile_seconds"] = compileSeconds;
    state.counters["grow_seconds"] = growSeconds;
}

void BM_ChecksOnThreads(benchmark::State& state) {
    const Carpet& carpet = CarpetTypes();
    NullSink quiet;
    const FractalShape& shape = carpet.shape;
    SimulationOptions options;
    options.maxTiles = 10000000;
    options.threads = static_cast<int>(state.range(0));
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Simulator simulator;
        simulator.Start(carpet.types, {{carpet.seed, 7, 7}}, options, quiet);
        simulator.Run(options.maxTiles);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        simulator.FinishChecks();
        benchmark::DoNotOptimize(CheckFractal(simulator, shape, 6, 7, 7, options.threads).passed);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["checks_seconds"] = seconds;
}

void BM_FractalCheckShare(benchmark::State& state) {
    const Carpet& carpet = CarpetTypes();
    const int stage = static_cast<int>(state.range(0));
    int threads = static_cast<int>(state.range(1));
    if (threads == 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    SimulationOptions options;
    options.bounded = true;
    options.box = StageBox(carpet.shape, stage - 1, 7, 7);
    options.maxTiles = options.box.Width() * options.box.Height();
    options.threads = threads;
    double run = 0, check = 0;
    long long positions = 0;
    bool passed = false;
    for (auto _ : state) {
        Simulator simulator;
        const auto start = std::chrono::steady_clock::now();
        simulator.Start(carpet.types, {{carpet.seed, 7, 7}}, options, benchQuiet);
        simulator.Run(options.maxTiles);
        simulator.FinishChecks();
        const auto grown = std::chrono::steady_clock::now();
        const FractalCheckResult result = CheckFractal(simulator, carpet.shape, stage - 1, 7, 7, threads);
        const auto checked = std::chrono::steady_clock::now();
        run = std::chrono::duration<double>(grown - start).count();
        check = std::chrono::duration<double>(checked - grown).count();
        positions = result.counts.positions;
        passed = result.passed;
    }
    state.counters["threads"] = threads;
    state.counters["positions"] = static_cast<double>(positions);
    state.counters["passed"] = passed ? 1 : 0;
    state.counters["run_seconds"] = run;
    state.counters["check_seconds"] = check;
    state.counters["share"] = run + check > 0 ? check / (run + check) : 0;
}

void BM_RandomAgainstFifo(benchmark::State& state) {
    const long long tiles = 2000000;
    CarpetTypes();
    Outcome random, fifo;
    for (auto _ : state) {
        random = GrowCurrent(tiles, GrowthOrder::Random);
        fifo = GrowCurrent(tiles, GrowthOrder::Fifo);
    }
    state.counters["random_attachments_per_second"] = PerSecond(random);
    state.counters["fifo_attachments_per_second"] = PerSecond(fifo);
    state.counters["ratio"] = PerSecond(fifo) > 0 ? PerSecond(random) / PerSecond(fifo) : 0;
    state.counters["cpu_ratio"] = PerCpuSecond(fifo) > 0 ? PerCpuSecond(random) / PerCpuSecond(fifo) : 0;
}

}  // namespace

BENCHMARK(BM_CarpetAgainstPrevious)
    ->Arg(10000000)
    ->Arg(100000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactAgainstWhole)->Arg(10000000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompetingTypes)
    ->Args({10000, 0})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChecksOnThreads)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FractalCheckShare)->Args({9, 0})->Args({9, 1})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomAgainstFifo)->Iterations(1)->Unit(benchmark::kMillisecond);
