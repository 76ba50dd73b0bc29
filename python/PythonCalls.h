#ifndef VANTREL_PYTHON_PYTHONCALLS_H
#define VANTREL_PYTHON_PYTHONCALLS_H

#include <chrono>
#include <string>
#include <vector>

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
class InterruptCheck {
public:
    void Check();
    // Checks now, however recently the last check ran.
    void CheckNow();

private:
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
};

}  // namespace vantrel::python

#endif
