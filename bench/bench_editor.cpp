// Figures for the editor's two performance mends:
// - the canvas repaint costs about the same for a 4,001 x 4,001 grid as for the start-up
//   101 x 101 grid (only the cells in view are painted); the ratio is printed at the end;
// - 10,000 lines of 60 characters written to the message sink reach the message pane quickly, and so
//   does one long line written in 40,000 pieces (the redirection appends whole lines).
// Runs a hidden-less real frame, so it needs a display (scripts/bench.sh uses xvfb-run).
#include <benchmark/benchmark.h>

#include <iostream>
#include <map>
#include <string>

#include <wx/dcmemory.h>
#include <wx/wx.h>

#include "EditorBench.h"
#include "gui/VantrelCanvas.h"
#include "gui/VantrelFrame.h"

using namespace vantrel::model;

static VantrelFrame* frame = nullptr;

// An n x n grid with a Sierpinski pattern selected (a cell is on when x AND y is 0: about n^1.58
// cells spread over the whole grid), cell size 16, scrolled to the bottom-left like at start-up.
static void ShowGrid(int n) {
    EditorBench::Grid(frame) = CellGrid(0, n - 1, 0, n - 1);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if ((x & y) == 0) EditorBench::Grid(frame).Set(x, y, 1);
    EditorBench::Canvas(frame)->SetCellSize(16);
    EditorBench::Canvas(frame)->Scroll(0, 10000000);
    Pump(3);
}

// One repaint of the whole window, as the paint handler does it, into a bitmap of its size.
static void BM_Paint(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ShowGrid(n);
    VantrelCanvas* canvas = EditorBench::Canvas(frame);
    const wxSize client = canvas->GetClientSize();
    wxBitmap bitmap(client.x, client.y, 24);
    wxMemoryDC dc(bitmap);
    canvas->DoPrepareDC(dc);
    const wxRect area(canvas->CalcUnscrolledPosition(wxPoint(0, 0)), client);
    for (auto _ : state) canvas->PaintArea(dc, area);
    state.counters["cells"] = static_cast<double>(EditorBench::Grid(frame).CellCount());
    state.SetLabel(std::to_string(client.x) + "x" + std::to_string(client.y) + " window");
}
BENCHMARK(BM_Paint)->Arg(101)->Arg(4001)->Unit(benchmark::kMicrosecond);

// A real repaint of the canvas window: invalidate it and let the toolkit paint it at once.
static void BM_WindowRepaint(benchmark::State& state) {
    ShowGrid(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        EditorBench::Canvas(frame)->Refresh(false);
        EditorBench::Canvas(frame)->Update();
    }
}
BENCHMARK(BM_WindowRepaint)->Arg(101)->Arg(4001)->Unit(benchmark::kMicrosecond);

// 10,000 lines of 60 characters through the editor's message sink into the message pane.
static void BM_CoutToPane(benchmark::State& state) {
    const std::string line(60, 'x');
    long long length = 0;
    for (auto _ : state) {
        state.PauseTiming();
        EditorBench::MessagePane(frame)->Clear();
        state.ResumeTiming();
        for (int i = 0; i < 10000; ++i) frame->Messages().Message(line + '\n');
        length = EditorBench::MessagePane(frame)->GetLastPosition();
    }
    state.counters["pane_chars"] = static_cast<double>(length);
}
BENCHMARK(BM_CoutToPane)->Unit(benchmark::kMillisecond)->Iterations(5);

// One line of 10,000 "(x,y)" tuples written one output operation at a time, as the generator
// echoes a shape, then its line end.
static void BM_LongLineToPane(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        EditorBench::MessagePane(frame)->Clear();
        state.ResumeTiming();
        MessageSink& out = frame->Messages();
        out.Message("PointSet: ");
        for (int i = 0; i < 10000; ++i) Say(out) << "(" << i << "," << i << ")";
        out.Message("\n");
    }
    state.counters["pane_chars"] = static_cast<double>(EditorBench::MessagePane(frame)->GetLastPosition());
}
BENCHMARK(BM_LongLineToPane)->Unit(benchmark::kMillisecond)->Iterations(5);

// Prints the usual table and keeps each run's real time for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    frame = StartEditor(argc, argv);
    if (!frame) return 1;

    // The table goes to standard error, beside the toolkit's own messages.
    RatioReporter reporter;
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const char* pairs[][3] = {{"BM_Paint/101", "BM_Paint/4001", "paint"},
                              {"BM_WindowRepaint/101", "BM_WindowRepaint/4001", "window repaint"}};
    for (auto& pair : pairs) {
        if (reporter.times.count(pair[0]) && reporter.times.count(pair[1]) && reporter.times[pair[0]] > 0)
            std::cerr << "Ratio of the " << pair[2] << " time, 4,001 x 4,001 grid to 101 x 101 grid: "
                      << reporter.times[pair[1]] / reporter.times[pair[0]] << "\n";
    }
    StopEditor(frame);
    return 0;
}
