// The assembly window as a workbench: the tile inspector, the verdict line, the report of the
// previous run, stepping back, growing to a stage and the run's settings.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "AssemblyFixture.h"
#include "assembly/FractalCheck.h"
#include "gui/VantrelTypeList.h"
#include "pictures/AssemblyColours.h"

namespace {

// The carpet's generator: the 3 x 3 square without its centre.
const std::vector<std::pair<int, int>> kCarpet = {{0, 0}, {1, 0}, {2, 0}, {0, 1},
                                                  {2, 1}, {0, 2}, {1, 2}, {2, 2}};

// Every tile of the assembly by position.
std::map<std::pair<long long, long long>, int> TilesOf(const Simulator& simulator) {
    std::map<std::pair<long long, long long>, int> tiles;
    simulator.ForEachTile([&](long long x, long long y, int type) { tiles[{x, y}] = type; });
    return tiles;
}

}  // namespace

class WorkbenchTest : public AssemblyTest {
protected:
    wxTextCtrl* Inspector() const { return Window()->inspectorText; }
    wxStaticText* Verdict() const { return Window()->verdictText; }
    // The verdict line's text without the line ends its wrapping put in.
    std::string VerdictLine() const {
        wxString text = Verdict()->GetLabel();
        text.Replace("\n", " ");
        return std::string(text.utf8_str());
    }
    bool StepBackEnabled() const { return Window()->stepBackButton->IsEnabled(); }
    bool Stopped() const { return Window()->stopped; }
    // Step Back grows every run again on the worker, as it does a large one.
    void RegrowOnTheWorker() { Window()->inlineRegrowth = 0; }
    int Stage() const { return Window()->stage; }
    const FractalShape& Shape() const { return Window()->source.shape; }
    wxChoice* GrowToChoice() const { return Window()->growToChoice; }
    wxChoice* OrderChoice() const { return Window()->orderChoice; }
    wxTextCtrl* TemperatureField() const { return Window()->temperatureText; }
    wxTextCtrl* RandomSeedField() const { return Window()->randomSeedText; }
    wxTextCtrl* CompareField() const { return Window()->compareText; }
    wxCheckBox* StageCheck() const { return Window()->stageBox; }
    VantrelTypeList* TypeList() const { return Window()->typeList; }
    wxTextCtrl* TypeSearch() const { return Window()->typeSearch; }
    // The tile types listed, by their type index (the first column).
    std::vector<long> ListedTypes() const {
        std::vector<long> listed;
        for (long row = 0; row < TypeList()->GetItemCount(); ++row) {
            long type = -1;
            TypeList()->GetItemText(row, 0).ToLong(&type);
            listed.push_back(type);
        }
        return listed;
    }
    // Picks row of the tile types list, as a click does.
    void PickType(long row) {
        TypeList()->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        wxListEvent event(wxEVT_LIST_ITEM_SELECTED, TypeList()->GetId());
        event.SetIndex(row);
        event.SetEventObject(TypeList());
        TypeList()->ProcessWindowEvent(event);
    }
    void ColourBy(int index) { Choose(Window()->colourChoice, index); }
    // The texts of the legend below the view, in order.
    std::vector<std::string> LegendTexts() const {
        std::vector<std::string> texts;
        for (wxWindow* child : Window()->legendPanel->GetChildren())
            if (auto* text = dynamic_cast<wxStaticText*>(child))
                texts.push_back(std::string(text->GetLabel().utf8_str()));
        return texts;
    }
    // The colour painted at the middle of position (x, y).
    Rgb PaintedAt(const wxImage& painted, long long x, long long y) const {
        long long left = 0, top = 0, side = 0;
        PixelsOfPosition(View()->View(), x, y, left, top, side);
        const int px = static_cast<int>(left + side / 2), py = static_cast<int>(top + side / 2);
        return Rgb{painted.GetRed(px, py), painted.GetGreen(px, py), painted.GetBlue(px, py)};
    }
    // The pixels painted in colour c.
    static int PixelsOf(const wxImage& painted, const Rgb& c) {
        int count = 0;
        for (int y = 0; y < painted.GetHeight(); ++y)
            for (int x = 0; x < painted.GetWidth(); ++x)
                count += painted.GetRed(x, y) == c.r && painted.GetGreen(x, y) == c.g &&
                         painted.GetBlue(x, y) == c.b;
        return count;
    }

    // A mouse event of type at the middle of position (x, y) of the view.
    void MouseAt(wxEventType type, long long x, long long y, bool leftHeld = false) {
        long long left = 0, top = 0, side = 0;
        PixelsOfPosition(View()->View(), x, y, left, top, side);
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(static_cast<int>(left + side / 2), static_cast<int>(top + side / 2)));
        event.SetLeftDown(type == wxEVT_LEFT_DOWN || leftHeld);
        event.SetEventObject(View());
        View()->ProcessWindowEvent(event);
    }
    void ClickAt(long long x, long long y) {
        MouseAt(wxEVT_LEFT_DOWN, x, y);
        MouseAt(wxEVT_LEFT_UP, x, y);
    }

    // Types text into a settings field and presses Enter in it.
    void Setting(wxTextCtrl* field, const wxString& text) {
        field->ChangeValue(text);
        wxCommandEvent enter(wxEVT_TEXT_ENTER, field->GetId());
        enter.SetEventObject(field);
        field->ProcessWindowEvent(enter);
    }
    void Choose(wxChoice* choice, int index) {
        choice->SetSelection(index);
        wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
        event.SetEventObject(choice);
        event.SetInt(index);
        choice->ProcessWindowEvent(event);
    }

    // The pixels of the view painted in the last tile's outline colour.
    int LastTilePixels() {
        const wxImage painted = Painted();
        int count = 0;
        for (int y = 0; y < painted.GetHeight(); ++y)
            for (int x = 0; x < painted.GetWidth(); ++x)
                count += painted.GetRed(x, y) == 0 && painted.GetGreen(x, y) == 190 &&
                         painted.GetBlue(x, y) == 255;
        return count;
    }

    // With VANTREL_SCREENSHOT_DIR set, a picture of the assembly window as the screen shows it,
    // written there as name.png (for the documentation).
    void Screenshot(const std::string& name) {
        const char* dir = std::getenv("VANTREL_SCREENSHOT_DIR");
        if (dir == nullptr) return;
        Window()->Raise();
        Window()->Refresh();
        Window()->Update();
        Pump(30);
        const wxRect r = Window()->GetScreenRect();
        const std::string command = "import -window root -crop " + std::to_string(r.width) + "x" +
                                    std::to_string(r.height) + "+" + std::to_string(r.x) + "+" +
                                    std::to_string(r.y) + " +repage '" + dir + "/" + name + ".png'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
    }
};

// Hovering shows a tile in the inspector, a click pins it (the pointer moving on changes nothing
// then), a click on an empty position or Unpin lets it go.
TEST_F(WorkbenchTest, InspectorShowsThePointedTileAndPinsItOnClick) {
    Draw(kCarpet);
    Command(ID_SIMULATE);
    ASSERT_NE(Window(), nullptr);
    Window()->SetSize(1100, 760);
    StopAt("5,000", "");
    PlayToTheEnd();
    ASSERT_TRUE(Stopped());
    // The view at 16 pixels a tile, the seed in its middle.
    View()->View().zoom = 4;
    CentreOn(View()->View(), 7, 7);
    View()->ViewChanged();

    MouseAt(wxEVT_MOTION, 7, 7);
    const wxString seed = Inspector()->GetValue();
    EXPECT_TRUE(seed.StartsWith("Tile at (7, 7)\nName: SEED\nType: ")) << seed;
    EXPECT_NE(seed.Find(" tile types, 1 placed\n"), wxNOT_FOUND) << seed;
    EXPECT_NE(seed.Find("Attachment: seed tile 1 of 1\nInputs: none (a seed tile)\nPart: the seed\n"),
              wxNOT_FOUND)
        << seed;

    // The tile east of the seed: attached through its west side, a later attachment number.
    MouseAt(wxEVT_MOTION, 8, 7);
    const wxString east = Inspector()->GetValue();
    EXPECT_TRUE(east.StartsWith("Tile at (8, 7)\nName: ")) << east;
    EXPECT_NE(east.Find(" of " + GroupThousands(Sim().TilesPlaced()) +
                        " tiles\nInputs: W\nPart: horizontal point block of point (0, 0)\n"),
              wxNOT_FOUND)
        << east;

    EXPECT_EQ(MarkPixels(), 0);
    ClickAt(8, 7);
    EXPECT_TRUE(Inspector()->GetValue().StartsWith("Pinned tile at (8, 7)\n")) << Inspector()->GetValue();
    EXPECT_GT(MarkPixels(), 0);
    MouseAt(wxEVT_MOTION, 7, 7);
    EXPECT_TRUE(Inspector()->GetValue().StartsWith("Pinned tile at (8, 7)\n"));
    Screenshot("assembly-inspector-pinned-carpet");

    // A click on an empty position unpins; so does View > Unpin Tile.
    ClickAt(7, 6);
    EXPECT_EQ(Inspector()->GetValue(), "(7, 6): empty\n");
    EXPECT_EQ(MarkPixels(), 0);
    ClickAt(7, 7);
    EXPECT_TRUE(Inspector()->GetValue().StartsWith("Pinned tile at (7, 7)\n"));
    WindowCommand(ID_ASSEMBLY_UNPIN);
    MouseAt(wxEVT_MOTION, 8, 7);
    EXPECT_TRUE(Inspector()->GetValue().StartsWith("Tile at (8, 7)\n"));

    // A drag moves the view and pins nothing.
    MouseAt(wxEVT_LEFT_DOWN, 8, 7);
    MouseAt(wxEVT_MOTION, 9, 7, true);
    MouseAt(wxEVT_LEFT_UP, 9, 7);
    EXPECT_FALSE(Inspector()->GetValue().StartsWith("Pinned"));
}

// The verdict line says passed or failed and why, in colour; a new run marks the report as the
// previous run's and empties the lists at once, before it grows.
TEST_F(WorkbenchTest, VerdictLineAndThePreviousRunsReport) {
    Draw(kSierpinskiL);
    Command(ID_SIMULATE);
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(VerdictLine(), "Paused at 1 tile: the verdict comes when the run stops");
    StopAt("10,000", "");
    PlayToTheEnd();
    const std::string passed = VerdictLine();
    EXPECT_EQ(passed.rfind("Passed: Assembly matches stage ", 0), 0u) << passed;
    EXPECT_NE(passed.find("; no competition; locally deterministic"), std::string::npos) << passed;
    EXPECT_EQ(Verdict()->GetForegroundColour(), wxColour(0, 120, 0));
    const wxString report = Report()->GetValue();
    EXPECT_TRUE(report.StartsWith("Simulation of the drawing")) << report;
    ASSERT_GT(Notes()->GetCount(), 0u);

    WindowCommand(ID_ASSEMBLY_RESET);
    EXPECT_EQ(Report()->GetValue(),
              "The previous run's report (this run's comes when it stops):\n\n" + report);
    EXPECT_EQ(Notes()->GetCount(), 0u);
    EXPECT_EQ(Problems()->GetCount(), 0u);
    EXPECT_EQ(VerdictLine(), "Paused at 1 tile: the verdict comes when the run stops");
    EXPECT_NE(Verdict()->GetForegroundColour(), wxColour(0, 120, 0));
    Speed(3);  // a step of 1,000 attachments: the run goes on
    WindowCommand(ID_ASSEMBLY_STEP);
    EXPECT_TRUE(Report()->GetValue().StartsWith("The previous run's report"));
    FullSpeed();
    PlayToTheEnd();
    EXPECT_TRUE(Report()->GetValue().StartsWith("Simulation of the drawing")) << Report()->GetValue();

    // A long verdict wraps to the window's width rather than running off it.
    Window()->SetSize(420, 600);
    EXPECT_TRUE(WaitUntil([&] { return Verdict()->GetLabel().Contains("\n"); })) << Verdict()->GetLabel();
    EXPECT_EQ(VerdictLine(), passed);

    // A competition fails the run, in red; the verdict names it.
    TempDir dir;
    filePaths.push_back(WriteTileset(dir, "c", kCompetition, "S 0 0\n"));
    Command(ID_OPEN_TILESET);
    PlayToTheEnd();
    EXPECT_EQ(VerdictLine(), "Failed: 1 competition; not locally deterministic (1 rival)");
    EXPECT_EQ(Verdict()->GetForegroundColour(), wxColour(190, 0, 0));
}

// Step Back grows the run again to one tile fewer: the assembly is the one that stood one step
// before, in FIFO and in a seeded random order; the last tile placed is outlined.
TEST_F(WorkbenchTest, StepBackGrowsAgainToOneTileFewer) {
    Draw(kSierpinskiL);
    Command(ID_SIMULATE);
    ASSERT_NE(Window(), nullptr);
    Speed(0);  // one attachment a frame
    EXPECT_FALSE(StepBackEnabled());
    for (int order = 0; order < 2; ++order) {
        SCOPED_TRACE(order == 0 ? "FIFO" : "random");
        if (order == 1) {
            Setting(RandomSeedField(), "7");
            Choose(OrderChoice(), 1);
            EXPECT_EQ(Sim().Options().order, GrowthOrder::Random);
            EXPECT_EQ(Sim().Options().randomSeed, 7u);
        }
        std::vector<std::map<std::pair<long long, long long>, int>> before;
        for (int i = 0; i < 30; ++i) {
            before.push_back(TilesOf(Sim()));
            WindowCommand(ID_ASSEMBLY_STEP);
        }
        EXPECT_EQ(Sim().TilesPlaced(), 31);
        EXPECT_TRUE(StepBackEnabled());
        long long lastX = 0, lastY = 0;
        ASSERT_TRUE(Sim().LastPlaced(lastX, lastY));
        View()->View().zoom = 3;
        CentreOn(View()->View(), lastX, lastY);
        View()->ViewChanged();
        EXPECT_GT(LastTilePixels(), 0);
        for (int back = 29; back >= 25; --back) {
            WindowCommand(ID_ASSEMBLY_STEP_BACK);
            EXPECT_EQ(Sim().TilesPlaced(), back + 1);
            EXPECT_EQ(TilesOf(Sim()), before[static_cast<std::size_t>(back)]);
        }
        // Forward again from there: the same tiles as the first time.
        WindowCommand(ID_ASSEMBLY_STEP);
        EXPECT_EQ(TilesOf(Sim()), before[26]);
        WindowCommand(ID_ASSEMBLY_RESET);
        EXPECT_FALSE(StepBackEnabled());
    }
    // A run that has stopped steps back too, and is no longer over; on the worker (as a large
    // run is grown again) the window plays until it is there, then pauses.
    Speed(7);
    StopAt("500", "");
    PlayToTheEnd();
    ASSERT_TRUE(Stopped());
    const long long grown = Sim().TilesPlaced();
    const auto whole = TilesOf(Sim());
    WindowCommand(ID_ASSEMBLY_STEP_BACK);
    EXPECT_EQ(Sim().TilesPlaced(), grown - 1);
    EXPECT_FALSE(Stopped());
    EXPECT_TRUE(PlayEnabled());
    RegrowOnTheWorker();
    WindowCommand(ID_ASSEMBLY_STEP_BACK);
    EXPECT_TRUE(Window()->IsPlaying());
    EXPECT_FALSE(StepBackEnabled());
    EXPECT_TRUE(WaitUntil([&] { return !Window()->IsPlaying(); }));
    EXPECT_EQ(Sim().TilesPlaced(), grown - 2);
    EXPECT_FALSE(Stopped());
    auto expected = whole;
    for (auto it = expected.begin(); it != expected.end();)
        it = Sim().TileAt(it->first.first, it->first.second) < 0 ? expected.erase(it) : std::next(it);
    EXPECT_EQ(expected.size(), static_cast<std::size_t>(grown - 2));
    EXPECT_EQ(TilesOf(Sim()), expected);
}

// Grow to stage N sets the stage box and the tile bound; temperature, order, random seed and
// compared orders reach the run; the stage settings are greyed for a tileset file.
TEST_F(WorkbenchTest, GrowToStageAndTheRunsSettings) {
    Draw(kCarpet);
    Command(ID_SIMULATE);
    ASSERT_NE(Window(), nullptr);
    wxChoice* stages = GrowToChoice();
    ASSERT_GE(stages->GetCount(), 9u);
    EXPECT_EQ(stages->GetString(0), "Largest in bounds");
    EXPECT_EQ(stages->GetString(3), "3");
    EXPECT_TRUE(stages->IsEnabled());
    Choose(stages, 3);
    EXPECT_EQ(Stage(), 3);
    const SiteBox box = Sim().Options().box;
    const SiteBox third = StageBox(Shape(), 2, Window()->Seeds()[0].x, Window()->Seeds()[0].y);
    EXPECT_EQ(std::vector<long long>({box.minX, box.minY, box.maxX, box.maxY}),
              std::vector<long long>({third.minX, third.minY, third.maxX, third.maxY}));
    EXPECT_EQ(TilesField()->GetValue(), wxString::FromUTF8(GroupThousands(Sim().Options().maxTiles)));
    EXPECT_GE(Sim().Options().maxTiles, box.Width() * box.Height());
    Setting(CompareField(), "2");
    PlayToTheEnd();
    EXPECT_TRUE(VerdictLine().rfind("Passed: Assembly matches stage 3 of the fractal", 0) == 0)
        << VerdictLine();
    EXPECT_NE(VerdictLine().find("2 other orders built the same assembly"), std::string::npos)
        << VerdictLine();
    Screenshot("assembly-verdict-carpet-stage3");

    // Temperature 1 makes the carpet's tileset compete.
    Setting(TemperatureField(), "1");
    EXPECT_EQ(Sim().Options().temperature, 1);
    EXPECT_EQ(Sim().TilesPlaced(), 1);  // a new run
    PlayToTheEnd();
    EXPECT_EQ(VerdictLine().rfind("Failed: ", 0), 0u) << VerdictLine();

    // A bad value is a box and changes nothing.
    Setting(TemperatureField(), "0");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The temperature must be a whole number from 1 to 2,147,483,647.");
    EXPECT_EQ(Sim().Options().temperature, 1);
    Setting(TemperatureField(), "2");
    Setting(RandomSeedField(), "-3");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, "The random seed must be a whole number from 0 to 18446744073709551615.");
    Setting(RandomSeedField(), "0");
    Setting(CompareField(), "1001");
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[2].text, "The number of compared orders must be a whole number from 0 to 1,000.");

    // Without the stage box the stage choice does not apply; a tileset file has no stages.
    GrowStageBox(false);
    EXPECT_FALSE(stages->IsEnabled());
    EXPECT_TRUE(StageCheck()->IsEnabled());
    TempDir dir;
    filePaths.push_back(WriteTileset(dir, "c", kCompetition, "S 0 0\n"));
    Command(ID_OPEN_TILESET);
    EXPECT_FALSE(StageCheck()->IsEnabled());
    EXPECT_FALSE(stages->IsEnabled());
}

// The list of tile types: searchable by name and glue label, with the count of each placed; the
// type picked is highlighted wherever it lies.
TEST_F(WorkbenchTest, TileTypesListSearchesCountsAndHighlights) {
    Draw(kSierpinskiL);
    Command(ID_SIMULATE);
    ASSERT_NE(Window(), nullptr);
    StopAt("2,000", "");
    GrowStageBox(false);
    PlayToTheEnd();
    ASSERT_EQ(TypeList()->GetItemCount(), Sim().Types().Count());
    long long total = 0;
    for (long row = 0; row < TypeList()->GetItemCount(); ++row) {
        long long n = 0;
        wxString count = TypeList()->GetItemText(row, 1);
        count.Replace(",", "");
        ASSERT_TRUE(count.ToLongLong(&n)) << count;
        total += n;
    }
    EXPECT_EQ(total, 2000);

    TypeSearch()->SetValue("seed");  // as typed: its text event refills the list
    ASSERT_EQ(ListedTypes(), std::vector<long>{0});
    EXPECT_EQ(TypeList()->GetItemText(0, 2), "SEED");
    EXPECT_EQ(TypeList()->GetItemText(0, 1), "1");
    // A glue label finds both sides of a bond: the seed and the tiles that bind to its north.
    TypeSearch()->SetValue("{(0,0)V}M0L");
    const std::vector<long> bonded = ListedTypes();
    ASSERT_GE(bonded.size(), 2u);
    EXPECT_EQ(bonded[0], 0);
    const int north = Sim().TileAt(7, 8);
    ASSERT_GE(north, 0);
    EXPECT_NE(std::find(bonded.begin(), bonded.end(), north), bonded.end());

    // Picked, the tile north of the seed is drawn dark and every other type washed out.
    View()->View().zoom = 3;
    CentreOn(View()->View(), 7, 8);
    View()->ViewChanged();
    const Rgb before = PaintedAt(Painted(), 8, 7);
    PickType(std::find(bonded.begin(), bonded.end(), north) - bonded.begin());
    const wxImage lit = Painted();
    EXPECT_EQ(PaintedAt(lit, 7, 8), kHighlightColour);
    if (Sim().TileAt(8, 7) != north) {
        const Rgb washed = PaintedAt(lit, 8, 7);
        EXPECT_GT(washed.r + washed.g + washed.b, before.r + before.g + before.b);
    }
    EXPECT_EQ(LegendTexts().back(), "picked or pinned");
    const std::vector<std::string> legend = LegendTexts();
    EXPECT_NE(std::find(legend.begin(), legend.end(), Sim().Types().names[static_cast<std::size_t>(north)]),
              legend.end());
}

// Colour by the part of the construction, the attachment order or the problems, each with its
// legend below the view.
TEST_F(WorkbenchTest, ColourByAndTheLegend) {
    Draw(kCarpet);
    Command(ID_SIMULATE);
    ASSERT_NE(Window(), nullptr);
    Window()->SetSize(1100, 760);
    Choose(GrowToChoice(), 4);
    PlayToTheEnd();
    const bool generated = true;
    for (int by = 0; by < 4; ++by) {
        SCOPED_TRACE(by);
        ColourBy(by);
        std::vector<std::string> expected;
        for (const LegendEntry& e : AssemblyLegend(static_cast<vantrel::pictures::ColourBy>(by),
                                                   Sim().Types(), generated, Sim().TilesPlaced()))
            expected.push_back(e.label);
        EXPECT_EQ(LegendTexts(), expected);
    }
    // By attachment order: the seed red, the first attachment at the ramp's start, the last tile at its end.
    ColourBy(2);
    View()->View().zoom = 2;
    CentreOn(View()->View(), 7, 7);
    View()->ViewChanged();
    wxImage painted = Painted();
    EXPECT_EQ(PaintedAt(painted, 7, 7), kSeedColour);
    long long lastX = 0, lastY = 0;
    ASSERT_TRUE(Sim().LastPlaced(lastX, lastY));
    WindowCommand(ID_ASSEMBLY_FIT);
    Screenshot("assembly-colour-by-attachment-order");
    CentreOn(View()->View(), lastX, lastY);
    View()->ViewChanged();
    EXPECT_EQ(PaintedAt(Painted(), lastX, lastY), OrderRampColour(1));
    // By part: the seed's east neighbour is in a horizontal point block.
    ColourBy(1);
    View()->View().zoom = 3;
    CentreOn(View()->View(), 8, 7);
    View()->ViewChanged();
    painted = Painted();
    EXPECT_EQ(PaintedAt(painted, 8, 7), ColouringPalette(vantrel::pictures::ColourBy::Part, Sim().Types(),
                                                         true)[static_cast<std::size_t>(Sim().TileAt(8, 7))]);
    // By problems: the competition outlined in the problem colour.
    TempDir dir;
    filePaths.push_back(WriteTileset(dir, "c", kCompetition, "S 0 0\n"));
    Command(ID_OPEN_TILESET);
    PlayToTheEnd();
    ColourBy(3);
    View()->View().zoom = 4;
    CentreOn(View()->View(), 1, 0);
    View()->ViewChanged();
    EXPECT_GT(PixelsOf(Painted(), kProblemOutline), 0);
    ColourBy(0);
    EXPECT_EQ(PixelsOf(Painted(), kProblemOutline), 0);
}

// From 16 pixels a tile the glues' strengths are ticks on the tiles; Export View as SVG draws the
// tiles in view as diagrams, Export Tile Type Sheet the types the list shows.
TEST_F(WorkbenchTest, TileDiagramsInTheViewAndTheirExports) {
    Draw(kSierpinskiL);
    Command(ID_SIMULATE);
    ASSERT_NE(Window(), nullptr);
    Window()->SetSize(1100, 760);
    StopAt("2,000", "");
    PlayToTheEnd();
    const Rgb tick = {40, 40, 40};
    View()->View().zoom = 3;
    CentreOn(View()->View(), 10, 10);
    View()->ViewChanged();
    EXPECT_EQ(PixelsOf(Painted(), tick), 0);
    View()->View().zoom = 5;
    CentreOn(View()->View(), 10, 10);
    View()->ViewChanged();
    EXPECT_GT(PixelsOf(Painted(), tick), 0);
    Screenshot("assembly-tile-diagram-view");

    TempDir dir;
    filePaths.push_back(dir / "view");
    WindowCommand(ID_ASSEMBLY_EXPORT_SVG);
    const std::string svg = ReadWholeFile(dir / "view.svg");
    const AssemblyViewport& view = View()->View();
    long long minX = 0, minY = 0, maxX = 0, maxY = 0;
    PositionAtPixel(view, 0, view.height - 1, minX, minY);
    PositionAtPixel(view, view.width - 1, 0, maxX, maxY);
    int tiles = 0;
    for (long long y = minY; y <= maxY; ++y)
        for (long long x = minX; x <= maxX; ++x) tiles += Sim().TileAt(x, y) >= 0;
    int groups = 0;
    for (std::string::size_type at = svg.find("<g transform"); at != std::string::npos;
         at = svg.find("<g transform", at + 1))
        ++groups;
    EXPECT_GT(tiles, 0);
    EXPECT_EQ(groups, tiles);
    EXPECT_NE(Pane().Find("The tiles in view written as diagrams to '"), wxNOT_FOUND);

    // The sheet of the types the search found, then of every type; a wrong extension is a box.
    TypeSearch()->SetValue("seed");
    filePaths.push_back(dir / "seed.png");
    WindowCommand(ID_ASSEMBLY_EXPORT_SHEET);
    EXPECT_NE(Pane().Find("Tile type sheet of 1 tile type written to '"), wxNOT_FOUND) << Pane();
    EXPECT_GT(ReadWholeFile(dir / "seed.png").size(), 100u);
    TypeSearch()->SetValue("");
    filePaths.push_back(dir / "all.svg");
    WindowCommand(ID_ASSEMBLY_EXPORT_SHEET);
    EXPECT_NE(Pane().Find("Tile type sheet of 333 tile types written to '"), wxNOT_FOUND) << Pane();
    filePaths.push_back(dir / "all.jpg");
    WindowCommand(ID_ASSEMBLY_EXPORT_SHEET);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Please give the file the extension .svg or .png.");
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"all.svg", "seed.png", "view.svg"}));
    // Each dialog suggested a name made of the source's and what it saves.
    EXPECT_EQ(suggestedNames, (std::vector<wxString>{"drawing-tiles.svg", "drawing-tile-types.svg",
                                                     "drawing-tile-types.svg", "drawing-tile-types.svg"}));
}
