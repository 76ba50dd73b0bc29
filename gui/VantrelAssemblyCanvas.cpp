/*
 * Shows the owner frame's assembly in a window and turns wheel, drag, scroll bar and resize events
 * into changes of one shared viewport, view. The handlers alter view and then call ViewChanged,
 * which brings the scroll bars into line and asks for a repaint. The repaint runs PaintView, which
 * renders into a pixel buffer while holding the owner's growth lock, copies that picture to the
 * device context and draws ticks and outlines on top. SetScrollBars connects the two bars; until
 * it has run, ViewChanged passes over the null pointers.
 */
#include "gui/VantrelAssemblyCanvas.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <string>

#include "gui/VantrelAssemblyFrame.h"
#include "pictures/FractalMarks.h"
#include "pictures/TileDiagrams.h"

using namespace vantrel::assembly;
using namespace vantrel::pictures;

namespace {

// From this zoom (16 pixels a tile) on, the strengths of the glues are drawn as ticks.
const int kStrengthTicksZoom = 4;
// The smallest side of the mark around a picked position, in pixels.
const long long kMarkSide = 14;

// Rows of pixels handed to the toolkit at a time are whole pictures of the window.
wxImage ImageOf(int width, int height, std::vector<unsigned char>& pixels) {
    // The last argument marks the data as static: the image neither copies nor frees it, so pixels
    // must stay alive and unresized for as long as the image is used.
    return wxImage(width, height, pixels.data(), true);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The view

wxBEGIN_EVENT_TABLE(VantrelAssemblyCanvas, wxWindow)
    EVT_PAINT(VantrelAssemblyCanvas::OnPaint)
    EVT_SIZE(VantrelAssemblyCanvas::OnSize)
    EVT_MOUSE_EVENTS(VantrelAssemblyCanvas::OnMouse)
wxEND_EVENT_TABLE()

VantrelAssemblyCanvas::VantrelAssemblyCanvas(wxWindow* parent, VantrelAssemblyFrame& owner)
    : wxWindow(parent, ID_ASSEMBLY_CANVAS, wxDefaultPosition, wxSize(600, 450),
               wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS),
      owner(owner) {
    // The toolkit leaves the background alone with this style, so PaintView has to cover the whole
    // client area itself, also when nothing is loaded or memory runs out.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetCursor(wxCursor(wxCURSOR_HAND));
}

void VantrelAssemblyCanvas::SetScrollBars(wxScrollBar* across, wxScrollBar* down) {
    acrossBar = across;
    downBar = down;
    for (wxScrollBar* bar : {across, down}) {
        bar->Bind(wxEVT_SCROLL_TOP, &VantrelAssemblyCanvas::OnScroll, this);
        bar->Bind(wxEVT_SCROLL_BOTTOM, &VantrelAssemblyCanvas::OnScroll, this);
        bar->Bind(wxEVT_SCROLL_LINEUP, &VantrelAssemblyCanvas::OnScroll, this);
        bar->Bind(wxEVT_SCROLL_LINEDOWN, &VantrelAssemblyCanvas::OnScroll, this);
        bar->Bind(wxEVT_SCROLL_PAGEUP, &VantrelAssemblyCanvas::OnScroll, this);
        bar->Bind(wxEVT_SCROLL_PAGEDOWN, &VantrelAssemblyCanvas::OnScroll, this);
        bar->Bind(wxEVT_SCROLL_THUMBTRACK, &VantrelAssemblyCanvas::OnScroll, this);
        bar->Bind(wxEVT_SCROLL_THUMBRELEASE, &VantrelAssemblyCanvas::OnScroll, this);
    }
}

void VantrelAssemblyCanvas::ViewChanged() {
    // With nothing loaded, the bars are worked out from a default box.
    const SiteBox box = owner.IsLoaded() ? owner.GrowingBox() : SiteBox();
    const ScrollbarState across = HorizontalScrollbar(view, box), down = VerticalScrollbar(view, box);
    // A scroll bar is set only when it changes: setting one repaints it.
    auto set = [](wxScrollBar* bar, const ScrollbarState& now, const ScrollbarState& before) {
        // The bar's own range is compared too, because the remembered state can equal the new one
        // while the bar itself has not been set to it.
        if (bar && (now.position != before.position || now.thumb != before.thumb ||
                    now.range != before.range || bar->GetRange() != now.range))
            bar->SetScrollbar(now.position, now.thumb, now.range, now.thumb);
    };
    set(acrossBar, across, horizontal);
    set(downBar, down, vertical);
    // OnScroll measures line steps and limits against these saved states, so they are stored even
    // when the bars did not need setting.
    horizontal = across;
    vertical = down;
    Refresh(false);
}

void VantrelAssemblyCanvas::PaintView(wxDC& dc) {
    const wxSize size = GetClientSize();
    // A window without area has no picture to build. Leaving here also keeps the last real size in
    // view, from which OnSize works out the shift that holds the centre.
    if (size.x <= 0 || size.y <= 0) return;
    view.width = size.x;
    view.height = size.y;
    try {
        // Three bytes a pixel, so 600 x 450 takes 810,000 bytes. The resize stands inside the try
        // because it can itself run out of memory.
        pixels.resize(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 3);
        // Held to the end of the try block, so the cells, the marks and the last tile all come
        // from the same state of the assembly. The slower drawing into dc then works from pixels
        // without holding up growth.
        const std::unique_lock<std::mutex> hold = owner.HoldGrowth();
        if (owner.IsLoaded()) {
            // The kinetic model records no attachment order: its tiles keep the tileset's colours.
            if (owner.Colouring() == ColourBy::Order && !owner.IsKinetic())
                RenderOrderRows(owner.GetSimulator(), view, 0, size.y, pixels.data());
            else
                RenderAssemblyRows(owner.ShownCells(), owner.Palette(), owner.Seeds(), view,
                                   owner.Summaries(), 0, size.y, pixels.data());
            MarkFractalDifferences(owner.FractalDifferences(), view, 0, size.y, pixels.data());
            MarkErrorPositions(owner.ErrorMarks(), view, 0, size.y, pixels.data());
            // The tests run left to right: LastPlaced is asked only outside the kinetic model and
            // after at least one attachment. lastX and lastY are read only when lastTile is true.
            lastTile = !owner.IsKinetic() && owner.GetSimulator().Attachments() > 0 &&
                       owner.GetSimulator().LastPlaced(lastX, lastY);
        } else {
            lastTile = false;
            std::fill(pixels.begin(), pixels.end(), 255);
        }
    } catch (const std::bad_alloc&) {
        // No room for the summaries: drop them and show the background rather than fail the paint.
        owner.Summaries().Clear();
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        return;
    }
    // The picture goes down first, since it covers the whole window and would hide ticks or
    // outlines drawn before it.
    dc.DrawBitmap(wxBitmap(ImageOf(size.x, size.y, pixels)), 0, 0);
    if (view.zoom >= kStrengthTicksZoom && owner.IsLoaded()) {
        // The first hold ended with the try block, and the ticks read the shown tiles again.
        const std::unique_lock<std::mutex> hold = owner.HoldGrowth();
        DrawStrengthTicks(dc);
    }
    auto colour = [](const Rgb& c) { return wxColour(c.r, c.g, c.b); };
    // The last tile under the findings' outlines, the pick over everything.
    if (lastTile) DrawMark(dc, lastX, lastY, colour(kLastTileColour));
    if (owner.Colouring() == ColourBy::Problems) {
        for (const Problem& p : owner.ListedNotes()) DrawMark(dc, p.x, p.y, colour(kNoteOutline));
        for (const Problem& p : owner.ListedProblems()) DrawMark(dc, p.x, p.y, colour(kProblemOutline));
        for (const auto& e : owner.ListedErrors()) DrawMark(dc, e.x, e.y, colour(kProblemOutline));
    }
    if (marked) DrawMark(dc, markX, markY, colour(kMarkColour));
}

// The caller must hold the growth lock during this call and must not expect it to be taken here: a
// std::mutex cannot be locked twice by one thread.
void VantrelAssemblyCanvas::DrawStrengthTicks(wxDC& dc) {
    // As the tile diagrams draw them: a tick across each glued side for each unit of its strength
    // (at most kMostStrengthTicks), a quarter of the tile long, an eighth apart.
    const TileTypes& types = owner.Types();
    long long minX = 0, minY = 0, maxX = 0, maxY = 0;
    // Pixel rows count downward while positions count northward, so the bottom left pixel gives
    // the smallest x and y and the top right pixel the largest.
    PositionAtPixel(view, 0, view.height - 1, minX, minY);
    PositionAtPixel(view, view.width - 1, 0, maxX, maxY);
    dc.SetPen(wxPen(wxColour(40, 40, 40), 1));
    for (long long y = minY; y <= maxY; ++y)
        for (long long x = minX; x <= maxX; ++x) {
            const int type = owner.ShownTileAt(x, y);
            // A negative type means there is no tile to draw at this position.
            if (type < 0) continue;
            long long left = 0, top = 0, side = 0;
            PixelsOfPosition(view, x, y, left, top, side);
            const TileGlues& glues = types.glues[static_cast<std::size_t>(type)];
            // For a tile 16 pixels wide this gives ticks 4 long, 2 apart, centred on 8. The
            // minimum gap of 2 keeps neighbouring one-pixel lines from touching.
            const long long length = side / 4, gap = std::max(2LL, side / 8), mid = side / 2;
            // Sides run 0 north, 1 east, 2 south, 3 west.
            for (int s = 0; s < 4; ++s) {
                // A whole strength is its ticks (at most kMostStrengthTicks); a fractional one none.
                const long long whole = glues.strength[s].WholeValue();
                const int ticks =
                    glues.strength[s].IsWhole()
                        ? static_cast<int>(std::min<long long>(kMostStrengthTicks, std::max(0LL, whole)))
                        : 0;
                if (glues.glue[s] == kNoGlue) continue;
                for (int k = 0; k < ticks; ++k) {
                    // Spreads the ticks evenly about the middle of the side. With mid 8 and gap 2,
                    // two ticks fall at 7 and 9, three at 6, 8 and 10.
                    const long long at = mid + (2 * k - (ticks - 1)) * gap / 2;
                    long long x1 = left + at, y1 = top + 1, x2 = x1, y2 = top + 1 + length;  // north
                    // Each tick starts one pixel inside its edge and runs inward. The south case
                    // changes only the y values, as its x is the one already set for north.
                    if (s == 1) {
                        x1 = left + side - 2, y1 = top + at, x2 = x1 - length, y2 = y1;
                    } else if (s == 2) {
                        y1 = top + side - 2, y2 = y1 - length;
                    } else if (s == 3) {
                        x1 = left + 1, y1 = top + at, x2 = left + 1 + length, y2 = y1;
                    }
                    dc.DrawLine(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2),
                                static_cast<int>(y2));
                }
            }
        }
}

void VantrelAssemblyCanvas::DrawMark(wxDC& dc, long long x, long long y, const wxColour& colour) {
    // A square outline around the position's pixels, at least kMarkSide pixels a side so it is
    // seen at every zoom, in colour inside a black edge so it shows on any tile colour.
    const wxSize size = GetClientSize();
    long long left = 0, top = 0, side = 0;
    PixelsOfPosition(view, x, y, left, top, side);
    // A 4-pixel tile gets the minimum of 14, while a 16-pixel tile gets 22, which leaves 3 pixels
    // around it on each side.
    const long long outer = std::max(kMarkSide, side + 6);
    const long long x0 = left + side / 2 - outer / 2, y0 = top + side / 2 - outer / 2;
    // Besides saving work, this keeps far-off positions from reaching the casts to int below.
    if (x0 + outer < 0 || y0 + outer < 0 || x0 > size.x || y0 > size.y) return;
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(*wxBLACK, 1));
    dc.DrawRectangle(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(outer),
                     static_cast<int>(outer));
    dc.SetPen(wxPen(colour, 2));
    dc.DrawRectangle(static_cast<int>(x0 + 2), static_cast<int>(y0 + 2), static_cast<int>(outer - 3),
                     static_cast<int>(outer - 3));
}

// Only one position is marked at a time, and the view is not scrolled to it.
void VantrelAssemblyCanvas::MarkPosition(long long x, long long y) {
    marked = true;
    markX = x;
    markY = y;
    Refresh(false);
}

void VantrelAssemblyCanvas::ClearMark() {
    if (!marked) return;
    marked = false;
    Refresh(false);
}

void VantrelAssemblyCanvas::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    PaintView(dc);
}

void VantrelAssemblyCanvas::OnSize(wxSizeEvent& event) {
    const wxSize size = GetClientSize();
    if (size.x > 0 && size.y > 0) {
        // The centre stays where it was.
        view.left += (static_cast<long long>(view.width) - size.x) * FinePerPixel(view.zoom) / 2;
        // Half the change in size goes to each side: growing from 450 to 650 pixels high moves top
        // back by 100 pixels' worth of fine units. The old size must still be in view here, so it
        // is replaced afterwards.
        view.top += (static_cast<long long>(view.height) - size.y) * FinePerPixel(view.zoom) / 2;
        view.width = size.x;
        view.height = size.y;
        ScrollByPixels(view, 0, 0);
        ViewChanged();
    }
    event.Skip();
}

void VantrelAssemblyCanvas::OnScroll(wxScrollEvent& event) {
    const bool across = event.GetOrientation() == wxHORIZONTAL;
    const ScrollbarState& bar = across ? horizontal : vertical;
    // The bar has moved already; a line is 16 pixels of the view rather than the bar's one unit.
    const int line = std::max(1, static_cast<int>(16 * FinePerPixel(view.zoom) / bar.unit));
    const wxEventType type = event.GetEventType();
    // Line steps start from the saved position, as the event already carries the bar's own
    // one-unit move. The other scroll events use the event's position as it is.
    int position = event.GetPosition();
    if (type == wxEVT_SCROLL_LINEUP)
        position = bar.position - line;
    else if (type == wxEVT_SCROLL_LINEDOWN)
        position = bar.position + line;
    // The last valid start is range minus thumb: range 100 and thumb 30 allow 0 to 70. Taking the
    // maximum with 0 last also covers a thumb larger than the range.
    position = std::max(0, std::min(bar.range - bar.thumb, position));
    if (across)
        ScrollHorizontallyTo(view, bar, position);
    else
        ScrollVerticallyTo(view, bar, position);
    owner.StopFollowing();
    ViewChanged();
}

void VantrelAssemblyCanvas::OnMouse(wxMouseEvent& event) {
    // Leaving ends the drag, so a release after coming back is not taken for a click and a held
    // button does not resume panning.
    if (event.Leaving()) {
        owner.ShowPointerText(wxEmptyString);
        dragging = false;
        return;
    }
    if (event.GetEventType() == wxEVT_MOUSEWHEEL) {
        // The divisor is kept at 1 or more in case an event reports no delta. A rotation of 240
        // with a delta of 120 gives 2 steps, or 96 pixels of scrolling.
        const int steps = event.GetWheelRotation() / std::max(1, event.GetWheelDelta());
        if (event.ControlDown()) {
            ZoomAround(view, view.zoom + steps, event.GetX(), event.GetY());
        } else if (event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL || event.ShiftDown()) {
            ScrollByPixels(view, -48LL * steps, 0);
        } else {
            ScrollByPixels(view, 0, -48LL * steps);
        }
        owner.StopFollowing();
        ViewChanged();
        return;
    }
    // A press and release without a move between is a click: it pins the tile under the pointer.
    bool clicked = false;
    if (event.LeftDown()) {
        dragging = true;
        dragMoved = false;
        dragFrom = event.GetPosition();
        SetFocus();
    } else if (event.LeftUp()) {
        // Needs a press seen by this window, with the pointer neither moved nor gone outside
        // since.
        clicked = dragging && !dragMoved;
        dragging = false;
    } else if (event.Dragging() && dragging) {
        const wxPoint p = event.GetPosition();
        // A drag event without a change of position must not set dragMoved, or a plain click would
        // be lost.
        if (p == dragFrom) return;
        ScrollByPixels(view, dragFrom.x - p.x, dragFrom.y - p.y);
        // Moving the starting point along makes the next event scroll by the new movement only,
        // not by the whole distance since the press.
        dragFrom = p;
        dragMoved = true;
        owner.StopFollowing();
        ViewChanged();
    }
    if (owner.IsLoaded()) {
        long long x = 0, y = 0;
        // Worked out after any panning above, so the position matches the view as it now stands.
        PositionAtPixel(view, event.GetX(), event.GetY(), x, y);
        std::string text;
        {
            // The lock covers just the reading of the simulator; the text is a copy, and the calls
            // to the owner below run after its release.
            const std::unique_lock<std::mutex> hold = owner.HoldGrowth();
            text = owner.IsKinetic() ? DescribePosition(owner.GetKinetic(), x, y)
                                     : DescribePosition(owner.GetSimulator(), x, y);
        }
        owner.ShowPointerText(wxString::FromUTF8(text));
        if (clicked)
            owner.PinPosition(x, y);
        else
            owner.InspectPosition(x, y);
    }
    event.Skip();
}
