#ifndef VANTREL_CLI_EXPORTOPTIONS_H
#define VANTREL_CLI_EXPORTOPTIONS_H

#include <string>
#include <vector>

#include "model/Messages.h"

namespace vantrel::cli {

// Runs "vantrel-cli export" with the arguments after the program name (args[0] is "export"):
//   export TILESET.tds [--seed SEED.tdp] --format xgrow|stxg [-o OUT] [--size N]
//   export SHAPE.pts [--quadrant Q] --format xgrow|stxg [-o OUT] [--size N]
// A file ending in ".tds" (in any case) is read as a tileset, anything else as a shape. The
// messages of the export go to out, usage errors and a shape file that can't be read to
// std::cerr.
// Returns the exit status: 0 written; 1 not a legal fractal definition, or a seed of more than
// one tile; 2 for usage errors and files that could not be read or written.
int RunExportCommand(const std::vector<std::string>& args, model::MessageSink& out);

}  // namespace vantrel::cli

#endif
