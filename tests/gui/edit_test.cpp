// Undo and Redo through the Edit menu: strokes and rectangles of the canvas, every command that
// changes the drawing, the menu's labels and keys, the toolbar, and the window title.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/wx.h>

#include "GuiFixture.h"
#include "TestUtil.h"
#include "model/AtomicFile.h"

using namespace vantrel::model;
using namespace vantrel::editor;

namespace {

// Checks that each change to the drawing is one undoable step, by driving the canvas with mouse
// events and the frame with commands and then comparing snapshots. Stroke sends the press, motion
// and release of a drag, and Now captures a State that can be compared after Undo or Redo. Cells
// set directly in the grid bypass the history, so a test that counts steps can prepare its drawing
// that way first. The same history drives the menu labels, the toolbar and the unsaved mark in the
// window title.
class EditTest : public FrameTest {
protected:
    // A pencil stroke with the left (draw) or right (erase) button from cell a to cell b.
    void Stroke(GridCell a, GridCell b, bool erase = false) {
        Mouse(erase ? wxEVT_RIGHT_DOWN : wxEVT_LEFT_DOWN, PixelOf(a.x, a.y), !erase, erase);
        // A single motion jumps straight to b, so the cells between come from the canvas joining
        // the two positions: {1, 1} to {5, 1} must give 5 cells.
        Mouse(wxEVT_MOTION, PixelOf(b.x, b.y), !erase, erase);
        Mouse(erase ? wxEVT_RIGHT_UP : wxEVT_LEFT_UP, PixelOf(b.x, b.y));
    }

    // The full label, with the mnemonic "&" and the key after the tab.
    wxString MenuLabel(int id) const { return frame->GetMenuBar()->FindItem(id)->GetItemLabel(); }
    bool MenuEnabled(int id) const { return frame->GetMenuBar()->IsEnabled(id); }

    // What a step may change, to compare before and after.
    struct State {
        std::vector<GridCell> cells;
        int minX, maxX, minY, maxY;
        wxString stage;
        int quadrantItem;
        wxString tileset;
        wxString shape;
        // Cells compare in grid order. Something new that a step may change has to be added to the
        // members, to this comparison and to Now().
        bool operator==(const State& o) const {
            return cells == o.cells && minX == o.minX && maxX == o.maxX && minY == o.minY && maxY == o.maxY &&
                   stage == o.stage && quadrantItem == o.quadrantItem && tileset == o.tileset &&
                   shape == o.shape;
        }
    };
    State Now() const {
        // The values are matched to the members by position. The four bounds are all int, so
        // swapping two of them would still compile.
        return {Selected(),
                Grid().minX,
                Grid().maxX,
                Grid().minY,
                Grid().maxY,
                StageText()->GetValue(),
                QuadrantChoice()->GetSelection(),
                TilesetText()->GetValue(),
                ShapeFile().GetFullPath()};
    }
};

// Both ends are included, and x rises as it does in Selected(), so rows joined from the lowest y
// upwards can be compared with it.
std::vector<GridCell> Row(int x0, int x1, int y) {
    std::vector<GridCell> cells;
    for (int x = x0; x <= x1; ++x) cells.push_back({x, y});
    return cells;
}

}  // namespace

TEST_F(EditTest, AStrokeOrARectangleIsOneStep) {
    EXPECT_FALSE(MenuEnabled(wxID_UNDO));
    EXPECT_FALSE(MenuEnabled(wxID_REDO));
    EXPECT_FALSE(ToolBar()->GetToolEnabled(wxID_UNDO));
    EXPECT_EQ(MenuLabel(wxID_UNDO), "&Undo\tCtrl+Z");

    Stroke({1, 1}, {5, 1});
    EXPECT_EQ(Selected(), Row(1, 5, 1));
    EXPECT_EQ(MenuLabel(wxID_UNDO), "&Undo Pencil Stroke\tCtrl+Z");
    EXPECT_TRUE(ToolBar()->GetToolEnabled(wxID_UNDO));
    EXPECT_EQ(ToolBar()->GetToolShortHelp(wxID_UNDO), "Undo Pencil Stroke");
    Stroke({3, 1}, {3, 1}, true);  // erase one cell of it
    Command(ID_RECTANGLE_TOOL);
    const wxPoint start = PixelOf(2, 4);
    Mouse(wxEVT_LEFT_DOWN, start, true);
    // 40 pixels right and 24 down from cell (2, 4) cover x 2..4 and y 4..3: pixels count
    // downwards, while the grid's y points up.
    Mouse(wxEVT_MOTION, start + wxPoint(40, 24), true);
    Mouse(wxEVT_LEFT_UP, start + wxPoint(40, 24));
    // (3, 1) is missing because the erase stroke removed it. The block's rows follow with y = 3
    // before y = 4, as in grid order.
    std::vector<GridCell> withBlock = {{1, 1}, {2, 1}, {4, 1}, {5, 1}};
    for (int y = 3; y <= 4; ++y)
        for (GridCell c : Row(2, 4, y)) withBlock.push_back(c);
    EXPECT_EQ(Selected(), withBlock);
    EXPECT_EQ(MenuLabel(wxID_UNDO), "&Undo Rectangle\tCtrl+Z");
    // The stroke, the erasure and the rectangle; choosing a tool is not a step.
    EXPECT_EQ(History().Count(), 3u);

    Command(wxID_UNDO);
    EXPECT_EQ(Selected(), (std::vector<GridCell>{{1, 1}, {2, 1}, {4, 1}, {5, 1}}));
    EXPECT_EQ(MenuLabel(wxID_UNDO), "&Undo Erase Stroke\tCtrl+Z");
    EXPECT_EQ(MenuLabel(wxID_REDO), "&Redo Rectangle\tCtrl+Shift+Z");
    EXPECT_TRUE(MenuEnabled(wxID_REDO));
    Command(wxID_UNDO);
    EXPECT_EQ(Selected(), Row(1, 5, 1));
    Command(wxID_UNDO);
    EXPECT_TRUE(Selected().empty());
    EXPECT_FALSE(MenuEnabled(wxID_UNDO));
    EXPECT_FALSE(ToolBar()->GetToolEnabled(wxID_UNDO));
    Command(wxID_UNDO);  // nothing left: nothing happens
    EXPECT_TRUE(Selected().empty());

    Command(wxID_REDO);
    Command(wxID_REDO);
    Command(wxID_REDO);
    EXPECT_EQ(Selected(), withBlock);
    EXPECT_FALSE(MenuEnabled(wxID_REDO));

    // A click that changes no cell makes no step.
    Command(ID_PENCIL_TOOL);
    // (1, 1) is already set, so drawing over it changes nothing.
    Stroke({1, 1}, {1, 1});
    EXPECT_EQ(History().Count(), 3u);

    // A stroke still held down when a command arrives is finished as its own step first.
    Mouse(wxEVT_LEFT_DOWN, PixelOf(8, 8), true);
    Mouse(wxEVT_MOTION, PixelOf(9, 8), true);
    Command(wxID_UNDO);
    // The held stroke became the newest step and Undo took back just that one; the rectangle
    // before it is still there.
    EXPECT_EQ(Selected(), withBlock);
    EXPECT_EQ(canvas->GetDragMode(), DragMode::None);
}

TEST_F(EditTest, EveryCommandThatChangesTheDrawingIsUndoneAndRedone) {
    TempDir dir;
    const std::string shape = dir / "carpetish.pts";
    // Points with negative x and negative y, so that Open has to change the quadrant as well as
    // the cells.
    ASSERT_TRUE(WriteFileAtomically(shape, "(0,0) (-1,0) (0,-2) "));
    Grid().Set(0, 0, 1);
    Grid().Set(1, 0, 1);
    Grid().Set(0, 1, 1);
    // states[0] is the prepared drawing and states[i] the result of the i-th command, so a command
    // can be checked from both sides.
    std::vector<State> states = {Now()};
    auto record = [&] { states.push_back(Now()); };

    Button(ID_FORWARD);
    record();
    Button(ID_FORWARD);
    record();
    Button(ID_RESET);
    record();
    textAnswers.push_back("10");
    Command(ID_GRID_DIMENSIONS);
    record();
    ChooseQuadrant(1);
    record();
    filePaths.push_back(shape);
    Command(wxID_OPEN);
    record();
    Command(wxID_NEW);
    record();
    // A refused command would leave two equal states and shift the step names against them.
    ASSERT_TRUE(boxes.empty());
    // Each step changed what it should.
    EXPECT_EQ(states[1].stage, "2");
    EXPECT_EQ(states[3].cells.size(), 3u);
    EXPECT_EQ(states[4].maxX, 10);
    EXPECT_EQ(states[5].quadrantItem, 1);
    EXPECT_EQ(states[6].quadrantItem, 2);
    EXPECT_EQ(states[6].shape, shape);
    EXPECT_TRUE(states[7].cells.empty());
    EXPECT_EQ(History().Count(), 7u);

    // names[i] is the command that leads from states[i] to states[i + 1].
    const char* names[] = {"Forward",         "Forward", "Reset", "Set Grid Dimensions",
                           "Quadrant Change", "Open",    "New"};
    for (int i = 6; i >= 0; --i) {
        SCOPED_TRACE(names[i]);
        // Before the Undo the label names the step about to be taken back; after it the drawing
        // must equal the state that step started from.
        EXPECT_EQ(MenuLabel(wxID_UNDO), wxString("&Undo ") + names[i] + "\tCtrl+Z");
        Command(wxID_UNDO);
        EXPECT_TRUE(Now() == states[i]);
    }
    for (int i = 1; i <= 7; ++i) {
        SCOPED_TRACE(names[i - 1]);
        Command(wxID_REDO);
        EXPECT_TRUE(Now() == states[i]);
    }
    // After the redone Forwards the Reset still goes back to the drawing they started from.
    for (int i = 0; i < 5; ++i) Command(wxID_UNDO);
    // Five steps back from states[7] is states[2], the drawing at stage 3.
    EXPECT_TRUE(Now() == states[2]);
    Button(ID_RESET);
    EXPECT_TRUE(Now() == states[3]);
    EXPECT_FALSE(MenuEnabled(wxID_REDO));  // a new step forgot the undone ones
}

TEST_F(EditTest, RedoHasCtrlShiftZAndCtrlYAndTheHistoryIsBounded) {
    wxMenuItem* undo = frame->GetMenuBar()->FindItem(wxID_UNDO);
    wxMenuItem* redo = frame->GetMenuBar()->FindItem(wxID_REDO);
    Stroke({1, 1}, {2, 2});
    Command(wxID_UNDO);  // the labels were set again since
    // GetAccel returns a new object that the caller owns, hence the unique_ptr.
    std::unique_ptr<wxAcceleratorEntry> undoKey(undo->GetAccel());
    std::unique_ptr<wxAcceleratorEntry> redoKey(redo->GetAccel());
    ASSERT_TRUE(undoKey && redoKey);
    EXPECT_EQ(undoKey->ToString(), "Ctrl+Z");
    EXPECT_EQ(redoKey->ToString(), "Ctrl+Shift+Z");
    // GetAccel reports the main key alone; the second key is kept in this separate list, which
    // must survive the relabelling.
    ASSERT_EQ(redo->GetExtraAccels().size(), 1u);
    EXPECT_EQ(redo->GetExtraAccels()[0].ToString(), "Ctrl+Y");

    // The 100 newest steps are kept.
    for (int i = 0; i < 105; ++i) Stroke({i % 100, 10 + i / 100}, {i % 100, 10 + i / 100});
    // Each of the 105 strokes sets a fresh cell and so makes a step: 100 cells fill row 10 and the
    // last 5 go to row 11. The 5 oldest steps are dropped.
    EXPECT_EQ(History().Count(), 100u);
    int undone = 0;
    // The cap of 200 ends the loop even if Undo were to stay enabled.
    while (MenuEnabled(wxID_UNDO) && undone < 200) {
        Command(wxID_UNDO);
        ++undone;
    }
    EXPECT_EQ(undone, 100);
    // The cells of the 5 forgotten strokes, (0, 10) to (4, 10), can no longer be undone.
    EXPECT_EQ(Selected(), Row(0, 4, 10));
}

TEST_F(EditTest, TheTitleNamesTheFileAndMarksUnsavedChanges) {
    TempDir dir;
    EXPECT_EQ(frame->GetTitle(), "Vantrel");
    Stroke({0, 0}, {1, 0});
    EXPECT_EQ(frame->GetTitle(), "Vantrel");  // no file named yet
    // The change is tracked from the first stroke, although the title shows no mark until there is
    // a file name.
    EXPECT_TRUE(frame->HasUnsavedChanges());
    filePaths.push_back(dir / "l.pts");
    Command(wxID_SAVEAS);
    EXPECT_EQ(frame->GetTitle(), "l.pts - Vantrel");
    EXPECT_FALSE(frame->HasUnsavedChanges());
    Stroke({0, 1}, {0, 1});
    EXPECT_EQ(frame->GetTitle(), "*l.pts - Vantrel");
    Command(wxID_UNDO);
    // Going back to the saved step clears the mark and Redo sets it again, so the mark depends on
    // the place in the history and not on whether an edit was made.
    EXPECT_EQ(frame->GetTitle(), "l.pts - Vantrel");
    Command(wxID_REDO);
    EXPECT_EQ(frame->GetTitle(), "*l.pts - Vantrel");
    Command(wxID_SAVE);
    EXPECT_EQ(frame->GetTitle(), "l.pts - Vantrel");
    EXPECT_EQ(ReadWholeFile(dir / "l.pts"), "(0,0) (1,0) (0,1) ");

    // Open names the other file; undoing the Open goes back to l.pts, saved as it is.
    ASSERT_TRUE(WriteFileAtomically(dir / "other.pts", "(0,0) (0,1) "));
    filePaths.push_back(dir / "other.pts");
    Command(wxID_OPEN);
    EXPECT_EQ(frame->GetTitle(), "other.pts - Vantrel");
    Command(wxID_UNDO);
    EXPECT_EQ(frame->GetTitle(), "l.pts - Vantrel");
    // Save As had filled this name from l.pts; undoing the Open restores it together with the
    // title.
    EXPECT_EQ(TilesetText()->GetValue(), dir / "l.tds");
    // A failed save keeps the mark.
    Stroke({5, 5}, {5, 5});
    filePaths.push_back(dir / "no/such/dir.pts");
    Command(wxID_SAVEAS);
    // The chosen name shows in the title although nothing was written, and the mark stays on.
    EXPECT_EQ(frame->GetTitle(), "*dir.pts - Vantrel");
    Command(wxID_NEW);
    EXPECT_EQ(frame->GetTitle(), "Vantrel");
    // New is an undoable step, yet the empty drawing it leaves does not count as unsaved.
    EXPECT_FALSE(frame->HasUnsavedChanges());
}

// Edit > Mirror and Turn move the drawing within its box as one step; one that would leave the
// grid is a box and changes nothing.
TEST_F(FrameTest, MirrorAndTurnAreOneStepEach) {
    for (const GridCell& c : std::vector<GridCell>{{0, 0}, {1, 0}, {2, 0}, {0, 1}}) Grid().Set(c.x, c.y, 1);
    Command(ID_MIRROR_DIAGONAL);
    EXPECT_EQ(Selected(), (std::vector<GridCell>{{0, 0}, {1, 0}, {0, 1}, {0, 2}}));
    EXPECT_EQ(frame->GetMenuBar()->GetLabel(wxID_UNDO), "&Undo Mirror in the Diagonal\tCtrl+Z");
    Command(ID_TURN_CLOCKWISE);
    Command(wxID_UNDO);
    EXPECT_EQ(Selected(), (std::vector<GridCell>{{0, 0}, {1, 0}, {0, 1}, {0, 2}}));
    Command(wxID_UNDO);
    EXPECT_EQ(Selected(), (std::vector<GridCell>{{0, 0}, {1, 0}, {2, 0}, {0, 1}}));
    EXPECT_TRUE(boxes.empty());
    // A bar along the grid's top row cannot be swapped into columns above it.
    Grid().Clear();
    for (int x = 0; x <= 3; ++x) Grid().Set(x, Grid().maxY, 1);
    const std::vector<GridCell> bar = Selected();
    Command(ID_MIRROR_DIAGONAL);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Mirror in the Diagonal");
    EXPECT_EQ(Selected(), bar);
}
