#ifndef VANTREL_PICTURES_ASSEMBLYPALETTE_H
#define VANTREL_PICTURES_ASSEMBLYPALETTE_H

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel::pictures {

// The colours of every picture of an assembly: the assembly window, its Export View,
// simulate --picture and Python's picture() and to_png() all draw with these, so that one
// assembly looks the same wherever it is shown.

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// Empty positions white, tiles in their TILECOLOR, tiles without one (or with one that cannot
// be read) in a neutral grey, seed tiles red, and light lines between the tiles where a tile is
// large enough on the screen.
const Rgb kEmptyColour = {255, 255, 255};
const Rgb kUncolouredTile = {160, 160, 160};
const Rgb kSeedColour = {255, 0, 0};
const Rgb kTileLineColour = {225, 225, 225};

// The colour of a TILECOLOR text: "RGB(r,g,b)" (any case, blanks allowed), "#rrggbb" or a
// common colour name; false when it is none of these.
bool ParseTileColor(const std::string& text, uint8_t rgb[3]);

// The colour of each tile type from its TILECOLOR text (kUncolouredTile where there is none).
std::vector<Rgb> MakePalette(const std::vector<std::string>& colors);

}  // namespace vantrel::pictures

#endif
