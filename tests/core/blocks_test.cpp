// The point blocks and transition blocks, checked against the worked examples of their tables.

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GeneratorFixtures.h"
#include "TestUtil.h"
#include "generator/PointBlock.h"
#include "generator/TransitionBlock.h"

namespace {

// The L of base 3: (0,0), (1,0), (2,0), (0,1), (0,2). After the axis loops (1,0) grows from
// (2,0) through its west side and (0,1) from (0,2) through its south side.
const Coordinates lShape = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}};
const Coordinates square2 = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
// (2,2) grows from (2,1) and feeds (1,2) through its west side; (1,2) grows backward, from the east.
const Coordinates hook = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 1}, {0, 2}};
// Base 5: (3,3), (3,2) and (3,1) grow southward, (2,2) grows westward from (3,2).
const Coordinates comb = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 4}, {2, 4}, {3, 4},
                          {3, 3}, {3, 2}, {3, 1}, {2, 2}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};

// Index of the first tile of coloured group 13..17 in a block of base b.
std::size_t GroupStart(int group, int b) {
    std::size_t start = 14 * b - 4;
    const std::size_t sizes[] = {std::size_t(3 * (b - 1)), std::size_t(6 * b), std::size_t(2 * b),
                                 std::size_t(10 * b)};
    for (int g = 13; g < group; ++g) start += sizes[g - 13];
    return start;
}

Tileset TransitionOf(const PointSet& set, int base, int j, std::string* messages = nullptr) {
    CoutCapture capture;
    Tileset tiles = BuildTransitionBlock(set, base, j);
    if (messages) *messages = capture.Text();
    return tiles;
}

}  // namespace

TEST(PointBlock, OriginBlocksAreTheCounterLinesOnly) {
    PointSet set = PreparedGenerator(lShape, 3);
    Tileset vertical = BuildPointBlock(set, 3, 0, 1);
    ASSERT_EQ(vertical.size(), 4u);
    const char* expected[] = {
        " | {(0,0)V}M1L (2) | -99 (0) | {(0,0)V}M0L (2) | -99 (0)",
        " | {(0,0)V}m1L (2) | -99 (0) | {(0,0)V}m0L (2) | -99 (0)",
        " | {(0,0)V}M2L (2) | -99 (0) | {(0,0)V}M1L (2) | -99 (0)",
        " | {(0,0)V}m2L (2) | -99 (0) | {(0,0)V}m1L (2) | -99 (0)",
    };
    for (std::size_t t = 0; t < 4; ++t) {
        EXPECT_EQ(vertical[t].prefix, "{(0,0)V}");
        EXPECT_EQ(Glues(vertical[t]), expected[t]);
        EXPECT_TRUE(vertical[t].color.empty());
    }
    Tileset horizontal = BuildPointBlock(set, 3, 0, 0);
    ASSERT_EQ(horizontal.size(), 4u);
    EXPECT_EQ(Glues(horizontal[0]), " | -99 (0) | {(0,0)H}M1L (2) | -99 (0) | {(0,0)H}M0L (2)");
    EXPECT_EQ(Glues(horizontal[3]), " | -99 (0) | {(0,0)H}m2L (2) | -99 (0) | {(0,0)H}m1L (2)");
}

TEST(PointBlock, BlockSizesAndColours) {
    struct Case {
        Coordinates shape;
        int base;
        std::size_t size;
    };
    const Case cases[] = {
        {square2, 2, 71},
        {lShape, 3, 110},
        {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {0, 2}, {0, 3}}, 4, 149},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        PointSet set = PreparedGenerator(c.shape, c.base);
        for (std::size_t j = 1; j < set.Size(); ++j) {
            for (int vertical : {1, 0}) {
                Tileset block = BuildPointBlock(set, c.base, static_cast<int>(j), vertical);
                ASSERT_EQ(block.size(), c.size);
                EXPECT_EQ(static_cast<long long>(block.size()), PointBlockSize(c.base, static_cast<int>(j)));
                std::size_t coloured = 0;
                for (const Tile& tile : block) {
                    if (tile.color == "RGB(127,0,0)")
                        ++coloured;
                    else
                        EXPECT_EQ(tile.color, "");
                }
                EXPECT_EQ(coloured, std::size_t(25 * c.base - 3));
            }
        }
    }
}

TEST(PointBlock, ClosesTheLineWhereNothingGrowsOn) {
    PointSet set = PreparedGenerator(lShape, 3);
    // (1,0), vertical: entered from the west, grows north, no north output and (1,1) absent.
    Tileset vertical = BuildPointBlock(set, 3, 1, 1);
    for (const Tile& tile : vertical) EXPECT_EQ(tile.prefix, "{(1,0)V}");
    EXPECT_EQ(Glues(vertical[0]), " | {(1,0)V}M1L (2) | -99 (0) | {(1,0)V}M0L (2) | -99 (0)");
    for (std::size_t t : {2u, 3u}) {  // group 1, i = 2
        EXPECT_EQ(vertical[t].sides[0].label, "-99");
        EXPECT_EQ(vertical[t].sides[0].strength, 0);
        EXPECT_FALSE(vertical[t].sides[0].prefixed);
    }
    EXPECT_EQ(Glues(vertical[7]),
              "M1* | {(1,0)V}m1#* (2) | {(1,0)V}c* (1) | {(1,0)V}m1 (1) | -99 (0)");             // 3b, i = 1
    EXPECT_EQ(Glues(vertical[9]), "M2* | -99 (0) | {(1,0)V}c* (1) | {(1,0)V}m2 (1) | -99 (0)");  // 3b, i = 2

    // (1,0), horizontal: grows east into (2,0), which it feeds, so nothing is closed; (1,1) and
    // (2,1) are absent, so groups 1 and 2 have no flank glue.
    Tileset horizontal = BuildPointBlock(set, 3, 1, 0);
    EXPECT_EQ(horizontal[0].prefix, "{(1,0)H}");
    EXPECT_EQ(Glues(horizontal[2]), " | -99 (0) | {(1,0)H}M2L (2) | -99 (0) | {(1,0)H}M1L (2)");
    EXPECT_EQ(Glues(horizontal[4]), "1*L | -99 (0) | {(1,0)H}1*L (2) | {(1,0)H}c (1) | {(1,0)H}0*L (2)");
    EXPECT_EQ(Glues(horizontal[5]), "2L | -99 (0) | {(1,0)H}2L (1) | {(1,0)H}c* (1) | {(1,0)H}1*L (2)");
    EXPECT_EQ(Glues(horizontal[9]), "M2* | {(1,0)H}c* (1) | {(1,0)H}m2#* (2) | -99 (0) | {(1,0)H}m2 (1)");
}

TEST(PointBlock, BaseTwoMarksTheFirstCounterLine) {
    // square2 in this order: (0,0) 0, (0,1) 1, (1,0) 2, (1,1) 3.
    PointSet set = PreparedGenerator(square2, 2);
    // (0,1) feeds itself through its north side after the axis loop, so its line stays open;
    // (1,1) has nothing to its north and closes.
    EXPECT_EQ(Glues(BuildPointBlock(set, 2, 1, 1)[0]),
              " | {(0,1)V}!M1L (2) | 0,1 (2) | {(0,1)V}M0L (2) | -99 (0)");
    EXPECT_EQ(Glues(BuildPointBlock(set, 2, 1, 1)[1]),
              " | {(0,1)V}m1L (2) | 0,1 (2) | {(0,1)V}m0L (2) | -99 (0)");
    EXPECT_EQ(Glues(BuildPointBlock(set, 2, 2, 0)[0]),
              " | 1,0 (2) | {(1,0)H}!M1L (2) | -99 (0) | {(1,0)H}M0L (2)");
    EXPECT_EQ(Glues(BuildPointBlock(set, 2, 3, 1)[0]), " | -99 (0) | 0,1 (2) | {(1,1)V}M0L (2) | -99 (0)");
    EXPECT_EQ(Glues(BuildPointBlock(set, 2, 0, 1)[0]),
              " | {(0,0)V}M1L (2) | 0,1 (2) | {(0,0)V}M0L (2) | -99 (0)");
}

TEST(PointBlock, BlocksThatGrowSouthOrWestCountDown) {
    // comb, (3,2) entered from the north: its vertical block grows south.
    PointSet set = PreparedGenerator(comb, 5);
    Tileset south = BuildPointBlock(set, 5, 9, 1);
    EXPECT_EQ(south[0].prefix, "{(3,2)V}");
    // Positions y = 4, 3, 2, 1: only (1,4) is present. The line is never closed.
    EXPECT_EQ(Glues(south[0]), " | {(3,2)V}M0L (2) | 0,4 (2) | {(3,2)V}M1L (2) | -99 (0)");
    EXPECT_EQ(Glues(south[2]), " | {(3,2)V}M1L (2) | -99 (0) | {(3,2)V}M2L (2) | -99 (0)");
    EXPECT_EQ(Glues(south[6]), " | {(3,2)V}M3L (2) | -99 (0) | {(3,2)V}M4L (2) | -99 (0)");
    EXPECT_EQ(Glues(south[7]), " | {(3,2)V}m3L (2) | -99 (0) | {(3,2)V}m4L (2) | -99 (0)");
    // 3b for i = 4: entered from the north and never closed.
    EXPECT_EQ(Glues(south[8 + 4 + 7]), "M4* | {(3,2)V}m4 (1) | {(3,2)V}c* (1) | {(3,2)V}m4#* (2) | -99 (0)");
    // The mirrored position of i = 0 is the absent (0,5).
    const std::size_t g16 = GroupStart(16, 5), g17 = GroupStart(17, 5);
    EXPECT_EQ(Written(south[g16], 1), "{-1H}m0L");
    EXPECT_EQ(south[g16].sides[1].strength, 2);
    EXPECT_EQ(Glues(south[g16 + 6]),
              "4L | {(3,2)V}4L (1) | {-1H}0*L (2) | {(3,2)V}#0L (2) | {(3,2)V}#[0]{(0,0)V} (1)");
    EXPECT_EQ(Written(south[g16 + 9], 1), "{-1H}0*L");
    EXPECT_EQ(Glues(south[g17 + 1]),
              "0 | {(3,2)V}#[0]0L (2) | {-1H}m0 (1) | {(3,2)V}0*L (2) | {(3,2)V}<L (1)");
    EXPECT_EQ(Written(south[g17 + 2], 1), "{-1H}0*L");
    // i = 1 mirrors to (0,4), index 4.
    EXPECT_EQ(Written(south[g16 + 10], 1), "{(0,4)H}m0L");

    // hook, (1,2) entered from the east: its horizontal block grows west, x = 2 then 1.
    PointSet hookSet = PreparedGenerator(hook, 3);
    Tileset west = BuildPointBlock(hookSet, 3, 5, 0);
    EXPECT_EQ(Glues(west[0]), " | 2,0 (2) | {(1,2)H}M0L (2) | -99 (0) | {(1,2)H}M1L (2)");
    EXPECT_EQ(Glues(west[2]), " | -99 (0) | {(1,2)H}M1L (2) | -99 (0) | {(1,2)H}M2L (2)");
}

TEST(PointBlock, ColouredTilesNameTheAxisPoints) {
    // lShape: the y axis points (0,0), (0,1), (0,2) have indices 0, 3, 4; the x axis 0, 1, 2.
    PointSet set = PreparedGenerator(lShape, 3);
    Tileset v = BuildPointBlock(set, 3, 1, 1);
    const std::size_t g13 = GroupStart(13, 3), g16 = GroupStart(16, 3), g17 = GroupStart(17, 3);
    EXPECT_EQ(Glues(v[g13]), "0#* | {(1,0)V}1 (1) | {(1,0)V}#[3]1 (1) | {(1,0)V}0#* (2) | {(1,0)V}<M (1)");
    EXPECT_EQ(Glues(v[g13 + 1]),
              "M0#* | {(1,0)V}M1 (1) | {(1,0)V}#[3]1 (1) | {(1,0)V}M0#* (2) | {(1,0)V}<M (1)");
    EXPECT_EQ(Written(v[g13 + 3], 1), "{(1,0)V}#[4]1");
    // Group 16 for i = 1.
    EXPECT_EQ(Glues(v[g16 + 10]),
              "2L | {(1,0)V}0*L (2) | {(0,1)H}m0L (2) | {(1,0)V}2L (1) | {(1,0)V}#[3]1 (1)");
    EXPECT_FALSE(v[g16 + 10].sides[1].prefixed);
    EXPECT_EQ(Glues(v[g16 + 14]), "0L | {(1,0)V}0L (1) | {(0,1)H}0 (1) | {(1,0)V}0L (1) | {(1,0)V}>[3] (1)");
    EXPECT_EQ(Glues(v[g16 + 16]),
              "2L | {(1,0)V}#0L (2) | {(0,1)H}m0 (1) | {(1,0)V}2L (1) | {(1,0)V}#[3]{(1,0)V} (1)");
    EXPECT_EQ(Glues(v[g17 + 1]),
              "0 | {(1,0)V}0*L (2) | {(0,0)H}0*L (2) | {(1,0)V}#[0]0L (2) | {(1,0)V}<L (1)");
    for (std::size_t t = g13; t < v.size(); ++t) EXPECT_EQ(v[t].color, "RGB(127,0,0)");

    Tileset h = BuildPointBlock(set, 3, 1, 0);
    EXPECT_EQ(Glues(h[g16 + 20]),
              "2L | {(2,0)V}m0L (2) | {(1,0)H}0*L (2) | {(1,0)H}#[2]1 (1) | {(1,0)H}2L (1)");
    EXPECT_EQ(Written(h[g16 + 16], 2), "{(1,0)H}#[1]{(1,0)H}");
}

TEST(TransitionBlock, ForwardBlocksOfOrdinaryPoints) {
    // (0,0), (0,1), (0,2), (1,0), (2,0), (1,2), (2,2), (2,1), base 3.
    PointSet set = PreparedGenerator({{0, 0}, {0, 1}, {0, 2}, {1, 0}, {2, 0}, {1, 2}, {2, 2}, {2, 1}}, 3);
    std::string messages;
    Tileset north = TransitionOf(set, 3, 2, &messages);
    EXPECT_EQ(messages,
              "Creating transition block for type 2 counter (0, 2).\n"
              "\tInput is type 1(0, 1) from the S with prefix {(0,1)V}\n");
    ASSERT_EQ(north.size(), 20u);
    for (const Tile& tile : north) {
        EXPECT_EQ(tile.prefix, "{(0,2)T}");
        EXPECT_EQ(tile.color, "RGB(100,100,100)");
    }
    EXPECT_EQ(Glues(north[0]), "M0 | {(0,2)V}M0L (2) | {(0,2)H}m0L (2) | {(0,1)V}M2L (2) | -99 (0)");
    EXPECT_FALSE(north[0].sides[0].prefixed);
    EXPECT_EQ(Glues(north[2]), "M0@ | {(0,2)T}M0 (1) | {(0,2)T}@ (1) | {(0,1)V}M2#* (2) | -99 (0)");
    EXPECT_EQ(Glues(north[16]),
              "M0L | {(0,2)V}0*L (2) | {(0,2)H}0*L (2) | {(0,2)T}@0L (2) | {(0,2)T}M<@ (1)");

    Tileset east = TransitionOf(set, 3, 5, &messages);
    EXPECT_EQ(messages,
              "Creating transition block for type 5 counter (1, 2).\n"
              "\tInput is type 2(0, 2) from the W with prefix {(0,2)H}\n");
    ASSERT_EQ(east.size(), 20u);
    EXPECT_EQ(Glues(east[0]), "M0 | {(1,2)V}m0L (2) | {(1,2)H}M0L (2) | -99 (0) | {(0,2)H}M2L (2)");
    std::vector<std::string> labels;
    for (const Tile& tile : east) labels.push_back(tile.label);
    EXPECT_EQ(labels,
              (std::vector<std::string>{"M0", "M0", "M0@", "M0@", "0@", "0",   "@0L", "0L", "M0", "M0",
                                        "0",  "0",  "0@",  "0@",  "0L", "@0L", "M0L", "M0", "M0", "M0"}));
}

TEST(TransitionBlock, AxisNeighboursReadTheFirstPoint) {
    PointSet set = PreparedGenerator({{0, 0}, {0, 1}, {0, 2}, {1, 0}, {2, 0}, {1, 2}, {2, 2}, {2, 1}}, 3);
    Tileset block = TransitionOf(set, 3, 1);  // (0,1), fed by (0,2) through the axis loop
    ASSERT_EQ(block.size(), 20u);
    EXPECT_EQ(Glues(block[0]), " | {(0,1)V}M0L (2) | {(0,1)H}m0L (2) | {(0,0)V}M2L (2) | -99 (0)");
    EXPECT_EQ(Glues(block[1]), "0@ | {(0,1)T}@ (2) | {(0,1)T}@> (1) | {(0,2)V}M2#* (2) | {(0,1)T}! (2)");
    EXPECT_EQ(Glues(block[2]), "0@ | {(0,1)T}@0L (2) | {(0,1)H}m0 (1) | {(0,2)V}M2L (2) | {(0,1)T}! (2)");
    EXPECT_EQ(Glues(block[3]), "M0@ | {(0,1)T}M0 (1) | {(0,1)T}! (2) | -99 (0) | -99 (0)");

    // Base 2: (0,1) is its own input.
    PointSet square = PreparedGenerator(square2, 2);
    std::string messages;
    Tileset own = TransitionOf(square, 2, 1, &messages);
    EXPECT_EQ(messages,
              "Creating transition block for type 1 counter (0, 1).\n"
              "\tInput is type 1(0, 1) from the S with prefix {(0,1)V}\n");
    ASSERT_EQ(own.size(), 22u);
    std::vector<std::string> labels;
    for (std::size_t t = 0; t < 6; ++t) labels.push_back(own[t].label);
    EXPECT_EQ(labels, (std::vector<std::string>{"M0", "M0", "M0", "0@", "0@", "M0@"}));
    EXPECT_EQ(Glues(own[0]), "M0 | {(0,1)V}M0L (2) | {(0,1)H}m0L (2) | {(0,1)V}M1L (2) | -99 (0)");
    EXPECT_EQ(Glues(own[2]), "M0 | {(0,1)V}M0L (2) | {(0,1)H}m0L (2) | {(0,0)V}M1L (2) | -99 (0)");
    EXPECT_EQ(Written(own[4], 2), "{(0,1)V}!M1L");
    // (1,0) of the same square grows from the west.
    Tileset x1 = TransitionOf(square, 2, 2, &messages);
    EXPECT_EQ(messages,
              "Creating transition block for type 2 counter (1, 0).\n"
              "\tInput is type 2(1, 0) from the W with prefix {(1,0)H}\n");
    EXPECT_EQ(Written(x1[4], 3), "{(1,0)H}!M1L");
    // (1,1) is ordinary: A, C and E tiles.
    EXPECT_EQ(TransitionOf(square, 2, 3).size(), 20u);
}

TEST(TransitionBlock, OuterOutputGetsItsGlues) {
    PointSet set = PreparedGenerator(hook, 3);
    Tileset block = TransitionOf(set, 3, 4);  // (2,2), feeding (1,2) through its west side
    ASSERT_EQ(block.size(), 20u);
    const std::size_t outer[] = {0, 1, 2, 3, 8, 9, 18, 19};
    const char* expected[] = {"{(1,2)H}m0L", "{(1,2)H}m0L", "{(1,2)H}m0",  "{(1,2)H}m0",
                              "{(1,2)H}0",   "{(1,2)H}0",   "{(1,2)H}0*L", "{(1,2)H}0*L"};
    const int strengths[] = {2, 2, 1, 1, 1, 1, 2, 2};
    for (int n = 0; n < 8; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Written(block[outer[n]], 3), expected[n]);
        EXPECT_EQ(block[outer[n]].sides[3].strength, strengths[n]);
        EXPECT_FALSE(block[outer[n]].sides[3].prefixed);
    }
}

TEST(TransitionBlock, BackwardPointsGetTheReverseGrowthBlock) {
    PointSet set = PreparedGenerator(hook, 3);
    std::string messages;
    Tileset block = TransitionOf(set, 3, 5, &messages);  // (1,2), input (2,2) to its east
    EXPECT_EQ(messages,
              "Creating reverse growth transition block for type 5 counter (1, 2).\n\tInput is from E.\n");
    ASSERT_EQ(block.size(), 16u);
    for (const Tile& tile : block) {
        EXPECT_EQ(tile.prefix, "{(1,2)T}");
        EXPECT_EQ(tile.color, "RGB(100,100,100)");
    }
    EXPECT_EQ(Glues(block[0]), "M0 | {(1,2)V}m0L (2) | {(1,2)H}m2L (2) | -99 (0) | -99 (0)");
    EXPECT_EQ(Glues(block[1]), "m0@ | {(1,2)T}@ (1) | {(1,2)H}m2#* (2) | -99 (0) | {(1,2)T}m0 (1)");
    EXPECT_EQ(Glues(block[15]), "@0L | {(1,2)V}m0 (1) | {(1,2)T}@L (2) | {(1,2)T}m<@ (1) | -99 (0)");
    std::vector<std::string> labels;
    for (const Tile& tile : block) labels.push_back(tile.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"M0", "m0@", "0@", "0", "0L", "0L", "m0", "0", "0", "@", "@",
                                                "0L", "@0L", "m0", "0", "@0L"}));
    CoutCapture capture;
    Tileset direct = BuildReverseGrowthBlock(set, 3, 5);
    ASSERT_EQ(direct.size(), block.size());
    for (std::size_t t = 0; t < block.size(); ++t) EXPECT_EQ(Glues(direct[t]), Glues(block[t]));

    // comb, (3,2) entered from the north, with outputs (3,1) forward and (2,2) outer.
    PointSet combSet = PreparedGenerator(comb, 5);
    Tileset south = TransitionOf(combSet, 5, 9, &messages);
    EXPECT_EQ(messages,
              "Creating reverse growth transition block for type 9 counter (3, 2).\n\tInput is from N.\n");
    EXPECT_EQ(Glues(south[0]), "M0 | {(3,2)V}m4L (2) | {(3,2)H}m0L (2) | {(3,1)V}m0L (2) | {(2,2)H}m0L (2)");
    EXPECT_EQ(Written(south[1], 3), "{(2,2)H}0*L");
    EXPECT_EQ(south[1].sides[3].strength, 2);
    EXPECT_EQ(TransitionBlockSize(combSet, 5, 9), 16);
}

TEST(Blocks, SideLabelsAreDistinctWithinEveryBlock) {
    struct Case {
        Coordinates shape;
        int base;
    };
    const Case cases[] = {{square2, 2}, {lShape, 3}, {hook, 3}, {comb, 5}};
    for (const Case& c : cases) {
        PointSet set = PreparedGenerator(c.shape, c.base);
        CoutCapture capture;
        for (std::size_t j = 0; j < set.Size(); ++j) {
            std::vector<Tileset> blocks = {BuildPointBlock(set, c.base, static_cast<int>(j), 1),
                                           BuildPointBlock(set, c.base, static_cast<int>(j), 0)};
            if (j != 0) blocks.push_back(BuildTransitionBlock(set, c.base, static_cast<int>(j)));
            for (const Tileset& block : blocks) {
                std::set<std::string> names;
                for (const Tile& t : block)
                    names.insert(t.sides[0].label + "|" + t.sides[1].label + "|" + t.sides[2].label + "|" +
                                 t.sides[3].label);
                EXPECT_EQ(names.size(), block.size()) << "base " << c.base << ", point " << j;
            }
        }
    }
}
