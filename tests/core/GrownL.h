#ifndef VANTREL_TESTS_CORE_GROWNL_H
#define VANTREL_TESTS_CORE_GROWNL_H

// The Sierpinski L's tileset grown in a simulator, for the tests of the assembly's pictures and
// texts.

#include <gtest/gtest.h>

#include <vector>

#include "TestUtil.h"
#include "assembly/Simulator.h"
#include "assembly/TileTypes.h"
#include "editor/ShapeCommands.h"
#include "model/PointSet.h"
#include "pictures/AssemblyRenderer.h"
#include "tiles/Tile.h"

// The Sierpinski L (0,0), (1,0), (0,1) in grid order.
inline vantrel::model::PointSet SierpinskiL() {
    vantrel::model::PointSet points;
    points.Add(vantrel::model::Point(0, 0, -1));
    points.Add(vantrel::model::Point(1, 0, -1));
    points.Add(vantrel::model::Point(0, 1, -1));
    return points;
}

// The L's tileset grown from its seed to count tiles (and no further than limit, when given),
// kept alive for the simulator; with recordOrder the simulator keeps the attachment numbers.
struct GrownL {
    vantrel::tiles::Tileset tiles;
    std::vector<vantrel::assembly::SeedPlacement> seeds;
    vantrel::assembly::TileTypes types;
    std::vector<vantrel::pictures::Rgb> palette;
    vantrel::assembly::Simulator simulator;
    vantrel::pictures::AssemblySummaries summaries;

    explicit GrownL(long long count, long long limit = 0, bool recordOrder = false) {
        vantrel::model::CollectingSink quiet;
        EXPECT_TRUE(vantrel::editor::TilesetOfDrawing(SierpinskiL(), 0, tiles, seeds, quiet));
        EXPECT_TRUE(vantrel::assembly::CompileTileTypes(tiles, types, quiet));
        palette = vantrel::pictures::MakePalette(types);
        vantrel::assembly::SimulationOptions options;
        options.maxTiles = limit > 0 ? limit : count;
        options.recordOrder = recordOrder;
        EXPECT_TRUE(simulator.Start(types, seeds, options, quiet));
        simulator.Run(count);
    }
};

#endif
