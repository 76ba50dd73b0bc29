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
        const std::filesystem::path& path = entry.path();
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

namespace {

// The positions of a positions file relative to its first line, the seed, sorted.
std::vector<std::pair<long long, long long>> RelativePlaces(const std::string& text) {
    std::vector<std::pair<long long, long long>> places;
    long long x0 = 0, y0 = 0;
    for (const std::string& line : Lines(text)) {
        std::istringstream in(line);
        long long x = 0, y = 0;
        in >> x >> y;
        if (places.empty()) x0 = x, y0 = y;
        places.emplace_back(x - x0, y - y0);
    }
    std::sort(places.begin(), places.end());
    return places;
}

}  // namespace

// Every corpus file written in every format that holds it (all but .tds for glue interactions and
// double tiles) and read back grows the same assembly around its seed.
TEST(ReaderCorpus, EveryFileRoundTripsThroughEveryFormat) {
    const std::set<std::string> tilesets = {".tiles", ".yaml", ".json"};
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
        const std::filesystem::path& path = entry.path();
        if (!tilesets.count(path.extension().string())) continue;
        SCOPED_TRACE(path.filename().string());
        TempDir dir;
        const CliRun original =
            RunCli({"simulate", path.string(), "--box", "4", "--positions", dir / "grown.txt"});
        ASSERT_NE(original.status, 2) << original.err;
        const auto expected = RelativePlaces(ReadWholeFile(dir / "grown.txt"));
        // A .tds file holds no temperature: the export says so, and it is given when grown.
        const std::size_t at = original.out.find("Temperature: ");
        ASSERT_NE(at, std::string::npos);
        const std::string temperature = original.out.substr(at + 13, original.out.find('\n', at) - at - 13);
        for (const char* format : {"x.tiles", "x.yaml", "x.json", "x.tds"}) {
            SCOPED_TRACE(format);
            const CliRun written = RunCli({"export", path.string(), "-o", dir / format});
            if (written.status != 0) {
                // Only a .tds file may refuse, and only what it cannot hold.
                EXPECT_EQ(std::string(format), "x.tds");
                EXPECT_NE(written.err.find("which a .tds file cannot hold"), std::string::npos)
                    << written.err;
                continue;
            }
            const bool tds = std::string(format) == "x.tds";
            if (tds && temperature != "2") {
                EXPECT_NE(
                    written.out.find("Warning: the tileset's temperature " + temperature + " is not kept"),
                    std::string::npos)
                    << written.out;
            }
            std::vector<std::string> args = {"simulate", dir / format,  "--box",
                                             "4",        "--positions", dir / "again.txt"};
            if (tds) args.insert(args.end(), {"--temperature", temperature});
            const CliRun grown = RunCli(args);
            ASSERT_NE(grown.status, 2) << grown.err;
            EXPECT_EQ(RelativePlaces(ReadWholeFile(dir / "again.txt")), expected);
        }
    }
}
