#include <climits>
#include <string>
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

// What the reader makes of a text: the points, the result, and everything it writes (warnings
// for text passed over, errors with the line and column of the tuple at fault).
TEST(ShapeFile, ReadsLooseTextAndSaysWhatItSkipped) {
    struct Case {
        std::string text;
        std::vector<std::pair<int, int>> points;
        bool ok;
        std::string message;
    };
    using namespace std::string_literals;
    const Case cases[] = {
        // Written files, and loose text whose blanks and line breaks are only separators.
        {"(0,0) (1,0) (0,1) ", {{0, 0}, {1, 0}, {0, 1}}, true, ""},
        {"( 2 , -1 )\n\n(+3,\t4)", {{2, -1}, {3, 4}}, true, ""},
        {"", {}, true, ""},
        // A UTF-8 byte-order mark is text, not something skipped, and takes no column.
        {"\xEF\xBB\xBF(1,2) (1,2)",
         {{1, 2}},
         false,
         "\nERROR:  Duplicate point (1,2) specified.  Aborting.\n\nThe duplicate is the tuple at line 1, column 7.\n"},
        // Words between tuples are read past, with one warning naming the first.
        {"x (5,-7)y(0,0)",
         {{5, -7}, {0, 0}},
         true,
         "Warning: skipped text at line 1, column 1: 'x' (and 1 more place)\n"},
        {"no tuples at all", {}, true, "Warning: skipped text at line 1, column 1: 'no tuples at all'\n"},
        {"(0,0)\n(1,0)\n  bad stuff\n(2,0)",
         {{0, 0}, {1, 0}, {2, 0}},
         true,
         "Warning: skipped text at line 3, column 3: 'bad stuff'\n"},
        {"\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s,
         {},
         true,
         "Warning: skipped text at line 1, column 1: '\\x89PNG'\n"},
        {std::string(50, 'z'),
         {},
         true,
         "Warning: skipped text at line 1, column 1: '" + std::string(40, 'z') + "...'\n"},
        // Text inside a tuple: the tuple that swallowed it is named.
        {"(a,b)",
         {{0, 0}},
         true,
         "Warning: skipped text inside the tuple of point 1 (at line 1, column 1) at line 1, column 2: 'a' "
         "(and 1 more place)\n"},
        {"hello (1,2 world ((3,x) (4,5)",
         {{1, 2}, {4, 5}},
         true,
         "Warning: skipped text at line 1, column 1: 'hello'\n"
         "Warning: skipped text inside the tuple of point 1 (at line 1, column 7) at line 1, column 12: "
         "'world ((3,x'\n"},
        // Columns count characters: the two bytes of "ä" are one column.
        {"\xC3\xA4 (1,2) (1,2)",
         {{1, 2}},
         false,
         "Warning: skipped text at line 1, column 1: '\\xc3\\xa4'\n"
         "\nERROR:  Duplicate point (1,2) specified.  Aborting.\n\nThe duplicate is the tuple at line 1, column 9.\n"},
        // An incomplete last tuple is dropped; the reader never runs past the text.
        {"(1,2) (3",
         {{1, 2}},
         true,
         "Warning: incomplete tuple at line 1, column 7 at the end of the file, dropped\n"},
        {"(1,2)\n(3,4",
         {{1, 2}},
         true,
         "Warning: incomplete tuple at line 2, column 1 at the end of the file, dropped\n"},
        // Errors keep their text; a line after it says where the tuple is.
        {"(1,2) (1,2)",
         {{1, 2}},
         false,
         "\nERROR:  Duplicate point (1,2) specified.  Aborting.\n\nThe duplicate is the tuple at line 1, column 7.\n"},
        {"(0,0) (2147483647,-2147483648) (2147483648,0) (5,5)",
         {{0, 0}, {INT_MAX, INT_MIN}},
         false,
         "\nERROR:  Coordinate out of range in point 3.  Aborting.\n\nPoint 3 is the tuple at line 1, column 32.\n"},
        {"(1,-99999999999999999999)",
         {},
         false,
         "\nERROR:  Coordinate out of range in point 1.  Aborting.\n\nPoint 1 is the tuple at line 1, column 1.\n"},
        // A NUL byte between tuples is skipped text; inside a tuple it would change the numbers
        // (UTF-16 "(1,2)" reads as (0,0)), so the file is refused there.
        {"(1,2)\0(3,4)"s, {{1, 2}, {3, 4}}, true, "Warning: skipped text at line 1, column 6: '\\x00'\n"},
        {"(5,5)\n(1\0,2)"s,
         {{5, 5}},
         false,
         "\nERROR:  NUL byte at line 2, column 3, inside the tuple of point 2: a shape file is plain text, not "
         "UTF-16 or binary.  Aborting.\n\n"},
        {"\xFF\xFE(\0"
         "1\0,\0"
         "2\0)\0"s,
         {},
         false,
         "Warning: skipped text at line 1, column 1: '\\xff\\xfe'\n"
         "\nERROR:  NUL byte at line 1, column 4, inside the tuple of point 1: a shape file is plain text, not "
         "UTF-16 or binary.  Aborting.\n\n"},
        {"\xFE\xFF\0(\0"
         "1\0,\0"
         "2\0)"s,
         {},
         false,
         "Warning: skipped text at line 1, column 1: '\\xfe\\xff\\x00'\n"
         "\nERROR:  NUL byte at line 1, column 5, inside the tuple of point 1: a shape file is plain text, not "
         "UTF-16 or binary.  Aborting.\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TempFile file(c.text, ".pts");
        PointSet set;
        CollectingSink out;
        EXPECT_EQ(set.ReadFile(file.Path(), out), c.ok);
        EXPECT_EQ(Coordinates(set), c.points);
        EXPECT_EQ(out.Text(), c.message);
        EXPECT_EQ(set.originIndex, -1);
        // Warnings are warnings; only a failed read writes error lines.
        EXPECT_EQ(out.Errors().empty(), c.ok);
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
    EXPECT_EQ(Coordinates(set), (std::vector<std::pair<int, int>>{{0, 0}, {4, 4}}));
    EXPECT_EQ(
        out.Text(),
        "\nERROR:  Duplicate point (0,0) specified.  Aborting.\n\nThe duplicate is the tuple at line 1, column 7.\n");
}

// The file is read in blocks of 64 KiB; a tuple, a number or a blank run across a block's end
// reads as in one piece.
TEST(ShapeFile, TuplesAcrossBlockEndsReadWhole) {
    for (std::size_t padding : {65536u - 3, 65536u - 6, 65536u - 8, 65536u - 9, 65536u - 12}) {
        SCOPED_TRACE(padding);
        const std::string text = std::string(padding, ' ') + "( -123 , 4567 )(1,2";
        TempFile file(text, ".pts");
        PointSet set;
        EXPECT_TRUE(set.ReadFile(file.Path(), Quiet()));
        EXPECT_EQ(Coordinates(set), (std::vector<std::pair<int, int>>{{-123, 4567}}));
    }
    TempFile overflow(std::string(65534, 'x') + "(2147483648,0)", ".pts");
    PointSet set;
    CollectingSink out;
    EXPECT_FALSE(set.ReadFile(overflow.Path(), out));
    EXPECT_EQ(out.Text(), "Warning: skipped text at line 1, column 1: '" + std::string(40, 'x') +
                              "...'\n\nERROR:  Coordinate out of range in point 1.  Aborting.\n\n"
                              "Point 1 is the tuple at line 1, column 65535.\n");
    // Positions go on across block ends: the line count and the column within the line.
    TempFile lines(std::string(70000, '\n') + std::string(65530, ' ') + "(1,2) (1,2)", ".pts");
    PointSet again;
    CollectingSink said;
    EXPECT_FALSE(again.ReadFile(lines.Path(), said));
    EXPECT_EQ(said.Errors().back(), "The duplicate is the tuple at line 70001, column 65537.");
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
