#ifndef VANTREL_TESTS_CORE_GENERATORFIXTURES_H
#define VANTREL_TESTS_CORE_GENERATORFIXTURES_H

// Shapes and tile views shared by the generator tests.

#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "model/PointSet.h"
#include "tiles/Tile.h"

typedef std::vector<std::pair<int, int>> Coordinates;

// A set with the given points in this order, each id equal to its index, origin (0,0).
inline PointSet ShapeOf(const Coordinates& coordinates) {
    PointSet set;
    for (const auto& c : coordinates) set.Add(Point(c.first, c.second, static_cast<int>(set.Size())));
    set.originIndex = set.IndexOf(0, 0);
    return set;
}

// The generator as the block builders see it: growth tree computed and both axes closed into
// loops (the top of the y axis feeds (0,1), the right end of the x axis feeds (1,0)). The growth
// tree's lines are swallowed.
inline PointSet PreparedGenerator(const Coordinates& coordinates, int base) {
    PointSet set = ShapeOf(coordinates);
    std::ostringstream sink;
    std::streambuf* saved = std::cout.rdbuf(sink.rdbuf());
    set.ComputeInputs();
    std::cout.rdbuf(saved);
    set.ComputeOutputs();
    int top = set.IndexOf(0, base - 1), y1 = set.IndexOf(0, 1);
    int right = set.IndexOf(base - 1, 0), x1 = set.IndexOf(1, 0);
    set.At(top).outputs[0] = y1;
    set.At(y1).input = top;
    set.At(y1).inputSide = 2;
    set.At(right).outputs[1] = x1;
    set.At(x1).input = right;
    set.At(x1).inputSide = 3;
    return set;
}

// The glue of one side as the tileset file shows it: the prefix in front of a prefixed glue.
inline std::string Written(const Tile& tile, int side) {
    const TileSide& s = tile.sides[side];
    if (s.label == "-99") return "-99";
    return (s.prefixed ? tile.prefix : std::string()) + s.label;
}

// One tile as "label | N (strength) | E (strength) | S (strength) | W (strength)" with written
// glues, for compact comparisons with the tables; the prefix is left out of the label.
inline std::string Glues(const Tile& tile) {
    std::string text = tile.label;
    for (int side = 0; side < 4; ++side)
        text += " | " + Written(tile, side) + " (" + std::to_string(tile.sides[side].strength) + ")";
    return text;
}

#endif
