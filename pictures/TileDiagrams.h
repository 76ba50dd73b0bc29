#ifndef VANTREL_PICTURES_TILEDIAGRAMS_H
#define VANTREL_PICTURES_TILEDIAGRAMS_H

#include <string>
#include <vector>

#include "assembly/Simulator.h"
#include "assembly/TileTypes.h"
#include "model/Messages.h"

namespace vantrel::pictures {

// Tile types drawn as the field's papers draw them: a square in the tile's colour (lightened, so
// that the text on it reads), on each side with a glue its label written inside that edge and a
// short tick across the edge for each unit of its strength (at most kMostStrengthTicks, then the
// number), the type's index and name below the square.
//
// The tile type sheet lays the types out on a grid, row after row, as an SVG drawing or a PNG
// picture; the PNG's text is drawn with the DejaVu Sans font of the system (Debian's
// fonts-dejavu-core). Export View as SVG draws the tiles of a part of an assembly as such
// diagrams at their positions.

const int kDiagramSide = 120;        // a tile's square, in pixels
const int kDiagramGap = 16;          // between two squares, and around the sheet
const int kDiagramCaption = 18;      // the caption's room below a square
const int kMostStrengthTicks = 5;    // beyond, the strength is written as a number
const int kMostSheetTypes = 100000;  // a sheet of more types is refused

// One tile type's diagram, laid out: what the SVG and the PNG draw alike.
struct DiagramText {
    std::string text;
    double x = 0, y = 0;  // the anchor point (the baseline), from the square's top-left corner
    int anchor = 0;       // -1 start, 0 middle, 1 end
    double size = 12;     // font size in pixels
};
struct DiagramTick {
    double x1, y1, x2, y2;
};
struct TileDiagram {
    tiles::Rgb fill;
    std::vector<DiagramTick> ticks;
    std::vector<DiagramText> labels;  // the glue labels (and strengths written as numbers)
    DiagramText caption;              // "#index name", below the square
};

// The diagram of tile type type.
TileDiagram DiagramOf(const assembly::TileTypes& types, int type);

// The size of a sheet of count types in columns columns (0: the smallest square grid that holds
// them): columns and rows, and the picture's pixels.
void SheetLayout(int count, int columns, int& usedColumns, int& rows, int& width, int& height);

// The tile type sheet of the types listed in which (indices into types, in the order shown;
// every type when empty) as an SVG drawing.
std::string TileSheetSvg(const assembly::TileTypes& types, const std::vector<int>& which, int columns);

// Writes the sheet to path, as SVG or PNG by its extension (".svg" or ".png" in any case),
// through a temporary file. False after one error line to out for another extension, a type
// index out of range, more than kMostSheetTypes types, no font for a PNG's text, or a file that
// cannot be written.
bool WriteTileSheet(const assembly::TileTypes& types, const std::vector<int>& which, int columns,
                    const std::string& path, model::MessageSink& out);

// The tile types named in names (each a name as the tileset writes it), in that order. False
// after "No tile type is named 'NAME'." for the first name that names none.
bool TypesNamed(const assembly::TileTypes& types, const std::vector<std::string>& names,
                std::vector<int>& which, model::MessageSink& out);

// The tiles of simulator within box drawn as diagrams at their positions (north up), empty
// positions left white, as an SVG drawing. False after one error line when box holds more than
// kMostSheetTypes positions or nothing.
bool AssemblyDiagramSvg(const assembly::Simulator& simulator, const assembly::SiteBox& box, std::string& svg,
                        model::MessageSink& out);
// The same for the tiles of cells (a kinetic assembly's), of types.
struct AssemblyCells;
bool AssemblyDiagramSvg(const assembly::TileTypes& types, const AssemblyCells& cells,
                        const assembly::SiteBox& box, std::string& svg, model::MessageSink& out);

}  // namespace vantrel::pictures

#endif
