#ifndef VANTREL_TILES_TILE_H
#define VANTREL_TILES_TILE_H

#include <array>
#include <string>
#include <vector>

#include "model/Side.h"

// One side of a tile type: a glue label and its bind strength. "-99" means no glue.
struct TileSide {
    std::string label = "-99";
    int strength = 0;      // bind strength: 0, 1 or 2 in the generated tilesets
    bool prefixed = true;  // the tile's prefix is written in front of the label in the file
};

// A tile type of the abstract Tile Assembly Model: four glued sides (0 N, 1 E, 2 S, 3 W).
struct Tile {
    std::string label;
    std::string prefix;  // written in front of the name, the label and each prefixed glue
    std::string suffix;  // written after the name, the label and every glue; always empty here
    std::array<TileSide, 4> sides;
    std::string color;  // "RGB(r,g,b)" or empty
    std::string name;   // filled from the side labels when written with an empty name

    // User-provided, so that a new tile is not zero-filled before its members are made.
    Tile() {}
    explicit Tile(const std::string& name) : name(name) {}

    // Turns the tile clockwise by angle degrees (90, 180 or 270): the side at index i moves whole
    // to index (angle/90 + i) mod 4. Any other angle prints
    // "Error:  Invalid input to Tile::Rotate - <angle>" and ends the process with status 1.
    void Rotate(int angle);

    // Sets prefixed on all four sides.
    void SetAllPrefixed(bool flag);
};

// The ordered tile types of a tileset; the order is the order of the tileset file.
typedef std::vector<Tile> Tileset;

// Appends copies of all tiles of from, in order, to the end of to, and gives back to.
// Appending a list to itself doubles it.
Tileset& AppendTiles(const Tileset& from, Tileset& to);

// Moves all tiles of from to the end of to, leaving from empty; gives back to.
Tileset& AppendTiles(Tileset&& from, Tileset& to);

// Asks the system to back the untouched memory at [start, start + bytes) with huge pages. Only
// a hint: it does nothing where huge pages are not to be had.
void AdviseHugePages(void* start, std::size_t bytes);

// Makes room for count tiles in the list. A list of many tiles asks the system for huge pages,
// so that building it touches a few hundred pages instead of tens of thousands.
void ReserveTiles(Tileset& tileset, std::size_t count);

// Sets prefix = text on every tile of the list.
void SetPrefix(Tileset& tileset, const std::string& text);

#endif
