// The recovery file: what is written, that it reads back the same drawing, and that a damaged
// file is refused with one line naming it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "DrawingFixture.h"
#include "TestUtil.h"
#include "editor/RecoveryFile.h"
#include "model/AtomicFile.h"

namespace {

const char* const kSierpinskiStage1 =
    "Vantrel recovery file 1\n"
    "quadrant 0\n"
    "stage 1 0 0\n"
    "shape /home/u/l.pts\n"
    "tileset /home/u/l.tds\n"
    "seed \n"
    "grid 0 100 0 100 3\n"
    "(0,0) (1,0) (0,1) \n"
    "end\n";

}  // namespace

TEST(RecoveryFile, WritesTheDocumentedLinesAndReadsThemBack) {
    TempDir dir;
    Drawing d;
    d.grid.Set(0, 0, 1);
    d.grid.Set(1, 0, 1);
    d.grid.Set(0, 1, 1);
    d.files = {"/home/u/l.pts", "/home/u/l.tds", ""};
    CollectingSink out;
    ASSERT_TRUE(WriteRecoveryFile(dir / "r", d.Refs(), out));
    EXPECT_EQ(ReadWholeFile(dir / "r"), kSierpinskiStage1);

    RecoveredDrawing read;
    ASSERT_TRUE(ReadRecoveryFile(dir / "r", read, out));
    EXPECT_EQ(SelectedCells(read.grid), SelectedCells(d.grid));
    EXPECT_EQ(read.grid.maxX, 100);
    EXPECT_EQ(read.growth.stage, 1);
    EXPECT_EQ(read.files.shape, "/home/u/l.pts");
    EXPECT_EQ(read.files.tileset, "/home/u/l.tds");
    EXPECT_EQ(read.files.seed, "");
    EXPECT_EQ(out.Text(), "");
}

TEST(RecoveryFile, KeepsALaterStageWithItsStageOneDrawing) {
    TempDir dir;
    Drawing d;
    d.quadrant = 2;
    d.grid = CellGrid(-65, 0, -70, 0);
    d.grid.Set(0, 0, 1);
    d.grid.Set(-3, -1, 1);
    d.grid.Set(-65, -70, 1);
    d.previewBase = CellGrid(-10, 0, -10, 0);
    d.previewBase.Set(0, 0, 1);
    d.previewBase.Set(0, -1, 1);
    d.growth = {3, -7, -7};
    d.files = {"/a b/(odd) name.pts", "", "/x.tdp"};
    ASSERT_TRUE(WriteRecoveryFile(dir / "r", d.Refs(), Quiet()));
    RecoveredDrawing read;
    ASSERT_TRUE(ReadRecoveryFile(dir / "r", read, Quiet()));
    EXPECT_EQ(read.quadrant, 2);
    EXPECT_EQ(read.growth.stage, 3);
    EXPECT_EQ(read.growth.extentX, -7);
    EXPECT_EQ(read.growth.extentY, -7);
    EXPECT_EQ(read.grid.minX, -65);
    EXPECT_EQ(read.grid.minY, -70);
    EXPECT_EQ(SelectedCells(read.grid), SelectedCells(d.grid));
    EXPECT_EQ(read.previewBase.minX, -10);
    EXPECT_EQ(SelectedCells(read.previewBase), SelectedCells(d.previewBase));
    EXPECT_EQ(read.files.shape, "/a b/(odd) name.pts");
    EXPECT_EQ(read.files.seed, "/x.tdp");
}

TEST(RecoveryFile, RefusesADamagedFileWithOneLine) {
    const std::string good = kSierpinskiStage1;
    struct Case {
        std::string text;
        std::string reason;
    };
    auto replace = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const Case cases[] = {
        {"", "it is not a Vantrel recovery file"},
        {"(0,0) (1,0)", "it is not a Vantrel recovery file"},
        // Cut short anywhere: in the tuples, in a header line, right before "end".
        {good.substr(0, good.find("(1,0)") + 2), "it ends before its \"end\" line: the file was cut short"},
        {good.substr(0, 40), "it ends before its \"end\" line: the file was cut short"},
        {good.substr(0, good.size() - 4), "it ends before its \"end\" line: the file was cut short"},
        {replace("quadrant 0", "quadrant 4"), "line 2: expected \"quadrant\" and a number from 0 to 3"},
        {replace("stage 1 0 0", "stage 0 0 0"),
         "line 3: expected \"stage\", a stage from 1 up and two extents"},
        {replace("tileset ", "tilesets "), "line 5: expected \"tileset\" and a file name"},
        {replace("grid 0 100 0 100 3", "grid 0 100 0 3"),
         "line 7: expected \"grid\", four bounds and a number of cells"},
        {replace("grid 0 100 0 100", "grid 0 10000 0 100"),
         "line 7: the bounds give no grid of 1 to 10000 columns and rows"},
        {replace("grid 0 100 0 100 3", "grid 0 100 0 100 4"), "line 8: 3 cells where line 7 gives 4"},
        {replace("(1,0) (0,1)", "(1,0) (0"), "line 8: expected cells as \"(x,y)\" tuples"},
        {replace("(1,0)", "( 1,0)"), "line 8: expected cells as \"(x,y)\" tuples"},
        {replace("(1,0)", "(0,0)"), "line 8: the cell (0,0) is given twice"},
        {replace("(1,0)", "(101,0)"), "line 8: the cell (101,0) lies outside the bounds"},
        {replace("stage 1 0 0", "stage 2 1 1"),
         "line 9: expected \"base\", four bounds and a number of cells"},
        {replace("end", "(5,5)\nend"), "line 9: expected the \"end\" line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TempDir dir;
        ASSERT_TRUE(WriteFileAtomically(dir / "r", c.text));
        RecoveredDrawing read;
        read.quadrant = 3;
        CollectingSink out;
        EXPECT_FALSE(ReadRecoveryFile(dir / "r", read, out));
        EXPECT_EQ(out.Text(),
                  "ERROR:  The recovery file '" + (dir / "r") + "' is damaged: " + c.reason + ".\n");
        EXPECT_EQ(read.quadrant, 3);
    }
    CollectingSink out;
    RecoveredDrawing read;
    EXPECT_FALSE(ReadRecoveryFile("/nonexistent/r", read, out));
    EXPECT_EQ(out.Text(), "ERROR:  Could not open the recovery file '/nonexistent/r'.\n");
}

TEST(RecoveryFile, AFailedWriteKeepsThePreviousFile) {
    TempDir dir;
    Drawing d;
    CollectingSink out;
    EXPECT_FALSE(WriteRecoveryFile(dir / "missing/r", d.Refs(), out));
    EXPECT_EQ(out.Text(), "ERROR:  Could not write the recovery file '" + (dir / "missing/r") + "'.\n");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{});
    // A name with a line end would break the line format; it is written as none.
    d.files.shape = "/a\nb.pts";
    ASSERT_TRUE(WriteRecoveryFile(dir / "r", d.Refs(), out));
    RecoveredDrawing read;
    ASSERT_TRUE(ReadRecoveryFile(dir / "r", read, out));
    EXPECT_EQ(read.files.shape, "");
}
