// Generate in the editor never destroys the shape's file and refuses a drawing far beyond the
// tile-type cap at once, before collecting it. Both failed before the mend: Open of "shape.tds"
// proposed the shape itself as the tileset file, and a filled 200 x 200 square was collected and
// grown into a tree for seconds before the exact count refused it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/wx.h>

#include "GuiFixture.h"
#include "TestUtil.h"

namespace {

const char* const kSquare2 = "(0,0) (1,0) (0,1) (1,1) ";

class GenerateSafetyTest : public FrameTest {
protected:
    wxString Pane() const { return MessagePane()->GetValue(); }
};

}  // namespace

TEST_F(GenerateSafetyTest, TheShapeFileIsNeverWrittenByGenerate) {
    TempDir dir;
    const std::string shape = dir / "shape.tds";
    std::ofstream(shape) << kSquare2;
    filePaths.push_back(shape);
    Command(wxID_OPEN);
    // The proposed companions never name the shape.
    EXPECT_EQ(TilesetText()->GetValue(), dir / "shape.tds.tds");
    EXPECT_EQ(SeedText()->GetValue(), dir / "shape.tdp");
    Button(ID_GENERATE);
    EXPECT_TRUE(Pane().EndsWith("Tileset generation completed successfully.")) << Pane();
    EXPECT_EQ(ReadWholeFile(shape), kSquare2);

    // Typed by hand, the shape's name (or the other output's) is refused before anything else.
    struct Case {
        std::string tileset, seed, text;
    };
    const Case cases[] = {
        {shape, dir / "s.tdp",
         "The tileset file '" + shape + "' is the shape file '" + shape +
             "': writing it would destroy the shape.  Choose another tileset file."},
        {dir / "t.tds", dir.Path() + "/./shape.tds",
         "The seed file '" + dir.Path() + "/./shape.tds' is the shape file '" + shape +
             "': writing it would destroy the shape.  Choose another seed file."},
        {dir / "o", dir / "o",
         "The tileset file '" + dir / "o" + "' and the seed file '" + dir / "o" +
             "' are the same file.  Choose two different files."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        frame->AppendMessage("earlier\n", true);
        TilesetText()->ChangeValue(c.tileset);
        SeedText()->ChangeValue(c.seed);
        boxes.clear();
        Button(ID_GENERATE);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "Error writing output files");
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_EQ(boxes[0].style, wxOK | wxICON_ERROR);
        EXPECT_EQ(Pane(), "earlier\n");
        EXPECT_EQ(ReadWholeFile(shape), kSquare2);
        EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"shape.tdp", "shape.tds", "shape.tds.tds"}));
    }
}

TEST_F(GenerateSafetyTest, AHugeDrawingIsRefusedBeforeItIsCollected) {
    TempDir dir;
    Grid().Resize(0, 250, 0, 250);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) Grid().Set(x, y, 1);
    TilesetText()->ChangeValue(dir / "big.tds");
    Button(ID_GENERATE);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Tileset Too Large");
    EXPECT_EQ(
        boxes[0].text,
        "ERROR:  The tileset would have at least 624065195 tile types; at most 1000000 can be generated.");
    EXPECT_EQ(Pane(),
              "Generating tileset...\n40000 points selected\nPoint (0, 0) used as origin\n\n\n"
              "ERROR:  The tileset would have at least 624065195 tile types; at most 1000000 can be "
              "generated.\n\nTileset generation failed\n");
    EXPECT_EQ(ShapePoints().Size(), 0u);  // never collected
    EXPECT_TRUE(dir.Entries().empty());
}
