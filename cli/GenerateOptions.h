#ifndef VANTREL_CLI_GENERATEOPTIONS_H
#define VANTREL_CLI_GENERATEOPTIONS_H

#include <string>
#include <vector>

#include "model/Messages.h"

namespace vantrel::cli {

// vantrel-cli generate and validate: args[0] is "generate" or "validate", the rest its
// arguments. Reads the shape like the editor's Open, runs the shared generation steps
// (commands/GenerateCommand.h) with their lines to out, and returns the exit status: 0 when the
// files were written (generate) or the shape is valid (validate); 1 when the shape is not a legal
// fractal definition, has no origin or needs too many tile types; 2 for usage errors (printed
// with the command's usage on std::cerr), files that could not be read or written and refused
// output files.
int RunGenerateCommand(const std::vector<std::string>& args, model::MessageSink& out);

}  // namespace vantrel::cli

#endif
