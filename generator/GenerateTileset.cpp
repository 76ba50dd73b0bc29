// The generation driver. The preparation works on its own copy of the drawing, turned into
// quadrant 0 and put in grid order; all coordinate arithmetic before the copy is made is 64-bit,
// so a drawing at the edge of the int range is reported, never wrapped. After the checks it
// closes both axes into loops (the top of the y axis feeds (0,1), the right end of the x axis
// feeds (1,0)) and counts the tile types exactly. Only then does the emission build the tiles:
// the plain shape tiles of the points off the axes, the seed, and the blocks of every point.

#include "generator/GenerateTileset.h"

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "generator/Labels.h"
#include "generator/PointBlock.h"
#include "generator/TransitionBlock.h"

using namespace vantrel::model;
using namespace vantrel::tiles;

namespace vantrel::generator {

namespace {

// A point of the drawing after the quadrant turn, in 64-bit coordinates.
struct TurnedPoint {
    long long x;
    long long y;
};

// The drawing turned into quadrant 0 by the inverse of the tile rotation of quadrant (0..3), in
// grid order: rows from the lowest y up, each from the lowest x to the right. The sort is stable,
// so points with the same coordinates keep their order.
std::vector<TurnedPoint> TurnIntoGridOrder(const PointSet& definition, int quadrant) {
    std::vector<TurnedPoint> turned;
    turned.reserve(definition.Size());
    for (const Point& p : definition.Points()) {
        long long x = p.x, y = p.y;
        switch (quadrant) {
            case 1: turned.push_back({-y, x}); break;
            case 2: turned.push_back({-x, -y}); break;
            case 3: turned.push_back({y, -x}); break;
            default: turned.push_back({x, y}); break;
        }
    }
    std::stable_sort(turned.begin(), turned.end(), [](const TurnedPoint& a, const TurnedPoint& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    return turned;
}

bool Fail(MessageSink& out, const char* message, DefinitionFault fault, DefinitionFault* faultOut) {
    WriteMarkedText(out, message);
    if (faultOut) *faultOut = fault;
    return false;
}

bool OnAxis(const Point& p) { return p.x == 0 || p.y == 0; }

// Makes the column x = 0 and the row y = 0 cycles: the top of the column feeds the second point
// of the column through its south side, and the right end of the row feeds the second point of
// the row through its west side. Both axes are complete and base >= 2.
void CloseAxisLoops(PointSet& work, int base) {
    const int top = work.IndexOf(0, base - 1), y1 = work.IndexOf(0, 1);
    const int right = work.IndexOf(base - 1, 0), x1 = work.IndexOf(1, 0);
    work.At(static_cast<std::size_t>(top)).outputs[kNorth] = y1;
    work.At(static_cast<std::size_t>(y1)).input = top;
    work.At(static_cast<std::size_t>(y1)).inputSide = kSouth;
    work.At(static_cast<std::size_t>(right)).outputs[kEast] = x1;
    work.At(static_cast<std::size_t>(x1)).input = right;
    work.At(static_cast<std::size_t>(x1)).inputSide = kWest;
}

// "Outputs:\n", then per point "Type i[x,y] :" and its outputs in the order N, E, S, W, each as
// the side's letter, a blank, the output's id and coordinates, and "]," ("]" for the west).
void PrintOutputListing(const PointSet& work, MessageSink& out) {
    std::string listing = "Outputs:\n";
    static const char* const tags[4] = {"N ", "E ", "S ", "W "};
    for (std::size_t i = 0; i < work.Size(); ++i) {
        const Point& p = work.At(i);
        listing += "Type " + IntToString(static_cast<long long>(i)) + "[" + p.ToString() + "] :";
        for (int side = kNorth; side <= kWest; ++side) {
            if (p.outputs[side] < 0) continue;
            const Point& o = work.At(static_cast<std::size_t>(p.outputs[side]));
            listing += tags[side] + IntToString(o.id) + "[" + o.ToString() + (side == kWest ? "]" : "],");
        }
        listing += "\n";
    }
    out.Message(listing);
}

// The exact number of tile types the emission builds for work, a generator of side base >= 2
// with its growth tree and axis loops in place: the plain tiles of the points off both axes, the
// seed, and per point its transition block (not for (0,0)) and its two point blocks.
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

// The plain shape tiles of the points off both axes, in point order: each is named after its
// point, with a coordinate glue of strength 2 toward its input and toward every point growing
// from it, all unprefixed.
Tileset BuildPlainTiles(const PointSet& work) {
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

// The seed: its north and east glues start the lead lines of the origin's vertical and
// horizontal blocks.
Tile SeedTile(const PointSet& work) {
    Tile seed(kSeedTileName);
    seed.label = kSeedTileName;
    seed.sides[kNorth].label = BlockLabel(0, work, BlockKind::Vertical) + "M0L";
    seed.sides[kNorth].strength = 2;
    seed.sides[kEast].label = BlockLabel(0, work, BlockKind::Horizontal) + "M0L";
    seed.sides[kEast].strength = 2;
    seed.sides[kWest].label = "M";
    return seed;
}

}  // namespace

const char* DefinitionFaultCode(DefinitionFault fault) {
    switch (fault) {
        case DefinitionFault::OutsideQuadrant: return "outside_quadrant";
        case DefinitionFault::NotSquare: return "not_square";
        case DefinitionFault::NotConnected: return "not_connected";
        case DefinitionFault::AxisIncomplete: return "axis_incomplete";
        case DefinitionFault::TooSmall: return "too_small";
        case DefinitionFault::TooManyTileTypes: return "too_many_tile_types";
        case DefinitionFault::None: break;
    }
    return "";
}

bool PrepareGenerator(const PointSet& definition, int quadrant, PreparedGenerator& prepared, MessageSink& out,
                      DefinitionFault* fault) {
    if (quadrant < 1 || quadrant > 3) quadrant = 0;
    const std::vector<TurnedPoint> turned = TurnIntoGridOrder(definition, quadrant);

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
    out.Message(echo + "\n\n");

    if (minX < 0 || minY < 0)
        return Fail(
            out, "\n\nERROR:  Illegal fractal definition:  All points must lie in the chosen quadrant.\n\n",
            DefinitionFault::OutsideQuadrant, fault);
    if (maxX != maxY)
        return Fail(out,
                    "\n\nERROR:  Illegal fractal definition:  The input points do not form a square.\n\n",
                    DefinitionFault::NotSquare, fault);
    const long long c = maxY;
    out.Message("c = " + IntToString(c) + "(base = " + IntToString(c + 1) + ")\n");

    // The working copy, numbered by its order. Every coordinate is now >= 0; a point beyond the
    // int range cannot be connected to (0,0) (that would take more points than a set can hold),
    // so it is left out and the shape reported as not connected.
    PointSet work;
    bool leftOut = false;
    for (const TurnedPoint& p : turned) {
        if (p.x > INT_MAX || p.y > INT_MAX) {
            leftOut = true;
            continue;
        }
        work.Add(Point(static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(work.Size())));
    }
    work.originIndex = work.IndexOf(0, 0);

    if (!work.ComputeInputs(out) || leftOut)
        return Fail(out, "\nERROR:  Illegal fractal definition:  The points aren't connected.  Aborting.\n\n",
                    DefinitionFault::NotConnected, fault);
    for (long long k = 0; k <= c; ++k) {
        if (AxisPointIndex(work, kEast, k) < 0 || AxisPointIndex(work, kNorth, k) < 0)
            return Fail(
                out,
                "\n\nERROR:  Illegal fractal definition:  All points along the x and y axes must be included.\n\n",
                DefinitionFault::AxisIncomplete, fault);
    }
    if (c == 0)
        return Fail(
            out, "\n\nERROR:  Illegal fractal definition:  The generator must be at least 2 x 2 cells.\n\n",
            DefinitionFault::TooSmall, fault);
    // Both axes are complete, so c is below the number of points and fits an int.
    const int base = static_cast<int>(c) + 1;

    out.Message("Valid fractal definition.\n");
    work.ComputeOutputs();
    CloseAxisLoops(work, base);
    PrintOutputListing(work, out);

    const long long count = CountTileTypes(work, base);
    if (count > kMaxTileTypes) {
        WriteMarkedText(out, "\n\nERROR:  The tileset would have " + IntToString(count) +
                                 " tile types; at most " + IntToString(kMaxTileTypes) +
                                 " can be generated.\n\n");
        if (fault) *fault = DefinitionFault::TooManyTileTypes;
        return false;
    }
    prepared.points = std::move(work);
    prepared.base = base;
    prepared.quadrant = quadrant;
    prepared.tileCount = count;
    return true;
}

void EmitTiles(const PreparedGenerator& generator, TileSink& sink, MessageSink& out) {
    const PointSet& points = generator.points;
    const int base = generator.base;
    out.Message("Generating a tileset for a fibered version of the fractal...\n");
    sink.Begin(generator.tileCount);
    auto handOver = [&](Tileset& batch) {
        if (generator.quadrant != 0) {
            for (Tile& tile : batch) tile.Rotate(90 * generator.quadrant);
        }
        sink.Take(batch);
        batch.clear();
    };

    Tileset batch = BuildPlainTiles(points);
    batch.push_back(SeedTile(points));
    handOver(batch);

    const PointBlockTexts texts = MakePointBlockTexts(points, base);
    for (std::size_t i = 0; i < points.Size(); ++i) {
        const int j = static_cast<int>(i);
        const Point& p = points.At(i);
        // One block per batch: the tiles of a batch stay in the processor's cache between being
        // built and written.
        if (p.x != 0 || p.y != 0) AppendTransitionBlock(points, base, j, batch, out);
        AppendPointBlock(points, texts, j, BlockKind::Vertical, batch);
        handOver(batch);
        AppendPointBlock(points, texts, j, BlockKind::Horizontal, batch);
        handOver(batch);
    }
}

void TileCollector::Begin(long long count) {
    ReserveTiles(tiles, tiles.size() + static_cast<std::size_t>(count));
}

void TileCollector::Take(Tileset& batch) {
    for (Tile& tile : batch) tiles.push_back(std::move(tile));
}

bool GenerateTileset(const PointSet& definition, Tileset& result, int quadrant, MessageSink& out) {
    PreparedGenerator prepared;
    if (!PrepareGenerator(definition, quadrant, prepared, out)) return false;
    TileCollector collector(result);
    EmitTiles(prepared, collector, out);
    return true;
}

}  // namespace vantrel::generator
