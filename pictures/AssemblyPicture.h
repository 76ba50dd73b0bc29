#ifndef VANTREL_PICTURES_ASSEMBLYPICTURE_H
#define VANTREL_PICTURES_ASSEMBLYPICTURE_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "assembly/Simulator.h"
#include "pictures/AssemblyPalette.h"

namespace vantrel::pictures {

// The picture of a whole assembly that simulate --picture writes and Python's picture() and
// to_png() return.

// A picture of one pixel a position is scaled down beyond this side.
const int kMaxAssemblyPictureSide = 8192;

// The picture of simulator's assembly: its bounding box, north up, each tile in its TILECOLOR
// and the rest in the colours of AssemblyPalette.h (tiles without a colour grey, the tiles at
// seeds red, empty positions white); one pixel a position or, with maxSide > 0, blocks of
// positions averaged into at most maxSide pixels a side. Width and height are set; rgb as for
// WritePng. Returns false when nothing was placed.
bool AssemblyPicture(const assembly::Simulator& simulator, const std::vector<assembly::SeedPlacement>& seeds,
                     int maxSide, int& width, int& height, std::vector<uint8_t>& rgb);

// A visit of one placed tile: its position and tile type.
using TileVisit = std::function<void(long long, long long, int)>;

// AssemblyPicture of an assembly known by its bounding box, the TILECOLOR of each tile type and
// forEachTile, which visits every placed tile in Simulator::ForEachTile's order (rows from the
// lowest y, each from the west) with positions inside box and tile types below colors.size().
bool AssemblyPicture(const assembly::SiteBox& box, const std::vector<tiles::TileColor>& colors,
                     const std::vector<assembly::SeedPlacement>& seeds,
                     const std::function<void(const TileVisit&)>& forEachTile, int maxSide, int& width,
                     int& height, std::vector<uint8_t>& rgb);

}  // namespace vantrel::pictures

#endif
