#include "gui/VantrelAssemblyFrame.h"

#include <algorithm>
#include <iostream>
#include <new>
#include <sstream>
#include <thread>

#include <wx/filename.h>

#include "app/SimulateCommand.h"
#include "gui/VantrelFrame.h"
#include "gui/VantrelPictureDialogs.h"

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

// Rows of pixels handed to the toolkit at a time are whole pictures of the window.
wxImage ImageOf(int width, int height, std::vector<unsigned char>& pixels) {
    return wxImage(width, height, pixels.data(), true);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The view

wxBEGIN_EVENT_TABLE(VantrelAssemblyCanvas, wxWindow)
    EVT_PAINT(VantrelAssemblyCanvas::OnPaint)
    EVT_SIZE(VantrelAssemblyCanvas::OnSize)
    EVT_MOUSE_EVENTS(VantrelAssemblyCanvas::OnMouse)
wxEND_EVENT_TABLE()

VantrelAssemblyCanvas::VantrelAssemblyCanvas(wxWindow* parent, VantrelAssemblyFrame& owner)
    : wxWindow(parent, ID_ASSEMBLY_CANVAS, wxDefaultPosition, wxSize(600, 450),
               wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS),
      owner(owner) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetCursor(wxCursor(wxCURSOR_HAND));
}

void VantrelAssemblyCanvas::SetScrollBars(wxScrollBar* across, wxScrollBar* down) {
    acrossBar = across;
    downBar = down;
    for (wxScrollBar* bar : {across, down}) {
        bar->Bind(wxEVT_SCROLL_TOP, &VantrelAssemblyCanvas::OnScroll, this);
        bar->Bind(wxEVT_SCROLL_BOTTOM, &VantrelAssemblyCanvas::OnScroll, this);
        bar->Bind(wxEVT_SCROLL_LINEUP, &VantrelAssemblyCanvas::OnScroll, this);
        bar->Bind(wxEVT_SCROLL_LINEDOWN, &VantrelAssemblyCanvas::OnScroll, this);
        bar->Bind(wxEVT_SCROLL_PAGEUP, &VantrelAssemblyCanvas::OnScroll, this);
        bar->Bind(wxEVT_SCROLL_PAGEDOWN, &VantrelAssemblyCanvas::OnScroll, this);
        bar->Bind(wxEVT_SCROLL_THUMBTRACK, &VantrelAssemblyCanvas::OnScroll, this);
        bar->Bind(wxEVT_SCROLL_THUMBRELEASE, &VantrelAssemblyCanvas::OnScroll, this);
    }
}

void VantrelAssemblyCanvas::ViewChanged() {
    const SiteBox box = owner.IsLoaded() ? owner.GrowingBox() : SiteBox();
    const ScrollbarState across = HorizontalScrollbar(view, box), down = VerticalScrollbar(view, box);
    // A scroll bar is set only when it changes: setting one repaints it.
    auto set = [](wxScrollBar* bar, const ScrollbarState& now, const ScrollbarState& before) {
        if (bar && (now.position != before.position || now.thumb != before.thumb ||
                    now.range != before.range || bar->GetRange() != now.range))
            bar->SetScrollbar(now.position, now.thumb, now.range, now.thumb);
    };
    set(acrossBar, across, horizontal);
    set(downBar, down, vertical);
    horizontal = across;
    vertical = down;
    Refresh(false);
}

void VantrelAssemblyCanvas::PaintView(wxDC& dc) {
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0) return;
    view.width = size.x;
    view.height = size.y;
    try {
        pixels.resize(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 3);
        const std::unique_lock<std::mutex> hold = owner.HoldGrowth();
        if (owner.IsLoaded()) {
            RenderAssemblyRows(owner.GetSimulator(), owner.Palette(), owner.Seeds(), view, owner.Summaries(),
                               0, size.y, pixels.data());
        } else {
            std::fill(pixels.begin(), pixels.end(), 255);
        }
    } catch (const std::bad_alloc&) {
        // No room for the summaries: drop them and show the background rather than fail the paint.
        owner.Summaries().Clear();
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        return;
    }
    dc.DrawBitmap(wxBitmap(ImageOf(size.x, size.y, pixels)), 0, 0);
}

void VantrelAssemblyCanvas::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    PaintView(dc);
}

void VantrelAssemblyCanvas::OnSize(wxSizeEvent& event) {
    const wxSize size = GetClientSize();
    if (size.x > 0 && size.y > 0) {
        // The centre stays where it was.
        view.left += (static_cast<long long>(view.width) - size.x) * FinePerPixel(view.zoom) / 2;
        view.top += (static_cast<long long>(view.height) - size.y) * FinePerPixel(view.zoom) / 2;
        view.width = size.x;
        view.height = size.y;
        ScrollByPixels(view, 0, 0);
        ViewChanged();
    }
    event.Skip();
}

void VantrelAssemblyCanvas::OnScroll(wxScrollEvent& event) {
    const bool across = event.GetOrientation() == wxHORIZONTAL;
    const ScrollbarState& bar = across ? horizontal : vertical;
    // The bar has moved already; a line is 16 pixels of the view rather than the bar's one unit.
    const int line = std::max(1, static_cast<int>(16 * FinePerPixel(view.zoom) / bar.unit));
    const wxEventType type = event.GetEventType();
    int position = event.GetPosition();
    if (type == wxEVT_SCROLL_LINEUP)
        position = bar.position - line;
    else if (type == wxEVT_SCROLL_LINEDOWN)
        position = bar.position + line;
    position = std::max(0, std::min(bar.range - bar.thumb, position));
    if (across)
        ScrollHorizontallyTo(view, bar, position);
    else
        ScrollVerticallyTo(view, bar, position);
    owner.StopFollowing();
    ViewChanged();
}

void VantrelAssemblyCanvas::OnMouse(wxMouseEvent& event) {
    if (event.Leaving()) {
        owner.ShowPointerText(wxEmptyString);
        dragging = false;
        return;
    }
    if (event.GetEventType() == wxEVT_MOUSEWHEEL) {
        const int steps = event.GetWheelRotation() / std::max(1, event.GetWheelDelta());
        if (event.ControlDown()) {
            ZoomAround(view, view.zoom + steps, event.GetX(), event.GetY());
        } else if (event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL || event.ShiftDown()) {
            ScrollByPixels(view, -48LL * steps, 0);
        } else {
            ScrollByPixels(view, 0, -48LL * steps);
        }
        owner.StopFollowing();
        ViewChanged();
        return;
    }
    if (event.LeftDown()) {
        dragging = true;
        dragFrom = event.GetPosition();
        SetFocus();
    } else if (event.LeftUp()) {
        dragging = false;
    } else if (event.Dragging() && dragging) {
        const wxPoint p = event.GetPosition();
        ScrollByPixels(view, dragFrom.x - p.x, dragFrom.y - p.y);
        dragFrom = p;
        owner.StopFollowing();
        ViewChanged();
    }
    if (owner.IsLoaded()) {
        long long x = 0, y = 0;
        PositionAtPixel(view, event.GetX(), event.GetY(), x, y);
        std::string text;
        {
            const std::unique_lock<std::mutex> hold = owner.HoldGrowth();
            text = DescribePosition(owner.GetSimulator(), x, y);
        }
        owner.ShowPointerText(wxString::FromUTF8(text));
    }
    event.Skip();
}

// ---------------------------------------------------------------------------------------------
// The window

const long long VantrelAssemblyFrame::kSpeeds[8] = {1, 10, 100, 1000, 10000, 100000, 1000000, 0};

wxBEGIN_EVENT_TABLE(VantrelAssemblyFrame, wxFrame)
    EVT_MENU(wxID_ANY, VantrelAssemblyFrame::OnCommand)
    EVT_BUTTON(wxID_ANY, VantrelAssemblyFrame::OnCommand)
    EVT_CHOICE(wxID_ANY, VantrelAssemblyFrame::OnCommand)
    EVT_TEXT_ENTER(wxID_ANY, VantrelAssemblyFrame::OnCommand)
    EVT_LISTBOX(wxID_ANY, VantrelAssemblyFrame::OnCommand)
    EVT_TIMER(wxID_ANY, VantrelAssemblyFrame::OnTimer)
    EVT_CLOSE(VantrelAssemblyFrame::OnClose)
wxEND_EVENT_TABLE()

VantrelAssemblyFrame::VantrelAssemblyFrame(wxWindow* parent, const VantrelDialogs& dialogs,
                                           MessageSink& messages)
    : wxFrame(parent, wxID_ANY, "Assembly - Vantrel"), dialogs(dialogs), messages(messages), timer(this) {
    BuildMenus();
    CreateStatusBar(2);
    const int widths[2] = {-2, -1};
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

    wxBoxSizer* controls = new wxBoxSizer(wxHORIZONTAL);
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
    controls->Add(new wxButton(panel, ID_ASSEMBLY_FIT, "Fit"), 0);
    sizer->Add(controls, 0, wxALL, 4);

    wxBoxSizer* body = new wxBoxSizer(wxHORIZONTAL);
    // The view with scroll bars of its own beside it: set as the assembly grows, they repaint
    // only themselves, not the view.
    wxFlexGridSizer* viewGrid = new wxFlexGridSizer(2, 2, 0, 0);
    viewGrid->AddGrowableCol(0);
    viewGrid->AddGrowableRow(0);
    canvas = new VantrelAssemblyCanvas(panel, *this);
    wxScrollBar* down = new wxScrollBar(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL);
    wxScrollBar* across = new wxScrollBar(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL);
    canvas->SetScrollBars(across, down);
    viewGrid->Add(canvas, 1, wxEXPAND);
    viewGrid->Add(down, 0, wxEXPAND);
    viewGrid->Add(across, 0, wxEXPAND);
    viewGrid->AddSpacer(0);
    body->Add(viewGrid, 1, wxEXPAND);
    wxBoxSizer* side = new wxBoxSizer(wxVERTICAL);
    side->Add(new wxStaticText(panel, wxID_ANY, "Problems (pick one to see it):"), 0, wxBOTTOM, 2);
    problemList = new wxListBox(panel, ID_ASSEMBLY_PROBLEMS, wxDefaultPosition, wxSize(240, -1), 0, nullptr,
                                wxLB_SINGLE | wxLB_HSCROLL);
    side->Add(problemList, 1, wxEXPAND);
    body->Add(side, 0, wxEXPAND | wxLEFT, 4);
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
        case ID_ASSEMBLY_FIT: FitAssembly(); break;
        case ID_ASSEMBLY_EXPORT: ExportView(); break;
        case ID_ASSEMBLY_PROBLEMS: ShowProblem(event.GetSelection()); break;
        case wxID_ZOOM_IN: ZoomIn(); break;
        case wxID_ZOOM_OUT: ZoomOut(); break;
        case wxID_CLOSE: Close(true); break;
        default: event.Skip(); break;
    }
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
    options.maxTiles = maxTiles;
    options.bounded = boxRadius >= 0 && !seeds.empty();
    if (options.bounded) {
        options.box.minX = seeds[0].x - boxRadius;
        options.box.maxX = seeds[0].x + boxRadius;
        options.box.minY = seeds[0].y - boxRadius;
        options.box.maxY = seeds[0].y + boxRadius;
    }
    options.keepProblems = kReportedProblems;
    timer.Stop();
    StopWorker();
    playing = false;
    stopped = false;
    broken = false;
    problems.clear();
    problemList->Clear();
    attachmentsPerSecond = 0;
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
    if (!loaded || stopped || broken || playing) return;
    playing = true;
    rateStart = std::chrono::steady_clock::now();
    rateStartAttachments = simulator.Attachments();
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

void VantrelAssemblyFrame::ApplyStopBounds() {
    long long tiles = 0, radius = -1;
    if (!ParseCount(tilesText->GetValue(), 1, tiles)) {
        dialogs.messageBox("The tile bound must be a whole number of tiles, 1 or more.", "Invalid stop bound",
                           wxOK | wxICON_ERROR, this);
        return;
    }
    if (!boxText->GetValue().Trim().Trim(false).empty() && !ParseCount(boxText->GetValue(), 0, radius)) {
        dialogs.messageBox(
            "The box radius must be a whole number of positions, 0 or more, or empty for no box.",
            "Invalid stop bound", wxOK | wxICON_ERROR, this);
        return;
    }
    // Positions stay within reach of the simulator's origin (2^30); a larger radius is no box.
    if (radius >= (1LL << 29)) radius = -1;
    tilesText->ChangeValue(wxString::FromUTF8(GroupThousands(tiles)));
    if (tiles == maxTiles && radius == boxRadius) return;
    maxTiles = tiles;
    boxRadius = radius;
    if (loaded) StartRun();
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

void VantrelAssemblyFrame::ShowProblem(int index) {
    if (index < 0 || index >= static_cast<int>(problems.size())) return;
    AssemblyViewport& view = canvas->View();
    view.zoom = std::max(view.zoom, kTileLinesZoom);
    CentreOn(view, problems[static_cast<std::size_t>(index)].x, problems[static_cast<std::size_t>(index)].y);
    followGrowth = false;
    canvas->ViewChanged();
    ShowPointerText(problemList->GetString(static_cast<unsigned int>(index)));
}

void VantrelAssemblyFrame::ExportView() {
    if (!loaded) return;
    AssemblyExport chosen = exportSettings;
    if (!dialogs.assemblyExport(chosen)) return;
    wxString path = dialogs.chooseFile("Export view as PNG", "PNG pictures (*.png)|*.png",
                                       wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (path.empty()) return;
    exportSettings = chosen;
    wxFileName file(path);
    if (file.GetExt().empty())
        path += ".png";
    else if (file.GetExt().Lower() != "png") {
        dialogs.messageBox("Please give the picture the extension .png.", "Export View as PNG",
                           wxOK | wxICON_ERROR, this);
        return;
    }
    AssemblyViewport view = canvas->View();
    // The picture is of the assembly as it stands: the worker waits while it is made.
    const std::unique_lock<std::mutex> hold = HoldGrowth();
    if (chosen.wholeAssembly && !WholeAssemblyView(simulator, chosen.zoom, view)) return;
    // The picture's message line goes to the box as well as to the message pane.
    CollectingSink message;
    bool written = false;
    {
        wxBusyCursor busy;
        written = WriteAssemblyPicture(simulator, palette, seeds, view, summaries, PathBytes(path), message);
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
        DrawGrowth();
        if (playing) timer.StartOnce(kFrameMillis);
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
        const auto now = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(now - rateStart).count();
        if (seconds >= 0.5 || done) {
            attachmentsPerSecond =
                seconds > 0 ? (simulator.Attachments() - rateStartAttachments) / seconds : 0;
            rateStart = now;
            rateStartAttachments = simulator.Attachments();
        }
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

    const auto now = std::chrono::steady_clock::now();
    growthSeconds += std::chrono::duration<double>(now - begin).count();
    const double seconds = std::chrono::duration<double>(now - rateStart).count();
    if (playing && (seconds >= 0.5 || simulator.Finished())) {
        // Over the last half second or more of frames; a run that ends sooner, over all of it.
        attachmentsPerSecond = seconds > 0 ? (simulator.Attachments() - rateStartAttachments) / seconds : 0;
        rateStart = now;
        rateStartAttachments = simulator.Attachments();
    } else if (!playing) {
        const double frame = std::chrono::duration<double>(now - begin).count();
        attachmentsPerSecond = frame > 0 ? made / frame : 0;
    }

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
    report.seedFile = source.seedFile;
    report.tileTypes = types.Count();
    report.glueLabels = types.GlueCount();
    report.seconds = growthSeconds;
    FillRunReport(simulator, report);
    messages.Message("\n" + ReportText(report));
    FillProblemList();
    UpdateStatus();
    UpdateControls();
}

void VantrelAssemblyFrame::FillProblemList() {
    problems.clear();
    problemList->Clear();
    const ProblemLog& log = simulator.Problems();
    for (int kind = 0; kind < kProblemKinds; ++kind)
        for (const Problem& p : log.first[kind]) {
            problems.push_back(p);
            problemList->Append(wxString::FromUTF8(DescribeProblem(p, types)));
        }
}

void VantrelAssemblyFrame::UpdateStatus() {
    std::string text;
    if (loaded) {
        const std::unique_lock<std::mutex> hold = HoldGrowth();
        text = AssemblyStatus(simulator, attachmentsPerSecond);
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
