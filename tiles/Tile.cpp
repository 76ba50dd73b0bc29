/*
 * Turns tile types, reserves room for long lists of them, and checks the extra glue and
 * double-tile rules of a tileset. A tile's sides are held by index, clockwise from north, so a
 * rotation is a cyclic shift of that index. The rule check changes nothing: it stops at the first
 * fault and gives it as a sentence, with an empty string for success. Reserving belongs before the
 * tiles are added, since the page advice concerns memory not yet touched.
 */
#include "tiles/Tile.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

using namespace vantrel::model;

namespace vantrel::tiles {

void Tile::Rotate(int angle) {
    if (angle != 90 && angle != 180 && angle != 270) {
        throw std::invalid_argument("Invalid input to Tile::Rotate - " + IntToString(angle));
    }
    const int shift = angle / 90;
    std::array<TileSide, 4> turned;
    // At 90 degrees shift is 1: north (0) lands on east (1) and west (3) wraps round to 0. A
    // second array is needed because moving within sides would overwrite a side not yet moved.
    for (int i = 0; i < 4; ++i) turned[(shift + i) % 4] = std::move(sides[i]);
    sides = std::move(turned);
}

void Tile::SetAllPrefixed(bool flag) {
    for (TileSide& side : sides) side.prefixed = flag;
}

namespace {

// Asks the system to back the untouched memory at [start, start + bytes) with huge pages. Only
// a hint: it does nothing where huge pages are not to be had.
void AdviseHugePages(void* start, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Only the whole huge pages inside the range can be advised; below four of them it is not
    // worth a system call.
    const std::uintptr_t hugePage = std::uintptr_t(2) << 20;
    if (bytes < 4 * hugePage) return;
    auto begin = reinterpret_cast<std::uintptr_t>(start);
    // Rounds the start up and the end down: 8 MiB starting at 3 MiB gives 4 to 10 MiB, three huge
    // pages.
    std::uintptr_t first = (begin + hugePage - 1) & ~(hugePage - 1);
    std::uintptr_t last = (begin + bytes) & ~(hugePage - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)start;
    (void)bytes;
#endif
}

}  // namespace

void ReserveTiles(Tileset& tileset, std::size_t count) {
    tileset.reserve(count);
    AdviseHugePages(tileset.data(), tileset.capacity() * sizeof(Tile));
}

}  // namespace vantrel::tiles

namespace vantrel::tiles {

int InnerSideOfFirst(DoubleShape shape) { return shape == DoubleShape::EastWest ? kEast : kSouth; }
int InnerSideOfSecond(DoubleShape shape) { return shape == DoubleShape::EastWest ? kWest : kNorth; }

std::string CheckTilesetRules(const Tileset& tiles, const TilesetRules& rules) {
    std::set<std::pair<std::string, std::string>> pairs;
    for (std::size_t i = 0; i < rules.interactions.size(); ++i) {
        const GlueInteraction& g = rules.interactions[i];
        const std::string which =
            "glue interaction " + std::to_string(i + 1) + " (" + g.first + ", " + g.second + ")";
        if (g.first == g.second)
            return which + " names one glue twice; a glue binds itself through its own strength.";
        if (g.strength < 0) return which + " has a negative strength.";
        // The smaller label goes first, so (a, b) and (b, a) make the same key and count as one
        // pair.
        auto key = g.first < g.second ? std::make_pair(g.first, g.second) : std::make_pair(g.second, g.first);
        if (!pairs.insert(key).second) return which + " gives the pair a second strength.";
    }
    // For each tile, the number from 1 of the double tile it belongs to; 0 means none yet.
    std::vector<int> doubleOf(tiles.size(), 0);
    for (std::size_t i = 0; i < rules.doubles.size(); ++i) {
        const DoubleTile& d = rules.doubles[i];
        const std::string which = "double tile " + std::to_string(i + 1);
        if (d.first == d.second) return which + ": its two halves are the same tile type.";
        for (int half : {d.first, d.second}) {
            if (half < 0 || static_cast<std::size_t>(half) >= tiles.size())
                return which + ": tile " + std::to_string(half + 1) + " is not in the tileset.";
            if (doubleOf[half] != 0)
                return which + ": tile " + std::to_string(half + 1) + " is already half of double tile " +
                       std::to_string(doubleOf[half]) + ".";
            doubleOf[half] = static_cast<int>(i + 1);
        }
    }
    return "";
}

}  // namespace vantrel::tiles
