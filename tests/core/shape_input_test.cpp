// What both front ends share about a shape: loading it with its quadrant, and the default names
// of its output files.

#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "TestUtil.h"
#include "commands/ShapeInput.h"

using namespace vantrel::model;
using namespace vantrel::commands;

TEST(LoadShape, ReadsThePointsAndTheQuadrantTheyAreDrawnIn) {
    for (const QuadrantCase& c : QuadrantCases()) {
        SCOPED_TRACE(c.shape);
        TempFile file(c.shape, ".pts");
        PointSet points;
        points.Add(Point(7, 7, 1));  // replaced, not kept
        int quadrant = -1;
        ASSERT_TRUE(LoadShape(file.Path(), points, quadrant, Quiet()));
        EXPECT_EQ(quadrant, c.quadrant);
        // Asserted, since the loop below indexes c.points by the size of the set.
        ASSERT_EQ(points.Size(), c.points.size());
        for (std::size_t i = 0; i < points.Size(); ++i)
            EXPECT_EQ(std::make_pair(points.At(i).x, points.At(i).y), c.points[i]);
    }
    EXPECT_EQ(QuadrantOfPoints(PointSet()), 0);

    TempFile empty("no tuples", ".pts");
    // A file that can be read but holds no tuple fails here too, though PointSet::ReadFile accepts
    // one. On either failure quadrant keeps the value it came with, 5.
    for (const std::string& path : {std::string("/nonexistent-dir/shape.pts"), empty.Path()}) {
        PointSet points;
        int quadrant = 5;
        EXPECT_FALSE(LoadShape(path, points, quadrant, Quiet()));
        EXPECT_EQ(quadrant, 5);
    }
    EXPECT_EQ(ReadFailureMessage("a b.pts"), "Failed to read point set from input file 'a b.pts'");
}

TEST(CompanionFileName, ReplacesOrAddsTheExtension) {
    struct Case {
        const char* shape;
        const char* ext;
        const char* companion;
    };
    // Only what follows the last dot of the file name is replaced: a.b.pts keeps a.b, and the dot
    // in run.1 belongs to a directory. A name whose only dot comes first, such as .pts, has no
    // extension, so one is added. "sq." has an empty one, so its dot isn't doubled.
    const Case cases[] = {
        {"/data/sq.pts", "tds", "/data/sq.tds"},
        {"/data/sq.pts", "tdp", "/data/sq.tdp"},
        {"sq", "tds", "sq.tds"},
        {"a.b.pts", "tdp", "a.b.tdp"},
        {"/data/run.1/sq", "tdp", "/data/run.1/sq.tdp"},
        {"/data/sq.old.pts", "tds", "/data/sq.old.tds"},
        {"/data/.pts", "tds", "/data/.pts.tds"},
        {"dir/.hidden", "tds", "dir/.hidden.tds"},
        {"sq.", "tds", "sq.tds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        EXPECT_EQ(CompanionFileName(c.shape, c.ext), c.companion);
    }
}
