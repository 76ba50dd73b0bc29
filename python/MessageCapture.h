#ifndef VANTREL_PYTHON_MESSAGECAPTURE_H
#define VANTREL_PYTHON_MESSAGECAPTURE_H

#include <chrono>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

// What the core prints on std::cout during one call from Python, collected instead of shown.
// std::cout is one stream for the whole process, so only one capture is active at a time: the
// constructor waits for a process-wide lock, which makes the module's core calls take turns
// when several Python threads use it (separate processes run side by side). Construct it only
// after releasing the GIL, so that a thread waiting for the lock never holds the GIL that the
// running call may need. The destructor puts std::cout's buffer back in every case.
class MessageCapture {
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    // Everything printed so far.
    std::string Text() const { return text.str(); }

private:
    std::unique_lock<std::mutex> lock;
    std::ostringstream text;
    std::streambuf* saved;
};

// The lines of text without their line ends; a final line end does not start another line
// ("a\nb\n" and "a\nb" both give "a", "b").
std::vector<std::string> SplitLines(const std::string& text);

// The message of a failed generation: the last non-empty line before "Tileset generation
// failed", which is the failure's own line (the generator's ERROR line or the command's
// reason); the last non-empty line when there is no such line.
std::string FailureLine(const std::vector<std::string>& lines);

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

#endif
