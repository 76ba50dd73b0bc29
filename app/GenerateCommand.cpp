#include "app/GenerateCommand.h"

#include <fstream>
#include <iostream>

#include "generator/GenerateTileset.h"
#include "tiles/Tile.h"
#include "tiles/TilesetWriter.h"

static void Failed(GenerationReport& report, GenerationReport::Failure failure, const char* reason) {
    std::cout << reason << "Tileset generation failed\n";
    report.failure = failure;
}

// Writes the one-line seed file; true only when it was opened, written and closed.
static bool WriteSeedFile(const std::string& path) {
    if (path.empty()) return false;
    std::ofstream out(path);
    if (!out.is_open()) return false;
    out << "SEED 7 7\n";
    out.close();
    return !out.fail();
}

bool IsLargeTileset(long long tileCount) { return tileCount > 7000; }

namespace {

// Counts the generated tiles and, when a path is given, writes them to that tileset file as
// they come: holding the tiles of a large tileset costs more than writing them.
// When another sink is given, the tiles go on to it after they are written.
class FileSink : public TileSink {
public:
    FileSink(const std::string* path, TileSink* next) : path(path), next(next) {}
    void Begin(long long total) override {
        if (path) opened = writer.Open(*path);
        if (next) next->Begin(total);
    }
    void Take(Tileset& batch) override {
        count += static_cast<long long>(batch.size());
        if (opened) writer.Write(batch);
        if (next) next->Take(batch);
    }
    // True when the file was opened and every write and the closing succeeded.
    bool Finish() { return opened && writer.Close(); }

    long long count = 0;

private:
    const std::string* path;
    TileSink* next;
    TilesetFileWriter writer;
    bool opened = false;
};

}  // namespace

// The steps shared by generation and validation; tilesetPath null means no file is asked for
// or written, and tiles, when given, receives the tiles as they are built.
static GenerationReport RunGenerationSteps(PointSet& points, int quadrant, const std::string* tilesetPath,
                                           const std::string& seedPath, TileSink* tiles,
                                           const std::function<void(long long)>& largeTileset) {
    GenerationReport report;
    std::cout << "Generating tileset...\n";
    if (points.Size() == 0) {
        Failed(report, GenerationReport::NoPoints,
               "No points have been selected.  Please select a set of connected points.\n");
        return report;
    }
    std::cout << IntToString(static_cast<long long>(points.Size())) << " points selected\n";
    if (tilesetPath && tilesetPath->empty()) {
        Failed(report, GenerationReport::NoTilesetFile,
               "An output file for the tileset must be specified.\n");
        return report;
    }
    for (std::size_t i = 0; i < points.Size(); ++i) points.At(i).id = static_cast<int>(i);
    const int origin = points.IndexOf(0, 0);
    if (origin < 0) {
        Failed(report, GenerationReport::NoOrigin,
               "The origin point (0, 0) must be selected to create a valid fractal definition.\n");
        return report;
    }
    std::cout << "Point (" << IntToString(points.At(static_cast<std::size_t>(origin)).x) << ", "
              << IntToString(points.At(static_cast<std::size_t>(origin)).y) << ") used as origin\n";
    points.originIndex = origin;

    // The file is written while the tiles are built (it is opened only once the definition is
    // valid); the count and the outcome are reported after, in the usual order.
    FileSink sink(tilesetPath, tiles);
    if (!GenerateTileset(points, sink, quadrant)) {
        Failed(report, GenerationReport::IllegalFractal, "");
        return report;
    }
    const bool written = sink.Finish();
    report.tileCount = sink.count;
    std::cout << "Tileset created with " << IntToString(report.tileCount) << " tiletypes\n";
    if (IsLargeTileset(report.tileCount) && largeTileset) largeTileset(report.tileCount);
    if (!tilesetPath) return report;

    if (!written) {
        Failed(report, GenerationReport::TilesetWrite,
               "Failed to write tiletype definitions to output file.\n");
        return report;
    }
    report.tilesetWritten = true;
    std::cout << "Tileset successfully written to output file '" << *tilesetPath << "'\n";

    report.seedWritten = WriteSeedFile(seedPath);
    if (report.seedWritten)
        std::cout << "Seed successfully written to seed file '" << seedPath << "'\n";
    else
        std::cout << "Failed to write seed definition file.\nSeed file generation failed\n";
    std::cout << "Tileset generation completed successfully.";
    return report;
}

GenerationReport GenerateTilesetFiles(PointSet& points, int quadrant, const std::string& tilesetPath,
                                      const std::string& seedPath,
                                      const std::function<void(long long)>& largeTileset) {
    return RunGenerationSteps(points, quadrant, &tilesetPath, seedPath, nullptr, largeTileset);
}

GenerationReport ValidateTilesetSteps(PointSet& points, int quadrant,
                                      const std::function<void(long long)>& largeTileset) {
    return RunGenerationSteps(points, quadrant, nullptr, std::string(), nullptr, largeTileset);
}

GenerationReport GenerateTilesetSteps(PointSet& points, int quadrant, TileSink& tiles,
                                      const std::function<void(long long)>& largeTileset) {
    return RunGenerationSteps(points, quadrant, nullptr, std::string(), &tiles, largeTileset);
}
