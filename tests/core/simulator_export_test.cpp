// The exports for other simulators. Each export is read back by a reader of its own format (the
// YAML one through yaml-cpp) and compared tile for tile with the tileset file it came from; a
// small aTAM grower then checks on the export's own glue numbers that the seed is placed so
// that the assembly grows into the field.

#include <array>
#include <deque>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include "TestUtil.h"
#include "app/ExportCommand.h"
#include "cli/CommandLine.h"
#include "tiles/SimulatorExport.h"
#include "tiles/TilesetReader.h"

namespace {

// An export as its reader sees it. Glues are named as the export names them: numbers in xgrow,
// bond names in stxg; "0" is no glue.
struct ReadBack {
    std::vector<std::array<std::string, 4>> edges;
    std::vector<std::string> colors;  // "" when a tile has none
    std::vector<std::string> names;
    std::map<std::string, int> strengths;
    std::map<std::pair<std::string, std::string>, int> crossStrengths;  // both orders
    long long size = 0, seedRow = -1, seedColumn = -1;
    int seedTile = 0;  // 1-based
};

// Reads the xgrow .tiles text strictly in the order Vantrel writes it; a line out of place fails
// the test.
ReadBack ReadXgrow(const std::string& text) {
    ReadBack back;
    std::istringstream in(text);
    std::string line;
    auto next = [&]() {
        while (std::getline(in, line))
            if (line.empty() || line[0] != '%') return true;
        return false;
    };
    std::smatch m;
    EXPECT_TRUE(next() && line == "tile edges matches {{N E S W}*}");
    EXPECT_TRUE(next() && std::regex_match(line, m, std::regex("num tile types=(\\d+)")));
    const std::size_t tileCount = std::stoul(m[1]);
    EXPECT_TRUE(next() && std::regex_match(line, m, std::regex("num binding types=(\\d+)")));
    const int glueCount = std::stoi(m[1]);
    EXPECT_TRUE(next() && line == "tile edges={");
    const std::regex tileLine("\\{(\\d+) (\\d+) (\\d+) (\\d+)\\}(?:\\(([^()]*)\\))? % (.*)");
    while (next() && line != "}") {
        if (!std::regex_match(line, m, tileLine)) {
            ADD_FAILURE() << "not a tile line: " << line;
            return back;
        }
        back.edges.push_back({m[1], m[2], m[3], m[4]});
        back.colors.push_back(m[5]);
        back.names.push_back(m[6]);
    }
    EXPECT_EQ(back.edges.size(), tileCount);
    EXPECT_TRUE(next() && std::regex_match(line, m, std::regex("binding strengths=\\{([-0-9 ]*)\\}")));
    std::istringstream strengths(m[1]);
    for (int s, n = 1; strengths >> s; ++n) back.strengths[std::to_string(n)] = s;
    EXPECT_EQ(static_cast<int>(back.strengths.size()), glueCount);
    const std::regex crossLine("g\\((\\d+),(\\d+)\\)=(-?\\d+)");
    while (next() && std::regex_match(line, m, crossLine)) {
        back.crossStrengths[{m[1], m[2]}] = std::stoi(m[3]);
        back.crossStrengths[{m[2], m[1]}] = std::stoi(m[3]);
    }
    EXPECT_TRUE(std::regex_match(line, m, std::regex("size=(\\d+)")));
    back.size = std::stoll(m[1]);
    EXPECT_TRUE(next() && std::regex_match(line, m, std::regex("seed=(\\d+),(\\d+),(\\d+)")));
    back.seedRow = std::stoll(m[1]);
    back.seedColumn = std::stoll(m[2]);
    back.seedTile = std::stoi(m[3]);
    std::string rest;
    while (next()) rest += line + "\n";
    EXPECT_EQ(rest, "T=2\nGse=8\nGmc=17\n");
    return back;
}

ReadBack ReadStxg(const std::string& text) {
    ReadBack back;
    const YAML::Node root = YAML::Load(text);
    for (const YAML::Node& bond : root["bonds"]) {
        const std::string name = bond["name"].as<std::string>();
        EXPECT_EQ(back.strengths.count(name), 0u) << name;
        back.strengths[name] = bond["strength"].as<int>();
    }
    for (const YAML::Node& tile : root["tiles"]) {
        const YAML::Node edges = tile["edges"];
        EXPECT_EQ(edges.size(), 4u);
        back.edges.push_back({edges[0].as<std::string>(), edges[1].as<std::string>(),
                              edges[2].as<std::string>(), edges[3].as<std::string>()});
        back.colors.push_back(tile["color"] ? tile["color"].as<std::string>() : "");
        back.names.push_back(tile["name"].as<std::string>());
    }
    for (const YAML::Node& glue : root["glues"]) {
        back.crossStrengths[{glue[0].as<std::string>(), glue[1].as<std::string>()}] = glue[2].as<int>();
        back.crossStrengths[{glue[1].as<std::string>(), glue[0].as<std::string>()}] = glue[2].as<int>();
    }
    const YAML::Node args = root["xgrowargs"];
    back.size = args["size"].as<long long>();
    std::smatch m;
    const std::string seed = args["seed"].as<std::string>();
    EXPECT_TRUE(std::regex_match(seed, m, std::regex("(\\d+),(\\d+),(\\d+)")));
    back.seedRow = std::stoll(m[1]);
    back.seedColumn = std::stoll(m[2]);
    back.seedTile = std::stoi(m[3]);
    EXPECT_EQ(args["T"].as<int>(), 2);
    EXPECT_EQ(args["Gse"].as<int>(), 8);
    EXPECT_EQ(args["Gmc"].as<int>(), 17);
    return back;
}

ReadBack ReadExport(SimulatorFormat format, const std::string& text) {
    return format == SimulatorFormat::Xgrow ? ReadXgrow(text) : ReadStxg(text);
}

// "#rrggbb" of a "RGB(r,g,b)" colour, worked out apart from the exporter.
std::string Hex(const std::string& tileColor) {
    if (tileColor.empty()) return "";
    int r, g, b;
    EXPECT_EQ(std::sscanf(tileColor.c_str(), "RGB(%d,%d,%d)", &r, &g, &b), 3) << tileColor;
    char hex[16];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", r, g, b);
    return hex;
}

// Checks the export against the tiles it was made from: the glues map one to one onto the
// export's glues, with their strengths; two glues bind exactly when their labels are equal, with
// the smaller strength; colours, names and the seed tile agree.
void ExpectSameTiles(const ReadBack& back, const Tileset& tiles, SimulatorFormat format) {
    ASSERT_EQ(back.edges.size(), tiles.size());
    std::map<std::pair<std::string, int>, std::string> glueOf;
    std::map<std::string, std::pair<std::string, int>> labelOf;
    std::set<std::string> names;
    const std::regex safeName("[A-Za-z_][A-Za-z0-9_]*");
    for (std::size_t t = 0; t < tiles.size(); ++t) {
        for (int s = 0; s < 4; ++s) {
            const TileSide& side = tiles[t].sides[s];
            const std::string& glue = back.edges[t][s];
            if (side.label == "-99") {
                EXPECT_EQ(glue, "0") << t << " " << s;
                continue;
            }
            ASSERT_NE(glue, "0") << t << " " << s;
            const auto key = std::make_pair(side.label, side.strength);
            EXPECT_EQ(glueOf.emplace(key, glue).first->second, glue) << side.label;
            EXPECT_EQ(labelOf.emplace(glue, key).first->second, key) << glue;
            ASSERT_EQ(back.strengths.count(glue), 1u) << glue;
            EXPECT_EQ(back.strengths.at(glue), side.strength) << glue;
        }
        EXPECT_EQ(back.colors[t], Hex(tiles[t].color)) << t;
        if (format == SimulatorFormat::Xgrow) {
            EXPECT_EQ(back.names[t], tiles[t].name);
        } else {
            EXPECT_TRUE(std::regex_match(back.names[t], safeName)) << back.names[t];
            EXPECT_TRUE(names.insert(back.names[t]).second) << back.names[t];
        }
    }
    EXPECT_EQ(labelOf.size(), back.strengths.size());  // no glue of the export goes unused
    // The glues of one label bind each other with the smaller strength; no other two glues bind.
    std::map<std::string, std::vector<std::string>> gluesOfLabel;
    for (const auto& glue : labelOf) gluesOfLabel[glue.second.first].push_back(glue.first);
    std::size_t binding = 0;
    for (const auto& group : gluesOfLabel) {
        for (const std::string& a : group.second) {
            for (const std::string& b : group.second) {
                if (a == b) continue;
                const int expected = std::min(labelOf[a].second, labelOf[b].second);
                const auto cross = back.crossStrengths.find({a, b});
                EXPECT_EQ(cross == back.crossStrengths.end() ? 0 : cross->second, expected) << a << " " << b;
                if (expected != 0) ++binding;
            }
        }
    }
    EXPECT_EQ(back.crossStrengths.size(), binding);
    ASSERT_GE(back.seedTile, 1);
    ASSERT_LE(back.seedTile, static_cast<int>(tiles.size()));
    EXPECT_EQ(tiles[back.seedTile - 1].name, "SEED");
}

// Grows the export in its field at temperature 2 from its seed, breadth first, on its own glue
// numbers and binding strengths. Gives the sides of the field ("N", "E", "S", "W") where a tile
// could have attached beyond the field, and the number of tiles placed.
std::set<std::string> GrowInField(const ReadBack& back, long long& placed) {
    // Glues as indices 1..M (0 none), with a table of the strength between any two.
    std::map<std::string, int> index;
    for (const auto& glue : back.strengths) index.emplace(glue.first, static_cast<int>(index.size()) + 1);
    const std::size_t m = index.size() + 1;
    std::vector<int> bond(m * m, 0);
    for (const auto& glue : back.strengths) bond[index[glue.first] * (m + 1)] = glue.second;
    for (const auto& cross : back.crossStrengths)
        bond[index[cross.first.first] * m + index[cross.first.second]] = cross.second;
    std::vector<std::array<int, 4>> edges;
    for (const auto& tile : back.edges)
        edges.push_back({index[tile[0]], index[tile[1]], index[tile[2]], index[tile[3]]});
    auto strength = [&](int a, int b) { return a == 0 || b == 0 ? 0 : bond[a * m + b]; };
    std::vector<std::vector<int>> partners(m);  // the glues that bind each glue
    for (std::size_t a = 1; a < m; ++a)
        for (std::size_t b = 1; b < m; ++b)
            if (bond[a * m + b] > 0) partners[a].push_back(static_cast<int>(b));
    // The tiles with a glue on a side, by (side, glue).
    std::vector<std::vector<int>> bySide(4 * m);
    for (std::size_t t = 0; t < edges.size(); ++t)
        for (int s = 0; s < 4; ++s)
            if (edges[t][s] != 0) bySide[s * m + edges[t][s]].push_back(static_cast<int>(t));

    const long long n = back.size;
    std::vector<int> field(static_cast<std::size_t>(n * n), -1);
    auto at = [&](long long r, long long c) -> int& { return field[static_cast<std::size_t>(r * n + c)]; };
    const long long dRow[4] = {-1, 0, 1, 0}, dColumn[4] = {0, 1, 0, -1};  // N E S W; rows grow south
    std::set<std::string> cut;
    std::deque<std::pair<long long, long long>> queue;
    at(back.seedRow, back.seedColumn) = back.seedTile - 1;
    placed = 1;
    queue.push_back({back.seedRow, back.seedColumn});
    while (!queue.empty()) {
        const auto [row, column] = queue.front();
        queue.pop_front();
        for (int s = 0; s < 4; ++s) {
            const long long r = row + dRow[s], c = column + dColumn[s];
            const bool inside = r >= 0 && r < n && c >= 0 && c < n;
            if (inside && at(r, c) >= 0) continue;
            // The tile at (row, column) is on side (s + 2) % 4 of the empty place (r, c): the
            // candidates have a glue there that binds its glue on side s.
            const int toward = edges[at(row, column)][s];
            bool filled = false;
            for (std::size_t i = 0; i < partners[toward].size() && !filled; ++i) {
                for (int t : bySide[((s + 2) % 4) * m + partners[toward][i]]) {
                    int sum = 0;
                    for (int side = 0; side < 4; ++side) {
                        const long long nr = r + dRow[side], nc = c + dColumn[side];
                        if (nr < 0 || nr >= n || nc < 0 || nc >= n || at(nr, nc) < 0) continue;
                        sum += strength(edges[t][side], edges[at(nr, nc)][(side + 2) % 4]);
                    }
                    if (sum < 2) continue;
                    if (!inside) {
                        cut.insert(r < 0 ? "N" : r >= n ? "S" : c < 0 ? "W" : "E");
                    } else {
                        at(r, c) = t;
                        ++placed;
                        queue.push_back({r, c});
                    }
                    filled = true;  // one tile per place
                    break;
                }
            }
        }
    }
    return cut;
}

std::string ExportText(const Tileset& tiles, int seedType, int growth, int base, long long size,
                       SimulatorFormat format) {
    SimulatorExport plan;
    plan.tiles = &tiles;
    plan.glues = NumberGlues(tiles);
    plan.seedType = seedType;
    plan.field = PlaceSeed(size, growth, base);
    plan.source = "test";
    std::ostringstream out;
    WriteSimulatorExport(plan, format, out);
    return out.str();
}

struct CliRun {
    int status;
    std::string out;
    std::string err;
};

CliRun RunCli(std::vector<std::string> args) {
    args.insert(args.begin(), "vantrel-cli");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(&arg[0]);
    std::ostringstream err;
    std::streambuf* savedErr = std::cerr.rdbuf(err.rdbuf());
    CoutCapture out;
    CliRun run;
    run.status = RunCommandLine(static_cast<int>(args.size()), argv.data());
    std::cerr.rdbuf(savedErr);
    run.out = out.Text();
    run.err = err.str();
    return run;
}

bool EndsWithText(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

const std::string golden = std::string(VANTREL_TEST_DATA) + "/golden/";
const std::string examples = std::string(VANTREL_TEST_DATA) + "/../examples/";

}  // namespace

TEST(SimulatorExport, GoldenTilesetsReadBackEqualAndGrowIntoTheField) {
    struct Case {
        const char* name;
        int growth;                   // the quadrant of the golden file
        std::set<std::string> ahead;  // the edges of the field the assembly grows toward
    };
    const Case cases[] = {
        {"square2_q1", 0, {"N", "E"}}, {"sierpinski_q1", 0, {"N", "E"}}, {"sierpinski_q2", 1, {"S", "E"}},
        {"lshape_q3", 2, {"S", "W"}},  {"backward_q4", 3, {"N", "W"}},
    };
    for (const Case& c : cases) {
        Tileset tiles;
        std::vector<SeedTile> seeds;
        ASSERT_TRUE(ReadTilesetFile(golden + c.name + ".tds", tiles));
        ASSERT_TRUE(ReadSeedText("SEED 7 7\n", "seed", tiles, seeds));
        EXPECT_EQ(GrowthQuadrantOfSeed(tiles[seeds[0].type]), c.growth);
        for (SimulatorFormat format : {SimulatorFormat::Xgrow, SimulatorFormat::Stxg}) {
            SCOPED_TRACE(std::string(c.name) + " " + SimulatorFormatName(format));
            const ReadBack back =
                ReadExport(format, ExportText(tiles, seeds[0].type, c.growth, 0, 256, format));
            ExpectSameTiles(back, tiles, format);
            EXPECT_EQ(back.size, 256);
            if (format == SimulatorFormat::Stxg) continue;  // the same field as xgrow's, grown once
            long long placed = 0;
            // The fibres south and west of the seed (turned with the quadrant) stay inside the
            // field; the assembly is cut off only on the two sides it grows toward.
            EXPECT_EQ(GrowInField(back, placed), c.ahead);
            EXPECT_GT(placed, 2000);
        }
    }
}

TEST(SimulatorExport, ExamplesExportedFromTheirTilesetFilesReadBackEqual) {
    TempDir dir;
    const std::set<std::string> northEast = {"N", "E"}, southWest = {"S", "W"};
    for (const auto& [example, ahead] :
         std::vector<std::pair<const char*, std::set<std::string>>>{{"sierpinski", northEast},
                                                                    {"carpet", northEast},
                                                                    {"backward", northEast},
                                                                    {"lshape-q3", southWest}}) {
        const std::string tds = dir / (std::string(example) + ".tds");
        const std::string tdp = dir / (std::string(example) + ".tdp");
        CliRun run = RunCli({"generate", examples + example + ".pts", "--tileset", tds, "--seed", tdp});
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        Tileset tiles;
        ASSERT_TRUE(ReadTilesetFile(tds, tiles));
        for (SimulatorFormat format : {SimulatorFormat::Xgrow, SimulatorFormat::Stxg}) {
            SCOPED_TRACE(std::string(example) + " " + SimulatorFormatName(format));
            const std::string out = dir / (std::string("out.") + SimulatorFormatExtension(format));
            run =
                RunCli({"export", tds, "--format", SimulatorFormatName(format), "--size", "256", "-o", out});
            ASSERT_EQ(run.status, 0) << run.out << run.err;
            const ReadBack back = ReadExport(format, ReadWholeFile(out));
            ExpectSameTiles(back, tiles, format);
            if (format == SimulatorFormat::Stxg) continue;
            long long placed = 0;
            EXPECT_EQ(GrowInField(back, placed), ahead);
            EXPECT_GT(placed, 2000);
        }
    }
}

TEST(SimulatorExport, NumbersAGluePerLabelAndStrengthAsTheFileWritesThem) {
    // Tiles as the generator holds them: a prefix written in front of the prefixed sides.
    Tileset tiles(3);
    tiles[0].prefix = "{P}";
    tiles[0].sides[0] = {"a", 2, true};
    tiles[0].sides[1] = {"a", 2, false};
    tiles[0].sides[2] = {"b", 0, false};
    tiles[1].sides[0] = {"a", 1, false};
    tiles[1].sides[2] = {"a", 2, false};
    tiles[1].sides[3] = {"a", 3, false};
    tiles[2].prefix = "{P}";
    tiles[2].sides[1] = {"a", 1, true};
    const GlueTable table = NumberGlues(tiles);
    ASSERT_EQ(table.glues.size(), 6u);
    const std::vector<std::pair<std::string, int>> glues = {{"{P}a", 2}, {"a", 2}, {"b", 0},
                                                            {"a", 1},    {"a", 3}, {"{P}a", 1}};
    for (std::size_t n = 0; n < glues.size(); ++n) {
        EXPECT_EQ(table.glues[n].label, glues[n].first);
        EXPECT_EQ(table.glues[n].strength, glues[n].second);
    }
    EXPECT_EQ(table.edges[0], (std::array<int, 4>{1, 2, 3, 0}));
    EXPECT_EQ(table.edges[1], (std::array<int, 4>{4, 0, 2, 5}));
    EXPECT_EQ(table.edges[2], (std::array<int, 4>{0, 6, 0, 0}));
    EXPECT_EQ(table.labelsOfManyStrengths, (std::vector<std::string>{"{P}a", "a"}));
    std::vector<std::array<int, 3>> cross;
    for (const CrossBinding& c : table.crossBindings) cross.push_back({c.a, c.b, c.strength});
    EXPECT_EQ(cross, (std::vector<std::array<int, 3>>{{1, 6, 1}, {2, 4, 1}, {2, 5, 2}, {4, 5, 1}}));

    SimulatorExport plan;
    plan.tiles = &tiles;
    plan.glues = table;
    tiles[1].color = "teal-ish";
    CoutCapture out;
    PrintExportWarnings(plan);
    EXPECT_EQ(
        out.Text(),
        "Warning: 2 glue labels are used with more than one strength (the first is '{P}a'); each strength "
        "has its own glue number, and the numbers of one label bind each other with the smaller strength\n"
        "Warning: 1 tiles have a TILECOLOR that is not understood (the first is 'teal-ish' of tile "
        "'a|-99|a|a'); they are exported without a colour\n");
}

TEST(SimulatorExport, ColoursAndSafeNames) {
    struct ColorCase {
        const char* tileColor;
        const char* color;
        bool understood;
    };
    const ColorCase colors[] = {
        {"RGB(127,0,0)", "#7f0000", true},
        {"RGB( 100 , 100,100 )", "#646464", true},
        {"rgb(255,255,255)", "#ffffff", true},
        {"#7F00aB", "#7f00ab", true},
        {"dark red", "dark red", true},
        {"", "", true},
        {"RGB(256,0,0)", "", false},
        {"RGB(1,2)", "", false},
        {"RGB(1,2,3,4)", "", false},
        {"#12345", "", false},
        {"red)", "", false},
        {"7up", "", false},
    };
    for (const ColorCase& c : colors) {
        SCOPED_TRACE(c.tileColor);
        bool understood;
        EXPECT_EQ(SimulatorColor(c.tileColor, understood), c.color);
        EXPECT_EQ(understood, c.understood);
    }
    const std::pair<std::string, std::string> names[] = {
        {"SEED", "SEED"},
        {"{(0,0)V}M1L|-99|M0L|-99", "t0_0_V_M1L_99_M0L_99"},
        {"{(1,0)T}@>", "t1_0_T"},
        {"__a__b__", "a_b"},
        {"<>", "t"},
        {std::string(100, 'x'), std::string(60, 'x')},
        {"9" + std::string(100, 'x'), "t9" + std::string(58, 'x')},
    };
    for (const auto& c : names) EXPECT_EQ(SafeName(c.first), c.second) << c.first;
}

TEST(SimulatorExport, FieldHoldsStagesOfTheFractal) {
    // The stage sides measured on the Sierpinski L (base 2) and the carpet (base 3).
    EXPECT_EQ(FractalStageSide(2, 1), 4);
    EXPECT_EQ(FractalStageSide(2, 2), 9);
    EXPECT_EQ(FractalStageSide(2, 3), 20);
    EXPECT_EQ(FractalStageSide(2, 4), 43);
    EXPECT_EQ(FractalStageSide(3, 1), 9);
    EXPECT_EQ(FractalStageSide(3, 4), 279);
    EXPECT_EQ(FractalStageSide(2, 70), -1);
    EXPECT_EQ(FieldMargin(256), 10);
    EXPECT_EQ(FieldSizeForBase(2), 256);   // stage 4: 43
    EXPECT_EQ(FieldSizeForBase(3), 512);   // 279
    EXPECT_EQ(FieldSizeForBase(4), 2048);  // 1105
    EXPECT_EQ(FieldSizeForBase(9), 2048);  // too large for any: 2048 with fewer stages

    struct Case {
        int growth;
        long long row, column;
    };
    const Case cases[] = {{0, 245, 10}, {1, 10, 10}, {2, 10, 245}, {3, 245, 245}, {-1, 128, 128}};
    for (const Case& c : cases) {
        const SimulatorField field = PlaceSeed(256, c.growth, 2);
        EXPECT_EQ(field.seedRow, c.row) << c.growth;
        EXPECT_EQ(field.seedColumn, c.column) << c.growth;
        EXPECT_EQ(field.stages, 6);  // 185 + 20 <= 256 < 378 + 20
    }
    EXPECT_EQ(PlaceSeed(2048, 0, 9).stages, 2);  // 9, 81, 737, 6649
    EXPECT_EQ(PlaceSeed(32, 0, 40).stages, -1);
    EXPECT_EQ(PlaceSeed(256, 0, 0).stages, -1);

    Tile seed("SEED");
    seed.sides[0] = {"n", 2, false};
    seed.sides[3] = {"w", 2, false};
    EXPECT_EQ(GrowthQuadrantOfSeed(seed), 3);
    seed.sides[3].strength = 0;
    EXPECT_EQ(GrowthQuadrantOfSeed(seed), -1);  // one glued side
    seed.sides[2] = {"s", 1, false};
    EXPECT_EQ(GrowthQuadrantOfSeed(seed), -1);  // two opposite sides
}

TEST(SimulatorExport, SierpinskiExportsMatchTheirGoldenFiles) {
    // The shape's export and the export of its tileset file agree in everything but the first
    // comment line (what they were made from) and the line on the stages (unknown for a file).
    TempDir dir;
    for (SimulatorFormat format : {SimulatorFormat::Xgrow, SimulatorFormat::Stxg}) {
        const std::string extension = SimulatorFormatExtension(format);
        SCOPED_TRACE(extension);
        const std::string fromShape = dir / ("s." + extension);
        CliRun run = RunCli({"export", examples + "sierpinski.pts", "--format", SimulatorFormatName(format),
                             "-o", fromShape});
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("Tileset created with 333 tiletypes\n"), std::string::npos);
        EXPECT_TRUE(
            EndsWithText(run.out, "Exported 333 tile types with 213 glue numbers to '" + fromShape +
                                      "' for " + SimulatorFormatName(format) +
                                      ": a 256 x 256 field, the seed tile 'SEED' at row 245, column 10; it "
                                      "holds stage 6 of the fractal\n"));
        const std::string actual = ReadWholeFile(fromShape);
        const std::string file = golden + "sierpinski_q1." + extension;
        const std::string fresh = golden + "sierpinski_q1.new." + extension;
        if (ReadWholeFile(file) == actual) {
            std::remove(fresh.c_str());
        } else {
            std::ofstream(fresh, std::ios::binary) << actual;
            ADD_FAILURE() << "The export differs from " << file << "; it was written to " << fresh;
        }

        const std::string tileset = dir / "s.tds", seed = dir / "s.tdp";
        {
            std::ofstream(tileset, std::ios::binary) << ReadWholeFile(golden + "sierpinski_q1.tds");
            std::ofstream(seed) << "SEED 7 7\n";
        }
        const std::string fromFile = dir / ("f." + extension);
        run = RunCli({"export", tileset, "--size", "256", "-o", fromFile});
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        auto body = [](const std::string& text) {
            std::string kept;
            std::istringstream in(text);
            for (std::string line; std::getline(in, line);)
                if (line.find("written by Vantrel from") == std::string::npos &&
                    line.find("The field holds stage") == std::string::npos)
                    kept += line + "\n";
            return kept;
        };
        EXPECT_TRUE(body(ReadWholeFile(fromFile)) == body(actual));
    }
}

TEST(SimulatorExport, CommandOutcomes) {
    TempDir dir;
    const std::string tds = dir / "t.tds", tdp = dir / "t.tdp";
    {
        std::ofstream(tds, std::ios::binary) << ReadWholeFile(golden + "square2_q1.tds");
        std::ofstream(tdp) << "SEED 7 7\n";
        std::ofstream(dir / "two.tdp") << "SEED 7 7\nSEED 0 0\n";
        std::ofstream(dir / "bad.tds") << "TILENAME a\nNORTHBIND x\nCREATE\n";
        std::ofstream(dir / "line.pts") << "(0,0) (1,0)";
        std::ofstream(dir / "l.pts") << "(0,0) (1,0) (0,1)";
    }
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;      // the end of what goes to standard output
        std::string err;      // the start of what goes to standard error
        std::string written;  // the file the export should be in, "" for none
    };
    const Case cases[] = {
        {{tds, "--format", "xgrow"}, 0, "; it holds stage", "", ""},  // replaced below: no stage line
        {{tds, "--seed", dir / "two.tdp", "--format", "xgrow", "-o", dir / "x.tiles"},
         1,
         "The xgrow export takes a seed of one tile; this seed has 2\n",
         "",
         ""},
        {{tds, "--seed", dir / "none.tdp", "--format", "stxg", "-o", dir / "x.yaml"},
         2,
         dir / "none.tdp: cannot open the file\n",
         "",
         ""},
        {{dir / "bad.tds", "--seed", tdp, "--format", "xgrow", "-o", dir / "x.tiles"},
         2,
         dir / "bad.tds:2: NORTHBIND: 'x' is not a whole number\n",
         "",
         ""},
        {{tds, "--format", "xgrow", "-o", tds},
         2,
         "is the input file '" + tds + "'; choose another output file\n",
         "",
         ""},
        {{dir / "l.pts", "--format", "xgrow", "-o", dir / "l.pts"},
         2,
         "choose another output file\n",
         "",
         ""},
        {{dir / "line.pts", "--format", "xgrow", "-o", dir / "x.tiles"},
         1,
         "The input points do not form a square.\n\nTileset generation failed\n",
         "",
         ""},
        {{dir / "l.pts", "-o", dir / "l.yml"}, 0, "; it holds stage 6 of the fractal\n", "", dir / "l.yml"},
        {{dir / "l.pts", "--quadrant=1", "--format=stxg", "--size=1024"},
         0,
         ": a 1024 x 1024 field, the seed tile 'SEED' at row 1011, column 12; it holds stage 8 of the fractal\n",
         "",
         dir / "l.yaml"},
        {{tds, "--format", "xml", "-o", dir / "x"}, 2, "", "vantrel-cli: unknown format 'xml'", ""},
        {{tds, "-o", dir / "x.txt"}, 2, "", "vantrel-cli: missing --format (xgrow or stxg)", ""},
        {{tds, "--format", "xgrow", "--size", "100"}, 2, "", "vantrel-cli: invalid field size '100'", ""},
        {{tds, "--format", "xgrow", "--quadrant", "2"}, 2, "", "vantrel-cli: --quadrant is for a shape", ""},
        {{dir / "l.pts", "--seed", tdp, "--format", "xgrow"},
         2,
         "",
         "vantrel-cli: --seed is for a tileset",
         ""},
        {{tds, "--format", "xgrow", "-o", dir / "no/x.tiles"},
         2,
         "Cannot create the export file '" + dir / "no/x.tiles'\n",
         "",
         ""},
        {{"--help"},
         0,
         "definition or the seed has more than one tile; 2 for a usage error or a file that could not\nbe read or written.\n",
         "",
         ""},
    };
    for (Case c : cases) {
        if (c.args[0] == tds && c.status == 0) {
            // A tileset file with its companion seed file, written beside it: the field of a
            // tileset file, and no line on the stages.
            c.out = "for xgrow: a 2048 x 2048 field, the seed tile 'SEED' at row 2034, column 13\n";
            c.written = dir / "t.tiles";
        }
        std::vector<std::string> args = {"export"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(args[1] + " " + (args.size() > 2 ? args[2] : ""));
        std::vector<std::string> before = dir.Entries();
        const CliRun run = RunCli(args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE(EndsWithText(run.out, c.out)) << run.out;
        EXPECT_EQ(run.err.compare(0, c.err.size(), c.err), 0) << run.err;
        // A failed export leaves no file behind, not even a temporary one.
        if (!c.written.empty()) {
            EXPECT_NE(ReadWholeFile(c.written).find("T"), std::string::npos);
            before.push_back(c.written.substr(dir.Path().size() + 1));
            std::sort(before.begin(), before.end());
        }
        EXPECT_EQ(dir.Entries(), before);
    }
    EXPECT_EQ(ReadWholeFile(tds), ReadWholeFile(golden + "square2_q1.tds"));
    EXPECT_EQ(ReadWholeFile(dir / "l.pts"), "(0,0) (1,0) (0,1)");
}
