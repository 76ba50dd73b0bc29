#ifndef VANTREL_PYTHON_PYTHONARGS_H
#define VANTREL_PYTHON_PYTHONARGS_H

#include <pybind11/pybind11.h>

#include <string>
#include <vector>

#include "model/PointSet.h"

namespace vantrel::python {

// What the bindings share: reading Python arguments into core values, the module's exception
// and warning types, and raising them. Quadrants are 1..4 in Python, as the editor and
// vantrel-cli show them, and 0..3 in the core.

// The file system path of a str, bytes or os.PathLike argument (os.fsencode); TypeError for
// anything else.
std::string PathArg(pybind11::handle path);

// The core quadrant 0..3 of a Python quadrant argument: None gives fallback, 1..4 give 0..3;
// anything else raises ValueError (TypeError for a non-integer).
int QuadrantArg(pybind11::handle quadrant, int fallback);

// The module's exception and warning classes, made once when the module is imported.
void DefineErrors(pybind11::module_& module);

// Raises vantrel.InvalidFractal(message) with the attributes messages = lines and code (the
// failure's short code, "not_connected", ...; "invalid" when empty).
[[noreturn]] void RaiseInvalidFractal(const std::string& message, const std::vector<std::string>& lines,
                                      const std::string& code);

// Raises ValueError(message) with the attribute code, for a command's failure that is not about
// the fractal definition.
[[noreturn]] void RaiseCommandValueError(const std::string& message, const std::string& code);

// Issues a vantrel.LargeTilesetWarning with the command line's warning text for count tile types.
// Throws error_already_set when the warning filters turn it into an error.
void IssueLargeTilesetWarning(long long count);

// Raises OSError(err, message, path), which Python turns into the subclass err stands for
// (FileNotFoundError for ENOENT, ...); err 0 gives a plain OSError(message, path).
[[noreturn]] void RaiseOSError(int err, const std::string& message, const std::string& path);

// Python list of message lines.
pybind11::list LinesToList(const std::vector<std::string>& lines);

}  // namespace vantrel::python

#endif
