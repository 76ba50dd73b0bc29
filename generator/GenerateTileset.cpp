// The generation driver. It works on its own copy of the drawing, turned into quadrant 0 and
// shifted so that its corner is (0,0); all coordinate arithmetic before the copy is made is
// 64-bit, so a drawing at the edge of the int range is reported, never wrapped. After the
// checks it closes both axes into loops (the top of the y axis feeds (0,1), the right end of
// the x axis feeds (1,0)), counts the tile types exactly, and only then builds the tiles: the
// plain shape tiles of the points off the axes, the seed, and the blocks of every point.

#include "generator/GenerateTileset.h"

#include <algorithm>
#include <climits>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "generator/Labels.h"
#include "generator/PointBlock.h"
#include "generator/TransitionBlock.h"

// A point of the drawing after the quadrant turn, in 64-bit coordinates.
struct TurnedPoint {
    long long x;
    long long y;
    int id;
};

// The drawing turned into quadrant 0 by the inverse of the tile rotation of quadrant; for
// quadrants 1 to 3 the points are put in grid order and renumbered by their new index.
static std::vector<TurnedPoint> TurnIntoFirstQuadrant(const PointSet& definition, int quadrant) {
    std::vector<TurnedPoint> turned;
    turned.reserve(definition.Size());
    for (const Point& p : definition.Points()) {
        long long x = p.x, y = p.y;
        switch (quadrant) {
            case 1: turned.push_back({-y, x, p.id}); break;
            case 2: turned.push_back({-x, -y, p.id}); break;
            case 3: turned.push_back({y, -x, p.id}); break;
            default: turned.push_back({x, y, p.id}); break;
        }
    }
    if (quadrant >= 1 && quadrant <= 3) {
        std::stable_sort(turned.begin(), turned.end(), [](const TurnedPoint& a, const TurnedPoint& b) {
            return a.y != b.y ? a.y < b.y : a.x < b.x;
        });
        for (std::size_t i = 0; i < turned.size(); ++i) turned[i].id = static_cast<int>(i);
    }
    return turned;
}

static bool Fail(const char* message) {
    std::cout << message;
    return false;
}

static bool OnAxis(const Point& p) { return p.x == 0 || p.y == 0; }

// The plain shape tiles of the points off both axes, in point order: each is named after its
// point, with a coordinate glue of strength 2 toward its input and toward every point growing
// from it, all unprefixed.
static Tileset BuildPlainTiles(const PointSet& work) {
    const std::size_t n = work.Size();
    std::vector<long long> tileOf(n, -1);
    Tileset plain;
    for (std::size_t i = 0; i < n; ++i) {
        const Point& p = work.At(i);
        if (OnAxis(p)) continue;
        tileOf[i] = static_cast<long long>(plain.size());
        Tile tile("(" + p.ToString() + ")");
        tile.label = tile.name;
        if (p.HasInput()) {
            int s = SideToward(p, work.At(static_cast<std::size_t>(p.input)));
            if (s >= 0) {
                tile.sides[s].label = Neighbour(p, s).ToString();
                tile.sides[s].strength = 2;
            }
        }
        tile.SetAllPrefixed(false);
        plain.push_back(std::move(tile));
    }
    // A point Q growing from direction d sends its glue to the point one step toward d.
    for (const Point& q : work.Points()) {
        if (!q.HasInput()) continue;
        int d = SideToward(q, work.At(static_cast<std::size_t>(q.input)));
        if (d < 0) continue;
        int target = work.IndexOf(Neighbour(q, d));
        if (target < 0 || tileOf[static_cast<std::size_t>(target)] < 0) continue;
        const Point& p = work.At(static_cast<std::size_t>(target));
        TileSide& side =
            plain[static_cast<std::size_t>(tileOf[static_cast<std::size_t>(target)])].sides[OppositeSide(d)];
        side.label = p.ToString();
        side.strength = 2;
    }
    return plain;
}

long long CountTileTypes(const PointSet& work, int base) {
    // One point adds less than 2^38 (base is below 2^31); the sum stops at LLONG_MAX, which only
    // a set of hundreds of millions of points could reach.
    long long count = 1;  // the seed
    for (std::size_t i = 0; i < work.Size(); ++i) {
        const Point& p = work.At(i);
        int j = static_cast<int>(i);
        long long add = 2 * PointBlockSize(base, j);
        if (!OnAxis(p)) ++add;
        if (p.x != 0 || p.y != 0) add += TransitionBlockSize(work, base, j);
        if (count > LLONG_MAX - add) return LLONG_MAX;
        count += add;
    }
    return count;
}

bool GenerateTileset(const PointSet& definition, TileSink& sink, int quadrant) {
    const std::vector<TurnedPoint> turned = TurnIntoFirstQuadrant(definition, quadrant);

    // Extremes, with 0 included.
    long long minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const TurnedPoint& p : turned) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }

    std::string echo = "PointSet: ";
    for (const TurnedPoint& p : turned)
        echo += "(" + IntToString(p.x - minX) + "," + IntToString(p.y - minY) + ")";
    std::cout << echo << "\n\n";

    if (minX < 0 || minY < 0)
        return Fail(
            "\n\nERROR:  Illegal fractal definition:  All points must lie in the chosen quadrant.\n\n");
    if (maxX != maxY)
        return Fail("\n\nERROR:  Illegal fractal definition:  The input points do not form a square.\n\n");
    const long long c = maxY;
    std::cout << "c = " << IntToString(c) << "(base = " << IntToString(c + 1) << ")\n";

    // The working copy. Every coordinate is now >= 0; a point beyond the int range cannot be
    // connected to (0,0) (that would take more points than a set can hold), so it is left out
    // and the shape reported as not connected.
    PointSet work;
    bool leftOut = false;
    for (const TurnedPoint& p : turned) {
        if (p.x > INT_MAX || p.y > INT_MAX) {
            leftOut = true;
            continue;
        }
        work.Add(Point(static_cast<int>(p.x), static_cast<int>(p.y), p.id));
    }
    work.originIndex = work.IndexOf(0, 0);

    if (!work.ComputeInputs() || leftOut)
        return Fail("\nERROR:  Illegal fractal definition:  The points aren't connected.  Aborting.\n\n");
    for (long long k = 0; k <= c; ++k) {
        if (AxisPointIndex(work, 1, k) < 0 || AxisPointIndex(work, 0, k) < 0)
            return Fail(
                "\n\nERROR:  Illegal fractal definition:  All points along the x and y axes must be included.\n\n");
    }
    if (c == 0)
        return Fail(
            "\n\nERROR:  Illegal fractal definition:  The generator must be at least 2 x 2 cells.\n\n");
    // Both axes are complete, so c is below the number of points and fits an int.
    const int base = static_cast<int>(c) + 1;

    std::cout << "Valid fractal definition.\n";
    work.ComputeOutputs();

    // Close the axes into loops.
    const int top = work.IndexOf(0, base - 1), y1 = work.IndexOf(0, 1);
    const int right = work.IndexOf(base - 1, 0), x1 = work.IndexOf(1, 0);
    work.At(static_cast<std::size_t>(top)).outputs[0] = y1;
    work.At(static_cast<std::size_t>(y1)).input = top;
    work.At(static_cast<std::size_t>(y1)).inputSide = 2;
    work.At(static_cast<std::size_t>(right)).outputs[1] = x1;
    work.At(static_cast<std::size_t>(x1)).input = right;
    work.At(static_cast<std::size_t>(x1)).inputSide = 3;

    std::string listing = "Outputs:\n";
    static const char* const tags[4] = {"N ", "E ", "S ", "W "};
    for (std::size_t i = 0; i < work.Size(); ++i) {
        const Point& p = work.At(i);
        listing += "Type " + IntToString(static_cast<long long>(i)) + "[" + p.ToString() + "] :";
        for (int side = 0; side < 4; ++side) {
            if (p.outputs[side] < 0) continue;
            const Point& o = work.At(static_cast<std::size_t>(p.outputs[side]));
            listing += tags[side] + IntToString(o.id) + "[" + o.ToString() + (side == 3 ? "]" : "],");
        }
        listing += "\n";
    }
    std::cout << listing;

    const long long count = CountTileTypes(work, base);
    if (count > maxTileTypes) {
        std::cout << "\n\nERROR:  The tileset would have " << IntToString(count) << " tile types; at most "
                  << IntToString(maxTileTypes) << " can be generated.\n\n";
        return false;
    }

    std::cout << "Generating a tileset for a fibered version of the fractal...\n";
    sink.Begin(count);
    const bool turn = quadrant >= 1 && quadrant <= 3;
    auto handOver = [&](Tileset& batch) {
        if (turn) {
            for (Tile& tile : batch) tile.Rotate(90 * quadrant);
        }
        sink.Take(batch);
        batch.clear();
    };

    Tileset batch = BuildPlainTiles(work);
    Tile seed("SEED");
    seed.label = "SEED";
    seed.sides[0].label = BlockLabel(0, work, 0) + "M0L";
    seed.sides[0].strength = 2;
    seed.sides[1].label = BlockLabel(0, work, 1) + "M0L";
    seed.sides[1].strength = 2;
    seed.sides[3].label = "M";
    batch.push_back(std::move(seed));
    handOver(batch);

    const PointBlockTexts texts = MakePointBlockTexts(work, base);
    for (std::size_t i = 0; i < work.Size(); ++i) {
        const int j = static_cast<int>(i);
        const Point& p = work.At(i);
        // One block per batch: the tiles of a batch stay in the processor's cache between being
        // built and written.
        if (p.x != 0 || p.y != 0) AppendTransitionBlock(work, base, j, batch);
        AppendPointBlock(work, texts, j, 1, batch);
        handOver(batch);
        AppendPointBlock(work, texts, j, 0, batch);
        handOver(batch);
    }
    return true;
}

namespace {

// Collects the tiles in one list, moved in batch by batch.
class CollectingSink : public TileSink {
public:
    void Begin(long long count) override { ReserveTiles(tiles, static_cast<std::size_t>(count)); }
    void Take(Tileset& batch) override {
        for (Tile& tile : batch) tiles.push_back(std::move(tile));
    }
    Tileset tiles;
};

}  // namespace

bool GenerateTileset(const PointSet& definition, Tileset& result, int quadrant) {
    CollectingSink sink;
    if (!GenerateTileset(definition, sink, quadrant)) return false;
    AppendTiles(std::move(sink.tiles), result);
    return true;
}
