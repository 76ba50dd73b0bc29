/*
 * Turns a tileset file, a shape file, tiles in memory or a shape's points into a picture of tile
 * types. The three public functions wrap the caller's sink in an ErrorNotingSink and differ in how
 * they obtain a Tileset; a shape's is generated by ShapeTiles. All of them end in SheetOfTiles,
 * which compiles the tiles, picks the named types, writes the sheet and says so. Failures travel
 * back as results that carry the last error line, and running out of memory becomes such a result
 * at the public functions.
 */
#include "commands/SheetCommand.h"

#include <new>
#include <utility>

#include "assembly/TileTypes.h"
#include "commands/ShapeInput.h"
#include "commands/SimulateCommand.h"
#include "commands/TilesetInput.h"
#include "pictures/TileDiagrams.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::assembly;
using namespace vantrel::pictures;

namespace vantrel::commands {

namespace {

const char* const kOutOfMemory =
    "Out of memory: the sheet needs more memory than there is; choose fewer tile types.";

// A failure whose line is the last error said, or line when none was.
CommandResult Failed(ErrorNotingSink& out, const std::string& line) {
    // The given line is a fallback: an error already passed on by a callee is kept, so the user
    // does not get a second, vaguer one.
    if (out.LastError().empty()) out.Error(line + "\n");
    return CommandResult::Failure(CommandResult::Kind::Failed, out.LastError());
}

CommandResult SheetOfTiles(const Tileset& tiles, const std::vector<std::string>& names, int columns,
                           const std::string& path, ErrorNotingSink& out) {
    TileTypes types;
    if (!CompileTileTypes(tiles, types, out)) return Failed(out, "The tileset has no tile types to draw.");
    // Stays empty when no names are given, which stands for the whole tileset; the count in the
    // closing message below relies on that.
    std::vector<int> which;
    if (!TypesNamed(types, names, which, out)) return Failed(out, "No such tile type.");
    if (!WriteTileSheet(types, which, columns, path, out))
        return Failed(out, "Cannot write tile type sheet '" + path + "'.");
    const std::size_t shown = which.empty() ? static_cast<std::size_t>(types.Count()) : which.size();
    Say(out) << "Tile type sheet of " << shown << (shown == 1 ? " tile type" : " tile types")
             << " written to '" << path << "'\n";
    return CommandResult::Success();
}

// The tileset of a shape, made in memory as simulate makes it.
CommandResult ShapeTiles(const PointSet& points, int quadrant, Tileset& tiles, ErrorNotingSink& out) {
    // Required by LoadShapeInput and then dropped, as the sheet reports nothing from it.
    SimulationReport report;
    SimulationInput input;
    const CommandResult made = LoadShapeInput(points, quadrant, report, input, out);
    // On failure tiles is left untouched, so callers must check the result first.
    if (made.Ok()) tiles = std::move(input.tiles);
    return made;
}

CommandResult Sheet(const SheetRequest& request, ErrorNotingSink& out) {
    // Checked before anything is read or written, because writing the sheet over its own input
    // would destroy it.
    const std::string conflict = OutputsConflict({{"input", request.input}}, {{"sheet", request.outputPath}});
    if (!conflict.empty()) return Failed(out, conflict);
    Tileset tiles;
    if (IsTilesetFileName(request.input)) {
        if (!ReadTilesOfFile(request.input, tiles, out))
            return Failed(out, "Cannot read '" + request.input + "'.");
    } else {
        PointSet points;
        int drawnIn = -1;
        if (!LoadShape(request.input, points, drawnIn, out))
            return Failed(out, "Cannot read '" + request.input + "'.");
        const CommandResult made =
            ShapeTiles(points, request.quadrant >= 0 ? request.quadrant : drawnIn, tiles, out);
        // Passed on as it is, to keep the Invalid kind of an illegal drawing.
        if (!made.Ok()) return made;
    }
    return SheetOfTiles(tiles, request.names, request.columns, request.outputPath, out);
}

}  // namespace

CommandResult RunTileSheet(const SheetRequest& request, MessageSink& messages) {
    ErrorNotingSink out(messages);
    try {
        return Sheet(request, out);
    } catch (const std::bad_alloc&) {
        return Failed(out, kOutOfMemory);
    }
}

CommandResult WriteSheetOfTiles(const Tileset& tiles, const std::vector<std::string>& names, int columns,
                                const std::string& path, MessageSink& messages) {
    ErrorNotingSink out(messages);
    try {
        return SheetOfTiles(tiles, names, columns, path, out);
    } catch (const std::bad_alloc&) {
        return Failed(out, kOutOfMemory);
    }
}

// The points are already in memory, so there is no input path to compare with the output, and a
// negative quadrant is settled here from the points.
CommandResult WriteSheetOfShape(const PointSet& points, int quadrant, const std::vector<std::string>& names,
                                int columns, const std::string& path, MessageSink& messages) {
    ErrorNotingSink out(messages);
    try {
        Tileset tiles;
        const CommandResult made =
            ShapeTiles(points, quadrant >= 0 ? quadrant : QuadrantOfPoints(points), tiles, out);
        if (!made.Ok()) return made;
        return SheetOfTiles(tiles, names, columns, path, out);
    } catch (const std::bad_alloc&) {
        return Failed(out, kOutOfMemory);
    }
}

}  // namespace vantrel::commands
