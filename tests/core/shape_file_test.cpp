/*
 * Checks the text form of a point set, tuples such as (1,-2) in loose text, by writing files and
 * reading them back through PointSet. The reading tests compare the points left in the set, the
 * return value and the exact message sent to the sink. Block ends, duplicates, range limits and
 * failing files have their own cases. The last two tests cover lookup by coordinates and the
 * helpers that step or look from one point to another.
 */
#include <climits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "TestUtil.h"
#include "model/PointSet.h"

using namespace vantrel::model;

namespace {

// Leaves the ids out, so sets compare by position and order alone.
std::vector<std::pair<int, int>> Coordinates(const PointSet& set) {
    std::vector<std::pair<int, int>> result;
    for (const Point& p : set.Points()) result.push_back({p.x, p.y});
    return result;
}

std::vector<int> Ids(const PointSet& set) {
    std::vector<int> result;
    for (const Point& p : set.Points()) result.push_back(p.id);
    return result;
}

}  // namespace

TEST(ShapeFile, ReadsLooseText) {
    struct Case {
        const char* text;
        std::vector<std::pair<int, int>> points;
        bool ok;
        const char* message;
    };
    const Case cases[] = {
        {"(0,0) (1,0) (0,1) ", {{0, 0}, {1, 0}, {0, 1}}, true, ""},
        {"x (5,-7)y(0,0)", {{5, -7}, {0, 0}}, true, ""},
        {"( 2 , -1 )\n\n(+3,\t4)", {{2, -1}, {3, 4}}, true, ""},
        {"(a,b)", {{0, 0}}, true, ""},
        {"", {}, true, ""},
        {"no tuples at all", {}, true, ""},
        {"(1,2) (1,2)", {{1, 2}}, false, "\nERROR:  Duplicate point (1,2) specified.  Aborting.\n\n"},
        // Malformed last tuples are dropped silently; the reader never runs past the text.
        {"(1,2) (3", {{1, 2}}, true, ""},
        {"(1,2) (3,4", {{1, 2}}, true, ""},
        // Numbers outside the int range are refused, naming the tuple they would have been.
        {"(0,0) (2147483647,-2147483648) (2147483648,0) (5,5)",
         {{0, 0}, {INT_MAX, INT_MIN}},
         false,
         "\nERROR:  Coordinate out of range in point 3.  Aborting.\n\n"},
        {"(1,-99999999999999999999)",
         {},
         false,
         "\nERROR:  Coordinate out of range in point 1.  Aborting.\n\n"},
    };
    // The expected points hold for failures too: what was read before the refused tuple stays in
    // the set. (a,b) gives (0,0), since a coordinate without digits counts as 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TempFile file(c.text, ".pts");
        PointSet set;
        CollectingSink out;
        EXPECT_EQ(set.ReadFile(file.Path(), out), c.ok);
        EXPECT_EQ(Coordinates(set), c.points);
        EXPECT_EQ(out.Text(), c.message);
        EXPECT_EQ(set.originIndex, -1);
    }
}

TEST(ShapeFile, NumbersPointsInFileOrderAndRoundTrips) {
    PointSet written;
    written.Add(Point(0, 0, -1));
    written.Add(Point(1, 0, -1));
    written.Add(Point(-2, 3, -1));
    TempFile file("", ".pts");
    ASSERT_TRUE(written.WriteFile(file.Path()));
    // The text has no room for ids: the -1 given above is lost, and reading numbers the points
    // from 1.
    EXPECT_EQ(ReadWholeFile(file.Path()), "(0,0) (1,0) (-2,3) ");

    PointSet read;
    ASSERT_TRUE(read.ReadFile(file.Path(), Quiet()));
    EXPECT_EQ(Coordinates(read), Coordinates(written));
    EXPECT_EQ(Ids(read), (std::vector<int>{1, 2, 3}));
}

TEST(ShapeFile, DuplicateOfAPointAlreadyInTheSetFails) {
    PointSet set;
    set.Add(Point(0, 0, 7));
    TempFile file("(4,4) (0,0) (5,5)", ".pts");
    CollectingSink out;
    EXPECT_FALSE(set.ReadFile(file.Path(), out));
    // (4,4) went in before the clash and (5,5) is not reached. The clash is by coordinates; the id
    // 7 makes no difference.
    EXPECT_EQ(Coordinates(set), (std::vector<std::pair<int, int>>{{0, 0}, {4, 4}}));
    EXPECT_EQ(out.Text(), "\nERROR:  Duplicate point (0,0) specified.  Aborting.\n\n");
}

// The file is read in blocks of 64 KiB; a tuple, a number or a blank run across a block's end
// reads as in one piece.
TEST(ShapeFile, TuplesAcrossBlockEndsReadWhole) {
    // The first block holds the padding and the first 3, 6, 8, 9 or 12 characters of the tuple, so
    // it ends after the minus sign, after -123, after the comma, just before 4567 and after 456.
    // The unclosed (1,2 is dropped.
    for (std::size_t padding : {65536u - 3, 65536u - 6, 65536u - 8, 65536u - 9, 65536u - 12}) {
        SCOPED_TRACE(padding);
        const std::string text = std::string(padding, ' ') + "( -123 , 4567 )(1,2";
        TempFile file(text, ".pts");
        PointSet set;
        EXPECT_TRUE(set.ReadFile(file.Path(), Quiet()));
        EXPECT_EQ(Coordinates(set), (std::vector<std::pair<int, int>>{{-123, 4567}}));
    }
    // 65534 letters leave room for two characters, so the block ends after "(2". The rest,
    // 147483648, would fit an int by itself; only the joined number is out of range.
    TempFile overflow(std::string(65534, 'x') + "(2147483648,0)", ".pts");
    PointSet set;
    CollectingSink out;
    EXPECT_FALSE(set.ReadFile(overflow.Path(), out));
    EXPECT_EQ(out.Text(), "\nERROR:  Coordinate out of range in point 1.  Aborting.\n\n");
}

TEST(ShapeFile, FailuresToOpenAreSilent) {
    PointSet set;
    CollectingSink out;
    EXPECT_FALSE(set.ReadFile("/nonexistent/dir/shape.pts", out));
    EXPECT_FALSE(set.ReadFile("/tmp", out));  // a directory can't be read
    EXPECT_FALSE(set.WriteFile("/nonexistent/dir/shape.pts"));
    EXPECT_EQ(out.Text(), "");
}

TEST(ShapeFile, EmptySetWritesEmptyFile) {
    PointSet set;
    TempFile file("old content", ".pts");
    // The old text must go even though there is no point to write over it.
    ASSERT_TRUE(set.WriteFile(file.Path()));
    EXPECT_EQ(ReadWholeFile(file.Path()), "");
}

TEST(ShapeFile, WriteErrorOnAFullDiskIsAFailure) {
    PointSet set;
    // About 3 MB of text, more than a stream usually buffers, so the error can come up while
    // points are still being written.
    for (int i = 0; i < 200000; ++i) set.Add(Point(i, -i, -1));
    EXPECT_FALSE(set.WriteFile("/dev/full"));
    PointSet small;
    small.Add(Point(0, 0, -1));
    EXPECT_FALSE(small.WriteFile("/dev/full"));  // the failure shows only when the file closes
}

TEST(PointSetLookup, IndexOfIgnoresIdAndKeepsTheLowestIndex) {
    PointSet set;
    set.Add(Point(1, 1, 5));
    set.Add(Point(2, 2, 6));
    set.Add(Point(1, 1, 7));
    // The later (1,1) with id 7 must not take over the lookup from index 0.
    EXPECT_EQ(set.IndexOf(Point(1, 1, -1)), 0);
    EXPECT_EQ(set.IndexOf(Point(2, 2, 99)), 1);
    EXPECT_EQ(set.IndexOf(Point(3, 3, -1)), -1);
    EXPECT_THROW(set.At(3), std::out_of_range);
    set.Clear();
    EXPECT_EQ(set.Size(), 0u);
    EXPECT_EQ(set.IndexOf(1, 1), -1);
}

TEST(PointHelpers, TextNeighboursAndSides) {
    EXPECT_EQ(Point(3, -1, 0).ToString(), "3,-1");
    struct Case {
        int x, y, side, nx, ny;
    };
    // Sides run clockwise from north: 0 is y+1, 1 is x+1, 2 is y-1 and 3 is x-1. A side outside 0
    // to 3 gives the point's own coordinates.
    const Case cases[] = {
        {0, 0, 0, 0, 1},
        {0, 0, 1, 1, 0},
        {0, 0, 2, 0, -1},
        {0, 0, 3, -1, 0},
        {4, 4, 7, 4, 4},
        {4, 4, -1, 4, 4},
        // No neighbour exists past the ends of the int range: the coordinates stay.
        {INT_MAX, INT_MAX, 0, INT_MAX, INT_MAX},
        {INT_MAX, 0, 1, INT_MAX, 0},
        {0, INT_MIN, 2, 0, INT_MIN},
        {INT_MIN, 5, 3, INT_MIN, 5},
        {INT_MIN, 5, 1, INT_MIN + 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " side " << c.side);
        Point n = Neighbour(Point(c.x, c.y, 9), c.side);
        EXPECT_EQ(n.x, c.nx);
        EXPECT_EQ(n.y, c.ny);
        // The 9 is not carried over: the neighbour is a new point without an id.
        EXPECT_EQ(n.id, -1);
        EXPECT_EQ(n.input, -1);
    }
    // On a diagonal two sides fit, and callers get a fixed one: here east wins over north, north
    // over west, and west over south.
    EXPECT_EQ(SideToward(Point(0, 0), Point(1, 1)), 1);
    EXPECT_EQ(SideToward(Point(0, 0), Point(-1, 1)), 0);
    EXPECT_EQ(SideToward(Point(0, 0), Point(-1, -1)), 3);
    EXPECT_EQ(SideToward(Point(0, 0), Point(0, -1)), 2);
    EXPECT_EQ(SideToward(Point(0, 0), Point(0, 0)), -1);
    // The distance is 2^32 - 1, which overflows an int, so the side can't come from a plain int
    // subtraction.
    EXPECT_EQ(SideToward(Point(INT_MIN, 0), Point(INT_MAX, 0)), 1);
}
