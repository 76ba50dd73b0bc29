#include "tiles/Tile.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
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
