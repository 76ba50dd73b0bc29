// The fibered fractal against the assemblies of generated tilesets at deeper stages than the
// unit tests reach: random legal generators of sides 2 to 5 (fixed seed), each grown from SEED
// in its stage box and compared position for position by the fractal check.
//
// - BM_DeepStages/S: sides 2 to 5, 16 generators each (in the four quadrants in turn), at stage S
//   or, where its box would hold more than 40 million positions, the deepest stage below it that
//   fits. Counters: generators, positions compared, differences (must be 0), the deepest and
//   shallowest stage reached, and the seconds of growth and of the checks.

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "assembly/FractalCheck.h"
#include "assembly/Simulator.h"
#include "assembly/TileTypes.h"
#include "generator/GenerateTileset.h"
#include "model/FiberedFractal.h"
#include "model/Messages.h"
#include "model/PointSet.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::generator;
using namespace vantrel::assembly;

namespace {

NullSink quiet;

// A legal generator of side base in quadrant q: both axes, each other cell with a density drawn
// once, kept when it joins the axes through its neighbours; turned as the tiles are turned.
PointSet RandomGenerator(std::mt19937& random, int base, int q) {
    std::vector<char> cells(static_cast<std::size_t>(base) * static_cast<std::size_t>(base), 0);
    auto at = [&](int a, int b) -> char& {
        return cells[static_cast<std::size_t>(b) * static_cast<std::size_t>(base) +
                     static_cast<std::size_t>(a)];
    };
    std::uniform_real_distribution<double> unit(0, 1);
    const double density = unit(random);
    for (int b = 1; b < base; ++b)
        for (int a = 1; a < base; ++a) at(a, b) = unit(random) < density ? 2 : 0;
    for (int i = 0; i < base; ++i) at(i, 0) = at(0, i) = 1;
    for (bool joined = true; joined;) {
        joined = false;
        for (int b = 1; b < base; ++b)
            for (int a = 1; a < base; ++a)
                if (at(a, b) == 2 &&
                    (at(a - 1, b) == 1 || at(a, b - 1) == 1 || (a + 1 < base && at(a + 1, b) == 1) ||
                     (b + 1 < base && at(a, b + 1) == 1))) {
                    at(a, b) = 1;
                    joined = true;
                }
    }
    PointSet points;
    for (int b = 0; b < base; ++b)
        for (int a = 0; a < base; ++a) {
            if (at(a, b) != 1) continue;
            int x = a, y = b;
            if (q == 1) x = b, y = -a;
            if (q == 2) x = -a, y = -b;
            if (q == 3) x = -b, y = a;
            points.Add(Point(x, y, static_cast<int>(points.Size())));
        }
    return points;
}

void BM_DeepStages(benchmark::State& state) {
    const int deepest = static_cast<int>(state.range(0));
    long long generators = 0, positions = 0, differences = 0;
    int reachedMost = 0, reachedLeast = deepest;
    double growSeconds = 0, checkSeconds = 0;
    for (auto _ : state) {
        std::mt19937 random(20270104);
        for (int base = 2; base <= 5; ++base)
            for (int i = 0; i < 16; ++i) {
                const int q = i % 4;
                const PointSet drawing = RandomGenerator(random, base, q);
                PreparedGenerator prepared;
                if (!PrepareGenerator(drawing, q, prepared, quiet)) continue;
                const FractalShape shape = FractalShapeOf(prepared);
                int stage = deepest;
                while (stage > 1) {
                    const long long side = FiberedSide(base, stage) + FiberedMargin(stage);
                    if (side > 0 && side * side <= 40000000) break;
                    --stage;
                }
                Tileset tiles;
                TileTypes types;
                if (!GenerateTileset(drawing, tiles, q, quiet) || !CompileTileTypes(tiles, types, quiet))
                    continue;
                int seed = -1;
                for (int t = 0; t < types.Count(); ++t)
                    if (types.names[static_cast<std::size_t>(t)] == "SEED") seed = t;
                SimulationOptions options;
                options.bounded = true;
                options.box = StageBox(shape, stage - 1, 7, 7);
                options.maxTiles = options.box.Width() * options.box.Height() + 10;
                options.checks = false;
                Simulator simulator;
                const auto start = std::chrono::steady_clock::now();
                if (!simulator.Start(types, {{seed, 7, 7}}, options, quiet)) continue;
                simulator.Run(1LL << 40);
                const auto grown = std::chrono::steady_clock::now();
                const FractalCheckResult result = CheckFractal(simulator, shape, stage - 1, 7, 7, 4);
                const auto checked = std::chrono::steady_clock::now();
                growSeconds += std::chrono::duration<double>(grown - start).count();
                checkSeconds += std::chrono::duration<double>(checked - grown).count();
                ++generators;
                positions += result.counts.positions;
                differences += result.missing + result.extra;
                reachedMost = std::max(reachedMost, stage);
                reachedLeast = std::min(reachedLeast, stage);
            }
    }
    state.counters["generators"] = static_cast<double>(generators);
    state.counters["positions"] = static_cast<double>(positions);
    state.counters["differences"] = static_cast<double>(differences);
    state.counters["deepest_stage"] = reachedMost;
    state.counters["shallowest_stage"] = reachedLeast;
    state.counters["grow_seconds"] = growSeconds;
    state.counters["check_seconds"] = checkSeconds;
}

}  // namespace

BENCHMARK(BM_DeepStages)->Arg(7)->Iterations(1)->Unit(benchmark::kMillisecond);
