/*
 * Renders one growth stage of a shape file to a picture. RenderShapeStage reads the points, has
 * GrowShapeStage place them on a grid and advance it stage by stage, crops to the selected cells
 * and passes them to WriteGridPicture. A failure at any step ends the command with an error line
 * to the sink and a result holding the error text.
 */
#include "pictures/RenderCommand.h"

#include <algorithm>
#include <string>

using namespace vantrel::model;

namespace vantrel::pictures {

// A shape too large at the outset returns before grid is assigned, leaving the caller's grid as it
// was; a later failure or a stop leaves it partly grown.
StageResult GrowShapeStage(const PointSet& points, int quadrant, int stage, CellGrid& grid,
                           const StopCheck& stop) {
    StageResult result;
    QuadrantLayout layout;
    // An unknown quadrant takes its bounds from layout 0, but AdvanceStage still receives the
    // number as given.
    if (!QuadrantLayoutOf(quadrant, layout)) QuadrantLayoutOf(0, layout);
    GridBounds box, bounds = layout.bounds;
    bool grows = false;
    // Without points there is no box to fit, and bounds keeps the layout's own values.
    if (BoundingBox(points, box) && !GridBoundsForBox(layout.bounds, box, bounds, grows)) {
        result.status = StageResult::TooLarge;
        result.neededSide = std::max(static_cast<long long>(box.maxX) - box.minX,
                                     static_cast<long long>(box.maxY) - box.minY) +
                            41;
        return result;
    }
    grid = CellGrid(bounds.minX, bounds.maxX, bounds.minY, bounds.maxY);
    for (const Point& p : points.Points()) grid.Set(p.x, p.y, 1);

    CellGrid generator;
    GrowthState state;
    // Nothing here changes state.stage, so the loop relies on AdvanceStage to raise it. generator
    // and state are declared outside so that each call continues from the one before. A stage no
    // higher than the starting one skips the loop and leaves the points as placed.
    while (state.stage < stage) {
        if (StopAsked(stop)) {
            result.status = StageResult::Stopped;
            return result;
        }
        const ForwardResult forward = AdvanceStage(grid, generator, quadrant, state);
        if (forward.status == ForwardResult::NoOrigin) {
            result.status = StageResult::NoOrigin;
            return result;
        }
        if (forward.status == ForwardResult::TooLarge) {
            result.status = StageResult::TooLarge;
            result.neededSide = forward.neededSide;
            return result;
        }
    }
    return result;
}

// Text for a failed stage, empty for Done. The NoOrigin text has two lines, which RenderShapeStage
// separates.
std::string StageFailureMessage(const StageResult& result, int stage) {
    switch (result.status) {
        case StageResult::NoOrigin:
            return "This is not a valid self-similar fractal:\nThe origin point (0, 0) must be selected.";
        case StageResult::TooLarge:
            return "Stage " + std::to_string(stage) + " of this fractal is too large to render: it needs " +
                   std::to_string(result.neededSide) + " columns or rows, and the grid holds at most " +
                   std::to_string(kMaxGridSide) + ".";
        case StageResult::Stopped: return "Stopped before stage " + std::to_string(stage) + " was grown.";
        case StageResult::Done: break;
    }
    return std::string();
}

CommandResult RenderShapeStage(const RenderRequest& request, MessageSink& messages) {
    // Passes on through this wrapper so that LastError can supply the failure text after
    // WriteGridPicture has reported it.
    ErrorNotingSink out(messages);
    PointSet points;
    if (!points.ReadFile(request.shapePath, out) || points.Size() == 0) {
        const std::string line = ReadFailureMessage(request.shapePath);
        out.Error(line + "\n");
        return CommandResult::Failure(CommandResult::Kind::Failed, line);
    }
    // A negative quadrant asks for the one worked out from the points.
    const int quadrant = request.quadrant >= 0 ? request.quadrant : QuadrantOfPoints(points);
    CellGrid grid;
    const StageResult stage = GrowShapeStage(points, quadrant, request.stage, grid);
    if (stage.status != StageResult::Done) {
        // The message's last line is the error; a line before it introduces it.
        const std::string text = StageFailureMessage(stage, request.stage);
        // Without a line break rfind gives npos, and adding 1 wraps it to 0, so the whole text
        // becomes the error and the introduction is empty.
        const std::size_t last = text.rfind('\n') + 1;
        out.Message(text.substr(0, last));
        out.Error(text.substr(last) + "\n");
        return CommandResult::Failure(stage.status == StageResult::NoOrigin ? CommandResult::Kind::Invalid
                                                                            : CommandResult::Kind::Failed,
                                      text.substr(last));
    }
    GridBounds cells;
    SelectedBounds(grid, cells);  // the shape's points are in the grid, so some cell is selected
    PictureOptions options;
    // Axis shading stays off, and area needs no value because cells already holds the crop.
    options.cellSize = request.cellSize;
    options.gridLines = request.gridLines;
    if (!WriteGridPicture(grid, cells, options, request.outputPath, out))
        return CommandResult::Failure(CommandResult::Kind::Failed, out.LastError());
    // The same calculation WriteGridPicture used, so the reported size matches the file: 3 columns
    // at cell size 4 are 12 pixels wide, or 16 with grid lines.
    long long width = 0, height = 0;
    PictureSize(cells, options, width, height);
    Say(out) << "Stage " << request.stage << " of " << request.shapePath << ": "
             << static_cast<long long>(cells.maxX) - cells.minX + 1 << " x "
             << static_cast<long long>(cells.maxY) - cells.minY + 1 << " cells, written to '"
             << request.outputPath << "' (" << width << " x " << height << " pixels)\n";
    return CommandResult::Success();
}

}  // namespace vantrel::pictures
