#ifndef VANTREL_GUI_VANTRELASSEMBLYCANVAS_H
#define VANTREL_GUI_VANTRELASSEMBLYCANVAS_H

// The view of the assembly window (gui/VantrelAssemblyFrame.h): it draws the area in view only,
// from the wx-free RenderAssemblyRows of pictures/AssemblyRenderer.h, into an image of the window's size.

#include <vector>

#include <wx/wx.h>

#include "pictures/AssemblyRenderer.h"

class VantrelAssemblyFrame;

// The view of the assembly: two scroll bars beside it, zoom around the pointer with Ctrl and the
// wheel, panning with the left button held, the tile under the pointer described to the owner.
class VantrelAssemblyCanvas : public wxWindow {
public:
    VantrelAssemblyCanvas(wxWindow* parent, VantrelAssemblyFrame& owner);

    vantrel::pictures::AssemblyViewport& View() { return view; }
    // The scroll bars beside the view, which it sets and listens to.
    void SetScrollBars(wxScrollBar* across, wxScrollBar* down);
    // Sets the scrollbars from the view and the assembly's box, and asks for a repaint.
    void ViewChanged();
    // Draws the view into dc as the paint does, with the marks: the last tile placed outlined in
    // blue, the picked finding or pinned tile in magenta.
    void PaintView(wxDC& dc);
    // Outlines position (x, y) from the next paint on, until the next mark or ClearMark.
    void MarkPosition(long long x, long long y);
    void ClearMark();

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnScroll(wxScrollEvent& event);
    void OnMouse(wxMouseEvent& event);
    void DrawMark(wxDC& dc, long long x, long long y, const wxColour& colour);
    // From 16 pixels a tile on: the strength of each glue as ticks across its side, as the tile
    // diagrams draw them.
    void DrawStrengthTicks(wxDC& dc);

    VantrelAssemblyFrame& owner;
    vantrel::pictures::AssemblyViewport view;
    vantrel::pictures::ScrollbarState horizontal, vertical;
    wxScrollBar* acrossBar = nullptr;
    wxScrollBar* downBar = nullptr;
    bool dragging = false;
    wxPoint dragFrom;
    bool dragMoved = false;             // the view moved since the button went down: no click
    std::vector<unsigned char> pixels;  // the last picture, view.width * view.height * 3 bytes
    bool marked = false;                // an outline is drawn around (markX, markY)
    long long markX = 0, markY = 0;
    bool lastTile = false;  // the last paint outlined the last tile placed, at (lastX, lastY)
    long long lastX = 0, lastY = 0;

    wxDECLARE_EVENT_TABLE();
};

#endif
