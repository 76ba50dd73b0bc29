#ifndef VANTREL_PICTURES_PICTURE_H
#define VANTREL_PICTURES_PICTURE_H

#include <cstdint>
#include <string>

#include "model/CellGrid.h"
#include "model/Messages.h"
#include "model/Preview.h"
#include "model/StopCheck.h"

namespace vantrel::pictures {

// Pictures of a rectangle of the editor's grid, north up: a PNG raster or an SVG drawing.
// Selected cells are black and clear ones white; clear cells on the axes x = 0 and y = 0 may be
// shaded pale green and the cells separated by light grey grid lines, the colours of the grid
// canvas. Each cell is cellSize x cellSize pixels of its own colour; grid lines add one pixel
// between neighbouring cells and around the whole picture, so that a picture of w x h cells is
// w * cellSize + w + 1 pixels wide with them and w * cellSize without. The SVG drawing has the
// same pixel geometry: one rectangle for each run of black cells in a row, merged with the same run
// (same columns) of the rows below it, so that a block repeated down the rows is one rectangle;
// the shaded axis cells likewise; the grid lines as one path over them.

// Which cells the editor's File > Export Picture shows: the stage on the grid (the drawing, or the
// growth stage previewed) or the stage-1 drawing, each cropped to its selected cells, or the whole
// grid as the canvas shows it. The picture functions below take the bounds they are given.
enum class PictureArea { Stage, Drawing, Grid };

struct PictureOptions {
    int cellSize = 1;                       // pixels along each edge of a cell's own square: 1 upward
    bool gridLines = false;                 // light grey lines between the cells and around the picture
    bool axisShading = false;               // clear cells on the axes in pale green
    PictureArea area = PictureArea::Stage;  // Export Picture only: the cells to show
};

enum class PictureFormat { Png, Svg };

// The largest picture a PNG may hold: at most kMaxPictureSide pixels a side and
// kMaxPicturePixels pixels in all (about 800 MB of raw colour, a few seconds of compression).
// SVG drawings are bounded by kMaxPictureSide a side and by their bytes: a drawing whose
// rectangles could take more than kMaxSvgBytes (an upper estimate from the count of its
// rectangles, made before anything is written) is refused with that estimate.
const long long kMaxPictureSide = 1000000;
const long long kMaxPicturePixels = 1LL << 28;
const long long kMaxSvgBytes = 256LL << 20;

// The format named by the extension of path: ".png" or ".svg", in any case. False for any other.
bool PictureFormatOf(const std::string& path, PictureFormat& format);

// Width and height in pixels of the picture of cells (inclusive bounds, not empty) with options.
void PictureSize(const model::GridBounds& cells, const PictureOptions& options, long long& width,
                 long long& height);

// Fills pixel row `row` (0 at the top) of the picture of the cells of grid within cells (which
// must lie inside the grid): width * 3 bytes of red, green and blue.
void PictureRow(const model::CellGrid& grid, const model::GridBounds& cells, const PictureOptions& options,
                long long row, uint8_t* rgb);

// Writes the picture of the cells of grid within cells (inside the grid) to path, in the format
// its extension names, through a temporary file renamed into place when complete. Returns false
// after one error line to out when the extension names no format, the cell size is below 1, the
// picture exceeds the limits above, the file cannot be written or stop (asked between batches of
// rows and before the file is put in place) answered true; nothing at path changes then.
bool WriteGridPicture(const model::CellGrid& grid, const model::GridBounds& cells,
                      const PictureOptions& options, const std::string& path, model::MessageSink& out,
                      const model::StopCheck& stop = {});

// The whole grid's bounds.
model::GridBounds WholeGrid(const model::CellGrid& grid);

// The grid and the cells within it that Export Picture shows for area: Stage takes grid,
// Drawing the stage-1 drawing (previewBase while stage > 1, otherwise grid), both cropped to the
// box of their selected cells; Grid the whole of grid. Returns false, leaving source and cells
// alone, when the cropped area has no selected cell.
bool PictureAreaOf(const model::CellGrid& grid, const model::CellGrid& previewBase, int stage,
                   PictureArea area, const model::CellGrid*& source, model::GridBounds& cells);

}  // namespace vantrel::pictures

#endif
