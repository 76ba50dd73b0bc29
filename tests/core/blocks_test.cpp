// The point blocks and transition blocks, checked against the worked examples of their tables.
// The generators are prepared as the driver prepares them, so their points are in grid order.

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GeneratorFixtures.h"
#include "TestUtil.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::generator;

namespace {

// Base 6: the column (4,4), (4,3), (4,2) hangs from the top row and grows southward; (4,3) feeds
// (4,2) forward and (3,3) through its west side.
const Coordinates kComb = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {0, 1}, {0, 2}, {4, 2}, {0, 3},
                           {3, 3}, {4, 3}, {0, 4}, {4, 4}, {0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}};

}  // namespace

TEST(PointBlock, OriginBlocksAreTheLeadLinesOnly) {
    PreparedGenerator l = Prepared(kLShape);
    // For base 3 the lead lines are i = 1 and i = 2, each in an M and an m kind, which makes four
    // tiles: tile 2 * (i - 1) is the M one and the next is the m one. The later tests index lead
    // lines the same way.
    Tileset vertical = PointBlockOf(l, 0, BlockKind::Vertical);
    ASSERT_EQ(vertical.size(), 4u);
    // Glues writes the label, then the north, east, south and west glue with the strength in
    // parentheses; -99 (0) is a side without a glue, and the empty label leaves the leading blank.
    // A lead line carries i - 1 on its south side and i on its north side, so the M2L tile fits on
    // top of the M1L tile.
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
    Tileset horizontal = PointBlockOf(l, 0, BlockKind::Horizontal);
    ASSERT_EQ(horizontal.size(), 4u);
    // The horizontal block is the same one turned: west takes the part of south and east that of
    // north, so i grows eastward.
    EXPECT_EQ(Glues(horizontal[0]), " | -99 (0) | {(0,0)H}M1L (2) | -99 (0) | {(0,0)H}M0L (2)");
    EXPECT_EQ(Glues(horizontal[3]), " | -99 (0) | {(0,0)H}m2L (2) | -99 (0) | {(0,0)H}m1L (2)");
}

TEST(PointBlock, BlockSizesAndColours) {
    struct Case {
        Coordinates shape;
        int base;
        std::size_t size;
    };
    // The expected sizes fit 39 * base - 7: base 2 gives 71, base 3 gives 110 and base 4 gives
    // 149. The last shape reaches coordinate 3 on both axes, which makes its base 4.
    const Case cases[] = {
        {kSquare2, 2, 71},
        {kLShape, 3, 110},
        {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {0, 2}, {0, 3}}, 4, 149},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        PreparedGenerator g = Prepared(c.shape);
        ASSERT_EQ(g.base, c.base);
        // For base 3 this is 14 * 3 - 4 = 38: tiles 0 to 37 have no colour and tiles 38 to 109
        // have one, which the innermost loop checks tile by tile.
        EXPECT_EQ(GroupStart(PointGroup::NewValue, c.base), std::size_t(14 * c.base - 4));
        // Point 0 is left out because the origin has just its lead lines, four tiles for base 3
        // instead of 110.
        for (std::size_t j = 1; j < g.points.Size(); ++j) {
            for (BlockKind kind : {BlockKind::Vertical, BlockKind::Horizontal}) {
                Tileset block = PointBlockOf(g, static_cast<int>(j), kind);
                ASSERT_EQ(block.size(), c.size);
                EXPECT_EQ(static_cast<long long>(block.size()), PointBlockSize(c.base, static_cast<int>(j)));
                for (std::size_t t = 0; t < block.size(); ++t)
                    EXPECT_EQ(block[t].color,
                              t < GroupStart(PointGroup::NewValue, c.base) ? "" : "RGB(127,0,0)");
            }
        }
    }
}

TEST(PointBlock, ClosesTheLineWhereNothingGrowsOn) {
    PreparedGenerator l = Prepared(kLShape);
    // Marked increments come in pairs like the lead lines, so the m tile for i is at marked + 2 *
    // (i - 1) + 1: offset 1 for i = 1 and offset 3 for i = 2.
    const std::size_t marked = GroupStart(PointGroup::MarkedIncrement, 3);
    // (1,0), vertical: entered from the west, grows north, no north output and (1,1) absent.
    Tileset vertical = PointBlockOf(l, At(l, 1, 0), BlockKind::Vertical);
    for (const Tile& tile : vertical) EXPECT_EQ(tile.prefix, "{(1,0)V}");
    // Line i = 1 keeps its north glue because line i = 2 still attaches there; the closed line is
    // the last one, i = base - 1.
    EXPECT_EQ(Glues(vertical[0]), " | {(1,0)V}M1L (2) | -99 (0) | {(1,0)V}M0L (2) | -99 (0)");
    // A closed side must lose its label, its strength and its prefixed flag together, so each of
    // the three is checked.
    for (std::size_t t : {2u, 3u}) {  // the lead lines for i = 2
        EXPECT_FALSE(vertical[t].sides[kNorth].HasGlue());
        EXPECT_EQ(vertical[t].sides[kNorth].strength, 0);
        EXPECT_FALSE(vertical[t].sides[kNorth].prefixed);
    }
    // The marked increment of the "m" kind, for i = 1 and i = 2.
    EXPECT_EQ(Glues(vertical[marked + 1]),
              "M1* | {(1,0)V}m1#* (2) | {(1,0)V}c* (1) | {(1,0)V}m1 (1) | -99 (0)");
    // Closing drops the strength-2 glue on the north side, which the i = 1 tile above still has as
    // m1#*; the flank glue c* and the south glue stay.
    EXPECT_EQ(Glues(vertical[marked + 3]), "M2* | -99 (0) | {(1,0)V}c* (1) | {(1,0)V}m2 (1) | -99 (0)");

    // (1,0), horizontal: grows east into (2,0), which it feeds, so nothing is closed; (1,1) and
    // (2,1) are absent, so the lead lines and the position line have no flank glue.
    Tileset horizontal = PointBlockOf(l, At(l, 1, 0), BlockKind::Horizontal);
    EXPECT_EQ(horizontal[0].prefix, "{(1,0)H}");
    // Line i = 2 is the last one here too, yet it keeps M2L on its east side, since the block of
    // the next point takes over from that glue.
    EXPECT_EQ(Glues(horizontal[2]), " | -99 (0) | {(1,0)H}M2L (2) | -99 (0) | {(1,0)H}M1L (2)");
    // The position line counts eastward from 0*L. The tile for x = 1, the point's own coordinate,
    // ends in 1*L, and the tile for x = 2 takes that same glue on its west side; from there the
    // flank glue changes from c to c*.
    const std::size_t line = GroupStart(PointGroup::PositionLine, 3);
    EXPECT_EQ(Glues(horizontal[line]), "1*L | -99 (0) | {(1,0)H}1*L (2) | {(1,0)H}c (1) | {(1,0)H}0*L (2)");
    EXPECT_EQ(Glues(horizontal[line + 1]),
              "2L | -99 (0) | {(1,0)H}2L (1) | {(1,0)H}c* (1) | {(1,0)H}1*L (2)");
    EXPECT_EQ(Glues(horizontal[marked + 3]),
              "M2* | {(1,0)H}c* (1) | {(1,0)H}m2#* (2) | -99 (0) | {(1,0)H}m2 (1)");
}

TEST(PointBlock, BaseTwoMarksTheFirstLeadLine) {
    PreparedGenerator square = Prepared(kSquare2);
    // (0,1) feeds itself through its north side after the axis loop, so its line stays open;
    // (1,1) has nothing to its north and closes.
    const int y1 = At(square, 0, 1), x1 = At(square, 1, 0), top = At(square, 1, 1);
    // With base 2 there is a single lead line, i = 1. On the two axis neighbours of the origin its
    // M tile ends in !M1L, the glue their transition blocks look for; the m tile and the origin's
    // own lead line stay unmarked.
    EXPECT_EQ(Glues(PointBlockOf(square, y1, BlockKind::Vertical)[0]),
              " | {(0,1)V}!M1L (2) | 0,1 (2) | {(0,1)V}M0L (2) | -99 (0)");
    EXPECT_EQ(Glues(PointBlockOf(square, y1, BlockKind::Vertical)[1]),
              " | {(0,1)V}m1L (2) | 0,1 (2) | {(0,1)V}m0L (2) | -99 (0)");
    EXPECT_EQ(Glues(PointBlockOf(square, x1, BlockKind::Horizontal)[0]),
              " | 1,0 (2) | {(1,0)H}!M1L (2) | -99 (0) | {(1,0)H}M0L (2)");
    // Closing affects the north side alone: the flank glue 0,1 is still there, named after the
    // axis point of the row.
    EXPECT_EQ(Glues(PointBlockOf(square, top, BlockKind::Vertical)[0]),
              " | -99 (0) | 0,1 (2) | {(1,1)V}M0L (2) | -99 (0)");
    EXPECT_EQ(Glues(PointBlockOf(square, 0, BlockKind::Vertical)[0]),
              " | {(0,0)V}M1L (2) | 0,1 (2) | {(0,0)V}M0L (2) | -99 (0)");
}

TEST(PointBlock, BlocksThatGrowSouthOrWestCountDown) {
    // comb, (4,3) entered from the north: its vertical block grows south.
    PreparedGenerator c = Prepared(kComb);
    // Here i counts from the side of entry, so line i lies at y = 6 - i. The north side carries i
    // - 1 and the south side i, the reverse of a block that grows north.
    Tileset south = PointBlockOf(c, At(c, 4, 3), BlockKind::Vertical);
    EXPECT_EQ(south[0].prefix, "{(4,3)V}");
    // Positions y = 5, 4, 3, 2, 1: only (1,5) is present. The line is never closed.
    EXPECT_EQ(Glues(south[0]), " | {(4,3)V}M0L (2) | 0,5 (2) | {(4,3)V}M1L (2) | -99 (0)");
    EXPECT_EQ(Glues(south[2]), " | {(4,3)V}M1L (2) | -99 (0) | {(4,3)V}M2L (2) | -99 (0)");
    EXPECT_EQ(Glues(south[8]), " | {(4,3)V}M4L (2) | -99 (0) | {(4,3)V}M5L (2) | -99 (0)");
    // This is the m tile of the last line, i = 5, at 2 * (5 - 1) + 1 = 9. Its south glue m5L stays
    // open because the transition block of (4,3) takes it on its north side.
    EXPECT_EQ(Glues(south[9]), " | {(4,3)V}m4L (2) | -99 (0) | {(4,3)V}m5L (2) | -99 (0)");
    // The marked increment of the "m" kind for i = 5: entered from the north and never closed.
    EXPECT_EQ(Glues(south[GroupStart(PointGroup::MarkedIncrement, 6) + 9]),
              "M5* | {(4,3)V}m5 (1) | {(4,3)V}c* (1) | {(4,3)V}m5#* (2) | -99 (0)");
    // The mirrored position of i = 0 is the absent (0,6).
    const std::size_t crossings = GroupStart(PointGroup::Crossings, 6);
    const std::size_t carry = GroupStart(PointGroup::LineCarry, 6);
    EXPECT_EQ(Written(south[crossings], kEast), "{-1H}m0L");
    EXPECT_EQ(south[crossings].sides[kEast].strength, 2);
    EXPECT_EQ(Glues(south[crossings + 6]),
              "5L | {(4,3)V}5L (1) | {-1H}0*L (2) | {(4,3)V}#0L (2) | {(4,3)V}#[0]{(0,0)V} (1)");
    EXPECT_EQ(Written(south[crossings + 9], kEast), "{-1H}0*L");
    EXPECT_EQ(Glues(south[carry + 1]),
              "0 | {(4,3)V}#[0]0L (2) | {-1H}m0 (1) | {(4,3)V}0*L (2) | {(4,3)V}<L (1)");
    EXPECT_EQ(Written(south[carry + 2], kEast), "{-1H}0*L");
    // i = 1 mirrors to (0,5).
    EXPECT_EQ(Written(south[crossings + 10], kEast), "{(0,5)H}m0L");

    // backward, (2,2) entered from the east: its horizontal block grows west, x = 3, 2, 1.
    PreparedGenerator b = Prepared(kBackward);
    // For base 4, line i lies at x = 4 - i. East carries i - 1 and west carries i, and the flank
    // glue of the first line is named after the axis point of its column, 3,0.
    Tileset west = PointBlockOf(b, At(b, 2, 2), BlockKind::Horizontal);
    EXPECT_EQ(Glues(west[0]), " | 3,0 (2) | {(2,2)H}M0L (2) | -99 (0) | {(2,2)H}M1L (2)");
    EXPECT_EQ(Glues(west[2]), " | -99 (0) | {(2,2)H}M1L (2) | -99 (0) | {(2,2)H}M2L (2)");
}

TEST(PointBlock, ColouredTilesNameTheAxisPoints) {
    // lShape: the y axis points (0,0), (0,1), (0,2) have indices 0, 3, 4; the x axis 0, 1, 2.
    PreparedGenerator l = Prepared(kLShape);
    // The number in brackets in a glue is the index of the axis point at position i: in a vertical
    // block #[3] stands for (0,1) and #[4] for (0,2).
    Tileset v = PointBlockOf(l, At(l, 1, 0), BlockKind::Vertical);
    const std::size_t newValue = GroupStart(PointGroup::NewValue, 3);
    const std::size_t crossings = GroupStart(PointGroup::Crossings, 3);
    const std::size_t carry = GroupStart(PointGroup::LineCarry, 3);
    // The east glue #[3]1 is also the west glue of the first crossing for i = 1 below, so the two
    // tiles fit side by side just as long as both groups write the index alike.
    EXPECT_EQ(Glues(v[newValue]),
              "0#* | {(1,0)V}1 (1) | {(1,0)V}#[3]1 (1) | {(1,0)V}0#* (2) | {(1,0)V}<M (1)");
    EXPECT_EQ(Glues(v[newValue + 1]),
              "M0#* | {(1,0)V}M1 (1) | {(1,0)V}#[3]1 (1) | {(1,0)V}M0#* (2) | {(1,0)V}<M (1)");
    EXPECT_EQ(Written(v[newValue + 3], kEast), "{(1,0)V}#[4]1");
    // The crossings for i = 1.
    EXPECT_EQ(Glues(v[crossings + 10]),
              "2L | {(1,0)V}0*L (2) | {(0,1)H}m0L (2) | {(1,0)V}2L (1) | {(1,0)V}#[3]1 (1)");
    // The east glue belongs to the horizontal block of (0,1), and its text already names that
    // block. The flag must be off, because the tile's own prefix {(1,0)V} does not apply to it.
    EXPECT_FALSE(v[crossings + 10].sides[kEast].prefixed);
    EXPECT_EQ(Glues(v[crossings + 14]),
              "0L | {(1,0)V}0L (1) | {(0,1)H}0 (1) | {(1,0)V}0L (1) | {(1,0)V}>[3] (1)");
    EXPECT_EQ(Glues(v[crossings + 16]),
              "2L | {(1,0)V}#0L (2) | {(0,1)H}m0 (1) | {(1,0)V}2L (1) | {(1,0)V}#[3]{(1,0)V} (1)");
    EXPECT_EQ(Glues(v[carry + 1]),
              "0 | {(1,0)V}0*L (2) | {(0,0)H}0*L (2) | {(1,0)V}#[0]0L (2) | {(1,0)V}<L (1)");

    Tileset h = PointBlockOf(l, At(l, 1, 0), BlockKind::Horizontal);
    // In a horizontal block the index comes from the x axis and the crossing hands over to the
    // north: offset 20 is i = 2, the point (2,0) with index 2.
    EXPECT_EQ(Glues(h[crossings + 20]),
              "2L | {(2,0)V}m0L (2) | {(1,0)H}0*L (2) | {(1,0)H}#[2]1 (1) | {(1,0)H}2L (1)");
    EXPECT_EQ(Written(h[crossings + 16], kSouth), "{(1,0)H}#[1]{(1,0)H}");
}

TEST(TransitionBlock, ForwardBlocksOfOrdinaryPoints) {
    // ring: (0,2) is index 5 and grows from (0,1), index 3; (1,2) is index 6.
    PreparedGenerator r = Prepared(kRing);
    std::string messages;
    Tileset north = TransitionOf(r, At(r, 0, 2), &messages);
    EXPECT_EQ(messages,
              "Creating transition block for type 5 counter (0, 2).\n"
              "\tInput is type 3(0, 1) from the S with prefix {(0,1)V}\n");
    ASSERT_EQ(north.size(), 20u);
    for (const Tile& tile : north) {
        EXPECT_EQ(tile.prefix, "{(0,2)T}");
        EXPECT_EQ(tile.color, "RGB(100,100,100)");
    }
    // The south side takes M2L, the last lead line of the input's vertical block for base 3. The
    // north and east sides start the point's own blocks at 0, and these are the glues their first
    // lead lines expect.
    EXPECT_EQ(Glues(north[0]), "M0 | {(0,2)V}M0L (2) | {(0,2)H}m0L (2) | {(0,1)V}M2L (2) | -99 (0)");
    // The glue belongs to the vertical block {(0,2)V}, not to this block's prefix {(0,2)T}, so it
    // must not be marked as prefixed.
    EXPECT_FALSE(north[0].sides[kNorth].prefixed);
    EXPECT_EQ(Glues(north[2]), "M0@ | {(0,2)T}M0 (1) | {(0,2)T}@ (1) | {(0,1)V}M2#* (2) | -99 (0)");
    EXPECT_EQ(Glues(north[16]),
              "M0L | {(0,2)V}0*L (2) | {(0,2)H}0*L (2) | {(0,2)T}@0L (2) | {(0,2)T}M<@ (1)");

    // The same string is passed again without being cleared, and the comparison below holds only
    // if the call replaces the earlier text.
    Tileset east = TransitionOf(r, At(r, 1, 2), &messages);
    EXPECT_EQ(messages,
              "Creating transition block for type 6 counter (1, 2).\n"
              "\tInput is type 5(0, 2) from the W with prefix {(0,2)H}\n");
    ASSERT_EQ(east.size(), 20u);
    // The capital M follows the direction of entry: entered from the west, the point starts its
    // horizontal block with M0L and its vertical one with m0L, the other way round from (0,2).
    EXPECT_EQ(Glues(east[0]), "M0 | {(1,2)V}m0L (2) | {(1,2)H}M0L (2) | -99 (0) | {(0,2)H}M2L (2)");
    // The order of the tiles is part of the expectation, and labels repeat within a block, so
    // other tests tell tiles apart by index or by their glues.
    std::vector<std::string> labels;
    for (const Tile& tile : east) labels.push_back(tile.label);
    EXPECT_EQ(labels,
              (std::vector<std::string>{"M0", "M0", "M0@", "M0@", "0@", "0",   "@0L", "0L", "M0", "M0",
                                        "0",  "0",  "0@",  "0@",  "0L", "@0L", "M0L", "M0", "M0", "M0"}));
}

TEST(TransitionBlock, AxisNeighboursReadTheFirstPoint) {
    PreparedGenerator r = Prepared(kRing);
    Tileset block = TransitionOf(r, At(r, 0, 1));  // fed by (0,2) through the axis loop
    ASSERT_EQ(block.size(), 20u);
    // An axis neighbour reads two blocks: the first tile continues the origin's last lead line,
    // while the next two read the block of the feeding point (0,2).
    EXPECT_EQ(Glues(block[0]), " | {(0,1)V}M0L (2) | {(0,1)H}m0L (2) | {(0,0)V}M2L (2) | -99 (0)");
    EXPECT_EQ(Glues(block[1]), "0@ | {(0,1)T}@ (2) | {(0,1)T}@> (1) | {(0,2)V}M2#* (2) | {(0,1)T}! (2)");
    EXPECT_EQ(Glues(block[2]), "0@ | {(0,1)T}@0L (2) | {(0,1)H}m0 (1) | {(0,2)V}M2L (2) | {(0,1)T}! (2)");
    // The east glue ! fits the west glue of the two tiles before it, so this tile attaches to the
    // west of either.
    EXPECT_EQ(Glues(block[3]), "M0@ | {(0,1)T}M0 (1) | {(0,1)T}! (2) | -99 (0) | -99 (0)");

    // Base 2: (0,1), index 2, is its own input.
    PreparedGenerator square = Prepared(kSquare2);
    std::string messages;
    Tileset own = TransitionOf(square, At(square, 0, 1), &messages);
    EXPECT_EQ(messages,
              "Creating transition block for type 2 counter (0, 1).\n"
              "\tInput is type 2(0, 1) from the S with prefix {(0,1)V}\n");
    // Two tiles more than the 20 of the ring's (0,1): the first-line tiles appear both for the
    // point's own M1L and for the origin's, as tiles 0 and 2 show.
    ASSERT_EQ(own.size(), 22u);
    std::vector<std::string> labels;
    for (std::size_t t = 0; t < 6; ++t) labels.push_back(own[t].label);
    EXPECT_EQ(labels, (std::vector<std::string>{"M0", "M0", "M0", "0@", "0@", "M0@"}));
    EXPECT_EQ(Glues(own[0]), "M0 | {(0,1)V}M0L (2) | {(0,1)H}m0L (2) | {(0,1)V}M1L (2) | -99 (0)");
    EXPECT_EQ(Glues(own[2]), "M0 | {(0,1)V}M0L (2) | {(0,1)H}m0L (2) | {(0,0)V}M1L (2) | -99 (0)");
    // This is the marked glue that the vertical block of (0,1) puts on the north side of its first
    // lead line in base 2.
    EXPECT_EQ(Written(own[4], kSouth), "{(0,1)V}!M1L");
    // (1,0), index 1, of the same square grows from the west.
    Tileset x1 = TransitionOf(square, At(square, 1, 0), &messages);
    EXPECT_EQ(messages,
              "Creating transition block for type 1 counter (1, 0).\n"
              "\tInput is type 1(1, 0) from the W with prefix {(1,0)H}\n");
    EXPECT_EQ(Written(x1[4], kWest), "{(1,0)H}!M1L");
    // (1,1) is ordinary: lead line end, marked overflow and the rest.
    EXPECT_EQ(TransitionOf(square, At(square, 1, 1)).size(), 20u);
}

TEST(TransitionBlock, OuterOutputGetsItsGlues) {
    PreparedGenerator b = Prepared(kBackward);
    Tileset block = TransitionOf(b, At(b, 3, 2));  // (3,2), feeding (2,2) through its west side
    ASSERT_EQ(block.size(), 20u);
    // The outer glues sit on four pairs of tiles: m0L, m0, 0 and 0*L. In this table the glues that
    // end in L have strength 2 and the others strength 1.
    const std::size_t outer[] = {0, 1, 2, 3, 8, 9, 18, 19};
    const char* expected[] = {"{(2,2)H}m0L", "{(2,2)H}m0L", "{(2,2)H}m0",  "{(2,2)H}m0",
                              "{(2,2)H}0",   "{(2,2)H}0",   "{(2,2)H}0*L", "{(2,2)H}0*L"};
    const int strengths[] = {2, 2, 1, 1, 1, 1, 2, 2};
    for (int n = 0; n < 8; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Written(block[outer[n]], kWest), expected[n]);
        EXPECT_EQ(block[outer[n]].sides[kWest].strength, strengths[n]);
        // The glue names the block of (2,2), another point, so the prefix of this tile must not be
        // added to it.
        EXPECT_FALSE(block[outer[n]].sides[kWest].prefixed);
    }
}

TEST(TransitionBlock, BackwardPointsGetTheReverseGrowthBlock) {
    PreparedGenerator b = Prepared(kBackward);
    std::string messages;
    // A point entered from the north or the east gets its transition block after its own point
    // block instead of before it, and the block has 16 tiles, not 20.
    Tileset block = TransitionOf(b, At(b, 2, 2), &messages);  // input (3,2) to its east, no outputs
    EXPECT_EQ(messages,
              "Creating reverse growth transition block for type 7 counter (2, 2).\n\tInput is from E.\n");
    ASSERT_EQ(block.size(), 16u);
    EXPECT_EQ(TransitionBlockSize(b.points, b.base, At(b, 2, 2)), 16);
    for (const Tile& tile : block) {
        EXPECT_EQ(tile.prefix, "{(2,2)T}");
        EXPECT_EQ(tile.color, "RGB(100,100,100)");
    }
    // The east side takes m3L from the point's own horizontal block: 3 is base - 1, the last lead
    // line of a block that grew west. With no outputs, the south and west sides stay empty.
    EXPECT_EQ(Glues(block[0]), "M0 | {(2,2)V}m0L (2) | {(2,2)H}m3L (2) | -99 (0) | -99 (0)");
    EXPECT_EQ(Glues(block[1]), "m0@ | {(2,2)T}@ (1) | {(2,2)H}m3#* (2) | -99 (0) | {(2,2)T}m0 (1)");
    EXPECT_EQ(Glues(block[15]), "@0L | {(2,2)V}m0 (1) | {(2,2)T}@L (2) | {(2,2)T}m<@ (1) | -99 (0)");
    std::vector<std::string> labels;
    for (const Tile& tile : block) labels.push_back(tile.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"M0", "m0@", "0@", "0", "0L", "0L", "m0", "0", "0", "@", "@",
                                                "0L", "@0L", "m0", "0", "@0L"}));

    // comb, (4,3) entered from the north, with outputs (4,2) forward and (3,3) outer.
    PreparedGenerator c = Prepared(kComb);
    Tileset south = TransitionOf(c, At(c, 4, 3), &messages);
    EXPECT_EQ(messages,
              "Creating reverse growth transition block for type 11 counter (4, 3).\n\tInput is from N.\n");
    // The north side closes the point's own southward block at m5L. The south side starts the
    // block of the forward output and the west side that of the outer output, both at 0.
    EXPECT_EQ(Glues(south[0]), "M0 | {(4,3)V}m5L (2) | {(4,3)H}m0L (2) | {(4,2)V}m0L (2) | {(3,3)H}m0L (2)");
    EXPECT_EQ(Written(south[1], kWest), "{(3,3)H}0*L");
    EXPECT_EQ(south[1].sides[kWest].strength, 2);
}

TEST(Blocks, SideLabelsAreDistinctWithinEveryBlock) {
    for (const Coordinates& shape : {kSquare2, kLShape, kRing, kBackward, kComb}) {
        PreparedGenerator g = Prepared(shape);
        for (std::size_t j = 0; j < g.points.Size(); ++j) {
            std::vector<Tileset> blocks = {PointBlockOf(g, static_cast<int>(j), BlockKind::Vertical),
                                           PointBlockOf(g, static_cast<int>(j), BlockKind::Horizontal)};
            // The origin has no transition block, so only its two point blocks are checked.
            if (j != 0) blocks.push_back(TransitionOf(g, static_cast<int>(j)));
            for (const Tileset& block : blocks) {
                std::set<std::string> names;
                // Labels repeat inside a block, so the key is the four side labels joined.
                // Strengths are left out: two tiles that differ in strength alone would count as
                // the same and fail the test.
                for (const Tile& t : block)
                    names.insert(t.sides[0].label + "|" + t.sides[1].label + "|" + t.sides[2].label + "|" +
                                 t.sides[3].label);
                EXPECT_EQ(names.size(), block.size()) << "base " << g.base << ", point " << j;
            }
        }
    }
}
