// The assembly window's frame: menus, layout, the one dispatching handler, the controls' state and
// the view's zoom and Fit. The run's control is VantrelAssemblyRun.cpp, the worker of full speed
// VantrelAssemblyWorker.cpp, the findings' lists VantrelAssemblyFindings.cpp and Export View
// VantrelAssemblyExport.cpp.

#include "gui/VantrelAssemblyFrame.h"

#include <algorithm>

#include <wx/notebook.h>
#include <wx/splitter.h>
#include <wx/wrapsizer.h>

#include "gui/VantrelAssemblyCanvas.h"
#include "gui/VantrelFrame.h"

using namespace vantrel::model;
using namespace vantrel::pictures;

// Builds the assembly window and connects its controls to the methods that drive the run and the
// view. Commands arrive at OnCommand, which chooses a method by id; a menu item and the button
// with the same id therefore act alike. UpdateControls works out what is enabled from loaded,
// playing, stopped, broken and the model, so it has to run after one of them changes. Zooming can
// clear followGrowth and Fit sets it, which decides whether later frames fit the assembly in. The
// speeds here match the speed choice by index, with 0 for full speed.
const long long VantrelAssemblyFrame::kSpeeds[8] = {1, 10, 100, 1000, 10000, 100000, 1000000, 0};

// Command events travel from a control up through its parents, so one table on the frame catches
// those of the nested panels. With wxID_ANY the ids are sorted out in OnCommand, not here.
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
    // The run's counts take the most room (and widen to their text: UpdateStatus); the tile under
    // the pointer the rest.
    const int widths[2] = {-3, -2};
    // Negative widths are shares of the bar: at 1000 pixels the fields get about 600 and 400.
    SetStatusWidths(2, widths);
    BuildLayout();
    SetSize(1000, 700);
    // Comes last because it uses the menu bar and the control pointers, which are null until
    // BuildMenus and BuildLayout have run.
    UpdateControls();
}

// Covers a frame destroyed without a close event, for example along with its parent. The worker
// has to be joined before the members go: it uses the simulator, and destroying a std::thread that
// is still joinable ends the program.
VantrelAssemblyFrame::~VantrelAssemblyFrame() {
    timer.Stop();
    StopWorker();
}

// The part of an item's text after the tab is its keyboard shortcut. Items that repeat a button
// carry the button's id, so they need no handler of their own.
void VantrelAssemblyFrame::BuildMenus() {
    wxMenu* fileMenu = new wxMenu;
    fileMenu->Append(ID_ASSEMBLY_EXPORT, "&Export View as PNG...\tCtrl+E",
                     "Save the whole assembly at a scale, or the area in view, as a PNG picture");
    fileMenu->Append(ID_ASSEMBLY_EXPORT_SVG, "Export View as &SVG...",
                     "Save the tiles in view as diagrams: glue labels and strengths on each side");
    fileMenu->Append(
        ID_ASSEMBLY_EXPORT_SHEET, "Export &Tile Type Sheet...",
        "Save the tile types listed (every type, or those the search found) as diagrams, SVG or PNG");
    fileMenu->Append(ID_ASSEMBLY_PROOFREAD, "&Proofread Tileset...",
                     "Save the K x K proofreading transform of the tileset, checked against its assembly");
    fileMenu->AppendSeparator();
    fileMenu->Append(wxID_CLOSE, "&Close\tCtrl+W", "Close the assembly window");
    wxMenu* viewMenu = new wxMenu;
    viewMenu->Append(wxID_ZOOM_IN, "Zoom &In\tCtrl++", "Zoom in");
    viewMenu->Append(wxID_ZOOM_OUT, "Zoom &Out\tCtrl+-", "Zoom out");
    viewMenu->Append(ID_ASSEMBLY_FIT, "&Fit\tCtrl+0", "Show the whole assembly and follow its growth");
    viewMenu->AppendSeparator();
    viewMenu->Append(ID_ASSEMBLY_UNPIN, "&Unpin Tile\tEsc", "Let the inspector follow the pointer again");
    wxMenu* runMenu = new wxMenu;
    runMenu->Append(ID_ASSEMBLY_PLAY, "&Play\tF5", "Grow the assembly frame after frame");
    runMenu->Append(ID_ASSEMBLY_PAUSE, "P&ause\tF6", "Stop growing for now");
    runMenu->Append(ID_ASSEMBLY_STEP, "&Step\tF7", "Grow one frame");
    runMenu->Append(ID_ASSEMBLY_STEP_BACK, "Step &Back\tF8",
                    "One attachment back: grow again to one tile fewer");
    runMenu->Append(ID_ASSEMBLY_RESET, "&Reset\tCtrl+R", "Back to the seed");
    wxMenu* helpMenu = new wxMenu;
    helpMenu->Append(wxID_HELP, "&Help\tF1", "The help book's page on the assembly window");
    wxMenuBar* menuBar = new wxMenuBar;
    menuBar->Append(fileMenu, "&File");
    menuBar->Append(viewMenu, "&View");
    menuBar->Append(runMenu, "&Run");
    menuBar->Append(helpMenu, "&Help");
    // The frame owns the bar from here on, and the bar its menus, so nothing made above is deleted
    // by hand.
    SetMenuBar(menuBar);
}

// Each window is created with its parent and is destroyed along with it; the sizers only place
// them. The controls and the verdict line keep their own height, while the splitter, added with
// proportion 1, takes the rest.
void VantrelAssemblyFrame::BuildLayout() {
    wxPanel* panel = new wxPanel(this);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(BuildControls(panel), 0, wxALL, 4);

    // The verdict line: passed or failed and why, wrapped to the window's width.
    verdictText = new wxStaticText(panel, wxID_ANY, wxEmptyString);
    wxFont bold = verdictText->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    verdictText->SetFont(bold);
    // The event comes from the label, but OnVerdictSize measures the label's parent, this panel.
    verdictText->Bind(wxEVT_SIZE, &VantrelAssemblyFrame::OnVerdictSize, this);
    sizer->Add(verdictText, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);

    // The view on the left, the inspector, the lists and the report on the right; the sash
    // between them lets the user give the texts the room they need.
    wxSplitterWindow* body = new wxSplitterWindow(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                                  wxSP_3DSASH | wxSP_LIVE_UPDATE);
    body->SetMinimumPaneSize(120);
    // Gravity 1.0 gives the change in width to the left part when the window is resized, so the
    // view grows and the side pane keeps its width.
    body->SetSashGravity(1.0);
    // A negative position counts from the right edge, which asks for a side pane of 360 pixels.
    // C++ leaves open which of the two arguments is built first, so neither method may use a
    // control the other creates.
    body->SplitVertically(BuildView(body), BuildSidePane(body), -360);
    sizer->Add(body, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);
    panel->SetSizer(sizer);
}

// Creates the controls in the order they stand on screen, which is also the order in which Tab
// visits them. The sizer is returned for BuildLayout to place.
wxSizer* VantrelAssemblyFrame::BuildControls(wxWindow* panel) {
    // The controls flow onto more rows when the window is too narrow for one.
    wxWrapSizer* controls = new wxWrapSizer(wxHORIZONTAL);
    auto label = [&](const char* text) {
        controls->Add(new wxStaticText(panel, wxID_ANY, text), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    };
    playButton = new wxButton(panel, ID_ASSEMBLY_PLAY, "Play");
    pauseButton = new wxButton(panel, ID_ASSEMBLY_PAUSE, "Pause");
    stepButton = new wxButton(panel, ID_ASSEMBLY_STEP, "Step");
    stepBackButton = new wxButton(panel, ID_ASSEMBLY_STEP_BACK, "Step Back");
    stepBackButton->SetToolTip("One attachment back: the run grows again from the seed to one tile fewer");
    resetButton = new wxButton(panel, ID_ASSEMBLY_RESET, "Reset");
    for (wxButton* b : {playButton, pauseButton, stepButton, stepBackButton, resetButton})
        controls->Add(b, 0, wxRIGHT, 4);
    controls->AddSpacer(8);
    label("Attachments per frame:");
    wxArrayString speeds;
    // Item i of the choice stands for kSpeeds[i], so the items must be neither sorted nor
    // filtered.
    for (long long s : kSpeeds)
        speeds.Add(s > 0 ? wxString::FromUTF8(GroupThousands(s)) : wxString("Full speed"));
    speedChoice = new wxChoice(panel, ID_ASSEMBLY_SPEED, wxDefaultPosition, wxDefaultSize, speeds);
    // Index 7 is the 0 in kSpeeds and agrees with the starting value of speed. SetSelection sends
    // no event, so the two have to match from the start.
    speedChoice->SetSelection(7);  // full speed
    controls->Add(speedChoice, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    label("Stop at tiles:");
    // Without wxTE_PROCESS_ENTER the field would send no text-enter event, and Enter would not
    // reach OnCommand. The other fields here need the style for the same reason.
    tilesText = new wxTextCtrl(panel, ID_ASSEMBLY_TILES, wxString::FromUTF8(GroupThousands(maxTiles)),
                               wxDefaultPosition, wxSize(100, -1), wxTE_PROCESS_ENTER);
    tilesText->SetToolTip("The run stops once this many tiles are placed, seeds included (Enter applies it)");
    controls->Add(tilesText, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    label("Box radius:");
    boxText = new wxTextCtrl(panel, ID_ASSEMBLY_BOX, wxEmptyString, wxDefaultPosition, wxSize(70, -1),
                             wxTE_PROCESS_ENTER);
    boxText->SetToolTip(
        "Only positions at most this far from the first seed tile on each axis are filled; empty for no "
        "box (Enter applies it)");
    controls->Add(boxText, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    controls->Add(new wxButton(panel, ID_ASSEMBLY_APPLY, "Apply"), 0, wxRIGHT, 8);
    stageBox = new wxCheckBox(panel, ID_ASSEMBLY_STAGE, "Stage box");
    // SetValue sends no check box event, so showing the stored setting does not start a run.
    stageBox->SetValue(growStage);
    stageBox->SetToolTip(
        "A drawing grows inside the box of the largest stage of its fractal within the stop bounds, and the "
        "assembly is checked against that stage");
    controls->Add(stageBox, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    label("Grow to stage:");
    // Created without items; FillStageChoice supplies the stages.
    growToChoice = new wxChoice(panel, ID_ASSEMBLY_GROW_TO);
    growToChoice->SetToolTip(
        "The stage of the fractal a drawing grows to and is checked against; the tile bound follows from it");
    controls->Add(growToChoice, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    controls->Add(new wxButton(panel, ID_ASSEMBLY_FIT, "Fit"), 0, wxRIGHT, 8);
    label("Colour by:");
    wxArrayString colourings;
    // The items follow kColourByNames, so a change in the order of those names changes what a
    // selected index means.
    for (const char* name : kColourByNames) colourings.Add(name);
    colourChoice = new wxChoice(panel, ID_ASSEMBLY_COLOUR_BY, wxDefaultPosition, wxDefaultSize, colourings);
    colourChoice->SetSelection(0);
    colourChoice->SetToolTip(
        "What the colours of the tiles tell; the legend below the view says which is which");
    controls->Add(colourChoice, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    label("Model:");
    const wxString models[] = {"aTAM", "kTAM"};
    modelChoice = new wxChoice(panel, ID_ASSEMBLY_MODEL, wxDefaultPosition, wxDefaultSize, 2, models);
    // Item 0 is aTAM, which agrees with kineticModel starting as false.
    modelChoice->SetSelection(0);
    modelChoice->SetToolTip(
        "aTAM: tiles attach where their bonds reach the temperature and never leave; kTAM: the kinetic model, "
        "where tiles arrive and leave at rates set by Gmc and Gse");
    controls->Add(modelChoice, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    label("Gmc:");
    // %g leaves out trailing zeros: the starting value shows as 17, not 17.000000.
    gmcText = new wxTextCtrl(panel, ID_ASSEMBLY_GMC, wxString::Format("%g", gmc), wxDefaultPosition,
                             wxSize(50, -1), wxTE_PROCESS_ENTER);
    gmcText->SetToolTip("kTAM: the free energy of a tile's concentration, in kT, above 0");
    controls->Add(gmcText, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    label("Gse:");
    gseText = new wxTextCtrl(panel, ID_ASSEMBLY_GSE, wxString::Format("%g", gse), wxDefaultPosition,
                             wxSize(50, -1), wxTE_PROCESS_ENTER);
    gseText->SetToolTip("kTAM: the free energy of one unit of bond strength, in kT, above 0");
    controls->Add(gseText, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    label("Temperature:");
    // The "2" repeats the starting value of the member temperature, as the "0" of the random seed
    // and of the compared orders repeats theirs. A new default has to be changed in both places.
    temperatureText = new wxTextCtrl(panel, ID_ASSEMBLY_TEMPERATURE, "2", wxDefaultPosition, wxSize(40, -1),
                                     wxTE_PROCESS_ENTER);
    temperatureText->SetToolTip("The temperature: a tile attaches where its bonds add up to at least this");
    controls->Add(temperatureText, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    label("Order:");
    const wxString orders[] = {"FIFO", "Random"};
    orderChoice = new wxChoice(panel, ID_ASSEMBLY_ORDER, wxDefaultPosition, wxDefaultSize, 2, orders);
    orderChoice->SetSelection(0);
    orderChoice->SetToolTip(
        "FIFO fills positions in the order they became attachable; Random picks one at random, from the seed");
    controls->Add(orderChoice, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    label("Random seed:");
    randomSeedText = new wxTextCtrl(panel, ID_ASSEMBLY_RANDOM_SEED, "0", wxDefaultPosition, wxSize(90, -1),
                                    wxTE_PROCESS_ENTER);
    randomSeedText->SetToolTip(
        "The random order's seed, the compared orders taking the next ones; in the kTAM, the run's seed");
    controls->Add(randomSeedText, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    label("Compare orders:");
    compareText = new wxTextCtrl(panel, ID_ASSEMBLY_COMPARE, "0", wxDefaultPosition, wxSize(50, -1),
                                 wxTE_PROCESS_ENTER);
    compareText->SetToolTip(
        "When the run stops, this many random orders grow the tileset again and are compared with it, 0 to 1000");
    controls->Add(compareText, 0, wxALIGN_CENTER_VERTICAL);
    // Focus events, unlike command events, do not travel up to the parents, so the frame's event
    // table would not see them and each field is bound by itself.
    for (wxTextCtrl* field :
         {tilesText, boxText, temperatureText, randomSeedText, compareText, gmcText, gseText})
        field->Bind(wxEVT_KILL_FOCUS, &VantrelAssemblyFrame::OnFieldFocusLost, this);
    return controls;
}

// Places the canvas and its bars in a grid of 2 x 2 cells, filled row by row: canvas and vertical
// bar, then horizontal bar and an empty corner.
wxWindow* VantrelAssemblyFrame::BuildView(wxWindow* parent) {
    wxPanel* viewPanel = new wxPanel(parent);
    // The view with scroll bars of its own beside it: set as the assembly grows, they repaint
    // only themselves, not the view.
    wxFlexGridSizer* viewGrid = new wxFlexGridSizer(2, 2, 0, 0);
    // Just the first column and the first row grow, so extra room goes to the canvas and the bars
    // keep their thickness.
    viewGrid->AddGrowableCol(0);
    viewGrid->AddGrowableRow(0);
    canvas = new VantrelAssemblyCanvas(viewPanel, *this);
    wxScrollBar* down = new wxScrollBar(viewPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL);
    wxScrollBar* across =
        new wxScrollBar(viewPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL);
    // The horizontal bar goes first. Both arguments have the same type, so a swap would still
    // compile.
    canvas->SetScrollBars(across, down);
    viewGrid->Add(canvas, 1, wxEXPAND);
    viewGrid->Add(down, 0, wxEXPAND);
    viewGrid->Add(across, 0, wxEXPAND);
    viewGrid->AddSpacer(0);
    wxBoxSizer* viewSizer = new wxBoxSizer(wxVERTICAL);
    viewSizer->Add(viewGrid, 1, wxEXPAND);
    // The legend of the colouring: a wrapped row of swatches and their texts.
    legendPanel = new wxPanel(viewPanel);
    // The sizer starts empty; FillLegend puts the swatches in and wraps them onto more rows as
    // needed.
    legendPanel->SetSizer(new wxWrapSizer(wxHORIZONTAL));
    viewSizer->Add(legendPanel, 0, wxEXPAND | wxTOP, 2);
    viewPanel->SetSizer(viewSizer);
    return viewPanel;
}

wxWindow* VantrelAssemblyFrame::BuildSidePane(wxWindow* parent) {
    // The inspector above, the findings and the report below, a sash between them.
    wxSplitterWindow* side = new wxSplitterWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                                  wxSP_3DSASH | wxSP_LIVE_UPDATE);
    side->SetMinimumPaneSize(60);
    // Gravity 0.0 lets the inspector keep its height when the window is resized; the pages below
    // take up the change.
    side->SetSashGravity(0.0);
    wxPanel* inspectorPanel = new wxPanel(side);
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    top->Add(
        new wxStaticText(inspectorPanel, wxID_ANY, "Tile (point at one; click to pin it, Esc to unpin):"), 0,
        wxBOTTOM, 2);
    inspectorText = new wxTextCtrl(inspectorPanel, ID_ASSEMBLY_INSPECTOR, wxEmptyString, wxDefaultPosition,
                                   wxDefaultSize, wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP);
    top->Add(inspectorText, 1, wxEXPAND);
    inspectorPanel->SetSizer(top);

    // Below it a page each for the findings, the report and the tile types.
    sideBook = new wxNotebook(side, wxID_ANY);
    wxPanel* findings = new wxPanel(sideBook);
    wxBoxSizer* lists = new wxBoxSizer(wxVERTICAL);
    problemsLabel =
        new wxStaticText(findings, wxID_ANY, "Problems (what breaks the tileset; pick one to see it):");
    lists->Add(problemsLabel, 0, wxBOTTOM, 2);
    // With wxLB_SINGLE a list has at most one row selected, which suits ShowProblem's single
    // index.
    problemList = new wxListBox(findings, ID_ASSEMBLY_PROBLEMS, wxDefaultPosition, wxSize(-1, 60), 0, nullptr,
                                wxLB_SINGLE | wxLB_HSCROLL);
    lists->Add(problemList, 1, wxEXPAND | wxBOTTOM, 4);
    notesLabel = new wxStaticText(findings, wxID_ANY, "Notes (what the construction has by design):");
    lists->Add(notesLabel, 0, wxBOTTOM, 2);
    noteList = new wxListBox(findings, ID_ASSEMBLY_NOTES, wxDefaultPosition, wxSize(-1, 60), 0, nullptr,
                             wxLB_SINGLE | wxLB_HSCROLL);
    lists->Add(noteList, 1, wxEXPAND);
    findings->SetSizer(lists);
    // The whole texts are taken before the size handler below can wrap the labels, as Wrap writes
    // line breaks into them.
    problemsHeading = problemsLabel->GetLabel();
    notesHeading = notesLabel->GetLabel();
    findings->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // Skip lets the page's default size handling run after this handler, so the sizer places
        // the lists once the headings have their new heights.
        event.Skip();
        WrapListHeadings();
    });
    sideBook->AddPage(findings, "Findings");
    // Long lines of the report wrap at the pane's width.
    reportText = new wxTextCtrl(sideBook, ID_ASSEMBLY_REPORT, wxEmptyString, wxDefaultPosition,
                                wxSize(-1, 120), wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP);
    sideBook->AddPage(reportText, "Report");
    sideBook->AddPage(BuildTypesPage(sideBook), "Tile types");
    // A positive position counts from the top: the inspector starts 210 pixels high.
    side->SplitHorizontally(inspectorPanel, sideBook, 210);
    return side;
}

// The methods for settings read the controls themselves and take nothing from the event. That is
// why Enter in a field, a new choice and the Apply button can share a case, and why fields changed
// together are applied together.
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
            // The stage box takes effect with a new run, so a loaded tileset starts again from its
            // seed; without one just the flag is kept. UpdateControls follows because the stage
            // choice is enabled by growStage.
            growStage = stageBox->GetValue();
            if (loaded) StartRun();
            UpdateControls();
            break;
        case ID_ASSEMBLY_STEP_BACK: StepBack(); break;
        case ID_ASSEMBLY_GROW_TO:
        case ID_ASSEMBLY_MODEL:
        case ID_ASSEMBLY_GMC:
        case ID_ASSEMBLY_GSE:
        case ID_ASSEMBLY_TEMPERATURE:
        case ID_ASSEMBLY_ORDER:
        case ID_ASSEMBLY_RANDOM_SEED:
        case ID_ASSEMBLY_COMPARE: ApplySettings(); break;
        case ID_ASSEMBLY_UNPIN: Unpin(); break;
        case ID_ASSEMBLY_COLOUR_BY: ApplyColouring(); break;
        case ID_ASSEMBLY_FIT: FitAssembly(); break;
        case ID_ASSEMBLY_EXPORT: ExportView(); break;
        case ID_ASSEMBLY_EXPORT_SVG: ExportViewSvg(); break;
        case ID_ASSEMBLY_EXPORT_SHEET: ExportTypeSheet(); break;
        case ID_ASSEMBLY_PROOFREAD: ProofreadTileset(); break;
        // The selected row is the index. The second argument keeps its default, false, for the
        // problem list; the notes pass true.
        case ID_ASSEMBLY_PROBLEMS: ShowProblem(event.GetSelection()); break;
        case ID_ASSEMBLY_NOTES: ShowProblem(event.GetSelection(), true); break;
        case wxID_ZOOM_IN: ZoomIn(); break;
        case wxID_ZOOM_OUT: ZoomOut(); break;
        // Close sends the close event, so the menu goes through OnClose just as the window's own
        // close button does.
        case wxID_CLOSE: Close(true); break;
        // The cast gives null when the parent is missing or another kind of window, and the
        // command then does nothing.
        case wxID_HELP:
            // The editor's help book, opened by the frame that opened this window.
            if (auto* editor = dynamic_cast<VantrelFrame*>(GetParent()))
                editor->ShowHelpPage("assembly.html");
            break;
        // Ids not handled here, such as those of the tile types' search field and list, go on to
        // other handlers.
        default: event.Skip(); break;
    }
}

// The timer and the worker are stopped before the frame is given up, as both work on its members.
// Destroy does not delete a top-level window at once but when the program is idle, so the frame is
// still valid while this handler returns. The event is not skipped, because the handler does the
// destroying itself.
void VantrelAssemblyFrame::OnClose(wxCloseEvent&) {
    timer.Stop();
    StopWorker();
    playing = false;
    Destroy();
}

void VantrelAssemblyFrame::ZoomIn() {
    AssemblyViewport& view = canvas->View();
    // Zooms about the middle of the view: for 800 x 600 pixels that is the point 400, 300.
    // Following ends only if ZoomAround returns true, so a zoom it turns down leaves the frames
    // fitting the assembly in.
    if (ZoomAround(view, view.zoom + 1, view.width / 2, view.height / 2)) followGrowth = false;
    canvas->ViewChanged();
}

void VantrelAssemblyFrame::ZoomOut() {
    AssemblyViewport& view = canvas->View();
    // The zoom may go below 0, where the view is drawn from the colour summaries instead of single
    // tiles.
    if (ZoomAround(view, view.zoom - 1, view.width / 2, view.height / 2)) followGrowth = false;
    canvas->ViewChanged();
}

// Sets followGrowth even without a tileset, so a run loaded later is followed from its start
// unless the user moves the view first.
void VantrelAssemblyFrame::FitAssembly() {
    followGrowth = true;
    AssemblyViewport& view = canvas->View();
    const wxSize size = canvas->GetClientSize();
    // The size is taken afresh from the canvas, as FitView gets it through the view. A canvas not
    // laid out yet can report 0, and the lower limit of 1 keeps an empty viewport out of the fit.
    view.width = std::max(1, size.x);
    view.height = std::max(1, size.y);
    // GrowingBox reads the box under HoldGrowth, so Fit can be used while the worker grows the
    // assembly; it may wait for one batch.
    if (loaded) FitView(view, GrowingBox());
    canvas->ViewChanged();
}

// Computes each state anew from the flags and the model and changes none of them, so it can be
// called again at no risk of drifting from the run.
void VantrelAssemblyFrame::UpdateControls() {
    const bool canGrow = loaded && !stopped && !broken;
    // The order of the terms matters: while playing is set, && ends before simulator.Attachments()
    // is read, which the worker may be changing. stopped is not asked for, so a finished run can
    // still go one attachment back; at 0 attachments just the seed tiles are left.
    const bool canStepBack = loaded && !broken && !playing && !kineticModel && simulator.Attachments() > 0;
    playButton->Enable(canGrow && !playing);
    pauseButton->Enable(playing);
    stepButton->Enable(canGrow && !playing);
    stepBackButton->Enable(canStepBack);
    // Reset needs just a tileset, so it stays available after a run has ended or run out of
    // memory, when Play and Step are off.
    resetButton->Enable(loaded);
    // The stage settings apply to a drawing's tileset alone.
    const bool drawing = !loaded || source.shape.base > 0;
    // Base 0 marks a tileset file. With nothing loaded drawing is true as well, so the stage
    // settings can be chosen before a drawing arrives.
    stageBox->Enable(drawing);
    growToChoice->Enable(drawing && growStage);
    // The order and the compared orders belong to the aTAM, the free energies to the kTAM.
    orderChoice->Enable(!kineticModel);
    compareText->Enable(!kineticModel);
    gmcText->Enable(kineticModel);
    gseText->Enable(kineticModel);
    // The run items repeat the conditions of their buttons and have to change with them, or a
    // shortcut would work while its button is grey. The exports and the proofreading ask just for
    // a tileset, so they are offered during a run too.
    wxMenuBar* bar = GetMenuBar();
    bar->Enable(ID_ASSEMBLY_PLAY, canGrow && !playing);
    bar->Enable(ID_ASSEMBLY_PAUSE, playing);
    bar->Enable(ID_ASSEMBLY_STEP, canGrow && !playing);
    bar->Enable(ID_ASSEMBLY_STEP_BACK, canStepBack);
    bar->Enable(ID_ASSEMBLY_RESET, loaded);
    bar->Enable(ID_ASSEMBLY_EXPORT, loaded);
    bar->Enable(ID_ASSEMBLY_EXPORT_SVG, loaded);
    bar->Enable(ID_ASSEMBLY_EXPORT_SHEET, loaded);
    bar->Enable(ID_ASSEMBLY_PROOFREAD, loaded);
}

// Field 1 is the second one; field 0 belongs to the run's counts.
void VantrelAssemblyFrame::ShowPointerText(const wxString& text) { SetStatusText(text, 1); }

// The parameters hide the members problems and notes, so inside this method the names mean the
// heading texts and not the findings.
void VantrelAssemblyFrame::SetListHeadings(const wxString& problems, const wxString& notes) {
    problemsHeading = problems;
    notesHeading = notes;
    WrapListHeadings();
    // New texts can take more or fewer lines, so the page is laid out again to move the lists
    // below them.
    problemsLabel->GetParent()->Layout();
}

// Leaves the layout to its callers: SetListHeadings calls Layout itself, and in the size handler
// the default handling does it afterwards.
void VantrelAssemblyFrame::WrapListHeadings() {
    const int width = problemsLabel->GetParent()->GetClientSize().x;
    // Wrap changes the label: each time from the whole text. Before the page has a width, the
    // texts stand unwrapped.
    problemsLabel->SetLabel(problemsHeading);
    notesLabel->SetLabel(notesHeading);
    if (width <= 0) return;
    problemsLabel->Wrap(width);
    notesLabel->Wrap(width);
}
