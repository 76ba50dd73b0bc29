// The assemblies of the examples, turned into each of the four quadrants, grown by `vantrel-cli
// simulate` in a small box in FIFO and in random order, must be those recorded in
// tests/golden/assemblies.txt: the same tiles at the same positions (the --positions file, by its
// FNV-1a digest) and the same counts of findings. The recorded figures come from the simulator
// before its grid and loop were rewritten for speed, so any change of what it builds shows here.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "CliRun.h"
#include "TestUtil.h"

namespace {

uint64_t Fnv1a(const std::string& bytes) {
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// The points "(x,y)" of an example shape file.
std::vector<std::pair<long long, long long>> ExamplePoints(const std::string& name) {
    const std::string text = ReadWholeFile(std::string(VANTREL_TEST_DATA) + "/../examples/" + name + ".pts");
    std::vector<std::pair<long long, long long>> points;
    for (std::size_t at = text.find('('); at != std::string::npos; at = text.find('(', at + 1)) {
        long long x = 0, y = 0;
        if (std::sscanf(text.c_str() + at, "(%lld,%lld)", &x, &y) == 2) points.emplace_back(x, y);
    }
    return points;
}

struct Recorded {
    std::string example, order, digest;
    int turns = 0, status = 0;
    long long tiles = 0, competitions = 0, facing1 = 0, facing2 = 0, different = 0, unequal = 0, stuck = 0;
    int passed = 0;
};

std::vector<Recorded> RecordedAssemblies() {
    std::ifstream in(std::string(VANTREL_TEST_DATA) + "/golden/assemblies.txt");
    std::vector<Recorded> all;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Recorded r;
        fields >> r.example >> r.turns >> r.order >> r.status >> r.tiles >> r.digest >> r.competitions >>
            r.facing1 >> r.facing2 >> r.different >> r.unequal >> r.stuck >> r.passed;
        if (fields) all.push_back(r);
    }
    return all;
}

long long StrengthCount(const nlohmann::json& counts, const char* strength) {
    return counts.contains(strength) ? counts[strength].get<long long>() : 0;
}

}  // namespace

TEST(AssemblyIdentity, ExamplesInEveryQuadrantGrowAsRecorded) {
    const std::vector<Recorded> recorded = RecordedAssemblies();
    ASSERT_EQ(recorded.size(), 32u);  // four examples, four quadrants, two orders
    TempDir dir;
    for (const Recorded& r : recorded) {
        SCOPED_TRACE(r.example + " turned " + std::to_string(r.turns) + " " + r.order);
        std::ostringstream shape;
        for (std::pair<long long, long long> p : ExamplePoints(r.example)) {
            for (int k = 0; k < r.turns; ++k) p = {-p.second, p.first};
            shape << "(" << p.first << "," << p.second << ") ";
        }
        const std::string pts = dir / (r.example + std::to_string(r.turns) + ".pts");
        std::ofstream(pts) << shape.str();
        std::vector<std::string> args = {"simulate",    pts,           "--box",  "100",
                                         "--positions", dir / "p.txt", "--json", dir / "r.json"};
        // The checks after growth on one thread in one order and on two in the other: the same
        // findings either way.
        if (r.order == "random")
            args.insert(args.end(), {"--order", "random", "--random-seed", "5", "--threads", "1"});
        else
            args.insert(args.end(), {"--threads", "2"});
        const CliRun run = RunCli(args);
        EXPECT_EQ(run.status, r.status) << run.out << run.err;
        char digest[17];
        std::snprintf(digest, sizeof digest, "%016llx",
                      static_cast<unsigned long long>(Fnv1a(ReadWholeFile(dir / "p.txt"))));
        EXPECT_EQ(digest, r.digest);
        const nlohmann::json report = nlohmann::json::parse(ReadWholeFile(dir / "r.json"));
        EXPECT_EQ(report["tiles_placed"].get<long long>(), r.tiles);
        EXPECT_EQ(report["competitions"].get<long long>(), r.competitions);
        EXPECT_EQ(StrengthCount(report["mismatches"]["glue_facing_no_glue"], "1"), r.facing1);
        EXPECT_EQ(StrengthCount(report["mismatches"]["glue_facing_no_glue"], "2"), r.facing2);
        EXPECT_EQ(report["mismatches"]["different_glues"].get<long long>(), r.different);
        EXPECT_EQ(report["mismatches"]["unequal_strengths"].get<long long>(), r.unequal);
        EXPECT_EQ(report["stuck_sites"]["total"].get<long long>(), r.stuck);
        EXPECT_EQ(report["fractal_check"]["passed"].get<bool>(), r.passed == 1);
    }
}
