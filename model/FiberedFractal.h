#ifndef VANTREL_MODEL_FIBEREDFRACTAL_H
#define VANTREL_MODEL_FIBEREDFRACTAL_H

#include <string>
#include <vector>

namespace vantrel::model {

// The fibered fractal, position by position: which positions of a stage's box a generated
// tileset fills, worked out from the generator alone.
//
// Coordinates are those of the first quadrant with the seed tile at (0, 0). Stages count from
// 1, the drawing. A stage-1 copy is the generator: a square of side d(1) = base holding a tile
// at each of its points. A stage-k copy (k >= 2) is a square of side
// d(k) = base * d(k-1) + (base - 1) * (k - 2): the stage-(k-1) copy of generator point (a, b) has
// its lower left corner at (a, b) * (d(k-1) + k - 2), so neighbouring copies are k - 2 positions
// apart. Those gaps hold the fibres: every point p other than the origin is reached from a
// neighbour through a transition block and the counters of p's point blocks, which fill the band
// k - 2 positions wide along the west and the south side of p's copy, the corner between them
// included, whichever side p grows from. The origin's copy has no band of its own. A stage-k
// copy therefore reaches k - 2 positions west and south of its square (the bands of the copies
// on its axes, and within them those of the copies below), and its box is the square
// [-(k-2), d(k)) on each axis. Everything else, the positions of a generator point's cell that
// the generator leaves out and the gaps where no band reaches, stays empty.
//
// A tileset generated for another quadrant builds the same positions turned about the seed; the
// fractal check turns its positions back before asking.

// A generator in the first quadrant.
struct FiberedFractal {
    int base = 0;
    std::vector<char> points;  // points[b * base + a] != 0 when (a, b) is a generator point

    bool Has(int a, int b) const { return points[static_cast<std::size_t>(b) * base + a] != 0; }
    // The number of generator points.
    int PointCount() const;
};

// The largest side of a stage copy worked with; a larger stage is refused.
const long long kMaxFiberedSide = 1LL << 28;

// d(stage) for the base; -1 when it exceeds kMaxFiberedSide, or for a base below 1 or a stage
// below 1.
long long FiberedSide(int base, int stage);

// How far the box of a stage reaches west and south of its square: stage - 2, at least 0.
int FiberedMargin(int stage);

// Whether the stage-stage copy holds a tile at (u, v). False outside its box.
bool FiberedHasTile(const FiberedFractal& fractal, int stage, long long u, long long v);

// Where a position of a stage's box lies.
enum class FiberedZone {
    StageOneCopy,   // in a stage-1 copy: a generator cell, filled or not
    Fibre,          // in the gap between the copies of stage zoneStage inside a copy one stage up
    LeftOutCopy,    // in the place of a copy of stage zoneStage the generator leaves out
    OutsideSquare,  // in the box, west or south of the stage square
    OutsideBox,     // beyond the box
};
struct FiberedPlace {
    FiberedZone zone = FiberedZone::OutsideBox;
    int zoneStage = 0;  // Fibre and LeftOutCopy: the stage of the copies concerned; else 0
};
FiberedPlace FiberedPlaceOf(const FiberedFractal& fractal, int stage, long long u, long long v);

// The text of a zone for reports: "in a stage-1 copy", "in the fibre between two copies of stage
// 4", "in the place of a left-out copy of stage 2", "outside the stage square", "outside the
// stage box".
const char* FiberedZoneKey(FiberedZone zone);  // "stage_one_copy", "fibre", ... for JSON
std::string FiberedPlaceText(const FiberedPlace& place);

// A run of positions [begin, end) of one row.
struct FiberedRun {
    long long begin = 0, end = 0;
};

// The rows of a stage copy as runs of tiles, for checks that walk an assembly row by row. Holds
// one scratch row a stage, so a reader serves one thread.
class FiberedRows {
public:
    FiberedRows(const FiberedFractal& fractal, int stage);

    // The tiles of row v, left to right: disjoint runs, none touching the next. Empty beyond the
    // box. The reference stays valid until the next call.
    const std::vector<FiberedRun>& Row(long long v);

private:
    // Appends the runs of row v of a stage-k copy whose corner is at u = offset to out.
    void AppendRow(int k, long long v, long long offset, std::vector<FiberedRun>& out);

    const FiberedFractal& fractal;
    int stage;
    std::vector<long long> sides;                  // sides[k] = d(k)
    std::vector<std::vector<FiberedRun>> scratch;  // scratch[k]: a row of a stage-k copy
    std::vector<FiberedRun> row;
};

// What the box of a stage holds.
struct FiberedCounts {
    long long positions = 0;      // the box: (d(stage) + margin)^2
    long long stageOneTiles = 0;  // tiles at the points of the stage-1 copies: PointCount()^stage
    long long fibreTiles = 0;     // tiles in the fibres and the bands outside the square
    long long emptyPositions = 0;
};
// The counts for the stage; all 0 when the stage is too large (FiberedSide gives -1).
FiberedCounts FiberedCountsOf(const FiberedFractal& fractal, int stage);

}  // namespace vantrel::model

#endif
