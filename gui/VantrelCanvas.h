#ifndef VANTREL_GUI_VANTRELCANVAS_H
#define VANTREL_GUI_VANTRELCANVAS_H

#include <functional>
#include <vector>

#include <wx/wx.h>

#include "editor/CanvasMath.h"
#include "editor/EditHistory.h"
#include "model/CellGrid.h"

// The drawing tools of the toolbar's radio group.
enum class Tool { Pencil, Rectangle, Line, Select };

// A pencil stroke in progress: none, selecting cells (left button) or clearing them (right).
enum class DragMode { None, Drawing, Erasing };

// The outline shown while a rectangle is dragged, in window pixels; all 0 when none is shown.
struct RubberBand {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool Empty() const { return width == 0 && height == 0 && left == 0 && top == 0; }
};

// The grid view in the upper pane: draws the frame's grid with row numbers growing upward,
// the axes through the origin in pale green, and lets the pencil and rectangle tools switch cells
// on (left button) and off (right button). It owns its tool and its pens; the cell under the
// pointer goes to the status handler its owner sets (the frame shows it in its status bar), and
// every change it makes to the grid goes to the step handler as one undo step: a whole pencil or
// erase stroke from press to release, or one rectangle.
//
// Painting: every repaint draws only the cells, grid lines and axis cells inside the area being
// repainted (widened by one cell), so its cost follows the window and not the grid; the pixels are
// those of a paint of the whole grid. The rubber band is drawn by the paint too, over the cells,
// in white with black dashes, so it shows on every colour and never damages a cell.
class VantrelCanvas : public wxScrolledWindow {
public:
    // Creates the canvas (id 507) showing grid at cell size 16 with the pencil tool, scrolled to
    // the bottom-left corner.
    VantrelCanvas(wxWindow* parent, vantrel::model::CellGrid& grid);

    // Sets the function that shows the status text ("Cell: (x, y)" or empty); without one the
    // text goes nowhere.
    void SetStatusHandler(std::function<void(const wxString&)> handler);
    // Sets the function called after Ctrl + mouse wheel has changed the cell size, so the owner
    // can update its zoom commands.
    void SetZoomHandler(std::function<void()> handler);

    // Sets the function that receives each finished change of the grid as an undo step ("Pencil
    // Stroke", "Erase Stroke", "Rectangle", "Erase Rectangle"); a change of no cell makes none.
    void SetStepHandler(std::function<void(vantrel::editor::EditStep)> handler);

    // Ends the pencil stroke in progress, if any, and hands its step to the step handler. The
    // stroke ends by itself when the button is released; a command that works on the grid calls
    // this first, so that a stroke still held down is one step before the command's own.
    void FinishStroke();

    // Sets the virtual size to the grid's pixel size plus the scrollbar margin on the right and
    // at the bottom (at least the client size) and asks for a repaint. Call after every change of
    // the grid's bounds or of cellSize. The margin lets the last column and row be scrolled out
    // from under a scrollbar drawn over the content.
    void UpdateVirtualSize();

    // The pixels along the right and bottom edges that a scrollbar may cover: the toolkit's
    // scrollbar width.
    int ScrollbarMargin() const;

    // The window as the canvas arithmetic sees it: client size, scroll rate and margin.
    vantrel::editor::Viewport GetViewport() const;

    // Makes t the active tool, forgets any rubber band and sets the pencil or cross cursor.
    void SelectTool(Tool t);
    Tool GetTool() const { return tool; }

    // Sets cellSize to n and updates the virtual size.
    void SetCellSize(int n);
    int GetCellSize() const { return cellSize; }

    // The select tool's group of cells; empty when none.
    vantrel::editor::CellRange GetSelection() const {
        return hasSelection ? selection : vantrel::editor::CellRange();
    }
    // The pencil stroke in progress and the rectangle tool's outline (empty when none).
    DragMode GetDragMode() const { return dragMode; }
    const RubberBand& GetBand() const { return band; }

    // Forgets the rubber band: band empty and no anchor.
    void ClearRubberBand();

    // Doubles (halves) cellSize up to 32 (down to 1); at the limit nothing changes. The scroll
    // position in scroll units is kept. Returns whether the size changed.
    bool ZoomIn();
    bool ZoomOut();

    // Shows every cell of cells at the largest zoom step that fits, centred (FitView).
    void FitCells(const vantrel::model::GridBounds& cells);
    // Scrolls the origin cell into the window's corner on the quadrant's side (OriginView).
    void ShowOrigin(int quadrant);
    // Zooms one step in (or out) around window pixel p, keeping the cell under it in place as
    // far as whole scroll units allow (ZoomAroundPixel). Returns whether the size changed.
    bool ZoomAround(bool in, wxPoint p);

    // Scrolls to (x, y) scroll units, clamped. On GTK a scroll made before the window has its
    // final size is lost, so the request is repeated at every size change until the user scrolls,
    // zooms or presses a button over the canvas.
    void ScrollToUnits(int x, int y);

    // Paints the part of the canvas inside area (virtual pixels) on dc, which must be prepared
    // for the scroll position: background, grid lines, selected cells, axis cells, rubber band.
    void PaintArea(wxDC& dc, const wxRect& area);

private:
    // The GUI tests' fixture sets a rubber band directly to compare paints.
    friend class FrameTest;

    // Sets the cell size to n (a zoom step); false when it already is n.
    bool ZoomTo(int n);
    // Takes the view's cell size and scroll position.
    void ShowView(const vantrel::editor::CanvasView& view);
    // Draws cell (x, y) as it is now, on a client device context, outside a paint.
    void DrawCellNow(int x, int y);
    // Draws one cell with the pen and brush already set on dc.
    void DrawCellShape(wxDC& dc, int x, int y);
    // Asks for a repaint of the strips under the outline of b (window pixels).
    void RefreshBandOutline(const RubberBand& b);
    // The outline of band in window pixels: the cells a release would fill (empty when none).
    wxRect BandOutline(const RubberBand& b) const;
    // Hands the status text to the status handler.
    void SetStatus(const wxString& text);
    // Drops a remembered scroll request: the user has taken over the view.
    void ForgetPendingScroll();
    // Sets cell (x, y) to value for the stroke in progress, remembering its old value when it
    // changes, and draws it.
    void StrokeCell(int x, int y, unsigned char value);

    // The pointer handler: status text, then the gesture's own part below (see VantrelCanvas.cpp).
    void OnMouse(wxMouseEvent& event);
    // Ctrl + wheel: zoom steps around the pointer.
    void WheelZoom(wxMouseEvent& event);
    // A button went down over cell (x, y): a stroke starts, a rectangle's anchor or a line's
    // first cell is kept.
    void StartGesture(wxMouseEvent& event, int x, int y);
    // The rectangle's outline follows the pointer at p.
    void DragBand(const wxPoint& p);
    // The rectangle released: its cells set to value as one step.
    void FillBand(unsigned char value, int scrollX, int scrollY);
    // The line released over cell (x, y): its cells from the first one set as one step.
    void DrawLineTo(int x, int y);
    // The select tool: the band's cells become the group; the right button lets it go; pressed
    // inside the group and released over cell (x, y), it moves there by the cells the pointer
    // moved (copied with Ctrl held) as one step, and the group follows.
    void SelectBand(int scrollX, int scrollY);
    void ClearSelection();
    void MoveSelectionTo(int x, int y, bool copy);
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnScrollWin(wxScrollWinEvent& event);

    vantrel::model::CellGrid& grid;  // the cells shown and edited, owned by the frame
    Tool tool = Tool::Pencil;        // the active drawing tool
    int cellSize = 16;               // edge of one cell in pixels: 1, 2, 4, 8, 16 or 32
    DragMode dragMode = DragMode::None;
    bool hasLastCell = false;
    vantrel::editor::GridCell
        lastCell;  // pencil: cell last painted; rectangle and line: cell where the button went down
    bool hasAnchor = false;
    wxPoint anchor;                        // rectangle tool: window pixel where the button went down
    RubberBand band;                       // outline shown while a rectangle is dragged
    bool hasSelection = false;             // the select tool holds a group of cells
    vantrel::editor::CellRange selection;  // its range, in grid coordinates
    bool movingSelection = false;          // the button went down inside it: a move
    wxPen cellPen;                         // selected cells: black
    wxBrush cellBrush;
    wxPen axisPen;  // clear cells on an axis: pale green (200, 245, 220)
    wxBrush axisBrush;
    std::function<void(const wxString&)> statusHandler;          // shows the status text
    std::function<void(vantrel::editor::EditStep)> stepHandler;  // receives each change of the grid
    std::vector<vantrel::editor::CellChange> strokeChanges;      // cells the stroke in progress changed
    std::function<void()> zoomHandler;                           // told of a zoom by the mouse wheel
    int wheelRotation = 0;  // Ctrl + wheel rotation not yet turned into a zoom step

    bool hasPendingScroll = false;
    wxPoint pendingScroll;  // scroll units repeated at size changes until the user takes over

    wxDECLARE_EVENT_TABLE();
};

#endif
