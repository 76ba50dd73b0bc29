// vantrel.simulate and the vantrel.Simulation it gives: the simulate command of vantrel-cli on
// a tileset or a shape held in memory, its report as a dict with the fields of the command's
// JSON report, and the assembly itself as NumPy arrays and pictures.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Png.h"
#include "app/ShapeInput.h"
#include "app/SimulateCommand.h"
#include "python/Bindings.h"
#include "python/MessageCapture.h"
#include "python/PythonArgs.h"

namespace py = pybind11;

namespace {

// The most positions grid() lays out; a larger bounding box is refused (positions() has no limit).
const long long kMaxGridCells = 1LL << 30;

struct PySimulation {
    SimulationReport report;
    std::string json;                    // ReportJson(report)
    std::vector<std::string> text;       // the report as vantrel-cli prints it, one line each
    std::unique_ptr<SimulationRun> run;  // the simulator, which refers to run->types
};

long long CountArg(py::handle value, const char* name, long long least) {
    if (PyBool_Check(value.ptr()) || !PyIndex_Check(value.ptr()))
        throw py::type_error(std::string(name) + " must be an integer");
    const long long n = value.cast<long long>();
    if (n < least) throw py::value_error(std::string(name) + " must be at least " + std::to_string(least));
    return n;
}

// The line that says why a run could not be made: the generator's ERROR line for a shape it
// refuses, else the last non-empty line.
std::string ErrorLine(const std::vector<std::string>& lines) {
    for (std::size_t i = lines.size(); i-- > 0;) {
        if (lines[i].compare(0, 5, "ERROR") == 0) return lines[i];
    }
    for (std::size_t i = lines.size(); i-- > 0;) {
        if (!lines[i].empty()) return lines[i];
    }
    return "The simulation could not be run.";
}

std::unique_ptr<PySimulation> Simulate(py::handle what, py::handle maxTiles, py::handle box,
                                       const std::string& order, py::handle randomSeed, py::handle stages,
                                       py::handle quadrant, int temperature, int compareOrders) {
    SimulateRequest request;
    if (order == "fifo")
        request.options.order = GrowthOrder::Fifo;
    else if (order == "random")
        request.options.order = GrowthOrder::Random;
    else
        throw py::value_error("order must be \"fifo\" or \"random\", not \"" + order + "\"");
    if (!randomSeed.is_none()) {
        if (PyBool_Check(randomSeed.ptr()) || !PyIndex_Check(randomSeed.ptr()))
            throw py::type_error("random_seed must be None or an integer");
        request.options.randomSeed = randomSeed.cast<uint64_t>();
    }
    if (!maxTiles.is_none()) {
        request.options.maxTiles = CountArg(maxTiles, "max_tiles", 1);
        request.maxTilesGiven = true;
    }
    if (!box.is_none()) request.boxRadius = CountArg(box, "box", 0);
    if (!stages.is_none())
        request.stages = static_cast<int>(std::min<long long>(CountArg(stages, "stages", 0), 1 << 20));
    if (temperature < 1) throw py::value_error("temperature must be at least 1");
    if (compareOrders < 0) throw py::value_error("compare_orders must be 0 or more");
    request.options.temperature = temperature;
    request.compareOrders = compareOrders;

    // What to grow: a Tileset, a .tds file (with its companion seed file), or a shape.
    SimulationInput input;
    SimulationReport report;
    PointSet points;
    bool fromShape = false;
    int shapeQuadrant = 0;
    if (py::isinstance<PyTilesetHandle>(what) || IsTilesetPath(what)) {
        if (!stages.is_none() || !quadrant.is_none())
            throw py::value_error("stages and quadrant apply to a shape, not to a tileset");
        TilesetInput(what, input, report);
    } else {
        const PyShape shape = ShapeArg(what);
        points = shape.points;
        shapeQuadrant = QuadrantArg(quadrant, QuadrantOfPoints(points));
        fromShape = true;
        if (!py::isinstance<PyShape>(what)) report.input = PathArg(what);
    }

    auto result = std::make_unique<PySimulation>();
    result->run = std::make_unique<SimulationRun>();
    InterruptCheck interrupt;
    request.betweenBatches = [&interrupt] { interrupt.Check(); };
    int status = 0;
    std::string text;
    {
        py::gil_scoped_release release;
        MessageCapture capture;
        if (fromShape) {
            const std::string input = report.input;
            status = LoadShapeInput(points, shapeQuadrant, report, input);
            report.input = input;
        }
        if (status == 0) status = SimulateInput(request, input, report, *result->run);
        text = capture.Text();
    }
    std::vector<std::string> lines = SplitLines(text);
    if (status != 0 && report.tilesPlaced == 0) {
        if (fromShape && status == 1) RaiseInvalidFractal(ErrorLine(lines), lines);
        throw py::value_error(ErrorLine(lines));
    }
    result->report = std::move(report);
    result->json = ReportJson(result->report);
    result->text = std::move(lines);
    return result;
}

}  // namespace
