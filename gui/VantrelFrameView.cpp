// The View menu's zoom commands and the drawing tools. The zoom steps are the wx-free
// ZoomedInSize and ZoomedOutSize of CanvasMath.h, applied by the canvas.
#include "gui/VantrelCanvas.h"
#include "gui/VantrelFrame.h"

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
