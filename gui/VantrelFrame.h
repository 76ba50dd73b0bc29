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
//   VantrelFrameEdit.cpp      Undo, Redo, the steps of the commands that change the drawing,
//                             the window title
//   VantrelFrameRecovery.cpp  the recovery file: written at close and every 30 seconds while
//                             there are unsaved changes, offered back at the next start
//   VantrelFrameRecent.cpp    Recent Files, dropped files and the shape named on the command line
//   VantrelFrameExport.cpp    File > Export Tileset As... (for other simulators)
//   VantrelFramePicture.cpp   Export Picture, Simulate Assembly and Open Tileset (the assembly
//                             window itself is VantrelAssemblyFrame)
// Every dialog goes through `dialogs`, so tests can answer them without a modal loop.

#include <functional>
#include <memory>
#include <string>

#include <wx/config.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/html/helpctrl.h>
#include <wx/splitter.h>
#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/wx.h>

#include "editor/EditHistory.h"
#include "editor/ShapeCommands.h"
#include "model/CellGrid.h"
#include "model/Messages.h"
#include "model/PointSet.h"
#include "model/Preview.h"
#include "pictures/Picture.h"

namespace vantrel::pictures {
struct AssemblyExport;
}  // namespace vantrel::pictures
namespace vantrel::editor {
struct DrawingCopy;
}  // namespace vantrel::editor
namespace vantrel::commands {
struct GenerationProgress;
struct GenerationReport;
}  // namespace vantrel::commands

struct RecoveryWrite;
class VantrelAssemblyFrame;
class VantrelCanvas;
class VantrelPaneSink;
enum class Tool;

// Window and command ids of the program's own controls. The menu commands use the toolkit's
// standard ids (wxID_NEW, wxID_OPEN, wxID_SAVE, wxID_SAVEAS, wxID_EXIT, wxID_UNDO, wxID_REDO,
// wxID_ZOOM_IN, wxID_ZOOM_OUT, wxID_ABOUT, wxID_HELP; the recent files wxID_FILE1..wxID_FILE9).
enum VantrelId {
    ID_PENCIL_TOOL = 1,            // toolbar radio tool "Pencil"
    ID_RECTANGLE_TOOL = 2,         // toolbar radio tool "Rectangle"
    ID_LINE_TOOL = 3,              // toolbar radio tool "Line"
    ID_SELECT_TOOL = 4,            // toolbar radio tool "Select"
    ID_TILESET_TEXT = 501,         // tileset output file field
    ID_SEED_TEXT = 502,            // seed output file field
    ID_GENERATE = 503,             // "Generate Tileset" button
    ID_GRID_DIMENSIONS = 504,      // View > Set grid dimensions
    ID_CANVAS = 507,               // the grid canvas
    ID_MESSAGE_PANE = 508,         // "Messages:" pane
    ID_QUADRANT_CHOICE = 509,      // quadrant choice "1".."4"
    ID_BROWSE_TILESET = 510,       // "Browse..." for the tileset file
    ID_BROWSE_SEED = 511,          // "Browse..." for the seed file
    ID_STAGE_TEXT = 512,           // read-only growth stage field
    ID_FORWARD = 513,              // "Forward" button
    ID_RESET = 514,                // "Reset" button
    ID_FIT_DRAWING = 515,          // View > Fit Drawing and its tool
    ID_GO_TO_ORIGIN = 516,         // View > Go to Origin and its tool
    ID_SAVE_MESSAGES = 517,        // "Save Messages As..." in the message pane's context menu
    ID_CLEAR_MESSAGES = 518,       // "Clear" in the message pane's context menu
    ID_EXPORT_TILESET = 519,       // File > Export Tileset As...
    ID_RECENT_FILES = 530,         // File > Recent Files, the submenu
    ID_RECOVERY_TIMER = 531,       // the timer that keeps the recovery file up to date
    ID_RECOVERY_COPY_TIMER = 532,  // the next slice of the recovery file's copy of the cells
    ID_EXPORT_PICTURE = 601,       // File > Export Picture...
    ID_OPEN_TILESET = 602,         // File > Open Tileset...
    ID_SIMULATE = 603,             // "Simulate Assembly" button and Tools > Simulate Assembly
    ID_MIRROR_LEFT_RIGHT = 604,    // Edit > Mirror Left to Right
    ID_MIRROR_TOP_BOTTOM = 605,    // Edit > Mirror Top to Bottom
    ID_MIRROR_DIAGONAL = 606,      // Edit > Mirror in the Diagonal
    ID_TURN_CLOCKWISE = 607        // Edit > Turn Clockwise
};

// A progress dialog shown while a long command runs; it closes when destroyed.
class VantrelProgress {
public:
    virtual ~VantrelProgress() = default;
    // Shows value (0 to 1000) and message and lets the window repaint. Returns false once the
    // user has asked to cancel.
    virtual bool Update(int value, const wxString& message) = 0;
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
    // The same for a save dialog that starts with name suggested; when not set, chooseFile is
    // asked (ChooseFileNamed).
    std::function<wxString(const wxString& message, const wxString& wildcard, long style,
                           const wxString& name)>
        chooseFileNamed;
    // A text entry dialog with OK and Cancel. Returns true and the entered text on OK, false on
    // cancel (text is then left alone).
    std::function<bool(const wxString& prompt, const wxString& caption, const wxString& initial,
                       wxString& text)>
        enterText;
    // A save dialog whose type list offers several file types, one pair of the wildcard each,
    // with item type of the list selected at first. Returns the chosen full path and sets type
    // to the item selected when it was chosen, or returns an empty string on cancel (type is
    // then left alone).
    std::function<wxString(const wxString& message, const wxString& wildcard, long style, int& type)>
        chooseFileOfType;
    // Opens a progress dialog with title, message and a Cancel button, modal for the whole
    // program, and returns it; the dialog closes when it is destroyed.
    std::function<std::unique_ptr<VantrelProgress>(const wxString& title, const wxString& message)> progress;
    // The settings of File > Export Picture: cell size, grid lines, axis shading. Returns false on
    // cancel (options are then left alone).
    std::function<bool(vantrel::pictures::PictureOptions& options)> pictureOptions;
    // The settings of the assembly window's export: the whole assembly at a scale, or the area in
    // view. Returns false on cancel (settings are then left alone).
    std::function<bool(vantrel::pictures::AssemblyExport& settings)> assemblyExport;
};

// The user's configuration (Recent Files) kept in the file at path, whose folder is made when it
// is missing (a new account has no ~/.config yet). When the file cannot be read or stored the
// settings live in memory for the session, and nothing is reported. The caller owns it.
wxConfigBase* MakeUserConfig(const wxString& path);

// Asks before a save replaces the existing file at path when the save dialog returned another
// name, chosen (the command added an extension to it, so the dialog's own question was about a
// different file). True to go on: path is chosen, path does not exist, or the answer is Yes.
// A save dialog through dialogs.chooseFileNamed with name suggested, or dialogs.chooseFile
// when that is not set.
wxString ChooseFileNamed(const VantrelDialogs& dialogs, const wxString& message, const wxString& wildcard,
                         long style, const wxString& name);

bool ConfirmReplacing(const VantrelDialogs& dialogs, wxWindow* parent, const wxString& chosen,
                      const wxString& path, const wxString& caption);

class VantrelFrame : public wxFrame {
public:
    // Builds the whole window in its start-up state: grid 0..100 x 0..100, pencil tool, stage 1,
    // quadrant 0, empty file names, the message pane's sink, 800 x 800 pixels with the sash at
    // 400. The caller shows it.
    VantrelFrame();
    // Drops the message pane's sink before the pane goes.
    ~VantrelFrame() override;

    // --- Commands, one per menu item, tool, button or choice (OnCommand dispatches them) ---

    // File menu and View > Set grid dimensions (VantrelFrameFile.cpp).
    void NewShape();
    void OpenShape();
    void SaveShape();
    void SaveShapeAs();
    void SetGridDimensions();
    // Ends the program at once, without a question about unsaved work (the unsaved drawing goes
    // to the recovery file).
    void Quit();

    // Opens the shape file at path as Open does after its file dialog: the same boxes, the file
    // added to Recent Files. Returns whether it was opened.
    bool OpenShapeFile(const wxString& path);

    // File > Recent Files and dropped files (VantrelFrameRecent.cpp).
    // Opens entry index (0 up) of Recent Files; an entry that cannot be read is removed from it.
    void OpenRecentFile(size_t index);
    // Opens the first .pts file of paths (a drop onto the window), else the first tileset file
    // (OpenTilesetFile); without either, a box says that only those can be opened that way.
    // Returns whether a file was opened.
    bool OpenDroppedFiles(const wxArrayString& paths);
    // What the editor does once it is shown: offers back the drawing of the recovery file (see
    // OfferRecovery), then opens shapePath when one was given on the command line and nothing
    // was restored (a restored drawing is not covered by another; the pane says so).
    void StartUp(const wxString& shapePath);

    // Edit menu (VantrelFrameEdit.cpp): undo and redo every change of the drawing, strokes,
    // rectangles, New, Open, Set grid dimensions, the quadrant change, Forward and Reset.
    void Undo();
    void Redo();
    // The drawing mirrored or turned within its box (TransformDrawing), one undo step; a box
    // when it would leave the grid.
    void TransformShape(vantrel::editor::DrawingTransform transform, const char* name);
    // True while the drawing differs from the shape file last saved or opened (or from the
    // empty drawing of the start and of New).
    bool HasUnsavedChanges() const { return history.IsDirty(); }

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
    // The user's choice of a quadrant: ApplyQuadrant as one undo step.
    void ChooseQuadrant();
    // The next growth stage; a box when the origin is clear or the stage would be too large.
    void Forward();
    // Back to the stage-1 drawing; at stage 1 the drawing becomes the generator.
    void Reset();

    // Generate Tileset and the two Browse buttons (VantrelFrameGenerate.cpp).
    void Generate();
    void BrowseTilesetFile();
    void BrowseSeedFile();

    // File > Export Tileset As... (VantrelFrameExport.cpp). Generates the tileset of the drawing
    // in memory as Generate does (its stage question, early refusal, lines, worker thread with
    // progress dialog and large-tileset box) and writes it for xgrow or stxg as the file
    // dialog's type list (or the name's extension) says.
    void ExportTilesetAs();
    // Pictures and the assembly window (VantrelFramePicture.cpp).
    // Asks for the picture settings and a .png or .svg file, then writes the picture of the
    // settings' area: the stage shown (the drawing or the previewed stage) or the stage-1 drawing,
    // cropped to its cells, or the whole grid. A name without extension gets ".png" (and a
    // question before it replaces a file); an empty area or a failure is a box with the reason.
    void ExportPicture();
    // Generates the tileset of the drawing in memory (the stage-1 drawing while a later stage is
    // previewed) and shows its assembly in the assembly window, opened or brought to the front.
    // An illegal drawing leaves the window alone; the generation lines go to the message pane.
    void SimulateAssembly();
    // Asks for a tileset file of any format and opens it with OpenTilesetFile.
    void OpenTileset();
    // Reads the tileset file through the one tileset reader (commands::LoadTilesetFiles): a .tds
    // file with the .tdp beside it, or the one the user picks when there is none (the question
    // says why), another format with the seed, temperature and rules it gives; and shows its
    // assembly in the assembly window. The reader's notes and lines go to the message pane; a
    // file that cannot be read is also a box.
    void OpenTilesetFile(const wxString& tilesetPath);
    // The assembly window, or null when it is not open.
    VantrelAssemblyFrame* AssemblyWindow() const;

    // Help menu (VantrelFrameHelp.cpp).
    // Shows the About box through dialogs.messageBox.
    void ShowAbout();
    // Opens the help viewer on the contents of the help book.
    void ShowHelp();
    // The help book opened on page (a file of the book, "assembly.html"); nothing without a book.
    void ShowHelpPage(const wxString& page);
    // The text of the About box.
    static wxString AboutText();

    // The message pane's context menu (VantrelFrameMessages.cpp).
    // Writes the pane's text (UTF-8) to a file chosen in a save dialog; a box when it fails.
    void SaveMessagesAs();
    // Empties the pane.
    void ClearMessages();

    // --- Helpers shared by the command families ---

    // Empties the message pane first when clearFirst is true, then appends text at its end.
    // Adds no line end of its own. Text already written to Messages() goes in first.
    void AppendMessage(const wxString& text, bool clearFirst);

    // Where the commands write their lines: the end of the message pane.
    vantrel::model::MessageSink& Messages();

    // Appends to the message pane what Messages() holds back: an unfinished last line (finished
    // lines are appended at once). Runs by itself after every event the frame handles and from
    // the event loop; a test that calls a command function directly calls it before reading the
    // pane.
    void FlushMessages();

    // Handles the event, then shows any unfinished line the command wrote to Messages(). A
    // command that runs out of memory is stopped here with an "Out of memory" box instead of
    // ending the program (the files it was writing are dropped as it unwinds).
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

    // The title: "Vantrel" while no shape file is named, otherwise "NAME - Vantrel" with the
    // file's name, and "*NAME - Vantrel" while there are unsaved changes.
    void UpdateTitle();

    // The recovery file (VantrelFrameRecovery.cpp), by default "unsaved-drawing.vrec" in the
    // user's data directory (wxStandardPaths::GetUserDataDir()); empty for none (nothing is
    // written or offered).
    void SetRecoveryFile(const wxString& path) { recoveryFile = path; }
    const wxString& GetRecoveryFile() const { return recoveryFile; }
    // When the recovery file exists, asks "Restore the unsaved drawing from your last session?".
    // Yes restores the drawing, its stage, quadrant and file names, marked unsaved and with no
    // step to undo, and returns true; No deletes the file. A damaged file is renamed to NAME.damaged
    // with a box, the reason in the message pane.
    bool OfferRecovery();
    // Writes the drawing to the recovery file now, on this thread, creating its directory (after
    // the timer's write under way, if any, has ended). False, with a line in the message pane,
    // when it cannot be written.
    bool WriteRecovery();

private:
    // The GUI tests' fixture and the editor's benchmarks reach the state below directly.
    friend class FrameTest;
    friend struct EditorBench;

    class DialogHook;

    void BuildMenus();
    void BuildToolBar();
    void BuildLayout();
    // The parts of the layout: the canvas pane above the sash, the scrolling control pane below
    // it with its growth controls, file fields and message pane.
    void BuildCanvasPane();
    void BuildControlPane();
    wxSizer* BuildGrowthControls();
    wxSizer* BuildFileFields();
    wxSizer* BuildMessagePane();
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

    // What Generate and Export Tileset As... share (VantrelFrameGenerate.cpp).
    // The question asked before generating from a growth stage after the first; true to go on.
    bool ConfirmGenerationStage();
    // Refuses, with the lines Generate would print and the "Tileset Too Large" box, a drawing
    // whose tile bound already passes the cap, before its points are collected; true when it
    // did. tilesetNamed: whether the run would have a tileset file name (see
    // RefuseBeforeCollecting).
    bool RefuseBeforeCollectingDrawing(bool tilesetNamed);
    // A run of the generation steps on the worker thread: it keeps progress up to date, stops
    // when progress.cancel is set, calls largeTileset (which returns once the box is closed)
    // where the steps warn of a large tileset, and writes its lines to messages. It must touch no
    // member of the frame.
    using WorkerRun = std::function<void(vantrel::commands::GenerationProgress& progress,
                                         const std::function<void(long long)>& largeTileset,
                                         vantrel::model::MessageSink& messages)>;
    // Runs run on a worker thread and waits for it, moving its lines into the pane, showing the
    // large-tileset warning and, after progressDelay milliseconds, a progress dialog titled title
    // whose Cancel stops the run; once every tile is built the dialog shows afterTiles, when it
    // is not empty. An exception of the run is thrown again here.
    void RunOnWorker(const WorkerRun& run, const wxString& title, const wxString& afterTiles);
    // Runs GenerateTilesetFiles on points that way.
    vantrel::commands::GenerationReport GenerateOnWorker(vantrel::model::PointSet& points,
                                                         const std::string& tilesetPath,
                                                         const std::string& seedPath);
    // Any close request destroys the frame at once; nothing asks about unsaved work. Unsaved
    // changes are written to the recovery file first; without them the file this session wrote
    // is removed.
    void OnClose(wxCloseEvent& event);
    // Every 30 seconds while there are unsaved changes: writes the recovery file when the drawing
    // changed since it was last written.
    void OnRecoveryTimer(wxTimerEvent& event);

    // Undo steps (VantrelFrameEdit.cpp).
    // The file names as the undo history keeps them, and back.
    vantrel::editor::FileNames CurrentFileNames() const;
    void SetFileNames(const vantrel::editor::FileNames& files);
    // A step taken before a command changes the drawing: a snapshot of it (with the file names
    // when withFiles). The command passes it to RecordStep once it has changed the drawing.
    vantrel::editor::EditStep WholeStep(const char* name, bool withFiles);
    // Keeps a change already made as the newest undo step; with saved, the drawing as it is
    // now counts as saved (Open, New). Then DrawingChanged.
    void RecordStep(vantrel::editor::EditStep step, bool saved = false);
    // After every change of the drawing or of whether it is saved: the title, the Edit menu and
    // the tools, and the recovery file's timer.
    void DrawingChanged();
    // Shows the drawing after it was replaced (undo, redo, restore): stage, quadrant choice, the
    // canvas's size (scrolled to the quadrant's origin corner when scroll), the file fields.
    void ShowDrawing(bool scroll);
    // The Edit menu's labels ("&Undo Pencil Stroke") and whether Undo and Redo are enabled, in
    // the menu and the toolbar.
    void UpdateEditControls();

    // Recent files (VantrelFrameRecent.cpp): adds path to Recent Files and keeps the list in the
    // toolkit's configuration (wxConfigBase::Get(), when the program has one).
    void RememberFile(const wxString& path);
    // Loads Recent Files from the configuration, when there is one.
    void LoadFileHistory();
    // Enables Recent Files when it has entries and writes them to the configuration.
    void SaveFileHistory();
    // Enables Recent Files when it has entries and gives each entry (shown by its name) its full
    // path as help, shown in the status bar.
    void ShowRecentPaths();
    // Makes the window and its canvas take dropped files (OpenDroppedFiles).
    void AcceptDroppedFiles();

    // The recovery file (VantrelFrameRecovery.cpp): starts the timer while there are unsaved
    // changes, stops it and removes the file this session wrote when there are none.
    void KeepRecovery();
    void RemoveRecovery();
    // A copy of the drawing and its growth state and file names, as the recovery file keeps it.
    vantrel::editor::DrawingCopy CopyDrawing() const;
    // The timer's write: a copy of the drawing written on a thread of its own.
    void StartRecoveryWrite();
    // Copies the next slice of the drawing's cells for the timer's write, and starts its thread
    // once the copy is whole; drops the copy when the drawing changed meanwhile.
    void ContinueRecoveryCopy();
    void OnRecoveryCopyTimer(wxTimerEvent&) { ContinueRecoveryCopy(); }
    // Ends the timer's write once it is done (when wait, waits for it): this session owns the
    // file it wrote; a failure's line goes to the message pane when report.
    void FinishRecoveryWrite(bool wait, bool report);
    // A timer's write is under way.
    bool RecoveryWriting() const;

    std::unique_ptr<wxHtmlHelpController> helpController;  // shows the help book
    vantrel::model::CellGrid grid;         // the shape being edited; a selected cell is a point of the shape
    vantrel::model::CellGrid previewBase;  // the stage-1 drawing kept while later growth stages are shown
    vantrel::model::PointSet shapePoints;  // rebuilt from grid by Save and Generate, filled by Open
    vantrel::model::GrowthState growth;    // the stage shown in stageText and the extents the preview reached
    int quadrant = 0;                      // quadrant index 0..3, shown as items "1".."4" of quadrantChoice
    wxFileName shapeFile;                  // the .pts file last opened or saved as; empty when none
    wxFileName tilesetFile;                // the .tds file last chosen or written
    wxFileName seedFile;                   // the .tdp file last chosen or written
    VantrelDialogs dialogs;                // every dialog the frame shows
    vantrel::pictures::PictureOptions pictureOptions;  // the settings of the last Export Picture
    wxWeakRef<wxFrame> assemblyFrame;                  // the assembly window; null once it is closed
    vantrel::editor::EditHistory history;  // undo and redo of the drawing, and whether it is saved
    wxFileHistory fileHistory;             // File > Recent Files
    wxMenu* recentMenu = nullptr;
    wxString recoveryFile;         // where the unsaved drawing is kept; empty for nowhere
    wxTimer recoveryTimer;         // runs while there are unsaved changes
    wxTimer recoveryCopyTimer;     // one-shot: the next slice of the timer's copy of the cells
    bool recoveryOwned = false;    // the recovery file holds this session's drawing
    bool recoveryCurrent = false;  // ... and the drawing has not changed since it was written
    std::shared_ptr<RecoveryWrite> recoveryWrite;  // the timer's write under way, if any
    int progressDelay = 500;  // milliseconds a generation runs before its progress dialog opens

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
    wxButton* simulateButton = nullptr;
    wxTextCtrl* messagePane = nullptr;
    wxToolBar* toolBar = nullptr;
    wxMenu* editMenu = nullptr;

    // Appends the commands' lines to messagePane while the pane exists.
    std::unique_ptr<VantrelPaneSink> paneSink;
    // Clears the tools' help when a modal dialog opens or closes.
    std::unique_ptr<DialogHook> dialogHook;
    bool helpShown = false;  // the status bar shows a menu item's or tool's help

    wxDECLARE_EVENT_TABLE();
};

#endif
