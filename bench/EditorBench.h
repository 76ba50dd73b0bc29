#ifndef VANTREL_BENCH_EDITORBENCH_H
#define VANTREL_BENCH_EDITORBENCH_H

// Start-up and shut-down shared by the editor's benchmark programs, which run a real frame and
// so need a display (scripts/bench.sh uses xvfb-run).

#include <iostream>

#include <wx/wx.h>

#include "gui/VantrelCanvas.h"
#include "gui/VantrelFrame.h"

using namespace vantrel::model;

// The frame's private state, which the benchmarks set up directly (the frame's friend).
struct EditorBench {
    static CellGrid& Grid(VantrelFrame* frame) { return frame->grid; }
    static CellGrid& PreviewBase(VantrelFrame* frame) { return frame->previewBase; }
    static GrowthState& Growth(VantrelFrame* frame) { return frame->growth; }
    static VantrelCanvas* Canvas(VantrelFrame* frame) { return frame->canvas; }
    static wxTextCtrl* MessagePane(VantrelFrame* frame) { return frame->messagePane; }
    static wxButton* ForwardButton(VantrelFrame* frame) { return frame->forwardButton; }
    static wxChoice* QuadrantChoice(VantrelFrame* frame) { return frame->quadrantChoice; }
    static VantrelDialogs& Dialogs(VantrelFrame* frame) { return frame->dialogs; }
    // The recovery timer's tick, as the toolkit delivers it.
    static void RecoveryTimerFires(VantrelFrame* frame) {
        wxTimerEvent event(frame->recoveryTimer);
        frame->OnRecoveryTimer(event);
    }
    // The drawing counts as changed since the recovery file was last written.
    static void ForgetRecoveryWritten(VantrelFrame* frame) { frame->recoveryCurrent = false; }
    // A recovery file is still being written.
    static bool RecoveryWriting(VantrelFrame* frame) { return frame->RecoveryWriting(); }
};

// Lets the toolkit handle what is pending, rounds times, 5 ms apart.
inline void Pump(int rounds) {
    for (int i = 0; i < rounds; ++i) {
        wxYield();
        wxTheApp->ProcessPendingEvents();
        wxMilliSleep(5);
    }
}

// Starts the toolkit and shows a frame; null, with a line on std::cerr, when there is no display.
inline VantrelFrame* StartEditor(int& argc, char** argv) {
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::cerr << "no display: run under xvfb-run\n";
        return nullptr;
    }
    wxLog::SetActiveTarget(new wxLogStderr);
    VantrelFrame* frame = new VantrelFrame;
    frame->SetRecoveryFile(wxEmptyString);  // a benchmark leaves no drawing to restore
    frame->Show();
    Pump(40);
    return frame;
}

inline void StopEditor(VantrelFrame* frame) {
    frame->Destroy();
    wxTheApp->ProcessIdle();
    wxEntryCleanup();
}

#endif
