#ifndef VANTREL_COMMANDS_PREPAREDTILESET_H
#define VANTREL_COMMANDS_PREPAREDTILESET_H

#include <functional>

#include "assembly/FractalCheck.h"
#include "commands/GenerateCommand.h"
#include "generator/GenerateTileset.h"
#include "model/Messages.h"
#include "model/PointSet.h"
#include "tiles/Tile.h"

namespace vantrel::commands {

// A drawing's tileset generated in memory, ready to grow, export or render: what generate's
// files hold, and what the simulator, the exports, Python and the editor's Simulate Assembly
// need besides the tiles. Made once by PrepareTileset; nobody looks for the seed by its name.
struct PreparedTileset {
    tiles::Tileset tiles;                 // in file order and turn, as the tileset file lists them
    int seedType = -1;                    // the index of the tile SEED in tiles
    long long seedX = generator::kSeedX;  // where the seed file puts it
    long long seedY = generator::kSeedY;
    int quadrant = 0;              // 0..3, the quadrant the fractal grows into
    int base = 0;                  // the generator's side
    assembly::FractalShape shape;  // the generator turned into the first quadrant, for the fractal check
};

// Generates the tileset of points (any order, left unchanged) drawn in quadrant 0..3 with the
// lines and refusals of GenerateTilesetSteps (the early refusal at the tile bound included) and
// fills prepared. The report's result says whether it worked; on failure prepared is left
// empty. largeTileset and progress as for GenerateTilesetFiles.
GenerationReport PrepareTileset(const model::PointSet& points, int quadrant, PreparedTileset& prepared,
                                model::MessageSink& out,
                                const std::function<void(long long)>& largeTileset = {},
                                GenerationProgress* progress = nullptr);

// The generator of points (any order, left unchanged) drawn in quadrant 0..3 turned into the
// first quadrant, as the fractal check of a generated tileset uses it, without making the tiles:
// for a tileset read from files that is checked against a drawing. Writes the preparation's
// lines to out; false after its error line when the drawing is not a legal fractal definition
// (and *fault, when fault is given, names why).
bool PrepareFractalShape(const model::PointSet& points, int quadrant, assembly::FractalShape& shape,
                         model::MessageSink& out, generator::DefinitionFault* fault = nullptr);

}  // namespace vantrel::commands

#endif
