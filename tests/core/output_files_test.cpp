// Which paths name the same file, and the refusal of outputs that would destroy the shape.

#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "TestUtil.h"
#include "commands/ShapeInput.h"

using namespace vantrel::commands;

TEST(OutputFiles, SameFileComparesFilesNotStrings) {
    TempDir dir;
    std::ofstream(dir / "a") << "a";
    std::ofstream(dir / "b") << "b";
    std::filesystem::create_hard_link(dir / "a", dir / "hard");
    std::filesystem::create_symlink(dir / "a", dir / "soft");
    std::filesystem::create_symlink("new", dir / "dangling");
    std::filesystem::create_directory(dir / "sub");
    struct Case {
        std::string a, b;
        bool same;
    };
    const Case cases[] = {
        {dir / "a", dir / "a", true},
        {dir / "a", dir.Path() + "/sub/../a", true},
        {dir / "a", dir / "hard", true},
        {dir / "a", dir / "soft", true},
        {dir / "a", dir / "b", false},
        {dir / "a", dir / "new", false},             // one exists, the other does not
        {dir / "new", dir.Path() + "/./new", true},  // neither exists: where they would be written
        {dir / "new", dir / "dangling", true},       // the link writes to "new"
        {dir / "new", dir / "other", false},
        {"", "", false},
        {dir / "a", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a + " vs " + c.b);
        EXPECT_EQ(SameFile(c.a, c.b), c.same);
        EXPECT_EQ(SameFile(c.b, c.a), c.same);
    }
    // A relative path is taken from the working directory.
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    EXPECT_TRUE(SameFile("a", dir / "a"));
    EXPECT_TRUE(SameFile("new", dir / "new"));
    std::filesystem::current_path(saved);
}

TEST(OutputFiles, ConflictsAreCheckedShapeFirst) {
    EXPECT_EQ(OutputFileConflict("/tmp/v.pts", "/tmp/v.tds", "/tmp/v.tdp"), "");
    EXPECT_EQ(OutputFileConflict("", "/tmp/x", ""), "");  // no shape file, no seed
    EXPECT_EQ(OutputFileConflict("/tmp/v.pts", "/tmp/v.pts", "/tmp/v.pts"),
              "The tileset file '/tmp/v.pts' is the shape file '/tmp/v.pts': writing it would destroy the "
              "shape.  Choose another tileset file.");
    EXPECT_EQ(OutputFileConflict("", "/tmp/o", "/tmp/o"),
              "The tileset file '/tmp/o' and the seed file '/tmp/o' are the same file.  Choose two different "
              "files.");
}
