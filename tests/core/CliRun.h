#ifndef VANTREL_TESTS_CORE_CLIRUN_H
#define VANTREL_TESTS_CORE_CLIRUN_H

// vantrel-cli run in-process through RunCommandLine, with both streams captured.

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "TestUtil.h"
#include "cli/CommandLine.h"

struct CliRun {
    int status;
    std::string out;
    std::string err;
};

inline CliRun RunCli(std::vector<std::string> args) {
    args.insert(args.begin(), "vantrel-cli");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(&arg[0]);
    argv.push_back(nullptr);
    std::ostringstream err;
    std::streambuf* savedErr = std::cerr.rdbuf(err.rdbuf());
    CoutCapture out;
    CliRun run;
    run.status = RunCommandLine(static_cast<int>(args.size()), argv.data());
    std::cerr.rdbuf(savedErr);
    run.out = out.Text();
    run.err = err.str();
    return run;
}

inline bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

#endif
