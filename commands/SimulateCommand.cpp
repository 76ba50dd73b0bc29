// The simulate command: input, run, checks, report and files. The steps of RunSimulation, in
// order: load the tileset and its seed (or generate a shape's tileset in memory), work out the
// bounds, grow the main run with the checks on (every problem streamed to the events file),
// finish the checks, grow the compared random orders, check the fractal, then print the report
// and write the JSON, positions and picture files.

#include "commands/SimulateCommand.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <new>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "commands/PreparedTileset.h"
#include "commands/ShapeInput.h"
#include "generator/GenerateTileset.h"
#include "model/AtomicFile.h"
#include "model/PointSet.h"
#include "model/Side.h"
#include "pictures/Png.h"
#include "tiles/TilesetReader.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::assembly;
using namespace vantrel::pictures;

namespace vantrel::commands {

namespace {

// A larger requested radius is cut to this one, 2^29, so a box around the first seed spans at most
// 2^30 + 1 positions on each axis.
const long long kMaxBoxRadius = 1LL << 29;
// Also sets how often Grow calls betweenBatches: a smaller batch makes a run react sooner to its
// caller, at the price of more interruptions.
const long long kBatch = 1 << 18;  // attachments between two looks at the clock

// Indexed by the numeric value of ProblemKind, so the entries must stay in the order of that enum.
// ProblemJson and ReportJson write them as the kind names and list keys of the JSON report;
// changing one changes the format its readers see.
const char* const kKindKeys[kProblemKinds] = {"stuck_at_tau_glue", "competition",         "input_strength",
                                              "rival_binds",       "glue_facing_no_glue", "different_glues",
                                              "unequal_strengths", "stuck_site",          "order_difference"};

std::string Position(long long x, long long y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// Quotes inside the text are not escaped; this is for messages to people, while the JSON report
// carries the bare names.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// A negative type means that no tile is involved. Other values index types.names directly and must
// be in range.
std::string TileName(const TileTypes& types, int type) {
    return type >= 0 ? Quoted(types.names[type]) : "none";
}

// The label and strength of a tile's side: "\"g\" (1)", or "no glue".
std::string SideGlue(const TileTypes& types, int type, int side) {
    // Here type must be a real tile type: there is no test for a negative one as in TileName.
    const TileGlues& g = types.glues[type];
    if (g.glue[side] == kNoGlue) return "no glue";
    return Quoted(types.glueLabels[g.glue[side]]) + " (" + std::to_string(g.strength[side]) + ")";
}

// Bit s of mask stands for side s, so a mask of 5 (binary 101) lists sides 0 and 2, joined by a
// comma. An empty mask gives "none".
std::string SideList(int mask) {
    std::string text;
    for (int s = 0; s < 4; ++s)
        if (mask & (1 << s)) text += (text.empty() ? "" : ", ") + SideName(s);
    return text.empty() ? "none" : text;
}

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

// Reads a tileset file and its seed file.
CommandResult LoadTileset(const SimulateRequest& request, SimulationReport& report, SimulationInput& input,
                          ErrorNotingSink& out) {
    // Zero or more means the option was given. Both are refused for a tileset, since the stage and
    // the quadrant are used only on the shape path.
    if (request.stages >= 0 || request.quadrant >= 0)
        return Fail(out, "--stages and --quadrant apply to a shape file, not to a tileset.");
    if (!ReadTilesetFile(request.input, input.tiles, out)) return FailedAsSaid(out);
    // Without a given seed path the companion is taken: "dir/sq.tds" leads to "dir/sq.tdp". The
    // name goes into the report before the file is read, because ReportText prints it.
    report.seedFile = request.seedPath.empty() ? CompanionFileName(request.input, "tdp") : request.seedPath;
    std::vector<SeedTile> seeds;
    // The tileset must be read first, as the seed file is read against its tiles and each seed
    // then carries a tile type index.
    if (!ReadSeedFile(report.seedFile, input.tiles, seeds, out)) return FailedAsSaid(out);
    for (const SeedTile& s : seeds) input.seeds.push_back({s.type, s.x, s.y});
    return CommandResult::Success();
}

// Generates a shape's tileset in memory, its messages kept back unless it fails.
CommandResult GenerateShapeInput(const SimulateRequest& request, SimulationReport& report,
                                 SimulationInput& input, ErrorNotingSink& out) {
    // The generator supplies the seed of a shape itself, so a seed file would have nothing to
    // apply to and is refused rather than ignored.
    if (!request.seedPath.empty())
        return Fail(out, "--seed applies to a tileset file; a shape's seed is the tile SEED at (7, 7).");
    PointSet points;
    int drawnIn = 0;
    if (!LoadShape(request.input, points, drawnIn, out)) return Fail(out, ReadFailureMessage(request.input));
    // The test is for zero or more because 0 is a valid quadrant; a negative request falls back to
    // the quadrant the points were drawn in.
    return LoadShapeInput(points, request.quadrant >= 0 ? request.quadrant : drawnIn, report, input, out);
}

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

// Sets the bounds, the tile limit and (from a shape) the stage.
CommandResult ChooseBounds(const SimulateRequest& request, const SimulationInput& input,
                           SimulationOptions& options, SimulationReport& report, ErrorNotingSink& out) {
    // The box and the stage are both placed from the first seed, so there must be at least one;
    // SimulateInput refuses an empty list before it calls this. The requested box is set before
    // the stage is chosen, because the choice of the largest stage takes that box into account.
    const SeedPlacement& first = input.seeds[0];
    if (request.boxRadius >= 0) {
        const long long r = std::min(request.boxRadius, kMaxBoxRadius);
        options.bounded = true;
        // Seeds lie within the range of long long; keep the box inside it too.
        auto lower = [](long long v, long long r) {
            // Moving r to the other side keeps the comparison itself from overflowing: r is not
            // negative, so the minimum plus r is always representable, while v - r might not be. A
            // seed 10 above the minimum with a radius of 20 gets the minimum as its lower edge.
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
    if (report.fromShape) {
        // Stages are counted from 1, the drawing itself; the fractal geometry counts its copies
        // from level 0, the drawing.
        int level = request.stages - 1;
        // No stage was asked for, so the level worked out above is replaced by the largest one
        // that fits the tile limit and, when there is one, the requested box.
        if (request.stages < 1)
            level = LargestStageWithin(input.shape, options.maxTiles, options.bounded, options.box, first.x,
                                       first.y);
        const SiteBox stageBox = StageBox(input.shape, level, first.x, first.y);
        if (stageBox.IsEmpty())
            return Fail(out, "Stage " + std::to_string(level + 1) +
                                 " is too large to grow: its copies would be more than " +
                                 std::to_string(kMaxStageSide) + " positions wide.");
        report.stage = level + 1;
        // A requested box still counts for a shape: growth is held to the part of the stage inside
        // it. Without one the stage itself becomes the bound, so a shape's run is bounded in
        // either case.
        options.box = options.bounded ? Intersect(options.box, stageBox) : stageBox;
        options.bounded = true;
        const long long area = stageBox.Width() * stageBox.Height();
        // Raises a default limit to one more than the positions of the stage box, so that filling
        // the whole box stays below it: a stage of 3000 x 3000 needs 9,000,001. A limit the user
        // gave is left as it is and may cut the growth off.
        if (!request.maxTilesGiven && area + 1 > options.maxTiles) options.maxTiles = area + 1;
    }
    return CommandResult::Success();
}

// Turns a finding into a form that stands without the tile types: the sentence and the tile names
// are stored beside the indices. The report can then be printed after the run's types are gone. A
// negative index leaves its name unset.
ReportedProblem Reported(const Problem& problem, const TileTypes& types) {
    ReportedProblem reported;
    reported.problem = problem;
    reported.text = DescribeProblem(problem, types);
    if (problem.tile >= 0) reported.tileName = types.names[problem.tile];
    if (problem.other >= 0) reported.otherName = types.names[problem.other];
    return reported;
}

// Grows simulator to the end in batches, with a progress line at most once a second once a
// second has passed. Gives back the seconds it took.
double Grow(Simulator& simulator, const SimulateRequest& request, const std::string& what) {
    using Clock = std::chrono::steady_clock;
    // A steady clock is used so that a change of the system time during a long run can't distort
    // the progress lines or the measured seconds.
    const Clock::time_point start = Clock::now();
    Clock::time_point shown = start;
    while (!simulator.Finished()) {
        simulator.Run(kBatch);
        // Called after every batch, whether or not progress is wanted. An exception it throws
        // leaves Grow at once and ends the run.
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
    // The time covers the whole loop, including what the callbacks took, but not the final checks,
    // which the callers run afterwards.
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The fractal check's line; stages counted from 1, the drawing (the check's levels from 0).
std::string FractalMessage(const FractalCheckResult& r) {
    std::ostringstream text;
    // The check counts from level 0, so a result with r.stage 2 is shown as stage 3. The fields
    // that locate a difference are read only when the check did not pass.
    if (r.passed) {
        text << "Assembly matches stage " << r.stage + 1 << " of the fractal (" << r.levels
             << " levels checked)";
        return text.str();
    }
    text << "Assembly differs from stage " << r.stage + 1 << " of the fractal: ";
    const std::string point =
        "generator point (" + std::to_string(r.pointA) + ", " + std::to_string(r.pointB) + ")";
    // In a stage-1 copy each generator point is a single position, so one corner names it. In
    // larger copies a point stands for a whole cell, and both corners are needed.
    if (r.copyStage == 0)
        text << "the position " << Position(r.cell.minX, r.cell.minY) << " of " << point
             << " in a stage-1 copy";
    else
        text << "the cell of " << point << " in a stage-" << r.copyStage + 1 << " copy, "
             << Position(r.cell.minX, r.cell.minY) << " to " << Position(r.cell.maxX, r.cell.maxY) << ",";
    // The two ways to differ: a cell that should be filled has a gap, or a cell that should be
    // empty holds a tile. The position shown is the place to look at in the assembly.
    if (r.cellEmpty)
        text << " is empty at " << Position(r.tileX, r.tileY) << " where the generator has a point";
    else
        text << " holds a tile at " << Position(r.tileX, r.tileY) << " where the generator has none";
    return text.str();
}

// "x y name" for every tile, by rows from the lowest, in blocks of 1 MiB: a list of a billion
// tiles goes out as it is read from the grid (to a pipe as well as to a file).
void WritePositions(const Simulator& simulator, const TileTypes& types, std::ostream& out) {
    // Text is gathered up to this size before each write, which keeps memory use small however
    // many tiles there are and avoids a stream call per tile.
    const std::size_t block = std::size_t(1) << 20;
    std::string text;
    // The extra room lets the line that crosses the block size usually fit without a reallocation;
    // a longer tile name just makes the string grow.
    text.reserve(block + 256);
    // A 64-bit number takes at most 20 characters with its sign, so the conversion below can't run
    // out of room and its error code needs no test. It writes no terminating zero, hence the use
    // of end.ptr.
    char number[24];
    auto append = [&](long long v) {
        const std::to_chars_result end = std::to_chars(number, number + sizeof number, v);
        text.append(number, end.ptr);
    };
    simulator.ForEachTile([&](long long x, long long y, int type) {
        append(x);
        text += ' ';
        append(y);
        text += ' ';
        text += types.names[type];
        text += '\n';
        if (text.size() >= block) {
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            text.clear();
        }
    });
    // Writes what is left after the last full block. For fewer than about 1 MiB of text this is
    // the only write.
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Runs write on a file that takes its place only at Commit, and says whether that worked. A file
// that can't be opened and one that can't be committed end in the same error line, where what
// names the kind of file. The callback is not run when opening failed.
bool WriteText(const std::string& path, const std::string& what,
               const std::function<void(std::ostream&)>& write, MessageSink& out) {
    AtomicFile file(path);
    if (file.IsOpen()) {
        write(file.Stream());
        if (file.Commit()) return true;
    }
    out.Error("Cannot write " + what + " '" + path + "'.\n");
    return false;
}

// The file name alone decides the path: ".tds" is read as a tileset, everything else as a shape.
// Both ways fill the same SimulationInput, so the rest of the run is shared. The input and the run
// are locals and are freed on return; what the caller needs later must be in report.
CommandResult RunSimulationSteps(const SimulateRequest& request, SimulationReport& report,
                                 ErrorNotingSink& out) {
    report.input = request.input;
    SimulationInput input;
    const CommandResult loaded = IsTilesetFileName(request.input)
                                     ? LoadTileset(request, report, input, out)
                                     : GenerateShapeInput(request, report, input, out);
    if (!loaded.Ok()) return loaded;

    SimulationRun run;
    return SimulateInput(request, input, report, run, out);
}

// An empty box has no meaningful corners, so it is written as null rather than as numbers that
// look like positions.
nlohmann::ordered_json BoxJson(const SiteBox& box) {
    if (box.IsEmpty()) return nullptr;
    return {{"min_x", box.minX}, {"min_y", box.minY}, {"max_x", box.maxX}, {"max_y", box.maxY}};
}

// JSON keys have to be text, so the strengths are converted. The map is walked in numeric order
// and the object keeps insertion order, so 2 comes before 10, which sorting the texts would
// reverse.
nlohmann::ordered_json StrengthCounts(const std::map<int, long long>& counts) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& entry : counts) object[std::to_string(entry.first)] = entry.second;
    return object;
}

// The side field has two meanings: for InputStrength it is a mask of sides and becomes a list, for
// the other kinds it is one side index, or negative for none. Missing tiles and sides are written
// as null so that each entry has the same keys.
nlohmann::ordered_json ProblemJson(const ReportedProblem& reported) {
    const Problem& p = reported.problem;
    return {
        {"kind", kKindKeys[static_cast<int>(p.kind)]},
        {"x", p.x},
        {"y", p.y},
        {"tile", p.tile >= 0 ? nlohmann::ordered_json(reported.tileName) : nlohmann::ordered_json(nullptr)},
        {"other",
         p.other >= 0 ? nlohmann::ordered_json(reported.otherName) : nlohmann::ordered_json(nullptr)},
        {"side", p.kind == ProblemKind::InputStrength ? nlohmann::ordered_json(SideList(p.side))
                 : p.side >= 0                        ? nlohmann::ordered_json(SideName(p.side))
                                                      : nlohmann::ordered_json(nullptr)},
        {"value", p.value},
        {"text", reported.text}};
}

}  // namespace

// Generates the tileset in memory and hands over what a run needs: tiles, seed and the shape for
// the fractal check. A negative quadrant means that it is taken from the points. Tiles and shape
// are moved, so a large tileset is not held twice.
CommandResult LoadShapeInput(const PointSet& points, int quadrant, SimulationReport& report,
                             SimulationInput& input, MessageSink& out) {
    // Set before generating, because ChooseBounds, the fractal check and both report writers
    // branch on it.
    report.fromShape = true;
    report.quadrant = quadrant >= 0 ? quadrant : QuadrantOfPoints(points);
    // Holds the generator's progress lines back. After a success they are dropped with this
    // object, so the simulation's output starts with its own report; after a failure they are
    // passed on ahead of the closing error line.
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
                                          : generated.result.message);
    }
    input.tiles = std::move(prepared.tiles);
    input.seeds.push_back({prepared.seedType, prepared.seedX, prepared.seedY});
    input.shape = std::move(prepared.shape);
    return CommandResult::Success();
}

// Does the whole run on an input that is already loaded. It uses up input.tiles but leaves the
// seeds and the shape, while run keeps the grown assembly and its types for the caller. Each early
// return leaves the report partly filled, with the reason in the result.
CommandResult SimulateInput(const SimulateRequest& request, SimulationInput& input, SimulationReport& report,
                            SimulationRun& run, MessageSink& messages) {
    // The wrapper remembers the last error line that passes through, which FailedAsSaid turns into
    // the result's message.
    ErrorNotingSink out(messages);
    TileTypes& types = run.types;
    run.seeds = input.seeds;
    if (input.seeds.empty()) return Fail(out, "The tileset has no seed tile.");
    if (!CompileTileTypes(input.tiles, types, out)) return FailedAsSaid(out);
    // The compiled types replace the tiles from here on. Clearing alone would keep the vector's
    // memory, so shrinking asks for it to be released before the assembly starts to grow.
    input.tiles.clear();
    input.tiles.shrink_to_fit();
    report.tileTypes = types.Count();
    report.glueLabels = types.GlueCount();

    // A copy, since the bounds, the tile limit and the settings below are adjusted for this run
    // while the request stays unchanged. The checks are switched on whatever the request says,
    // because the report and the exit status rest on them.
    SimulationOptions options = request.options;
    options.keepProblems = kReportedProblems;
    options.checks = true;
    const CommandResult bounded = ChooseBounds(request, input, options, report, out);
    if (!bounded.Ok()) return bounded;

    std::unique_ptr<AtomicFile> events;
    if (!request.eventsPath.empty()) {
        // Opened before the growth, so that a path that can't be written ends the command at once
        // and not after a long run. A return before Commit leaves the events file uncommitted.
        events.reset(new AtomicFile(request.eventsPath));
        if (!events->IsOpen()) return Fail(out, "Cannot write events file '" + request.eventsPath + "'.");
    }

    Simulator& simulator = run.simulator;
    if (!simulator.Start(types, input.seeds, options, out)) return FailedAsSaid(out);
    if (events) {
        // This name hides the message sink inside the block: the listener writes to the events
        // stream. It holds references to that stream and to the types, so both must outlive its
        // use.
        std::ostream& out = events->Stream();
        simulator.SetListener([&out, &types](const Problem& p) { out << DescribeProblem(p, types) << '\n'; });
    }
    report.seconds = Grow(simulator, request, "");
    // The final checks come while the listener is still set, so what they find reaches the events
    // file too. The listener is removed after them.
    simulator.FinishChecks();
    simulator.SetListener(nullptr);

    // Must follow the growth and its timing, since the attachment rate is worked out from
    // report.seconds, and come before the comparisons, since it clears the problem lists to which
    // a difference is added.
    FillRunReport(simulator, report);

    // The same tileset grown in other orders, each compared tile for tile with the main run.
    report.comparedOrders = request.compareOrders;
    // Stops at the first order that differs, as one difference is enough to disprove a unique
    // assembly. comparedOrders still holds the number requested.
    for (int order = 1; order <= request.compareOrders && !report.differenceFound; ++order) {
        SimulationOptions other = options;
        other.order = GrowthOrder::Random;
        // Each order gets its own random seed, counted up from the given one: with 5, the first
        // two orders use 6 and 7. The same request therefore repeats the same orders.
        other.randomSeed = options.randomSeed + static_cast<uint64_t>(order);
        // The main run has already judged the tileset; these runs serve the comparison alone.
        other.checks = false;
        // Made anew in each round, so no more than two assemblies are in memory at a time: the
        // main run and the one compared with it.
        Simulator compared;
        if (!compared.Start(types, input.seeds, other, out)) return FailedAsSaid(out);
        // The order number is handed over with the reference, and DescribeProblem prints a
        // difference's value as the number of the random order.
        compared.SetReference(&simulator, order);
        Grow(compared, request, "random order " + std::to_string(order) + ": ");
        compared.FinishChecks();
        const std::vector<Problem>& found = compared.Problems().First(ProblemKind::OrderDifference);
        if (!found.empty()) {
            report.differenceFound = true;
            report.uniqueAssembly = false;
            report.difference = Reported(found[0], types);
            report.problems[static_cast<int>(ProblemKind::OrderDifference)].push_back(report.difference);
            // The listener belonged to the main run and is gone by now, so the difference is added
            // to the events file by hand.
            if (events) events->Stream() << report.difference.text << '\n';
        }
    }

    if (report.fromShape) {
        report.fractalChecked = true;
        // The report counts stages from 1 and the check from level 0, so stage 3 is checked as
        // level 2. The first seed is passed because ChooseBounds placed the stage from it.
        report.fractal = CheckFractal(simulator, input.shape, report.stage - 1, input.seeds[0].x,
                                      input.seeds[0].y, options.threads);
        report.fractalMessage = FractalMessage(report.fractal);
    }

    // These findings make the exit status 1: a competition, a failure of local determinism, a
    // differing order or a failed fractal check. Mismatches and stuck sites are reported but leave
    // the status at 0, as does growth that was cut off.
    const bool problem = report.competitions > 0 || !report.localDeterminism || report.differenceFound ||
                         (report.fractalChecked && !report.fractal.passed);
    report.exitStatus = problem ? 1 : 0;

    // The picture before the report, so that a note about its scale is part of the report.
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    bool pictureMade = false;
    if (!request.picturePath.empty()) {
        pictureMade = AssemblyPicture(simulator, input.seeds, request.pictureSize, width, height, rgb);
        const SiteBox box = simulator.BoundingBox();
        // More positions than pixels on either axis means that the picture is scaled down, which
        // the note tells the reader.
        if (pictureMade && (box.Width() > width || box.Height() > height))
            report.notes.push_back("The picture shows " + std::to_string(box.Width()) + " x " +
                                   std::to_string(box.Height()) + " positions in " + std::to_string(width) +
                                   " x " + std::to_string(height) + " pixels.");
    }

    // Printed before the output files are finished, so the findings of a long run are shown even
    // when a file then can't be written.
    out.Message(ReportText(report));

    bool written = true;
    // Committed this late because a differing random order may still have added its line. A
    // failure is noted but doesn't stop the other files from being tried.
    if (events && !events->Commit()) {
        out.Error("Cannot write events file '" + request.eventsPath + "'.\n");
        written = false;
    }
    if (!request.positionsPath.empty())
        written &= WriteText(
            request.positionsPath, "positions file",
            [&](std::ostream& file) { WritePositions(simulator, types, file); }, out);
    if (!request.picturePath.empty())
        written &= pictureMade && WritePng(request.picturePath, width, height, rgb, out);
    if (!request.jsonPath.empty()) {
        // The JSON contains the exit status, so an earlier write failure has to be counted before
        // the text is made. A failure of the JSON file itself is counted below.
        report.exitStatus = written ? report.exitStatus : 2;
        written &= WriteText(
            request.jsonPath, "JSON file", [&](std::ostream& file) { file << ReportJson(report); }, out);
    }
    // Status 2 replaces the 0 or 1 of the findings: a missing output file outweighs them. The
    // result's message is the last error line, though each failed write has printed its own.
    if (!written) {
        report.exitStatus = 2;
        return FailedAsSaid(out);
    }
    return CommandResult::Success();
}

// Copies the state of a finished run into the report. It expects FinishChecks to have been called
// and report.seconds to be set. The shape, comparison and fractal fields are not touched, so those
// belong to the caller.
void FillRunReport(const Simulator& simulator, SimulationReport& report) {
    const SimulationOptions& options = simulator.Options();
    report.temperature = options.temperature;
    report.order = options.order == GrowthOrder::Fifo ? "fifo" : "random";
    report.randomSeed = options.randomSeed;
    report.maxTiles = options.maxTiles;
    report.bounded = options.bounded;
    report.bounds = options.box;
    const ProblemLog& log = simulator.Problems();
    report.tilesPlaced = simulator.TilesPlaced();
    report.seedTiles = simulator.SeedTiles();
    report.attachments = simulator.Attachments();
    // A run too short to measure gives a rate of 0 instead of a division by zero. For example,
    // 500,000 attachments in 0.25 s give 2,000,000 per second.
    report.attachmentsPerSecond = report.seconds > 0 ? report.attachments / report.seconds : 0;
    report.boundingBox = simulator.BoundingBox();
    report.frontier = simulator.FrontierSize();
    report.attachableOutside = simulator.AttachableOutside();
    report.terminal = simulator.IsTerminal();
    report.attachableBeyond = simulator.AttachableBeyondReach();
    // The first reason that applies wins. A run stopped by the tile limit may also have attachable
    // positions outside its bounds, but the limit is what ended it. An empty text means that no
    // cut-off was found; ReportText compares these words, so they must stay in step.
    report.cutOffBy = simulator.ReachedTileLimit()            ? "tile_limit"
                      : simulator.AttachableBeyondReach() > 0 ? "coordinate_limit"
                      : simulator.AttachableOutside() > 0     ? "bounds"
                                                              : "";
    report.stuckAtTauGlue = log.Count(ProblemKind::StuckAtTauGlue);
    report.competitions = log.Count(ProblemKind::Competition);
    report.inputStrengthFailures = log.Count(ProblemKind::InputStrength);
    report.rivalFailures = log.Count(ProblemKind::RivalBinds);
    // Both conditions must hold: no tile bound with a strength other than the temperature, and no
    // position where a rival could bind.
    report.localDeterminism = report.inputStrengthFailures == 0 && report.rivalFailures == 0;
    report.glueFacingNoGlue = log.glueFacingNoGlueByStrength;
    report.differentGlues = log.Count(ProblemKind::DifferentGlues);
    report.unequalStrengths = log.Count(ProblemKind::UnequalStrengths);
    report.stuckSites = log.Count(ProblemKind::StuckSite);
    report.stuckByStrength = log.stuckByStrength;
    // Emptied first so that a second call on the same report doesn't list findings twice. The log
    // keeps the first problems of each kind, while the counts above cover them all.
    for (int k = 0; k < kProblemKinds; ++k) report.problems[k].clear();
    for (int k = 0; k < kProblemKinds; ++k)
        for (const Problem& p : log.first[k]) report.problems[k].push_back(Reported(p, simulator.Types()));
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

// Gives one line without a line end, used for the events file and the report alike. The fields of
// a problem change their meaning with its kind: value is a count of tile types, a strength or an
// order number, and side is an index or a mask.
std::string DescribeProblem(const Problem& p, const TileTypes& types) {
    std::ostringstream text;
    const std::string at = Position(p.x, p.y);
    // The position next to (x, y) across the given side, used by the kinds that name a neighbour.
    const long long ox = p.x + StepToward(p.side).dx;
    const long long oy = p.y + StepToward(p.side).dy;
    switch (p.kind) {
        case ProblemKind::Competition:
            text << "competition at " << at << ": " << p.value << " tile types can attach; "
                 << TileName(types, p.tile) << " placed, " << TileName(types, p.other) << " could have been";
            break;
        case ProblemKind::InputStrength:
            // Here side is the mask of input sides and value the strength they bound with, so it
            // goes through SideList and not SideName.
            text << "local determinism at " << at << ": " << TileName(types, p.tile) << " bound with "
                 << p.value << " through its input sides " << SideList(p.side)
                 << ", not exactly the temperature";
            break;
        case ProblemKind::RivalBinds:
            text << "local determinism at " << at << ": " << TileName(types, p.other)
                 << " could bind there with " << p.value << " through the sides that are not outputs of "
                 << TileName(types, p.tile);
            break;
        case ProblemKind::GlueFacingNoGlue:
        case ProblemKind::DifferentGlues:
        case ProblemKind::UnequalStrengths: {
            const char* kind = p.kind == ProblemKind::GlueFacingNoGlue ? "glue facing no glue"
                               : p.kind == ProblemKind::DifferentGlues ? "different glues"
                                                                       : "unequal strengths";
            // The neighbour shows its opposite side, two steps around the four: the partner of
            // side 1 is side 3, and that of side 3 is (3 + 2) % 4 = 1. Both glues are printed so
            // that the reader can see why they don't match.
            text << kind << " at " << at << " " << SideName(p.side) << ": " << TileName(types, p.tile)
                 << " has " << SideGlue(types, p.tile, p.side) << ", " << TileName(types, p.other) << " at "
                 << Position(ox, oy) << " has " << SideGlue(types, p.other, (p.side + 2) % 4);
            break;
        }
        case ProblemKind::StuckAtTauGlue:
            // The position is empty, so tile plays no part; other is the neighbour whose glue
            // points at it.
            text << "stuck at " << at << ": a glue of strength " << p.value
                 << " faces an empty position where no tile type can attach; " << TileName(types, p.other)
                 << " at " << Position(ox, oy) << " turns " << SideGlue(types, p.other, (p.side + 2) % 4)
                 << " toward it";
            break;
        case ProblemKind::StuckSite:
            text << "stuck site at " << at << ": " << TileName(types, p.other) << " at " << Position(ox, oy)
                 << " turns " << SideGlue(types, p.other, (p.side + 2) % 4)
                 << " toward it, and no tile type can attach";
            break;
        case ProblemKind::OrderDifference:
            text << "order difference at " << at << ": the main run placed " << TileName(types, p.tile)
                 << ", random order " << p.value << " placed " << TileName(types, p.other);
            break;
    }
    return text.str();
}

// Builds the report for people from the stored fields alone, without the simulator. It must be
// called after the notes and the fractal message are filled in, as both are printed here.
std::string ReportText(const SimulationReport& r) {
    std::ostringstream text;
    text << "Simulation of " << r.input;
    // Quadrants are stored from 0 and shown from 1. The stage is stored from 1 already and is left
    // out while it is negative.
    if (r.fromShape)
        text << " (quadrant " << r.quadrant + 1 << (r.stage >= 0 ? ", stage " + std::to_string(r.stage) : "")
             << ")";
    else
        text << " with seed file " << r.seedFile;
    text << "\n";
    text << "Tile types: " << r.tileTypes << "\n";
    text << "Glue labels: " << r.glueLabels << "\n";
    text << "Temperature: " << r.temperature << "\n";
    text << "Order: "
         << (r.order == "fifo" ? std::string("FIFO") : "random (seed " + std::to_string(r.randomSeed) + ")")
         << "\n";
    text << "Bounds: ";
    if (r.bounded)
        text << Position(r.bounds.minX, r.bounds.minY) << " to " << Position(r.bounds.maxX, r.bounds.maxY)
             << ", ";
    text << "at most " << r.maxTiles << " tiles\n";
    text << "Tiles placed: " << r.tilesPlaced << " (" << r.seedTiles << " seed "
         << (r.seedTiles == 1 ? "tile" : "tiles") << ", " << r.attachments << " attachments)\n";
    char rate[64];
    std::snprintf(rate, sizeof rate, "%.3f s, %.0f attachments per second", r.seconds,
                  r.attachmentsPerSecond);
    text << "Time: " << rate << "\n";
    text << "Bounding box: ";
    if (r.boundingBox.IsEmpty())
        text << "none\n";
    else
        text << Position(r.boundingBox.minX, r.boundingBox.minY) << " to "
             << Position(r.boundingBox.maxX, r.boundingBox.maxY) << ", " << r.boundingBox.Width() << " x "
             << r.boundingBox.Height() << "\n";
    text << "Growth: ";
    // Each cut-off prints the count that belongs to it: the frontier for the tile limit, the
    // positions beyond reach for the coordinate limit, those outside for the bounds. An empty or
    // unknown reason reads as terminal.
    if (r.cutOffBy == "tile_limit")
        text << "cut off by the tile limit, " << r.frontier << " attachable positions left\n";
    else if (r.cutOffBy == "coordinate_limit")
        text << "cut off at the coordinate limit (" << kCoordinateLimit
             << " from 0 on each axis, 2^30 from the first seed tile), " << r.attachableBeyond
             << " attachable positions beyond it\n";
    else if (r.cutOffBy == "bounds")
        text << "cut off by the bounds, " << r.attachableOutside
             << " attachable positions outside them; nothing can attach inside\n";
    else
        text << "terminal\n";
    text << "Stuck at a strength-" << r.temperature << " glue (a glue of strength " << r.temperature
         << " faces an empty position where no tile type can attach): " << r.stuckAtTauGlue
         << (r.stuckAtTauGlue > 0 ? "; usually a tile type is missing or mis-glued\n" : "\n");
    text << "Competitions: " << r.competitions << "\n";
    text << "Local determinism: ";
    // After a stop at the tile limit the claim covers the tiles placed so far, since more growth
    // might still break it. In the other cases it is stated for the bounds.
    if (r.localDeterminism)
        text << (r.cutOffBy == "tile_limit" ? "holds for the tiles placed (growth was cut off)\n"
                                            : "holds within the bounds\n");
    else
        text << "fails (" << r.inputStrengthFailures << " tiles bound with more than the temperature, "
             << r.rivalFailures << " positions where another tile type could bind)\n";
    text << "Mismatches between abutting tiles:\n";
    // A copy, so that strengths 1 and 2 get a line even when nothing was counted. emplace leaves
    // an existing entry alone: counts of {2: 5} print as 0 for strength 1 and 5 for strength 2.
    std::map<int, long long> facing = r.glueFacingNoGlue;
    facing.emplace(1, 0);
    facing.emplace(2, 0);
    for (const auto& entry : facing)
        text << "  a glue facing no glue, strength " << entry.first << ": " << entry.second << "\n";
    text << "  two different glues facing each other: " << r.differentGlues << "\n";
    text << "  equal labels with unequal strengths: " << r.unequalStrengths << "\n";
    text << "Stuck sites (an empty position facing only glues weaker than the temperature where no tile "
            "type can attach): "
         << r.stuckSites;
    if (!r.stuckByStrength.empty()) {
        text << " (";
        bool firstEntry = true;
        for (const auto& entry : r.stuckByStrength) {
            text << (firstEntry ? "" : ", ") << "strongest glue " << entry.first << ": " << entry.second;
            firstEntry = false;
        }
        text << ")";
    }
    text << "\n";
    // Without a comparison nothing is said about uniqueness, as "yes" would be a claim that no run
    // supports.
    if (r.comparedOrders > 0) {
        text << "Random orders compared: " << r.comparedOrders
             << (r.cutOffBy == "tile_limit"
                     ? " (where both placed tiles, as growth was cut off by the tile limit)"
                     : "")
             << "\n";
        if (r.differenceFound)
            text << "unique assembly: no, " << r.difference.text << "\n";
        else
            text << "unique assembly: yes\n";
    }
    if (r.fractalChecked) text << r.fractalMessage << "\n";
    bool any = false;
    // Looks through all kinds first, so that the heading appears only when at least one finding
    // follows.
    for (int k = 0; k < kProblemKinds; ++k) any |= !r.problems[k].empty();
    if (any) {
        text << "First findings:\n";
        for (int k = 0; k < kProblemKinds; ++k)
            for (const ReportedProblem& p : r.problems[k]) text << "  " << p.text << "\n";
    }
    for (const std::string& note : r.notes) text << note << "\n";
    return text.str();
}

// Writes the same findings for programs. The ordered JSON type keeps the keys in the order they
// are assigned here, so moving a line moves its key in the file. Values that don't apply are
// written as null and not left out, so the set of top-level keys is the same for each run.
std::string ReportJson(const SimulationReport& r) {
    nlohmann::ordered_json problems = nlohmann::ordered_json::object();
    nlohmann::ordered_json document;
    document["input"] = r.input;
    document["seed_file"] =
        r.fromShape ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(r.seedFile);
    document["from_shape"] = r.fromShape;
    // Counted from 1 as in the text report; a tileset file has neither quadrant nor stage.
    document["quadrant"] =
        r.fromShape ? nlohmann::ordered_json(r.quadrant + 1) : nlohmann::ordered_json(nullptr);
    document["stage"] = r.fromShape ? nlohmann::ordered_json(r.stage) : nlohmann::ordered_json(nullptr);
    document["tile_types"] = r.tileTypes;
    document["glue_labels"] = r.glueLabels;
    document["temperature"] = r.temperature;
    document["order"] = r.order;
    document["random_seed"] = r.randomSeed;
    document["max_tiles"] = r.maxTiles;
    document["bounds"] = r.bounded ? BoxJson(r.bounds) : nlohmann::ordered_json(nullptr);
    document["tiles_placed"] = r.tilesPlaced;
    document["seed_tiles"] = r.seedTiles;
    document["attachments"] = r.attachments;
    document["seconds"] = r.seconds;
    document["attachments_per_second"] = r.attachmentsPerSecond;
    document["bounding_box"] = BoxJson(r.boundingBox);
    document["terminal"] = r.terminal;
    document["cut_off_by"] =
        r.cutOffBy.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(r.cutOffBy);
    document["frontier"] = r.frontier;
    document["attachable_outside"] = r.attachableOutside;
    document["attachable_beyond_limit"] = r.attachableBeyond;
    document["stuck_at_tau_glue"] = r.stuckAtTauGlue;
    document["competitions"] = r.competitions;
    document["local_determinism"] = {{"holds", r.localDeterminism},
                                     {"input_strength_failures", r.inputStrengthFailures},
                                     {"rival_failures", r.rivalFailures}};
    document["mismatches"] = {{"glue_facing_no_glue", StrengthCounts(r.glueFacingNoGlue)},
                              {"different_glues", r.differentGlues},
                              {"unequal_strengths", r.unequalStrengths}};
    document["stuck_sites"] = {{"total", r.stuckSites}, {"by_strength", StrengthCounts(r.stuckByStrength)}};
    // With no orders compared, unique is null: not known, which a reader must be able to tell from
    // false.
    document["compare_orders"] = {{"orders", r.comparedOrders},
                                  {"unique", r.comparedOrders > 0 ? nlohmann::ordered_json(!r.differenceFound)
                                                                  : nlohmann::ordered_json(nullptr)},
                                  {"difference", r.differenceFound ? nlohmann::ordered_json(r.difference.text)
                                                                   : nlohmann::ordered_json(nullptr)}};
    if (r.fractalChecked)
        document["fractal_check"] = {{"passed", r.fractal.passed},
                                     {"stage", r.fractal.stage + 1},
                                     {"levels", r.fractal.levels},
                                     {"message", r.fractalMessage}};
    else
        document["fractal_check"] = nullptr;
    // Kinds without findings get an empty list, so each key is present. The lists hold the kept
    // examples; the full numbers are in the counts above.
    for (int k = 0; k < kProblemKinds; ++k) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const ReportedProblem& p : r.problems[k]) list.push_back(ProblemJson(p));
        problems[kKindKeys[k]] = list;
    }
    document["problems"] = problems;
    document["notes"] = r.notes;
    document["exit_status"] = r.exitStatus;
    // File texts are 8-bit and need not be UTF-8: bytes that are not valid UTF-8 are replaced
    // rather than letting the library refuse the whole document.
    return document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace vantrel::commands
