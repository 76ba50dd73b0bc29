#ifndef VANTREL_PYTHON_OBJECTS_H
#define VANTREL_PYTHON_OBJECTS_H

// The C++ objects behind the module's classes. Nothing here sees Python, so that the checks of
// their state (StateChecks.h) can be run and fuzzed without an interpreter.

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
    int quadrant = -1;               // 0..3 when generated from a shape, -1 when read or made in Python
    int base = 0;                    // the generator's side when generated from a shape, else 0
    std::vector<std::string> files;  // the tileset and seed files it was read from
    tiles::Strength temperature;     // made in Python or the file's own; 0: none (simulate's default)
    tiles::TilesetRules rules;       // a file's glue interactions and double tiles
    // The relative concentration of each tile type, in file order (xgrow's [c], stxg's stoic,
    // or set in Python): finite, at least 0; empty when none was given, which is all 1.
    std::vector<double> concentrations;
};

// A tile type as the tileset file shows it, for Python (vantrel.TileType).
struct PyTileType {
    std::string name, label, color;
    std::array<std::pair<std::optional<std::string>, tiles::Strength>, 4>
        glues;  // N, E, S, W; no glue: nullopt
};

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

}  // namespace vantrel::python

#endif
