// The texts of the assembly window: a position described, the status line, numbers grouped.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "GrownL.h"
#include "pictures/AssemblyTexts.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::assembly;
using namespace vantrel::pictures;

// Grown to one tile, the assembly is just the seed at (7, 7), so each expected text can be written
// out whole.
TEST(AssemblyTexts, Texts) {
    GrownL l(1);
    // The number in brackets after each glue is its strength: 2 on N and E, 0 on S and W.
    EXPECT_EQ(DescribePosition(l.simulator, 7, 7),
              "Tile (7, 7): SEED   N: {(0,0)V}M0L (2)   E: {(0,0)H}M0L (2)   S: -99 (0)   W: M (0)");
    EXPECT_EQ(DescribePosition(l.simulator, 8, -3), "(8, -3): empty");
    EXPECT_EQ(AssemblyStatus(l.simulator, 1234567.4),
              "Tiles: 1   Attachments per second: 1,234,567   Box: (7, 7) to (7, 7), 1 x 1   Frontier: 2");
    // The cases sit on both sides of the first comma, and the minus sign must not count as a
    // digit: -12345 becomes -12,345.
    const std::pair<long long, const char*> numbers[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {-12345, "-12,345"}, {1000000, "1,000,000"}};
    for (const auto& n : numbers) EXPECT_EQ(GroupThousands(n.first), n.second);
}

TEST(AssemblyTexts, InspectorTellsEverythingOfATile) {
    GrownL l(40, 0, true);
    // The counts are indexed by tile type, so their sum over all types must give back the 40 tiles
    // grown.
    const std::vector<long long> counts = CountPlacedTypes(CellsOf(l.simulator), l.types.Count());
    long long total = 0;
    for (long long n : counts) total += n;
    EXPECT_EQ(total, 40);
    EXPECT_EQ(counts[0], 1);  // SEED, the first tile type
    EXPECT_EQ(InspectorText(l.simulator, l.palette, 7, 7, true, counts[0], true),
              "Pinned tile at (7, 7)\n"
              "Name: SEED\n"
              "Type: 0 of 333 tile types, 1 placed\n"
              "Colour: none, drawn #a0a0a0\n"
              "Attachment: seed tile 1 of 1\n"
              "Inputs: none (a seed tile)\n"
              "Part: the seed\n"
              "N: {(0,0)V}M0L, strength 2\n"
              "E: {(0,0)H}M0L, strength 2\n"
              "S: no glue\n"
              "W: M, strength 0\n");
    // Where growth ends is not fixed here, so this tile's text is checked in pieces, unlike the
    // seed's.
    long long x = 0, y = 0;
    ASSERT_TRUE(l.simulator.LastPlaced(x, y));
    // A count of -1 leaves out the "placed" part of the type line, and false for pinned starts the
    // text with "Tile at".
    const std::string last = InspectorText(l.simulator, l.palette, x, y, false, -1, true);
    EXPECT_EQ(last.rfind("Tile at (", 0), 0u) << last;
    EXPECT_NE(last.find("\nAttachment: 40 of 40 tiles\n"), std::string::npos) << last;
    EXPECT_EQ(last.find(" placed\n"), std::string::npos) << last;
    EXPECT_EQ(last.find("Inputs: none"), std::string::npos) << last;
    // A tileset not generated here has no parts; an empty position says so.
    EXPECT_EQ(InspectorText(l.simulator, l.palette, x, y, false, -1, false).find("Part:"), std::string::npos);
    // An empty position gives this one line only, even with a count of 0 and parts switched on.
    EXPECT_EQ(InspectorText(l.simulator, l.palette, 100, 7, false, 0, true), "(100, 7): empty\n");
}

TEST(AssemblyTexts, ConstructionPartFromTheName) {
    // The letter after the point picks the part, V vertical and H horizontal, whatever follows the
    // brace. An unknown letter such as Q, or a name cut off inside the brace, falls back to a
    // shape tile.
    const std::pair<const char*, const char*> names[] = {
        {"SEED", "the seed"},
        {"{(0,0)V}M1L|-99|M0L|-99", "vertical point block of point (0, 0)"},
        {"{(12,-3)H}#[1]1|x", "horizontal point block of point (12, -3)"},
        {"{(1,0)T}{(1,0)V}m0L", "transition block of point (1, 0)"},
        {"{(1,0)Q}x", "a shape tile"},
        {"{(1,0", "a shape tile"},
        {"plain", "a shape tile"},
    };
    for (const auto& n : names) EXPECT_EQ(ConstructionPart(n.first, true), n.second) << n.first;
    // With the flag off even SEED has no part.
    EXPECT_EQ(ConstructionPart("SEED", false), "");
}
