// The transition blocks. A transition block sits where the block of a point's input ends and
// hands over to the point's own blocks. On its rear side it reads the last line of the input's
// block (the input's block label with the digit base - 1); an "@" signal runs across the block;
// on its forward side it starts the point's own block in the same direction and on its flank
// side the point's block of the other direction (the point's own block labels with 0), and on
// its outer side the block of the point's output there, when it has one. A point that grows
// backward (entry side north or east) gets the reverse growth block instead, which reads the last
// line of its own block and starts the blocks of its forward and outer outputs.
//
//   forward block tiles          what they do
//   lead line end (2)            the input's lead line ends ("M" k "L", "m" k "L"); starts the own
//                                lead lines forward and on the flank, and the outer output's
//   first point's lead line (1)  an axis neighbour reads the end of the origin's lead line
//   marked overflow (2)          the input's marked digit overflows ("M" k "#*", "m" k "#*") and
//                                becomes the own marked digit "M0" / "m0"
//   axis neighbour start (3)     the same for (0,1) and (1,0), closed by the "!" corner
//   digits (2)                   the input's digits k become "0" under the "@" signal
//   position line end (2)        the input's position line ends ("k L"); starts the own block of
//                                the other direction ("m0" on the flank)
//   marked digits (2)            "M0" / "m0" passing "<@", with the outer output's "0"
//   zeroes (2)                   "0" passing "<@" or ">@"
//   corners (2)                  the "@" signal turning between line and flank
//   position line (2)            "0L" and "@0L" with the own crossing digit "0" on the flank
//   line start (1)               "M0L": the own position lines start forward and on the flank
//   last line (3)                the own digits "0", "M0", "m0" forward, with the outer output's
//                                line start "0*L"
//
// An ordinary point gets the lead line end, the marked overflow and the rest from "digits" on
// (20 tiles); an axis neighbour the first point's lead line, its start and the rest (20), and
// at base 2 the lead line end in front (22). The reverse growth block has its own table below.

#include "generator/TransitionBlock.h"

#include "generator/BlockTile.h"
#include "generator/Labels.h"

using namespace vantrel::model;
using namespace vantrel::tiles;

namespace vantrel::generator {

namespace {

const tiles::TileColor kTransitionTileColor(tiles::Rgb{100, 100, 100});

// The side by which point j is entered, with the self-loop of the axis neighbours of a base-2
// generator (their input is the point itself) read as south for (0,1) and west for (1,0).
int TransitionEntrySide(const Point& p, int j) {
    int s = p.inputSide;
    if (p.input == j) {
        if (p.x == 0)
            s = kSouth;
        else if (p.y == 0)
            s = kWest;
    }
    return s;
}

bool IsAxisNeighbour(const PointSet& points, int j) {
    return points.IndexOf(0, 1) == j || points.IndexOf(1, 0) == j;
}

// The roles of a block entered from side entry: forward opposite it, rear on it.
BlockSides TransitionSides(int entry) {
    BlockSides s;
    s.rear = entry;
    s.forward = OppositeSide(entry);
    s.flank = IsVerticalSide(entry) ? kEast : kNorth;
    s.outer = OppositeSide(s.flank);
    return s;
}

// The block label of point with the letter of the side its glue stands on.
std::string LabelOn(const PointSet& points, int point, int side) {
    return BlockLabel(point, points, BlockKindOfSide(side));
}

// The prefix of the tiles of point j's transition block.
std::string TransitionPrefix(const PointSet& points, int j) {
    return BlockLabel(j, points, BlockKind::Transition);
}

// The 16 tiles of point j, whose input lies to its north or east.
void AppendReverseGrowthBlock(const PointSet& points, int base, int j, Tileset& list, MessageSink& out) {
    const Point& p = points.At(static_cast<std::size_t>(j));
    int entry = SideToward(p, points.At(static_cast<std::size_t>(p.input)));
    if (entry < 0) entry = p.inputSide;
    Say(out) << "Creating reverse growth transition block for type " << IntToString(j) << " counter ("
             << IntToString(p.x) << ", " << IntToString(p.y) << ").\n\tInput is from " << SideName(entry)
             << ".\n";

    const BlockSides s = TransitionSides(entry);
    const std::string k = IntToString(base - 1);
    const int nextPoint = p.outputs[s.forward];
    const int outerPoint = p.outputs[s.outer];

    const std::string ownL = LabelOn(points, j, s.flank);
    const std::string ownR = LabelOn(points, j, s.rear);
    const std::string nextF = nextPoint >= 0 ? LabelOn(points, nextPoint, s.forward) : "";
    const std::string outerO = outerPoint >= 0 ? LabelOn(points, outerPoint, s.outer) : "";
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
    tiles.SetColor(kTransitionTileColor);
    // The own lead line ends: the forward output's lead line, the own one on the flank and the
    // outer output's start.
    tiles.Add("M0", next(nextm0L, 2), External(ownLm0L, 2), External(ownRmkL, 2), outer(outerm0L, 2));
    // The own marked digit overflows; the outer output's line start.
    tiles.Add("m0@", Internal("m0", 1), Internal("@", 1), External(ownRmkHashStar, 2), outer(outer0StarL, 2));
    // The own digits k become "0" under the "@" signal.
    tiles.Add("0@", Internal("@", 2), Internal("@>", 1), External(ownRk, 1), Internal("@", 1));
    tiles.Add("0", Internal("0", 1), Internal("@>", 1), External(ownRk, 1), Internal("@>", 1));
    // The own position line ends, with the own line start on the flank.
    tiles.Add("0L", Internal("@L", 2), External(ownL0StarL, 2), External(ownRkL, 1), Internal("@", 1));
    tiles.Add("0L", Internal("0L", 1), External(ownL0StarL, 2), External(ownRkL, 1), Internal("@>", 1));
    // The marked digit "m0" with the outer output's "0"; zeroes passing "<@" and "@>".
    tiles.Add("m0", Internal("m0", 1), Internal("<@", 1), Internal("m0", 1), outer(outer0, 1));
    tiles.Add("0", Internal("0", 1), Internal("<@", 1), Internal("0", 1), Internal("<@", 1));
    tiles.Add("0", Internal("0", 1), Internal("@>", 1), Internal("0", 1), Internal("@>", 1));
    // The "@" signal turning between line and flank.
    tiles.Add("@", Internal("@", 2), Internal("@>", 1), Internal("0", 1), Internal("@", 1));
    tiles.Add("@", Internal("0", 1), Internal("@", 1), Internal("@", 2), Internal("<@", 1));
    // The position line with the own crossing digit "0" on the flank.
    tiles.Add("0L", Internal("0L", 1), External(ownL0, 1), Internal("0L", 1), Internal("@>", 1));
    tiles.Add("@0L", Internal("@L", 2), External(ownL0, 1), Internal("0L", 1), Internal("@", 1));
    // The last line: the forward output's digits "m0" and "0" and its line start, with the outer
    // output's "m0" and the own "m0" on the flank.
    tiles.Add("m0", next(nextm0, 1), Internal("m<@", 1), Internal("m0", 1), outer(outerm0, 1));
    tiles.Add("0", next(next0, 1), Internal("m<@", 1), Internal("0", 1), Internal("m<@", 1));
    tiles.Add("@0L", next(next0StarL, 2), External(ownLm0, 1), Internal("@L", 2), Internal("m<@", 1));
}

}  // namespace

long long TransitionBlockSize(const PointSet& points, int base, int j) {
    int s = TransitionEntrySide(points.At(static_cast<std::size_t>(j)), j);
    if (s == kNorth || s == kEast) return 16;
    return (IsAxisNeighbour(points, j) && base == 2) ? 22 : 20;
}

void AppendTransitionBlock(const PointSet& points, int base, int j, Tileset& list, MessageSink& out) {
    const Point& p = points.At(static_cast<std::size_t>(j));
    const int q = p.input;
    const Point& in = points.At(static_cast<std::size_t>(q));
    const int entry = TransitionEntrySide(p, j);
    if (entry == kNorth || entry == kEast) {
        AppendReverseGrowthBlock(points, base, j, list, out);
        return;
    }

    Say(out) << "Creating transition block for type " << IntToString(j) << " counter (" << IntToString(p.x)
             << ", " << IntToString(p.y) << ").\n"
             << "\tInput is type " << IntToString(q) << "(" << IntToString(in.x) << ", " << IntToString(in.y)
             << ") from the " << SideName(entry) << " with prefix " << LabelOn(points, q, entry) << "\n";

    const BlockSides s = TransitionSides(entry);
    const bool axisNeighbour = IsAxisNeighbour(points, j);
    const std::string k = IntToString(base - 1);
    const int outerPoint = p.outputs[s.outer];

    // The label parts by side: own block, input block, point 0's block, outer output's block,
    // put together with their bodies.
    const std::string ownF = LabelOn(points, j, s.forward);
    const std::string ownL = LabelOn(points, j, s.flank);
    const std::string inR = LabelOn(points, q, s.rear);
    const std::string firstR = LabelOn(points, 0, s.rear);
    const std::string outerO = outerPoint >= 0 ? LabelOn(points, outerPoint, s.outer) : "";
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
    tiles.SetColor(kTransitionTileColor);
    if (!axisNeighbour || base == 2) {
        // Lead line end, "M" and "m" kinds.
        tiles.Add("M0", External(ownFM0L, 2), External(ownLm0L, 2), External(inRMkL, 2), outer(outerm0L, 2));
        tiles.Add("M0", External(ownFm0L, 2), External(ownLm0L, 2), External(inRmkL, 2), outer(outerm0L, 2));
    }
    if (axisNeighbour) {
        // The first point's lead line, then the axis neighbour's start with its "!" corner.
        tiles.Add(base == 2 ? "M0" : "", External(ownFM0L, 2), External(ownLm0L, 2), External(firstRMkL, 2),
                  NoGlue());
        tiles.Add("0@", Internal("@", 2), Internal("@>", 1), External(inRMkHashStar, 2), Internal("!", 2));
        tiles.Add("0@", Internal("@0L", 2), External(ownLm0, 1), External(base == 2 ? inRBangM1L : inRMkL, 2),
                  Internal("!", 2));
        tiles.Add("M0@", Internal("M0", 1), Internal("!", 2), NoGlue(), NoGlue());
    } else {
        // Marked overflow, "M" and "m" kinds.
        tiles.Add("M0@", Internal("M0", 1), Internal("@", 1), External(inRMkHashStar, 2), outer(outerm0, 1));
        tiles.Add("M0@", Internal("m0", 1), Internal("@", 1), External(inRmkHashStar, 2), outer(outerm0, 1));
    }
    // Digits.
    tiles.Add("0@", Internal("@", 2), Internal("@>", 1), External(inRk, 1), Internal("@", 1));
    tiles.Add("0", Internal("0", 1), Internal("@>", 1), External(inRk, 1), Internal("@>", 1));
    // Position line end.
    tiles.Add("@0L", Internal("@0L", 2), External(ownLm0, 1), External(inRkL, 1), Internal("@", 1));
    tiles.Add("0L", Internal("0L", 1), External(ownLm0, 1), External(inRkL, 1), Internal("@>", 1));
    // Marked digits, "M" and "m" kinds.
    tiles.Add("M0", Internal("M0", 1), Internal("<@", 1), Internal("M0", 1), outer(outer0, 1));
    tiles.Add("M0", Internal("m0", 1), Internal("<@", 1), Internal("m0", 1), outer(outer0, 1));
    // Zeroes.
    tiles.Add("0", Internal("0", 1), Internal("<@", 1), Internal("0", 1), Internal("<@", 1));
    tiles.Add("0", Internal("0", 1), Internal(">@", 1), Internal("0", 1), Internal(">@", 1));
    // Corners.
    tiles.Add("0@", Internal("0", 1), Internal("@", 1), Internal("@", 2), Internal("<@", 1));
    tiles.Add("0@", Internal("@", 2), Internal(">@", 1), Internal("0", 1), Internal("@", 1));
    // Position line.
    tiles.Add("0L", Internal("0L", 1), External(ownL0, 1), Internal("0L", 1), Internal(">@", 1));
    tiles.Add("@0L", Internal("@0L", 2), External(ownL0, 1), Internal("0L", 1), Internal("@", 1));
    // Line start.
    tiles.Add("M0L", External(ownF0StarL, 2), External(ownL0StarL, 2), Internal("@0L", 2),
              Internal("M<@", 1));
    // Last line.
    tiles.Add("M0", External(ownF0, 1), Internal("M<@", 1), Internal("0", 1), Internal("M<@", 1));
    tiles.Add("M0", External(ownFM0, 1), Internal("M<@", 1), Internal("M0", 1), outer(outer0StarL, 2));
    tiles.Add("M0", External(ownFm0, 1), Internal("M<@", 1), Internal("m0", 1), outer(outer0StarL, 2));
}

}  // namespace vantrel::generator
