#ifndef VANTREL_TESTS_CORE_GENERATORFIXTURES_H
#define VANTREL_TESTS_CORE_GENERATORFIXTURES_H

// Shapes, prepared generators, single blocks and tile views shared by the generator tests.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "TestUtil.h"
#include "generator/GenerateTileset.h"
#include "generator/PointBlock.h"
#include "generator/TransitionBlock.h"
#include "model/PointSet.h"
#include "tiles/Tile.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::generator;

typedef std::vector<std::pair<int, int>> Coordinates;

// The L of base 3: (0,0), (1,0), (2,0), (0,1), (0,2). After the axis loops (1,0) grows from
// (2,0) through its west side and (0,1) from (0,2) through its south side.
const Coordinates kLShape = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}};
const Coordinates kSquare2 = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
// The 3 x 3 ring: (2,2) grows from (2,1), (1,2) from (0,2).
const Coordinates kRing = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
// Base 4: (3,2) grows from (3,1) and feeds (2,2) through its west side, so (2,2) grows backward,
// from the east (westward, in grid order).
const Coordinates kBackward = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1},
                               {3, 1}, {0, 2}, {2, 2}, {3, 2}, {0, 3}};

// A set with the given points in this order, each id equal to its index, origin (0,0).
inline PointSet ShapeOf(const Coordinates& coordinates) {
    PointSet set;
    for (const auto& c : coordinates) set.Add(Point(c.first, c.second, static_cast<int>(set.Size())));
    set.originIndex = set.IndexOf(0, 0);
    return set;
}

// The generator of a legal quadrant-0 shape as the block builders see it, made by
// PrepareGenerator with its messages swallowed: the points in grid order, numbered by that order,
// with the growth tree and both axes closed into loops.
inline PreparedGenerator Prepared(const Coordinates& coordinates) {
    PreparedGenerator generator;
    CollectingSink quiet;
    EXPECT_TRUE(PrepareGenerator(ShapeOf(coordinates), 0, generator, quiet));
    return generator;
}

// The index of point (x, y) in a prepared generator.
inline int At(const PreparedGenerator& generator, int x, int y) { return generator.points.IndexOf(x, y); }

// The vertical or horizontal point block of point j, built on its own.
inline Tileset PointBlockOf(const PreparedGenerator& generator, int j, BlockKind kind) {
    Tileset tiles;
    AppendPointBlock(generator.points, MakePointBlockTexts(generator.points, generator.base), j, kind, tiles);
    return tiles;
}

// The transition block of point j, built on its own; what it printed goes to messages.
inline Tileset TransitionOf(const PreparedGenerator& generator, int j, std::string* messages = nullptr) {
    Tileset tiles;
    CollectingSink capture;
    AppendTransitionBlock(generator.points, generator.base, j, tiles, capture);
    if (messages) *messages = capture.Text();
    return tiles;
}

// The index of the first tile of a group in the point block of a point other than the origin.
inline std::size_t GroupStart(PointGroup group, int base) {
    long long start = 0;
    for (int g = 0; g < static_cast<int>(group); ++g)
        start += PointGroupSize(static_cast<PointGroup>(g), base);
    return static_cast<std::size_t>(start);
}

// The glue of one side as the tileset file shows it: the prefix in front of a prefixed glue.
inline std::string Written(const Tile& tile, int side) {
    const TileSide& s = tile.sides[side];
    if (!s.HasGlue()) return kNoGlueLabel;
    return (s.prefixed ? tile.prefix : std::string()) + s.label;
}

// One tile as "label | N (strength) | E (strength) | S (strength) | W (strength)" with written
// glues, for compact comparisons with the tables; the prefix is left out of the label.
inline std::string Glues(const Tile& tile) {
    std::string text = tile.label;
    for (int side = 0; side < 4; ++side)
        text += " | " + Written(tile, side) + " (" + tile.sides[side].strength.ToString() + ")";
    return text;
}

#endif
