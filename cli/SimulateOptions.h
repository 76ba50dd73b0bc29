#ifndef VANTREL_CLI_SIMULATEOPTIONS_H
#define VANTREL_CLI_SIMULATEOPTIONS_H

#include <string>
#include <vector>

#include "model/Messages.h"

namespace vantrel::cli {

// vantrel-cli simulate: args are the command line after the program name, args[0] being
// "simulate". Parses the options, runs RunSimulation (commands/SimulateCommand.h) with its lines to out
// and its progress line on std::cerr, and returns its exit status; a usage error prints the message and the
// command's usage on std::cerr and returns 2.
int RunSimulateCommand(const std::vector<std::string>& args, model::MessageSink& out);

// The usage text of the command.
extern const char* const kSimulateUsage;

}  // namespace vantrel::cli

#endif
