// The recovery file: what is written, that it reads back the same drawing (a grown stage grown
// again), that it stays small, and that a damaged file is refused with one line naming it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "DrawingFixture.h"
#include "TestUtil.h"
#include "editor/RecoveryFile.h"
#include "model/AtomicFile.h"

using namespace vantrel::model;
using namespace vantrel::editor;

namespace {

const char* const kSierpinskiStage1 =
    "Vantrel recovery file 2\n"
    "quadrant 0\n"
    "stage 1 0 0\n"
    "shape /home/u/l.pts\n"
    "tileset /home/u/l.tds\n"
    "seed \n"
    "grid 0 100 0 100 5\n"
    "0 2 99 1 10099\n"
    "end\n";

DrawingCopy CopyOf(Drawing& d) { return {d.grid, d.previewBase, d.growth, d.quadrant, d.files}; }

// The generator of cells in quadrant, drawn on the quadrant's start-up grid and grown to stage.
Drawing Grown(const std::vector<std::pair<int, int>>& cells, int quadrant, int stage) {
    Drawing d;
    QuadrantLayout layout;
    QuadrantLayoutOf(quadrant, layout);
    d.quadrant = quadrant;
    d.grid = CellGrid(layout.bounds.minX, layout.bounds.maxX, layout.bounds.minY, layout.bounds.maxY);
    for (const auto& c : cells) d.grid.Set(c.first * layout.signX, c.second * layout.signY, 1);
    while (d.growth.stage < stage) AdvanceStage(d.grid, d.previewBase, quadrant, d.growth);
    return d;
}

const std::vector<std::pair<int, int>> kL = {{0, 0}, {1, 0}, {0, 1}};

// Writes d to a file in dir, reads it back and checks that the whole state came back.
std::string RoundTrip(const TempDir& dir, Drawing& d) {
    std::string error;
    EXPECT_EQ(WriteRecoveryFile(dir / "r", CopyOf(d), error), RecoveryStatus::Done) << error;
    DrawingCopy read;
    EXPECT_EQ(ReadRecoveryFile(dir / "r", read, error), RecoveryStatus::Done) << error;
    EXPECT_EQ(read.quadrant, d.quadrant);
    EXPECT_EQ(read.growth.stage, d.growth.stage);
    EXPECT_EQ(read.growth.extentX, d.growth.extentX);
    EXPECT_EQ(read.growth.extentY, d.growth.extentY);
    EXPECT_EQ(read.grid.minX, d.grid.minX);
    EXPECT_EQ(read.grid.maxX, d.grid.maxX);
    EXPECT_EQ(read.grid.minY, d.grid.minY);
    EXPECT_EQ(read.grid.maxY, d.grid.maxY);
    EXPECT_TRUE(read.grid.cells == d.grid.cells);
    if (d.growth.stage > 1) {
        EXPECT_EQ(read.previewBase.minX, d.previewBase.minX);
        EXPECT_EQ(SelectedCells(read.previewBase), SelectedCells(d.previewBase));
    }
    EXPECT_EQ(read.files.shape, d.files.shape);
    EXPECT_EQ(read.files.seed, d.files.seed);
    return ReadWholeFile(dir / "r");
}

}  // namespace

TEST(RecoveryFile, WritesTheDocumentedLinesAndReadsThemBack) {
    TempDir dir;
    Drawing d;
    d.grid.Set(0, 0, 1);
    d.grid.Set(1, 0, 1);
    d.grid.Set(0, 1, 1);
    d.files = {"/home/u/l.pts", "/home/u/l.tds", ""};
    EXPECT_EQ(RoundTrip(dir, d), kSierpinskiStage1);
}

// The shape's name, for the question that offers the drawing back: read from the first lines.
TEST(RecoveryFile, NamesTheShapeItWasSavedTo) {
    TempDir dir;
    Drawing d;
    d.grid.Set(0, 0, 1);
    std::string error;
    d.files = {"/home/u/my l.pts", "", ""};
    ASSERT_EQ(WriteRecoveryFile(dir / "named", CopyOf(d), error), RecoveryStatus::Done);
    EXPECT_EQ(RecoveredShapeName(dir / "named"), "my l.pts");
    d.files = {"", "", ""};
    ASSERT_EQ(WriteRecoveryFile(dir / "unnamed", CopyOf(d), error), RecoveryStatus::Done);
    EXPECT_EQ(RecoveredShapeName(dir / "unnamed"), "");
    EXPECT_EQ(RecoveredShapeName(dir / "missing"), "");
}

// A stage grown by Forward is kept as its stage-1 drawing and grown again when read; cells drawn
// after the Forward are kept as runs. Either way the file stays small and the same state comes
// back, in every quadrant.
TEST(RecoveryFile, KeepsALaterStageAsItsDrawingGrownAgain) {
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
        SCOPED_TRACE(quadrant);
        TempDir dir;
        Drawing d = Grown(kL, quadrant, 4);
        d.files = {"/a b/(odd) name.pts", "", "/x.tdp"};
        const std::string grown = RoundTrip(dir, d);
        EXPECT_NE(grown.find("\ngrid grown\n"), std::string::npos) << grown;

        d.grid.Set(d.grid.minX + 40, d.grid.minY + 40, 1);  // drawn by hand after the Forward
        const std::string edited = RoundTrip(dir, d);
        EXPECT_EQ(edited.find("grid grown"), std::string::npos);
    }
    // A 10 x 10 square grown twice fills a million cells: a few lines in the file.
    std::vector<std::pair<int, int>> square;
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y) square.push_back({x, y});
    TempDir dir;
    Drawing d = Grown(square, 0, 3);
    ASSERT_EQ(d.grid.Width(), 999 + 51);
    EXPECT_LT(RoundTrip(dir, d).size(), 1000u);
    // A generator that reaches no further than the origin is the same at every stage.
    const std::vector<std::pair<int, int>> origin = {{0, 0}};
    Drawing dot = Grown(origin, 0, 1);
    dot.growth.stage = 1000000;
    dot.previewBase = dot.grid;
    RoundTrip(dir, dot);
}

TEST(RecoveryFile, RefusesADamagedFileWithOneLine) {
    TempDir grownDir;
    Drawing l3 = Grown(kL, 0, 3);
    std::string error;
    ASSERT_EQ(WriteRecoveryFile(grownDir / "r", CopyOf(l3), error), RecoveryStatus::Done);
    const std::string grown = ReadWholeFile(grownDir / "r");
    ASSERT_NE(grown.find("stage 3 7 7\n"), std::string::npos) << grown;
    const std::string good = kSierpinskiStage1;
    struct Case {
        std::string text;
        std::string reason;
    };
    auto replace = [](std::string text, const std::string& from, const std::string& to) {
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // The drawing of the origin alone, at stage 2 (the same picture at every stage).
    Drawing single = Grown({{0, 0}}, 0, 2);
    ASSERT_EQ(WriteRecoveryFile(grownDir / "d", CopyOf(single), error), RecoveryStatus::Done);
    const std::string dot = ReadWholeFile(grownDir / "d");
    ASSERT_NE(dot.find("stage 2 0 0\n"), std::string::npos) << dot;
    const Case cases[] = {
        {"", "it is not a Vantrel recovery file"},
        {"(0,0) (1,0)", "it is not a Vantrel recovery file"},
        {replace(good, "file 2", "file 1"),
         "it was written by an earlier version of Vantrel, whose recovery files this one does not read"},
        // Cut short anywhere: in the runs, in a header line, right before "end".
        {good.substr(0, good.find("99 1")), "it ends before its \"end\" line: the file was cut short"},
        {good.substr(0, 40), "it ends before its \"end\" line: the file was cut short"},
        {good.substr(0, good.size() - 4), "it ends before its \"end\" line: the file was cut short"},
        {replace(good, "quadrant 0", "quadrant 4"), "line 2: expected \"quadrant\" and a number from 0 to 3"},
        {replace(good, "stage 1 0 0", "stage 0 0 0"),
         "line 3: expected \"stage\", a stage from 1 to 1000000 and two extents"},
        // Stages beyond any Forward: the one-cell drawing at the end of int's range and just past
        // the last stage kept; numbers beyond int; a negative count of runs.
        {replace(dot, "stage 2 0 0", "stage 2147483647 0 0"),
         "line 3: expected \"stage\", a stage from 1 to 1000000 and two extents"},
        {replace(dot, "stage 2 0 0", "stage 1000001 0 0"),
         "line 3: expected \"stage\", a stage from 1 to 1000000 and two extents"},
        {replace(dot, "stage 2 0 0", "stage 2 2147483648 0"),
         "line 3: expected \"stage\", a stage from 1 to 1000000 and two extents"},
        {replace(good, "grid 0 100 0 100 5", "grid 0 100 0 100 -5"),
         "line 7: expected \"grid\", four bounds and a number of runs"},
        {replace(good, "tileset ", "tilesets "), "line 5: expected \"tileset\" and a file name"},
        // A name the editor cannot have written, which would not be written back as it was read.
        {replace(good, "tileset ", std::string("tileset a\rb\0c", 13)),
         "line 5: a file name with a line end or a NUL byte in it"},
        {replace(good, "grid 0 100 0 100 5", "grid 0 100 0 5"),
         "line 7: expected \"grid\", four bounds and a number of runs"},
        {replace(good, "grid 0 100 0 100", "grid 0 10000 0 100"),
         "line 7: the bounds give no grid of 1 to 10000 columns and rows"},
        {replace(good, "grid 0 100 0 100 5", "grid 0 100 0 100 6"), "line 8: 5 runs where line 7 gives 6"},
        {replace(good, " 10099", " 10098"), "line 8: the runs hold 10200 cells, not the 10201 of line 7"},
        {replace(good, " 10099", " 10100"), "line 8: the runs hold more cells than the 10201 of line 7"},
        {replace(good, "0 2 99", "0 2 x9"),
         "line 8: expected the lengths of runs, whole numbers from 1 up (the first from 0)"},
        {replace(good, "0 2 99", "0 0 99"),
         "line 8: expected the lengths of runs, whole numbers from 1 up (the first from 0)"},
        {replace(good, "end", "0 1\nend"), "line 9: expected the \"end\" line"},
        {replace(good, "stage 1 0 0", "stage 2 3 3"),
         "line 7: expected \"base\", four bounds and a number of runs"},
        // A later stage: extents outside the quadrant, a stage Forward cannot reach, a drawing
        // without the origin, extents that are not those of the stage grown again.
        {replace(grown, "stage 3 7 7", "stage 3 -7 7"),
         "line 3: the extents do not lie in quadrant 1 within 10000 cells"},
        {replace(grown, "stage 3 7 7", "stage 30 7 7"),
         "line 3: Forward cannot reach stage 30 from the stage-1 drawing within the grid's limit"},
        {replace(grown, "stage 3 7 7", "stage 3 7 6"),
         "the extents of line 3 are not those of stage 3 of its stage-1 drawing"},
        {replace(grown, "base 0 100 0 100 5\n0 2", "base 0 100 0 100 5\n1 1"),
         "line 8: the stage-1 drawing of a later stage lacks the origin (0,0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TempDir dir;
        ASSERT_TRUE(WriteFileAtomically(dir / "r", c.text));
        DrawingCopy read;
        read.quadrant = 3;
        std::string line;
        EXPECT_EQ(ReadRecoveryFile(dir / "r", read, line), RecoveryStatus::Failed);
        EXPECT_EQ(line, "ERROR:  The recovery file '" + (dir / "r") + "' is damaged: " + c.reason + ".\n");
        EXPECT_EQ(read.quadrant, 3);
    }
    DrawingCopy read;
    std::string line;
    EXPECT_EQ(ReadRecoveryFile("/nonexistent/r", read, line), RecoveryStatus::Failed);
    EXPECT_EQ(line, "ERROR:  Could not open the recovery file '/nonexistent/r'.\n");
    // Larger than any file the editor writes: refused before it is read.
    TempDir dir;
    ASSERT_TRUE(WriteFileAtomically(dir / "big", good));
    std::filesystem::resize_file(dir / "big", kMaxRecoveryFileBytes + 1);
    EXPECT_EQ(ReadRecoveryFile(dir / "big", read, line), RecoveryStatus::Failed);
    EXPECT_EQ(line, "ERROR:  The recovery file '" + (dir / "big") + "' is damaged: it holds more than " +
                        std::to_string(kMaxRecoveryFileBytes) +
                        " bytes, more than any recovery file Vantrel writes.\n");
}

TEST(RecoveryFile, AFailedOrCancelledWriteKeepsThePreviousFile) {
    TempDir dir;
    Drawing d;
    std::string error;
    EXPECT_EQ(WriteRecoveryFile(dir / "missing/r", CopyOf(d), error), RecoveryStatus::Failed);
    EXPECT_EQ(error, "ERROR:  Could not write the recovery file '" + (dir / "missing/r") + "'.\n");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{});
    // A name with a line end would break the line format; it is written as none.
    d.files.shape = "/a\nb.pts";
    ASSERT_EQ(WriteRecoveryFile(dir / "r", CopyOf(d), error), RecoveryStatus::Done);
    DrawingCopy read;
    ASSERT_EQ(ReadRecoveryFile(dir / "r", read, error), RecoveryStatus::Done);
    EXPECT_EQ(read.files.shape, "");
    const std::string before = ReadWholeFile(dir / "r");
    RecoveryProgress stop;
    stop.cancel = true;
    Drawing l3 = Grown(kL, 0, 3);
    EXPECT_EQ(WriteRecoveryFile(dir / "r", CopyOf(l3), error, &stop), RecoveryStatus::Cancelled);
    EXPECT_EQ(ReadWholeFile(dir / "r"), before);
    EXPECT_EQ(ReadRecoveryFile(dir / "r", read, error, &stop), RecoveryStatus::Done);  // nothing to grow
    ASSERT_EQ(WriteRecoveryFile(dir / "r", CopyOf(l3), error), RecoveryStatus::Done);
    EXPECT_EQ(ReadRecoveryFile(dir / "r", read, error, &stop), RecoveryStatus::Cancelled);
}
