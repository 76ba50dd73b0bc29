#ifndef VANTREL_PYTHON_PYTHONCALLS_H
#define VANTREL_PYTHON_PYTHONCALLS_H

#include <pybind11/pybind11.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "model/StopCheck.h"

namespace vantrel::python {

// What the calls from Python share: the lines of the messages a call collected, and Ctrl+C.
// Each call collects its messages in a sink of its own (CollectingSink), so calls from several
// Python threads run side by side, each with the GIL released while the core works.

// The lines of text without their line ends; a final line end does not start another line
// ("a\nb\n" and "a\nb" both give "a", "b").
std::vector<std::string> SplitLines(const std::string& text);

// Lets a long call running without the GIL notice Ctrl+C: Check() takes the GIL at most every
// 50 ms and runs Python's signal handlers; when one raises (KeyboardInterrupt), it throws
// pybind11::error_already_set, which ends the core call and reaches Python as that exception.
// The first check of a call always looks.
class InterruptCheck {
public:
    void Check();
    // Checks now, however recently the last check ran.
    void CheckNow();

    // For core work that stops when asked and cleans up after itself (an output file's temporary
    // removed) before the exception may reach Python: a StopCheck that answers true once Ctrl+C
    // was pressed (checking as Check does, and always when asked for the last time), keeping the
    // exception instead of throwing it. Call RaiseIfStopped with the GIL held after the work.
    model::StopCheck Stop();
    // Throws the exception a Stop() check kept, if any. Hold the GIL.
    void RaiseIfStopped();
    // True once a Stop() check kept an exception.
    bool Stopped() const { return static_cast<bool>(kept); }

private:
    std::chrono::steady_clock::time_point last{};
    std::shared_ptr<pybind11::error_already_set> kept;
};

}  // namespace vantrel::python

#endif
