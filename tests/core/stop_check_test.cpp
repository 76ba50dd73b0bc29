// Long reads and writes that stop when asked: each asks its StopCheck between batches, and a
// stop leaves the old output as it was, with no temporary file beside it. The SVG drawing's
// merged rectangles and its size bound.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "TestUtil.h"
#include "commands/ExportCommand.h"
#include "commands/PreparedTileset.h"
#include "commands/RenderCommand.h"
#include "model/StopCheck.h"
#include "pictures/Picture.h"
#include "tiles/TilesetReader.h"
#include "tiles/TilesetWriter.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::commands;
using namespace vantrel::pictures;

namespace {

// A check that answers true from its `at`-th question on (never when at is 0), counting them.
struct CountingStop {
    int at = 0;
    int asked = 0;
    bool lastSeen = false;
    StopCheck Check() {
        return [this](bool last) {
            lastSeen = lastSeen || last;
            ++asked;
            return at > 0 && asked >= at;
        };
    }
};

// The tileset of the 6 x 6 square: some megabytes of records.
const PreparedTileset& Square() {
    static const PreparedTileset square = [] {
        PointSet points;
        for (int x = 0; x < 6; ++x)
            for (int y = 0; y < 6; ++y) points.Add(Point(x, y, static_cast<int>(points.Size()) + 1));
        PreparedTileset prepared;
        PrepareTileset(points, 0, prepared, Quiet());
        return prepared;
    }();
    return square;
}

// A stage of the carpet: a picture of some megabytes.
CellGrid Carpet(int stage) {
    PointSet points;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            if (x != 1 || y != 1) points.Add(Point(x, y, static_cast<int>(points.Size()) + 1));
    CellGrid grid;
    GrowShapeStage(points, 0, stage, grid, Quiet());
    return grid;
}

}  // namespace

TEST(StopCheck, LongWritesStopBetweenBatchesAndLeaveTheOldFile) {
    ASSERT_GT(Square().tiles.size(), 10000u);
    const CellGrid carpet = Carpet(6);  // 729 x 729 cells
    struct Case {
        const char* name;
        std::function<bool(const std::string& path, const StopCheck& stop)> write;
    };
    const Case cases[] = {
        {"export.tiles",
         [](const std::string& path, const StopCheck& stop) {
             std::vector<SeedTile> seeds(1);
             seeds[0].type = Square().seedType;
             return ExportTilesetFile(Square().tiles, seeds, 0, Square().base, ExportSettings(), path,
                                      Quiet(), stop)
                 .Ok();
         }},
        {"tileset.tds",
         [](const std::string& path, const StopCheck& stop) {
             TilesetFileWriter writer;
             if (!writer.Open(path)) return false;
             writer.Write(Square().tiles, stop);
             return writer.Close();
         }},
        {"picture.png",
         [&carpet](const std::string& path, const StopCheck& stop) {
             PictureOptions options;
             options.cellSize = 2;
             return WriteGridPicture(carpet, WholeGrid(carpet), options, path, Quiet(), stop);
         }},
        {"picture.svg",
         [&carpet](const std::string& path, const StopCheck& stop) {
             PictureOptions options;
             options.gridLines = true;
             return WriteGridPicture(carpet, WholeGrid(carpet), options, path, Quiet(), stop);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir / c.name;

        // Never stopped: written whole, asked more than once on the way and once as the last.
        CountingStop never;
        ASSERT_TRUE(c.write(path, never.Check()));
        EXPECT_GT(never.asked, 2);
        EXPECT_EQ(never.lastSeen, std::string(c.name) != "tileset.tds");
        const std::string whole = ReadWholeFile(path);

        // Stopped at the second question, or at the last one: the old file stays, nothing else.
        for (int at : {2, never.asked}) {
            SCOPED_TRACE(at);
            WriteFileAtomically(path, "old");
            CountingStop stop;
            stop.at = at;
            EXPECT_FALSE(c.write(path, stop.Check()));
            EXPECT_EQ(stop.asked, at);  // it ended at once
            EXPECT_TRUE(ReadWholeFile(path) == "old");
            EXPECT_EQ(dir.Entries(), std::vector<std::string>{c.name});
        }
        EXPECT_FALSE(whole.empty());
    }
}

TEST(StopCheck, ExportCountsAsCancelledAndSaysSo) {
    TempDir dir;
    std::vector<SeedTile> seeds(1);
    seeds[0].type = Square().seedType;
    CollectingSink out;
    const CommandResult result = ExportTilesetFile(Square().tiles, seeds, 0, Square().base, ExportSettings(),
                                                   dir / "x.tiles", out, [](bool) { return true; });
    EXPECT_EQ(result.kind, CommandResult::Kind::Cancelled);
    EXPECT_NE(out.Text().find("Export cancelled\n"), std::string::npos) << out.Text();
    EXPECT_TRUE(dir.Entries().empty());
}

TEST(StopCheck, ReadsAndGrowthStop) {
    TempDir dir;
    Tileset tiles = Square().tiles;
    ASSERT_TRUE(WriteTileset(tiles, dir / "t.tds"));
    CountingStop stop;
    stop.at = 2;
    Tileset read;
    CollectingSink out;
    EXPECT_FALSE(ReadTilesetFile(dir / "t.tds", read, out, stop.Check()));
    EXPECT_TRUE(read.empty());
    EXPECT_EQ(out.Text(), dir / "t.tds" + ": reading stopped\n");
    EXPECT_EQ(stop.asked, 2);

    PointSet points;
    points.Add(Point(0, 0, 1));
    points.Add(Point(0, 1, 2));
    points.Add(Point(1, 0, 3));
    CellGrid grid;
    CountingStop growth;
    growth.at = 3;
    EXPECT_EQ(GrowShapeStage(points, 0, 8, grid, Quiet(), growth.Check()).kind,
              CommandResult::Kind::Cancelled);
    EXPECT_EQ(growth.asked, 3);
}

TEST(StoppableStream, PassesEveryByteAndFailsOnceStopped) {
    std::ostringstream target;
    StoppableStream out(target, {});
    const std::string block(1000, 'x');
    for (int i = 0; i < 1000; ++i) out << block << i;
    ASSERT_TRUE(out.Finish());
    std::string expected;
    for (int i = 0; i < 1000; ++i) expected += block + std::to_string(i);
    EXPECT_EQ(target.str(), expected);

    std::ostringstream cut;
    StoppableStream stopped(cut, [](bool) { return true; });
    for (int i = 0; i < 1000 && stopped; ++i) stopped << block;
    EXPECT_FALSE(stopped);
    EXPECT_TRUE(stopped.Stopped());
    EXPECT_FALSE(stopped.Finish());
    EXPECT_LE(cut.str().size(), std::size_t(256) << 10);  // one block reached the target at most
}
