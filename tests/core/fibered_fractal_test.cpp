// The fibered fractal position by position: the picture of a small stage, the rows as runs, the
// zones and the counts, each against the plain position-by-position definition.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/FiberedFractal.h"

using namespace vantrel::model;

namespace {

FiberedFractal FromPoints(int base, const std::vector<std::pair<int, int>>& points) {
    FiberedFractal f;
    f.base = base;
    f.points.assign(static_cast<std::size_t>(base) * static_cast<std::size_t>(base), 0);
    for (const auto& p : points)
        f.points[static_cast<std::size_t>(p.second) * static_cast<std::size_t>(base) +
                 static_cast<std::size_t>(p.first)] = 1;
    return f;
}

const FiberedFractal kL = FromPoints(2, {{0, 0}, {1, 0}, {0, 1}});
const FiberedFractal kCarpet =
    FromPoints(3, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}});
// Base 4 with a point that grows back west, and a hole on the diagonal.
const FiberedFractal kBackward =
    FromPoints(4, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {3, 1}, {0, 2}, {2, 2}, {3, 2}, {0, 3}});

}  // namespace

TEST(FiberedFractal, StageThreeOfTheLHoldsItsFibresAndBands) {
    // Four stage-1 copies in each stage-2 copy, a gap of one between the stage-2 copies, filled
    // along the west and south of the copies of (1, 0) and (0, 1), and a box reaching one
    // position west and south of the square. Rows from the top; the box's corner is (-1, -1).
    const std::vector<std::string> rows = {
        "##........", "###.......", "##.#......", "#####.....", "#####.....",
        ".#...##...", ".##..###..", ".#.#.##.#.", ".#########", ".....#####",
    };
    EXPECT_EQ(FiberedSide(2, 3), 9);
    EXPECT_EQ(FiberedMargin(3), 1);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const long long v = 8 - static_cast<long long>(r);
        std::string drawn;
        for (long long u = -1; u <= 8; ++u) drawn += FiberedHasTile(kL, 3, u, v) ? '#' : '.';
        EXPECT_EQ(drawn, rows[r]) << "row " << v;
    }
    // Nothing beyond the box.
    EXPECT_FALSE(FiberedHasTile(kL, 3, -2, 3));
    EXPECT_FALSE(FiberedHasTile(kL, 3, 0, 9));
}

TEST(FiberedFractal, SidesFollowTheGaps) {
    const long long sierpinski[] = {2, 4, 9, 20, 43}, carpet[] = {3, 9, 29, 91, 279};
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(FiberedSide(2, k), sierpinski[k - 1]) << k;
        EXPECT_EQ(FiberedSide(3, k), carpet[k - 1]) << k;
    }
    EXPECT_EQ(FiberedSide(2, 61), -1);
    EXPECT_EQ(FiberedSide(3, 0), -1);
}

TEST(FiberedFractal, RowsAndCountsAgreeWithThePositions) {
    struct Case {
        const char* name;
        const FiberedFractal* fractal;
        int stage;
    };
    const Case cases[] = {{"L", &kL, 6},
                          {"carpet", &kCarpet, 4},
                          {"backward", &kBackward, 3},
                          {"L stage 1", &kL, 1},
                          {"carpet stage 2", &kCarpet, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FiberedFractal& f = *c.fractal;
        const long long side = FiberedSide(f.base, c.stage), margin = FiberedMargin(c.stage);
        FiberedRows rows(f, c.stage);
        long long tiles = 0;
        for (long long v = -margin - 1; v <= side; ++v) {
            std::vector<char> fromRuns(static_cast<std::size_t>(side + margin + 2), 0);
            const std::vector<FiberedRun>& runs = rows.Row(v);
            for (std::size_t i = 0; i < runs.size(); ++i) {
                ASSERT_LT(runs[i].begin, runs[i].end);
                if (i > 0) {
                    ASSERT_LT(runs[i - 1].end, runs[i].begin) << "runs touch or overlap";
                }
                ASSERT_GE(runs[i].begin, -margin);
                ASSERT_LE(runs[i].end, side);
                for (long long u = runs[i].begin; u < runs[i].end; ++u)
                    fromRuns[static_cast<std::size_t>(u + margin + 1)] = 1;
            }
            for (long long u = -margin - 1; u <= side; ++u) {
                const bool has = FiberedHasTile(f, c.stage, u, v);
                ASSERT_EQ(fromRuns[static_cast<std::size_t>(u + margin + 1)] != 0, has) << u << ", " << v;
                tiles += has;
                const FiberedPlace place = FiberedPlaceOf(f, c.stage, u, v);
                const bool inBox = u >= -margin && v >= -margin && u < side && v < side;
                ASSERT_EQ(place.zone == FiberedZone::OutsideBox, !inBox) << u << ", " << v;
                if (place.zone == FiberedZone::LeftOutCopy) {
                    ASSERT_FALSE(has) << u << ", " << v;
                }
            }
        }
        const FiberedCounts counts = FiberedCountsOf(f, c.stage);
        EXPECT_EQ(counts.positions, (side + margin) * (side + margin));
        EXPECT_EQ(counts.stageOneTiles + counts.fibreTiles, tiles);
        EXPECT_EQ(counts.positions - counts.emptyPositions, tiles);
    }
}

TEST(FiberedFractal, PlacesNameTheirZone) {
    struct Case {
        long long u, v;
        FiberedZone zone;
        int zoneStage;
        const char* text;
    };
    // The L's stage 4: side 20, stage-3 copies 11 apart, stage-2 copies 5 apart inside them.
    const Case cases[] = {
        {1, 1, FiberedZone::StageOneCopy, 0, "in a stage-1 copy"},
        {0, 0, FiberedZone::StageOneCopy, 0, "in a stage-1 copy"},
        {9, 3, FiberedZone::Fibre, 3, "in the fibre between two copies of stage 3"},
        {4, 4, FiberedZone::Fibre, 2, "in the fibre between two copies of stage 2"},
        {12, 12, FiberedZone::LeftOutCopy, 3, "in the place of a left-out copy of stage 3"},
        {6, 6, FiberedZone::LeftOutCopy, 2, "in the place of a left-out copy of stage 2"},
        {-1, 5, FiberedZone::OutsideSquare, 0, "outside the stage square"},
        {-3, 5, FiberedZone::OutsideBox, 0, "outside the stage box"},
        {20, 0, FiberedZone::OutsideBox, 0, "outside the stage box"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.u) + ", " + std::to_string(c.v));
        const FiberedPlace place = FiberedPlaceOf(kL, 4, c.u, c.v);
        EXPECT_EQ(place.zone, c.zone);
        EXPECT_EQ(place.zoneStage, c.zoneStage);
        EXPECT_EQ(FiberedPlaceText(place), c.text);
    }
}
