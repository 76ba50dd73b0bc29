#include "tiles/Tile.h"

#include <cstdlib>
#include <iostream>
#include <utility>

void Tile::Rotate(int angle) {
    if (angle != 90 && angle != 180 && angle != 270) {
        std::cout << "Error:  Invalid input to Tile::Rotate - " << IntToString(angle) << "\n";
        std::cout.flush();
        std::exit(1);
    }
    const int shift = angle / 90;
    std::array<TileSide, 4> turned;
    for (int i = 0; i < 4; ++i) turned[(shift + i) % 4] = std::move(sides[i]);
    sides = std::move(turned);
}

void Tile::SetAllPrefixed(bool flag) {
    for (TileSide& side : sides) side.prefixed = flag;
}

Tileset& AppendTiles(const Tileset& from, Tileset& to) {
    // Index the source by position so that appending a list to itself copies only the
    // original tiles, even when the target grows and moves its storage.
    const std::size_t count = from.size();
    to.reserve(to.size() + count);
    for (std::size_t i = 0; i < count; ++i) to.push_back(from[i]);
    return to;
}

Tileset& AppendTiles(Tileset&& from, Tileset& to) {
    if (&from == &to) return AppendTiles(static_cast<const Tileset&>(from), to);
    if (to.empty()) {
        to = std::move(from);
    } else {
        to.reserve(to.size() + from.size());
        for (Tile& tile : from) to.push_back(std::move(tile));
    }
    from.clear();
    return to;
}

void SetPrefix(Tileset& tileset, const std::string& text) {
    for (Tile& tile : tileset) tile.prefix = text;
}

std::string IntToString(long long n) {
    return std::to_string(n);
}

int OppositeSide(int s) {
    return (s + 2) % 4;
}

std::string SideName(int s) {
    switch (s) {
    case 0: return "N";
    case 1: return "E";
    case 2: return "S";
    case 3: return "W";
    default: return "ERROR";
    }
}
