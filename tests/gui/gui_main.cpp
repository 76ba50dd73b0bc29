// Runs the GUI tests inside a wx application without a main window. Listing the tests needs no
// display (ctest discovers them that way); running them needs one (xvfb-run gives each process its
// own). Log messages go to stderr and failed wx assertions become test failures, so nothing pops up
// a modal box that would block the run.
#include <gtest/gtest.h>

#include <iostream>

#include <wx/wx.h>

class TestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

static void AssertToGtest(const wxString& file, int line, const wxString& func, const wxString& cond,
                          const wxString& msg) {
    ADD_FAILURE_AT(file.utf8_str(), line)
        << "wx assertion in " << func.utf8_str() << ": " << cond.utf8_str() << " " << msg.utf8_str();
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv)) {
        std::cerr << "no display: run under xvfb-run\n";
        return 1;
    }
    wxLog::SetActiveTarget(new wxLogStderr);
    wxSetAssertHandler(AssertToGtest);
    wxTheApp->CallOnInit();
    int rc = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}
