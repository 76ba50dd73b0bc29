// Finding the drawing again (Fit Drawing, Go to Origin, Ctrl + mouse wheel), the keys and
// tooltips of the growth preview, and the tools' help in the status bar.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <wx/wx.h>

#include "GuiFixture.h"
#include "TestUtil.h"

using namespace vantrel::editor;

namespace {

class ViewTest : public FrameTest {
protected:
    // Whether the whole square of cell (x, y) lies in the part of the canvas no scrollbar can
    // cover: left of and above the scrollbar margin.
    bool InView(int x, int y) const {
        const wxPoint corner = PixelOf(x, y, 0, 0);
        const wxSize client = canvas->GetClientSize();
        const int margin = canvas->ScrollbarMargin();
        const int cs = canvas->GetCellSize();
        return corner.x >= 0 && corner.y >= 0 && corner.x + cs <= client.x - margin &&
               corner.y + cs <= client.y - margin;
    }

    // The quadrant chosen, then the repaint and scrolling it starts given time to settle.
    void ChooseQuadrantAndSettle(int item) {
        ChooseQuadrant(item);
        Pump(3);
    }

    // A turn of the mouse wheel over the canvas at window pixel p.
    void Wheel(wxPoint p, int rotation, bool control) {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.SetPosition(p);
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = 120;
        event.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
        event.SetControlDown(control);
        event.SetEventObject(canvas);
        canvas->ProcessWindowEvent(event);
    }

    // The cell under window pixel p now, or (-999, -999) over no cell.
    GridCell CellUnder(wxPoint p) const {
        const wxPoint scrolled = canvas->CalcUnscrolledPosition(wxPoint(0, 0));
        GridCell cell{-999, -999};
        CellAtPixel(Grid(), canvas->GetCellSize(), scrolled.x, scrolled.y, p.x, p.y, cell.x, cell.y);
        return cell;
    }

    bool ZoomInEnabled() const { return frame->GetMenuBar()->IsEnabled(wxID_ZOOM_IN); }

    void DrawL() {
        for (const GridCell& c : {GridCell{0, 0}, GridCell{1, 0}, GridCell{0, 1}}) Grid().Set(c.x, c.y, 1);
    }
};

TEST_F(ViewTest, FitDrawingShowsEveryCellAtTheLargestZoomThatFits) {
    TempFile grown("(0,0) (150,0)", ".pts");
    struct Case {
        const char* name;
        std::function<void()> draw;
        int cellSize;  // 0: not checked
    };
    const std::vector<Case> cases = {
        {"the Sierpinski L", [&] { DrawL(); }, 32},
        // 101 columns take 808 pixels at size 8, more than the 800-pixel canvas.
        {"a row across the grid",
         [&] {
             Grid().Set(0, 0, 1);
             Grid().Set(100, 3, 1);
         },
         4},
        {"nothing drawn in quadrant 3: the origin",
         [&] {
             ChooseQuadrantAndSettle(2);
             Command(wxID_NEW);
         },
         32},
        {"stage 4 of the L",
         [&] {
             DrawL();
             for (int i = 0; i < 3; ++i) Button(ID_FORWARD);
         },
         0},
        {"both ends of a grid Open has grown",
         [&] {
             filePaths.push_back(grown.Path());
             Command(wxID_OPEN);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChooseQuadrantAndSettle(0);
        Command(wxID_NEW);
        c.draw();
        canvas->Scroll(300, 0);  // somewhere away from the drawing
        Command(ID_FIT_DRAWING);
        Pump(2);
        if (c.cellSize) {
            EXPECT_EQ(canvas->GetCellSize(), c.cellSize);
        }
        EXPECT_EQ(ZoomInEnabled(), canvas->GetCellSize() < 32);
        std::vector<GridCell> cells = Selected();
        if (cells.empty()) cells.push_back({0, 0});
        for (const GridCell& cell : cells) EXPECT_TRUE(InView(cell.x, cell.y)) << cell.x << "," << cell.y;
    }
}

// The origin corner of every quadrant is clear of the scrollbars, both as the quadrant choice
// scrolls to it and after Go to Origin from a view elsewhere, at any zoom.
TEST_F(ViewTest, OriginClearOfTheScrollbarsAndGoToOrigin) {
    for (int item = 0; item < 4; ++item) {
        SCOPED_TRACE(item + 1);
        ChooseQuadrantAndSettle(item);
        EXPECT_TRUE(InView(0, 0));
        Command(wxID_ZOOM_IN);  // 32 pixels: this zoom keeps the scroll units
        canvas->Scroll(150, 150);
        Pump(2);
        ASSERT_FALSE(InView(0, 0));
        Command(ID_GO_TO_ORIGIN);
        Pump(2);
        EXPECT_EQ(canvas->GetCellSize(), 32);
        EXPECT_TRUE(InView(0, 0));
        // The origin sits in the corner its quadrant grows from: the cells next to it on the
        // quadrant's side are in view too.
        const int dx = item == 0 || item == 1 ? 1 : -1, dy = item == 0 || item == 3 ? 1 : -1;
        EXPECT_TRUE(InView(10 * dx, 5 * dy));
        Command(wxID_ZOOM_OUT);
    }
}

// The carpet at stage 8 fills a grid of 6,611 cells a side; Forward leaves the view on its far
// corner. Go to Origin and Fit Drawing bring the axes back.
TEST_F(ViewTest, CarpetAtStageEight) {
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            if (x != 1 || y != 1) Grid().Set(x, y, 1);
    for (int i = 0; i < 7; ++i) Button(ID_FORWARD);
    ASSERT_EQ(StageText()->GetValue(), "8");
    canvas->Scroll(100000, 0);
    Pump(2);
    ASSERT_FALSE(InView(0, 0));
    Command(ID_GO_TO_ORIGIN);
    EXPECT_TRUE(InView(0, 0));
    EXPECT_TRUE(InView(20, 10));
    Command(ID_FIT_DRAWING);
    EXPECT_EQ(canvas->GetCellSize(), 1);
    EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(wxID_ZOOM_OUT));
    EXPECT_TRUE(InView(3280, 3280));  // the middle of the picture, in the middle of the window
}

// The cell under the pointer stays under it while Ctrl + wheel zooms, in a grid large enough
// that no zoom meets its edge (the arithmetic's tests cover the edges).
TEST_F(ViewTest, ControlWheelZoomsAroundThePointer) {
    Grid().Resize(0, 400, 0, 400);
    canvas->UpdateVirtualSize();
    canvas->Scroll(550, 600);  // cell (200, 200) near the middle of the window
    Pump(2);
    const wxPoint p = PixelOf(200, 200, 3, 11);
    ASSERT_TRUE(InView(200, 200));
    Wheel(p, 120, true);
    EXPECT_EQ(canvas->GetCellSize(), 32);
    EXPECT_EQ(CellUnder(p), (GridCell{200, 200}));
    EXPECT_FALSE(ZoomInEnabled());
    Wheel(p, 120, true);  // at the limit: nothing moves
    EXPECT_EQ(CellUnder(p), (GridCell{200, 200}));

    Wheel(p, -240, true);  // two notches in one event
    EXPECT_EQ(canvas->GetCellSize(), 8);
    EXPECT_EQ(CellUnder(p), (GridCell{200, 200}));
    EXPECT_TRUE(ZoomInEnabled());

    Wheel(p, 60, true);  // half a notch of a fine wheel: nothing yet
    EXPECT_EQ(canvas->GetCellSize(), 8);
    Wheel(p, 60, true);
    EXPECT_EQ(canvas->GetCellSize(), 16);
    EXPECT_EQ(CellUnder(p), (GridCell{200, 200}));

    Wheel(p, 120, false);  // without Ctrl the wheel scrolls as before
    EXPECT_EQ(canvas->GetCellSize(), 16);
}

TEST_F(ViewTest, KeysToolsAndTooltips) {
    // Forward and Reset through the frame's accelerator table, on keys no menu uses.
    const wxAcceleratorTable* table = frame->GetAcceleratorTable();
    ASSERT_NE(table, nullptr);
    auto commandOf = [&](int key) {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = key;
        event.SetControlDown(true);
        return table->GetCommand(event);
    };
    EXPECT_EQ(commandOf('F'), ID_FORWARD);
    EXPECT_EQ(commandOf('R'), ID_RESET);
    std::set<std::pair<int, int>> keys = {{wxACCEL_CTRL, 'F'}, {wxACCEL_CTRL, 'R'}};
    wxMenuBar* bar = frame->GetMenuBar();
    for (size_t m = 0; m < bar->GetMenuCount(); ++m)
        for (wxMenuItem* item : bar->GetMenu(m)->GetMenuItems()) {
            wxAcceleratorEntry* accel = item->GetAccel();
            if (!accel) continue;
            EXPECT_TRUE(keys.insert({accel->GetFlags(), accel->GetKeyCode()}).second) << item->GetItemLabel();
            delete accel;
        }
    // The table's keys arrive as commands: the same as the buttons.
    DrawL();
    Command(ID_FORWARD);
    EXPECT_EQ(StageText()->GetValue(), "2");
    Command(ID_RESET);
    EXPECT_EQ(StageText()->GetValue(), "1");

    EXPECT_EQ(ForwardButton()->GetToolTipText(), "Show the next growth stage (Ctrl+F)");
    EXPECT_EQ(frame->FindWindow(ID_RESET)->GetToolTipText(), "Go back to the drawing, stage 1 (Ctrl+R)");
    EXPECT_EQ(QuadrantChoice()->GetToolTipText(),
              "Quadrants are numbered clockwise from x >= 0, y >= 0: 1 upper right, 2 lower right, 3 lower "
              "left, 4 upper left");

    // The new View entries and their tools, after every tool that was there before.
    EXPECT_EQ(bar->FindItem(ID_FIT_DRAWING)->GetItemLabel(), "&Fit Drawing\tCtrl+D");
    EXPECT_EQ(bar->FindItem(ID_GO_TO_ORIGIN)->GetItemLabel(), "&Go to Origin\tCtrl+G");
    EXPECT_GT(ToolBar()->GetToolPos(ID_FIT_DRAWING), ToolBar()->GetToolPos(wxID_HELP));
    EXPECT_GT(ToolBar()->GetToolPos(ID_GO_TO_ORIGIN), ToolBar()->GetToolPos(ID_FIT_DRAWING));
    EXPECT_EQ(ToolBar()->GetToolShortHelp(ID_FIT_DRAWING), "Fit Drawing");
    EXPECT_EQ(ToolBar()->GetToolShortHelp(ID_GO_TO_ORIGIN), "Go to Origin");
    EXPECT_EQ(ToolBar()->GetToolLongHelp(ID_FIT_DRAWING), bar->FindItem(ID_FIT_DRAWING)->GetHelp());
}

// A tool's help goes when the pointer leaves the toolbar, instead of bringing back the text from
// before (here a cell of the canvas the pointer is no longer over), and when a dialog opens or
// closes.
TEST_F(ViewTest, ToolHelpIsClearedWhenThePointerLeavesOrADialogShows) {
    Mouse(wxEVT_MOTION, PixelOf(3, 4));
    ASSERT_EQ(Status(), "Cell: (3, 4)");
    ToolBar()->OnMouseEnter(wxID_OPEN);
    EXPECT_EQ(Status(), "Open an existing shape definition");
    ToolBar()->OnMouseEnter(wxID_ANY);  // the pointer left the toolbar
    EXPECT_EQ(Status(), "");

    ToolBar()->OnMouseEnter(wxID_ABOUT);
    wxString whileShown = "not shown";
    wxDialog dialog(frame, wxID_ANY, "A dialog");
    dialog.CallAfter([&] {
        whileShown = Status();
        ToolBar()->OnMouseEnter(wxID_OPEN);  // as if the pointer still were over a tool
        dialog.EndModal(wxID_OK);
    });
    dialog.ShowModal();
    EXPECT_EQ(whileShown, "");
    EXPECT_EQ(Status(), "");
}

}  // namespace

// After Open (of a shape that grows the grid), New in another quadrant and a grid change the
// view shows the origin, where the drawing starts, not wherever it was scrolled to.
TEST_F(ViewTest, OpenNewAndGridChangeBringTheViewToTheDrawing) {
    TempDir dir;
    // An L in quadrant 2 (y <= 0) reaching 300 cells down: the grid grows to hold it.
    std::string points = "(0,0) (1,0) ";
    for (int y = 1; y <= 300; ++y) points += "(0,-" + std::to_string(y) + ") ";
    std::ofstream(dir / "long.pts") << points;
    canvas->Scroll(0, 0);
    Pump(2);
    filePaths.push_back(dir / "long.pts");
    Command(wxID_OPEN);
    Pump(3);
    EXPECT_TRUE(InView(0, 0));
    EXPECT_TRUE(InView(1, -5));

    ChooseQuadrantAndSettle(3);
    canvas->Scroll(0, 0);
    Pump(2);
    Command(wxID_NEW);
    Pump(3);
    EXPECT_TRUE(InView(0, 0));
    EXPECT_TRUE(InView(-5, 5));

    ChooseQuadrantAndSettle(0);
    canvas->Scroll(1000, 0);
    Pump(2);
    textAnswers.push_back("500");
    Command(ID_GRID_DIMENSIONS);
    Pump(3);
    EXPECT_TRUE(InView(0, 0));
    EXPECT_TRUE(InView(5, 5));
}
