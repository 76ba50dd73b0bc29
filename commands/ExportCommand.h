#ifndef VANTREL_COMMANDS_EXPORTCOMMAND_H
#define VANTREL_COMMANDS_EXPORTCOMMAND_H

#include <functional>
#include <string>
#include <vector>

#include "model/CommandResult.h"
#include "model/Messages.h"
#include "model/PointSet.h"
#include "model/StopCheck.h"
#include "tiles/SimulatorExport.h"
#include "tiles/TilesetReader.h"

namespace vantrel::commands {

struct GenerationProgress;

// The export of a tileset for another simulator, shared by the editor and vantrel-cli: what it
// writes, which files it reads and writes, and what its outcome means.

// Every export returns a CommandResult: Ok when the file was written; Invalid for a shape that is
// not a legal fractal definition or a seed the formats cannot hold; Failed when a file could not
// be read or written, or the output is an input; Cancelled when stopped through its progress
// (the editor's Cancel), no file written. Its lines go to out, the failure's line as an error.

// The choices of an export.
struct ExportSettings {
    tiles::SimulatorFormat format = tiles::SimulatorFormat::Xgrow;
    long long fieldSize = 0;  // side of the simulator's field, a power of two (IsFieldSize); 0 chooses
    std::string source;       // what the tileset was made from, for the export's first comment line
};

// Writes the export of tiles with its seed to path, by way of a temporary file (AtomicFile).
// seeds: the seed tiles as a seed file gives them; both formats take exactly one, which is
// placed in the field for an assembly growing into quadrant growth (0..3; -1 takes the quadrant
// from the seed tile's glued sides, GrowthQuadrantOfSeed). base: the base of the fractal when it
// is known (>= 2), which sizes the field (FieldSizeForBase) and counts the stages it holds;
// otherwise 0, and the field is kDefaultFieldSize. settings.fieldSize, when not 0, is the field.
// Writes the export's warnings and then "Exported N tile types with M glue numbers to 'PATH'
// for FORMAT: a S x S field, the seed tile 'NAME' at row R, column C" followed by "; it holds
// stage K of the fractal" when that is known, and a line end; or one line saying what failed.
// stop, when set, is asked between blocks of the file and before it is put in place; when it
// answers true the export says "Export cancelled", writes nothing and returns Cancelled. The
// temperature is the one the file gives (xgrow's T, stxg's options); concentrations, per tile
// (empty: all 1), are written where they are not 1.
model::CommandResult ExportTilesetFile(const tiles::Tileset& tiles, const std::vector<tiles::SeedTile>& seeds,
                                       int growth, int base, const ExportSettings& settings,
                                       const std::string& path, model::MessageSink& out,
                                       const model::StopCheck& stop = {},
                                       const tiles::TilesetRules& rules = tiles::TilesetRules(),
                                       tiles::Strength temperature = 2,
                                       const std::vector<double>& concentrations = {});

// Why a tileset with glue interactions or double tiles cannot be written as a .tds file: the
// sentence of the refusal, for every writer of .tds files.
std::string TdsRefusal(const tiles::TilesetRules& rules);

// The warning a writer of .tds files gives, as a whole line, when concentrations (per tile)
// hold one other than 1, which the file cannot keep: "Warning: the tileset's concentrations
// other than 1 are not kept, as a .tds file holds none; export it to xgrow or stxg to keep
// them". "" when every one is 1 (or there are none).
std::string TdsConcentrationWarning(const std::vector<double>& concentrations);

// A failure, after the line that refuses the export, when path names an existing file that is
// one of inputs (compared as files, see SameFile): an export never writes over what it was made
// from.
model::CommandResult ExportWouldOverwrite(const std::string& path, const std::vector<std::string>& inputs,
                                          model::MessageSink& out);

// Reads the tileset file of any kind (a .tds file, an xgrow .tiles file or an stxg YAML file,
// LoadTilesetFiles) and its seed: the seed file seedPath, or when it is "" the default
// (DefaultSeedFile: a .tds file's companion .tdp, or the file's own seed). Errors as the readers
// write them; exports them as above, the growth taken from the seed tile and the base unknown.
// Refuses, without writing, an output path that names one of the input files; writes nothing
// when a file can't be read.
model::CommandResult ExportTilesetFiles(const std::string& tilesetPath, const std::string& seedPath,
                                        const ExportSettings& settings, const std::string& path,
                                        model::MessageSink& out);

// Converts a tileset file of any kind (read as ExportTilesetFiles reads it) into Vantrel's own:
// the .tds tileset file at path and the .tdp seed file at seedOut ("NAME X Y" for each seed
// tile, at the positions it was read at), each by way of a temporary file. Refuses, without
// writing, outputs that are an input or each other; writes nothing when a file can't be read.
// Writes "Exported N tile types to 'PATH' with the seed file 'SEEDOUT'".
model::CommandResult ExportTilesetFilesAsTds(const std::string& tilesetPath, const std::string& seedPath,
                                             const std::string& path, const std::string& seedOut,
                                             model::MessageSink& out);

// Generates the tileset of a shape in memory with the lines of the generation steps
// (PrepareTileset; largeTileset as there) and exports it as above, with its tile "SEED"
// as the seed, the fractal growing into quadrant (0..3) and the base of the shape. points: in
// any order, left unchanged, as for GenerateTilesetFiles. progress, when given, follows the
// generation and can cancel the export: while the tiles are built (the generation's own line,
// "Tileset generation cancelled"), or later, up to the moment the finished file would be put in
// place ("Export cancelled"); a cancelled export writes nothing and returns Cancelled. stop, when
// set, is asked as ExportTilesetFile asks it.
model::CommandResult ExportShape(const model::PointSet& points, int quadrant, const ExportSettings& settings,
                                 const std::string& path, const std::function<void(long long)>& largeTileset,
                                 model::MessageSink& out, GenerationProgress* progress = nullptr,
                                 const model::StopCheck& stop = {});

}  // namespace vantrel::commands

#endif
