#include "generator/TileBound.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "generator/GenerateTileset.h"
#include "model/Side.h"

using namespace vantrel::model;

namespace vantrel::generator {

namespace {

// a + b and a * b for a, b >= 0, stopping at LLONG_MAX.
long long SaturatingAdd(long long a, long long b) { return a > LLONG_MAX - b ? LLONG_MAX : a + b; }
long long SaturatingMultiply(long long a, long long b) {
    return a != 0 && b > LLONG_MAX / a ? LLONG_MAX : a * b;
}

// The smallest r >= 0 with r * r >= n, for n >= 0.
long long CeilingSquareRoot(long long n) {
    long long r = static_cast<long long>(std::sqrt(static_cast<double>(n)));
    while (r > 0 && r * r > n) --r;  // the double may be off by one either way
    while (r * r < n) ++r;
    return r;
}

}  // namespace

long long TileTypeLowerBound(long long count, long long base) {
    if (count < 1 || base < 2) return 0;
    // The seed and the two point blocks of index 0, then per other point its two point blocks
    // (39 base - 7 each) and a transition block of at least 16 tiles.
    const long long first = SaturatingAdd(1, SaturatingMultiply(4, base - 1));
    const long long perPoint = SaturatingAdd(SaturatingMultiply(78, base), 2);
    return SaturatingAdd(first, SaturatingMultiply(count - 1, perPoint));
}

long long TileTypeLowerBound(const DrawingExtent& extent, int quadrant) {
    if (extent.count < 1) return 0;
    // The box turned into quadrant 0 by the generator's turn: quadrant 1 maps (x, y) to (-y, x),
    // 2 to (-x, -y), 3 to (y, -x).
    long long minX = extent.minX, maxX = extent.maxX, minY = extent.minY, maxY = extent.maxY;
    switch (quadrant) {
        case 1: minX = -extent.maxY, maxX = -extent.minY, minY = extent.minX, maxY = extent.maxX; break;
        case 2: minX = -extent.maxX, maxX = -extent.minX, minY = -extent.maxY, maxY = -extent.minY; break;
        case 3: minX = extent.minY, maxX = extent.maxY, minY = -extent.maxX, maxY = -extent.minX; break;
        default: break;
    }
    // The generator measures from (0, 0) included and goes on only with a square in the
    // quadrant; its side is then the base.
    const long long c = std::max(0LL, maxY);
    if (minX >= 0 && minY >= 0 && std::max(0LL, maxX) == c && c > 0)
        return TileTypeLowerBound(extent.count, c + 1);
    return TileTypeLowerBound(extent.count, std::max(2LL, CeilingSquareRoot(extent.count)));
}

std::string TileBoundMessage(long long bound) {
    return "\n\nERROR:  The tileset would have at least " + IntToString(bound) + " tile types; at most " +
           IntToString(kMaxTileTypes) + " can be generated.\n\n";
}

}  // namespace vantrel::generator
