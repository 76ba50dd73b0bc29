// vantrel.export: vantrel-cli export on a tileset held in memory or on a shape, through the
// export command of commands/.

#include <pybind11/pybind11.h>

#include <string>
#include <vector>

#include "commands/ExportCommand.h"
#include "commands/GenerateCommand.h"
#include "commands/ShapeInput.h"
#include "commands/SheetCommand.h"
#include "python/Bindings.h"
#include "python/PythonArgs.h"
#include "python/PythonCalls.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::commands;

namespace vantrel::python {

namespace py = pybind11;

namespace {

// The last part of a path, as the export's first comment line names its source.
std::string FileNameOf(const std::string& path) {
    // For "maps/a.pts" the last slash is at 4, so the text from 5 on, "a.pts", is the name; a path
    // without a slash is returned whole.
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Arguments are checked and converted first, while the GIL is held. A Tileset then goes to
// ExportTilesetFile and anything else is read as a shape for ExportShape. Both branches leave only
// result, messages and largeCount behind, which the common end turns into an exception, a warning
// or the returned lines.
py::list Export(py::handle what, const std::string& formatName, py::handle pathArg, py::handle fieldSize,
                py::handle quadrantArg) {
    ExportSettings settings;
    if (!ParseSimulatorFormat(formatName, settings.format))
        throw py::value_error("format must be " + TilesetFormatNames(true, true) + ", not \"" + formatName +
                              "\"");
    if (!fieldSize.is_none()) {
        // Python's bool is a kind of int and would pass PyIndex_Check, so True is refused by its
        // own test.
        if (PyBool_Check(fieldSize.ptr()) || !PyIndex_Check(fieldSize.ptr()))
            throw py::type_error("field_size must be None or an integer");
        settings.fieldSize = fieldSize.cast<long long>();
        if (!IsFieldSize(settings.fieldSize))
            throw py::value_error("field_size must be a power of two from 32 to 65536");
    }
    const std::string path = PathArg(pathArg);

    CommandResult result;
    // Set by ExportShape's callback while the GIL is released, when no Python warning can be
    // issued; the end of the function does that. A tileset leaves it at 0, which means no warning.
    long long largeCount = 0;
    CollectingSink messages;
    bool fromShape = false;
    // Ctrl+C stops the generation between batches and the writing between blocks, and the old
    // file stays: the KeyboardInterrupt is raised once the temporary file is gone.
    InterruptCheck interrupt;
    const StopCheck stop = interrupt.Stop();
    // Each branch is a scope of its own, so the GIL released inside it is held again at its
    // closing brace, before the code below raises or builds Python objects.
    if (py::isinstance<PyTileset>(what)) {
        if (!quadrantArg.is_none()) throw py::value_error("quadrant applies to a shape, not to a tileset");
        const PyTileset& tileset = what.cast<const PyTileset&>();
        // Two entries are the tileset file and its seed file, the second empty when there is none:
        // "a/x.tds" and "a/x.tdp" give "x.tds with the seed file x.tdp". Otherwise a quadrant of 0
        // to 3, written as 1 to 4, marks a generated tileset, and a negative one a tileset made in
        // Python.
        if (tileset.files.size() == 2)
            settings.source =
                FileNameOf(tileset.files[0]) +
                (tileset.files[1].empty() ? "" : " with the seed file " + FileNameOf(tileset.files[1]));
        else if (tileset.quadrant >= 0)
            settings.source = "a generated tileset, quadrant " + std::to_string(tileset.quadrant + 1);
        else
            settings.source = "a tileset made in Python";
        // No Python object may be touched from here to the end of the branch. tileset is a
        // reference into the Python object, which the caller's argument keeps alive during the
        // call.
        py::gil_scoped_release release;
        result = ExportWouldOverwrite(path, tileset.files, messages);
        // Skipped unless the overwrite check above came out Ok. A temperature of 0 means that the
        // tileset has none, and 2 is passed instead.
        if (result.Ok())
            result = ExportTilesetFile(tileset.tiles, tileset.seeds, tileset.quadrant, tileset.base, settings,
                                       path, messages, stop, tileset.rules,
                                       tileset.temperature > 0 ? tileset.temperature : Strength(2),
                                       tileset.concentrations);
    } else {
        const PyShape shape = ShapeArg(what);
        fromShape = true;
        // Empty for a Shape object, which has no file: this decides both the source's name and
        // whether there is a file to guard from overwriting. "maps/a.pts" in quadrant index 0
        // becomes "a.pts, quadrant 1".
        const std::string shapePath = py::isinstance<PyShape>(what) ? std::string() : PathArg(what);
        const PointSet& points = shape.points;
        const int quadrant = QuadrantArg(quadrantArg, QuadrantOfPoints(shape.points));
        settings.source = (shapePath.empty() ? std::string("a shape") : FileNameOf(shapePath)) +
                          ", quadrant " + std::to_string(quadrant + 1);
        py::gil_scoped_release release;
        GenerationProgress progress;
        // The generation watches progress.cancel rather than stop, so this hook carries an
        // interrupt over to it. It captures progress and stop by reference; both outlive the
        // ExportShape call. stop is also passed on its own, for the writing.
        progress.betweenBatches = [&] {
            if (stop(false)) progress.cancel = true;
        };
        // For a Shape object result is still as constructed here, so the export below depends on a
        // default CommandResult counting as Ok.
        if (!shapePath.empty()) result = ExportWouldOverwrite(path, {shapePath}, messages);
        if (result.Ok())
            result = ExportShape(
                points, quadrant, settings, path, [&](long long count) { largeCount = count; }, messages,
                &progress, stop);
    }
    // Comes before result is looked at, so that an interrupted export raises KeyboardInterrupt and
    // not an error about the export it cut short.
    interrupt.RaiseIfStopped();
    const std::vector<std::string> lines = SplitLines(messages.Text());
    // Only a shape can be an invalid fractal definition; the same kind of result for a tileset
    // falls through to the ValueError below.
    if (result.kind == CommandResult::Kind::Invalid && fromShape)
        RaiseInvalidFractal(result.message, lines, result.code);
    if (!result.Ok()) {
        const std::string reason = result.message.empty() ? "the export failed" : result.message;
        // Failed becomes an OSError that carries the path; the remaining kinds become a ValueError
        // that carries the result's code.
        if (result.kind == CommandResult::Kind::Failed) RaiseOSError(0, reason, path);
        RaiseCommandValueError(reason, result.code);
    }
    if (largeCount > 0) IssueLargeTilesetWarning(largeCount);
    return LinesToList(lines);
}

// vantrel-cli sheet on a tileset or a shape: the tile types drawn as diagrams.
void TileSheet(py::handle what, py::handle pathArg, py::handle typesArg, long long columns,
               py::handle quadrantArg) {
    const std::string path = PathArg(pathArg);
    // Checked as a long long, before the casts to int below could cut a large value down to one
    // that looks valid.
    if (columns < 0 || columns > 1000)
        throw py::value_error("columns must be from 0 (a square grid) to 1000");
    std::vector<std::string> names;
    if (!typesArg.is_none()) {
        // A str is iterable too: "AB" would otherwise be taken as the two names "A" and "B".
        if (py::isinstance<py::str>(typesArg))
            throw py::type_error("types must be a list of tile type names");
        for (py::handle name : typesArg) names.push_back(name.cast<std::string>());
    }
    CollectingSink messages;
    CommandResult result;
    bool fromShape = false;
    if (py::isinstance<PyTileset>(what)) {
        if (!quadrantArg.is_none()) throw py::value_error("quadrant applies to a shape, not to a tileset");
        const PyTileset& tileset = what.cast<const PyTileset&>();
        // path and names are already C++ strings, so the drawing and writing need no Python object
        // but the tileset that the caller keeps alive.
        py::gil_scoped_release release;
        result = WriteSheetOfTiles(tileset.tiles, names, static_cast<int>(columns), path, messages);
    } else {
        const PyShape shape = ShapeArg(what);
        fromShape = true;
        const int quadrant = QuadrantArg(quadrantArg, QuadrantOfPoints(shape.points));
        py::gil_scoped_release release;
        result = WriteSheetOfShape(shape.points, quadrant, names, static_cast<int>(columns), path, messages);
    }
    if (result.kind == CommandResult::Kind::Invalid && fromShape)
        RaiseInvalidFractal(result.message, SplitLines(messages.Text()), result.code);
    if (!result.Ok()) {
        const std::string reason = result.message.empty() ? "the sheet could not be written" : result.message;
        // The kind of result is not consulted here: the message's wording picks the exception. A
        // text that starts with "Cannot write" and does not mention an extension becomes an
        // OSError, everything else a ValueError, so rewording those messages can change what
        // Python callers catch.
        if (reason.rfind("Cannot write", 0) == 0 && reason.find("extension") == std::string::npos)
            RaiseOSError(0, reason, path);
        throw py::value_error(reason);
    }
}

}  // namespace

// The signatures in the docstrings are written by hand, so a default changed in a py::arg has to
// be changed there as well.
void BindExport(py::module_& module) {
    module.def("tile_sheet", &TileSheet, py::arg("tileset"), py::arg("path"), py::arg("types") = py::none(),
               py::arg("columns") = 0, py::arg("quadrant") = py::none(),
               R"doc(tile_sheet(tileset, path, types=None, columns=0, quadrant=None)
--

tile_sheet(tileset: Tileset | Shape | str | os.PathLike, path: str | os.PathLike, types: list[str] | None = None, columns: int = 0, quadrant: int | None = None) -> None

Draws the tile types as the field's papers draw them, as `vantrel-cli sheet`
does: a square for each, the glue label of every side inside its edge and a
tick across it for each unit of strength (more than 5 written as a number),
the type's index and name below, on a grid of columns squares a row (0: the
smallest square grid). types names the types to draw, in that order (every
type by default). tileset is a Tileset (generated or read) or a shape (a
Shape or the path of a .pts file), generated in memory in the quadrant given
or its own. The extension of path, .svg or .png, chooses the format.

Raises InvalidFractal for a shape that is not a legal fractal definition,
ValueError for a name that names no tile type or a bad extension, and OSError
when the file cannot be written.
)doc");
    // pybind11 itself converts only format, and refuses another type with a TypeError before
    // Export runs; the other arguments arrive as plain handles and are checked inside.
    module.def("export", &Export, py::arg("tileset"), py::arg("format"), py::arg("path"),
               py::arg("field_size") = py::none(), py::arg("quadrant") = py::none(),
               R"doc(export(tileset, format, path, field_size=None, quadrant=None)
--

export(tileset: Tileset | Shape | str | os.PathLike, format: str, path: str | os.PathLike, field_size: int | None = None, quadrant: int | None = None) -> list[str]

Writes the tileset for another simulator, as `vantrel-cli export` does:
format "xgrow" (xgrow's .tiles file), "stxg" (the YAML tileset format of
xgrow's stxg converter and rgrow) or "json" (the same stxg tileset as JSON). tileset is a Tileset (generated or read)
or a shape (a Shape or the path of a .pts file), generated in memory in the
quadrant given or its own. field_size, a power of two from 32 to 65536, sets
the side of the simulator's field; by default the smallest from 256 to 2048
that holds stage 4 of the fractal, or 2048 for a read tileset. The file gets
the tileset's temperature (2 when it has none) and its relative
concentrations other than 1 (xgrow's [c], stxg's stoic).

Returns the lines the export printed (its warnings and the summary line).
Raises InvalidFractal for a shape that is not a legal fractal definition,
ValueError for a tileset the formats cannot hold and OSError when the file
cannot be written.
)doc");
}

}  // namespace vantrel::python
