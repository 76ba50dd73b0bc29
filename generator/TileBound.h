#ifndef VANTREL_GENERATOR_TILEBOUND_H
#define VANTREL_GENERATOR_TILEBOUND_H

#include <string>

namespace vantrel::generator {

// A cheap lower bound of the tile types GenerateTileset builds, so that a drawing far too large
// for the cap is refused before its growth tree, its output listing and its tiles are made
// (for a filled 1000 x 1000 square those cost seconds, hundreds of megabytes and a listing of
// tens of megabytes, only to be refused at the exact count).
//
// Every point of a valid generator of side base adds its two point blocks (2 (base - 1) tiles
// each for the point of index 0, 39 base - 7 each for every other point) and, for every point
// but the origin, a transition block of at least 16 tiles, to the seed; CountTileTypes adds
// also the plain tiles and the larger transition blocks, so it never counts fewer.

// The extent of a drawing: its number of points and the smallest and largest coordinates of
// its points (meaningless when count is 0).
struct DrawingExtent {
    long long count = 0;
    long long minX = 0;
    long long maxX = 0;
    long long minY = 0;
    long long maxY = 0;
};

// The fewest tile types a valid generator of count distinct points and side base >= 2 can need:
// 1 + 4 (base - 1) + (count - 1) (78 base + 2). Stops at LLONG_MAX; 0 for count < 1 or base < 2.
long long TileTypeLowerBound(long long count, long long base);

// The lower bound for a drawing of that extent in quadrant 0..3 (any other value counts as 0).
// Its base is the side of the square its points span once turned into quadrant 0; when they do
// not span one that lies in the quadrant (the generator would refuse the drawing at its first
// checks), the smallest side that could hold count points, the ceiling of sqrt(count) and at
// least 2: a drawing of thousands of points is refused here whatever its shape, before the
// generator prints it point by point. 0 for an empty drawing.
long long TileTypeLowerBound(const DrawingExtent& extent, int quadrant);

// The refusal when bound already passes kMaxTileTypes: "\n\nERROR:  The tileset would have at
// least N tile types; at most 1000000 can be generated.\n\n", the cap message of the exact count
// with "at least".
std::string TileBoundMessage(long long bound);

}  // namespace vantrel::generator

#endif
