// The View menu's commands and the drawing tools. The zoom steps and the views of Fit Drawing
// and Go to Origin are the wx-free arithmetic of CanvasMath.h, applied by the canvas.
#include "gui/VantrelCanvas.h"
#include "gui/VantrelFrame.h"
#include "model/Preview.h"

using namespace vantrel::model;
using namespace vantrel::editor;

void VantrelFrame::ZoomIn() {
    if (canvas->ZoomIn()) UpdateZoomControls();
}

void VantrelFrame::ZoomOut() {
    if (canvas->ZoomOut()) UpdateZoomControls();
}

void VantrelFrame::UpdateZoomControls() {
    const bool canIn = CanZoomIn(canvas->GetCellSize());
    const bool canOut = CanZoomOut(canvas->GetCellSize());
    GetMenuBar()->Enable(wxID_ZOOM_IN, canIn);
    GetMenuBar()->Enable(wxID_ZOOM_OUT, canOut);
    toolBar->EnableTool(wxID_ZOOM_IN, canIn);
    toolBar->EnableTool(wxID_ZOOM_OUT, canOut);
}

void VantrelFrame::SelectTool(Tool tool) { canvas->SelectTool(tool); }

void VantrelFrame::FitDrawing() {
    GridBounds cells;
    if (!SelectedBounds(grid, cells)) cells = GridBounds();  // nothing drawn: the origin
    canvas->FitCells(cells);
    UpdateZoomControls();
}

void VantrelFrame::GoToOrigin() { canvas->ShowOrigin(quadrant); }
