// vantrel-cli render: option parsing. The picture itself is RenderShapeStage's.

#include "cli/RenderOptions.h"

#include <iostream>

#include "cli/OptionReader.h"
#include "commands/RenderCommand.h"
#include "commands/ShapeInput.h"
#include "model/Limits.h"

using namespace vantrel::model;
using namespace vantrel::pictures;
using namespace vantrel::commands;

namespace vantrel::cli {

// Help goes to std::cout with status 0, while a usage error prints the same text to std::cerr with
// status 2. The numbers in it are plain text and do not follow the limit constants used in
// RunRenderCommand.
static const char* const kRenderUsage =
    "Usage: vantrel-cli render SHAPE.pts --stage N [--quadrant Q] [--cell-size K] [--grid]\n"
    "                          -o OUT.png|OUT.svg\n"
    "\n"
    "Draws growth stage N of the fractal whose generator SHAPE.pts holds, grown as the editor's\n"
    "Forward button grows it (stage 1 is the drawing itself), cropped to the stage's selected\n"
    "cells: black on white, north up. The extension of OUT chooses a PNG picture or an SVG\n"
    "drawing (one rectangle for each run of black cells in a row).\n"
    "\n"
    "Options:\n"
    "  --stage N         the growth stage, 1 to 10000; stages that need a grid of more than\n"
    "                    10000 columns or rows are refused, as in the editor\n"
    "  --quadrant Q      the quadrant the shape is drawn in, 1 to 4; by default chosen from the\n"
    "                    points as the editor's Open chooses it\n"
    "  --cell-size K     pixels along each edge of a cell, 1 upward (default 1)\n"
    "  --grid            draw light grey grid lines between the cells and around them\n"
    "  -o, --output FILE the picture: FILE.png or FILE.svg\n"
    "  --help            show this help\n"
    "\n"
    "Exit status: 0 when the picture was written; 1 when a stage after the first is asked for\n"
    "and the origin (0, 0) is not a point of the shape; 2 for a usage error, a shape file that\n"
    "could not be read, a stage too large for the grid or a picture that could not be written.\n";

namespace {

// Gives back the status for a usage error, so the parsing loop can report and return in one
// statement.
int UsageError(const std::string& message) {
    std::cerr << "vantrel-cli: " << message << "\n\n" << kRenderUsage;
    return 2;
}

}  // namespace

// Parses in three steps: take out --grid, read the remaining arguments into the request, then
// check that the shape, stage and output were given and do not collide. RenderShapeStage runs only
// when all three have passed.
int RunRenderCommand(const std::vector<std::string>& args, MessageSink& out) {
    RenderRequest request;
    bool haveShape = false, haveStage = false, haveOutput = false;
    // --grid takes no value; the options with one go through the option reader.
    std::vector<std::string> rest;
    // --grid may stand anywhere on the line. The command name is copied along as the first element
    // of rest, so the reader's start index of 1 still fits: render a.pts --grid --stage 3 is read
    // as render a.pts --stage 3.
    for (const std::string& arg : args) {
        if (arg == "--grid")
            request.gridLines = true;
        else
            rest.push_back(arg);
    }
    OptionReader reader(rest, 1);
    for (OptionReader::Kind kind; (kind = reader.Next({"--stage", "--quadrant", "--cell-size", "--output",
                                                       "-o"})) != OptionReader::End;) {
        if (kind == OptionReader::Help) {
            std::cout << kRenderUsage;
            return 0;
        }
        if (kind == OptionReader::Invalid) return UsageError(reader.Error());
        const std::string& value = reader.Value();
        if (kind == OptionReader::Positional) {
            // A second positional argument is refused rather than replacing the first, so an
            // unquoted file name with a space in it is reported here.
            if (haveShape) return UsageError("unexpected argument '" + value + "'");
            request.shapePath = value;
            haveShape = true;
            continue;
        }
        const std::string& option = reader.Name();
        long long number = 0;
        if (option == "--stage") {
            // The lower bound of 1 is the drawing itself, so 0 is refused along with negative
            // numbers. The range check comes before the cast to int.
            if (!ParseWholeNumber(value, 1, kMaxRenderStage, number))
                return UsageError(LimitMessage(LimitId::RenderStage, option, value));
            request.stage = static_cast<int>(number);
            haveStage = true;
        } else if (option == "--quadrant") {
            // The request holds the quadrant counted from 0, so --quadrant 2 stores 1. Without the
            // option the field keeps its initial value.
            if (!ParseQuadrant(value, request.quadrant)) return UsageError(QuadrantError(value));
        } else if (option == "--cell-size") {
            if (!ParseWholeNumber(value, 1, kMaxPictureSide, number))
                return UsageError(LimitMessage(LimitId::CellSize, option, value));
            request.cellSize = static_cast<int>(number);
        } else {
            // Only --output and -o can arrive here, because Next refuses names outside the list it
            // is given. An option added to that list needs a branch of its own above, or its value
            // would be taken for the output file.
            PictureFormat format;
            // The format is looked up only to refuse a bad extension before any drawing starts.
            // The result is dropped and the request carries just the path.
            if (!PictureFormatOf(value, format))
                return UsageError("invalid output '" + value +
                                  "': expected a file name ending in .png or .svg");
            request.outputPath = value;
            haveOutput = true;
        }
    }
    if (!haveShape) return UsageError("missing shape file");
    if (!haveStage) return UsageError("missing --stage");
    if (!haveOutput) return UsageError("missing output file (-o OUT.png or -o OUT.svg)");
    // The picture may not be written over the shape it draws.
    const std::string conflict =
        OutputsConflict({{"shape", request.shapePath}}, {{"picture", request.outputPath}});
    if (!conflict.empty()) {
        // The command line is well formed at this point, so the message is printed without the
        // usage text.
        std::cerr << "vantrel-cli: " << conflict << "\n";
        return 2;
    }
    const CommandResult result = RenderShapeStage(request, out);
    std::cout.flush();
    return result.ExitStatus();
}

}  // namespace vantrel::cli
