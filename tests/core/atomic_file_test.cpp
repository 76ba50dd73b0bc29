#include "model/AtomicFile.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestUtil.h"

using namespace vantrel::model;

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
    // The target is a directory: nothing is written, the directory stays.
    std::filesystem::create_directory(dir / "taken");
    EXPECT_FALSE(WriteFileAtomically(dir / "taken", "text"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken"));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"taken"});
}

TEST(AtomicFile, FollowsLinksKeepsTheModeAndWritesDevicesInPlace) {
    TempDir dir;
    ASSERT_TRUE(WriteFileAtomically(dir / "real.txt", "old\n"));
    std::filesystem::permissions(dir / "real.txt",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::filesystem::create_symlink("real.txt", dir / "link.txt");
    std::filesystem::create_symlink("link.txt", dir / "link2.txt");
    ASSERT_TRUE(WriteFileAtomically(dir / "link2.txt", "new\n"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.txt"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link2.txt"));
    EXPECT_EQ(ReadWholeFile(dir / "real.txt"), "new\n");
    EXPECT_EQ(std::filesystem::status(dir / "real.txt").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // A link to a file that does not exist yet creates that file.
    std::filesystem::create_symlink("later.txt", dir / "dangling.txt");
    ASSERT_TRUE(WriteFileAtomically(dir / "dangling.txt", "made\n"));
    EXPECT_EQ(ReadWholeFile(dir / "later.txt"), "made\n");
    EXPECT_EQ(FollowLinks(dir / "link2.txt"), dir / "real.txt");
    EXPECT_EQ(dir.Entries(),
              (std::vector<std::string>{"dangling.txt", "later.txt", "link.txt", "link2.txt", "real.txt"}));

    // A device is written in place, never replaced by a file (as root a rename would succeed).
    EXPECT_TRUE(WriteFileAtomically("/dev/null", "nothing\n"));
    EXPECT_FALSE(WriteFileAtomically("/dev/full", "no room\n"));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
    // A pipe reached through /proc/self/fd, as /dev/stdout reaches the pipe of `| tail`: its
    // link's text is no path, and the pipe is written in place.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    EXPECT_TRUE(WriteFileAtomically("/proc/self/fd/" + std::to_string(ends[1]), "through the pipe\n"));
    close(ends[1]);
    char got[64] = {};
    EXPECT_EQ(read(ends[0], got, sizeof got - 1), 17);
    close(ends[0]);
    EXPECT_STREQ(got, "through the pipe\n");
}

// The files of one run go in place together or not at all.
TEST(AtomicFile, FilesCommittedTogetherAllOrNone) {
    TempDir dir;
    ASSERT_TRUE(WriteFileAtomically(dir / "a.txt", "old a\n"));
    ASSERT_TRUE(WriteFileAtomically(dir / "b.txt", "old b\n"));
    {
        AtomicFile a(dir / "a.txt"), missing(dir / "no/such/dir/c.txt");
        a.Stream() << "new a\n";
        EXPECT_FALSE(CommitTogether({&a, nullptr, &missing}));
    }
    EXPECT_EQ(ReadWholeFile(dir / "a.txt"), "old a\n");
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"a.txt", "b.txt"}));
    // A folder named as one of them: refused before any file is put in place.
    std::filesystem::create_directory(dir / "taken");
    {
        AtomicFile a(dir / "a.txt"), taken(dir / "taken");
        a.Stream() << "new a\n";
        EXPECT_FALSE(taken.IsOpen());
        EXPECT_FALSE(CommitTogether({&a, &taken}));
    }
    EXPECT_EQ(ReadWholeFile(dir / "a.txt"), "old a\n");
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"a.txt", "b.txt", "taken"}));
    std::filesystem::remove(dir / "taken");

    AtomicFile a(dir / "a.txt"), b(dir / "b.txt");
    a.Stream() << "new a\n";
    b.Stream() << "new b\n";
    ASSERT_TRUE(a.Close());  // written, not yet in place
    EXPECT_EQ(ReadWholeFile(dir / "a.txt"), "old a\n");
    EXPECT_TRUE(CommitTogether({&a, &b}));
    EXPECT_EQ(ReadWholeFile(dir / "a.txt"), "new a\n");
    EXPECT_EQ(ReadWholeFile(dir / "b.txt"), "new b\n");
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"a.txt", "b.txt"}));
}

// A killed process's temporary files are removed by the next writer in their folder; those of a
// process that still runs, and files that only look alike, stay.
TEST(AtomicFile, TemporaryFilesOfAProcessThatIsGoneAreRemoved) {
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    ASSERT_GT(gone, 0);
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const std::string dead = std::to_string(gone), alive = std::to_string(getppid());
    TempDir dir;
    const std::vector<std::string> kept = {".out.txt." + alive + ".Ab12Cd",  // still running
                                           ".out.txt." + dead + ".Ab12C",    // not six letters
                                           ".out.txt." + dead + "x.Ab12Cd",  // not a process id
                                           "out.txt." + dead + ".Ab12Cd",    // not hidden
                                           ".notes"};
    for (const std::string& name : kept) std::ofstream(dir / name) << "kept";
    std::ofstream(dir / (".out.txt." + dead + ".Ab12Cd")) << "left by a killed run";
    std::ofstream(dir / (".pic.png." + dead + ".zZ09zZ")) << "left by a killed run";
    ASSERT_TRUE(WriteFileAtomically(dir / "out.txt", "new\n"));
    std::vector<std::string> expected = kept;
    expected.push_back("out.txt");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.Entries(), expected);
}
