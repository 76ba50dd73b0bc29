#include "gui/VantrelAssemblyFrame.h"

#include <algorithm>
#include <iostream>
#include <new>
#include <sstream>
#include <thread>

#include <wx/filename.h>
#include <wx/splitter.h>
#include <wx/wrapsizer.h>

#include "commands/SimulateCommand.h"
#include "commands/SimulationReport.h"
#include "editor/FindingClass.h"
#include "gui/VantrelAssemblyCanvas.h"
#include "gui/VantrelFrame.h"
#include "gui/VantrelPictureDialogs.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::assembly;
using namespace vantrel::pictures;
using namespace vantrel::commands;
using namespace vantrel::editor;

namespace {

std::string PathBytes(const wxString& path) { return std::string(path.fn_str()); }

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
int CheckThreads() {
    return static_cast<int>(std::max(1u, std::min(256u, std::thread::hardware_concurrency())));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The window

const long long VantrelAssemblyFrame::kSpeeds[8] = {1, 10, 100, 1000, 10000, 100000, 1000000, 0};

wxBEGIN_EVENT_TABLE(VantrelAssemblyFrame, wxFrame)
    EVT_MENU(wxID_ANY, VantrelAssemblyFrame::OnCommand)
    EVT_BUTTON(wxID_ANY, VantrelAssemblyFrame::OnCommand)
    EVT_CHOICE(wxID_ANY, VantrelAssemblyFrame::OnCommand)
    EVT_CHECKBOX(wxID_ANY, VantrelAssemblyFrame::OnCommand)
    EVT_TEXT_ENTER(wxID_ANY, VantrelAssemblyFrame::OnCommand)
    EVT_LISTBOX(wxID_ANY, VantrelAssemblyFrame::OnCommand)
    EVT_TIMER(wxID_ANY, VantrelAssemblyFrame::OnTimer)
    EVT_CLOSE(VantrelAssemblyFrame::OnClose)
wxEND_EVENT_TABLE()

VantrelAssemblyFrame::VantrelAssemblyFrame(wxWindow* parent, const VantrelDialogs& dialogs,
                                           MessageSink& messages)
    : wxFrame(parent, wxID_ANY, "Assembly - Vantrel"), dialogs(dialogs), messages(messages), timer(this) {
    BuildMenus();
    // A field cut to its width ends in "..." and shows its whole text as a tooltip (the default
    // style's wxSTB_ELLIPSIZE_END and wxSTB_SHOW_TIPS).
    CreateStatusBar(2);
    const int widths[2] = {-3, -2};
    SetStatusWidths(2, widths);
    BuildLayout();
    SetSize(1000, 700);
    UpdateControls();
}

VantrelAssemblyFrame::~VantrelAssemblyFrame() {
    timer.Stop();
    StopWorker();
}

void VantrelAssemblyFrame::BuildMenus() {
    wxMenu* fileMenu = new wxMenu;
    fileMenu->Append(ID_ASSEMBLY_EXPORT, "&Export View as PNG...\tCtrl+E",
                     "Save the whole assembly at a scale, or the area in view, as a PNG picture");
    fileMenu->AppendSeparator();
    fileMenu->Append(wxID_CLOSE, "&Close\tCtrl+W", "Close the assembly window");
    wxMenu* viewMenu = new wxMenu;
    viewMenu->Append(wxID_ZOOM_IN, "Zoom &In\tCtrl++", "Zoom in");
    viewMenu->Append(wxID_ZOOM_OUT, "Zoom &Out\tCtrl+-", "Zoom out");
    viewMenu->Append(ID_ASSEMBLY_FIT, "&Fit\tCtrl+0", "Show the whole assembly and follow its growth");
    wxMenu* runMenu = new wxMenu;
    runMenu->Append(ID_ASSEMBLY_PLAY, "&Play\tF5", "Grow the assembly frame after frame");
    runMenu->Append(ID_ASSEMBLY_PAUSE, "P&ause\tF6", "Stop growing for now");
    runMenu->Append(ID_ASSEMBLY_STEP, "&Step\tF7", "Grow one frame");
    runMenu->Append(ID_ASSEMBLY_RESET, "&Reset\tCtrl+R", "Back to the seed");
    wxMenuBar* menuBar = new wxMenuBar;
    menuBar->Append(fileMenu, "&File");
    menuBar->Append(viewMenu, "&View");
    menuBar->Append(runMenu, "&Run");
    SetMenuBar(menuBar);
}

void VantrelAssemblyFrame::BuildLayout() {
    wxPanel* panel = new wxPanel(this);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);

    // The controls flow onto a second row when the window is too narrow for one.
    wxWrapSizer* controls = new wxWrapSizer(wxHORIZONTAL);
    playButton = new wxButton(panel, ID_ASSEMBLY_PLAY, "Play");
    pauseButton = new wxButton(panel, ID_ASSEMBLY_PAUSE, "Pause");
    stepButton = new wxButton(panel, ID_ASSEMBLY_STEP, "Step");
    resetButton = new wxButton(panel, ID_ASSEMBLY_RESET, "Reset");
    for (wxButton* b : {playButton, pauseButton, stepButton, resetButton}) controls->Add(b, 0, wxRIGHT, 4);
    controls->AddSpacer(8);
    controls->Add(new wxStaticText(panel, wxID_ANY, "Attachments per frame:"), 0,
                  wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    wxArrayString speeds;
    for (long long s : kSpeeds)
        speeds.Add(s > 0 ? wxString::FromUTF8(GroupThousands(s)) : wxString("Full speed"));
    speedChoice = new wxChoice(panel, ID_ASSEMBLY_SPEED, wxDefaultPosition, wxDefaultSize, speeds);
    speedChoice->SetSelection(7);  // full speed
    controls->Add(speedChoice, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    controls->Add(new wxStaticText(panel, wxID_ANY, "Stop at tiles:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
                  4);
    tilesText = new wxTextCtrl(panel, ID_ASSEMBLY_TILES, wxString::FromUTF8(GroupThousands(maxTiles)),
                               wxDefaultPosition, wxSize(100, -1), wxTE_PROCESS_ENTER);
    tilesText->SetToolTip("The run stops once this many tiles are placed, seeds included (Enter applies it)");
    controls->Add(tilesText, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    controls->Add(new wxStaticText(panel, wxID_ANY, "Box radius:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    boxText = new wxTextCtrl(panel, ID_ASSEMBLY_BOX, wxEmptyString, wxDefaultPosition, wxSize(70, -1),
                             wxTE_PROCESS_ENTER);
    boxText->SetToolTip(
        "Only positions at most this far from the first seed tile on each axis are filled; empty for no "
        "box (Enter applies it)");
    controls->Add(boxText, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    controls->Add(new wxButton(panel, ID_ASSEMBLY_APPLY, "Apply"), 0, wxRIGHT, 8);
    stageBox = new wxCheckBox(panel, ID_ASSEMBLY_STAGE, "Stage box");
    stageBox->SetValue(growStage);
    stageBox->SetToolTip(
        "A drawing grows inside the box of the largest stage of its fractal within the stop bounds, and the "
        "assembly is checked against that stage");
    controls->Add(stageBox, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    controls->Add(new wxButton(panel, ID_ASSEMBLY_FIT, "Fit"), 0);
    sizer->Add(controls, 0, wxALL, 4);
    for (wxTextCtrl* field : {tilesText, boxText})
        field->Bind(wxEVT_KILL_FOCUS, &VantrelAssemblyFrame::OnFieldFocusLost, this);

    // The view on the left, the lists and the report on the right; the sash between them lets the
    // user give the texts the room they need.
    wxSplitterWindow* body = new wxSplitterWindow(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                                  wxSP_3DSASH | wxSP_LIVE_UPDATE);
    body->SetMinimumPaneSize(120);
    body->SetSashGravity(1.0);
    wxPanel* viewPanel = new wxPanel(body);
    // The view with scroll bars of its own beside it: set as the assembly grows, they repaint
    // only themselves, not the view.
    wxFlexGridSizer* viewGrid = new wxFlexGridSizer(2, 2, 0, 0);
    viewGrid->AddGrowableCol(0);
    viewGrid->AddGrowableRow(0);
    canvas = new VantrelAssemblyCanvas(viewPanel, *this);
    wxScrollBar* down = new wxScrollBar(viewPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL);
    wxScrollBar* across =
        new wxScrollBar(viewPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL);
    canvas->SetScrollBars(across, down);
    viewGrid->Add(canvas, 1, wxEXPAND);
    viewGrid->Add(down, 0, wxEXPAND);
    viewGrid->Add(across, 0, wxEXPAND);
    viewGrid->AddSpacer(0);
    viewPanel->SetSizer(viewGrid);

    wxPanel* sidePanel = new wxPanel(body);
    wxBoxSizer* side = new wxBoxSizer(wxVERTICAL);
    side->Add(
        new wxStaticText(sidePanel, wxID_ANY, "Problems (what breaks the tileset; pick one to see it):"), 0,
        wxBOTTOM, 2);
    problemList = new wxListBox(sidePanel, ID_ASSEMBLY_PROBLEMS, wxDefaultPosition, wxSize(-1, 80), 0,
                                nullptr, wxLB_SINGLE | wxLB_HSCROLL);
    side->Add(problemList, 1, wxEXPAND | wxBOTTOM, 4);
    side->Add(new wxStaticText(sidePanel, wxID_ANY, "Notes (what the construction has by design):"), 0,
              wxBOTTOM, 2);
    noteList = new wxListBox(sidePanel, ID_ASSEMBLY_NOTES, wxDefaultPosition, wxSize(-1, 80), 0, nullptr,
                             wxLB_SINGLE | wxLB_HSCROLL);
    side->Add(noteList, 1, wxEXPAND | wxBOTTOM, 4);
    side->Add(new wxStaticText(sidePanel, wxID_ANY, "Report:"), 0, wxBOTTOM, 2);
    // Lines are not wrapped: the report's columns stay aligned and scroll sideways.
    reportText = new wxTextCtrl(sidePanel, ID_ASSEMBLY_REPORT, wxEmptyString, wxDefaultPosition,
                                wxSize(-1, 160), wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
    side->Add(reportText, 2, wxEXPAND);
    sidePanel->SetSizer(side);
    body->SplitVertically(viewPanel, sidePanel, -360);
    sizer->Add(body, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);
    panel->SetSizer(sizer);
}

void VantrelAssemblyFrame::OnCommand(wxCommandEvent& event) {
    switch (event.GetId()) {
        case ID_ASSEMBLY_PLAY: Play(); break;
        case ID_ASSEMBLY_PAUSE: Pause(); break;
        case ID_ASSEMBLY_STEP: Step(); break;
        case ID_ASSEMBLY_RESET: ResetRun(); break;
        case ID_ASSEMBLY_SPEED: ApplySpeed(); break;
        case ID_ASSEMBLY_TILES:
        case ID_ASSEMBLY_BOX:
        case ID_ASSEMBLY_APPLY: ApplyStopBounds(); break;
        case ID_ASSEMBLY_STAGE:
            growStage = stageBox->GetValue();
            if (loaded) StartRun();
            break;
        case ID_ASSEMBLY_FIT: FitAssembly(); break;
        case ID_ASSEMBLY_EXPORT: ExportView(); break;
        case ID_ASSEMBLY_PROBLEMS: ShowProblem(event.GetSelection()); break;
        case ID_ASSEMBLY_NOTES: ShowProblem(event.GetSelection(), true); break;
        case wxID_ZOOM_IN: ZoomIn(); break;
        case wxID_ZOOM_OUT: ZoomOut(); break;
        case wxID_CLOSE: Close(true); break;
        default: event.Skip(); break;
    }
}

void VantrelAssemblyFrame::OnFieldFocusLost(wxFocusEvent& event) {
    event.Skip();
    // After the focus has moved: a box about a bad value must not open inside the focus change.
    CallAfter([this] { ApplyStopBounds(); });
}

void VantrelAssemblyFrame::OnClose(wxCloseEvent&) {
    timer.Stop();
    StopWorker();
    playing = false;
    Destroy();
}

bool VantrelAssemblyFrame::Load(const Tileset& tiles, const std::vector<SeedPlacement>& newSeeds,
                                const AssemblySource& newSource) {
    TileTypes compiled;
    if (!CompileTileTypes(tiles, compiled, messages)) return false;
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

void VantrelAssemblyFrame::ZoomIn() {
    AssemblyViewport& view = canvas->View();
    if (ZoomAround(view, view.zoom + 1, view.width / 2, view.height / 2)) followGrowth = false;
    canvas->ViewChanged();
}

void VantrelAssemblyFrame::ZoomOut() {
    AssemblyViewport& view = canvas->View();
    if (ZoomAround(view, view.zoom - 1, view.width / 2, view.height / 2)) followGrowth = false;
    canvas->ViewChanged();
}

void VantrelAssemblyFrame::FitAssembly() {
    followGrowth = true;
    AssemblyViewport& view = canvas->View();
    const wxSize size = canvas->GetClientSize();
    view.width = std::max(1, size.x);
    view.height = std::max(1, size.y);
    if (loaded) FitView(view, GrowingBox());
    canvas->ViewChanged();
}

void VantrelAssemblyFrame::ShowProblem(int index, bool fromNotes) {
    const std::vector<Problem>& entries = fromNotes ? notes : problems;
    wxListBox* list = fromNotes ? noteList : problemList;
    if (index < 0 || index >= static_cast<int>(entries.size())) return;
    // One pick at a time: the other list's selection goes.
    (fromNotes ? problemList : noteList)->SetSelection(wxNOT_FOUND);
    const Problem& picked = entries[static_cast<std::size_t>(index)];
    AssemblyViewport& view = canvas->View();
    view.zoom = std::max(view.zoom, kTileLinesZoom);
    CentreOn(view, picked.x, picked.y);
    followGrowth = false;
    canvas->MarkPosition(picked.x, picked.y);
    canvas->ViewChanged();
    const wxString text = list->GetString(static_cast<unsigned int>(index));
    list->SetToolTip(text);
    ShowPointerText(text);
}

void VantrelAssemblyFrame::ExportView() {
    if (!loaded) return;
    AssemblyExport chosen = exportSettings;
    if (!dialogs.assemblyExport(chosen)) return;
    wxString path = dialogs.chooseFile("Export view as PNG", "PNG pictures (*.png)|*.png",
                                       wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (path.empty()) return;
    exportSettings = chosen;
    const wxString typed = path;
    wxFileName file(path);
    if (file.GetExt().empty())
        path += ".png";
    else if (file.GetExt().Lower() != "png") {
        dialogs.messageBox("Please give the picture the extension .png.", "Export View as PNG",
                           wxOK | wxICON_ERROR, this);
        return;
    }
    if (!ConfirmReplacing(dialogs, this, typed, path, "Export View as PNG")) return;
    AssemblyViewport view = canvas->View();
    // The picture is of the assembly as it stands: the worker waits while it is made.
    const std::unique_lock<std::mutex> hold = HoldGrowth();
    if (chosen.wholeAssembly && !WholeAssemblyView(simulator, chosen.zoom, view)) return;
    // The picture's message line goes to the box as well as to the message pane.
    CollectingSink message;
    bool written = false;
    {
        wxBusyCursor busy;
        // The whole assembly in bands, without the window's summaries; the view from them.
        written = chosen.wholeAssembly ? WriteWholeAssemblyPicture(CellsOf(simulator), palette, seeds, view,
                                                                   PathBytes(path), message)
                                       : WriteAssemblyPicture(simulator, palette, seeds, view, summaries,
                                                              PathBytes(path), message);
    }
    if (!written) {
        const wxString text = wxString::FromUTF8(message.Text());
        message.ForwardTo(messages);
        dialogs.messageBox(text, "Export View as PNG", wxOK | wxICON_ERROR, this);
        return;
    }
    Say(messages) << "Picture of the assembly written to '" << PathBytes(path) << "' (" << view.width << " x "
                  << view.height << " pixels)\n";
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

std::unique_lock<std::mutex> VantrelAssemblyFrame::HoldGrowth() {
    if (!worker.joinable()) return std::unique_lock<std::mutex>();
    ++waiting;
    std::unique_lock<std::mutex> hold(growthMutex);
    --waiting;
    return hold;
}

SiteBox VantrelAssemblyFrame::GrowingBox() {
    const std::unique_lock<std::mutex> hold = HoldGrowth();
    return simulator.BoundingBox();
}

void VantrelAssemblyFrame::StartWorker() {
    StopWorker();
    stopWorker = false;
    workerDone = false;
    workerBroken = false;
    worker = std::thread([this]() { GrowOnWorker(); });
}

void VantrelAssemblyFrame::StopWorker() {
    if (!worker.joinable()) return;
    stopWorker = true;
    worker.join();
}

void VantrelAssemblyFrame::GrowOnWorker() {
    for (;;) {
        {
            const std::lock_guard<std::mutex> hold(growthMutex);
            if (stopWorker) break;
            const auto begin = std::chrono::steady_clock::now();
            try {
                simulator.Run(kWorkerBatch);
            } catch (const std::bad_alloc&) {
                workerBroken = true;
            }
            growthSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            if (workerBroken || simulator.Finished()) break;
        }
        // The window's thread gets its turn as soon as it asks for one.
        while (waiting > 0 && !stopWorker) std::this_thread::yield();
    }
    workerDone = true;
}

void VantrelAssemblyFrame::Broken() {
    broken = true;
    playing = false;
    timer.Stop();
    Say(messages, MessageKind::Error)
        << "Out of memory after " << simulator.TilesPlaced()
        << " tiles: the run stops here. Lower the stop bound and press Reset.\n";
}

void VantrelAssemblyFrame::DrawGrowth() {
    const bool done = workerDone;
    {
        const std::unique_lock<std::mutex> hold = HoldGrowth();
        if (followGrowth) FitView(canvas->View(), simulator.BoundingBox());
    }
    canvas->ViewChanged();
    canvas->Update();
    UpdateStatus();
    if (!done) return;
    StopWorker();
    if (workerBroken) {
        Broken();
        UpdateControls();
    } else if (simulator.Finished()) {
        StopRun();
    }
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

void VantrelAssemblyFrame::FillProblemList() {
    problems.clear();
    notes.clear();
    wxArrayString problemTexts, noteTexts;
    const ProblemLog& log = simulator.Problems();
    const vantrel::tiles::Strength temperature = simulator.Options().temperature;
    for (int kind = 0; kind < kProblemKinds; ++kind)
        for (const Problem& p : log.first[kind]) {
            const bool isNote = ClassOfFinding(p, temperature) == FindingClass::Note;
            (isNote ? notes : problems).push_back(p);
            (isNote ? noteTexts : problemTexts).Add(wxString::FromUTF8(DescribeProblem(p, types)));
        }
    problemList->Set(problemTexts);
    noteList->Set(noteTexts);
    problemList->UnsetToolTip();
    noteList->UnsetToolTip();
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

void VantrelAssemblyFrame::UpdateControls() {
    const bool canGrow = loaded && !stopped && !broken;
    playButton->Enable(canGrow && !playing);
    pauseButton->Enable(playing);
    stepButton->Enable(canGrow && !playing);
    resetButton->Enable(loaded);
    wxMenuBar* bar = GetMenuBar();
    bar->Enable(ID_ASSEMBLY_PLAY, canGrow && !playing);
    bar->Enable(ID_ASSEMBLY_PAUSE, playing);
    bar->Enable(ID_ASSEMBLY_STEP, canGrow && !playing);
    bar->Enable(ID_ASSEMBLY_RESET, loaded);
    bar->Enable(ID_ASSEMBLY_EXPORT, loaded);
}

void VantrelAssemblyFrame::ShowPointerText(const wxString& text) { SetStatusText(text, 1); }
