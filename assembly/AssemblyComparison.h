#ifndef VANTREL_ASSEMBLY_ASSEMBLYCOMPARISON_H
#define VANTREL_ASSEMBLY_ASSEMBLYCOMPARISON_H

#include "assembly/Simulator.h"
#include "assembly/TileTypes.h"

namespace vantrel::assembly {

// Two assemblies compared tile for tile, for a researcher who edits a tileset (removes a tile
// type, merges glues) and wants to know whether, and where, its assembly changed.

// Whether tile type a of typesA and tile type b of typesB count as the same tile: the same name,
// or, where the names differ, the same glue label and strength on each of the four sides.
bool SameTile(const TileTypes& typesA, int a, const TileTypes& typesB, int b);

struct AssemblyComparison {
    bool same = true;
    long long tilesA = 0, tilesB = 0;  // the tiles of each assembly
    long long differences = 0;         // positions where one has a tile the other has not, or another tile
    // The first position that differs, rows from the lowest, each from the west, with the tile
    // type of each assembly there (-1 for none).
    long long x = 0, y = 0;
    int tileA = -1, tileB = -1;
};

// Compares the assemblies of a (with tile types typesA) and b (typesB) position by position, the
// position (x, y) of b laid on (x + dx, y + dy) of a; positions are a's.
AssemblyComparison CompareAssemblies(const Simulator& a, const TileTypes& typesA, const Simulator& b,
                                     const TileTypes& typesB, long long dx = 0, long long dy = 0);

}  // namespace vantrel::assembly

#endif
