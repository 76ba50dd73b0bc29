#ifndef VANTREL_GENERATOR_POINTBLOCK_H
#define VANTREL_GENERATOR_POINTBLOCK_H

#include "model/PointSet.h"
#include "tiles/Tile.h"

// The vertical (vertical = 1) or horizontal (vertical = 0) point block of point j of points, a
// generator of side base whose growth tree and axis loops are in place. The block of point index
// 0 is the one line pair of group 1 (2 * (base - 1) tiles); every other block has twelve
// uncoloured groups and five coloured ones (39 * base - 7 tiles). Every tile gets the prefix
// BlockLabel(j, points, forward side). Prints nothing, changes nothing; the caller guarantees a
// valid j and base >= 2.
Tileset BuildPointBlock(const PointSet& points, int base, int j, int vertical);

// Appends the tiles of BuildPointBlock to the end of tiles, prefixing only those.
void AppendPointBlock(const PointSet& points, int base, int j, int vertical, Tileset& tiles);

// The number of tiles BuildPointBlock gives for point index j: 2 * (base - 1) for j = 0,
// otherwise 39 * base - 7.
long long PointBlockSize(long long base, int j);

#endif
