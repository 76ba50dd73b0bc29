// The readers of xgrow .tiles files and stxg tilesets: every example's tileset in every quadrant
// written in every format (.tds, xgrow, stxg YAML and JSON) and read back grows the same assembly
// tile for tile; export converts between the formats; simulate reads them with their names, seed
// and temperature; the reading errors name their lines and let export write nothing; the file
// kinds by name and content.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "CliRun.h"
#include "TestUtil.h"
#include "assembly/Simulator.h"
#include "assembly/TileTypes.h"
#include "commands/ExportCommand.h"
#include "commands/PreparedTileset.h"
#include "commands/ShapeInput.h"
#include "commands/TilesetInput.h"
#include "tiles/SimulatorExport.h"
#include "tiles/TilesetFormats.h"
#include "tiles/TilesetWriter.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::generator;
using namespace vantrel::assembly;
using namespace vantrel::commands;

namespace {

const std::string kExamples = std::string(VANTREL_TEST_DATA) + "/../examples/";

// The assembly grown from the first seed tile within radius positions of it: tile type by
// position relative to that seed.
std::map<std::pair<long long, long long>, int> Grow(const Tileset& tiles, const std::vector<SeedTile>& seeds,
                                                    long long radius = 45) {
    std::map<std::pair<long long, long long>, int> assembly;
    TileTypes types;
    EXPECT_TRUE(CompileTileTypes(tiles, types, Quiet()));
    // Without seeds there is nothing to grow from, and seeds[0] below would not exist. The empty
    // map then differs from any grown assembly.
    if (seeds.empty()) return assembly;
    std::vector<SeedPlacement> placements;
    for (const SeedTile& s : seeds) placements.push_back({s.type, s.x, s.y});
    // Positions are kept relative to the first seed, since the formats may place it differently: a
    // seed at (5, 53) and one at (0, 0) both give their seed tile the key (0, 0), and equal growth
    // gives equal maps.
    const long long x0 = seeds[0].x, y0 = seeds[0].y;
    SimulationOptions options;
    // The box keeps the loop below finite, as a tileset may grow without end. With radius 45 it
    // covers 91 by 91 positions around the seed, and assemblies are compared only within it.
    options.bounded = true;
    options.box.minX = x0 - radius;
    options.box.maxX = x0 + radius;
    options.box.minY = y0 - radius;
    options.box.maxY = y0 + radius;
    options.checks = false;
    Simulator simulator;
    EXPECT_TRUE(simulator.Start(types, placements, options, Quiet()));
    while (!simulator.Finished()) simulator.Run(1 << 16);
    simulator.ForEachTile([&](long long x, long long y, int type) { assembly[{x - x0, y - y0}] = type; });
    return assembly;
}

// Checks that read is tiles as an export shows it: the same tile types in order, each side's
// strength, glue labels that map one to one, the same colours, and (for xgrow) the same names.
void ExpectSameTiles(const Tileset& tiles, const Tileset& read, bool sameNames) {
    // An ASSERT in a helper returns from the helper only, so the caller goes on to its next check.
    // The sizes have to match first because read is indexed with the tile numbers of tiles below.
    ASSERT_EQ(read.size(), tiles.size());
    std::map<std::string, std::string> forward, backward;
    for (std::size_t t = 0; t < tiles.size(); ++t) {
        if (sameNames) {
            EXPECT_EQ(read[t].name, WrittenName(tiles[t]));
        }
        // Colours are compared in the form SimulatorColor gives, not as stored, because a reader
        // may hold another spelling than the tileset had, such as RGB(255,128,0) for #FF8000. The
        // calls need the two flags, but their values are not checked.
        bool understood1, understood2;
        EXPECT_EQ(SimulatorColor(read[t].color, understood1), SimulatorColor(tiles[t].color, understood2));
        for (int s = 0; s < 4; ++s) {
            const std::string label = WrittenSideLabel(tiles[t], s);
            ASSERT_EQ(read[t].sides[s].HasGlue(), !IsNoGlueLabel(label)) << "tile " << t << " side " << s;
            if (!read[t].sides[s].HasGlue()) continue;
            EXPECT_EQ(read[t].sides[s].strength, tiles[t].sides[s].strength);
            // An export may rename glues as long as different labels stay different. emplace
            // leaves an entry that is already there: if label a came back first as g1 and later as
            // g2, forward still gives g1 and the check fails. If a and b both came back as g1,
            // backward gives a for g1 and the check fails on b.
            const auto f = forward.emplace(label, read[t].sides[s].label);
            const auto b = backward.emplace(read[t].sides[s].label, label);
            EXPECT_EQ(f.first->second, read[t].sides[s].label) << "label " << label << " maps to two glues";
            EXPECT_EQ(b.first->second, label) << "two labels map to glue " << read[t].sides[s].label;
        }
    }
}

std::string Exported(const PreparedTileset& prepared, SimulatorFormat format) {
    SimulatorExport plan;
    plan.tiles = &prepared.tiles;
    plan.seedType = prepared.seedType;
    plan.glues = NumberGlues(prepared.tiles);
    plan.field = PlaceSeed(FieldSizeForBase(prepared.base), prepared.quadrant, prepared.base);
    plan.source = "a test";
    std::ostringstream text;
    WriteSimulatorExport(plan, format, text);
    return text.str();
}

}  // namespace

TEST(TilesetFormats, EveryExampleInEveryQuadrantReadsBackFromEveryFormatAsTheSameAssembly) {
    int examples = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kExamples)) {
        if (entry.path().extension() != ".pts") continue;
        ++examples;
        for (int q = 0; q < 4; ++q) {
            SCOPED_TRACE(entry.path().filename().string() + " in quadrant " + std::to_string(q + 1));
            PreparedTileset prepared;
            ASSERT_TRUE(PrepareTileset(ShapeFileInQuadrant(entry.path().string(), q), q, prepared, Quiet())
                            .result.Ok());
            SeedTile seed;
            seed.name = kSeedTileName;
            seed.type = prepared.seedType;
            seed.x = prepared.seedX;
            seed.y = prepared.seedY;
            const auto original = Grow(prepared.tiles, {seed});
            // Two empty or tiny assemblies would compare equal without showing much; more than 200
            // tiles give the comparisons below some weight.
            ASSERT_GT(original.size(), 200u);
            for (SimulatorFormat format :
                 {SimulatorFormat::Xgrow, SimulatorFormat::Stxg, SimulatorFormat::Json}) {
                SCOPED_TRACE(SimulatorFormatName(format));
                const std::string text = Exported(prepared, format);
                ForeignTileset read;
                CollectingSink out;
                const bool ok = format == SimulatorFormat::Xgrow ? ReadXgrowText(text, "export", read, out)
                                                                 : ReadStxgText(text, "export", read, out);
                ASSERT_TRUE(ok) << out.Text();
                // Reading an export back must be silent. A text that is readable but draws a
                // warning or a note fails here too.
                EXPECT_EQ(out.Text(), "");
                EXPECT_EQ(read.temperature, 2);
                ExpectSameTiles(prepared.tiles, read.tiles, format == SimulatorFormat::Xgrow);
                ASSERT_EQ(read.seeds.size(), 1u);
                EXPECT_EQ(read.seeds[0].type, prepared.seedType);
                EXPECT_EQ(read.seeds[0].name, read.tiles[prepared.seedType].name);
                EXPECT_EQ(Grow(read.tiles, read.seeds), original);
            }
            // And through Vantrel's own tileset file.
            TempDir dir;
            // WriteTileset fills empty names in the list it is given, so it gets a copy, and
            // prepared.tiles stays as it was for the comparison after reading.
            Tileset written = prepared.tiles;
            ASSERT_TRUE(WriteTileset(written, dir / "t.tds"));
            Tileset tds;
            ASSERT_TRUE(ReadTilesetFile(dir / "t.tds", tds, Quiet()));
            ExpectSameTiles(prepared.tiles, tds, true);
            // The seed comes from the prepared tileset, not from the .tds file. It fits because
            // the tiles are read back in the same order, so its type number still points to the
            // same tile.
            EXPECT_EQ(Grow(tds, {seed}), original);
        }
    }
    // Over a directory without .pts files the loop would pass without testing anything, so the
    // number of shapes tried is checked as well.
    EXPECT_GE(examples, 4);
}

TEST(TilesetFormats, ExportConvertsBetweenTheFormatsAndSimulateReadsThemWithTheirNames) {
    TempDir dir;
    const std::string tds = dir / "carpet.tds", tdp = dir / "carpet.tdp";
    // The tileset and its seed file get the same base name side by side. The later loads pass an
    // empty seed path and find carpet.tdp next to carpet.tds.
    ASSERT_EQ(RunCli({"generate", kExamples + "carpet.pts", "--tileset", tds, "--seed", tdp}).status, 0);
    // .tds -> xgrow -> stxg -> xgrow: each read back as the .tds.
    const std::string tiles1 = dir / "a.tiles", yaml = dir / "b.yaml", tiles2 = dir / "c.tiles";
    ExportSettings settings;
    settings.format = SimulatorFormat::Xgrow;
    ASSERT_TRUE(ExportTilesetFiles(tds, "", settings, tiles1, Quiet()).Ok());
    settings.format = SimulatorFormat::Stxg;
    ASSERT_TRUE(ExportTilesetFiles(tiles1, "", settings, yaml, Quiet()).Ok());
    settings.format = SimulatorFormat::Xgrow;
    ASSERT_TRUE(ExportTilesetFiles(yaml, "", settings, tiles2, Quiet()).Ok());

    // ... and back to .tds with its seed file.
    const std::string back = dir / "back.tds";
    const CliRun toTds = RunCli({"export", tiles1, "-o", back});
    ASSERT_EQ(toTds.status, 0) << toTds.err;
    // The whole output is compared, including the note on Gse and Gmc. The two parameters stand in
    // a.tiles because the xgrow export above wrote them there, so this note appears even for a
    // file Vantrel made itself.
    EXPECT_EQ(toTds.out,
              tiles1 +
                  ": note: The parameters Gse=8 and Gmc=17 are for xgrow's kinetic model or its display; "
                  "Vantrel grows the abstract model and does not use them.\n"
                  "Exported 1692 tile types to '" +
                  back + "' with the seed file '" + dir / "back.tdp" + "'\n");

    LoadedTileset original;
    ASSERT_TRUE(LoadTilesetFiles(tds, "", original, Quiet()));
    EXPECT_EQ(original.seedFile, tdp);
    const auto grown = Grow(original.tiles, original.seeds);
    for (const std::string& path : {tiles1, yaml, tiles2, back}) {
        SCOPED_TRACE(path);
        LoadedTileset read;
        ASSERT_TRUE(LoadTilesetFiles(path, "", read, Quiet()));
        // Only the .tds form needs a second file for its seed; the xgrow and stxg files hold the
        // seed themselves, so seedFile stays empty for them.
        EXPECT_EQ(read.seedFile, path == back ? dir / "back.tdp" : "");
        // Names are compared only for the xgrow file made straight from the .tds and for the .tds
        // made from it. The file c.tiles came by way of stxg, after which the names need not be
        // the written ones.
        ExpectSameTiles(original.tiles, read.tiles, path == tiles1 || path == back);
        EXPECT_EQ(Grow(read.tiles, read.seeds), grown);
    }

    // simulate names the xgrow file's tiles as the .tds does, and finds the same assembly.
    const CliRun fromTds = RunCli({"simulate", tds, "--box", "40", "--json", dir / "tds.json"});
    const CliRun fromXgrow = RunCli({"simulate", tiles1, "--box", "40", "--json", dir / "x.json"});
    EXPECT_EQ(fromXgrow.status, fromTds.status) << fromXgrow.err;
    EXPECT_NE(fromXgrow.out.find("Simulation of " + tiles1 + " with its own seed\n"), std::string::npos);
    const nlohmann::json a = nlohmann::json::parse(ReadWholeFile(dir / "tds.json"));
    const nlohmann::json b = nlohmann::json::parse(ReadWholeFile(dir / "x.json"));
    EXPECT_EQ(b["seed_file"], "");
    for (const char* key : {"tiles_placed", "tile_types", "glue_labels", "competitions", "stuck_sites"})
        EXPECT_EQ(a[key], b[key]) << key;
    // The list must hold a site before [0] is taken: on a const json, operator[] cannot create a
    // missing element, and reading one is undefined behaviour.
    ASSERT_FALSE(b["problems"]["stuck_site"].empty());
    EXPECT_EQ(a["problems"]["stuck_site"][0]["tile"], b["problems"]["stuck_site"][0]["tile"]);
}

// A small hand-written xgrow file with the format's optional parts: glue names, decorations,
// comments, a cross binding, the strengths on their own lines and a temperature of 1.
TEST(TilesetFormats, XgrowFileWithNamesDecorationsAndCrossBindings) {
    // Glues are listed as north, east, south, west, by number or by name: a, b and c are 1, 2 and
    // 3, so {0 0 0 3} has c on its west. The strengths 1, 2 and 2 run over two lines. Tiles 1 and
    // 2 join by a, tiles 2 and 3 by c.
    const std::string text =
        "% a hand-made tileset\n"
        "tile edges matches {{N E S W}*}\n"
        "num tile types=4\n"
        "num binding types=3\n"
        "binding type names={ a b c }\n"
        "tile edges={\n"
        "{0 a 0 0}[1.0](dark red)<start> % ignored comment\n"
        "{0 c 0 a}(#FF8000) % grower\n"
        "{0 0 0 3}\n"
        "% a comment among the tiles\n"
        "{b 0 0 0}[2]\n"
        "}\n"
        "binding strengths=\n"
        "{1 2\n"
        " 2}\n"
        "g(1,2)=1\n"
        "size=64 T=1 Gse=8 -nw\n"
        "seed=10,5,1\n";
    ForeignTileset read;
    CollectingSink out;
    ASSERT_TRUE(ReadXgrowText(text, "hand.tiles", read, out)) << out.Text();
    ASSERT_EQ(read.tiles.size(), 4u);
    // A name in angle brackets wins over the % comment behind it. Without one the comment is the
    // name, and without both the tile gets t and its number, counted from 1. The comment on a line
    // of its own names no tile, so the third is t3.
    EXPECT_EQ(read.tiles[0].name, "start");
    EXPECT_EQ(read.tiles[0].color, "dark red");
    EXPECT_EQ(read.tiles[1].name, "grower");
    EXPECT_EQ(read.tiles[1].color, "RGB(255,128,0)");
    EXPECT_EQ(read.tiles[2].name, "t3");
    EXPECT_EQ(read.tiles[3].name, "t4");
    // a and b bind each other with the smaller strength: one label, two strengths.
    EXPECT_EQ(read.tiles[0].sides[kEast].label, "a");
    // g(1,2)=1 equals the smaller of a's strength 1 and b's strength 2, which is what one shared
    // label with two strengths gives where they meet. So b can become a and still keep its own 2.
    EXPECT_EQ(read.tiles[0].sides[kEast].strength, 1);
    EXPECT_EQ(read.tiles[3].sides[kNorth].label, "a");
    EXPECT_EQ(read.tiles[3].sides[kNorth].strength, 2);
    EXPECT_EQ(read.tiles[1].sides[kEast].label, "c");
    EXPECT_EQ(read.tiles[2].sides[kWest].label, "c");
    EXPECT_EQ(read.tiles[2].sides[kWest].strength, 2);
    EXPECT_FALSE(read.tiles[0].sides[kNorth].HasGlue());
    EXPECT_EQ(read.temperature, 1);
    ASSERT_EQ(read.seeds.size(), 1u);
    // seed=10,5,1 means row, column, tile. Tiles count from 1 in the file and from 0 in read, so
    // tile 1 is type 0. Rows count down from the top and y up from the bottom: in a field of 64,
    // row 10 is y = 53.
    EXPECT_EQ(read.seeds[0].type, 0);
    EXPECT_EQ(read.seeds[0].name, "start");
    EXPECT_EQ(read.seeds[0].x, 5);
    EXPECT_EQ(read.seeds[0].y, 64 - 1 - 10);

    // simulate grows it at the file's T=1 unless --temperature says otherwise.
    TempDir dir;
    const std::string path = dir / "hand.tiles";
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // simulate opens it.
    std::ofstream(path) << text;
    const CliRun atOne = RunCli({"simulate", path, "--json", dir / "one.json"});
    const CliRun atTwo = RunCli({"simulate", path, "--temperature", "2", "--json", dir / "two.json"});
    const nlohmann::json one = nlohmann::json::parse(ReadWholeFile(dir / "one.json"));
    const nlohmann::json two = nlohmann::json::parse(ReadWholeFile(dir / "two.json"));
    EXPECT_EQ(one["temperature"], 1) << atOne.err;
    EXPECT_EQ(one["tiles_placed"], 3);  // start, grower (bound by a with 1), t3 (by c with 2)
    EXPECT_EQ(two["temperature"], 2) << atTwo.err;
    EXPECT_EQ(two["tiles_placed"], 1);  // start's glue a is too weak at temperature 2
}

TEST(TilesetFormats, StxgFileWithDefaultsNumbersAndASeedList) {
    // The edge 0 is no glue, while 5 is a bond of that name although no list has it. The seed's
    // strong fits the west side of tile 2, and weak on tile 2's east meets other on tile 3's west
    // through the glues entry. Both have strength 1 and bind with 1, so one label can serve for
    // them.
    const std::string text =
        "# a hand-made tileset\n"
        "bonds:\n"
        "  - {name: strong, strength: 2}\n"
        "  - name: weak\n"
        "tiles:\n"
        "  - {name: seed, edges: [0, strong, 0, 0], color: '#000080', stoic: 0}\n"
        "  - {edges: [0, weak, 0, strong]}\n"
        "  - {name: grey, edges: [0, 0, 0, other], color: grey50}\n"
        "  - {edges: [5, 0, 0, 0]}\n"
        "glues:\n"
        "  - [weak, other, 1]\n"
        "xgrowargs:\n"
        "  seed: [[3, 4, 1]]\n"
        "  size: 16\n"
        "  threshold: 2\n"
        "  Gse: 8\n";
    ForeignTileset read;
    CollectingSink out;
    ASSERT_TRUE(ReadStxgText(text, "hand.yaml", read, out)) << out.Text();
    ASSERT_EQ(read.tiles.size(), 4u);
    EXPECT_EQ(read.tiles[0].name, "seed");
    EXPECT_EQ(read.tiles[0].color, "RGB(0,0,128)");
    EXPECT_EQ(read.tiles[1].name, "t2");
    EXPECT_EQ(read.tiles[2].color, "grey50");
    EXPECT_EQ(read.tiles[0].sides[kEast].strength, 2);
    EXPECT_EQ(read.tiles[1].sides[kEast].strength, 1);  // a bond without strength has 1
    // "other" is not listed (strength 1) and binds weak with 1: one label.
    EXPECT_EQ(read.tiles[2].sides[kWest].label, read.tiles[1].sides[kEast].label);
    EXPECT_EQ(read.tiles[3].sides[kNorth].label, "5");
    EXPECT_EQ(read.temperature, 2);
    ASSERT_EQ(read.seeds.size(), 1u);
    // xgrow keeps the field within 32 to 4096, so row 3 of it is y = 32 - 1 - 3.
    EXPECT_EQ(read.seeds[0].x, 4);
    EXPECT_EQ(read.seeds[0].y, 28);
    EXPECT_EQ(read.seeds[0].name, "seed");
    // The list is compared as a whole: the size gives the only note, and neither Gse nor the stoic
    // of 0 adds one.
    EXPECT_EQ(read.notes,
              std::vector<std::string>{"The size 16 lies outside 32 to 4096, so the field is 32 x 32, "
                                       "as xgrow makes it."});
}

// Every refusal of a reader names its line and says why in a whole sentence; export then writes
// nothing, not even a temporary file.
TEST(TilesetFormats, ReadingErrorsNameTheirLinesAndWriteNothing) {
    const std::string head = "num tile types=2\nnum binding types=2\ntile edges={\n";
    const std::string tiles = "{0 1 0 0}\n{0 0 0 1}\n}\n";
    const std::string strengths = "binding strengths={2 1}\n";
    const std::string body = head + tiles + strengths;
    struct Case {
        const char* what;
        std::string text;
        std::string message;  // the error line after "<name>:"
    };
    // message is the beginning the error line must have, so an entry may stop before the end of
    // the sentence. The first one starts with a blank instead of a line number, because a missing
    // "tile edges={" has no line to point to.
    const std::vector<Case> xgrow = {
        {"no tile edges", "% nothing\n",
         " there is no \"tile edges={\" in the file, so it is not an xgrow tileset.\n"},
        {"unknown header", "num tile types=2\nhello=1\n",
         "2: the header line 'hello=1' is not one xgrow reads before \"tile edges={\".\n"},
        {"not a header line", "hello\n", "1: expected \"num tile types=\", \"num binding types=\""},
        {"count not a number", "num tile types=two\n",
         "1: num tile types: 'two' is not a number; it must be a whole number from 1 to 268435456.\n"},
        {"a count given twice", "num binding types=2\nbinding type names={a b}\nnum binding types=3\n",
         "3: the file gives \"num binding types=\" a second time (the first is on line 1).\n"},
        {"huge glue count", "num binding types=1e30\n",
         "1: num binding types: '1e30' is out of range (0 to 134217728).\n"},
        {"edges before the count", "tile edges={\n",
         "1: \"tile edges={\" comes before \"num tile types=\", which must come first.\n"},
        {"three glues", head + "{0 1 0}\n", "4: tile 1: expected four glues N E S W, but found 3.\n"},
        {"glue out of range", head + "{0 9 0 0}\n",
         "4: tile 1: the glue '9' is not a binding type number from 0 to 2.\n"},
        {"glue neither number nor name",
         "num tile types=1\nnum binding types=1\nbinding type names={a}\n"
         "tile edges={\n{0 b 0 0}\n",
         "5: tile 1: the glue 'b' is neither a binding type number from 0 to 1 nor a binding type name.\n"},
        {"name beginning with a digit", "num tile types=1\nnum binding types=2\nbinding type names={ 2 1 }\n",
         "3: the binding type name '2' begins with a digit, which xgrow's names may not (it would read a "
         "number).\n"},
        {"glue name -99", "num tile types=1\nnum binding types=1\nbinding type names={-99}\n",
         "3: the binding type name '-99' is Vantrel's mark"},
        {"unclosed tile", head + "{0 1 0 0\n",
         "4: tile 1: the \"{\" of its glues has no \"}\" on its line.\n"},
        {"stray text", head + "{0 1 0 0} x\n",
         "4: tile 1: after its glues and decorations comes 'x', which is not a decoration, a \"%\" comment or "
         "another tile.\n"},
        {"name not closed", head + "{0 1 0 0}<a\n", "4: tile 1: the \"<\" has no \">\" on its line.\n"},
        {"second colour", head + "{0 1 0 0}(red) (blue)\n", "4: tile 1: it has a second \"(\" decoration.\n"},
        {"too few tiles", head + "{0 1 0 0}\n}\n",
         "5: the tile edges give 1 tiles, but \"num tile types\" is 2.\n"},
        {"too many tiles", head + "{0 1 0 0}\n{0 1 0 0}\n{0 1 0 0}\n", "6: there are more tiles than the 2"},
        {"edges not closed", head + "{0 1 0 0}\n",
         "3: \"tile edges={\" has no closing \"}\": the file ends first.\n"},
        {"no strengths", head + tiles,
         "6: neither \"binding strengths={...}\" nor g(i,i)=s lines give the strengths of the 2 binding types.\n"},
        {"too few strengths", head + tiles + "binding strengths={2}\n",
         "7: binding strengths gives 1 values, but \"num binding types\" is 2.\n"},
        {"too many strengths", head + tiles + "binding strengths={2 1 1}\n",
         "7: binding strengths gives more values than the 2 of \"num binding types\".\n"},
        {"strength finer than a millionth", head + tiles + "binding strengths={2 0.1234567}\n",
         "7: binding strength 2: '0.1234567' has more decimal places than the six Vantrel holds exactly.\n"},
        {"negative strength", head + tiles + "binding strengths={2 -1}\n",
         "7: binding strength 2: '-1' is out of range (0 to 1073741824).\n"},
        {"negative g", body + "g(1,1)=-2\n",
         "8: 'g(1,1)=-2': the strength '-2' is out of range (0 to 1073741824).\n"},
        {"strengths not closed", head + tiles + "binding strengths={2\n1\n",
         "7: binding strengths has no closing \"}\": the file ends first.\n"},
        {"cross binding out of range", body + "g(1,5)=1\n",
         "8: 'g(1,5)=1': expected two binding type numbers from 1 to 2.\n"},
        {"g given twice", body + "g(1,1)=1\ng(1,1)=2\n",
         "9: 'g(1,1)=2' gives these glues a second interaction (the first is on line 8).\n"},
        {"seed tile out of range", body + "seed=1,1,3\n",
         "8: seed=1,1,3: the tile number '3' is out of range (1 to 2).\n"},
        {"seed not three numbers", body + "seed=1,1\n",
         "8: seed=1,1: expected ROW,COL,TILE, three whole numbers.\n"},
        {"seed column not a number", body + "seed=31,10^18,1\n",
         "8: seed=31,10^18,1: the column '10^18' is not a number; it must be a whole number from "
         "-1000000000000000000 to 1000000000000000000.\n"},
        {"two seeds", body + "seed=1,1,1\nseed=2,2,2\n",
         "9: the file gives seed= a second time (the first is on line 8).\n"},
        {"size not a number", body + "size=10^18\n",
         "8: size=10^18: '10^18' is not a number; the field's side is a whole number, which xgrow keeps within 32 "
         "to 4096.\n"},
        {"huge temperature", body + "T=1e300\n",
         "8: T=1e300: '1e300' is out of range (0.000001 to 1073741824).\n"},
        {"temperature zero", body + "T=0\n", "8: T=0: '0' is out of range (0.000001 to 1073741824).\n"},
        {"parameter without name", body + "T=2 =3\n",
         "8: expected a parameter name=value, but found '=3'.\n"},
        {"double tile of one tile", body + "doubletile=2,2\n",
         "8: doubletile=2,2: the two halves of a double tile are one tile; they must be two.\n"},
        {"double tile out of range", body + "vdoubletile=1,3\n",
         "8: vdoubletile=1,3: expected A,B, two tile numbers from 1 to 2.\n"},
        {"double tile whose halves do not meet",
         head + "{0 1 0 0}\n{1 0 0 1}\n}\n" + strengths + "vdoubletile=1,2\n",
         "8: vdoubletile=1,2: tile 1's south glue must be tile 2's north glue, which joins the halves.\n"},
        {"tile in two double tiles", body + "doubletile=1,2\nvdoubletile=2,1\n",
         "9: vdoubletile=2,1: tile 2 is already half of the double tile on line 8.\n"},
        {"control character in a name", head + "{0 1 0 0}<a\x01b>\n",
         "4: tile 1: its name or colour holds a control character.\n"},
    };
    TempDir dir;
    const auto expectNothingWritten = [&](const std::string& input, const std::string& message) {
        // The listing is taken before and after the run, with the input file already in it, so a
        // leftover output or temporary file shows under whatever name it has.
        const std::vector<std::string> before = dir.Entries();
        const CliRun run = RunCli({"export", input, "--format", "xgrow", "-o", dir / "out.tiles"});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.find(input + ":" + message), 0u) << run.err;
        EXPECT_EQ(dir.Entries(), before);
    };
    for (const Case& c : xgrow) {
        SCOPED_TRACE(c.what);
        ForeignTileset read;
        // 7 is a mark that shows whether a refused text changes read: it must still be there after
        // the failure, just as the tiles must still be empty.
        read.temperature = 7;
        CollectingSink out;
        EXPECT_FALSE(ReadXgrowText(c.text, "x.tiles", read, out));
        ASSERT_EQ(out.Errors().size(), 1u) << out.Text();
        EXPECT_EQ(out.Text().find("x.tiles:" + c.message), 0u) << out.Text();
        EXPECT_TRUE(read.tiles.empty());
        EXPECT_EQ(read.temperature, 7);
        const std::string path = dir / "in.tiles";
        // The same text now goes through the command, from a file. Binary mode keeps its bytes as
        // given on platforms that would otherwise change line ends.
        std::ofstream(path, std::ios::binary) << c.text;
        expectNothingWritten(path, c.message);
    }

    const std::string bonds = "bonds:\n  - {name: a, strength: 2}\n";
    const std::string oneTile = "tiles:\n  - {edges: [0, 0, 0, 0]}\n";
    // This is an array and not a pointer, so that sizeof counts what stands behind the NUL byte; a
    // std::string built from the bare text would end after a. The case below takes sizeof minus 1
    // to leave out the terminating NUL of the literal.
    const char withNul[] = "tiles:\n  - {name: a\0b, edges: [0, 0, 0, 0]}\n";
    // 5000 open brackets on one line, with none closed. A parser that calls itself for each level
    // could run out of stack on them, so the depth must be refused with an ordinary message.
    std::string deep = "tiles: ";
    for (int i = 0; i < 5000; ++i) deep += "[";
    // The pair [b, a, 1] repeats [a, b, 2] because the order of the two glues does not count. In
    // the case that is not UTF-8, each bad byte comes out as a question mark; the second is
    // escaped in the source, since two of them before a quote would spell a trigraph.
    const std::vector<Case> stxg = {
        {"not YAML", "tiles: [\n", "2: not valid YAML"},
        {"not a mapping", "- 1\n- 2\n", "1: expected a mapping with \"tiles\" at the top of the file.\n"},
        {"no tiles", "bonds: []\n", "1: no \"tiles\" in the file"},
        {"empty tiles", "tiles: []\n", "1: \"tiles\": expected a list of at least one tile.\n"},
        {"no edges", "tiles:\n  - {name: x}\n", "2: tile 1: no \"edges\".\n"},
        {"three edges", "tiles:\n  - {edges: [0, 0, 0, 0]}\n  - {edges: [a, 0, 0]}\n",
         "3: tile 2: \"edges\" must list four bonds"},
        {"edge not a value", "tiles:\n  - {edges: [a, [b], 0, 0]}\n",
         "2: tile 1 edge: expected a single value.\n"},
        {"bond without name", "bonds:\n  - {strength: 2}\ntiles: []\n", "2: bond 1: no \"name\".\n"},
        {"bond listed twice", bonds + "  - {name: a}\ntiles: []\n",
         "3: bond 2: the bond 'a' is listed twice.\n"},
        {"strength finer than a millionth", "bonds:\n  - {name: a, strength: 1.0000001}\ntiles: []\n",
         "2: bond 1 strength: '1.0000001' has more decimal places than the six Vantrel holds exactly.\n"},
        {"negative strength", "bonds:\n  - {name: a, strength: -3}\ntiles: []\n",
         "2: bond 1 strength: '-3' is out of range (0 to 1073741824).\n"},
        {"glue of an unknown bond", bonds + "tiles:\n  - {edges: [a, 0, 0, 0]}\nglues:\n  - [a, z, 1]\n",
         "6: glue 1: 'z' is not a bond of the file.\n"},
        {"glue of a bond with itself", bonds + "tiles:\n  - {edges: [a, 0, 0, 0]}\nglues:\n  - [a, a, 1]\n",
         "6: glue 1: it names the bond 'a' twice; a bond binds itself with its own strength.\n"},
        {"glue given twice",
         bonds + "  - {name: b}\ntiles:\n  - {edges: [a, b, 0, 0]}\nglues:\n  - [a, b, 2]\n  - [b, a, 1]\n",
         "8: [b, a, 1]: a second strength for these glues (the first is on line 7).\n"},
        {"unknown shape", "tiles:\n  - {shape: X, edges: [0, 0, 0, 0]}\n",
         "2: tile 1: the shape 'X' is not one Vantrel knows: S (one position), H (two wide) or V (two tall).\n"},
        {"double tile with four edges", "tiles:\n  - {shape: H, edges: [0, 0, 0, 0]}\n",
         "2: tile 1: \"edges\" of a double tile must list six bonds, clockwise from the north.\n"},
        {"double tile as seed",
         "tiles:\n  - {shape: V, edges: [0, 0, 0, 0, 0, 0]}\nxgrowargs: {seed: \"1,1,1\"}\n",
         "3: xgrowargs seed: tile 1 is a double tile; Vantrel's seed tiles cover one position each.\n"},
        {"seed tile out of range", oneTile + "xgrowargs:\n  seed: \"1,1,2\"\n",
         "4: xgrowargs seed: the tile number 2 is not from 1 to 1.\n"},
        {"seed text", oneTile + "xgrowargs:\n  seed: \"1,x,1\"\n",
         "4: xgrowargs seed: expected \"ROW,COL,TILE\", three whole numbers"},
        {"two seeds at one place", oneTile + "xgrowargs:\n  seed: [[1, 1, 1], [1, 1, 1]]\n",
         "4: xgrowargs seed: two seed tiles at row 1, column 1.\n"},
        {"line break in a name", "tiles:\n  - {name: \"a\\nb\", edges: [0, 0, 0, 0]}\n",
         "2: tile 1 name: a control character in 'a\nb'.\n"},
        {"temperature zero", oneTile + "xgrowargs: {T: 0}\n",
         "3: xgrowargs T: '0' is out of range (0.000001 to 1073741824).\n"},
        {"huge size", oneTile + "xgrowargs: {size: 1e20}\n",
         "3: xgrowargs size: '1e20' is out of range (-1000000000000000000 to 1000000000000000000); the field's "
         "side is a whole number, which xgrow keeps within 32 to 4096.\n"},
        {"second top-level key", oneTile + "tiles:\n  - {edges: [0, 0, 0, 0]}\n",
         "3: the top level gives the key 'tiles' a second time (the first is on line 1); a key may be given "
         "once.\n"},
        {"second key in a tile", "tiles:\n  - {edges: [0, 0, 0, 0], edges: [0, 0, 0, 0]}\n",
         "2: tile 1 gives the key 'edges' a second time"},
        {"two documents", oneTile + "---\n" + oneTile,
         "3: a second YAML document begins here; an stxg tileset is one document"},
        {"NUL byte", std::string(withNul, sizeof withNul - 1),
         "2: the line holds a NUL byte; a tileset file is text.\n"},
        {"deep nesting", deep, "1: the YAML nests deeper than"},
        {"not UTF-8", "tiles:\n  - {name: \"a\xff\xfe\", edges: [0, 0, 0, 0]}\n",
         "2: tile 1 name: 'a?\?' is not UTF-8 text, which YAML is.\n"},
        {"a text the YAML library would read as endless documents", ", ",
         "1: expected a mapping with \"tiles\" at the top of the file.\n"},
    };
    for (const Case& c : stxg) {
        SCOPED_TRACE(c.what);
        ForeignTileset read;
        CollectingSink out;
        // The YAML reader keeps the same rules as the xgrow one: it returns false, gives exactly
        // one error and leaves no tiles behind. The command then prints the same message with the
        // file's path in place of s.yaml.
        EXPECT_FALSE(ReadStxgText(c.text, "s.yaml", read, out));
        ASSERT_EQ(out.Errors().size(), 1u) << out.Text();
        EXPECT_EQ(out.Text().find("s.yaml:" + c.message), 0u) << out.Text();
        EXPECT_TRUE(read.tiles.empty());
        const std::string path = dir / "in.yaml";
        std::ofstream(path, std::ios::binary) << c.text;
        expectNothingWritten(path, c.message);
    }

    // Vantrel's own tileset file: a negative strength, which no export could write back.
    const std::string tds = dir / "neg.tds";
    std::ofstream(tds) << "TILENAME a\nNORTHBIND -3\nNORTHLABEL x\nCREATE\n";
    std::ofstream(dir / "neg.tdp") << "a 0 0\n";
    expectNothingWritten(tds,
                         "2: NORTHBIND: '-3' is negative; a strength is a number from 0 to 2147483647\n");
}

// A tileset made in memory (as Python can) with a negative strength is written by no export.
// A row of three tiles: the seed, a middle tile and an end tile, the first two with
// concentrations other than 1 (0.1 has no exact binary value, so it shows a writer that prints
// too few or too many digits).
const char* const kConcentrationRow =
    "num tile types=3\n"
    "num binding types=2\n"
    "tile edges={\n"
    "{0 1 0 0}[0.1] % seed\n"
    "{0 2 0 1}[0.5](blue) % middle\n"
    "{0 0 0 2} % end\n"
    "}\n"
    "binding strengths={2 2}\n"
    "T=2\n"
    "seed=10,5,1\n";

TEST(TilesetFormats, ConcentrationsSurviveEveryExportAndOnlyThoseOtherThanOneAreWritten) {
    TempDir dir;
    const std::string tiles1 = dir / "row.tiles", yaml = dir / "row.yaml", json = dir / "row.json",
                      tiles2 = dir / "back.tiles";
    std::ofstream(tiles1) << kConcentrationRow;
    // xgrow -> stxg YAML -> xgrow, and YAML -> JSON, through the command line.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"export", tiles1, "--format", "stxg", "-o", yaml},
          std::vector<std::string>{"export", yaml, "--format", "xgrow", "-o", tiles2},
          std::vector<std::string>{"export", yaml, "--format", "json", "-o", json}}) {
        // The order of the runs counts: the first one makes the YAML file that the other two read.
        const CliRun run = RunCli(args);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
    }
    const std::string yamlText = ReadWholeFile(yaml), backText = ReadWholeFile(tiles2),
                      jsonText = ReadWholeFile(json);
    // The searched text includes the line end, so 0.1 must be written as just that. Printed with
    // 17 significant digits it would be 0.10000000000000001 and not match.
    EXPECT_NE(yamlText.find("    edges: [0, g1, 0, 0]\n    stoic: 0.1\n"), std::string::npos) << yamlText;
    EXPECT_NE(yamlText.find("    color: blue\n    stoic: 0.5\n"), std::string::npos) << yamlText;
    EXPECT_NE(backText.find("{0 1 0 0}[0.1] % seed\n{0 2 0 1}[0.5](blue) % middle\n{0 0 0 2} % end\n"),
              std::string::npos)
        << backText;
    EXPECT_NE(jsonText.find("\"color\": \"blue\", \"stoic\": 0.5}"), std::string::npos) << jsonText;
    // The end tile's concentration is 1: no format writes it.
    for (const std::string* text : {&yamlText, &backText, &jsonText}) {
        // Counting 0.5 shows that the middle tile's concentration is written once and given to no
        // other tile. The step to at + 1 moves the search on; without it the loop would find the
        // same place forever.
        std::size_t count = 0;
        for (std::size_t at = text->find("0.5"); at != std::string::npos; at = text->find("0.5", at + 1))
            ++count;
        EXPECT_EQ(count, 1u) << *text;
        EXPECT_EQ(text->find("stoic: 1"), std::string::npos) << *text;
        EXPECT_EQ(text->find("[1]"), std::string::npos) << *text;
    }
    // Each file reads back with the same numbers.
    for (const std::string& path : {yaml, json, tiles2}) {
        SCOPED_TRACE(path);
        LoadedTileset loaded;
        CollectingSink out;
        ASSERT_TRUE(LoadTilesetFiles(path, "", loaded, out)) << out.Text();
        // The values are compared as exact doubles, so the written decimals must be precise enough
        // to give back the same binary value. The end tile, for which nothing is written, comes
        // back as 1.0.
        EXPECT_EQ(loaded.concentrations, (std::vector<double>{0.1, 0.5, 1.0}));
    }
    // A .tds file holds none: the export to one says so; of a file whose concentrations are all 1
    // it says nothing.
    const std::string warning = "Warning: the tileset's concentrations other than 1 are not kept";
    // This file does give a concentration, [1]. It separates a warning about values other than 1
    // from one about the mere presence of such a decoration.
    std::ofstream(dir / "even.tiles")
        << "num tile types=1\nnum binding types=0\ntile edges={\n{0 0 0 0}[1] % seed\n}\n";
    for (const auto& [input, warns] :
         {std::pair<std::string, bool>{tiles1, true}, {dir / "even.tiles", false}}) {
        SCOPED_TRACE(input);
        const CliRun run = RunCli({"export", input, "-o", dir / "out.tds"});
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        // The check works both ways: the warning must be there for row.tiles and absent for
        // even.tiles. Both output streams are searched, so it does not matter which one carries
        // it. The export itself succeeds in either case.
        EXPECT_EQ((run.out + run.err).find(warning) != std::string::npos, warns) << run.out << run.err;
    }
}

TEST(TilesetFormats, NoExportWritesANegativeStrength) {
    // The .tds and hand-written files with a negative strength are refused while reading, so the
    // tile is made in memory here to bring one as far as the export.
    Tileset tiles(1, Tile("A"));
    tiles[0].SetAllPrefixed(false);
    tiles[0].sides[kNorth].label = "x";
    tiles[0].sides[kNorth].strength = -3;
    std::vector<SeedTile> seeds(1);
    seeds[0].type = 0;
    TempDir dir;
    for (SimulatorFormat format : {SimulatorFormat::Xgrow, SimulatorFormat::Stxg, SimulatorFormat::Json}) {
        SCOPED_TRACE(SimulatorFormatName(format));
        ExportSettings settings;
        settings.format = format;
        CollectingSink out;
        const CommandResult result = ExportTilesetFile(tiles, seeds, -1, 0, settings, dir / "out", out);
        EXPECT_EQ(result.kind, CommandResult::Kind::Invalid);
        EXPECT_EQ(out.Text(),
                  "The tile 'A' has the strength -3 on its north side; strengths are never negative in "
                  "a tileset file, so nothing was written\n");
        // The three formats write to the same name in one directory, which has to be empty after
        // each of them: neither the output nor a temporary file may remain.
        EXPECT_TRUE(dir.Entries().empty());
    }
}

// A .tds file's 8-bit names and labels (not UTF-8) still make YAML and JSON that read back.
TEST(TilesetFormats, EightBitTextIsWrittenAsValidYamlAndJson) {
    TempDir dir;
    const std::string tds = dir / "latin.tds";
    // The literals are split after \xcf because a hex escape takes in all hex digits that follow:
    // with the 0 in the same literal it would read \xcf0, too large for a char. The label is thus
    // the four bytes FF, FE, CF and the digit 0, which is not valid UTF-8.
    std::ofstream(tds) << "TILENAME caf\xe9"
                          "\nEASTBIND 2\nEASTLABEL \xff\xfe\xcf"
                          "0\nCREATE\n"
                          "TILENAME b\nWESTBIND 2\nWESTLABEL \xff\xfe\xcf"
                          "0\nCREATE\n";
    std::ofstream(dir / "latin.tdp") << "caf\xe9"
                                        " 0 0\n";
    for (const char* output : {"x.yaml", "x.json"}) {
        SCOPED_TRACE(output);
        ASSERT_EQ(RunCli({"export", tds, "-o", dir / output}).status, 0);
        const std::string written = ReadWholeFile(dir / output);
        EXPECT_TRUE(IsValidUtf8(written));
        EXPECT_EQ(written.find('\0'), std::string::npos);
        LoadedTileset read;
        CollectingSink out;
        ASSERT_TRUE(LoadTilesetFiles(dir / output, "", read, out)) << out.Text();
        ASSERT_EQ(read.tiles.size(), 2u);
        // Whatever the label is turned into, both tiles must get the same one; otherwise the glue
        // between the east and west sides would be lost on reading.
        EXPECT_EQ(read.tiles[0].sides[kEast].label, read.tiles[1].sides[kWest].label);
    }
    // The byte E9 is taken as the character U+00E9, as in Latin-1, and the JSON keeps it as an
    // escape under vantrel_name. The doubled backslash in the literal stands for a single one in
    // the file.
    EXPECT_NE(ReadWholeFile(dir / "x.json").find("\"vantrel_name\": \"caf\\u00e9\""), std::string::npos);
}

TEST(TilesetFormats, ExportWritesNothingWhenTheTilesetCannotBeRead) {
    TempDir dir;
    const std::string broken = dir / "broken.tiles", yaml = dir / "broken.yaml", out = dir / "out.yaml";
    std::ofstream(broken) << "num tile types=1\nnum binding types=0\ntile edges={\n{0 0 0}\n}\n";
    std::ofstream(yaml) << "tiles:\n  - {edges: [0, 0]}\n";
    const std::string noSeed = dir / "noseed.tiles";
    std::ofstream(noSeed) << "num tile types=1\nnum binding types=0\ntile edges={\n{0 0 0 0}\n}\n";
    for (const std::string& input : {broken, yaml}) {
        SCOPED_TRACE(input);
        // An output file from before must outlive a failed export with its old text. It is then
        // removed, and the second run shows the other half: a failed export does not create the
        // file either.
        std::ofstream(out) << "kept";
        const CliRun run = RunCli({"export", input, "--format", "stxg", "-o", out});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.find(input + ":"), 0u) << run.err;
        EXPECT_EQ(ReadWholeFile(out), "kept");
        std::filesystem::remove(out);
        EXPECT_EQ(RunCli({"export", input, "--format", "xgrow", "-o", out}).status, 2);
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    // A seed file given takes the place of the file's own (here xgrow's default) seed.
    std::ofstream(dir / "noseed.tdp") << "t1 0 0\n";
    // The seed file can name the tile as t1 because that is the name the reader gives to the first
    // tile when the file has none for it.
    EXPECT_EQ(RunCli({"export", noSeed, "--seed", dir / "noseed.tdp", "--format", "stxg", "-o", out}).status,
              0);
}

TEST(TilesetFormats, FileKindsByExtensionAndContent) {
    // The extension decides, in capitals or small letters, and it needs its dot: the bare name tds
    // has none. A .pts file holds a shape and so is no tileset.
    const struct {
        const char* name;
        TilesetFileKind kind;
    } names[] = {{"a.tds", TilesetFileKind::Tds},     {"a.TDS", TilesetFileKind::Tds},
                 {"a.tiles", TilesetFileKind::Xgrow}, {"dir/A.Tiles", TilesetFileKind::Xgrow},
                 {"a.yaml", TilesetFileKind::Stxg},   {"a.YML", TilesetFileKind::Stxg},
                 {"a.pts", TilesetFileKind::None},    {"tds", TilesetFileKind::None}};
    for (const auto& c : names) EXPECT_EQ(TilesetFileKindOfName(c.name), c.kind) << c.name;

    // Blank lines and comments may come before the telling line. A % comment is enough for xgrow,
    // but a # comment is not enough for stxg: with name: x as the first key, the tiles: after it
    // does not help and the kind is None. TILENAME must stand as a whole word, so TILENAMES is not
    // taken for it.
    const struct {
        const char* text;
        TilesetFileKind kind;
    } texts[] = {{"\nTILENAME a\nCREATE\n", TilesetFileKind::Tds},
                 {"% xgrow\n%\ntile edges matches {{N E S W}*}\n", TilesetFileKind::Xgrow},
                 {"num tile types=3\n", TilesetFileKind::Xgrow},
                 {"% only comments in the first lines\n", TilesetFileKind::Xgrow},
                 {"# stxg\nbonds: []\ntiles:\n", TilesetFileKind::Stxg},
                 {"tiles:\n- edges: [0, 0, 0, 0]\n", TilesetFileKind::Stxg},
                 {"# a comment\nname: x\ntiles:\n", TilesetFileKind::None},
                 {"(0,0) (1,0) (0,1)\n", TilesetFileKind::None},
                 {"TILENAMES\n", TilesetFileKind::None},
                 {"", TilesetFileKind::None}};
    for (const auto& c : texts) EXPECT_EQ(TilesetFileKindOfText(c.text), c.kind) << c.text;

    // A file with another extension is told by its content, and commands take it as a tileset.
    TempDir dir;
    const std::string xgrow = dir / "tileset.txt", shape = dir / "shape.txt";
    std::ofstream(xgrow) << "num tile types=1\nnum binding types=0\ntile edges={\n{0 0 0 0}\n}\nseed=0,0,1\n";
    std::ofstream(shape) << "(0,0) (1,0) (0,1)\n";
    EXPECT_TRUE(IsTilesetFileName(xgrow));
    EXPECT_FALSE(IsTilesetFileName(shape));
    const CliRun run = RunCli({"simulate", xgrow});
    EXPECT_EQ(run.status, 0) << run.err;
    // The tile has no glue, so nothing can attach and the seed stays alone. The blank after 1
    // belongs to the search; without it a count such as 12 would match too.
    EXPECT_NE(run.out.find("Tiles placed: 1 "), std::string::npos) << run.out;
}
