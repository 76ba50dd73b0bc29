// Other ways to open a shape: File > Recent Files kept in the toolkit's configuration (a config
// file of the test's own), a file dropped onto the window or its canvas, and the shape named on
// the command line.
#include <gtest/gtest.h>

#include <string>

#include <wx/dnd.h>
#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/wx.h>

#include "GuiFixture.h"
#include "TestUtil.h"
#include "model/AtomicFile.h"

using namespace vantrel::model;
using namespace vantrel::editor;

namespace {

class RecentTest : public FrameTest {
protected:
    void SetUp() override {
        // The configuration of this test alone, in place before the frame loads from it.
        previous = wxConfigBase::Set(new wxFileConfig("vantrel", wxEmptyString, dir / "vantrel.conf",
                                                      wxEmptyString, wxCONFIG_USE_LOCAL_FILE));
        FrameTest::SetUp();
        ASSERT_TRUE(WriteFileAtomically(dir / "a.pts", "(0,0) (1,0) "));
        ASSERT_TRUE(WriteFileAtomically(dir / "b.pts", "(0,0) (0,1) (0,2) "));
    }
    void TearDown() override {
        FrameTest::TearDown();
        delete wxConfigBase::Set(previous);
    }

    void Open(const std::string& path) {
        filePaths.push_back(path);
        Command(wxID_OPEN);
    }
    bool RecentFilesEnabled() const { return frame->GetMenuBar()->IsEnabled(ID_RECENT_FILES); }
    // Drops paths onto window as the toolkit's drop target would.
    bool Drop(wxWindow* window, const wxArrayString& paths) {
        wxFileDropTarget* target = dynamic_cast<wxFileDropTarget*>(window->GetDropTarget());
        return target && target->OnDropFiles(10, 10, paths);
    }

    TempDir dir;
    wxConfigBase* previous = nullptr;
};

}  // namespace

TEST_F(RecentTest, OpenedAndSavedFilesAreKeptForTheNextStart) {
    EXPECT_FALSE(RecentFilesEnabled());
    Open(dir / "a.pts");
    Open(dir / "b.pts");
    filePaths.push_back(dir / "c.pts");
    Command(wxID_SAVEAS);
    ASSERT_EQ(FileHistory().GetCount(), 3u);
    EXPECT_EQ(FileHistory().GetHistoryFile(0), dir / "c.pts");
    EXPECT_EQ(FileHistory().GetHistoryFile(2), dir / "a.pts");
    EXPECT_TRUE(RecentFilesEnabled());
    EXPECT_NE(ReadWholeFile(dir / "vantrel.conf").find("b.pts"), std::string::npos);

    Restart();
    ASSERT_EQ(FileHistory().GetCount(), 3u);
    EXPECT_TRUE(RecentFilesEnabled());
    wxMenuItem* entry = frame->GetMenuBar()->FindItem(wxID_FILE3);
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(entry->GetItemLabel().Find("a.pts"), wxNOT_FOUND) << entry->GetItemLabel();
    Command(wxID_FILE3);
    EXPECT_EQ(ShapeFile().GetFullPath(), dir / "a.pts");
    EXPECT_EQ(Selected(), (std::vector<GridCell>{{0, 0}, {1, 0}}));
    EXPECT_EQ(FileHistory().GetHistoryFile(0), dir / "a.pts");
    EXPECT_EQ(frame->GetTitle(), "a.pts - Vantrel");

    // An entry whose file is gone shows Open's box and leaves the list.
    wxRemoveFile(dir / "b.pts");
    ASSERT_EQ(FileHistory().GetHistoryFile(2), dir / "b.pts");
    Command(wxID_FILE3);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Failed to read point set from input file '" + (dir / "b.pts") + "'");
    EXPECT_EQ(FileHistory().GetCount(), 2u);
    EXPECT_EQ(Selected(), (std::vector<GridCell>{{0, 0}, {1, 0}}));
    Restart();
    EXPECT_EQ(FileHistory().GetCount(), 2u);
}

// Counts the errors logged, which the editor would show as boxes.
class ErrorCount : public wxLog {
public:
    int errors = 0;

protected:
    void DoLogRecord(wxLogLevel level, const wxString&, const wxLogRecordInfo&) override {
        if (level <= wxLOG_Error) ++errors;
    }
};

// A new account has no ~/.config yet: the folder is made; where none can be made, Recent Files
// lives in memory and no error is shown.
TEST_F(RecentTest, AConfigurationFolderThatIsMissingIsMadeOrDoneWithout) {
    ASSERT_TRUE(WriteFileAtomically(dir / "plain", "a file, not a folder"));
    const std::string cases[] = {dir / "new/.config/vantrel.conf", dir / "plain/.config/vantrel.conf"};
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        ErrorCount* count = new ErrorCount;
        wxLog* before = wxLog::SetActiveTarget(count);
        delete wxConfigBase::Set(MakeUserConfig(path));
        Restart();
        Open(dir / "a.pts");
        wxLog::FlushActive();
        wxLog::SetActiveTarget(before);
        EXPECT_EQ(count->errors, 0);
        delete count;
        EXPECT_TRUE(boxes.empty());
        ASSERT_EQ(FileHistory().GetCount(), 1u);
        EXPECT_EQ(FileHistory().GetHistoryFile(0), dir / "a.pts");
    }
    EXPECT_NE(ReadWholeFile(dir / "new/.config/vantrel.conf").find("a.pts"), std::string::npos);
}

// Every entry shows as its name, with its full path as the help shown in the status bar.
TEST_F(RecentTest, EntriesShowTheirNameAndThePathAsHelp) {
    ASSERT_TRUE(wxFileName::Mkdir(dir / "sub", wxS_DIR_DEFAULT));
    ASSERT_TRUE(WriteFileAtomically(dir / "sub/c.pts", "(0,0) "));
    Open(dir / "sub/c.pts");
    Open(dir / "a.pts");
    for (int i = 0; i < 2; ++i) {
        wxMenuItem* entry = frame->GetMenuBar()->FindItem(wxID_FILE1 + i);
        ASSERT_NE(entry, nullptr);
        const wxString path = FileHistory().GetHistoryFile(static_cast<size_t>(i));
        EXPECT_TRUE(entry->GetItemLabelText().EndsWith(wxFileName(path).GetFullName()))
            << entry->GetItemLabelText();
        EXPECT_EQ(entry->GetItemLabelText().Find("/"), wxNOT_FOUND) << entry->GetItemLabelText();
        EXPECT_EQ(entry->GetHelp(), path);
    }
}

TEST_F(RecentTest, ADroppedShapeFileOpens) {
    wxArrayString paths;
    paths.Add(dir / "a.tds");
    paths.Add(dir / "b.pts");
    EXPECT_TRUE(Drop(canvas, paths));
    EXPECT_EQ(ShapeFile().GetFullPath(), dir / "b.pts");
    EXPECT_EQ(Selected().size(), 3u);
    EXPECT_EQ(FileHistory().GetHistoryFile(0), dir / "b.pts");
    wxArrayString one;
    one.Add(dir / "a.pts");
    EXPECT_TRUE(Drop(frame, one));
    EXPECT_EQ(ShapeFile().GetFullPath(), dir / "a.pts");
    EXPECT_TRUE(boxes.empty());
    Command(wxID_UNDO);  // a drop is an Open like any other
    EXPECT_EQ(ShapeFile().GetFullPath(), dir / "b.pts");

    wxArrayString other;
    other.Add(dir / "picture.png");
    EXPECT_FALSE(Drop(canvas, other));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Cannot open dropped file");
    EXPECT_EQ(boxes[0].text,
              "'" + (dir / "picture.png") +
                  "' is neither a shape file (.pts) nor a tileset file; only those can be opened by dropping "
                  "them onto the window.");
    EXPECT_EQ(ShapeFile().GetFullPath(), dir / "b.pts");
}

TEST_F(RecentTest, StartUpOpensTheShapeNamedOnTheCommandLine) {
    frame->SetRecoveryFile(dir / "unsaved-drawing.vrec");
    frame->StartUp(dir / "b.pts");
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(frame->GetTitle(), "b.pts - Vantrel");
    EXPECT_EQ(Selected().size(), 3u);

    // With a drawing to restore, the restored one is shown and the file is not opened over it.
    Mouse(wxEVT_LEFT_DOWN, PixelOf(5, 5), true);
    Mouse(wxEVT_LEFT_UP, PixelOf(5, 5));
    Restart();
    frame->AppendMessage("", true);
    boxAnswer = wxYES;
    frame->StartUp(dir / "a.pts");
    EXPECT_EQ(frame->GetTitle(), "*b.pts - Vantrel");
    EXPECT_EQ(Selected().size(), 4u);
    EXPECT_EQ(MessagePane()->GetValue(),
              "The restored drawing is shown; '" + (dir / "a.pts") + "' was not opened.\n");

    // A file that cannot be read gives Open's box.
    Restart();
    boxes.clear();
    boxAnswer = wxNO;
    frame->StartUp(dir / "none.pts");
    ASSERT_EQ(boxes.size(), 2u);  // the question, then Open's box
    EXPECT_EQ(boxes[1].caption, "Error reading input file");
    EXPECT_EQ(frame->GetTitle(), "Vantrel");
}
