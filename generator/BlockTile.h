#ifndef VANTREL_GENERATOR_BLOCKTILE_H
#define VANTREL_GENERATOR_BLOCKTILE_H

#include <string>
#include <string_view>
#include <utility>

#include "tiles/Tile.h"

namespace vantrel::generator {

// Shared by the block builders: their tables give each tile's glues by side role (forward, flank,
// rear, outer) instead of by compass side, so one table serves all growth directions. A large
// tileset has hundreds of thousands of block tiles, so the builders keep their label texts ready
// and a tile is filled by copying each text once into its place.

// One glue of a block table. Internal glues are prefixed (the block label is written in front
// of them); external ones are written bare so that they bind to another block. The label is a
// view: the text it shows must outlive the BlockTiles::Add call it is passed to.
struct Glue {
    std::string_view label;
    int strength;
    bool prefixed;
};

inline Glue Internal(std::string_view label, int strength) { return Glue{label, strength, true}; }
inline Glue External(std::string_view label, int strength) { return Glue{label, strength, false}; }
// No glue: kNoGlueLabel, strength 0, as on a default side.
inline Glue NoGlue() { return Glue{tiles::kNoGlueLabel, 0, true}; }
// No glue on a side that is not prefixed.
inline Glue NoGlueUnprefixed() { return Glue{tiles::kNoGlueLabel, 0, false}; }

// The compass sides (0 N, 1 E, 2 S, 3 W) that take the four roles in one block.
struct BlockSides {
    int forward;  // the direction in which the block grows
    int flank;    // east in blocks growing north or south, north in blocks growing east or west
    int rear;     // opposite the forward side
    int outer;    // opposite the flank side
};

// Appends the tiles of one block to a list: each with the block's prefix, the current colour
// and the four glues on the sides of their roles.
class BlockTiles {
public:
    // The prefix is copied; the colour starts empty.
    BlockTiles(tiles::Tileset& tiles, const BlockSides& sides, std::string prefix)
        : tiles(tiles), sides(sides), prefix(std::move(prefix)) {}

    // The colour of the tiles added from now on.
    void SetColor(const tiles::TileColor& tileColor) { color = tileColor; }

    // Appends a tile with the given label and glues.
    void Add(std::string_view label, const Glue& forward, const Glue& flank, const Glue& rear,
             const Glue& outer) {
        tiles.emplace_back();
        tiles::Tile& tile = tiles.back();
        // A new tile's texts are empty: appending to them is the cheapest copy strings offer.
        tile.label.append(label.data(), label.size());
        tile.prefix.append(prefix);
        tile.color = color;
        Place(tile.sides[sides.forward], forward);
        Place(tile.sides[sides.flank], flank);
        Place(tile.sides[sides.rear], rear);
        Place(tile.sides[sides.outer], outer);
    }

private:
    // A new side already reads kNoGlueLabel, so a side without glue needs no copy.
    static void Place(tiles::TileSide& side, const Glue& glue) {
        if (!tiles::IsNoGlueLabel(glue.label)) {
            side.label.clear();
            side.label.append(glue.label.data(), glue.label.size());
        }
        side.strength = glue.strength;
        side.prefixed = glue.prefixed;
    }

    tiles::Tileset& tiles;
    BlockSides sides;
    std::string prefix;
    tiles::TileColor color;
};

}  // namespace vantrel::generator

#endif
