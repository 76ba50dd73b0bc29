#ifndef VANTREL_CLI_ROBUSTNESSOPTIONS_H
#define VANTREL_CLI_ROBUSTNESSOPTIONS_H

#include <string>
#include <vector>

#include "model/Messages.h"

namespace vantrel::cli {

// Runs "vantrel-cli robustness" with the arguments after the program name (args[0] is
// "robustness"):
//   robustness TILESET|SHAPE.pts [--seed SEED.tdp] [--quadrant N] [--gmc G] [--gse G]
//              [--epsilon E] [--error-rate R] [--box R] [--max-tiles N] [--json FILE]
// Returns the exit status: 0 reported; 1 for a shape that is not a legal fractal definition;
// 2 for usage errors and files that could not be read or written.
int RunRobustnessCommand(const std::vector<std::string>& args, model::MessageSink& out);

}  // namespace vantrel::cli

#endif
