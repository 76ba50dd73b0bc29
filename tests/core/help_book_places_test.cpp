// Where the editor looks for its help book: working directory, beside the program, installed data.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/HelpBookPlaces.h"

using namespace vantrel::editor;

TEST(HelpBookPlaces, WorkingDirectoryThenBesideTheProgramThenTheInstalledData) {
    struct Case {
        const char* executable;
        const char* dataDir;
        std::vector<std::string> places;
    };
    const Case cases[] = {
        {"/usr/bin/vantrel",
         "../share/vantrel",
         {"VantrelHelp.zip", "/usr/bin/VantrelHelp.zip", "/usr/share/vantrel/VantrelHelp.zip"}},
        {"/home/a/vantrel/build/gui/vantrel",
         "../share/vantrel",
         {"VantrelHelp.zip", "/home/a/vantrel/build/gui/VantrelHelp.zip",
          "/home/a/vantrel/build/share/vantrel/VantrelHelp.zip"}},
        // A program unpacked under a throwaway root finds the book under that root.
        {"/tmp/root/usr/bin/vantrel",
         "../share/vantrel",
         {"VantrelHelp.zip", "/tmp/root/usr/bin/VantrelHelp.zip",
          "/tmp/root/usr/share/vantrel/VantrelHelp.zip"}},
        {"/opt/v/./bin//vantrel",
         "../../share/vantrel/",
         {"VantrelHelp.zip", "/opt/v/bin/VantrelHelp.zip", "/opt/share/vantrel/VantrelHelp.zip"}},
        // A ".." above the root stays at the root; a place equal to an earlier one comes once.
        {"/vantrel",
         "../share/vantrel",
         {"VantrelHelp.zip", "/VantrelHelp.zip", "/share/vantrel/VantrelHelp.zip"}},
        {"/usr/bin/vantrel", ".", {"VantrelHelp.zip", "/usr/bin/VantrelHelp.zip"}},
        {"/usr/bin/vantrel",
         "/usr/share/vantrel",
         {"VantrelHelp.zip", "/usr/bin/VantrelHelp.zip", "/usr/share/vantrel/VantrelHelp.zip"}},
        // An unknown or relative program path: only the working directory.
        {"", "../share/vantrel", {"VantrelHelp.zip"}},
        {"vantrel", "../share/vantrel", {"VantrelHelp.zip"}},
        {"gui/vantrel", "../share/vantrel", {"VantrelHelp.zip"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.executable) + " + " + c.dataDir);
        EXPECT_EQ(HelpBookPlaces(c.executable, c.dataDir), c.places);
    }
}
