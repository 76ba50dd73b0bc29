// Runs the Python part of the module (Helpers.py, compiled in as a string) in the module's
// namespace when the module is imported.

#include <pybind11/pybind11.h>

#include "python/Bindings.h"
#include "python/Helpers.h"

namespace vantrel::python {

namespace py = pybind11;

void AddPythonHelpers(py::module_& module) {
    py::dict names = module.attr("__dict__");
    // Compiled under a name of its own, so that tracebacks say where a line comes from.
    py::object code = py::module_::import("builtins")
                          .attr("compile")(py::str(kHelpersSource), "<vantrel Helpers.py>", "exec");
    py::module_::import("builtins").attr("exec")(code, names);
}

}  // namespace vantrel::python
