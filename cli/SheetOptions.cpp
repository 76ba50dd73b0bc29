// vantrel-cli sheet: option parsing. The sheet itself is RunTileSheet's.

#include "cli/SheetOptions.h"

#include <iostream>

#include "cli/OptionReader.h"
#include "commands/SheetCommand.h"

using namespace vantrel::model;
using namespace vantrel::commands;

namespace vantrel::cli {

// Shown for --help and after each usage error. The column range is repeated here, in the check and
// in its message, so all three have to agree.
static const char* const kSheetUsage =
    "Usage: vantrel-cli sheet TILESET.tds|SHAPE.pts [--type NAME]... [--columns N]\n"
    "                         [--quadrant Q] -o OUT.svg|OUT.png\n"
    "\n"
    "Draws the tile types of a tileset file (.tds, xgrow .tiles or stxg .yaml) or of the tileset\n"
    "a shape file generates, as the field's papers draw them: each a square with the glue label\n"
    "of every side inside its edge, a tick across the edge for each unit of strength (more than\n"
    "5 written as a number) and its index and name below, on a grid. The extension of OUT\n"
    "chooses an SVG drawing or a PNG picture.\n"
    "\n"
    "Options:\n"
    "  --type NAME       a tile type to draw, by its name as the tileset file writes it; given\n"
    "                    again for each further type, drawn in that order; every type by default\n"
    "  --columns N       squares in a row, 1 to 1000; by default the smallest square grid\n"
    "  --quadrant Q      a shape's quadrant, 1 to 4; by default chosen from the points\n"
    "  -o, --output FILE the sheet: FILE.svg or FILE.png\n"
    "  --help            show this help\n"
    "\n"
    "Exit status: 0 when the sheet was written; 1 for a shape that is not a legal fractal\n"
    "definition; 2 for a usage error, an input that could not be read, a name that names no\n"
    "tile type or a sheet that could not be written.\n";

namespace {

// Yields status 2 for the caller to return, which keeps each check in RunSheetCommand to one
// statement.
int UsageError(const std::string& message) {
    std::cerr << "vantrel-cli: " << message << "\n\n" << kSheetUsage;
    return 2;
}

// Only text is lowered before the comparison, so end has to be passed in lower case: ".png"
// matches Sheet.PNG, but ".PNG" would match nothing.
bool EndsWithNoCase(const std::string& text, const std::string& end) {
    if (text.size() < end.size()) return false;
    // The size test above keeps the index from wrapping below zero. For Sheet.PNG and ".png" the
    // comparison starts at 9 - 4 = 5, the dot. The cast is needed because tolower is undefined for
    // a negative char.
    for (std::size_t i = 0; i < end.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - end.size() + i])) != end[i])
            return false;
    return true;
}

}  // namespace

// Gathers the request in a single pass and hands it to RunTileSheet once an input and an output
// are known. Every option takes a value, so the arguments go to the reader as they are.
int RunSheetCommand(const std::vector<std::string>& args, MessageSink& out) {
    SheetRequest request;
    bool haveInput = false, haveOutput = false;
    OptionReader reader(args, 1);
    for (OptionReader::Kind kind; (kind = reader.Next({"--type", "--columns", "--quadrant", "--output",
                                                       "-o"})) != OptionReader::End;) {
        if (kind == OptionReader::Help) {
            std::cout << kSheetUsage;
            return 0;
        }
        if (kind == OptionReader::Invalid) return UsageError(reader.Error());
        const std::string& value = reader.Value();
        if (kind == OptionReader::Positional) {
            // This also catches a list of names after one --type: in sheet a.tds --type A B the
            // reader takes A as the value, and B arrives here as a second input.
            if (haveInput) return UsageError("unexpected argument '" + value + "'");
            request.input = value;
            haveInput = true;
            continue;
        }
        const std::string& option = reader.Name();
        long long number = 0;
        // Names of generated tile types hold commas and bars: one name an option.
        if (option == "--type") {
            // An empty value can come from --type= or from an empty quoted argument.
            if (value.empty()) return UsageError("invalid value '' for --type: an empty name");
            // Names are added in the order given and not compared with each other. Whether a name
            // belongs to a tile type is not known yet, as the input has not been read.
            request.names.push_back(value);
        } else if (option == "--columns") {
            // Both ends are accepted, so 1 gives a single column. Leaving the option out keeps the
            // request's initial value, which stands for the automatic grid.
            if (!ParseWholeNumber(value, 1, 1000, number))
                return UsageError("invalid value '" + value +
                                  "' for --columns: expected a number from 1 to 1000");
            request.columns = static_cast<int>(number);
        } else if (option == "--quadrant") {
            // ParseQuadrant counts from 0, so --quadrant 4 stores 3.
            if (!ParseQuadrant(value, request.quadrant)) return UsageError(QuadrantError(value));
        } else {
            // The else branch serves --output and -o, the two names left from the list. The
            // extension is checked while parsing, so a wrong one is reported before the tileset is
            // read.
            if (!EndsWithNoCase(value, ".svg") && !EndsWithNoCase(value, ".png"))
                return UsageError("invalid output '" + value +
                                  "': expected a file name ending in .svg or .png");
            request.outputPath = value;
            haveOutput = true;
        }
    }
    // These checks wait until the loop is done because the input and the options may come in any
    // order.
    if (!haveInput) return UsageError("missing tileset or shape file");
    if (!haveOutput) return UsageError("missing output file (-o OUT.svg or -o OUT.png)");
    const CommandResult result = RunTileSheet(request, out);
    std::cout.flush();
    return result.ExitStatus();
}

}  // namespace vantrel::cli
