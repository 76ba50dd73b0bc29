#ifndef VANTREL_COMMANDS_SHEETCOMMAND_H
#define VANTREL_COMMANDS_SHEETCOMMAND_H

#include <string>
#include <vector>

#include "model/CommandResult.h"
#include "model/Messages.h"
#include "model/PointSet.h"
#include "tiles/Tile.h"

namespace vantrel::commands {

// The tile type sheet, shared by vantrel-cli sheet and Python's tile_sheet(): the tile types of a
// tileset file, or of a shape's tileset made in memory, drawn as diagrams on a grid
// (pictures/TileDiagrams.h).
struct SheetRequest {
    std::string input;               // a tileset file (IsTilesetFileName), or anything else as a shape file
    int quadrant = -1;               // a shape's quadrant 0..3; -1 chooses it from the points
    std::vector<std::string> names;  // the types shown, by name, in this order; empty for all
    int columns = 0;                 // 0: the smallest square grid that holds them
    std::string outputPath;          // .svg or .png
};

// Draws the sheet into request.outputPath and says "Tile type sheet of N tile types written to
// 'PATH'". Ok; Invalid for a shape that is not a legal fractal definition; Failed, after its
// error line, for an input that cannot be read, a name that names no type, or a sheet that
// cannot be written (the output may not be the input).
model::CommandResult RunTileSheet(const SheetRequest& request, model::MessageSink& out);

// The same for tiles held in memory (a Python Tileset), and for the tileset of a shape's points
// made in memory (quadrant 0..3, or -1 to choose it from the points).
model::CommandResult WriteSheetOfTiles(const tiles::Tileset& tiles, const std::vector<std::string>& names,
                                       int columns, const std::string& path, model::MessageSink& out);
model::CommandResult WriteSheetOfShape(const model::PointSet& points, int quadrant,
                                       const std::vector<std::string>& names, int columns,
                                       const std::string& path, model::MessageSink& out);

}  // namespace vantrel::commands

#endif
