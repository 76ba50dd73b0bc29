// Batches: many shapes checked in one call, in C++ with the GIL released, so that a sweep's task
// is thousands of checks rather than one. validate_many and sweep (written in Python, see
// Helpers.py) build their tables from the columns these functions return.

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "commands/GenerateCommand.h"
#include "commands/ShapeInput.h"
#include "model/Messages.h"
#include "python/Bindings.h"
#include "python/Progress.h"
#include "python/PythonArgs.h"
#include "python/PythonCalls.h"

using namespace vantrel::model;
using namespace vantrel::commands;

namespace vantrel::python {

namespace py = pybind11;

namespace {

// The most cells a sweep's square may have: its drawings are the bit masks of a 64-bit integer.
const int kMaxSweepCells = 62;

// What one check found: the tile count of a legal definition, or the failure's line.
struct Checked {
    long long tileCount = -1;
    std::string failure;  // empty for a legal definition
    std::string code;     // the failure's code ("not_connected", ...); empty for a legal definition
};

// validate's check and count of points in quadrant (0..3), without building the tiles.
Checked Check(const PointSet& points, int quadrant) {
    NullSink quiet;  // the failure's line comes with the result
    const GenerationReport report = CountTileTypesSteps(points, quadrant, nullptr, quiet);
    Checked checked;
    if (report.result.Ok())
        checked.tileCount = report.tileCount;
    else {
        checked.failure = report.result.message;
        checked.code = report.result.code;
    }
    return checked;
}

// The columns of a batch's table.
struct Columns {
    std::vector<int> quadrants;  // 1..4
    std::vector<Checked> results;
};

py::dict ToDict(const Columns& columns, py::list extra = py::list(), const char* extraName = nullptr) {
    py::list quadrants, legal, counts, failures, codes;
    // One string object per distinct failure line: a pickled table then holds each line once.
    std::map<std::string, py::object> lines;
    for (std::size_t i = 0; i < columns.results.size(); ++i) {
        const Checked& c = columns.results[i];
        quadrants.append(columns.quadrants[i]);
        legal.append(c.failure.empty());
        counts.append(c.failure.empty() ? py::object(py::int_(c.tileCount)) : py::object(py::none()));
        if (c.failure.empty()) {
            failures.append(py::none());
            codes.append(py::none());
            continue;
        }
        auto found = lines.find(c.failure);
        if (found == lines.end()) found = lines.emplace(c.failure, LinesToList({c.failure})[0]).first;
        failures.append(found->second);
        auto code = lines.find("\n" + c.code);  // codes kept beside the lines, told apart by the line end
        if (code == lines.end()) code = lines.emplace("\n" + c.code, py::str(c.code)).first;
        codes.append(code->second);
    }
    py::dict table;
    if (extraName) table[extraName] = extra;
    table["quadrant"] = quadrants;
    table["legal"] = legal;
    table["tile_count"] = counts;
    table["failure"] = failures;
    table["failure_code"] = codes;
    return table;
}

// Checks every (shape, quadrant) pair with the GIL released, Ctrl+C and progress between checks.
void CheckAll(const std::vector<PointSet>& shapes, Columns& columns, ProgressCallback& progress) {
    InterruptCheck interrupt;
    py::gil_scoped_release release;
    const long long total = static_cast<long long>(shapes.size());
    columns.results.reserve(shapes.size());
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        interrupt.Check();
        columns.results.push_back(Check(shapes[i], columns.quadrants[i] - 1));
        progress.Report(static_cast<long long>(i) + 1, total, i + 1 == shapes.size());
    }
}

// validate_many's core: shapes (Shape objects, or iterables of (x, y) pairs, or .pts paths) and
// quadrants (None for each shape's own, one int for all, or one int or None per shape).
py::dict ValidateMany(py::handle shapesArg, py::handle quadrantsArg, py::handle progressArg) {
    ProgressCallback progress(progressArg);
    if (PyUnicode_Check(shapesArg.ptr()) || PyBytes_Check(shapesArg.ptr()))
        throw py::type_error("shapes must be an iterable of shapes, not one path");
    std::vector<PointSet> shapes;
    for (py::handle item : py::iter(shapesArg)) {
        // A bad item is named by its place in shapes, the exception's type kept.
        try {
            shapes.push_back(ShapeArg(item).points);
        } catch (py::error_already_set& error) {
            if (!error.matches(PyExc_TypeError) && !error.matches(PyExc_ValueError)) throw;
            const std::string text = "shapes[" + std::to_string(shapes.size()) +
                                     "]: " + py::str(error.value()).cast<std::string>();
            if (error.matches(PyExc_TypeError)) throw py::type_error(text);
            throw py::value_error(text);
        } catch (const py::type_error& error) {
            throw py::type_error("shapes[" + std::to_string(shapes.size()) + "]: " + error.what());
        } catch (const py::value_error& error) {
            throw py::value_error("shapes[" + std::to_string(shapes.size()) + "]: " + error.what());
        }
    }
    Columns columns;
    const bool perShape = !quadrantsArg.is_none() && !PyIndex_Check(quadrantsArg.ptr());
    std::vector<py::object> given;
    if (perShape) {
        for (py::handle q : py::iter(quadrantsArg)) given.push_back(py::reinterpret_borrow<py::object>(q));
        if (given.size() != shapes.size())
            throw py::value_error("quadrants must be None, one quadrant, or one for each of the " +
                                  std::to_string(shapes.size()) + " shapes, not " +
                                  std::to_string(given.size()));
    }
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const py::handle q = perShape ? py::handle(given[i]) : quadrantsArg;
        columns.quadrants.push_back(QuadrantArg(q, QuadrantOfPoints(shapes[i])) + 1);
    }
    CheckAll(shapes, columns, progress);
    return ToDict(columns);
}

// The drawings of masks [start, stop) in the side x side square, each turned into every quadrant
// of quadrants: bit i of a mask is cell (i % side, i / side) of quadrant 1, and a quadrant's
// drawing has the signs of its x and y (quadrant 2: y <= 0, 3: both, 4: x <= 0).
py::dict ValidateRange(int side, long long start, long long stop, const std::vector<int>& quadrants,
                       py::handle progressArg) {
    ProgressCallback progress(progressArg);
    if (side < 1 || side * side > kMaxSweepCells)
        throw py::value_error("side must be 1 to 7 (the drawings are the subsets of the side x side square)");
    const long long end = (1LL << (side * side)) - 1;
    if (start < 1 || stop < start || stop - 1 > end)
        throw py::value_error("the masks must lie from 1 to " + std::to_string(end));
    for (int q : quadrants) {
        if (q < 1 || q > 4) throw py::value_error("quadrant must be 1, 2, 3 or 4");
    }
    static const int signs[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
    std::vector<PointSet> shapes;
    Columns columns;
    py::list masks;
    for (long long mask = start; mask < stop; ++mask) {
        for (int q : quadrants) {
            PointSet points;
            int id = 0;
            for (int i = 0; i < side * side; ++i) {
                if ((mask >> i & 1) == 0) continue;
                points.Add(Point(signs[q - 1][0] * (i % side), signs[q - 1][1] * (i / side), ++id));
            }
            shapes.push_back(std::move(points));
            columns.quadrants.push_back(q);
            masks.append(mask);
        }
    }
    CheckAll(shapes, columns, progress);
    return ToDict(columns, masks, "mask");
}

}  // namespace

void BindBatch(py::module_& module) {
    module.def("_validate_many", &ValidateMany, py::arg("shapes"), py::arg("quadrants") = py::none(),
               py::arg("progress") = py::none(),
               "The columns of validate_many's table: quadrant, legal, tile_count, failure.");
    module.def("_validate_range", &ValidateRange, py::arg("side"), py::arg("start"), py::arg("stop"),
               py::arg("quadrants"), py::arg("progress") = py::none(),
               "The columns of a sweep's table for the drawings of masks [start, stop): mask, quadrant,\n"
               "legal, tile_count, failure.");
}

}  // namespace vantrel::python
