#ifndef VANTREL_TESTS_SIMULATOREXPORTREADERS_H
#define VANTREL_TESTS_SIMULATOREXPORTREADERS_H

// Readers of the exports for other simulators, for the tests: each export is read back by a
// reader of its own format (the YAML one through yaml-cpp) and compared tile for tile with the
// tileset it came from, and a small aTAM grower checks on the export's own glue numbers that the
// assembly grows into the field. Shared by the core tests of the exports and the editor's tests
// of File > Export Tileset As...

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tiles/SimulatorExport.h"
#include "tiles/Tile.h"

using namespace vantrel::tiles;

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
inline ReadBack ReadXgrow(const std::string& text) {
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

inline ReadBack ReadStxg(const std::string& text) {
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

inline ReadBack ReadExport(SimulatorFormat format, const std::string& text) {
    return format == SimulatorFormat::Xgrow ? ReadXgrow(text) : ReadStxg(text);
}

// "#rrggbb" of a "RGB(r,g,b)" colour, worked out apart from the exporter.
inline std::string Hex(const vantrel::tiles::TileColor& color) {
    const std::string tileColor = color.Text();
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
inline void ExpectSameTiles(const ReadBack& back, const Tileset& tiles, SimulatorFormat format) {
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
            const auto key = std::make_pair(side.label, static_cast<int>(side.strength.WholeValue()));
            EXPECT_EQ(glueOf.emplace(key, glue).first->second, glue) << side.label;
            EXPECT_EQ(labelOf.emplace(glue, key).first->second, key) << glue;
            ASSERT_EQ(back.strengths.count(glue), 1u) << glue;
            EXPECT_EQ(back.strengths.at(glue), side.strength.WholeValue()) << glue;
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
inline std::set<std::string> GrowInField(const ReadBack& back, long long& placed) {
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

#endif
