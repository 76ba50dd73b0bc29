// The File menu (New, Open, Save, Save As) and View > Set grid dimensions. The decisions
// (quadrant, grid growth, companion names, the typed size) are the wx-free functions of
// ShapeCommands.h; these handlers show the dialogs and apply the result. Every failure is a
// message box and leaves the drawing as it was. Each change of the drawing is one undo step
// (New and Open with the file names); a save or an open marks the drawing saved and removes the
// recovery file.
#include "gui/VantrelFrame.h"

#include <string>

#include "commands/ShapeInput.h"
#include "editor/ShapeCommands.h"
#include "gui/VantrelCanvas.h"
#include "gui/VantrelPaths.h"
#include "pictures/AssemblyTexts.h"

using namespace vantrel::model;
using namespace vantrel::pictures;
using namespace vantrel::commands;
using namespace vantrel::editor;

namespace {

const char* const kPointSetWildcard = "Point sets (*.pts)|*.pts|All files (*.*)|*.*";

}  // namespace

void VantrelFrame::NewShape() {
    EditStep step = WholeStep("New", true);
    grid.Clear();
    // A new shape starts its growth preview afresh: stage 1, with the empty drawing as the
    // generator, so neither Reset nor Forward brings back the old drawing.
    growth = GrowthState();
    previewBase = grid;
    stageText->ChangeValue("1");
    shapeFile.Clear();
    tilesetFile.Clear();
    seedFile.Clear();
    // The view at the origin, where the drawing starts in the quadrant chosen.
    GoToOrigin();
    UpdateFileFields();
    Refresh();
    // The empty drawing of New has nothing to lose, like the one at start.
    RecordStep(std::move(step), true);
}

void VantrelFrame::OpenShape() {
    const wxString path =
        dialogs.chooseFile("Choose a file to open", kPointSetWildcard, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (path.empty()) return;
    OpenShapeFile(path);
}

bool VantrelFrame::OpenShapeFile(const wxString& path) {
    AppendMessage("", true);
    shapePoints.Clear();
    shapePoints.originIndex = -1;
    const wxString caption = "Error reading input file";
    if (!shapePoints.ReadFile(PathBytes(path), Messages()) || shapePoints.Size() == 0) {
        dialogs.messageBox(wxString::Format("Failed to read point set from input file '%s'", path), caption,
                           wxOK | wxICON_ERROR, this);
        return false;
    }

    // Decide the quadrant and the grid before touching the drawing, so a shape too large for
    // the grid is refused with the old drawing still in place.
    GridBounds box;
    BoundingBox(shapePoints, box);
    const int newQuadrant = QuadrantOfBox(box);
    QuadrantLayout layout;
    QuadrantLayoutOf(newQuadrant, layout);
    GridBounds bounds;
    bool grows = false;
    if (!GridBoundsForBox(layout.bounds, box, bounds, grows)) {
        dialogs.messageBox(wxString::Format("Failed to read point set from input file '%s':\n"
                                            "its points need a grid of more than %s columns or rows, "
                                            "the most the grid can hold.",
                                            path, wxString::FromUTF8(GroupThousands(kMaxGridSide))),
                           caption, wxOK | wxICON_ERROR, this);
        return false;
    }

    EditStep step = WholeStep("Open", true);
    grid.Clear();
    quadrant = newQuadrant;
    EnableGrowthControls();
    if (grows) {
        grid.Resize(bounds.minX, bounds.maxX, bounds.minY, bounds.maxY);
        AppendMessage(
            wxString::Format("Automatically growing grid size to (%d, %d) - (%d, %d) to fit point set\n",
                             grid.minX, grid.minY, grid.maxX, grid.maxY),
            false);
        canvas->UpdateVirtualSize();
    }
    for (const Point& p : shapePoints.Points()) grid.Set(p.x, p.y, 1);

    shapeFile = wxFileName(path);
    tilesetFile = wxFileName(CompanionFileName(PathBytes(path), "tds"));
    seedFile = wxFileName(CompanionFileName(PathBytes(path), "tdp"));
    UpdateFileFields();
    // The view brought to the drawing: its origin in the corner the quadrant's drawing starts from.
    GoToOrigin();
    canvas->Refresh();
    RecordStep(std::move(step), true);
    RememberFile(shapeFile.GetFullPath());
    return true;
}

void VantrelFrame::SaveShape() {
    if (shapeFile.GetFullPath().empty()) {
        dialogs.messageBox("Please select 'Save As..' to specify a file name.", "No file name specified",
                           wxOK | wxICON_ERROR, nullptr);
        return;
    }
    CollectGrid(grid, shapePoints);
    if (!shapePoints.WriteFile(PathBytes(shapeFile.GetFullPath()))) {
        dialogs.messageBox("Failed to write point set to file", "Error saving point set", wxOK | wxICON_ERROR,
                           nullptr);
        UpdateTitle();
        return;
    }
    history.MarkSaved();
    DrawingChanged();
    RememberFile(shapeFile.GetFullPath());
}

void VantrelFrame::SaveShapeAs() {
    const wxString path = dialogs.chooseFile("Enter an output file name", kPointSetWildcard, wxFD_SAVE);
    if (path.empty()) return;
    shapeFile = wxFileName(path);
    SaveShape();
    if (tilesetFile.GetFullPath().empty())
        tilesetFile = wxFileName(CompanionFileName(PathBytes(path), "tds"));
    if (seedFile.GetFullPath().empty()) seedFile = wxFileName(CompanionFileName(PathBytes(path), "tdp"));
    UpdateFileFields();
}

void VantrelFrame::SetGridDimensions() {
    wxString text;
    if (!dialogs.enterText("Enter a positive integer for the\nnumber of rows and columns:",
                           "Set grid dimensions", wxString::Format("%lld", grid.Width()), text)) {
        return;
    }
    int n = 0;
    if (!ParseGridSide(PathBytes(text), n)) {
        dialogs.messageBox("Error: Invalid value entered and ignored.", "Invalid entry", wxOK | wxICON_ERROR,
                           nullptr);
        return;
    }
    EditStep step = WholeStep("Set Grid Dimensions", false);
    grid.Resize(0, n, 0, n);
    canvas->UpdateVirtualSize();
    GoToOrigin();
    RecordStep(std::move(step));
}
