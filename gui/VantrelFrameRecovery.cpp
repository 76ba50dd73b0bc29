// The recovery file: nothing drawn is lost when the window closes without a save. Closing never
// asks a question; instead, while the drawing has unsaved changes, it is written to the recovery
// file (RecoveryFile.h) every 30 seconds when it changed, and at close. A drawing without unsaved
// changes (saved, opened, new, or undone back to one of those) removes the file this session
// wrote. At the next start OfferRecovery asks whether to restore it.
//
// The timer's writes run on a thread of their own from a copy of the drawing, so the window does
// not wait for them (finding out whether the grid is a grown stage grows it once, and a large
// grid's runs take a while to write); the copy itself is made a few megabytes a turn of the
// event loop. A write still
// running when the next tick comes is left to finish; one still running when the drawing is
// saved is cancelled, and one still running at close is waited for. Restoring reads the file
// (and grows its stage again) on a worker thread too, with a progress dialog and Cancel once it
// takes longer than progressDelay.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "editor/RecoveryFile.h"
#include "gui/VantrelCanvas.h"
#include "gui/VantrelFrame.h"
#include "gui/VantrelPaths.h"

using namespace vantrel::editor;

namespace {

// How often the recovery file is brought up to date while there are unsaved changes.
const int kRecoveryIntervalMs = 30000;

}  // namespace

// A write of the recovery file on its own thread, from a copy of the drawing. The copy of a
// large grid is made a slice at a time, one slice a tick of a one-shot timer (see
// ContinueRecoveryCopy), so that copying 100 MB does not hold the window either; the thread
// starts once the copy is whole.
struct RecoveryWrite {
    std::thread thread;
    RecoveryProgress progress;
    DrawingCopy drawing;
    std::string path;
    RecoveryStatus status = RecoveryStatus::Cancelled;
    std::string error;
    std::atomic<bool> done{false};
    // The cells still to copy: from each source, the bytes after copied.
    const std::vector<unsigned char>* sources[2] = {nullptr, nullptr};
    std::vector<unsigned char>* targets[2] = {nullptr, nullptr};
};

namespace {

// Bytes of cells copied in one turn of the event loop: a few milliseconds of copying.
const std::size_t kCopySliceBytes = std::size_t(2) << 20;

}  // namespace

DrawingCopy VantrelFrame::CopyDrawing() const {
    DrawingCopy copy;
    copy.grid = grid;
    if (growth.stage > 1) copy.previewBase = previewBase;
    copy.growth = growth;
    copy.quadrant = quadrant;
    copy.files = CurrentFileNames();
    return copy;
}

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
    // A write under way would bring the file back: it stops first.
    if (recoveryWrite) {
        recoveryWrite->progress.cancel = true;
        FinishRecoveryWrite(true, true);
    }
    if (recoveryOwned && wxFileExists(recoveryFile)) wxRemoveFile(recoveryFile);
    recoveryOwned = false;
    recoveryCurrent = false;
}

// Makes the recovery file's folder when it is missing.
static void MakeRecoveryFolder(const wxString& recoveryFile) {
    const wxFileName name(recoveryFile);
    if (!wxFileName::DirExists(name.GetPath()))
        wxFileName::Mkdir(name.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
}

bool VantrelFrame::WriteRecovery() {
    if (recoveryFile.empty()) return false;
    // A write under way of this very drawing only needs to end; another is replaced by this one.
    if (recoveryWrite) {
        if (!recoveryCurrent) recoveryWrite->progress.cancel = true;
        FinishRecoveryWrite(true, true);
        if (recoveryCurrent && recoveryOwned && wxFileExists(recoveryFile)) return true;
    }
    MakeRecoveryFolder(recoveryFile);
    std::string error;
    if (WriteRecoveryFile(PathBytes(recoveryFile), CopyDrawing(), error) != RecoveryStatus::Done) {
        Messages().Error(error);
        FlushMessages();
        return false;
    }
    recoveryOwned = true;
    recoveryCurrent = true;
    return true;
}

void VantrelFrame::StartRecoveryWrite() {
    if (recoveryFile.empty() || recoveryWrite) return;
    MakeRecoveryFolder(recoveryFile);
    std::shared_ptr<RecoveryWrite> write = std::make_shared<RecoveryWrite>();
    DrawingCopy& copy = write->drawing;
    // Everything but the cells now; the cells a slice a turn.
    copy.grid.minX = grid.minX;
    copy.grid.maxX = grid.maxX;
    copy.grid.minY = grid.minY;
    copy.grid.maxY = grid.maxY;
    copy.grid.cells.clear();
    copy.grid.cells.reserve(grid.cells.size());
    write->sources[0] = &grid.cells;
    write->targets[0] = &copy.grid.cells;
    if (growth.stage > 1) {
        copy.previewBase.minX = previewBase.minX;
        copy.previewBase.maxX = previewBase.maxX;
        copy.previewBase.minY = previewBase.minY;
        copy.previewBase.maxY = previewBase.maxY;
        copy.previewBase.cells.clear();
        copy.previewBase.cells.reserve(previewBase.cells.size());
        write->sources[1] = &previewBase.cells;
        write->targets[1] = &copy.previewBase.cells;
    }
    copy.growth = growth;
    copy.quadrant = quadrant;
    copy.files = CurrentFileNames();
    write->path = PathBytes(recoveryFile);
    // The copy is of the drawing as it is now; a change before it is written makes this false
    // again (and a change before the copy is whole drops it).
    recoveryCurrent = true;
    recoveryWrite = std::move(write);
    recoveryCopyTimer.StartOnce(1);
}

void VantrelFrame::ContinueRecoveryCopy() {
    RecoveryWrite* write = recoveryWrite.get();
    if (!write || write->thread.joinable() || write->done) return;
    // The drawing changed since the copy began: its slices would not fit together.
    if (!recoveryCurrent) {
        recoveryWrite.reset();
        return;
    }
    std::size_t budget = kCopySliceBytes;
    for (int i = 0; i < 2 && budget > 0; ++i) {
        if (!write->sources[i] || !write->targets[i]) continue;
        const std::vector<unsigned char>& from = *write->sources[i];
        std::vector<unsigned char>& to = *write->targets[i];
        const std::size_t n = std::min(budget, from.size() - to.size());
        to.insert(to.end(), from.begin() + static_cast<std::ptrdiff_t>(to.size()),
                  from.begin() + static_cast<std::ptrdiff_t>(to.size() + n));
        budget -= n;
    }
    bool whole = true;
    for (int i = 0; i < 2; ++i)
        if (write->sources[i] && write->targets[i] && write->targets[i]->size() < write->sources[i]->size())
            whole = false;
    if (!whole) {
        // The next slice from the event loop's timer, once the input that came in meanwhile is
        // handled (queued calls would all run in one turn).
        recoveryCopyTimer.StartOnce(1);
        return;
    }
    write->sources[0] = write->sources[1] = nullptr;
    write->thread = std::thread([this, write] {
        write->status = WriteRecoveryFile(write->path, write->drawing, write->error, &write->progress);
        write->drawing = DrawingCopy();
        write->done = true;
        CallAfter([this] { FinishRecoveryWrite(false, true); });
    });
}

void VantrelFrame::FinishRecoveryWrite(bool wait, bool report) {
    if (!recoveryWrite || (!wait && !recoveryWrite->done)) return;
    // Still copying: there is no thread to wait for, and the copy is dropped.
    if (recoveryWrite->thread.joinable()) recoveryWrite->thread.join();
    const std::shared_ptr<RecoveryWrite> write = std::move(recoveryWrite);
    recoveryWrite.reset();
    if (write->status == RecoveryStatus::Done) {
        recoveryOwned = true;
        return;
    }
    recoveryCurrent = false;
    if (write->status == RecoveryStatus::Failed && report) Messages().Error(write->error);
}

bool VantrelFrame::RecoveryWriting() const { return recoveryWrite != nullptr; }

void VantrelFrame::OnRecoveryTimer(wxTimerEvent&) {
    if (!HasUnsavedChanges()) {
        recoveryTimer.Stop();
        return;
    }
    if (recoveryWrite) {
        if (!recoveryWrite->done) return;  // the next tick tries again
        FinishRecoveryWrite(false, true);
    }
    if (!recoveryCurrent || !wxFileExists(recoveryFile)) StartRecoveryWrite();
}

// Reads the recovery file on a worker thread while this one waits, showing a progress dialog
// with Cancel once the read has taken progressDelay milliseconds.
static RecoveryStatus ReadWithProgress(const VantrelDialogs& dialogs, int progressDelay,
                                       const std::string& path, DrawingCopy& drawing, std::string& error) {
    RecoveryProgress progress;
    RecoveryStatus status = RecoveryStatus::Failed;
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        status = ReadRecoveryFile(path, drawing, error, &progress);
        finished = true;
    });
    {
        wxBusyCursor busy;
        std::unique_ptr<VantrelProgress> dialog;
        const auto start = std::chrono::steady_clock::now();
        for (;;) {
            if (!dialog && dialogs.progress &&
                std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(progressDelay))
                dialog = dialogs.progress("Restoring the Drawing", "Reading the recovery file...");
            if (dialog &&
                !dialog->Update(progress.permille, progress.permille < 400 ? "Reading the recovery file..."
                                                                           : "Growing the stage again..."))
                progress.cancel = true;
            if (finished) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    worker.join();
    // Cancel pressed as the read ended: the user still asked for no restore.
    if (progress.cancel && status == RecoveryStatus::Done) status = RecoveryStatus::Cancelled;
    return status;
}

bool VantrelFrame::OfferRecovery() {
    if (recoveryFile.empty() || !wxFileExists(recoveryFile)) return false;
    // The drawing named when it had a shape file: "Restore the unsaved drawing 'carpet.pts' ...".
    const std::string name = RecoveredShapeName(PathBytes(recoveryFile));
    const wxString named = name.empty() ? wxString("the unsaved drawing")
                                        : "the unsaved drawing '" + FromPathBytes(name).GetFullName() + "'";
    const int answer = dialogs.messageBox("Restore " + named + " from your last session?", "Unsaved drawing",
                                          wxYES_NO | wxICON_QUESTION, this);
    if (answer == wxNO) {
        wxRemoveFile(recoveryFile);
        return false;
    }
    // A box closed without an answer keeps the file for the next start.
    if (answer != wxYES) return false;

    DrawingCopy drawing;
    std::string error;
    const RecoveryStatus status =
        ReadWithProgress(dialogs, progressDelay, PathBytes(recoveryFile), drawing, error);
    // Cancelled: the file stays for the next start, the editor starts empty.
    if (status == RecoveryStatus::Cancelled) {
        AppendMessage(
            "The unsaved drawing was not restored; its recovery file stays until this session's own "
            "unsaved drawing replaces it.\n",
            false);
        return false;
    }
    if (status == RecoveryStatus::Failed) {
        Messages().Error(error);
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
