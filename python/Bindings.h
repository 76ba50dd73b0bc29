#ifndef VANTREL_PYTHON_BINDINGS_H
#define VANTREL_PYTHON_BINDINGS_H

#include <pybind11/pybind11.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/PointSet.h"
#include "tiles/Tile.h"
#include "tiles/TilesetReader.h"

namespace vantrel::commands {
struct SimulationRun;
}  // namespace vantrel::commands

namespace vantrel::python {

// The Python object behind vantrel.Shape: the points in the order they were given (file order
// for a shape file), ids 1, 2, 3... as a shape file numbers them.
struct PyShape {
    model::PointSet points;
};

// The Python object behind vantrel.Tileset.
struct PyTileset {
    tiles::Tileset tiles;  // in file order; an empty name stands for the default name
    std::vector<tiles::SeedTile> seeds;
    std::vector<std::string> messages;
    int quadrant = -1;               // 0..3 when generated from a shape, -1 when read
    int base = 0;                    // the generator's side when generated from a shape, 0 when read
    std::vector<std::string> files;  // the tileset and seed files it was read from
};

// A tile type as the tileset file shows it, for Python (vantrel.TileType).
struct PyTileType {
    std::string name, label, color;
    std::array<std::pair<std::optional<std::string>, tiles::Strength>, 4>
        glues;  // N, E, S, W; no glue: nullopt
};

// A strength for Python: an int when whole (every generated tileset's), else a float.
pybind11::object StrengthObject(tiles::Strength strength);
// A strength in a pickled state: an int when whole, else its exact decimal text; and back,
// with a ValueError naming what for anything else.
pybind11::object StrengthState(tiles::Strength strength);
tiles::Strength StrengthOfState(pybind11::handle value, const char* type, const char* what);

// The written form of tile: its record's name, label, colour and glues.
PyTileType TileTypeOf(const tiles::Tile& tile);

// The Python object behind vantrel.Validation.
struct PyValidation {
    long long tileCount = 0;
    int quadrant = 1;
    std::vector<std::string> messages;
};

// An assembly brought back from a pickle: what positions(), grid() and picture() show.
struct SavedAssembly {
    std::vector<long long> xs, ys;  // every placed tile, in the order ForEachTile visits them
    std::vector<int> types;
    std::vector<tiles::TileColor> colors;         // TILECOLOR of each tile type, empty when none
    std::vector<std::array<long long, 3>> seeds;  // x, y, tile type of each seed tile
};

// The Python object behind vantrel.Simulation. A run made by simulate() has its assembly in run;
// one brought back from a pickle has saved (or neither, when it was pickled without positions).
struct PySimulation {
    std::string json;               // the report as vantrel-cli simulate --json writes it
    std::vector<std::string> text;  // the report as vantrel-cli simulate prints it, one line each
    int exitStatus = 0;
    std::vector<std::string> tileNames;                  // the names of the tile types by index
    std::shared_ptr<const commands::SimulationRun> run;  // the assembly; its simulator refers to run->types
    std::shared_ptr<const SavedAssembly> saved;
    bool picklePositions = false;  // whether a pickle keeps the assembly
};

// The shape of an iterable of (x, y) pairs, as Shape(points) makes it: TypeError for anything that
// is not a pair of integers, ValueError for a duplicate point or a coordinate out of range.
PyShape ShapeFromPoints(pybind11::handle points);

// "vantrel.Shape([(0, 0), (0, 1), (1, 0)])", or "<vantrel.Shape of N points>" beyond 12 points.
std::string ShapeRepr(const PyShape& shape);

// The shape of a Shape argument, or of a str / os.PathLike argument read as a .pts file.
PyShape ShapeArg(pybind11::handle shape);

// Reads a tileset file and its seed file (the companion .tdp when tdp is None) as
// vantrel.Tileset.read does: OSError for a file that cannot be opened, ValueError with the
// reader's line for bad content.
PyTileset ReadTilesetArgs(pybind11::handle tds, pybind11::handle tdp);

// Each adds its classes and functions to the module.
void BindShape(pybind11::module_& module);
void BindTileset(pybind11::module_& module);
void BindExport(pybind11::module_& module);
void BindSimulate(pybind11::module_& module);
// Pickling, copying, equality and hashing of the classes above (after they are bound).
void BindTravel(pybind11::module_& module);
// validate_many's core and the other functions of batches.
void BindBatch(pybind11::module_& module);
// The parts of the module written in Python (tables, plots, sweeps), run in the module's namespace.
void AddPythonHelpers(pybind11::module_& module);

}  // namespace vantrel::python

#endif
