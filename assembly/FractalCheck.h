#ifndef VANTREL_ASSEMBLY_FRACTALCHECK_H
#define VANTREL_ASSEMBLY_FRACTALCHECK_H

#include <string>
#include <vector>

#include "assembly/Simulator.h"
#include "generator/GenerateTileset.h"
#include "model/FiberedFractal.h"
#include "model/PointSet.h"

namespace vantrel::assembly {

// The check of an assembly against the fibered fractal that a generated tileset assembles from
// its seed (model/FiberedFractal.h has the fractal, position by position).
//
// The check's stages count from 0, the generator, one less than the model's and the reports'
// (so a stage-S copy here is the fractal's stage S + 1). In the first quadrant, with the seed
// tile at (0, 0), a stage-S copy is a square of side d_S (2, 4, 9, 20, 43, ... for base 2; 3, 9,
// 29, 91, 279, ... for base 3), and its transition blocks reach up to S - 1 positions west and
// south of it. A tileset generated for another quadrant is the same assembly turned about the
// seed by the quadrant's tile rotation (quadrant 1 a quarter turn clockwise, 2 a half turn, 3
// three quarters).

// A generator turned into the first quadrant, with the quadrant its tileset was generated for.
struct FractalShape : model::FiberedFractal {
    int quadrant = 0;  // 0..3
};

// The generator that PrepareGenerator checked, as the assembly is checked against it: its points
// are already turned into the first quadrant, so nothing is turned or checked again.
FractalShape FractalShapeOf(const generator::PreparedGenerator& generator);

// The largest stage side the checks work with; a larger stage is refused.
const long long kMaxStageSide = model::kMaxFiberedSide;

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

// The rows of the stage-stage copy grown from a seed at (seedX, seedY), turned into the shape's
// quadrant, as runs of positions that hold a tile. Holds one scratch row a stage, so a reader
// serves one thread.
class FractalRows {
public:
    FractalRows(const FractalShape& shape, int stage, long long seedX, long long seedY);
    FractalRows(const FractalRows&) = delete;
    FractalRows& operator=(const FractalRows&) = delete;

    // The positions of row y (seed-file positions) that hold a tile, west to east: disjoint runs
    // [begin, end) of x, none touching the next. Empty beyond the box.
    const std::vector<model::FiberedRun>& Row(long long y);
    // Where (x, y) lies in the fractal's stage box.
    model::FiberedPlace PlaceOf(long long x, long long y) const;

private:
    FractalShape original;  // the generator
    FractalShape turned;    // the generator, mirrored about its diagonal for quadrants 1 and 3
    int quadrant;
    int stage;
    long long seedX, seedY;
    model::FiberedRows rows;
    std::vector<model::FiberedRun> row;
};

// What the check found.
struct FractalCheckResult {
    bool passed = false;
    int stage = 0;
    int levels = 0;               // stage + 1: the copies from the stage copy down to single positions
    model::FiberedCounts counts;  // what the fractal's box holds: every position was compared
    long long missing = 0;        // positions empty where the fractal has a tile
    long long extra = 0;          // tiles where the fractal has none
    // The first difference, rows from the lowest, each from the west (seed-file positions):
    bool firstMissing = false;  // true: empty where the fractal has a tile; false: a tile where it has none
    long long x = 0, y = 0;
    model::FiberedPlace place;  // its zone
};

// A position where the assembly differs from the fractal.
struct FractalDifference {
    long long x = 0, y = 0;
    bool missing = false;  // true: empty where the fractal has a tile; false: a tile where it has none
};

// The most differences a check keeps for marking them, the first in row order.
const std::size_t kMaxKeptDifferences = 1u << 20;

// Compares every position of the stage-stage box of shape grown from a seed at (seedX, seedY)
// with the assembly of simulator: a tile wherever the fibered fractal has one, in the stage-1
// copies, in the fibres and in the bands outside the stage square, and nothing anywhere else in
// the box. Counts every difference and keeps the first. The check reads the grid where it stands,
// row by row, and keeps no copy of it; threads share the rows, with the same result for any
// number of them. When differences is given, it receives the first kMaxKeptDifferences of them,
// rows from the lowest, each from the west.
FractalCheckResult CheckFractal(const Simulator& simulator, const FractalShape& shape, int stage,
                                long long seedX, long long seedY, int threads = 1,
                                std::vector<FractalDifference>* differences = nullptr);

}  // namespace vantrel::assembly

#endif
