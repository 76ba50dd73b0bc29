// The simulate command's run. The steps of RunSimulation, in order: load the tileset and its seed
// (or generate a shape's tileset in memory), work out the bounds, grow the main run with the
// checks on (every problem streamed to the events file), finish the checks, grow the compared
// random orders, check the fractal, then print the report (commands/SimulationReport.h) and
// write the JSON, positions and picture files (commands/SimulationFiles.h).

#include "commands/SimulateCommand.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <new>
#include <sstream>

#include "commands/PreparedTileset.h"
#include "commands/ProofreadCommand.h"
#include "commands/ShapeInput.h"
#include "commands/SimulationFiles.h"
#include "commands/TilesetInput.h"
#include "model/AtomicFile.h"
#include "model/PointSet.h"
#include "pictures/AssemblyTexts.h"
#include "pictures/Png.h"
#include "tiles/TilesetReader.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::generator;
using namespace vantrel::assembly;
using namespace vantrel::pictures;

namespace vantrel::commands {

namespace {

const long long kMaxBoxRadius = 1LL << 29;
// Attachments between two looks at the clock: at most kBatch, fewer while attachments are slow
// (a batch is sized to last about kBatchSeconds), so that the progress line and a stop come on
// time whatever the tileset.
const long long kBatch = 1 << 18;
const double kBatchSeconds = 0.05;

// A failure of kind (Failed unless given) after its line, written to out as an error.
CommandResult Fail(ErrorNotingSink& out, const std::string& line,
                   CommandResult::Kind kind = CommandResult::Kind::Failed) {
    // The line end is added for the sink alone; the result keeps the bare line, so callers must
    // pass line without one.
    out.Error(line + "\n");
    return CommandResult::Failure(kind, line);
}

// The failure whose error line out has just passed on (a reader's or the simulator's own).
CommandResult FailedAsSaid(const ErrorNotingSink& out) {
    // Use this right after a call that has reported its own error to the same sink. Writing
    // another line here would tell the user twice, and an error written in between would replace
    // the cause.
    return CommandResult::Failure(CommandResult::Kind::Failed, out.LastError());
}

// Reads a tileset file (of any kind) and its seed and, when a shape is given, the shape it is checked
// against.
CommandResult LoadTileset(const SimulateRequest& request, SimulationReport& report, SimulationInput& input,
                          ErrorNotingSink& out) {
    if (request.shapePath.empty() && (request.stages >= 0 || request.quadrant >= 0))
        return Fail(
            out, "--stages and --quadrant apply to a shape file, or to a tileset checked against --shape.");
    LoadedTileset loaded;
    if (!LoadTilesetFiles(request.input, request.seedPath, loaded, out)) return FailedAsSaid(out);
    report.seedFile = loaded.seedFile;
    for (const std::string& note : loaded.notes)
        report.notes.push_back("Note on " + request.input + ": " + note);
    input.tiles = std::move(loaded.tiles);
    input.temperature = loaded.temperature;
    input.concentrations = std::move(loaded.concentrations);
    input.rules = std::move(loaded.rules);
    for (const SeedTile& s : loaded.seeds) input.seeds.push_back({s.type, s.x, s.y});
    if (request.shapePath.empty()) return CommandResult::Success();
    PointSet points;
    int drawnIn = 0;
    if (!LoadShape(request.shapePath, points, drawnIn, out))
        return Fail(out, ReadFailureMessage(request.shapePath));
    return LoadCheckShape(points, request.quadrant >= 0 ? request.quadrant : drawnIn, request.shapePath,
                          report, input, out);
}

// Generates a shape's tileset in memory, its messages kept back unless it fails.
CommandResult GenerateShapeInput(const SimulateRequest& request, SimulationReport& report,
                                 SimulationInput& input, ErrorNotingSink& out) {
    if (!request.seedPath.empty())
        return Fail(out, "--seed applies to a tileset file; a shape's seed is the tile SEED at (7, 7).");
    if (!request.shapePath.empty())
        return Fail(out, "--shape applies to a tileset file; a shape is checked against its own fractal.");
    PointSet points;
    int drawnIn = 0;
    if (!LoadShape(request.input, points, drawnIn, out)) return Fail(out, ReadFailureMessage(request.input));
    return LoadShapeInput(points, request.quadrant >= 0 ? request.quadrant : drawnIn, report, input, out);
}

long long FloorDivided(long long a, long long k) { return a / k - (a % k != 0 && a < 0 ? 1 : 0); }

// Takes the larger minimum and the smaller maximum on each axis. Boxes that don't overlap are not
// clamped: 0 to 3 with 5 to 9 gives a minimum of 5 and a maximum of 3.
SiteBox Intersect(const SiteBox& a, const SiteBox& b) {
    SiteBox box;
    box.minX = std::max(a.minX, b.minX);
    box.minY = std::max(a.minY, b.minY);
    box.maxX = std::min(a.maxX, b.maxX);
    box.maxY = std::min(a.maxY, b.maxY);
    return box;
}

}  // namespace

// Sets the bounds, the tile limit and (from a shape) the stage.
CommandResult ChooseRunBounds(const SimulateRequest& request, const SimulationInput& input,
                              SimulationOptions& options, SimulationReport& report, MessageSink& messages) {
    ErrorNotingSink out(messages);
    const SeedPlacement& first = input.seeds[0];
    if (request.boxRadius >= 0) {
        const long long r = std::min(request.boxRadius, kMaxBoxRadius);
        options.bounded = true;
        // Seeds lie within the range of long long; keep the box inside it too.
        auto lower = [](long long v, long long r) {
            return v < std::numeric_limits<long long>::min() + r ? std::numeric_limits<long long>::min()
                                                                 : v - r;
        };
        auto upper = [](long long v, long long r) {
            return v > std::numeric_limits<long long>::max() - r ? std::numeric_limits<long long>::max()
                                                                 : v + r;
        };
        options.box.minX = lower(first.x, r);
        options.box.maxX = upper(first.x, r);
        options.box.minY = lower(first.y, r);
        options.box.maxY = upper(first.y, r);
    }
    if (input.ChecksFractal() && request.scale > 1) {
        // The fractal's own bounds, found for its seed, then scaled.
        const int k = request.scale;
        if (first.x % k != 0 || first.y % k != 0)
            return Fail(out, "The first seed tile at (" + std::to_string(first.x) + ", " +
                                 std::to_string(first.y) + ") is not at " + std::to_string(k) +
                                 " times a position, as a seed scaled by --scale is.");
        SimulationOptions fractal = options;
        fractal.maxTiles = std::max(1LL, options.maxTiles / (static_cast<long long>(k) * k));
        if (fractal.bounded)
            fractal.box = {FloorDivided(fractal.box.minX, k), FloorDivided(fractal.box.minY, k),
                           FloorDivided(fractal.box.maxX, k), FloorDivided(fractal.box.maxY, k)};
        int stage = 0;
        if (!ChooseStageBounds(input.shape, request.stages, request.maxTilesGiven, first.x / k, first.y / k,
                               fractal, stage))
            return Fail(out, "Stage " + std::to_string(stage) +
                                 " is too large to grow: its copies would be more than " +
                                 std::to_string(kMaxStageSide) + " positions wide.");
        options.bounded = true;
        options.box = ScaledBox(fractal.box, k);
        const long long area = options.box.Width() * options.box.Height();
        if (!request.maxTilesGiven && area + 1 > options.maxTiles) options.maxTiles = area + 1;
        report.stage = stage;
    } else if (input.ChecksFractal()) {
        int stage = 0;
        if (!ChooseStageBounds(input.shape, request.stages, request.maxTilesGiven, first.x, first.y, options,
                               stage))
            return Fail(out, "Stage " + std::to_string(stage) +
                                 " is too large to grow: its copies would be more than " +
                                 std::to_string(kMaxStageSide) + " positions wide.");
        report.stage = stage;
    }
    return CommandResult::Success();
}

namespace {

// box moved by (dx, dy), each bound kept within the range of long long.
SiteBox Shifted(const SiteBox& box, long long dx, long long dy) {
    auto add = [](long long v, long long d) {
        if (d > 0 && v > std::numeric_limits<long long>::max() - d)
            return std::numeric_limits<long long>::max();
        if (d < 0 && v < std::numeric_limits<long long>::min() - d)
            return std::numeric_limits<long long>::min();
        return v + d;
    };
    SiteBox moved;
    moved.minX = add(box.minX, dx);
    moved.maxX = add(box.maxX, dx);
    moved.minY = add(box.minY, dy);
    moved.maxY = add(box.maxY, dy);
    return moved;
}

// Grows simulator to the end in batches, with a progress line at most once a second once a
// second has passed. Gives back the seconds it took.
double Grow(Simulator& simulator, const SimulateRequest& request, const std::string& what) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    Clock::time_point shown = start;
    long long batch = 1024;
    while (!simulator.Finished()) {
        const Clock::time_point begun = Clock::now();
        simulator.Run(batch);
        const double took = std::chrono::duration<double>(Clock::now() - begun).count();
        if (took < kBatchSeconds / 2)
            batch = std::min(kBatch, batch * 2);
        else if (took > kBatchSeconds * 2)
            batch = std::max(1LL, batch / 2);
        if (request.betweenBatches) request.betweenBatches();
        if (!request.progress) continue;
        const Clock::time_point now = Clock::now();
        if (now - start >= std::chrono::seconds(1) && now - shown >= std::chrono::seconds(1)) {
            shown = now;
            std::ostringstream line;
            line << "simulate: " << what << simulator.TilesPlaced() << " tiles placed, "
                 << simulator.FrontierSize() << " attachable positions, "
                 << std::chrono::duration_cast<std::chrono::seconds>(now - start).count() << " s";
            request.progress(line.str());
        }
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

CommandResult RunSimulationSteps(const SimulateRequest& request, SimulationReport& report,
                                 ErrorNotingSink& out) {
    SimulationInput input;
    const CommandResult loaded = LoadSimulationInput(request, report, input, out);
    if (!loaded.Ok()) return loaded;

    SimulationRun run;
    return SimulateInput(request, input, report, run, out);
}

}  // namespace

CommandResult LoadSimulationInput(const SimulateRequest& request, SimulationReport& report,
                                  SimulationInput& input, MessageSink& messages) {
    ErrorNotingSink out(messages);
    report.input = request.input;
    return IsTilesetFileName(request.input) ? LoadTileset(request, report, input, out)
                                            : GenerateShapeInput(request, report, input, out);
}

CommandResult LoadShapeInput(const PointSet& points, int quadrant, SimulationReport& report,
                             SimulationInput& input, MessageSink& out) {
    report.fromShape = true;
    report.quadrant = quadrant >= 0 ? quadrant : QuadrantOfPoints(points);
    CollectingSink kept;
    PreparedTileset prepared;
    const GenerationReport generated = PrepareTileset(points, report.quadrant, prepared, kept);
    if (!generated.result.Ok()) {
        kept.ForwardTo(out);
        out.Error("The shape's tileset could not be generated.\n");
        // The generation's own line says why; a drawing it refuses is not a legal definition.
        return CommandResult::Failure(CommandResult::Kind::Invalid,
                                      generated.result.message.empty()
                                          ? "The shape's tileset could not be generated."
                                          : generated.result.message,
                                      generated.result.code);
    }
    input.tiles = std::move(prepared.tiles);
    input.seeds.push_back({prepared.seedType, prepared.seedX, prepared.seedY});
    input.shape = std::move(prepared.shape);
    return CommandResult::Success();
}

CommandResult LoadCheckShape(const PointSet& points, int quadrant, const std::string& shapeName,
                             SimulationReport& report, SimulationInput& input, MessageSink& out) {
    report.shapeFile = shapeName;
    report.quadrant = quadrant >= 0 ? quadrant : QuadrantOfPoints(points);
    CollectingSink kept;
    generator::DefinitionFault fault = generator::DefinitionFault::None;
    if (!PrepareFractalShape(points, report.quadrant, input.shape, kept, &fault)) {
        kept.ForwardTo(out);
        // A legal drawing whose tileset would pass the cap is refused for that, not as illegal.
        const std::string line = fault == generator::DefinitionFault::TooManyTileTypes
                                     ? "The shape '" + shapeName +
                                           "' needs more tile types than can be generated (at most " +
                                           std::to_string(generator::kMaxTileTypes) + ")."
                                     : "The shape '" + shapeName + "' is not a legal fractal definition.";
        out.Error(line + "\n");
        return CommandResult::Failure(CommandResult::Kind::Invalid, line,
                                      generator::DefinitionFaultCode(fault));
    }
    return CommandResult::Success();
}

bool ChooseStageBounds(const FractalShape& shape, int stages, bool maxTilesGiven, long long seedX,
                       long long seedY, SimulationOptions& options, int& stage) {
    // The fractal geometry counts its copies from level 0, the drawing.
    const int level =
        stages >= 1 ? stages - 1
                    : LargestStageWithin(shape, options.maxTiles, options.bounded, options.box, seedX, seedY);
    stage = level + 1;
    const SiteBox stageBox = StageBox(shape, level, seedX, seedY);
    if (stageBox.IsEmpty()) return false;
    options.box = options.bounded ? Intersect(options.box, stageBox) : stageBox;
    options.bounded = true;
    const long long area = stageBox.Width() * stageBox.Height();
    if (!maxTilesGiven && area + 1 > options.maxTiles) options.maxTiles = area + 1;
    return true;
}

bool CompareOrders(const Simulator& main, const std::vector<SeedPlacement>& seeds, int orders,
                   SimulationReport& report, MessageSink& out,
                   const std::function<void(Simulator&, int)>& grow) {
    report.comparedOrders = orders;
    for (int order = 1; order <= orders && !report.differenceFound; ++order) {
        SimulationOptions other = main.Options();
        other.order = GrowthOrder::Random;
        other.randomSeed = main.Options().randomSeed + static_cast<uint64_t>(order);
        other.checks = false;
        other.recordOrder = false;
        Simulator compared;
        if (!compared.Start(main.Types(), seeds, other, out)) return false;
        compared.SetReference(&main, order);
        grow(compared, order);
        compared.FinishChecks();
        const std::vector<Problem>& found = compared.Problems().First(ProblemKind::OrderDifference);
        if (!found.empty()) {
            report.differenceFound = true;
            report.uniqueAssembly = false;
            report.difference = ReportProblem(found[0], main.Types());
            report.problems[static_cast<int>(ProblemKind::OrderDifference)].push_back(report.difference);
        }
    }
    return true;
}

CommandResult SimulateInput(const SimulateRequest& request, SimulationInput& input, SimulationReport& report,
                            SimulationRun& run, MessageSink& messages) {
    ErrorNotingSink out(messages);
    TileTypes& types = run.types;
    run.seeds = input.seeds;
    if (input.seeds.empty()) return Fail(out, "The tileset has no seed tile.");
    if (!CompileTileTypes(input.tiles, input.rules, types, out)) return FailedAsSaid(out);
    input.tiles.clear();
    input.tiles.shrink_to_fit();
    report.tileTypes = types.Count();
    report.glueLabels = types.GlueCount();

    // The tileset to compare with, read before the long run so that a bad file stops it early.
    LoadedTileset other;
    TileTypes otherTypes;
    if (!request.comparePath.empty() && !IsTilesetFileName(request.comparePath)) {
        // A shape: its generated tileset, grown from SEED as simulate grows a shape's.
        if (!request.compareSeedPath.empty())
            return Fail(
                out, "--compare-seed applies to a tileset file; a shape's seed is the tile SEED at (7, 7).");
        PointSet points;
        int drawnIn = 0;
        if (!LoadShape(request.comparePath, points, drawnIn, out))
            return Fail(out, ReadFailureMessage(request.comparePath));
        CollectingSink kept;
        PreparedTileset prepared;
        const GenerationReport generated = PrepareTileset(points, drawnIn, prepared, kept);
        if (!generated.result.Ok()) {
            kept.ForwardTo(out);
            return Fail(out, "The shape '" + request.comparePath + "' to compare with has no tileset.",
                        CommandResult::Kind::Invalid);
        }
        other.tiles = std::move(prepared.tiles);
        other.seeds.push_back({"SEED", prepared.seedX, prepared.seedY, prepared.seedType});
    } else if (!request.comparePath.empty() &&
               !LoadTilesetFiles(request.comparePath, request.compareSeedPath, other, out)) {
        return FailedAsSaid(out);
    }
    if (!request.comparePath.empty()) {
        if (other.seeds.empty())
            return Fail(out, "The tileset '" + request.comparePath + "' has no seed tile.");
        if (!CompileTileTypes(other.tiles, otherTypes, out)) return FailedAsSaid(out);
        other.tiles.clear();
        report.compareFile = request.comparePath;
        report.compareSeedFile = other.seedFile;
    }

    SimulationOptions options = request.options;
    if (!request.temperatureGiven && input.temperature > 0) options.temperature = input.temperature;
    options.keepProblems = kReportedProblems;
    options.checks = true;
    // Against the tileset it was proofread from: the original grown first, this run bounded by
    // the original's run scaled.
    std::unique_ptr<ProofreadOutcome> proofread;
    if (!request.scaledFrom.empty()) {
        if (input.ChecksFractal() || report.fromShape)
            return Fail(out, "--scaled-from applies to a tileset file without --shape.");
        LoadedTileset original;
        if (!LoadTilesetFiles(request.scaledFrom, "", original, out)) return FailedAsSaid(out);
        std::vector<SeedPlacement> originalSeeds;
        for (const SeedTile& s : original.seeds) originalSeeds.push_back({s.type, s.x, s.y});
        ProofreadGrowth growth;
        growth.maxTiles = request.options.maxTiles;
        growth.boxRadius = request.boxRadius;
        growth.threads = options.threads;
        proofread.reset(new ProofreadOutcome);
        const CommandResult made =
            ProofreadInMemory(original.tiles, original.rules, originalSeeds, original.temperature,
                              request.block, growth, *proofread, out);
        if (!made.Ok()) return made;
        const Simulator& grown = proofread->original;
        if (grown.ReachedTileLimit())
            return Fail(out,
                        "The scaled assembly check needs the original's whole assembly, but its growth "
                        "reached the tile limit; give it a box or a higher tile limit.");
        const SimulationOptions scaled = ScaledOptions(grown.Options(), request.block);
        options.bounded = scaled.bounded;
        options.box = scaled.box;
        options.maxTiles = scaled.maxTiles;
    } else {
        const CommandResult bounded = ChooseRunBounds(request, input, options, report, out);
        if (!bounded.Ok()) return bounded;
    }

    std::unique_ptr<AtomicFile> events;
    if (!request.eventsPath.empty()) {
        events.reset(new AtomicFile(request.eventsPath));
        if (!events->IsOpen()) return Fail(out, "Cannot write events file '" + request.eventsPath + "'.");
    }

    Simulator& simulator = run.simulator;
    if (!simulator.Start(types, input.seeds, options, out)) return FailedAsSaid(out);
    if (events) {
        std::ostream& out = events->Stream();
        simulator.SetListener([&out, &types](const Problem& p) { out << DescribeProblem(p, types) << '\n'; });
    }
    report.seconds = Grow(simulator, request, "");
    simulator.FinishChecks();
    simulator.SetListener(nullptr);

    FillRunReport(simulator, report);

    // The same tileset grown in other orders, each compared tile for tile with the main run.
    if (!CompareOrders(simulator, input.seeds, request.compareOrders, report, out,
                       [&request](Simulator& compared, int order) {
                           Grow(compared, request, "random order " + std::to_string(order) + ": ");
                       }))
        return FailedAsSaid(out);
    if (report.differenceFound && events) events->Stream() << report.difference.text << '\n';

    if (!request.comparePath.empty()) {
        // The other tileset grown within the same bounds and limit (both assemblies are held at
        // once), at its own temperature unless one was given, and laid on the main run at its
        // first seed tile: a tileset and its export, which places the seed elsewhere, compare as
        // the same.
        SimulationOptions grownAs = options;
        grownAs.checks = false;
        const long long dx = input.seeds[0].x - other.seeds[0].x, dy = input.seeds[0].y - other.seeds[0].y;
        if (grownAs.bounded) grownAs.box = Shifted(grownAs.box, -dx, -dy);
        if (!request.temperatureGiven)
            grownAs.temperature = other.temperature > 0 ? other.temperature : request.options.temperature;
        std::vector<SeedPlacement> seeds;
        for (const SeedTile& seed : other.seeds) seeds.push_back({seed.type, seed.x, seed.y});
        Simulator compared;
        if (!compared.Start(otherTypes, seeds, grownAs, out)) return FailedAsSaid(out);
        Grow(compared, request, "compared tileset: ");
        report.compared = true;
        report.comparison = CompareAssemblies(simulator, types, compared, otherTypes, dx, dy);
        report.compareShifted = dx != 0 || dy != 0;
        report.compareCutOff =
            simulator.TilesPlaced() >= options.maxTiles || compared.TilesPlaced() >= grownAs.maxTiles;
        if (report.comparison.tileA >= 0) report.compareTile = types.names[report.comparison.tileA];
        if (report.comparison.tileB >= 0) report.compareOtherTile = otherTypes.names[report.comparison.tileB];
    }

    std::vector<FractalDifference> differences;  // marked on the picture
    if (input.ChecksFractal()) {
        report.fractalChecked = true;
        report.fractal =
            request.scale > 1
                ? CheckScaledFractal(simulator, input.shape, report.stage - 1,
                                     input.seeds[0].x / request.scale, input.seeds[0].y / request.scale,
                                     request.scale)
                : CheckFractal(simulator, input.shape, report.stage - 1, input.seeds[0].x, input.seeds[0].y,
                               options.threads, request.picturePath.empty() ? nullptr : &differences);
        report.fractalMessage = FractalMessage(report.fractal);
    }

    if (proofread) {
        report.scaledChecked = true;
        report.scaledBlock = request.block;
        report.scaledFrom = request.scaledFrom;
        const ScaledAssemblyCheck check = CheckScaledAssembly(
            proofread->original, proofread->result, simulator, MatchTilesByName(types, proofread->result));
        report.scaledPassed = check.passed;
        report.scaledMessage = ScaledCheckLine(check, *proofread, types);
    }

    const bool problem = report.competitions > 0 || !report.localDeterminism || report.differenceFound ||
                         (report.compared && !report.comparison.same) ||
                         (report.fractalChecked && !report.fractal.passed) ||
                         (report.scaledChecked && !report.scaledPassed);
    report.exitStatus = problem ? 1 : 0;

    // The picture before the report, so that a note about its scale is part of the report.
    SimulationPicture picture;
    if (!request.picturePath.empty()) {
        picture = MakeSimulationPicture(simulator, request.pictureSize, report,
                                        differences.empty() ? SiteBox()
                                                            : StageBox(input.shape, report.stage - 1,
                                                                       input.seeds[0].x, input.seeds[0].y));
        if (!differences.empty()) {
            const long long all = report.fractal.missing + report.fractal.extra;
            report.notes.push_back(
                "The picture marks " +
                (static_cast<long long>(differences.size()) < all
                     ? "the first " + GroupThousands(static_cast<long long>(differences.size())) +
                           " of the " + GroupThousands(all)
                     : "the " + GroupThousands(all)) +
                (all == 1 ? " position that differs" : " positions that differ") +
                " from the fractal: green where a tile is missing, purple where a tile is extra.");
        }
    }

    out.Message(ReportText(report));

    // Every output goes to a temporary file beside its name, and all are put in place together
    // once all are complete: a run stopped before (a signal, a full disk, a failed write) leaves
    // every old output as it was, never the outputs of two runs side by side. A pipe or device
    // named as an output is written as the run goes.
    bool written = true;
    if (events && !events->Close()) {
        out.Error("Cannot write events file '" + request.eventsPath + "'.\n");
        written = false;
    }
    std::unique_ptr<AtomicFile> pictureFile, positions, json;
    if (written && !request.picturePath.empty()) {
        pictureFile.reset(new AtomicFile(request.picturePath));
        written = WriteSimulationPicture(simulator, input.seeds, picture, *pictureFile, request.picturePath,
                                         out, differences.empty() ? nullptr : &differences);
    }
    if (written && !request.positionsPath.empty()) {
        positions.reset(new AtomicFile(request.positionsPath));
        written = WriteTextInto(
            *positions, request.positionsPath, "positions file",
            [&](std::ostream& file) { WritePositions(simulator, types, file); }, out);
    }
    if (written && !request.jsonPath.empty()) {
        json.reset(new AtomicFile(request.jsonPath));
        written = WriteTextInto(
            *json, request.jsonPath, "JSON file", [&](std::ostream& file) { file << ReportJson(report); },
            out);
    }
    if (written && !CommitTogether({events.get(), pictureFile.get(), positions.get(), json.get()})) {
        out.Error("Cannot put the output files in place.\n");
        written = false;
    }
    if (!written) {
        report.exitStatus = 2;
        return FailedAsSaid(out);
    }
    return CommandResult::Success();
}

// The outer edge of the command: it starts from a fresh report and turns exceptions into a failed
// result with an error line, so that callers have one way to learn of a failure. Files still
// uncommitted when an exception passes are given up as the steps unwind.
CommandResult RunSimulation(const SimulateRequest& request, SimulationReport& report, MessageSink& messages) {
    report = SimulationReport();
    ErrorNotingSink out(messages);
    CommandResult result;
    try {
        result = RunSimulationSteps(request, report, out);
    } catch (const std::bad_alloc&) {
        result = Fail(
            out, "Out of memory: the assembly needs more memory than there is; try a lower --max-tiles.");
    } catch (const std::exception& e) {
        result = Fail(out, std::string("The simulation failed: ") + e.what());
    }
    // A failure overrides whatever status the steps had reached. After a success the 0 or 1 set
    // from the findings stays, so a run that worked can still return a nonzero status.
    if (!result.Ok()) report.exitStatus = result.ExitStatus();
    return result;
}

}  // namespace vantrel::commands
