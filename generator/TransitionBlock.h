#ifndef VANTREL_GENERATOR_TRANSITIONBLOCK_H
#define VANTREL_GENERATOR_TRANSITIONBLOCK_H

#include "model/PointSet.h"
#include "tiles/Tile.h"

namespace vantrel::generator {

// Appends the transition block of point j (not the origin) of points to tiles: a generator of
// side base >= 2 whose growth tree and axis loops are in place and whose ids equal the indices.
// A point entered from the south or west gets the forward block: it prints
// "Creating transition block for type j counter (x, y).\n" and the "\tInput is type ..." line and
// gives 20 tiles (22 for (0,1) and (1,0) when base is 2). A point entered from the north or east
// grows backward and gets the 16-tile reverse growth block, with only the line
// "Creating reverse growth transition block for type j counter (x, y).\n\tInput is from S.\n"
// (S the name of the entry side). Every tile gets the prefix "{(x,y)T}" and the colour
// "RGB(100,100,100)". Changes nothing else.
void AppendTransitionBlock(const model::PointSet& points, int base, int j, tiles::Tileset& tiles,
                           model::MessageSink& out);

// The number of tiles AppendTransitionBlock gives for point j: 16, 20 or 22. Prints nothing.
long long TransitionBlockSize(const model::PointSet& points, int base, int j);

}  // namespace vantrel::generator

#endif
