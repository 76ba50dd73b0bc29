/*
 * Splits collected message text into lines, and polls Python's signal handlers for core work that
 * runs without the GIL, either throwing the exception at once or keeping it until the caller asks.
 */
#include "python/PythonCalls.h"

#include <pybind11/pybind11.h>

namespace vantrel::python {

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

void InterruptCheck::Check() {
    const auto now = std::chrono::steady_clock::now();
    if (now - last < std::chrono::milliseconds(50)) return;
    CheckNow();
}

void InterruptCheck::CheckNow() {
    // Stamped before the GIL is taken, so time spent waiting for it counts towards the 50 ms.
    last = std::chrono::steady_clock::now();
    pybind11::gil_scoped_acquire gil;
    if (PyErr_CheckSignals() != 0) throw pybind11::error_already_set();
}

model::StopCheck InterruptCheck::Stop() {
    return [this](bool lastCheck) {
        if (kept) return true;
        if (!lastCheck && std::chrono::steady_clock::now() - last < std::chrono::milliseconds(50))
            return false;
        try {
            CheckNow();
        } catch (pybind11::error_already_set& error) {
            // Kept so that the core can finish its clean-up; each later check then answers true at
            // once.
            kept = std::make_shared<pybind11::error_already_set>(std::move(error));
            return true;
        }
        return false;
    };
}

void InterruptCheck::RaiseIfStopped() {
    if (kept) throw pybind11::error_already_set(*kept);
}

}  // namespace vantrel::python
