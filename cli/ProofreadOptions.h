#ifndef VANTREL_CLI_PROOFREADOPTIONS_H
#define VANTREL_CLI_PROOFREADOPTIONS_H

#include <string>
#include <vector>

#include "model/Messages.h"

namespace vantrel::cli {

// Runs "vantrel-cli proofread" with the arguments after the program name (args[0] is
// "proofread"):
//   proofread TILESET [--seed SEED.tdp] --block K -o OUT [--check] [--box R] [--max-tiles N]
// Returns the exit status: 0 written (and, with --check, checked); 1 when the tileset cannot be
// proofread or the check fails; 2 for usage errors and files that could not be read or written.
int RunProofreadCommand(const std::vector<std::string>& args, model::MessageSink& out);

}  // namespace vantrel::cli

#endif
