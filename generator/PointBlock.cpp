// The point blocks. A point block is a counter that grows away from the block's entry side (the
// forward side), one counter value per line of tiles across the block. Along such a line the
// marked digit sits on the outer edge, the other digits follow, and the position line runs along
// the flank edge ("L" labels). The marked digit carries the kind of the line that started the
// block: "M" + i from the seed's line, "m" + i from a crossing glue of another block. The
// position line counts base positions per value; at the last one it sends "c*" toward the outer
// edge, which increments the first digit below base - 1 ("c" copies). The coloured groups write
// the new value and, on the flank edge, name the axis point of the generator at that position by
// its block label, so that the block of the other direction of that point starts there: that is
// how the next level of the fractal finds its place. The groups (PointGroup lists them in the
// order they are built):
//
//   group                what its tiles do
//   LeadLines            the first line of the block, "M" i "L" and "m" i "L" for i = 1 .. k
//                        from the entry glue "M0L"/"m0L", with the coordinate glue toward the
//                        plain tile beside the axis point; the origin's blocks have only these
//   PositionLine         the flank edge: i "*L" counts the positions of a value, k "L" ends it
//                        and sends the increment "c*" across the line
//   MarkedIncrement      the marked digit M i takes the increment ("M" i "*" then "M" i "#*");
//                        the "m" kind closes where the block ends
//   MarkedZeroIncrement  the same for the marked digit 0
//   IncrementMark        a digit i below k takes the increment and stops it ("c" outward)
//   Copies               digits that stay: i, "M" i and "m" i pass "c" on
//   TopDigit             the digit k passes the increment on to the next digit ("c*")
//   NewValue             (coloured) the digit after an increment, i "#*" becomes i + 1; sends
//                        the axis reference "#[a]1" of the new value to the flank edge and "<M"
//                        to the outer edge
//   MarkedPass           (coloured) the marked digit passes "<M", "<L" or "<" and closes the
//                        outer edge with "?"
//   DigitPass            (coloured) the other digits pass "<" and "<M" toward the outer edge
//   Crossings            (coloured) where a value is complete: the flank edge turns the axis
//                        reference into the crossing glues ("{(x,y)H}m0L", "... 0", "... m0")
//                        of the axis point at this position, the digit k after a carry turns
//                        into 0, and "#[a]" + the block label names the point of that index
//   LineCarry            (coloured) after a carry the position line starts over at "0*L",
//                        with the crossing glues, and "<L" runs back to the outer edge
//   MarkedStarred, MarkedWrap, LineRestart, Zeroes, StarredDigits
//                        an increment through "*" glues ("M" i from "M" (i - 1) "*", "M0" from
//                        "M" k "*", the line start "0*L", digits set to 0, i from (i - 1) "*");
//                        no tile outside these groups offers their "*" glues
//
// Every glue is given by role; BlockSides maps the roles to compass sides for the growth
// direction of the block. The label texts come ready made from PointBlockTexts, shared by all
// blocks of a generation.

#include "generator/PointBlock.h"

#include "generator/BlockTile.h"

using namespace vantrel::model;
using namespace vantrel::tiles;

namespace vantrel::generator {

namespace {

const tiles::TileColor kColouredTileColor(tiles::Rgb{127, 0, 0});

}  // namespace

PointBlockTexts MakePointBlockTexts(const PointSet& points, int base) {
    PointBlockTexts t;
    t.base = base;
    t.k = IntToString(base - 1);
    for (int i = 0; i < base; ++i) {
        const std::string n = IntToString(i);
        t.n.push_back(n);
        t.nStar.push_back(n + "*");
        t.nHashStar.push_back(n + "#*");
        t.nL.push_back(n + "L");
        t.nStarL.push_back(n + "*L");
        t.M.push_back("M" + n);
        t.MStar.push_back("M" + n + "*");
        t.MHashStar.push_back("M" + n + "#*");
        t.ML.push_back("M" + n + "L");
        t.m.push_back("m" + n);
        t.mStar.push_back("m" + n + "*");
        t.mHashStar.push_back("m" + n + "#*");
        t.mL.push_back("m" + n + "L");
    }
    for (int vertical = 0; vertical <= 1; ++vertical) {
        PointBlockTexts::Axis& a = t.axes[vertical];
        // The forward side of a block growing north is north and of one growing east east; the
        // block growing the other way reads the same texts (the axis and the letters are the same).
        const int forward = vertical ? kNorth : kEast;
        const BlockKind kind = vertical ? BlockKind::Vertical : BlockKind::Horizontal;
        const BlockKind flankKind = vertical ? BlockKind::Horizontal : BlockKind::Vertical;
        for (int at = 0; at <= base; ++at) {
            if (vertical) {
                a.shape.push_back("0," + IntToString(at));
                a.shapePresent.push_back(points.IndexOf(1, at) >= 0);
            } else {
                a.shape.push_back(IntToString(at) + ",0");
                a.shapePresent.push_back(points.IndexOf(at, 1) >= 0);
            }
            const std::string cross = BlockLabel(AxisPointIndex(points, forward, at), points, flankKind);
            a.crossm0L.push_back(cross + "m0L");
            a.cross0.push_back(cross + "0");
            a.crossm0.push_back(cross + "m0");
            a.cross0StarL.push_back(cross + "0*L");
        }
        for (int i = 0; i < base; ++i) {
            const std::string axis = AxisIndexLabel(forward, i, points);
            a.hashAxis1.push_back("#" + axis + "1");
            a.hashAxis.push_back("#" + axis);
            a.moreAxis.push_back("M>" + axis);
            a.gtAxis.push_back(">" + axis);
            a.hashAxis0L.push_back("#" + axis + "0L");
            // Only the coloured groups read it, and only for a complete generator, which has
            // more than base points.
            a.hashAxisBlock.push_back(static_cast<std::size_t>(i) < points.Size()
                                          ? "#" + axis + BlockLabel(i, points, kind)
                                          : std::string());
        }
    }
    return t;
}

namespace {

// Everything the tables of one block read besides the loop counter.
struct PointBlockContext {
    const PointBlockTexts& t;
    const PointBlockTexts::Axis& a;  // the texts of the block's growth axis
    int base;
    bool nextPresent;  // the neighbour one step forward is in the set
    bool enteredNE;    // the point has an input to its north or east
    bool forwardOpen;  // the point has an output on its forward side
    bool forwardNE;    // the forward side is north or east

    // The last tile of a line closes (no forward glue) when nothing grows on from there.
    bool CloseAt(int i) const { return i == base - 1 && !forwardOpen && forwardNE; }

    // The coordinate glue of line position i on the flank side: it matches the input glue of
    // the plain shape tile next to the axis point at that position, when that tile exists.
    Glue Shape(int i) const {
        const std::size_t at = static_cast<std::size_t>(forwardNE ? i : base - i);
        return a.shapePresent[at] ? External(a.shape[at], 2) : NoGlueUnprefixed();
    }

    // The position of the axis point whose block label the crossing glues of counter i carry:
    // i, mirrored when the block grows south or west.
    std::size_t Mirror(int i) const { return static_cast<std::size_t>(forwardNE ? i : base - i); }

    // The flank glue of a crossing tile that hands over into the crossing block's counter: its
    // "m0" digit (strength 1) when the block grows north or east, its line start "0*L"
    // (strength 2) when it grows south or west; back is the other one.
    Glue CrossingTurn(std::size_t v) const {
        return forwardNE ? External(a.crossm0[v], 1) : External(a.cross0StarL[v], 2);
    }
    Glue CrossingBack(std::size_t v) const {
        return forwardNE ? External(a.cross0StarL[v], 2) : External(a.crossm0[v], 1);
    }
};

void AddLeadLines(const PointBlockContext& b, const PointBlockTexts& texts, int j, BlockTiles& tiles) {
    for (int i = 1; i <= b.base - 1; ++i) {
        // The base-2 blocks of points other than the origin start their "M" line with "!".
        const std::string_view lineM = b.base == 2 && j != 0 ? std::string_view("!M1L") : texts.ML[i];
        Glue forwardM = Internal(lineM, 2);
        Glue forwardm = Internal(texts.mL[i], 2);
        if (b.CloseAt(i)) {
            forwardM = NoGlueUnprefixed();
            forwardm = NoGlueUnprefixed();
        }
        tiles.Add("", forwardM, b.Shape(i), Internal(texts.ML[i - 1], 2), NoGlue());
        tiles.Add("", forwardm, b.Shape(i), Internal(texts.mL[i - 1], 2), NoGlue());
    }
}

void AddUncolouredGroups(const PointBlockContext& b, BlockTiles& tiles) {
    const PointBlockTexts& t = b.t;
    const int base = b.base;
    const std::string& k = t.k;

    // PositionLine.
    for (int i = 1; i <= base - 1; ++i) {
        bool last = i == base - 1;
        const std::string& line = last ? t.nL[i] : t.nStarL[i];
        tiles.Add(line, Internal(line, last ? 1 : 2), b.Shape(i), Internal(t.nStarL[i - 1], 2),
                  Internal(last ? "c*" : "c", 1));
    }
    // MarkedIncrement: the "M" kind, then the "m" kind, which closes where the block ends.
    for (int i = 1; i <= base - 1; ++i) {
        const std::string& label = t.MStar[i];
        tiles.Add(label, Internal(t.MHashStar[i], 2), Internal("c*", 1), Internal(t.M[i], 1), NoGlue());
        bool closed = b.enteredNE ? b.CloseAt(i) : (i == base - 1 && !b.nextPresent);
        tiles.Add(label, closed ? NoGlue() : Internal(t.mHashStar[i], 2), Internal("c*", 1),
                  Internal(t.m[i], 1), NoGlue());
    }
    // MarkedStarred.
    for (int i = 1; i <= base - 1; ++i) {
        const std::string& label = t.M[i];
        tiles.Add(label, Internal(t.M[i], 1), Internal("*", 1), Internal(t.MStar[i - 1], 2), NoGlue());
        tiles.Add(label, Internal(t.m[i], 1), Internal("*", 1), Internal(t.mStar[i - 1], 2), NoGlue());
    }
    // MarkedZeroIncrement, then MarkedWrap.
    tiles.Add("M0*", Internal("M0#*", 2), Internal("c*", 1), Internal("M0", 1), NoGlue());
    tiles.Add("M0*", Internal("m0#*", 2), Internal("c*", 1), Internal("m0", 1), NoGlue());
    tiles.Add("M0", Internal("M0", 1), Internal("*", 1), Internal(t.MStar[base - 1], 2), NoGlue());
    tiles.Add("M0", Internal("m0", 1), Internal("*", 1), Internal(t.mStar[base - 1], 2), NoGlue());
    // LineRestart.
    for (int i = 0; i <= base - 1; ++i)
        tiles.Add("0*L", Internal("0*L", 2), NoGlue(), Internal(t.nL[i], 1), Internal("*", 1));
    // IncrementMark.
    for (int i = 0; i <= base - 2; ++i)
        tiles.Add(t.nStar[i], Internal(t.nHashStar[i], 2), Internal("c*", 1), Internal(t.n[i], 1),
                  Internal("c", 1));
    // Copies: a digit, the marked digit of the "M" kind and of the "m" kind.
    for (int i = 0; i <= base - 1; ++i) {
        tiles.Add(t.n[i], Internal(t.n[i], 1), Internal("c", 1), Internal(t.n[i], 1), Internal("c", 1));
        tiles.Add(t.M[i], Internal(t.M[i], 1), Internal("c", 1), Internal(t.M[i], 1), NoGlue());
        tiles.Add(t.M[i], Internal(t.m[i], 1), Internal("c", 1), Internal(t.m[i], 1), NoGlue());
    }
    // Zeroes.
    for (int i = 0; i <= base - 1; ++i)
        tiles.Add("0", Internal("0", 1), Internal("*", 1), Internal(t.n[i], 1), Internal("*", 1));
    // StarredDigits.
    for (int i = 1; i <= base - 1; ++i)
        tiles.Add(t.n[i], Internal(t.n[i], 1), Internal("*", 1), Internal(t.nStar[i - 1], 2),
                  Internal("c", 1));
    // TopDigit.
    tiles.Add(k, Internal(k, 1), Internal("c*", 1), Internal(k, 1), Internal("c*", 1));
}

void AddColouredGroups(const PointBlockContext& b, BlockTiles& tiles) {
    const PointBlockTexts& t = b.t;
    const PointBlockTexts::Axis& a = b.a;
    const int base = b.base;
    const std::string& k = t.k;
    const std::string& kL = t.nL[base - 1];
    tiles.SetColor(kColouredTileColor);

    // NewValue: a digit, the marked digit of the "M" kind and of the "m" kind.
    for (int i = 0; i <= base - 2; ++i) {
        const std::string& hashA1 = a.hashAxis1[i + 1];
        tiles.Add(t.nHashStar[i], Internal(t.n[i + 1], 1), Internal(hashA1, 1), Internal(t.nHashStar[i], 2),
                  Internal("<M", 1));
        tiles.Add(t.MHashStar[i], Internal(t.M[i + 1], 1), Internal(hashA1, 1), Internal(t.MHashStar[i], 2),
                  Internal("<M", 1));
        tiles.Add(t.MHashStar[i], Internal(t.m[i + 1], 1), Internal(hashA1, 1), Internal(t.mHashStar[i], 2),
                  Internal("<M", 1));
    }
    // MarkedPass: each signal, for both kinds.
    const char* const signals[3] = {"<M", "<L", "<"};
    for (int i = 0; i <= base - 1; ++i) {
        for (const char* signal : signals) {
            for (const std::string* c : {&t.M[i], &t.m[i]})
                tiles.Add(*c, Internal(*c, 1), Internal(signal, 1), Internal(*c, 1), Internal("?", 1));
        }
    }
    // DigitPass.
    for (int i = 0; i <= base - 1; ++i) {
        const std::string& n = t.n[i];
        tiles.Add(n, Internal(n, 1), Internal("<", 1), Internal(n, 1), Internal("<", 1));
        tiles.Add(n, Internal(n, 1), Internal("<M", 1), Internal(n, 1), Internal("<M", 1));
    }
    // Crossings, ten tiles per position i, all reading the axis reference of i: the position
    // line's tiles (k "L", "0L") with the crossing glues of the axis point at the mirrored
    // position, among them the turn into the crossing block and the block label of point index
    // i; the digits k that turn into 0 or pass the reference on; the "#" and "0" tiles that carry
    // it across the line.
    for (int i = 0; i <= base - 1; ++i) {
        const std::size_t v = b.Mirror(i);
        const std::string& hashA = a.hashAxis[i];
        const std::string& hashA1 = a.hashAxis1[i];
        const std::string& moreA = a.moreAxis[i];
        const std::string& gtA = a.gtAxis[i];
        const Glue turn = b.CrossingTurn(v);
        tiles.Add(kL, Internal("0*L", 2), External(a.crossm0L[v], 2), Internal(kL, 1), Internal(hashA1, 1));
        tiles.Add(k, Internal("0", 1), Internal(hashA, 1), Internal(k, 1), Internal(hashA1, 1));
        tiles.Add(k, Internal(hashA, 2), Internal(moreA, 1), Internal(k, 1), Internal(hashA, 1));
        tiles.Add(k, Internal("0", 1), Internal(moreA, 1), Internal(k, 1), Internal(moreA, 1));
        tiles.Add("0L", Internal("0L", 1), External(a.cross0[v], 1), Internal("0L", 1), Internal(gtA, 1));
        tiles.Add("0", Internal("0", 1), Internal(gtA, 1), Internal("0", 1), Internal(gtA, 1));
        tiles.Add(kL, Internal("#0L", 2), turn, Internal(kL, 1), Internal(a.hashAxisBlock[i], 1));
        tiles.Add("#", Internal("0", 1), Internal(hashA, 1), Internal(hashA, 2), Internal("<", 1));
        tiles.Add("#", Internal(hashA, 2), Internal(gtA, 1), Internal("0", 1), Internal(hashA, 1));
        tiles.Add(kL, Internal("0L", 1), turn, Internal(kL, 1), Internal(moreA, 1));
    }
    // LineCarry, four tiles per position i: a digit passing "<L"; the restarted line "0*L" with
    // the crossing glue back; the line's tiles after the carry, with the turn and with the
    // crossing digit "0".
    for (int i = 0; i <= base - 1; ++i) {
        const std::size_t v = b.Mirror(i);
        const std::string& hashA = a.hashAxis[i];
        const std::string& hashA0L = a.hashAxis0L[i];
        const std::string& n = t.n[i];
        tiles.Add(n, Internal(n, 1), Internal("<L", 1), Internal(n, 1), Internal("<L", 1));
        tiles.Add("0", Internal("0*L", 2), b.CrossingBack(v), Internal(hashA0L, 2), Internal("<L", 1));
        tiles.Add("0", Internal(hashA0L, 2), b.CrossingTurn(v), Internal(kL, 1), Internal(hashA, 1));
        tiles.Add("0", Internal(hashA0L, 2), External(a.cross0[v], 1), Internal("0L", 1), Internal(hashA, 1));
    }
}

}  // namespace

long long PointGroupSize(PointGroup group, long long base) {
    switch (group) {
        case PointGroup::LeadLines: return 2 * (base - 1);
        case PointGroup::PositionLine: return base - 1;
        case PointGroup::MarkedIncrement: return 2 * (base - 1);
        case PointGroup::MarkedStarred: return 2 * (base - 1);
        case PointGroup::MarkedZeroIncrement: return 2;
        case PointGroup::MarkedWrap: return 2;
        case PointGroup::LineRestart: return base;
        case PointGroup::IncrementMark: return base - 1;
        case PointGroup::Copies: return 3 * base;
        case PointGroup::Zeroes: return base;
        case PointGroup::StarredDigits: return base - 1;
        case PointGroup::TopDigit: return 1;
        case PointGroup::NewValue: return 3 * (base - 1);
        case PointGroup::MarkedPass: return 6 * base;
        case PointGroup::DigitPass: return 2 * base;
        case PointGroup::Crossings: return 10 * base;
        case PointGroup::LineCarry: return 4 * base;
    }
    return 0;
}

long long PointBlockSize(long long base, int j) {
    if (j == 0) return PointGroupSize(PointGroup::LeadLines, base);
    long long size = 0;
    for (int g = 0; g < kPointGroupCount; ++g) size += PointGroupSize(static_cast<PointGroup>(g), base);
    return size;
}

void AppendPointBlock(const PointSet& points, const PointBlockTexts& texts, int j, BlockKind kind,
                      Tileset& tiles) {
    const int base = texts.base;
    const Point& p = points.At(static_cast<std::size_t>(j));
    const bool isVertical = kind == BlockKind::Vertical;
    const int entry = p.HasInput() ? p.inputSide : kSouth;

    BlockSides sides;
    if (isVertical) {
        sides.forward = entry == kNorth ? kSouth : kNorth;
        sides.flank = kEast;
    } else {
        sides.forward = entry == kEast ? kWest : kEast;
        sides.flank = kNorth;
    }
    sides.rear = OppositeSide(sides.forward);
    sides.outer = OppositeSide(sides.flank);

    int nx = 0, ny = 0;
    bool nextPresent = NeighbourCoordinates(p.x, p.y, sides.forward, nx, ny) && points.IndexOf(nx, ny) >= 0;
    PointBlockContext b{texts,
                        texts.axes[isVertical ? 1 : 0],
                        base,
                        nextPresent,
                        p.HasInput() && (entry == kNorth || entry == kEast),
                        p.outputs[sides.forward] >= 0,
                        sides.forward == kNorth || sides.forward == kEast};
    BlockTiles block(tiles, sides, BlockLabel(j, points, kind));
    AddLeadLines(b, texts, j, block);
    if (j != 0) {
        AddUncolouredGroups(b, block);
        AddColouredGroups(b, block);
    }
}

}  // namespace vantrel::generator
