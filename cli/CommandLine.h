#ifndef VANTREL_CLI_COMMANDLINE_H
#define VANTREL_CLI_COMMANDLINE_H

#include <string>

namespace vantrel::cli {

// Runs vantrel-cli with its arguments (argv[0] is the program name):
//   generate SHAPE.pts [--quadrant N] [--tileset FILE] [--seed FILE]
//   validate SHAPE.pts [--quadrant N]
//   export TILESET.tds|SHAPE.pts ... (cli/ExportOptions.h)
//   --version (prints "vantrel-cli VERSION")
// and --help for the tool and each command. The generation lines go to std::cout exactly as the
// editor's message pane shows them, plus a final line feed; errors, usage and the large-tileset
// warning go to std::cerr, the error lines among the generation lines (the "ERROR:" lines and the
// line that says why a run failed) too. A tileset or seed file that is the shape file, or both
// the same file, is refused before anything is read or written. Returns the exit status: 0 when
// the files were written (generate) or the shape is valid (validate); 1 when the shape is not a
// legal fractal definition, has no origin or needs too many tile types; 2 for usage errors,
// files that could not be read or written, refused output files, running out of memory (caught
// here: no std::bad_alloc leaves) and messages that could not be written to std::cout's buffer
// (the command still finishes its files).
int RunCommandLine(int argc, char** argv);

// Writes the large-tileset warning for a tileset of count tile types to std::cerr, after
// flushing std::cout so that a log of both streams keeps the order.
void WarnLargeTileset(long long count);

// vantrel-cli's main: ignores SIGPIPE and SIGXFSZ (a closed pipe is a failed write of the
// messages, a file past the size limit a failed write of that file: neither stops the run
// mid-file), removes the temporary files of the outputs when SIGINT, SIGTERM or SIGHUP stops it,
// gives a closed standard stream /dev/null so that no output file takes its descriptor (a closed
// standard output then counts as messages not written), and runs RunCommandLine.
int RunCliProcess(int argc, char** argv);

}  // namespace vantrel::cli

#endif
