// Export Picture, Simulate Assembly, Open Tileset and the commands of the assembly window, driven
// through the event tables with every dialog answered by the fixture.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/wx.h>

#include "AssemblyFixture.h"
#include "GuiFixture.h"
#include "TestUtil.h"
#include "commands/SimulateCommand.h"
#include "commands/SimulationFiles.h"
#include "gui/VantrelAssemblyCanvas.h"
#include "gui/VantrelAssemblyFrame.h"
#include "model/AtomicFile.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::assembly;
using namespace vantrel::pictures;
using namespace vantrel::commands;

namespace {

std::string PixelText(const wxImage& image, int x, int y) {
    return std::to_string(image.GetRed(x, y)) + "," + std::to_string(image.GetGreen(x, y)) + "," +
           std::to_string(image.GetBlue(x, y));
}

}  // namespace

// ---------------------------------------------------------------- Export Picture

TEST_F(AssemblyTest, ExportPictureWritesTheGrid) {
    TempDir dir;
    Draw(kSierpinskiL);
    pictureAnswer.area = PictureArea::Grid;
    pictureAnswer.cellSize = 2;
    pictureAnswer.gridLines = true;
    filePaths.push_back(dir / "grid");  // no extension: a PNG
    Command(ID_EXPORT_PICTURE);
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].caption, "PNG pictures (*.png)|*.png|SVG drawings (*.svg)|*.svg");
    EXPECT_EQ(fileRequests[0].style, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    wxImage picture(wxString(dir / "grid.png"), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(picture.IsOk());
    // The grid 0..100 x 0..100: 101 cells of 2 pixels and 102 lines a side.
    EXPECT_EQ(picture.GetWidth(), 101 * 3 + 1);
    EXPECT_EQ(picture.GetHeight(), 101 * 3 + 1);
    EXPECT_EQ(PixelText(picture, 1, 100 * 3 + 1), "0,0,0");       // (0, 0)
    EXPECT_EQ(PixelText(picture, 4, 100 * 3 + 1), "0,0,0");       // (1, 0)
    EXPECT_EQ(PixelText(picture, 4, 99 * 3 + 1), "255,255,255");  // (1, 1)
    EXPECT_EQ(PixelText(picture, 0, 0), "192,192,192");           // a grid line
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Pane(), "Picture of the grid written to '" + dir / "grid.png" + "' (304 x 304 pixels)\n");

    // The previewed stage, as an SVG with its settings remembered.
    Button(ID_FORWARD);
    pictureAnswer.gridLines = false;
    filePaths.push_back(dir / "stage.svg");
    Command(ID_EXPORT_PICTURE);
    const std::string svg = ReadWholeFile(dir / "stage.svg");
    // Stage 2 of the L in the grid of 101 x 101 cells of 2 pixels: its top row (y = 3) is one
    // cell, its bottom row (y = 0) one run of four.
    EXPECT_NE(svg.find("<rect x=\"0\" y=\"194\" width=\"2\" height=\"2\"/>"), std::string::npos) << svg;
    EXPECT_NE(svg.find("<rect x=\"0\" y=\"200\" width=\"8\" height=\"2\"/>"), std::string::npos) << svg;

    // The dialog suggested a name: the drawing's (not saved yet) and what the picture shows.
    EXPECT_EQ(suggestedNames, (std::vector<wxString>{"drawing-grid.png", "drawing-grid.png"}));

    // Cancelled settings ask for no file; a failure is a box with the reason.
    answerPicture = false;
    Command(ID_EXPORT_PICTURE);
    EXPECT_EQ(fileRequests.size(), 2u);
    answerPicture = true;
    filePaths.push_back(dir / "no/such/dir/x.png");
    Command(ID_EXPORT_PICTURE);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Error exporting picture");
    EXPECT_TRUE(boxes[0].text.StartsWith("Cannot write picture '" + dir / "no/such/dir/x.png" + "'"));
    filePaths.push_back(dir / "x.gif");
    Command(ID_EXPORT_PICTURE);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[1].text.Find("give it the extension .png or .svg"), wxNOT_FOUND);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"grid.png", "stage.svg"}));
}

// By default the picture is the stage shown, cropped to its cells; the drawing can be asked for
// at a later stage too, and an empty area is a box that asks for no file.
TEST_F(AssemblyTest, ExportPictureCropsToTheStageOrTheDrawing) {
    TempDir dir;
    Draw(kSierpinskiL);
    Button(ID_FORWARD);
    Button(ID_FORWARD);  // stage 3 of the L: 8 x 8 cells
    pictureAnswer = PictureOptions();
    pictureAnswer.cellSize = 3;
    struct Case {
        PictureArea area;
        const char* name;
        int side;  // in pixels
        const char* what;
    };
    const Case cases[] = {{PictureArea::Stage, "stage.png", 8 * 3, "stage 3"},
                          {PictureArea::Drawing, "drawing.png", 2 * 3, "the drawing"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame->AppendMessage("", true);
        pictureAnswer.area = c.area;
        filePaths.push_back(dir / c.name);
        Command(ID_EXPORT_PICTURE);
        wxImage picture(wxString(dir / c.name), wxBITMAP_TYPE_PNG);
        ASSERT_TRUE(picture.IsOk());
        EXPECT_EQ(picture.GetWidth(), c.side);
        EXPECT_EQ(picture.GetHeight(), c.side);
        EXPECT_EQ(PixelText(picture, 1, c.side - 1), "0,0,0");        // (0, 0) at the bottom left
        EXPECT_EQ(PixelText(picture, 4, c.side - 4), "255,255,255");  // (1, 1)
        EXPECT_EQ(Pane(), wxString::Format("Picture of %s written to '%s' (%d x %d pixels)\n", c.what,
                                           dir / c.name, c.side, c.side));
    }
    EXPECT_TRUE(boxes.empty());
    Command(wxID_NEW);
    Command(ID_EXPORT_PICTURE);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Export Picture");
    EXPECT_EQ(fileRequests.size(), 2u);  // no dialog for the empty picture
}

// A name typed without extension gets one; when that file exists, the editor asks before it
// replaces it, in each save dialog that adds an extension.
TEST_F(AssemblyTest, ExportsAskBeforeReplacingTheNameWithItsExtension) {
    TempDir dir;
    Draw(kSierpinskiL);
    ASSERT_TRUE(WriteFileAtomically(dir / "L3pic.png", "keep me"));
    boxAnswer = wxNO;
    filePaths.push_back(dir / "L3pic");
    Command(ID_EXPORT_PICTURE);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Export Picture");
    EXPECT_EQ(boxes[0].text,
              "The file '" + dir / "L3pic.png" + "' already exists.\nDo you want to replace it?");
    EXPECT_EQ(boxes[0].style, wxYES_NO | wxICON_QUESTION);
    EXPECT_EQ(ReadWholeFile(dir / "L3pic.png"), "keep me");
    boxAnswer = wxYES;
    filePaths.push_back(dir / "L3pic");
    Command(ID_EXPORT_PICTURE);
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(wxImage(wxString(dir / "L3pic.png"), wxBITMAP_TYPE_PNG).IsOk());
    // The dialog itself asked about a name that has its extension: no second question.
    filePaths.push_back(dir / "L3pic.png");
    Command(ID_EXPORT_PICTURE);
    EXPECT_EQ(boxes.size(), 2u);

    // The assembly window's Export View as PNG.
    Button(ID_SIMULATE);
    ASSERT_NE(Window(), nullptr);
    ASSERT_TRUE(WriteFileAtomically(dir / "view.png", "keep me too"));
    boxAnswer = wxNO;
    exportAnswer.wholeAssembly = false;
    filePaths.push_back(dir / "view");
    WindowCommand(ID_ASSEMBLY_EXPORT);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[2].caption, "Export View as PNG");
    EXPECT_EQ(ReadWholeFile(dir / "view.png"), "keep me too");
}

// ---------------------------------------------------------------- Simulate Assembly

TEST_F(AssemblyTest, SimulateAssemblyGrowsTheDrawingToTheStopBound) {
    Draw(kSierpinskiL);
    ASSERT_NE(frame->FindWindow(ID_SIMULATE), nullptr);
    Button(ID_SIMULATE);
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(Window()->IsShown());
    EXPECT_EQ(Window()->GetTitle(), "the drawing - Assembly - Vantrel");
    EXPECT_EQ(Sim().TilesPlaced(), 1);
    EXPECT_EQ(Sim().Types().Count(), 333);
    EXPECT_EQ(Pane(), "Tileset created with 333 tiletypes\n");
    EXPECT_EQ(SpeedIndex(), 7);  // full speed unless chosen otherwise
    GrowStageBox(false);         // the stop bounds alone

    // One step is one frame of the chosen speed, 1,000 attachments.
    Speed(3);
    WindowCommand(ID_ASSEMBLY_STEP);
    EXPECT_EQ(Sim().Attachments(), 1000);
    EXPECT_TRUE(WindowStatus(0).StartsWith("Tiles: 1,001   Attachments per second: ")) << WindowStatus(0);

    StopAt("10,000", "");
    EXPECT_EQ(Sim().TilesPlaced(), 1);  // new bounds start again
    FullSpeed();
    PlayToTheEnd();
    EXPECT_EQ(Sim().TilesPlaced(), 10000);
    EXPECT_TRUE(WindowStatus(0).StartsWith("Tiles: 10,000   ")) << WindowStatus(0);
    EXPECT_TRUE(WindowStatus(0).EndsWith("   Frontier: " + GroupThousands(Sim().FrontierSize())));
    // The report of the run in the window's report area and in the message pane. The L's tileset
    // is deterministic: no problem is listed. Cut off, it leaves stuck sites facing a single glue
    // of strength 1 and glues facing no glue, which the construction has by design: notes.
    for (const wxString& report : {Report()->GetValue(), Pane()}) {
        EXPECT_NE(report.Find("Tiles placed: 10000 (1 seed tile, 9999 attachments)"), wxNOT_FOUND) << report;
        EXPECT_NE(report.Find("Growth: cut off by the tile limit"), wxNOT_FOUND) << report;
        EXPECT_NE(report.Find("Competitions: 0"), wxNOT_FOUND) << report;
        EXPECT_NE(report.Find("Local determinism: holds"), wxNOT_FOUND) << report;
        // The robustness section, after the simulator's report.
        EXPECT_GT(report.Find("Predicted robustness in the kinetic model:\nAbstract assembly: 10,000 tiles"),
                  report.Find("Local determinism: holds"))
            << report;
        EXPECT_NE(report.Find("Cooperative positions (two inputs): "), wxNOT_FOUND) << report;
    }
    EXPECT_EQ(Problems()->GetCount(), 0u);
    ASSERT_GT(Notes()->GetCount(), 0u);
    bool stuck = false;
    for (unsigned i = 0; i < Notes()->GetCount(); ++i)
        stuck |= Notes()->GetString(i).StartsWith("stuck site at (");
    EXPECT_TRUE(stuck);
    EXPECT_FALSE(PlayEnabled());
    EXPECT_FALSE(StepEnabled());

    // Simulate again: the same window, a new run.
    VantrelAssemblyFrame* first = Window();
    Command(ID_SIMULATE);
    EXPECT_EQ(Window(), first);
    EXPECT_EQ(Sim().TilesPlaced(), 1);
    EXPECT_TRUE(PlayEnabled());

    // Closed, the frame forgets it.
    Window()->Close(true);
    wxTheApp->ProcessIdle();
    EXPECT_TRUE(WaitUntil([this]() { return Window() == nullptr; }));
}

// By default the drawing grows, as vantrel-cli simulate grows the shape, inside the box of the
// largest stage that fits the tile bound, and the report ends with the same fractal check. The
// status line and the report give one attachment rate, the simulator's own.
TEST_F(AssemblyTest, SimulateAssemblyChecksTheFractalAsTheCommandLineDoes) {
    Draw({{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}});  // the carpet's ring
    Command(ID_SIMULATE);
    ASSERT_NE(Window(), nullptr);
    PlayToTheEnd();

    SimulateRequest request;
    request.input = std::string(VANTREL_TEST_DATA) + "/../examples/carpet.pts";
    SimulationReport cli;
    CollectingSink cliText;
    ASSERT_TRUE(RunSimulation(request, cli, cliText).Ok()) << cliText.Text();
    ASSERT_TRUE(cli.fractalChecked);
    const wxString report = Report()->GetValue();
    EXPECT_NE(report.Find("\n" + cli.fractalMessage + "\n"), wxNOT_FOUND) << report;
    EXPECT_TRUE(cli.fractal.passed);
    EXPECT_NE(report.Find("Assembly matches stage "), wxNOT_FOUND) << report;
    EXPECT_TRUE(report.StartsWith("Simulation of the drawing (quadrant 1, stage " +
                                  std::to_string(cli.stage) + ")\n"))
        << report;
    for (const std::string& line :
         std::vector<std::string>{"Tiles placed: " + std::to_string(cli.tilesPlaced) + " (1 seed tile",
                                  "Growth: cut off by the bounds", "Competitions: 0\n"})
        EXPECT_NE(report.Find(line), wxNOT_FOUND) << line << "\n" << report;
    EXPECT_NE(Pane().Find(cli.fractalMessage), wxNOT_FOUND);

    // "Attachments per second: 1,234,567" in the status line, "1234567 attachments per second" in
    // the report: one figure.
    // Between a label (or a separator) and the text that ends the figure.
    auto between = [](const std::string& text, const std::string& before, const std::string& after) {
        const std::string::size_type start = text.find(before);
        if (start == std::string::npos) return std::string();
        const std::string::size_type from = start + before.size();
        return text.substr(from, text.find(after, from) - from);
    };
    const std::string status(WindowStatus(0).utf8_str());
    const std::string timeLine = between(std::string(report.utf8_str()), "Time: ", "\n");
    std::string rate = between(status, "Attachments per second: ", "   ");
    rate.erase(std::remove(rate.begin(), rate.end(), ','), rate.end());
    EXPECT_FALSE(rate.empty()) << status;
    EXPECT_EQ(rate, between(timeLine, " s, ", " attachments per second")) << status << "\n" << timeLine;

    // Without the stage box the drawing grows to the stop bounds alone, and nothing is checked.
    GrowStageBox(false);
    StopAt("5,000", "");
    PlayToTheEnd();
    EXPECT_EQ(Sim().TilesPlaced(), 5000);
    EXPECT_EQ(Report()->GetValue().Find("Assembly "), wxNOT_FOUND) << Report()->GetValue();
    EXPECT_TRUE(Report()->GetValue().StartsWith("Simulation of the drawing (quadrant 1)\n"));
}

TEST_F(AssemblyTest, SimulateAssemblyOfAPreviewedStageGrowsTheDrawing) {
    Draw(kSierpinskiL);
    Button(ID_FORWARD);
    Button(ID_FORWARD);
    Command(ID_SIMULATE);
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Sim().Types().Count(), 333);
}

TEST_F(AssemblyTest, SimulateAssemblyRefusesAnIllegalDrawing) {
    struct Case {
        std::vector<std::pair<int, int>> cells;
        const char* pane;
        const char* box;  // the box's first line
    };
    const char* const illegal =
        "The drawing is not a legal fractal definition, so it has no tileset to simulate.";
    // A filled 30 x 30 square is legal, but its tileset is beyond what can be generated.
    std::vector<std::pair<int, int>> square;
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 30; ++y) square.emplace_back(x, y);
    const Case cases[] = {
        {{}, "No points have been selected.", illegal},
        {{{1, 0}, {0, 1}}, "The origin point (0, 0) must be selected", illegal},
        {{{0, 0}, {1, 0}, {3, 3}}, "ERROR", illegal},
        {square, "tile types; at most 1000000 can be generated.",
         "The drawing's tileset would have too many tile types to simulate."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pane);
        Grid().Clear();
        Draw(c.cells);
        boxes.clear();
        Command(ID_SIMULATE);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "Simulate Assembly");
        EXPECT_TRUE(boxes[0].text.StartsWith(c.box)) << boxes[0].text;
        EXPECT_NE(Pane().Find(c.pane), wxNOT_FOUND) << Pane();
        EXPECT_EQ(Window(), nullptr);
    }
}

// ---------------------------------------------------------------- Open Tileset

TEST_F(AssemblyTest, OpenTilesetReadsTheTilesetAndItsSeedFile) {
    TempDir dir;
    const std::string golden = ReadWholeFile(std::string(VANTREL_TEST_DATA) + "/golden/sierpinski_q1.tds");
    filePaths.push_back(WriteTileset(dir, "l", golden, "SEED 7 7\n"));
    Command(ID_OPEN_TILESET);
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->GetTitle(), "l.tds - Assembly - Vantrel");
    EXPECT_EQ(Sim().Types().Count(), 333);
    EXPECT_EQ(Sim().TileAt(7, 7), Window()->Seeds()[0].type);
    EXPECT_EQ(Pane(), "Tileset read with 333 tiletypes and 1 seed tile\n");
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].caption,
              "Tileset files (*.tiles;*.yaml;*.yml;*.json;*.tds)|*.tiles;*.yaml;*.yml;*.json;*.tds|All files "
              "(*.*)|*.*");

    // Without a seed file beside it the seed file is asked for, saying why; cancelled, nothing
    // happens.
    const std::string lonely = WriteTileset(dir, "lonely", golden, "");
    filePaths.push_back(lonely);
    Command(ID_OPEN_TILESET);
    ASSERT_EQ(fileRequests.size(), 3u);
    EXPECT_EQ(
        fileRequests[2].text,
        "The tileset file lonely.tds places no seed tile, and there is no lonely.tdp beside it: choose the "
        "seed file of the tileset");
    EXPECT_EQ(Window()->GetTitle(), "l.tds - Assembly - Vantrel");
    filePaths.push_back(lonely);
    filePaths.push_back(dir / "l.tdp");
    Command(ID_OPEN_TILESET);
    EXPECT_EQ(Window()->GetTitle(), "lonely.tds - Assembly - Vantrel");

    // A file the reader refuses: a box with its line, the window as it was.
    filePaths.push_back(WriteTileset(dir, "bad", "TILENAME X\nNORTHBIND two\nCREATE\n", "X 0 0\n"));
    Command(ID_OPEN_TILESET);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Error reading tileset");
    EXPECT_NE(boxes[0].text.Find(dir / "bad.tds:2:"), wxNOT_FOUND) << boxes[0].text;
    EXPECT_NE(Pane().Find(dir / "bad.tds:2:"), wxNOT_FOUND) << Pane();
    EXPECT_EQ(Window()->GetTitle(), "lonely.tds - Assembly - Vantrel");

    // Another format through the same reader: its own seed and temperature, no seed file asked
    // for, its notes in the pane; and the same by dropping it onto the window.
    const std::string xgrow = dir / "two.tiles";
    std::ofstream(xgrow)
        << "num tile types=2\nnum binding types=1\ntile edges={\n{0 1 0 0} % S\n{0 0 0 1} % E\n}\n"
           "binding strengths={1}\nsize=32\nseed=0,0,1\nT=1\npause\n";
    const std::size_t asked = fileRequests.size();
    filePaths.push_back(xgrow);
    Command(ID_OPEN_TILESET);
    EXPECT_EQ(fileRequests.size(), asked + 1);
    EXPECT_EQ(Window()->GetTitle(), "two.tiles - Assembly - Vantrel");
    EXPECT_EQ(Sim().Options().temperature, 1);
    EXPECT_NE(Pane().Find("two.tiles: note: The flag pause is skipped"), wxNOT_FOUND) << Pane();
    EXPECT_NE(Pane().Find("Tileset read with 2 tiletypes and 1 seed tile"), wxNOT_FOUND) << Pane();
    PlayToTheEnd();
    EXPECT_EQ(Sim().TilesPlaced(), 2);
    const std::string yaml = dir / "one.yaml";
    std::ofstream(yaml) << "tiles:\n  - {name: A, edges: [0, 0, 0, 0]}\n";
    wxArrayString dropped;
    dropped.Add(yaml);
    EXPECT_TRUE(frame->OpenDroppedFiles(dropped));
    EXPECT_EQ(Window()->GetTitle(), "one.yaml - Assembly - Vantrel");
    EXPECT_EQ(fileRequests.size(), asked + 1);
}

// ---------------------------------------------------------------- The assembly window

TEST_F(AssemblyTest, ProblemsAreListedAndShown) {
    TempDir dir;
    filePaths.push_back(WriteTileset(dir, "c", kCompetition, "S 0 0\n"));
    Command(ID_OPEN_TILESET);
    ASSERT_NE(Window(), nullptr);
    PlayToTheEnd();
    EXPECT_EQ(Sim().TilesPlaced(), 2);
    EXPECT_NE(Pane().Find("Competitions: 1"), wxNOT_FOUND) << Pane();
    EXPECT_NE(Pane().Find("Growth: terminal"), wxNOT_FOUND) << Pane();
    ASSERT_GE(Problems()->GetCount(), 1u);
    EXPECT_TRUE(Problems()->GetString(0).Contains("(1, 0)")) << Problems()->GetString(0);

    // Picking the problem centres the view on it at 8 pixels a tile or more, and outlines it.
    WindowCommand(wxID_ZOOM_OUT);
    WindowCommand(wxID_ZOOM_OUT);
    WindowCommand(wxID_ZOOM_OUT);
    EXPECT_EQ(MarkPixels(), 0);
    Pick(Problems(), 0);
    EXPECT_GT(MarkPixels(), 0);
    const AssemblyViewport& view = View()->View();
    EXPECT_GE(view.zoom, kTileLinesZoom);
    long long x = 0, y = 0;
    PositionAtPixel(view, view.width / 2, view.height / 2, x, y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(WindowStatus(1), Problems()->GetString(0));

    // The tile under the pointer: its name and four glues.
    wxMouseEvent motion(wxEVT_MOTION);
    motion.SetPosition(wxPoint(view.width / 2, view.height / 2));
    motion.SetEventObject(View());
    View()->ProcessWindowEvent(motion);
    EXPECT_EQ(WindowStatus(1), "Tile (1, 0): A   N: -99 (0)   E: -99 (0)   S: -99 (0)   W: a (2)");

    // Painted: A in its colour at the middle; the seed red one tile to the west.
    const wxImage painted = Painted();
    const int cell = 1 << view.zoom;
    EXPECT_EQ(PixelText(painted, view.width / 2, view.height / 2), "0,0,255");
    EXPECT_EQ(PixelText(painted, view.width / 2 - cell, view.height / 2), "255,0,0");
    EXPECT_EQ(PixelText(painted, view.width / 2 + cell, view.height / 2), "255,255,255");

    // The outline stays while the view moves and the pointer goes elsewhere; it goes with a
    // new run, whose findings are not picked yet.
    WindowCommand(wxID_ZOOM_IN);
    EXPECT_GT(MarkPixels(), 0);
    WindowCommand(ID_ASSEMBLY_RESET);
    EXPECT_EQ(MarkPixels(), 0);
}

// The box radius applies when typed and the field loses the focus, or Play is pressed, not
// only on Enter.
TEST_F(AssemblyTest, ATypedBoxRadiusAppliesOnFocusLossAndOnPlay) {
    Draw(kSierpinskiL);
    Command(ID_SIMULATE);
    ASSERT_NE(Window(), nullptr);
    GrowStageBox(false);
    BoxField()->ChangeValue("300");
    WindowCommand(ID_ASSEMBLY_PLAY);
    EXPECT_EQ(BoxRadius(), 300);
    EXPECT_TRUE(Sim().Options().bounded);
    EXPECT_EQ(Sim().Options().box.maxX - Sim().Options().box.minX, 600);
    EXPECT_TRUE(Window()->IsPlaying());
    WindowCommand(ID_ASSEMBLY_PAUSE);

    BoxField()->ChangeValue("6");
    wxFocusEvent lost(wxEVT_KILL_FOCUS, BoxField()->GetId());
    lost.SetEventObject(BoxField());
    BoxField()->ProcessWindowEvent(lost);
    EXPECT_TRUE(WaitUntil([this]() { return BoxRadius() == 6; }));  // applied after the focus has moved
    EXPECT_EQ(Sim().TilesPlaced(), 1);                              // new bounds start again
    EXPECT_TRUE(boxes.empty());

    // A bad value is refused at Play, which then does not start.
    BoxField()->ChangeValue("six");
    WindowCommand(ID_ASSEMBLY_PLAY);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Invalid stop bound");
    EXPECT_FALSE(Window()->IsPlaying());
    EXPECT_EQ(BoxRadius(), 6);
}

TEST_F(AssemblyTest, ZoomFitBoundsAndReset) {
    Draw(kSierpinskiL);
    Command(ID_SIMULATE);
    ASSERT_NE(Window(), nullptr);
    const int zoom = View()->View().zoom;
    WindowCommand(wxID_ZOOM_OUT);
    EXPECT_EQ(View()->View().zoom, zoom - 1);
    WindowCommand(wxID_ZOOM_IN);
    WindowCommand(wxID_ZOOM_IN);
    EXPECT_EQ(View()->View().zoom, std::min(zoom + 1, kMaxAssemblyZoom));

    // Bad bounds are refused with a box and change nothing.
    for (const char* tiles : {"0", "many", "-5"}) {
        boxes.clear();
        StopAt(tiles, "");
        ASSERT_EQ(boxes.size(), 1u) << tiles;
        EXPECT_EQ(boxes[0].caption, "Invalid stop bound");
    }
    boxes.clear();
    StopAt("1000000", "x");
    EXPECT_EQ(boxes.size(), 1u);

    // A box of radius 6 around the seed: the run stops inside it, cut off by the bounds.
    boxes.clear();
    StopAt("1000000", "6");
    EXPECT_TRUE(boxes.empty());
    FullSpeed();
    PlayToTheEnd();
    const SiteBox box = Sim().BoundingBox();
    EXPECT_GE(box.minX, 1);
    EXPECT_LE(box.maxX, 13);
    EXPECT_GE(box.minY, 1);
    EXPECT_LE(box.maxY, 13);
    EXPECT_NE(Pane().Find("Growth: cut off by the bounds"), wxNOT_FOUND) << Pane();

    // Fit shows it all; Reset goes back to the seed.
    WindowCommand(ID_ASSEMBLY_FIT);
    const AssemblyViewport& view = View()->View();
    long long x = 0, y = 0;
    PositionAtPixel(view, 0, view.height - 1, x, y);
    EXPECT_LE(x, box.minX);
    EXPECT_LE(y, box.minY);
    WindowCommand(ID_ASSEMBLY_RESET);
    EXPECT_EQ(Sim().TilesPlaced(), 1);
    EXPECT_TRUE(PlayEnabled());
}

// At full speed a worker grows while the window draws frames: zooming is handled while it grows,
// Pause stops it where it is, and Play goes on to the stop bound.
TEST_F(AssemblyTest, FullSpeedGrowsOnAWorkerWhileTheViewAnswers) {
    Draw(kSierpinskiL);
    Command(ID_SIMULATE);
    ASSERT_NE(Window(), nullptr);
    GrowStageBox(false);
    StopAt("30,000,000", "");
    auto tiles = [this]() {
        const std::unique_lock<std::mutex> hold = Window()->HoldGrowth();
        return Sim().TilesPlaced();
    };
    WindowCommand(ID_ASSEMBLY_PLAY);
    // The frames fit the growing assembly into the view; once it has outgrown the largest zoom,
    // there is room to zoom in, whatever the machine's speed.
    ASSERT_TRUE(WaitUntil([this]() { return View()->View().zoom < kMaxAssemblyZoom; }));
    ASSERT_TRUE(Window()->IsPlaying());
    const int zoom = View()->View().zoom;
    WindowCommand(wxID_ZOOM_IN);
    EXPECT_EQ(View()->View().zoom, zoom + 1);
    const long long before = tiles();
    EXPECT_TRUE(WaitUntil([&]() { return tiles() > before; }));
    EXPECT_TRUE(Window()->IsPlaying());
    EXPECT_EQ(View()->View().zoom, zoom + 1);  // frames no longer fit the assembly in

    WindowCommand(ID_ASSEMBLY_PAUSE);
    EXPECT_FALSE(Window()->IsPlaying());
    const long long paused = tiles();
    Pump(10);
    EXPECT_EQ(tiles(), paused);
    ASSERT_LT(paused, 30000000);

    StopAt("200,000", "");  // new bounds start again, paused
    EXPECT_EQ(tiles(), 1);
    PlayToTheEnd();
    EXPECT_EQ(Sim().TilesPlaced(), 200000);
    EXPECT_NE(Pane().Find("Tiles placed: 200000"), wxNOT_FOUND) << Pane();
}

TEST_F(AssemblyTest, ExportViewWholeOrAsShown) {
    TempDir dir;
    Draw(kSierpinskiL);
    Command(ID_SIMULATE);
    ASSERT_NE(Window(), nullptr);
    Speed(3);
    WindowCommand(ID_ASSEMBLY_STEP);
    const SiteBox box = Sim().BoundingBox();

    exportAnswer.wholeAssembly = true;
    exportAnswer.zoom = 1;
    filePaths.push_back(dir / "whole");
    WindowCommand(ID_ASSEMBLY_EXPORT);
    EXPECT_EQ(exportRequests, 1);
    wxImage whole(wxString(dir / "whole.png"), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(whole.IsOk());
    EXPECT_EQ(whole.GetWidth(), box.Width() * 2);
    EXPECT_EQ(whole.GetHeight(), box.Height() * 2);
    // The seed at (7, 7), north up.
    EXPECT_EQ(PixelText(whole, static_cast<int>(7 - box.minX) * 2, static_cast<int>(box.maxY - 7) * 2),
              "255,0,0");
    EXPECT_NE(Pane().Find("Picture of the assembly written to '" + dir / "whole.png" + "'"), wxNOT_FOUND);

    // simulate --picture of the same run writes the same picture as the whole assembly's export at
    // the zoom its side gives: one pixel a position, or blocks of 2 x 2 positions.
    for (int zoom : {0, -1}) {
        SCOPED_TRACE(zoom);
        AssemblyViewport wanted;
        ASSERT_TRUE(WholeAssemblyView(Sim(), zoom, wanted));
        SimulationReport report;
        const SimulationPicture picture =
            MakeSimulationPicture(Sim(), std::max(wanted.width, wanted.height), report);
        ASSERT_EQ(picture.view.zoom, zoom);
        CollectingSink out;
        ASSERT_TRUE(WriteSimulationPicture(Sim(), Window()->Seeds(), picture, dir / "simulate.png", out));
        exportAnswer.zoom = zoom;
        filePaths.push_back(dir / "export.png");
        WindowCommand(ID_ASSEMBLY_EXPORT);
        EXPECT_EQ(ReadWholeFile(dir / "export.png"), ReadWholeFile(dir / "simulate.png"));
    }

    exportAnswer.wholeAssembly = false;
    filePaths.push_back(dir / "view.png");
    WindowCommand(ID_ASSEMBLY_EXPORT);
    wxImage shown(wxString(dir / "view.png"), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(shown.IsOk());
    EXPECT_EQ(shown.GetSize(), View()->GetClientSize());

    filePaths.push_back(dir / "view.jpg");
    WindowCommand(ID_ASSEMBLY_EXPORT);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Please give the picture the extension .png.");
    EXPECT_EQ(dir.Entries(),
              (std::vector<std::string>{"export.png", "simulate.png", "view.png", "whole.png"}));
}

// Where the end-to-end script tests/e2e/assembly_flow.sh clicks in the assembly window: its
// "Stop at tiles:" field (a white point of it), in view. With VANTREL_LAYOUT_FILE set the position, relative to the
// window's top-left corner, is written there.
TEST_F(AssemblyTest, EndToEndLayout) {
    Draw(kSierpinskiL);
    Command(ID_SIMULATE);
    ASSERT_NE(Window(), nullptr);
    ASSERT_TRUE(WaitUntil([this]() { return Settled(Window(), View()) && TilesField()->IsShownOnScreen(); }));
    Pump(2);
    wxTextCtrl* field = TilesField();
    const wxSize size = field->GetClientSize();
    // Near the right end, past the digits of the field's bound: the field's own white.
    const wxPoint centre =
        field->ClientToScreen(wxPoint(size.x - 8, size.y / 2)) - Window()->GetScreenPosition();
    EXPECT_TRUE(field->IsShownOnScreen());
    EXPECT_TRUE(wxRect(Window()->GetSize()).Contains(centre));
    const char* out = std::getenv("VANTREL_LAYOUT_FILE");
    if (out == nullptr) return;
    std::ofstream file(out);
    file << "TILES_X=" << centre.x << "\nTILES_Y=" << centre.y << "\n";
    EXPECT_TRUE(file.good());
}

// File > Proofread Tileset...: the drawing's tileset grown as the window grows it (its stage box)
// and its 2 x 2 transform written, checked, with its scaled seed; that file grows the fractal
// scaled by 2. A bad block side is a box, and nothing further is asked.
TEST_F(AssemblyTest, ProofreadTilesetWritesTheCheckedTransformOfTheTilesetShown) {
    TempDir dir;
    Draw(kSierpinskiL);
    Command(ID_SIMULATE);
    ASSERT_NE(Window(), nullptr);
    textAnswers.push_back("2");
    filePaths.push_back(dir / "l2");
    WindowCommand(ID_ASSEMBLY_PROOFREAD);
    EXPECT_NE(Pane().Find("Proofread with 2 x 2 blocks: "), wxNOT_FOUND) << Pane();
    EXPECT_NE(Pane().Find("Scaled assembly check passed: "), wxNOT_FOUND) << Pane();
    EXPECT_NE(Pane().Find("Local determinism of the proofread tileset holds"), wxNOT_FOUND);
    EXPECT_EQ(ReadWholeFile(dir / "l2.tdp"), "SEED[S 0,0] 14 14\n");

    SimulateRequest request;
    request.input = dir / "l2.tds";
    request.shapePath = std::string(VANTREL_TEST_DATA) + "/../examples/sierpinski.pts";
    request.scale = 2;
    request.stages = 4;
    SimulationReport report;
    CollectingSink out;
    ASSERT_TRUE(RunSimulation(request, report, out).Ok()) << out.Text();
    EXPECT_EQ(report.exitStatus, 0) << out.Text();
    EXPECT_TRUE(report.fractal.passed);

    const std::size_t asked = boxes.size();
    textAnswers.push_back("1");
    filePaths.push_back(dir / "never");
    WindowCommand(ID_ASSEMBLY_PROOFREAD);
    ASSERT_EQ(boxes.size(), asked + 1);
    EXPECT_EQ(boxes.back().caption, "Proofread Tileset");
    EXPECT_EQ(boxes.back().text, "The block side must be a whole number from 2 to 16.");
    EXPECT_EQ(filePaths.size(), 1u);  // the file was not asked for
    EXPECT_FALSE(std::filesystem::exists(dir / "never.tds"));
}

// A failed fractal check: its first difference heads the problems, the view marks every missing
// tile green and every extra one purple with a legend beside the list, and picking the entry
// shows the position. The drawing's tileset is checked here against a generator with one point
// more, so that the assembly lacks all of that point's copies.
TEST_F(AssemblyTest, AFailedFractalCheckIsListedMarkedAndPicked) {
    Draw(kSierpinskiL);
    Command(ID_SIMULATE);
    ASSERT_NE(Window(), nullptr);
    CheckedShape().points[1 * 2 + 1] = 1;
    WindowCommand(ID_ASSEMBLY_RESET);
    PlayToTheEnd();
    ASSERT_GT(Problems()->GetCount(), 0u);
    EXPECT_TRUE(Problems()->GetString(0).StartsWith("Assembly differs from stage "))
        << Problems()->GetString(0);
    EXPECT_TRUE(DifferenceLegendShown());
    auto green = [this]() {
        const wxImage painted = Painted();
        int count = 0;
        for (int y = 0; y < painted.GetHeight(); ++y)
            for (int x = 0; x < painted.GetWidth(); ++x)
                count +=
                    painted.GetRed(x, y) == 0 && painted.GetGreen(x, y) == 170 && painted.GetBlue(x, y) == 0;
        return count;
    };
    Pick(Problems(), 0);
    const wxImage picked = Painted();
    const int cx = picked.GetWidth() / 2, cy = picked.GetHeight() / 2;
    long long x = 0, y = 0;
    PositionAtPixel(View()->View(), cx, cy, x, y);
    EXPECT_EQ(std::make_pair(x, y), FirstDifference());
    EXPECT_EQ(picked.GetRed(cx, cy), 0);
    EXPECT_EQ(picked.GetGreen(cx, cy), 170);
    EXPECT_GT(MarkPixels(), 0);
    EXPECT_GT(green(), 0);
    // Export View draws the marks as the view does.
    TempDir dir;
    exportAnswer.wholeAssembly = false;
    filePaths.push_back(dir / "view.png");
    WindowCommand(ID_ASSEMBLY_EXPORT);
    wxImage exported(wxString(dir / "view.png"), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(exported.IsOk());
    EXPECT_EQ(PixelText(exported, cx, cy), "0,170,0");

    // The generator as drawn again: the check passes, nothing is marked.
    CheckedShape().points[1 * 2 + 1] = 0;
    WindowCommand(ID_ASSEMBLY_RESET);
    EXPECT_FALSE(DifferenceLegendShown());
    PlayToTheEnd();
    EXPECT_FALSE(Problems()->GetCount() > 0 && Problems()->GetString(0).StartsWith("Assembly differs"));
    EXPECT_FALSE(DifferenceLegendShown());
    EXPECT_EQ(green(), 0);
}
