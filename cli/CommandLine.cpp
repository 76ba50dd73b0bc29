// vantrel-cli: the generation steps of the editor's "Generate Tileset" button for scripts and
// batch work. The shape file is read like the editor's Open reads it, its points go to the
// shared generation steps in grid order, and the exit status tells the caller what happened.

#include "cli/CommandLine.h"

#include <algorithm>
#include <iostream>
#include <vector>

#include "app/GenerateCommand.h"
#include "app/ShapeInput.h"
#include "app/Version.h"
#include "cli/ExportCommand.h"
#include "cli/SimulateCommand.h"

static const char* const toolUsage =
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
    "  export TILESET.tds|SHAPE.pts --format xgrow|stxg [-o OUT]\n"
    "      write the tileset for another simulator (xgrow, or stxg for xgrow's stxg and rgrow)\n"
    "  simulate SHAPE.pts|TILESET.tds [OPTIONS]\n"
    "      grow the tileset in the built-in aTAM simulator and check it\n"
    "\n"
    "Run 'vantrel-cli COMMAND --help' for the options of a command, 'vantrel-cli --version' for\n"
    "the version.\n";

static const char* const quadrantHelp =
    "  --quadrant N     the quadrant the shape is drawn in: 1 (x >= 0, y >= 0), 2 (x >= 0,\n"
    "                   y <= 0), 3 (x <= 0, y <= 0) or 4 (x <= 0, y >= 0); by default chosen\n"
    "                   from the points as the editor's Open chooses it\n";

static const char* const generateUsage =
    "Usage: vantrel-cli generate SHAPE.pts [--quadrant N] [--tileset FILE] [--seed FILE]\n"
    "\n"
    "Checks that SHAPE.pts is a legal fractal definition and writes its tileset and seed files,\n"
    "printing the messages of the editor's \"Generate Tileset\" button.\n"
    "\n"
    "Options:\n";

static const char* const generateOptions =
    "  --tileset FILE   the tileset file (default: SHAPE.pts with the extension .tds)\n"
    "  --seed FILE      the seed file (default: SHAPE.pts with the extension .tdp)\n"
    "  --help           show this help\n"
    "\n"
    "Exit status: 0 when both files were written; 1 when the shape is not a legal fractal\n"
    "definition, has no origin (0,0) or needs more tile types than can be generated; 2 for a\n"
    "usage error or a file that could not be read or written.\n";

static const char* const validateUsage =
    "Usage: vantrel-cli validate SHAPE.pts [--quadrant N]\n"
    "\n"
    "Runs the checks of 'generate' on SHAPE.pts and prints its messages and tile count, without\n"
    "writing any file.\n"
    "\n"
    "Options:\n";

static const char* const validateOptions =
    "  --help           show this help\n"
    "\n"
    "Exit status: 0 when the shape is a legal fractal definition; 1 when it is not; 2 for a\n"
    "usage error or a shape file that could not be read.\n";

enum class Command { None, Generate, Validate };

static std::string CommandHelp(Command command) {
    if (command == Command::Generate) return std::string(generateUsage) + quadrantHelp + generateOptions;
    if (command == Command::Validate) return std::string(validateUsage) + quadrantHelp + validateOptions;
    return toolUsage;
}

static int UsageError(Command command, const std::string& message) {
    std::cerr << "vantrel-cli: " << message << "\n\n" << CommandHelp(command);
    return 2;
}

void WarnLargeTileset(long long count) {
    std::cout.flush();  // so that a log of both streams shows the warning after the count line
    std::cerr << "Warning:  The tileset you have created consists of " << count
              << " unique tiletypes.\nThat is a very large number and may be very difficult to load "
                 "in the simulator.\n";
}

int RunCommandLine(int argc, char** argv) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    if (args.empty()) return UsageError(Command::None, "missing command");
    const std::string& name = args[0];
    if (name == "--help" || name == "-h" || name == "help") {
        std::cout << toolUsage;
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
        return RunExportCommand(args);
    else if (name == "simulate")
        return RunSimulateCommand(args);
    else if (!name.empty() && name[0] == '-')
        return UsageError(Command::None, "unknown option '" + name + "'");
    else
        return UsageError(Command::None, "unknown command '" + name + "'");

    std::string shapePath, tilesetPath, seedPath;
    bool haveShape = false, haveTileset = false, haveSeed = false;
    int quadrant = -1;
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << CommandHelp(command);
            return 0;
        }
        if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            if (arg.size() > 1 && arg[0] == '-') return UsageError(command, "unknown option '" + arg + "'");
            if (haveShape) return UsageError(command, "unexpected argument '" + arg + "'");
            shapePath = arg;
            haveShape = true;
            continue;
        }
        // An option with its value in the same argument (--seed=FILE) or in the next one.
        std::string option = arg, value;
        bool inlineValue = false;
        std::string::size_type equals = arg.find('=');
        if (equals != std::string::npos) {
            option = arg.substr(0, equals);
            value = arg.substr(equals + 1);
            inlineValue = true;
        }
        bool known = option == "--quadrant" ||
                     (command == Command::Generate && (option == "--tileset" || option == "--seed"));
        if (!known) return UsageError(command, "unknown option '" + option + "'");
        if (!inlineValue) {
            if (i + 1 >= args.size()) return UsageError(command, "missing value for " + option);
            value = args[++i];
        }
        if (option == "--quadrant") {
            if (value.size() != 1 || value[0] < '1' || value[0] > '4')
                return UsageError(command, "invalid quadrant '" + value + "': expected 1, 2, 3 or 4");
            quadrant = value[0] - '1';
        } else if (option == "--tileset") {
            tilesetPath = value;
            haveTileset = true;
        } else {
            seedPath = value;
            haveSeed = true;
        }
    }
    if (!haveShape) return UsageError(command, "missing shape file");

    PointSet read;
    if (!read.ReadFile(shapePath) || read.Size() == 0) {
        std::cout.flush();
        std::cerr << "Failed to read point set from input file '" << shapePath << "'\n";
        return 2;
    }
    if (quadrant < 0) quadrant = QuadrantOfPoints(read);
    PointSet points = InGridOrder(read);

    if (command == Command::Validate) {
        GenerationReport report = ValidateTilesetSteps(points, quadrant, WarnLargeTileset);
        std::cout.flush();
        return report.failure == GenerationReport::None ? 0 : 1;
    }

    if (!haveTileset) tilesetPath = CompanionFileName(shapePath, "tds");
    if (!haveSeed) seedPath = CompanionFileName(shapePath, "tdp");
    GenerationReport report = GenerateTilesetFiles(points, quadrant, tilesetPath, seedPath, WarnLargeTileset);
    if (report.failure == GenerationReport::None) std::cout << "\n";
    std::cout.flush();
    switch (report.failure) {
        case GenerationReport::None: return report.seedWritten ? 0 : 2;
        case GenerationReport::NoOrigin:
        case GenerationReport::IllegalFractal: return 1;
        default: return 2;
    }
}
