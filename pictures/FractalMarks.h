#ifndef VANTREL_PICTURES_FRACTALMARKS_H
#define VANTREL_PICTURES_FRACTALMARKS_H

#include <cstdint>
#include <vector>

#include "assembly/FractalCheck.h"
#include "pictures/AssemblyPalette.h"
#include "pictures/AssemblyViewport.h"

namespace vantrel::pictures {

// Marks over an assembly's picture: the positions where it differs from the fibered fractal (the
// assembly window's view and simulate --picture mark them alike), and where a kinetic assembly
// errs.

const Rgb kMissingTileColour = {0, 170, 0};  // empty where the fractal has a tile
const Rgb kExtraTileColour = {140, 0, 210};  // a tile where the fractal has none

// Paints, over rows [firstRow, firstRow + rows) of the view (view.width * 3 bytes a row), the
// pixels of each difference in its colour: the whole square of a position, or below zoom 0 the
// pixel of its block. differences come as CheckFractal gives them, rows from the lowest.
void MarkFractalDifferences(const std::vector<assembly::FractalDifference>& differences,
                            const AssemblyViewport& view, int firstRow, int rows, uint8_t* rgb);

// The legend of the two marks (LegendEntry of pictures/AssemblyColours.h).
struct LegendEntry;
std::vector<LegendEntry> FractalDifferenceLegend();

// The positions where a kinetic assembly errs (a mismatch, at the tile on its south or west side,
// or a tile other than the aTAM assembly's), drawn over its picture in magenta as simulate
// --picture draws them: the assembly window's view and Export View mark them alike.
const Rgb kKineticErrorColour = {255, 0, 255};
struct ErrorMark {
    long long x = 0, y = 0;
    bool operator<(const ErrorMark& o) const { return y != o.y ? y < o.y : x < o.x; }
    bool operator==(const ErrorMark& o) const { return x == o.x && y == o.y; }
};

// Paints the pixels of each mark as MarkFractalDifferences paints a difference. marks come
// sorted (rows from the lowest, each from the west).
void MarkErrorPositions(const std::vector<ErrorMark>& marks, const AssemblyViewport& view, int firstRow,
                        int rows, uint8_t* rgb);

// The legend of the kinetic errors' mark.
std::vector<LegendEntry> KineticErrorLegend();

}  // namespace vantrel::pictures

#endif
