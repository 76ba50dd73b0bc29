// vantrel.simulate and the vantrel.Simulation it gives: the simulate command of vantrel-cli on
// a tileset or a shape held in memory, its report as a dict with the fields of the command's
// JSON report, and the assembly itself as NumPy arrays and pictures.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "assembly/AssemblyComparison.h"
#include "commands/KineticCommand.h"
#include "commands/RobustnessCommand.h"
#include "commands/ShapeInput.h"
#include "commands/SimulateCommand.h"
#include "model/Limits.h"
#include "pictures/AssemblyRenderer.h"
#include "pictures/Picture.h"
#include "pictures/Png.h"
#include "python/Bindings.h"
#include "python/Progress.h"
#include "python/PythonArgs.h"
#include "python/PythonCalls.h"
#include "python/StateChecks.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::assembly;
using namespace vantrel::pictures;
using namespace vantrel::commands;

namespace vantrel::python {

namespace py = pybind11;

namespace {

// Checks the type first and the range second. bool is tested by itself because in Python it is a
// subclass of int and would pass PyIndex_Check, while a float has no __index__ and so is a
// TypeError even when it is whole, as 3.0 is. Both bounds are inclusive.
long long CountArg(py::handle value, const char* name, long long least, long long most = LLONG_MAX) {
    if (PyBool_Check(value.ptr()) || !PyIndex_Check(value.ptr()))
        throw py::type_error(std::string(name) + " must be an integer, not " +
                             py::type::of(value).attr("__name__").cast<std::string>());
    long long n = 0;
    try {
        // An int outside 64 bits, such as 2**70, makes the cast throw pybind11's cast_error, which
        // Python would see as a RuntimeError. It is turned into the same ValueError type that the
        // two range tests below give.
        n = value.cast<long long>();
    } catch (const py::cast_error&) {
        throw py::value_error(std::string(name) + " is out of range");
    }
    if (n < least) throw py::value_error(std::string(name) + " must be at least " + std::to_string(least));
    if (n > most) throw py::value_error(std::string(name) + " must be at most " + std::to_string(most));
    return n;
}

// The random seed: any integer from 0 to 2^64 - 1, as vantrel-cli's --random-seed takes it.
uint64_t SeedArg(py::handle value) {
    // Without the bool test True would be taken as the seed 1.
    if (PyBool_Check(value.ptr()) || !PyIndex_Check(value.ptr()))
        throw py::type_error("random_seed must be an integer, not " +
                             py::type::of(value).attr("__name__").cast<std::string>());
    // PyNumber_Index returns a new reference, which index owns from here on. It turns an object
    // with __index__, such as a NumPy integer, into a real int, the type PyLong_AsUnsignedLongLong
    // reads. When __index__ itself raises, the result is null and that exception is passed on.
    const py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
    if (!index) throw py::error_already_set();
    const unsigned long long seed = PyLong_AsUnsignedLongLong(index.ptr());
    // 2^64 - 1 is both a legal seed and the value the conversion returns on failure, so the
    // pending Python error has to tell the two apart. Seeds of -1 or 2^64 leave an OverflowError,
    // which is cleared before the ValueError takes its place.
    if (seed == static_cast<unsigned long long>(-1) && PyErr_Occurred()) {
        PyErr_Clear();
        throw py::value_error("invalid value '" + py::str(value).cast<std::string>() +
                              "' for random_seed: expected a whole number from 0 to 18446744073709551615");
    }
    return seed;
}

// The integer argument of the limit id (given or its default), refused as vantrel-cli refuses
// the same option's value when out of the limit.
long long LimitedArg(py::handle value, LimitId id) {
    // The name comes from the limit's own entry, so a caller passes the id alone and the message
    // cannot name one parameter while the test uses another's limit.
    const char* name = LimitOf(id).parameter;
    if (PyBool_Check(value.ptr()) || !PyIndex_Check(value.ptr()))
        throw py::type_error(std::string(name) + " must be an integer");
    long long n = 0;
    bool fits = true;
    try {
        n = value.cast<long long>();
    } catch (const py::cast_error&) {
        fits = false;
    }
    // When the cast failed n is still 0, so fits is tested first; otherwise 2**70 would be judged
    // as 0. The message quotes str(value) rather than n, which lets it show a number that n cannot
    // hold.
    if (!fits || !WithinLimit(id, n))
        throw py::value_error(LimitMessage(id, name, py::str(value).cast<std::string>()));
    return n;
}

// A real number from least to most (an int or a float, not a bool), refused as vantrel-cli
// refuses the option of the same name: "invalid value '0' for gse: expected ...".
double RangedArg(py::handle value, const char* name, double least, double most, const char* expected) {
    if (PyBool_Check(value.ptr()) || !(PyFloat_Check(value.ptr()) || PyIndex_Check(value.ptr())))
        throw py::type_error(std::string(name) + " must be a number, not " +
                             py::type::of(value).attr("__name__").cast<std::string>());
    // A float is read directly. Anything else got here through PyIndex_Check and goes through
    // __index__ first, because PyLong_AsDouble wants a real int. An exception from __index__
    // leaves the lambda, and the function, as it is.
    const double v = PyFloat_Check(value.ptr()) ? PyFloat_AsDouble(value.ptr()) : [&] {
        const py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
        if (!index) throw py::error_already_set();
        return PyLong_AsDouble(index.ptr());
    }();
    // An int too large for a double, such as 10**400, gives -1.0 with an OverflowError pending.
    // The error is cleared so that it cannot surface in a later Python call, and -1.0 then fails
    // the range test as long as least is above it, as the callers' 0.001 is.
    if (PyErr_Occurred()) PyErr_Clear();
    // Written as a negated "inside the range" so that NaN is refused too: each comparison with NaN
    // is false, and v < least || v > most would let it through.
    if (!(v >= least && v <= most))
        throw py::value_error("invalid value '" + py::str(value).cast<std::string>() + "' for " + name +
                              ": expected " + expected);
    return v;
}

// A str, bytes or os.PathLike argument: a file's path.
bool IsPathArg(py::handle what) {
    return PyUnicode_Check(what.ptr()) || PyBytes_Check(what.ptr()) || py::hasattr(what, "__fspath__");
}

// IsPathArg comes first so that PathArg is not asked to convert a Tileset, a Shape or a list of
// pairs. A path with another ending gives false, and the callers then read it as a shape.
bool IsTdsPath(py::handle what) { return IsPathArg(what) && IsTilesetFileName(PathArg(what)); }

// A free energy or a time in seconds: a real number above 0.
double PositiveArg(py::handle value, RealLimitId id) {
    const char* name = RealLimitOf(id).parameter;
    if (PyBool_Check(value.ptr()) || !(PyFloat_Check(value.ptr()) || PyIndex_Check(value.ptr())))
        throw py::type_error(std::string(name) + " must be a number, not " +
                             py::type::of(value).attr("__name__").cast<std::string>());
    // An int too large for a double (10**400) is out of range, as inf is.
    double v = 0;
    if (PyFloat_Check(value.ptr())) {
        v = PyFloat_AsDouble(value.ptr());
    } else {
        const py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
        if (!index) throw py::error_already_set();
        v = PyLong_AsDouble(index.ptr());
    }
    // A float argument of -1.0 sets no error, so both conditions are needed to recognise the
    // failed conversion of a huge int. Clearing the error keeps it out of later Python calls; v
    // stays -1.0 and is refused by the next test.
    if (v == -1.0 && PyErr_Occurred()) PyErr_Clear();
    // The negated comparison refuses NaN, for which v > above is false. Infinity would pass that
    // comparison, so it needs the separate isfinite test.
    if (!(v > RealLimitOf(id).above) || !std::isfinite(v))
        throw py::value_error(std::string(name) + " must be a number above 0");
    return v;
}

// Every tile of the kinetic run, kept as a saved assembly: the Simulation's positions, grid and
// pictures read it as they read an unpickled one.
std::shared_ptr<SavedAssembly> SaveKinetic(const KineticRun& run) {
    auto saved = std::make_shared<SavedAssembly>();
    // The three vectors run in parallel: entry i of xs, ys and types is one tile. ViewOf relies on
    // their equal length when it walks them by the size of xs.
    run.simulator.ForEachTile([&saved](long long x, long long y, int t) {
        saved->xs.push_back(x);
        saved->ys.push_back(y);
        saved->types.push_back(t);
    });
    saved->colors = run.types.colors;
    // Saved seeds are stored as x, y, type, while SeedPlacement lists its type first. ViewOf
    // undoes this order by reading entries 2, 0 and 1, so the two places must change together.
    for (const SeedPlacement& s : run.seeds) saved->seeds.push_back({s.x, s.y, s.type});
    return saved;
}

// The kinetic model's options of simulate(model="ktam", ...) into request, refused as vantrel-cli
// refuses them; with model "atam" none of them may be given.
void KineticOptionsOf(SimulateRequest& request, const std::string& model, const std::string& order,
                      py::handle compareOrders, py::handle gmc, py::handle gse, py::handle maxEvents,
                      py::handle maxTime, bool fission) {
    if (model != "atam" && model != "ktam")
        throw py::value_error("model must be \"atam\" or \"ktam\", not \"" + model + "\"");
    request.kineticModel = model == "ktam";
    if (!request.kineticModel) {
        // None marks an argument that was not given. Refusing the kinetic options here, instead of
        // ignoring them, tells a caller who forgot model="ktam" that the run would not be the one
        // asked for.
        if (!gmc.is_none() || !gse.is_none() || !maxEvents.is_none() || !maxTime.is_none() || fission)
            throw py::value_error("gmc, gse, max_events, max_time and fission apply to model=\"ktam\"");
        return;
    }
    if (gmc.is_none() || gse.is_none()) throw py::value_error("model=\"ktam\" needs gmc and gse");
    // compare_orders has the default 0, not None, so 0 has to count as not given. For the order,
    // an explicit "fifo" cannot be told from the default and is accepted as well.
    if (order != "fifo" || !(compareOrders.is_none() || CountArg(compareOrders, "compare_orders", 0) == 0))
        throw py::value_error("order and compare_orders apply to the aTAM model");
    request.kinetic.gmc = PositiveArg(gmc, RealLimitId::Gmc);
    request.kinetic.gse = PositiveArg(gse, RealLimitId::Gse);
    if (!maxEvents.is_none()) request.kinetic.maxEvents = LimitedArg(maxEvents, LimitId::MaxEvents);
    if (!maxTime.is_none()) request.kinetic.maxTime = PositiveArg(maxTime, RealLimitId::MaxTime);
    request.kinetic.fission = fission;
    // Copied from the general options, so RequestOf must already have filled request, as it has in
    // Simulate. Copying here lets random_seed and max_tiles serve both models without being
    // checked a second time.
    request.kinetic.randomSeed = request.options.randomSeed;
    request.kinetic.maxTiles = request.options.maxTiles;
}

// The run's options from simulate's arguments, each refused as vantrel-cli refuses it.
SimulateRequest RequestOf(py::handle maxTiles, py::handle box, const std::string& order,
                          py::handle randomSeed, py::handle stages, py::handle temperature,
                          py::handle compareOrders) {
    SimulateRequest request;
    if (order == "fifo")
        request.options.order = GrowthOrder::Fifo;
    else if (order == "random")
        request.options.order = GrowthOrder::Random;
    else
        throw py::value_error("order must be \"fifo\" or \"random\", not \"" + order + "\"");
    if (!randomSeed.is_none()) request.options.randomSeed = SeedArg(randomSeed);
    if (!maxTiles.is_none()) {
        request.options.maxTiles = LimitedArg(maxTiles, LimitId::MaxTiles);
        // Records that the limit is the caller's own and not the default, a difference that the
        // value alone would hide when someone passes exactly the default.
        request.maxTilesGiven = true;
    }
    if (!box.is_none()) request.boxRadius = LimitedArg(box, LimitId::Box);
    if (!stages.is_none()) request.stages = static_cast<int>(LimitedArg(stages, LimitId::Stages));
    // A whole number or a float held exactly (1.5); with none, a Tileset's or a file's own
    // temperature is used (InputOf), else 2.
    if (PyFloat_Check(temperature.ptr())) {
        const Limit& limit = LimitOf(LimitId::Temperature);
        request.options.temperature = FloatStrengthArg(temperature, limit.parameter, limit.least, limit.most);
        request.temperatureGiven = true;
    } else if (!temperature.is_none()) {
        request.options.temperature = Strength::Whole(LimitedArg(temperature, LimitId::Temperature));
        request.temperatureGiven = true;
    }
    // Not tested for None, unlike the others: its default is 0, which goes through the same limit
    // check as a given value.
    request.compareOrders = static_cast<int>(LimitedArg(compareOrders, LimitId::CompareOrders));
    return request;
}

// What simulate grows: a tileset's tiles and seeds (from a Tileset or a .tds file), with the
// shape it is checked against when shape= is given; or a shape, whose tileset is generated
// without the GIL (Load below).
struct WhatToGrow {
    // InputOf fills this from Python objects while it holds the GIL; Load then works on these C++
    // members alone, which is what lets it run with the GIL released. For a tileset input is
    // complete after InputOf, for a shape it is filled by Load. A quadrant of -1 means that
    // InputOf has not set one.
    SimulationInput input;
    SimulationReport report;
    PointSet points;  // the shape grown, when fromShape
    bool fromShape = false;
    int quadrant = -1;
    PointSet checkPoints;   // the shape= a tileset is checked against
    std::string checkName;  // its name in the report; "" for no check
    int checkQuadrant = -1;

    // The shape's tileset generated, or the check's fractal prepared. Run without the GIL.
    CommandResult Load(MessageSink& messages) {
        // The two branches cannot both apply, because InputOf refuses shape= when a shape is
        // grown. A tileset without shape= has nothing left to load and succeeds at once. Load has
        // to come before the simulation, which reads input.
        if (fromShape) return LoadShapeInput(points, quadrant, report, input, messages);
        if (!checkName.empty())
            return LoadCheckShape(checkPoints, checkQuadrant, checkName, report, input, messages);
        return CommandResult::Success();
    }
};

WhatToGrow InputOf(py::handle what, py::handle stages, py::handle quadrantArg, py::handle seedPath,
                   py::handle shapeArg) {
    WhatToGrow grow;
    if (py::isinstance<PyTileset>(what) || IsTdsPath(what)) {
        // Neither option has a meaning for a bare tileset, which has no fractal to pick a stage or
        // a quadrant of. They are allowed again as soon as shape= gives one.
        if (shapeArg.is_none() && (!stages.is_none() || !quadrantArg.is_none()))
            throw py::value_error(
                "stages and quadrant apply to a shape, or to a tileset checked against shape=");
        if (!shapeArg.is_none()) {
            const PyShape shape = ShapeArg(shapeArg);
            grow.checkPoints = shape.points;
            // The quadrant derived from the points is what QuadrantArg receives beside the
            // caller's argument, to stand in when none is given.
            grow.checkQuadrant = QuadrantArg(quadrantArg, QuadrantOfPoints(grow.checkPoints));
            // A path names the check by itself, a shape in memory by its repr. The name must not
            // be empty, since Load takes an empty one to mean that there is no check.
            grow.checkName = IsPathArg(shapeArg) ? PathArg(shapeArg) : ShapeRepr(shape);
        }
        // read is declared outside the branches because tileset may point at it until the fields
        // are copied below. For a Tileset argument it stays unused and tileset points at the
        // caller's own object.
        PyTileset read;
        const PyTileset* tileset = nullptr;
        if (py::isinstance<PyTileset>(what)) {
            if (!seedPath.is_none())
                throw py::value_error("seed applies to a tileset file, not to a Tileset");
            tileset = &what.cast<const PyTileset&>();
        } else {
            // files[0] becomes the report's input and files[1] its seed file. A Tileset held in
            // memory sets neither field here.
            read = ReadTilesetArgs(what, seedPath);
            grow.report.input = read.files[0];
            grow.report.seedFile = read.files[1];
            tileset = &read;
        }
        // The fields are copied into grow so that the run, which goes on without the GIL, does not
        // read a Tileset that other Python threads can reach.
        grow.input.tiles = tileset->tiles;
        grow.input.rules = tileset->rules;
        grow.input.temperature = tileset->temperature;
        grow.input.concentrations = tileset->concentrations;
        // The order of the seeds is kept, and it matters: Compare lays two assemblies on each
        // other at seeds[0], and MakePicture centres its rebuilt grid on the first seed.
        for (const SeedTile& s : tileset->seeds) grow.input.seeds.push_back({s.type, s.x, s.y});
        return grow;
    }
    // From here on what is taken as a shape, so options that belong to tilesets are refused before
    // the shape is read.
    if (!seedPath.is_none()) throw py::value_error("seed applies to a tileset file, not to a shape");
    if (!shapeArg.is_none())
        throw py::value_error("shape applies to a tileset; a shape is checked against its own fractal");
    const PyShape shape = ShapeArg(what);
    grow.points = shape.points;
    grow.quadrant = QuadrantArg(quadrantArg, QuadrantOfPoints(grow.points));
    // Makes Load generate the tileset from points; until then grow.input holds no tiles.
    grow.fromShape = true;
    // A shape held in memory (a Shape or (x, y) pairs) is named by its repr in the report.
    grow.report.input = IsPathArg(what) ? PathArg(what) : ShapeRepr(shape);
    return grow;
}

// simulate(model="ktam"): the kinetic run of what grow holds, its report and its tiles.
std::unique_ptr<PySimulation> SimulateKinetic(SimulateRequest& request, WhatToGrow& grow,
                                              ProgressCallback& progress) {
    KineticRun kinetic;
    KineticReport report;
    InterruptCheck interrupt;
    // Bound to the simulator inside kinetic before the run starts. SimulateKineticInput is handed
    // the same object, so the callback below reads the counts of the run in progress and not of a
    // copy.
    const KineticSimulator& grown = kinetic.simulator;
    // The callback holds references to interrupt, progress and kinetic's simulator, so it may be
    // called only until this function returns. Ctrl+C is looked at before progress is reported, so
    // an interrupted run does not call the user's function once more.
    request.betweenBatches = [&interrupt, &progress, &grown] {
        interrupt.Check();
        progress.Report(grown.Events(), grown.Options().maxEvents);
    };
    CommandResult outcome;
    CollectingSink messages;
    {
        // The guard takes the GIL back when the block ends, also when an exception from the
        // callback leaves it. Everything below, which builds exceptions and calls Python, depends
        // on that.
        py::gil_scoped_release release;
        outcome = grow.Load(messages);
        // Copied after Load, so that what Load writes into the report is carried over, and before
        // the run, which receives report with these fields filled in.
        report.input = grow.report;
        if (outcome.Ok()) outcome = SimulateKineticInput(request, grow.input, report, kinetic, messages);
    }
    std::vector<std::string> lines = SplitLines(messages.Text());
    // A failed kinetic run ends in an exception here whatever it had placed. Simulate differs: it
    // still returns a result when tiles were placed before the failure.
    if (!outcome.Ok()) {
        const std::string reason =
            outcome.message.empty() ? "The simulation could not be run." : outcome.message;
        // An Invalid outcome is blamed on the fractal only when a shape took part, either grown or
        // checked against. The same outcome for a plain tileset becomes a ValueError.
        if ((grow.fromShape || !grow.checkName.empty()) && outcome.kind == CommandResult::Kind::Invalid)
            RaiseInvalidFractal(reason, lines, outcome.code);
        RaiseCommandValueError(reason, outcome.code);
    }
    // The closing call has done equal to total: a run that stopped after 5000 events reports
    // (5000, 5000) whatever its event limit was.
    progress.Report(report.events, report.events, true);
    auto result = std::make_unique<PySimulation>();
    result->json = KineticReportJson(report);
    result->exitStatus = report.exitStatus;
    result->text = std::move(lines);
    result->tileNames = kinetic.types.names;
    // Only saved is set and run stays null. ViewOf therefore takes its saved branch for a kinetic
    // result, and Compare, which needs a live run, refuses it.
    result->saved = SaveKinetic(kinetic);
    return result;
}

// Reads the arguments while the GIL is held, so a bad option is refused before anything grows. The
// order of the calls matters: RequestOf sets the seed and the tile limit, KineticOptionsOf copies
// them, and InputOf fills what both models grow. The kinetic model then goes its own way; the rest
// is the aTAM run.
std::unique_ptr<PySimulation> Simulate(py::handle what, py::handle maxTiles, py::handle box,
                                       const std::string& order, py::handle randomSeed, py::handle stages,
                                       py::handle quadrantArg, py::handle seedPath, py::handle temperature,
                                       py::handle compareOrders, py::handle progressArg, py::handle shapeArg,
                                       const std::string& model, py::handle gmc, py::handle gse,
                                       py::handle maxEvents, py::handle maxTime, bool fission) {
    ProgressCallback progress(progressArg);
    SimulateRequest request = RequestOf(maxTiles, box, order, randomSeed, stages, temperature, compareOrders);
    KineticOptionsOf(request, model, order, compareOrders, gmc, gse, maxEvents, maxTime, fission);
    WhatToGrow grow = InputOf(what, stages, quadrantArg, seedPath, shapeArg);
    if (request.kineticModel) return SimulateKinetic(request, grow, progress);

    // Held by a shared_ptr because the result keeps the whole run: positions(), grid(), picture()
    // and compare() read its simulator long after this function has returned.
    auto run = std::make_shared<SimulationRun>();
    InterruptCheck interrupt;
    const Simulator& grown = run->simulator;
    // Called between batches of the run below, inside the block that has released the GIL. It
    // refers to locals of this function, so request must not be run again after the return.
    request.betweenBatches = [&interrupt, &progress, &grown] {
        interrupt.Check();
        progress.Report(grown.TilesPlaced(), grown.Options().maxTiles);
    };
    CommandResult outcome;
    CollectingSink messages;
    // An alias, not a copy: InputOf has already put the input's name in grow.report, Load may add
    // to it, and SimulateInput completes the same object.
    SimulationReport& report = grow.report;
    {
        py::gil_scoped_release release;
        outcome = grow.Load(messages);
        if (outcome.Ok()) outcome = SimulateInput(request, grow.input, report, *run, messages);
    }
    // Sends (placed, placed) once growth has ended, also after a failed outcome that had placed
    // tiles. With no tiles placed there is no closing call.
    if (report.tilesPlaced > 0) progress.Report(report.tilesPlaced, report.tilesPlaced, true);
    std::vector<std::string> lines = SplitLines(messages.Text());
    // A failure raises only when nothing was placed. If, say, 300 tiles stand when the outcome
    // turns bad, the caller gets them in a Simulation, with the failure shown in its exit status
    // and text.
    if (!outcome.Ok() && report.tilesPlaced == 0) {
        const std::string reason =
            outcome.message.empty() ? "The simulation could not be run." : outcome.message;
        if ((grow.fromShape || !grow.checkName.empty()) && outcome.kind == CommandResult::Kind::Invalid)
            RaiseInvalidFractal(reason, lines, outcome.code);
        RaiseCommandValueError(reason, outcome.code);
    }
    // Must come before ReportJson and the copy into result, which both read the report.
    if (!outcome.Ok()) report.exitStatus = outcome.ExitStatus();
    auto result = std::make_unique<PySimulation>();
    result->json = ReportJson(report);
    result->exitStatus = report.exitStatus;
    result->text = std::move(lines);
    result->tileNames = run->types.names;
    // Moved last, since the line above still reads the names through run. The SimulationRun itself
    // stays where it is on the heap; only the pointer changes hands.
    result->run = std::move(run);
    return result;
}

// The placed tiles of a run: how many, their bounding box, and a visit of each in
// Simulator::ForEachTile's order. ValueError for a Simulation unpickled without its assembly.
using TileVisit = std::function<void(long long, long long, int)>;  // a placed tile: x, y, tile type
// One view for live and saved assemblies, so that the methods below need not know which they have.
// colors and seeds are copies, but forEachTile refers to tiles inside the PySimulation, so a view
// must not outlive the one it was made from.
struct AssemblyView {
    long long count = 0;
    SiteBox box;
    std::vector<TileColor> colors;
    std::vector<SeedPlacement> seeds;
    std::function<void(const TileVisit&)> forEachTile;
};

AssemblyView ViewOf(const PySimulation& s) {
    AssemblyView view;
    if (s.run) {
        const Simulator& simulator = s.run->simulator;
        view.count = simulator.TilesPlaced();
        view.box = simulator.BoundingBox();
        view.colors = s.run->types.colors;
        view.seeds = s.run->seeds;
        // The capture refers to the simulator inside s.run and not to a local of this function, so
        // the lambda stays valid after ViewOf returns, for as long as the run is held.
        view.forEachTile = [&simulator](const TileVisit& visit) { simulator.ForEachTile(visit); };
        return view;
    }
    if (!s.saved)
        throw py::value_error(
            "this Simulation was unpickled without its assembly: set pickle_positions = True before "
            "pickling it to keep positions(), grid() and picture()");
    const SavedAssembly& saved = *s.saved;
    view.count = static_cast<long long>(saved.xs.size());
    view.colors = saved.colors;
    // Puts the saved x, y, type back into SeedPlacement's order of type, x, y.
    for (const auto& seed : saved.seeds) view.seeds.push_back({static_cast<int>(seed[2]), seed[0], seed[1]});
    // A box whose maximum lies below its minimum stands for no tiles, and it stays so when xs is
    // empty.
    view.box = {0, 0, -1, -1};
    for (std::size_t i = 0; i < saved.xs.size(); ++i) {
        // The box starts at the first tile and not at the origin. Tiles with x from 5 to 7 must
        // give 5 to 7; growing the empty box above would wrongly keep its minimum of 0.
        if (i == 0) view.box = {saved.xs[0], saved.ys[0], saved.xs[0], saved.ys[0]};
        view.box.minX = std::min(view.box.minX, saved.xs[i]);
        view.box.maxX = std::max(view.box.maxX, saved.xs[i]);
        view.box.minY = std::min(view.box.minY, saved.ys[i]);
        view.box.maxY = std::max(view.box.maxY, saved.ys[i]);
    }
    view.forEachTile = [&saved](const TileVisit& visit) {
        for (std::size_t i = 0; i < saved.xs.size(); ++i) visit(saved.xs[i], saved.ys[i], saved.types[i]);
    };
    return view;
}

// The arrays are created and their data pointers taken while the GIL is held, because both are
// work on Python objects. The filling writes through the raw pointers alone, so other Python
// threads can run meanwhile.
py::tuple Positions(const PySimulation& s) {
    const AssemblyView view = ViewOf(s);
    const py::ssize_t n = static_cast<py::ssize_t>(view.count);
    py::array_t<int64_t> xs(n), ys(n);
    py::array_t<int32_t> types(n);
    int64_t* x = xs.mutable_data();
    int64_t* y = ys.mutable_data();
    int32_t* t = types.mutable_data();
    {
        py::gil_scoped_release release;
        py::ssize_t i = 0;
        // Inside this lambda py is the tile's y coordinate and hides the pybind11 alias of the
        // same name.
        view.forEachTile([&](long long px, long long py, int type) {
            // The arrays were sized from view.count, so a visit beyond that number is dropped
            // instead of written past their end.
            if (i >= n) return;
            x[i] = px;
            y[i] = py;
            t[i] = type;
            ++i;
        });
    }
    return py::make_tuple(xs, ys, types);
}

// Builds the array in C order, one row for each y of the bounding box with the lowest y first. The
// size test comes before the allocation, since two distant tiles can span a huge and nearly empty
// box.
py::array_t<int32_t> Grid(const PySimulation& s) {
    const AssemblyView view = ViewOf(s);
    const SiteBox box = view.box;
    const long long width = box.Width(), height = box.Height();
    // Dividing the limit avoids a product that could overflow. With a limit of 10 cells and a
    // width of 3, 10 / 3 is 3, so a height of 3 (9 cells) passes and 4 (12 cells) is refused. The
    // test of width keeps an empty box from dividing by zero.
    if (width > 0 && height > kMaxGridCells / width)
        throw py::value_error("the assembly's bounding box holds " + std::to_string(width) + " x " +
                              std::to_string(height) + " positions, too many for one array; use positions()");
    py::array_t<int32_t> grid({static_cast<py::ssize_t>(height), static_cast<py::ssize_t>(width)});
    int32_t* cells = grid.mutable_data();
    {
        py::gil_scoped_release release;
        // The array's memory starts out uninitialised and the visit writes to occupied positions
        // alone, so the others need their -1 first. 0 would not do, being the index of a tile
        // type.
        std::fill(cells, cells + width * height, -1);
        view.forEachTile([&](long long x, long long y, int type) {
            // With minX -2, minY 5 and a width of 4, the tile at (0, 6) goes to (6 - 5) * 4 + (0 +
            // 2) = 6, which is row 1, column 2.
            cells[(y - box.minY) * width + (x - box.minX)] = type;
        });
    }
    return grid;
}

// Scales the picture up by nearest neighbour so that its longer side is size pixels.
void ScaleUp(int size, int& width, int& height, std::vector<uint8_t>& rgb) {
    const long long longest = std::max(width, height);
    // Returns without a change when the picture is already long enough, so this function does not
    // shrink one.
    if (longest >= size) return;
    // Adding half of longest before the division rounds to the nearest pixel. A 3 x 2 picture with
    // size 10 gives w = (30 + 1) / 3 = 10 and h = (20 + 1) / 3 = 7, for an exact height of 6.67.
    // The products are formed in 64 bits.
    const int w =
        static_cast<int>(std::max(1LL, (width * static_cast<long long>(size) + longest / 2) / longest));
    const int h =
        static_cast<int>(std::max(1LL, (height * static_cast<long long>(size) + longest / 2) / longest));
    // Tested before the buffer is allocated. MakePicture calls this without the GIL;
    // py::value_error can be thrown there because it is a C++ exception that pybind11 turns into a
    // Python one after the guard has taken the GIL back.
    if (static_cast<long long>(w) * h > kMaxPicturePixels)
        throw py::value_error("a picture of " + std::to_string(w) + " x " + std::to_string(h) +
                              " pixels is more than the " + std::to_string(kMaxPicturePixels) +
                              " a picture may hold");
    std::vector<uint8_t> scaled(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    for (int row = 0; row < h; ++row) {
        // Rounds down to the source row. Going from 2 rows to 7, rows 0 to 3 come from source row
        // 0 and rows 4 to 6 from row 1, as 3 * 2 / 7 is 0 and 4 * 2 / 7 is 1. Since row is below
        // h, the result stays below height.
        const long long from = row * static_cast<long long>(height) / h;
        for (int col = 0; col < w; ++col) {
            const long long source = (from * width + col * static_cast<long long>(width) / w) * 3;
            const std::size_t target =
                (static_cast<std::size_t>(row) * static_cast<std::size_t>(w) + col) * 3;
            std::copy(rgb.begin() + source, rgb.begin() + source + 3,
                      scaled.begin() + static_cast<long long>(target));
        }
    }
    // The caller's buffer and sizes are replaced only after the loops, which still read the old
    // picture through them.
    rgb = std::move(scaled);
    width = w;
    height = h;
}

// The picture of simulate --picture (--picture-size size when size > 0), drawn by the assembly
// window's renderer from the run's grid or, for a Simulation brought back from a pickle, from its
// saved positions laid out again; one enlarged by nearest neighbour so that its longer side is
// size pixels when the assembly is smaller than that.
bool MakePicture(const PySimulation& s, long long size, int& width, int& height, std::vector<uint8_t>& rgb) {
    // Bounds size before it is cast to int further down. 0 is let through as the value for no size
    // asked.
    if (size < 0 || size > kMaxPictureSide)
        throw py::value_error("size must be 0 (one pixel a position) to " + std::to_string(kMaxPictureSide) +
                              " pixels");
    const AssemblyView view = ViewOf(s);
    // Released until the function returns, so nothing below may touch a Python object. Errors are
    // still thrown as C++ exceptions and translated once the guard has restored the GIL.
    py::gil_scoped_release release;
    // Declared outside the branch so that the rebuilt assembly lives as long as cells and rows,
    // which are made from it.
    std::unique_ptr<PlacedTiles> restored;
    AssemblyCells cells;
    if (s.run) {
        cells = CellsOf(s.run->simulator);
    } else {
        // False means that there is nothing to draw, and both callers turn it into the ValueError
        // "nothing was placed".
        if (view.box.IsEmpty()) return false;
        // The grid is rebuilt around the first seed tile. A saved assembly without seeds uses the
        // lowest corner of its bounding box instead.
        const long long x0 = view.seeds.empty() ? view.box.minX : view.seeds[0].x;
        const long long y0 = view.seeds.empty() ? view.box.minY : view.seeds[0].y;
        restored = std::make_unique<PlacedTiles>(view.colors.size(), x0, y0);
        bool placed = true;
        // The &= makes one refused tile enough to fail the whole picture: a later success cannot
        // set placed back to true. The visit itself goes on to the end.
        view.forEachTile([&](long long x, long long y, int type) { placed &= restored->Place(x, y, type); });
        if (!placed) throw py::value_error("the saved assembly spreads too far to be drawn");
        cells = restored->Cells();
    }
    AssemblyViewport picture;
    // Without a size the default side limit applies. A false result again means that there is no
    // picture.
    if (!WholePictureView(cells.box, cells.originX, cells.originY,
                          size > 0 ? static_cast<int>(size) : kMaxAssemblyPictureSide, picture))
        return false;
    // Checked before rgb is resized. One factor is widened first, because the product of two ints
    // can overflow.
    if (static_cast<long long>(picture.width) * picture.height > kMaxPicturePixels)
        throw py::value_error("a picture of " + std::to_string(picture.width) + " x " +
                              std::to_string(picture.height) + " pixels is more than the " +
                              std::to_string(kMaxPicturePixels) + " a picture may hold");
    width = picture.width;
    height = picture.height;
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    rgb.resize(stride * static_cast<std::size_t>(height));
    const std::vector<Rgb> palette = MakePalette(view.colors);
    WholeAssemblyRows rows(cells, palette, view.seeds, picture);
    // Each row is drawn straight into its place in rgb, which holds rows of width * 3 bytes
    // without padding. Picture and ToPng rely on that layout.
    for (int row = 0; row < height; ++row) rows.Row(row, rgb.data() + stride * static_cast<std::size_t>(row));
    // Enlarges only when a size was asked for and the view has zoom 0. It must follow the drawing,
    // since it replaces rgb, width and height together.
    if (size > 0 && picture.zoom == 0) ScaleUp(static_cast<int>(size), width, height, rgb);
    return true;
}

// width, height and rgb come back from MakePicture matching one another, also after an
// enlargement, so the flat bytes can be copied whole into an array of height x width x 3.
py::array_t<uint8_t> Picture(const PySimulation& s, long long size) {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    if (!MakePicture(s, size, width, height, rgb)) throw py::value_error("nothing was placed");
    py::array_t<uint8_t> picture(
        {static_cast<py::ssize_t>(height), static_cast<py::ssize_t>(width), py::ssize_t(3)});
    uint8_t* out = picture.mutable_data();
    {
        py::gil_scoped_release release;
        std::copy(rgb.begin(), rgb.end(), out);
    }
    return picture;
}

// The picture is drawn completely in memory before WritePngRows is called, so an empty assembly or
// a bad size raises without the file being touched.
void ToPng(const PySimulation& s, py::handle pathArg, long long size) {
    const std::string path = PathArg(pathArg);
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    if (!MakePicture(s, size, width, height, rgb)) throw py::value_error("nothing was placed");
    bool written = false;
    int err = 0;
    CollectingSink messages;
    // Ctrl+C stops the writing between bands of rows, and the old picture stays: the
    // KeyboardInterrupt is raised once the temporary file is gone.
    InterruptCheck interrupt;
    // The writer gets this check and can poll it without the GIL; the exception itself waits until
    // RaiseIfStopped below, where the GIL is held again.
    const StopCheck stop = interrupt.Stop();
    {
        py::gil_scoped_release release;
        // Cleared so that a failure which sets no errno is not reported with the code of some
        // earlier, unrelated call.
        errno = 0;
        const std::size_t stride = static_cast<std::size_t>(width) * 3;
        written = WritePngRows(
            path, width, height,
            [&](int row, uint8_t* pixels) {
                std::copy_n(rgb.data() + stride * static_cast<std::size_t>(row), stride, pixels);
            },
            messages, stop);
        // Read inside the block, because taking the GIL back at its end may itself change errno.
        err = errno;
    }
    // Comes before the test of written, so that a writing stopped by Ctrl+C shows as
    // KeyboardInterrupt and not as an OSError.
    interrupt.RaiseIfStopped();
    // The exception names the path itself: OSError's text is "[Errno N] Cannot write picture: 'path'".
    if (!written) RaiseOSError(err, "Cannot write picture", path);
}

}  // namespace

// The two runs' assemblies compared tile for tile, laid on each other at their first seed tiles,
// as vantrel-cli simulate --compare compares them. ValueError for a run unpickled without its
// live assembly.
py::dict Compare(const PySimulation& s, const PySimulation& other) {
    // Kinetic results are refused as well, since they keep saved tiles and no run. The seed lists
    // must not be empty because seeds[0] of both is read below.
    if (!s.run || !other.run || s.run->seeds.empty() || other.run->seeds.empty())
        throw py::value_error(
            "compare needs the assemblies of two runs made in this process, not unpickled ones");
    const SimulationRun& a = *s.run;
    const SimulationRun& b = *other.run;
    // The shift that takes other's first seed tile onto this run's. With seeds at (5, 0) and (2,
    // 1) it is (3, -1), and (2 + 3, 1 - 1) gives (5, 0).
    const long long dx = a.seeds[0].x - b.seeds[0].x, dy = a.seeds[0].y - b.seeds[0].y;
    AssemblyComparison c;
    {
        py::gil_scoped_release unlocked;
        c = CompareAssemblies(a.simulator, a.types, b.simulator, b.types, dx, dy);
    }
    py::dict result;
    result["same"] = c.same;
    result["tiles"] = c.tilesA;
    result["other_tiles"] = c.tilesB;
    result["differences"] = c.differences;
    if (c.same) {
        result["first_difference"] = py::none();
    } else {
        py::dict first;
        first["x"] = c.x;
        first["y"] = c.y;
        // A negative index means that the position is empty in that run, and it becomes None. The
        // name is wrapped in py::object so that both branches of the conditional have a common
        // type. Each index is looked up in its own run's names, as the two tilesets may number
        // their types differently.
        first["tile"] =
            c.tileA >= 0 ? py::object(py::str(a.types.names[static_cast<std::size_t>(c.tileA)])) : py::none();
        first["other_tile"] =
            c.tileB >= 0 ? py::object(py::str(b.types.names[static_cast<std::size_t>(c.tileB)])) : py::none();
        result["first_difference"] = first;
    }
    return result;
}

namespace {

// Simulation: the report, the assembly as arrays and pictures.
// vantrel.robustness: the report of vantrel-cli robustness --json as a dict, with its text lines.
py::object Robustness(py::handle what, py::handle gmcArg, py::handle gseArg, double epsilon, double errorRate,
                      py::handle boxArg, long long maxTiles, py::handle quadrantArg, py::handle seedPath) {
    RobustnessRequest request;
    RobustnessSettings& s = request.settings;
    // The ranges vantrel-cli robustness takes them in, refused with its words.
    if (!gmcArg.is_none()) {
        // gmc and gse may each be left out, so the have flags record which were given; the values
        // alone could not show it.
        s.gmc = RangedArg(gmcArg, "gmc", kLeastRobustnessEnergy, kMostRobustnessEnergy,
                          "a free energy from 0.001 to 1000");
        s.haveGmc = true;
    }
    if (!gseArg.is_none()) {
        s.gse = RangedArg(gseArg, "gse", kLeastRobustnessEnergy, kMostRobustnessEnergy,
                          "a free energy from 0.001 to 1000");
        s.haveGse = true;
    }
    // This test and the next are negated so that NaN, which pybind11 accepts for a double, is
    // refused.
    if (!(errorRate >= kLeastErrorRate && errorRate <= kMostErrorRate))
        throw py::value_error("error_rate must lie between 0 and 1");
    if (!(epsilon >= 0 && epsilon <= kMostEpsilon)) throw py::value_error("epsilon must be from 0 to 100");
    if (maxTiles < 1) throw py::value_error("max_tiles must be at least 1");
    s.epsilon = epsilon;
    s.errorRate = errorRate;
    request.maxTiles = maxTiles;
    // Set unconditionally, so the default of 1,000,000 counts as a limit that the caller chose.
    request.maxTilesGiven = true;
    if (!boxArg.is_none()) {
        request.boxRadius = boxArg.cast<long long>();
        if (request.boxRadius < 0 || request.boxRadius > (1LL << 29))
            throw py::value_error("box must be from 0 to 2**29");
    }
    SimulationInput input;
    // The same choice as in InputOf: a Tileset or a .tds path is used as it is, and anything else
    // is taken as a shape whose tileset has to be generated first.
    if (py::isinstance<PyTileset>(what) || IsTdsPath(what)) {
        if (!quadrantArg.is_none()) throw py::value_error("quadrant applies to a shape");
        PyTileset read;
        // Points at read from the start. The file branch assigns to that same object, so the
        // pointer stays right without being set again.
        const PyTileset* tileset = &read;
        if (py::isinstance<PyTileset>(what)) {
            if (!seedPath.is_none())
                throw py::value_error("seed applies to a tileset file, not to a Tileset");
            tileset = &what.cast<const PyTileset&>();
        } else {
            read = ReadTilesetArgs(what, seedPath);
        }
        input.tiles = tileset->tiles;
        for (const SeedTile& t : tileset->seeds) input.seeds.push_back({t.type, t.x, t.y});
    } else {
        if (!seedPath.is_none()) throw py::value_error("seed applies to a tileset file, not to a shape");
        const PyShape shape = ShapeArg(what);
        const int quadrant = QuadrantArg(quadrantArg, QuadrantOfPoints(shape.points));
        // LoadShapeInput needs a report and a sink. The report is dropped, and the lines in kept
        // are used only for the exception when loading fails.
        SimulationReport ignored;
        CollectingSink kept;
        CommandResult loaded;
        {
            py::gil_scoped_release release;
            loaded = LoadShapeInput(shape.points, quadrant, ignored, input, kept);
        }
        if (!loaded.Ok()) RaiseInvalidFractal(loaded.message, SplitLines(kept.Text()), loaded.code);
    }
    CollectingSink messages;
    std::string json;
    CommandResult result;
    {
        py::gil_scoped_release release;
        // One call gives both forms of the result: the JSON goes into json and the printed lines
        // into messages. Both are turned into Python objects further down, where the GIL is held
        // again.
        result = RobustnessOfInput(input, request, messages, &json);
    }
    if (!result.Ok()) throw py::value_error(result.message);
    py::dict report = py::module_::import("json").attr("loads")(json);
    // text is added beside the parsed fields, so a report field of that name would be overwritten.
    report["text"] = LinesToList(SplitLines(messages.Text()));
    return std::move(report);
}

// No constructor is bound here; Python gets its objects from functions such as simulate, whose
// unique_ptr hands ownership to the new Python object. The getters build a new dict or list on
// each access, so changing a returned one does not alter the Simulation.
void BindSimulationClass(py::module_& module) {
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
            "tile_names", [](const PySimulation& s) { return LinesToList(s.tileNames); },
            "The names of the tile types by index, as the tile indices of positions() and grid() count them.")
        .def_readwrite("pickle_positions", &PySimulation::picklePositions,
                       "Whether pickling keeps the assembly (positions(), grid(), picture()); False: the\n"
                       "report alone, which is all a sweep needs. copy.deepcopy keeps it always.")
        .def("positions", &Positions, R"doc(positions(self)
--

positions() -> tuple[numpy.ndarray, numpy.ndarray, numpy.ndarray]

Every placed tile as three arrays (x, y, tile index), in rows from the lowest
y, each from the west; positions are in the seed file's coordinates.
)doc")
        .def("grid", &Grid, R"doc(grid(self)
--

grid() -> numpy.ndarray

The assembly as a 2-D int32 array g[y - min_y, x - min_x] over its bounding box
(report["bounding_box"]): the tile index at each position, -1 where it is
empty. Rows go north: plot with imshow(g >= 0, origin="lower").
)doc")
        .def("picture", &Picture, py::arg("size") = 0, R"doc(picture(self, size=0)
--

picture(size: int = 0) -> numpy.ndarray

The picture of vantrel-cli simulate --picture as an RGB array (height, width,
3) of uint8, north up (rows from the north: imshow(p) shows it as it is):
each tile in its TILECOLOR, tiles without one grey, the seed red, empty
positions white (as in the assembly window); one pixel a position (beyond
8,192 pixels a side, blocks of 2, 4, 8... positions a pixel), or with size > 0
the picture of vantrel-cli simulate --picture-size size: at most size pixels a
side, the largest blocks that fit averaged into a pixel; an assembly smaller
than size is enlarged so that its longer side is size pixels, each position a
block of pixels (nearest neighbour).
)doc")
        .def("to_png", &ToPng, py::arg("path"), py::arg("size") = 0,
             R"doc(to_png(self, path, size=0)
--

to_png(path: str | os.PathLike, size: int = 0) -> None

Writes picture(size) as a PNG file (through a temporary file renamed into
place); OSError when it cannot be written. Ctrl+C stops the writing between
bands of rows and leaves the old file as it was.
)doc")
        .def("compare", &Compare, py::arg("other"), R"doc(compare(self, other)
--

compare(other: Simulation) -> dict

This run's assembly and other's compared tile for tile, as vantrel-cli simulate
--compare compares them: other's first seed tile laid on this run's, a position
the same when both are empty, or hold tiles of the same name, or (names
differing) tiles with the same four glues and strengths. A dict: same (bool),
tiles and other_tiles (each run's tiles), differences (positions that differ)
and first_difference (None, or x, y in this run's positions, tile and
other_tile, the names there, None where empty), the first by rows from the
lowest, each from the west. ValueError for an unpickled run.
)doc")
        .def("__repr__", [](const PySimulation& s) {
            // The count is read from the JSON report and not from the assembly, so the repr also
            // works for a Simulation unpickled without its tiles.
            const long long placed =
                py::module_::import("json").attr("loads")(s.json)["tiles_placed"].cast<long long>();
            return "<vantrel.Simulation: " + std::to_string(placed) + " tiles placed, exit status " +
                   std::to_string(s.exitStatus) + ">";
        });
}

// simulate itself.
void BindSimulateFunction(py::module_& module) {
    // The py::arg entries are matched to Simulate's parameters by position, so a new option has to
    // be added at the same place in both lists. Defaults of None reach Simulate as None, which is
    // how it tells an omitted option from a given one.
    module.def(
        "simulate", &Simulate, py::arg("tileset_or_shape"), py::arg("max_tiles") = py::none(),
        py::arg("box") = py::none(), py::arg("order") = "fifo", py::arg("random_seed") = py::none(),
        py::arg("stages") = py::none(), py::arg("quadrant") = py::none(), py::arg("seed") = py::none(),
        py::arg("temperature") = py::none(), py::arg("compare_orders") = 0, py::arg("progress") = py::none(),
        py::arg("shape") = py::none(), py::arg("model") = "atam", py::arg("gmc") = py::none(),
        py::arg("gse") = py::none(), py::arg("max_events") = py::none(), py::arg("max_time") = py::none(),
        py::arg("fission") = false,
        R"doc(simulate(tileset_or_shape, max_tiles=None, box=None, order='fifo', random_seed=None, stages=None, quadrant=None, seed=None, temperature=None, compare_orders=0, progress=None, shape=None, model='atam', gmc=None, gse=None, max_events=None, max_time=None, fission=False)
--

simulate(tileset_or_shape: Tileset | Shape | str | os.PathLike, max_tiles: int | None = None, box: int | None = None, order: str = "fifo", random_seed: int | None = None, stages: int | None = None, quadrant: int | None = None, seed: str | os.PathLike | None = None, temperature: int | float | None = None, compare_orders: int = 0, progress: Callable[[int, int], object] | None = None, shape: Shape | str | os.PathLike | None = None, model: str = "atam", gmc: float | None = None, gse: float | None = None, max_events: int | None = None, max_time: float | None = None, fission: bool = False) -> Simulation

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
random orders as well and compare them tile for tile. temperature: an int
or a float of at most six decimal places, held exactly (1.5); by default a
Tileset's own (Tileset(..., temperature=), or the T of the file it was read
from) or a tileset file's own, else 2. shape: a Shape or .pts
path whose fractal the assembly of a tileset is checked against, placed at
the tileset's first seed tile as a generated tileset places it at its tile
SEED (quadrant and stages then apply as for a shape).

Raises InvalidFractal for a shape (or shape=) that is not a legal fractal definition and
ValueError for an option or tileset it cannot use; problems found in the
assembly (competitions, local determinism failures, a fractal mismatch) are
in the report and exit_status. The GIL is released while it runs, and
Ctrl+C interrupts it between batches of attachments. progress, when given,
is called as progress(done, total) between batches (at most every 0.1 s):
the tiles placed and the run's tile limit, and once more when growth ends
with (tiles placed, tiles placed); an exception it raises stops the run and
passes on. A shape held in memory is named by its repr in the report.

model="ktam" grows it in the kinetic model instead, as `vantrel-cli simulate
--model ktam` does, with the free energies gmc and gse (in kT, both needed)
and the bounds max_tiles, max_events (default 10^8) and max_time (simulated
seconds); fission lets a detachment split the assembly. Each tile type
arrives in proportion to its relative concentration (Tileset.concentrations,
or the file's), as the command line takes them from the file. Its report has the
fields of `simulate --model ktam --json` (events, simulated_seconds,
growth_rate, mismatches, mismatches_per_tile, atam_comparison, ...);
progress is then called with the events made and the event limit.
)doc");
}

}  // namespace

// As with simulate, the py::arg entries follow the order of Robustness's parameters. gmc, gse,
// box, quadrant and seed are taken as handles because they may be None; epsilon, error_rate and
// max_tiles have plain defaults and are converted by pybind11 before the call.
void BindSimulate(py::module_& module) {
    module.def(
        "robustness", &Robustness, py::arg("tileset_or_shape"), py::arg("gmc") = py::none(),
        py::arg("gse") = py::none(), py::arg("epsilon") = 0.1, py::arg("error_rate") = 0.001,
        py::arg("box") = py::none(), py::arg("max_tiles") = 1000000, py::arg("quadrant") = py::none(),
        py::arg("seed") = py::none(),
        R"doc(robustness(tileset_or_shape, gmc=None, gse=None, epsilon=0.1, error_rate=0.001, box=None, max_tiles=1000000, quadrant=None, seed=None)
--

robustness(tileset_or_shape: Tileset | Shape | str | os.PathLike, gmc: float | None = None, gse: float | None = None, epsilon: float = 0.1, error_rate: float = 0.001, box: int | None = None, max_tiles: int = 1000000, quadrant: int | None = None, seed: str | os.PathLike | None = None) -> dict

The kinetic model's errors predicted from the abstract assembly, as
vantrel-cli robustness reports them: a dict with the fields of its --json
report (cooperative_positions, wrong_matches, exposed_tiles, exposed_glues,
strong_pairs, chain, prediction at gmc and gse, target: the Gse for
error_rate) and text, the lines it prints. With only one of gmc and gse, the
other follows from Gmc = 2 Gse - epsilon.
)doc");
    // The class is registered before the function that returns it, so that pybind11 can use its
    // Python name when it builds simulate's signature.
    BindSimulationClass(module);
    BindSimulateFunction(module);
}

}  // namespace vantrel::python
