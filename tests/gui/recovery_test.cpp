// Nothing lost on close: the recovery file written at close and by the 30-second timer, offered
// back at the next start (a new frame in the same test), removed by a save, and a damaged one
// refused with a box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/wx.h>

#include "GuiFixture.h"
#include "TestUtil.h"
#include "editor/RecoveryFile.h"
#include "model/AtomicFile.h"

using namespace vantrel::model;
using namespace vantrel::editor;

namespace {

const char* const kQuestion = "Restore the unsaved drawing from your last session?";

class RecoveryTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        frame->SetRecoveryFile(RecoveryPath());
    }

    // The recovery file lies in a directory of its own that does not exist yet.
    std::string RecoveryPath() const { return dir / "data/unsaved-drawing.vrec"; }
    bool RecoveryExists() const { return wxFileExists(RecoveryPath()); }

    void Click(int x, int y) {
        Mouse(wxEVT_LEFT_DOWN, PixelOf(x, y), true);
        Mouse(wxEVT_LEFT_UP, PixelOf(x, y));
    }

    // The timer's event, as if 30 seconds had passed, and the write it starts on its own thread
    // (the window handles events meanwhile) until it is done.
    void TimerFires() {
        wxTimerEvent event(RecoveryTimer());
        frame->ProcessWindowEvent(event);
        EXPECT_TRUE(WaitUntil([this]() { return !RecoveryWriting(); }, std::chrono::seconds(120)));
    }

    // The cells of the grid kept in the recovery file.
    std::vector<GridCell> CellsInFile() const {
        DrawingCopy read;
        std::string error;
        EXPECT_EQ(ReadRecoveryFile(RecoveryPath(), read, error), RecoveryStatus::Done) << error;
        std::vector<GridCell> cells;
        for (long long i = 0; i < read.grid.CellCount(); ++i)
            if (read.grid.cells[static_cast<std::size_t>(i)])
                cells.push_back({read.grid.XOf(i), read.grid.YOf(i)});
        return cells;
    }

    // Restart and answer the question with answer.
    void StartAgain(int answer) {
        Restart();
        boxes.clear();
        boxAnswer = answer;
        frame->StartUp(wxEmptyString);
    }

    TempDir dir;
};

}  // namespace

TEST_F(RecoveryTest, DrawQuitStartAgainRestoreTheSameCells) {
    const std::vector<GridCell> drawn = {{0, 0}, {1, 0}, {0, 1}, {7, 3}};
    for (const GridCell& c : drawn) Click(c.x, c.y);
    ASSERT_EQ(Selected(), drawn);
    EXPECT_FALSE(RecoveryExists());  // nothing is written before close or the timer

    StartAgain(wxYES);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kQuestion);
    EXPECT_EQ(boxes[0].style, wxYES_NO | wxICON_QUESTION);
    EXPECT_EQ(boxes[0].parent, frame);
    EXPECT_EQ(Selected(), drawn);
    // Restored, unsaved, with nothing to undo; the file stays until the drawing is saved.
    EXPECT_TRUE(frame->HasUnsavedChanges());
    EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(wxID_UNDO));
    EXPECT_TRUE(RecoveryTimer().IsRunning());
    EXPECT_TRUE(RecoveryExists());

    // Quit again without a change, start again: still there.
    StartAgain(wxYES);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(Selected().size(), 4u);
}

TEST_F(RecoveryTest, ALaterStageComesBackWithItsFileNamesAndDrawing) {
    Grid().Set(0, 0, 1);
    Grid().Set(1, 0, 1);
    Grid().Set(0, 1, 1);
    filePaths.push_back(dir / "l.pts");
    Command(wxID_SAVEAS);
    Click(1, 1);
    Button(ID_FORWARD);
    ASSERT_EQ(Selected().size(), 16u);

    StartAgain(wxYES);
    // The question names the drawing by its shape file.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Restore the unsaved drawing 'l.pts' from your last session?");
    EXPECT_EQ(frame->GetTitle(), "*l.pts - Vantrel");
    EXPECT_EQ(StageText()->GetValue(), "2");
    EXPECT_EQ(Selected().size(), 16u);
    EXPECT_EQ(TilesetText()->GetValue(), dir / "l.tds");
    Button(ID_RESET);
    EXPECT_EQ(Selected(), (std::vector<GridCell>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    Command(wxID_SAVE);
    EXPECT_EQ(ReadWholeFile(dir / "l.pts"), "(0,0) (1,0) (0,1) (1,1) ");
    EXPECT_FALSE(RecoveryExists());  // a save removes it
    EXPECT_FALSE(RecoveryTimer().IsRunning());
}

TEST_F(RecoveryTest, NoDeletesTheFile) {
    Click(3, 3);
    StartAgain(wxNO);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(RecoveryExists());
    EXPECT_TRUE(Selected().empty());
    EXPECT_FALSE(frame->HasUnsavedChanges());
    // Without a file there is no question.
    StartAgain(wxYES);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(RecoveryTest, ADamagedFileGivesABoxAndIsKeptAside) {
    Click(0, 0);
    Click(5, 5);
    frame->Close(true);  // the window's close box
    wxTheApp->ProcessIdle();
    const std::string written = ReadWholeFile(RecoveryPath());
    ASSERT_NE(written.find("\nend\n"), std::string::npos);
    // Cut off in the middle of the cells, as a full disk might leave a copy made by hand.
    ASSERT_TRUE(WriteFileAtomically(RecoveryPath(), written.substr(0, written.find("\nend\n") - 3)));
    ShowNewFrame();
    frame->SetRecoveryFile(RecoveryPath());
    boxAnswer = wxYES;
    frame->StartUp(wxEmptyString);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].caption, "Error reading recovery file");
    EXPECT_EQ(boxes[1].style, wxOK | wxICON_ERROR);
    EXPECT_NE(boxes[1].text.Find(RecoveryPath() + ".damaged"), wxNOT_FOUND) << boxes[1].text;
    EXPECT_NE(MessagePane()->GetValue().Find("the file was cut short"), wxNOT_FOUND)
        << MessagePane()->GetValue();
    EXPECT_TRUE(Selected().empty());
    EXPECT_FALSE(frame->HasUnsavedChanges());
    EXPECT_FALSE(RecoveryExists());
    EXPECT_TRUE(wxFileExists(RecoveryPath() + ".damaged"));
}

TEST_F(RecoveryTest, TheTimerKeepsTheFileWhileThereAreUnsavedChanges) {
    TempFile shape("(0,0) (1,0) ", ".pts");
    filePaths.push_back(shape.Path());
    Command(wxID_OPEN);
    EXPECT_FALSE(RecoveryTimer().IsRunning());
    Click(0, 1);
    ASSERT_TRUE(RecoveryTimer().IsRunning());
    EXPECT_EQ(RecoveryTimer().GetInterval(), 30000);
    TimerFires();
    ASSERT_TRUE(RecoveryExists());
    EXPECT_EQ(CellsInFile(), (std::vector<GridCell>{{0, 0}, {1, 0}, {0, 1}}));
    Click(1, 1);
    TimerFires();
    EXPECT_EQ(CellsInFile(), (std::vector<GridCell>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    // Undone back to the file as opened: nothing unsaved, nothing to keep.
    Command(wxID_UNDO);
    Command(wxID_UNDO);
    EXPECT_FALSE(RecoveryExists());
    EXPECT_FALSE(RecoveryTimer().IsRunning());
    // Nor at close.
    StartAgain(wxYES);
    EXPECT_TRUE(boxes.empty());
}

// A large stage stays a small file, written while the window goes on, and comes back grown again
// with a progress dialog whose Cancel keeps the file for later.
TEST_F(RecoveryTest, ALargeStageIsKeptSmallAndRestoredWithProgress) {
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 12; ++y) Grid().Set(x, y, 1);
    Button(ID_FORWARD);
    Button(ID_FORWARD);
    ASSERT_EQ(Grid().Width(), 1727 + 51);  // 3 million cells
    const std::vector<unsigned char> stage3 = Grid().cells;
    TimerFires();
    ASSERT_TRUE(RecoveryExists());
    EXPECT_LT(ReadWholeFile(RecoveryPath()).size(), 10000u);

    int updates = 0;
    bool cancel = true;
    struct Progress : VantrelProgress {
        int& updates;
        bool& cancel;
        Progress(int& updates, bool& cancel) : updates(updates), cancel(cancel) {}
        bool Update(int, const wxString&) override {
            ++updates;
            return !cancel;
        }
    };
    auto answerProgress = [&] {
        ProgressDelay() = 0;
        Dialogs().progress = [&](const wxString&, const wxString&) {
            return std::unique_ptr<VantrelProgress>(new Progress(updates, cancel));
        };
    };
    Restart();  // and answer Yes, then Cancel in the progress dialog
    boxAnswer = wxYES;
    answerProgress();
    frame->AppendMessage("", true);
    EXPECT_FALSE(frame->OfferRecovery());
    EXPECT_GT(updates, 0);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(
        MessagePane()->GetValue(),
        "The unsaved drawing was not restored; its recovery file stays until this session's own unsaved "
        "drawing replaces it.\n");
    EXPECT_TRUE(RecoveryExists());

    cancel = false;
    EXPECT_TRUE(frame->OfferRecovery());
    EXPECT_EQ(StageText()->GetValue(), "3");
    EXPECT_TRUE(Grid().cells == stage3);
}
