// File > Export Tileset As...: the drawing's tileset written for other simulators through the
// frame, the save dialog answered by the fixture. The exports are compared with the golden
// exports and read back tile for tile against the golden tileset files by the readers of the
// core tests.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <wx/wx.h>

#include "GuiFixture.h"
#include "SimulatorExportReaders.h"
#include "TestUtil.h"
#include "tiles/TilesetReader.h"

using namespace vantrel::tiles;
using namespace vantrel::editor;

namespace {

using CellList = std::vector<std::pair<int, int>>;

const std::string kGolden = std::string(VANTREL_TEST_DATA) + "/golden/";
const std::string kExamples = std::string(VANTREL_TEST_DATA) + "/../examples/";
const char* const kExportWildcard =
    "xgrow tiles (*.tiles)|*.tiles|stxg YAML (*.yaml)|*.yaml|stxg JSON (*.json)|*.json";

class ExportTest : public FrameTest {
protected:
    void Draw(const CellList& cells) {
        for (const auto& c : cells) Grid().Set(c.first, c.second, 1);
    }

    // File > Export Tileset As..., the dialog answering path with item type of its type list.
    void Export(const std::string& path, int type) {
        filePaths.push_back(path);
        fileTypes.push_back(type);
        Command(ID_EXPORT_TILESET);
    }

    wxString Pane() const { return MessagePane()->GetValue(); }
};

TEST_F(ExportTest, OpenedShapeExportsInTheFormatOfTheTypeListAsTheCommandLineDoes) {
    TempDir dir;
    filePaths.push_back(kExamples + "sierpinski.pts");
    Command(wxID_OPEN);
    const char* const extensions[] = {"tiles", "yaml"};
    const char* const formats[] = {"xgrow", "stxg"};
    for (int type = 0; type < 2; ++type) {
        SCOPED_TRACE(formats[type]);
        // The dialog adds no extension to a typed name; the type's extension is appended.
        Export(dir / "s", type);
        const std::string written = dir / (std::string("s.") + extensions[type]);
        EXPECT_EQ(ReadWholeFile(written), ReadWholeFile(kGolden + "sierpinski_q1." + extensions[type]));
        const wxString pane = Pane();
        EXPECT_TRUE(
            pane.StartsWith("Generating tileset...\n3 points selected\nPoint (0, 0) used as origin\n"))
            << pane;
        EXPECT_NE(pane.Find("Tileset created with 333 tiletypes\n"), wxNOT_FOUND) << pane;
        EXPECT_TRUE(pane.EndsWith("Exported 333 tile types with 213 glue numbers to '" + written + "' for " +
                                  formats[type] +
                                  ": a 256 x 256 field, the seed tile 'SEED' at row 245, column 10; it "
                                  "holds stage 6 of the fractal\n"))
            << pane;
    }
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"s.tiles", "s.yaml"}));
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(fileRequests.size(), 3u);
    EXPECT_EQ(fileRequests[1].text, "Export the tileset as");
    EXPECT_EQ(fileRequests[1].caption, kExportWildcard);
    EXPECT_EQ(fileRequests[1].style, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    // Export generates no .tds and names none.
    EXPECT_FALSE(wxFileExists(TilesetText()->GetValue()));
}

TEST_F(ExportTest, DrawingsInEveryQuadrantReadBackEqualToTheirTilesetsAndGrowIntoTheField) {
    struct Case {
        const char* golden;
        int item;
        CellList cells;
        int type;
        std::set<std::string> ahead;  // the edges of the field the assembly grows toward
    };
    const Case cases[] = {
        {"sierpinski_q1", 0, {{0, 0}, {1, 0}, {0, 1}}, 1, {"N", "E"}},
        {"sierpinski_q2", 1, {{0, 0}, {0, -1}, {1, 0}}, 0, {"S", "E"}},
        {"lshape_q3", 2, {{0, 0}, {-1, 0}, {-2, 0}, {0, -1}, {0, -2}}, 1, {"S", "W"}},
        {"backward_q4",
         3,
         {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {-1, 0}, {-1, 3}, {-2, 0}, {-2, 2}, {-2, 3}, {-3, 0}},
         0,
         {"N", "W"}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        Command(wxID_NEW);
        ChooseQuadrant(c.item);
        Draw(c.cells);
        const SimulatorFormat format = c.type == 0 ? SimulatorFormat::Xgrow : SimulatorFormat::Stxg;
        const std::string path = dir / (std::string(c.golden) + "." + SimulatorFormatExtension(format));
        Export(path, c.type);
        ASSERT_TRUE(wxFileExists(path)) << Pane();
        const std::string text = ReadWholeFile(path);
        EXPECT_NE(text.find("written by Vantrel from a drawing in the editor, quadrant " +
                            std::to_string(c.item + 1) + "\n"),
                  std::string::npos);
        Tileset tiles;
        ASSERT_TRUE(ReadTilesetFile(kGolden + c.golden + ".tds", tiles, Quiet()));
        const ReadBack back = ReadExport(format, text);
        ExpectSameTiles(back, tiles, format);
        long long placed = 0;
        EXPECT_EQ(GrowInField(back, placed), c.ahead);
        EXPECT_GT(placed, 2000);
    }
    EXPECT_TRUE(boxes.empty());
}

// An empty or illegal drawing is reported in the pane with Generate's own lines, and nothing is
// written: no export, no temporary file.
TEST_F(ExportTest, EmptyOrIllegalDrawingSaysWhatGenerateSaysAndWritesNothing) {
    const CellList cases[] = {{}, {{1, 0}, {1, 1}}, {{0, 0}, {1, 0}}, {{0, 0}, {2, 0}, {0, 1}}};
    TempDir dir;
    for (const CellList& cells : cases) {
        SCOPED_TRACE(cells.size());
        Command(wxID_NEW);
        Draw(cells);
        TilesetText()->ChangeValue(dir / "g.tds");
        Button(ID_GENERATE);
        const wxString generated = Pane();
        EXPECT_TRUE(generated.EndsWith("Tileset generation failed\n")) << generated;
        for (int type = 0; type < 2; ++type) {
            frame->AppendMessage("old text\n", false);
            Export(dir / "x", type);
            EXPECT_EQ(Pane(), generated);
        }
    }
    EXPECT_TRUE(dir.Entries().empty());
    EXPECT_TRUE(boxes.empty());
}

// A drawing far beyond the cap gets Generate's early refusal, its lines and its box.
TEST_F(ExportTest, AHugeDrawingIsRefusedAsGenerateRefusesIt) {
    TempDir dir;
    Grid().Resize(0, 250, 0, 250);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) Grid().Set(x, y, 1);
    TilesetText()->ChangeValue(dir / "big.tds");
    Button(ID_GENERATE);
    const wxString generated = Pane();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Tileset Too Large");
    Export(dir / "big", 1);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].caption, boxes[0].caption);
    EXPECT_EQ(boxes[1].text, boxes[0].text);
    EXPECT_EQ(Pane(), generated);
    EXPECT_TRUE(dir.Entries().empty());
}

// The export runs on Generate's worker: a long run gets a progress dialog of its own title, and
// its Cancel leaves no file (an earlier file of the name stays) and the drawing as it was.
TEST_F(ExportTest, ALongExportCanBeCancelled) {
    TempDir dir;
    struct Recorded : VantrelProgress {
        std::vector<wxString>& titles;
        Recorded(std::vector<wxString>& titles) : titles(titles) {}
        bool Update(int, const wxString&) override { return false; }  // Cancel at once
    };
    std::vector<wxString> titles;
    Dialogs().progress = [&](const wxString& title, const wxString&) {
        titles.push_back(title);
        return std::unique_ptr<VantrelProgress>(new Recorded(titles));
    };
    ProgressDelay() = 0;
    for (int y = 0; y < 20; ++y)  // a filled 20 x 20 square: 625,272 tile types
        for (int x = 0; x < 20; ++x) Grid().Set(x, y, 1);
    const std::vector<GridCell> before = Selected();
    std::ofstream(dir / "kept.yaml") << "an earlier export\n";
    Export(dir / "kept.yaml", 0);
    EXPECT_EQ(titles, std::vector<wxString>{"Exporting Tileset"});
    EXPECT_TRUE(Pane().EndsWith("Tileset generation cancelled\n")) << Pane();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(ReadWholeFile(dir / "kept.yaml"), "an earlier export\n");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"kept.yaml"});
    EXPECT_EQ(Selected(), before);
}

TEST_F(ExportTest, FilesThatCannotBeWrittenGetAnErrorBox) {
    TempDir dir;
    Draw({{0, 0}, {1, 0}, {0, 1}});
    Export(dir / "missing/x.tiles", 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Error exporting tileset");
    EXPECT_EQ(boxes[0].text, "Cannot create the export file '" + dir / "missing/x.tiles" + "'");
    EXPECT_EQ(boxes[0].style, wxOK | wxICON_ERROR);
    EXPECT_NE(Pane().Find("Tileset created with 333 tiletypes\n"), wxNOT_FOUND);

    // A shape saved under a name of the export's own: the export never takes its place.
    filePaths.push_back(dir / "l.yaml");
    Command(wxID_SAVEAS);
    const std::string shape = ReadWholeFile(dir / "l.yaml");
    Export(dir / "l.yaml", 0);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].caption, "Error exporting tileset");
    EXPECT_EQ(boxes[1].text, "The export file '" + dir / "l.yaml" + "' is the input file '" + dir / "l.yaml" +
                                 "'; choose another output file");
    EXPECT_EQ(ReadWholeFile(dir / "l.yaml"), shape);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"l.yaml"});
}

TEST_F(ExportTest, QuestionsBeforeExporting) {
    TempDir dir;
    Draw({{0, 0}, {1, 0}, {0, 1}});

    // A cancelled dialog does nothing.
    frame->AppendMessage("old text\n", false);
    Command(ID_EXPORT_TILESET);
    EXPECT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(Pane(), "old text\n");

    // A later growth stage: Generate's question first; Cancel stops before the file dialog.
    Button(ID_FORWARD);
    boxAnswer = wxCANCEL;
    Export(dir / "s2", 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Confirm tileset generation");
    EXPECT_EQ(fileRequests.size(), 1u);
    filePaths.clear();
    fileTypes.clear();
    boxAnswer = wxOK;
    Export(dir / "s2", 0);
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(Pane().StartsWith("Generating tileset...\n9 points selected\n")) << Pane();
    EXPECT_NE(ReadWholeFile(dir / "s2.tiles")
                  .find("written by Vantrel from a drawing in the editor at growth "
                        "stage 2, quadrant 1\n"),
              std::string::npos);
    Button(ID_RESET);

    // The dialog asked about the typed name; the name with the appended extension is asked about
    // here.
    const std::string before = ReadWholeFile(dir / "s2.tiles");
    boxes.clear();
    boxAnswer = wxNO;
    Export(dir / "s2", 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Export Tileset As");
    EXPECT_EQ(boxes[0].text,
              "The file '" + dir / "s2.tiles" + "' already exists.\nDo you want to replace it?");
    EXPECT_EQ(boxes[0].style, wxYES_NO | wxICON_QUESTION);
    EXPECT_EQ(ReadWholeFile(dir / "s2.tiles"), before);
    boxAnswer = wxYES;
    Export(dir / "s2", 0);
    const std::string openedFrom = "% xgrow tileset written by Vantrel from sierpinski.pts";
    const std::string drawnIn = "% xgrow tileset written by Vantrel from a drawing in the editor";
    EXPECT_EQ(ReadWholeFile(dir / "s2.tiles"),
              ReadWholeFile(kGolden + "sierpinski_q1.tiles").replace(0, openedFrom.size(), drawnIn));

    // A typed name with a format's extension keeps it and chooses that format.
    boxes.clear();
    Export(dir / "typed.YAML", 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(ReadWholeFile(dir / "typed.YAML").compare(0, 6, "# stxg"), 0);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"s2.tiles", "typed.YAML"}));
}

TEST_F(ExportTest, LargeTilesetGetsTheWarningBoxOfGenerate) {
    TempDir dir;
    wxString paneAtBox;
    Dialogs().messageBox = [&](const wxString& text, const wxString& caption, long style, wxWindow* parent) {
        boxes.push_back({text, caption, style, parent});
        paneAtBox = Pane();
        return wxOK;
    };
    // The axes of a 5 x 5 square and ten interior points: 7155 tile types.
    for (int i = 0; i < 5; ++i) Draw({{i, 0}, {0, i}});
    for (int k = 0; k < 10; ++k) Grid().Set(1 + k % 4, 1 + k / 4, 1);
    Export(dir / "big", 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Large Tileset Warning");
    EXPECT_EQ(boxes[0].text,
              "Warning:  The tileset you have created consists of 7155 unique tiletypes.\n"
              "That is a very large number and may be very difficult to load in the simulator.");
    EXPECT_TRUE(paneAtBox.EndsWith("Tileset created with 7155 tiletypes\n")) << paneAtBox;
    EXPECT_NE(Pane().Find("Exported 7155 tile types"), wxNOT_FOUND) << Pane();
    EXPECT_TRUE(wxFileExists(dir / "big.yaml"));
}

}  // namespace
