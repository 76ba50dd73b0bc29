#ifndef VANTREL_ASSEMBLY_PROOFREAD_H
#define VANTREL_ASSEMBLY_PROOFREAD_H

#include <string>
#include <vector>

#include "assembly/FractalCheck.h"
#include "assembly/Simulator.h"
#include "model/Messages.h"
#include "tiles/Tile.h"

namespace vantrel::assembly {

// The k x k proofreading transform of a locally deterministic tileset at temperature 2, made from
// its grown assembly, and the check that the transformed tileset assembles that assembly scaled
// by k.
//
// Each tile type becomes a block of k x k tile types. Block position (i, j) counts i from the
// west and j from the south; the block of the tile at (x, y) lies at (k x + i, k y + j). A side's
// glue L is split into the k glues "L#0" ... "L#(k-1)" along the side (counted from the west on
// the north and south sides, from the south on the east and west sides): "L#0" keeps the glue's
// strength, the others have at most strength 1. The glues inside a block are unique to the tile
// type, the block's kind and the position, and have no '#'.
//
// How a block grows follows the input sides the assembly shows for the tile:
// - two inputs (two adjacent sides, strength 1 each): every glue inside the block has strength
//   1 and every tile binds through the two sides toward the corner of the inputs, so the block
//   fills as a staircase from that corner; the same tile types serve all four corners.
// - one strength-2 input on the north or south side: the block starts at the west end of that
//   side ("L#0", strength 2), its west column grows from there by strength-2 glues, and every
//   other tile binds to its neighbours toward the input and toward the west.
// - one strength-2 input on the east or west side: the same turned, from the south end of the
//   side along the south row.
// - a seed tile: a seed block whose corner (0, 0) is the scaled seed tile; the rest of the block
//   grows from it through strength-2 glues (its south row, then every column), so that the seed
//   file still places one tile for each seed tile of the original.
// Placed elsewhere than (0, 0) of its block, a tile can only bind through a glue inside the block,
// which only the right tile carries, or through outer glues that bind the original's neighbours no
// more strongly than the original tile would; so a locally deterministic original gives a
// tileset whose blocks can go wrong only at the corner where a block starts, which the transform
// checks (two blocks of one tile type, say one grown from two inputs and one from one, may
// compete there: the tileset is then refused).

// The kinds of block, in the order their tile types are listed.
enum class BlockKind { Seed, TwoInputs, NorthOrSouth, EastOrWest };
const int kBlockKinds = 4;

// One block of the transformed tileset: the original tile type it stands for, its kind and its
// k * k tile types, firstTile + j * k + i for position (i, j).
struct ProofreadBlock {
    int original = 0;
    BlockKind kind = BlockKind::TwoInputs;
    int firstTile = 0;
};

struct ProofreadResult {
    int k = 0;
    tiles::Tileset tiles;                // the transformed tile types
    std::vector<SeedPlacement> seeds;    // one tile for each original seed tile, at k times its place
    std::vector<ProofreadBlock> blocks;  // in the order of their tiles
    // The block of original type t and kind b at blockOf[t * kBlockKinds + b]; -1 when none.
    std::vector<int> blockOf;
    int glueCount = 0;            // distinct glue labels of tiles
    long long unplacedTypes = 0;  // original tile types the assembly never placed: no block
    long long blocksOfKind[kBlockKinds] = {};

    // The block that stands for original type type placed with input sides inputs (as
    // Simulator::InputSidesAt gives them: 0 for a seed tile); -1 when there is none.
    int BlockFor(int type, int inputs) const;
};

// The block kind for a tile placed with input sides inputs (bits 1 << side; 0 for a seed tile),
// or false when no block grows from them (opposite sides, or more than two).
bool BlockKindOfInputs(int inputs, BlockKind& kind);

// Makes the k x k transform (k >= 2) of tiles from grown, a finished run of tiles at
// temperature 2 whose local determinism test passed, started from seeds; names of the new tile
// types are the original's written name (with "#N" after the N-th type of a name shared by several)
// and "[S i,j]", "[C i,j]", "[V i,j]" or "[H i,j]" for the seed, two-input, north-or-south and
// east-or-west blocks. Returns false after one error line when a tile binds through opposite
// sides, a seed tile's place times k lies beyond the coordinate limit, or two blocks would compete
// where one starts; result is then unspecified.
bool ProofreadTileset(const tiles::Tileset& tiles, const std::vector<SeedPlacement>& seeds,
                      const Simulator& grown, int k, ProofreadResult& result, model::MessageSink& out);

// What the scaled-assembly check found.
struct ScaledAssemblyCheck {
    bool passed = false;
    long long originalTiles = 0;  // the tiles of the original assembly, whose blocks were checked
    long long scaledTiles = 0;    // the tiles of the transformed assembly
    // The first difference: the original position whose block differs, the transformed position,
    // the tile expected there (an index into the ProofreadResult's tiles, -1 for none) and the
    // tile found (an index into the transformed run's tile types, -1 for none).
    long long blockX = 0, blockY = 0, x = 0, y = 0;
    int expected = -1, found = -1;
};

// Checks in one pass over scaled (a finished run of the transformed tileset) that it holds
// exactly the blocks of original's tiles: every position of the block of an original tile holds
// the tile of that block, and nothing lies elsewhere (the count of matching tiles tells whether
// any is missing; only then are the original's blocks visited again to find where). resultTileOf
// maps each of scaled's tile types to its index in plan.tiles (-1 for a type the plan does not
// have). The difference named is that of the block whose original tile was placed first, when
// original recorded its order (SimulationOptions::recordOrder), so that it is the cause rather
// than a block that only could not grow after it; else the first found.
ScaledAssemblyCheck CheckScaledAssembly(const Simulator& original, const ProofreadResult& plan,
                                        const Simulator& scaled, const std::vector<int>& resultTileOf);

// The fractal check of a transformed tileset's assembly against the fibered fractal scaled by k:
// every position (x, y) of the stage-stage box of shape grown from a seed at (seedX, seedY) is the
// k x k block at (k x + i, k y + j) of simulator's assembly, which must be full where the fractal
// has a tile and empty where it has none. The counts are the fractal's times k * k, the first
// difference is a position of the transformed assembly (its place that of its block).
FractalCheckResult CheckScaledFractal(const Simulator& simulator, const FractalShape& shape, int stage,
                                      long long seedX, long long seedY, int k);

// The box of positions that the blocks of box's positions cover.
SiteBox ScaledBox(const SiteBox& box, int k);

// The options of a run of the transformed tileset that matches a run of the original with options:
// the box scaled by k (each position's whole block), the tile limit times k * k.
SimulationOptions ScaledOptions(const SimulationOptions& options, int k);

}  // namespace vantrel::assembly

#endif
