#include "assembly/FractalCheck.h"

#include <algorithm>
#include <thread>
#include <utility>

using namespace vantrel::model;
using namespace vantrel::generator;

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

long long StageSide(int base, int stage) {
    if (base < 1 || stage < 0) return -1;
    long long side = base;
    for (int k = 0; k < stage; ++k) {
        // d_{k+1} = base * d_k + (base - 1) * k
        if (side > kMaxStageSide / base) return -1;
        side = base * side + static_cast<long long>(base - 1) * k;
        if (side > kMaxStageSide) return -1;
    }
    return side;
}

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
    explicit GridReader(const Simulator& simulator) : simulator(simulator), grid(simulator.Grid()) {}

    uint32_t Find(int32_t cx, int32_t cy) {
        if (cx != lastX || cy != lastY || !found) {
            lastIndex = grid.Lookup(cx, cy);
            lastX = cx;
            lastY = cy;
            found = true;
        }
        return lastIndex;
    }
    // The tile type at (x, y), positions of the seed file; -1 for none.
    int TileAt(long long x, long long y) {
        const long long reach = 1LL << 30;  // no tile lies farther from the origin
        const long long rx = x - simulator.OriginX(), ry = y - simulator.OriginY();
        if (rx < -reach || rx > reach || ry < -reach || ry > reach) return -1;
        const int32_t ix = static_cast<int32_t>(rx), iy = static_cast<int32_t>(ry);
        const uint32_t index = Find(ix >> ChunkGrid::kChunkBits, iy >> ChunkGrid::kChunkBits);
        return index == ChunkGrid::kNoChunk
                   ? -1
                   : simulator.TileOfCell(grid.CellAt(index, ChunkGrid::Offset(ix, iy)));
    }

    const Simulator& simulator;
    const ChunkGrid& grid;

private:
    int32_t lastX = 0, lastY = 0;
    uint32_t lastIndex = ChunkGrid::kNoChunk;
    bool found = false;
};

// The first tile of box in simulator's assembly, rows from the lowest, each from the west; false
// when the box holds none. Reads the grid a row of a chunk at a time.
template <class Cell>
bool FirstTileIn(GridReader& reader, const SiteBox& box, long long& tileX, long long& tileY) {
    const Simulator& simulator = reader.simulator;
    const ChunkGrid& grid = reader.grid;
    const long long reach = 1LL << 30;  // no tile lies farther from the origin
    const long long x0 = std::max(box.minX - simulator.OriginX(), -reach);
    const long long x1 = std::min(box.maxX - simulator.OriginX(), reach);
    const long long y0 = std::max(box.minY - simulator.OriginY(), -reach);
    const long long y1 = std::min(box.maxY - simulator.OriginY(), reach);
    const int32_t side = ChunkGrid::kChunkSide;
    for (long long y = y0; y <= y1; ++y) {
        const int32_t cy = static_cast<int32_t>(y) >> ChunkGrid::kChunkBits;
        for (long long x = x0; x <= x1;) {
            const int32_t cx = static_cast<int32_t>(x) >> ChunkGrid::kChunkBits;
            const long long chunkEnd = std::min<long long>(x1, static_cast<long long>(cx) * side + side - 1);
            const uint32_t index = reader.Find(cx, cy);
            if (index != ChunkGrid::kNoChunk) {
                const Cell* row = grid.CellsOf<Cell>(index) + ChunkGrid::Offset(0, static_cast<int32_t>(y));
                for (long long at = x; at <= chunkEnd; ++at)
                    if (simulator.TileOfCell(row[at & (side - 1)]) >= 0) {
                        tileX = simulator.OriginX() + at;
                        tileY = simulator.OriginY() + y;
                        return true;
                    }
            }
            x = chunkEnd + 1;
        }
    }
    return false;
}

bool AnyTileIn(GridReader& reader, const SiteBox& box, long long& tileX, long long& tileY) {
    return reader.grid.Wide() ? FirstTileIn<uint32_t>(reader, box, tileX, tileY)
                              : FirstTileIn<uint16_t>(reader, box, tileX, tileY);
}

// The check of one level: the cells of every stage-k copy, the copies in the order the level
// above found them (copy after copy, each's generator points by rows from b = 0, each from
// a = 0). Copies are found again from the stage copy down for each level, so no list of them is
// kept: a stage-S check holds S frames of recursion, not the 8^S corners of its smallest copies.
class LevelCheck {
public:
    LevelCheck(const Simulator& simulator, const FractalShape& shape, int stage, long long seedX,
               long long seedY)
        : simulator(simulator), shape(shape), stage(stage), seedX(seedX), seedY(seedY) {
        // The single positions of a stage-1 copy's present stage-0 copies, turned, with whether
        // each must hold a tile; and the box they span, from the copy's turned corner.
        const int base = shape.base;
        for (int bb = 0; bb < base; ++bb)
            for (int ab = 0; ab < base; ++ab) {
                if (!shape.Has(ab, bb)) continue;
                for (int b = 0; b < base; ++b)
                    for (int a = 0; a < base; ++a) {
                        const auto at = Turn(shape.quadrant, ab * base + a, bb * base + b);
                        stageOne.push_back({static_cast<int32_t>(at.first), static_cast<int32_t>(at.second),
                                            shape.Has(a, b)});
                        stageOneMinX = std::min(stageOneMinX, stageOne.back().dx);
                        stageOneMaxX = std::max(stageOneMaxX, stageOne.back().dx);
                        stageOneMinY = std::min(stageOneMinY, stageOne.back().dy);
                        stageOneMaxY = std::max(stageOneMaxY, stageOne.back().dy);
                    }
            }
        for (Position& p : stageOne) p.delta = p.dy * ChunkGrid::kChunkSide + p.dx;
    }

    // Checks the cells of the stage-k copies whose path from the stage copy starts with a
    // present cell numbered first..last-1 among the stage copy's present cells (all of them for
    // a level k == stage). True when they all match; otherwise result holds the first that
    // does not.
    bool Check(int k, int first, int last, FractalCheckResult& result) const {
        GridReader reader(simulator);
        if (k == stage) return CheckCopy(reader, k, 0, 0, result);
        int number = 0;
        const long long side = StageSide(shape.base, stage - 1), step = side + stage - 1;
        for (int b = 0; b < shape.base; ++b)
            for (int a = 0; a < shape.base; ++a) {
                if (!shape.Has(a, b)) continue;
                if (number >= first && number < last &&
                    !Descend(reader, stage - 1, k, a * step, b * step, result))
                    return false;
                ++number;
            }
        return true;
    }

    // The present cells of the stage copy: the ways the levels below it divide.
    int TopCells() const {
        int n = 0;
        for (char p : shape.points) n += p != 0;
        return n;
    }

private:
    // Copies of stage j at corner (u, v): when j is k, checks its cells; else goes down to its
    // present cells.
    bool Descend(GridReader& reader, int j, int k, long long u, long long v,
                 FractalCheckResult& result) const {
        if (j == k) return CheckCopy(reader, k, u, v, result);
        if (j == 1 && StageOneMatches(reader, u, v)) return true;
        const long long side = StageSide(shape.base, j - 1), step = side + j - 1;
        for (int b = 0; b < shape.base; ++b)
            for (int a = 0; a < shape.base; ++a)
                if (shape.Has(a, b) && !Descend(reader, j - 1, k, u + a * step, v + b * step, result))
                    return false;
        return true;
    }

    // The cells of the stage-k copy at (u, v): stage-(k-1) copies of side d_{k-1}, (d_{k-1} + k
    // - 1) apart; in a stage-0 copy, single positions.
    bool CheckCopy(GridReader& reader, int k, long long u, long long v, FractalCheckResult& result) const {
        if (k == 0) return CheckPositions(reader, u, v, result);
        const long long side = StageSide(shape.base, k - 1);
        const long long step = k == 0 ? 1 : side + k - 1;
        for (int b = 0; b < shape.base; ++b)
            for (int a = 0; a < shape.base; ++a) {
                const long long cu = u + a * step, cv = v + b * step;
                if (shape.Has(a, b)) {
                    const auto corner = Turn(shape.quadrant, cu, cv);
                    if (reader.TileAt(seedX + corner.first, seedY + corner.second) >= 0) continue;
                    Fail(k, a, b, cu, cv, side, result);
                    result.cellEmpty = true;
                    result.tileX = seedX + corner.first;
                    result.tileY = seedY + corner.second;
                    return false;
                }
                long long x = 0, y = 0;
                if (!AnyTileIn(reader, TurnedSquare(shape, cu, cv, side, seedX, seedY), x, y)) continue;
                Fail(k, a, b, cu, cv, side, result);
                result.tileX = x;
                result.tileY = y;
                return false;
            }
        return true;
    }

    // The cells of the stage-0 copy at (u, v), single positions: each holds a tile exactly when
    // its generator point is in the shape.
    bool CheckPositions(GridReader& reader, long long u, long long v, FractalCheckResult& result) const {
        for (int b = 0; b < shape.base; ++b)
            for (int a = 0; a < shape.base; ++a) {
                const auto at = Turn(shape.quadrant, u + a, v + b);
                const bool present = shape.Has(a, b);
                if ((reader.TileAt(seedX + at.first, seedY + at.second) >= 0) == present) continue;
                Fail(0, a, b, u + a, v + b, 1, result);
                result.cellEmpty = present;
                result.tileX = seedX + at.first;
                result.tileY = seedY + at.second;
                return false;
            }
        return true;
    }

    // The single positions of the present stage-0 copies of the stage-1 copy at (u, v), read
    // from its chunk at once when the copy lies in one (else one by one): true when each holds a
    // tile exactly when its generator point is in the shape. False when one differs (or the copy
    // lies partly beyond reach of the origin); the copies are then checked one by one, which
    // finds the first that differs. This level holds most of the cells a check looks at, hence
    // the shortcut.
    bool StageOneMatches(GridReader& reader, long long u, long long v) const {
        const auto corner = Turn(shape.quadrant, u, v);
        const long long x = seedX + corner.first - simulator.OriginX();
        const long long y = seedY + corner.second - simulator.OriginY();
        const long long reach = 1LL << 30;  // no tile lies farther from the origin
        if (x + stageOneMinX < -reach || x + stageOneMaxX > reach || y + stageOneMinY < -reach ||
            y + stageOneMaxY > reach)
            return false;
        const int32_t x0 = static_cast<int32_t>(x + stageOneMinX),
                      x1 = static_cast<int32_t>(x + stageOneMaxX);
        const int32_t y0 = static_cast<int32_t>(y + stageOneMinY),
                      y1 = static_cast<int32_t>(y + stageOneMaxY);
        const int32_t cx = x0 >> ChunkGrid::kChunkBits, cy = y0 >> ChunkGrid::kChunkBits;
        if ((x1 >> ChunkGrid::kChunkBits) != cx || (y1 >> ChunkGrid::kChunkBits) != cy) {
            // Across chunks: position by position.
            bool match = true;
            for (const Position& p : stageOne)
                match &= (reader.TileAt(seedX + corner.first + p.dx, seedY + corner.second + p.dy) >= 0) ==
                         p.present;
            return match;
        }
        const uint32_t index = reader.Find(cx, cy);
        if (index == ChunkGrid::kNoChunk) return false;
        const int32_t at = ChunkGrid::Offset(static_cast<int32_t>(x), static_cast<int32_t>(y));
        return reader.grid.Wide() ? CellsMatch(reader.grid.CellsOf<uint32_t>(index) + at)
                                  : CellsMatch(reader.grid.CellsOf<uint16_t>(index) + at);
    }
    template <class Cell>
    bool CellsMatch(const Cell* corner) const {
        bool match = true;
        for (const Position& p : stageOne) match &= (simulator.TileOfCell(corner[p.delta]) >= 0) == p.present;
        return match;
    }

    void Fail(int k, int a, int b, long long u, long long v, long long side,
              FractalCheckResult& result) const {
        result.copyStage = k;
        result.pointA = a;
        result.pointB = b;
        result.cell = TurnedSquare(shape, u, v, side, seedX, seedY);
        result.cellEmpty = false;
    }

    const Simulator& simulator;
    const FractalShape& shape;
    int stage;
    long long seedX, seedY;
    // A position of a stage-1 copy from its turned corner: across (dx), up (dy) and in the cells
    // of a chunk (delta).
    struct Position {
        int32_t dx, dy;
        bool present;
        int32_t delta = 0;
    };
    std::vector<Position> stageOne;
    int32_t stageOneMinX = 0, stageOneMaxX = 0, stageOneMinY = 0, stageOneMaxY = 0;
};

}  // namespace

FractalCheckResult CheckFractal(const Simulator& simulator, const FractalShape& shape, int stage,
                                long long seedX, long long seedY, int threads) {
    FractalCheckResult result;
    result.stage = stage;
    result.levels = stage + 1;
    if (StageSide(shape.base, stage) < 0) return result;
    const LevelCheck check(simulator, shape, stage, seedX, seedY);
    const int parts = std::max(1, std::min(threads, check.TopCells()));
    for (int k = stage; k >= 0; --k) {
        if (k == stage || parts == 1) {
            if (!check.Check(k, 0, check.TopCells(), result)) return result;
            continue;
        }
        // The stage copy's present cells shared out in runs; the first difference is that of the
        // earliest run that has one, as a check on one thread would find it.
        std::vector<FractalCheckResult> found(static_cast<std::size_t>(parts), result);
        std::vector<char> passed(static_cast<std::size_t>(parts), 1);
        std::vector<std::thread> workers;
        const int cells = check.TopCells();
        auto run = [&](int t) {
            passed[t] = check.Check(k, cells * t / parts, cells * (t + 1) / parts, found[t]) ? 1 : 0;
        };
        for (int t = 1; t < parts; ++t) workers.emplace_back(run, t);
        run(0);
        for (std::thread& worker : workers) worker.join();
        for (int t = 0; t < parts; ++t)
            if (!passed[t]) return found[t];
    }
    result.passed = true;
    result.copyStage = 0;
    result.cell = SiteBox();
    return result;
}

}  // namespace vantrel::assembly
