// The quadrant choice and the growth preview. The quadrant table and the next stage are the
// wx-free QuadrantLayoutOf and AdvanceStage of Preview.h; these commands apply them to the
// frame's grids, its GrowthState and its controls and show the boxes. The user's quadrant
// change, Forward and Reset are undo steps when they change the drawing.
#include "gui/VantrelFrame.h"

#include "gui/VantrelCanvas.h"
#include "model/Preview.h"
#include "pictures/AssemblyTexts.h"

using namespace vantrel::model;
using namespace vantrel::pictures;
using namespace vantrel::editor;

void VantrelFrame::EnableGrowthControls() {
    forwardButton->Enable();
    resetButton->Enable();
    stageText->Enable();
    quadrantChoice->Enable();
    quadrantChoice->SetSelection(quadrant);
    ApplyQuadrant();
}

void VantrelFrame::ApplyQuadrant() {
    quadrant = quadrantChoice->GetSelection();
    growth.stage = 1;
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

void VantrelFrame::ChooseQuadrant() {
    EditStep step = WholeStep("Quadrant Change", false);
    const int before = quadrant;
    const int stageBefore = growth.stage;
    const GridBounds b{grid.minX, grid.maxX, grid.minY, grid.maxY};
    ApplyQuadrant();
    const bool sameBounds =
        grid.minX == b.minX && grid.maxX == b.maxX && grid.minY == b.minY && grid.maxY == b.maxY;
    if (quadrant != before || growth.stage != stageBefore || !sameBounds) RecordStep(std::move(step));
}

void VantrelFrame::Forward() {
    EditStep step = WholeStep("Forward", false);
    ForwardResult result;
    {
        wxBusyCursor busy;
        result = AdvanceStage(grid, previewBase, quadrant, growth);
    }
    if (result.status == ForwardResult::NoOrigin) {
        dialogs.messageBox(
            "This is not a valid self-similar fractal:\nThe origin point (0, 0) must be selected.",
            "Invalid Fractal", wxOK | wxICON_ERROR, this);
        return;
    }
    if (result.status == ForwardResult::TooLarge) {
        dialogs.messageBox(wxString::Format("The next stage of this fractal is too large to show:\n"
                                            "it needs %s columns or rows, and the grid holds at most %s.",
                                            wxString::FromUTF8(GroupThousands(result.neededSide)),
                                            wxString::FromUTF8(GroupThousands(kMaxGridSide))),
                           "Stage Too Large", wxOK | wxICON_ERROR, this);
        return;
    }
    if (result.enlarged) canvas->UpdateVirtualSize();
    stageText->ChangeValue(wxString::Format("%d", growth.stage));
    Refresh();
    RecordStep(std::move(step));
}

void VantrelFrame::Reset() {
    if (growth.stage == 1) {
        previewBase = grid;
        return;
    }
    EditStep step = WholeStep("Reset", false);
    grid = previewBase;
    canvas->UpdateVirtualSize();
    growth.stage = 1;
    stageText->ChangeValue("1");
    Refresh();
    RecordStep(std::move(step));
}
