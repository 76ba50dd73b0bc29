#ifndef VANTREL_TILES_TILE_H
#define VANTREL_TILES_TILE_H

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "model/Side.h"
#include "tiles/TileColor.h"

namespace vantrel::tiles {

// The label of a side without glue. The file writes it as it is, never with a prefix or suffix.
constexpr char kNoGlueLabel[] = "-99";

// True for kNoGlueLabel. Compares the three characters: the tileset writer asks this of every
// side it writes, and a comparison with the literal would measure it and call out each time.
inline bool IsNoGlueLabel(std::string_view label) {
    return label.size() == 3 && label[0] == '-' && label[1] == '9' && label[2] == '9';
}

// One side of a tile type: a glue label and its bind strength.
struct TileSide {
    std::string label = kNoGlueLabel;
    int strength = 0;      // bind strength: 0, 1 or 2 in the generated tilesets
    bool prefixed = true;  // the tile's prefix is written in front of the label in the file

    bool HasGlue() const { return !IsNoGlueLabel(label); }
};

// A tile type of the abstract Tile Assembly Model: four glued sides (0 N, 1 E, 2 S, 3 W).
struct Tile {
    std::string label;
    std::string prefix;  // written in front of the name, the label and each prefixed glue
    std::string suffix;  // written after the name, the label and every glue; always empty here
    std::array<TileSide, 4> sides;
    TileColor color;   // TILECOLOR; empty for none
    std::string name;  // filled from the side labels when written with an empty name

    // User-provided, so that a new tile is not zero-filled before its members are made.
    Tile() {}
    explicit Tile(const std::string& name) : name(name) {}

    // Turns the tile clockwise by angle degrees (90, 180 or 270): the side at index i moves whole
    // to index (angle/90 + i) mod 4. Any other angle is a fault of the
    // caller: throws std::invalid_argument "Invalid input to Tile::Rotate - <angle>", the tile
    // unchanged.
    void Rotate(int angle);

    // Sets prefixed on all four sides.
    void SetAllPrefixed(bool flag);
};

// The ordered tile types of a tileset; the order is the order of the tileset file.
typedef std::vector<Tile> Tileset;

// Makes room for count tiles in the list. A list of many tiles asks the system for huge pages,
// so that building it touches a few hundred pages instead of tens of thousands.
void ReserveTiles(Tileset& tileset, std::size_t count);

}  // namespace vantrel::tiles

#endif
