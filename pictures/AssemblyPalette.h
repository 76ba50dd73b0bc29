#ifndef VANTREL_PICTURES_ASSEMBLYPALETTE_H
#define VANTREL_PICTURES_ASSEMBLYPALETTE_H

#include <cstdint>
#include <string>
#include <vector>

#include "tiles/TileColor.h"

namespace vantrel::pictures {

// The colours of every picture of an assembly: the assembly window, its Export View,
// simulate --picture and Python's picture() and to_png() all draw with these, so that one
// assembly looks the same wherever it is shown.

using Rgb = tiles::Rgb;

// Empty positions white, tiles in their TILECOLOR, tiles without one (or with one that cannot
// be read) in a neutral grey, seed tiles red, and light lines between the tiles where a tile is
// large enough on the screen.
const Rgb kEmptyColour = {255, 255, 255};
const Rgb kUncolouredTile = {160, 160, 160};
const Rgb kSeedColour = {255, 0, 0};
const Rgb kTileLineColour = {225, 225, 225};

// The colour of each tile type (kUncolouredTile where there is none, or one whose text cannot be
// read).
std::vector<Rgb> MakePalette(const std::vector<tiles::TileColor>& colors);

}  // namespace vantrel::pictures

#endif
