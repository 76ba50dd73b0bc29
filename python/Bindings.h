#ifndef VANTREL_PYTHON_BINDINGS_H
#define VANTREL_PYTHON_BINDINGS_H

#include <pybind11/pybind11.h>

#include <string>
#include <vector>

#include "python/Objects.h"

namespace vantrel::python {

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

// A glue strength argument from 0 to kMaxStrength: an int, or a float held exactly as its
// decimal text (at most six places); TypeError for another type, ValueError naming field
// otherwise.
tiles::Strength StrengthArg(pybind11::handle value, const std::string& field);
// A float strength or temperature, exact to six decimals from least to most, else ValueError naming field.
tiles::Strength FloatStrengthArg(pybind11::handle value, const std::string& field, long long least,
                                 long long most);

// TileType(name, north, east, south, west, color, label) and Tileset(tiles, seeds, temperature,
// concentrations) as Python calls them: TypeError for an argument of the wrong type, ValueError
// naming the field for a value a tileset file cannot hold.
PyTileType MakeTileType(pybind11::handle name, pybind11::handle north, pybind11::handle east,
                        pybind11::handle south, pybind11::handle west, pybind11::handle color,
                        pybind11::handle label);
PyTileset MakeTileset(pybind11::handle tiles, pybind11::handle seeds, pybind11::handle temperature,
                      pybind11::handle concentrations);

// The concentrations argument of Tileset() and Tileset.with_concentrations() for tileset's tile
// types: None (tileset's own), a sequence of one number per tile type, or a mapping of tile type
// names (or indices) to numbers, the types it leaves out keeping tileset's (1 when it has none).
// Each a finite int or float of at least 0: TypeError for another type, ValueError naming the
// entry otherwise ("concentrations['A']: the concentration '-1' is negative").
std::vector<double> ConcentrationsArg(pybind11::handle values, const PyTileset& tileset);

// A strength for Python: an int when whole (every generated tileset's), else a float.
pybind11::object StrengthObject(tiles::Strength strength);
// A strength in a pickled state: an int when whole, else its exact decimal text; and back,
// with a ValueError naming what for anything else.
pybind11::object StrengthState(tiles::Strength strength);
tiles::Strength StrengthOfState(pybind11::handle value, const char* type, const char* what);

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
