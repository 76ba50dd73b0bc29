#ifndef VANTREL_GUI_VANTRELASSEMBLYFRAME_H
#define VANTREL_GUI_VANTRELASSEMBLYFRAME_H

// The assembly window: a separate, resizable frame that grows a tileset with the core simulator
// and shows the assembly as it grows. At a chosen number of attachments a frame the growth runs
// in batches from a one-shot timer: each frame makes that many attachments, repaints the view at
// once and only then arms the timer again, so input and paint events get their turn between
// frames. At full speed (the default) a worker thread grows the assembly in batches of
// kWorkerBatch attachments while the timer draws a frame every kFrameMillis from the colour
// summaries: the worker holds growthMutex while it grows a batch, and whatever reads the
// simulator on the window's thread (paint, the status line, the tile under the pointer) holds it
// too (HoldGrowth), so it waits at most one batch and the view pans and zooms while the assembly
// grows. Step at full speed grows one frame of kFrameMillis on the window's thread (or three
// times the last paint, at most kMaxFrameMillis).
//
// The view (VantrelAssemblyCanvas) draws the area in view only, from the wx-free
// RenderAssemblyRows of pictures/AssemblyRenderer.h (below zoom 0 from colour summaries of the
// simulator's chunks, kept by the window for its run), into an image of the window's size: its
// cost follows the window, not the assembly. While the view follows the growth (after opening and
// after Fit) every frame fits the whole assembly in; scrolling, zooming or picking a problem stops
// that until the next Fit.
//
// A drawing's tileset grows by default (the "Stage box" check box), as vantrel-cli simulate grows
// a shape's, inside the box of the largest stage of its fractal whose box holds at most the tile
// bound of positions (and lies inside the box radius, when one is given); when the run stops the
// assembly is checked against that stage of the fractal, and the report says "Assembly matches
// stage S" or names the first position that differs; that difference heads the problems and every
// position that differs is marked in the view (pictures/FractalMarks.h), its two colours in the
// legend. Unchecked, a drawing grows to the stop bounds alone and is not checked against the
// fractal.
//
// When the run stops (nothing can attach, or a stop bound is reached) the simulator's checks run,
// shared among the cores there are as vantrel-cli simulate shares them, and its report is shown
// in the window's own report area (and goes to the editor's message sink, its message pane). The
// first findings of each kind are listed beside the view: problems (what breaks a tileset) in one
// list, notes (what the constructions have by design) in another (editor/FindingClass.h). Picking
// one centres the view on it and outlines its position. A verdict line above the view says
// whether the run passed and why (editor/RunVerdict.h); while a run has not stopped it says so,
// and the report area marks the last report as the previous run's.
//
// The side pane holds the tile inspector (the tile under the pointer, or the one pinned by a
// click: pictures/AssemblyTexts.h's InspectorText, the attachment numbers from the simulator's
// recordOrder) above the pages of findings, the report and the tile types. The view colours its
// tiles as "Colour by" says (pictures/AssemblyColours.h, whose AssemblyLegend fills the legend
// below the view) and outlines the last tile placed. Step Back grows the run again from the seed
// to one tile fewer: at once for a small run, on the worker for a large one.
//
// "Model:" chooses the simulator: the aTAM (the default, everything above) or the kinetic model
// (assembly/KineticSimulator.h), with the free energies Gmc and Gse and the random seed, on the
// same tileset, seeds, bounds and rules and the file's relative concentrations; its own stop bounds
// (events, simulated time) sit beside the free energies, greyed in the aTAM. A kinetic run is
// driven as an aTAM run is (frames of events from the timer, or the worker at full speed under
// growthMutex), and the view draws its grid through the same renderer (its chunks' versions
// move on as tiles come and leave, so the summaries follow). When it stops or is paused, the report of vantrel-cli simulate --model
// ktam (editor/KineticFindings.h) fills the report area, its errors the problem list and its
// summary lines the note list, and every error's position is marked in magenta in the view and
// in Export View. Step Back, the order and the compared orders belong to the aTAM alone.

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <wx/wx.h>

#include "assembly/FractalCheck.h"
#include "assembly/KineticSimulator.h"
#include "assembly/Simulator.h"
#include "assembly/TileTypes.h"
#include "editor/KineticFindings.h"
#include "editor/RunVerdict.h"
#include "model/Messages.h"
#include "pictures/AssemblyColours.h"
#include "pictures/AssemblyRenderer.h"
#include "pictures/AssemblyTexts.h"
#include "tiles/Tile.h"

struct VantrelDialogs;
class VantrelAssemblyCanvas;
class VantrelTypeList;
class wxNotebook;

// Where a tileset comes from, for the title and the run's report.
struct AssemblySource {
    wxString name;                       // the shape or tileset file's name, or "the drawing"
    int quadrant = -1;                   // a drawing's quadrant 0..3; -1 for a tileset file
    std::string seedFile;                // a tileset file's seed file
    vantrel::tiles::TilesetRules rules;  // a tileset file's glue interactions and double tiles
    vantrel::assembly::FractalShape
        shape;  // a drawing's generator, which the assembly is checked against; base 0
                // for a tileset file
    vantrel::tiles::Strength temperature;  // a tileset file's own temperature; 0 when it gives none
    std::vector<double> concentrations;    // a tileset file's relative concentrations; empty: all 1
};

// Ids of the assembly window's commands and controls.
enum AssemblyId {
    ID_ASSEMBLY_PLAY = 701,          // "Play" button, Run > Play
    ID_ASSEMBLY_PAUSE = 702,         // "Pause" button, Run > Pause
    ID_ASSEMBLY_STEP = 703,          // "Step" button, Run > Step
    ID_ASSEMBLY_RESET = 704,         // "Reset" button, Run > Reset
    ID_ASSEMBLY_SPEED = 705,         // attachments per frame choice
    ID_ASSEMBLY_TILES = 706,         // "Stop at tiles:" field
    ID_ASSEMBLY_BOX = 707,           // "Box radius:" field
    ID_ASSEMBLY_FIT = 708,           // View > Fit, "Fit" button
    ID_ASSEMBLY_EXPORT = 709,        // File > Export View as PNG...
    ID_ASSEMBLY_PROBLEMS = 710,      // the list of problems
    ID_ASSEMBLY_CANVAS = 711,        // the view
    ID_ASSEMBLY_APPLY = 712,         // "Apply" button of the stop bounds
    ID_ASSEMBLY_NOTES = 713,         // the list of notes
    ID_ASSEMBLY_REPORT = 714,        // the report area
    ID_ASSEMBLY_STAGE = 715,         // "Stage box" check box
    ID_ASSEMBLY_STEP_BACK = 716,     // "Step Back" button, Run > Step Back
    ID_ASSEMBLY_GROW_TO = 717,       // "Grow to stage:" choice
    ID_ASSEMBLY_TEMPERATURE = 718,   // "Temperature:" field
    ID_ASSEMBLY_ORDER = 719,         // "Order:" choice
    ID_ASSEMBLY_RANDOM_SEED = 720,   // "Random seed:" field
    ID_ASSEMBLY_COMPARE = 721,       // "Compare orders:" field
    ID_ASSEMBLY_INSPECTOR = 722,     // the tile inspector
    ID_ASSEMBLY_UNPIN = 723,         // View > Unpin Tile
    ID_ASSEMBLY_COLOUR_BY = 724,     // "Colour by:" choice
    ID_ASSEMBLY_TYPE_SEARCH = 725,   // the tile types' search field
    ID_ASSEMBLY_TYPE_LIST = 726,     // the list of tile types
    ID_ASSEMBLY_EXPORT_SVG = 727,    // File > Export View as SVG...
    ID_ASSEMBLY_EXPORT_SHEET = 728,  // File > Export Tile Type Sheet...
    ID_ASSEMBLY_PROOFREAD = 729,     // File > Proofread Tileset...
    ID_ASSEMBLY_MODEL = 730,         // "Model:" choice
    ID_ASSEMBLY_GMC = 731,           // "Gmc:" field
    ID_ASSEMBLY_GSE = 732,           // "Gse:" field
    ID_ASSEMBLY_MAX_EVENTS = 733,    // "Stop at events:" field (kTAM)
    ID_ASSEMBLY_MAX_TIME = 734       // "Stop at time (s):" field (kTAM)
};

class VantrelAssemblyFrame : public wxFrame {
public:
    // A frame without a tileset, 1000 x 700 pixels. dialogs and messages (the editor's, where
    // the window's lines and reports go) must outlive it.
    VantrelAssemblyFrame(wxWindow* parent, const VantrelDialogs& dialogs,
                         vantrel::model::MessageSink& messages);
    ~VantrelAssemblyFrame() override;

    // Starts a paused run of tiles from seeds (positions of the seed file) with the stop bounds
    // of the window, the source's name in the title. False after one error line to the messages
    // when the tileset cannot be simulated (the window keeps what it showed) or the seeds cannot
    // be placed (the window is left empty).
    bool Load(const vantrel::tiles::Tileset& tiles,
              const std::vector<vantrel::assembly::SeedPlacement>& seeds, const AssemblySource& source);

    // --- Commands (menu items, buttons, fields), dispatched by OnCommand ---
    void Play();
    void Pause();
    // One frame of growth while paused.
    void Step();
    // One attachment back while paused: the run grows again from the seed to one tile fewer (FIFO
    // and a seeded random order grow the same assembly again). Nothing below the seed tiles. A
    // large run grows again on the worker, shown as it grows, and pauses when it is there.
    void StepBack();
    // Back to the seed, with the stop bounds of the fields; paused.
    void ResetRun();
    // Reads the speed choice.
    void ApplySpeed();
    // Reads the stop bound fields; a bad value is a box, changes nothing and returns false. New
    // bounds restart the run (ResetRun). Runs on Enter, Apply, when a field loses the focus and
    // before Play.
    bool ApplyStopBounds();
    // Reads the run's settings (the model, Gmc and Gse, temperature, order, random seed, compared
    // orders and the stage to grow to); a bad value is a box, changes nothing and returns false.
    // New settings restart the run. Runs on Enter, when a field loses the focus, on a choice and
    // before Play.
    bool ApplySettings();
    void ZoomIn();
    void ZoomOut();
    // Fits the whole assembly into the view and follows the growth again.
    void FitAssembly();
    // Asks for the export settings and a .png file and writes the picture.
    void ExportView();
    // Asks for a .svg file and writes the tiles in view as diagrams (pictures/TileDiagrams.h).
    void ExportViewSvg();
    // Asks for a .svg or .png file and writes the tile type sheet of the types the list shows
    // (every type, or those its search found).
    void ExportTypeSheet();
    // The name an export's dialog suggests: the source's name, "-" what, "." extension.
    wxString SuggestedName(const std::string& what, const std::string& extension) const;
    // Asks for a block side K and a .tds file, and writes the K x K proofreading transform of the
    // tileset shown there (with its .tdp seed file), after growing it within the window's stop
    // bounds and checking that the result assembles its assembly scaled by K. Runs on a worker;
    // a progress dialog with Cancel comes after half a second. The lines go to the message pane,
    // a refusal or failure also to a box; nothing is written unless all passed.
    void ProofreadTileset();
    // Centres the view on entry `index` of the problem list (of the note list when notes), at 8
    // pixels a tile or more, and outlines its position until the next pick.
    void ShowProblem(int index, bool notes = false);

    // One frame: at most the chosen attachments (or, at full speed, kFrameMillis of growth or
    // three times the last paint, at most kMaxFrameMillis), the status line and the view; stops
    // the run when it is finished. Called by the timer while playing and by Step.
    void AdvanceFrame();

    bool IsPlaying() const { return playing; }
    bool IsLoaded() const { return loaded; }
    const vantrel::assembly::Simulator& GetSimulator() const { return simulator; }
    // The run is the kinetic model's, grown by GetKinetic.
    bool IsKinetic() const { return kineticModel; }
    const vantrel::assembly::KineticSimulator& GetKinetic() const { return kinetic; }
    // The tiles of the run shown, for the renderer; read under HoldGrowth while it may grow.
    vantrel::pictures::AssemblyCells ShownCells() const;
    // The tile type at (x, y) of the run shown, or -1.
    int ShownTileAt(long long x, long long y) const;
    const vantrel::assembly::TileTypes& Types() const { return types; }
    // Where the stopped or paused kinetic run errs (every mismatch and difference), marked in the
    // view; empty for an aTAM run.
    const std::vector<vantrel::pictures::ErrorMark>& ErrorMarks() const { return kineticFindings.marks; }
    // The kinetic run's errors listed beside the view, which colouring by problems outlines.
    const std::vector<vantrel::commands::KineticError>& ListedErrors() const {
        return kineticFindings.listed;
    }
    // The colours of the tile types as the view shows them (the colouring chosen, the type
    // selected in the list highlighted); in colouring by attachment order the view draws each
    // tile by its number instead (RenderOrderRows).
    const std::vector<vantrel::pictures::Rgb>& Palette() const { return shownPalette; }
    vantrel::pictures::ColourBy Colouring() const { return colourBy; }
    // The findings listed beside the view, which colouring by problems outlines.
    const std::vector<vantrel::assembly::Problem>& ListedProblems() const { return problems; }
    const std::vector<vantrel::assembly::Problem>& ListedNotes() const { return notes; }
    const std::vector<vantrel::assembly::SeedPlacement>& Seeds() const { return seeds; }
    // Where the finished run differs from the fractal (the first of them), marked in the view.
    const std::vector<vantrel::assembly::FractalDifference>& FractalDifferences() const {
        return fractalDifferences;
    }
    // The colour summaries of this run's chunks, for the view below zoom 0.
    vantrel::pictures::AssemblySummaries& Summaries() { return summaries; }
    // The tile inspector: shows position (x, y) of the assembly while nothing is pinned (the
    // pointer's hover), and pins it (a click): the position stays shown, outlined in the view,
    // until another click pins another tile or one on an empty position (or Unpin) lets it go.
    void InspectPosition(long long x, long long y);
    void PinPosition(long long x, long long y);
    void Unpin();
    // Reads the "Colour by:" choice; the view, the legend and Export View follow it.
    void ApplyColouring();
    // Highlights tile type type (-1: none) in the view, as picking it in the list does.
    void HighlightType(int type);
    // Shows text in the status bar's second field (the tile under the pointer); a field cut to its
    // width shows its whole text as a tooltip.
    void ShowPointerText(const wxString& text);
    // The user moved the view: frames no longer fit the assembly in until the next Fit.
    void StopFollowing() { followGrowth = false; }
    // Keeps the worker from growing while the lock lives (an empty lock when no worker runs):
    // taken on the window's thread by whatever reads the simulator while it may be growing.
    std::unique_lock<std::mutex> HoldGrowth();
    // The assembly's bounding box, read under HoldGrowth.
    vantrel::assembly::SiteBox GrowingBox();

    // Attachments per frame of each item of the speed choice; 0 is full speed.
    static const long long kSpeeds[8];
    // The time between frames drawn at full speed, and the work of a Step at full speed.
    static const int kFrameMillis = 40;
    static const int kMaxFrameMillis = 150;
    // Attachments the worker makes at a time, a millisecond or so.
    static const long long kWorkerBatch = 16384;

private:
    // The GUI tests' fixture and the editor's benchmarks reach the controls and state below.
    friend class AssemblyTest;
    friend class WorkbenchTest;
    friend struct AssemblyBench;

    void BuildMenus();
    void BuildLayout();
    // The parts of the layout: the row of controls, the view with its scroll bars and the side
    // pane (the inspector above the lists of findings and the report).
    wxSizer* BuildControls(wxWindow* panel);
    wxWindow* BuildView(wxWindow* parent);
    wxWindow* BuildSidePane(wxWindow* parent);
    wxWindow* BuildTypesPage(wxWindow* parent);
    void OnCommand(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnVerdictSize(wxSizeEvent& event);
    // A stop bound field lost the focus: its value applies as on Enter.
    void OnFieldFocusLost(wxFocusEvent& event);
    // Starts the simulator with the stored tiles, seeds and bounds.
    bool StartRun();
    // The run is over: pause, run the checks, print the report, list the problems.
    void StopRun();
    // A kinetic run stopped or paused: its report, findings, marks and verdict (the verdict only
    // when stopped).
    void ReportKineticRun();
    // Forgets the kinetic run's findings and marks (they no longer hold once it grows again).
    void ClearKineticFindings();
    // Of the run shown: events (kinetic) or attachments made so far, tiles, whether it is
    // finished, and a batch of at most count events or attachments (the number made).
    long long ShownProgress() const;
    long long ShownTiles() const;
    bool ShownFinished() const;
    vantrel::assembly::SiteBox ShownBox() const;
    long long RunShown(long long count);
    void FillProblemList();
    // Forgets the differences of the last fractal check, and their entries in the legend.
    void ClearFractalDifferences();
    double RateShown(long long count) const;
    void UpdateStatus();
    // The inspector's text for the position shown, again (the tiles placed change as it grows).
    void UpdateInspector();
    // The verdict line: its text (wrapped to the window's width) in its kind's colour.
    void ShowVerdict(const vantrel::editor::RunVerdict& verdict);
    // The verdict line while the run has not stopped.
    void ShowRunningVerdict();
    // How many tiles of each type are placed now; counted again when more tiles were placed.
    const std::vector<long long>& PlacedTypeCounts();
    // The report area says that its report is the previous run's.
    void MarkReportAsPrevious();
    // The palette of the colouring and the highlight again, the view's summaries dropped (they
    // hold the old colours), the legend refilled.
    void RefreshColours();
    void FillLegend();
    // Gives the two lists' headings their texts, wrapped to the width of the page that holds
    // them (and wrapped again as it is resized), so that no heading is cut off.
    void SetListHeadings(const wxString& problems, const wxString& notes);
    void WrapListHeadings();
    // The tile types matching the search field, with their counts when the run is not playing.
    void FillTypeList();
    wxString TypeListText(long row, long column) const;
    // The stages offered to grow to: one item per stage whose box can be grown.
    void FillStageChoice();
    void UpdateControls();
    // The worker of full speed: started by Play, stopped (and joined) by Pause, Reset, new
    // bounds, a new tileset and closing; it ends by itself when the run is finished or out of
    // memory, and the next frame (DrawGrowth) then stops the run.
    void StartWorker();
    void StopWorker();
    void GrowOnWorker();
    // Adds the stretch of playing since playStart to the rate seen, and starts a new one.
    void NoteSeenRate();
    // One frame drawn at full speed: the rate, the view and the status line.
    void DrawGrowth();
    // The run ran out of memory: pause and say so.
    void Broken();

    const VantrelDialogs& dialogs;
    vantrel::model::MessageSink& messages;
    vantrel::assembly::TileTypes types;
    std::vector<vantrel::pictures::Rgb> palette;       // the tileset's own colours
    std::vector<vantrel::pictures::Rgb> shownPalette;  // as the view shows them
    vantrel::pictures::ColourBy colourBy = vantrel::pictures::ColourBy::Tileset;
    int highlightedType = -1;                        // selected in the list of tile types
    std::vector<int> listedTypes;                    // the list's rows: tile types matching the search
    vantrel::pictures::AssemblySummaries summaries;  // of the current run, cleared when it starts again
    std::vector<vantrel::assembly::SeedPlacement> seeds;
    vantrel::assembly::Simulator simulator;
    vantrel::assembly::KineticSimulator kinetic;
    bool kineticModel = false;  // "Model:" is kTAM: the run is kinetic's
    // "Gmc:" and "Gse:" start at Gmc = 2 Gse - 1, where a tile bound by two bonds stays longer
    // than it takes the next to arrive and the assembly grows; at Gmc = 2 Gse it only wanders.
    int countsWidth = 0;  // pixels of the status line's first field, once a text needed more
    double gmc = 17;
    double gse = 9;
    vantrel::editor::KineticFindings kineticFindings;  // of the stopped or paused kinetic run
    long long mismatchesShown = 0;  // the status line's count of the kinetic run's mismatches,
    long long mismatchesAt = -1;    // made at this many events,
    std::chrono::steady_clock::time_point mismatchesTime;  // at this time
    AssemblySource source;                                 // shown in the title and the report
    vantrel::tiles::Tileset tiles;                         // the tileset shown, for Proofread Tileset
    int stage = 0;             // the stage grown and checked (1: the drawing); 0 for none
    double growthSeconds = 0;  // time spent growing this run: the rate of the
                               // status line and the report
    vantrel::pictures::AssemblyExport exportSettings;  // the last choice of Export View, offered again
    bool loaded = false;                               // a tileset was loaded
    bool playing = false;                              // the timer drives the growth
    bool stopped = false;                              // the run is over and its report was printed
    bool broken = false;                               // the run ran out of memory; only Reset helps
    bool followGrowth = true;                          // every frame fits the assembly into the view
    long long speed = 0;                               // attachments per frame, 0 for full speed
    long long maxTiles = 1000000;
    // The kinetic run's own bounds, as vantrel-cli's --max-events and --max-time: it stops after
    // this many events, or at this simulated time in seconds (0: no time bound).
    long long maxEvents = vantrel::assembly::KineticOptions().maxEvents;
    double maxTime = 0;
    long long boxRadius = -1;  // -1: no box
    bool growStage = true;     // a drawing grows inside its stage box and is checked
    int growTo = 0;            // the stage a drawing grows to (1: the drawing); 0 for the largest
                               // whose box the stop bounds hold
    int temperature = 2;
    uint64_t randomSeed = 0;  // of the random order, and + 1, + 2, ... of the compared orders
    int compareOrders = 0;    // random orders grown and compared with the run when it stops
    // The order of growth: FIFO, as vantrel-cli simulate grows by default; the editor's benchmarks
    // also play the random order (seed 0) to compare the two.
    vantrel::assembly::GrowthOrder order = vantrel::assembly::GrowthOrder::Fifo;
    std::vector<vantrel::assembly::Problem> problems;  // the entries of problemList
    // A failed fractal check: its differences, and its first as the first entry of problemList.
    std::vector<vantrel::assembly::FractalDifference> fractalDifferences;
    std::string fractalProblem;  // the entry's text; "" when the check passed or was not made
    long long fractalX = 0, fractalY = 0;
    std::vector<vantrel::assembly::Problem> notes;  // the entries of noteList

    double lastPaintMillis = 0;  // the paint of the last frame
    // The rate the status line shows while the run goes on: attachments made over the wall-clock
    // time spent playing, pauses left out (a Step counts neither).
    double seenSeconds = 0;
    long long seenAttachments = 0;
    std::chrono::steady_clock::time_point playStart;  // of this stretch of playing
    long long attachmentsAtPlay = 0;                  // when it began
    std::string reportShown;                          // the last finished run's report, in the report area
    vantrel::editor::RunVerdict verdict;              // what the verdict line says
    int verdictWidth = 0;                             // the width it was last wrapped to
    bool inspecting = false;                          // the inspector shows a position
    bool pinned = false;                              // it is pinned
    long long inspectX = 0, inspectY = 0;
    std::vector<long long> typeCounts;  // tiles placed of each type, when countedAt tiles were placed
    long long countedAt = -1;

    std::thread worker;
    std::mutex growthMutex;       // held by the worker while it grows a batch
    std::atomic<int> waiting{0};  // the window's thread waits for growthMutex
    std::atomic<bool> stopWorker{false};
    std::atomic<bool> workerDone{false};    // the worker has ended
    std::atomic<bool> workerBroken{false};  // it ended out of memory
    // While Step Back grows the run again on the worker, the attachments it stops at; else -1.
    // Set before the worker starts, read by it.
    long long growUntil = -1;
    // Step Back grows again at once up to this many attachments, beyond on the worker.
    long long inlineRegrowth = 1 << 20;

    wxTimer timer;
    VantrelAssemblyCanvas* canvas = nullptr;
    wxButton* playButton = nullptr;
    wxButton* pauseButton = nullptr;
    wxButton* stepButton = nullptr;
    wxButton* resetButton = nullptr;
    wxChoice* speedChoice = nullptr;
    wxTextCtrl* tilesText = nullptr;
    wxTextCtrl* boxText = nullptr;
    wxCheckBox* stageBox = nullptr;
    wxButton* stepBackButton = nullptr;
    wxChoice* growToChoice = nullptr;
    wxTextCtrl* temperatureText = nullptr;
    wxChoice* orderChoice = nullptr;
    wxTextCtrl* randomSeedText = nullptr;
    wxTextCtrl* compareText = nullptr;
    wxChoice* modelChoice = nullptr;
    wxTextCtrl* gmcText = nullptr;
    wxTextCtrl* gseText = nullptr;
    wxTextCtrl* eventsText = nullptr;
    wxTextCtrl* timeText = nullptr;
    wxStaticText* problemsLabel = nullptr;
    wxStaticText* notesLabel = nullptr;
    wxString problemsHeading, notesHeading;  // their texts, unwrapped
    wxStaticText* verdictText = nullptr;     // the verdict line above the view
    wxTextCtrl* inspectorText = nullptr;
    wxChoice* colourChoice = nullptr;
    wxPanel* legendPanel = nullptr;  // the legend of the colouring, below the view
    wxNotebook* sideBook = nullptr;  // Findings, Report, Tile types
    wxTextCtrl* typeSearch = nullptr;
    VantrelTypeList* typeList = nullptr;
    wxListBox* problemList = nullptr;
    wxListBox* noteList = nullptr;
    wxTextCtrl* reportText = nullptr;  // the last run's report, wrapped

    wxDECLARE_EVENT_TABLE();
};

#endif
