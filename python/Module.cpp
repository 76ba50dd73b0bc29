// The vantrel Python module: the core's shapes, growth preview, validation and generation for
// notebooks and sweeps. The bindings wrap the core and the commands of commands/; they print
// nothing, and what the core prints is returned as lists of lines.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>

#include "commands/Version.h"
#include "python/Bindings.h"
#include "python/PythonArgs.h"

using namespace vantrel::python;

namespace py = pybind11;

namespace {

// Imports numpy and makes one empty array of each element type the module returns, so that
// pybind11's one-time lookups of numpy's C interface run now, under the import, and never in a
// call: there, a thread holding the GIL would wait on a static initialisation that another thread
// started and cannot finish without the GIL (importing numpy gives the GIL up on the way).
void PrepareNumpy() {
    py::module_::import("numpy");
    const py::array_t<bool> bools(0);
    const py::array_t<int32_t> ints(0);
    const py::array_t<int64_t> longs(0);
    const py::array_t<uint8_t> bytes(0);
}

}  // namespace

PYBIND11_MODULE(vantrel, module) {
    module.doc() = R"doc(Vantrel: generators of discrete self-similar fractals and their aTAM tilesets.

Draw a generator as a Shape, preview its growth with Shape.stage(n), check it
with validate() and generate its temperature-2 tileset with generate(). Every
call runs the same core as the editor and vantrel-cli, with the same checks
and messages. validate_many() and sweep() check many drawings in batches, on
any concurrent.futures-style executor (a process pool, a Dask cluster); the
objects pickle, so they travel to other processes.

    >>> import vantrel
    >>> L = vantrel.Shape([(0, 0), (0, 1), (1, 0)])
    >>> vantrel.validate(L).tile_count
    333
    >>> vantrel.generate(L).write("L.tds", "L.tdp")
    >>> run = vantrel.simulate(L, stages=3)
    >>> run.report["tiles_placed"], run.report["fractal_check"]["passed"]
    (45, True)
)doc";
    module.attr("__version__") = VANTREL_VERSION;
    // Each docstring starts with its own signature in Python's types: pybind11's would show the
    // C++ types that arguments taking several kinds of value are read with. Before it comes the
    // text signature "name(args)\n--\n\n", which Python strips from __doc__ and gives to
    // inspect.signature (it holds names and defaults only: annotations are not allowed there).
    py::options options;
    options.disable_function_signatures();
    PrepareNumpy();
    DefineErrors(module);
    BindShape(module);
    BindTileset(module);
    BindExport(module);
    BindSimulate(module);
    BindTravel(module);
    BindBatch(module);
    AddPythonHelpers(module);
}
