// vantrel.Shape: a generator drawing as a set of points, read from and written to .pts shape
// files, its default quadrant, and the stages of its growth preview as NumPy arrays.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "commands/RenderCommand.h"
#include "commands/ShapeInput.h"
#include "model/CellGrid.h"
#include "model/Limits.h"
#include "model/Preview.h"
#include "pictures/Picture.h"
#include "python/Bindings.h"
#include "python/PythonArgs.h"
#include "python/PythonCalls.h"

using namespace vantrel::model;
using namespace vantrel::pictures;
using namespace vantrel::commands;

namespace vantrel::python {

namespace py = pybind11;

namespace {

// One coordinate of a point given from Python: any integer (int, NumPy integer) in the range of
// the core's 32-bit coordinates.
int Coordinate(py::handle value, py::handle point) {
    // PyIndex_Check lets NumPy integers in and keeps floats out. bool needs its own test, because
    // Python's True is an int and would pass as 1.
    if (!PyIndex_Check(value.ptr()) || PyBool_Check(value.ptr()))
        throw py::type_error("each point must be a pair (x, y) of integers, not " +
                             py::repr(point).cast<std::string>());
    py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
    if (!index) throw py::error_already_set();
    // A value beyond long long sets overflow and returns -1 without an exception. So -1 alone is
    // no error, as in the valid point (-1, 0); only a pending exception marks a failure.
    int overflow = 0;
    const long long n = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
    if (n == -1 && PyErr_Occurred()) throw py::error_already_set();
    if (overflow != 0 || n < INT32_MIN || n > INT32_MAX)
        throw py::value_error("coordinate out of range in point " + py::repr(point).cast<std::string>() +
                              ": coordinates are 32-bit integers");
    return static_cast<int>(n);
}

// Builds a new list on each call, in stored order, so a caller who changes it leaves the shape as
// it was.
py::list PointList(const PointSet& points) {
    py::list list;
    for (const Point& p : points.Points()) list.append(py::make_tuple(p.x, p.y));
    return list;
}

// Reads the file without the GIL, then sorts the outcome: points found give the shape, a failure
// that reported nothing becomes OSError, and a failure with messages or a file without points
// becomes ValueError.
PyShape ReadShape(py::handle pathArg) {
    const std::string path = PathArg(pathArg);
    PyShape shape;
    bool ok = false;
    int err = 0;
    CollectingSink messages;
    {
        py::gil_scoped_release release;
        // errno is cleared so that an old value is not taken for this read's, and copied before
        // the scope ends, because taking the GIL back may overwrite it.
        errno = 0;
        ok = shape.points.ReadFile(path, messages);
        err = errno;
    }
    const std::string text = messages.Text();
    if (ok && shape.points.Size() > 0) {
        // What the reader passed over (text between or inside tuples, an incomplete last tuple)
        // comes as a UserWarning per line; the shape is read all the same.
        for (const std::string& line : SplitLines(text)) {
            if (!line.empty() && PyErr_WarnEx(PyExc_UserWarning, line.c_str(), 1) != 0)
                throw py::error_already_set();
        }
        return shape;
    }
    const std::string message = "Failed to read point set from input file '" + path + "'";
    std::string reason;
    for (const std::string& line : SplitLines(text)) {
        // Joins the non-empty lines with line ends between them and none at the end: "a", "", "b"
        // give "a\nb".
        if (!line.empty()) reason += (reason.empty() ? "" : "\n") + line;
    }
    // OSError names the file in its own filename field.
    if (!ok && reason.empty())
        RaiseOSError(err != 0 ? err : EIO, "Failed to read point set from input file", path);
    // A file read through with no tuple in it: what the reader skipped says where the text went.
    if (ok) throw py::value_error(message + ": it holds no points" + (reason.empty() ? "" : "\n" + reason));
    throw py::value_error(message + ":\n" + reason);
}

void WriteShape(const PyShape& shape, py::handle pathArg) {
    const std::string path = PathArg(pathArg);
    bool ok = false;
    int err = 0;
    {
        py::gil_scoped_release release;
        errno = 0;
        ok = shape.points.WriteFile(path);
        err = errno;
    }
    // EIO fills in when the write failed but left errno at 0, so the OSError still carries an
    // errno and the file name.
    if (!ok) RaiseOSError(err != 0 ? err : EIO, "Failed to write point set to file", path);
}

// The axes belong to the quadrants on both sides, and the origin to all four: x = 0 passes whether
// signX is positive or negative.
bool InQuadrant(const Point& p, int quadrant) {
    QuadrantLayout layout;
    QuadrantLayoutOf(quadrant, layout);
    return (layout.signX > 0 ? p.x >= 0 : p.x <= 0) && (layout.signY > 0 ? p.y >= 0 : p.y <= 0);
}

// Stage n of the growth preview of shape drawn in quadrant, as the editor's Forward computes
// it from stage 1, cut to the box from the origin to the outermost cells.
py::array_t<bool> Stage(const PyShape& shape, long long n, py::handle quadrantArg) {
    const int quadrant = QuadrantArg(quadrantArg, QuadrantOfPoints(shape.points));
    if (n < 1) throw py::value_error("the stage must be 1 or more");
    // A point across an axis is refused before any growth, because the result is cut to one box
    // with the origin in its corner, which would leave such a point out.
    for (const Point& p : shape.points.Points()) {
        if (!InQuadrant(p, quadrant))
            throw py::value_error("point (" + std::to_string(p.x) + "," + std::to_string(p.y) +
                                  ") lies outside quadrant " + std::to_string(quadrant + 1));
    }
    QuadrantLayout layout;
    QuadrantLayoutOf(quadrant, layout);
    // bounds starts as the quadrant's default grid and is handed to GridBoundsForBox to be fitted
    // to the drawing. When BoundingBox gives false, that call is skipped and the default stands.
    GridBounds bounds = layout.bounds, box;
    bool grows = false;
    if (BoundingBox(shape.points, box) && !GridBoundsForBox(layout.bounds, box, bounds, grows))
        throw py::value_error("the shape's points need a grid of more than " + std::to_string(kMaxGridSide) +
                              " columns or rows, the most the grid can hold.");

    CellGrid grid(bounds.minX, bounds.maxX, bounds.minY, bounds.maxY), previewBase;
    for (const Point& p : shape.points.Points()) grid.Set(p.x, p.y, 1);
    GrowthState state;
    // The extremes of the drawing are the extents of stage 1, so n = 1, which skips the loop
    // below, is still cropped to the drawing.
    const GeneratorExtremes extremes = FindGeneratorExtremes(grid, quadrant);
    state.extentX = extremes.x;
    state.extentY = extremes.y;
    ForwardResult result;
    InterruptCheck interrupt;
    {
        py::gil_scoped_release release;
        // A generator of one cell gives the same picture at every stage.
        const bool fixed = extremes.widthX == 1 && extremes.widthY == 1;
        // s is the stage the grid holds, so stage 3 takes two advances, at s = 1 and s = 2. A
        // generator of one cell skips the loop however large n is.
        for (long long s = 1; s < n && !fixed; ++s) {
            // May throw while the GIL is released; unwinding ends the release scope, which takes
            // the GIL back before the exception reaches Python.
            interrupt.Check();
            result = AdvanceStage(grid, previewBase, quadrant, state);
            if (result.status != ForwardResult::Advanced) break;
        }
    }
    if (result.status == ForwardResult::NoOrigin)
        RaiseInvalidFractal(
            "This is not a valid self-similar fractal:\nThe origin point (0, 0) must be selected.", {},
            "no_origin");
    if (result.status == ForwardResult::TooLarge)
        throw py::value_error("The next stage of this fractal is too large to show:\nit needs " +
                              std::to_string(result.neededSide) +
                              " columns or rows, and the grid holds at most " + std::to_string(kMaxGridSide) +
                              ".");

    // Each extent is the end of the box away from the origin, and 0 is the other end: extentX = -4
    // gives x0 = -4, x1 = 0 and width 5, while extentX = 4 gives 0, 4 and the same width.
    const int x0 = std::min(0, state.extentX), x1 = std::max(0, state.extentX);
    const int y0 = std::min(0, state.extentY), y1 = std::max(0, state.extentY);
    const py::ssize_t width = static_cast<py::ssize_t>(x1) - x0 + 1;
    const py::ssize_t height = static_cast<py::ssize_t>(y1) - y0 + 1;
    py::array_t<bool> picture({height, width});
    bool* out = picture.mutable_data();
    {
        py::gil_scoped_release release;  // a large stage takes a while to copy
        // Row 0 holds the lowest y, so rows run north. Cells lie row by row: with width 5, row 1
        // and column 2 land at out[7].
        for (py::ssize_t row = 0; row < height; ++row) {
            for (py::ssize_t col = 0; col < width; ++col)
                out[row * width + col] =
                    grid.Get(static_cast<int>(x0 + col), static_cast<int>(y0 + row)) != 0;
        }
    }
    return picture;
}

// vantrel-cli render on a shape in memory: stage n grown as the editor's Forward grows it, its
// selected cells written as a PNG or SVG picture.
void Render(py::handle shapeArg, long long n, py::handle pathArg, py::handle quadrantArg, long long cellSize,
            bool gridLines) {
    // A copy of the shape, so the work done without the GIL does not depend on the caller's
    // object. The arguments are checked before the growth starts, so a bad extension or cell size
    // fails at once.
    const PyShape shape = ShapeArg(shapeArg);
    const int quadrant = QuadrantArg(quadrantArg, QuadrantOfPoints(shape.points));
    const std::string path = PathArg(pathArg);
    // The limits are tested on the long long values, ahead of the casts to int: casting first
    // would turn 4294967297 into 1 and hide the excess.
    if (!WithinLimit(LimitId::RenderStage, n))
        throw py::value_error(LimitMessage(LimitId::RenderStage, "stage", std::to_string(n)));
    if (!WithinLimit(LimitId::CellSize, cellSize))
        throw py::value_error(LimitMessage(LimitId::CellSize, "cell_size", std::to_string(cellSize)));
    PictureFormat format;
    if (!PictureFormatOf(path, format)) throw py::value_error("the picture's name must end in .png or .svg");
    PictureOptions options;
    options.cellSize = static_cast<int>(cellSize);
    options.gridLines = gridLines;

    // Ctrl+C stops the growth between stages and the writing between batches of rows, and the old
    // picture stays: the KeyboardInterrupt is raised once the temporary file is gone.
    InterruptCheck interrupt;
    // One check serves both the growth and the writing. It keeps the exception instead of throwing
    // it, so each of the two phases must be followed by RaiseIfStopped.
    const StopCheck stop = interrupt.Stop();
    CellGrid grid;
    CommandResult grown;
    CollectingSink why;
    {
        py::gil_scoped_release release;
        grown = GrowShapeStage(shape.points, quadrant, static_cast<int>(n), grid, why, stop);
    }
    // Comes before the result is looked at, since a growth cut short by Ctrl+C would otherwise be
    // reported as a failed command. The same order holds after the writing.
    interrupt.RaiseIfStopped();
    if (!grown.Ok()) {
        std::string failure = why.Text();
        if (!failure.empty() && failure.back() == '\n') failure.pop_back();
        if (grown.kind == CommandResult::Kind::Invalid)
            RaiseInvalidFractal(failure, SplitLines(failure), grown.code);
        RaiseCommandValueError(failure, grown.code);
    }

    GridBounds cells;
    SelectedBounds(grid, cells);
    long long width = 0, height = 0;
    PictureSize(cells, options, width, height);
    // A false from WriteGridPicture does not tell a size refusal from a file error, so the size is
    // judged here too, to choose between ValueError and OSError. The pixel product counts for PNG
    // alone and is computed only when both sides are within kMaxPictureSide.
    const bool tooLarge = width > kMaxPictureSide || height > kMaxPictureSide ||
                          (format == PictureFormat::Png && width * height > kMaxPicturePixels);
    bool written = false;
    int err = 0;
    CollectingSink messages;
    {
        py::gil_scoped_release release;
        errno = 0;
        written = WriteGridPicture(grid, cells, options, path, messages, stop);
        err = errno;
    }
    interrupt.RaiseIfStopped();
    if (written) return;
    const std::string reason =
        messages.Errors().empty() ? "Failed to write the picture" : messages.Errors().back();
    if (tooLarge) throw py::value_error(reason);
    RaiseOSError(err != 0 ? err : EIO, reason, path);
}

// Equal counts, and every point of a found in b, make the two sets equal in whatever order they
// are stored. This holds only while a has no point twice.
bool SamePoints(const PyShape& a, const PyShape& b) {
    if (a.points.Size() != b.points.Size()) return false;
    for (const Point& p : a.points.Points()) {
        if (b.points.IndexOf(p.x, p.y) < 0) return false;
    }
    return true;
}

}  // namespace

// Takes any iterable, a generator included, reads it once and gives the ids in that order. One bad
// item fails the whole call, so no partly filled shape gets out.
PyShape ShapeFromPoints(py::handle points) {
    PyShape shape;
    // Text is iterable too, so without this test a path would fail on its first character with a
    // message about pairs instead of pointing to Shape.read.
    if (PyUnicode_Check(points.ptr()) || PyBytes_Check(points.ptr()))
        throw py::type_error(
            "Shape() takes an iterable of (x, y) pairs; use Shape.read(path) for a .pts file");
    py::iterator it = py::iter(points);
    int id = 0;
    for (py::handle item : it) {
        // Text such as "ab" is a sequence of length 2, hence the separate tests for str and bytes.
        if (!PySequence_Check(item.ptr()) || PyUnicode_Check(item.ptr()) || PyBytes_Check(item.ptr()) ||
            PySequence_Size(item.ptr()) != 2) {
            // PySequence_Size returns -1 with an exception set when the item's length cannot be
            // had. It is cleared so that repr does not run with an error pending and the TypeError
            // takes its place.
            if (PyErr_Occurred()) PyErr_Clear();
            throw py::type_error("each point must be a pair (x, y) of integers, not " +
                                 py::repr(item).cast<std::string>());
        }
        py::sequence pair = py::reinterpret_borrow<py::sequence>(item);
        const int x = Coordinate(pair[0], item);
        const int y = Coordinate(pair[1], item);
        // Looked up before adding, which keeps the points unique; SamePoints relies on that.
        if (shape.points.IndexOf(x, y) >= 0)
            throw py::value_error("duplicate point (" + std::to_string(x) + "," + std::to_string(y) + ")");
        shape.points.Add(Point(x, y, ++id));
    }
    return shape;
}

// Up to 12 points, the text is a Python expression that makes an equal shape, such as
// vantrel.Shape([(0, 0), (0, 1)]); no points give vantrel.Shape([]). From 13 points on, only the
// count is shown.
std::string ShapeRepr(const PyShape& shape) {
    const std::size_t n = shape.points.Size();
    if (n > 12) return "<vantrel.Shape of " + std::to_string(n) + " points>";
    std::string text = "vantrel.Shape([";
    for (std::size_t i = 0; i < n; ++i) {
        const Point& p = shape.points.At(i);
        text += (i ? ", (" : "(") + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
    }
    return text + "])";
}

namespace {

// The Shape of a pickled state (its points), every refusal a ValueError naming the points, as
// every class's unpickler refuses a state.
PyShape ShapeFromState(const py::tuple& state) {
    if (state.size() != 1) throw py::value_error("bad state of a vantrel.Shape: expected a tuple of 1 item");
    // pybind11's type_error and value_error are C++ exceptions thrown by the checks, while errors
    // raised inside Python calls arrive as error_already_set, so each needs its own catch.
    try {
        return ShapeFromPoints(state[0]);
    } catch (const py::type_error& error) {
        throw py::value_error(std::string("bad state of a vantrel.Shape: points: ") + error.what());
    } catch (const py::value_error& error) {
        throw py::value_error(std::string("bad state of a vantrel.Shape: points: ") + error.what());
    } catch (py::error_already_set& error) {
        // Other exceptions, such as KeyboardInterrupt or MemoryError, say nothing about the state
        // and pass on unchanged.
        if (!error.matches(PyExc_TypeError) && !error.matches(PyExc_ValueError)) throw;
        throw py::value_error("bad state of a vantrel.Shape: points: " +
                              py::str(error.value()).cast<std::string>());
    }
}

}  // namespace

// The order of the tests matters. A Shape and a str are both iterable, so the Shape is copied
// directly and paths go to ReadShape before the general case could take them for pairs. The result
// is the caller's own copy.
PyShape ShapeArg(py::handle shape) {
    if (py::isinstance<PyShape>(shape)) return shape.cast<const PyShape&>();
    if (PyUnicode_Check(shape.ptr()) || PyBytes_Check(shape.ptr()) || py::hasattr(shape, "__fspath__"))
        return ReadShape(shape);
    // Any other iterable is taken as its (x, y) pairs, as Shape(points) takes them.
    if (py::hasattr(shape, "__iter__")) return ShapeFromPoints(shape);
    throw py::type_error("expected a vantrel.Shape, (x, y) pairs or the path of a .pts shape file, not " +
                         py::repr(py::type::handle_of(shape)).cast<std::string>());
}

namespace {

// Shape: its points, .pts files and the growth preview's stages.
void BindShapeClass(py::module_& module) {
    py::class_<PyShape>(module, "Shape", R"doc(Shape(points=())
--

A drawn generator: a set of grid points (x, y) with 32-bit integer coordinates.

Shape(points) takes an iterable of (x, y) pairs (tuples, lists, rows of an
(n, 2) NumPy array); Shape.read(path) reads a .pts shape file. The order of
the points is kept (it is the order Shape.write writes), but two shapes are
equal when they hold the same points (and hash alike). Shapes pickle and
copy.

    >>> L = vantrel.Shape([(0, 0), (0, 1), (1, 0)])
    >>> L.quadrant
    1
)doc")
        .def(py::init([](py::handle points) { return ShapeFromPoints(points); }),
             py::arg("points") = py::tuple(),
             "__init__(self, points=())\n--\n\n"
             "Shape(points: Iterable[tuple[int, int]] = ()) -> Shape\n\n"
             "Makes a shape of the (x, y) pairs of points. Raises TypeError for anything that is not a pair\n"
             "of integers, ValueError for a duplicate point or a coordinate outside the 32-bit range.")
        .def_static("read", &ReadShape, py::arg("path"),
                    "read(path)\n--\n\n"
                    "read(path: str | os.PathLike) -> Shape\n\n"
                    "Reads a .pts shape file, as vantrel-cli and the editor's Open read it.\n\n"
                    "Raises OSError when the file cannot be opened and ValueError when it holds no\n"
                    "points or a bad one (duplicate, coordinate out of range, a NUL byte inside a\n"
                    "tuple); the message is the command line's \"Failed to read point set from input\n"
                    "file '...'\" with the reason and where it is. Text the reader skipped, and an\n"
                    "incomplete last tuple, give a UserWarning each, with its line and column.")
        .def(
            "write", &WriteShape, py::arg("path"),
            "write(self, path)\n--\n\n"
            "write(path: str | os.PathLike) -> None\n\n"
            "Writes the points to a .pts shape file as \"(x,y) \" tuples in their order; OSError on failure.")
        .def_property_readonly(
            "points", [](const PyShape& s) { return PointList(s.points); },
            "The points as a list of (x, y) tuples.")
        .def_property_readonly(
            "quadrant", [](const PyShape& s) { return QuadrantOfPoints(s.points) + 1; },
            "The quadrant 1..4 the points are drawn in, chosen as the editor's Open and vantrel-cli\n"
            "choose it: 3 when some x and some y are negative, 4 when only some x, 2 when only\n"
            "some y, otherwise 1.")
        .def("stage", &Stage, py::arg("n"), py::arg("quadrant") = py::none(),
             R"doc(stage(self, n, quadrant=None)
--

stage(n: int, quadrant: int | None = None) -> numpy.ndarray[bool]

Stage n of the fractal's growth, as the editor's growth preview draws it:
stage 1 is the drawing, and each further stage places a copy of the current
picture at every generator point scaled by the picture's size.

Returns a 2-D bool array a with a[y - y0, x - x0] true for each selected
cell, over the box from the origin (0, 0) to the outermost cells: rows go
north (plot with imshow(a, origin="lower")), and the origin is the corner
a[0, 0] in quadrant 1, a[-1, 0] in 2, a[-1, -1] in 3 and a[0, -1] in 4.
quadrant (1..4) defaults to the shape's own.

Raises InvalidFractal when (0, 0) is not a point (for n > 1), and ValueError
when a point lies outside the quadrant or a stage needs a grid of more than
10000 columns or rows (the editor's limit).
)doc")
        .def("__len__", [](const PyShape& s) { return s.points.Size(); })
        .def("__iter__", [](const PyShape& s) { return py::iter(PointList(s.points)); })
        .def("__contains__",
             [](const PyShape& s, py::handle point) {
                 // Answers False, instead of raising, for something that cannot be a point: a
                 // wrong length, text, or a coordinate beyond 32 bits as in (2**40, 0), where
                 // cast<int> throws cast_error. Errors that the object raises while being read
                 // count as False too.
                 try {
                     py::sequence pair = py::reinterpret_borrow<py::sequence>(point);
                     if (!PySequence_Check(point.ptr()) || py::len(pair) != 2) return false;
                     return s.points.IndexOf(pair[0].cast<int>(), pair[1].cast<int>()) >= 0;
                 } catch (const py::error_already_set&) {
                     return false;
                 } catch (const py::cast_error&) {
                     return false;
                 }
             })
        .def("__eq__",
             [](const PyShape& a, py::handle b) {
                 // The type test comes first because the cast would throw for another type; a list
                 // of the same points therefore compares as False.
                 return py::isinstance<PyShape>(b) && SamePoints(a, b.cast<const PyShape&>());
             })
        .def("__repr__", &ShapeRepr)
        .def(py::pickle([](const PyShape& s) { return py::make_tuple(PointList(s.points)); },
                        [](py::tuple state) { return ShapeFromState(state); }));
}

// render: a stage's picture as a file.
void BindRenderFunction(py::module_& module) {
    // Render receives stage and cell_size as long long, so a value just beyond int still gets its
    // limit message rather than pybind11's argument TypeError.
    module.def("render", &Render, py::arg("shape"), py::arg("stage"), py::arg("path"),
               py::arg("quadrant") = py::none(), py::arg("cell_size") = 1, py::arg("grid_lines") = false,
               R"doc(render(shape, stage, path, quadrant=None, cell_size=1, grid_lines=False)
--

render(shape: Shape | str | os.PathLike, stage: int, path: str | os.PathLike, quadrant: int | None = None, cell_size: int = 1, grid_lines: bool = False) -> None

Writes the picture of growth stage `stage` of shape (1 is the drawing
itself), as `vantrel-cli render` does: grown as the editor's Forward grows
it, cropped to the stage's cells, black on white, north up, cell_size pixels
a cell, with light grey grid lines when grid_lines is true. The format
follows the extension of path, .png or .svg; the file is written through a
temporary file renamed into place.

shape is a Shape or the path of a .pts file; quadrant (1..4) defaults to the
one the points are drawn in. Raises InvalidFractal when a stage after the
first is asked for and (0, 0) is not a point, ValueError for a stage too
large for the grid, a bad extension or cell size, or a picture beyond the
size limits, and OSError when the file cannot be written.
)doc");
}

}  // namespace

// Runs during the import, after DefineErrors, whose InvalidFractal class the functions bound here
// raise.
void BindShape(py::module_& module) {
    BindShapeClass(module);
    BindRenderFunction(module);
}

}  // namespace vantrel::python
