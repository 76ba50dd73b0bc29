// The growth preview in the real frame: the carpet generator (the 3 x 3 ring) pressed "Forward"
// from stage s to s + 1 for s = 1..6 (stage 7 is 2,187 cells a side), timing the button's
// handler (next stage, grid enlargement, Stage box) and, separately, the repaint of the canvas
// that follows it. Needs a display (scripts/bench.sh uses xvfb-run).
#include <benchmark/benchmark.h>

#include <iostream>

#include <wx/wx.h>

#include "EditorBench.h"
#include "gui/VantrelCanvas.h"
#include "gui/VantrelFrame.h"

using namespace vantrel::model;

static VantrelFrame* frame = nullptr;

static void PressForward() {
    wxCommandEvent event(wxEVT_BUTTON, ID_FORWARD);
    event.SetEventObject(EditorBench::ForwardButton(frame));
    EditorBench::ForwardButton(frame)->ProcessWindowEvent(event);
}

// The start-up grid with the carpet drawn, advanced to stage.
static void CarpetAtStage(int stage) {
    EditorBench::QuadrantChoice(frame)->SetSelection(0);
    frame->ApplyQuadrant();
    EditorBench::Grid(frame).Clear();
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            if (x != 1 || y != 1) EditorBench::Grid(frame).Set(x, y, 1);
    while (EditorBench::Growth(frame).stage < stage) PressForward();
}

// Restores the frame's preview state saved by Save.
struct PreviewSnapshot {
    CellGrid grid, base;
    GrowthState growth;
    void Save() {
        grid = EditorBench::Grid(frame);
        base = EditorBench::PreviewBase(frame);
        growth = EditorBench::Growth(frame);
    }
    void Restore() const {
        EditorBench::Grid(frame) = grid;
        EditorBench::PreviewBase(frame) = base;
        EditorBench::Growth(frame) = growth;
        EditorBench::Canvas(frame)->UpdateVirtualSize();
    }
};

static void BM_ForwardButton(benchmark::State& state) {
    const int from = static_cast<int>(state.range(0));
    CarpetAtStage(from);
    PreviewSnapshot start;
    start.Save();
    for (auto _ : state) {
        state.PauseTiming();
        start.Restore();
        state.ResumeTiming();
        PressForward();
    }
    state.counters["stage"] = from + 1;
    state.counters["grid_side"] = static_cast<double>(EditorBench::Grid(frame).Width());
}
BENCHMARK(BM_ForwardButton)->DenseRange(1, 6)->Unit(benchmark::kMillisecond);

// The repaint after the Forward to stage + 1: invalidate the canvas and let it paint at once.
static void BM_RepaintAfterForward(benchmark::State& state) {
    const int to = static_cast<int>(state.range(0)) + 1;
    CarpetAtStage(to);
    Pump(3);
    for (auto _ : state) {
        EditorBench::Canvas(frame)->Refresh(false);
        EditorBench::Canvas(frame)->Update();
    }
    state.counters["stage"] = to;
}
BENCHMARK(BM_RepaintAfterForward)->DenseRange(1, 6)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    frame = StartEditor(argc, argv);
    if (!frame) return 1;

    // The table goes to standard error, beside the toolkit's own messages.
    benchmark::ConsoleReporter reporter;
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    StopEditor(frame);
    return 0;
}
