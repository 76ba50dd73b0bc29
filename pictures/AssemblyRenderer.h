#ifndef VANTREL_PICTURES_ASSEMBLYRENDERER_H
#define VANTREL_PICTURES_ASSEMBLYRENDERER_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "assembly/ChunkGrid.h"
#include "assembly/FractalCheck.h"
#include "assembly/KineticSimulator.h"
#include "assembly/Simulator.h"
#include "assembly/TileTypes.h"
#include "model/AtomicFile.h"
#include "model/Messages.h"
#include "model/StopCheck.h"
#include "pictures/AssemblyPalette.h"
#include "pictures/AssemblyViewport.h"
#include "pictures/FractalMarks.h"

namespace vantrel::pictures {

// The one renderer of an assembly: the assembly window's view and its Export View, simulate
// --picture and Python's picture() and to_png() all draw with RenderAssemblyRows, at the zooms
// of AssemblyViewport.h, in the colours of AssemblyPalette.h.
//
// At zoom z >= 0 the tiles are read straight from the grid's chunks. Below zoom 0 a pixel is made
// from colour summaries of the chunks (AssemblySummaries): up to 64 positions a side it is the
// exact average colour of its block, beyond that the average of 2 x 2 chunks spread over it. In
// the window a summary is made once and made again only when its chunk gets new tiles, so that a
// picture costs its pixels and the chunks in view, never the tiles of the assembly. A picture of
// the whole assembly is drawn in bands of rows, each band from summaries of its own chunks made
// for it and dropped after it, so that a picture of a billion tiles needs neither its raster
// nor a summary of every chunk at once.

const int kSummaryLevels = 6;  // summaries of 2 x 2 up to 64 x 64 positions (a chunk)

// A picture of the whole assembly is at most this many pixels a side unless asked otherwise:
// one pixel a position when that fits, else the largest zoom below 0 that fits.
const int kMaxAssemblyPictureSide = 8192;

// The colour of each tile type.
std::vector<Rgb> MakePalette(const assembly::TileTypes& types);

// What the renderer reads of an assembly: a grid whose cell (x - originX, y - originY) holds
// position (x, y), the tile type plus one in the bits of typeMask (no tile: none of them set),
// and the smallest box holding every tile. Chunks are looked up without leaving anything in the
// grid, so that several pictures of one finished assembly may be drawn at once from threads.
struct AssemblyCells {
    const assembly::ChunkGrid* grid = nullptr;
    long long originX = 0, originY = 0;
    uint32_t typeMask = 0;
    assembly::SiteBox box;
    // Per tile type, the side that faces the other half of its double tile (-1 for none), when
    // the tileset has double tiles: the line between two halves is not drawn, so that the unit
    // shows as one. Null for none.
    const std::vector<int8_t>* innerSides = nullptr;

    int TypeOfCell(uint32_t cell) const { return static_cast<int>(cell & typeMask) - 1; }
    // The tile type at (x, y), or -1.
    int TileAt(long long x, long long y) const;
};

// The cells of simulator's assembly as it stands.
AssemblyCells CellsOf(const assembly::Simulator& simulator);
// The cells of a kinetic simulator's assembly as it stands (its chunks' versions move on as tiles
// come and leave, so the summaries of a run follow it).
AssemblyCells CellsOf(const assembly::KineticSimulator& simulator);

// Tiles known from a list (an assembly brought back from its saved positions) laid out in a grid
// of their own, so that they are drawn as a simulator's are.
class PlacedTiles {
public:
    // A grid for tile types 0 .. typeCount - 1 whose blocks start at (originX, originY): the
    // first seed tile, as the simulator's do.
    PlacedTiles(std::size_t typeCount, long long originX, long long originY);
    // Places type at (x, y). False when the position lies 2^31 or more from the origin along an
    // axis (the grid does not reach it); may throw std::bad_alloc.
    bool Place(long long x, long long y, int type);
    AssemblyCells Cells() const;

private:
    assembly::ChunkGrid grid;
    long long originX, originY;
    assembly::SiteBox box;
};

// The average colours of the blocks of each chunk of a grid, levels 1 to 6 (blocks of 2^level
// positions a side), for the pictures below zoom 0. A summary is made when first asked for and
// made again when its chunk's version has moved on. They belong to one run of one simulator:
// Clear them when it starts again.
class AssemblySummaries {
public:
    void Clear();
    // Lets go of every summary held (keeping the table of chunks), as a picture drawn in bands
    // does after each band.
    void Drop();
    // The average colours of the blocks of 2^level positions a side (level 1..6) of the chunk
    // numbered chunk in cells' grid, coloured by palette (empty positions white): (64 >> level)^2
    // RGB triples, rows of blocks from the chunk's lowest y, each from its lowest x.
    const uint8_t* Blocks(const AssemblyCells& cells, uint32_t chunk, const std::vector<Rgb>& palette,
                          int level);
    // Chunks summarised so far (since the last Clear; Drop keeps the count).
    std::size_t Count() const { return made; }
    // Summaries held now.
    std::size_t Held() const { return heldChunks.size(); }

private:
    struct Summary {
        uint32_t version = 0;
        std::vector<uint8_t> rgb;  // levels 1 to 6, each after the other; empty until made
    };
    std::vector<Summary> summaries;    // by chunk number
    std::vector<uint32_t> heldChunks;  // the chunks whose summary is made
    std::size_t made = 0;
};

// Draws rows [firstRow, firstRow + rows) of the view of the assembly into rgb (view.width * 3
// bytes a row, from the top), below zoom 0 from summaries (of this assembly). Seeds are drawn
// red, and below zoom 0 the pixel that holds a seed is red as well, so the seed is seen at every
// zoom.
void RenderAssemblyRows(const AssemblyCells& cells, const std::vector<Rgb>& palette,
                        const std::vector<assembly::SeedPlacement>& seeds, const AssemblyViewport& view,
                        AssemblySummaries& summaries, int firstRow, int rows, uint8_t* rgb);
inline void RenderAssemblyRows(const assembly::Simulator& simulator, const std::vector<Rgb>& palette,
                               const std::vector<assembly::SeedPlacement>& seeds,
                               const AssemblyViewport& view, AssemblySummaries& summaries, int firstRow,
                               int rows, uint8_t* rgb) {
    RenderAssemblyRows(CellsOf(simulator), palette, seeds, view, summaries, firstRow, rows, rgb);
}

// What the window's export writes: the whole assembly at a zoom, or the area in view.
struct AssemblyExport {
    bool wholeAssembly = true;
    int zoom = 0;  // the whole assembly's scale, kMinAssemblyZoom .. kMaxAssemblyZoom
};

// The view that a picture of the whole assembly at zoom draws: the bounding box of the tiles
// (widened to whole blocks below zoom 0), WholeBoxView. False when nothing has been placed.
bool WholeAssemblyView(const AssemblyCells& cells, int zoom, AssemblyViewport& view);
inline bool WholeAssemblyView(const assembly::Simulator& simulator, int zoom, AssemblyViewport& view) {
    return WholeAssemblyView(CellsOf(simulator), zoom, view);
}

// The view of the whole of box (blocks from the origin) at the largest zoom, at most 0, whose
// picture is at most maxSide pixels a side: one pixel a position when that fits, else blocks of
// 2, 4, 8... positions a side; kMinAssemblyZoom when none fits. False for an empty box.
bool WholePictureView(const assembly::SiteBox& box, long long originX, long long originY, int maxSide,
                      AssemblyViewport& view);

// The rows of the picture of the whole assembly in view (made by WholeAssemblyView or
// WholePictureView), asked for one by one from the top and drawn in bands: below zoom 0 a band
// is the rows whose blocks lie in one row of chunks (a row of pixels, beyond a chunk a pixel),
// at most maxBandRows rows, drawn from summaries made for it and dropped after it.
class WholeAssemblyRows {
public:
    WholeAssemblyRows(const AssemblyCells& cells, const std::vector<Rgb>& palette,
                      const std::vector<assembly::SeedPlacement>& seeds, const AssemblyViewport& view,
                      int maxBandRows = 64);
    // Copies row (the next one from the top, or one of the band last drawn) into rgb
    // (view.width * 3 bytes); may throw std::bad_alloc.
    void Row(int row, uint8_t* rgb);
    // The bands drawn so far, and the most chunk summaries held at once.
    int Bands() const { return bands; }
    std::size_t MostSummariesHeld() const { return mostHeld; }

private:
    const AssemblyCells& cells;
    const std::vector<Rgb>& palette;
    const std::vector<assembly::SeedPlacement>& seeds;
    const AssemblyViewport view;
    const int maxBandRows;
    AssemblySummaries summaries;
    std::vector<uint8_t> band;
    int bandFirst = 0, bandRows = 0, bands = 0;
    std::size_t mostHeld = 0;
};

// Writes the view as a PNG file as RenderAssemblyRows draws it, from summaries, with marks (when
// given) drawn over it as MarkFractalDifferences draws them, and errors as MarkErrorPositions
// draws them. Returns false after one error line to out when the picture exceeds the limits of
// pictures/Picture.h or the file cannot be written.
bool WriteAssemblyPicture(const AssemblyCells& cells, const std::vector<Rgb>& palette,
                          const std::vector<assembly::SeedPlacement>& seeds, const AssemblyViewport& view,
                          AssemblySummaries& summaries, const std::string& path, model::MessageSink& out,
                          const std::vector<assembly::FractalDifference>* marks = nullptr,
                          const std::vector<ErrorMark>* errors = nullptr);
inline bool WriteAssemblyPicture(const assembly::Simulator& simulator, const std::vector<Rgb>& palette,
                                 const std::vector<assembly::SeedPlacement>& seeds,
                                 const AssemblyViewport& view, AssemblySummaries& summaries,
                                 const std::string& path, model::MessageSink& out,
                                 const std::vector<assembly::FractalDifference>* marks = nullptr) {
    return WriteAssemblyPicture(CellsOf(simulator), palette, seeds, view, summaries, path, out, marks);
}

// The same for a view of the whole assembly, streamed to the file band by band
// (WholeAssemblyRows) without summaries kept beyond a band: the window's Export View of the
// whole assembly and simulate --picture. When marks is given, its differences from the fractal
// are drawn over the tiles (MarkFractalDifferences of pictures/FractalMarks.h), and errors when
// given (MarkErrorPositions).
bool WriteWholeAssemblyPicture(const AssemblyCells& cells, const std::vector<Rgb>& palette,
                               const std::vector<assembly::SeedPlacement>& seeds,
                               const AssemblyViewport& view, const std::string& path, model::MessageSink& out,
                               const model::StopCheck& stop = {},
                               const std::vector<assembly::FractalDifference>* marks = nullptr,
                               const std::vector<ErrorMark>* errors = nullptr);
// The same into file (the AtomicFile of path), closed but not put in place, for a caller that
// puts the files of a run in place together; on failure file is abandoned.
bool WriteWholeAssemblyPicture(const AssemblyCells& cells, const std::vector<Rgb>& palette,
                               const std::vector<assembly::SeedPlacement>& seeds,
                               const AssemblyViewport& view, model::AtomicFile& file, const std::string& path,
                               model::MessageSink& out, const model::StopCheck& stop = {},
                               const std::vector<assembly::FractalDifference>* marks = nullptr);

}  // namespace vantrel::pictures

#endif
