// Generate runs on a worker thread: its lines reach the pane in order, a run that takes long
// gets a progress dialog, Cancel stops it with no file written and the drawing unchanged, and a
// command that runs out of memory shows a box instead of ending the program.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include <wx/wx.h>

#include "GuiFixture.h"
#include "TestUtil.h"

using namespace vantrel::editor;

namespace {

// A progress dialog that records its updates and asks to cancel at update number cancelAt
// (counting from 1; 0: never).
struct ProgressLog {
    std::vector<wxString> titles;
    std::vector<int> values;
    int cancelAt = 0;
    bool open = false;
};

class RecordedProgress : public VantrelProgress {
public:
    explicit RecordedProgress(ProgressLog& log) : log(log) { log.open = true; }
    ~RecordedProgress() override { log.open = false; }
    bool Update(int value, const wxString&) override {
        log.values.push_back(value);
        return log.cancelAt == 0 || static_cast<int>(log.values.size()) < log.cancelAt;
    }

private:
    ProgressLog& log;
};

class GenerateWorkerTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        Dialogs().progress = [this](const wxString& title, const wxString&) {
            progress.titles.push_back(title);
            return std::unique_ptr<VantrelProgress>(new RecordedProgress(progress));
        };
    }

    // A filled 20 x 20 square: 623,315 tile types at least, about a second of work.
    void DrawSquare20() {
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) Grid().Set(x, y, 1);
    }

    wxString Pane() const { return MessagePane()->GetValue(); }

    ProgressLog progress;
};

}  // namespace

TEST_F(GenerateWorkerTest, ALongRunShowsProgressAndEndsAsWithoutIt) {
    TempDir dir;
    DrawSquare20();
    TilesetText()->ChangeValue(dir / "quick.tds");
    SeedText()->ChangeValue(dir / "quick.tdp");
    ProgressDelay() = 100000;  // no dialog
    Button(ID_GENERATE);
    const wxString quiet = Pane();
    EXPECT_TRUE(progress.titles.empty());
    ASSERT_TRUE(quiet.EndsWith("Tileset generation completed successfully.")) << quiet;
    ASSERT_EQ(boxes.size(), 1u);  // the large-tileset warning
    EXPECT_EQ(boxes[0].caption, "Large Tileset Warning");

    TilesetText()->ChangeValue(dir / "slow.tds");
    SeedText()->ChangeValue(dir / "slow.tdp");
    ProgressDelay() = 0;
    Button(ID_GENERATE);
    EXPECT_EQ(progress.titles, std::vector<wxString>{"Generating Tileset"});
    EXPECT_FALSE(progress.open);  // closed when the run ended
    ASSERT_FALSE(progress.values.empty());
    for (std::size_t i = 1; i < progress.values.size(); ++i)
        EXPECT_LE(progress.values[i - 1], progress.values[i]);
    EXPECT_LT(progress.values.back(), 1000);
    EXPECT_EQ(boxes.size(), 2u);
    // The same lines in the same order, but for the file names.
    wxString expected = quiet;
    expected.Replace("quick.", "slow.");
    EXPECT_EQ(Pane(), expected);
    EXPECT_EQ(ReadWholeFile(dir / "slow.tds"), ReadWholeFile(dir / "quick.tds"));
}

TEST_F(GenerateWorkerTest, CancelLeavesNoFileAndTheDrawingUnchanged) {
    TempDir dir;
    DrawSquare20();
    std::ofstream(dir / "kept.tds") << "the previous tileset\n";
    TilesetText()->ChangeValue(dir / "kept.tds");
    SeedText()->ChangeValue(dir / "new.tdp");
    ProgressDelay() = 0;
    progress.cancelAt = 1;
    const std::vector<GridCell> before = Selected();
    Button(ID_GENERATE);
    EXPECT_EQ(progress.values.size(), 1u);
    EXPECT_TRUE(Pane().EndsWith("Tileset generation cancelled\n")) << Pane();
    EXPECT_EQ(Pane().Find("Tileset created"), wxNOT_FOUND);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(ReadWholeFile(dir / "kept.tds"), "the previous tileset\n");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"kept.tds"});  // no seed, no temporary file
    EXPECT_EQ(Selected(), before);
    EXPECT_EQ(Growth().stage, 1);
    EXPECT_EQ(TilesetFile().GetFullPath(), "");
}

TEST_F(GenerateWorkerTest, RunningOutOfMemoryShowsABox) {
    frame->Bind(
        wxEVT_MENU, [](wxCommandEvent&) { throw std::bad_alloc(); }, wxID_HIGHEST + 1);
    Command(wxID_HIGHEST + 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Out of memory");
    EXPECT_EQ(boxes[0].text, "Out of memory: the command was stopped and no file was left half-written.");
    EXPECT_TRUE(frame->IsShown());
}
