// Whole tileset files of small shapes, one in each quadrant, compared byte for byte with the
// files in tests/golden. A mismatch writes <name>.new.tds beside the golden file, so that
// accepting a change is a reviewed move of that file.

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CliRun.h"
#include "TestUtil.h"

TEST(GoldenTilesets, MatchByteForByte) {
    struct Case {
        const char* name;
        const char* shape;
        const char* quadrant;
    };
    const Case cases[] = {
        // Base 2: the 22-tile transition blocks, "!M1L" and a plain tile.
        {"square2_q1", "(0,0) (1,0) (0,1) (1,1) ", "1"},
        // The Sierpinski L of base 2, turned a quarter.
        {"sierpinski_q2", "(0,0) (0,-1) (1,0) ", "2"},
        // The L of base 3 (969 tile types), turned a half.
        {"lshape_q3", "(0,0) (-1,0) (-2,0) (0,-1) (0,-2) ", "3"},
        // Base 4 with a point growing backward: a reverse growth block, turned three quarters.
        {"backward_q4", "(0,0) (0,1) (0,2) (0,3) (-1,0) (-1,3) (-2,0) (-2,2) (-2,3) (-3,0) ", "4"},
    };
    const std::string dir = std::string(VANTREL_TEST_DATA) + "/golden/";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFile shape(c.shape, ".pts"), tileset("", ".tds"), seed("", ".tdp");
        CliRun run = RunCli({"generate", shape.Path(), "--quadrant", c.quadrant, "--tileset", tileset.Path(),
                             "--seed", seed.Path()});
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        const std::string actual = ReadWholeFile(tileset.Path());
        const std::string golden = dir + c.name + ".tds";
        const std::string fresh = dir + c.name + ".new.tds";
        if (std::ifstream(golden).good() && ReadWholeFile(golden) == actual) {
            std::remove(fresh.c_str());
            continue;
        }
        std::ofstream(fresh, std::ios::binary) << actual;
        ADD_FAILURE() << "The tileset differs from " << golden << "; it was written to " << fresh;
    }
}
