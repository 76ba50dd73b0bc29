#ifndef VANTREL_CLI_RENDERCOMMAND_H
#define VANTREL_CLI_RENDERCOMMAND_H

#include <string>
#include <vector>

// vantrel-cli render: args[0] is "render", the rest its arguments. Usage errors go to std::cerr
// with the command's usage; returns the exit status of RenderShapeStage, or 2 for a usage error.
int RunRenderCommand(const std::vector<std::string>& args);

#endif
