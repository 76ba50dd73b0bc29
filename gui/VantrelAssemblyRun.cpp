// The assembly window's run: loading a tileset, starting a run with the stop bounds, Play,
// Pause, Step, Reset, the speed, the frames the timer drives and the end of a run (the checks, the
// report, the fractal check).

#include <algorithm>
#include <limits>
#include <new>

#include "commands/KineticCommand.h"
#include "commands/RobustnessCommand.h"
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
using namespace vantrel::editor;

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
    CallAfter([this] {
        if (ApplyStopBounds()) ApplySettings();
    });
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
    highlightedType = -1;
    shownPalette = ColouringPalette(colourBy, types, newSource.shape.base > 0);
    seeds = newSeeds;
    source = newSource;
    this->tiles = tiles;
    // A file's own whole temperature becomes the window's setting, which the user may change.
    if (source.temperature > vantrel::tiles::Strength() && source.temperature.IsWhole() &&
        source.temperature.WholeValue() <= std::numeric_limits<int>::max()) {
        temperature = static_cast<int>(source.temperature.WholeValue());
        temperatureText->ChangeValue(wxString::Format("%d", temperature));
    }
    loaded = true;
    SetTitle(source.name + " - Assembly - Vantrel");
    FillStageChoice();
    if (!StartRun()) {
        loaded = false;
        UpdateControls();
        return false;
    }
    FillLegend();
    return true;
}

bool VantrelAssemblyFrame::StartRun() {
    SimulationOptions options;
    options.order = order;
    options.temperature = temperature;
    options.randomSeed = randomSeed;
    options.maxTiles = maxTiles;
    // The inspector tells each tile's attachment number, and stepping back needs none.
    options.recordOrder = true;
    options.threads = CheckThreads();
    // A file's own fractional temperature, which the window's setting of whole numbers cannot show.
    if (source.temperature > vantrel::tiles::Strength() && !source.temperature.IsWhole())
        options.temperature = source.temperature;
    options.bounded = boxRadius >= 0 && !seeds.empty();
    if (options.bounded) {
        options.box.minX = seeds[0].x - boxRadius;
        options.box.maxX = seeds[0].x + boxRadius;
        options.box.minY = seeds[0].y - boxRadius;
        options.box.maxY = seeds[0].y + boxRadius;
    }
    // A drawing grows inside the box of the stage chosen, or else of the largest stage of its
    // fractal that fits the bounds, as vantrel-cli simulate grows a shape, and is checked against
    // that stage when the run stops. A stage chosen raises the tile bound to hold its box.
    stage = 0;
    if (growStage && source.shape.base > 0 && !seeds.empty()) {
        int chosen = 0;
        SimulationOptions staged = options;
        if (ChooseStageBounds(source.shape, growTo > 0 ? growTo : -1, false, seeds[0].x, seeds[0].y, staged,
                              chosen)) {
            options = staged;
            stage = chosen;
            if (growTo > 0 && options.maxTiles != maxTiles) {
                maxTiles = options.maxTiles;
                tilesText->ChangeValue(wxString::FromUTF8(GroupThousands(maxTiles)));
            }
        }
    }
    options.keepProblems = kReportedProblems;
    timer.Stop();
    StopWorker();
    playing = false;
    stopped = false;
    broken = false;
    problems.clear();
    ClearFractalDifferences();
    problemList->Clear();
    notes.clear();
    noteList->Clear();
    canvas->ClearMark();
    pinned = false;
    inspecting = false;
    countedAt = -1;
    growthSeconds = 0;
    seenSeconds = 0;
    seenAttachments = 0;
    summaries.Clear();
    mismatchesAt = -1;
    ClearKineticFindings();
    SetListHeadings(kineticModel ? "Errors (mismatches, and tiles other than the aTAM assembly's; pick "
                                   "one to see it):"
                                 : "Problems (what breaks the tileset; pick one to see it):",
                    kineticModel ? "The kinetic run:" : "Notes (what the construction has by design):");
    MarkReportAsPrevious();
    bool started = false;
    std::string refusal;  // the kinetic simulator's, when it refuses the tileset
    try {
        if (kineticModel) {
            // The same seeds, bounds and stage box as the aTAM run would have, in the kinetic model.
            KineticOptions kineticOptions;
            kineticOptions.gmc = gmc;
            kineticOptions.gse = gse;
            kineticOptions.randomSeed = randomSeed;
            kineticOptions.maxTiles = options.maxTiles;
            kineticOptions.maxEvents = maxEvents;
            kineticOptions.maxTime = maxTime;
            kineticOptions.bounded = options.bounded;
            kineticOptions.box = options.box;
            ErrorNotingSink noted(messages);
            started = kinetic.Start(types, source.concentrations, seeds, kineticOptions, noted);
            refusal = noted.LastError();
            while (!refusal.empty() && refusal.back() == '\n') refusal.pop_back();
        } else {
            started = simulator.Start(types, seeds, options, messages);
        }
    } catch (const std::bad_alloc&) {
        messages.Error("Out of memory while placing the seed.\n");
    }
    if (!started && kineticModel) {
        // The kinetic simulator refused the tileset: the aTAM runs it, and a box says why.
        kineticModel = false;
        modelChoice->SetSelection(0);
        const bool atam = StartRun();
        if (!refusal.empty())
            dialogs.messageBox(wxString::FromUTF8("The kinetic model cannot grow this tileset: " + refusal),
                               "Model", wxOK | wxICON_ERROR, this);
        return atam;
    }
    if (!started) return false;
    canvas->View().originX = kineticModel ? kinetic.OriginX() : simulator.OriginX();
    canvas->View().originY = kineticModel ? kinetic.OriginY() : simulator.OriginY();
    followGrowth = true;
    FitAssembly();
    ShowRunningVerdict();
    UpdateInspector();
    FillTypeList();
    UpdateStatus();
    UpdateControls();
    return true;
}

void VantrelAssemblyFrame::Play() {
    // A stop bound or setting typed but not applied yet applies now (and restarts the run when it
    // changed).
    if (!ApplyStopBounds() || !ApplySettings()) return;
    if (!loaded || stopped || broken || playing) return;
    playing = true;
    playStart = std::chrono::steady_clock::now();
    attachmentsAtPlay = ShownProgress();
    if (kineticModel) {
        // The paused run's findings no longer hold once it goes on; its report stays, marked so.
        ClearKineticFindings();
        if (!reportShown.empty())
            reportText->ChangeValue(wxString::FromUTF8(
                "The report at the last pause (the next comes when the run stops or pauses):\n\n" +
                reportShown));
    }
    ShowRunningVerdict();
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
    growUntil = -1;
    timer.Stop();
    StopWorker();
    NoteSeenRate();
    if (workerBroken) Broken();
    if (kineticModel && !broken)
        ReportKineticRun();
    else
        FillProblemList();
    ShowRunningVerdict();
    UpdateInspector();
    FillTypeList();
    UpdateStatus();
    UpdateControls();
}

void VantrelAssemblyFrame::NoteSeenRate() {
    seenSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - playStart).count();
    seenAttachments += ShownProgress() - attachmentsAtPlay;
    playStart = std::chrono::steady_clock::now();
    attachmentsAtPlay = ShownProgress();
}

void VantrelAssemblyFrame::Step() {
    if (!loaded || stopped || broken || playing) return;
    ClearKineticFindings();
    AdvanceFrame();
    if (kineticModel && !stopped && !broken)
        ReportKineticRun();
    else
        FillProblemList();
    if (!stopped) ShowRunningVerdict();
    UpdateInspector();
    FillTypeList();
    UpdateControls();
}

void VantrelAssemblyFrame::StepBack() {
    if (!loaded || broken || playing || kineticModel || simulator.Attachments() <= 0) return;
    const long long target = simulator.Attachments() - 1;
    StopWorker();
    stopped = false;
    problems.clear();
    ClearFractalDifferences();
    problemList->Clear();
    notes.clear();
    noteList->Clear();
    summaries.Clear();
    countedAt = -1;
    MarkReportAsPrevious();
    // The same seeds and options grow the same assembly again, attachment for attachment: a
    // small run at once, a large one on the worker, the window answering and the growth shown
    // (Pause stops it where it is).
    simulator.Reset();
    growthSeconds = 0;
    if (target > inlineRegrowth) {
        growUntil = target;
        playing = true;
        playStart = std::chrono::steady_clock::now();
        attachmentsAtPlay = simulator.Attachments();
        ShowRunningVerdict();
        UpdateControls();
        StartWorker();
        timer.StartOnce(kFrameMillis);
        return;
    }
    try {
        wxBusyCursor busy;
        const auto begin = std::chrono::steady_clock::now();
        for (long long made = 0; made < target;) {
            const long long got = simulator.Run(std::min<long long>(1 << 20, target - made));
            if (got == 0) break;
            made += got;
        }
        growthSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    } catch (const std::bad_alloc&) {
        Broken();
    }
    if (followGrowth) FitView(canvas->View(), simulator.BoundingBox());
    canvas->ViewChanged();
    FillProblemList();
    ShowRunningVerdict();
    UpdateInspector();
    FillTypeList();
    UpdateStatus();
    UpdateControls();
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
    // The kinetic run's bounds, read against the limits of vantrel-cli's --max-events and --max-time.
    long long events = 0;
    if (!ParseCount(eventsText->GetValue(), LimitOf(LimitId::MaxEvents).least, events) ||
        !WithinLimit(LimitId::MaxEvents, events)) {
        dialogs.messageBox(
            wxString::FromUTF8("The event limit must be " + LimitExpected(LimitId::MaxEvents) + "."),
            "Invalid stop bound", wxOK | wxICON_ERROR, this);
        return false;
    }
    double seconds = 0;
    const std::string timeDigits(wxString(timeText->GetValue()).Trim().Trim(false).utf8_str());
    if (!timeDigits.empty() && !ParseRealWithin(timeDigits, RealLimitId::MaxTime, seconds)) {
        dialogs.messageBox(wxString::FromUTF8("The time limit must be " +
                                              std::string(RealLimitOf(RealLimitId::MaxTime).expected) +
                                              ", or empty for no time bound."),
                           "Invalid stop bound", wxOK | wxICON_ERROR, this);
        return false;
    }
    // Positions stay within reach of the simulator's origin (2^30); a larger radius is no box.
    if (radius >= (1LL << 29)) radius = -1;
    const wxString shown = wxString::FromUTF8(GroupThousands(tiles));
    if (tilesText->GetValue() != shown) tilesText->ChangeValue(shown);
    const wxString eventsShown = wxString::FromUTF8(GroupThousands(events));
    if (eventsText->GetValue() != eventsShown) eventsText->ChangeValue(eventsShown);
    // The kinetic bounds change the run only in the kinetic model.
    const bool kineticBounds = kineticModel && (events != maxEvents || seconds != maxTime);
    maxEvents = events;
    maxTime = seconds;
    if (tiles == maxTiles && radius == boxRadius && !kineticBounds) return true;
    maxTiles = tiles;
    boxRadius = radius;
    if (loaded) StartRun();
    return true;
}

bool VantrelAssemblyFrame::ApplySettings() {
    long long newTemperature = 0, newCompare = 0;
    double newGmc = 0, newGse = 0;
    // The free energies as vantrel-cli's --gmc and --gse read them.
    auto energy = [](const wxString& text, RealLimitId id, double& value) {
        return ParseRealWithin(std::string(wxString(text).Trim().Trim(false).utf8_str()), id, value);
    };
    auto refuseEnergy = [this](const std::string& what, RealLimitId id) {
        dialogs.messageBox(wxString::FromUTF8(what + " must be " + RealLimitOf(id).expected + "."),
                           "Invalid setting", wxOK | wxICON_ERROR, this);
        return false;
    };
    if (!energy(gmcText->GetValue(), RealLimitId::Gmc, newGmc)) return refuseEnergy("Gmc", RealLimitId::Gmc);
    if (!energy(gseText->GetValue(), RealLimitId::Gse, newGse)) return refuseEnergy("Gse", RealLimitId::Gse);
    unsigned long long newSeed = 0;
    // The limits of vantrel-cli's --temperature and --compare-orders.
    auto within = [](const wxString& text, LimitId id, long long& value) {
        return ParseCount(text, LimitOf(id).least, value) && WithinLimit(id, value);
    };
    auto refuse = [this](const std::string& what, LimitId id) {
        dialogs.messageBox(
            wxString::FromUTF8(what + " must be a whole number from " + GroupThousands(LimitOf(id).least) +
                               " to " + GroupThousands(LimitOf(id).most) + "."),
            "Invalid setting", wxOK | wxICON_ERROR, this);
        return false;
    };
    if (!within(temperatureText->GetValue(), LimitId::Temperature, newTemperature))
        return refuse("The temperature", LimitId::Temperature);
    wxString seedDigits = randomSeedText->GetValue();
    seedDigits.Trim().Trim(false);
    if (seedDigits.empty() || seedDigits.find_first_not_of("0123456789") != wxString::npos ||
        !seedDigits.ToULongLong(&newSeed)) {
        dialogs.messageBox("The random seed must be a whole number from 0 to 18446744073709551615.",
                           "Invalid setting", wxOK | wxICON_ERROR, this);
        return false;
    }
    if (!within(compareText->GetValue(), LimitId::CompareOrders, newCompare))
        return refuse("The number of compared orders", LimitId::CompareOrders);
    const GrowthOrder newOrder = orderChoice->GetSelection() == 1 ? GrowthOrder::Random : GrowthOrder::Fifo;
    const int choice = growToChoice->GetSelection();
    const int newGrowTo = choice > 0 ? choice : 0;
    compareOrders = static_cast<int>(newCompare);  // applies when the run stops
    const bool newKinetic = modelChoice->GetSelection() == 1;
    // The free energies change the run only in the kinetic model.
    const bool energies = newKinetic && (newGmc != gmc || newGse != gse);
    gmc = newGmc;
    gse = newGse;
    if (newTemperature == temperature && newSeed == randomSeed && newOrder == order && newGrowTo == growTo &&
        newKinetic == kineticModel && !energies) {
        UpdateControls();
        return true;
    }
    kineticModel = newKinetic;
    temperature = static_cast<int>(newTemperature);
    randomSeed = newSeed;
    order = newOrder;
    growTo = newGrowTo;
    if (loaded) StartRun();
    UpdateControls();
    return true;
}

void VantrelAssemblyFrame::MarkReportAsPrevious() {
    // The last run's report stays for comparison, marked as such, until this run stops.
    if (!reportShown.empty())
        reportText->ChangeValue(wxString::FromUTF8(
            "The previous run's report (this run's comes when it stops):\n\n" + reportShown));
}

void VantrelAssemblyFrame::FillStageChoice() {
    wxArrayString items;
    items.Add("Largest in bounds");
    // Stages whose box can be grown at all; the simulator refuses one that does not fit in memory.
    if (source.shape.base > 0 && !seeds.empty())
        for (int level = 0; level < 61; ++level) {
            const SiteBox box = StageBox(source.shape, level, seeds[0].x, seeds[0].y);
            if (box.IsEmpty() || box.Width() > (1LL << 20) || box.Height() > (1LL << 20)) break;
            items.Add(wxString::Format("%d", level + 1));
        }
    growToChoice->Set(items);
    growTo = std::min<int>(growTo, static_cast<int>(items.size()) - 1);
    growToChoice->SetSelection(growTo);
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
        << "Out of memory after " << ShownTiles()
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
            const long long got = RunShown(batch);
            made += got;
            if (got < batch || (wanted >= 0 && made >= wanted)) break;
            if (std::chrono::steady_clock::now() - begin >= budget) break;
        }
    } catch (const std::bad_alloc&) {
        Broken();
    }

    growthSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    if (playing) NoteSeenRate();

    if (followGrowth) {
        AssemblyViewport& view = canvas->View();
        FitView(view, ShownBox());
    }
    const auto paintStart = std::chrono::steady_clock::now();
    canvas->ViewChanged();
    canvas->Update();
    lastPaintMillis =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - paintStart).count();
    UpdateStatus();
    if (pinned) UpdateInspector();
    if (!broken && ShownFinished()) StopRun();
    if (broken) UpdateControls();
}

void VantrelAssemblyFrame::StopRun() {
    playing = false;
    stopped = true;
    timer.Stop();
    if (kineticModel) {
        ReportKineticRun();
        UpdateInspector();
        FillTypeList();
        UpdateStatus();
        UpdateControls();
        return;
    }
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
    if (compareOrders > 0) {
        try {
            wxBusyCursor busy;
            CompareOrders(simulator, seeds, compareOrders, report, messages, [](Simulator& compared, int) {
                while (!compared.Finished()) compared.Run(1 << 20);
            });
        } catch (const std::bad_alloc&) {
            messages.Warning("Out of memory while growing the compared orders.\n");
        }
    }
    if (stage > 0) {
        try {
            wxBusyCursor busy;
            report.fractal = CheckFractal(simulator, source.shape, stage - 1, seeds[0].x, seeds[0].y,
                                          simulator.Options().threads, &fractalDifferences);
            report.fractalChecked = true;
            report.fractalMessage = FractalMessage(report.fractal);
            if (!report.fractal.passed) {
                fractalProblem = report.fractalMessage;
                fractalX = report.fractal.x;
                fractalY = report.fractal.y;
            }
        } catch (const std::bad_alloc&) {
            messages.Warning("Out of memory while checking the assembly against the fractal.\n");
        }
    }
    std::string text = ReportText(report);
    // The kinetic model's errors predicted from this assembly, as vantrel-cli robustness gives them.
    try {
        wxBusyCursor busy;
        text += "\nPredicted robustness in the kinetic model:\n" +
                RobustnessText(PredictRobustness(simulator, RobustnessSettings()), types);
    } catch (const std::bad_alloc&) {
        messages.Warning("Out of memory while predicting the assembly's robustness.\n");
    }
    reportShown = text;
    reportText->ChangeValue(wxString::FromUTF8(text));
    messages.Message("\n" + text);
    ShowVerdict(VerdictOfReport(report));
    FillProblemList();
    if (!fractalDifferences.empty()) FillLegend();
    UpdateInspector();
    FillTypeList();
    UpdateStatus();
    UpdateControls();
}

// The rate the status line shows, of count (attachments, or the kinetic run's events): once the
// run has stopped, the simulator's own rate, as the report gives it, count over the time spent
// growing; before, the rate seen, what was made over the time played.
double VantrelAssemblyFrame::RateShown(long long count) const {
    if (stopped) return growthSeconds > 0 ? count / growthSeconds : 0;
    double seconds = seenSeconds;
    long long made = seenAttachments;
    if (playing) {
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - playStart).count();
        made += count - attachmentsAtPlay;
    }
    return seconds > 0 ? made / seconds : 0;
}

void VantrelAssemblyFrame::UpdateStatus() {
    std::string text;
    if (loaded && kineticModel) {
        const std::unique_lock<std::mutex> hold = HoldGrowth();
        const double rate = RateShown(kinetic.Events());
        // The mismatches are a pass over the assembly: while it plays, made again at most four
        // times a second.
        const auto now = std::chrono::steady_clock::now();
        if (mismatchesAt != kinetic.Events() &&
            (!playing || mismatchesAt < 0 || now - mismatchesTime >= std::chrono::milliseconds(250))) {
            mismatchesShown = kinetic.CountMismatches();
            mismatchesAt = kinetic.Events();
            mismatchesTime = now;
        }
        text = KineticStatus(kinetic, mismatchesShown, rate);
    } else if (loaded) {
        const std::unique_lock<std::mutex> hold = HoldGrowth();
        const double rate = RateShown(simulator.Attachments());
        text = AssemblyStatus(simulator, rate);
    }
    const wxString shown = wxString::FromUTF8(text);
    SetStatusText(shown, 0);
    // The counts keep their whole text while the window is wide enough: their field widens to
    // the longest text it has shown (never narrows, so that it does not jump from frame to
    // frame), the tile under the pointer takes the rest.
    const int wanted = GetStatusBar()->GetTextExtent(shown).x + 2 * GetStatusBar()->GetBorderX() + 16;
    if (wanted > countsWidth) {
        countsWidth = wanted;
        const int widths[2] = {countsWidth, -1};
        SetStatusWidths(2, widths);
    }
}

long long VantrelAssemblyFrame::ShownProgress() const {
    return kineticModel ? kinetic.Events() : simulator.Attachments();
}

long long VantrelAssemblyFrame::ShownTiles() const {
    return kineticModel ? kinetic.Tiles() : simulator.TilesPlaced();
}

bool VantrelAssemblyFrame::ShownFinished() const {
    return kineticModel ? kinetic.Finished() : simulator.Finished();
}

SiteBox VantrelAssemblyFrame::ShownBox() const {
    return kineticModel ? kinetic.BoundingBox() : simulator.BoundingBox();
}

long long VantrelAssemblyFrame::RunShown(long long count) {
    return kineticModel ? kinetic.Run(count) : simulator.Run(count);
}

AssemblyCells VantrelAssemblyFrame::ShownCells() const {
    return kineticModel ? CellsOf(kinetic) : CellsOf(simulator);
}

int VantrelAssemblyFrame::ShownTileAt(long long x, long long y) const {
    return kineticModel ? kinetic.TileAt(x, y) : simulator.TileAt(x, y);
}

void VantrelAssemblyFrame::ReportKineticRun() {
    KineticRunSource run;
    run.name = std::string(source.name.utf8_str());
    run.quadrant = source.quadrant;
    run.seedFile = source.seedFile;
    run.stage = stage;
    run.shape = source.shape;
    run.temperature = source.temperature > vantrel::tiles::Strength() && !source.temperature.IsWhole()
                          ? source.temperature
                          : vantrel::tiles::Strength::Whole(temperature);
    run.concentrationsGiven = ConcentrationsGiven(source.concentrations);
    run.concentrations = source.concentrations;
    run.seconds = growthSeconds;
    try {
        wxBusyCursor busy;
        kineticFindings = FindKineticErrors(kinetic, run);
    } catch (const std::bad_alloc&) {
        kineticFindings = KineticFindings();
        messages.Warning("Out of memory while reporting the kinetic run.\n");
        return;
    }
    reportShown = kineticFindings.text;
    reportText->ChangeValue(wxString::FromUTF8(reportShown));
    if (stopped) {
        messages.Message("\n" + reportShown);
        ShowVerdict(kineticFindings.verdict);
    }
    FillProblemList();
    FillLegend();
    canvas->ViewChanged();
}

void VantrelAssemblyFrame::ClearKineticFindings() {
    const bool marked = !kineticFindings.marks.empty();
    kineticFindings = KineticFindings();
    if (!kineticModel) return;
    problemList->Clear();
    noteList->Clear();
    if (marked) {
        FillLegend();
        canvas->ViewChanged();
    }
}
