#ifndef VANTREL_CLI_SHEETOPTIONS_H
#define VANTREL_CLI_SHEETOPTIONS_H

#include <string>
#include <vector>

#include "model/Messages.h"

namespace vantrel::cli {

// vantrel-cli sheet: args[0] is "sheet", the rest its arguments. Usage errors go to std::cerr
// with the command's usage; its lines go to out; returns the exit status of RunTileSheet's
// result, or 2 for a usage error.
int RunSheetCommand(const std::vector<std::string>& args, model::MessageSink& out);

}  // namespace vantrel::cli

#endif
