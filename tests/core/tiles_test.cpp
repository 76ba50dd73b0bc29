#include <string>

#include <gtest/gtest.h>

#include "TestUtil.h"
#include "tiles/Tile.h"
#include "tiles/TilesetWriter.h"

namespace {

TileSide Side(const std::string& label, int strength, bool prefixed) {
    TileSide side;
    side.label = label;
    side.strength = strength;
    side.prefixed = prefixed;
    return side;
}

void ExpectSide(const TileSide& side, const std::string& label, int strength, bool prefixed) {
    EXPECT_EQ(side.label, label);
    EXPECT_EQ(side.strength, strength);
    EXPECT_EQ(side.prefixed, prefixed);
}

// The tile of the worked file record: prefix {(1,0)V}, label x, dark red, four kinds of side.
Tile WorkedTile() {
    Tile tile;
    tile.prefix = "{(1,0)V}";
    tile.label = "x";
    tile.color = "RGB(127,0,0)";
    tile.sides[0] = Side("a", 1, true);
    tile.sides[1] = Side("b", 2, false);
    tile.sides[3] = Side("c", 0, true);
    return tile;
}

}  // namespace

TEST(Tile, RotatesWholeSidesClockwise) {
    Tile tile("t");
    tile.sides[0] = Side("a", 2, true);
    tile.sides[1] = Side("b", 1, false);
    tile.sides[3] = Side("c", 2, true);
    tile.label = "L";
    tile.prefix = "P";
    Tile turned = tile;
    turned.Rotate(90);
    ExpectSide(turned.sides[0], "c", 2, true);
    ExpectSide(turned.sides[1], "a", 2, true);
    ExpectSide(turned.sides[2], "b", 1, false);
    ExpectSide(turned.sides[3], "-99", 0, true);
    EXPECT_EQ(turned.label, "L");
    EXPECT_EQ(turned.prefix, "P");
    EXPECT_EQ(turned.name, "t");

    Tile by270 = tile;
    by270.Rotate(270);
    ExpectSide(by270.sides[3], "a", 2, true);   // north goes west
    ExpectSide(by270.sides[0], "b", 1, false);  // east goes north

    Tile four = tile, two = tile;
    for (int i = 0; i < 4; ++i) four.Rotate(90);
    two.Rotate(180);
    two.Rotate(180);
    for (int s = 0; s < 4; ++s) {
        ExpectSide(four.sides[s], tile.sides[s].label, tile.sides[s].strength, tile.sides[s].prefixed);
        ExpectSide(two.sides[s], tile.sides[s].label, tile.sides[s].strength, tile.sides[s].prefixed);
    }
}

TEST(TileDeathTest, RotateByAnInvalidAngleEndsTheProcess) {
    Tile tile;
    // The message goes to std::cout; a death test reads stderr, so point the one at the other.
    for (int angle : {45, -90, 0, 360}) {
        SCOPED_TRACE(angle);
        EXPECT_EXIT(
            {
                std::cout.rdbuf(std::cerr.rdbuf());
                tile.Rotate(angle);
            },
            testing::ExitedWithCode(1),
            "Error:  Invalid input to Tile::Rotate - " + std::to_string(angle) + "\n");
    }
}

TEST(Tile, ListHelpers) {
    Tileset list = {Tile("a"), Tile("b")};
    Tileset empty;
    AppendTiles(empty, list);
    ASSERT_EQ(list.size(), 2u);
    AppendTiles(list, list);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[2].name, "a");
    EXPECT_EQ(list[3].name, "b");

    Tileset moved = {Tile("c")};
    AppendTiles(std::move(moved), list);
    EXPECT_EQ(list.size(), 5u);
    EXPECT_EQ(list[4].name, "c");
    EXPECT_TRUE(moved.empty());

    SetPrefix(list, "{p}");
    for (const Tile& t : list) EXPECT_EQ(t.prefix, "{p}");

    Tile t;
    t.SetAllPrefixed(false);
    for (const TileSide& s : t.sides) EXPECT_FALSE(s.prefixed);

    EXPECT_EQ(IntToString(0), "0");
    EXPECT_EQ(IntToString(-42), "-42");
    EXPECT_EQ(IntToString(-9223372036854775807LL - 1), "-9223372036854775808");
    EXPECT_EQ(OppositeSide(3), 1);
    EXPECT_EQ(OppositeSide(0), 2);
    EXPECT_EQ(SideName(2), "S");
    EXPECT_EQ(SideName(4), "ERROR");
    EXPECT_EQ(SideName(-1), "ERROR");
}

TEST(TilesetWriter, WritesTheWorkedRecord) {
    Tileset list = {WorkedTile()};
    TempFile file("", ".tds");
    ASSERT_TRUE(WriteTileset(list, file.Path()));
    EXPECT_EQ(ReadWholeFile(file.Path()),
              "TILENAME {(1,0)V}a|b|-99|c\n"
              "TILECOLOR RGB(127,0,0)\n"
              "LABEL {(1,0)V}x\n"
              "NORTHBIND 1\n"
              "EASTBIND 2\n"
              "SOUTHBIND 0\n"
              "WESTBIND 0\n"
              "NORTHLABEL {(1,0)V}a\n"
              "EASTLABEL b\n"
              "SOUTHLABEL -99\n"
              "WESTLABEL {(1,0)V}c\n"
              "CREATE\n"
              "\n");
    EXPECT_EQ(list[0].name, "a|b|-99|c");  // the filled name stays with the tile
}

TEST(TilesetWriter, DefaultTilesSuffixesAndKeptNames) {
    Tile plain;
    Tile suffixed;
    suffixed.prefix = "P";
    suffixed.suffix = "S";
    suffixed.sides[0] = Side("-99", 0, true);  // no glue: never prefixed nor suffixed
    suffixed.sides[1] = Side("e", 1, false);   // unprefixed glue still gets the suffix
    Tile named("kept");
    named.sides[2] = Side("z", 2, true);
    Tileset list = {plain, suffixed, named};

    TempFile file("", ".tds");
    ASSERT_TRUE(WriteTileset(list, file.Path()));
    const std::string first = ReadWholeFile(file.Path());
    EXPECT_EQ(first,
              "TILENAME -99|-99|-99|-99\nLABEL \nNORTHBIND 0\nEASTBIND 0\nSOUTHBIND 0\nWESTBIND 0\n"
              "NORTHLABEL -99\nEASTLABEL -99\nSOUTHLABEL -99\nWESTLABEL -99\nCREATE\n\n"
              "TILENAME P-99|e|-99|-99S\nLABEL PS\nNORTHBIND 0\nEASTBIND 1\nSOUTHBIND 0\nWESTBIND 0\n"
              "NORTHLABEL -99\nEASTLABEL eS\nSOUTHLABEL -99\nWESTLABEL -99\nCREATE\n\n"
              "TILENAME kept\nLABEL \nNORTHBIND 0\nEASTBIND 0\nSOUTHBIND 2\nWESTBIND 0\n"
              "NORTHLABEL -99\nEASTLABEL -99\nSOUTHLABEL z\nWESTLABEL -99\nCREATE\n\n");

    // Writing again reuses the names filled the first time.
    list[0].sides[0].label = "changed";
    ASSERT_TRUE(WriteTileset(list, file.Path()));
    EXPECT_EQ(ReadWholeFile(file.Path()).substr(0, 25), "TILENAME -99|-99|-99|-99\n");
}

TEST(TilesetWriter, StreamedTilesKeepEmptyNamesAndEveryByteOfTextsAndStrengths) {
    // Texts of every length from 0 to 40, so that short and long pieces are copied whole.
    Tileset list;
    std::string expected;
    for (int n = 0; n <= 40; ++n) {
        SCOPED_TRACE(n);
        auto text = [](int length, char first) {
            std::string t;
            for (int i = 0; i < length; ++i) t += static_cast<char>(first + i % 26);
            return t;
        };
        Tile tile;
        tile.prefix = text(n % 19, 'P' - 'A' + 'a');
        tile.label = text(n, 'a');
        tile.color = n % 2 ? text(n / 2, 'A') : "";
        // Strengths of one digit, and of several or negative ones on a few tiles.
        for (int s = 0; s < 4; ++s)
            tile.sides[s] = Side(text((n + 3 * s) % 23, 'a' + s), n % 10 == 9 ? s * 7 - 3 : s, s % 2 == 0);
        tile.sides[n % 4].label = "-99";
        list.push_back(tile);

        auto written = [&](const TileSide& side) {
            return side.label == "-99" ? side.label : (side.prefixed ? tile.prefix : "") + side.label;
        };
        expected += "TILENAME " + tile.prefix + tile.sides[0].label + "|" + tile.sides[1].label + "|" +
                    tile.sides[2].label + "|" + tile.sides[3].label + "\n";
        if (!tile.color.empty()) expected += "TILECOLOR " + tile.color + "\n";
        expected += "LABEL " + tile.prefix + tile.label + "\nNORTHBIND " +
                    std::to_string(tile.sides[0].strength) + "\nEASTBIND " +
                    std::to_string(tile.sides[1].strength) + "\nSOUTHBIND " +
                    std::to_string(tile.sides[2].strength) + "\nWESTBIND " +
                    std::to_string(tile.sides[3].strength) + "\n";
        expected += "NORTHLABEL " + written(tile.sides[0]) + "\nEASTLABEL " + written(tile.sides[1]) +
                    "\nSOUTHLABEL " + written(tile.sides[2]) + "\nWESTLABEL " + written(tile.sides[3]) +
                    "\nCREATE\n\n";
    }

    // The streaming writer names nothing; WriteTileset names every tile it writes.
    TempFile streamed("", ".tds");
    TilesetFileWriter writer;
    ASSERT_TRUE(writer.Open(streamed.Path()));
    writer.Write(list);
    ASSERT_TRUE(writer.Close());
    EXPECT_EQ(ReadWholeFile(streamed.Path()), expected);
    for (const Tile& tile : list) EXPECT_EQ(tile.name, "");

    TempFile whole("", ".tds");
    ASSERT_TRUE(WriteTileset(list, whole.Path()));
    EXPECT_EQ(ReadWholeFile(whole.Path()), expected);
    EXPECT_EQ(list[3].name, list[3].sides[0].label + "|" + list[3].sides[1].label + "|" +
                                list[3].sides[2].label + "|" + list[3].sides[3].label);
}

TEST(TilesetWriter, EmptyListAndFailures) {
    Tileset empty;
    TempFile file("old", ".tds");
    EXPECT_TRUE(WriteTileset(empty, file.Path()));
    EXPECT_EQ(ReadWholeFile(file.Path()), "");
    EXPECT_FALSE(WriteTileset(empty, "/nonexistent/dir/out.tds"));

    // A full disk is a failure, whether it shows while writing or only when the file closes.
    Tileset one = {WorkedTile()};
    EXPECT_FALSE(WriteTileset(one, "/dev/full"));
    Tileset many(20000, WorkedTile());
    EXPECT_FALSE(WriteTileset(many, "/dev/full"));
}
