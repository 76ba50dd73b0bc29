#include "gui/VantrelFrame.h"

#include <algorithm>

#include <wx/artprov.h>
#include <wx/modalhook.h>
#include <wx/progdlg.h>
#include <wx/statline.h>
#include <wx/stdpaths.h>
#include <wx/stockitem.h>

#include "gui/VantrelCanvas.h"
#include "gui/VantrelPaneSink.h"
#include "gui/VantrelPictureDialogs.h"
#include "resources/fit.xpm"
#include "resources/info.xpm"
#include "resources/line.xpm"
#include "resources/mondrian.xpm"
#include "resources/open.xpm"
#include "resources/origin.xpm"
#include "resources/pencil.xpm"
#include "resources/question.xpm"
#include "resources/rectangle.xpm"
#include "resources/redo.xpm"
#include "resources/reset.xpm"
#include "resources/select.xpm"
#include "resources/undo.xpm"
#include "resources/zoomin.xpm"
#include "resources/zoomout.xpm"

using namespace vantrel::pictures;
using namespace vantrel::editor;

namespace {

// The toolkit's progress dialog behind VantrelProgress.
class ToolkitProgress : public VantrelProgress {
public:
    ToolkitProgress(const wxString& title, const wxString& message, wxWindow* parent)
        : dialog(title, message, 1000, parent,
                 wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME | wxPD_AUTO_HIDE) {}
    bool Update(int value, const wxString& message) override { return dialog.Update(value, message); }

private:
    wxProgressDialog dialog;
};

}  // namespace

// Every command of a menu, tool, button or choice goes to OnCommand; the close request to
// OnClose, the recovery file's timer to OnRecoveryTimer.
wxBEGIN_EVENT_TABLE(VantrelFrame, wxFrame)
    EVT_MENU(wxID_ANY, VantrelFrame::OnCommand)
    EVT_BUTTON(wxID_ANY, VantrelFrame::OnCommand)
    EVT_CHOICE(wxID_ANY, VantrelFrame::OnCommand)
    EVT_CLOSE(VantrelFrame::OnClose)
    EVT_TIMER(ID_RECOVERY_TIMER, VantrelFrame::OnRecoveryTimer)
    EVT_TIMER(ID_RECOVERY_COPY_TIMER, VantrelFrame::OnRecoveryCopyTimer)
wxEND_EVENT_TABLE()

wxString ChooseFileNamed(const VantrelDialogs& dialogs, const wxString& message, const wxString& wildcard,
                         long style, const wxString& name) {
    return dialogs.chooseFileNamed ? dialogs.chooseFileNamed(message, wildcard, style, name)
                                   : dialogs.chooseFile(message, wildcard, style);
}

// The real dialogs behind the frame's dialog seam.
static VantrelDialogs RealDialogs(wxWindow* frame) {
    VantrelDialogs d;
    d.messageBox = [](const wxString& text, const wxString& caption, long style, wxWindow* parent) {
        return wxMessageBox(text, caption, style, parent);
    };
    d.chooseFile = [frame](const wxString& message, const wxString& wildcard, long style) {
        wxFileDialog dialog(frame, message, wxEmptyString, wxEmptyString, wildcard, style);
        return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
    };
    d.chooseFileNamed = [frame](const wxString& message, const wxString& wildcard, long style,
                                const wxString& name) {
        wxFileDialog dialog(frame, message, wxEmptyString, name, wildcard, style);
        return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
    };
    d.enterText = [frame](const wxString& prompt, const wxString& caption, const wxString& initial,
                          wxString& text) {
        wxTextEntryDialog dialog(frame, prompt, caption, initial, wxOK | wxCANCEL);
        if (dialog.ShowModal() != wxID_OK) return false;
        text = dialog.GetValue();
        return true;
    };
    d.progress = [frame](const wxString& title, const wxString& message) -> std::unique_ptr<VantrelProgress> {
        return std::unique_ptr<VantrelProgress>(new ToolkitProgress(title, message, frame));
    };
    d.chooseFileOfType = [frame](const wxString& message, const wxString& wildcard, long style, int& type) {
        wxFileDialog dialog(frame, message, wxEmptyString, wxEmptyString, wildcard, style);
        dialog.SetFilterIndex(type);
        if (dialog.ShowModal() != wxID_OK) return wxString();
        type = dialog.GetFilterIndex();
        return dialog.GetPath();
    };
    d.pictureOptions = [frame](PictureOptions& options) { return ShowPictureOptionsDialog(frame, options); };
    d.assemblyExport = [](AssemblyExport& settings) { return ShowAssemblyExportDialog(nullptr, settings); };
    return d;
}

// Clears the tools' help in the status bar whenever a modal dialog of the program opens or
// closes: the help belongs to the tool the pointer was over before, and the toolkit does not
// always say that the pointer left it (if it is still there, the toolkit shows the help again).
class VantrelFrame::DialogHook : public wxModalDialogHook {
public:
    explicit DialogHook(VantrelFrame& frame) : frame(frame) { Register(); }
    ~DialogHook() override { Unregister(); }

protected:
    int Enter(wxDialog*) override {
        frame.ClearHelpText();
        return wxID_NONE;
    }
    void Exit(wxDialog*) override { frame.ClearHelpText(); }

private:
    VantrelFrame& frame;
};

// The lower pane. It scrolls when the window is too small for its controls, but a click on a
// control that is at least partly in view never scrolls it (the toolkit would scroll to show
// the whole control, moving every other control away from under the pointer); only a control
// wholly out of view, reached with Tab, is scrolled into view.
namespace {

class ControlPanel : public wxScrolledWindow {
public:
    explicit ControlPanel(wxWindow* parent)
        : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL) {}

    bool ShouldScrollToChildOnFocus(wxWindow* child) override {
        const wxRect shown(ScreenToClient(child->GetScreenPosition()), child->GetSize());
        return !GetClientRect().Intersects(shown);
    }
};

}  // namespace

VantrelFrame::VantrelFrame()
    : wxFrame(nullptr, wxID_ANY, "Vantrel"),
      helpController(new wxHtmlHelpController(wxHF_DEFAULT_STYLE, this)),
      grid(0, 100, 0, 100),
      previewBase(0, 100, 0, 100),
      recoveryFile(wxFileName(wxStandardPaths::Get().GetUserDataDir(), "unsaved-drawing.vrec").GetFullPath()),
      recoveryTimer(this, ID_RECOVERY_TIMER),
      recoveryCopyTimer(this, ID_RECOVERY_COPY_TIMER) {
    dialogs = RealDialogs(this);
    LoadHelpBook();
    SetIcon(wxIcon(mondrian_xpm));
    BuildMenus();
    BuildToolBar();
    CreateStatusBar(1);
    SetStatusText(wxEmptyString, 0);
    BuildLayout();
    UpdateFileFields();
    paneSink.reset(new VantrelPaneSink(messagePane));
    EnableGrowthControls();
    LoadFileHistory();
    AcceptDroppedFiles();
    DrawingChanged();
    SetSize(800, 800);
    splitter->SetSashPosition(400);

    // Keys of the growth preview, besides the menus' own: none of them is used by the canvas or
    // the text fields.
    wxAcceleratorEntry keys[] = {{wxACCEL_CTRL, 'F', ID_FORWARD}, {wxACCEL_CTRL, 'R', ID_RESET}};
    SetAcceleratorTable(wxAcceleratorTable(2, keys));
    dialogHook.reset(new DialogHook(*this));
}

VantrelFrame::~VantrelFrame() {
    // A recovery file still being written is finished: the frame's state is gone after this.
    FinishRecoveryWrite(true, false);
    dialogHook.reset();
    // The pane is destroyed with the child windows after this body; its sink goes first.
    paneSink.reset();
}

// Help texts of the two commands that find the drawing again, in the View menu and the toolbar.
static const char* const kFitDrawingHelp = "Show every selected cell at the largest zoom that fits";
static const char* const kGoToOriginHelp = "Show the origin (0, 0) in the corner its quadrant grows from";

// Stock label of id with its mnemonic, followed by an accelerator when one is given.
static wxString StockMenuLabel(wxWindowID id, const char* accelerator = nullptr) {
    wxString label = wxGetStockLabel(id, wxSTOCK_WITH_MNEMONIC);
    if (accelerator) label << "\t" << accelerator;
    return label;
}

void VantrelFrame::BuildMenus() {
    wxMenu* fileMenu = new wxMenu(wxMENU_TEAROFF);
    fileMenu->Append(wxID_NEW, StockMenuLabel(wxID_NEW, "Ctrl+N"), "Start a new shape");
    fileMenu->AppendSeparator();
    fileMenu->Append(wxID_OPEN, StockMenuLabel(wxID_OPEN, "Ctrl+O"), "Open an existing shape defintion");
    fileMenu->Append(ID_OPEN_TILESET, "Open &Tileset...\tCtrl+Shift+O",
                     "Open a tileset file and its seed file in the assembly window");
    fileMenu->AppendSeparator();
    fileMenu->Append(wxID_SAVE, StockMenuLabel(wxID_SAVE, "Ctrl+S"), "Save shape definition");
    fileMenu->Append(wxID_SAVEAS, StockMenuLabel(wxID_SAVEAS), "Save shape definition as..");
    fileMenu->Append(ID_EXPORT_TILESET, "&Export Tileset As...",
                     "Export the drawing's tileset for another simulator (xgrow or stxg)");
    fileMenu->Append(ID_EXPORT_PICTURE, "Export &Picture...\tCtrl+E",
                     "Save the grid as a PNG picture or an SVG drawing");
    fileMenu->AppendSeparator();
    recentMenu = new wxMenu;
    fileMenu->Append(ID_RECENT_FILES, "Recent &Files", recentMenu,
                     "Open a shape file opened or saved lately");
    fileMenu->AppendSeparator();
    fileMenu->Append(wxID_EXIT, StockMenuLabel(wxID_EXIT), wxEmptyString);

    // Undo and Redo: their labels name the step they apply (UpdateEditControls).
    editMenu = new wxMenu(wxMENU_TEAROFF);
    editMenu->Append(wxID_UNDO, StockMenuLabel(wxID_UNDO, "Ctrl+Z"), "Undo the last change of the drawing");
    wxMenuItem* redo =
        editMenu->Append(wxID_REDO, StockMenuLabel(wxID_REDO, "Ctrl+Shift+Z"), "Redo the change last undone");
    redo->AddExtraAccel(wxAcceleratorEntry(wxACCEL_CTRL, 'Y', wxID_REDO));
    editMenu->AppendSeparator();
    editMenu->Append(ID_MIRROR_LEFT_RIGHT, "Mirror &Left to Right",
                     "Mirror the drawing left to right within its box");
    editMenu->Append(ID_MIRROR_TOP_BOTTOM, "Mirror &Top to Bottom",
                     "Mirror the drawing top to bottom within its box");
    editMenu->Append(ID_MIRROR_DIAGONAL, "Mirror in the &Diagonal",
                     "Swap the drawing's x and y from the corner nearest the origin: its axes stay axes");
    editMenu->Append(ID_TURN_CLOCKWISE, "Turn &Clockwise",
                     "Turn the drawing a quarter clockwise within its box");

    wxMenu* viewMenu = new wxMenu(wxMENU_TEAROFF);
    viewMenu->Append(wxID_ZOOM_IN, StockMenuLabel(wxID_ZOOM_IN), "Zoom in");
    viewMenu->Append(wxID_ZOOM_OUT, StockMenuLabel(wxID_ZOOM_OUT), "Zoom out");
    viewMenu->AppendSeparator();
    viewMenu->Append(ID_GRID_DIMENSIONS, "Set grid dimensions", "Manually set grid dimensions");
    viewMenu->AppendSeparator();
    viewMenu->Append(ID_FIT_DRAWING, "&Fit Drawing\tCtrl+D", kFitDrawingHelp);
    viewMenu->Append(ID_GO_TO_ORIGIN, "&Go to Origin\tCtrl+G", kGoToOriginHelp);

    wxMenu* toolsMenu = new wxMenu(wxMENU_TEAROFF);
    toolsMenu->Append(ID_SIMULATE, "&Simulate Assembly\tF5",
                      "Grow the tileset of the drawing in the assembly window");

    wxMenu* helpMenu = new wxMenu(wxMENU_TEAROFF);
    helpMenu->Append(wxID_ABOUT, "&About\tCtrl-A", "Show about dialog");
    helpMenu->AppendSeparator();
    helpMenu->Append(wxID_HELP, "Help\tF1", "Show help contents");

    wxMenuBar* menuBar = new wxMenuBar;
    menuBar->Append(fileMenu, "&File");
    menuBar->Append(editMenu, "&Edit");
    menuBar->Append(viewMenu, "&View");
    menuBar->Append(toolsMenu, "&Tools");
    menuBar->Append(helpMenu, "&Help");
    SetMenuBar(menuBar);
}

void VantrelFrame::BuildToolBar() {
    toolBar = CreateToolBar();
    toolBar->SetMargins(5, 5);
    toolBar->SetToolBitmapSize(wxSize(16, 16));
    // The stock tools' short help is the stock label without mnemonic or ellipsis: "Open", not
    // "Open...".
    toolBar->AddTool(wxID_NEW, wxEmptyString, wxBitmap(reset_xpm), wxNullBitmap, wxITEM_NORMAL,
                     wxGetStockLabel(wxID_NEW, wxSTOCK_WITHOUT_ELLIPSIS), "Start a new shape");
    toolBar->AddTool(wxID_OPEN, wxEmptyString, wxBitmap(open_xpm), wxNullBitmap, wxITEM_NORMAL,
                     wxGetStockLabel(wxID_OPEN, wxSTOCK_WITHOUT_ELLIPSIS),
                     "Open an existing shape definition");
    toolBar->AddSeparator();
    toolBar->AddTool(wxID_UNDO, wxEmptyString, wxBitmap(undo_xpm), wxNullBitmap, wxITEM_NORMAL,
                     wxGetStockLabel(wxID_UNDO, wxSTOCK_WITHOUT_ELLIPSIS),
                     "Undo the last change of the drawing");
    toolBar->AddTool(wxID_REDO, wxEmptyString, wxBitmap(redo_xpm), wxNullBitmap, wxITEM_NORMAL,
                     wxGetStockLabel(wxID_REDO, wxSTOCK_WITHOUT_ELLIPSIS), "Redo the change last undone");
    toolBar->AddSeparator();
    toolBar->AddTool(wxID_ZOOM_IN, wxEmptyString, wxBitmap(zoomin_xpm), wxNullBitmap, wxITEM_NORMAL,
                     wxGetStockLabel(wxID_ZOOM_IN, wxSTOCK_WITHOUT_ELLIPSIS), "Zoom in");
    toolBar->AddTool(wxID_ZOOM_OUT, wxEmptyString, wxBitmap(zoomout_xpm), wxNullBitmap, wxITEM_NORMAL,
                     wxGetStockLabel(wxID_ZOOM_OUT, wxSTOCK_WITHOUT_ELLIPSIS), "Zoom out");
    toolBar->AddSeparator();
    toolBar->AddTool(ID_PENCIL_TOOL, "Pencil", wxBitmap(pencil_xpm), wxNullBitmap, wxITEM_RADIO,
                     "Draw with pencil");
    toolBar->AddTool(ID_RECTANGLE_TOOL, "Rectangle", wxBitmap(rectangle_xpm), wxNullBitmap, wxITEM_RADIO,
                     "Draw/erase rectangular region");
    toolBar->AddTool(ID_LINE_TOOL, "Line", wxBitmap(line_xpm), wxNullBitmap, wxITEM_RADIO,
                     "Draw/erase a straight line: press on its first cell, release on its last");
    toolBar->AddTool(ID_SELECT_TOOL, "Select", wxBitmap(select_xpm), wxNullBitmap, wxITEM_RADIO,
                     "Select a group of cells with a rectangle, then drag it to move it (Ctrl copies it)");
    toolBar->AddSeparator();
    toolBar->AddTool(wxID_ABOUT, wxEmptyString, wxBitmap(info_xpm), wxNullBitmap, wxITEM_NORMAL,
                     wxString("About ") + "Vantrel", wxString("Display ") + "Vantrel" + " information");
    toolBar->AddTool(wxID_HELP, "Help", wxBitmap(question_xpm), wxNullBitmap, wxITEM_NORMAL,
                     "Display help documentation");
    toolBar->AddSeparator();
    toolBar->AddTool(ID_FIT_DRAWING, wxEmptyString, wxBitmap(fit_xpm), wxNullBitmap, wxITEM_NORMAL,
                     "Fit Drawing", kFitDrawingHelp);
    toolBar->AddTool(ID_GO_TO_ORIGIN, wxEmptyString, wxBitmap(origin_xpm), wxNullBitmap, wxITEM_NORMAL,
                     "Go to Origin", kGoToOriginHelp);
    toolBar->Realize();
    toolBar->ToggleTool(ID_PENCIL_TOOL, true);
}

// The small controls are created at their classic sizes (a 20 x 17 stage box, a 40 x 17
// quadrant choice, 17-pixel text fields), which GTK's themes draw too small to show their text.
// Their minimum size is raised to what the theme needs for their height and, when sample is
// given, for that text's width (the choice measures its own items), so the sizers keep them
// readable.
static void KeepReadable(wxControl* control, const wxString& sample) {
    const wxSize asked = control->GetSize();
    const wxSize best = control->GetBestSize();
    int width = asked.x;
    if (dynamic_cast<wxChoice*>(control)) width = std::max(width, best.x);
    if (!sample.empty()) {
        const int padding = std::max(0, best.y - control->GetCharHeight());
        width = std::max(width, control->GetTextExtent(sample).x + padding);
    }
    control->SetMinSize(wxSize(width, std::max(asked.y, best.y)));
}

// A push button of the control panel. GTK's theme pads buttons so much that a classic 19-pixel
// button cuts its label and a button of the theme's own height does not leave room for the
// message pane at the start-up size; so the buttons fit their label exactly in height (the
// toolkit's exact-fit style) and get a few pixels on either side of it, at least the classic
// size.
static wxButton* MakeButton(wxWindow* parent, int id, const wxString& label, wxSize size = wxDefaultSize) {
    wxButton* button = new wxButton(parent, id, label, wxDefaultPosition, size, wxBU_EXACTFIT);
    const wxSize best = button->GetBestSize();
    const int padding = 2 * button->GetCharWidth();
    button->SetMinSize(wxSize(std::max(size.x, best.x + padding), std::max(size.y, best.y)));
    return button;
}

void VantrelFrame::BuildLayout() {
    wxBoxSizer* frameSizer = new wxBoxSizer(wxVERTICAL);
    splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D);
    splitter->SetSashGravity(0.5);
    frameSizer->Add(splitter, 1, wxEXPAND);
    BuildCanvasPane();
    BuildControlPane();
    splitter->SplitHorizontally(canvasPanel, controlPanel);
    SetSizer(frameSizer);
    frameSizer->SetSizeHints(this);
}

void VantrelFrame::BuildCanvasPane() {
    // The upper pane: the canvas between two lines.
    canvasPanel = new wxPanel(splitter, wxID_ANY);
    wxBoxSizer* canvasSizer = new wxBoxSizer(wxVERTICAL);
    canvasSizer->Add(
        new wxStaticLine(canvasPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
        wxEXPAND);
    canvas = new VantrelCanvas(canvasPanel, grid);
    canvas->SetStatusHandler([this](const wxString& text) {
        helpShown = false;
        SetStatusText(text, 0);
    });
    canvas->SetZoomHandler([this] { UpdateZoomControls(); });
    canvas->SetStepHandler([this](EditStep step) { RecordStep(std::move(step)); });
    canvasSizer->Add(canvas, 1, wxEXPAND);
    canvasSizer->Add(
        new wxStaticLine(canvasPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
        wxEXPAND);
    canvasPanel->SetSizer(canvasSizer);
    canvasSizer->SetSizeHints(canvasPanel);
}

void VantrelFrame::BuildControlPane() {
    // The lower pane: growth preview, output files, Generate and the message pane, scrolling.
    controlPanel = new ControlPanel(splitter);
    controlPanel->SetScrollbars(20, 20, 50, 50);
    wxBoxSizer* controlSizer = new wxBoxSizer(wxVERTICAL);
    controlSizer->Add(BuildGrowthControls());
    controlSizer->Add(BuildFileFields());
    generateButton = MakeButton(controlPanel, ID_GENERATE, "Generate Tileset");
    simulateButton = MakeButton(controlPanel, ID_SIMULATE, "Simulate Assembly");
    simulateButton->SetToolTip("Grow the tileset of the drawing in the assembly window (F5)");
    wxBoxSizer* generateRow = new wxBoxSizer(wxHORIZONTAL);
    generateRow->Add(generateButton, 0, wxRIGHT, 8);
    generateRow->Add(simulateButton);
    controlSizer->Add(generateRow, 0, wxLEFT | wxTOP | wxBOTTOM, 5);

    controlSizer->Add(BuildMessagePane(), 1, wxEXPAND | wxLEFT | wxTOP | wxBOTTOM | wxRIGHT, 7);

    // The sizer sets the scrolled panel's virtual size, not its minimum size, so the panel
    // scrolls instead of holding the sash down.
    controlPanel->SetSizer(controlSizer);
    controlPanel->FitInside();
}

wxSizer* VantrelFrame::BuildGrowthControls() {
    wxBoxSizer* growthRow = new wxBoxSizer(wxHORIZONTAL);
    wxStaticBoxSizer* growthBox =
        new wxStaticBoxSizer(wxHORIZONTAL, controlPanel, "Fractal Growth Simulation");
    wxStaticBox* growthParent = growthBox->GetStaticBox();
    growthBox->Add(new wxStaticText(growthParent, wxID_ANY, "  Stage:"), 0, wxTOP, 5);
    stageText = new wxTextCtrl(growthParent, ID_STAGE_TEXT, "1", wxDefaultPosition, wxSize(20, 17),
                               wxTE_READONLY | wxTE_RIGHT);
    KeepReadable(stageText, "0000");
    growthBox->Add(stageText, 0, wxTOP, 4);
    growthBox->Add(12, 12);
    forwardButton = MakeButton(growthParent, ID_FORWARD, "Forward", wxSize(50, 19));
    forwardButton->SetToolTip("Show the next growth stage (Ctrl+F)");
    growthBox->Add(forwardButton, 0, wxTOP, 3);
    growthBox->Add(8, 8);
    resetButton = MakeButton(growthParent, ID_RESET, "Reset", wxSize(50, 19));
    resetButton->SetToolTip("Go back to the drawing, stage 1 (Ctrl+R)");
    // The right border keeps the button off the box's frame.
    growthBox->Add(resetButton, 0, wxTOP | wxRIGHT, 3);
    growthRow->Add(growthBox, 0, wxLEFT | wxTOP | wxBOTTOM, 5);
    return growthRow;
}

wxSizer* VantrelFrame::BuildFileFields() {
    wxFlexGridSizer* fileGrid = new wxFlexGridSizer(3, 3, 7, 7);
    const wxString quadrants[] = {"1", "2", "3", "4"};
    fileGrid->Add(new wxStaticText(controlPanel, wxID_ANY, "  Quadrant:"), 0, wxALIGN_CENTER_VERTICAL);
    quadrantChoice =
        new wxChoice(controlPanel, ID_QUADRANT_CHOICE, wxDefaultPosition, wxSize(40, 17), 4, quadrants);
    KeepReadable(quadrantChoice, "");
    quadrantChoice->SetToolTip(
        "Quadrants are numbered clockwise from x >= 0, y >= 0: 1 upper right, 2 lower right, 3 lower left, "
        "4 upper left");
    fileGrid->Add(quadrantChoice);
    fileGrid->Add(0, 0);
    fileGrid->Add(new wxStaticText(controlPanel, wxID_ANY, "  Tileset output file:"), 0,
                  wxALIGN_CENTER_VERTICAL);
    tilesetText =
        new wxTextCtrl(controlPanel, ID_TILESET_TEXT, wxEmptyString, wxDefaultPosition, wxSize(350, 17));
    KeepReadable(tilesetText, "");
    fileGrid->Add(tilesetText);
    browseTilesetButton = MakeButton(controlPanel, ID_BROWSE_TILESET, "Browse...", wxSize(60, 19));
    fileGrid->Add(browseTilesetButton, 0, wxALIGN_CENTER_VERTICAL);
    fileGrid->Add(new wxStaticText(controlPanel, wxID_ANY, "  Seed output file:"), 0,
                  wxALIGN_CENTER_VERTICAL);
    seedText = new wxTextCtrl(controlPanel, ID_SEED_TEXT, wxEmptyString, wxDefaultPosition, wxSize(350, 17));
    KeepReadable(seedText, "");
    fileGrid->Add(seedText);
    browseSeedButton = MakeButton(controlPanel, ID_BROWSE_SEED, "Browse...", wxSize(60, 19));
    fileGrid->Add(browseSeedButton, 0, wxALIGN_CENTER_VERTICAL);
    return fileGrid;
}

wxSizer* VantrelFrame::BuildMessagePane() {
    wxStaticBoxSizer* messageBox = new wxStaticBoxSizer(wxVERTICAL, controlPanel, "Messages:");
    messagePane = new wxTextCtrl(messageBox->GetStaticBox(), ID_MESSAGE_PANE, wxEmptyString,
                                 wxDefaultPosition, wxSize(600, 80), wxTE_MULTILINE | wxTE_READONLY);
    messagePane->Bind(wxEVT_CONTEXT_MENU, &VantrelFrame::OnMessageMenu, this);
    // The pane takes the room the lower pane has: dragging the sash down shows more lines.
    messageBox->Add(messagePane, 1, wxEXPAND);
    return messageBox;
}

void VantrelFrame::UpdateFileFields() {
    tilesetText->ChangeValue(tilesetFile.GetFullPath());
    seedText->ChangeValue(seedFile.GetFullPath());
}

// One line per command id; ids that are not commands of the frame go on to the toolkit. A pencil
// stroke still held down ends first, so it is an undo step of its own.
void VantrelFrame::OnCommand(wxCommandEvent& event) {
    canvas->FinishStroke();
    const int id = event.GetId();
    if (id >= wxID_FILE1 && id <= wxID_FILE9) {
        OpenRecentFile(static_cast<size_t>(id - wxID_FILE1));
        return;
    }
    switch (id) {
        case wxID_NEW: NewShape(); break;
        case wxID_OPEN: OpenShape(); break;
        case wxID_SAVE: SaveShape(); break;
        case wxID_SAVEAS: SaveShapeAs(); break;
        case wxID_EXIT: Quit(); break;
        case wxID_UNDO: Undo(); break;
        case wxID_REDO: Redo(); break;
        case wxID_ZOOM_IN: ZoomIn(); break;
        case wxID_ZOOM_OUT: ZoomOut(); break;
        case ID_FIT_DRAWING: FitDrawing(); break;
        case ID_GO_TO_ORIGIN: GoToOrigin(); break;
        case ID_GRID_DIMENSIONS: SetGridDimensions(); break;
        case ID_PENCIL_TOOL: SelectTool(Tool::Pencil); break;
        case ID_RECTANGLE_TOOL: SelectTool(Tool::Rectangle); break;
        case ID_MIRROR_LEFT_RIGHT:
            TransformShape(DrawingTransform::MirrorLeftRight, "Mirror Left to Right");
            break;
        case ID_MIRROR_TOP_BOTTOM:
            TransformShape(DrawingTransform::MirrorTopBottom, "Mirror Top to Bottom");
            break;
        case ID_MIRROR_DIAGONAL:
            TransformShape(DrawingTransform::MirrorDiagonal, "Mirror in the Diagonal");
            break;
        case ID_TURN_CLOCKWISE: TransformShape(DrawingTransform::TurnClockwise, "Turn Clockwise"); break;
        case ID_LINE_TOOL: SelectTool(Tool::Line); break;
        case ID_SELECT_TOOL: SelectTool(Tool::Select); break;
        case ID_QUADRANT_CHOICE: ChooseQuadrant(); break;
        case ID_FORWARD: Forward(); break;
        case ID_RESET: Reset(); break;
        case ID_GENERATE: Generate(); break;
        case ID_BROWSE_TILESET: BrowseTilesetFile(); break;
        case ID_BROWSE_SEED: BrowseSeedFile(); break;
        case ID_EXPORT_TILESET: ExportTilesetAs(); break;
        case ID_SAVE_MESSAGES: SaveMessagesAs(); break;
        case ID_CLEAR_MESSAGES: ClearMessages(); break;
        case ID_EXPORT_PICTURE: ExportPicture(); break;
        case ID_OPEN_TILESET: OpenTileset(); break;
        case ID_SIMULATE: SimulateAssembly(); break;
        case wxID_ABOUT: ShowAbout(); break;
        case wxID_HELP: ShowHelp(); break;
        default: event.Skip(); break;
    }
}

void VantrelFrame::Quit() { Close(true); }

void VantrelFrame::DoGiveHelp(const wxString& text, bool show) {
    helpShown = show && !text.empty();
    SetStatusText(show ? text : wxString(), 0);
}

void VantrelFrame::ClearHelpText() {
    if (helpShown) DoGiveHelp(wxEmptyString, false);
}

void VantrelFrame::OnClose(wxCloseEvent&) {
    canvas->FinishStroke();
    recoveryTimer.Stop();
    if (HasUnsavedChanges()) {
        if (!recoveryCurrent || !wxFileExists(recoveryFile)) WriteRecovery();
    } else {
        RemoveRecovery();
    }
    if (helpController && helpController->GetFrame()) helpController->GetFrame()->Close(true);
    Destroy();
}
