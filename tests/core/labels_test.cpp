#include <string>

#include <gtest/gtest.h>

#include "GeneratorFixtures.h"
#include "generator/Labels.h"

TEST(BlockLabel, KindLetterAndMissingPoints) {
    PointSet set = ShapeOf({{0, 0}, {-2, 5}});
    struct Case {
        int index;
        int kind;
        const char* label;
    };
    const Case cases[] = {
        {0, 0, "{(0,0)V}"}, {0, 1, "{(0,0)H}"},  {0, 2, "{(0,0)V}"}, {0, 3, "{(0,0)H}"}, {0, -1, "{(0,0)T}"},
        {0, 7, "{(0,0)H}"}, {1, 1, "{(-2,5)H}"}, {-1, 2, "{-1V}"},   {-3, -1, "{-3T}"},  {-1, 1, "{-1H}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " kind " + std::to_string(c.kind));
        EXPECT_EQ(BlockLabel(c.index, set, c.kind), c.label);
    }
    EXPECT_THROW(BlockLabel(2, set, 0), std::out_of_range);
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
    EXPECT_EQ(AxisPointIndex(set, 1, 1LL << 40), -1);
    EXPECT_EQ(AxisIndexLabel(1, 3, set), "[1]");
    EXPECT_EQ(AxisIndexLabel(0, 1, set), "[-1]");
}
