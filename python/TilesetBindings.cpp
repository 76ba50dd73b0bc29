// vantrel.validate, vantrel.generate and the vantrel.Tileset they give: the steps of
// vantrel-cli's validate and generate on a shape, with the lines they print collected into a
// list, and the generated tile types kept in memory for iteration and writing.

#include <pybind11/pybind11.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "commands/ExportCommand.h"
#include "commands/GenerateCommand.h"
#include "commands/PreparedTileset.h"
#include "commands/ProofreadCommand.h"
#include "commands/ShapeInput.h"
#include "commands/TilesetInput.h"
#include "generator/GenerateTileset.h"
#include "model/AtomicFile.h"
#include "python/Bindings.h"
#include "python/Progress.h"
#include "python/PythonArgs.h"
#include "python/PythonCalls.h"
#include "python/StateChecks.h"
#include "tiles/Tile.h"
#include "tiles/TilesetFormats.h"
#include "tiles/TilesetReader.h"
#include "tiles/TilesetWriter.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::generator;
using namespace vantrel::commands;

namespace vantrel::python {

namespace py = pybind11;

// Gives Python the validate, count, generate, read, write and proofread steps, and the classes
// that carry their results. A call first turns its Python arguments into C++ values while it holds
// the GIL, then releases the GIL for the long work, and raises what went wrong once the GIL is
// back. The lines the steps print gather in a CollectingSink and end up in the result's messages
// or in the exception. A PyTileset keeps its tiles in C++ form, and the Python objects for them
// are built on access. BindTileset registers the classes and functions with the module.
py::object StrengthObject(Strength strength) {
    // A whole strength becomes an int, so that Python shows ("g", 2) and not ("g", 2.0).
    if (strength.IsWhole()) return py::int_(strength.WholeValue());
    // Both sides are made double before the division so that the fraction survives: half of
    // kUnitsPerWhole units gives 0.5.
    return py::float_(static_cast<double>(strength.Units()) / static_cast<double>(Strength::kUnitsPerWhole));
}

namespace {

// Builds all four sides as pairs, even those without glue, so that glues[s] can be indexed and
// unpacked without a test for None. The order is north, east, south, west, the same numbering that
// SideGlue and the four side properties rely on.
py::tuple GluesTuple(const PyTileType& type) {
    py::tuple glues(4);
    for (int s = 0; s < 4; ++s) {
        // Both branches are wrapped in py::object because the conditional operator needs one
        // common type for a str and None.
        py::object label =
            type.glues[s].first ? py::object(py::str(*type.glues[s].first)) : py::object(py::none());
        // The stored strength is given even when the label is None, so a side without glue still
        // reads as a pair here, while SideGlue drops it and gives a bare None.
        glues[s] = py::make_tuple(label, StrengthObject(type.glues[s].second));
    }
    return glues;
}

// One side as TileType's constructor takes it: None for no glue, else (label, strength).
py::object SideGlue(const PyTileType& type, int side) {
    // The label decides whether there is a glue, not the strength: a labelled side of strength 0
    // comes back as ("g", 0), and only a side without a label as None.
    const auto& glue = type.glues[side];
    if (!glue.first) return py::none();
    return py::make_tuple(py::str(*glue.first), StrengthObject(glue.second));
}

// Counts the generated tiles without keeping them, checking for Ctrl+C between batches.
class InterruptibleCounter : public TileSink {
public:
    // Checks at once rather than waiting for the first batch, so that a Ctrl+C pressed before the
    // tiles start is noticed before any are built.
    void Begin(long long) override { interrupt.CheckNow(); }
    void Take(Tileset& batch) override {
        // Runs before the batch is counted, on the thread that has released the GIL, so nothing
        // here may touch a Python object directly.
        interrupt.Check();
        count += static_cast<long long>(batch.size());
    }
    long long count = 0;

private:
    InterruptCheck interrupt;
};

// What a generation from Python left: its report, the lines it wrote and the large-tileset count.
struct StepsOutcome {
    // Filled while the GIL is released, so it holds plain C++ values only; Conclude turns them
    // into Python exceptions and warnings afterwards.
    GenerationReport report;
    std::vector<std::string> lines;
    // Counted from 0 to 3 inside the module. Python sees 1 to 4, so 1 is added wherever it is
    // handed out.
    int quadrant = 0;
    long long largeCount = 0;  // the count when the large-tileset warning is due, else 0
};

// Raises InvalidFractal with the failure's own line when the steps failed, and issues the
// large-tileset warning.
void Conclude(const StepsOutcome& outcome) {
    // The failure is tested first, so a generation that failed raises InvalidFractal and never
    // reaches the large-tileset warning. The lines must already be in the outcome by now, as they
    // travel with the exception.
    if (!outcome.report.result.Ok())
        RaiseInvalidFractal(outcome.report.result.message, outcome.lines, outcome.report.result.code);
    if (outcome.largeCount > 0) IssueLargeTilesetWarning(outcome.largeCount);
}

// Runs the full generation steps into a sink that keeps no tiles, so memory does not grow with the
// tileset, though the time does. CountTileTypes reaches the number without building the tiles.
PyValidation Validate(py::handle shapeArg, py::handle quadrantArg) {
    const PyShape shape = ShapeArg(shapeArg);
    StepsOutcome outcome;
    // The quadrant the points are drawn in is passed as the default for when Python gives None.
    outcome.quadrant = QuadrantArg(quadrantArg, QuadrantOfPoints(shape.points));
    InterruptibleCounter counter;
    CollectingSink messages;
    {
        // Released so that other Python threads can run meanwhile. The block's end takes the GIL
        // back, also when an exception leaves it, and everything below that makes Python objects
        // or raises depends on this.
        py::gil_scoped_release release;
        // The large-count callback runs without the GIL, so it only stores the number; the warning
        // itself waits for Conclude.
        outcome.report = GenerateTilesetSteps(
            shape.points, outcome.quadrant, counter, [&](long long count) { outcome.largeCount = count; },
            messages);
    }
    // Has to come before Conclude, which hands these lines to the exception if the steps failed.
    outcome.lines = SplitLines(messages.Text());
    Conclude(outcome);
    // The lines are moved out only now that Conclude has returned and no longer needs them. The
    // quadrant turns from 0 to 3 into 1 to 4, so PyValidation holds the number Python shows,
    // unlike PyTileset, which keeps the number from 0.
    return {outcome.report.tileCount, outcome.quadrant + 1, std::move(outcome.lines)};
}

// The exact tile count of shape's tileset from the prepared generator, without building the tiles.
long long CountTileTypes(py::handle shapeArg, py::handle quadrantArg) {
    // Arguments are read before the GIL is released, as the helpers work on Python handles; the
    // block below uses only the C++ copies.
    const PyShape shape = ShapeArg(shapeArg);
    const int quadrant = QuadrantArg(quadrantArg, QuadrantOfPoints(shape.points));
    GenerationReport report;
    CollectingSink messages;
    {
        py::gil_scoped_release release;
        report = CountTileTypesSteps(shape.points, quadrant, nullptr, messages);
    }
    // No StepsOutcome and no Conclude here: only a failure matters, and a large count is returned
    // without a warning.
    if (!report.result.Ok())
        RaiseInvalidFractal(report.result.message, SplitLines(messages.Text()), report.result.code);
    return report.tileCount;
}

// Works like Validate but keeps the tiles: PrepareTileset fills prepared without the GIL, and its
// parts are moved into a PyTileset once Conclude has let the outcome pass.
PyTileset Generate(py::handle shapeArg, py::handle quadrantArg, py::handle progressArg) {
    const PyShape shape = ShapeArg(shapeArg);
    // Made outside the block that releases the GIL, so that it is both created and destroyed while
    // the GIL is held.
    ProgressCallback callback(progressArg);
    StepsOutcome outcome;
    outcome.quadrant = QuadrantArg(quadrantArg, QuadrantOfPoints(shape.points));
    PreparedTileset prepared;
    CollectingSink messages;
    {
        py::gil_scoped_release release;
        InterruptCheck interrupt;
        // The callback below refers to progress and interrupt by reference and is stored inside
        // progress itself, so both have to live until PrepareTileset returns, and progress must
        // not be copied elsewhere.
        GenerationProgress progress;
        // Called when the count is known and after every batch of tiles: progress(done, total)
        // from the batches on, the last one always.
        progress.betweenBatches = [&] {
            // Comes before the report, so that Ctrl+C also stops a generation that was given no
            // progress function.
            interrupt.Check();
            const long long done = progress.done, total = progress.total;
            // The first call comes when only the total is known, with done still 0, and is
            // skipped. With 250 tile types in batches of 100, done would be 100, 200 and 250, and
            // only the last passes true as the final report.
            if (done > 0) callback.Report(done, total, done == total);
        };
        outcome.report = PrepareTileset(
            shape.points, outcome.quadrant, prepared, messages,
            [&](long long count) { outcome.largeCount = count; }, &progress);
    }
    outcome.lines = SplitLines(messages.Text());
    // Nothing of prepared is used before this line: if the steps failed, it raises and the partly
    // filled tileset is dropped.
    Conclude(outcome);
    PyTileset result;
    result.tiles = std::move(prepared.tiles);
    result.messages = std::move(outcome.lines);
    // Kept from 0 to 3; the quadrant property adds 1. A tileset that was not generated has a
    // negative value instead, which reads as None.
    result.quadrant = outcome.quadrant;
    result.base = prepared.base;
    // A generated tileset has exactly one seed. Its type is an index into tiles and its name is
    // the fixed seed tile name, the two ways in which a seed refers to its tile.
    SeedTile seed;
    seed.name = kSeedTileName;
    seed.type = prepared.seedType;
    seed.x = prepared.seedX;
    seed.y = prepared.seedY;
    result.seeds.push_back(seed);
    return result;
}

// Refuses a file that cannot be opened for reading with OSError before the reader sees it, so
// that a missing file and a file with bad content raise different exceptions.
void CheckReadable(const std::string& path, const char* what) {
    // With an error code the test does not throw: a missing path simply counts as no directory and
    // goes on to the open below, which gives the real reason.
    std::error_code ignored;
    // Directories are refused by themselves because opening one for reading can succeed on some
    // platforms and fail only at the first read.
    if (std::filesystem::is_directory(path, ignored))
        RaiseOSError(EISDIR, std::string("Failed to read ") + what, path);
    // Cleared so that the OSError cannot carry a number left by some earlier call.
    errno = 0;
    std::ifstream probe(path);
    if (!probe.is_open()) RaiseOSError(errno, std::string("Failed to read ") + what, path);
}

std::string TemperatureText(const PyTileset& tileset) { return tileset.temperature.ToString(); }

// Goes from checks to warnings to files: refusals come first, then the warnings, which may
// themselves become exceptions, and only then is a file opened. Keep this order, as it is what
// lets a refused call leave the disk unchanged.
void WriteTilesetFiles(const PyTileset& tileset, py::handle tdsArg, py::handle tdpArg) {
    const std::string tds = PathArg(tdsArg);
    const std::string tdp = tdpArg.is_none() ? CompanionFileName(tds, "tdp") : PathArg(tdpArg);
    // Tested after the default name is worked out, since a tileset path that already ends in .tdp
    // would otherwise get itself as its seed file, and one file would replace the other.
    if (SameFile(tds, tdp))
        throw py::value_error("the tileset file and the seed file must be different files: '" + tds + "'");
    // Rules stop the write outright, while a lost temperature or concentration only warns below.
    if (!tileset.rules.Empty()) throw py::value_error(TdsRefusal(tileset.rules));
    // Every way into a Tileset refuses a negative strength; should one get in all the same, it is
    // refused here as the exports refuse it, before any file is touched.
    const std::string negative = NegativeStrengthRefusal(tileset.tiles);
    if (!negative.empty()) throw py::value_error(negative);
    // A .tds file holds no temperature: one other than the default is said (a UserWarning, as
    // vantrel-cli export warns), not lost unseen; a warning made an error writes nothing.
    if (tileset.temperature > 0 && tileset.temperature != 2) {
        // The two values passed over are 0, which stands for no temperature, and 2, the default of
        // simulate; a tileset at 3 is told to use temperature=3.
        const std::string text = "the tileset's temperature " + TemperatureText(tileset) +
                                 " is not kept, as a .tds file holds none; simulate it with temperature=" +
                                 TemperatureText(tileset);
        // PyErr_WarnEx returns nonzero when the user's filters turn the warning into an error. The
        // Python exception is then already set, and error_already_set carries it out. This needs
        // the GIL, one reason the warnings come before the release.
        if (PyErr_WarnEx(PyExc_UserWarning, text.c_str(), 1) != 0) throw py::error_already_set();
    }
    // Nor does it hold concentrations: ones other than 1 are said the same way, in the sentence
    // of vantrel-cli's warning.
    const std::string lost = TdsConcentrationWarning(tileset.concentrations);
    if (!lost.empty()) {
        // Cuts the sentence out of a printed line: all up to and including the first ": " goes,
        // and so does the last character. For "Warning: abc" with a line end, find gives 7 and the
        // size is 13, so 3 characters from position 9 remain, "abc". The text must therefore
        // contain ": " and end in one character to drop.
        const std::string text = lost.substr(lost.find(": ") + 2, lost.size() - lost.find(": ") - 3);
        if (PyErr_WarnEx(PyExc_UserWarning, text.c_str(), 1) != 0) throw py::error_already_set();
    }
    // One line per seed, such as "SEED 7 7", in the order of the seeds; a tileset without seeds
    // gives an empty seed file.
    std::string seedText;
    for (const SeedTile& seed : tileset.seeds)
        seedText += seed.name + " " + std::to_string(seed.x) + " " + std::to_string(seed.y) + "\n";
    // Together these tell the code after the block which file to blame: the first false one names
    // the path in the OSError.
    bool tilesWritten = false, seedWritten = false;
    int err = 0;
    // Both files are written to temporary files first and put in place together at the end, so
    // that Ctrl+C (checked between blocks of records and before the files are put in place) or a
    // failure leaves both old files as they were.
    InterruptCheck interrupt;
    // The stop check is made from interrupt, which remembers that a stop was asked. The writer can
    // then return normally and clean up, and the exception is raised later, at RaiseIfStopped.
    const StopCheck stop = interrupt.Stop();
    {
        py::gil_scoped_release release;
        TilesetFileWriter writer;
        // Cleared so that the number saved at the end of the block comes from the writing and not
        // from earlier work.
        errno = 0;
        // If the tileset file cannot be opened, both flags stay false and the error names tds.
        if (writer.Open(tds)) {
            writer.Write(tileset.tiles, stop);
            AtomicFile seedFile(tdp);
            if (!seedFile.IsOpen()) {
                writer.Abandon();  // the seed file cannot be made: neither file changes
                // Set although no tileset file was put in place: it steers past the first OSError
                // below, so that the second one names the seed file, which is the one that failed.
                tilesWritten = true;
            } else {
                seedFile.Stream() << seedText;
                seedFile.Stream().flush();
                // The last chance to stop. When a stop was asked, neither Close nor Commit runs
                // and both flags stay false.
                if (!StopAsked(stop, true)) {
                    tilesWritten = writer.Close();
                    // The seed file is put in place only after the tileset file closed well; when
                    // Close fails, the && keeps Commit from running.
                    seedWritten = tilesWritten && seedFile.Commit();
                }
            }
        }
        // Saved inside the block, before the writer is destroyed and the GIL is taken back, as
        // either may change errno.
        err = errno;
    }
    // Must come before the two tests below: a stopped write also leaves tilesWritten false and
    // would otherwise be reported as an OSError.
    interrupt.RaiseIfStopped();
    if (!tilesWritten) RaiseOSError(err, "Failed to write tiletype definitions to output file", tds);
    if (!seedWritten) RaiseOSError(err, "Failed to write seed definition file", tdp);
}

// Tileset.proofread: the transform of the tileset grown from its seeds, checked when asked.
PyTileset Proofread(const PyTileset& tileset, int k, py::handle boxArg, long long maxTiles, bool check) {
    // Each tile type becomes k x k tile types, so the result grows with the square of k: 10 tile
    // types at k = 16 become 2560.
    if (k < 2 || k > 16) throw py::value_error("the block side k must be from 2 to 16");
    if (maxTiles < 1) throw py::value_error("max_tiles must be at least 1");
    ProofreadGrowth growth;
    growth.maxTiles = maxTiles;
    // With None the growth keeps its own default radius. A box given must lie from 0 to 536870912,
    // both ends included.
    if (!boxArg.is_none()) {
        const long long box = boxArg.cast<long long>();
        if (box < 0 || box > (1LL << 29)) throw py::value_error("box must be from 0 to 2**29");
        growth.boxRadius = box;
    }
    // The growth needs only each seed's tile type index and place, so the names are left behind
    // here; the seeds of the result are made anew from the outcome.
    std::vector<vantrel::assembly::SeedPlacement> seeds;
    for (const SeedTile& s : tileset.seeds) seeds.push_back({s.type, s.x, s.y});
    CollectingSink messages;
    CommandResult result;
    PyTileset proofread;
    {
        py::gil_scoped_release release;
        ProofreadOutcome outcome;
        result =
            ProofreadInMemory(tileset.tiles, {}, seeds, tileset.temperature, k, growth, outcome, messages);
        // Runs only after a transform that succeeded, and its result takes the place of the first.
        // A failed check is thus raised like a refusal, and no tileset is returned.
        if (result.Ok() && check) result = CheckProofreadOutcome(outcome, messages);
        if (result.Ok()) {
            // The seeds and concentrations are worked out from outcome.result, so its tiles may be
            // moved away only after both, as the last step.
            proofread.seeds = ProofreadSeedTiles(outcome.result);
            // Every tile of a block arrives as often as its original did.
            proofread.concentrations = ProofreadConcentrations(outcome.result, tileset.concentrations);
            proofread.tiles = std::move(outcome.result.tiles);
        }
    }
    // Waits until the GIL is back. Only the refusal's message is raised; the other lines gathered
    // are dropped with it.
    if (!result.Ok()) throw py::value_error(result.message);
    proofread.messages = SplitLines(messages.Text());
    return proofread;
}

}  // namespace

// Checks that both files open, loads them without the GIL and then sorts out the ending in a fixed
// order: interruption, then bad content, then the result.
PyTileset ReadTilesetArgs(py::handle tdsArg, py::handle tdpArg) {
    const std::string tds = PathArg(tdsArg);
    const std::string tdp = tdpArg.is_none() ? DefaultSeedFile(tds) : PathArg(tdpArg);
    CheckReadable(tds, "tileset file");
    // An empty name means that there is no separate seed file to open, so it is not probed but
    // passed to the loader as it is.
    if (!tdp.empty()) CheckReadable(tdp, "seed file");
    PyTileset result;
    bool ok = false;
    CollectingSink messages;
    // Ctrl+C stops the reading between blocks of the files.
    InterruptCheck interrupt;
    const StopCheck stop = interrupt.Stop();
    {
        py::gil_scoped_release release;
        LoadedTileset loaded;
        ok = LoadTilesetFiles(tds, tdp, loaded, messages, stop);
        // A last check after the loader is done, so that a Ctrl+C pressed since its last block is
        // not missed.
        stop(true);
        // Moved out whether or not the loading succeeded; on failure the result is thrown away by
        // the exception below.
        result.tiles = std::move(loaded.tiles);
        result.seeds = std::move(loaded.seeds);
        result.rules = std::move(loaded.rules);
        result.temperature = loaded.temperature;
        result.concentrations = std::move(loaded.concentrations);
    }
    // Comes before the test of ok, because a reading cut short by Ctrl+C may also come back as
    // failed, and the user should get the interruption, not a ValueError about the file.
    interrupt.RaiseIfStopped();
    result.messages = SplitLines(messages.Text());
    result.files = {tds, tdp};  // tdp "" when the tileset file places its own seed
    // The last error line collected becomes the exception's text; the fixed sentence is for a
    // failure that left no error line.
    if (!ok)
        throw py::value_error(messages.Errors().empty() ? "Failed to read '" + tds + "'"
                                                        : messages.Errors().back());
    return result;
}

namespace {

// TileType: its constructor, fields and glues.
void BindTileTypeClass(py::module_& module) {
    // Fields and sides are bound read-only here, so a value that passed the constructor's checks
    // cannot be changed in place from Python.
    py::class_<PyTileType>(module, "TileType", R"doc(
One tile type of a tileset, as its record in the .tds file shows it.

TileType(name, north=None, east=None, south=None, west=None, color=None, label="")
makes one: each side None (no glue) or a (label, strength) pair, the strength
from 0 to 2^30, an int or a float of at most six decimal places (held
exactly as its decimal text: 0.1 is 0.1); color a
TILECOLOR text such as "RGB(255,0,0)" or an (r, g, b) tuple. Texts with a
line end or a NUL byte, or with blanks at an end, raise ValueError.

name, label: the TILENAME and LABEL texts; color: the TILECOLOR text such as
"RGB(255,0,0)", or "" when the record has none; glues: the four sides north,
east, south, west as (label, strength) pairs, label None for a side without
glue ("-99" in the file); north, east, south, west: each side as the
constructor takes it. replace(name=..., north=..., ...) gives a copy with the fields
given changed.

    >>> t = vantrel.TileType("A", north=("g", 2), east=("h", 1), color=(255, 0, 0))
    >>> t.north, t.south, t.color
    (('g', 2), None, 'RGB(255,0,0)')
)doc")
        .def(
            py::init([](py::handle name, py::handle north, py::handle east, py::handle south, py::handle west,
                        py::handle color, py::handle label) {
                // The arguments arrive as plain handles, so pybind11 does not reject a wrong type
                // by itself, and MakeTileType can raise an error that names the field.
                return MakeTileType(name, north, east, south, west, color, label);
            }),
            py::arg("name"), py::arg("north") = py::none(), py::arg("east") = py::none(),
            py::arg("south") = py::none(), py::arg("west") = py::none(), py::arg("color") = py::none(),
            py::arg("label") = "",
            "__init__(self, name, north=None, east=None, south=None, west=None, color=None, label='')\n--\n\n"
            "TileType(name: str, north: tuple[str, int | float] | None = None, ..., color: str | tuple[int, int, int] | None = None, label: str = \"\") -> TileType\n\n"
            "Makes a tile type: each side None (no glue) or (label, strength). Raises TypeError for an\n"
            "argument of the wrong type and ValueError naming the field for a value a tileset file\n"
            "cannot hold.")
        .def_readonly("name", &PyTileType::name)
        .def_readonly("label", &PyTileType::label)
        .def_readonly("color", &PyTileType::color)
        .def_property_readonly("glues", &GluesTuple,
                               "(north, east, south, west), each (label or None, strength).")
        .def_property_readonly(
            "north", [](const PyTileType& t) { return SideGlue(t, 0); },
            "The north glue: (label, strength) or None.")
        .def_property_readonly(
            "east", [](const PyTileType& t) { return SideGlue(t, 1); },
            "The east glue: (label, strength) or None.")
        .def_property_readonly(
            "south", [](const PyTileType& t) { return SideGlue(t, 2); },
            "The south glue: (label, strength) or None.")
        .def_property_readonly(
            "west", [](const PyTileType& t) { return SideGlue(t, 3); },
            "The west glue: (label, strength) or None.")
        .def("__eq__",
             [](const PyTileType& a, py::handle b) {
                 // Comparing with some other type gives False and raises nothing, so a TileType
                 // can be looked up in a list of mixed objects.
                 if (!py::isinstance<PyTileType>(b)) return false;
                 const PyTileType& t = b.cast<const PyTileType&>();
                 // Compares every part of the written record, the glues with both label and
                 // strength. A field added to PyTileType has to be added here too, or tile types
                 // that differ in it would compare equal.
                 return a.name == t.name && a.label == t.label && a.color == t.color && a.glues == t.glues;
             })
        .def("__repr__", [](const PyTileType& t) {
            // The name goes through Python's own repr, so quotes and special characters in it come
            // out escaped.
            return "<vantrel.TileType " + py::repr(py::str(t.name)).cast<std::string>() +
                   " glues=" + py::repr(GluesTuple(t)).cast<std::string>() + ">";
        });
}

// Tileset: its constructor, the sequence of tile types, seeds, read and write.
// Tileset.read and Tileset.write: the tileset's files.
void BindTilesetFiles(py::class_<PyTileset>& tileset) {
    // Adds to the class object that BindTilesetClass has already registered, which is why it is
    // taken by reference.
    tileset
        .def_static("read", &ReadTilesetArgs, py::arg("tds_path"), py::arg("tdp_path") = py::none(),
                    R"doc(read(tds_path, tdp_path=None)
--

read(tds_path: str | os.PathLike, tdp_path: str | os.PathLike | None = None) -> Tileset

Reads a .tds tileset file and its .tdp seed file (by default the tileset
file's name with the extension .tdp): records with their keys in any order,
TILECOLOR optional, Windows line ends; unknown keys are skipped with a
warning line, kept in messages. An xgrow .tiles file or an stxg YAML
tileset (told by extension or content) is read too, with its own seed
unless tdp_path names a seed file, and with the relative concentrations it
gives (xgrow's [c], stxg's stoic) in concentrations. Raises OSError when a file cannot be opened
and ValueError with the reader's "<path>:<line>: <what is wrong>" line for
bad content. Written back with write(), a tileset gives the same bytes.
)doc")
        .def("write", &WriteTilesetFiles, py::arg("tds_path"), py::arg("tdp_path") = py::none(),
             R"doc(write(self, tds_path, tdp_path=None)
--

write(tds_path: str | os.PathLike, tdp_path: str | os.PathLike | None = None) -> None

Writes the tileset file (.tds) and the seed file (.tdp, by default the
tileset file's name with the extension .tdp), byte for byte as vantrel-cli
generate writes them. A .tds file holds no temperature and no concentrations:
a temperature other than 2, or concentrations other than 1, are not kept,
said by a UserWarning before writing. Raises ValueError
when both name the same file or a strength is negative (nothing written) and
OSError when a file cannot be written.
)doc")
        .def("proofread", &Proofread, py::arg("k"), py::arg("box") = py::none(),
             py::arg("max_tiles") = 1000000, py::arg("check") = false,
             R"doc(proofread(self, k, box=None, max_tiles=1000000, check=False)
--

proofread(k: int, box: int | None = None, max_tiles: int = 1000000, check: bool = False) -> Tileset

The k x k proofreading transform of a locally deterministic tileset at
temperature 2, as vantrel-cli proofread makes it: the tileset is grown from
its seeds (within box positions of the first seed tile, and max_tiles tiles),
and every tile type becomes a block of k x k tile types that grows from the
corner of the tile's input sides there. The seed tiles become seed blocks, the
seeds are placed k times as far from 0, and messages holds the lines of the
transform. With check, the result is grown too and must assemble the
original's assembly scaled by k, block for block, and be locally
deterministic. Every tile of a block has the relative concentration of its
original tile type. Raises ValueError with the refusal's line (not locally
deterministic, blocks that would compete, a failed check).
)doc");
}

void BindTilesetClass(py::module_& module) {
    py::class_<PyTileset> tileset(module, "Tileset", R"doc(
The tile types of a tileset in file order, with its seed tiles.

Tileset(tiles, seeds=None, temperature=2, concentrations=None) makes one
from TileType objects with distinct names; seeds: (name, x, y) of each seed
tile, named by its tile type; temperature: what simulate() grows it at unless
told otherwise; concentrations: the tile types' relative concentrations for
the kinetic model, a list of one number per tile type or a dict of names to
numbers (the others 1), each finite and at least 0 (1 for all by default).
The changes return new tilesets: without(name), replace(name, tile_type),
change_glue(label, new_label=None, strength=None),
with_concentrations(concentrations); to_dict() / from_dict() give and take
the stxg structure, to_dataframe() a table of the tile types.

    >>> seed = vantrel.TileType("S", east=("a", 2))
    >>> arm = vantrel.TileType("A", west=("a", 2), east=("a", 2))
    >>> t = vantrel.Tileset([seed, arm], seeds=[("S", 0, 0)])
    >>> vantrel.simulate(t, box=3).report["tiles_placed"]
    4

len(tileset) is the number of tile types; tileset[i] and iteration give
TileType objects, tileset[i:j] a list of them. seeds lists the seed file's tiles as (name, x, y);
messages holds the lines the generation (or the reader) printed; quadrant is the quadrant
1..4 the tileset was generated for and base the side of its generator (None
for a tileset read from files). Tilesets are equal when their tile types
are written alike and their seeds and rules (glue interactions, double
tiles) and concentrations agree; they hash, pickle and copy, rules and
concentrations included.
)doc");
    tileset
        .def(
            py::init(
                [](py::handle tiles, py::handle seeds, py::handle temperature, py::handle concentrations) {
                    return MakeTileset(tiles, seeds, temperature, concentrations);
                }),
            py::arg("tiles"), py::arg("seeds") = py::none(), py::arg("temperature") = 2,
            py::arg("concentrations") = py::none(),
            "__init__(self, tiles, seeds=None, temperature=2, concentrations=None)\n--\n\n"
            "Tileset(tiles: Iterable[TileType], seeds: Iterable[tuple[str, int, int]] | None = None, temperature: int | float = 2, concentrations: Sequence[float] | Mapping[str, float] | None = None) -> Tileset\n\n"
            "Makes a tileset of the tile types (distinct names) with its seed tiles (name, x, y) and\n"
            "their relative concentrations (a list, one per tile type, or a dict by name; 1 where\n"
            "none is given). Raises TypeError for an argument of the wrong type and ValueError\n"
            "naming the field for a value a tileset file cannot hold.")
        .def("__len__", [](const PyTileset& t) { return t.tiles.size(); })
        .def_property_readonly(
            "temperature",
            [](const PyTileset& t) -> py::object {
                // A temperature of 0 is how a tileset without one is stored, so it is shown as
                // None and not as a number.
                return t.temperature == 0 ? py::object(py::none()) : StrengthObject(t.temperature);
            },
            "The temperature simulate() grows it at by default: the one it was made with or the T of\n"
            "the file it was read from (an int, or a float when fractional), None for a tileset\n"
            "generated or read from a file without one (simulate's default 2).")
        .def_property_readonly(
            "concentrations",
            [](const PyTileset& t) {
                // A new list on each access: changing it in Python does not change the tileset,
                // for which with_concentrations is the way.
                py::list values;
                // The stored list may be empty, or shorter than the tiles; the tile types beyond
                // its end count as 1. Three tiles with nothing stored give [1.0, 1.0, 1.0].
                for (std::size_t i = 0; i < t.tiles.size(); ++i)
                    values.append(i < t.concentrations.size() ? t.concentrations[i] : 1.0);
                return values;
            },
            "The relative concentration of each tile type, a list of floats in the order of the\n"
            "tile types: the file's (xgrow's [c], stxg's stoic), the ones it was made with, or 1.\n"
            "simulate(model=\"ktam\") grows it with them, and the xgrow and stxg exports write them.")
        .def(
            "with_concentrations",
            [](const PyTileset& t, py::handle concentrations) {
                // Works on a full copy and leaves the original alone. The argument is read against
                // t, so that a dict's missing entries can keep the values they have there.
                PyTileset changed = t;
                changed.concentrations = ConcentrationsArg(concentrations, t);
                return changed;
            },
            py::arg("concentrations"),
            R"doc(with_concentrations(self, concentrations)
--

with_concentrations(concentrations: Sequence[float] | Mapping[str | int, float]) -> Tileset

A new Tileset, the same in all but the relative concentrations: a list of
one number per tile type, or a dict of tile type names (or indices) to
numbers, the tile types it leaves out keeping theirs. Each must be an int or
a float, finite and at least 0 (0: the tile type never arrives): TypeError or
ValueError naming the entry otherwise.

    >>> t = vantrel.Tileset([vantrel.TileType("S", east=("a", 2)), vantrel.TileType("A", west=("a", 2))])
    >>> t.with_concentrations({"A": 0.5}).concentrations
    [1.0, 0.5]
)doc")
        .def("__getitem__",
             [](const PyTileset& t, long long i) {
                 const long long n = static_cast<long long>(t.tiles.size());
                 // Negative indexes count from the end: with 5 tile types, -1 becomes 4, while -6
                 // becomes -1 and is refused by the next test.
                 if (i < 0) i += n;
                 // It has to be an IndexError. For a class without __iter__, Python iterates by
                 // calling this with 0, 1, 2 and so on until IndexError ends the loop.
                 if (i < 0 || i >= n) throw py::index_error("tile type index out of range");
                 // Builds a new TileType on each call, so t[0] == t[0] holds but t[0] is t[0] does
                 // not.
                 return TileTypeOf(t.tiles[static_cast<std::size_t>(i)]);
             })
        .def("__getitem__",
             [](const PyTileset& t, const py::slice& slice) {
                 py::size_t start = 0, stop = 0, step = 0, length = 0;
                 // Clips the slice to the number of tile types and sets length, so the loop needs
                 // no bounds test; a step of 0 fails here with Python's own ValueError.
                 if (!slice.compute(t.tiles.size(), &start, &stop, &step, &length))
                     throw py::error_already_set();
                 py::list types;
                 // A negative step arrives as a huge unsigned number, and the sum wraps round to
                 // the right index. For t[::-1] on 3 tile types, start is 2 and the indexes come
                 // out as 2, 1, 0. Counting by length instead of comparing with stop is what makes
                 // this work.
                 for (py::size_t k = 0; k < length; ++k) types.append(TileTypeOf(t.tiles[start + k * step]));
                 return types;
             })
        .def_property_readonly(
            "seeds",
            [](const PyTileset& t) {
                py::list seeds;
                for (const SeedTile& s : t.seeds) seeds.append(py::make_tuple(s.name, s.x, s.y));
                return seeds;
            },
            "The seed tiles as (name, x, y): [(\"SEED\", 7, 7)] for a generated tileset.")
        .def_property_readonly(
            "messages", [](const PyTileset& t) { return LinesToList(t.messages); },
            "The lines the generation printed (as vantrel-cli validate prints them), or the reader's warnings.")
        .def_property_readonly(
            "quadrant",
            [](const PyTileset& t) -> py::object {
                // Stored from 0 to 3, with a negative number for none, so quadrant 0 shows as 1
                // and -1 as None.
                return t.quadrant < 0 ? py::object(py::none()) : py::object(py::int_(t.quadrant + 1));
            },
            "The quadrant 1..4 the tileset was generated for; None for a tileset read from files.")
        .def_property_readonly(
            "base",
            [](const PyTileset& t) -> py::object {
                return t.base <= 0 ? py::object(py::none()) : py::object(py::int_(t.base));
            },
            "The side of the generator the tileset was generated from (2 for the Sierpinski L); None\n"
            "for a tileset read from files.")
        .def("__repr__", [](const PyTileset& t) {
            std::string text = "<vantrel.Tileset of " + std::to_string(t.tiles.size()) + " tile types";
            // Left out for a tileset that was not generated, giving "<vantrel.Tileset of 2 tile
            // types>".
            if (t.quadrant >= 0) text += ", quadrant " + std::to_string(t.quadrant + 1);
            return text + ">";
        });
    BindTilesetFiles(tileset);
}

// Validation: what validate() found.
void BindValidationClass(py::module_& module) {
    py::class_<PyValidation>(module, "Validation", R"doc(
What validate found for a legal fractal definition: tile_count, the number of
tile types its tileset has; quadrant, the quadrant 1..4 it was checked in;
messages, the lines vantrel-cli validate prints.
)doc")
        .def_readonly("tile_count", &PyValidation::tileCount)
        .def_readonly("quadrant", &PyValidation::quadrant)
        .def_property_readonly("messages", [](const PyValidation& v) { return LinesToList(v.messages); })
        .def("__repr__", [](const PyValidation& v) {
            // No 1 is added here, since Validate has already stored the quadrant as 1 to 4.
            return "<vantrel.Validation: " + std::to_string(v.tileCount) + " tile types, quadrant " +
                   std::to_string(v.quadrant) + ">";
        });
}

// validate, count_tile_types and generate.
void BindTilesetFunctions(py::module_& module) {
    // The first line of the text and the "--" under it follow CPython's form for a signature in a
    // docstring. It is written by hand, so it has to be changed together with the py::arg names
    // and defaults.
    module.def("validate", &Validate, py::arg("shape"), py::arg("quadrant") = py::none(),
               R"doc(validate(shape, quadrant=None)
--

validate(shape: Shape | str | os.PathLike, quadrant: int | None = None) -> Validation

Checks that shape is a legal fractal definition and counts the tile types of
its tileset, as `vantrel-cli validate` does, without writing anything.

shape is a Shape or the path of a .pts file; quadrant (1..4) defaults to the
one the points are drawn in. Returns a Validation; raises InvalidFractal with
the failure's message (and every line in its messages attribute) when the
shape has no points, no origin or is not a legal definition. The GIL is
released while it runs, and Ctrl+C interrupts it.
)doc");
    module.def("count_tile_types", &CountTileTypes, py::arg("shape"), py::arg("quadrant") = py::none(),
               R"doc(count_tile_types(shape, quadrant=None)
--

count_tile_types(shape: Shape | str | os.PathLike, quadrant: int | None = None) -> int

The number of tile types the tileset of shape has, as validate counts it,
found from the checked definition without building the tiles: much faster
than validate or generate for a large tileset.

shape is a Shape or the path of a .pts file; quadrant (1..4) defaults to the
one the points are drawn in. Raises InvalidFractal as validate does.
)doc");
    module.def("generate", &Generate, py::arg("shape"), py::arg("quadrant") = py::none(),
               py::arg("progress") = py::none(),
               R"doc(generate(shape, quadrant=None, progress=None)
--

generate(shape: Shape | str | os.PathLike, quadrant: int | None = None, progress: Callable[[int, int], object] | None = None) -> Tileset

Generates the tileset of shape, as `vantrel-cli generate` does, and keeps it
in memory: the returned Tileset can be iterated, written with
Tileset.write(tds_path, tdp_path) or simulated.

shape is a Shape or the path of a .pts file; quadrant (1..4) defaults to the
one the points are drawn in. Raises InvalidFractal as validate does, and
issues a LargeTilesetWarning above 7000 tile types. The GIL is released
while it runs, and Ctrl+C interrupts it. progress, when given, is called as
progress(done, total) with the tile types built so far and their number,
between blocks of tiles (at most every 0.1 s, and once at the end); an
exception it raises stops the generation and passes on.
)doc");
}

}  // namespace

// The classes are registered before the functions that return them, and TileType before Tileset.
// pybind11 writes a signature when a function is defined, and a type not yet registered would
// appear there under its C++ name.
void BindTileset(py::module_& module) {
    BindTileTypeClass(module);
    BindTilesetClass(module);
    BindValidationClass(module);
    BindTilesetFunctions(module);
}

}  // namespace vantrel::python
