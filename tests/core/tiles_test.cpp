/*
 * Checks the tile model, the side helpers, the colours and the .tds writer against literal values.
 * Small helpers build and compare whole sides, and one fixed tile is the input of the record and
 * failure tests. The writer tests write a list to a temporary file, read all its bytes back and
 * compare them with the expected record text. WriteTileset also fills empty tile names in the list
 * it is given, so a list written twice carries state from the first call to the second.
 */
#include <string>

#include <gtest/gtest.h>

#include <stdexcept>

#include "TestUtil.h"
#include "tiles/Tile.h"
#include "tiles/TilesetWriter.h"

using namespace vantrel::model;
using namespace vantrel::tiles;

namespace {

TileSide MakeSide(const std::string& label, int strength, bool prefixed) {
    TileSide side;
    side.label = label;
    side.strength = strength;
    side.prefixed = prefixed;
    return side;
}

void ExpectSide(const TileSide& side, const std::string& label, Strength strength, bool prefixed) {
    EXPECT_EQ(side.label, label);
    EXPECT_EQ(side.strength, strength);
    EXPECT_EQ(side.prefixed, prefixed);
}

// The tile of the worked file record: prefix {(1,0)V}, label x, dark red, four kinds of side.
Tile WorkedTile() {
    Tile tile;
    tile.prefix = "{(1,0)V}";
    tile.label = "x";
    tile.color = TileColor(Rgb{127, 0, 0});
    tile.sides[0] = MakeSide("a", 1, true);
    tile.sides[1] = MakeSide("b", 2, false);
    // sides[2] stays as constructed, without glue. The west side has a glue of strength 0, which
    // is still a glue: it is written with the prefix, as WESTLABEL {(1,0)V}c beside WESTBIND 0.
    tile.sides[3] = MakeSide("c", 0, true);
    return tile;
}

}  // namespace

TEST(Tile, RotatesWholeSidesClockwise) {
    Tile tile("t");
    tile.sides[0] = MakeSide("a", 2, true);
    tile.sides[1] = MakeSide("b", 1, false);
    tile.sides[3] = MakeSide("c", 2, true);
    tile.label = "L";
    tile.prefix = "P";
    Tile turned = tile;
    turned.Rotate(90);
    // A clockwise quarter turn moves side s to (s + 1) % 4, so c comes from west (3) to north (0).
    // Strength and prefix mark travel with the label: b keeps 1 and false on the south.
    ExpectSide(turned.sides[0], "c", 2, true);
    ExpectSide(turned.sides[1], "a", 2, true);
    ExpectSide(turned.sides[2], "b", 1, false);
    // The south side was not set, so what reaches the west is a default side: no glue, strength 0,
    // prefixed.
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

TEST(Tile, RotateByAnInvalidAngleThrowsAndLeavesTheTile) {
    Tile tile;
    tile.sides[kNorth].label = "n";
    // 0 and 360 would leave a tile as it is, yet they are refused just like 45; being a multiple
    // of 90 is not enough.
    for (int angle : {45, -90, 0, 360}) {
        SCOPED_TRACE(angle);
        try {
            tile.Rotate(angle);
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), "Invalid input to Tile::Rotate - " + std::to_string(angle));
        }
        EXPECT_EQ(tile.sides[kNorth].label, "n");
    }
}

TEST(Tile, PrefixesAndNoGlue) {
    Tile t;
    for (const TileSide& s : t.sides) {
        EXPECT_EQ(s.label, kNoGlueLabel);
        EXPECT_FALSE(s.HasGlue());
        EXPECT_TRUE(s.prefixed);
    }
    t.SetAllPrefixed(false);
    for (const TileSide& s : t.sides) EXPECT_FALSE(s.prefixed);
    // A side is without glue only when its whole label is -99. Texts that contain it, such as
    // x-99, or come close, such as -9 and -999, are ordinary glues.
    for (const char* label : {"-9", "-999", "99", "-98", "", "x-99"}) {
        t.sides[0].label = label;
        EXPECT_TRUE(t.sides[0].HasGlue()) << label;
    }
}

TEST(Sides, NumbersNamesAndSteps) {
    struct Case {
        int side;
        int opposite;
        const char* name;
        int dx, dy;
        bool vertical;
    };
    // The steps take y as growing to the north, so north is dy 1 and south dy -1.
    const Case cases[] = {
        {kNorth, kSouth, "N", 0, 1, true},
        {kEast, kWest, "E", 1, 0, false},
        {kSouth, kNorth, "S", 0, -1, true},
        {kWest, kEast, "W", -1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OppositeSide(c.side), c.opposite);
        EXPECT_EQ(SideName(c.side), c.name);
        EXPECT_EQ(StepToward(c.side).dx, c.dx);
        EXPECT_EQ(StepToward(c.side).dy, c.dy);
        EXPECT_EQ(IsVerticalSide(c.side), c.vertical);
    }
    // Numbers just outside 0 to 3 get a fallback instead of an exception: the name ERROR and a
    // step of 0, 0.
    for (int other : {4, -1}) {
        EXPECT_EQ(SideName(other), "ERROR");
        EXPECT_EQ(StepToward(other).dx, 0);
        EXPECT_EQ(StepToward(other).dy, 0);
        EXPECT_FALSE(IsVerticalSide(other));
    }
    EXPECT_EQ(IntToString(0), "0");
    EXPECT_EQ(IntToString(-42), "-42");
    // The smallest long long cannot be written as one literal, because 9223372036854775808 without
    // its sign does not fit the type. For the same reason its digits cannot be had by negating it
    // first, which would overflow.
    EXPECT_EQ(IntToString(-9223372036854775807LL - 1), "-9223372036854775808");
}

TEST(TilesetWriter, WritesTheWorkedRecord) {
    Tileset list = {WorkedTile()};
    TempFile file("", ".tds");
    ASSERT_TRUE(WriteTileset(list, file.Path()));
    // The prefix stands once before the whole TILENAME, not before each label in it, while the
    // label lines put it before each prefixed glue. So b goes without it, and so does -99.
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
    suffixed.sides[0] = MakeSide("-99", 0, true);  // no glue: never prefixed nor suffixed
    suffixed.sides[1] = MakeSide("e", 1, false);   // unprefixed glue still gets the suffix
    Tile named("kept");
    named.sides[2] = MakeSide("z", 2, true);
    Tileset list = {plain, suffixed, named};

    TempFile file("", ".tds");
    ASSERT_TRUE(WriteTileset(list, file.Path()));
    const std::string first = ReadWholeFile(file.Path());
    // The second name line is P, then the filled name -99|e|-99|-99, then S; inside the name e has
    // no suffix, while EASTLABEL gives eS. Tiles without a colour get no TILECOLOR line, but an
    // empty label still gives a LABEL line.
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
    // The first line has 9 characters of keyword and blank, 15 of name and a line end, 25 in all.
    EXPECT_EQ(ReadWholeFile(file.Path()).substr(0, 25), "TILENAME -99|-99|-99|-99\n");
}

TEST(TilesetWriter, StreamedTilesKeepEmptyNamesAndEveryByteOfTextsAndStrengths) {
    // Texts of 0 to 40 bytes, so that every way of copying a short or long piece is used, and
    // strengths of several digits or negative ones.
    Tileset list(3);
    list[0].prefix = "P";
    list[0].label = "ab";
    list[0].color = TileColor::FromText("RGB");
    list[0].sides[0] = MakeSide("abcd", 0, true);
    list[0].sides[1] = MakeSide("abcdefg", 1, false);
    list[0].sides[2] = MakeSide("abcdefgh", 2, true);
    list[1].prefix = "{(10,12)V}";
    list[1].label = "abcdefghijklmnopq";
    list[1].sides[0] = MakeSide("abcdefghijklmnop", 12, true);
    list[1].sides[1] = MakeSide("abcdefghi", -3, false);
    list[1].sides[3] = MakeSide("abcde", 7, true);
    list[2].label = "abcdefghijklmnopqrstuvwxyzabcdefghijklmn";
    list[2].color = TileColor::FromText("RGB(127,0,0)");
    list[2].sides[3] = MakeSide("abc", 1, false);
    const std::string expected =
        "TILENAME Pabcd|abcdefg|abcdefgh|-99\n"
        "TILECOLOR RGB\n"
        "LABEL Pab\n"
        "NORTHBIND 0\nEASTBIND 1\nSOUTHBIND 2\nWESTBIND 0\n"
        "NORTHLABEL Pabcd\nEASTLABEL abcdefg\nSOUTHLABEL Pabcdefgh\nWESTLABEL -99\n"
        "CREATE\n\n"
        "TILENAME {(10,12)V}abcdefghijklmnop|abcdefghi|-99|abcde\n"
        "LABEL {(10,12)V}abcdefghijklmnopq\n"
        "NORTHBIND 12\nEASTBIND -3\nSOUTHBIND 0\nWESTBIND 7\n"
        "NORTHLABEL {(10,12)V}abcdefghijklmnop\nEASTLABEL abcdefghi\nSOUTHLABEL -99\n"
        "WESTLABEL {(10,12)V}abcde\n"
        "CREATE\n\n"
        "TILENAME -99|-99|-99|abc\n"
        "TILECOLOR RGB(127,0,0)\n"
        "LABEL abcdefghijklmnopqrstuvwxyzabcdefghijklmn\n"
        "NORTHBIND 0\nEASTBIND 0\nSOUTHBIND 0\nWESTBIND 1\n"
        "NORTHLABEL -99\nEASTLABEL -99\nSOUTHLABEL -99\nWESTLABEL abc\n"
        "CREATE\n\n";

    // The streaming writer names nothing; WriteTileset names every tile it writes.
    TempFile streamed("", ".tds");
    TilesetFileWriter writer;
    ASSERT_TRUE(writer.Open(streamed.Path()));
    writer.Write(list);
    ASSERT_TRUE(writer.Close());
    EXPECT_EQ(ReadWholeFile(streamed.Path()), expected);
    // The streaming writer makes up the missing names for the file only, so the list must still
    // have empty names here, before WriteTileset fills them below.
    for (const Tile& tile : list) EXPECT_EQ(tile.name, "");

    TempFile whole("", ".tds");
    ASSERT_TRUE(WriteTileset(list, whole.Path()));
    EXPECT_EQ(ReadWholeFile(whole.Path()), expected);
    EXPECT_EQ(list[1].name, "abcdefghijklmnop|abcdefghi|-99|abcde");
}

TEST(TilesetWriter, EmptyListAndFailures) {
    Tileset empty;
    TempFile file("old", ".tds");
    EXPECT_TRUE(WriteTileset(empty, file.Path()));
    EXPECT_EQ(ReadWholeFile(file.Path()), "");
    EXPECT_FALSE(WriteTileset(empty, "/nonexistent/dir/out.tds"));

    // A full disk is a failure, whether it shows while writing or only when the file closes.
    Tileset one = {WorkedTile()};
    // /dev/full is a Linux device that opens like a file and refuses writes for lack of space. One
    // worked record is 188 bytes, few enough to wait in a buffer until the close; 20000 of them
    // make 3760000 bytes.
    EXPECT_FALSE(WriteTileset(one, "/dev/full"));
    Tileset many(20000, WorkedTile());
    EXPECT_FALSE(WriteTileset(many, "/dev/full"));
}

TEST(TileColorTest, NumbersBecomeTextOnlyWhenWrittenAndReadTextIsKept) {
    // Numbers made here are written in the one form the generator writes.
    EXPECT_EQ(TileColor(Rgb{255, 0, 9}).Text(), "RGB(255,0,9)");
    EXPECT_EQ(TileColor(Rgb{0, 10, 100}).Text(), "RGB(0,10,100)");
    EXPECT_TRUE(TileColor().empty());
    EXPECT_EQ(TileColor().Text(), "");
    // A text from a file is kept as written, and its numbers are read once.
    struct Case {
        const char* text;
        bool known;
        Rgb rgb;
    };
    // #0a0B10 is read as hexadecimal pairs in either case: 0a is 10, 0B is 11 and 10 is 16. A part
    // of 256 is above 255, so that colour is not known, but its text is kept all the same.
    const Case cases[] = {{"rgb( 1, 2 ,3 )", true, {1, 2, 3}},
                          {"#0a0B10", true, {10, 11, 16}},
                          {"Blue", true, {0, 0, 255}},
                          {"dark red", false, {}},
                          {"RGB(256,0,0)", false, {}}};
    for (const Case& c : cases) {
        const TileColor color = TileColor::FromText(c.text);
        EXPECT_EQ(color.Text(), c.text);
        EXPECT_TRUE(color.IsText());
        EXPECT_EQ(color.Known(), c.known) << c.text;
        if (c.known) {
            EXPECT_EQ(color.Value(), c.rgb) << c.text;
        }
    }
    // Written into a record, numbers and text give the same bytes for the same colour.
    Tile a("A"), b("A");
    a.color = TileColor(Rgb{127, 0, 0});
    b.color = TileColor::FromText("RGB(127,0,0)");
    EXPECT_EQ(a.color, b.color);
    Tileset one = {a}, two = {b};
    TempFile first("", ".tds"), second("", ".tds");
    ASSERT_TRUE(WriteTileset(one, first.Path()));
    ASSERT_TRUE(WriteTileset(two, second.Path()));
    EXPECT_NE(ReadWholeFile(first.Path()).find("TILECOLOR RGB(127,0,0)\n"), std::string::npos);
    EXPECT_EQ(ReadWholeFile(first.Path()), ReadWholeFile(second.Path()));
}
