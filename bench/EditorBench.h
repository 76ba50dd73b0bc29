#ifndef VANTREL_BENCH_EDITORBENCH_H
#define VANTREL_BENCH_EDITORBENCH_H

// Start-up and shut-down shared by the editor's benchmark programs, which run a real frame and
// so need a display (scripts/bench.sh uses xvfb-run).

#include <iostream>

#include <wx/wx.h>

#include "gui/VantrelFrame.h"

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
