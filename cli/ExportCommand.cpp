// vantrel-cli export: a tileset (from a tileset file or generated from a shape) written for
// another simulator. The arguments are read here; the export itself is app/ExportCommand.h.

#include "cli/ExportCommand.h"

#include <iostream>

#include "app/ExportCommand.h"
#include "app/ShapeInput.h"
#include "cli/CommandLine.h"

// Turns an argument list into one export call and an exit status. A single pass collects the raw
// option values. Checks that depend on several of them, and the defaults, wait until the pass is
// over, since options may come before or after the input. The input's name then picks one of two
// paths: a tileset is exported from its files, while a shape is read, given a quadrant and put in
// grid order first. Usage errors leave before any input file is read.
static const char* const exportUsage =
    "Usage: vantrel-cli export TILESET.tds [--seed SEED.tdp] --format FORMAT [-o OUT] [--size N]\n"
    "       vantrel-cli export SHAPE.pts [--quadrant N] --format FORMAT [-o OUT] [--size N]\n"
    "\n"
    "Writes a tileset for another simulator: the tileset file TILESET.tds with its seed file, or\n"
    "the tileset generated from SHAPE.pts (in memory; no .tds is written). The seed tile is\n"
    "placed so that the assembly grows into the field.\n"
    "\n"
    "Options:\n"
    "  --format FORMAT  xgrow (xgrow's .tiles text) or stxg (the YAML read by xgrow's stxg and\n"
    "                   by rgrow); by default taken from the extension of OUT (.tiles, .yaml)\n"
    "  -o, --output OUT the export file (default: the input with the extension .tiles or .yaml)\n"
    "  --seed FILE      the seed file of TILESET.tds (default: TILESET.tds with the extension\n"
    "                   .tdp); it must place one tile\n"
    "  --quadrant N     the quadrant SHAPE.pts is drawn in, 1 to 4 as for 'generate'; by\n"
    "                   default chosen from the points\n"
    "  --size N         the side of the simulator's field, a power of two from 32 to 65536\n"
    "                   (default: for a shape, the smallest from 256 to 2048 that holds stage 4\n"
    "                   of the fractal; for a tileset, 2048)\n"
    "  --help           show this help\n"
    "\n"
    "Exit status: 0 when the export was written; 1 when the shape is not a legal fractal\n"
    "definition or the seed has more than one tile; 2 for a usage error or a file that could not\n"
    "be read or written.\n";

// Returns the usage-error status so that a caller can report and leave in one return statement.
// The text goes to standard error, unlike --help, which prints the same usage to standard output
// and returns 0.
static int ExportUsageError(const std::string& message) {
    std::cerr << "vantrel-cli: " << message << "\n\n" << exportUsage;
    return 2;
}

// The size test must come first: with a shorter text the unsigned subtraction would wrap and
// compare would throw std::out_of_range. The match is case-sensitive.
static bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

static std::string FileNameOf(const std::string& path) {
    const std::string::size_type slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// args[0] is the command name, so reading starts at index 1. A repeated option keeps its last
// value, but a second input is refused. --help takes effect only if no earlier argument was an
// error.
int RunExportCommand(const std::vector<std::string>& args) {
    std::string input, output, seedPath, formatName, sizeText;
    bool haveInput = false;
    // -1 means that no quadrant was given; given ones are held as 0 to 3.
    int quadrant = -1;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << exportUsage;
            return 0;
        }
        // An empty argument and a lone "-" count as the input name, not as options.
        if (arg.empty() || arg[0] != '-' || arg == "-") {
            if (haveInput) return ExportUsageError("unexpected argument '" + arg + "'");
            input = arg;
            haveInput = true;
            continue;
        }
        // An option with its value in the same argument (--format=xgrow) or in the next one.
        std::string option = arg, value;
        bool inlineValue = false;
        const std::string::size_type equals = arg.find('=');
        // Only long options are split, at the first '=': "--output=a=b.tiles" gives the value
        // "a=b.tiles", while "-o=x" stays whole and is refused as unknown.
        if (equals != std::string::npos && arg.compare(0, 2, "--") == 0) {
            option = arg.substr(0, equals);
            value = arg.substr(equals + 1);
            inlineValue = true;
        }
        if (option == "-o") option = "--output";
        if (option != "--format" && option != "--output" && option != "--seed" && option != "--quadrant" &&
            option != "--size")
            return ExportUsageError("unknown option '" + option + "'");
        if (!inlineValue) {
            if (i + 1 >= args.size()) return ExportUsageError("missing value for " + option);
            // Advancing i keeps the value from being read again as an argument. It is taken as it
            // stands, even when it starts with '-'.
            value = args[++i];
        }
        if (option == "--format") {
            formatName = value;
        } else if (option == "--output") {
            output = value;
        } else if (option == "--seed") {
            seedPath = value;
        } else if (option == "--quadrant") {
            if (value.size() != 1 || value[0] < '1' || value[0] > '4')
                return ExportUsageError("invalid quadrant '" + value + "': expected 1, 2, 3 or 4");
            quadrant = value[0] - '1';
        } else {
            sizeText = value;
        }
    }
    if (!haveInput) return ExportUsageError("missing tileset or shape file");
    // The name alone decides: whatever does not end in ".tds" is treated as a shape.
    const bool fromTileset = EndsWith(input, ".tds");
    if (fromTileset && quadrant >= 0)
        return ExportUsageError("--quadrant is for a shape; a tileset's seed tile shows where it grows");
    if (!fromTileset && !seedPath.empty()) return ExportUsageError("--seed is for a tileset file (.tds)");

    ExportSettings settings;
    // An explicit --format wins over the extension of the output. An empty value, as in
    // "--format=", counts as not given.
    if (formatName.empty()) {
        if (EndsWith(output, ".tiles"))
            formatName = "xgrow";
        else if (EndsWith(output, ".yaml") || EndsWith(output, ".yml"))
            formatName = "stxg";
        else
            return ExportUsageError("missing --format (xgrow or stxg)");
    }
    if (!ParseSimulatorFormat(formatName, settings.format))
        return ExportUsageError("unknown format '" + formatName + "': expected xgrow or stxg");
    if (!sizeText.empty()) {
        long long size = 0;
        for (char c : sizeText) size = (c >= '0' && c <= '9' && size < 1000000) ? size * 10 + (c - '0') : -1;
        if (size < 0 || !IsFieldSize(size))
            return ExportUsageError("invalid field size '" + sizeText +
                                    "': expected a power of two from 32 to 65536");
        settings.fieldSize = size;
    }
    // Has to follow the parsing of the format, which determines the default extension.
    if (output.empty()) output = CompanionFileName(input, SimulatorFormatExtension(settings.format));

    ExportStatus status;
    if (fromTileset) {
        if (seedPath.empty()) seedPath = CompanionFileName(input, "tdp");
        settings.source = FileNameOf(input) + " with the seed file " + FileNameOf(seedPath);
        status = ExportTilesetFiles(input, seedPath, settings, output);
    } else {
        if (ExportWouldOverwrite(output, {input})) return 2;
        PointSet read;
        // A file that reads well but holds no points is refused too, so the quadrant is never
        // chosen from an empty set.
        if (!read.ReadFile(input) || read.Size() == 0) {
            std::cout.flush();
            std::cerr << "Failed to read point set from input file '" << input << "'\n";
            return 2;
        }
        if (quadrant < 0) quadrant = QuadrantOfPoints(read);
        settings.source = FileNameOf(input) + ", quadrant " + std::to_string(quadrant + 1);
        PointSet points = InGridOrder(read);
        status = ExportShape(points, quadrant, settings, output, WarnLargeTileset);
    }
    std::cout.flush();
    // The numeric values of ExportStatus become the exit status, so they must agree with the usage
    // text.
    return static_cast<int>(status);
}
