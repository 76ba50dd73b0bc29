/*
 * Compares two assemblies in two passes, one over each simulator's tiles, and sends every mismatch
 * to one lambda that counts it and keeps the lowest, then westmost position. The first pass finds
 * changed tiles and those only a has, the second those only b has, so no position counts twice.
 */
#include "assembly/AssemblyComparison.h"

namespace vantrel::assembly {

bool SameTile(const TileTypes& typesA, int a, const TileTypes& typesB, int b) {
    if (typesA.names[static_cast<std::size_t>(a)] == typesB.names[static_cast<std::size_t>(b)]) return true;
    // Glue numbers are looked up in each set's own table, so sides are compared by label, not by
    // number.
    const TileGlues& ga = typesA.glues[static_cast<std::size_t>(a)];
    const TileGlues& gb = typesB.glues[static_cast<std::size_t>(b)];
    for (int s = 0; s < 4; ++s)
        if (ga.strength[s] != gb.strength[s] || typesA.glueLabels[static_cast<std::size_t>(ga.glue[s])] !=
                                                    typesB.glueLabels[static_cast<std::size_t>(gb.glue[s])])
            return false;
    return true;
}

AssemblyComparison CompareAssemblies(const Simulator& a, const TileTypes& typesA, const Simulator& b,
                                     const TileTypes& typesB, long long dx, long long dy) {
    AssemblyComparison result;
    auto note = [&result](long long x, long long y, int tileA, int tileB) {
        ++result.differences;
        // same also marks the first call, since the initial (0, 0) can itself be a real position.
        const bool earlier = result.same || y < result.y || (y == result.y && x < result.x);
        if (!earlier) return;
        result.same = false;
        result.x = x;
        result.y = y;
        result.tileA = tileA;
        result.tileB = tileB;
    };
    // Every tile of a against b's tile there; then b's tiles where a has none.
    a.ForEachTile([&](long long x, long long y, int type) {
        ++result.tilesA;
        const int other = b.TileAt(x - dx, y - dy);
        if (other < 0 || !SameTile(typesA, type, typesB, other)) note(x, y, type, other);
    });
    b.ForEachTile([&](long long x, long long y, int type) {
        ++result.tilesB;
        // With dx = 2, b's tile at (1, 0) is looked up at a's (3, 0).
        if (a.TileAt(x + dx, y + dy) < 0) note(x + dx, y + dy, -1, type);
    });
    return result;
}

}  // namespace vantrel::assembly
