/*
 * Turns a tileset and its single seed tile into a file for another simulator, printing one result
 * line or the reason for refusing. Three entry points take tiles in memory, a tileset file with
 * its seed file, or a shape generated on the spot; each gathers tiles and seed in its own way and
 * ends in WriteExport. That function checks the seed and field size before it opens the output.
 * The entry points run inside Guarded, so a standard exception thrown on the way becomes a printed
 * line and a FileError status.
 */
#include "app/ExportCommand.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <new>

#include "app/GenerateCommand.h"
#include "generator/GenerateTileset.h"
#include "model/AtomicFile.h"
#include "tiles/TilesetWriter.h"

namespace {

// Keeps the generated tiles in one list.
class KeepingSink : public TileSink {
public:
    explicit KeepingSink(Tileset& tiles) : tiles(tiles) {}
    void Begin(long long count) override { ReserveTiles(tiles, static_cast<std::size_t>(count)); }
    void Take(Tileset& batch) override {
        // Moves the tiles out, so the batch keeps its length but its elements hold no dependable
        // content afterwards.
        for (Tile& tile : batch) tiles.push_back(std::move(tile));
    }

private:
    // Borrowed from the caller, and must outlive the sink.
    Tileset& tiles;
};

// True when both paths name one existing file.
bool SameFile(const std::string& a, const std::string& b) {
    // The overload with an error code reports a missing path through error instead of throwing, so
    // an output file that does not exist yet counts as different.
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

// The base of a valid shape: its side, one more than its largest coordinate in size.
int BaseOf(const PointSet& points) {
    // Signs are dropped because a shape may lie in any quadrant: points reaching x = -2 and y = 1
    // give most = 2 and a base of 3. The origin alone gives 1.
    long long most = 0;
    for (const Point& p : points.Points()) most = std::max({most, std::llabs(p.x), std::llabs(p.y)});
    return static_cast<int>(most + 1);
}

ExportStatus WriteExport(const Tileset& tiles, const std::vector<SeedTile>& seeds, int growth, int base,
                         const ExportSettings& settings, const std::string& path) {
    const char* format = SimulatorFormatName(settings.format);
    // Must come first: everything below reads seeds[0] and uses its type as an index into tiles.
    if (seeds.size() != 1) {
        std::cout << "The " << format << " export takes a seed of one tile; this seed has " << seeds.size()
                  << "\n";
        return ExportStatus::NotExportable;
    }
    if (settings.fieldSize != 0 && !IsFieldSize(settings.fieldSize)) {
        std::cout << "The field size " << settings.fieldSize << " is not a power of two from 32 to 65536\n";
        return ExportStatus::FileError;
    }
    SimulatorExport plan;
    plan.tiles = &tiles;
    plan.seedType = seeds[0].type;
    plan.source = settings.source;
    // Only a negative growth is replaced, and the result may still be negative when the seed tile
    // shows no quadrant; the closing line then says the seed is in the middle.
    if (growth < 0) growth = GrowthQuadrantOfSeed(tiles[plan.seedType]);
    long long size = settings.fieldSize;
    // Bases 0 (unknown) and 1 (a lone origin point) both fall back to the default field.
    if (size == 0) size = base >= 2 ? FieldSizeForBase(base) : defaultFieldSize;
    plan.field = PlaceSeed(size, growth, base);
    plan.glues = NumberGlues(tiles);
    PrintExportWarnings(plan);

    // Opened only after the checks have passed, so a refused export does not touch path. The new
    // content takes its place at Commit.
    AtomicFile file(path);
    if (!file.IsOpen()) {
        std::cout << "Cannot create the export file '" << path << "'\n";
        return ExportStatus::FileError;
    }
    WriteSimulatorExport(plan, settings.format, file.Stream());
    if (!file.Commit()) {
        std::cout << "Failed to write the export file '" << path << "'\n";
        return ExportStatus::FileError;
    }
    std::cout << "Exported " << tiles.size() << " tile types with " << plan.glues.glues.size()
              << " glue numbers to '" << path << "' for " << format << ": a " << size << " x " << size
              << " field, the seed tile '" << WrittenName(tiles[plan.seedType]) << "' at row "
              << plan.field.seedRow << ", column " << plan.field.seedColumn;
    if (plan.field.growth < 0) std::cout << " (in the middle: the seed tile shows no growth quadrant)";
    if (plan.field.stages >= 0) std::cout << "; it holds stage " << plan.field.stages << " of the fractal";
    std::cout << "\n";
    return ExportStatus::Written;
}

// Runs an export step, turning a failure to get memory into a message line.
template <typename Step>
ExportStatus Guarded(Step step) {
    // bad_alloc derives from std::exception, so its handler has to stand first to be reached. Both
    // handlers fall through to FileError.
    try {
        return step();
    } catch (const std::bad_alloc&) {
        std::cout << "Not enough memory to export the tileset\n";
    } catch (const std::exception& e) {
        std::cout << "The export failed: " << e.what() << "\n";
    }
    return ExportStatus::FileError;
}

}  // namespace

bool ExportWouldOverwrite(const std::string& path, const std::vector<std::string>& inputs) {
    for (const std::string& input : inputs) {
        if (!SameFile(input, path)) continue;
        std::cout << "The export file '" << path << "' is the input file '" << input
                  << "'; choose another output file\n";
        return true;
    }
    return false;
}

ExportStatus ExportTilesetFile(const Tileset& tiles, const std::vector<SeedTile>& seeds, int growth, int base,
                               const ExportSettings& settings, const std::string& path) {
    return Guarded([&]() { return WriteExport(tiles, seeds, growth, base, settings, path); });
}

ExportStatus ExportTilesetFiles(const std::string& tilesetPath, const std::string& seedPath,
                                const ExportSettings& settings, const std::string& path) {
    return Guarded([&]() {
        // Compared before anything is read, so a refusal costs no parsing.
        if (ExportWouldOverwrite(path, {tilesetPath, seedPath})) return ExportStatus::FileError;
        Tileset tiles;
        std::vector<SeedTile> seeds;
        // The order matters: the seed file is read against the tiles that the first call has just
        // filled.
        if (!ReadTilesetFile(tilesetPath, tiles) || !ReadSeedFile(seedPath, tiles, seeds))
            return ExportStatus::FileError;
        return WriteExport(tiles, seeds, -1, 0, settings, path);
    });
}

ExportStatus ExportShape(PointSet& points, int quadrant, const ExportSettings& settings,
                         const std::string& path, const std::function<void(long long)>& largeTileset) {
    return Guarded([&]() {
        Tileset tiles;
        KeepingSink sink(tiles);
        const GenerationReport report = GenerateTilesetSteps(points, quadrant, sink, largeTileset);
        // The generation steps have already printed why they stopped, so no line is added here.
        if (report.failure != GenerationReport::None) return ExportStatus::NotExportable;
        std::vector<SeedTile> seeds(1);
        seeds[0].name = "SEED";
        // Stops at the first tile named SEED, as its index makes the type non-negative; a type
        // still negative after the loop means no tile matched.
        for (std::size_t i = 0; i < tiles.size() && seeds[0].type < 0; ++i)
            if (WrittenName(tiles[i]) == "SEED") seeds[0].type = static_cast<int>(i);
        if (seeds[0].type < 0) {
            std::cout << "The generated tileset has no tile SEED\n";
            return ExportStatus::NotExportable;
        }
        // The shape gives both values that a tileset file leaves open: the growth quadrant and the
        // base, which sizes the field and lets the stages be counted.
        return WriteExport(tiles, seeds, quadrant, BaseOf(points), settings, path);
    });
}
