#ifndef VANTREL_COMMANDS_RENDERCOMMAND_H
#define VANTREL_COMMANDS_RENDERCOMMAND_H

#include <string>

#include "model/CellGrid.h"
#include "model/CommandResult.h"
#include "model/Limits.h"
#include "model/PointSet.h"
#include "model/Preview.h"
#include "model/StopCheck.h"
#include "pictures/Picture.h"

namespace vantrel::commands {

// vantrel-cli render: the picture of one growth stage of a shape, made as the editor shows it.
// The shape is loaded like the editor's Open loads it (the quadrant's grid, grown when the points
// need more) and advanced stage by stage with the growth preview's AdvanceStage, so the stages,
// their limits and their refusals are those of the Forward button.

// Puts growth stage `stage` (1 is the drawing itself) of the shape drawn by points in quadrant
// 0..3 into grid. Ok when it is there. Otherwise writes why to out, as the render commands say
// it, and fails with the last line of that: Invalid when a stage after the first is asked for
// and (0, 0) is not a point (the message "This is not a valid self-similar fractal:\n" before
// the error line "The origin point (0, 0) must be selected.\n"); Failed when the points or a
// stage need more than kMaxGridSide columns or rows (one error line with the columns or rows the
// stage needs against the grid's limit); Cancelled when stop, asked before each stage, answered
// true (the error line "Stopped before stage N was grown.\n").
model::CommandResult GrowShapeStage(const model::PointSet& points, int quadrant, int stage,
                                    model::CellGrid& grid, model::MessageSink& out,
                                    const model::StopCheck& stop = {});

// The most stages the command grows: enough for any generator whose stages fit the grid.
const int kMaxRenderStage = static_cast<int>(model::LimitOf(model::LimitId::RenderStage).most);
static_assert(model::LimitOf(model::LimitId::CellSize).most == pictures::kMaxPictureSide,
              "a cell may be as large as a picture");

struct RenderRequest {
    std::string shapePath;
    int stage = 1;      // 1 .. kMaxRenderStage
    int quadrant = -1;  // 0..3; -1 chooses it from the points as Open does
    int cellSize = 1;   // pixels along each edge of a cell
    bool gridLines = false;
    std::string outputPath;  // .png or .svg
};

// Reads the shape, grows the stage and writes its picture, cropped to the stage's selected
// cells, black on white, north up. Prints "Stage N of SHAPE: W x H cells, written to 'OUT' (P x Q
// pixels)" to out when done, or the reason it stopped as an error. Ok when written; Invalid when
// the origin (0, 0) is not selected (a shape whose stages cannot grow); Failed when the shape
// file cannot be read, the stage is too large for the grid or the picture cannot be written.
model::CommandResult RenderShapeStage(const RenderRequest& request, model::MessageSink& out);

}  // namespace vantrel::commands

#endif
