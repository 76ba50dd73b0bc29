#ifndef VANTREL_PYTHON_BINDINGS_H
#define VANTREL_PYTHON_BINDINGS_H

#include <pybind11/pybind11.h>

#include <string>
#include <vector>

#include "model/PointSet.h"
#include "tiles/Tile.h"
#include "tiles/TilesetReader.h"

// The Python object behind vantrel.Shape: the points in the order they were given (file order
// for a shape file), ids 1, 2, 3... as a shape file numbers them.
struct PyShape {
    PointSet points;
};

// The Python object behind vantrel.Tileset.
struct PyTileset {
    Tileset tiles;  // in file order; an empty name stands for the default name
    std::vector<SeedTile> seeds;
    std::vector<std::string> messages;
    int quadrant = -1;               // 0..3 when generated from a shape, -1 when read
    int base = 0;                    // the generator's side when generated from a shape, 0 when read
    std::vector<std::string> files;  // the tileset and seed files it was read from
};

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

#endif
