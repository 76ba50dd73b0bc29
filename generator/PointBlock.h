#ifndef VANTREL_GENERATOR_POINTBLOCK_H
#define VANTREL_GENERATOR_POINTBLOCK_H

#include <string>
#include <vector>

#include "generator/Labels.h"
#include "model/PointSet.h"
#include "tiles/Tile.h"

namespace vantrel::generator {

// The label texts that every point block of one generator reads: the counter texts depend only
// on base, and the axis and cross texts only on the points and the growth axis. Made once per
// generation, they spare each block thousands of small string builds.
struct PointBlockTexts {
    int base = 0;
    std::string k;  // base - 1 in decimal
    // By counter value i = 0 .. base - 1: i, i + "*", i + "#*", i + "L", i + "*L", and the same
    // behind "M" and behind "m".
    std::vector<std::string> n, nStar, nHashStar, nL, nStarL;
    std::vector<std::string> M, MStar, MHashStar, ML;
    std::vector<std::string> m, mStar, mHashStar, mL;

    // The texts of the blocks that grow along one axis: [0] rows (horizontal blocks), [1] columns
    // (vertical blocks).
    struct Axis {
        // By position at = 0 .. base: the coordinate glue "0,at" (vertical) or "at,0"
        // (horizontal), and whether the plain tile it meets, at (1, at) or (at, 1), exists.
        std::vector<std::string> shape;
        std::vector<char> shapePresent;
        // By i = 0 .. base - 1, with axis = AxisIndexLabel of the axis point at i:
        // "#" + axis + "1", "#" + axis, "M>" + axis, ">" + axis, "#" + axis + "0L", and
        // "#" + axis + the block label of point index i with the letter of the growth axis.
        std::vector<std::string> hashAxis1, hashAxis, moreAxis, gtAxis, hashAxis0L, hashAxisBlock;
        // By v = 0 .. base, with cross = the block label of the axis point at v with the letter of
        // the flank side ("{-1H}" or "{-1V}" when absent): cross + "m0L", "0", "m0", "0*L".
        std::vector<std::string> crossm0L, cross0, crossm0, cross0StarL;
    };
    Axis axes[2];
};

// The texts of the point blocks of points, a generator of side base >= 2 with both axes
// complete.
PointBlockTexts MakePointBlockTexts(const model::PointSet& points, int base);

// The groups of tiles of a point block, in the order they are built; PointBlock.cpp says what
// each does. The block of the origin has only its lead lines; every other block has all groups,
// the last five coloured.
enum class PointGroup {
    LeadLines,
    PositionLine,
    MarkedIncrement,
    MarkedStarred,
    MarkedZeroIncrement,
    MarkedWrap,
    LineRestart,
    IncrementMark,
    Copies,
    Zeroes,
    StarredDigits,
    TopDigit,
    NewValue,
    MarkedPass,
    DigitPass,
    Crossings,
    LineCarry,
};
const int kPointGroupCount = 17;

// The number of tiles of a group in a block of side base: 2 * (base - 1) lead lines, ...,
// 4 * base for LineCarry.
long long PointGroupSize(PointGroup group, long long base);

// The number of tiles AppendPointBlock gives for point index j: the lead lines, 2 * (base - 1),
// for j = 0; otherwise all groups, 39 * base - 7.
long long PointBlockSize(long long base, int j);

// Appends the vertical or horizontal (kind) point block of point j of points to tiles: the
// generator whose texts are texts, with its growth tree and axis loops in place. Every tile of the
// block gets the prefix BlockLabel(j, points, kind). Prints nothing, changes nothing else; the
// caller guarantees a valid j and base >= 2.
void AppendPointBlock(const model::PointSet& points, const PointBlockTexts& texts, int j, BlockKind kind,
                      tiles::Tileset& tiles);

}  // namespace vantrel::generator

#endif
