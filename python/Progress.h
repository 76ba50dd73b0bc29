#ifndef VANTREL_PYTHON_PROGRESS_H
#define VANTREL_PYTHON_PROGRESS_H

#include <pybind11/pybind11.h>

#include <chrono>

namespace vantrel::python {

// The progress= callback of a long call: progress(done, total) called from the core's thread,
// which runs without the GIL, between batches of work. The callback may raise to stop the call:
// Report then throws pybind11::error_already_set, which ends the core call and reaches Python as
// that exception.
class ProgressCallback {
public:
    // callback: a callable, or None for no reports; TypeError for anything else. Hold the GIL.
    explicit ProgressCallback(pybind11::handle callback);

    // Calls the callback with (done, total) when at least 100 ms have passed since the last call,
    // or always when now is true. Takes the GIL for the call when it is not held.
    void Report(long long done, long long total, bool now = false);

private:
    pybind11::handle callback;  // borrowed: the caller's argument outlives the call
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
};

}  // namespace vantrel::python

#endif
