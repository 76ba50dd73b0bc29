#include "model/AtomicFile.h"

#include <gtest/gtest.h>

#include "TestUtil.h"

TEST(AtomicFile, ReplacesTheTargetOnlyWhenCommitted) {
    TempDir dir;
    const std::string path = dir / "out.txt";
    ASSERT_TRUE(WriteFileAtomically(path, "old\n"));
    {
        AtomicFile file(path);
        ASSERT_TRUE(file.IsOpen());
        file.Stream() << "half of the new";
        EXPECT_EQ(ReadWholeFile(path), "old\n");  // the target is untouched while writing
        EXPECT_EQ(dir.Entries().size(), 2u);
    }  // destroyed without Commit: abandoned
    EXPECT_EQ(ReadWholeFile(path), "old\n");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"out.txt"});

    AtomicFile file(path);
    file.Stream() << "new\n";
    EXPECT_TRUE(file.Commit());
    EXPECT_EQ(ReadWholeFile(path), "new\n");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"out.txt"});
}

TEST(AtomicFile, FailsWithoutLeavingATemporaryFile) {
    TempDir dir;
    // No such directory: nothing can be created.
    AtomicFile missing(dir / "no/such/dir.txt");
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_FALSE(missing.Commit());
    // The target is a directory: the rename fails, the directory stays and the temporary goes.
    std::filesystem::create_directory(dir / "taken");
    EXPECT_FALSE(WriteFileAtomically(dir / "taken", "text"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken"));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"taken"});
}
