// vantrel-cli generate and validate: the options of the editor's "Generate Tileset" steps.

#include "cli/GenerateOptions.h"

#include <iostream>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/OptionReader.h"
#include "commands/GenerateCommand.h"
#include "commands/ShapeInput.h"
#include "model/PointSet.h"

using namespace vantrel::model;
using namespace vantrel::commands;

namespace vantrel::cli {

// Shared by both commands. CommandHelp puts it straight after a usage text, which is why those
// texts end with the "Options:" line.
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

// Follows kQuadrantHelp in the help, so it starts with an option row and has no heading of its
// own.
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

// Selects the help text, the accepted options and the last step of RunGenerateCommand, which
// serves both commands.
enum class Command { Generate, Validate };

// Joins usage, quadrant row and remaining options in that order. The first part is made a
// std::string because two character pointers can't be added.
static std::string CommandHelp(Command command) {
    if (command == Command::Generate) return std::string(kGenerateUsage) + kQuadrantHelp + kGenerateOptions;
    return std::string(kValidateUsage) + kQuadrantHelp + kValidateOptions;
}

// Prints the help of the command that was run, so a mistake in validate doesn't show the file
// options of generate.
static int UsageError(Command command, const std::string& message) {
    std::cerr << "vantrel-cli: " << message << "\n\n" << CommandHelp(command);
    return 2;
}

// Writes a line of the command line's own (no line end) to standard error, after what standard
// output holds so that a log of both streams keeps the order.
static void ErrorLine(const std::string& line) {
    std::cout.flush();
    std::cerr << line << "\n";
}

// Reads the arguments, settles the output files for generate, loads the shape and runs the shared
// steps. Both commands take the same path up to the loaded points and differ only in the file
// names and the last call.
int RunGenerateCommand(const std::vector<std::string>& args, MessageSink& out) {
    // Needs a non-empty args. Any name other than "validate" counts as generate; RunCommand passes
    // on only these two.
    const Command command = args[0] == "validate" ? Command::Validate : Command::Generate;
    std::vector<std::string> options = {"--quadrant"};
    // The reader is told of the file options only for generate, so the branches that set
    // tilesetPath and seedPath belong to that command.
    if (command == Command::Generate) options.insert(options.end(), {"--tileset", "--seed"});
    std::string shapePath, tilesetPath, seedPath;
    // Flags rather than a test for empty text record what was given, so a default name never
    // replaces a value from the command line.
    bool haveShape = false, haveTileset = false, haveSeed = false;
    // -1 means that --quadrant was not given, and the quadrant found by LoadShape is used.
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
            // Only --seed is left here; another entry in options needs a branch before this one.
            seedPath = value;
            haveSeed = true;
        }
    }
    if (!haveShape) return UsageError(command, "missing shape file");

    if (command == Command::Generate) {
        // Nothing is written over the shape, and the tileset and the seed do not share a file.
        if (!haveTileset) tilesetPath = CompanionFileName(shapePath, "tds");
        if (!haveSeed) seedPath = CompanionFileName(shapePath, "tdp");
        // Compared after the defaults are filled in, since a default can clash with a given name:
        // "generate tri.pts --tileset tri.tdp" makes both outputs tri.tdp. An empty result means
        // no conflict.
        const std::string conflict = OutputFileConflict(shapePath, tilesetPath, seedPath);
        if (!conflict.empty()) {
            // Only the conflict is printed, without the help that UsageError would add.
            ErrorLine("vantrel-cli: " + conflict);
            return 2;
        }
    }

    PointSet points;
    int drawnIn = 0;
    // Comes after the conflict check, so refused output names end the run before the shape is
    // read.
    if (!LoadShape(shapePath, points, drawnIn, out)) {
        ErrorLine(ReadFailureMessage(shapePath));
        return 2;
    }
    // An explicit --quadrant takes precedence over the one chosen from the points.
    if (quadrant < 0) quadrant = drawnIn;

    if (command == Command::Validate) {
        // Every failure of the checks is the shape's: 1.
        const GenerationReport report = ValidateTilesetSteps(points, quadrant, WarnLargeTileset, out);
        // Maps the result to 0 or 1 itself instead of using ExitStatus() as generate does, so a
        // failed check can't return 2 here.
        return report.result.Ok() ? 0 : 1;
    }

    const GenerationReport report =
        GenerateTilesetFiles(points, quadrant, tilesetPath, seedPath, WarnLargeTileset, out);
    // The final line feed ends the run's last line, "Tileset generation completed successfully.",
    // written once the tileset is in place (also when the seed file then fails).
    if (report.tilesetWritten) std::cout << "\n";
    // Taken from the result, not from tilesetWritten: a seed file that fails after the tileset is
    // in place still counts as a failure.
    return report.result.ExitStatus();
}

}  // namespace vantrel::cli
