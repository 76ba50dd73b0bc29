// The quadrant choice and the growth preview. The quadrant table and the next stage are the
// wx-free QuadrantLayoutOf and AdvanceStage of Preview.h; these handlers apply them to the
// frame's fields and controls and show the boxes.
#include "gui/VantrelFrame.h"

#include "editor/Preview.h"
#include "gui/VantrelCanvas.h"

void VantrelFrame::EnableGrowthControls() {
    forwardButton->Enable();
    resetButton->Enable();
    stageText->Enable();
    quadrantChoice->Enable();
    quadrantChoice->SetSelection(quadrant);
    OnQuadrantChanged();
}

void VantrelFrame::OnQuadrantChanged(wxCommandEvent&) { OnQuadrantChanged(); }

void VantrelFrame::OnQuadrantChanged() {
    quadrant = quadrantChoice->GetSelection();
    stage = 1;
    stageText->ChangeValue("1");
    QuadrantLayout layout;
    if (QuadrantLayoutOf(quadrant, layout)) {
        grid.Resize(layout.bounds.minX, layout.bounds.maxX, layout.bounds.minY, layout.bounds.maxY);
        // The bounds may differ from the previous ones (an enlarged preview or opened file).
        canvas->UpdateVirtualSize();
        canvas->ScrollToUnits(layout.scrollX, layout.scrollY);
    }
    Refresh();
}

void VantrelFrame::OnForward(wxCommandEvent&) {
    GrowthState state;
    state.stage = stage;
    state.extentX = extentX;
    state.extentY = extentY;
    ForwardResult result;
    {
        wxBusyCursor busy;
        result = AdvanceStage(grid, previewBase, quadrant, state);
    }
    if (result.status == ForwardResult::NoOrigin) {
        dialogs.messageBox(
            "This is not a valid self-similar fractal:\nThe origin point (0, 0) must be selected.",
            "Invalid Fractal", wxOK | wxICON_ERROR, this);
        return;
    }
    if (result.status == ForwardResult::TooLarge) {
        dialogs.messageBox(wxString::Format("The next stage of this fractal is too large to show:\n"
                                            "it needs %lld columns or rows, and the grid holds at most %d.",
                                            result.neededSide, kMaxGridSide),
                           "Invalid Fractal", wxOK | wxICON_ERROR, this);
        return;
    }
    stage = state.stage;
    extentX = state.extentX;
    extentY = state.extentY;
    if (result.enlarged) canvas->UpdateVirtualSize();
    stageText->ChangeValue(wxString::Format("%d", stage));
    Refresh();
}

void VantrelFrame::OnReset(wxCommandEvent&) {
    if (stage == 1) {
        previewBase = grid;
        return;
    }
    grid = previewBase;
    canvas->UpdateVirtualSize();
    stage = 1;
    stageText->ChangeValue("1");
    Refresh();
}
