// vantrel-cli simulate TILESET.tds --shape SHAPE.pts, in-process: a tileset read from files is
// checked against the fibered fractal of a drawing. A generated tileset passes; a tileset broken
// in any of the usual ways (a tile type lost, a glue renamed or weakened, glues exchanged between
// tile types, a tile type turned) grows a wrong assembly and fails with the first differing cell.

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "CliRun.h"
#include "PngFile.h"
#include "TestUtil.h"
#include "commands/PreparedTileset.h"
#include "commands/ShapeInput.h"
#include "tiles/TilesetWriter.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::commands;

namespace {

// A shape's tileset as generate makes it, with the tile type that attaches to the seed's first
// strength-2 glue and the side of that type that faces the seed.
struct Generated {
    PreparedTileset prepared;
    // An index into prepared.tiles, valid only for the tileset as Generate left it; -1 means that
    // no partner of the seed was found.
    int neighbour = -1;
    // Sides are numbered 0 north, 1 east, 2 south, 3 west, so opposite sides differ by 2.
    int facing = -1;
};

// The checks in here are EXPECT macros because an ASSERT returns without a value, which does not
// compile in a function that returns one.
Generated Generate(const std::string& shape) {
    Generated g;
    PointSet points;
    int quadrant = 0;
    NullSink quiet;
    EXPECT_TRUE(LoadShape(Example(shape), points, quadrant, quiet));
    EXPECT_TRUE(PrepareTileset(points, quadrant, g.prepared, quiet).result.Ok());
    Tileset& tiles = g.prepared.tiles;
    // Glue labels as the file writes them, so that sides can be compared and moved between tiles.
    for (Tile& tile : tiles)
        for (int s = 0; s < 4; ++s) {
            // The full label is stored before the prefixed flag is cleared. With the flag still
            // set, the prefix would be put in front of a label that already contains it.
            tile.sides[s].label = WrittenSideLabel(tile, s);
            tile.sides[s].prefixed = false;
        }
    const Tile& seed = tiles[static_cast<std::size_t>(g.prepared.seedType)];
    for (int s = 0; s < 4 && g.neighbour < 0; ++s) {
        // Only the first strength-2 side that has a partner is used; the loop condition ends the
        // search once neighbour is set.
        if (seed.sides[s].strength != 2) continue;
        // The partner must carry the same label on the opposite side: a glue on the seed's side 3
        // (west) is met by side (3 + 2) % 4 = 1 (east). Only labels are compared here, not
        // strengths.
        for (std::size_t t = 0; t < tiles.size(); ++t)
            if (static_cast<int>(t) != g.prepared.seedType &&
                tiles[t].sides[(s + 2) % 4].label == seed.sides[s].label) {
                g.neighbour = static_cast<int>(t);
                g.facing = (s + 2) % 4;
                break;
            }
    }
    EXPECT_GE(g.neighbour, 0) << shape;
    return g;
}

// Writes tiles and the seed file as generate does; gives back the tileset's path.
std::string WriteFiles(const TempDir& dir, const std::string& name, Tileset tiles,
                       const std::string& seedName, const PreparedTileset& prepared) {
    EXPECT_TRUE(WriteTileset(tiles, dir / (name + ".tds")));
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the command reads it. It shares its base name with the tileset because simulate is
    // given only the .tds path and finds the seed file beside it.
    std::ofstream(dir / (name + ".tdp"))
        << seedName << " " << prepared.seedX << " " << prepared.seedY << "\n";
    return dir / (name + ".tds");
}

// One way to break a tileset. apply changes the copy it is given in place and takes from Generated
// only the position of the tile type and side to damage.
struct Mutation {
    const char* name;
    std::function<void(Tileset&, const Generated&)> apply;
};

}  // namespace

TEST(SimulateShape, BrokenTilesetsFailTheFractalCheckWithTheFirstDifferingCell) {
    // Each mutation works on the tile type that binds to the seed, so the damage touches the first
    // steps of growth and shows even at the low stages used below.
    const Mutation mutations[] = {
        {"a tile type deleted",
         [](Tileset& tiles, const Generated& g) { tiles.erase(tiles.begin() + g.neighbour); }},
        {"a glue relabelled",
         [](Tileset& tiles, const Generated& g) {
             // Only this side is renamed. The seed keeps the old label, so the two glues that used
             // to meet no longer match.
             tiles[static_cast<std::size_t>(g.neighbour)].sides[g.facing].label += "'";
         }},
        {"a strength 2 made 1",
         [](Tileset& tiles, const Generated& g) {
             TileSide& side = tiles[static_cast<std::size_t>(g.neighbour)].sides[g.facing];
             // Generate matched the sides by label alone, so the strength is confirmed here before
             // it is lowered. A failed ASSERT leaves only this lambda; the calling test goes on.
             ASSERT_EQ(side.strength, 2);
             side.strength = 1;
         }},
        {"one side's glue swapped between two types",
         [](Tileset& tiles, const Generated& g) {
             TileSide& side = tiles[static_cast<std::size_t>(g.neighbour)].sides[g.facing];
             // The label test also rules out the neighbour itself, whose label equals its own, so
             // the swap always involves a second tile type with a different glue.
             for (Tile& other : tiles)
                 if (other.sides[g.facing].HasGlue() && other.sides[g.facing].label != side.label) {
                     std::swap(side, other.sides[g.facing]);
                     return;
                 }
             FAIL() << "no other glue on that side";
         }},
        {"a tile type turned a quarter",
         [](Tileset& tiles, const Generated& g) { tiles[static_cast<std::size_t>(g.neighbour)].Rotate(90); }},
    };
    // Stages are kept as text because they go unchanged into both the command line and the
    // expected message.
    const struct {
        const char* shape;
        const char* stage;
    } shapes[] = {{"carpet.pts", "3"}, {"sierpinski.pts", "4"}, {"lshape-q3.pts", "4"}};
    TempDir dir;
    for (const auto& shape : shapes) {
        const Generated g = Generate(shape.shape);
        // The name is taken from the intact tileset because deleting a tile type moves the later
        // indexes down: with neighbour 3 and seedType 5, the seed would then be at index 4.
        const std::string seedName =
            WrittenName(g.prepared.tiles[static_cast<std::size_t>(g.prepared.seedType)]);
        // The unbroken tileset has to pass first; otherwise a failure further down could not be
        // put down to the mutation.
        const std::string intact = WriteFiles(dir, "intact", g.prepared.tiles, seedName, g.prepared);
        const CliRun good =
            RunCli({"simulate", intact, "--shape", Example(shape.shape), "--stages", shape.stage});
        EXPECT_EQ(good.status, 0) << shape.shape << "\n" << good.out << good.err;
        EXPECT_TRUE(
            Contains(good.out, std::string("Assembly matches stage ") + shape.stage + " of the fractal"))
            << good.out;
        for (const Mutation& mutation : mutations) {
            SCOPED_TRACE(std::string(shape.shape) + ": " + mutation.name);
            // Each mutation starts from a fresh copy, so the damage does not add up and the
            // indexes in g still fit.
            Tileset tiles = g.prepared.tiles;
            mutation.apply(tiles, g);
            const std::string broken = WriteFiles(dir, "broken", tiles, seedName, g.prepared);
            const CliRun run = RunCli({"simulate", broken, "--shape", Example(shape.shape), "--stages",
                                       shape.stage, "--json", dir / "r.json"});
            // Status 1 means that the simulation ran and found a wrong assembly; the refusals in
            // the next test show 2 for bad arguments or an unreadable file.
            EXPECT_EQ(run.status, 1) << run.out << run.err;
            EXPECT_TRUE(Contains(run.out, std::string("\nAssembly differs from stage ") + shape.stage +
                                              " of the fractal: the "))
                << run.out;
            // The report is written on a failed check too. A missing or malformed file makes the
            // parser throw, which also fails the test.
            std::ifstream json(dir / "r.json");
            const nlohmann::json report = nlohmann::json::parse(json);
            EXPECT_EQ(report["fractal_check"]["passed"], false);
            EXPECT_EQ(report["shape_file"], Example(shape.shape));
        }
    }
}

TEST(SimulateShape, DefaultStageQuadrantAndRefusals) {
    TempDir dir;
    // A square of side 40: a legal drawing whose tileset passes the cap.
    {
        std::ofstream square(dir / "square40.pts");
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) square << "(" << x << "," << y << ") ";
    }
    // A square of side 40: a legal drawing whose tileset passes the cap.
    {
        std::ofstream square(dir / "square40.pts");
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) square << "(" << x << "," << y << ") ";
    }
    const Generated g = Generate("lshape-q3.pts");
    const std::string seedName = WrittenName(g.prepared.tiles[static_cast<std::size_t>(g.prepared.seedType)]);
    const std::string tds = WriteFiles(dir, "l", g.prepared.tiles, seedName, g.prepared);

    // The stage and quadrant are chosen as for the shape itself: the same stage, the same check.
    const CliRun fromShape = RunCli({"simulate", Example("lshape-q3.pts"), "--max-tiles", "5000"});
    const CliRun checked =
        RunCli({"simulate", tds, "--shape", Example("lshape-q3.pts"), "--max-tiles", "5000"});
    EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
    const std::string::size_type line = fromShape.out.find("\nAssembly matches stage ");
    ASSERT_NE(line, std::string::npos) << fromShape.out;
    EXPECT_TRUE(Contains(checked.out, fromShape.out.substr(line, fromShape.out.find('\n', line + 1) - line)))
        << checked.out;
    EXPECT_TRUE(Contains(checked.out, "with seed file " + dir / "l.tdp" + ", checked against " +
                                          Example("lshape-q3.pts") + " (quadrant 3, stage "))
        << checked.out;

    // The tileset checked against another drawing's fractal differs.
    const CliRun other = RunCli({"simulate", tds, "--shape", Example("sierpinski.pts"), "--stages", "3"});
    EXPECT_EQ(other.status, 1) << other.out << other.err;
    EXPECT_TRUE(Contains(other.out, "Assembly differs from stage 3")) << other.out;

    const struct {
        std::vector<std::string> args;
        int status;
        std::string error;
    } refusals[] = {
        {{"simulate", tds, "--stages", "2"},
         2,
         "--stages and --quadrant apply to a shape file, or to a tileset checked against --shape.\n"},
        {{"simulate", Example("carpet.pts"), "--shape", Example("carpet.pts")},
         2,
         "--shape applies to a tileset file; a shape is checked against its own fractal.\n"},
        {{"simulate", tds, "--shape", dir / "missing.pts"},
         2,
         "Failed to read point set from input file '" + dir / "missing.pts" + "'\n"},
        {{"simulate", tds, "--shape", Example("backward.pts"), "--quadrant", "2"},
         1,
         "The shape '" + Example("backward.pts") + "' is not a legal fractal definition.\n"},
        {{"simulate", tds, "--shape", dir / "square40.pts"},
         1,
         "The shape '" + dir / "square40.pts" +
             "' needs more tile types than can be generated (at most 1000000).\n"},
    };
    for (const auto& refusal : refusals) {
        const CliRun run = RunCli(refusal.args);
        EXPECT_EQ(run.status, refusal.status) << refusal.error;
        EXPECT_TRUE(EndsWith(run.err, refusal.error)) << run.err;
    }
}

// Every zone of the stage box is compared: a tile missing or a tile too many in a stage-1 copy, in
// a fibre, in the place of a left-out copy and outside the stage square each fails the check,
// naming the zone of the first difference. Tiles go missing when a tile type is deleted; extra
// tiles are stray seed tiles without glues in positions the fractal leaves empty.
TEST(SimulateShape, EveryZoneOfTheBoxIsChecked) {
    // The tileset as generate writes it, so that tile types are named as in its file.
    PreparedTileset prepared;
    PointSet points;
    int quadrant = 0;
    NullSink quiet;
    ASSERT_TRUE(LoadShape(Example("sierpinski.pts"), points, quadrant, quiet));
    ASSERT_TRUE(PrepareTileset(points, quadrant, prepared, quiet).result.Ok());
    const std::string seedName = WrittenName(prepared.tiles[static_cast<std::size_t>(prepared.seedType)]);
    const long long sx = prepared.seedX, sy = prepared.seedY;
    struct Case {
        const char* name;
        const char* deleted;                                  // a tile type deleted, or ""
        std::vector<std::pair<long long, long long>> strays;  // from the seed
        const char* first;                                    // the first difference's line
        const char* zone;                                     // its JSON zone
    };
    // Stage 5 of the L: side 43, the box from 3 west and south of the seed.
    const Case cases[] = {
        {"intact", "", {}, nullptr, nullptr},
        {"missing in a stage-1 copy",
         "{(1,0)V}-99|-99|m0L|-99",
         {},
         "in a stage-1 copy, is empty where the fractal has a tile",
         "stage_one_copy"},
        {"missing in a fibre",
         "{(1,0)V}-99|c*|m1|-99",
         {},
         "in the fibre between two copies of stage 2, is empty where the fractal has a tile",
         "fibre"},
        {"missing outside the square",
         "{(1,0)T}@>|@|!|{(1,0)H}M1#*",
         {},
         "outside the stage square, is empty where the fractal has a tile",
         "outside_square"},
        {"extra in a stage-1 copy",
         "",
         {{1, 1}},
         "(8, 8), in a stage-1 copy, holds a tile where the fractal has none",
         "stage_one_copy"},
        {"extra in a fibre",
         "",
         {{4, 4}},
         "(11, 11), in the fibre between two copies of stage 2, holds a tile where the fractal has none",
         "fibre"},
        {"extra in a left-out copy",
         "",
         {{30, 30}},
         "(37, 37), in the place of a left-out copy of stage 4, holds a tile where the fractal has none",
         "left_out_copy"},
        {"extra outside the square",
         "",
         {{-1, -1}, {4, 4}},
         "(6, 6), outside the stage square, holds a tile where the fractal has none",
         "outside_square"},
    };
    TempDir dir;
    // A square of side 40: a legal drawing whose tileset passes the cap.
    {
        std::ofstream square(dir / "square40.pts");
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) square << "(" << x << "," << y << ") ";
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tileset tiles = prepared.tiles;
        if (*c.deleted) {
            const auto size = tiles.size();
            tiles.erase(std::remove_if(tiles.begin(), tiles.end(),
                                       [&](const Tile& t) { return WrittenName(t) == c.deleted; }),
                        tiles.end());
            ASSERT_EQ(tiles.size() + 1, size);
        }
        Tile stray("STRAY");
        stray.label = "STRAY";
        tiles.push_back(stray);
        ASSERT_TRUE(WriteTileset(tiles, dir / "t.tds"));
        {
            std::ofstream seeds(dir / "t.tdp");
            seeds << seedName << " " << sx << " " << sy << "\n";
            for (const auto& p : c.strays) seeds << "STRAY " << sx + p.first << " " << sy + p.second << "\n";
        }
        const CliRun run = RunCli({"simulate", dir / "t.tds", "--shape", Example("sierpinski.pts"),
                                   "--stages", "5", "--json", dir / "r.json"});
        std::ifstream json(dir / "r.json");
        const nlohmann::json check = nlohmann::json::parse(json)["fractal_check"];
        EXPECT_TRUE(Contains(run.out,
                             "Checked 2,116 positions of the box: 243 tiles in stage-1 copies, 492 in "
                             "fibres, 1,381 that must stay empty\n"))
            << run.out;
        EXPECT_EQ(check["positions"], 2116);
        if (!c.first) {
            EXPECT_EQ(run.status, 0) << run.out << run.err;
            EXPECT_EQ(check["first_difference"], nullptr);
            continue;
        }
        EXPECT_EQ(run.status, 1) << run.out << run.err;
        EXPECT_TRUE(Contains(run.out, c.first)) << run.out;
        EXPECT_EQ(check["first_difference"]["zone"], c.zone);
        EXPECT_EQ(check["first_difference"]["missing"], *c.deleted != 0);
        EXPECT_EQ(check["missing"].get<long long>() > 0, *c.deleted != 0);
        EXPECT_EQ(check["extra"], static_cast<long long>(c.strays.size()));
    }
}

// simulate --picture of a tileset that fails the check marks the positions that differ over the
// whole stage box: green where a tile is missing, purple where one is extra; the rest as drawn.
TEST(SimulateShape, ThePictureMarksTheDifferences) {
    PreparedTileset prepared;
    PointSet points;
    int quadrant = 0;
    NullSink quiet;
    ASSERT_TRUE(LoadShape(Example("sierpinski.pts"), points, quadrant, quiet));
    ASSERT_TRUE(PrepareTileset(points, quadrant, prepared, quiet).result.Ok());
    Tileset tiles = prepared.tiles;
    // A tile type of the fibres deleted, and a stray tile in an empty fibre position (11, 11).
    tiles.erase(std::remove_if(tiles.begin(), tiles.end(),
                               [](const Tile& t) { return WrittenName(t) == "{(1,0)V}-99|c*|m1|-99"; }),
                tiles.end());
    Tile stray("STRAY");
    stray.label = "STRAY";
    tiles.push_back(stray);
    TempDir dir;
    ASSERT_TRUE(WriteTileset(tiles, dir / "t.tds"));
    const std::string seed =
        WrittenName(prepared.tiles[static_cast<std::size_t>(prepared.seedType)]) + " 7 7\n";
    // The first tile missing, from a run without the stray.
    std::ofstream(dir / "t.tdp") << seed;
    ASSERT_EQ(RunCli({"simulate", dir / "t.tds", "--shape", Example("sierpinski.pts"), "--stages", "5",
                      "--json", dir / "r.json"})
                  .status,
              1);
    std::ifstream json(dir / "r.json");
    const nlohmann::json first = nlohmann::json::parse(json)["fractal_check"]["first_difference"];
    ASSERT_EQ(first["missing"], true);
    std::ofstream(dir / "t.tdp") << seed << "STRAY 11 11\n";
    const CliRun run = RunCli({"simulate", dir / "t.tds", "--shape", Example("sierpinski.pts"), "--stages",
                               "5", "--picture", dir / "t.png"});
    ASSERT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_TRUE(Contains(run.out,
                         "The picture marks the 14 positions that differ from the fractal: green where a "
                         "tile is missing, purple where a tile is extra.\n"))
        << run.out;
    // The stage box, 46 x 46 positions from (4, 4), one pixel each, north up.
    const PngPicture picture = ReadPngFile(dir / "t.png");
    ASSERT_EQ(picture.width, 46);
    ASSERT_EQ(picture.height, 46);
    auto pixel = [&](long long x, long long y) {
        return picture.At(static_cast<int>(x - 4), static_cast<int>(49 - y));
    };
    EXPECT_EQ(pixel(11, 11), "140,0,210");
    EXPECT_EQ(pixel(first["x"].get<long long>(), first["y"].get<long long>()), "0,170,0") << first;
    // The seed and an empty position of a stage-1 copy are drawn as ever.
    EXPECT_EQ(pixel(7, 7), "255,0,0");
    EXPECT_EQ(pixel(8, 8), "255,255,255");
}
