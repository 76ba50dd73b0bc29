#include "assembly/FractalCheck.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>

using namespace vantrel::model;
using namespace vantrel::generator;
using vantrel::model::FiberedCountsOf;
using vantrel::model::FiberedPlace;
using vantrel::model::FiberedPlaceOf;
using vantrel::model::FiberedRun;
using vantrel::model::FiberedSide;

namespace vantrel::assembly {

namespace {

// (u, v) of the first quadrant turned into quadrant q about the origin, as the tiles are turned.
std::pair<long long, long long> Turn(int quadrant, long long u, long long v) {
    switch (quadrant) {
        case 1: return {v, -u};
        case 2: return {-u, -v};
        case 3: return {-v, u};
        default: return {u, v};
    }
}

// The first-quadrant square [u, u + side) x [v, v + side) turned into the shape's quadrant and
// moved to the seed.
SiteBox TurnedSquare(const FractalShape& shape, long long u, long long v, long long side, long long seedX,
                     long long seedY) {
    const auto a = Turn(shape.quadrant, u, v), b = Turn(shape.quadrant, u + side - 1, v + side - 1);
    SiteBox box;
    box.minX = seedX + std::min(a.first, b.first);
    box.maxX = seedX + std::max(a.first, b.first);
    box.minY = seedY + std::min(a.second, b.second);
    box.maxY = seedY + std::max(a.second, b.second);
    return box;
}

}  // namespace

FractalShape FractalShapeOf(const PreparedGenerator& generator) {
    FractalShape shape;
    shape.base = generator.base;
    shape.quadrant = generator.quadrant;
    shape.points.assign(static_cast<std::size_t>(shape.base) * static_cast<std::size_t>(shape.base), 0);
    for (const Point& p : generator.points.Points())
        shape.points[static_cast<std::size_t>(p.y) * static_cast<std::size_t>(shape.base) +
                     static_cast<std::size_t>(p.x)] = 1;
    return shape;
}

long long StageSide(int base, int stage) { return stage < 0 ? -1 : FiberedSide(base, stage + 1); }

SiteBox StageBox(const FractalShape& shape, int stage, long long seedX, long long seedY) {
    const long long side = StageSide(shape.base, stage);
    if (side < 0) return SiteBox();
    const long long margin = stage > 1 ? stage - 1 : 0;
    return TurnedSquare(shape, -margin, -margin, side + margin, seedX, seedY);
}

int LargestStageWithin(const FractalShape& shape, long long maxPositions, bool bounded, const SiteBox& box,
                       long long seedX, long long seedY) {
    int best = 0;
    for (int stage = 0;; ++stage) {
        const SiteBox stageBox = StageBox(shape, stage, seedX, seedY);
        if (stageBox.IsEmpty()) break;
        if (stageBox.Width() * stageBox.Height() > maxPositions) break;
        if (bounded &&
            !(box.Contains(stageBox.minX, stageBox.minY) && box.Contains(stageBox.maxX, stageBox.maxY)))
            break;
        best = stage;
    }
    return best;
}

namespace {

// Reads simulator's grid for one thread of the check: chunks are looked up through the grid's
// shared table, with the last one found kept here rather than in the grid.
class GridReader {
public:
    explicit GridReader(const Simulator& simulator) : grid(simulator.Grid()) {}

    uint32_t Find(int32_t cx, int32_t cy) {
        if (cx != lastX || cy != lastY || !found) {
            lastIndex = grid.Lookup(cx, cy);
            lastX = cx;
            lastY = cy;
            found = true;
        }
        return lastIndex;
    }

private:
    const ChunkGrid& grid;
    int32_t lastX = 0, lastY = 0;
    uint32_t lastIndex = ChunkGrid::kNoChunk;
    bool found = false;
};

// The sums of a thread's share of the rows, and its first difference.
struct RowsOutcome {
    long long missing = 0, extra = 0;
    bool found = false, firstMissing = false;
    long long x = 0, y = 0;
    bool keep = false;  // whether to keep the differences themselves
    std::vector<FractalDifference> kept;
};

// Compares the cells [from, to] (positions relative to the grid's origin) of one row of a chunk
// with wanted, what the fractal has at from, from + 1, ... (1 a tile, 0 none); adds what differs
// to outcome.
template <class Cell>
void CompareCells(const Simulator& simulator, const Cell* row, long long from, long long to,
                  const uint8_t* wanted, long long shift, long long y, RowsOutcome& outcome) {
    const int32_t mask = ChunkGrid::kChunkSide - 1;
    // Cells of one chunk row lie side by side: one plain loop over them.
    const Cell* cells = row + (from & mask);
    const int32_t count = static_cast<int32_t>(to - from + 1);
    int32_t missing = 0, extra = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t tile = simulator.TileOfCell(cells[i]) >= 0 ? 1 : 0, want = wanted[i];
        missing += want & (tile ^ 1);
        extra += tile & (want ^ 1);
    }
    if (missing + extra == 0) return;
    outcome.missing += missing;
    outcome.extra += extra;
    for (int32_t i = 0; i < count; ++i) {
        const bool tile = simulator.TileOfCell(cells[i]) >= 0, want = wanted[i] != 0;
        if (tile == want) continue;
        if (!outcome.found) {
            outcome.found = true;
            outcome.firstMissing = want;
            outcome.x = from + i + shift;
            outcome.y = y;
            if (!outcome.keep) return;
        }
        if (outcome.kept.size() >= kMaxKeptDifferences) return;
        outcome.kept.push_back({from + i + shift, y, want});
    }
}

// Compares rows first..last-1 of box with the fractal's rows.
template <class Cell>
RowsOutcome CompareRows(const Simulator& simulator, FractalRows& fractal, const SiteBox& box, long long first,
                        long long last, bool keep) {
    RowsOutcome outcome;
    outcome.keep = keep;
    GridReader reader(simulator);
    const ChunkGrid& grid = simulator.Grid();
    const long long shift = simulator.OriginX();
    const long long reach = 1LL << 30;  // no tile lies farther from the origin
    const int32_t side = ChunkGrid::kChunkSide;
    // The chunks of the box's current row of chunks, looked up once for its 64 rows of cells:
    // chunks[i] holds chunk column firstChunk + i.
    std::vector<uint32_t> chunks;
    std::vector<uint8_t> expected(static_cast<std::size_t>(box.Width()));
    int32_t chunkRow = 0, firstChunk = 0;
    bool chunksMade = false;
    for (long long r = first; r < last; ++r) {
        const long long y = box.minY + r;
        const std::vector<FiberedRun>& runs = fractal.Row(y);
        const long long ry = y - simulator.OriginY();
        const bool rowInReach = ry >= -reach && ry <= reach;
        if (rowInReach) {
            const int32_t cy = static_cast<int32_t>(ry) >> ChunkGrid::kChunkBits;
            if (!chunksMade || cy != chunkRow) {
                const long long x0 = std::max(box.minX - shift, -reach),
                                x1 = std::min(box.maxX - shift, reach);
                chunks.clear();
                firstChunk = static_cast<int32_t>(x0) >> ChunkGrid::kChunkBits;
                if (x0 <= x1)
                    for (int32_t cx = firstChunk; cx <= (static_cast<int32_t>(x1) >> ChunkGrid::kChunkBits);
                         ++cx)
                        chunks.push_back(reader.Find(cx, cy));
                chunkRow = cy;
                chunksMade = true;
            }
        }
        // The row as it should be: expected[i] for position box.minX + i.
        std::fill(expected.begin(), expected.end(), 0);
        for (const FiberedRun& run : runs)
            std::fill(expected.begin() + (run.begin - box.minX), expected.begin() + (run.end - box.minX), 1);
        const long long west = box.minX - shift;  // the box's west edge from the grid's origin
        for (long long x = box.minX - shift; x <= box.maxX - shift;) {
            long long end = box.maxX - shift;
            uint32_t index = ChunkGrid::kNoChunk;
            if (x >= -reach && x <= reach && rowInReach) {
                const int32_t cx = static_cast<int32_t>(x) >> ChunkGrid::kChunkBits;
                end = std::min<long long>(end, static_cast<long long>(cx) * side + side - 1);
                index = chunks[static_cast<std::size_t>(cx - firstChunk)];
            } else if (x < -reach) {
                end = std::min(end, -reach - 1);
            }
            if (index != ChunkGrid::kNoChunk) {
                const Cell* cells =
                    grid.CellsOf<Cell>(index) + ChunkGrid::Offset(0, static_cast<int32_t>(ry));
                CompareCells(simulator, cells, x, end, expected.data() + (x - west), shift, y, outcome);
            } else {
                // No chunk: every position the fractal fills here is missing.
                for (long long p = x; p <= end; ++p) {
                    if (!expected[static_cast<std::size_t>(p - west)]) continue;
                    ++outcome.missing;
                    if (!outcome.found) {
                        outcome.found = true;
                        outcome.firstMissing = true;
                        outcome.x = p + shift;
                        outcome.y = y;
                    }
                    if (outcome.keep && outcome.kept.size() < kMaxKeptDifferences)
                        outcome.kept.push_back({p + shift, y, true});
                }
            }
            x = end + 1;
        }
    }
    return outcome;
}

}  // namespace

FractalRows::FractalRows(const FractalShape& shape, int stage, long long seedX, long long seedY)
    : original(shape),
      turned(shape),
      quadrant(shape.quadrant),
      stage(stage),
      seedX(seedX),
      seedY(seedY),
      rows(turned, stage + 1) {
    if (quadrant % 2 == 1)
        for (int b = 0; b < shape.base; ++b)
            for (int a = 0; a < shape.base; ++a)
                turned.points[static_cast<std::size_t>(b) * shape.base + a] = shape.Has(b, a) ? 1 : 0;
}

const std::vector<FiberedRun>& FractalRows::Row(long long y) {
    // A row of the assembly is a row of the fractal (quadrants 0 and 2) or a column (1 and 3, a
    // row of the generator mirrored about its diagonal), read east to west in quadrants 2 and 3.
    const long long r = quadrant == 1 || quadrant == 2 ? seedY - y : y - seedY;
    const std::vector<FiberedRun>& runs = rows.Row(r);
    row.clear();
    if (quadrant < 2) {
        for (const FiberedRun& run : runs) row.push_back({seedX + run.begin, seedX + run.end});
    } else {
        for (auto it = runs.rbegin(); it != runs.rend(); ++it)
            row.push_back({seedX - it->end + 1, seedX - it->begin + 1});
    }
    return row;
}

FiberedPlace FractalRows::PlaceOf(long long x, long long y) const {
    const long long dx = x - seedX, dy = y - seedY;
    long long u = dx, v = dy;
    switch (quadrant) {
        case 1:
            u = -dy;
            v = dx;
            break;
        case 2:
            u = -dx;
            v = -dy;
            break;
        case 3:
            u = dy;
            v = -dx;
            break;
        default: break;
    }
    return FiberedPlaceOf(original, stage + 1, u, v);
}

FractalCheckResult CheckFractal(const Simulator& simulator, const FractalShape& shape, int stage,
                                long long seedX, long long seedY, int threads,
                                std::vector<FractalDifference>* differences) {
    FractalCheckResult result;
    result.stage = stage;
    result.levels = stage + 1;
    if (StageSide(shape.base, stage) < 0) return result;
    result.counts = FiberedCountsOf(shape, stage + 1);
    const SiteBox box = StageBox(shape, stage, seedX, seedY);
    const long long height = box.Height();
    // Bands of rows, a few a thread so that the threads finish together; the first difference is
    // that of the lowest band that has one, as a check on one thread would find it.
    const int parts = static_cast<int>(std::max<long long>(1, std::min<long long>(threads, height)));
    const int bands = static_cast<int>(std::min<long long>(height, parts == 1 ? 1 : parts * 4));
    std::vector<RowsOutcome> found(static_cast<std::size_t>(bands));
    std::atomic<int> next{0};
    auto work = [&]() {
        FractalRows rows(shape, stage, seedX, seedY);
        for (int band = next++; band < bands; band = next++) {
            const long long first = height * band / bands, last = height * (band + 1) / bands;
            found[static_cast<std::size_t>(band)] =
                simulator.Grid().Wide()
                    ? CompareRows<uint32_t>(simulator, rows, box, first, last, differences != nullptr)
                    : CompareRows<uint16_t>(simulator, rows, box, first, last, differences != nullptr);
        }
    };
    std::vector<std::thread> workers;
    for (int t = 1; t < parts; ++t) workers.emplace_back(work);
    work();
    for (std::thread& worker : workers) worker.join();
    const RowsOutcome* first = nullptr;
    if (differences) differences->clear();
    for (const RowsOutcome& band : found) {
        result.missing += band.missing;
        result.extra += band.extra;
        if (!first && band.found) first = &band;
        if (differences)
            for (const FractalDifference& d : band.kept) {
                if (differences->size() >= kMaxKeptDifferences) break;
                differences->push_back(d);
            }
    }
    result.passed = first == nullptr;
    if (first) {
        result.firstMissing = first->firstMissing;
        result.x = first->x;
        result.y = first->y;
        result.place = FractalRows(shape, stage, seedX, seedY).PlaceOf(first->x, first->y);
    }
    return result;
}

}  // namespace vantrel::assembly
