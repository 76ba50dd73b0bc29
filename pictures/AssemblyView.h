#ifndef VANTREL_PICTURES_ASSEMBLYVIEW_H
#define VANTREL_PICTURES_ASSEMBLYVIEW_H

#include <cstdint>
#include <string>
#include <vector>

#include "assembly/Simulator.h"
#include "assembly/TileTypes.h"
#include "model/Messages.h"
#include "model/PointSet.h"
#include "pictures/AssemblyPalette.h"
#include "tiles/Tile.h"

namespace vantrel::pictures {

// The arithmetic and the pictures of the assembly window, kept free of the toolkit so that they
// are unit-tested and benchmarked without a window.
//
// The view: north up, zoom as a power of two. At zoom z >= 0 a tile is 2^z pixels a side (1 to
// 32), read straight from the simulator's chunks. At z < 0 one pixel covers a block of 2^-z
// positions a side (2 to 4,096), and the picture is a downsampled one, made from colour
// summaries of the chunks (AssemblySummaries): up to 64 positions a side a pixel is the exact
// average colour of its block, beyond that the average of 2 x 2 chunks spread over it. A
// summary is made once and made again only when its chunk gets new tiles, so a picture costs
// its pixels and the chunks in view, never the tiles of the assembly: repainting follows the
// window, not the assembly's size.
//
// Positions are kept in fine units, kFineUnits to a tile, along x and along r = -y - 1 (rows grow
// southward on the screen; tile y spans r from -y - 1 to -y), so that the view moves by whole
// pixels at every zoom. The blocks of a pixel start at the view's origin (the simulator's, its
// first seed tile), as the chunks and their summaries do.

const int kMinAssemblyZoom = -12;
const int kMaxAssemblyZoom = 5;
const long long kFineUnits = 32;  // 2^kMaxAssemblyZoom: one pixel at the largest zoom
const int kSummaryLevels = 6;     // summaries of 2 x 2 up to 64 x 64 positions (a chunk)
const int kTileLinesZoom = 3;     // lines between the tiles from 8 pixels a tile

// The colour of each tile type.
std::vector<Rgb> MakePalette(const assembly::TileTypes& types);

// What the window shows: zoom, the fine position of its top-left corner and its size in pixels.
struct AssemblyViewport {
    int zoom = 3;
    long long left = 0;  // fine units along x of the window's left edge
    long long top = 0;   // fine units along r = -y - 1 of its top edge
    int width = 1, height = 1;
    // The position whose lower left corner starts a block of positions at every zoom: the
    // simulator's origin (OriginX, OriginY), so that blocks are made of whole summary blocks.
    long long originX = 0, originY = 0;
};

// The average colours of the blocks of each chunk of a simulator's grid, levels 1 to 6 (blocks
// of 2^level positions a side), for the pictures below zoom 0. A summary is made when first asked
// for and made again when its chunk's version has moved on. They belong to one run of one
// simulator: Clear them when it starts again.
class AssemblySummaries {
public:
    void Clear();
    // The average colours of the blocks of 2^level positions a side (level 1..6) of the chunk
    // numbered chunk in simulator's grid, whose cells are read with Simulator::TileOfCell and
    // coloured by palette (empty positions white): (64 >> level)^2 RGB triples, rows of blocks
    // from the chunk's lowest y, each from its lowest x.
    const uint8_t* Blocks(const assembly::Simulator& simulator, uint32_t chunk,
                          const std::vector<Rgb>& palette, int level);
    // Chunks summarised so far.
    std::size_t Count() const { return made; }

private:
    struct Summary {
        uint32_t version = 0;
        std::vector<uint8_t> rgb;  // levels 1 to 6, each after the other; empty until made
    };
    std::vector<Summary> summaries;  // by chunk number
    std::size_t made = 0;
};

// Fine units per pixel at zoom: 32 / 2^zoom.
long long FinePerPixel(int zoom);

// The position shown at window pixel (px, py).
void PositionAtPixel(const AssemblyViewport& view, int px, int py, long long& x, long long& y);

// The square of window pixels that position (x, y) covers: its left and top pixel and its side
// (2^zoom pixels; below zoom 0 the one pixel of its block). It may lie outside the window.
void PixelsOfPosition(const AssemblyViewport& view, long long x, long long y, long long& left, long long& top,
                      long long& side);

// Puts the centre of position (x, y) at the centre of the window.
void CentreOn(AssemblyViewport& view, long long x, long long y);

// Changes the zoom to zoom (clamped to the limits) keeping the point under window pixel (px, py)
// where it is. Returns false when the zoom does not change.
bool ZoomAround(AssemblyViewport& view, int zoom, int px, int py);

// The largest zoom at which box fits into width x height pixels (at least kMinAssemblyZoom), and
// the view centred on box at that zoom. An empty box leaves the view alone.
int FitZoom(const assembly::SiteBox& box, int width, int height);
void FitView(AssemblyViewport& view, const assembly::SiteBox& box);

// Moves the view by (dx, dy) pixels: positive dx shows what lies east, positive dy south.
void ScrollByPixels(AssemblyViewport& view, long long dx, long long dy);

// A scrollbar for one axis: the scroll range spans the assembly's box widened by half a window on
// either side, and the view itself. One scroll unit is unit fine units (a pixel, or several when
// the range would exceed 2^30 units).
struct ScrollbarState {
    int position = 0, thumb = 1, range = 1;
    long long start = 0;  // fine units at position 0
    long long unit = 1;   // fine units per scroll unit
};
ScrollbarState HorizontalScrollbar(const AssemblyViewport& view, const assembly::SiteBox& box);
ScrollbarState VerticalScrollbar(const AssemblyViewport& view, const assembly::SiteBox& box);
// Moves the view to scroll position `position` of bar (made for the view's current state).
void ScrollHorizontallyTo(AssemblyViewport& view, const ScrollbarState& bar, int position);
void ScrollVerticallyTo(AssemblyViewport& view, const ScrollbarState& bar, int position);

// Draws rows [firstRow, firstRow + rows) of the view of simulator's assembly into rgb (view.width
// * 3 bytes a row, from the top), below zoom 0 from summaries (of this simulator's run). Seeds are
// drawn red, and below zoom 0 the pixel that holds a seed is red as well, so the seed is seen at
// every zoom.
void RenderAssemblyRows(const assembly::Simulator& simulator, const std::vector<Rgb>& palette,
                        const std::vector<assembly::SeedPlacement>& seeds, const AssemblyViewport& view,
                        AssemblySummaries& summaries, int firstRow, int rows, uint8_t* rgb);

// What the window's export writes: the whole assembly at a zoom, or the area in view.
struct AssemblyExport {
    bool wholeAssembly = true;
    int zoom = 0;  // the whole assembly's scale, kMinAssemblyZoom .. kMaxAssemblyZoom
};

// The view that an export of the whole assembly at zoom draws: the bounding box of the tiles
// (widened to whole blocks below zoom 0). False when nothing has been placed.
bool WholeAssemblyView(const assembly::Simulator& simulator, int zoom, AssemblyViewport& view);

// Writes the view as a PNG file, row by row, as RenderAssemblyRows draws it. Returns false after
// one error line to out when the picture exceeds the limits of pictures/Picture.h or the file cannot be
// written.
bool WriteAssemblyPicture(const assembly::Simulator& simulator, const std::vector<Rgb>& palette,
                          const std::vector<assembly::SeedPlacement>& seeds, const AssemblyViewport& view,
                          AssemblySummaries& summaries, const std::string& path, model::MessageSink& out);

// "Tile (x, y): NAME   N: label (s)   E: ...   S: ...   W: ...", a side without glue as "-99 (0)";
// "(x, y): empty" where there is no tile.
std::string DescribePosition(const assembly::Simulator& simulator, long long x, long long y);

// The status line: "Tiles: T   Attachments per second: R   Box: (x0, y0) to (x1, y1), W x H
// Frontier: F", numbers grouped by thousands.
std::string AssemblyStatus(const assembly::Simulator& simulator, double attachmentsPerSecond);

// n with its thousands separated by commas: 1234567 gives "1,234,567".
std::string GroupThousands(long long n);

}  // namespace vantrel::pictures

#endif
