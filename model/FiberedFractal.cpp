#include "model/FiberedFractal.h"

#include <algorithm>

namespace vantrel::model {

int FiberedFractal::PointCount() const {
    int n = 0;
    for (char p : points) n += p != 0;
    return n;
}

long long FiberedSide(int base, int stage) {
    if (base < 1 || stage < 1) return -1;
    long long side = base;
    for (int k = 2; k <= stage; ++k) {
        // d(k) = base * d(k-1) + (base - 1) * (k - 2)
        if (side > kMaxFiberedSide / base) return -1;
        side = base * side + static_cast<long long>(base - 1) * (k - 2);
        if (side > kMaxFiberedSide) return -1;
    }
    return side;
}

int FiberedMargin(int stage) { return stage > 2 ? stage - 2 : 0; }

namespace {

// Where (u, v) of a stage-k copy (k >= 2) lies among its cells: the cell (a, b) whose square,
// widened by the band g = k - 2 positions west and south of it, holds the position, and the
// position (lu, lv) from the cell's corner, each in [-g, d(k-1)). False when no cell's widened
// square holds it: beyond the copy's box.
bool CellOf(int base, long long sub, int k, long long u, long long v, int& a, int& b, long long& lu,
            long long& lv) {
    const long long g = k - 2, step = sub + g;
    if (u < -g || v < -g) return false;
    const long long ca = (u + g) / step, cb = (v + g) / step;
    if (ca >= base || cb >= base) return false;
    a = static_cast<int>(ca);
    b = static_cast<int>(cb);
    lu = u - ca * step;
    lv = v - cb * step;
    return true;
}

}  // namespace

bool FiberedHasTile(const FiberedFractal& fractal, int stage, long long u, long long v) {
    const long long side = FiberedSide(fractal.base, stage);
    if (side < 0) return false;
    for (int k = stage; k >= 2; --k) {
        int a = 0, b = 0;
        long long lu = 0, lv = 0;
        if (!CellOf(fractal.base, FiberedSide(fractal.base, k - 1), k, u, v, a, b, lu, lv)) return false;
        if (!fractal.Has(a, b)) return false;
        // The band of a point other than the origin is filled throughout.
        if ((a != 0 || b != 0) && (lu < 0 || lv < 0)) return true;
        u = lu;
        v = lv;
    }
    return u >= 0 && v >= 0 && u < fractal.base && v < fractal.base &&
           fractal.Has(static_cast<int>(u), static_cast<int>(v));
}

FiberedPlace FiberedPlaceOf(const FiberedFractal& fractal, int stage, long long u, long long v) {
    FiberedPlace place;
    const long long side = FiberedSide(fractal.base, stage);
    const long long margin = FiberedMargin(stage);
    if (side < 0 || u < -margin || v < -margin || u >= side || v >= side) return place;
    if (u < 0 || v < 0) {
        place.zone = FiberedZone::OutsideSquare;
        return place;
    }
    for (int k = stage; k >= 2; --k) {
        int a = 0, b = 0;
        long long lu = 0, lv = 0;
        const long long sub = FiberedSide(fractal.base, k - 1);
        CellOf(fractal.base, sub, k, u, v, a, b, lu, lv);
        if (lu < 0 || lv < 0) {
            place.zone = FiberedZone::Fibre;
            place.zoneStage = k - 1;
            return place;
        }
        if (!fractal.Has(a, b)) {
            place.zone = FiberedZone::LeftOutCopy;
            place.zoneStage = k - 1;
            return place;
        }
        u = lu;
        v = lv;
    }
    place.zone = FiberedZone::StageOneCopy;
    return place;
}

const char* FiberedZoneKey(FiberedZone zone) {
    switch (zone) {
        case FiberedZone::StageOneCopy: return "stage_one_copy";
        case FiberedZone::Fibre: return "fibre";
        case FiberedZone::LeftOutCopy: return "left_out_copy";
        case FiberedZone::OutsideSquare: return "outside_square";
        case FiberedZone::OutsideBox: break;
    }
    return "outside_box";
}

std::string FiberedPlaceText(const FiberedPlace& place) {
    const std::string stage = std::to_string(place.zoneStage);
    switch (place.zone) {
        case FiberedZone::StageOneCopy: return "in a stage-1 copy";
        case FiberedZone::Fibre: return "in the fibre between two copies of stage " + stage;
        case FiberedZone::LeftOutCopy: return "in the place of a left-out copy of stage " + stage;
        case FiberedZone::OutsideSquare: return "outside the stage square";
        case FiberedZone::OutsideBox: break;
    }
    return "outside the stage box";
}

FiberedRows::FiberedRows(const FiberedFractal& fractal, int stage) : fractal(fractal), stage(stage) {
    sides.assign(static_cast<std::size_t>(std::max(stage, 0)) + 1, -1);
    for (int k = 1; k <= stage; ++k) sides[static_cast<std::size_t>(k)] = FiberedSide(fractal.base, k);
    scratch.resize(sides.size());
}

namespace {

// Appends [begin, end) to runs, joining it to the last run when they touch or overlap; runs come
// in ascending order of begin.
void Append(std::vector<FiberedRun>& runs, long long begin, long long end) {
    if (!runs.empty() && begin <= runs.back().end) {
        runs.back().end = std::max(runs.back().end, end);
        return;
    }
    runs.push_back({begin, end});
}

}  // namespace

const std::vector<FiberedRun>& FiberedRows::Row(long long v) {
    row.clear();
    if (stage >= 1 && sides[static_cast<std::size_t>(stage)] >= 0) AppendRow(stage, v, 0, row);
    return row;
}

void FiberedRows::AppendRow(int k, long long v, long long offset, std::vector<FiberedRun>& out) {
    const int base = fractal.base;
    if (k == 1) {
        if (v < 0 || v >= base) return;
        for (int a = 0; a < base; ++a)
            if (fractal.Has(a, static_cast<int>(v))) Append(out, offset + a, offset + a + 1);
        return;
    }
    const long long sub = sides[static_cast<std::size_t>(k) - 1], g = k - 2, step = sub + g;
    if (v < -g) return;
    const long long cb = (v + g) / step;
    if (cb >= base) return;
    const int b = static_cast<int>(cb);
    const long long lv = v - cb * step;
    // The row of the stage-(k-1) copies of row b, made once and laid at each of their corners.
    std::vector<FiberedRun>& inner = scratch[static_cast<std::size_t>(k) - 1];
    bool made = false;
    for (int a = 0; a < base; ++a) {
        if (!fractal.Has(a, b)) continue;
        const long long corner = offset + a * step;
        const bool banded = a != 0 || b != 0;
        if (banded && lv < 0) {
            Append(out, corner - g, corner + sub);
            continue;
        }
        if (!made) {
            inner.clear();
            AppendRow(k - 1, lv, 0, inner);
            made = true;
        }
        if (banded && g > 0) Append(out, corner - g, corner);
        for (const FiberedRun& run : inner) Append(out, corner + run.begin, corner + run.end);
    }
}

FiberedCounts FiberedCountsOf(const FiberedFractal& fractal, int stage) {
    FiberedCounts counts;
    const long long side = FiberedSide(fractal.base, stage);
    if (side < 0) return counts;
    const long long n = fractal.PointCount();
    long long axisPoints = 0;  // on an axis, the origin apart
    for (int i = 1; i < fractal.base; ++i)
        axisPoints += (fractal.Has(i, 0) ? 1 : 0) + (fractal.Has(0, i) ? 1 : 0);
    // tiles: all tiles of a stage-k copy; outside: those west or south of its square, which lie
    // in the band of the copy one stage up wherever that copy has a band.
    long long tiles = n, outside = 0, stageOne = n;
    for (int k = 2; k <= stage; ++k) {
        const long long sub = FiberedSide(fractal.base, k - 1), g = k - 2;
        tiles += (n - 1) * (tiles - outside + g * (g + 2 * sub));
        outside += axisPoints * g * (g + sub);
        stageOne *= n;
    }
    const long long boxSide = side + FiberedMargin(stage);
    counts.positions = boxSide * boxSide;
    counts.stageOneTiles = stageOne;
    counts.fibreTiles = tiles - stageOne;
    counts.emptyPositions = counts.positions - tiles;
    return counts;
}

}  // namespace vantrel::model
