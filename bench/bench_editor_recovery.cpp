// The recovery file of the real frame for the filled 20 x 20 square grown to stage 3 (8,000 x
// 8,000 cells, all black): the longest pause of the window's event loop during one automatic
// save (the timer's handler, then every turn of the loop until the file is complete), in wall
// time and in the GUI thread's processor time, the file's size, and restoring it at the next
// start (the question answered Yes) against growing the stage again with two Forwards. Needs a display (scripts/bench.sh uses xvfb-run).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iostream>

#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/wx.h>

#include "EditorBench.h"
#include "gui/VantrelFrame.h"

using namespace vantrel::model;

static VantrelFrame* frame = nullptr;

using Clock = std::chrono::steady_clock;

static double MillisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Processor time of this thread (the GUI thread) in milliseconds: on a loaded machine a turn's
// wall time also holds the time the thread waited for a processor.
static double ThreadCpuMillis() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

static void PressForward() {
    wxCommandEvent event(wxEVT_BUTTON, ID_FORWARD);
    event.SetEventObject(EditorBench::ForwardButton(frame));
    EditorBench::ForwardButton(frame)->ProcessWindowEvent(event);
}

// The 20 x 20 square drawn on the start-up grid, as one stroke would leave it (unsaved), and
// grown to stage 3.
static void SquareAtStage3() {
    EditorBench::QuadrantChoice(frame)->SetSelection(0);
    frame->ApplyQuadrant();
    EditorBench::Grid(frame).Clear();
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 20; ++y) EditorBench::Grid(frame).Set(x, y, 1);
    PressForward();
    PressForward();
}

static double FileBytes(const wxString& path) {
    const wxULongLong size = wxFileName::GetSize(path);
    return size == wxInvalidSize ? 0.0 : size.ToDouble();
}

// One automatic save: the timer's handler and the turns of the event loop until the file is
// complete. The figure is the longest of those pauses.
static void BM_AutosavePause(benchmark::State& state) {
    SquareAtStage3();
    Pump(20);  // the repaint after the Forwards is not the save's
    double longest = 0, handler = 0, longestCpu = 0;
    for (auto _ : state) {
        EditorBench::ForgetRecoveryWritten(frame);
        if (wxFileExists(frame->GetRecoveryFile())) wxRemoveFile(frame->GetRecoveryFile());
        Clock::time_point start = Clock::now();
        double cpu = ThreadCpuMillis();
        EditorBench::RecoveryTimerFires(frame);
        handler = std::max(handler, MillisSince(start));
        longestCpu = std::max(longestCpu, ThreadCpuMillis() - cpu);
        // One iteration of the event loop a turn (wxYield would go on while the slices' timer
        // keeps being due, and count many turns as one).
        wxGUIEventLoop loop;
        wxEventLoopActivator active(&loop);
        while (EditorBench::RecoveryWriting(frame)) {
            start = Clock::now();
            cpu = ThreadCpuMillis();
            loop.DispatchTimeout(5);
            wxTheApp->ProcessPendingEvents();
            longest = std::max(longest, MillisSince(start));
            longestCpu = std::max(longestCpu, ThreadCpuMillis() - cpu);
            wxMilliSleep(1);
        }
    }
    // The timer's handler, and the longest turn of the event loop while the file was written, in
    // wall time and in the GUI thread's processor time.
    state.counters["handler_ms"] = handler;
    state.counters["longest_turn_ms"] = longest;
    state.counters["longest_pause_ms"] = std::max(handler, longest);
    state.counters["longest_pause_cpu_ms"] = longestCpu;
    state.counters["file_bytes"] = FileBytes(frame->GetRecoveryFile());
    state.counters["stage"] = EditorBench::Growth(frame).stage;
}
BENCHMARK(BM_AutosavePause)->Iterations(3)->Unit(benchmark::kMillisecond);

// The restore at the next start, answered Yes, against growing stage 3 again from the drawing.
static void BM_Restore(benchmark::State& state) {
    SquareAtStage3();
    EditorBench::ForgetRecoveryWritten(frame);
    frame->WriteRecovery();
    while (EditorBench::RecoveryWriting(frame)) Pump(1);
    const CellGrid written = EditorBench::Grid(frame);
    EditorBench::Dialogs(frame).messageBox = [](const wxString&, const wxString&, long, wxWindow*) {
        return wxYES;
    };
    bool same = false;
    for (auto _ : state) {
        frame->OfferRecovery();
        same = EditorBench::Grid(frame).cells == written.cells;
    }
    const int times = 3;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < times; ++i) SquareAtStage3();
    state.counters["grow_again_ms"] = MillisSince(start) / times;
    state.counters["same_cells"] = same ? 1 : 0;
}
BENCHMARK(BM_Restore)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    frame = StartEditor(argc, argv);
    if (!frame) return 1;
    frame->SetRecoveryFile(wxFileName::CreateTempFileName("vantrel-bench") + ".vrec");

    // The table goes to standard error, beside the toolkit's own messages.
    benchmark::ConsoleReporter reporter;
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    wxRemoveFile(frame->GetRecoveryFile());
    StopEditor(frame);
    return 0;
}
