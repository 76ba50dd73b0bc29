#ifndef VANTREL_TILES_TILE_H
#define VANTREL_TILES_TILE_H

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "model/Side.h"
#include "tiles/Strength.h"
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
    Strength strength = 0;  // bind strength: 0, 1 or 2 in the generated tilesets
    bool prefixed = true;   // the tile's prefix is written in front of the label in the file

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

// What a tileset may say beyond its tile types' four sides, as the other simulators' files can:
// the rest of its glue function and its double tiles. A .tds tileset (and every generated one)
// has neither: its glue function is "a label binds itself with the smaller of the two sides'
// strengths, and nothing else".

// An interaction of two different glues: abutting sides showing glue labels first and second (in
// either order, as the tileset file shows them: WrittenSideLabel) bind with strength. Sides
// with the same label bind as they always do (the smaller strength); two different labels with
// no interaction do not bind (a mismatch).
struct GlueInteraction {
    std::string first, second;
    Strength strength;
};

// The way a double tile lies: its first half west of its second, or north of it.
enum class DoubleShape { EastWest, NorthSouth };

// A tile type covering two positions, made of two tile types of the tileset (indices into it):
// first lies west of (EastWest) or north of (NorthSouth) second. The two inner sides (first's
// east and second's west, or first's south and second's north) join the halves and bind nothing
// else. The unit attaches as one, into two empty positions, when the bonds of its six outer
// sides sum to at least the temperature; neither half attaches alone.
struct DoubleTile {
    int first = 0, second = 0;
    DoubleShape shape = DoubleShape::EastWest;
};

struct TilesetRules {
    std::vector<GlueInteraction> interactions;
    std::vector<DoubleTile> doubles;

    bool Empty() const { return interactions.empty() && doubles.empty(); }
};

// Why rules cannot be held with tiles, or "" when they can: an interaction of a label with
// itself or with a strength below 0, two interactions of one pair, a double tile whose halves
// are not two distinct tile types of tiles, a tile type in two double tiles. The sentence
// names the first fault ("double tile 2: tile 7 is already half of double tile 1").
std::string CheckTilesetRules(const Tileset& tiles, const TilesetRules& rules);

// The inner side of each half: first's side toward second (east or south), and second's.
int InnerSideOfFirst(DoubleShape shape);
int InnerSideOfSecond(DoubleShape shape);

}  // namespace vantrel::tiles

#endif
