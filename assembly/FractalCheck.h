#ifndef VANTREL_ASSEMBLY_FRACTALCHECK_H
#define VANTREL_ASSEMBLY_FRACTALCHECK_H

#include <string>
#include <vector>

#include "assembly/Simulator.h"
#include "generator/GenerateTileset.h"
#include "model/PointSet.h"

namespace vantrel::assembly {

// The geometry of the fibered fractal that a generated tileset assembles from its seed, and the
// check of an assembly against it.
//
// In the first quadrant, with the seed tile at (0, 0): a stage-0 copy is the generator itself, a
// square of side d_0 = base holding one tile per generator point. A stage-(k+1) copy is a square
// of side d_{k+1} = base * d_k + (base - 1) * k: the stage-k copy of generator point (a, b) has
// its lower left corner at (a, b) * (d_k + k), and the k-wide gaps between the copies hold the
// fibres (the counters and transition blocks that measure out the next copy). The transition
// blocks of a stage-S copy also reach up to S - 1 positions west of it and south of it. For
// base 2 the sides are 2, 4, 9, 20, 43, ...; for base 3 they are 3, 9, 29, 91, 279, ...
// A tileset generated for another quadrant is the same assembly turned about the seed by the
// quadrant's tile rotation (quadrant 1 a quarter turn clockwise, 2 a half turn, 3 three
// quarters).

// A generator turned into the first quadrant.
struct FractalShape {
    int base = 0;
    int quadrant = 0;          // the quadrant the tileset was generated for, 0..3
    std::vector<char> points;  // points[b * base + a] != 0 when (a, b) is a generator point

    bool Has(int a, int b) const { return points[static_cast<std::size_t>(b) * base + a] != 0; }
};

// The generator that PrepareGenerator checked, as the assembly is checked against it: its points
// are already turned into the first quadrant, so nothing is turned or checked again.
FractalShape FractalShapeOf(const generator::PreparedGenerator& generator);

// The largest stage side the checks work with; a larger stage is refused.
const long long kMaxStageSide = 1LL << 28;

// d_stage for the base: the side of a stage copy; -1 when it exceeds kMaxStageSide.
long long StageSide(int base, int stage);

// The box that holds the stage-stage copy grown from a seed at (seedX, seedY), its westward and
// southward transition blocks included, turned into the shape's quadrant. Empty when the stage
// is too large (StageSide gives -1).
SiteBox StageBox(const FractalShape& shape, int stage, long long seedX, long long seedY);

// The largest stage whose box holds at most maxPositions positions and, when bounded, lies
// inside box; 0 when none does.
int LargestStageWithin(const FractalShape& shape, long long maxPositions, bool bounded, const SiteBox& box,
                       long long seedX, long long seedY);

// What the check found.
struct FractalCheckResult {
    bool passed = false;
    int stage = 0;
    int levels = 0;  // stage + 1: the cells of every copy from the stage copy down to single positions
    // The first cell that differs, checked level by level from the largest copy down:
    int copyStage = 0;           // the stage of the copy the cell belongs to (0: the cell is one position)
    int pointA = 0, pointB = 0;  // the generator point of the cell, first-quadrant coordinates
    SiteBox cell;                // the cell's positions
    bool cellEmpty = false;      // true: empty where the generator has a point; false: holds a tile
    // cellEmpty: the empty position where the cell's origin tile belongs; otherwise the tile
    // found where the generator has no point.
    long long tileX = 0, tileY = 0;
};

// Compares the assembly of simulator with the stage-stage copy of shape grown from a seed at
// (seedX, seedY): every cell of every copy, from the stage copy down to single positions, must
// hold tiles exactly when its generator point is in the shape. A present cell counts as holding
// tiles when the corner where its own origin tile belongs holds one; an absent cell must be
// empty throughout. The gaps between the cells (the fibres) are not looked at. The check reads
// the grid where it stands and keeps no list of copies; threads share each level's copies, with
// the same result for any number of them.
FractalCheckResult CheckFractal(const Simulator& simulator, const FractalShape& shape, int stage,
                                long long seedX, long long seedY, int threads = 1);

}  // namespace vantrel::assembly

#endif
