#include <vector>

#include <wx/dcmemory.h>
#include <wx/rawbmp.h>

#include "GuiFixture.h"

using namespace vantrel::editor;

TEST_F(FrameTest, StatusTextFollowsThePointer) {
    // Pixel (5, 5) lies in column 0 of the row shown at the top of the bottom-scrolled view.
    int x = -1, y = -1;
    wxPoint scrolled = canvas->CalcUnscrolledPosition(wxPoint(0, 0));
    ASSERT_TRUE(CellAtPixel(Grid(), 16, scrolled.x, scrolled.y, 5, 5, x, y));
    EXPECT_EQ(x, 0);
    Mouse(wxEVT_MOTION, wxPoint(5, 5));
    EXPECT_EQ(Status(), wxString::Format("Cell: (0, %d)", y));
    Mouse(wxEVT_MOTION, PixelOf(7, 3));
    EXPECT_EQ(Status(), "Cell: (7, 3)");

    // Beyond the grid's right edge (zoomed out the grid is narrower than the window) and after
    // leaving the window the text is empty.
    canvas->SetCellSize(2);
    Mouse(wxEVT_MOTION, wxPoint(101 * 2 + 5, 5));
    EXPECT_EQ(Status(), "");
    Mouse(wxEVT_MOTION, PixelOf(0, 0));
    EXPECT_EQ(Status(), "Cell: (0, 0)");
    Mouse(wxEVT_LEAVE_WINDOW, wxPoint(-1, -1));
    EXPECT_EQ(Status(), "");
    EXPECT_TRUE(Selected().empty());
}

TEST_F(FrameTest, PencilStrokeFollowsBresenham) {
    Mouse(wxEVT_LEFT_DOWN, PixelOf(0, 0), true);
    EXPECT_EQ(canvas->GetDragMode(), DragMode::Drawing);
    EXPECT_EQ(Grid().Get(0, 0), 1);
    EXPECT_EQ(Status(), "Cell: (0, 0)");
    Mouse(wxEVT_MOTION, PixelOf(10, 3), true);  // a fast drag: one event for the whole line
    Mouse(wxEVT_LEFT_UP, PixelOf(10, 3));
    EXPECT_EQ(canvas->GetDragMode(), DragMode::None);
    const std::vector<GridCell> line = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2},
                                        {6, 2}, {7, 2}, {8, 2}, {9, 3}, {10, 3}};
    std::vector<GridCell> expected = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2},
                                      {6, 2}, {7, 2}, {8, 2}, {9, 3}, {10, 3}};
    EXPECT_EQ(Selected(), expected);

    // Motion without a button paints nothing; the same stroke with the right button erases.
    Mouse(wxEVT_MOTION, PixelOf(20, 20));
    EXPECT_EQ(Selected().size(), line.size());
    Grid().Set(30, 30, 1);
    Mouse(wxEVT_RIGHT_DOWN, PixelOf(0, 0), false, true);
    EXPECT_EQ(canvas->GetDragMode(), DragMode::Erasing);
    Mouse(wxEVT_MOTION, PixelOf(10, 3), false, true);
    Mouse(wxEVT_RIGHT_UP, PixelOf(10, 3));
    EXPECT_EQ(Selected(), std::vector<GridCell>({{30, 30}}));
}

TEST_F(FrameTest, PencilIgnoresEventsOverNoCell) {
    canvas->SetCellSize(2);  // the grid is 202 pixels wide, the window wider
    Mouse(wxEVT_LEFT_DOWN, wxPoint(300, 5), true);
    EXPECT_EQ(canvas->GetDragMode(), DragMode::None);
    Mouse(wxEVT_LEFT_DOWN, PixelOf(100, 100), true);
    Mouse(wxEVT_MOTION, wxPoint(300, 5), true);    // dragged off the grid: nothing
    Mouse(wxEVT_MOTION, PixelOf(100, 100), true);  // back on the same cell: nothing new
    Mouse(wxEVT_LEFT_DCLICK, PixelOf(100, 100), true);
    EXPECT_EQ(Selected(), std::vector<GridCell>({{100, 100}}));
}

TEST_F(FrameTest, RectangleToolFillsAndClears) {
    Command(ID_RECTANGLE_TOOL);
    ASSERT_EQ(canvas->GetTool(), Tool::Rectangle);
    // Press on (2, 5), drag 3.5 cells right and 2.5 cells down, release.
    const wxPoint start = PixelOf(2, 5);
    const wxPoint end = start + wxPoint(56, 40);
    Mouse(wxEVT_LEFT_DOWN, start, true);
    EXPECT_TRUE(Selected().empty());
    Mouse(wxEVT_MOTION, start + wxPoint(20, 20), true);
    Mouse(wxEVT_MOTION, end, true);
    EXPECT_EQ(canvas->GetBand().left, start.x);
    EXPECT_EQ(canvas->GetBand().width, 56);
    EXPECT_EQ(canvas->GetBand().height, 40);
    // The outline lies on exactly the cells the release fills: x 2..5, y 3..5.
    EXPECT_EQ(BandOutline(), wxRect(PixelOf(2, 5, 0, 0), wxSize(4 * 16, 3 * 16)));
    Mouse(wxEVT_LEFT_UP, end);
    EXPECT_TRUE(canvas->GetBand().Empty());
    std::vector<GridCell> block;
    for (int y = 3; y <= 5; ++y)
        for (int x = 2; x <= 5; ++x) block.push_back({x, y});
    EXPECT_EQ(Selected(), block);

    // The same drag with the right button clears the block again.
    Grid().Set(6, 5, 1);
    Mouse(wxEVT_RIGHT_DOWN, start, false, true);
    Mouse(wxEVT_MOTION, end, false, true);
    Mouse(wxEVT_RIGHT_UP, end);
    EXPECT_EQ(Selected(), std::vector<GridCell>({{6, 5}}));

    // A click without a drag changes nothing.
    Mouse(wxEVT_LEFT_DOWN, PixelOf(8, 8), true);
    Mouse(wxEVT_LEFT_UP, PixelOf(8, 8));
    EXPECT_EQ(Selected(), std::vector<GridCell>({{6, 5}}));
}

TEST_F(FrameTest, RectanglePastTheEdgeAndLeavingTheWindow) {
    canvas->SetCellSize(4);  // the whole grid (404 pixels) fits the window's width
    Command(ID_RECTANGLE_TOOL);
    Grid().Set(6, 5, 0);
    // From (97, 2) to beyond the right edge: the release over no cell still fills, inside only.
    const wxPoint start = PixelOf(97, 2);
    Mouse(wxEVT_LEFT_DOWN, start, true);
    Mouse(wxEVT_MOTION, PixelOf(100, 1), true);
    Mouse(wxEVT_LEFT_UP, PixelOf(100, 1) + wxPoint(40, 0));
    std::vector<GridCell> expected;
    for (int y = 1; y <= 2; ++y)
        for (int x = 97; x <= 100; ++x) expected.push_back({x, y});
    EXPECT_EQ(Selected(), expected);
    EXPECT_EQ(Status(), "");

    // Leaving the window drops the band: the release afterwards changes nothing.
    Mouse(wxEVT_LEFT_DOWN, PixelOf(10, 10), true);
    Mouse(wxEVT_MOTION, PixelOf(12, 8), true);
    EXPECT_FALSE(canvas->GetBand().Empty());
    Mouse(wxEVT_LEAVE_WINDOW, wxPoint(-1, -1), true);
    EXPECT_TRUE(canvas->GetBand().Empty());
    Mouse(wxEVT_LEFT_UP, PixelOf(12, 8));
    EXPECT_EQ(Selected(), expected);

    // Switching back to the pencil forgets a band in progress.
    Mouse(wxEVT_LEFT_DOWN, PixelOf(10, 10), true);
    Mouse(wxEVT_MOTION, PixelOf(12, 8), true);
    Command(ID_PENCIL_TOOL);
    EXPECT_EQ(canvas->GetTool(), Tool::Pencil);
    EXPECT_TRUE(canvas->GetBand().Empty());
}

// Renders the canvas's view into a bitmap of the window's size: the whole grid when area is empty,
// otherwise only area (virtual pixels), clipped to it.
static wxImage Render(VantrelCanvas* canvas, const wxRect& area) {
    wxSize client = canvas->GetClientSize();
    wxBitmap bitmap(client.x, client.y, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxRED_BRUSH);
    dc.Clear();
    canvas->DoPrepareDC(dc);
    if (area.IsEmpty()) {
        canvas->PaintArea(dc, wxRect(0, 0, 1 << 30, 1 << 30));
    } else {
        dc.SetClippingRegion(area);
        canvas->PaintArea(dc, area);
    }
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

// Painting only the repainted area gives the same pixels there as painting the whole grid, at
// every cell size, with selected cells, axis cells and a rubber band in view.
TEST_F(FrameTest, ClippedPaintMatchesFullPaint) {
    for (int x = 0; x <= 100; x += 3)
        for (int y = 0; y <= 100; y += 7) Grid().Set(x, y, 1);
    Band() = RubberBand{30, 40, 70, 50};
    for (int size : {1, 2, 4, 16, 32}) {
        SCOPED_TRACE(size);
        canvas->SetCellSize(size);
        canvas->Scroll(0, 0);
        Pump(2);
        wxImage full = Render(canvas, wxRect());
        wxPoint origin = canvas->CalcUnscrolledPosition(wxPoint(0, 0));
        // Areas not aligned to cells, one covering the grid's edge and the axes.
        const wxRect areas[] = {wxRect(origin.x + 37, origin.y + 21, 101, 67),
                                wxRect(origin.x, origin.y, 9, 300),
                                wxRect(origin.x + 190, origin.y + 150, 300, 250)};
        for (const wxRect& area : areas) {
            wxImage part = Render(canvas, area);
            int differences = 0;
            for (int py = area.y - origin.y; py < area.GetBottom() - origin.y + 1; ++py)
                for (int px = area.x - origin.x; px < area.GetRight() - origin.x + 1; ++px) {
                    if (px >= full.GetWidth() || py >= full.GetHeight()) continue;
                    if (full.GetRed(px, py) != part.GetRed(px, py) ||
                        full.GetGreen(px, py) != part.GetGreen(px, py) ||
                        full.GetBlue(px, py) != part.GetBlue(px, py))
                        ++differences;
                }
            EXPECT_EQ(differences, 0) << "area " << area.x << "," << area.y;
        }
    }
}

// The colours of the board: a selected cell is black, a clear axis cell pale green, any other
// clear cell white, the grid lines light grey; at cell sizes 1 and 2 there are no grid lines.
TEST_F(FrameTest, PaintColours) {
    Grid().Set(3, 7, 1);
    Grid().Set(0, 9, 1);
    struct Case {
        int size;
        int x, y;
        int dx, dy;
        wxColour colour;
    };
    const Case cases[] = {
        {16, 3, 7, 8, 8, *wxBLACK},
        {16, 0, 9, 8, 8, *wxBLACK},  // selected axis cell
        {16, 0, 8, 8, 8, wxColour(200, 245, 220)},
        {16, 4, 7, 8, 8, *wxWHITE},
        {16, 4, 7, 0, 8, wxColour(192, 192, 192)},  // the grid line on its left edge
        {16, 4, 7, 8, 0, wxColour(192, 192, 192)},  // and on its top edge
        {2, 4, 7, 0, 0, *wxWHITE},                  // no grid lines at size 2
        {2, 3, 7, 1, 1, *wxBLACK},
        {1, 0, 50, 0, 0, wxColour(200, 245, 220)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " (" << c.x << "," << c.y << ")");
        canvas->SetCellSize(c.size);
        canvas->Scroll(0, 1000000);  // the bottom rows
        wxImage image = Render(canvas, wxRect());
        wxPoint p = PixelOf(c.x, c.y, c.dx, c.dy);
        ASSERT_TRUE(p.x >= 0 && p.y >= 0 && p.x < image.GetWidth() && p.y < image.GetHeight());
        EXPECT_EQ(wxColour(image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y))
                      .GetAsString(wxC2S_CSS_SYNTAX),
                  c.colour.GetAsString(wxC2S_CSS_SYNTAX));
    }
}

// The line tool: press on the first cell, release on the last; the cells between are set (the
// right button clears them) as one step, undone at once. Nothing is drawn while dragging.
TEST_F(FrameTest, LineToolDrawsAndErasesOneStep) {
    Command(ID_LINE_TOOL);
    ASSERT_EQ(canvas->GetTool(), Tool::Line);
    Mouse(wxEVT_LEFT_DOWN, PixelOf(1, 1), true);
    Mouse(wxEVT_MOTION, PixelOf(3, 2), true);
    EXPECT_TRUE(Selected().empty());
    Mouse(wxEVT_MOTION, PixelOf(7, 4), true);
    EXPECT_EQ(Status(), "Line: (1, 1) to (7, 4)");
    Mouse(wxEVT_LEFT_UP, PixelOf(7, 4));
    std::vector<GridCell> line = LineCells(1, 1, 7, 4);
    std::sort(line.begin(), line.end(),
              [](const GridCell& a, const GridCell& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    EXPECT_EQ(Selected(), line);
    EXPECT_TRUE(frame->GetMenuBar()->GetLabel(wxID_UNDO).StartsWith("&Undo Line"));
    Command(wxID_UNDO);
    EXPECT_TRUE(Selected().empty());
    Command(wxID_REDO);
    EXPECT_EQ(Selected(), line);
    // The right button erases along another line: only the cells it crosses.
    Mouse(wxEVT_RIGHT_DOWN, PixelOf(1, 1), false, true);
    Mouse(wxEVT_RIGHT_UP, PixelOf(3, 1));
    EXPECT_EQ(Grid().Get(1, 1), 0);
    EXPECT_EQ(Grid().Get(7, 4), 1);
    // Released off the grid: no line.
    const std::vector<GridCell> before = Selected();
    Mouse(wxEVT_LEFT_DOWN, PixelOf(0, 8), true);
    Mouse(wxEVT_LEFT_UP, wxPoint(-20, -20));
    EXPECT_EQ(Selected(), before);
}

// The select tool: a band picks a group of cells; dragged from inside, the group moves by the
// cells the pointer moved (with Ctrl it is copied), one step each; the right button lets it go.
TEST_F(FrameTest, SelectToolMovesAndCopiesAGroup) {
    for (const GridCell& c : std::vector<GridCell>{{1, 1}, {2, 1}, {1, 2}, {8, 8}}) Grid().Set(c.x, c.y, 1);
    Command(ID_SELECT_TOOL);
    ASSERT_EQ(canvas->GetTool(), Tool::Select);
    // The band from (1, 2) over two cells each way: cells 1..2 by 1..2.
    const wxPoint start = PixelOf(1, 2);
    Mouse(wxEVT_LEFT_DOWN, start, true);
    Mouse(wxEVT_MOTION, start + wxPoint(24, 24), true);
    Mouse(wxEVT_LEFT_UP, start + wxPoint(24, 24));
    const CellRange group = canvas->GetSelection();
    EXPECT_EQ(std::vector<int>({group.minX, group.maxX, group.minY, group.maxY}),
              std::vector<int>({1, 2, 1, 2}));
    EXPECT_EQ(Grid().Get(1, 1), 1);  // selecting changes no cell

    // Dragged from (1, 1) to (4, 3): moved by (3, 2).
    Mouse(wxEVT_LEFT_DOWN, PixelOf(1, 1), true);
    Mouse(wxEVT_MOTION, PixelOf(4, 3), true);
    EXPECT_EQ(Status(), "Move by (3, 2); Ctrl copies");
    Mouse(wxEVT_LEFT_UP, PixelOf(4, 3));
    EXPECT_EQ(Selected(), (std::vector<GridCell>{{4, 3}, {5, 3}, {4, 4}, {8, 8}}));
    EXPECT_EQ(canvas->GetSelection().minX, 4);
    EXPECT_TRUE(frame->GetMenuBar()->GetLabel(wxID_UNDO).StartsWith("&Undo Move Cells"));

    // With Ctrl held at the release, a copy two cells up; then undone.
    Mouse(wxEVT_LEFT_DOWN, PixelOf(4, 3), true);
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetPosition(PixelOf(4, 5));
    up.SetControlDown(true);
    up.SetEventObject(canvas);
    canvas->ProcessWindowEvent(up);
    EXPECT_EQ(Selected(), (std::vector<GridCell>{{4, 3}, {5, 3}, {4, 4}, {4, 5}, {5, 5}, {4, 6}, {8, 8}}));
    Command(wxID_UNDO);
    EXPECT_EQ(Selected(), (std::vector<GridCell>{{4, 3}, {5, 3}, {4, 4}, {8, 8}}));
    Command(wxID_UNDO);
    EXPECT_EQ(Selected(), (std::vector<GridCell>{{1, 1}, {2, 1}, {1, 2}, {8, 8}}));

    // The right button lets the group go; a press outside it starts a new band, moving nothing.
    Mouse(wxEVT_RIGHT_DOWN, PixelOf(0, 0), false, true);
    Mouse(wxEVT_RIGHT_UP, PixelOf(0, 0));
    EXPECT_TRUE(canvas->GetSelection().Empty());
    Mouse(wxEVT_LEFT_DOWN, PixelOf(1, 1), true);
    Mouse(wxEVT_LEFT_UP, PixelOf(6, 6));
    EXPECT_EQ(Selected(), (std::vector<GridCell>{{1, 1}, {2, 1}, {1, 2}, {8, 8}}));
}
