// The transition blocks. A forward transition block (entry side south or west) reads the last
// counter line of the input point's block (the input's block label with base - 1) and starts the
// point's own blocks (its label with 0) and the block of its output on the outer side. A point
// that grows backward (entry side north or east) gets the reverse growth block, which reads its
// own block's last line and starts the blocks of its forward and outer outputs.

#include "generator/TransitionBlock.h"

#include <iostream>

#include "generator/BlockTile.h"
#include "generator/Labels.h"

static const char* const grey = "RGB(100,100,100)";

static std::string Num(long long n) { return IntToString(n); }

// The side by which point j is entered, with the self-loop of the axis neighbours of a base-2
// generator (their input is the point itself) read as south for (0,1) and west for (1,0).
static int TransitionEntrySide(const Point& p, int j) {
    int s = p.inputSide;
    if (p.input == j) {
        if (p.x == 0) s = 2;
        else if (p.y == 0) s = 3;
    }
    return s;
}

static bool IsAxisNeighbour(const PointSet& points, int j) {
    return points.IndexOf(0, 1) == j || points.IndexOf(1, 0) == j;
}

// The roles of a block entered from side entry: forward opposite it, rear on it.
static BlockSides TransitionSides(int entry) {
    BlockSides s;
    s.rear = entry;
    s.forward = OppositeSide(entry);
    s.flank = (entry == 0 || entry == 2) ? 1 : 0;
    s.outer = OppositeSide(s.flank);
    return s;
}

// Gives the tiles from index first on the block's prefix and the grey colour.
static void FinishTransitionBlock(Tileset& tiles, std::size_t first, const PointSet& points, int j) {
    const std::string prefix = BlockLabel(j, points, -1);
    for (std::size_t t = first; t < tiles.size(); ++t) {
        tiles[t].prefix = prefix;
        tiles[t].color = grey;
    }
}

long long TransitionBlockSize(const PointSet& points, int base, int j) {
    int s = TransitionEntrySide(points.At(static_cast<std::size_t>(j)), j);
    if (s == 0 || s == 1) return 16;
    return (IsAxisNeighbour(points, j) && base == 2) ? 22 : 20;
}

Tileset BuildTransitionBlock(const PointSet& points, int base, int j) {
    Tileset tiles;
    tiles.reserve(22);
    AppendTransitionBlock(points, base, j, tiles);
    return tiles;
}

Tileset BuildReverseGrowthBlock(const PointSet& points, int base, int j) {
    Tileset tiles;
    tiles.reserve(16);
    AppendReverseGrowthBlock(points, base, j, tiles);
    return tiles;
}

void AppendTransitionBlock(const PointSet& points, int base, int j, Tileset& tiles) {
    const Point& p = points.At(static_cast<std::size_t>(j));
    const int q = p.input;
    const Point& in = points.At(static_cast<std::size_t>(q));
    const int entry = TransitionEntrySide(p, j);
    if (entry == 0 || entry == 1) {
        AppendReverseGrowthBlock(points, base, j, tiles);
        return;
    }

    std::cout << "Creating transition block for type " << Num(j) << " counter (" << Num(p.x) << ", "
              << Num(p.y) << ").\n";
    std::cout << "\tInput is type " << Num(q) << "(" << Num(in.x) << ", " << Num(in.y) << ") from the "
              << SideName(entry) << " with prefix " << BlockLabel(q, points, entry) << "\n";

    const BlockSides s = TransitionSides(entry);
    const bool axisNeighbour = IsAxisNeighbour(points, j);
    const std::string k = Num(base - 1);
    const int outerPoint = p.outputs[s.outer];

    // The label parts by side: own block, input block, point 0's block, outer output's block.
    const std::string ownF = BlockLabel(j, points, s.forward);
    const std::string ownL = BlockLabel(j, points, s.flank);
    const std::string inR = BlockLabel(q, points, s.rear);
    const std::string firstR = BlockLabel(0, points, s.rear);
    const std::string outerO = outerPoint >= 0 ? BlockLabel(outerPoint, points, s.outer) : "";
    // An outer glue exists only when the point has an output on its outer side.
    auto outer = [&](const std::string& body, int strength) {
        return outerPoint >= 0 ? External(outerO + body, strength) : NoGlue();
    };

    const std::size_t first = tiles.size();
    if (!axisNeighbour || base == 2) {
        AddBlockTile(tiles, s, "M0", External(ownF + "M0L", 2), External(ownL + "m0L", 2),
                     External(inR + "M" + k + "L", 2), outer("m0L", 2));   // A1
        AddBlockTile(tiles, s, "M0", External(ownF + "m0L", 2), External(ownL + "m0L", 2),
                     External(inR + "m" + k + "L", 2), outer("m0L", 2));   // A2
    }
    if (axisNeighbour) {
        AddBlockTile(tiles, s, base == 2 ? "M0" : "", External(ownF + "M0L", 2),
                     External(ownL + "m0L", 2), External(firstR + "M" + k + "L", 2), NoGlue());   // B1
        AddBlockTile(tiles, s, "0@", Internal("@", 2), Internal("@>", 1),
                     External(inR + "M" + k + "#*", 2), Internal("!", 2));   // D1
        AddBlockTile(tiles, s, "0@", Internal("@0L", 2), External(ownL + "m0", 1),
                     External(base == 2 ? inR + "!M1L" : inR + "M" + k + "L", 2), Internal("!", 2));   // D2
        AddBlockTile(tiles, s, "M0@", Internal("M0", 1), Internal("!", 2), NoGlue(), NoGlue());   // D3
    } else {
        AddBlockTile(tiles, s, "M0@", Internal("M0", 1), Internal("@", 1),
                     External(inR + "M" + k + "#*", 2), outer("m0", 1));   // C1
        AddBlockTile(tiles, s, "M0@", Internal("m0", 1), Internal("@", 1),
                     External(inR + "m" + k + "#*", 2), outer("m0", 1));   // C2
    }
    // E1 to E16.
    AddBlockTile(tiles, s, "0@", Internal("@", 2), Internal("@>", 1), External(inR + k, 1), Internal("@", 1));
    AddBlockTile(tiles, s, "0", Internal("0", 1), Internal("@>", 1), External(inR + k, 1), Internal("@>", 1));
    AddBlockTile(tiles, s, "@0L", Internal("@0L", 2), External(ownL + "m0", 1), External(inR + k + "L", 1),
                 Internal("@", 1));
    AddBlockTile(tiles, s, "0L", Internal("0L", 1), External(ownL + "m0", 1), External(inR + k + "L", 1),
                 Internal("@>", 1));
    AddBlockTile(tiles, s, "M0", Internal("M0", 1), Internal("<@", 1), Internal("M0", 1), outer("0", 1));
    AddBlockTile(tiles, s, "M0", Internal("m0", 1), Internal("<@", 1), Internal("m0", 1), outer("0", 1));
    AddBlockTile(tiles, s, "0", Internal("0", 1), Internal("<@", 1), Internal("0", 1), Internal("<@", 1));
    AddBlockTile(tiles, s, "0", Internal("0", 1), Internal(">@", 1), Internal("0", 1), Internal(">@", 1));
    AddBlockTile(tiles, s, "0@", Internal("0", 1), Internal("@", 1), Internal("@", 2), Internal("<@", 1));
    AddBlockTile(tiles, s, "0@", Internal("@", 2), Internal(">@", 1), Internal("0", 1), Internal("@", 1));
    AddBlockTile(tiles, s, "0L", Internal("0L", 1), External(ownL + "0", 1), Internal("0L", 1),
                 Internal(">@", 1));
    AddBlockTile(tiles, s, "@0L", Internal("@0L", 2), External(ownL + "0", 1), Internal("0L", 1),
                 Internal("@", 1));
    AddBlockTile(tiles, s, "M0L", External(ownF + "0*L", 2), External(ownL + "0*L", 2), Internal("@0L", 2),
                 Internal("M<@", 1));
    AddBlockTile(tiles, s, "M0", External(ownF + "0", 1), Internal("M<@", 1), Internal("0", 1),
                 Internal("M<@", 1));
    AddBlockTile(tiles, s, "M0", External(ownF + "M0", 1), Internal("M<@", 1), Internal("M0", 1),
                 outer("0*L", 2));
    AddBlockTile(tiles, s, "M0", External(ownF + "m0", 1), Internal("M<@", 1), Internal("m0", 1),
                 outer("0*L", 2));

    FinishTransitionBlock(tiles, first, points, j);
}

void AppendReverseGrowthBlock(const PointSet& points, int base, int j, Tileset& tiles) {
    const Point& p = points.At(static_cast<std::size_t>(j));
    int entry = SideToward(p, points.At(static_cast<std::size_t>(p.input)));
    if (entry < 0) entry = p.inputSide;
    std::cout << "Creating reverse growth transition block for type " << Num(j) << " counter ("
              << Num(p.x) << ", " << Num(p.y) << ").\n\tInput is from " << SideName(entry) << ".\n";

    const BlockSides s = TransitionSides(entry);
    const std::string k = Num(base - 1);
    const int nextPoint = p.outputs[s.forward];
    const int outerPoint = p.outputs[s.outer];

    const std::string ownL = BlockLabel(j, points, s.flank);
    const std::string ownR = BlockLabel(j, points, s.rear);
    const std::string nextF = nextPoint >= 0 ? BlockLabel(nextPoint, points, s.forward) : "";
    const std::string outerO = outerPoint >= 0 ? BlockLabel(outerPoint, points, s.outer) : "";
    // Glues for the blocks of the outputs exist only where the point has those outputs.
    auto next = [&](const std::string& body, int strength) {
        return nextPoint >= 0 ? External(nextF + body, strength) : NoGlue();
    };
    auto outer = [&](const std::string& body, int strength) {
        return outerPoint >= 0 ? External(outerO + body, strength) : NoGlue();
    };

    const std::size_t first = tiles.size();
    AddBlockTile(tiles, s, "M0", next("m0L", 2), External(ownL + "m0L", 2), External(ownR + "m" + k + "L", 2),
                 outer("m0L", 2));   // R1
    AddBlockTile(tiles, s, "m0@", Internal("m0", 1), Internal("@", 1), External(ownR + "m" + k + "#*", 2),
                 outer("0*L", 2));   // R2
    AddBlockTile(tiles, s, "0@", Internal("@", 2), Internal("@>", 1), External(ownR + k, 1), Internal("@", 1));
    AddBlockTile(tiles, s, "0", Internal("0", 1), Internal("@>", 1), External(ownR + k, 1), Internal("@>", 1));
    AddBlockTile(tiles, s, "0L", Internal("@L", 2), External(ownL + "0*L", 2), External(ownR + k + "L", 1),
                 Internal("@", 1));   // R5
    AddBlockTile(tiles, s, "0L", Internal("0L", 1), External(ownL + "0*L", 2), External(ownR + k + "L", 1),
                 Internal("@>", 1));
    AddBlockTile(tiles, s, "m0", Internal("m0", 1), Internal("<@", 1), Internal("m0", 1), outer("0", 1));
    AddBlockTile(tiles, s, "0", Internal("0", 1), Internal("<@", 1), Internal("0", 1), Internal("<@", 1));
    AddBlockTile(tiles, s, "0", Internal("0", 1), Internal("@>", 1), Internal("0", 1), Internal("@>", 1));
    AddBlockTile(tiles, s, "@", Internal("@", 2), Internal("@>", 1), Internal("0", 1), Internal("@", 1));   // R10
    AddBlockTile(tiles, s, "@", Internal("0", 1), Internal("@", 1), Internal("@", 2), Internal("<@", 1));
    AddBlockTile(tiles, s, "0L", Internal("0L", 1), External(ownL + "0", 1), Internal("0L", 1),
                 Internal("@>", 1));
    AddBlockTile(tiles, s, "@0L", Internal("@L", 2), External(ownL + "0", 1), Internal("0L", 1),
                 Internal("@", 1));
    AddBlockTile(tiles, s, "m0", next("m0", 1), Internal("m<@", 1), Internal("m0", 1), outer("m0", 1));   // R14
    AddBlockTile(tiles, s, "0", next("0", 1), Internal("m<@", 1), Internal("0", 1), Internal("m<@", 1));
    AddBlockTile(tiles, s, "@0L", next("0*L", 2), External(ownL + "m0", 1), Internal("@L", 2),
                 Internal("m<@", 1));   // R16

    FinishTransitionBlock(tiles, first, points, j);
}
