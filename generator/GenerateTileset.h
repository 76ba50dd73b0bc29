#ifndef VANTREL_GENERATOR_GENERATETILESET_H
#define VANTREL_GENERATOR_GENERATETILESET_H

#include "model/PointSet.h"
#include "tiles/Tile.h"

// The most tile types GenerateTileset builds; a larger tileset is refused before any tile is made.
const long long maxTileTypes = 1000000;

// Validates definition as the generator of a discrete self-similar fractal drawn in quadrant
// 0..3 (any other value counts as 0) and appends the tileset of its fibered version to result.
// A drawing in quadrant 1, 2 or 3 is first turned into quadrant 0 by the inverse of the tile
// rotation, put in grid order (rows from y = 0 up, each from x = 0 right) and renumbered; at
// the end every tile of result (which callers pass empty) is rotated by 90, 180 or 270
// degrees. A quadrant-0 drawing is used in the given order, which is expected to be grid order.
// Prints the shifted points, c and base, the growth tree, "Valid fractal definition.", the
// output listing and the block messages on std::cout. Returns false after an ERROR message when
// a point lies outside the quadrant, the points do not form a square, are not connected to
// (0,0), miss an axis point, form a one-cell generator, or would need more than maxTileTypes
// tile types; result is then unchanged.
bool GenerateTileset(const PointSet& definition, Tileset& result, int quadrant);

// The exact number of tile types the generation builds for work, a generator of side base >= 2
// with its growth tree and axis loops in place: the plain tiles of the points off both axes, the
// seed, and per point its transition block (not for (0,0)) and its two point blocks.
long long CountTileTypes(const PointSet& work, int base);

#endif
