#ifndef VANTREL_TESTS_CORE_CLIRUN_H
#define VANTREL_TESTS_CORE_CLIRUN_H

// vantrel-cli run in-process, for the command-line and golden-file tests.

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "TestUtil.h"
#include "cli/CommandLine.h"

using namespace vantrel::cli;

// An argv for RunCommandLine: "vantrel-cli" followed by the arguments, ended by a null pointer.
class CommandArgs {
public:
    explicit CommandArgs(std::vector<std::string> arguments) : args(std::move(arguments)) {
        args.insert(args.begin(), "vantrel-cli");
        for (std::string& arg : args) pointers.push_back(&arg[0]);
        pointers.push_back(nullptr);
    }
    CommandArgs(const CommandArgs&) = delete;
    CommandArgs& operator=(const CommandArgs&) = delete;
    int Count() const { return static_cast<int>(args.size()); }
    char** Values() { return pointers.data(); }

private:
    std::vector<std::string> args;
    std::vector<char*> pointers;
};

// What one run printed and returned.
struct CliRun {
    int status;
    std::string out;
    std::string err;
};

// Runs vantrel-cli with the arguments, collecting both of its standard streams (the command
// line's sink writes to them, as the real program does).
inline CliRun RunCli(const std::vector<std::string>& arguments) {
    CommandArgs argv(arguments);
    std::ostringstream out, err;
    std::streambuf* savedOut = std::cout.rdbuf(out.rdbuf());
    std::streambuf* savedErr = std::cerr.rdbuf(err.rdbuf());
    CliRun run;
    run.status = RunCommandLine(argv.Count(), argv.Values());
    std::cout.rdbuf(savedOut);
    std::cerr.rdbuf(savedErr);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// vantrel-cli simulate with the arguments, in-process.
inline CliRun Simulate(std::vector<std::string> args) {
    args.insert(args.begin(), "simulate");
    return RunCli(args);
}

inline bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// An example shape of the source tree, by its file name.
inline std::string Example(const std::string& name) {
    return std::string(VANTREL_TEST_DATA) + "/../examples/" + name;
}

inline bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

#endif
