// The file, grid, growth-preview and generation commands of the frame, driven through its event
// table with every dialog answered by the fixture.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <wx/wx.h>

#include "GuiFixture.h"
#include "TestUtil.h"
#include "model/Preview.h"
#include "pictures/AssemblyTexts.h"

using namespace vantrel::model;
using namespace vantrel::pictures;
using namespace vantrel::editor;

namespace {

using CellList = std::vector<std::pair<int, int>>;

// wxFileExists is false for a directory, so true means that a file lies at the path.
bool FileExists(const std::string& path) { return wxFileExists(path); }

// A box the frame showed: its caption, its text (not checked when text is null), style and parent.
void ExpectBox(const ShownBox& box, const wxString& caption, const char* text, long style, wxWindow* parent) {
    EXPECT_EQ(box.caption, caption);
    // A caller passes null when the text carries a path or a limit; it then checks boxes[0].text
    // itself.
    if (text) {
        EXPECT_EQ(box.text, text);
    }
    EXPECT_EQ(box.style, style);
    EXPECT_EQ(box.parent, parent);
}

// The tests drive the frame with Command and Button and read the result back through the fixture's
// accessors. Google Test builds a new fixture object per test, and several tests count on the
// starting grid of 0..100 on both axes, so a change of that default shows up in their bounds and
// in the side of 101 that the dimensions prompt offers.
class CommandsTest : public FrameTest {
protected:
    // Cells are written straight into the model's grid, past the event table, so drawing is no
    // command and Undo has no step for it. Points outside the current bounds don't belong here;
    // grow the grid first.
    void Draw(const CellList& cells) {
        for (const auto& c : cells) Grid().Set(c.first, c.second, 1);
    }

    // The list keeps the order in which Selected() walks the grid: row by row, x rising within a
    // row. Expected lists compared with it must be written in that order, whatever order the cells
    // were drawn in.
    CellList Cells() const {
        CellList cells;
        for (const GridCell& c : Selected()) cells.push_back({c.x, c.y});
        return cells;
    }

    // Both ends of a range are part of the grid, so 0 to 100 is 101 cells a side.
    void ExpectBounds(int minX, int maxX, int minY, int maxY) const {
        EXPECT_EQ(Grid().minX, minX);
        EXPECT_EQ(Grid().maxX, maxX);
        EXPECT_EQ(Grid().minY, minY);
        EXPECT_EQ(Grid().maxY, maxY);
    }

    wxString Pane() const { return MessagePane()->GetValue(); }
    wxString Stage() const { return StageText()->GetValue(); }
};

// Listed in grid order, so it can be compared with Cells() directly. Being 2 x 2 with three
// points, it doubles its side and triples its cells per stage: 3, 9, 27, 81.
const CellList kSierpinskiL = {{0, 0}, {1, 0}, {0, 1}};

// ---------------------------------------------------------------- New

TEST_F(CommandsTest, NewClearsCellsAndNamesButKeepsBoundsAndZoom) {
    // Bounds other than the starting 0..100 are needed here; with the default, a New that reset
    // the grid would pass as well.
    Grid().Resize(0, 30, 0, 30);
    Draw(kSierpinskiL);
    TilesetFile() = wxFileName("/tmp/a.tds");
    SeedFile() = wxFileName("/tmp/a.tdp");
    ShapeFile() = wxFileName("/tmp/a.pts");
    // Copies the three names' values into the text fields, so that the empty fields checked below
    // are the work of New.
    frame->UpdateFileFields();
    Command(wxID_ZOOM_IN);
    Command(wxID_NEW);
    EXPECT_TRUE(Cells().empty());
    ExpectBounds(0, 30, 0, 30);
    EXPECT_EQ(canvas->GetCellSize(), 32);
    EXPECT_TRUE(ShapeFile().GetFullPath().empty());
    EXPECT_TRUE(TilesetFile().GetFullPath().empty());
    EXPECT_TRUE(SeedFile().GetFullPath().empty());
    EXPECT_EQ(TilesetText()->GetValue(), "");
    EXPECT_EQ(SeedText()->GetValue(), "");
}

// New after Forward starts the preview afresh: the Stage box reads 1, and neither Reset nor
// Forward brings back the old drawing; Undo brings back the old stage as it was.
TEST_F(CommandsTest, NewStartsTheGrowthPreviewAfresh) {
    Draw(kSierpinskiL);
    Button(ID_FORWARD);
    Button(ID_FORWARD);
    // The Undo checks at the end expect to come back to this stage, so the test stops here if it
    // was not reached.
    ASSERT_EQ(Stage(), "3");
    Command(wxID_NEW);
    EXPECT_EQ(Stage(), "1");
    EXPECT_EQ(Growth().stage, 1);
    // Three cells wide and high, unlike the 2 x 2 L, so its copies are spaced differently and an
    // old generator that was still in use would show.
    const CellList line = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}};
    Draw(line);
    // At stage 1 the drawing on the grid is itself the generator, so Reset has to leave the new
    // points alone rather than fetch the L.
    Button(ID_RESET);
    EXPECT_EQ(Cells(), line);
    Button(ID_FORWARD);
    EXPECT_EQ(Stage(), "2");
    // Stage 2 of the new drawing: its copies lie 3 cells apart, the old L's lay 2 apart.
    EXPECT_EQ(Grid().Get(3, 0), 1);
    EXPECT_EQ(Grid().Get(1, 1), 0);
    Button(ID_RESET);
    EXPECT_EQ(Cells(), line);
    // Three Undos lead back past New although Reset was pressed twice since: the first Reset, at
    // stage 1, changed nothing and takes no step.
    Command(wxID_UNDO);  // the Reset
    Command(wxID_UNDO);  // the Forward
    Command(wxID_UNDO);  // the New
    EXPECT_EQ(Stage(), "3");
    // The L at stage 3 is 2 * 2 * 2 = 8 cells wide, so its bottom row ends at x = 7.
    EXPECT_EQ(Grid().Get(7, 0), 1);
    // Undo must have restored the preview's stored generator along with the cells, or this Reset
    // could not give the L back.
    Button(ID_RESET);
    EXPECT_EQ(Cells(), kSierpinskiL);
}

// ---------------------------------------------------------------- Open

TEST_F(CommandsTest, OpenChoosesTheQuadrantFromThePoints) {
    for (const QuadrantCase& c : QuadrantCases()) {
        SCOPED_TRACE(c.shape);
        // The selection index counts from 0 while the label counts from 1.
        ChooseQuadrant(2);   // "3"
        Button(ID_FORWARD);  // a later stage goes back to 1
        // The grid is empty on the first pass, so Forward may show a box about the missing origin.
        // Dropping it here leaves the check after Open with Open's own boxes.
        boxes.clear();
        TempFile file(c.shape, ".pts");
        // The answer has to be queued before the command, because the chooser is answered while
        // Command runs.
        filePaths.push_back(file.Path());
        Command(wxID_OPEN);
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(QuadrantChoice()->GetSelection(), c.quadrant);
        EXPECT_EQ(Quadrant(), c.quadrant);
        EXPECT_EQ(Stage(), "1");
        ExpectBounds(c.minX, c.maxX, c.minY, c.maxY);
        EXPECT_EQ(Cells().size(), 2u);
        EXPECT_EQ(ShapePoints().Size(), 2u);
        // Cuts the four characters of ".pts"; Open is expected to put the output extensions in
        // their place, so x.pts gives x.tds and x.tdp.
        const std::string base = file.Path().substr(0, file.Path().size() - 4);
        EXPECT_EQ(ShapeFile().GetFullPath(), file.Path());
        EXPECT_EQ(TilesetText()->GetValue(), base + ".tds");
        EXPECT_EQ(SeedText()->GetValue(), base + ".tdp");
        EXPECT_EQ(Pane(), "");
        boxes.clear();
    }
    ASSERT_EQ(fileRequests.size(), 4u);
    EXPECT_EQ(fileRequests[0].text, "Choose a file to open");
    // For a file request the recorded caption holds the wildcard filter, and the text holds the
    // chooser's title.
    EXPECT_EQ(fileRequests[0].caption, "Point sets (*.pts)|*.pts|All files (*.*)|*.*");
    EXPECT_EQ(fileRequests[0].style, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
}

TEST_F(CommandsTest, OpenGrowsTheGridToFitAndSaysSo) {
    frame->AppendMessage("old text\n", false);
    TempFile file("(0,0) (150,0)", ".pts");
    filePaths.push_back(file.Path());
    Command(wxID_OPEN);
    // The points span 0..150 by 0..0, and a margin of 20 cells is added on each side: 0 - 20 =
    // -20, 150 + 20 = 170, and -20..20 for y.
    ExpectBounds(-20, 170, -20, 20);
    EXPECT_EQ(Cells(), (CellList{{0, 0}, {150, 0}}));
    // An exact match, so it also shows that the old text was removed before the message was
    // written.
    EXPECT_EQ(Pane(), "Automatically growing grid size to (-20, -20) - (170, 20) to fit point set\n");
    // The canvas's virtual area follows the grown grid.
    EXPECT_GE(canvas->GetVirtualSize().x, 191 * canvas->GetCellSize());
}

TEST_F(CommandsTest, FailedOpenKeepsTheOldDrawing) {
    Draw(kSierpinskiL);
    TilesetFile() = wxFileName("/tmp/kept.tds");
    frame->UpdateFileFields();
    frame->AppendMessage("old text\n", false);
    TempFile empty("", ".pts");
    // Each of the first two tuples takes six characters with its space, so the repeated one starts
    // at column 13, as the expected message says.
    TempFile duplicate("(0,0) (1,0) (0,0)", ".pts");
    TempFile tooWide("(0,0) (20000,0)", ".pts");
    TempFile garbage("garbage\n", ".pts");
    // An empty detail means the box text must be exactly the standard sentence; otherwise the text
    // must also contain the detail. An empty pane means that the message pane must end up empty.
    struct Case {
        std::string path;
        std::string detail;
        std::string pane;
    };
    const std::vector<Case> cases = {
        {"/tmp/vantrel_no_such_dir/none.pts", "", ""},
        {empty.Path(), "", ""},
        {duplicate.Path(), "",
         "ERROR:  Duplicate point (0,0) specified.  Aborting.\n\n"
         "The duplicate is the tuple at line 1, column 13.\n"},
        {garbage.Path(), "", "Warning: skipped text at line 1, column 1: 'garbage'\n"},
        {tooWide.Path(), GroupThousands(kMaxGridSide), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        boxes.clear();
        filePaths.push_back(c.path);
        Command(wxID_OPEN);
        // An assertion rather than an expectation, since boxes[0] is read next and must exist.
        ASSERT_EQ(boxes.size(), 1u);
        ExpectBox(boxes[0], "Error reading input file", nullptr, wxOK | wxICON_ERROR, frame);
        EXPECT_TRUE(boxes[0].text.StartsWith("Failed to read point set from input file '" + c.path + "'"));
        if (c.detail.empty()) {
            EXPECT_EQ(boxes[0].text, "Failed to read point set from input file '" + c.path + "'");
        } else {
            EXPECT_NE(boxes[0].text.Find(c.detail), wxNOT_FOUND) << boxes[0].text;
        }
        EXPECT_EQ(Cells(), kSierpinskiL);
        // The bounds are the starting ones: not even the file with the point at x = 20000 may grow
        // the grid before it is refused.
        ExpectBounds(0, 100, 0, 100);
        EXPECT_EQ(Quadrant(), 0);
        EXPECT_EQ(TilesetText()->GetValue(), "/tmp/kept.tds");
        EXPECT_TRUE(ShapeFile().GetFullPath().empty());
        // The pane was emptied; it holds only what the reader printed.
        if (c.pane.empty()) {
            EXPECT_EQ(Pane(), "");
        } else {
            EXPECT_NE(Pane().Find(c.pane), wxNOT_FOUND) << Pane();
        }
    }
}

TEST_F(CommandsTest, CancelledOpenChangesNothing) {
    Draw(kSierpinskiL);
    frame->AppendMessage("old text\n", false);
    Command(wxID_OPEN);  // no path queued: the chooser is cancelled
    EXPECT_EQ(Cells(), kSierpinskiL);
    EXPECT_EQ(Pane(), "old text\n");
    EXPECT_TRUE(boxes.empty());
}

// ---------------------------------------------------------------- Save and Save As

TEST_F(CommandsTest, SaveWithoutANameAsksForSaveAs) {
    Draw(kSierpinskiL);
    Command(wxID_SAVE);
    ASSERT_EQ(boxes.size(), 1u);
    // The boxes of Save, Save As and the dimensions command have no parent, whereas those of Open
    // and Forward belong to the frame.
    ExpectBox(boxes[0], "No file name specified", "Please select 'Save As..' to specify a file name.",
              wxOK | wxICON_ERROR, nullptr);
}

TEST_F(CommandsTest, SaveAsWritesTheGridAndFillsEmptyOutputNames) {
    TempDir dir;
    // Drawn out of order on purpose of the check below: the file lists (0,0) before (1,0), so the
    // order comes from the grid.
    Draw({{1, 0}, {0, 0}, {0, 1}, {2, 2}});
    filePaths.push_back(dir / "sq.pts");
    Command(wxID_SAVEAS);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(ReadWholeFile(dir / "sq.pts"), "(0,0) (1,0) (0,1) (2,2) ");
    EXPECT_EQ(ShapeFile().GetFullPath(), dir / "sq.pts");
    EXPECT_EQ(TilesetText()->GetValue(), dir / "sq.tds");
    EXPECT_EQ(SeedText()->GetValue(), dir / "sq.tdp");
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].text, "Enter an output file name");
    EXPECT_EQ(fileRequests[0].caption, "Point sets (*.pts)|*.pts|All files (*.*)|*.*");
    EXPECT_EQ(fileRequests[0].style, wxFD_SAVE);

    // Save then writes the same file with the grid as it is now; a second Save As to another
    // name keeps the output names already set.
    Grid().Set(2, 2, 0);
    // No path is queued, so this Save must use the name that Save As stored.
    Command(wxID_SAVE);
    EXPECT_EQ(ReadWholeFile(dir / "sq.pts"), "(0,0) (1,0) (0,1) ");
    filePaths.push_back(dir / "other");
    Command(wxID_SAVEAS);
    // The name is taken as typed: no ".pts" is added to "other".
    EXPECT_EQ(ReadWholeFile(dir / "other"), "(0,0) (1,0) (0,1) ");
    EXPECT_EQ(TilesetText()->GetValue(), dir / "sq.tds");
    EXPECT_EQ(SeedText()->GetValue(), dir / "sq.tdp");
}

TEST_F(CommandsTest, SaveAsWithOneNameSetFillsOnlyTheOther) {
    TempDir dir;
    SeedFile() = wxFileName(dir / "chosen.tdp");
    frame->UpdateFileFields();
    filePaths.push_back(dir / "shape");
    Command(wxID_SAVEAS);
    EXPECT_EQ(ReadWholeFile(dir / "shape"), "");  // an empty grid gives an empty file
    // A name without an extension gets one appended for the output file, and the shape's own
    // directory is kept.
    EXPECT_EQ(TilesetText()->GetValue(), dir / "shape.tds");
    EXPECT_EQ(SeedText()->GetValue(), dir / "chosen.tdp");
}

TEST_F(CommandsTest, SaveThatCannotWriteShowsTheBox) {
    Draw(kSierpinskiL);
    // The directory does not exist, so the file cannot be created.
    filePaths.push_back("/tmp/vantrel_no_such_dir/sq.pts");
    Command(wxID_SAVEAS);
    ASSERT_EQ(boxes.size(), 1u);
    ExpectBox(boxes[0], "Error saving point set", "Failed to write point set to file", wxOK | wxICON_ERROR,
              nullptr);
}

// ---------------------------------------------------------------- Set grid dimensions

TEST_F(CommandsTest, SetGridDimensions) {
    Draw({{0, 0}, {5, 5}, {6, 0}});
    // The answer is the highest index on both axes, not the number of cells: 5 gives 0..5, six
    // cells a side. (5,5) stays on the edge and (6,0) falls outside and is lost.
    textAnswers.push_back("5");
    Command(ID_GRID_DIMENSIONS);
    ASSERT_EQ(textRequests.size(), 1u);
    // The part after the bar is the grid's present side, 101 for bounds 0..100; after the change
    // to 0..5 it reads 6.
    EXPECT_EQ(textRequests[0].text, "Enter a positive integer for the\nnumber of rows and columns:|101");
    EXPECT_EQ(textRequests[0].caption, "Set grid dimensions");
    ExpectBounds(0, 5, 0, 5);
    EXPECT_EQ(Cells(), (CellList{{0, 0}, {5, 5}}));
    EXPECT_TRUE(boxes.empty());

    // Invalid answers, the limit among them, leave the grid as it is.
    const std::vector<std::string> invalid = {
        "0", "-3", "abc", "5x", "", std::to_string(kMaxGridSide), "99999999999"};
    // An answer n makes n + 1 cells a side, so kMaxGridSide itself would be one too many. The last
    // entry does not fit a 32-bit int and must be refused, not wrapped round to some other value.
    for (const std::string& text : invalid) {
        SCOPED_TRACE("'" + text + "'");
        boxes.clear();
        textAnswers.push_back(text);
        Command(ID_GRID_DIMENSIONS);
        ASSERT_EQ(boxes.size(), 1u);
        ExpectBox(boxes[0], "Invalid entry", "Error: Invalid value entered and ignored.", wxOK | wxICON_ERROR,
                  nullptr);
        ExpectBounds(0, 5, 0, 5);
    }
    EXPECT_TRUE(textRequests.back().text.EndsWith("|6"));

    // Cancel changes nothing; the largest accepted side makes a grid of kMaxGridSide cells a side.
    boxes.clear();
    // No answer is queued, which stands for Cancel.
    Command(ID_GRID_DIMENSIONS);
    ExpectBounds(0, 5, 0, 5);
    textAnswers.push_back(std::to_string(kMaxGridSide - 1));
    Command(ID_GRID_DIMENSIONS);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Grid().Width(), kMaxGridSide);
    EXPECT_GE(canvas->GetVirtualSize().y, kMaxGridSide * canvas->GetCellSize());
}

// ---------------------------------------------------------------- Forward, Reset, quadrants

TEST_F(CommandsTest, ForwardAndReset) {
    Draw(kSierpinskiL);
    Button(ID_FORWARD);
    EXPECT_EQ(Stage(), "2");
    // Forward puts a copy of the generator in place of each point, so three points give 3 * 3 = 9
    // cells and then 27.
    EXPECT_EQ(Cells().size(), 9u);
    // The extent is the far cell's coordinate, one less than the side: 4 cells reach 3, and at the
    // next stage 8 cells reach 7.
    EXPECT_EQ(Growth().extentX, 3);
    EXPECT_EQ(Growth().extentY, 3);
    Button(ID_FORWARD);
    EXPECT_EQ(Stage(), "3");
    EXPECT_EQ(Cells().size(), 27u);
    EXPECT_EQ(Growth().extentX, 7);
    EXPECT_TRUE(boxes.empty());

    Button(ID_RESET);
    EXPECT_EQ(Stage(), "1");
    EXPECT_EQ(Growth().stage, 1);
    EXPECT_EQ(Cells(), kSierpinskiL);
    ExpectBounds(0, 100, 0, 100);

    // Reset at stage 1 after an edit takes the edited drawing as the generator.
    Grid().Set(1, 1, 1);
    Button(ID_RESET);
    // Four cells, not three: the edit survived and now belongs to the generator, a full 2 x 2
    // square that gives 4 * 4 = 16 cells at stage 2.
    EXPECT_EQ(Cells().size(), 4u);
    Button(ID_FORWARD);
    EXPECT_EQ(Cells().size(), 16u);
}

TEST_F(CommandsTest, ResetAfterAnEnlargementRestoresTheBounds) {
    textAnswers.push_back("10");
    Command(ID_GRID_DIMENSIONS);
    Draw(kSierpinskiL);
    for (int i = 0; i < 3; ++i) Button(ID_FORWARD);
    // Stages 2 and 3 reach cells 3 and 7 and fit into 0..10. Stage 4 reaches 15, so the grid grows
    // to 15 + 50 = 65 on both axes.
    ExpectBounds(0, 65, 0, 65);
    EXPECT_EQ(Cells().size(), 81u);
    EXPECT_GE(canvas->GetVirtualSize().x, 66 * canvas->GetCellSize());
    Button(ID_RESET);
    // The bounds come back as they were before the first Forward, not cut down to fit the drawing.
    ExpectBounds(0, 10, 0, 10);
    EXPECT_EQ(Cells(), kSierpinskiL);
}

TEST_F(CommandsTest, ForwardWithoutTheOriginShowsTheBox) {
    Draw({{1, 0}, {0, 1}});
    Button(ID_FORWARD);
    ASSERT_EQ(boxes.size(), 1u);
    ExpectBox(boxes[0], "Invalid Fractal",
              "This is not a valid self-similar fractal:\nThe origin point (0, 0) must be selected.",
              wxOK | wxICON_ERROR, frame);
    EXPECT_EQ(Stage(), "1");
    EXPECT_EQ(Cells().size(), 2u);
}

TEST_F(CommandsTest, ForwardBeyondTheLimitShowsTheBoxAndChangesNothing) {
    // The carpet reaches stage 8 (6,561 cells a side); stage 9 would need 19,733.
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            if (x != 1 || y != 1) Grid().Set(x, y, 1);
    // Seven steps lead from stage 1 to stage 8, where the side is 3 to the power 8, or 6,561. The
    // next would be 19,683 cells, and the margin of 50 makes that 19,733.
    for (int i = 0; i < 7; ++i) Button(ID_FORWARD);
    ASSERT_TRUE(boxes.empty());
    EXPECT_EQ(Stage(), "8");
    // Copies by value, taken before the refused step, so that they stay as they were whatever
    // Forward does to the live grids.
    const CellGrid before = Grid();
    const CellGrid baseBefore = PreviewBase();
    Button(ID_FORWARD);
    ASSERT_EQ(boxes.size(), 1u);
    // The fractal is valid; only its next stage does not fit the grid.
    ExpectBox(boxes[0], "Stage Too Large", nullptr, wxOK | wxICON_ERROR, frame);
    EXPECT_NE(boxes[0].text.Find(GroupThousands(kMaxGridSide)), wxNOT_FOUND) << boxes[0].text;
    EXPECT_EQ(Stage(), "8");
    EXPECT_EQ(Growth().stage, 8);
    EXPECT_EQ(Growth().extentX, 6560);
    EXPECT_EQ(Grid().maxX, before.maxX);
    EXPECT_TRUE(Grid().cells == before.cells);
    EXPECT_TRUE(PreviewBase().cells == baseBefore.cells);
}

TEST_F(CommandsTest, QuadrantChangeAtALaterStageStartsOverFromWhatIsLeft) {
    Draw(kSierpinskiL);
    Button(ID_FORWARD);
    Button(ID_FORWARD);
    ChooseQuadrant(1);  // "2": 0..100 x -100..0 keeps the picture's row y = 0
    EXPECT_EQ(Stage(), "1");
    ExpectBounds(0, 100, -100, 0);
    // Row 0 of the L at stage 3 is filled from 0 to 7. The remaining rows lie above y = 0, outside
    // the new bounds, so eight cells are left to serve as the new generator.
    EXPECT_EQ(Cells(), (CellList{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}}));
    Grid().Set(0, -1, 1);
    Button(ID_FORWARD);
    // Generator (0..7, 0) and (0, -1): sizes 8 and 2.
    EXPECT_EQ(Growth().extentX, 63);
    EXPECT_EQ(Growth().extentY, -3);
}

// ---------------------------------------------------------------- Generate and Browse

TEST_F(CommandsTest, GenerateWithAnEmptyGrid) {
    frame->AppendMessage("old text\n", false);
    TempDir dir;
    // ChangeValue sets the field without sending a text event; Generate has to read the name from
    // the field when it is pressed.
    TilesetText()->ChangeValue(dir / "never.tds");
    Button(ID_GENERATE);
    EXPECT_EQ(
        Pane(),
        "Generating tileset...\nNo points have been selected.  Please select a set of connected points.\n"
        "Tileset generation failed\n");
    EXPECT_TRUE(dir.Entries().empty());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CommandsTest, GenerateWithoutTheOriginOrWithoutATilesetName) {
    TempDir dir;
    Draw({{1, 0}, {1, 1}});
    TilesetText()->ChangeValue(dir / "t.tds");
    SeedText()->ChangeValue(dir / "t.tdp");
    Button(ID_GENERATE);
    EXPECT_EQ(Pane(),
              "Generating tileset...\n2 points selected\n"
              "The origin point (0, 0) must be selected to create a valid fractal definition.\n"
              "Tileset generation failed\n");
    EXPECT_FALSE(FileExists(dir / "t.tds"));
    EXPECT_FALSE(FileExists(dir / "t.tdp"));

    // The origin is still missing, yet the message is now about the file name: that check comes
    // before the one for the origin.
    TilesetText()->ChangeValue("");
    Button(ID_GENERATE);
    EXPECT_EQ(Pane(),
              "Generating tileset...\n2 points selected\n"
              "An output file for the tileset must be specified.\nTileset generation failed\n");
}

TEST_F(CommandsTest, GenerateWritesBothFilesAndTakesTheirNames) {
    TempDir dir;
    Draw({{1, 0}, {0, 0}, {0, 1}});
    TilesetText()->ChangeValue(dir / "l.tds");
    SeedText()->ChangeValue(dir / "l.tdp");
    Button(ID_GENERATE);
    const wxString pane = Pane();
    EXPECT_TRUE(pane.StartsWith("Generating tileset...\n3 points selected\nPoint (0, 0) used as origin\n"))
        << pane;
    EXPECT_TRUE(pane.EndsWith("Tileset successfully written to output file '" + dir / "l.tds" + "'\n" +
                              "Seed successfully written to seed file '" + dir / "l.tdp" + "'\n" +
                              "Tileset generation completed successfully."))
        << pane;
    EXPECT_EQ(ReadWholeFile(dir / "l.tdp"), "SEED 7 7\n");
    EXPECT_FALSE(ReadWholeFile(dir / "l.tds").empty());
    EXPECT_EQ(TilesetFile().GetFullPath(), dir / "l.tds");
    EXPECT_EQ(SeedFile().GetFullPath(), dir / "l.tdp");
    // The points were collected from the grid in grid order.
    ASSERT_EQ(ShapePoints().Size(), 3u);
    // In grid order the second point is (1,0). In the order drawn it would be (0,0), with x = 0.
    EXPECT_EQ(ShapePoints().At(1).x, 1);
    EXPECT_EQ(Growth().stage, 1);
}

TEST_F(CommandsTest, GenerateWithAnEmptySeedFieldStillFinishes) {
    TempDir dir;
    Draw(kSierpinskiL);
    SeedFile() = wxFileName("/tmp/earlier.tdp");
    TilesetText()->ChangeValue(dir / "l.tds");
    SeedText()->ChangeValue("");
    Button(ID_GENERATE);
    EXPECT_TRUE(Pane().EndsWith("Tileset successfully written to output file '" + dir / "l.tds" + "'\n" +
                                "Failed to write seed definition file.\nSeed file generation failed\n" +
                                "Tileset generation completed successfully."))
        << Pane();
    EXPECT_TRUE(FileExists(dir / "l.tds"));
    EXPECT_EQ(TilesetFile().GetFullPath(), dir / "l.tds");
    // The seed was not written, so its earlier name is kept, while the tileset's name is taken
    // over. A failed seed does not make the whole run fail.
    EXPECT_EQ(SeedFile().GetFullPath(), "/tmp/earlier.tdp");
}

TEST_F(CommandsTest, GenerateAtALaterStageAsksFirst) {
    TempDir dir;
    Draw(kSierpinskiL);
    Button(ID_FORWARD);
    TilesetText()->ChangeValue(dir / "s2.tds");
    frame->AppendMessage("old text\n", true);

    boxAnswer = wxCANCEL;
    Button(ID_GENERATE);
    ASSERT_EQ(boxes.size(), 1u);
    ExpectBox(
        boxes[0], "Confirm tileset generation",
        "The fractal is not in stage 1.  To generate a tileset from the first stage, press 'Cancel' and "
        "then the 'Reset' button before generating.  Otherwise, to continue using the current stage, "
        "press 'OK'.",
        wxOK | wxCANCEL | wxICON_NONE, frame);
    // The question is asked before the pane is emptied, so cancelling leaves the old text in
    // place.
    EXPECT_EQ(Pane(), "old text\n");
    EXPECT_FALSE(FileExists(dir / "s2.tds"));

    boxAnswer = wxOK;
    Button(ID_GENERATE);
    EXPECT_EQ(boxes.size(), 2u);
    // The nine cells of stage 2 are used as the shape, not the three of the generator.
    EXPECT_TRUE(Pane().StartsWith("Generating tileset...\n9 points selected\n")) << Pane();
    EXPECT_TRUE(FileExists(dir / "s2.tds"));
    EXPECT_EQ(Stage(), "2");
}

// The warning's threshold is GenerateTilesetFiles's; the tile count of a shape depends only on its
// size and number of points here (base 5: 397 more per point), so 7000 and 7001 themselves are not
// reachable from a drawing. The two shapes closest to the threshold on either side are.
TEST_F(CommandsTest, LargeTilesetWarningAboveSevenThousand) {
    TempDir dir;
    wxString paneAtBox;
    // Replaces the fixture's own handler, so it has to record the box itself. It also copies the
    // pane while the box is up, which shows how far generation had got by then.
    Dialogs().messageBox = [&](const wxString& text, const wxString& caption, long style, wxWindow* parent) {
        boxes.push_back({text, caption, style, parent});
        paneAtBox = Pane();
        return wxOK;
    };
    // The axes of a 5 x 5 square (9 points) and interior points, row by row.
    auto drawShape = [&](int interior) {
        // New clears the output names as well as the cells, so the tileset field has to be filled
        // again after each call.
        Command(wxID_NEW);
        for (int i = 0; i < 5; ++i) Draw({{i, 0}, {0, i}});
        // Fills x = 1..4 from y = 1 upwards. With 9 points rows 1 and 2 are full and (1,3) is set;
        // the tenth is (2,3). Together with the 5 + 5 - 1 = 9 axis points that makes 18 and 19.
        for (int k = 0; k < interior; ++k) Grid().Set(1 + k % 4, 1 + k / 4, 1);
    };
    drawShape(9);  // 18 points
    TilesetText()->ChangeValue(dir / "big.tds");
    Button(ID_GENERATE);
    EXPECT_NE(Pane().Find("Tileset created with 6758 tiletypes\n"), wxNOT_FOUND) << Pane();
    EXPECT_TRUE(boxes.empty());

    drawShape(10);  // 19 points
    TilesetText()->ChangeValue(dir / "big.tds");
    Button(ID_GENERATE);
    ASSERT_EQ(boxes.size(), 1u);
    ExpectBox(boxes[0], "Large Tileset Warning",
              "Warning:  The tileset you have created consists of 7155 unique tiletypes.\n"
              "That is a very large number and may be very difficult to load in the simulator.",
              wxOK | wxICON_WARNING, nullptr);
    // The box appears after the tile count is printed and before the messages about the written
    // files; 7155 is the earlier 6758 plus 397 for the added point.
    EXPECT_TRUE(paneAtBox.EndsWith("Tileset created with 7155 tiletypes\n")) << paneAtBox;
    EXPECT_TRUE(Pane().EndsWith("Tileset generation completed successfully."));
    EXPECT_TRUE(FileExists(dir / "big.tds"));
}

TEST_F(CommandsTest, BrowseButtonsFillTheirFields) {
    // Typed text that has not become the stored seed name; browsing for the tileset must not
    // overwrite it with that name.
    SeedText()->ChangeValue("typed.tdp");
    filePaths.push_back("/tmp/chosen.tds");
    Button(ID_BROWSE_TILESET);
    EXPECT_EQ(TilesetText()->GetValue(), "/tmp/chosen.tds");
    EXPECT_EQ(TilesetFile().GetFullPath(), "/tmp/chosen.tds");
    EXPECT_EQ(SeedText()->GetValue(), "typed.tdp");
    filePaths.push_back("/tmp/chosen.tdp");
    Button(ID_BROWSE_SEED);
    EXPECT_EQ(SeedText()->GetValue(), "/tmp/chosen.tdp");
    EXPECT_EQ(SeedFile().GetFullPath(), "/tmp/chosen.tdp");
    Button(ID_BROWSE_SEED);  // cancelled
    EXPECT_EQ(SeedText()->GetValue(), "/tmp/chosen.tdp");

    // The cancelled request is recorded too, hence three.
    ASSERT_EQ(fileRequests.size(), 3u);
    EXPECT_EQ(fileRequests[0].text, "Tileset file");
    EXPECT_EQ(fileRequests[0].caption, "TDS files (*.tds)|*.tds");
    EXPECT_EQ(fileRequests[0].style, wxFD_OPEN);
    EXPECT_EQ(fileRequests[1].text, "Seed file");
    EXPECT_EQ(fileRequests[1].caption, "TDP files (*.tdp)|*.tdp");
    EXPECT_EQ(fileRequests[1].style, wxFD_OPEN);
}

}  // namespace
