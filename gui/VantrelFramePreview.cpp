#include "gui/VantrelFrame.h"

#include "gui/VantrelCanvas.h"

void VantrelFrame::EnableGrowthControls() {
    forwardButton->Enable();
    resetButton->Enable();
    stageText->Enable();
    quadrantChoice->Enable();
    quadrantChoice->SetSelection(quadrant);
    OnQuadrantChanged();
}

void VantrelFrame::OnQuadrantChanged(wxCommandEvent&) {
    OnQuadrantChanged();
}

// Each quadrant's grid bounds and the scroll position (in scroll units, clamped by the canvas)
// that brings the corner holding the origin into view; rows grow upward on the screen.
struct QuadrantView {
    int minX, maxX, minY, maxY;
    int scrollX, scrollY;
};
static const QuadrantView kQuadrantViews[4] = {
    {0, 100, 0, 100, 0, 9999999},          // "1": left edge, bottom
    {0, 100, -100, 0, 0, 0},               // "2": left edge, top
    {-100, 0, -100, 0, 9999999, 0},        // "3": right edge, top
    {-100, 0, 0, 100, 9999999, 9999999},   // "4": right edge, bottom
};

void VantrelFrame::OnQuadrantChanged() {
    quadrant = quadrantChoice->GetSelection();
    stage = 1;
    stageText->ChangeValue("1");
    if (quadrant >= 0 && quadrant <= 3) {
        const QuadrantView& view = kQuadrantViews[quadrant];
        grid.Resize(view.minX, view.maxX, view.minY, view.maxY);
        // The bounds may differ from the previous ones (an enlarged preview or opened file).
        canvas->UpdateVirtualSize();
        canvas->ScrollToUnits(view.scrollX, view.scrollY);
    }
    Refresh();
}
