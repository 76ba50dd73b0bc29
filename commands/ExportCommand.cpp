/*
 * Writes a tileset to a file for another simulator, or turns a tileset file into a .tds file with
 * its seed file. Tilesets from memory, from files and from a shape's points all pass through
 * WriteExport, which checks them, places the seed in a field, numbers the glues and streams the
 * result into an AtomicFile; the .tds route loads its input the same way but writes with
 * WriteTileset. The export functions do their work inside Guarded, so that a standard exception
 * becomes a CommandResult. Where they read files, the output paths are compared with the inputs
 * before loading.
 */
#include "commands/ExportCommand.h"

#include <algorithm>
#include <new>

#include "commands/GenerateCommand.h"
#include "commands/PreparedTileset.h"
#include "commands/ShapeInput.h"
#include "commands/TilesetInput.h"
#include "generator/GenerateTileset.h"
#include "model/AtomicFile.h"
#include "model/Side.h"
#include "model/StopCheck.h"
#include "tiles/TilesetWriter.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::generator;

namespace vantrel::commands {

namespace {

// A failure of kind with its line, written to out as an error.
CommandResult Fail(MessageSink& out, CommandResult::Kind kind, const std::string& line) {
    // The result carries the same line as the sink, without the line break, so a caller can show
    // it elsewhere.
    out.Error(line + "\n");
    return CommandResult::Failure(kind, line);
}

// The shared last step of the simulator exports. A growth below 0 means that the quadrant is to be
// read from the seed tile, a base below 2 that no fractal base is known, and a null progress that
// there is no editor to cancel from. The checks run before the file is opened, so a refused
// tileset leaves the target untouched.
CommandResult WriteExport(const Tileset& tiles, const std::vector<SeedTile>& seeds, int growth, int base,
                          const ExportSettings& settings, const std::string& path, MessageSink& out,
                          const GenerationProgress* progress = nullptr, const StopCheck& stop = {},
                          const TilesetRules& rules = TilesetRules(), Strength temperature = 2,
                          const std::vector<double>& concentrations = {}) {
    const char* format = SimulatorFormatName(settings.format);
    if (seeds.size() != 1)
        return Fail(out, CommandResult::Kind::Invalid,
                    std::string("The ") + format + " export takes a seed of one tile; this seed has " +
                        std::to_string(seeds.size()));
    // 0 asks for a size to be chosen below, so only a size that was set is checked.
    if (settings.fieldSize != 0 && !IsFieldSize(settings.fieldSize))
        return Fail(out, CommandResult::Kind::Failed,
                    "The field size " + std::to_string(settings.fieldSize) +
                        " is not a power of two from 32 to 65536");
    const std::string negative = NegativeStrengthRefusal(tiles);
    if (!negative.empty()) return Fail(out, CommandResult::Kind::Invalid, negative);
    SimulatorExport plan;
    plan.tiles = &tiles;
    plan.seedType = seeds[0].type;
    plan.source = settings.source;
    // Asked only when the caller does not know the quadrant. The answer may again be negative,
    // which the closing message reports as a seed in the middle.
    if (growth < 0) growth = GrowthQuadrantOfSeed(tiles[plan.seedType]);
    long long size = settings.fieldSize;
    // With a known base the field is sized for the fractal; a base of 0, as for tilesets read from
    // files, gets the default size.
    if (size == 0) size = base >= 2 ? FieldSizeForBase(base) : kDefaultFieldSize;
    plan.field = PlaceSeed(size, growth, base);
    // The plan keeps a pointer, not a copy. That holds even for the default argument, a temporary
    // that lives until the call to WriteExport has ended.
    plan.rules = &rules;
    plan.temperature = temperature;
    plan.glues = NumberGlues(tiles, rules);
    plan.concentrations = concentrations;
    PrintExportWarnings(plan, out);
    // Asked between blocks of the file and once more before it is put in place: the editor's
    // Cancel (progress) or the caller's stop.
    const auto stopped = [progress, &stop](bool last) {
        return (progress && progress->cancel) || StopAsked(stop, last);
    };
    // A cancelled export is an ordinary message and a result kind of its own, not an error line as
    // from Fail.
    const auto cancelled = [&out]() {
        out.Message("Export cancelled\n");
        return CommandResult::Failure(CommandResult::Kind::Cancelled, "Export cancelled");
    };
    // Asked once before the file is created, so a stop that came during the preparation leaves
    // nothing to clean up.
    if (stopped(false)) return cancelled();

    AtomicFile file(path);
    if (!file.IsOpen())
        return Fail(out, CommandResult::Kind::Failed, "Cannot create the export file '" + path + "'");
    StoppableStream stream(file.Stream(), stopped);
    WriteSimulatorExport(plan, settings.format, stream);
    // Finish fails both for a stop and for a write error, and Stopped tells the two apart. Commit
    // comes only after it has succeeded, so a partial file does not replace an old one.
    if (!stream.Finish()) {
        if (stream.Stopped()) return cancelled();  // the file drops its temporary
        return Fail(out, CommandResult::Kind::Failed, "Failed to write the export file '" + path + "'");
    }
    if (!file.Commit())
        return Fail(out, CommandResult::Kind::Failed, "Failed to write the export file '" + path + "'");
    Say(out) << "Exported " << tiles.size() << " tile types with " << plan.glues.glues.size()
             << " glue numbers to '" << path << "' for " << format << ": a " << size << " x " << size
             << " field, the seed tile '" << WrittenName(tiles[plan.seedType]) << "' at row "
             << plan.field.seedRow << ", column " << plan.field.seedColumn
             << (plan.field.growth < 0 ? " (in the middle: the seed tile shows no growth quadrant)" : "")
             << (plan.field.stages >= 0
                     ? "; it holds stage " + std::to_string(plan.field.stages) + " of the fractal"
                     : "")
             << "\n";
    return CommandResult::Success();
}

}  // namespace

// Two interactions and one double tile give "2 glue interactions between different glues and 1
// double tile". With both lists empty the sentence would name nothing, so call it only for rules
// that hold something.
std::string TdsRefusal(const TilesetRules& rules) {
    std::string what;
    if (!rules.interactions.empty())
        what = std::to_string(rules.interactions.size()) +
               (rules.interactions.size() == 1 ? " glue interaction" : " glue interactions") +
               " between different glues";
    if (!rules.doubles.empty())
        what += (what.empty() ? "" : " and ") + std::to_string(rules.doubles.size()) +
                (rules.doubles.size() == 1 ? " double tile" : " double tiles");
    return "The tileset has " + what +
           ", which a .tds file cannot hold (its glues bind only their own label, and each tile type covers one "
           "position); nothing was written: export it as xgrow or stxg instead";
}

namespace {

// Runs an export step, turning a failure to get memory into a message line.
template <typename Step>
CommandResult Guarded(MessageSink& out, Step step) {
    // bad_alloc is caught first because it is itself a std::exception and would otherwise get the
    // general message. The step's own result, good or bad, passes through unchanged.
    try {
        return step();
    } catch (const std::bad_alloc&) {
        return Fail(out, CommandResult::Kind::Failed, "Not enough memory to export the tileset");
    } catch (const std::exception& e) {
        return Fail(out, CommandResult::Kind::Failed, std::string("The export failed: ") + e.what());
    }
}

}  // namespace

CommandResult ExportWouldOverwrite(const std::string& path, const std::vector<std::string>& inputs,
                                   MessageSink& out) {
    // Stops at the first input that is the same file as path. An empty list gives success.
    for (const std::string& input : inputs) {
        if (!SameFile(input, path)) continue;
        return Fail(
            out, CommandResult::Kind::Failed,
            "The export file '" + path + "' is the input file '" + input + "'; choose another output file");
    }
    return CommandResult::Success();
}

std::string TdsConcentrationWarning(const std::vector<double>& concentrations) {
    // An empty list satisfies all_of, so a tileset without concentrations gives no warning, while
    // 1 and 0.5 give one. The text ends its own line, unlike those passed to Fail.
    if (std::all_of(concentrations.begin(), concentrations.end(), [](double c) { return c == 1.0; }))
        return "";
    return "Warning: the tileset's concentrations other than 1 are not kept, as a .tds file holds none; "
           "export it to xgrow or stxg to keep them\n";
}

CommandResult ExportTilesetFile(const Tileset& tiles, const std::vector<SeedTile>& seeds, int growth,
                                int base, const ExportSettings& settings, const std::string& path,
                                MessageSink& out, const StopCheck& stop, const TilesetRules& rules,
                                Strength temperature, const std::vector<double>& concentrations) {
    // The lambda may capture by reference because Guarded calls it before returning. The output
    // path is not compared with any input here, as this function knows only the tileset in memory;
    // ExportWouldOverwrite does that for a caller who has the input paths.
    return Guarded(out, [&]() {
        return WriteExport(tiles, seeds, growth, base, settings, path, out, nullptr, stop, rules, temperature,
                           concentrations);
    });
}

CommandResult ExportTilesetFiles(const std::string& tilesetPath, const std::string& seedPath,
                                 const ExportSettings& settings, const std::string& path,
                                 MessageSink& messages) {
    // The loader returns only a bool, so this sink wraps the caller's and remembers the last
    // error, which then becomes the line of the result. Using Fail there would print the error a
    // second time.
    ErrorNotingSink out(messages);
    return Guarded(out, [&]() {
        const std::string seedRead = seedPath.empty() ? DefaultSeedFile(tilesetPath) : seedPath;
        const CommandResult refused = ExportWouldOverwrite(path, {tilesetPath, seedRead}, out);
        if (!refused.Ok()) return refused;
        LoadedTileset loaded;
        if (!LoadTilesetFiles(tilesetPath, seedRead, loaded, out))
            return CommandResult::Failure(CommandResult::Kind::Failed, out.LastError());
        SayTilesetNotes(loaded, tilesetPath, out);
        // A file's own temperature (xgrow's T) and concentrations are written back; 2 when it
        // gives no temperature.
        return WriteExport(loaded.tiles, loaded.seeds, -1, 0, settings, path, out, nullptr, {}, loaded.rules,
                           loaded.temperature > 0 ? loaded.temperature : Strength(2), loaded.concentrations);
    });
}

CommandResult ExportTilesetFilesAsTds(const std::string& tilesetPath, const std::string& seedPath,
                                      const std::string& path, const std::string& seedOut,
                                      MessageSink& messages) {
    ErrorNotingSink out(messages);
    return Guarded(out, [&]() {
        const std::string seedRead = seedPath.empty() ? DefaultSeedFile(tilesetPath) : seedPath;
        // Both outputs go into one call together with both inputs, before anything is loaded or
        // written.
        const std::string conflict =
            OutputsConflict({{"input tileset", tilesetPath}, {"input seed", seedRead}},
                            {{"tileset", path}, {"seed", seedOut}});
        if (!conflict.empty()) return Fail(out, CommandResult::Kind::Failed, conflict);
        LoadedTileset loaded;
        if (!LoadTilesetFiles(tilesetPath, seedRead, loaded, out))
            return CommandResult::Failure(CommandResult::Kind::Failed, out.LastError());
        // Refused as a whole before either file is written, since dropping the rules would leave a
        // tileset that binds differently.
        if (!loaded.rules.Empty()) return Fail(out, CommandResult::Kind::Invalid, TdsRefusal(loaded.rules));
        SayTilesetNotes(loaded, tilesetPath, out);
        std::string seedText;
        // A .tds file holds no temperature: one other than the default is said, not lost unseen.
        if (loaded.temperature > Strength() && loaded.temperature != Strength(2))
            Say(out, MessageKind::Warning)
                << "Warning: the tileset's temperature " << loaded.temperature
                << " is not kept, as a .tds file holds none; simulate it with --temperature "
                << loaded.temperature << "\n";
        const std::string lost = TdsConcentrationWarning(loaded.concentrations);
        if (!lost.empty()) Say(out, MessageKind::Warning) << lost;
        // The seed file names tiles; the reading kept every name apart (KeepNamesApart), so
        // each names its own tile type.
        for (const SeedTile& seed : loaded.seeds) {
            // One line for each seed tile: its written name, then x and y, so a tile at (7, 7)
            // ends in "7 7". The whole text is built before the first file is written.
            seedText += WrittenName(loaded.tiles[seed.type]) + " " + IntToString(seed.x) + " " +
                        IntToString(seed.y) + "\n";
        }
        if (!WriteTileset(loaded.tiles, path))
            return Fail(out, CommandResult::Kind::Failed, "Failed to write the tileset file '" + path + "'");
        if (!WriteFileAtomically(seedOut, seedText))
            return Fail(out, CommandResult::Kind::Failed, "Failed to write the seed file '" + seedOut + "'");
        Say(out) << "Exported " << loaded.tiles.size() << " tile types to '" << path
                 << "' with the seed file '" << seedOut << "'\n";
        return CommandResult::Success();
    });
}

CommandResult ExportShape(const PointSet& points, int quadrant, const ExportSettings& settings,
                          const std::string& path, const std::function<void(long long)>& largeTileset,
                          MessageSink& out, GenerationProgress* progress, const StopCheck& stop) {
    // Generation and writing share progress, so a cancel in the editor is seen in either phase.
    return Guarded(out, [&]() {
        PreparedTileset prepared;
        const GenerationReport report =
            PrepareTileset(points, quadrant, prepared, out, largeTileset, progress);
        if (!report.result.Ok()) return report.result;
        // A generated tileset has exactly one seed tile, which meets WriteExport's condition.
        // Quadrant and base are known here, so neither has to be guessed from the tiles; rules,
        // temperature and concentrations keep their defaults, with a temperature of 2.
        std::vector<SeedTile> seeds(1);
        seeds[0].name = kSeedTileName;
        seeds[0].type = prepared.seedType;
        seeds[0].x = prepared.seedX;
        seeds[0].y = prepared.seedY;
        return WriteExport(prepared.tiles, seeds, prepared.quadrant, prepared.base, settings, path, out,
                           progress, stop);
    });
}

}  // namespace vantrel::commands
