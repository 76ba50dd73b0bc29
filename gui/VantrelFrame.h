#ifndef VANTREL_GUI_VANTRELFRAME_H
#define VANTREL_GUI_VANTRELFRAME_H

// The main window. Every command is a verb of the frame (NewShape(), OpenShape(), ...). Menu
// items, tools, buttons and the quadrant choice all arrive at one handler, OnCommand, which
// switches on the command id, one line per id. The code is split by command family:
//   VantrelFrame.cpp          construction, menus, toolbar, status bar, layout, dispatch,
//                             UpdateFileFields, the tools' help in the status bar
//   VantrelFrameMessages.cpp  the "Messages:" pane: AppendMessage, its context menu, Save
//                             Messages As..., Clear
//   VantrelFrameView.cpp      zoom, Fit Drawing, Go to Origin and the drawing tools
//   VantrelFrameHelp.cpp      the help book, Help and About
//   VantrelFramePreview.cpp   the quadrant choice and the growth preview (Forward, Reset)
//   VantrelFrameFile.cpp      New, Open, Save, Save As, Set grid dimensions
//   VantrelFrameGenerate.cpp  Generate Tileset and the two Browse buttons
// Every dialog goes through `dialogs`, so tests can answer them without a modal loop.

#include <functional>
#include <memory>

#include <wx/filename.h>
#include <wx/html/helpctrl.h>
#include <wx/splitter.h>
#include <wx/wx.h>

#include "editor/CellGrid.h"
#include "editor/Preview.h"
#include "model/PointSet.h"

class VantrelCanvas;
class VantrelCoutRedirect;
enum class Tool;

// Window and command ids of the program's own controls. The menu commands use the toolkit's
// standard ids (wxID_NEW, wxID_OPEN, wxID_SAVE, wxID_SAVEAS, wxID_EXIT, wxID_ZOOM_IN,
// wxID_ZOOM_OUT, wxID_ABOUT, wxID_HELP).
enum VantrelId {
    ID_PENCIL_TOOL = 1,        // toolbar radio tool "Pencil"
    ID_RECTANGLE_TOOL = 2,     // toolbar radio tool "Rectangle"
    ID_TILESET_TEXT = 501,     // tileset output file field
    ID_SEED_TEXT = 502,        // seed output file field
    ID_GENERATE = 503,         // "Generate Tileset" button
    ID_GRID_DIMENSIONS = 504,  // View > Set grid dimensions
    ID_CANVAS = 507,           // the grid canvas
    ID_MESSAGE_PANE = 508,     // "Messages:" pane
    ID_QUADRANT_CHOICE = 509,  // quadrant choice "1".."4"
    ID_BROWSE_TILESET = 510,   // "Browse..." for the tileset file
    ID_BROWSE_SEED = 511,      // "Browse..." for the seed file
    ID_STAGE_TEXT = 512,       // read-only growth stage field
    ID_FORWARD = 513,          // "Forward" button
    ID_RESET = 514,            // "Reset" button
    ID_FIT_DRAWING = 515,      // View > Fit Drawing and its tool
    ID_GO_TO_ORIGIN = 516,     // View > Go to Origin and its tool
    ID_SAVE_MESSAGES = 517,    // "Save Messages As..." in the message pane's context menu
    ID_CLEAR_MESSAGES = 518    // "Clear" in the message pane's context menu
};

// The dialogs the frame shows, as replaceable functions. The frame fills them with the real
// toolkit dialogs; a test replaces them with answers of its own.
struct VantrelDialogs {
    // A message box with text, caption and wxMessageBox style flags (wxOK, wxCANCEL, wxICON_*),
    // parent may be null. Returns what wxMessageBox returns: wxOK, wxCANCEL, wxYES or wxNO.
    std::function<int(const wxString& text, const wxString& caption, long style, wxWindow* parent)>
        messageBox;
    // A file dialog with message, wildcard and wxFileDialog style flags (wxFD_OPEN, wxFD_SAVE,
    // wxFD_FILE_MUST_EXIST). Returns the chosen full path, or an empty string on cancel.
    std::function<wxString(const wxString& message, const wxString& wildcard, long style)> chooseFile;
    // A text entry dialog with OK and Cancel. Returns true and the entered text on OK, false on
    // cancel (text is then left alone).
    std::function<bool(const wxString& prompt, const wxString& caption, const wxString& initial,
                       wxString& text)>
        enterText;
};

class VantrelFrame : public wxFrame {
public:
    // Builds the whole window in its start-up state: grid 0..100 x 0..100, pencil tool, stage 1,
    // quadrant 0, empty file names, std::cout redirected into the message pane, 800 x 800 pixels
    // with the sash at 400. The caller shows it.
    VantrelFrame();
    // Removes the std::cout redirection before the message pane goes.
    ~VantrelFrame() override;

    // --- Commands, one per menu item, tool, button or choice (OnCommand dispatches them) ---

    // File menu and View > Set grid dimensions (VantrelFrameFile.cpp).
    void NewShape();
    void OpenShape();
    void SaveShape();
    void SaveShapeAs();
    void SetGridDimensions();
    // Ends the program at once, without a question about unsaved work.
    void Quit();

    // View menu and the drawing tools (VantrelFrameView.cpp). Zooming keeps the scroll position
    // in scroll units and updates which zoom commands are enabled.
    void ZoomIn();
    void ZoomOut();
    // Shows every selected cell, or the origin when none is, at the largest zoom step that
    // fits the canvas, centred.
    void FitDrawing();
    // Scrolls the origin cell into the canvas's corner on the quadrant's side, at the same zoom.
    void GoToOrigin();
    void SelectTool(Tool tool);

    // The quadrant choice and the growth preview (VantrelFramePreview.cpp).
    // Applies the selected item of the quadrant choice: quadrant, stage 1, the quadrant's grid
    // bounds and scroll position, then repaints. An index outside 0..3 changes only stage and
    // quadrant.
    void ApplyQuadrant();
    // The next growth stage; a box when the origin is clear or the stage would be too large.
    void Forward();
    // Back to the stage-1 drawing; at stage 1 the drawing becomes the generator.
    void Reset();

    // Generate Tileset and the two Browse buttons (VantrelFrameGenerate.cpp).
    void Generate();
    void BrowseTilesetFile();
    void BrowseSeedFile();

    // Help menu (VantrelFrameHelp.cpp).
    // Shows the About box through dialogs.messageBox.
    void ShowAbout();
    // Opens the help viewer on the contents of the help book.
    void ShowHelp();
    // The text of the About box.
    static wxString AboutText();

    // The message pane's context menu (VantrelFrameMessages.cpp).
    // Writes the pane's text (UTF-8) to a file chosen in a save dialog; a box when it fails.
    void SaveMessagesAs();
    // Empties the pane.
    void ClearMessages();

    // --- Helpers shared by the command families ---

    // Empties the message pane first when clearFirst is true, then appends text at its end.
    // Adds no line end of its own. Text already written to std::cout goes in first.
    void AppendMessage(const wxString& text, bool clearFirst);

    // Appends to the message pane what std::cout holds back: an unfinished last line (finished
    // lines are appended at once). Runs by itself after every event the frame handles and from
    // the event loop; a test that calls a command function directly calls it before reading the
    // pane.
    void FlushMessages();

    // Handles the event, then shows any unfinished line the command wrote to std::cout.
    bool ProcessEvent(wxEvent& event) override;

    // Shows a menu item's or tool's help in the status bar while the pointer is over it, and
    // clears it (rather than bringing back older text) when the pointer leaves.
    void DoGiveHelp(const wxString& text, bool show) override;

    // Shows the full paths of tilesetFile and seedFile in tilesetText and seedText (an empty
    // name gives an empty field).
    void UpdateFileFields();

    // Enables the growth controls, selects item `quadrant` of quadrantChoice and applies it as
    // if the user had picked it: stage 1, the quadrant's grid bounds and the canvas scrolled to
    // the origin corner.
    void EnableGrowthControls();

    // Enables Zoom In and Zoom Out, in the View menu and the toolbar, as the canvas's cell size
    // allows.
    void UpdateZoomControls();

private:
    // The GUI tests' fixture and the editor's benchmarks reach the state below directly.
    friend class FrameTest;
    friend struct EditorBench;

    class DialogHook;

    void BuildMenus();
    void BuildToolBar();
    void BuildLayout();
    // The message pane's context menu: Copy, Select All, Save Messages As..., Clear.
    wxMenu* BuildMessageMenu() const;
    void OnMessageMenu(wxContextMenuEvent& event);
    // Clears the status bar when it shows a menu item's or tool's help (a dialog opening or
    // closing).
    void ClearHelpText();
    // Registers the zip handler and loads "VantrelHelp.zip" from the first of HelpBookPlaces
    // that holds it.
    void LoadHelpBook();

    // Every menu item, tool, button and choice: one line per command id.
    void OnCommand(wxCommandEvent& event);
    // Any close request destroys the frame at once; nothing asks about unsaved work.
    void OnClose(wxCloseEvent& event);

    std::unique_ptr<wxHtmlHelpController> helpController;  // shows the help book
    CellGrid grid;           // the shape being edited; a selected cell is a point of the shape
    CellGrid previewBase;    // the stage-1 drawing kept while later growth stages are shown
    PointSet shapePoints;    // rebuilt from grid by Save and Generate, filled by Open
    GrowthState growth;      // the stage shown in stageText and the extents the preview reached
    int quadrant = 0;        // quadrant index 0..3, shown as items "1".."4" of quadrantChoice
    wxFileName shapeFile;    // the .pts file last opened or saved as; empty when none
    wxFileName tilesetFile;  // the .tds file last chosen or written
    wxFileName seedFile;     // the .tdp file last chosen or written
    VantrelDialogs dialogs;  // every dialog the frame shows

    // Windows and controls, owned by their parents.
    wxSplitterWindow* splitter = nullptr;
    wxPanel* canvasPanel = nullptr;
    wxScrolledWindow* controlPanel = nullptr;
    VantrelCanvas* canvas = nullptr;
    wxTextCtrl* stageText = nullptr;
    wxButton* forwardButton = nullptr;
    wxButton* resetButton = nullptr;
    wxChoice* quadrantChoice = nullptr;
    wxTextCtrl* tilesetText = nullptr;
    wxButton* browseTilesetButton = nullptr;
    wxTextCtrl* seedText = nullptr;
    wxButton* browseSeedButton = nullptr;
    wxButton* generateButton = nullptr;
    wxTextCtrl* messagePane = nullptr;
    wxToolBar* toolBar = nullptr;

    // Sends std::cout into messagePane while the pane exists.
    std::unique_ptr<VantrelCoutRedirect> coutRedirect;
    // Clears the tools' help when a modal dialog opens or closes.
    std::unique_ptr<DialogHook> dialogHook;
    bool helpShown = false;  // the status bar shows a menu item's or tool's help

    wxDECLARE_EVENT_TABLE();
};

#endif
