// The readers on a corpus of small tilesets written for these tests (tests/data/readers/), one
// for each construct the other simulators' files use: each is grown by `vantrel-cli simulate`
// within four positions of its seed, and its positions and the notes of its report must be the
// ones beside it (NAME.positions, NAME.notes; no .notes file: no notes).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CliRun.h"
#include "TestUtil.h"

namespace {

const std::string kCorpus = std::string(VANTREL_TEST_DATA) + "/data/readers/";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> SortedLines(const std::string& text) {
    std::vector<std::string> lines = Lines(text);
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::string ReadIfThere(const std::filesystem::path& path) {
    return std::filesystem::exists(path) ? ReadWholeFile(path.string()) : std::string();
}

}  // namespace

TEST(ReaderCorpus, EveryFileGrowsItsExpectedPositionsWithItsNotes) {
    const std::set<std::string> tilesets = {".tiles", ".yaml", ".json"};
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
        const std::filesystem::path path = entry.path();
        if (!tilesets.count(path.extension().string())) continue;
        ++files;
        SCOPED_TRACE(path.filename().string());
        TempDir dir;
        const CliRun run =
            RunCli({"simulate", path.string(), "--box", "4", "--positions", dir / "grown.txt"});
        ASSERT_EQ(run.status, 0) << run.err;
        std::filesystem::path expected = path;
        EXPECT_EQ(SortedLines(ReadWholeFile(dir / "grown.txt")),
                  SortedLines(ReadWholeFile(expected.replace_extension(".positions").string())));
        const std::string prefix = "Note on " + path.string() + ": ";
        std::string notes;
        for (const std::string& line : Lines(run.out))
            if (line.compare(0, prefix.size(), prefix) == 0) notes += line.substr(prefix.size()) + "\n";
        EXPECT_EQ(notes, ReadIfThere(expected.replace_extension(".notes")));
    }
    EXPECT_GE(files, 13);
}

// Names kept apart reach every export: the .tds records, xgrow's comments and stxg's names.
TEST(ReaderCorpus, RepeatedNamesKeepTheirSuffixInEveryExport) {
    TempDir dir;
    const std::string input = kCorpus + "repeated_names.tiles";
    for (const char* output : {"x.tds", "x.tiles", "x.yaml", "x.json"}) {
        SCOPED_TRACE(output);
        const CliRun run = RunCli({"export", input, "-o", dir / output});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find(input + ": note: 1 tile type has the name of an earlier one"),
                  std::string::npos)
            << run.out;
        const std::string written = ReadWholeFile(dir / output);
        EXPECT_NE(written.find("Corner#2"), std::string::npos) << written;
    }
    EXPECT_NE(ReadWholeFile(dir / "x.tds").find("TILENAME Corner#2\n"), std::string::npos);
}
