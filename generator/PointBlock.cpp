// The point blocks. A block grows a line of tiles away from its entry side (the forward side):
// group 1 carries the counter lines ("M"/"m" + i + "L") that the transition blocks and the seed
// bind to, groups 2 to 12 count, and the coloured groups 13 to 17 name the axis points of the
// generator (by index or, on the flank side, by their block label) so that the next level of the
// fractal finds its place. Every glue is given by role; BlockSides maps the roles to compass
// sides for the growth direction of the block. The label texts come ready made from
// PointBlockTexts, shared by all blocks of a generation.

#include "generator/PointBlock.h"

#include "generator/BlockTile.h"
#include "generator/Labels.h"

static const char* const coloured = "RGB(127,0,0)";

static std::string N(long long n) { return IntToString(n); }

PointBlockTexts MakePointBlockTexts(const PointSet& points, int base) {
    PointBlockTexts t;
    t.base = base;
    t.k = N(base - 1);
    for (int i = 0; i < base; ++i) {
        const std::string n = N(i);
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
        // The forward side of a block growing north is 0 and of one growing east 1; the block
        // growing the other way reads the same texts (the axis and the letters are the same).
        const int forward = vertical ? 0 : 1;
        const int flank = vertical ? 1 : 0;
        for (int at = 0; at <= base; ++at) {
            if (vertical) {
                a.shape.push_back("0," + N(at));
                a.shapePresent.push_back(points.IndexOf(1, at) >= 0);
            } else {
                a.shape.push_back(N(at) + ",0");
                a.shapePresent.push_back(points.IndexOf(at, 1) >= 0);
            }
            const std::string cross = BlockLabel(AxisPointIndex(points, forward, at), points, flank);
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
                                          ? "#" + axis + BlockLabel(i, points, forward)
                                          : std::string());
        }
    }
    return t;
}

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

    // The position of the axis point whose block label the cross glues of counter i carry: i,
    // mirrored when the block grows south or west.
    std::size_t Mirror(int i) const { return static_cast<std::size_t>(forwardNE ? i : base - i); }
};

static void AddUncolouredGroups(const PointBlockContext& b, BlockTiles& tiles) {
    const PointBlockTexts& t = b.t;
    const int base = b.base;
    const std::string& k = t.k;

    // Group 2: the starred line, ending in the counter's last digit.
    for (int i = 1; i <= base - 1; ++i) {
        bool last = i == base - 1;
        const std::string& line = last ? t.nL[i] : t.nStarL[i];
        tiles.Add(line, Internal(line, last ? 1 : 2), b.Shape(i), Internal(t.nStarL[i - 1], 2),
                  Internal(last ? "c*" : "c", 1));
    }
    // Group 3.
    for (int i = 1; i <= base - 1; ++i) {
        const std::string& label = t.MStar[i];
        tiles.Add(label, Internal(t.MHashStar[i], 2), Internal("c*", 1), Internal(t.M[i], 1), NoGlue());
        bool closed = b.enteredNE ? b.CloseAt(i) : (i == base - 1 && !b.nextPresent);
        tiles.Add(label, closed ? NoGlue() : Internal(t.mHashStar[i], 2), Internal("c*", 1),
                  Internal(t.m[i], 1), NoGlue());
    }
    // Group 4.
    for (int i = 1; i <= base - 1; ++i) {
        const std::string& label = t.M[i];
        tiles.Add(label, Internal(t.M[i], 1), Internal("*", 1), Internal(t.MStar[i - 1], 2), NoGlue());
        tiles.Add(label, Internal(t.m[i], 1), Internal("*", 1), Internal(t.mStar[i - 1], 2), NoGlue());
    }
    // Groups 5 and 6.
    tiles.Add("M0*", Internal("M0#*", 2), Internal("c*", 1), Internal("M0", 1), NoGlue());
    tiles.Add("M0*", Internal("m0#*", 2), Internal("c*", 1), Internal("m0", 1), NoGlue());
    tiles.Add("M0", Internal("M0", 1), Internal("*", 1), Internal(t.MStar[base - 1], 2), NoGlue());
    tiles.Add("M0", Internal("m0", 1), Internal("*", 1), Internal(t.mStar[base - 1], 2), NoGlue());
    // Group 7.
    for (int i = 0; i <= base - 1; ++i)
        tiles.Add("0*L", Internal("0*L", 2), NoGlue(), Internal(t.nL[i], 1), Internal("*", 1));
    // Group 8.
    for (int i = 0; i <= base - 2; ++i)
        tiles.Add(t.nStar[i], Internal(t.nHashStar[i], 2), Internal("c*", 1), Internal(t.n[i], 1),
                  Internal("c", 1));
    // Group 9.
    for (int i = 0; i <= base - 1; ++i) {
        tiles.Add(t.n[i], Internal(t.n[i], 1), Internal("c", 1), Internal(t.n[i], 1), Internal("c", 1));
        tiles.Add(t.M[i], Internal(t.M[i], 1), Internal("c", 1), Internal(t.M[i], 1), NoGlue());
        tiles.Add(t.M[i], Internal(t.m[i], 1), Internal("c", 1), Internal(t.m[i], 1), NoGlue());
    }
    // Group 10.
    for (int i = 0; i <= base - 1; ++i)
        tiles.Add("0", Internal("0", 1), Internal("*", 1), Internal(t.n[i], 1), Internal("*", 1));
    // Group 11.
    for (int i = 1; i <= base - 1; ++i)
        tiles.Add(t.n[i], Internal(t.n[i], 1), Internal("*", 1), Internal(t.nStar[i - 1], 2),
                  Internal("c", 1));
    // Group 12.
    tiles.Add(k, Internal(k, 1), Internal("c*", 1), Internal(k, 1), Internal("c*", 1));
}

static void AddColouredGroups(const PointBlockContext& b, BlockTiles& tiles) {
    const PointBlockTexts& t = b.t;
    const PointBlockTexts::Axis& a = b.a;
    const int base = b.base;
    const std::string& k = t.k;
    const std::string& kL = t.nL[base - 1];
    tiles.SetColor(coloured);

    // Group 13.
    for (int i = 0; i <= base - 2; ++i) {
        const std::string& hashA1 = a.hashAxis1[i + 1];
        tiles.Add(t.nHashStar[i], Internal(t.n[i + 1], 1), Internal(hashA1, 1), Internal(t.nHashStar[i], 2),
                  Internal("<M", 1));
        tiles.Add(t.MHashStar[i], Internal(t.M[i + 1], 1), Internal(hashA1, 1), Internal(t.MHashStar[i], 2),
                  Internal("<M", 1));
        tiles.Add(t.MHashStar[i], Internal(t.m[i + 1], 1), Internal(hashA1, 1), Internal(t.mHashStar[i], 2),
                  Internal("<M", 1));
    }
    // Group 14.
    const char* const flanks14[3] = {"<M", "<L", "<"};
    for (int i = 0; i <= base - 1; ++i) {
        for (const char* flank : flanks14) {
            for (const std::string* c : {&t.M[i], &t.m[i]})
                tiles.Add(*c, Internal(*c, 1), Internal(flank, 1), Internal(*c, 1), Internal("?", 1));
        }
    }
    // Group 15.
    for (int i = 0; i <= base - 1; ++i) {
        const std::string& n = t.n[i];
        tiles.Add(n, Internal(n, 1), Internal("<", 1), Internal(n, 1), Internal("<", 1));
        tiles.Add(n, Internal(n, 1), Internal("<M", 1), Internal(n, 1), Internal("<M", 1));
    }
    // Group 16.
    for (int i = 0; i <= base - 1; ++i) {
        const std::size_t v = b.Mirror(i);
        const std::string& hashA = a.hashAxis[i];
        const std::string& hashA1 = a.hashAxis1[i];
        const std::string& moreA = a.moreAxis[i];
        const std::string& gtA = a.gtAxis[i];
        // The flank glue shared by 16g, 16j and 17c.
        const Glue turn = b.forwardNE ? External(a.crossm0[v], 1) : External(a.cross0StarL[v], 2);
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
    // Group 17.
    for (int i = 0; i <= base - 1; ++i) {
        const std::size_t v = b.Mirror(i);
        const std::string& hashA = a.hashAxis[i];
        const std::string& hashA0L = a.hashAxis0L[i];
        const Glue turn = b.forwardNE ? External(a.crossm0[v], 1) : External(a.cross0StarL[v], 2);
        const Glue back = b.forwardNE ? External(a.cross0StarL[v], 2) : External(a.crossm0[v], 1);
        const std::string& n = t.n[i];
        tiles.Add(n, Internal(n, 1), Internal("<L", 1), Internal(n, 1), Internal("<L", 1));
        tiles.Add("0", Internal("0*L", 2), back, Internal(hashA0L, 2), Internal("<L", 1));
        tiles.Add("0", Internal(hashA0L, 2), turn, Internal(kL, 1), Internal(hashA, 1));
        tiles.Add("0", Internal(hashA0L, 2), External(a.cross0[v], 1), Internal("0L", 1), Internal(hashA, 1));
    }
}

long long PointBlockSize(long long base, int j) { return j == 0 ? 2 * (base - 1) : 39 * base - 7; }

void AppendPointBlock(const PointSet& points, const PointBlockTexts& texts, int j, int vertical,
                      Tileset& tiles) {
    const int base = texts.base;
    const Point& p = points.At(static_cast<std::size_t>(j));
    const bool isVertical = vertical != 0;
    const int entry = p.HasInput() ? p.inputSide : 2;

    BlockSides sides;
    if (isVertical) {
        sides.forward = entry == 0 ? 2 : 0;
        sides.flank = 1;
    } else {
        sides.forward = entry == 1 ? 3 : 1;
        sides.flank = 0;
    }
    sides.rear = OppositeSide(sides.forward);
    sides.outer = OppositeSide(sides.flank);

    int nx = 0, ny = 0;
    bool nextPresent = NeighbourCoordinates(p.x, p.y, sides.forward, nx, ny) && points.IndexOf(nx, ny) >= 0;
    PointBlockContext b{texts,
                        texts.axes[isVertical ? 1 : 0],
                        base,
                        nextPresent,
                        p.HasInput() && (entry == 0 || entry == 1),
                        p.outputs[sides.forward] >= 0,
                        sides.forward == 0 || sides.forward == 1};
    BlockTiles block(tiles, sides, BlockLabel(j, points, sides.forward));

    // Group 1: the two counter lines that lead into the block.
    for (int i = 1; i <= base - 1; ++i) {
        // The base-2 blocks of points other than the origin start their "M" line with "!".
        const std::string_view lineM = base == 2 && j != 0 ? std::string_view("!M1L") : texts.ML[i];
        Glue forwardM = Internal(lineM, 2);
        Glue forwardm = Internal(texts.mL[i], 2);
        if (b.CloseAt(i)) {
            forwardM = NoGlueUnprefixed();
            forwardm = NoGlueUnprefixed();
        }
        block.Add("", forwardM, b.Shape(i), Internal(texts.ML[i - 1], 2), NoGlue());
        block.Add("", forwardm, b.Shape(i), Internal(texts.mL[i - 1], 2), NoGlue());
    }
    if (j != 0) {
        AddUncolouredGroups(b, block);
        AddColouredGroups(b, block);
    }
}

void AppendPointBlock(const PointSet& points, int base, int j, int vertical, Tileset& tiles) {
    AppendPointBlock(points, MakePointBlockTexts(points, base), j, vertical, tiles);
}

Tileset BuildPointBlock(const PointSet& points, int base, int j, int vertical) {
    Tileset tiles;
    tiles.reserve(static_cast<std::size_t>(PointBlockSize(base, j)));
    AppendPointBlock(points, base, j, vertical, tiles);
    return tiles;
}
