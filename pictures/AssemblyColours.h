#ifndef VANTREL_PICTURES_ASSEMBLYCOLOURS_H
#define VANTREL_PICTURES_ASSEMBLYCOLOURS_H

#include <cstdint>
#include <string>
#include <vector>

#include "assembly/Simulator.h"
#include "assembly/TileTypes.h"
#include "pictures/AssemblyPalette.h"
#include "pictures/AssemblyViewport.h"

namespace vantrel::pictures {

// What the assembly window colours its tiles by, and the legend of each colouring. Every
// colouring but the attachment order is a colour per tile type, drawn by RenderAssemblyRows like
// the tileset's own colours; the attachment order is a colour per tile (RenderOrderRows). The
// legend's entries all come from AssemblyLegend, the marks drawn over the tiles included, so
// that a new colour or mark is one entry there.

enum class ColourBy {
    Tileset,   // the tileset's TILECOLORs (AssemblyPalette.h)
    Part,      // the part of a generated tileset's construction (ConstructionKind)
    Order,     // the attachment order, a ramp from the first tile to the last
    Problems,  // tiles pale, the listed findings outlined
};

// The names of the colourings, in ColourBy's order, as the window's choice shows them.
extern const char* const kColourByNames[4];

// The part of a generated tileset's construction a tile type's name says it belongs to
// (ConstructionPart of AssemblyTexts.h in words); None for a tileset not generated here.
enum class ConstructionKind { None, Seed, Vertical, Horizontal, Transition, Shape };
ConstructionKind ConstructionKindOf(const std::string& name, bool generated);

// The colour of each tile type in colouring by (Tileset, Part or Problems; Order has none: its
// palette is the tileset's, for the pictures that need one). A highlighted type (>= 0) is drawn
// kHighlightColour and every other type washed out towards white.
std::vector<Rgb> ColouringPalette(ColourBy by, const assembly::TileTypes& types, bool generated,
                                  int highlighted = -1);

const Rgb kHighlightColour = {20, 20, 20};
const Rgb kProblemsTileColour = {215, 215, 215};
// The outlines drawn over the tiles: a picked finding or pinned tile, the last tile placed, and
// in colouring by problems every listed problem and note.
const Rgb kMarkColour = {255, 0, 255};
const Rgb kLastTileColour = {0, 190, 255};
const Rgb kProblemOutline = {220, 0, 0};
const Rgb kNoteOutline = {240, 160, 0};

// The colour at fraction f (0 the first tile placed, 1 the last) of the attachment order's ramp:
// dark blue through cyan, green and yellow to red.
Rgb OrderRampColour(double f);

// One entry of a legend: a filled square of colour, or an outline in it, and its text.
struct LegendEntry {
    Rgb colour;
    bool outline = false;
    std::string label;
};

// The legend of colouring by (the part kinds present among types; the ramp's ends numbered up
// to placed tiles), then the marks: the seed, the last tile, the pick; in colouring by problems
// the two outlines; a highlighted type named.
std::vector<LegendEntry> AssemblyLegend(ColourBy by, const assembly::TileTypes& types, bool generated,
                                        long long placed, int highlighted = -1);

// Draws rows [firstRow, firstRow + rows) of the view (view.width * 3 bytes a row) coloured by
// attachment order from simulator's numbers (SimulationOptions::recordOrder): each tile in
// OrderRampColour of its number among the tiles placed, seeds red, empty positions white, tiles
// without a number grey. Below zoom 0 a pixel shows the one position of its block that
// PositionAtPixel gives (a sample, not the block's average).
void RenderOrderRows(const assembly::Simulator& simulator, const AssemblyViewport& view, int firstRow,
                     int rows, uint8_t* rgb);

}  // namespace vantrel::pictures

#endif
