/*
 * Checks how a set of points is joined into a tree that grows from its origin. ComputeInputs gives
 * each point it can reach the index of the neighbor it grows from and logs one line per
 * attachment, so the text also shows the order. ComputeOutputs then turns these links round and
 * needs the inputs to be there first. Points refer to each other by their index in the set, with
 * -1 for none.
 */
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "TestUtil.h"
#include "model/PointSet.h"

using namespace vantrel::model;

namespace {

// Size() is read before the point is added, so each id equals the point's index. An originIndex of
// -1 leaves the set without an origin.
PointSet MakeSet(const std::vector<std::pair<int, int>>& coordinates, int originIndex) {
    PointSet set;
    for (const auto& c : coordinates) set.Add(Point(c.first, c.second, static_cast<int>(set.Size())));
    set.originIndex = originIndex;
    return set;
}

}  // namespace

TEST(GrowthTree, AttachesLowestIndexFirstAndPrefersSouthThenWest) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> points;
        int origin;
        bool connected;
        std::string lines;
        std::vector<int> inputs;  // per point, -1 for none
    };
    // In the 2x2 square, (1,1) touches both (1,0) in the south and (0,1) in the west. Both are
    // attached by then, and it takes the south one, index 1. In "two points apart", (5,5) and
    // (6,5) touch each other but not the origin's group, so both keep -1 and the result is false,
    // while (1,0) keeps its input.
    const Case cases[] = {
        {"origin alone", {{0, 0}}, 0, true, "", {-1}},
        {"2x2 square",
         {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
         0,
         true,
         "(1,0) grows from W\n(0,1) grows from S\n(1,1) grows from S\n",
         {-1, 0, 0, 1}},
        {"points before the origin",
         {{2, 0}, {1, 0}, {0, 0}},
         2,
         true,
         "(1,0) grows from W\n(2,0) grows from W\n",
         {1, 2, -1}},
        {"north and east inputs",
         {{0, 2}, {0, 1}, {-1, 1}, {0, 0}},
         1,
         true,
         "(0,2) grows from S\n(-1,1) grows from E\n(0,0) grows from N\n",
         {1, -1, 1, 1}},
        {"two points apart",
         {{0, 0}, {1, 0}, {5, 5}, {6, 5}},
         0,
         false,
         "(1,0) grows from W\n",
         {-1, 0, -1, -1}},
        // A later attachment can open the way for a lower index: the scan restarts from 0.
        {"restart from index 0",
         {{2, 1}, {0, 0}, {1, 0}, {2, 0}},
         1,
         true,
         "(1,0) grows from W\n(2,0) grows from W\n(2,1) grows from S\n",
         {3, -1, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointSet set = MakeSet(c.points, c.origin);
        CollectingSink out;
        EXPECT_EQ(set.ComputeInputs(out), c.connected);
        EXPECT_EQ(out.Text(), c.lines);
        for (std::size_t i = 0; i < set.Size(); ++i) {
            EXPECT_EQ(set.At(i).input, c.inputs[i]) << "point " << i;
        }
    }
}

// The points form a plus with the origin in the middle, so each arm has one possible input and
// each side occurs once. Sides count clockwise from north: 0 north, 1 east, 2 south, 3 west.
TEST(GrowthTree, InputSideFacesTheInput) {
    PointSet set = MakeSet({{0, 2}, {0, 1}, {-1, 1}, {0, 0}, {1, 1}}, 1);
    CollectingSink out;
    ASSERT_TRUE(set.ComputeInputs(out));
    EXPECT_EQ(set.At(0).inputSide, 2);  // (0,2) from the south
    EXPECT_EQ(set.At(2).inputSide, 1);  // (-1,1) from the east
    EXPECT_EQ(set.At(3).inputSide, 0);  // (0,0) from the north
    EXPECT_EQ(set.At(4).inputSide, 3);  // (1,1) from the west
}

// The point (0,0) is in the set, but it isn't taken as the origin by itself: originIndex has to be
// set first.
TEST(GrowthTree, NoOriginWritesOnlyTheError) {
    PointSet set = MakeSet({{0, 0}, {1, 0}}, -1);
    CollectingSink out;
    EXPECT_FALSE(set.ComputeInputs(out));
    EXPECT_EQ(out.Text(), "ERROR:  Can't calculate inputs for points because no origin has been set.\n");
    EXPECT_EQ(set.At(0).input, -1);
    EXPECT_EQ(set.At(1).input, -1);
}

TEST(GrowthTree, OutputsMirrorInputs) {
    PointSet set = MakeSet({{0, 0}, {1, 0}, {0, 1}, {1, 1}}, 0);
    CollectingSink out;
    ASSERT_TRUE(set.ComputeInputs(out));
    set.ComputeOutputs();
    // Each row lists north, east, south and west. Point 0 feeds (0,1), index 2, to the north and
    // (1,0), index 1, to the east. Point 2 has (1,1) to its east but gets no output there, because
    // (1,1) grew from point 1.
    const std::vector<std::vector<int>> outputs = {
        {2, 1, -1, -1}, {3, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}};
    for (std::size_t i = 0; i < set.Size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::vector<int>(set.At(i).outputs, set.At(i).outputs + 4), outputs[i]);
    }
}

// East of INT_MAX and south of INT_MIN there is no int coordinate, and adding 1 to INT_MAX is
// undefined in C++. The search for neighbors has to cope with both edges and still find the real
// neighbors.
TEST(GrowthTree, CoordinatesAtTheEndsOfTheIntRange) {
    PointSet set = MakeSet({{INT_MAX, INT_MIN}, {INT_MAX - 1, INT_MIN}, {INT_MAX, INT_MIN + 1}}, 0);
    CollectingSink out;
    EXPECT_TRUE(set.ComputeInputs(out));
    EXPECT_EQ(out.Text(),
              "(2147483646,-2147483648) grows from E\n"
              "(2147483647,-2147483647) grows from S\n");
}
