// vantrel.simulate and the vantrel.Simulation it gives: the simulate command of vantrel-cli on
// a tileset or a shape held in memory, its report as a dict with the fields of the command's
// JSON report, and the assembly itself as NumPy arrays and pictures.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ShapeInput.h"
#include "app/SimulateCommand.h"
#include "pictures/Png.h"
#include "python/Bindings.h"
#include "python/PythonArgs.h"
#include "python/PythonCalls.h"

namespace py = pybind11;

namespace {

// The most positions grid() lays out; positions() has no such limit.
const long long kMaxGridCells = 1LL << 30;

struct PySimulation {
    std::string json;               // the report as vantrel-cli simulate --json writes it
    std::vector<std::string> text;  // the report as vantrel-cli simulate prints it, one line each
    int exitStatus = 0;
    std::unique_ptr<SimulationRun> run;  // the assembly; its simulator refers to run->types
};

long long CountArg(py::handle value, const char* name, long long least) {
    if (PyBool_Check(value.ptr()) || !PyIndex_Check(value.ptr()))
        throw py::type_error(std::string(name) + " must be an integer");
    long long n = 0;
    try {
        n = value.cast<long long>();
    } catch (const py::cast_error&) {
        throw py::value_error(std::string(name) + " is out of range");
    }
    if (n < least) throw py::value_error(std::string(name) + " must be at least " + std::to_string(least));
    return n;
}

bool IsTdsPath(py::handle what) {
    if (!(PyUnicode_Check(what.ptr()) || PyBytes_Check(what.ptr()) || py::hasattr(what, "__fspath__")))
        return false;
    return IsTilesetFileName(PathArg(what));
}

std::unique_ptr<PySimulation> Simulate(py::handle what, py::handle maxTiles, py::handle box,
                                       const std::string& order, py::handle randomSeed, py::handle stages,
                                       py::handle quadrantArg, py::handle seedPath, int temperature,
                                       int compareOrders) {
    SimulateRequest request;
    if (order == "fifo")
        request.options.order = GrowthOrder::Fifo;
    else if (order == "random")
        request.options.order = GrowthOrder::Random;
    else
        throw py::value_error("order must be \"fifo\" or \"random\", not \"" + order + "\"");
    if (!randomSeed.is_none())
        request.options.randomSeed = static_cast<uint64_t>(CountArg(randomSeed, "random_seed", 0));
    if (!maxTiles.is_none()) {
        request.options.maxTiles = CountArg(maxTiles, "max_tiles", 1);
        request.maxTilesGiven = true;
    }
    if (!box.is_none()) request.boxRadius = CountArg(box, "box", 0);
    if (!stages.is_none())
        request.stages = static_cast<int>(std::min<long long>(CountArg(stages, "stages", 1), 1 << 20));
    if (temperature < 1) throw py::value_error("temperature must be at least 1");
    if (compareOrders < 0) throw py::value_error("compare_orders must be 0 or more");
    request.options.temperature = temperature;
    request.compareOrders = compareOrders;

    // What to grow: a Tileset, a .tds file with its seed file, or a shape.
    SimulationInput input;
    SimulationReport report;
    PointSet points;
    bool fromShape = false;
    int quadrant = -1;
    if (py::isinstance<PyTileset>(what) || IsTdsPath(what)) {
        if (!stages.is_none() || !quadrantArg.is_none())
            throw py::value_error("stages and quadrant apply to a shape, not to a tileset");
        PyTileset read;
        const PyTileset* tileset = nullptr;
        if (py::isinstance<PyTileset>(what)) {
            if (!seedPath.is_none())
                throw py::value_error("seed applies to a tileset file, not to a Tileset");
            tileset = &what.cast<const PyTileset&>();
        } else {
            read = ReadTilesetArgs(what, seedPath);
            report.input = read.files[0];
            report.seedFile = read.files[1];
            tileset = &read;
        }
        input.tiles = tileset->tiles;
        for (const SeedTile& s : tileset->seeds) input.seeds.push_back({s.type, s.x, s.y});
    } else {
        if (!seedPath.is_none()) throw py::value_error("seed applies to a tileset file, not to a shape");
        const PyShape shape = ShapeArg(what);
        points = shape.points;
        quadrant = QuadrantArg(quadrantArg, QuadrantOfPoints(points));
        fromShape = true;
        if (!py::isinstance<PyShape>(what)) report.input = PathArg(what);
    }

    auto result = std::make_unique<PySimulation>();
    result->run = std::make_unique<SimulationRun>();
    InterruptCheck interrupt;
    request.betweenBatches = [&interrupt] { interrupt.Check(); };
    CommandResult outcome;
    CollectingSink messages;
    {
        py::gil_scoped_release release;
        if (fromShape) outcome = LoadShapeInput(points, quadrant, report, input, messages);
        if (outcome.Ok()) outcome = SimulateInput(request, input, report, *result->run, messages);
    }
    std::vector<std::string> lines = SplitLines(messages.Text());
    if (!outcome.Ok() && report.tilesPlaced == 0) {
        const std::string reason =
            outcome.message.empty() ? "The simulation could not be run." : outcome.message;
        if (fromShape && outcome.kind == CommandResult::Kind::Invalid) RaiseInvalidFractal(reason, lines);
        throw py::value_error(reason);
    }
    if (!outcome.Ok()) report.exitStatus = outcome.ExitStatus();
    result->json = ReportJson(report);
    result->exitStatus = report.exitStatus;
    result->text = std::move(lines);
    return result;
}

const Simulator& SimulatorOf(const PySimulation& s) { return s.run->simulator; }

py::tuple Positions(const PySimulation& s) {
    const Simulator& simulator = SimulatorOf(s);
    const py::ssize_t n = static_cast<py::ssize_t>(simulator.TilesPlaced());
    py::array_t<int64_t> xs(n), ys(n);
    py::array_t<int32_t> types(n);
    int64_t* x = xs.mutable_data();
    int64_t* y = ys.mutable_data();
    int32_t* t = types.mutable_data();
    {
        py::gil_scoped_release release;
        py::ssize_t i = 0;
        simulator.ForEachTile([&](long long px, long long py, int type) {
            if (i >= n) return;
            x[i] = px;
            y[i] = py;
            t[i] = type;
            ++i;
        });
    }
    return py::make_tuple(xs, ys, types);
}

py::array_t<int32_t> Grid(const PySimulation& s) {
    const Simulator& simulator = SimulatorOf(s);
    const SiteBox box = simulator.BoundingBox();
    const long long width = box.Width(), height = box.Height();
    if (width > 0 && height > kMaxGridCells / width)
        throw py::value_error("the assembly's bounding box holds " + std::to_string(width) + " x " +
                              std::to_string(height) + " positions, too many for one array; use positions()");
    py::array_t<int32_t> grid({static_cast<py::ssize_t>(height), static_cast<py::ssize_t>(width)});
    int32_t* cells = grid.mutable_data();
    {
        py::gil_scoped_release release;
        std::fill(cells, cells + width * height, -1);
        simulator.ForEachTile([&](long long x, long long y, int type) {
            cells[(y - box.minY) * width + (x - box.minX)] = type;
        });
    }
    return grid;
}

// The report's picture of the assembly (north up, TILECOLOR colours, seeds red, empty black).
bool MakePicture(const PySimulation& s, int size, int& width, int& height, std::vector<uint8_t>& rgb) {
    if (size < 0) throw py::value_error("size must be 0 (one pixel a position) or more");
    py::gil_scoped_release release;
    return AssemblyPicture(SimulatorOf(s), s.run->seeds, size, width, height, rgb);
}

py::array_t<uint8_t> Picture(const PySimulation& s, int size) {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    if (!MakePicture(s, size, width, height, rgb)) throw py::value_error("nothing was placed");
    py::array_t<uint8_t> picture(
        {static_cast<py::ssize_t>(height), static_cast<py::ssize_t>(width), py::ssize_t(3)});
    std::copy(rgb.begin(), rgb.end(), picture.mutable_data());
    return picture;
}

void ToPng(const PySimulation& s, py::handle pathArg, int size) {
    const std::string path = PathArg(pathArg);
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    if (!MakePicture(s, size, width, height, rgb)) throw py::value_error("nothing was placed");
    bool written = false;
    CollectingSink messages;
    {
        py::gil_scoped_release release;
        written = WritePng(path, width, height, rgb, messages);
    }
    if (!written)
        RaiseOSError(
            0, messages.Errors().empty() ? "Cannot write picture '" + path + "'." : messages.Errors().back(),
            path);
}

}  // namespace

void BindSimulate(py::module_& module) {
    py::class_<PySimulation>(module, "Simulation", R"doc(
One run of the aTAM simulator: its report and the assembly it grew.

report: a dict with the fields of `vantrel-cli simulate --json` (tiles_placed,
terminal, competitions, local_determinism, mismatches, fractal_check, ...);
text: the report as the command prints it, a list of lines; exit_status: the
command's exit status (0 no problem found, 1 a problem found).
)doc")
        .def_property_readonly(
            "report", [](const PySimulation& s) { return py::module_::import("json").attr("loads")(s.json); },
            "The report as a dict with the fields of the command line's JSON report (a new dict each time).")
        .def_property_readonly(
            "text", [](const PySimulation& s) { return LinesToList(s.text); },
            "The report as vantrel-cli prints it.")
        .def_readonly("exit_status", &PySimulation::exitStatus)
        .def_property_readonly(
            "tile_names", [](const PySimulation& s) { return LinesToList(s.run->types.names); },
            "The names of the tile types by index, as the tile indices of positions() and grid() count them.")
        .def("positions", &Positions, R"doc(positions() -> tuple[numpy.ndarray, numpy.ndarray, numpy.ndarray]

Every placed tile as three arrays (x, y, tile index), in rows from the lowest
y, each from the west; positions are in the seed file's coordinates.
)doc")
        .def("grid", &Grid, R"doc(grid() -> numpy.ndarray

The assembly as a 2-D int32 array g[y - min_y, x - min_x] over its bounding box
(report["bounding_box"]): the tile index at each position, -1 where it is
empty. Rows go north: plot with imshow(g >= 0, origin="lower").
)doc")
        .def("picture", &Picture, py::arg("size") = 0, R"doc(picture(size: int = 0) -> numpy.ndarray

The picture of vantrel-cli simulate --picture as an RGB array (height, width,
3) of uint8, north up (rows from the north: imshow(p) shows it as it is):
each tile in its TILECOLOR, tiles without one light grey, the seed red, empty
positions black; one pixel a position, or with size > 0 averaged down to at
most size pixels a side.
)doc")
        .def("to_png", &ToPng, py::arg("path"), py::arg("size") = 0,
             R"doc(to_png(path: str | os.PathLike, size: int = 0) -> None

Writes picture(size) as a PNG file (through a temporary file renamed into
place); OSError when it cannot be written.
)doc")
        .def("__repr__", [](const PySimulation& s) {
            return "<vantrel.Simulation: " + std::to_string(s.run->simulator.TilesPlaced()) +
                   " tiles placed, exit status " + std::to_string(s.exitStatus) + ">";
        });

    module.def(
        "simulate", &Simulate, py::arg("tileset_or_shape"), py::arg("max_tiles") = py::none(),
        py::arg("box") = py::none(), py::arg("order") = "fifo", py::arg("random_seed") = py::none(),
        py::arg("stages") = py::none(), py::arg("quadrant") = py::none(), py::arg("seed") = py::none(),
        py::arg("temperature") = 2, py::arg("compare_orders") = 0,
        R"doc(simulate(tileset_or_shape: Tileset | Shape | str | os.PathLike, max_tiles: int | None = None, box: int | None = None, order: str = "fifo", random_seed: int | None = None, stages: int | None = None, quadrant: int | None = None, seed: str | os.PathLike | None = None, temperature: int = 2, compare_orders: int = 0) -> Simulation

Grows a tileset in the abstract Tile Assembly Model with Vantrel's
simulator, as `vantrel-cli simulate` does, and checks it.

tileset_or_shape: a Tileset (generated or read), the path of a .tds file
(with its seed file: seed, by default the companion .tdp), or a shape (a
Shape or the path of a .pts file), whose tileset is generated in memory in
the quadrant given or its own and whose assembly is checked against the
fractal (report["fractal_check"]). max_tiles: the most tiles placed (default
1,000,000, raised to hold the stage box of a shape); box: only positions
within this distance of the seed; order: "fifo" or "random" (random_seed
makes it reproducible); stages: the stage of a shape's fractal to grow and
check, 1 for the drawing itself as Shape.stage counts (default: the largest
that fits); compare_orders: grow that many
random orders as well and compare them tile for tile.

Raises InvalidFractal for a shape that is not a legal fractal definition and
ValueError for an option or tileset it cannot use; problems found in the
assembly (competitions, local determinism failures, a fractal mismatch) are
in the report and exit_status. The GIL is released while it runs, and
Ctrl+C interrupts it between batches of attachments.
)doc");
}
