#ifndef VANTREL_CLI_COMMANDLINE_H
#define VANTREL_CLI_COMMANDLINE_H

#include <string>

// Runs vantrel-cli with its arguments (argv[0] is the program name):
//   generate SHAPE.pts [--quadrant N] [--tileset FILE] [--seed FILE]
//   validate SHAPE.pts [--quadrant N]
//   export TILESET.tds|SHAPE.pts ... (cli/ExportCommand.h)
//   --version (prints "vantrel-cli VERSION")
// and --help for the tool and each command. The generation lines go to std::cout exactly as the
// editor's message pane shows them, plus a final line feed; errors, usage and the large-tileset
// warning go to std::cerr. Returns the exit status: 0 when the files were written (generate) or
// the shape is valid (validate); 1 when the shape is not a legal fractal definition, has no
// origin or needs too many tile types; 2 for usage errors and files that could not be read or
// written.
int RunCommandLine(int argc, char** argv);

// Writes the large-tileset warning for a tileset of count tile types to std::cerr, after
// flushing std::cout so that a log of both streams keeps the order.
void WarnLargeTileset(long long count);

#endif
