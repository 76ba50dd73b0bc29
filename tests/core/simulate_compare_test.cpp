// vantrel-cli simulate A --compare B, in-process: two tilesets grown within the same bounds and
// compared tile for tile. A tileset is the same as its export read back (which places its seed
// elsewhere), as a copy whose tile types are renamed and as its shape's tileset generated in
// memory; a copy with one tile type's glues
// swapped differs, first where the two position lists first differ.

#include <fstream>
#include <map>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "CliRun.h"
#include "TestUtil.h"
#include "assembly/AssemblyComparison.h"
#include "tiles/TilesetReader.h"
#include "tiles/TilesetWriter.h"

using namespace vantrel::tiles;

namespace {

// The tiles of a positions file ("x y name" lines), by (y, x) so that the first is the lowest row's
// westmost.
std::map<std::pair<long long, long long>, std::string> ReadPositions(const std::string& path) {
    std::map<std::pair<long long, long long>, std::string> tiles;
    std::ifstream in(path);
    long long x = 0, y = 0;
    std::string name;
    while (in >> x >> y >> name) tiles[{y, x}] = name;
    return tiles;
}

nlohmann::json Json(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

}  // namespace

TEST(SimulateCompare, ExportsAndRenamedCopiesAreTheSameASwappedTypeIsNot) {
    TempDir dir;
    const std::string shape = std::string(VANTREL_TEST_DATA) + "/../examples/sierpinski.pts";
    ASSERT_EQ(RunCli({"generate", shape, "--tileset", dir / "l.tds", "--seed", dir / "l.tdp"}).status, 0);
    ASSERT_EQ(RunCli({"export", dir / "l.tds", "--format", "xgrow", "-o", dir / "l.tiles"}).status, 0);

    Tileset tiles;
    ASSERT_TRUE(ReadTilesetFile(dir / "l.tds", tiles, Quiet()));
    // Every tile type renamed, the seed's own name kept for the seed file: the same glues.
    Tileset renamed = tiles;
    for (std::size_t t = 0; t < renamed.size(); ++t)
        if (renamed[t].name != "SEED") renamed[t].name = "T" + std::to_string(t);
    ASSERT_TRUE(WriteTileset(renamed, dir / "renamed.tds"));
    std::ofstream(dir / "renamed.tdp") << "SEED 7 7\n";
    // One tile type of the transition blocks with its north and east glues swapped.
    Tileset swapped = tiles;
    int changed = -1;
    for (std::size_t t = 0; t < swapped.size() && changed < 0; ++t)
        if (WrittenName(swapped[t]) == "{(1,0)T}>@|@|@|0") changed = static_cast<int>(t);
    ASSERT_GE(changed, 0);
    std::swap(swapped[static_cast<std::size_t>(changed)].sides[0],
              swapped[static_cast<std::size_t>(changed)].sides[1]);
    ASSERT_TRUE(WriteTileset(swapped, dir / "swapped.tds"));
    std::ofstream(dir / "swapped.tdp") << "SEED 7 7\n";

    const struct {
        const char* other;
        bool same;
    } cases[] = {{"l.tiles", true}, {"renamed.tds", true}, {"swapped.tds", false}, {"shape", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.other);
        // "shape": the drawing itself, its tileset generated in memory.
        const std::string other = std::string(c.other) == "shape" ? shape : dir / c.other;
        const CliRun run =
            RunCli({"simulate", dir / "l.tds", "--box", "60", "--compare", other, "--json", dir / "r.json"});
        const nlohmann::json compare = Json(dir / "r.json")["compare"];
        EXPECT_EQ(compare["same"], c.same) << run.out;
        EXPECT_EQ(run.status, c.same ? 0 : 1) << run.out << run.err;
        EXPECT_EQ(compare["shifted"], std::string(c.other) == "l.tiles");
        if (c.same) {
            EXPECT_TRUE(Contains(run.out, ": the same assembly, ")) << run.out;
            EXPECT_EQ(compare["differences"], 0);
            continue;
        }
        // The first difference is where the two runs' position lists first differ.
        ASSERT_EQ(RunCli({"simulate", dir / "l.tds", "--box", "60", "--positions", dir / "a.txt"}).status, 0);
        RunCli({"simulate", dir / c.other, "--box", "60", "--positions", dir / "b.txt"});
        const auto a = ReadPositions(dir / "a.txt"), b = ReadPositions(dir / "b.txt");
        std::pair<long long, long long> first{0, 0};
        long long differences = 0;
        bool found = false;
        auto note = [&](const std::pair<long long, long long>& at) {
            ++differences;
            if (!found || at < first) first = at;
            found = true;
        };
        for (const auto& tile : a) {
            const auto there = b.find(tile.first);
            if (there == b.end() || there->second != tile.second) note(tile.first);
        }
        for (const auto& tile : b)
            if (!a.count(tile.first)) note(tile.first);
        ASSERT_TRUE(found);
        EXPECT_EQ(compare["differences"], differences);
        EXPECT_EQ(compare["first_difference"]["x"], first.second);
        EXPECT_EQ(compare["first_difference"]["y"], first.first);
        EXPECT_EQ(compare["first_difference"]["tile"],
                  a.count(first) ? nlohmann::json(a.at(first)) : nlohmann::json());
        EXPECT_TRUE(Contains(run.out, "the assemblies differ at ")) << run.out;
        EXPECT_TRUE(Contains(
            run.out, "first at (" + std::to_string(first.second) + ", " + std::to_string(first.first) + ")"))
            << run.out;
    }

    // A tileset file that cannot be read stops the run before it grows.
    const CliRun missing = RunCli({"simulate", dir / "l.tds", "--compare", dir / "none.tds"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out.find("Tiles placed"), std::string::npos) << missing.out;
}
