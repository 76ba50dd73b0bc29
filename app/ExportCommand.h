#ifndef VANTREL_APP_EXPORTCOMMAND_H
#define VANTREL_APP_EXPORTCOMMAND_H

#include <functional>
#include <string>
#include <vector>

#include "model/PointSet.h"
#include "tiles/SimulatorExport.h"
#include "tiles/TilesetReader.h"

// The export of a tileset for another simulator, shared by the editor and vantrel-cli: what it
// prints, which files it reads and writes, and what its outcome means.

// The outcome of an export, numbered as vantrel-cli's exit status.
enum class ExportStatus {
    Written = 0,        // the export file was written
    NotExportable = 1,  // not a legal fractal definition, or a seed the formats cannot hold
    FileError = 2,      // a file could not be read or written, or the output is an input
};

// The choices of an export.
struct ExportSettings {
    SimulatorFormat format = SimulatorFormat::Xgrow;
    long long fieldSize = 0;  // side of the simulator's field, a power of two (IsFieldSize); 0 chooses
    std::string source;       // what the tileset was made from, for the export's first comment line
};

// Writes the export of tiles with its seed to path, by way of a temporary file (AtomicFile).
// seeds: the seed tiles as a seed file gives them; both formats take exactly one, which is
// placed in the field for an assembly growing into quadrant growth (0..3; -1 takes the quadrant
// from the seed tile's glued sides, GrowthQuadrantOfSeed). base: the base of the fractal when it
// is known (>= 2), which sizes the field (FieldSizeForBase) and counts the stages it holds;
// otherwise 0, and the field is defaultFieldSize. settings.fieldSize, when not 0, is the field.
// Prints the export's warnings and then "Exported N tile types with M glue numbers to 'PATH'
// for FORMAT: a S x S field, the seed tile 'NAME' at row R, column C" followed by "; it holds
// stage K of the fractal" when that is known, and a line end; or one line saying what failed.
ExportStatus ExportTilesetFile(const Tileset& tiles, const std::vector<SeedTile>& seeds, int growth, int base,
                               const ExportSettings& settings, const std::string& path);

// True, after printing a line that refuses the export, when path names an existing file that
// is one of inputs: an export never writes over what it was made from.
bool ExportWouldOverwrite(const std::string& path, const std::vector<std::string>& inputs);

// Reads the tileset file and its seed file (errors as the readers print them) and exports them
// as above, the growth taken from the seed tile and the base unknown. Refuses, without writing,
// an output path that names one of the two input files.
ExportStatus ExportTilesetFiles(const std::string& tilesetPath, const std::string& seedPath,
                                const ExportSettings& settings, const std::string& path);

// Generates the tileset of a shape in memory with the lines of the generation steps
// (GenerateTilesetSteps; largeTileset as there) and exports it as above, with its tile "SEED"
// as the seed, the fractal growing into quadrant (0..3) and the base of the shape. points: in
// grid order, as for GenerateTilesetFiles.
ExportStatus ExportShape(PointSet& points, int quadrant, const ExportSettings& settings,
                         const std::string& path, const std::function<void(long long)>& largeTileset);

#endif
