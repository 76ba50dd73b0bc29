#ifndef VANTREL_PYTHON_STATECHECKS_H
#define VANTREL_PYTHON_STATECHECKS_H

// The checks of the values the module's objects may hold, shared by their constructors, their
// unpicklers and the unpicklers' fuzz harness: every answer is "" when the value is fine, or one
// text "<field>: <what is wrong>" naming the field, which the caller raises as ValueError.

#include <string>
#include <string_view>
#include <vector>

#include "model/Limits.h"
#include "python/Objects.h"

namespace vantrel::python {

// The limits, from the shared table: the tileset readers' strengths and temperatures, the
// simulator's reach (coordinates).
constexpr long long kMaxStrength = model::LimitOf(model::LimitId::Strength).most;
constexpr long long kMaxTemperature = model::LimitOf(model::LimitId::TileTemperature).most;
constexpr long long kMaxCoordinate = model::LimitOf(model::LimitId::Coordinate).most;  // |x|, |y| of a tile
constexpr long long kMaxGridCells = 1LL << 27;  // the most positions Simulation.grid() lays out

// Why text cannot be one line of a text: a line end or a NUL byte.
std::string LineProblem(const std::string& field, std::string_view text);

// Why text cannot be a name, label or colour of a tileset record: a line end or a NUL byte
// (which would start another record in the file), blanks at an end (which a reader drops).
std::string TextProblem(const std::string& field, std::string_view text);

// Why value is not a whole number from least to most.
std::string RangeProblem(const std::string& field, long long value, long long least, long long most);

// The written form of tile: its record's name, label, colour and glues.
PyTileType TileTypeOf(const tiles::Tile& tile);

// The tile whose record is type's: no prefix or suffix, the labels as they are.
tiles::Tile TileOf(const PyTileType& type);

// Why type cannot be a record of a tileset file: an empty name, a text with a line end, NUL
// byte or blank at an end, an empty glue label or the no-glue label "-99" as a label, a strength
// out of 0 to kMaxStrength. field names the tile type ("tiles[3]").
std::string TileTypeProblem(const std::string& field, const PyTileType& type);

// Why value cannot be a tile type's relative concentration, in the tileset readers' words:
// "<field>: the concentration 'nan' is not a number" (NaN or infinite), "... is negative", or
// "... is too small to be held (0, or 2.2250738585072014e-308 at least)" for a value so close to
// 0 that the readers cannot read it back.
std::string ConcentrationProblem(const std::string& field, double value);

// Why tileset cannot be held: any tile's written form (as TileTypeProblem), a seed whose type is
// not a tile of it or whose name is not its tile's, a seed coordinate beyond kMaxCoordinate, two
// seeds at one place, a quadrant other than -1 to 3, a base with no quadrant (or the other way),
// a temperature other than 0 (none) or 1 to kMaxTemperature, a message line or file name with a
// line end or NUL byte, concentrations neither none nor one per tile type, or one that is not
// a concentration (ConcentrationProblem).
std::string TilesetProblem(const PyTileset& tileset);

// Why names are not tile-type names of one tileset: two alike ("tiles[4].name: 'A' is also the
// name of tiles[1]").
std::string DuplicateNameProblem(const tiles::Tileset& tiles);

// Why validation is not what validate() gives: a tile count out of 1 to the generator's cap, a
// quadrant out of 1 to 4, a message line with a line end or NUL byte.
std::string ValidationProblem(const PyValidation& validation);

// Why a saved assembly does not fit a report of reportedTiles tiles placed in the box
// (minX, minY, maxX, maxY) with typeCount tile types: lengths that differ, a tile type out of
// range, a coordinate beyond kMaxCoordinate, positions out of the simulator's order (rows from
// the lowest y, each from the west, each position once), a count or bounding box other than the
// report's, a colour text with a line end or NUL byte, a seed not at a placed tile of its type.
std::string AssemblyProblem(const SavedAssembly& assembly, std::size_t typeCount, long long reportedTiles,
                            const std::array<long long, 4>& reportedBox);

}  // namespace vantrel::python

#endif
