// Errors in the kinetic model, measured: the mismatches per original tile of the Sierpinski L's
// and the carpet's tilesets and of their 2 x 2 and 3 x 3 proofreading transforms at several Gse
// with Gmc = 2 Gse - epsilon, over several runs with fixed random seeds, with the simulated growth
// time beside them; and the errors predicted from the abstract assembly (vantrel-cli robustness)
// against those simulated, for three generated tilesets at five Gse. Prints two tables; the
// README's are copied from them. Every run starts from the tileset's seed and grows until the
// assembly holds kOriginalTiles original tiles (k * k tiles each for a transform), or its event
// bound. A third table (alone with the argument "spread") gives the spread of the core test
// KineticErrors's points over many sets of seeds, from which that test's tolerances are set.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "assembly/KineticSimulator.h"
#include "commands/KineticCommand.h"
#include "commands/PreparedTileset.h"
#include "commands/ProofreadCommand.h"
#include "commands/RobustnessCommand.h"
#include "model/Messages.h"
#include "model/PointSet.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::assembly;
using namespace vantrel::commands;

namespace {

const long long kOriginalTiles = 20000;  // the size of every assembly, in original tiles
const double kEpsilon = 0.5;             // Gmc = 2 Gse - kEpsilon
const long long kMaxEvents = 400000000;
const int kRuns = 3;  // random seeds 1, 2, 3

struct Measured {
    double mismatchesPerOriginalTile = 0;
    double mismatchesPerTile = 0;
    // The mismatches that the aTAM assembly of the same tileset does not have at those positions:
    // the errors, without the pairs where the construction abuts different glues by design.
    double wrongPerOriginalTile = 0;
    double wrongPerTile = 0;
    double simulatedSeconds = 0;
    double wallSeconds = 0;
    double events = 0;
    int cutOff = 0;  // runs that ended at the event bound before reaching their size
};

struct Input {
    std::string name;
    Tileset tiles;
    std::vector<SeedPlacement> seeds;
    int k = 1;
};

bool Generate(const std::string& example, Input& input) {
    PointSet points;
    NullSink quiet;
    if (!points.ReadFile(std::string(VANTREL_SOURCE_DIR) + "/examples/" + example + ".pts", quiet))
        return false;
    PreparedTileset prepared;
    if (!PrepareTileset(points, 0, prepared, quiet).result.Ok()) return false;
    input.tiles = prepared.tiles;
    input.seeds = {{prepared.seedType, prepared.seedX, prepared.seedY}};
    return true;
}

bool Proofread(const Input& original, int k, Input& input) {
    ProofreadGrowth growth;
    growth.boxRadius = 300;
    ProofreadOutcome outcome;
    NullSink quiet;
    if (!ProofreadInMemory(original.tiles, {}, original.seeds, 0, k, growth, outcome, quiet).Ok())
        return false;
    input.name = original.name;
    input.k = k;
    input.tiles = outcome.result.tiles;
    input.seeds = outcome.result.seeds;
    return true;
}

Measured Measure(const Input& input, double gse) {
    Measured m;
    TileTypes types;
    NullSink quiet;
    if (!CompileTileTypes(input.tiles, types, quiet)) return m;
    for (int run = 1; run <= kRuns; ++run) {
        KineticOptions options;
        options.gse = gse;
        options.gmc = 2 * gse - kEpsilon;
        options.randomSeed = static_cast<uint64_t>(run);
        options.maxTiles = kOriginalTiles * input.k * input.k;
        options.maxEvents = kMaxEvents;
        KineticSimulator simulator;
        if (!simulator.Start(types, {}, input.seeds, options, quiet)) return m;
        const auto start = std::chrono::steady_clock::now();
        simulator.RunToEnd();
        m.wallSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRuns;
        if (simulator.StopReason() != KineticStop::MaxTiles) ++m.cutOff;
        const double tiles = static_cast<double>(simulator.Tiles());
        const double mismatches = static_cast<double>(simulator.CountMismatches());
        m.mismatchesPerTile += mismatches / tiles / kRuns;
        m.mismatchesPerOriginalTile += mismatches / (tiles / (input.k * input.k)) / kRuns;
        const double wrong = static_cast<double>(CountErrorMismatches(simulator));
        m.wrongPerTile += wrong / tiles / kRuns;
        m.wrongPerOriginalTile += wrong / (tiles / (input.k * input.k)) / kRuns;
        m.simulatedSeconds += simulator.Time() / kRuns;
        m.events += static_cast<double>(simulator.Events()) / kRuns;
    }
    return m;
}

// The errors per tile that the robustness analysis predicts at gse (Gmc = 2 Gse - kEpsilon), from
// the abstract assembly of size tiles.
double Predicted(const Input& input, double gse, long long size = kOriginalTiles) {
    TileTypes types;
    NullSink quiet;
    if (!CompileTileTypes(input.tiles, types, quiet)) return -1;
    SimulationOptions options;
    options.maxTiles = size;
    Simulator grown;
    if (!grown.Start(types, input.seeds, options, quiet)) return -1;
    while (!grown.Finished()) grown.Run(1 << 18);
    RobustnessSettings settings;
    settings.haveGse = true;
    settings.gse = gse;
    settings.epsilon = kEpsilon;
    return PredictRobustness(grown, settings).errorsPerTile;
}

// The points of the core test KineticErrors (tests/core/kinetic_errors_test.cpp): assemblies of
// kTestTiles tiles, these Gse values with these runs (random seeds 1 to runs), measured here over
// kTestSets sets of seeds (set s: seeds 1000 s + 1 to 1000 s + runs).
const long long kTestTiles = 500;
struct TestPoint {
    double gse;
    int runs;
};
const TestPoint kTestPoints[] = {{4, 4}, {5, 4}, {6, 8}, {7, 24}, {8, 32}};
const int kTestSets = 24;

// The error mismatches per tile over the runs of set at point.
double TestSetErrors(const TileTypes& types, const Input& input, const TestPoint& point, int set) {
    long long errors = 0, tiles = 0;
    NullSink quiet;
    for (int run = 1; run <= point.runs; ++run) {
        KineticOptions options;
        options.gse = point.gse;
        options.gmc = 2 * point.gse - kEpsilon;
        options.randomSeed = 1000 * static_cast<uint64_t>(set) + static_cast<uint64_t>(run);
        options.maxTiles = kTestTiles;
        KineticSimulator simulator;
        if (!simulator.Start(types, {}, input.seeds, options, quiet)) return -1;
        simulator.RunToEnd();
        errors += CountErrorMismatches(simulator);
        tiles += simulator.Tiles();
    }
    return static_cast<double>(errors) / static_cast<double>(tiles);
}

void PrintTestSpread(const std::vector<Input>& originals) {
    std::printf(
        "\nThe core test's points over %d sets of seeds: error mismatches per tile (mean and standard "
        "deviation between sets), simulated / predicted (least, mean, most) and the fall from the Gse "
        "before (least, mean)\n",
        kTestSets);
    std::printf("%-11s %4s %5s %10s %10s %8s %6s %6s %6s %6s %6s\n", "tileset", "Gse", "runs", "predicted",
                "errors", "sd", "least", "mean", "most", "fall", "mean");
    for (const Input& input : originals) {
        TileTypes types;
        NullSink quiet;
        if (!CompileTileTypes(input.tiles, types, quiet)) return;
        std::vector<double> before;
        for (const TestPoint& point : kTestPoints) {
            const double predicted = Predicted(input, point.gse, kTestTiles);
            std::vector<double> rates;
            for (int set = 0; set < kTestSets; ++set)
                rates.push_back(TestSetErrors(types, input, point, set));
            double mean = 0, squares = 0, least = std::numeric_limits<double>::infinity(), most = 0;
            double fall = std::numeric_limits<double>::infinity(), fallMean = 0;
            for (std::size_t s = 0; s < rates.size(); ++s) {
                mean += rates[s] / kTestSets;
                least = std::min(least, rates[s] / predicted);
                most = std::max(most, rates[s] / predicted);
                if (!before.empty()) {
                    fall = std::min(fall, before[s] / rates[s]);
                    fallMean += before[s] / rates[s] / kTestSets;
                }
            }
            for (double r : rates) squares += (r - mean) * (r - mean);
            const double sd = std::sqrt(squares / (kTestSets - 1));
            std::printf("%-11s %4.0f %5d %10.5f %10.5f %8.5f %6.2f %6.2f %6.2f", input.name.c_str(),
                        point.gse, point.runs, predicted, mean, sd, least, mean / predicted, most);
            if (before.empty())
                std::printf("\n");
            else
                std::printf(" %6.2f %6.2f\n", fall, fallMean);
            std::fflush(stdout);
            before = rates;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Input> originals(3);
    const char* examples[3] = {"sierpinski", "carpet", "backward"};
    for (int e = 0; e < 3; ++e) {
        originals[static_cast<std::size_t>(e)].name = examples[e];
        if (!Generate(examples[e], originals[static_cast<std::size_t>(e)])) {
            std::fprintf(stderr, "cannot generate %s\n", examples[e]);
            return 1;
        }
    }
    if (argc > 1 && std::strcmp(argv[1], "spread") == 0) {
        PrintTestSpread(originals);
        return 0;
    }
    const double gses[] = {6, 7, 8, 9, 10};
    std::printf(
        "Per original tile: mismatches, and error mismatches (those the aTAM assembly has not there), "
        "%lld original tiles, Gmc = 2 Gse - %.1f, mean of %d runs (random seeds 1 to %d); simulated "
        "growth time in seconds\n",
        kOriginalTiles, kEpsilon, kRuns, kRuns);
    std::printf("%-11s %4s %6s %14s %12s %12s %12s %8s\n", "tileset", "k", "Gse", "mismatch/tile",
                "errors/tile", "growth s", "events", "wall s");
    for (int e = 0; e < 2; ++e)
        for (int k = 1; k <= 3; ++k) {
            Input input = originals[static_cast<std::size_t>(e)];
            if (k > 1 && !Proofread(originals[static_cast<std::size_t>(e)], k, input)) {
                std::fprintf(stderr, "cannot proofread %s\n", examples[e]);
                return 1;
            }
            for (double gse : gses) {
                const Measured m = Measure(input, gse);
                std::printf("%-11s %4d %6.1f %14.5f %12.5f %12.4g %12.4g %8.2f%s\n", input.name.c_str(), k,
                            gse, m.mismatchesPerOriginalTile, m.wrongPerOriginalTile, m.simulatedSeconds,
                            m.events, m.wallSeconds, m.cutOff ? " (event bound)" : "");
                std::fflush(stdout);
            }
        }
    std::printf(
        "\nPredicted errors per tile (robustness: m e^(Gse - Gmc) summed over the cooperative "
        "positions) against the simulated error mismatches and mismatches per tile, same runs\n");
    std::printf("%-11s %6s %12s %12s %8s %14s\n", "tileset", "Gse", "predicted", "errors/tile", "ratio",
                "mismatch/tile");
    for (const Input& input : originals)
        for (double gse : gses) {
            const double predicted = Predicted(input, gse);
            const Measured m = Measure(input, gse);
            std::printf("%-11s %6.1f %12.5f %12.5f %8.2f %14.5f%s\n", input.name.c_str(), gse, predicted,
                        m.wrongPerTile, predicted > 0 ? m.wrongPerTile / predicted : 0.0, m.mismatchesPerTile,
                        m.cutOff ? " (event bound)" : "");
            std::fflush(stdout);
        }
    PrintTestSpread(originals);
    return 0;
}
