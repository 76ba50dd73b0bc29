#ifndef VANTREL_GENERATOR_BLOCKTILE_H
#define VANTREL_GENERATOR_BLOCKTILE_H

#include <string>
#include <utility>

#include "tiles/Tile.h"

// Shared by the block builders: their tables give each tile's glues by side role (forward, flank,
// rear, outer) instead of by compass side, so one table serves all growth directions.

// One glue of a block table. Internal glues are prefixed (the block label is written in front
// of them); external ones are written bare so that they bind to another block.
struct Glue {
    std::string label;
    int strength;
    bool prefixed;
};

inline Glue Internal(std::string label, int strength) { return Glue{std::move(label), strength, true}; }
inline Glue External(std::string label, int strength) { return Glue{std::move(label), strength, false}; }
// No glue: label "-99", strength 0, as on a default side.
inline Glue NoGlue() { return Glue{"-99", 0, true}; }

// The compass sides (0 N, 1 E, 2 S, 3 W) that take the four roles in one block.
struct BlockSides {
    int forward;   // the direction in which the block grows
    int flank;     // east in blocks growing north or south, north in blocks growing east or west
    int rear;      // opposite the forward side
    int outer;     // opposite the flank side
};

// Appends a tile with the given label and the four glues on the sides of their roles.
inline void AddBlockTile(Tileset& tiles, const BlockSides& sides, std::string label, Glue forward,
                         Glue flank, Glue rear, Glue outer) {
    tiles.emplace_back();
    Tile& tile = tiles.back();
    tile.label = std::move(label);
    Glue* glues[4] = {&forward, &flank, &rear, &outer};
    int at[4] = {sides.forward, sides.flank, sides.rear, sides.outer};
    for (int r = 0; r < 4; ++r) {
        TileSide& side = tile.sides[at[r]];
        side.label = std::move(glues[r]->label);
        side.strength = glues[r]->strength;
        side.prefixed = glues[r]->prefixed;
    }
}

#endif
