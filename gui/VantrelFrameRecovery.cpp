// The recovery file: nothing drawn is lost when the window closes without a save. Closing never
// asks a question; instead, while the drawing has unsaved changes, it is written to the recovery
// file (RecoveryFile.h) every 30 seconds when it changed, and at close. A drawing without unsaved
// changes (saved, opened, new, or undone back to one of those) removes the file this session
// wrote. At the next start OfferRecovery asks whether to restore it.
#include <string>
#include <utility>

#include "editor/RecoveryFile.h"
#include "gui/VantrelCanvas.h"
#include "gui/VantrelFrame.h"

namespace {

// How often the recovery file is brought up to date while there are unsaved changes.
const int kRecoveryIntervalMs = 30000;

std::string PathBytes(const wxString& path) { return std::string(path.fn_str()); }

}  // namespace

void VantrelFrame::KeepRecovery() {
    if (recoveryFile.empty()) return;
    if (HasUnsavedChanges()) {
        if (!recoveryTimer.IsRunning()) recoveryTimer.Start(kRecoveryIntervalMs);
    } else {
        recoveryTimer.Stop();
        RemoveRecovery();
    }
}

void VantrelFrame::RemoveRecovery() {
    if (recoveryOwned && wxFileExists(recoveryFile)) wxRemoveFile(recoveryFile);
    recoveryOwned = false;
    recoveryCurrent = false;
}

bool VantrelFrame::WriteRecovery() {
    if (recoveryFile.empty()) return false;
    const wxFileName name(recoveryFile);
    if (!wxFileName::DirExists(name.GetPath()))
        wxFileName::Mkdir(name.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    FileNames files = CurrentFileNames();
    if (!WriteRecoveryFile(PathBytes(recoveryFile),
                           DrawingRefs{grid, previewBase, growth, quadrant, files}, Messages())) {
        FlushMessages();
        return false;
    }
    recoveryOwned = true;
    recoveryCurrent = true;
    return true;
}

void VantrelFrame::OnRecoveryTimer(wxTimerEvent&) {
    if (!HasUnsavedChanges()) {
        recoveryTimer.Stop();
        return;
    }
    if (!recoveryCurrent || !wxFileExists(recoveryFile)) WriteRecovery();
}

bool VantrelFrame::OfferRecovery() {
    if (recoveryFile.empty() || !wxFileExists(recoveryFile)) return false;
    const int answer = dialogs.messageBox("Restore the unsaved drawing from your last session?",
                                          "Unsaved drawing", wxYES_NO | wxICON_QUESTION, this);
    if (answer == wxNO) {
        wxRemoveFile(recoveryFile);
        return false;
    }
    // A box closed without an answer keeps the file for the next start.
    if (answer != wxYES) return false;

    RecoveredDrawing drawing;
    if (!ReadRecoveryFile(PathBytes(recoveryFile), drawing, Messages())) {
        FlushMessages();
        const wxString kept = recoveryFile + ".damaged";
        const bool renamed = wxRenameFile(recoveryFile, kept, true);
        dialogs.messageBox(
            wxString::Format(
                "The unsaved drawing could not be restored: the recovery file is damaged (the Messages "
                "pane says how).\nIt was kept as '%s'.",
                renamed ? kept : recoveryFile),
            "Error reading recovery file", wxOK | wxICON_ERROR, this);
        return false;
    }

    canvas->FinishStroke();
    grid = std::move(drawing.grid);
    if (drawing.growth.stage > 1) previewBase = std::move(drawing.previewBase);
    growth = drawing.growth;
    quadrant = drawing.quadrant;
    SetFileNames(drawing.files);
    // The restored drawing is in no file; undo cannot take it back to what was shown before.
    history.Clear();
    history.MarkUnsaved();
    ShowDrawing(true);
    DrawingChanged();
    // The file holds exactly this drawing, and is this session's to keep up to date.
    recoveryOwned = true;
    recoveryCurrent = true;
    return true;
}
