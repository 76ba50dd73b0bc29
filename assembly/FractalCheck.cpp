#include "assembly/FractalCheck.h"

#include <algorithm>
#include <utility>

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

FractalCheckResult CheckFractal(const Simulator& simulator, const FractalShape& shape, int stage,
                                long long seedX, long long seedY) {
    FractalCheckResult result;
    result.stage = stage;
    result.levels = stage + 1;
    if (StageSide(shape.base, stage) < 0) return result;
    const int base = shape.base;
    // The lower left corners of the copies of one stage, first quadrant, relative to the seed.
    std::vector<std::pair<long long, long long>> copies = {{0, 0}}, next;
    for (int k = stage; k >= 0; --k) {
        // A stage-k copy's cells: stage-(k-1) copies of side d_{k-1}, (d_{k-1} + k - 1) apart;
        // in a stage-0 copy, single positions.
        const long long side = k == 0 ? 1 : StageSide(base, k - 1);
        const long long step = k == 0 ? 1 : side + k - 1;
        next.clear();
        for (const auto& copy : copies) {
            for (int b = 0; b < base; ++b)
                for (int a = 0; a < base; ++a) {
                    const long long u = copy.first + a * step, v = copy.second + b * step;
                    const SiteBox cell = TurnedSquare(shape, u, v, side, seedX, seedY);
                    result.copyStage = k;
                    result.pointA = a;
                    result.pointB = b;
                    result.cell = cell;
                    if (shape.Has(a, b)) {
                        const auto corner = Turn(shape.quadrant, u, v);
                        if (simulator.TileAt(seedX + corner.first, seedY + corner.second) < 0) {
                            result.cellEmpty = true;
                            result.tileX = seedX + corner.first;
                            result.tileY = seedY + corner.second;
                            return result;
                        }
                        if (k > 0) next.emplace_back(u, v);
                        continue;
                    }
                    for (long long y = cell.minY; y <= cell.maxY; ++y)
                        for (long long x = cell.minX; x <= cell.maxX; ++x)
                            if (simulator.TileAt(x, y) >= 0) {
                                result.tileX = x;
                                result.tileY = y;
                                return result;
                            }
                }
        }
        copies.swap(next);
    }
    result.passed = true;
    result.copyStage = 0;
    result.cell = SiteBox();
    return result;
}
