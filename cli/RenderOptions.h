#ifndef VANTREL_CLI_RENDEROPTIONS_H
#define VANTREL_CLI_RENDEROPTIONS_H

#include <string>
#include <vector>

#include "model/Messages.h"

namespace vantrel::cli {

// vantrel-cli render: args[0] is "render", the rest its arguments. Usage errors go to std::cerr
// with the command's usage; its lines go to out; returns the exit status of RenderShapeStage's result, or 2 for a usage error.
int RunRenderCommand(const std::vector<std::string>& args, model::MessageSink& out);

}  // namespace vantrel::cli

#endif
