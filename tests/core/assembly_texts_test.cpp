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

TEST(AssemblyTexts, Texts) {
    GrownL l(1);
    EXPECT_EQ(DescribePosition(l.simulator, 7, 7),
              "Tile (7, 7): SEED   N: {(0,0)V}M0L (2)   E: {(0,0)H}M0L (2)   S: -99 (0)   W: M (0)");
    EXPECT_EQ(DescribePosition(l.simulator, 8, -3), "(8, -3): empty");
    EXPECT_EQ(AssemblyStatus(l.simulator, 1234567.4),
              "Tiles: 1   Attachments per second: 1,234,567   Box: (7, 7) to (7, 7), 1 x 1   Frontier: 2");
    const std::pair<long long, const char*> numbers[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {-12345, "-12,345"}, {1000000, "1,000,000"}};
    for (const auto& n : numbers) EXPECT_EQ(GroupThousands(n.first), n.second);
}
