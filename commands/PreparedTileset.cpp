/*
 * Runs the tileset generator into memory instead of into files and gathers what a later growth or
 * export needs beside the tiles. PrepareTileset hands the generator a sink that stores every batch
 * and remembers where the seed landed, then copies the quadrant, side and turned shape from the
 * generator that the same call filled. PrepareFractalShape takes the shorter path to the shape
 * alone, with no tiles made.
 */
#include "commands/PreparedTileset.h"

#include <utility>

#include "generator/GenerateTileset.h"
#include "tiles/TilesetWriter.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::generator;
using namespace vantrel::assembly;

namespace vantrel::commands {

namespace {

// Collects the tiles and notes the seed: the generator hands it over as the last tile of its
// first batch.
class SeedNotingCollector : public TileSink {
public:
    explicit SeedNotingCollector(Tileset& tiles) : collector(tiles), tiles(tiles) {}
    void Begin(long long count) override { collector.Begin(count); }
    void Take(Tileset& batch) override {
        collector.Take(batch);
        // Reads the size after the collector has taken the batch, and only until the first tiles
        // are in: a first batch of 5 tiles gives index 4, and later batches leave it alone.
        if (seedType < 0 && !tiles.empty()) seedType = static_cast<int>(tiles.size()) - 1;
    }
    int seedType = -1;

private:
    TileCollector collector;
    Tileset& tiles;
};

}  // namespace

GenerationReport PrepareTileset(const PointSet& points, int quadrant, PreparedTileset& prepared,
                                MessageSink& out, const std::function<void(long long)>& largeTileset,
                                GenerationProgress* progress) {
    // Filled apart from prepared and moved over at the end, so an early return never leaves
    // prepared half filled.
    PreparedTileset made;
    SeedNotingCollector collector(made.tiles);
    PreparedGenerator generator;
    GenerationReport report =
        GenerateTilesetSteps(points, quadrant, collector, largeTileset, out, progress, &generator);
    if (!report.result.Ok()) return report;
    made.seedType = collector.seedType;
    if (made.seedType < 0 ||
        WrittenName(made.tiles[static_cast<std::size_t>(made.seedType)]) != kSeedTileName) {
        // The generator always hands the seed over first; this guards the order it promises.
        out.Error("The shape's tileset has no tile SEED.\n");
        // The generation itself reported success, so its result must be replaced or the caller
        // would go on with a tileset that has no seed.
        report.result =
            CommandResult::Failure(CommandResult::Kind::Failed, "The shape's tileset has no tile SEED.");
        return report;
    }
    made.quadrant = generator.quadrant;
    made.base = generator.base;
    made.shape = FractalShapeOf(generator);
    prepared = std::move(made);
    return report;
}

bool PrepareFractalShape(const PointSet& points, int quadrant, FractalShape& shape, MessageSink& out,
                         DefinitionFault* fault) {
    PreparedGenerator generator;
    if (!PrepareGenerator(points, quadrant, generator, out, fault)) return false;
    shape = FractalShapeOf(generator);
    return true;
}

}  // namespace vantrel::commands
