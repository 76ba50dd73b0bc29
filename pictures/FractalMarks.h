#ifndef VANTREL_PICTURES_FRACTALMARKS_H
#define VANTREL_PICTURES_FRACTALMARKS_H

#include <cstdint>
#include <vector>

#include "assembly/FractalCheck.h"
#include "pictures/AssemblyPalette.h"
#include "pictures/AssemblyViewport.h"

namespace vantrel::pictures {

// The positions where an assembly differs from the fibered fractal, drawn over its picture: the
// assembly window's view and simulate --picture mark them alike.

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

}  // namespace vantrel::pictures

#endif
