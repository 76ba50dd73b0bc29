// The point blocks. A block grows a line of tiles away from its entry side (the forward side):
// group 1 carries the counter lines ("M"/"m" + i + "L") that the transition blocks and the seed
// bind to, groups 2 to 12 count, and the coloured groups 13 to 17 name the axis points of the
// generator (by index or, on the flank side, by their block label) so that the next level of the
// fractal finds its place. Every glue is given by role; BlockSides maps the roles to compass
// sides for the growth direction of the block.

#include "generator/PointBlock.h"

#include "generator/BlockTile.h"
#include "generator/Labels.h"

static const char* const coloured = "RGB(127,0,0)";

// Everything the tables of one block read besides the loop counter.
struct PointBlockContext {
    const PointSet& points;
    int base;
    bool vertical;
    BlockSides sides;
    bool nextPresent;      // the neighbour one step forward is in the set
    bool enteredNE;        // the point has an input to its north or east
    bool forwardOpen;      // the point has an output on its forward side
    bool forwardNE;        // the forward side is north or east
    std::string k;         // base - 1 in decimal

    // The last tile of a line closes (no forward glue) when nothing grows on from there.
    bool CloseAt(int i) const { return i == base - 1 && !forwardOpen && forwardNE; }

    // The coordinate glue of line position i on the flank side: it matches the input glue of
    // the plain shape tile next to the axis point at that position, when that tile exists.
    Glue Shape(int i) const {
        bool backward = !forwardNE;
        int at = backward ? base - i : i;
        if (vertical) {
            if (points.IndexOf(1, at) >= 0) return External("0," + IntToString(at), 2);
        } else {
            if (points.IndexOf(at, 1) >= 0) return External(IntToString(at) + ",0", 2);
        }
        return Glue{"-99", 0, false};
    }

    // "[" + index of the axis point at position i along the forward axis + "]".
    std::string Axis(int i) const { return AxisIndexLabel(sides.forward, i, points); }

    // The block label, with the flank side's letter, of the axis point at the position that
    // mirrors i when the block grows south or west.
    std::string Cross(int i) const {
        int v = forwardNE ? i : base - i;
        return BlockLabel(AxisPointIndex(points, sides.forward, v), points, sides.flank);
    }
};

static std::string N(long long n) { return IntToString(n); }

static void AddUncolouredGroups(const PointBlockContext& b, Tileset& tiles) {
    const BlockSides& s = b.sides;
    const int base = b.base;
    const std::string& k = b.k;

    // Group 2: the starred line, ending in the counter's last digit.
    for (int i = 1; i <= base - 1; ++i) {
        bool last = i == base - 1;
        std::string line = N(i) + (last ? "" : "*") + "L";
        AddBlockTile(tiles, s, line, Internal(line, last ? 1 : 2), b.Shape(i),
                     Internal(N(i - 1) + "*L", 2), Internal(last ? "c*" : "c", 1));
    }
    // Group 3.
    for (int i = 1; i <= base - 1; ++i) {
        std::string label = "M" + N(i) + "*";
        AddBlockTile(tiles, s, label, Internal("M" + N(i) + "#*", 2), Internal("c*", 1),
                     Internal("M" + N(i), 1), NoGlue());
        bool closed = b.enteredNE ? b.CloseAt(i) : (i == base - 1 && !b.nextPresent);
        AddBlockTile(tiles, s, label, closed ? NoGlue() : Internal("m" + N(i) + "#*", 2),
                     Internal("c*", 1), Internal("m" + N(i), 1), NoGlue());
    }
    // Group 4.
    for (int i = 1; i <= base - 1; ++i) {
        std::string label = "M" + N(i);
        AddBlockTile(tiles, s, label, Internal("M" + N(i), 1), Internal("*", 1),
                     Internal("M" + N(i - 1) + "*", 2), NoGlue());
        AddBlockTile(tiles, s, label, Internal("m" + N(i), 1), Internal("*", 1),
                     Internal("m" + N(i - 1) + "*", 2), NoGlue());
    }
    // Groups 5 and 6.
    AddBlockTile(tiles, s, "M0*", Internal("M0#*", 2), Internal("c*", 1), Internal("M0", 1), NoGlue());
    AddBlockTile(tiles, s, "M0*", Internal("m0#*", 2), Internal("c*", 1), Internal("m0", 1), NoGlue());
    AddBlockTile(tiles, s, "M0", Internal("M0", 1), Internal("*", 1), Internal("M" + k + "*", 2), NoGlue());
    AddBlockTile(tiles, s, "M0", Internal("m0", 1), Internal("*", 1), Internal("m" + k + "*", 2), NoGlue());
    // Group 7.
    for (int i = 0; i <= base - 1; ++i)
        AddBlockTile(tiles, s, "0*L", Internal("0*L", 2), NoGlue(), Internal(N(i) + "L", 1),
                     Internal("*", 1));
    // Group 8.
    for (int i = 0; i <= base - 2; ++i)
        AddBlockTile(tiles, s, N(i) + "*", Internal(N(i) + "#*", 2), Internal("c*", 1),
                     Internal(N(i), 1), Internal("c", 1));
    // Group 9.
    for (int i = 0; i <= base - 1; ++i) {
        AddBlockTile(tiles, s, N(i), Internal(N(i), 1), Internal("c", 1), Internal(N(i), 1),
                     Internal("c", 1));
        AddBlockTile(tiles, s, "M" + N(i), Internal("M" + N(i), 1), Internal("c", 1),
                     Internal("M" + N(i), 1), NoGlue());
        AddBlockTile(tiles, s, "M" + N(i), Internal("m" + N(i), 1), Internal("c", 1),
                     Internal("m" + N(i), 1), NoGlue());
    }
    // Group 10.
    for (int i = 0; i <= base - 1; ++i)
        AddBlockTile(tiles, s, "0", Internal("0", 1), Internal("*", 1), Internal(N(i), 1),
                     Internal("*", 1));
    // Group 11.
    for (int i = 1; i <= base - 1; ++i)
        AddBlockTile(tiles, s, N(i), Internal(N(i), 1), Internal("*", 1),
                     Internal(N(i - 1) + "*", 2), Internal("c", 1));
    // Group 12.
    AddBlockTile(tiles, s, k, Internal(k, 1), Internal("c*", 1), Internal(k, 1), Internal("c*", 1));
}

// Appends one coloured tile.
static void AddColoured(Tileset& tiles, const BlockSides& s, std::string label, Glue f, Glue l, Glue r, Glue o) {
    AddBlockTile(tiles, s, std::move(label), std::move(f), std::move(l), std::move(r), std::move(o));
    tiles.back().color = coloured;
}

static void AddColouredGroups(const PointBlockContext& b, Tileset& tiles) {
    const BlockSides& s = b.sides;
    const int base = b.base;
    const std::string& k = b.k;

    // Group 13.
    for (int i = 0; i <= base - 2; ++i) {
        std::string a = "#" + b.Axis(i + 1) + "1";
        AddColoured(tiles, s, N(i) + "#*", Internal(N(i + 1), 1), Internal(a, 1),
                    Internal(N(i) + "#*", 2), Internal("<M", 1));
        AddColoured(tiles, s, "M" + N(i) + "#*", Internal("M" + N(i + 1), 1), Internal(a, 1),
                    Internal("M" + N(i) + "#*", 2), Internal("<M", 1));
        AddColoured(tiles, s, "M" + N(i) + "#*", Internal("m" + N(i + 1), 1), Internal(a, 1),
                    Internal("m" + N(i) + "#*", 2), Internal("<M", 1));
    }
    // Group 14.
    const char* const flanks14[3] = {"<M", "<L", "<"};
    for (int i = 0; i <= base - 1; ++i) {
        for (const char* flank : flanks14) {
            for (const char* m : {"M", "m"}) {
                std::string c = m + N(i);
                AddColoured(tiles, s, c, Internal(c, 1), Internal(flank, 1), Internal(c, 1),
                            Internal("?", 1));
            }
        }
    }
    // Group 15.
    for (int i = 0; i <= base - 1; ++i) {
        AddColoured(tiles, s, N(i), Internal(N(i), 1), Internal("<", 1), Internal(N(i), 1),
                    Internal("<", 1));
        AddColoured(tiles, s, N(i), Internal(N(i), 1), Internal("<M", 1), Internal(N(i), 1),
                    Internal("<M", 1));
    }
    // Group 16.
    for (int i = 0; i <= base - 1; ++i) {
        const std::string axis = b.Axis(i);
        const std::string cross = b.Cross(i);
        // The flank glue shared by 16g, 16j and 17c, and its reverse on 17b.
        Glue turn = b.forwardNE ? External(cross + "m0", 1) : External(cross + "0*L", 2);
        AddColoured(tiles, s, k + "L", Internal("0*L", 2), External(cross + "m0L", 2),
                    Internal(k + "L", 1), Internal("#" + axis + "1", 1));
        AddColoured(tiles, s, k, Internal("0", 1), Internal("#" + axis, 1), Internal(k, 1),
                    Internal("#" + axis + "1", 1));
        AddColoured(tiles, s, k, Internal("#" + axis, 2), Internal("M>" + axis, 1), Internal(k, 1),
                    Internal("#" + axis, 1));
        AddColoured(tiles, s, k, Internal("0", 1), Internal("M>" + axis, 1), Internal(k, 1),
                    Internal("M>" + axis, 1));
        AddColoured(tiles, s, "0L", Internal("0L", 1), External(cross + "0", 1), Internal("0L", 1),
                    Internal(">" + axis, 1));
        AddColoured(tiles, s, "0", Internal("0", 1), Internal(">" + axis, 1), Internal("0", 1),
                    Internal(">" + axis, 1));
        AddColoured(tiles, s, k + "L", Internal("#0L", 2), turn, Internal(k + "L", 1),
                    Internal("#" + axis + BlockLabel(i, b.points, s.forward), 1));
        AddColoured(tiles, s, "#", Internal("0", 1), Internal("#" + axis, 1), Internal("#" + axis, 2),
                    Internal("<", 1));
        AddColoured(tiles, s, "#", Internal("#" + axis, 2), Internal(">" + axis, 1), Internal("0", 1),
                    Internal("#" + axis, 1));
        AddColoured(tiles, s, k + "L", Internal("0L", 1), turn, Internal(k + "L", 1),
                    Internal("M>" + axis, 1));
    }
    // Group 17.
    for (int i = 0; i <= base - 1; ++i) {
        const std::string axis = b.Axis(i);
        const std::string cross = b.Cross(i);
        Glue turn = b.forwardNE ? External(cross + "m0", 1) : External(cross + "0*L", 2);
        Glue back = b.forwardNE ? External(cross + "0*L", 2) : External(cross + "m0", 1);
        AddColoured(tiles, s, N(i), Internal(N(i), 1), Internal("<L", 1), Internal(N(i), 1),
                    Internal("<L", 1));
        AddColoured(tiles, s, "0", Internal("0*L", 2), back, Internal("#" + axis + "0L", 2),
                    Internal("<L", 1));
        AddColoured(tiles, s, "0", Internal("#" + axis + "0L", 2), turn, Internal(k + "L", 1),
                    Internal("#" + axis, 1));
        AddColoured(tiles, s, "0", Internal("#" + axis + "0L", 2), External(cross + "0", 1),
                    Internal("0L", 1), Internal("#" + axis, 1));
    }
}

long long PointBlockSize(long long base, int j) {
    return j == 0 ? 2 * (base - 1) : 39 * base - 7;
}

void AppendPointBlock(const PointSet& points, int base, int j, int vertical, Tileset& tiles) {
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
    PointBlockContext b{points,
                        base,
                        isVertical,
                        sides,
                        nextPresent,
                        p.HasInput() && (entry == 0 || entry == 1),
                        p.outputs[sides.forward] >= 0,
                        sides.forward == 0 || sides.forward == 1,
                        IntToString(base - 1)};

    const std::size_t first = tiles.size();

    // Group 1: the two counter lines that lead into the block.
    for (int i = 1; i <= base - 1; ++i) {
        Glue forwardM = Internal((base == 2 && j != 0 ? "!M" : "M") + N(i) + "L", 2);
        Glue forwardm = Internal("m" + N(i) + "L", 2);
        if (b.CloseAt(i)) {
            forwardM = Glue{"-99", 0, false};
            forwardm = Glue{"-99", 0, false};
        }
        AddBlockTile(tiles, sides, "", std::move(forwardM), b.Shape(i),
                     Internal("M" + N(i - 1) + "L", 2), NoGlue());
        AddBlockTile(tiles, sides, "", std::move(forwardm), b.Shape(i),
                     Internal("m" + N(i - 1) + "L", 2), NoGlue());
    }
    if (j != 0) {
        AddUncolouredGroups(b, tiles);
        AddColouredGroups(b, tiles);
    }
    const std::string prefix = BlockLabel(j, points, sides.forward);
    for (std::size_t t = first; t < tiles.size(); ++t) tiles[t].prefix = prefix;
}

Tileset BuildPointBlock(const PointSet& points, int base, int j, int vertical) {
    Tileset tiles;
    tiles.reserve(static_cast<std::size_t>(PointBlockSize(base, j)));
    AppendPointBlock(points, base, j, vertical, tiles);
    return tiles;
}
