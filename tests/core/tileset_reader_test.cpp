// The tileset and seed file readers: what the writer and other tools write, every error with its
// line, and the round trip of the golden tilesets through the writer.

#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestUtil.h"
#include "tiles/TilesetReader.h"
#include "tiles/TilesetWriter.h"

using namespace vantrel::model;
using namespace vantrel::tiles;

namespace {

// Feeds small texts and files to the tileset and seed readers and compares the resulting lists and
// the collected messages with exact expected values. A tileset read appends tiles to the list it
// is given, and a seed read then looks up its names in that list, so the seed tests fill a tileset
// before they read any seeds. The helpers build a complete record with one bound side, check a
// single side, and flatten tiles to strings so that whole lists can be compared. Messages are
// compared as full text, so an extra, missing or reordered one fails a test.
std::string Record(const std::string& name, const std::string& north = "n") {
    return "TILENAME " + name + "\nLABEL L\nNORTHBIND 2\nEASTBIND 0\nSOUTHBIND 0\nWESTBIND 0\nNORTHLABEL " +
           north + "\nEASTLABEL -99\nSOUTHLABEL -99\nWESTLABEL -99\nCREATE\n";
}

// The label must arrive whole, as in "{(0,0)V}M0L": the reader splits nothing off, so prefixed
// stays false.
void ExpectSide(const TileSide& side, const std::string& label, int strength) {
    EXPECT_EQ(side.label, label);
    EXPECT_EQ(side.strength, strength);
    EXPECT_FALSE(side.prefixed);
}

// Everything the writer writes of a tile, for comparing two lists.
std::string Describe(const Tile& tile) {
    std::string text =
        tile.prefix + "/" + tile.name + "/" + tile.suffix + "/" + tile.label + "/" + tile.color.Text();
    // Sides are visited in their stored order, so the same glues on swapped sides give different
    // strings. The trailing "p" keeps a prefixed side distinct from a plain one with the same
    // label.
    for (const TileSide& side : tile.sides)
        text += "/" + side.label + ":" + side.strength.ToString() + (side.prefixed ? "p" : "");
    return text;
}

// Gives one string per tile in list order, so comparing two results also compares the order and
// number of tiles.
std::vector<std::string> Describe(const Tileset& tiles) {
    std::vector<std::string> texts;
    for (const Tile& tile : tiles) texts.push_back(Describe(tile));
    return texts;
}

}  // namespace

TEST(TilesetReader, ReadsRecordsInAnyOrderAsOtherToolsWriteThem) {
    // Keys out of order, no TILECOLOR in the second record, blank lines, an unknown key, Windows
    // line ends, tabs, a side without a label and the last line without a line end.
    const std::string text =
        "TILENAME SEED\r\nTILECOLOR RGB(127,0,0)\r\nLABEL S\r\nNORTHBIND 2\r\nEASTBIND 1\r\n"
        "SOUTHBIND 0\r\nWESTBIND 0\r\nNORTHLABEL {(0,0)V}M0L\r\nEASTLABEL a b\r\nSOUTHLABEL -99\r\n"
        "WESTLABEL M\r\nCREATE\r\n\r\n"
        "\r\n  WESTLABEL\tw  \nCONCENTRATION 3\nSOUTHBIND 5\nTILENAME t 2\nNORTHBIND 0\n"
        "CREATE";
    // One tile is already in the list to show that reading appends: it must still be at index 0,
    // with the two records after it.
    Tileset tiles(1, Tile("before"));
    CollectingSink out;
    ASSERT_TRUE(ReadTilesetText(text, "x.tds", tiles, out));
    EXPECT_EQ(out.Text(), "x.tds:16: warning: unknown key 'CONCENTRATION' skipped\n");
    // Stops the test on a wrong count, since the indexing below would otherwise run past the end.
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[0].name, "before");

    const Tile& seed = tiles[1];
    EXPECT_EQ(seed.name, "SEED");
    EXPECT_EQ(seed.label, "S");
    EXPECT_EQ(seed.color, "RGB(127,0,0)");
    EXPECT_EQ(seed.prefix, "");
    EXPECT_EQ(seed.suffix, "");
    ExpectSide(seed.sides[0], "{(0,0)V}M0L", 2);
    ExpectSide(seed.sides[1], "a b", 1);
    ExpectSide(seed.sides[2], "-99", 0);
    ExpectSide(seed.sides[3], "M", 0);

    // This record starts with WESTLABEL, so TILENAME need not come first; CREATE is what closes
    // it. Keys left out fall back to an empty label and color, strength 0 and side label "-99".
    const Tile& other = tiles[2];
    EXPECT_EQ(other.name, "t 2");
    EXPECT_EQ(other.label, "");
    EXPECT_EQ(other.color, "");
    ExpectSide(other.sides[0], "-99", 0);
    ExpectSide(other.sides[1], "-99", 0);
    // A strength given without a label is kept: SOUTHBIND 5 stays 5 beside the default "-99".
    ExpectSide(other.sides[2], "-99", 5);
    ExpectSide(other.sides[3], "w", 0);
}

TEST(TilesetReader, ReportsEachErrorWithItsLine) {
    struct Case {
        std::string text;
        const char* message;
    };
    const std::string one = Record("a");
    const Case cases[] = {
        {one + "TILENAME b\nNORTHBIND two\nCREATE\n", "t.tds:13: NORTHBIND: 'two' is not a whole number\n"},
        {one + "TILENAME b\nWESTBIND 2x\nCREATE\n", "t.tds:13: WESTBIND: '2x' is not a whole number\n"},
        {"TILENAME b\nEASTBIND\nCREATE\n", "t.tds:2: EASTBIND: no value\n"},
        {"TILENAME b\nSOUTHBIND 3000000000\nCREATE\n", "t.tds:2: SOUTHBIND: '3000000000' is out of range\n"},
        {"TILENAME b\nSOUTHBIND +-2\nCREATE\n", "t.tds:2: SOUTHBIND: '+-2' is not a whole number\n"},
        {"TILENAME b\nSOUTHLABEL x\nSOUTHBIND -3\nCREATE\n",
         "t.tds:3: SOUTHBIND: '-3' is negative; a strength is a number from 0 to 2147483647\n"},
        {one + "\nTILENAME b\nNORTHBIND 1\n", "t.tds:13: record without CREATE (the file ends first)\n"},
        {"TILENAME a\nNORTHBIND 1\nTILENAME b\nCREATE\n",
         "t.tds:3: a second TILENAME before CREATE: the record from line 1 has no CREATE\n"},
        {"NORTHBIND 1\nTILENAME a\nNORTHBIND 2\nCREATE\n",
         "t.tds:3: NORTHBIND given twice in one record (first on line 1)\n"},
        {"LABEL x\nNORTHBIND 1\nCREATE\n", "t.tds:3: the record from line 1 has no TILENAME\n"},
        {one + "CREATE\n", "t.tds:12: CREATE without a record before it\n"},
        {"TILENAME a\nCREATE now\n", "t.tds:2: unexpected text after CREATE: 'now'\n"},
        {"TILENAME \nCREATE\n", "t.tds:1: TILENAME without a name\n"},
        {"", "t.tds: no tile record (TILENAME ... CREATE) in the file\n"},
        {"\n\nFOO bar\n",
         "t.tds:3: warning: unknown key 'FOO' skipped\nt.tds: no tile record (TILENAME ... CREATE) in the file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Several cases hold a valid record before the faulty one. The size must still be 2
        // afterwards, so that record may not be added either: a text is taken whole or not at all.
        Tileset tiles(2, Tile("kept"));
        CollectingSink out;
        EXPECT_FALSE(ReadTilesetText(c.text, "t.tds", tiles, out));
        EXPECT_EQ(out.Text(), c.message);
        EXPECT_EQ(tiles.size(), 2u);  // the list is left as it was
    }
}

TEST(TilesetReader, CountsUnknownKeysBeyondTheFirstWarnings) {
    std::string text;
    // Eight unknown keys give five warnings with their own lines, K0 to K4, and the other three
    // are summed up in one message without a line number.
    for (int i = 0; i < 8; ++i) text += "K" + std::to_string(i) + " v\n";
    // Without a complete record the read would fail, since a text with only unknown keys is an
    // error.
    text += Record("a");
    Tileset tiles;
    CollectingSink out;
    ASSERT_TRUE(ReadTilesetText(text, "t.tds", tiles, out));
    EXPECT_EQ(out.Text(),
              "t.tds:1: warning: unknown key 'K0' skipped\nt.tds:2: warning: unknown key 'K1' skipped\n"
              "t.tds:3: warning: unknown key 'K2' skipped\nt.tds:4: warning: unknown key 'K3' skipped\n"
              "t.tds:5: warning: unknown key 'K4' skipped\nt.tds: warning: 3 more lines with unknown keys "
              "skipped\n");
    EXPECT_EQ(tiles.size(), 1u);
}

TEST(TilesetReader, GoldenTilesetsWrittenBackGiveTheSameBytes) {
    const std::string dir = std::string(VANTREL_TEST_DATA) + "/golden/";
    TempDir out;
    for (const char* name : {"square2_q1", "sierpinski_q1", "sierpinski_q2", "lshape_q3", "backward_q4"}) {
        SCOPED_TRACE(name);
        Tileset tiles;
        CollectingSink quiet;
        ASSERT_TRUE(ReadTilesetFile(dir + name + ".tds", tiles, quiet));
        // Checked before the seed read, which reports to the same sink.
        EXPECT_EQ(quiet.Text(), "");
        // The seed file the generator writes names a tile of every generated tileset.
        std::vector<SeedTile> seeds;
        // The name is looked up in the tileset just read, so the resulting type is an index into
        // tiles.
        ASSERT_TRUE(ReadSeedText("SEED 7 7\n", "s.tdp", tiles, seeds, quiet));
        EXPECT_EQ(tiles[seeds[0].type].name, "SEED");
        ASSERT_TRUE(WriteTileset(tiles, out / "again.tds"));
        // Compared inside EXPECT_TRUE so that a mismatch doesn't print both files in full.
        EXPECT_TRUE(ReadWholeFile(out / "again.tds") == ReadWholeFile(dir + name + ".tds"));
    }
}

TEST(TilesetReader, FileAndTextAgreeOnLinesAcrossReadPieces) {
    // Over a megabyte in Windows line ends, so that lines and line ends are split between the
    // pieces the file is read in.
    std::string text;
    // Grows to at least 3 MiB, with numbered names so that a lost, doubled or swapped record shows
    // up in the comparison.
    for (int i = 0; text.size() < (std::size_t(3) << 20); ++i)
        text += Record("t" + std::to_string(i), "{(0,1)H}#[1]");
    std::string crlf;
    // Only the file gets the "\r\n" ends; the text read from memory keeps plain "\n". A "\r" left
    // on a value would therefore make the two lists differ.
    for (char c : text) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    TempFile file(crlf, ".tds");
    Tileset fromFile, fromText;
    ASSERT_TRUE(ReadTilesetFile(file.Path(), fromFile, Quiet()));
    ASSERT_TRUE(ReadTilesetText(text, "t.tds", fromText, Quiet()));
    EXPECT_EQ(fromFile.size(), fromText.size());
    EXPECT_TRUE(Describe(fromFile) == Describe(fromText));
    // The lists could agree and both be wrong, so one label is also checked against its known
    // value.
    EXPECT_EQ(fromFile.back().sides[0].label, "{(0,1)H}#[1]");
}

TEST(TilesetReader, RefusesFilesItCannotOrWillNotRead) {
    TempDir dir;
    // Begins with a valid record, so it is the size and not the content that must cause the
    // refusal.
    const std::string large = dir / "large.tds";
    { std::ofstream(large) << Record("a"); }
    // A sparse file just over the limit: nothing of it is read.
    ASSERT_EQ(truncate(large.c_str(), kMaxTilesetFileBytes + 1), 0);
    struct Case {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {dir / "missing.tds", dir / "missing.tds: cannot open the file\n"},
        {dir.Path(), dir.Path() + ": is a folder, not a file\n"},
        {large, large + ": the file is larger than 256 MiB; Vantrel does not read files this large\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Tileset tiles;
        std::vector<SeedTile> seeds;
        CollectingSink out;
        EXPECT_FALSE(ReadTilesetFile(c.path, tiles, out));
        // The tileset is still empty here, which doesn't matter: the file is refused before any
        // seed name is looked up. Both readers report to one sink, so the same message is expected
        // twice.
        EXPECT_FALSE(ReadSeedFile(c.path, tiles, seeds, out));
        EXPECT_EQ(out.Text(), c.message + c.message);
    }
}

TEST(SeedReader, ReadsTilesByNameWithTheirPlaces) {
    Tileset tiles;
    {
        CollectingSink quiet;
        // The types get indexes 0, 1 and 2. Two share the name SEED, which a tileset allows, and a
        // seed must then resolve to index 0.
        ASSERT_TRUE(ReadTilesetText(Record("SEED") + Record("a b") + Record("SEED"), "t.tds", tiles, quiet));
    }
    std::vector<SeedTile> seeds;
    CollectingSink out;
    // Names may contain spaces, so the last two words are the coordinates and the rest is the
    // name: "a b\t-3 +12" gives "a b", -3 and 12. The last line has no line end and uses the
    // lowest 64-bit value.
    ASSERT_TRUE(ReadSeedText("SEED 7 7\r\n\r\n  a b\t-3 +12  \nSEED -9223372036854775808 0", "s.tdp", tiles,
                             seeds, out));
    // The warning comes for each seed line that uses the doubled name, not once per name.
    EXPECT_EQ(out.Text(),
              "s.tdp:1: warning: 2 tile types are named 'SEED'; the first of them is used\n"
              "s.tdp:4: warning: 2 tile types are named 'SEED'; the first of them is used\n");
    ASSERT_EQ(seeds.size(), 3u);
    EXPECT_EQ(seeds[0].name, "SEED");
    EXPECT_EQ(seeds[0].type, 0);
    EXPECT_EQ(seeds[0].x, 7);
    EXPECT_EQ(seeds[0].y, 7);
    EXPECT_EQ(seeds[1].name, "a b");
    EXPECT_EQ(seeds[1].type, 1);
    EXPECT_EQ(seeds[1].x, -3);
    EXPECT_EQ(seeds[1].y, 12);
    EXPECT_EQ(seeds[2].type, 0);
    // Written as a subtraction because 9223372036854775808 doesn't fit in a long long before the
    // minus sign is applied.
    EXPECT_EQ(seeds[2].x, -9223372036854775807LL - 1);
}

TEST(SeedReader, ReportsEachErrorWithItsLine) {
    Tileset tiles;
    {
        CollectingSink quiet;
        ASSERT_TRUE(ReadTilesetText(Record("SEED") + Record("A"), "t.tds", tiles, quiet));
    }
    struct Case {
        const char* text;
        const char* message;
    };
    // Two seeds clash by place, even when their tile types differ: SEED and A both at (7, 7) are
    // refused, and the message names both lines, counting the blank one between them.
    const Case cases[] = {
        {"SEED 7 7\nB 0 0\n", "s.tdp:2: unknown tile 'B': no tile type has this name\n"},
        {"SEED 7 7\n\nA 7 7\n", "s.tdp:3: two seed tiles at (7, 7): this one and the one on line 1\n"},
        {"SEED seven 7\n", "s.tdp:1: the X coordinate 'seven' is not a whole number\n"},
        {"SEED 7 7.5\n", "s.tdp:1: the Y coordinate '7.5' is not a whole number\n"},
        {"SEED 7 99999999999999999999\n",
         "s.tdp:1: the Y coordinate '99999999999999999999' is out of range\n"},
        {"SEED 7\n", "s.tdp:1: expected NAME X Y, found 'SEED 7'\n"},
        {"\r\n\n", "s.tdp: no seed tile (NAME X Y) in the file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts with one entry, so the size check shows that a valid first line, as in the first
        // two cases, isn't added when a later line fails.
        std::vector<SeedTile> seeds(1);
        CollectingSink out;
        EXPECT_FALSE(ReadSeedText(c.text, "s.tdp", tiles, seeds, out));
        EXPECT_EQ(out.Text(), c.message);
        EXPECT_EQ(seeds.size(), 1u);
    }
}
