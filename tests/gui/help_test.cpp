#include <wx/filefn.h>
#include <wx/html/helpdata.h>
#include <wx/html/helpfrm.h>

#include "GuiFixture.h"
#include "gui/VantrelAssemblyFrame.h"

// Started in a directory without the book: no error, and nothing is loaded.
TEST_F(FrameTest, NoHelpBookIsSilent) {
    EXPECT_EQ(HelpController()->GetHelpData()->GetBookRecArray().size(), 0u);
    EXPECT_TRUE(boxes.empty());
}

// Started beside the zipped book built from resources/help, the book loads with its contents and
// F1 (Help) opens the viewer on it.
TEST(HelpBook, LoadsFromTheWorkingDirectoryAndOpens) {
    const wxString previous = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(VANTREL_HELP_DIR));
    ASSERT_TRUE(wxFileExists("VantrelHelp.zip"));
    VantrelFrame* frame = new VantrelFrame;
    wxSetWorkingDirectory(previous);

    wxHtmlHelpData* data = FrameTest::HelpControllerOf(frame)->GetHelpData();
    ASSERT_EQ(data->GetBookRecArray().size(), 1u);
    EXPECT_EQ(data->GetBookRecArray()[0].GetTitle(), "Vantrel Help");
    wxArrayString topics;
    const wxHtmlHelpDataItems& contents = data->GetContentsArray();
    for (size_t i = 0; i < contents.size(); ++i) topics.push_back(contents[i].name);
    for (const char* topic :
         {"What Vantrel is", "Drawing a generator", "Quadrants", "The growth preview", "Generating a tileset",
          "File formats", "Other simulators", "The command-line tool"})
        EXPECT_NE(topics.Index(topic), wxNOT_FOUND) << topic;

    wxCommandEvent help(wxEVT_MENU, wxID_HELP);
    frame->ProcessWindowEvent(help);
    ASSERT_NE(FrameTest::HelpControllerOf(frame)->GetFrame(), nullptr);
    EXPECT_TRUE(FrameTest::HelpControllerOf(frame)->GetFrame()->IsShown());

    frame->Close(true);  // closes the viewer too
    wxTheApp->ProcessIdle();
}

// F1 in the assembly window opens the book on its page.
TEST(HelpBook, F1InTheAssemblyWindowOpensItsPage) {
    const wxString previous = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(VANTREL_HELP_DIR));
    VantrelFrame* frame = new VantrelFrame;
    wxSetWorkingDirectory(previous);
    FrameTest::GridOf(frame).Set(0, 0, 1);
    FrameTest::GridOf(frame).Set(1, 0, 1);
    FrameTest::GridOf(frame).Set(0, 1, 1);
    frame->SimulateAssembly();
    ASSERT_NE(frame->AssemblyWindow(), nullptr);
    wxCommandEvent help(wxEVT_MENU, wxID_HELP);
    frame->AssemblyWindow()->ProcessWindowEvent(help);
    wxHtmlHelpController* controller = FrameTest::HelpControllerOf(frame);
    ASSERT_NE(controller->GetFrame(), nullptr);
    EXPECT_TRUE(controller->GetFrame()->IsShown());
    EXPECT_TRUE(controller->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage().EndsWith("assembly.html"))
        << controller->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage();
    frame->Close(true);
    wxTheApp->ProcessIdle();
}
