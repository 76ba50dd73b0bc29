// vantrel-cli: the generation steps of the editor's "Generate Tileset" button for scripts and
// batch work. The shape file is read like the editor's Open reads it, its points go to the
// shared generation steps as they are, and the exit status tells the caller what happened.

#include "cli/CommandLine.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iostream>
#include <new>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "cli/ExportOptions.h"
#include "cli/GenerateOptions.h"
#include "cli/OptionReader.h"
#include "cli/ProofreadOptions.h"
#include "cli/RenderOptions.h"
#include "cli/RobustnessOptions.h"
#include "cli/SheetOptions.h"
#include "cli/SimulateOptions.h"
#include "commands/GenerateCommand.h"
#include "commands/ShapeInput.h"
#include "commands/Version.h"
#include "model/AtomicFile.h"
#include "model/Messages.h"

using namespace vantrel::model;
using namespace vantrel::commands;

namespace vantrel::cli {

static const char* const kToolUsage =
    "Usage: vantrel-cli COMMAND SHAPE.pts [OPTIONS]\n"
    "\n"
    "Checks a drawn generator of a discrete self-similar fractal (a .pts shape file) and\n"
    "generates the tileset that assembles its fibered version.\n"
    "\n"
    "Commands:\n"
    "  generate SHAPE.pts [--quadrant N] [--tileset FILE] [--seed FILE]\n"
    "      write the tileset (.tds) and seed (.tdp) files\n"
    "  validate SHAPE.pts [--quadrant N]\n"
    "      check the shape and count its tile types; writes no file\n"
    "  render SHAPE.pts --stage N [OPTIONS] -o OUT.png|OUT.svg\n"
    "      draw a growth stage of the fractal as a PNG picture or an SVG drawing\n"
    "  export TILESET.tds|SHAPE.pts --format xgrow|stxg [-o OUT]\n"
    "      write the tileset for another simulator (xgrow, or stxg for xgrow's stxg and rgrow)\n"
    "  simulate SHAPE.pts|TILESET.tds [OPTIONS]\n"
    "      grow the tileset in the built-in aTAM simulator and check it\n"
    "  proofread TILESET.tds --block K -o OUT.tds [--check]\n"
    "      make the K x K proofreading transform of a locally deterministic tileset\n"
    "  robustness TILESET.tds|SHAPE.pts [--gmc G --gse G]\n"
    "      predict the kinetic model's errors from the abstract assembly\n"
    "  sheet TILESET.tds|SHAPE.pts [OPTIONS] -o OUT.svg|OUT.png\n"
    "      draw the tile types as diagrams: glue labels and strengths on each side\n"
    "\n"
    "Run 'vantrel-cli COMMAND --help' for the options of a command, 'vantrel-cli --version' for\n"
    "the version.\n"
    "\n"
    "The messages go to standard output as the editor's message pane shows them; errors,\n"
    "warnings and usage go to standard error (an error among the messages is repeated there).\n";

// A usage error of the tool itself (no command, or one it does not know).
static int UsageError(const std::string& message) {
    std::cerr << "vantrel-cli: " << message << "\n\n" << kToolUsage;
    return 2;
}

void WarnLargeTileset(long long count) {
    std::cout.flush();  // so that a log of both streams shows the warning after the count line
    std::cerr << LargeTilesetWarning(count) << "\n";
}

namespace {

// Stands between std::cout and its buffer while a command runs. Passes every byte on; notes
// when the standard output fails (a closed pipe, a full disk, a closed descriptor) and from then
// on drops the messages instead of failing the stream, so that the command still finishes its
// files.
class FailureNotingBuffer : public std::streambuf {
public:
    explicit FailureNotingBuffer(std::streambuf* next) : next(next) {}

    // Flushes what the next buffer holds; false when any write of the messages failed.
    bool Finish() {
        if (!failed && next->pubsync() == -1) failed = true;
        return !failed;
    }

protected:
    int overflow(int ch) override {
        if (ch == traits_type::eof()) return traits_type::not_eof(ch);
        const char c = traits_type::to_char_type(ch);
        xsputn(&c, 1);
        return ch;
    }

    std::streamsize xsputn(const char* text, std::streamsize length) override {
        if (!failed && next->sputn(text, length) != length) failed = true;
        return length;
    }

    int sync() override {
        if (!failed && next->pubsync() == -1) failed = true;
        return 0;
    }

private:
    std::streambuf* next;
    bool failed = false;
};

// The command line's sink: every line goes to standard output as the editor's message pane
// shows it, and an error or warning line to standard error too (after what standard output holds, so that
// a log of both streams keeps the order). Each message is flushed at once: a file written to the
// same standard output (--positions /dev/stdout) then comes after the report that precedes it.
class CliSink : public MessageSink {
public:
    void Write(MessageKind kind, std::string_view text) override {
        std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
        std::cout.flush();
        if (kind == MessageKind::Message) return;
        std::string line(text);
        if (line.empty() || line.back() != '\n') line += '\n';
        std::cerr << line;
    }
};

// Writes a line of the command line's own (no line end) to standard error.
void ErrorLine(const std::string& line) {
    std::cout.flush();
    std::cerr << line << "\n";
}

// The commands themselves; run by RunCommandLine, which owns the streams.
int RunCommand(const std::vector<std::string>& args, MessageSink& out) {
    if (args.empty()) return UsageError("missing command");
    const std::string& name = args[0];
    if (name == "--help" || name == "-h" || name == "help") {
        std::cout << kToolUsage;
        return 0;
    }
    if (name == "--version") {
        std::cout << "vantrel-cli " VANTREL_VERSION "\n";
        return 0;
    }
    if (name == "generate" || name == "validate") return RunGenerateCommand(args, out);
    if (name == "export") return RunExportCommand(args, out);
    if (name == "simulate") return RunSimulateCommand(args, out);
    if (name == "render") return RunRenderCommand(args, out);
    if (name == "proofread") return RunProofreadCommand(args, out);
    if (name == "robustness") return RunRobustnessCommand(args, out);
    if (name == "sheet") return RunSheetCommand(args, out);
    if (!name.empty() && name[0] == '-') return UsageError("unknown option '" + name + "'");
    return UsageError("unknown command '" + name + "'");
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    std::cout.flush();
    FailureNotingBuffer tee(std::cout.rdbuf());
    std::streambuf* const saved = std::cout.rdbuf(&tee);
    const std::ios_base::iostate savedState = std::cout.rdstate();
    CliSink out;
    int status = 2;
    try {
        status = RunCommand(args, out);
    } catch (const std::bad_alloc&) {
        // Every file being written is dropped on the way out, so nothing is left half-written.
        std::cout.clear();
        ErrorLine(std::string("vantrel-cli: ") + kOutOfMemoryMessage);
        status = 2;
    }
    std::cout.flush();
    // A stream that went bad (an exception inside an output operation) dropped messages too.
    const bool messagesWritten = tee.Finish() && !std::cout.bad();
    std::cout.rdbuf(saved);
    std::cout.clear(savedState);
    if (!messagesWritten) {
        std::cerr << "vantrel-cli: the messages could not be written to the standard output\n";
        status = 2;
    }
    return status;
}

// Ends the process on a signal that stops it (Ctrl+C, kill, a closed terminal) as the signal
// would, without leaving the temporary file of an output behind.
extern "C" void RemoveTemporaryFilesAndStop(int signal) {
    RemoveTemporaryFiles();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

int RunCliProcess(int argc, char** argv) {
    // A closed pipe is a failed write of the messages, reported at the end, and a file grown
    // past the size limit a failed write of that file (as on a full disk): neither is a reason
    // to die mid-file.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    for (int stop : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current;
        if (sigaction(stop, nullptr, &current) == 0 && current.sa_handler != SIG_IGN)
            std::signal(stop, RemoveTemporaryFilesAndStop);
    }
    // A standard stream the caller closed (vantrel-cli ... >&-) gets /dev/null, so that no file
    // opened later takes its descriptor and receives the messages.
    bool stdoutClosed = false;
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        if (fd == 1) stdoutClosed = true;
        const int null = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != fd) {
            dup2(null, fd);
            close(null);
        }
    }
    int status = RunCommandLine(argc, argv);
    if (stdoutClosed) {
        std::cerr << "vantrel-cli: the messages could not be written: the standard output is closed\n";
        status = 2;
    }
    return status;
}

}  // namespace vantrel::cli
