// Runs the GUI tests inside a wx application without a main window. Listing the tests needs no
// display (ctest discovers them that way); running them needs one (xvfb-run gives each process its
// own). Log messages go to stderr and failed wx assertions become test failures, so nothing pops up
// a modal box that would block the run. The user's files (HOME and the XDG directories: the
// recovery file, the configuration with Recent Files, the toolkit's recent files) point into a
// temporary directory removed at the end, so no test reads or writes the real user's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include <wx/fileconf.h>
#include <wx/wx.h>

#include "TestUtil.h"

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
    TempDir home;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        const std::string dir = home / name;
        std::filesystem::create_directories(dir);
        setenv(name, dir.c_str(), 1);
    }
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv)) {
        std::cerr << "no display: run under xvfb-run\n";
        return 1;
    }
    wxLog::SetActiveTarget(new wxLogStderr);
    wxSetAssertHandler(AssertToGtest);
    wxConfigBase::Set(new wxFileConfig("vantrel", wxEmptyString, home / "vantrel.conf", wxEmptyString,
                                       wxCONFIG_USE_LOCAL_FILE));
    wxTheApp->CallOnInit();
    int rc = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}
