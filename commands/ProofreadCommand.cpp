// The proofread command: grow, check, transform, grow the result and compare, write. The
// transform itself and the block-for-block comparison are assembly/Proofread.h.

#include "commands/ProofreadCommand.h"

#include <limits>
#include <new>
#include <unordered_map>

#include "commands/ExportCommand.h"
#include "commands/ShapeInput.h"
#include "commands/SimulationReport.h"
#include "commands/TilesetInput.h"
#include "model/AtomicFile.h"
#include "pictures/AssemblyTexts.h"
#include "tiles/TilesetFormats.h"
#include "tiles/TilesetWriter.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::assembly;
using namespace vantrel::pictures;

namespace vantrel::commands {

namespace {

// The amount given to one Run call, 262144. Cancelling is asked about between these calls, so a
// larger value makes a cancel wait longer and a smaller one asks more often.
const long long kBatch = 1 << 18;

// The sink gets the line with its newline and the result gets it without, so a caller can show or
// pass on the text without trimming it.
CommandResult Fail(MessageSink& out, CommandResult::Kind kind, const std::string& line) {
    out.Error(line + "\n");
    return CommandResult::Failure(kind, line);
}

// Grows simulator to its end; false when cancelled said so between two batches.
bool GrowToEnd(Simulator& simulator, const std::function<bool()>& cancelled) {
    while (!simulator.Finished()) {
        simulator.Run(kBatch);
        // Asked after the last batch too, so a cancel that arrives during it still counts and the
        // closing checks are not run. The first test is needed because calling an empty
        // std::function throws.
        if (cancelled && cancelled()) return false;
    }
    // The determinism findings are read after this call; a caller that looked at them before
    // growth and these checks had ended could miss some.
    simulator.FinishChecks();
    return true;
}

// Written as a message and not as an error, since the user asked for it. The separate kind lets
// callers tell a cancel from a failure.
CommandResult Cancelled(MessageSink& out) {
    out.Message("Proofreading cancelled\n");
    return CommandResult::Failure(CommandResult::Kind::Cancelled, "Proofreading cancelled");
}

// The first finding that breaks local determinism (a competition, an input strength above the
// temperature or a rival), or null when there is none.
const Problem* FirstDeterminismFailure(const Simulator& simulator) {
    // The order of this list decides what is reported: a competition is named even when an input
    // strength finding exists as well. One kept finding is enough, which is why both runs set
    // keepProblems to 1. The pointer refers to the simulator's own finding, so use it before the
    // simulator changes.
    for (ProblemKind kind : {ProblemKind::Competition, ProblemKind::InputStrength, ProblemKind::RivalBinds}) {
        const std::vector<Problem>& found = simulator.Problems().First(kind);
        if (!found.empty()) return &found[0];
    }
    return nullptr;
}

// Being terminal is tested first, so an assembly that is complete is called grown to its end
// whatever the limit says. When neither test holds, the box is what stopped the growth.
std::string HowGrowthEnded(const Simulator& simulator) {
    if (simulator.IsTerminal()) return "grown to its end";
    if (simulator.ReachedTileLimit())
        return "cut off by the tile limit of " + GroupThousands(simulator.Options().maxTiles) +
               " (the blocks follow the input sides of these tiles)";
    return "grown to the end of its box";
}

// A negative index stands for an empty position; it must be caught before the cast, which would
// turn it into a huge index.
std::string TileName(const Tileset& tiles, int tile) {
    return tile < 0 ? std::string("no tile") : "'" + tiles[static_cast<std::size_t>(tile)].name + "'";
}

}  // namespace

// Refuses what can be judged without growing, then grows the original, checks its determinism and
// makes the transform from the grown assembly. Each stage reads what the one before left in
// outcome, and the scaled check later reads the types, the simulator and the result together, so
// outcome must outlive that check. After a failure outcome may be partly filled and is not for
// use.
CommandResult ProofreadInMemory(const Tileset& tiles, const TilesetRules& rules,
                                const std::vector<SeedPlacement>& seeds, Strength temperature, int k,
                                const ProofreadGrowth& growth, ProofreadOutcome& outcome, MessageSink& out) {
    // A 1 x 1 block would be a single tile for each tile and add no redundancy.
    if (k < 2) return Fail(out, CommandResult::Kind::Failed, "The block side must be 2 or more.");
    if (temperature != Strength(0) && temperature != Strength(2))
        return Fail(out, CommandResult::Kind::Invalid,
                    "The proofreading transform is made for temperature 2; this tileset's is " +
                        temperature.ToString() + ".");
    if (!rules.Empty())
        return Fail(out, CommandResult::Kind::Invalid,
                    "The proofreading transform takes tilesets whose glues bind only themselves, without "
                    "glue interactions or double tiles.");
    if (seeds.empty()) return Fail(out, CommandResult::Kind::Failed, "The tileset has no seed tile.");
    // The calls given this sink write their own error line; the sink passes it on and keeps it, so
    // that the result can carry the same text. Lines made here go through Fail instead, which does
    // both by itself.
    ErrorNotingSink noting(out);
    if (!CompileTileTypes(tiles, outcome.originalTypes, noting))
        return CommandResult::Failure(CommandResult::Kind::Failed, noting.LastError());
    SimulationOptions options;
    // Set to 2 and not copied from the parameter, because 0, for no temperature given, also gets
    // this far.
    options.temperature = 2;
    options.maxTiles = growth.maxTiles;
    options.threads = growth.threads;
    options.keepProblems = 1;
    options.recordOrder = true;  // so that the scaled check names the first block that differs
    // An explicit box wins over the radius. With boxRadius 50 and the first seed tile at (3, -2)
    // the box runs from -47 to 53 in x and from -52 to 48 in y. Only the first seed tile counts,
    // even when there are several. With neither, the tile limit alone bounds the growth of an
    // endless assembly.
    if (growth.bounded) {
        options.bounded = true;
        options.box = growth.box;
    } else if (growth.boxRadius >= 0) {
        const long long r = growth.boxRadius;
        options.bounded = true;
        options.box.minX = seeds[0].x - r;
        options.box.maxX = seeds[0].x + r;
        options.box.minY = seeds[0].y - r;
        options.box.maxY = seeds[0].y + r;
    }
    Simulator& original = outcome.original;
    if (!original.Start(outcome.originalTypes, seeds, options, noting))
        return CommandResult::Failure(CommandResult::Kind::Failed, noting.LastError());
    if (!GrowToEnd(original, growth.cancelled)) return Cancelled(out);
    Say(out) << "The original assembly: " << GroupThousands(original.TilesPlaced()) << " tiles of "
             << GroupThousands(static_cast<long long>(tiles.size())) << " tile types, "
             << HowGrowthEnded(original) << "\n";
    // This must come after the growth, which produces the findings, and before the transform,
    // which builds each block from the input sides seen in the assembly. Those sides are a sound
    // basis only when the tileset is locally deterministic.
    if (const Problem* failure = FirstDeterminismFailure(original))
        return Fail(out, CommandResult::Kind::Invalid,
                    "The tileset is not locally deterministic, so it cannot be proofread: " +
                        DescribeProblem(*failure, outcome.originalTypes));

    ProofreadResult& result = outcome.result;
    if (!ProofreadTileset(tiles, seeds, original, k, result, noting))
        return CommandResult::Failure(CommandResult::Kind::Invalid, noting.LastError());
    Say(out) << "Proofread with " << k << " x " << k
             << " blocks: " << GroupThousands(static_cast<long long>(result.tiles.size()))
             << " tile types with " << GroupThousands(result.glueCount) << " glues, from "
             << GroupThousands(static_cast<long long>(tiles.size())) << " tile types ("
             << result.blocksOfKind[static_cast<int>(BlockKind::TwoInputs)]
             << " blocks grown from two inputs, "
             << result.blocksOfKind[static_cast<int>(BlockKind::NorthOrSouth)]
             << " from one north or south input, "
             << result.blocksOfKind[static_cast<int>(BlockKind::EastOrWest)]
             << " from one east or west input, " << result.blocksOfKind[static_cast<int>(BlockKind::Seed)]
             << " seed blocks)\n";
    // Not an error: a type that was never placed shows no input sides, so there is nothing to
    // build its block from. The line tells the user that the result lacks these types, which
    // matters when a box or the tile limit kept them from appearing.
    if (result.unplacedTypes > 0)
        Say(out) << GroupThousands(result.unplacedTypes)
                 << " tile types never placed in the original assembly have no block\n";
    return CommandResult::Success();
}

// Only words the outcome of a check; it writes nothing and compares nothing. Two coordinate
// systems meet here: blockX and blockY are a position in the original assembly, x and y one in the
// scaled assembly.
std::string ScaledCheckLine(const ScaledAssemblyCheck& check, const ProofreadOutcome& outcome,
                            const TileTypes& scaledTypes) {
    const int k = outcome.result.k;
    if (check.passed)
        return "Scaled assembly check passed: the " + GroupThousands(check.scaledTiles) + " tiles are the " +
               std::to_string(k) + " x " + std::to_string(k) + " blocks of the original's " +
               GroupThousands(check.originalTiles) + " tiles, and nothing else";
    // Negative when the original has no tile there, which is the case of a scaled assembly that
    // grew something where it should have stayed empty.
    const int originalTile = outcome.original.TileAt(check.blockX, check.blockY);
    const std::string block =
        originalTile < 0
            ? "the empty position (" + std::to_string(check.blockX) + ", " + std::to_string(check.blockY) +
                  ")"
            : "the tile '" + outcome.originalTypes.names[static_cast<std::size_t>(originalTile)] + "' at (" +
                  std::to_string(check.blockX) + ", " + std::to_string(check.blockY) + ")";
    // The found tile is an index into the grown run's types, while the expected one is an index
    // into the result's tiles. The two lists may be ordered differently, so each name must come
    // from its own table.
    const std::string found = check.found < 0
                                  ? std::string("no tile")
                                  : "'" + scaledTypes.names[static_cast<std::size_t>(check.found)] + "'";
    return "Scaled assembly check failed: the block of " + block + " differs at (" + std::to_string(check.x) +
           ", " + std::to_string(check.y) + "): " + TileName(outcome.result.tiles, check.expected) +
           " expected, " + found + " found";
}

// Lets a run whose types are numbered differently from the result be compared with it. If the
// result holds A, B and C as tiles 0, 1 and 2, then types named C, X and A give 2, -1 and 0.
// Should a name occur twice in the result, emplace keeps the first index.
std::vector<int> MatchTilesByName(const TileTypes& types, const ProofreadResult& result) {
    std::unordered_map<std::string, int> byName;
    for (std::size_t t = 0; t < result.tiles.size(); ++t)
        byName.emplace(result.tiles[t].name, static_cast<int>(t));
    std::vector<int> map(types.names.size(), -1);
    for (std::size_t t = 0; t < types.names.size(); ++t) {
        const auto found = byName.find(types.names[t]);
        if (found != byName.end()) map[t] = found->second;
    }
    return map;
}

// The caller owns scaled and can go on using the grown assembly afterwards. The seeds and
// resultTileOf must both be numbered by types, since they go with the same run.
CommandResult CheckProofread(const ProofreadOutcome& outcome, const TileTypes& types,
                             const std::vector<SeedPlacement>& seeds, const std::vector<int>& resultTileOf,
                             Simulator& scaled, MessageSink& out, const std::function<bool()>& cancelled) {
    const Simulator& original = outcome.original;
    // A tile limit cuts the assembly off at an edge that depends on the order of growth, and the
    // scaled run need not stop along the same edge, so a difference would prove nothing. A box has
    // no such trouble, as it scales with k.
    if (original.ReachedTileLimit())
        return Fail(
            out, CommandResult::Kind::Failed,
            "The scaled assembly check needs the original's whole assembly, but its growth reached the "
            "tile limit of " +
                GroupThousands(original.Options().maxTiles) +
                " tiles; give it a box or a higher tile limit.");
    SimulationOptions options = ScaledOptions(original.Options(), outcome.result.k);
    options.keepProblems = 1;
    ErrorNotingSink noting(out);
    if (!scaled.Start(types, seeds, options, noting))
        return CommandResult::Failure(CommandResult::Kind::Failed, noting.LastError());
    if (!GrowToEnd(scaled, cancelled)) return Cancelled(out);
    // The blocks are compared before the determinism findings are looked at, because a differing
    // block names the exact place. The line for a passed comparison is already written when
    // determinism fails, so the output can hold both.
    const ScaledAssemblyCheck check = CheckScaledAssembly(original, outcome.result, scaled, resultTileOf);
    const std::string line = ScaledCheckLine(check, outcome, types);
    if (!check.passed) return Fail(out, CommandResult::Kind::Invalid, line);
    out.Message(line + "\n");
    // Equal blocks are not enough: this one run may have grown the right tiles although another
    // tile could have bound somewhere.
    if (const Problem* failure = FirstDeterminismFailure(scaled))
        return Fail(out, CommandResult::Kind::Invalid,
                    "Local determinism of the proofread tileset fails: " + DescribeProblem(*failure, types));
    out.Message("Local determinism of the proofread tileset holds\n");
    return CommandResult::Success();
}

// The form for a result still in memory. Its simulator is local and gone on return; a caller that
// wants the grown assembly calls CheckProofread with its own.
CommandResult CheckProofreadOutcome(const ProofreadOutcome& outcome, MessageSink& messages,
                                    const std::function<bool()>& cancelled) {
    ErrorNotingSink out(messages);
    TileTypes types;
    if (!CompileTileTypes(outcome.result.tiles, types, out))
        return CommandResult::Failure(CommandResult::Kind::Failed, out.LastError());
    // The types are compiled from the very list they are compared with, so type t is tile t and no
    // matching by name is needed.
    std::vector<int> identity(outcome.result.tiles.size());
    for (std::size_t t = 0; t < identity.size(); ++t) identity[t] = static_cast<int>(t);
    Simulator scaled;
    return CheckProofread(outcome, types, outcome.result.seeds, identity, scaled, out, cancelled);
}

// The name is looked up because a seed file refers to tiles by name, while the transform knows
// them by index; every seed's type must therefore be a valid index into result.tiles.
std::vector<SeedTile> ProofreadSeedTiles(const ProofreadResult& result) {
    std::vector<SeedTile> seeds;
    for (const SeedPlacement& s : result.seeds) {
        SeedTile tile;
        tile.name = result.tiles[static_cast<std::size_t>(s.type)].name;
        tile.type = s.type;
        tile.x = s.x;
        tile.y = s.y;
        seeds.push_back(tile);
    }
    return seeds;
}

// Spreads each original type's value over its whole block. An empty input stays empty, so that no
// concentrations remains distinct from a list of ones.
std::vector<double> ProofreadConcentrations(const ProofreadResult& result,
                                            const std::vector<double>& concentrations) {
    if (concentrations.empty()) return {};
    std::vector<double> ofTiles(result.tiles.size(), 1.0);
    // The tiles of a block run from its first tile to the next block's.
    for (std::size_t b = 0; b < result.blocks.size(); ++b) {
        const ProofreadBlock& block = result.blocks[b];
        // Depends on the blocks being listed in the order of their tiles. With blocks starting at
        // 0 and 4 in a list of 8 tiles, the first covers 0 to 3 and the second, having no
        // successor, 4 to 7.
        const std::size_t end = b + 1 < result.blocks.size()
                                    ? static_cast<std::size_t>(result.blocks[b + 1].firstTile)
                                    : result.tiles.size();
        const std::size_t original = static_cast<std::size_t>(block.original);
        // A list that is too short gives 1 for the types beyond it. A negative original became a
        // huge value in the cast above, so it fails this test as well and also gives 1.
        const double concentration = original < concentrations.size() ? concentrations[original] : 1.0;
        for (std::size_t t = static_cast<std::size_t>(block.firstTile); t < end && t < ofTiles.size(); ++t)
            ofTiles[t] = concentration;
    }
    return ofTiles;
}

// The kind comes from the output's name. An export puts tiles and seeds into one file and leaves
// the writing and the closing line to ExportTilesetFile; the other branch writes a tileset and a
// seed file. RunProofread has already refused names of no known kind, which would otherwise be
// written as .tds here.
CommandResult WriteProofreadFiles(const ProofreadResult& result, const std::string& source,
                                  const std::string& output, const std::string& seedOut, MessageSink& out,
                                  const std::vector<double>& concentrations) {
    const TilesetFileKind kind = TilesetFileKindOfName(output);
    const std::vector<SeedTile> seedTiles = ProofreadSeedTiles(result);
    if (kind == TilesetFileKind::Xgrow || kind == TilesetFileKind::Stxg) {
        ExportSettings settings;
        settings.format = kind == TilesetFileKind::Xgrow ? SimulatorFormat::Xgrow : SimulatorFormat::Stxg;
        settings.source = source + " proofread with " + std::to_string(result.k) + " x " +
                          std::to_string(result.k) + " blocks";
        // The rules passed are empty because ProofreadInMemory accepts no tileset that has any.
        return ExportTilesetFile(result.tiles, seedTiles, -1, 0, settings, output, out, {}, TilesetRules(), 2,
                                 ProofreadConcentrations(result, concentrations));
    }
    // A warning and not a failure: the tiles are still right without their concentrations. An
    // empty text means there is nothing to warn about.
    const std::string lost = TdsConcentrationWarning(concentrations);
    if (!lost.empty()) Say(out, MessageKind::Warning) << lost;
    std::string seedText;
    // One line for each seed tile: its name, x and y, parted by single spaces.
    for (const SeedTile& s : seedTiles)
        seedText += s.name + " " + IntToString(s.x) + " " + IntToString(s.y) + "\n";
    // Both files go to temporary files and are put in place together.
    TilesetFileWriter writer;
    AtomicFile seedFile(seedOut);
    if (!writer.Open(output))
        return Fail(out, CommandResult::Kind::Failed, "Cannot create the tileset file '" + output + "'");
    // Both files must be open before either is written, so a seed path that cannot be created is
    // reported before any tile goes out.
    if (!seedFile.IsOpen())
        return Fail(out, CommandResult::Kind::Failed, "Cannot create the seed file '" + seedOut + "'");
    writer.Write(result.tiles);
    seedFile.Stream() << seedText;
    // Writing above is not checked call by call; the results of Close here and Commit below are
    // what report a failed write, so neither may be ignored.
    if (!writer.Close())
        return Fail(out, CommandResult::Kind::Failed, "Failed to write the tileset file '" + output + "'");
    if (!seedFile.Commit())
        return Fail(out, CommandResult::Kind::Failed, "Failed to write the seed file '" + seedOut + "'");
    Say(out) << "Wrote " << GroupThousands(static_cast<long long>(result.tiles.size())) << " tile types to '"
             << output << "' with the seed file '" << seedOut << "'\n";
    return CommandResult::Success();
}

// Settles the file names first, then loads, transforms and, if asked, checks, and writes last, so
// a refused tileset or a failed check leaves no output behind. Calls that report their own errors
// share one noting sink, from which their failures take their text.
CommandResult RunProofread(const ProofreadRequest& request, MessageSink& messages) {
    ErrorNotingSink out(messages);
    try {
        const TilesetFileKind kind = TilesetFileKindOfName(request.output);
        if (kind == TilesetFileKind::None)
            return Fail(out, CommandResult::Kind::Failed,
                        "The output '" + request.output + "' must be named .tds, .tiles or .yaml");
        // May still be empty when the input has no default seed file; it is then left out of the
        // conflict test below.
        const std::string seedRead =
            request.seedPath.empty() ? DefaultSeedFile(request.input) : request.seedPath;
        // Only a .tds output has a seed file beside it: out.tds goes with out.tdp. The exports
        // receive the seed tiles directly.
        const std::string seedOut =
            kind == TilesetFileKind::Tds ? CompanionFileName(request.output, "tdp") : "";
        std::vector<NamedFile> inputs = {{"input tileset", request.input}};
        if (!seedRead.empty()) inputs.push_back({"input seed", seedRead});
        std::vector<NamedFile> outputs = {{"tileset", request.output}};
        if (!seedOut.empty()) outputs.push_back({"seed", seedOut});
        // Tested before anything is read or grown, so a request that would overwrite its own input
        // fails at once and not after a long run.
        const std::string conflict = OutputsConflict(inputs, outputs);
        if (!conflict.empty()) return Fail(out, CommandResult::Kind::Failed, conflict);

        LoadedTileset loaded;
        if (!LoadTilesetFiles(request.input, seedRead, loaded, out))
            return CommandResult::Failure(CommandResult::Kind::Failed, out.LastError());
        std::vector<SeedPlacement> seeds;
        // The simulator needs only type and position, so the names are dropped. An empty list is
        // refused later by ProofreadInMemory.
        for (const SeedTile& s : loaded.seeds) seeds.push_back({s.type, s.x, s.y});
        ProofreadOutcome outcome;
        const CommandResult made = ProofreadInMemory(loaded.tiles, loaded.rules, seeds, loaded.temperature,
                                                     request.k, request.growth, outcome, out);
        if (!made.Ok()) return made;
        if (request.check) {
            const CommandResult checked = CheckProofreadOutcome(outcome, out, request.growth.cancelled);
            if (!checked.Ok()) return checked;
        }

        return WriteProofreadFiles(outcome.result, request.input, request.output, seedOut, out,
                                   loaded.concentrations);
    } catch (const std::bad_alloc&) {
        // This handler must stand before the general one, since std::bad_alloc is a
        // std::exception. The locals of the try block, the grown assembly among them, are already
        // destroyed here, which frees memory for the message.
        return Fail(out, CommandResult::Kind::Failed, "Not enough memory to proofread the tileset");
    } catch (const std::exception& e) {
        return Fail(out, CommandResult::Kind::Failed, std::string("Proofreading failed: ") + e.what());
    }
}

}  // namespace vantrel::commands
