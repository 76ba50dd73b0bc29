// Figures for the assembly window, in a real frame under a display (scripts/bench.sh uses
// xvfb-run):
// - BM_AssemblyPaint: one paint of the view (the picture of the area in view and its bitmap) of
//   the carpet's assembly grown inside a box of 100 x 100 and of 4,000 x 4,000 positions, at the
//   same zoom, centred on the assembly; the ratio of the 4,000 to the 100 is printed at the end
//   for each zoom (target: at most 1.5), from the least processor time of 7 repetitions. Below zoom 0 the first paint makes the summaries of the
//   chunks in view; the timed paints are the repaints after it. BM_AssemblyWindowRepaint: the same through the toolkit
//   (Refresh and Update of the window).
// - BM_PlayCarpet: the window playing the carpet at full speed under a tile bound of 20 and 100
//   million tiles (stages 7 and 8, as `vantrel-cli simulate examples/carpet.pts --max-tiles N`
//   grows them), in FIFO and in the random order: Play, then the toolkit's events handled until
//   the worker has grown to the end (a worker grows while the timer draws a frame every 40 ms
//   with the view following the growth); attachments_per_second is the attachments per second
//   of wall time from Play to the end of growth, paint included (target: at least half of
//   `vantrel-cli simulate`'s), attachments_per_cpu_second the same per second of the process's
//   processor time (both threads; the machine may be shared; the load average is printed at the
//   end), growth_share the part of the wall time the worker spent growing, frames_per_second the
//   frames drawn. The run with move=1 pans and zooms the view while it grows and says how long a
//   change of the view takes to be painted.
// - BM_InspectAndStepCarpet: the carpet's stage 8 (25 million tiles) grown to the end, then what
//   a user does with the tile inspector and the steps: the pointer moved over 200 tiles (the
//   first hover counts the tiles of each type), a tile pinned and unpinned, Step Back three times
//   (each grows the run again to one tile fewer, on the worker), Step and Play to the end. Each
//   action, and each round of the window's events while it grows, is timed with its paint:
//   longest_pause_ms is the longest, hover_max_ms, step_back_max_ms and so on each kind's longest.
// - BM_PlayKineticCarpet: the window playing the carpet in the kinetic model (Gmc 19, Gse 10,
//   random seed 0, no stage box) at full speed to 20,000 and 100,000 tiles: events_per_second of
//   wall time from Play to the end of growth, paint and the status line's mismatch counts
//   included, against bare_events_per_second, the same run made by the kinetic simulator alone
//   before it; window_share is their ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <string>

#include <wx/dcmemory.h>
#include <wx/wx.h>

#include "EditorBench.h"
#include "gui/VantrelAssemblyCanvas.h"
#include "gui/VantrelAssemblyFrame.h"
#include "gui/VantrelFrame.h"
#include "pictures/AssemblyRenderer.h"

using namespace vantrel::model;
using namespace vantrel::assembly;
using namespace vantrel::pictures;

// The assembly window's state, which the benchmark sets up directly (the window's friend).
struct AssemblyBench {
    static Simulator& Sim(VantrelAssemblyFrame* w) { return w->simulator; }
    static const TileTypes& Types(VantrelAssemblyFrame* w) { return w->types; }
    static const std::vector<SeedPlacement>& Seeds(VantrelAssemblyFrame* w) { return w->seeds; }
    static VantrelAssemblyCanvas* Canvas(VantrelAssemblyFrame* w) { return w->canvas; }
    static void FullSpeed(VantrelAssemblyFrame* w) { w->speed = 0; }
    static double GrowthSeconds(VantrelAssemblyFrame* w) { return w->growthSeconds; }
    static bool Stopped(VantrelAssemblyFrame* w) { return w->stopped; }
    static AssemblySummaries& Summaries(VantrelAssemblyFrame* w) { return w->summaries; }
    static void StopFollowing(VantrelAssemblyFrame* w) { w->followGrowth = false; }
    static void Order(VantrelAssemblyFrame* w, GrowthOrder order) { w->order = order; }
    // The worker has ended: growth is over (the next frame stops the run).
    static bool WorkerDone(VantrelAssemblyFrame* w) { return w->workerDone; }
    // The tile bound in the field too: Play applies the field's value, and a field left at its
    // default would restart the run with that bound.
    // "Model:" set to kTAM (or back to aTAM) with the free energies, and "Stage box" set, as a
    // user sets them.
    static void Model(VantrelAssemblyFrame* w, bool kinetic, const char* gmc, const char* gse,
                      bool stageBox) {
        w->stageBox->SetValue(stageBox);
        w->growStage = stageBox;
        w->modelChoice->SetSelection(kinetic ? 1 : 0);
        w->gmcText->ChangeValue(gmc);
        w->gseText->ChangeValue(gse);
        w->ApplySettings();
    }
    static const KineticSimulator& Kinetic(VantrelAssemblyFrame* w) { return w->kinetic; }
    static void MaxTiles(VantrelAssemblyFrame* w, long long tiles) {
        w->tilesText->ChangeValue(wxString::FromUTF8(GroupThousands(tiles)));
        w->maxTiles = tiles;
        w->StartRun();
    }
};

namespace {

VantrelFrame* frame = nullptr;

// The assembly window with the carpet (examples/carpet.pts) drawn and simulated, as the
// Simulate Assembly button opens it.
VantrelAssemblyFrame* CarpetWindow() {
    if (frame->AssemblyWindow()) return frame->AssemblyWindow();
    CellGrid& grid = EditorBench::Grid(frame);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            if (x != 1 || y != 1) grid.Set(x, y, 1);
    frame->SimulateAssembly();
    Pump(20);
    return frame->AssemblyWindow();
}

// The carpet grown to the end inside a box of side x side positions, from 20 positions south and
// west of the seed (where the transition blocks reach), the view at zoom and centred on the
// assembly.
void GrowInBox(long long side, int zoom) {
    VantrelAssemblyFrame* window = CarpetWindow();
    Simulator& simulator = AssemblyBench::Sim(window);
    static long long grown = -1;
    if (grown != side) {
        SimulationOptions options;
        options.maxTiles = 1LL << 40;
        options.checks = false;
        options.bounded = true;
        options.box = {7 - 20, 7 - 20, 7 - 20 + side - 1, 7 - 20 + side - 1};
        NullSink quiet;
        simulator.Start(AssemblyBench::Types(window), AssemblyBench::Seeds(window), options, quiet);
        simulator.Run(1LL << 40);
        AssemblyBench::Summaries(window).Clear();
        grown = side;
    }
    AssemblyViewport& view = AssemblyBench::Canvas(window)->View();
    view.zoom = zoom;
    const SiteBox box = simulator.BoundingBox();
    CentreOn(view, (box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2);
    AssemblyBench::StopFollowing(window);
    AssemblyBench::Canvas(window)->ViewChanged();
    Pump(3);
}

// The least of the repetitions: on a shared machine the others only add time.
double Least(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

// One paint of the view into a bitmap of the window's size.
void BM_AssemblyPaint(benchmark::State& state) {
    GrowInBox(state.range(0), static_cast<int>(state.range(1)));
    VantrelAssemblyCanvas* canvas = AssemblyBench::Canvas(CarpetWindow());
    const wxSize size = canvas->GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    wxMemoryDC dc(bitmap);
    for (auto _ : state) canvas->PaintView(dc);
    const Simulator& simulator = AssemblyBench::Sim(CarpetWindow());
    state.counters["tiles"] = static_cast<double>(simulator.TilesPlaced());
    state.SetLabel(std::to_string(size.x) + "x" + std::to_string(size.y) + " window, box " +
                   std::to_string(simulator.BoundingBox().Width()) + "x" +
                   std::to_string(simulator.BoundingBox().Height()));
}
BENCHMARK(BM_AssemblyPaint)
    ->Args({100, 0})
    ->Args({4000, 0})
    ->Args({100, 3})
    ->Args({4000, 3})
    ->Args({100, -3})
    ->Args({4000, -3})
    ->Args({100, -6})
    ->Args({4000, -6})
    ->Repetitions(7)
    ->ComputeStatistics("min", Least)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// A real repaint of the view: invalidate it and let the toolkit paint it at once.
void BM_AssemblyWindowRepaint(benchmark::State& state) {
    GrowInBox(state.range(0), static_cast<int>(state.range(1)));
    VantrelAssemblyCanvas* canvas = AssemblyBench::Canvas(CarpetWindow());
    for (auto _ : state) {
        canvas->Refresh(false);
        canvas->Update();
    }
}
BENCHMARK(BM_AssemblyWindowRepaint)
    ->Args({100, 0})
    ->Args({4000, 0})
    ->Repetitions(7)
    ->ComputeStatistics("min", Least)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// Playing the carpet at full speed from the seed to the end of growth under a tile bound of
// range(0) million tiles (20: stage 7, 3.1 million tiles; 100: stage 8, 25 million tiles), in
// FIFO order (range(1) 0) or the random order (1), the events of the toolkit handled as they
// come while the worker grows. With range(2) 1 the view is panned and zoomed every 20 ms while
// the assembly grows, as a user would, each change painted at once (Update): view_change_ms is
// the mean time of one change with its paint, view_change_max_ms the longest; longest_event_ms is
// the longest the window's thread took to handle what was pending (a frame, a change), which
// bounds how long any input waits.
void BM_PlayCarpet(benchmark::State& state) {
    VantrelAssemblyFrame* window = CarpetWindow();
    const long long bound = state.range(0) * 1000000;
    const bool random = state.range(1) != 0, moveView = state.range(2) != 0;
    long long attachments = 0, frames = 0, changes = 0;
    // The view's paints, counted by a handler bound once for all the runs.
    static int paints = 0;
    static bool counting = false;
    if (!counting) {
        AssemblyBench::Canvas(window)->Bind(wxEVT_PAINT, [](wxPaintEvent& event) {
            ++paints;
            event.Skip();
        });
        counting = true;
    }
    double seconds = 0, cpuSeconds = 0, growthSeconds = 0, changeSeconds = 0, longestChange = 0,
           longestEvents = 0;
    using Clock = std::chrono::steady_clock;
    auto since = [](Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); };
    for (auto _ : state) {
        state.PauseTiming();
        AssemblyBench::Order(window, random ? GrowthOrder::Random : GrowthOrder::Fifo);
        AssemblyBench::MaxTiles(window, bound);
        AssemblyBench::FullSpeed(window);
        window->FitAssembly();
        state.ResumeTiming();
        const auto start = Clock::now();
        const std::clock_t cpuStart = std::clock();
        const long long before = AssemblyBench::Sim(window).Attachments();
        paints = 0;
        window->Play();
        auto lastChange = start;
        while (!AssemblyBench::WorkerDone(window)) {
            const auto handled = Clock::now();
            wxYield();
            longestEvents = std::max(longestEvents, since(handled));
            if (moveView && Clock::now() - lastChange >= std::chrono::milliseconds(20)) {
                const auto changed = Clock::now();
                VantrelAssemblyCanvas* canvas = AssemblyBench::Canvas(window);
                // Zoom in, pan, zoom out, pan back: the view stays about the assembly.
                switch (changes % 4) {
                    case 0: window->ZoomIn(); break;
                    case 1: ScrollByPixels(canvas->View(), 64, 48); break;
                    case 2: window->ZoomOut(); break;
                    default: ScrollByPixels(canvas->View(), -64, -48); break;
                }
                window->StopFollowing();
                canvas->ViewChanged();
                canvas->Update();
                const double took = since(changed);
                changeSeconds += took;
                longestChange = std::max(longestChange, took);
                ++changes;
                lastChange = Clock::now();
            }
            wxMilliSleep(1);
        }
        frames += paints;
        seconds += since(start);
        cpuSeconds += static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        // The checks and the report once the run stops, not timed.
        while (!AssemblyBench::Stopped(window)) {
            wxYield();
            wxMilliSleep(1);
        }
        growthSeconds += AssemblyBench::GrowthSeconds(window);
        attachments += AssemblyBench::Sim(window).Attachments() - before;
    }
    AssemblyBench::Order(window, GrowthOrder::Fifo);
    state.counters["attachments_per_second"] = attachments / seconds;
    state.counters["attachments_per_cpu_second"] = attachments / cpuSeconds;
    state.counters["growth_share"] = growthSeconds / seconds;
    state.counters["frames_per_second"] = frames / seconds;
    state.counters["longest_event_ms"] = 1000 * longestEvents;
    if (changes > 0) {
        state.counters["view_change_ms"] = 1000 * changeSeconds / changes;
        state.counters["view_change_max_ms"] = 1000 * longestChange;
    }
    state.counters["tiles"] = static_cast<double>(AssemblyBench::Sim(window).TilesPlaced());
    state.SetLabel(std::string(random ? "random" : "FIFO") + (moveView ? ", panned and zoomed" : ""));
}
BENCHMARK(BM_PlayCarpet)
    ->ArgNames({"Mtiles", "random", "move"})
    ->Args({20, 0, 0})
    ->Args({20, 1, 0})
    ->Args({100, 0, 0})
    ->Args({100, 1, 0})
    ->Args({100, 0, 1})
    ->Unit(benchmark::kSecond)
    ->Iterations(2)
    ->UseRealTime();

void BM_PlayKineticCarpet(benchmark::State& state) {
    VantrelAssemblyFrame* window = CarpetWindow();
    const long long bound = state.range(0);
    AssemblyBench::Model(window, true, "19", "10", false);
    using Clock = std::chrono::steady_clock;
    auto since = [](Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); };
    double seconds = 0, bareSeconds = 0;
    long long events = 0, bareEvents = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The same run by the simulator alone.
        {
            KineticSimulator bare;
            KineticOptions options;
            options.gmc = 19;
            options.gse = 10;
            options.maxTiles = bound;
            NullSink quiet;
            bare.Start(AssemblyBench::Types(window), {}, AssemblyBench::Seeds(window), options, quiet);
            const auto start = Clock::now();
            bare.RunToEnd();
            bareSeconds += since(start);
            bareEvents += bare.Events();
        }
        AssemblyBench::MaxTiles(window, bound);
        AssemblyBench::FullSpeed(window);
        window->FitAssembly();
        state.ResumeTiming();
        const auto start = Clock::now();
        window->Play();
        while (!AssemblyBench::WorkerDone(window)) {
            wxYield();
            wxMilliSleep(1);
        }
        seconds += since(start);
        while (!AssemblyBench::Stopped(window)) {
            wxYield();
            wxMilliSleep(1);
        }
        events += AssemblyBench::Kinetic(window).Events();
    }
    state.counters["events_per_second"] = events / seconds;
    state.counters["bare_events_per_second"] = bareEvents / bareSeconds;
    state.counters["window_share"] = (events / seconds) / (bareEvents / bareSeconds);
    state.counters["events"] = static_cast<double>(events) / static_cast<double>(state.iterations());
    state.counters["tiles"] = static_cast<double>(AssemblyBench::Kinetic(window).Tiles());
    AssemblyBench::Model(window, false, "17", "8.5", true);
}
BENCHMARK(BM_PlayKineticCarpet)
    ->ArgNames({"tiles"})
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

// The carpet's stage 8 grown to the end at full speed, then inspected and stepped, each action
// timed with the repaint it causes.
void BM_InspectAndStepCarpet(benchmark::State& state) {
    VantrelAssemblyFrame* window = CarpetWindow();
    using Clock = std::chrono::steady_clock;
    std::map<std::string, double> longest;
    auto timed = [&](const std::string& kind, const std::function<void()>& action) {
        const auto start = Clock::now();
        action();
        AssemblyBench::Canvas(window)->Update();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        longest[kind] = std::max(longest[kind], ms);
    };
    VantrelAssemblyCanvas* canvas = AssemblyBench::Canvas(window);
    auto mouse = [&](wxEventType type, long long x, long long y) {
        long long left = 0, top = 0, side = 0;
        PixelsOfPosition(canvas->View(), x, y, left, top, side);
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(static_cast<int>(left + side / 2), static_cast<int>(top + side / 2)));
        event.SetLeftDown(type == wxEVT_LEFT_DOWN);
        event.SetEventObject(canvas);
        canvas->ProcessWindowEvent(event);
    };
    for (auto _ : state) {
        state.PauseTiming();
        AssemblyBench::Order(window, GrowthOrder::Fifo);
        AssemblyBench::MaxTiles(window, 100000000);
        AssemblyBench::FullSpeed(window);
        window->Play();
        while (!AssemblyBench::Stopped(window)) {
            wxYield();
            wxMilliSleep(1);
        }
        // The view at 8 pixels a tile about the seed's corner of the carpet.
        AssemblyViewport& view = canvas->View();
        view.zoom = 3;
        CentreOn(view, 40, 40);
        window->StopFollowing();
        canvas->ViewChanged();
        canvas->Update();
        state.ResumeTiming();
        for (int i = 0; i < 200; ++i) timed("hover", [&] { mouse(wxEVT_MOTION, 7 + i % 50, 7 + i / 4); });
        timed("pin", [&] {
            mouse(wxEVT_LEFT_DOWN, 20, 20);
            mouse(wxEVT_LEFT_UP, 20, 20);
        });
        timed("unpin", [&] { window->Unpin(); });
        // Each Step Back grows the 25 million tiles again on the worker: the window's events
        // meanwhile are timed until it has paused there.
        for (int i = 0; i < 3; ++i) {
            timed("step_back", [&] { window->StepBack(); });
            while (window->IsPlaying())
                timed("step_back_event", [&] {
                    wxYield();
                    wxMilliSleep(1);
                });
        }
        timed("step", [&] { window->Step(); });
        // Play to the end: the longest the window's thread takes for one round of its events.
        window->Play();
        while (!AssemblyBench::Stopped(window)) timed("play_event", [&] { wxYield(); });
    }
    double worst = 0;
    for (const auto& kind : longest) {
        state.counters[kind.first + "_max_ms"] = kind.second;
        worst = std::max(worst, kind.second);
    }
    state.counters["longest_pause_ms"] = worst;
    state.counters["tiles"] = static_cast<double>(AssemblyBench::Sim(window).TilesPlaced());
}
BENCHMARK(BM_InspectAndStepCarpet)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// Prints the usual table and keeps the least processor time of the repeated runs for the ratios
// (a paint is work of this process alone; on a shared machine its wall time mostly measures the
// others, and single runs vary).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min") {
                std::string name = run.run_name.str();
                name = name.substr(0, name.find("/repeats:"));
                times[name] = run.GetAdjustedCPUTime();
            }
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    frame = StartEditor(argc, argv);
    if (!frame) return 1;

    // The table goes to standard error, beside the toolkit's own messages.
    RatioReporter reporter;
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const char* pairs[][3] = {
        {"BM_AssemblyPaint/100/0", "BM_AssemblyPaint/4000/0", "paint at 1 pixel a tile"},
        {"BM_AssemblyPaint/100/3", "BM_AssemblyPaint/4000/3", "paint at 8 pixels a tile"},
        {"BM_AssemblyPaint/100/-3", "BM_AssemblyPaint/4000/-3", "paint at 8 x 8 tiles a pixel"},
        {"BM_AssemblyPaint/100/-6", "BM_AssemblyPaint/4000/-6", "paint at 64 x 64 tiles a pixel"},
        {"BM_AssemblyWindowRepaint/100/0", "BM_AssemblyWindowRepaint/4000/0", "window repaint"}};
    for (auto& pair : pairs) {
        if (reporter.times.count(pair[0]) && reporter.times.count(pair[1]) && reporter.times[pair[0]] > 0)
            std::cerr << "Ratio of the " << pair[2] << " processor time, 4,000 x 4,000 box to 100 x 100 box: "
                      << reporter.times[pair[1]] / reporter.times[pair[0]] << "\n";
    }
    std::ifstream load("/proc/loadavg");
    std::string average;
    std::getline(load, average);
    std::cerr << "Load average (1, 5, 15 minutes ...): " << average << "\n";
    StopEditor(frame);
    return 0;
}
