/*
 * Grows a drawn shape to a chosen stage on a cell grid and writes that stage as a picture.
 * RenderShapeStage reads the points, settles the quadrant and has GrowShapeStage do the growing,
 * then draws just the part of the grid that holds selected cells. GrowShapeStage can also be used
 * alone, with a stop check for long runs. Its failures go through one helper that both writes the
 * error line and returns it.
 */
#include "commands/RenderCommand.h"

#include <algorithm>
#include <string>

using namespace vantrel::model;
using namespace vantrel::pictures;

namespace vantrel::commands {

namespace {

// Writes the error line, after the line that introduces it for a drawing without its origin,
// and gives the failure of that kind with the line.
CommandResult StageFailed(CommandResult::Kind kind, const std::string& line, MessageSink& out,
                          const char* code = "") {
    if (kind == CommandResult::Kind::Invalid) out.Message("This is not a valid self-similar fractal:\n");
    out.Error(line + "\n");
    return CommandResult::Failure(kind, line, code);
}

// The refusal of a stage that needs more columns or rows than the grid holds.
CommandResult StageTooLarge(int stage, long long neededSide, MessageSink& out) {
    return StageFailed(CommandResult::Kind::Failed,
                       "Stage " + std::to_string(stage) +
                           " of this fractal is too large to render: it needs " + std::to_string(neededSide) +
                           " columns or rows, and the grid holds at most " + std::to_string(kMaxGridSide) +
                           ".",
                       out);
}

}  // namespace

CommandResult GrowShapeStage(const PointSet& points, int quadrant, int stage, CellGrid& grid,
                             MessageSink& out, const StopCheck& stop) {
    QuadrantLayout layout;
    if (!QuadrantLayoutOf(quadrant, layout)) QuadrantLayoutOf(0, layout);
    GridBounds box, bounds = layout.bounds;
    bool grows = false;
    // An empty point set has no box and keeps the layout's own bounds. Otherwise the bounds are
    // widened to take in the drawing, and a drawing too large for that is refused. For points from
    // 0 to 2999 in x and 0 to 99 in y the side reported is 2999 + 41 = 3040. The subtraction is
    // done in long long because the extent of far-apart int coordinates can overflow int.
    if (BoundingBox(points, box) && !GridBoundsForBox(layout.bounds, box, bounds, grows))
        return StageTooLarge(stage,
                             std::max(static_cast<long long>(box.maxX) - box.minX,
                                      static_cast<long long>(box.maxY) - box.minY) +
                                 41,
                             out);
    grid = CellGrid(bounds.minX, bounds.maxX, bounds.minY, bounds.maxY);
    for (const Point& p : points.Points()) grid.Set(p.x, p.y, 1);

    CellGrid generator;
    GrowthState state;
    // The grid, generator and state carry over from one step to the next, so they must stay
    // outside the loop. A stop is noticed between stages, not within one. A stage not above the
    // starting one leaves the drawing as it is.
    while (state.stage < stage) {
        if (StopAsked(stop))
            return StageFailed(CommandResult::Kind::Cancelled,
                               "Stopped before stage " + std::to_string(stage) + " was grown.", out);
        const ForwardResult forward = AdvanceStage(grid, generator, quadrant, state);
        if (forward.status == ForwardResult::NoOrigin)
            return StageFailed(CommandResult::Kind::Invalid, "The origin point (0, 0) must be selected.", out,
                               "no_origin");
        if (forward.status == ForwardResult::TooLarge) return StageTooLarge(stage, forward.neededSide, out);
    }
    return CommandResult::Success();
}

CommandResult RenderShapeStage(const RenderRequest& request, MessageSink& messages) {
    ErrorNotingSink out(messages);
    PointSet points;
    // A file that reads well but holds no points is refused too, as there would be nothing to grow
    // or to take bounds from.
    if (!points.ReadFile(request.shapePath, out) || points.Size() == 0) {
        const std::string line = ReadFailureMessage(request.shapePath);
        out.Error(line + "\n");
        return CommandResult::Failure(CommandResult::Kind::Failed, line);
    }
    // A negative request means that the quadrant is taken from the points themselves.
    const int quadrant = request.quadrant >= 0 ? request.quadrant : QuadrantOfPoints(points);
    CellGrid grid;
    const CommandResult grown = GrowShapeStage(points, quadrant, request.stage, grid, out);
    if (!grown.Ok()) return grown;
    GridBounds cells;
    SelectedBounds(grid, cells);  // the shape's points are in the grid, so some cell is selected
    PictureOptions options;
    options.cellSize = request.cellSize;
    options.gridLines = request.gridLines;
    if (!WriteGridPicture(grid, cells, options, request.outputPath, out))
        return CommandResult::Failure(CommandResult::Kind::Failed, out.LastError());
    // Worked out from the same cells and options as the picture, for the closing line only.
    long long width = 0, height = 0;
    PictureSize(cells, options, width, height);
    Say(out) << "Stage " << request.stage << " of " << request.shapePath << ": "
             << static_cast<long long>(cells.maxX) - cells.minX + 1 << " x "
             << static_cast<long long>(cells.maxY) - cells.minY + 1 << " cells, written to '"
             << request.outputPath << "' (" << width << " x " << height << " pixels)\n";
    return CommandResult::Success();
}

}  // namespace vantrel::commands
