/*
 * Checks a progress callback and limits its rate, reading the clock before taking the GIL so that
 * skipped reports never wait for it.
 */
#include "python/Progress.h"

namespace vantrel::python {

namespace py = pybind11;

ProgressCallback::ProgressCallback(py::handle callback) : callback(callback) {
    if (!callback.is_none() && !PyCallable_Check(callback.ptr()))
        throw py::type_error("progress must be None or a callable progress(done, total)");
}

void ProgressCallback::Report(long long done, long long total, bool now) {
    if (callback.is_none()) return;
    const auto time = std::chrono::steady_clock::now();
    if (!now && time - last < std::chrono::milliseconds(100)) return;
    // Set before the call, so the callback's own running time counts towards the 100 ms.
    last = time;
    py::gil_scoped_acquire gil;
    callback(done, total);
}

}  // namespace vantrel::python
