// Exact strengths: reading decimals, writing them back, and the refusals.

#include <gtest/gtest.h>

#include <string>

#include "tiles/Strength.h"
#include "tiles/Tile.h"

using namespace vantrel::tiles;

// Units are millionths, so "1.96" must come back as exactly 1960000 units. An exponent moves the
// decimal point: "1.5E-1" is 0.15, or 150000 units. The written form need not equal the text read:
// the plus sign, the exponent and trailing zeros are dropped, so "2.50000000" is written as "2.5".
TEST(Strength, ReadsDecimalsExactlyAndWritesThemBack) {
    struct Case {
        const char* text;
        long long units;
        const char* written;
    };
    const Case cases[] = {
        {"2", 2000000, "2"},
        {"1.96", 1960000, "1.96"},
        {"2e0", 2000000, "2"},
        {"0.5", 500000, "0.5"},
        {".5", 500000, "0.5"},
        {"2.", 2000000, "2"},
        {"+3", 3000000, "3"},
        {"1.5E-1", 150000, "0.15"},
        {"0.000001", 1, "0.000001"},
        {"5e-6", 5, "0.000005"},
        {"2.50000000", 2500000, "2.5"},
        {"1e3", 1000000000, "1000"},
        {"0", 0, "0"},
        {"-0.25", -250000, "-0.25"},
        {"1073741824", 1073741824000000LL, "1073741824"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Strength s;
        // ParseStrength returns an empty string on success and the reason on failure. The lower
        // limit of -1 lets "-0.25" through, and the last case sits on the upper limit, which is
        // therefore inclusive.
        ASSERT_EQ(ParseStrength(c.text, Strength(-1), Strength::Whole(Strength::kMaxWhole), s), "");
        EXPECT_EQ(s.Units(), c.units);
        EXPECT_EQ(s.ToString(), c.written);
    }
}

// Decimal places count after the exponent is applied: "12.5e-7" shows one decimal but means
// 0.00000125, which needs eight.
TEST(Strength, RefusesWhatItCannotHoldExactly) {
    struct Case {
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {"", "is not a number"},
        {"x", "is not a number"},
        {"1.2.3", "is not a number"},
        {"2e", "is not a number"},
        {"1e+", "is not a number"},
        {"nan", "is not a number"},
        {"inf", "is not a number"},
        {"1.0000001", "has more decimal places than the six Vantrel holds exactly"},
        {"12.5e-7", "has more decimal places than the six Vantrel holds exactly"},
        {"1e-300", "has more decimal places than the six Vantrel holds exactly"},
        {"1073741825", "is out of range (0 to 1073741824)"},
        {"1e300", "is out of range (0 to 1073741824)"},
        {"99999999999999999999999999999999999999999999", "is out of range (0 to 1073741824)"},
        {"-1", "is out of range (0 to 1073741824)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // No case spells 7, so a failing parse that wrote to its output would be noticed.
        Strength s = 7;
        EXPECT_EQ(ParseStrength(c.text, Strength(0), Strength::Whole(Strength::kMaxWhole), s), c.why);
        EXPECT_EQ(s, Strength(7));  // untouched
    }
    // Zeros that only look fine-grained are exact.
    Strength s;
    EXPECT_EQ(ParseStrength("1.00000000000", Strength(0), Strength(2), s), "");
    EXPECT_EQ(s, Strength(1));
    // s still holds 1 from the parse above, so the 0 below proves that the output was written.
    EXPECT_EQ(ParseStrength("0.0000000e5", Strength(0), Strength(2), s), "");
    EXPECT_EQ(s, Strength(0));
}

TEST(Strength, SumsCompareExactly) {
    // 0.1 + 0.2 is 0.3 exactly, as a temperature of 0.3 needs.
    Strength a, b, t;
    ASSERT_EQ(ParseStrength("0.1", 0, 1, a), "");
    ASSERT_EQ(ParseStrength("0.2", 0, 1, b), "");
    ASSERT_EQ(ParseStrength("0.3", 0, 1, t), "");
    // In units this is 100000 + 200000 == 300000; the same sum in binary doubles would not equal
    // 0.3.
    EXPECT_EQ(a + b, t);
    EXPECT_TRUE(Strength(1) + Strength(1) >= Strength(2));
    // One unit short of 2000000 must already compare as less.
    EXPECT_TRUE(Strength::FromUnits(1999999) < Strength(2));
}

TEST(TilesetRules, CheckNamesTheFirstFault) {
    Tileset tiles(3);
    struct Case {
        TilesetRules rules;
        std::string why;
    };
    // An empty string means no fault. Messages count from one while the rules index tiles from
    // zero, so index 3 is reported as tile 4, just past the three tiles. Glue pairs are unordered,
    // which makes (b, a) a repeat of (a, b), yet one glue may take part in several pairs, as b
    // does in the first case.
    const Case cases[] = {
        {{{{"a", "b", 1}, {"b", "c", 2}}, {{0, 1, DoubleShape::EastWest}}}, ""},
        {{{{"a", "a", 1}}, {}},
         "glue interaction 1 (a, a) names one glue twice; a glue binds itself through its own strength."},
        {{{{"a", "b", 1}, {"b", "a", 2}}, {}}, "glue interaction 2 (b, a) gives the pair a second strength."},
        {{{{"a", "b", Strength(-1)}}, {}}, "glue interaction 1 (a, b) has a negative strength."},
        {{{}, {{0, 3, DoubleShape::NorthSouth}}}, "double tile 1: tile 4 is not in the tileset."},
        {{{}, {{1, 1, DoubleShape::NorthSouth}}}, "double tile 1: its two halves are the same tile type."},
        {{{}, {{0, 1, DoubleShape::EastWest}, {2, 1, DoubleShape::NorthSouth}}},
         "double tile 2: tile 2 is already half of double tile 1."},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckTilesetRules(tiles, c.rules), c.why);
}
