/*
 * Builds a palette parallel to colors, entry t for colour t; entries without a known colour stay
 * kUncolouredTile.
 */
#include "pictures/AssemblyPalette.h"

namespace vantrel::pictures {

std::vector<Rgb> MakePalette(const std::vector<tiles::TileColor>& colors) {
    std::vector<Rgb> palette(colors.size(), kUncolouredTile);
    for (std::size_t t = 0; t < colors.size(); ++t)
        if (colors[t].Known()) palette[t] = colors[t].Value();
    return palette;
}

}  // namespace vantrel::pictures
