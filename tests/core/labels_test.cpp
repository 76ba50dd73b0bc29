/*
 * Checks the text labels that name blocks and the lookup of points on the two axes. Both work with
 * point indices, where a negative index means that there is no point.
 */
#include <string>

#include <gtest/gtest.h>

#include "GeneratorFixtures.h"
#include "generator/Labels.h"

using namespace vantrel::model;
using namespace vantrel::generator;

TEST(BlockLabel, KindLetterAndMissingPoints) {
    PointSet set = ShapeOf({{0, 0}, {-2, 5}});
    struct Case {
        int index;
        BlockKind kind;
        const char* label;
    };
    const Case cases[] = {
        {0, BlockKind::Vertical, "{(0,0)V}"},   {0, BlockKind::Horizontal, "{(0,0)H}"},
        {0, BlockKind::Transition, "{(0,0)T}"}, {1, BlockKind::Horizontal, "{(-2,5)H}"},
        {-1, BlockKind::Vertical, "{-1V}"},     {-3, BlockKind::Transition, "{-3T}"},
        {-1, BlockKind::Horizontal, "{-1H}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(BlockLabel(c.index, set, c.kind), c.label);
    }
    // Index 2 is one past the last point and throws, whereas negative indices are printed as they
    // are.
    EXPECT_THROW(BlockLabel(2, set, BlockKind::Vertical), std::out_of_range);

    // A glue naming another block carries the letter of the side it stands on.
    for (int side : {kNorth, kSouth}) EXPECT_EQ(BlockKindOfSide(side), BlockKind::Vertical);
    // The casts give the list a single element type. Values that are no side at all count as
    // horizontal.
    for (int side : {int(kEast), int(kWest), 7, -1}) EXPECT_EQ(BlockKindOfSide(side), BlockKind::Horizontal);
}

TEST(AxisPointIndex, LooksUpAlongTheAxisOfTheSide) {
    // Indices: (0,0) 0, (3,0) 1, (0,3) 2, (1,0) 3.
    PointSet set = ShapeOf({{0, 0}, {3, 0}, {0, 3}, {1, 0}});
    EXPECT_EQ(AxisPointIndex(set, 2, 3), 2);
    EXPECT_EQ(AxisPointIndex(set, 0, 3), 2);
    EXPECT_EQ(AxisPointIndex(set, 3, 3), 1);
    EXPECT_EQ(AxisPointIndex(set, 1, 1), 3);
    EXPECT_EQ(AxisPointIndex(set, 0, 1), -1);
    EXPECT_EQ(AxisPointIndex(set, 4, 0), -1);
    EXPECT_EQ(AxisPointIndex(set, -1, 0), -1);
    // The low 32 bits of this distance are zero, so cutting it to an int would wrongly find the
    // origin, index 0.
    EXPECT_EQ(AxisPointIndex(set, 1, 1LL << 40), -1);
    // The brackets hold the index of the point found, not its distance: (3,0) has index 1.
    EXPECT_EQ(AxisIndexLabel(1, 3, set), "[1]");
    EXPECT_EQ(AxisIndexLabel(0, 1, set), "[-1]");
}
