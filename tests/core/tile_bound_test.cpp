// The cheap lower bound of the tile types and the early refusal built on it.

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "GeneratorFixtures.h"
#include "TestUtil.h"
#include "commands/GenerateCommand.h"
#include "commands/ShapeInput.h"
#include "generator/GenerateTileset.h"
#include "generator/TileBound.h"

using namespace vantrel::model;
using namespace vantrel::generator;
using namespace vantrel::commands;

namespace {

// The shape turned from quadrant 0 into quadrant q (0..3) as the editor draws it there.
Coordinates InQuadrant(const Coordinates& shape, int q) {
    Coordinates turned;
    for (const auto& p : shape) {
        const int x = p.first, y = p.second;
        // Each case is a further quarter turn clockwise about the origin, which stays in place:
        // (1, 2) becomes (2, -1), then (-1, -2), then (-2, 1).
        switch (q) {
            case 1: turned.push_back({y, -x}); break;
            case 2: turned.push_back({-x, -y}); break;
            case 3: turned.push_back({-y, x}); break;
            default: turned.push_back({x, y}); break;
        }
    }
    return turned;
}

Coordinates Filled(int side) {
    Coordinates shape;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) shape.push_back({x, y});
    return shape;
}

Coordinates Axes(int side) {
    // The origin goes in once, before the loop, so the two arms do not repeat it: side 4 gives 1 +
    // 2 * 3 = 7 points.
    Coordinates shape = {{0, 0}};
    for (int k = 1; k < side; ++k) shape.insert(shape.end(), {{k, 0}, {0, k}});
    return shape;
}

}  // namespace

TEST(TileBound, NeverAboveTheExactCount) {
    // An L of three cells and a 3 x 3 ring without its centre, followed below by full squares and
    // bare axes, so that dense and sparse shapes are both measured.
    std::vector<Coordinates> shapes = {{{0, 0}, {1, 0}, {0, 1}},
                                       {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}};
    for (int side = 2; side <= 7; ++side) {
        shapes.push_back(Filled(side));
        shapes.push_back(Axes(side));
    }
    for (const Coordinates& shape : shapes) {
        for (int q = 0; q < 4; ++q) {
            SCOPED_TRACE(std::to_string(shape.size()) + " points in quadrant " + std::to_string(q));
            PointSet points = ShapeOf(InQuadrant(shape, q));
            const long long bound = TileTypeLowerBound(ExtentOf(points), q);
            CollectingSink quiet;
            // The steps give the real number of tile types for the same points and quadrant,
            // against which the bound is held.
            GenerationReport report = ValidateTilesetSteps(points, q, nullptr, quiet);
            ASSERT_TRUE(report.result.Ok());
            EXPECT_LE(bound, report.tileCount);
            // Integer division rounds the limit down: for 333 types it is 299, so a bound from 300
            // to 333 passes.
            EXPECT_GT(bound, report.tileCount * 9 / 10);  // and close to it
        }
    }
}

TEST(TileBound, BaseFromTheSquareOrFromTheCount) {
    EXPECT_EQ(TileTypeLowerBound(1, 2), 5);
    // With base 2 a single point costs 5 tile types and four points cost 5 + 474 = 479.
    EXPECT_EQ(TileTypeLowerBound(4, 2), 5 + 3 * 158);
    // No points, or a base below 2, give a bound of 0 instead of an error.
    EXPECT_EQ(TileTypeLowerBound(0, 5), 0);
    EXPECT_EQ(TileTypeLowerBound(5, 1), 0);
    EXPECT_EQ(TileTypeLowerBound(LLONG_MAX, LLONG_MAX), LLONG_MAX);
    // The result sticks at LLONG_MAX instead of wrapping round. Count times base alone is about
    // 6.4e18 and would still fit, so the cost per point has to be covered by the overflow check
    // too.
    EXPECT_EQ(TileTypeLowerBound(3000000000LL, 2147483647LL), LLONG_MAX);

    struct Case {
        const char* name;
        DrawingExtent extent;
        int quadrant;
        long long base;  // the base the bound is taken with
    };
    // A square extent lying in its quadrant gives its side as the base: 0..9 gives 10. Otherwise
    // the base is the smallest whose square holds the count: 7 * 7 = 49 is too small for 50
    // points, so it is 8. It is never below 2, as the single cell shows. The names number
    // quadrants from one, the argument from zero.
    const Case cases[] = {
        {"square 0..9 in quadrant 1", {50, 0, 9, 0, 9}, 0, 10},
        {"square -9..0 x 0..9 in quadrant 4", {50, -9, 0, 0, 9}, 3, 10},
        {"square 0..9 x -9..0 in quadrant 2", {50, 0, 9, -9, 0}, 1, 10},
        {"square -9..0 in quadrant 3", {50, -9, 0, -9, 0}, 2, 10},
        {"not a square: from the count", {50, 0, 9, 0, 8}, 0, 8},
        {"outside the quadrant: from the count", {50, 0, 9, 0, 9}, 2, 8},
        {"a single cell", {1, 0, 0, 0, 0}, 0, 2},
        {"far points, few of them", {3, 0, 2000000000, 0, 2000000000}, 0, 2000000001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The overload taking an extent must pick the base itself; the one taking count and base
        // supplies the expected value.
        EXPECT_EQ(TileTypeLowerBound(c.extent, c.quadrant), TileTypeLowerBound(c.extent.count, c.base));
    }
    EXPECT_EQ(TileTypeLowerBound(DrawingExtent(), 0), 0);
    EXPECT_EQ(
        TileBoundMessage(1234567),
        "\n\nERROR:  The tileset would have at least 1234567 tile types; at most 1000000 can be generated.\n\n");
}

// The editor refuses from the extent alone with exactly the lines the steps print for the
// collected points, and lets through what the steps would not refuse at the bound.
TEST(TileBound, RefusingBeforeCollectingPrintsWhatTheStepsPrint) {
    // Side 20 stays within the limit on tile types, while 26 and 40 exceed it, so both outcomes
    // are covered.
    for (int side : {20, 26, 40}) {
        SCOPED_TRACE(side);
        PointSet points = ShapeOf(Filled(side));
        const DrawingExtent extent = ExtentOf(points);
        std::string early, steps;
        GenerationReport refused, report;
        {
            CollectingSink out;
            // This call sees only the extent, not the points. The two flags tell whether the
            // origin and a tileset name are there.
            refused = RefuseBeforeCollecting(extent, true, true, 0, out);
            early = out.Text();
        }
        {
            CollectingSink out;
            report = ValidateTilesetSteps(points, 0, nullptr, out);
            steps = out.Text();
        }
        // An accepted shape must leave the early check silent, since the steps still run
        // afterwards; their own output is not compared here.
        if (side == 20) {
            EXPECT_TRUE(refused.result.Ok());
            EXPECT_EQ(early, "");
            EXPECT_TRUE(report.result.Ok());
        } else {
            EXPECT_EQ(refused.result.kind, CommandResult::Kind::Invalid);
            EXPECT_EQ(report.result.kind, CommandResult::Kind::Invalid);
            EXPECT_EQ(early, steps);
        }
    }
    // Without the origin or a tileset name the steps stop earlier: nothing to refuse here.
    CollectingSink out;
    // The same extent as the filled square of side 40, which is refused above when both flags are
    // true, so only the missing flag can make these calls pass.
    const DrawingExtent big = {1600, 0, 39, 0, 39};
    EXPECT_TRUE(RefuseBeforeCollecting(big, false, true, 0, out).result.Ok());
    EXPECT_TRUE(RefuseBeforeCollecting(big, true, false, 0, out).result.Ok());
    // Both calls share this sink, so neither may have printed anything.
    EXPECT_EQ(out.Text(), "");
}
