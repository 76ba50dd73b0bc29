// The assembly window's search of the tile types list: by name or glue label.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimulatorFixtures.h"
#include "editor/TileTypeSearch.h"

using namespace vantrel::editor;

// Blanks around a query are dropped, so " e " finds SEED and east by name, and a blank query lists
// every type. The query ax finds the same two only through their shared glue Ax:2. Neither -99 nor
// zz finds a type.
TEST(TileTypeSearch, ByNameOrGlueLabelWithoutCase) {
    Tileset tiles;
    tiles.push_back(MakeTile("SEED", {"", "Ax:2", "", ""}));
    tiles.push_back(MakeTile("east", {"", "", "", "Ax:2"}));
    tiles.push_back(MakeTile("top", {"b:1", "", "", ""}));
    TileTypes types;
    ASSERT_TRUE(CompileTileTypes(tiles, types, Quiet()));
    struct Case {
        const char* query;
        std::vector<int> types;
    };
    const Case cases[] = {
        {"", {0, 1, 2}}, {"  ", {0, 1, 2}}, {"ax", {0, 1}}, {"SEED", {0}},
        {" e ", {0, 1}}, {"b", {2}},        {"-99", {}},    {"zz", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(TypesMatching(types, c.query), c.types) << "'" << c.query << "'";
}
