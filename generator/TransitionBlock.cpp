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
        if (p.x == 0)
            s = 2;
        else if (p.y == 0)
            s = 3;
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

// The prefix of the tiles of point j's transition block.
static std::string TransitionPrefix(const PointSet& points, int j) { return BlockLabel(j, points, -1); }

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

void AppendTransitionBlock(const PointSet& points, int base, int j, Tileset& list) {
    const Point& p = points.At(static_cast<std::size_t>(j));
    const int q = p.input;
    const Point& in = points.At(static_cast<std::size_t>(q));
    const int entry = TransitionEntrySide(p, j);
    if (entry == 0 || entry == 1) {
        AppendReverseGrowthBlock(points, base, j, list);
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

    // The label parts by side: own block, input block, point 0's block, outer output's block,
    // put together with their bodies.
    const std::string ownF = BlockLabel(j, points, s.forward);
    const std::string ownL = BlockLabel(j, points, s.flank);
    const std::string inR = BlockLabel(q, points, s.rear);
    const std::string firstR = BlockLabel(0, points, s.rear);
    const std::string outerO = outerPoint >= 0 ? BlockLabel(outerPoint, points, s.outer) : "";
    const std::string ownFM0L = ownF + "M0L", ownFm0L = ownF + "m0L", ownF0StarL = ownF + "0*L";
    const std::string ownF0 = ownF + "0", ownFM0 = ownF + "M0", ownFm0 = ownF + "m0";
    const std::string ownLm0L = ownL + "m0L", ownLm0 = ownL + "m0", ownL0 = ownL + "0";
    const std::string ownL0StarL = ownL + "0*L";
    const std::string inRMkL = inR + "M" + k + "L", inRmkL = inR + "m" + k + "L";
    const std::string inRMkHashStar = inR + "M" + k + "#*", inRmkHashStar = inR + "m" + k + "#*";
    const std::string inRk = inR + k, inRkL = inR + k + "L", inRBangM1L = inR + "!M1L";
    const std::string firstRMkL = firstR + "M" + k + "L";
    const std::string outerm0L = outerO + "m0L", outerm0 = outerO + "m0", outer0 = outerO + "0";
    const std::string outer0StarL = outerO + "0*L";
    // An outer glue exists only when the point has an output on its outer side.
    auto outer = [&](const std::string& label, int strength) {
        return outerPoint >= 0 ? External(label, strength) : NoGlue();
    };

    BlockTiles tiles(list, s, TransitionPrefix(points, j));
    tiles.SetColor(grey);
    if (!axisNeighbour || base == 2) {
        tiles.Add("M0", External(ownFM0L, 2), External(ownLm0L, 2), External(inRMkL, 2),
                  outer(outerm0L, 2));  // A1
        tiles.Add("M0", External(ownFm0L, 2), External(ownLm0L, 2), External(inRmkL, 2),
                  outer(outerm0L, 2));  // A2
    }
    if (axisNeighbour) {
        tiles.Add(base == 2 ? "M0" : "", External(ownFM0L, 2), External(ownLm0L, 2), External(firstRMkL, 2),
                  NoGlue());  // B1
        tiles.Add("0@", Internal("@", 2), Internal("@>", 1), External(inRMkHashStar, 2),
                  Internal("!", 2));  // D1
        tiles.Add("0@", Internal("@0L", 2), External(ownLm0, 1), External(base == 2 ? inRBangM1L : inRMkL, 2),
                  Internal("!", 2));                                                // D2
        tiles.Add("M0@", Internal("M0", 1), Internal("!", 2), NoGlue(), NoGlue());  // D3
    } else {
        tiles.Add("M0@", Internal("M0", 1), Internal("@", 1), External(inRMkHashStar, 2),
                  outer(outerm0, 1));  // C1
        tiles.Add("M0@", Internal("m0", 1), Internal("@", 1), External(inRmkHashStar, 2),
                  outer(outerm0, 1));  // C2
    }
    // E1 to E16.
    tiles.Add("0@", Internal("@", 2), Internal("@>", 1), External(inRk, 1), Internal("@", 1));
    tiles.Add("0", Internal("0", 1), Internal("@>", 1), External(inRk, 1), Internal("@>", 1));
    tiles.Add("@0L", Internal("@0L", 2), External(ownLm0, 1), External(inRkL, 1), Internal("@", 1));
    tiles.Add("0L", Internal("0L", 1), External(ownLm0, 1), External(inRkL, 1), Internal("@>", 1));
    tiles.Add("M0", Internal("M0", 1), Internal("<@", 1), Internal("M0", 1), outer(outer0, 1));
    tiles.Add("M0", Internal("m0", 1), Internal("<@", 1), Internal("m0", 1), outer(outer0, 1));
    tiles.Add("0", Internal("0", 1), Internal("<@", 1), Internal("0", 1), Internal("<@", 1));
    tiles.Add("0", Internal("0", 1), Internal(">@", 1), Internal("0", 1), Internal(">@", 1));
    tiles.Add("0@", Internal("0", 1), Internal("@", 1), Internal("@", 2), Internal("<@", 1));
    tiles.Add("0@", Internal("@", 2), Internal(">@", 1), Internal("0", 1), Internal("@", 1));
    tiles.Add("0L", Internal("0L", 1), External(ownL0, 1), Internal("0L", 1), Internal(">@", 1));
    tiles.Add("@0L", Internal("@0L", 2), External(ownL0, 1), Internal("0L", 1), Internal("@", 1));
    tiles.Add("M0L", External(ownF0StarL, 2), External(ownL0StarL, 2), Internal("@0L", 2),
              Internal("M<@", 1));
    tiles.Add("M0", External(ownF0, 1), Internal("M<@", 1), Internal("0", 1), Internal("M<@", 1));
    tiles.Add("M0", External(ownFM0, 1), Internal("M<@", 1), Internal("M0", 1), outer(outer0StarL, 2));
    tiles.Add("M0", External(ownFm0, 1), Internal("M<@", 1), Internal("m0", 1), outer(outer0StarL, 2));
}

void AppendReverseGrowthBlock(const PointSet& points, int base, int j, Tileset& list) {
    const Point& p = points.At(static_cast<std::size_t>(j));
    int entry = SideToward(p, points.At(static_cast<std::size_t>(p.input)));
    if (entry < 0) entry = p.inputSide;
    std::cout << "Creating reverse growth transition block for type " << Num(j) << " counter (" << Num(p.x)
              << ", " << Num(p.y) << ").\n\tInput is from " << SideName(entry) << ".\n";

    const BlockSides s = TransitionSides(entry);
    const std::string k = Num(base - 1);
    const int nextPoint = p.outputs[s.forward];
    const int outerPoint = p.outputs[s.outer];

    const std::string ownL = BlockLabel(j, points, s.flank);
    const std::string ownR = BlockLabel(j, points, s.rear);
    const std::string nextF = nextPoint >= 0 ? BlockLabel(nextPoint, points, s.forward) : "";
    const std::string outerO = outerPoint >= 0 ? BlockLabel(outerPoint, points, s.outer) : "";
    const std::string ownLm0L = ownL + "m0L", ownL0StarL = ownL + "0*L", ownL0 = ownL + "0";
    const std::string ownLm0 = ownL + "m0";
    const std::string ownRmkL = ownR + "m" + k + "L", ownRmkHashStar = ownR + "m" + k + "#*";
    const std::string ownRk = ownR + k, ownRkL = ownR + k + "L";
    const std::string nextm0L = nextF + "m0L", nextm0 = nextF + "m0", next0 = nextF + "0";
    const std::string next0StarL = nextF + "0*L";
    const std::string outerm0L = outerO + "m0L", outer0StarL = outerO + "0*L", outer0 = outerO + "0";
    const std::string outerm0 = outerO + "m0";
    // Glues for the blocks of the outputs exist only where the point has those outputs.
    auto next = [&](const std::string& label, int strength) {
        return nextPoint >= 0 ? External(label, strength) : NoGlue();
    };
    auto outer = [&](const std::string& label, int strength) {
        return outerPoint >= 0 ? External(label, strength) : NoGlue();
    };

    BlockTiles tiles(list, s, TransitionPrefix(points, j));
    tiles.SetColor(grey);
    tiles.Add("M0", next(nextm0L, 2), External(ownLm0L, 2), External(ownRmkL, 2), outer(outerm0L, 2));  // R1
    tiles.Add("m0@", Internal("m0", 1), Internal("@", 1), External(ownRmkHashStar, 2),
              outer(outer0StarL, 2));  // R2
    tiles.Add("0@", Internal("@", 2), Internal("@>", 1), External(ownRk, 1), Internal("@", 1));
    tiles.Add("0", Internal("0", 1), Internal("@>", 1), External(ownRk, 1), Internal("@>", 1));
    tiles.Add("0L", Internal("@L", 2), External(ownL0StarL, 2), External(ownRkL, 1), Internal("@", 1));  // R5
    tiles.Add("0L", Internal("0L", 1), External(ownL0StarL, 2), External(ownRkL, 1), Internal("@>", 1));
    tiles.Add("m0", Internal("m0", 1), Internal("<@", 1), Internal("m0", 1), outer(outer0, 1));
    tiles.Add("0", Internal("0", 1), Internal("<@", 1), Internal("0", 1), Internal("<@", 1));
    tiles.Add("0", Internal("0", 1), Internal("@>", 1), Internal("0", 1), Internal("@>", 1));
    tiles.Add("@", Internal("@", 2), Internal("@>", 1), Internal("0", 1), Internal("@", 1));  // R10
    tiles.Add("@", Internal("0", 1), Internal("@", 1), Internal("@", 2), Internal("<@", 1));
    tiles.Add("0L", Internal("0L", 1), External(ownL0, 1), Internal("0L", 1), Internal("@>", 1));
    tiles.Add("@0L", Internal("@L", 2), External(ownL0, 1), Internal("0L", 1), Internal("@", 1));
    tiles.Add("m0", next(nextm0, 1), Internal("m<@", 1), Internal("m0", 1), outer(outerm0, 1));  // R14
    tiles.Add("0", next(next0, 1), Internal("m<@", 1), Internal("0", 1), Internal("m<@", 1));
    tiles.Add("@0L", next(next0StarL, 2), External(ownLm0, 1), Internal("@L", 2), Internal("m<@", 1));  // R16
}
