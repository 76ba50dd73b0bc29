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

#include "commands/GenerateCommand.h"
#include "commands/ShapeInput.h"
#include "commands/Version.h"
#include "cli/ExportOptions.h"
#include "cli/OptionReader.h"
#include "cli/RenderOptions.h"
#include "cli/SimulateOptions.h"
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
    "\n"
    "Run 'vantrel-cli COMMAND --help' for the options of a command, 'vantrel-cli --version' for\n"
    "the version.\n"
    "\n"
    "The messages go to standard output as the editor's message pane shows them; errors,\n"
    "warnings and usage go to standard error (an error among the messages is repeated there).\n";

static const char* const kQuadrantHelp =
    "  --quadrant N     the quadrant the shape is drawn in: 1 (x >= 0, y >= 0), 2 (x >= 0,\n"
    "                   y <= 0), 3 (x <= 0, y <= 0) or 4 (x <= 0, y >= 0); by default chosen\n"
    "                   from the points as the editor's Open chooses it\n";

static const char* const kGenerateUsage =
    "Usage: vantrel-cli generate SHAPE.pts [--quadrant N] [--tileset FILE] [--seed FILE]\n"
    "\n"
    "Checks that SHAPE.pts is a legal fractal definition and writes its tileset and seed files,\n"
    "printing the messages of the editor's \"Generate Tileset\" button.\n"
    "\n"
    "Options:\n";

static const char* const kGenerateOptions =
    "  --tileset FILE   the tileset file (default: SHAPE.pts with the extension .tds)\n"
    "  --seed FILE      the seed file (default: SHAPE.pts with the extension .tdp)\n"
    "                   A FILE that starts with '--' is given as --tileset=FILE. Each file is\n"
    "                   replaced only once it is complete; the shape file is never written.\n"
    "  --help           show this help\n"
    "\n"
    "Exit status: 0 when both files were written; 1 when the shape is not a legal fractal\n"
    "definition, has no origin (0,0) or needs more tile types than can be generated; 2 for a\n"
    "usage error, a file that could not be read or written, a tileset or seed file that is the\n"
    "shape file or each other, or messages that could not be written to standard output.\n"
    "Errors go to standard error.\n";

static const char* const kValidateUsage =
    "Usage: vantrel-cli validate SHAPE.pts [--quadrant N]\n"
    "\n"
    "Runs the checks of 'generate' on SHAPE.pts and prints its messages and tile count, without\n"
    "writing any file.\n"
    "\n"
    "Options:\n";

static const char* const kValidateOptions =
    "  --help           show this help\n"
    "\n"
    "Exit status: 0 when the shape is a legal fractal definition; 1 when it is not; 2 for a\n"
    "usage error, a shape file that could not be read, or messages that could not be written\n"
    "to standard output. Errors go to standard error.\n";

enum class Command { None, Generate, Validate };

static std::string CommandHelp(Command command) {
    if (command == Command::Generate) return std::string(kGenerateUsage) + kQuadrantHelp + kGenerateOptions;
    if (command == Command::Validate) return std::string(kValidateUsage) + kQuadrantHelp + kValidateOptions;
    return kToolUsage;
}

static int UsageError(Command command, const std::string& message) {
    std::cerr << "vantrel-cli: " << message << "\n\n" << CommandHelp(command);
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
// shows it, and an error line to standard error too (after what standard output holds, so that
// a log of both streams keeps the order).
class CliSink : public MessageSink {
public:
    void Write(MessageKind kind, std::string_view text) override {
        std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (kind != MessageKind::Error) return;
        std::cout.flush();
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
    if (args.empty()) return UsageError(Command::None, "missing command");
    const std::string& name = args[0];
    if (name == "--help" || name == "-h" || name == "help") {
        std::cout << kToolUsage;
        return 0;
    }
    if (name == "--version") {
        std::cout << "vantrel-cli " VANTREL_VERSION "\n";
        return 0;
    }
    Command command = Command::None;
    if (name == "generate")
        command = Command::Generate;
    else if (name == "validate")
        command = Command::Validate;
    else if (name == "export")
        return RunExportCommand(args, out);
    else if (name == "simulate")
        return RunSimulateCommand(args, out);
    else if (name == "render")
        return RunRenderCommand(args, out);
    else if (!name.empty() && name[0] == '-')
        return UsageError(Command::None, "unknown option '" + name + "'");
    else
        return UsageError(Command::None, "unknown command '" + name + "'");

    std::vector<std::string> options = {"--quadrant"};
    if (command == Command::Generate) options.insert(options.end(), {"--tileset", "--seed"});
    std::string shapePath, tilesetPath, seedPath;
    bool haveShape = false, haveTileset = false, haveSeed = false;
    int quadrant = -1;
    OptionReader reader(args, 1);
    for (OptionReader::Kind kind; (kind = reader.Next(options)) != OptionReader::End;) {
        if (kind == OptionReader::Help) {
            std::cout << CommandHelp(command);
            return 0;
        }
        if (kind == OptionReader::Invalid) return UsageError(command, reader.Error());
        const std::string& value = reader.Value();
        if (kind == OptionReader::Positional) {
            if (haveShape) return UsageError(command, "unexpected argument '" + value + "'");
            shapePath = value;
            haveShape = true;
        } else if (reader.Name() == "--quadrant") {
            if (!ParseQuadrant(value, quadrant)) return UsageError(command, QuadrantError(value));
        } else if (reader.Name() == "--tileset") {
            tilesetPath = value;
            haveTileset = true;
        } else {
            seedPath = value;
            haveSeed = true;
        }
    }
    if (!haveShape) return UsageError(command, "missing shape file");

    if (command == Command::Generate) {
        // Nothing is written over the shape, and the tileset and the seed do not share a file.
        if (!haveTileset) tilesetPath = CompanionFileName(shapePath, "tds");
        if (!haveSeed) seedPath = CompanionFileName(shapePath, "tdp");
        const std::string conflict = OutputFileConflict(shapePath, tilesetPath, seedPath);
        if (!conflict.empty()) {
            ErrorLine("vantrel-cli: " + conflict);
            return 2;
        }
    }

    PointSet points;
    int drawnIn = 0;
    if (!LoadShape(shapePath, points, drawnIn, out)) {
        ErrorLine(ReadFailureMessage(shapePath));
        return 2;
    }
    if (quadrant < 0) quadrant = drawnIn;

    if (command == Command::Validate) {
        // Every failure of the checks is the shape's: 1.
        const GenerationReport report = ValidateTilesetSteps(points, quadrant, WarnLargeTileset, out);
        return report.result.Ok() ? 0 : 1;
    }

    const GenerationReport report =
        GenerateTilesetFiles(points, quadrant, tilesetPath, seedPath, WarnLargeTileset, out);
    if (report.failure == GenerationReport::None) std::cout << "\n";
    return report.result.ExitStatus();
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
