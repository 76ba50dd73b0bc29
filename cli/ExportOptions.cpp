// vantrel-cli export: a tileset (from a tileset file or generated from a shape) written for
// another simulator. The arguments are read here; the export itself is commands/ExportCommand.h.

#include "cli/ExportOptions.h"

#include <algorithm>
#include <iostream>

#include "cli/CommandLine.h"
#include "cli/OptionReader.h"
#include "commands/ExportCommand.h"
#include "commands/ShapeInput.h"
#include "commands/TilesetInput.h"
#include "tiles/TilesetFormats.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::commands;

namespace vantrel::cli {

// The usage text, its formats from the table of tileset formats.
static std::string ExportUsage() {
    // Holds one row for each entry of TilesetFormats(), so a format added to that table shows up
    // in the help without a change here.
    std::string formats;
    for (const TilesetFormat& format : TilesetFormats()) {
        std::string extensions;
        // The table keeps extensions without their dot. The first one gets "." and later ones ",
        // .", so a list of "a" and "b" becomes ".a, .b".
        for (const std::string& extension : format.extensions)
            extensions += (extensions.empty() ? "." : ", .") + extension;
        std::string name = format.name;
        // Pads a short name to six characters so that the descriptions line up: "tds" gets three
        // spaces. The max keeps resize from cutting a name longer than six.
        name.resize(std::max<std::size_t>(name.size(), 6), ' ');
        formats += "                     " + name + "  " + format.description + " (" + extensions + ")\n";
    }
    return "Usage: vantrel-cli export TILESET.tds [--seed SEED.tdp] --format FORMAT [-o OUT] [--size N]\n"
           "       vantrel-cli export SHAPE.pts [--quadrant N] --format FORMAT [-o OUT] [--size N]\n"
           "\n"
           "Writes a tileset for another simulator: the tileset file TILESET.tds with its seed file (or\n"
           "a tileset of another format with its own seed, told by extension or content), or the\n"
           "tileset generated from SHAPE.pts (in memory; no .tds is written). The seed tile is\n"
           "placed so that the assembly grows into the field.\n"
           "\n"
           "Options:\n"
           "  --format FORMAT  one of these (by default taken from the extension of OUT, in any case);\n"
           "                   tds is for a tileset file, written with the seed file OUT.tdp:\n" +
           formats +
           "  -o, --output OUT the export file (default: the input with the format's extension)\n"
           "  --seed FILE      the seed file of TILESET.tds (default: TILESET.tds with the extension\n"
           "                   .tdp; another format's own seed); it must place one tile\n"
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
}

// Returns the exit status as well as printing, so that a check in RunExportCommand can end the
// command in one return statement.
static int ExportUsageError(const std::string& message) {
    std::cerr << "vantrel-cli: " << message << "\n\n" << ExportUsage();
    return 2;
}

// Drops the directories for the source text of the export: "shapes/tri.pts" becomes "tri.pts", and
// a path without a slash stays whole.
static std::string FileNameOf(const std::string& path) {
    const std::string::size_type slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Works in three steps: read all the arguments, settle the format and the output name, then export
// from a tileset file or from a shape. Errors in the arguments therefore end the run before the
// shape is loaded or an export starts.
int RunExportCommand(const std::vector<std::string>& args, MessageSink& out) {
    std::string input, output, seedPath, formatName, sizeText;
    bool haveInput = false;
    // -1 stands for "no --quadrant given". Given quadrants are kept counting from 0, one less than
    // the number the user types.
    int quadrant = -1;
    OptionReader reader(args, 1);
    const std::vector<std::string> options = {"--format", "--output", "-o", "--seed", "--quadrant", "--size"};
    // Arguments are handled in order: --help ends the command even without an input file, but an
    // invalid argument before it is reported first. A repeated option replaces its earlier value,
    // while a second positional argument is refused.
    for (OptionReader::Kind kind; (kind = reader.Next(options)) != OptionReader::End;) {
        if (kind == OptionReader::Help) {
            std::cout << ExportUsage();
            return 0;
        }
        if (kind == OptionReader::Invalid) return ExportUsageError(reader.Error());
        const std::string& value = reader.Value();
        const std::string& option = reader.Name();
        if (kind == OptionReader::Positional) {
            if (haveInput) return ExportUsageError("unexpected argument '" + value + "'");
            input = value;
            haveInput = true;
        } else if (option == "--format") {
            formatName = value;
        } else if (option == "--output" || option == "-o") {
            output = value;
        } else if (option == "--seed") {
            seedPath = value;
        } else if (option == "--quadrant") {
            if (!ParseQuadrant(value, quadrant)) return ExportUsageError(QuadrantError(value));
        } else {
            // Only --size is left here, so a new entry in options needs its own branch above. The
            // text is checked later, because whether a size is allowed depends on the format.
            sizeText = value;
        }
    }
    if (!haveInput) return ExportUsageError("missing tileset or shape file");
    // The name alone decides how the input is treated, and with it which of --quadrant and --seed
    // is allowed.
    const bool fromTileset = IsTilesetFileName(input);
    if (fromTileset && quadrant >= 0)
        return ExportUsageError("--quadrant is for a shape; a tileset's seed tile shows where it grows");
    if (!fromTileset && !seedPath.empty())
        return ExportUsageError("--seed is for a tileset file (.tds, .tiles or .yaml)");

    // The format: --format's, else the one whose extension OUT has, in any case.
    const TilesetFormat* format =
        formatName.empty() ? TilesetFormatOfPath(output) : TilesetFormatNamed(formatName);
    // Tested before the general null check so that a name which was given but not found is quoted
    // back; the next line then covers the case where no name was given.
    if (format == nullptr && !formatName.empty())
        return ExportUsageError("unknown format '" + formatName + "': expected " + TilesetFormatNames(false));
    if (format == nullptr) return ExportUsageError("missing --format (" + TilesetFormatNames(false) + ")");
    // A null write marks the format that goes through ExportTilesetFilesAsTds. This branch always
    // returns, so the code after it handles only formats with a writer.
    if (format->write == nullptr) {
        // Vantrel's own tileset and seed files, converted from another format.
        if (!fromTileset) return ExportUsageError("a shape's .tds file is written by 'vantrel-cli generate'");
        if (!sizeText.empty())
            return ExportUsageError("--size is for the formats of other simulators (" +
                                    TilesetFormatNames(true) + ")");
        // The first extension in the table entry is the default one, so the order of that list
        // matters and it must not be empty.
        if (output.empty()) output = CompanionFileName(input, format->extensions.front());
        // The new seed file is named after the output, not the input: with -o out/a.tds it is
        // out/a.tdp.
        const CommandResult result = ExportTilesetFilesAsTds(
            input, seedPath, output, CompanionFileName(output, format->seedExtension), out);
        std::cout.flush();
        return result.ExitStatus();
    }
    ExportSettings settings;
    settings.format = format->kind;
    if (!sizeText.empty()) {
        long long size = 0;
        // The digit test comes first and refuses text such as "+64" or "6e4". ParseWholeNumber
        // then sets size within 0 to 65536, and only after that may IsFieldSize look at it; 100 is
        // in the range but is no power of two.
        if (sizeText.find_first_not_of("0123456789") != std::string::npos ||
            !ParseWholeNumber(sizeText, 0, 65536, size) || !IsFieldSize(size))
            return ExportUsageError("invalid field size '" + sizeText +
                                    "': expected a power of two from 32 to 65536");
        settings.fieldSize = size;
    }
    if (output.empty()) output = CompanionFileName(input, SimulatorFormatExtension(settings.format));

    CommandResult result;
    if (fromTileset) {
        // The default is looked up only without --seed and may stay empty; the source text then
        // names the tileset alone instead of "a.tds with the seed file a.tdp".
        if (seedPath.empty()) seedPath = DefaultSeedFile(input);
        settings.source =
            FileNameOf(input) + (seedPath.empty() ? "" : " with the seed file " + FileNameOf(seedPath));
        result = ExportTilesetFiles(input, seedPath, settings, output, out);
    } else {
        // Checked here, before the shape is read, because ExportShape gets the points and not the
        // path they came from, so it has no input path to compare with the output.
        result = ExportWouldOverwrite(output, {input}, out);
        if (!result.Ok()) return result.ExitStatus();
        PointSet points;
        int drawnIn = 0;
        if (!LoadShape(input, points, drawnIn, out)) {
            // Flushed first so that the error follows any messages of LoadShape in a log of both
            // streams.
            std::cout.flush();
            std::cerr << ReadFailureMessage(input) << "\n";
            return 2;
        }
        // An explicit --quadrant wins over the quadrant LoadShape found.
        if (quadrant < 0) quadrant = drawnIn;
        // Turned back into the user's count from 1: a stored 0 is written as "quadrant 1".
        settings.source = FileNameOf(input) + ", quadrant " + std::to_string(quadrant + 1);
        result = ExportShape(points, quadrant, settings, output, WarnLargeTileset, out);
    }
    std::cout.flush();
    return result.ExitStatus();
}

}  // namespace vantrel::cli
