#include "commands/SheetCommand.h"

#include <new>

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

// A failure whose line is the last error said, or line when none was.
CommandResult Failed(ErrorNotingSink& out, const std::string& line) {
    if (out.LastError().empty()) out.Error(line + "\n");
    return CommandResult::Failure(CommandResult::Kind::Failed, out.LastError());
}

CommandResult Sheet(const SheetRequest& request, ErrorNotingSink& out) {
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
        SimulationReport report;
        SimulationInput input;
        const CommandResult made =
            LoadShapeInput(points, request.quadrant >= 0 ? request.quadrant : drawnIn, report, input, out);
        if (!made.Ok()) return made;
        tiles = std::move(input.tiles);
    }
    TileTypes types;
    if (!CompileTileTypes(tiles, types, out)) return Failed(out, "The tileset has no tile types to draw.");
    std::vector<int> which;
    if (!TypesNamed(types, request.names, which, out)) return Failed(out, "No such tile type.");
    if (!WriteTileSheet(types, which, request.columns, request.outputPath, out))
        return Failed(out, "Cannot write tile type sheet '" + request.outputPath + "'.");
    const std::size_t shown = which.empty() ? static_cast<std::size_t>(types.Count()) : which.size();
    Say(out) << "Tile type sheet of " << shown << (shown == 1 ? " tile type" : " tile types")
             << " written to '" << request.outputPath << "'\n";
    return CommandResult::Success();
}

}  // namespace

CommandResult RunTileSheet(const SheetRequest& request, MessageSink& messages) {
    ErrorNotingSink out(messages);
    try {
        return Sheet(request, out);
    } catch (const std::bad_alloc&) {
        return Failed(out,
                      "Out of memory: the sheet needs more memory than there is; choose fewer tile types.");
    }
}

}  // namespace vantrel::commands
