// The assembly window's run: loading a tileset, starting a run with the stop bounds, Play,
// Pause, Step, Reset, the speed, the frames the timer drives and the end of a run (the checks, the
// report, the fractal check).

#include <algorithm>
#include <new>

#include "commands/SimulateCommand.h"
#include "commands/SimulationReport.h"
#include "gui/VantrelAssemblyCanvas.h"
#include "gui/VantrelAssemblyFrame.h"
#include "gui/VantrelFrame.h"
#include "model/Limits.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::assembly;
using namespace vantrel::pictures;
using namespace vantrel::commands;

namespace {

// Reads a whole number of at least min from a field: blanks and thousands commas are ignored.
bool ParseCount(const wxString& text, long long min, long long& value) {
    wxString digits = text;
    digits.Replace(",", "");
    digits.Replace(" ", "");
    long long n = 0;
    if (digits.empty() || !digits.ToLongLong(&n) || n < min) return false;
    value = n;
    return true;
}

// The threads that share the checks once growth has finished and the fractal check: the cores
// there are, as vantrel-cli simulate takes by default (the findings are the same for any number).
int CheckThreads() { return vantrel::model::DefaultThreads(); }

}  // namespace

void VantrelAssemblyFrame::OnFieldFocusLost(wxFocusEvent& event) {
    event.Skip();
    // After the focus has moved: a box about a bad value must not open inside the focus change.
    CallAfter([this] { ApplyStopBounds(); });
}

bool VantrelAssemblyFrame::Load(const Tileset& tiles, const std::vector<SeedPlacement>& newSeeds,
                                const AssemblySource& newSource) {
    TileTypes compiled;
    if (!CompileTileTypes(tiles, newSource.rules, compiled, messages)) return false;
    timer.Stop();
    StopWorker();
    playing = false;
    types = std::move(compiled);
    palette = MakePalette(types);
    seeds = newSeeds;
    source = newSource;
    loaded = true;
    SetTitle(source.name + " - Assembly - Vantrel");
    if (!StartRun()) {
        loaded = false;
        UpdateControls();
        return false;
    }
    return true;
}

bool VantrelAssemblyFrame::StartRun() {
    SimulationOptions options;
    options.order = order;
    options.maxTiles = maxTiles;
    options.threads = CheckThreads();
    if (source.temperature > vantrel::tiles::Strength()) options.temperature = source.temperature;
    options.bounded = boxRadius >= 0 && !seeds.empty();
    if (options.bounded) {
        options.box.minX = seeds[0].x - boxRadius;
        options.box.maxX = seeds[0].x + boxRadius;
        options.box.minY = seeds[0].y - boxRadius;
        options.box.maxY = seeds[0].y + boxRadius;
    }
    // A drawing grows inside the box of the largest stage of its fractal that fits the bounds, as
    // vantrel-cli simulate grows a shape, and is checked against that stage when the run stops.
    stage = 0;
    if (growStage && source.shape.base > 0 && !seeds.empty()) {
        int chosen = 0;
        SimulationOptions staged = options;
        if (ChooseStageBounds(source.shape, -1, false, seeds[0].x, seeds[0].y, staged, chosen)) {
            options = staged;
            stage = chosen;
        }
    }
    options.keepProblems = kReportedProblems;
    timer.Stop();
    StopWorker();
    playing = false;
    stopped = false;
    broken = false;
    problems.clear();
    problemList->Clear();
    notes.clear();
    noteList->Clear();
    canvas->ClearMark();
    growthSeconds = 0;
    summaries.Clear();
    bool started = false;
    try {
        started = simulator.Start(types, seeds, options, messages);
    } catch (const std::bad_alloc&) {
        messages.Error("Out of memory while placing the seed.\n");
    }
    if (!started) return false;
    canvas->View().originX = simulator.OriginX();
    canvas->View().originY = simulator.OriginY();
    followGrowth = true;
    FitAssembly();
    UpdateStatus();
    UpdateControls();
    return true;
}

void VantrelAssemblyFrame::Play() {
    // A stop bound typed but not applied yet applies now (and restarts the run when it changed).
    if (!ApplyStopBounds()) return;
    if (!loaded || stopped || broken || playing) return;
    playing = true;
    UpdateControls();
    if (speed == 0) {
        StartWorker();
        timer.StartOnce(kFrameMillis);
    } else {
        timer.StartOnce(1);
    }
}

void VantrelAssemblyFrame::Pause() {
    if (!playing) return;
    playing = false;
    timer.Stop();
    StopWorker();
    if (workerBroken) Broken();
    FillProblemList();
    UpdateStatus();
    UpdateControls();
}

void VantrelAssemblyFrame::Step() {
    if (!loaded || stopped || broken || playing) return;
    AdvanceFrame();
    FillProblemList();
}

void VantrelAssemblyFrame::ResetRun() {
    if (!loaded) return;
    StartRun();
}

void VantrelAssemblyFrame::ApplySpeed() {
    const int index = speedChoice->GetSelection();
    if (index < 0 || index >= 8 || kSpeeds[index] == speed) return;
    // A change between full speed and a number of attachments a frame changes what drives the
    // growth: the worker, or the timer's frames.
    const bool wasPlaying = playing;
    if (wasPlaying) Pause();
    speed = kSpeeds[index];
    if (wasPlaying && !stopped && !broken) Play();
}

bool VantrelAssemblyFrame::ApplyStopBounds() {
    long long tiles = 0, radius = -1;
    if (!ParseCount(tilesText->GetValue(), 1, tiles)) {
        dialogs.messageBox("The tile bound must be a whole number of tiles, 1 or more.", "Invalid stop bound",
                           wxOK | wxICON_ERROR, this);
        return false;
    }
    if (!boxText->GetValue().Trim().Trim(false).empty() && !ParseCount(boxText->GetValue(), 0, radius)) {
        dialogs.messageBox(
            "The box radius must be a whole number of positions, 0 or more, or empty for no box.",
            "Invalid stop bound", wxOK | wxICON_ERROR, this);
        return false;
    }
    // Positions stay within reach of the simulator's origin (2^30); a larger radius is no box.
    if (radius >= (1LL << 29)) radius = -1;
    const wxString shown = wxString::FromUTF8(GroupThousands(tiles));
    if (tilesText->GetValue() != shown) tilesText->ChangeValue(shown);
    if (tiles == maxTiles && radius == boxRadius) return true;
    maxTiles = tiles;
    boxRadius = radius;
    if (loaded) StartRun();
    return true;
}

void VantrelAssemblyFrame::OnTimer(wxTimerEvent&) {
    if (!playing) return;
    if (worker.joinable()) {
        // Frames start kFrameMillis apart, the drawing of one included, so that the rate stays
        // fixed however long a frame takes to draw (at least 1 ms apart, for the events between).
        const auto begin = std::chrono::steady_clock::now();
        DrawGrowth();
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin);
        if (playing) timer.StartOnce(std::max(1, kFrameMillis - static_cast<int>(took.count())));
        return;
    }
    AdvanceFrame();
    // The next frame once the events that came in meanwhile are handled.
    if (playing) timer.StartOnce(1);
}

void VantrelAssemblyFrame::Broken() {
    broken = true;
    playing = false;
    timer.Stop();
    Say(messages, MessageKind::Error)
        << "Out of memory after " << simulator.TilesPlaced()
        << " tiles: the run stops here. Lower the stop bound and press Reset.\n";
}

void VantrelAssemblyFrame::AdvanceFrame() {
    if (!loaded || stopped || broken) return;
    const auto begin = std::chrono::steady_clock::now();
    // At full speed the growth of a frame takes kFrameMillis, or three times the last paint when
    // that is longer (up to kMaxFrameMillis), so that painting never takes more than a quarter
    // of the time however costly the view is.
    const auto budget = std::chrono::duration<double, std::milli>(
        std::max<double>(kFrameMillis, std::min<double>(kMaxFrameMillis, 3 * lastPaintMillis)));
    const long long wanted = speed > 0 ? speed : -1;
    long long made = 0;
    try {
        for (;;) {
            const long long batch = wanted < 0 ? 65536 : std::min<long long>(65536, wanted - made);
            const long long got = simulator.Run(batch);
            made += got;
            if (got < batch || (wanted >= 0 && made >= wanted)) break;
            if (std::chrono::steady_clock::now() - begin >= budget) break;
        }
    } catch (const std::bad_alloc&) {
        Broken();
    }

    growthSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();

    if (followGrowth) {
        AssemblyViewport& view = canvas->View();
        FitView(view, simulator.BoundingBox());
    }
    const auto paintStart = std::chrono::steady_clock::now();
    canvas->ViewChanged();
    canvas->Update();
    lastPaintMillis =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - paintStart).count();
    UpdateStatus();
    if (!broken && simulator.Finished()) StopRun();
    if (broken) UpdateControls();
}

void VantrelAssemblyFrame::StopRun() {
    playing = false;
    stopped = true;
    timer.Stop();
    try {
        wxBusyCursor busy;
        simulator.FinishChecks();
    } catch (const std::bad_alloc&) {
        messages.Warning(
            "Out of memory while checking the assembly: the report leaves out the checks made at the end.\n");
    }
    SimulationReport report;
    report.input = std::string(source.name.utf8_str());
    report.fromShape = source.quadrant >= 0;
    report.quadrant = source.quadrant;
    report.stage = stage > 0 ? stage : -1;
    report.seedFile = source.seedFile;
    report.tileTypes = types.Count();
    report.glueLabels = types.GlueCount();
    report.seconds = growthSeconds;
    FillRunReport(simulator, report);
    if (stage > 0) {
        try {
            wxBusyCursor busy;
            report.fractal = CheckFractal(simulator, source.shape, stage - 1, seeds[0].x, seeds[0].y,
                                          simulator.Options().threads);
            report.fractalChecked = true;
            report.fractalMessage = FractalMessage(report.fractal);
        } catch (const std::bad_alloc&) {
            messages.Warning("Out of memory while checking the assembly against the fractal.\n");
        }
    }
    const std::string text = ReportText(report);
    reportText->ChangeValue(wxString::FromUTF8(text));
    messages.Message("\n" + text);
    FillProblemList();
    UpdateStatus();
    UpdateControls();
}

void VantrelAssemblyFrame::UpdateStatus() {
    std::string text;
    if (loaded) {
        const std::unique_lock<std::mutex> hold = HoldGrowth();
        // The simulator's own rate, as the report gives it: attachments over the time spent growing.
        text = AssemblyStatus(simulator, growthSeconds > 0 ? simulator.Attachments() / growthSeconds : 0);
    }
    SetStatusText(wxString::FromUTF8(text), 0);
}
