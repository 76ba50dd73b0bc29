/*
 * Turns Python arguments into plain C++ values, and failures of the core into Python exceptions
 * and warnings. DefineErrors has to run first, because it fills the two class pointers that
 * RaiseInvalidFractal and IssueLargeTilesetWarning read. A raising function builds the exception
 * object, sets it as Python's current error and throws py::error_already_set, which picks that
 * error up and carries it through the C++ frames. The functions work through the Python C API, so
 * the caller must hold the GIL.
 */
#include "python/PythonArgs.h"

#include <string>

namespace vantrel::python {

namespace py = pybind11;

namespace {
// Null until DefineErrors runs. The references stored here are never released, so both classes
// stay valid even if Python code deletes the module's attributes.
PyObject* invalidFractal = nullptr;
PyObject* largeTilesetWarning = nullptr;
}  // namespace

std::string PathArg(py::handle path) {
    // os.fsencode through the C API: no Python code runs for a str or bytes path, so that a
    // Ctrl+C arriving now is seen by the call's own checks (which clean up) rather than raised
    // here at an arbitrary point.
    py::object name = py::reinterpret_steal<py::object>(PyOS_FSPath(path.ptr()));
    if (!name) throw py::error_already_set();
    if (PyUnicode_Check(name.ptr())) {
        name = py::reinterpret_steal<py::object>(PyUnicode_EncodeFSDefault(name.ptr()));
        if (!name) throw py::error_already_set();
    }
    // The conversion to std::string keeps the length, so a NUL inside the path survives to be
    // found; used as a C string, the path would end there and name another file.
    std::string text = py::bytes(name);
    if (text.find('\0') != std::string::npos) throw py::value_error("embedded null byte in path");
    return text;
}

int QuadrantArg(py::handle quadrant, int fallback) {
    if (quadrant.is_none()) return fallback;
    if (PyBool_Check(quadrant.ptr()) || !PyIndex_Check(quadrant.ptr()))
        throw py::type_error("quadrant must be None or an int 1, 2, 3 or 4");
    const long long value =
        PyLong_AsLongLong(py::reinterpret_steal<py::object>(PyNumber_Index(quadrant.ptr())).ptr());
    // An int too large for long long gives -1 with OverflowError set; clearing it lets the range
    // test answer as it does for 0 or 5.
    if (PyErr_Occurred()) PyErr_Clear();
    if (value < 1 || value > 4) throw py::value_error("quadrant must be 1, 2, 3 or 4");
    return static_cast<int>(value) - 1;
}

void DefineErrors(py::module_& module) {
    invalidFractal = PyErr_NewExceptionWithDoc(
        "vantrel.InvalidFractal",
        "The shape is not a legal fractal definition (or has no points or no origin).\n\n"
        "str(error) is the failure's own message line, as vantrel-cli prints it; the\n"
        "attribute messages holds every line printed up to the failure.",
        PyExc_ValueError, nullptr);
    largeTilesetWarning = PyErr_NewExceptionWithDoc(
        "vantrel.LargeTilesetWarning",
        "The generated tileset has more than 7000 tile types, which a simulator may find\n"
        "hard to load; the text is the warning vantrel-cli prints.",
        PyExc_UserWarning, nullptr);
    if (!invalidFractal || !largeTilesetWarning) throw py::error_already_set();
    module.attr("InvalidFractal") = py::handle(invalidFractal);
    module.attr("LargeTilesetWarning") = py::handle(largeTilesetWarning);
}

py::list LinesToList(const std::vector<std::string>& lines) {
    py::list list;
    // Messages are 8-bit text; bytes that are not UTF-8 come through as surrogate escapes.
    for (const std::string& line : lines) {
        PyObject* text =
            PyUnicode_DecodeUTF8(line.data(), static_cast<Py_ssize_t>(line.size()), "surrogateescape");
        if (!text) throw py::error_already_set();
        list.append(py::reinterpret_steal<py::object>(text));
    }
    return list;
}

void RaiseInvalidFractal(const std::string& message, const std::vector<std::string>& lines,
                         const std::string& code) {
    py::object error = py::reinterpret_borrow<py::object>(invalidFractal)(message);
    error.attr("messages") = LinesToList(lines);
    error.attr("code") = code.empty() ? py::object(py::str("invalid")) : py::object(py::str(code));
    // Setting the finished object, not the class with a text, keeps the attributes added above.
    PyErr_SetObject(invalidFractal, error.ptr());
    throw py::error_already_set();
}

void RaiseCommandValueError(const std::string& message, const std::string& code) {
    py::object error = py::reinterpret_borrow<py::object>(PyExc_ValueError)(message);
    error.attr("code") = code.empty() ? py::object(py::str("failed")) : py::object(py::str(code));
    PyErr_SetObject(PyExc_ValueError, error.ptr());
    throw py::error_already_set();
}

void IssueLargeTilesetWarning(long long count) {
    const std::string text =
        "Warning:  The tileset you have created consists of " + std::to_string(count) +
        " unique tiletypes.\nThat is a very large number and may be very difficult to load "
        "in the simulator.";
    if (PyErr_WarnEx(largeTilesetWarning, text.c_str(), 2) != 0) throw py::error_already_set();
}

void RaiseOSError(int err, const std::string& message, const std::string& path) {
    py::object type = py::module_::import("builtins").attr("OSError");
    // Only the form with an errno fills OSError's filename field, so without one the path goes
    // into the text.
    py::object error = err != 0 ? type(err, message, py::str(path)) : type(message + ": '" + path + "'");
    // The constructor may return a subclass, such as FileNotFoundError for ENOENT, so the type is
    // taken from the object itself.
    PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(error.ptr())), error.ptr());
    throw py::error_already_set();
}

}  // namespace vantrel::python
