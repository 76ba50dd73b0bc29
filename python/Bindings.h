#ifndef VANTREL_PYTHON_BINDINGS_H
#define VANTREL_PYTHON_BINDINGS_H

#include <pybind11/pybind11.h>

#include "model/PointSet.h"

// The Python object behind vantrel.Shape: the points in the order they were given (file order
// for a shape file), ids 1, 2, 3... as a shape file numbers them.
struct PyShape {
    PointSet points;
};

// The shape of a Shape argument, or of a str / os.PathLike argument read as a .pts file.
PyShape ShapeArg(pybind11::handle shape);

// Each adds its classes and functions to the module.
void BindShape(pybind11::module_& module);
void BindTileset(pybind11::module_& module);

#endif
