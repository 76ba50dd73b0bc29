// The Edit menu's Undo and Redo, the undo steps of the commands that change the drawing, and the
// window title. The steps, their memory bound and whether the drawing is saved are the wx-free
// EditHistory (EditHistory.h); the canvas hands over its strokes and rectangles as steps, and
// every other command takes a WholeStep before it changes the drawing and records it after.
#include <string>
#include <utility>

#include "gui/VantrelCanvas.h"
#include "gui/VantrelFrame.h"
#include "gui/VantrelPaths.h"
#include "model/Preview.h"

using namespace vantrel::model;
using namespace vantrel::editor;

namespace {

// A menu label of an Edit command: the stock label, the step's name and the accelerator.
wxString EditLabel(wxWindowID id, const wxString& stepName, const char* accelerator) {
    wxString label = wxGetStockLabel(id, wxSTOCK_WITH_MNEMONIC);
    if (!stepName.empty()) label << " " << stepName;
    return label << "\t" << accelerator;
}

}  // namespace

FileNames VantrelFrame::CurrentFileNames() const {
    return {PathBytes(shapeFile), PathBytes(tilesetFile), PathBytes(seedFile)};
}

void VantrelFrame::SetFileNames(const FileNames& files) {
    shapeFile = FromPathBytes(files.shape);
    tilesetFile = FromPathBytes(files.tileset);
    seedFile = FromPathBytes(files.seed);
}

EditStep VantrelFrame::WholeStep(const char* name, bool withFiles) {
    FileNames files = CurrentFileNames();
    return EditStep::Whole(name, DrawingRefs{grid, previewBase, growth, quadrant, files}, withFiles);
}

void VantrelFrame::RecordStep(EditStep step, bool saved) {
    history.Push(std::move(step));
    if (saved) history.MarkSaved();
    DrawingChanged();
}

void VantrelFrame::DrawingChanged() {
    recoveryCurrent = false;
    UpdateTitle();
    UpdateEditControls();
    KeepRecovery();
}

void VantrelFrame::TransformShape(DrawingTransform transform, const char* name) {
    canvas->FinishStroke();
    EditStep step = WholeStep(name, false);
    GridBounds area;
    if (!TransformDrawing(grid, transform, area)) {
        GridBounds box;
        if (SelectedBounds(grid, box))
            dialogs.messageBox(
                "The drawing would leave the grid: enlarge the grid first (View > Set grid dimensions).",
                name, wxOK | wxICON_ERROR, this);
        return;
    }
    canvas->Refresh();
    RecordStep(std::move(step));
}

void VantrelFrame::Undo() {
    canvas->FinishStroke();
    const int before = quadrant;
    FileNames files = CurrentFileNames();
    DrawingRefs refs{grid, previewBase, growth, quadrant, files};
    if (!history.Undo(refs)) return;
    SetFileNames(files);
    ShowDrawing(quadrant != before);
    DrawingChanged();
}

void VantrelFrame::Redo() {
    canvas->FinishStroke();
    const int before = quadrant;
    FileNames files = CurrentFileNames();
    DrawingRefs refs{grid, previewBase, growth, quadrant, files};
    if (!history.Redo(refs)) return;
    SetFileNames(files);
    ShowDrawing(quadrant != before);
    DrawingChanged();
}

void VantrelFrame::ShowDrawing(bool scroll) {
    stageText->ChangeValue(wxString::Format("%d", growth.stage));
    quadrantChoice->SetSelection(quadrant);
    canvas->UpdateVirtualSize();
    QuadrantLayout layout;
    if (scroll && QuadrantLayoutOf(quadrant, layout)) canvas->ScrollToUnits(layout.scrollX, layout.scrollY);
    UpdateFileFields();
    Refresh();
}

void VantrelFrame::UpdateEditControls() {
    // Only what changed is set: every change of the drawing comes here, and the toolkit redraws
    // a menu item or tooltip it is given, even an unchanged one.
    const bool canUndo = history.CanUndo();
    const bool canRedo = history.CanRedo();
    const wxString undoName = wxString::FromUTF8(history.UndoName().c_str());
    const wxString redoName = wxString::FromUTF8(history.RedoName().c_str());
    wxMenuBar* menuBar = GetMenuBar();
    const wxString undoLabel = EditLabel(wxID_UNDO, undoName, "Ctrl+Z");
    const wxString redoLabel = EditLabel(wxID_REDO, redoName, "Ctrl+Shift+Z");
    if (menuBar->GetLabel(wxID_UNDO) != undoLabel) menuBar->SetLabel(wxID_UNDO, undoLabel);
    if (menuBar->GetLabel(wxID_REDO) != redoLabel) menuBar->SetLabel(wxID_REDO, redoLabel);
    if (menuBar->IsEnabled(wxID_UNDO) != canUndo) menuBar->Enable(wxID_UNDO, canUndo);
    if (menuBar->IsEnabled(wxID_REDO) != canRedo) menuBar->Enable(wxID_REDO, canRedo);
    toolBar->EnableTool(wxID_UNDO, canUndo);
    toolBar->EnableTool(wxID_REDO, canRedo);
    const wxString undoHelp = canUndo ? "Undo " + undoName : wxString("Undo");
    const wxString redoHelp = canRedo ? "Redo " + redoName : wxString("Redo");
    if (toolBar->GetToolShortHelp(wxID_UNDO) != undoHelp) toolBar->SetToolShortHelp(wxID_UNDO, undoHelp);
    if (toolBar->GetToolShortHelp(wxID_REDO) != redoHelp) toolBar->SetToolShortHelp(wxID_REDO, redoHelp);
}

void VantrelFrame::UpdateTitle() {
    const wxString title = shapeFile.GetFullPath().empty()
                               ? wxString("Vantrel")
                               : (HasUnsavedChanges() ? "*" : "") + shapeFile.GetFullName() + " - Vantrel";
    if (GetTitle() != title) SetTitle(title);
}
