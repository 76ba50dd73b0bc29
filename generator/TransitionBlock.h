#ifndef VANTREL_GENERATOR_TRANSITIONBLOCK_H
#define VANTREL_GENERATOR_TRANSITIONBLOCK_H

#include "model/PointSet.h"
#include "tiles/Tile.h"

// The transition block of point j (not the origin) of points, a generator of side base >= 2 whose
// growth tree and axis loops are in place: the tiles where j's input hands over to j. A point
// entered from the north or east gets BuildReverseGrowthBlock's 16 tiles and only its message.
// Otherwise prints "Creating transition block for type j counter (x, y).\n" and the "\tInput is
// type ..." line, and gives 20 tiles (22 for (0,1) and (1,0) when base is 2), each with the
// prefix "{(x,y)T}" and the colour "RGB(100,100,100)". Point indices stand for the points'
// ids. Changes nothing.
Tileset BuildTransitionBlock(const PointSet& points, int base, int j);

// The 16-tile block of point j, whose input lies to its north or east: prints "Creating reverse
// growth transition block for type j counter (x, y).\n\tInput is from S.\n" (S the side name of
// the entry side) and gives the tiles with the prefix "{(x,y)T}" and the colour
// "RGB(100,100,100)". Changes nothing.
Tileset BuildReverseGrowthBlock(const PointSet& points, int base, int j);

// Append the tiles of BuildTransitionBlock or BuildReverseGrowthBlock to the end of tiles,
// with the same messages, prefixing and colouring only those.
void AppendTransitionBlock(const PointSet& points, int base, int j, Tileset& tiles);
void AppendReverseGrowthBlock(const PointSet& points, int base, int j, Tileset& tiles);

// The number of tiles BuildTransitionBlock gives for point j: 16, 20 or 22. Prints nothing.
long long TransitionBlockSize(const PointSet& points, int base, int j);

#endif
