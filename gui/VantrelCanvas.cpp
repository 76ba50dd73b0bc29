#include "gui/VantrelCanvas.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>
#include <vector>

#include <wx/graphics.h>
#include <wx/settings.h>

#include "gui/VantrelFrame.h"

using namespace vantrel::model;
using namespace vantrel::pictures;
using namespace vantrel::editor;

// Colours of the board: light grey for the background, the area beyond the grid and the grid
// lines; white for clear cells.
static const wxColour kLightGrey(192, 192, 192);
// The line around the board, just outside its cells.
static const wxColour kEdgeGrey(128, 128, 128);
static const wxColour kAxisGreen(200, 245, 220);

// Cells and grid lines sit on whole pixels; smoothing would only blur them (and makes 1- and
// 2-pixel cells grey on toolkits that draw through a graphics context).
static void UseCrispPixels(wxDC& dc) {
    if (wxGraphicsContext* gc = dc.GetGraphicsContext()) gc->SetAntialiasMode(wxANTIALIAS_NONE);
}

// Pixel sizes can exceed the int range only for absurd grids; clamp instead of wrapping.
static int ClampToInt(long long v) {
    return static_cast<int>(std::min<long long>(std::max<long long>(v, INT_MIN), INT_MAX));
}

wxBEGIN_EVENT_TABLE(VantrelCanvas, wxScrolledWindow)
    EVT_PAINT(VantrelCanvas::OnPaint)
    EVT_SIZE(VantrelCanvas::OnSize)
    EVT_ERASE_BACKGROUND(VantrelCanvas::OnEraseBackground)
    EVT_MOUSE_EVENTS(VantrelCanvas::OnMouse)
    EVT_SCROLLWIN(VantrelCanvas::OnScrollWin)
wxEND_EVENT_TABLE()

VantrelCanvas::VantrelCanvas(wxWindow* parent, CellGrid& grid)
    : wxScrolledWindow(parent, ID_CANVAS, wxDefaultPosition, wxDefaultSize,
                       wxHSCROLL | wxVSCROLL | wxFULL_REPAINT_ON_RESIZE),
      grid(grid),
      cellPen(*wxBLACK, 1, wxPENSTYLE_SOLID),
      cellBrush(*wxBLACK, wxBRUSHSTYLE_SOLID),
      axisPen(kAxisGreen, 1, wxPENSTYLE_SOLID),
      axisBrush(kAxisGreen, wxBRUSHSTYLE_SOLID) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(kLightGrey);
    UpdateVirtualSize();
    SelectTool(Tool::Pencil);
    SetScrollRate(5, 5);
    ScrollToUnits(0, 10000);
}

void VantrelCanvas::UpdateVirtualSize() {
    const wxSize client = GetClientSize();
    const long long margin = ScrollbarMargin();
    SetVirtualSize(std::max(ClampToInt(grid.Width() * cellSize + margin), client.x),
                   std::max(ClampToInt(grid.Height() * cellSize + margin), client.y));
    Refresh(false);
}

int VantrelCanvas::ScrollbarMargin() const {
    const int vertical = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    const int horizontal = wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this);
    return std::max(0, std::max(vertical, horizontal));
}

Viewport VantrelCanvas::GetViewport() const {
    const wxSize client = GetClientSize();
    int rateX = 1, rateY = 1;
    GetScrollPixelsPerUnit(&rateX, &rateY);
    return Viewport{client.x, client.y, std::max(1, rateX), ScrollbarMargin()};
}

void VantrelCanvas::SetZoomHandler(std::function<void()> handler) { zoomHandler = std::move(handler); }

void VantrelCanvas::SetStatusHandler(std::function<void(const wxString&)> handler) {
    statusHandler = std::move(handler);
}

void VantrelCanvas::SetStepHandler(std::function<void(EditStep)> handler) {
    stepHandler = std::move(handler);
}

void VantrelCanvas::FinishStroke() {
    const DragMode mode = dragMode;
    dragMode = DragMode::None;
    if (strokeChanges.empty()) return;
    std::vector<CellChange> changes;
    changes.swap(strokeChanges);
    if (stepHandler)
        stepHandler(EditStep::Cells(mode == DragMode::Erasing ? "Erase Stroke" : "Pencil Stroke",
                                    std::move(changes)));
}

void VantrelCanvas::StrokeCell(int x, int y, unsigned char value) {
    if (!grid.Contains(x, y)) return;
    if (grid.Get(x, y) != value) {
        strokeChanges.push_back({x, y, grid.Get(x, y)});
        grid.Set(x, y, value);
    }
    DrawCellNow(x, y);
}

void VantrelCanvas::SelectTool(Tool t) {
    tool = t;
    ClearRubberBand();
    dragMode = DragMode::None;
    movingSelection = false;
    ClearSelection();
    SetCursor(wxCursor(t == Tool::Pencil ? wxCURSOR_PENCIL : wxCURSOR_CROSS));
}

void VantrelCanvas::SetCellSize(int n) {
    cellSize = n;
    UpdateVirtualSize();
}

void VantrelCanvas::ClearRubberBand() {
    band = RubberBand();
    hasAnchor = false;
}

bool VantrelCanvas::ZoomIn() { return ZoomTo(ZoomedInSize(cellSize)); }

bool VantrelCanvas::ZoomOut() { return ZoomTo(ZoomedOutSize(cellSize)); }

bool VantrelCanvas::ZoomTo(int n) {
    if (n == cellSize) return false;
    ForgetPendingScroll();
    SetCellSize(n);
    return true;
}

void VantrelCanvas::ShowView(const CanvasView& view) {
    ForgetPendingScroll();
    if (view.cellSize != cellSize) SetCellSize(view.cellSize);
    Scroll(ClampToInt(view.unitsX), ClampToInt(view.unitsY));
    Refresh(false);
}

void VantrelCanvas::FitCells(const GridBounds& cells) { ShowView(FitView(grid, cells, GetViewport())); }

void VantrelCanvas::ShowOrigin(int quadrant) {
    ShowView(OriginView(grid, cellSize, quadrant, GetViewport()));
}

bool VantrelCanvas::ZoomAround(bool in, wxPoint p) {
    const int size = in ? ZoomedInSize(cellSize) : ZoomedOutSize(cellSize);
    if (size == cellSize) return false;
    const wxPoint scrolled = CalcUnscrolledPosition(wxPoint(0, 0));
    ShowView(
        ZoomAroundPixel(grid, cellSize, scrolled.x, scrolled.y, size, p.x, p.y, GetViewport().scrollRate));
    return true;
}

void VantrelCanvas::ScrollToUnits(int x, int y) {
    hasPendingScroll = true;
    pendingScroll = wxPoint(x, y);
    Scroll(x, y);
}

void VantrelCanvas::ForgetPendingScroll() { hasPendingScroll = false; }

void VantrelCanvas::OnSize(wxSizeEvent& event) {
    event.Skip();
    // The scroll helper adjusts the scrollbars in its own size handling; repeat a remembered
    // scroll request after that, so "bottom" still means bottom at the new size.
    if (hasPendingScroll)
        CallAfter([this] {
            if (hasPendingScroll) Scroll(pendingScroll.x, pendingScroll.y);
        });
}

void VantrelCanvas::OnScrollWin(wxScrollWinEvent& event) {
    ForgetPendingScroll();
    event.Skip();
}

void VantrelCanvas::OnEraseBackground(wxEraseEvent&) {
    // Nothing: the paint covers the whole window.
}

void VantrelCanvas::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    DoPrepareDC(dc);
    wxRect box = GetUpdateRegion().GetBox();
    if (box.IsEmpty()) box = wxRect(GetClientSize());
    box.SetPosition(CalcUnscrolledPosition(box.GetPosition()));
    PaintArea(dc, box);
}

void VantrelCanvas::DrawCellShape(wxDC& dc, int x, int y) {
    int cx = ClampToInt((static_cast<long long>(x) - grid.minX) * cellSize);
    int cy = ClampToInt((static_cast<long long>(grid.maxY) - y) * cellSize);
    if (cellSize == 1)
        dc.DrawPoint(cx, cy);
    else if (cellSize == 2)
        dc.DrawRectangle(cx, cy, 2, 2);
    else
        dc.DrawRectangle(cx + 1, cy + 1, cellSize - 1, cellSize - 1);
}

void VantrelCanvas::PaintArea(wxDC& dc, const wxRect& area) {
    const wxBrush greyBrush(kLightGrey, wxBRUSHSTYLE_SOLID);
    const wxPen greyPen(kLightGrey, 1, wxPENSTYLE_SOLID);
    const int width = ClampToInt(grid.Width() * cellSize);
    const int height = ClampToInt(grid.Height() * cellSize);
    UseCrispPixels(dc);

    // Background, the area beyond the grid and the white board. The board's edge is a mid-grey
    // line just outside its cells: drawn on the edge cells it would look like a row of selected
    // cells at a cell size of 1.
    dc.SetBackground(greyBrush);
    dc.Clear();
    dc.SetPen(greyPen);
    dc.SetBrush(greyBrush);
    dc.DrawRectangle(0, 0, ClampToInt(width + 10000LL), ClampToInt(height + 10000LL));
    dc.SetPen(*wxWHITE_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(0, 0, width, height);
    dc.SetPen(wxPen(kEdgeGrey, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(-1, -1, ClampToInt(width + 2LL), ClampToInt(height + 2LL));
    dc.SetBrush(*wxWHITE_BRUSH);

    // Only the columns and rows that touch the area, with one more on each side, so that every
    // outline drawn for them ends outside the area or exactly where the whole grid's ends.
    ScreenCellSpan span = SpanInArea(grid, cellSize, area.x, area.y, area.width, area.height);
    if (!span.Empty()) {
        const long long cs = cellSize;
        if (cellSize > 2) {
            dc.SetPen(greyPen);
            const int left = ClampToInt(span.firstCol * cs);
            const int spanWidth = ClampToInt((span.lastCol - span.firstCol + 1) * cs);
            for (long long row = span.firstRow; row <= span.lastRow; ++row)
                dc.DrawRectangle(left, ClampToInt(row * cs), spanWidth, cellSize + 1);
            const int top = ClampToInt(span.firstRow * cs);
            const int bottom = ClampToInt((span.lastRow + 1) * cs);
            for (long long col = span.firstCol; col <= span.lastCol; ++col)
                dc.DrawLine(ClampToInt(col * cs), top, ClampToInt(col * cs), bottom);
        }
        const int x0 = static_cast<int>(grid.minX + span.firstCol);
        const int x1 = static_cast<int>(grid.minX + span.lastCol);
        const int y0 = static_cast<int>(grid.maxY - span.lastRow);
        const int y1 = static_cast<int>(grid.maxY - span.firstRow);

        dc.SetPen(cellPen);
        dc.SetBrush(cellBrush);
        for (int y = y0; y <= y1; ++y) {
            const unsigned char* row = &grid.cells[grid.Index(x0, y)];
            for (int x = x0; x <= x1; ++x)
                if (row[x - x0]) DrawCellShape(dc, x, y);
        }

        dc.SetPen(axisPen);
        dc.SetBrush(axisBrush);
        if (x0 <= 0 && 0 <= x1)
            for (int y = y0; y <= y1; ++y)
                if (!grid.Get(0, y)) DrawCellShape(dc, 0, y);
        if (y0 <= 0 && 0 <= y1)
            for (int x = x0; x <= x1; ++x)
                if (!grid.Get(x, 0)) DrawCellShape(dc, x, 0);
    }

    if (hasSelection) {
        // The select tool's group: a blue dotted outline around its cells.
        const long long cs = cellSize;
        const wxRect r(ClampToInt((selection.minX - static_cast<long long>(grid.minX)) * cs),
                       ClampToInt((grid.maxY - static_cast<long long>(selection.maxY)) * cs),
                       ClampToInt((static_cast<long long>(selection.maxX) - selection.minX + 1) * cs),
                       ClampToInt((static_cast<long long>(selection.maxY) - selection.minY + 1) * cs));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(wxColour(0, 90, 220), 2, wxPENSTYLE_DOT));
        dc.DrawRectangle(r);
    }
    const wxRect outline = BandOutline(band);
    if (!outline.IsEmpty()) {
        // On the edge pixels of the cells a release would fill.
        const wxPoint corner = CalcUnscrolledPosition(outline.GetTopLeft());
        const int w = outline.width - 1, h = outline.height - 1;
        wxPoint points[5] = {corner, corner + wxPoint(w, 0), corner + wxPoint(w, h), corner + wxPoint(0, h),
                             corner};
        dc.SetPen(*wxWHITE_PEN);
        dc.DrawLines(5, points);
        dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SHORT_DASH));
        dc.DrawLines(5, points);
    }
}

void VantrelCanvas::DrawCellNow(int x, int y) {
    wxClientDC dc(this);
    DoPrepareDC(dc);
    UseCrispPixels(dc);
    if (grid.Get(x, y)) {
        dc.SetPen(cellPen);
        dc.SetBrush(cellBrush);
    } else if (x == 0 || y == 0) {
        dc.SetPen(axisPen);
        dc.SetBrush(axisBrush);
    } else {
        dc.SetPen(*wxWHITE_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
    }
    DrawCellShape(dc, x, y);
}

wxRect VantrelCanvas::BandOutline(const RubberBand& b) const {
    if (b.Empty()) return wxRect();
    int sx = 0, sy = 0;
    CalcUnscrolledPosition(0, 0, &sx, &sy);
    const CellRange cells = BandCells(grid, cellSize, sx, sy, b.left, b.top, b.width, b.height);
    if (cells.Empty()) return wxRect();
    const long long cs = cellSize;
    return wxRect(ClampToInt((cells.minX - static_cast<long long>(grid.minX)) * cs - sx),
                  ClampToInt((grid.maxY - static_cast<long long>(cells.maxY)) * cs - sy),
                  ClampToInt((static_cast<long long>(cells.maxX) - cells.minX + 1) * cs),
                  ClampToInt((static_cast<long long>(cells.maxY) - cells.minY + 1) * cs));
}

void VantrelCanvas::RefreshBandOutline(const RubberBand& b) {
    const wxRect r = BandOutline(b);
    if (r.IsEmpty()) return;
    // The four edges, one pixel wider on each side than the line itself.
    RefreshRect(wxRect(r.x - 1, r.y - 1, r.width + 2, 3), false);
    RefreshRect(wxRect(r.x - 1, r.y + r.height - 2, r.width + 2, 3), false);
    RefreshRect(wxRect(r.x - 1, r.y - 1, 3, r.height + 2), false);
    RefreshRect(wxRect(r.x + r.width - 2, r.y - 1, 3, r.height + 2), false);
}

void VantrelCanvas::SetStatus(const wxString& text) {
    if (statusHandler) statusHandler(text);
}

// For each mouse event: leaving the window clears the status text and any rubber band. Otherwise
// the status text names the cell under the pointer; a press starts a pencil stroke or a rectangle
// drag there, motion with a button held continues it (the pencil along Bresenham's line from the
// last painted cell, the rectangle's outline from the anchor), and a release of the rectangle tool
// fills (left) or clears (right) the cells under the outline. Events over no cell change nothing.
// A release anywhere, or motion without a button, ends the pencil stroke: its step goes to the
// step handler.
void VantrelCanvas::OnMouse(wxMouseEvent& event) {
    if (event.Leaving()) {
        SetStatus(wxEmptyString);
        ClearRubberBand();
        Refresh(false);
        return;
    }
    const bool press = event.LeftDown() || event.RightDown();
    const bool release = event.LeftUp() || event.RightUp();
    const bool motion = event.GetEventType() == wxEVT_MOTION;
    if (event.GetEventType() == wxEVT_MOUSEWHEEL && event.ControlDown()) {
        WheelZoom(event);
        return;
    }
    if (!press && !release && !motion && !event.LeftDClick()) {
        // Wheel, middle button, entering: the toolkit's default handling. A wheel scroll is the
        // user's own, so a remembered scroll request no longer applies.
        if (event.GetEventType() == wxEVT_MOUSEWHEEL) ForgetPendingScroll();
        event.Skip();
        return;
    }
    if (press) ForgetPendingScroll();

    int sx = 0, sy = 0;
    CalcUnscrolledPosition(0, 0, &sx, &sy);
    int x = 0, y = 0;
    const bool overCell = CellAtPixel(grid, cellSize, sx, sy, event.GetX(), event.GetY(), x, y);
    // A band is dragged by the rectangle tool, and by the select tool unless it moves its group.
    const bool rectangle = tool == Tool::Rectangle || (tool == Tool::Select && !movingSelection);
    if (overCell) {
        if (tool == Tool::Line && hasLastCell && dragMode != DragMode::None)
            SetStatus(wxString::Format("Line: (%d, %d) to (%d, %d)", lastCell.x, lastCell.y, x, y));
        else if (movingSelection)
            SetStatus(wxString::Format("Move by (%d, %d); Ctrl copies", x - lastCell.x, y - lastCell.y));
        else
            SetStatus(wxString::Format("Cell: (%d, %d)", x, y));
    } else {
        SetStatus(wxEmptyString);
        if (release && !rectangle) FinishStroke();
        if (release) movingSelection = false;
        if (!(release && rectangle)) return;
    }

    if (release && rectangle) {
        if (tool == Tool::Select)
            SelectBand(sx, sy);
        else
            FillBand(event.LeftUp() ? 1 : 0, sx, sy);
        return;
    }
    if (release && movingSelection) {
        MoveSelectionTo(x, y, event.ControlDown());
        return;
    }
    if (release && tool == Tool::Line) {
        DrawLineTo(x, y);
        return;
    }

    const bool held = press || event.LeftIsDown() || event.RightIsDown();
    if (release || !held) {
        FinishStroke();
        return;
    }
    if (press) {
        StartGesture(event, x, y);
        return;
    }
    // Motion with a button held, or a double-click.
    if (!hasLastCell || (lastCell.x == x && lastCell.y == y)) return;
    if (rectangle) {
        DragBand(event.GetPosition());
        return;
    }
    if (tool == Tool::Line || dragMode == DragMode::None) return;
    const unsigned char value = dragMode == DragMode::Drawing ? 1 : 0;
    for (const GridCell& cell : LineCells(lastCell.x, lastCell.y, x, y)) StrokeCell(cell.x, cell.y, value);
    lastCell = {x, y};
}

void VantrelCanvas::WheelZoom(wxMouseEvent& event) {
    // Ctrl + wheel zooms around the pointer, one step per notch of the wheel (a fine-grained
    // wheel adds its rotation up to a notch first).
    ForgetPendingScroll();
    wheelRotation += event.GetWheelRotation();
    const int notch = std::max(1, event.GetWheelDelta());
    bool zoomed = false;
    while (wheelRotation >= notch || wheelRotation <= -notch) {
        const bool in = wheelRotation > 0;
        wheelRotation += in ? -notch : notch;
        zoomed = ZoomAround(in, event.GetPosition()) || zoomed;
    }
    if (zoomed && zoomHandler) zoomHandler();
}

void VantrelCanvas::StartGesture(wxMouseEvent& event, int x, int y) {
    FinishStroke();
    hasLastCell = true;
    lastCell = {x, y};
    const bool erase = event.RightDown() || event.RightIsDown();
    if (tool == Tool::Select && erase) {
        ClearSelection();
    } else if (tool == Tool::Select && hasSelection && x >= selection.minX && x <= selection.maxX &&
               y >= selection.minY && y <= selection.maxY) {
        // Pressed inside the group: it moves (or is copied) where the button comes up.
        movingSelection = true;
    } else if (tool == Tool::Rectangle || tool == Tool::Select) {
        hasAnchor = true;
        anchor = event.GetPosition();
    } else if (tool == Tool::Line) {
        // The line is drawn from here when the button goes up.
        dragMode = erase ? DragMode::Erasing : DragMode::Drawing;
    } else {
        dragMode = erase ? DragMode::Erasing : DragMode::Drawing;
        StrokeCell(x, y, erase ? 0 : 1);
    }
}

void VantrelCanvas::DragBand(const wxPoint& p) {
    if (!hasAnchor) return;
    RubberBand next;
    next.left = std::min(anchor.x, p.x);
    next.top = std::min(anchor.y, p.y);
    next.width = std::abs(p.x - anchor.x);
    next.height = std::abs(p.y - anchor.y);
    if (next.left >= 0 && next.top >= 0 && next.width > 0 && next.height > 0) {
        RefreshBandOutline(band);
        band = next;
        RefreshBandOutline(band);
    }
}

void VantrelCanvas::FillBand(unsigned char value, int scrollX, int scrollY) {
    if (band.Empty()) return;
    RubberBand done = band;
    ClearRubberBand();
    Refresh(false);
    const CellRange cells =
        BandCells(grid, cellSize, scrollX, scrollY, done.left, done.top, done.width, done.height);
    if (cells.Empty()) return;
    const GridBounds area{cells.minX, cells.maxX, cells.minY, cells.maxY};
    EditStep step = EditStep::Area(value ? "Rectangle" : "Erase Rectangle", grid, area);
    if (SetCells(grid, cells, value) && stepHandler) stepHandler(std::move(step));
}

void VantrelCanvas::SelectBand(int scrollX, int scrollY) {
    if (band.Empty()) return;
    RubberBand done = band;
    ClearRubberBand();
    const CellRange cells =
        BandCells(grid, cellSize, scrollX, scrollY, done.left, done.top, done.width, done.height);
    hasSelection = !cells.Empty();
    selection = cells;
    Refresh(false);
}

void VantrelCanvas::ClearSelection() {
    if (!hasSelection) return;
    hasSelection = false;
    Refresh(false);
}

void VantrelCanvas::MoveSelectionTo(int x, int y, bool copy) {
    movingSelection = false;
    const int dx = x - lastCell.x, dy = y - lastCell.y;
    if (!hasSelection || (dx == 0 && dy == 0)) return;
    GridBounds area;
    // The step keeps the cells of both places before the move.
    const CellRange to{selection.minX + dx, selection.maxX + dx, selection.minY + dy, selection.maxY + dy};
    GridBounds both{std::max(grid.minX, std::min(selection.minX, to.minX)),
                    std::min(grid.maxX, std::max(selection.maxX, to.maxX)),
                    std::max(grid.minY, std::min(selection.minY, to.minY)),
                    std::min(grid.maxY, std::max(selection.maxY, to.maxY))};
    EditStep step = EditStep::Area(copy ? "Copy Cells" : "Move Cells", grid, both);
    if (!MoveCells(grid, selection, dx, dy, copy, area)) {
        SetStatus("The group would leave the grid");
        return;
    }
    selection = to;
    Refresh(false);
    if (stepHandler) stepHandler(std::move(step));
}

void VantrelCanvas::DrawLineTo(int x, int y) {
    const DragMode mode = dragMode;
    dragMode = DragMode::None;
    if (!hasLastCell || mode == DragMode::None) return;
    const std::vector<GridCell> cells = LineCells(lastCell.x, lastCell.y, x, y);
    const CellRange range = RangeOf(cells);
    const unsigned char value = mode == DragMode::Drawing ? 1 : 0;
    EditStep step = EditStep::Area(value ? "Line" : "Erase Line", grid,
                                   GridBounds{range.minX, range.maxX, range.minY, range.maxY});
    if (!SetCells(grid, cells, value)) return;
    Refresh(false);
    if (stepHandler) stepHandler(std::move(step));
}
