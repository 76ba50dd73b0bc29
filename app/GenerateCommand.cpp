#include "app/GenerateCommand.h"

#include <algorithm>
#include <iostream>

#include "generator/GenerateTileset.h"
#include "model/AtomicFile.h"
#include "tiles/Tile.h"
#include "tiles/TilesetWriter.h"

static void Failed(GenerationReport& report, GenerationReport::Failure failure, const std::string& reason) {
    std::cout << reason << "Tileset generation failed\n";
    report.failure = failure;
    report.reason = reason.empty() ? reason : reason.substr(0, reason.size() - 1);
}

// Writes the one-line seed file; true only when it was created, written and put in place.
static bool WriteSeedFile(const std::string& path) {
    if (path.empty()) return false;
    return WriteFileAtomically(path, "SEED 7 7\n");
}

bool IsLargeTileset(long long tileCount) { return tileCount > 7000; }

namespace {

// Thrown by the sink when the run is cancelled, to leave the generator at once; caught by the
// steps below, never outside this file.
struct GenerationCancelled {};

// Counts the generated tiles and, when a path is given, writes them to that tileset file as
// they come: holding the tiles of a large tileset costs more than writing them.
// When another sink is given, the tiles go on to it after they are written. Reports to progress,
// when given, and stops the run between two batches when it is cancelled.
class FileSink : public TileSink {
public:
    FileSink(const std::string* path, TileSink* next, GenerationProgress* progress)
        : path(path), next(next), progress(progress) {}
    void Begin(long long total) override {
        if (progress) {
            progress->total = total;
            if (progress->cancel) throw GenerationCancelled();
        }
        if (path) opened = writer.Open(*path);
        if (next) next->Begin(total);
    }
    void Take(Tileset& batch) override {
        count += static_cast<long long>(batch.size());
        if (opened) writer.Write(batch);
        if (next) next->Take(batch);
        if (progress) {
            progress->done = count;
            if (progress->cancel) throw GenerationCancelled();
        }
    }
    // True when the file was opened and every write, the closing and the replacing succeeded.
    bool Finish() { return opened && writer.Close(); }

    long long count = 0;

private:
    const std::string* path;
    TileSink* next;
    GenerationProgress* progress;
    TilesetFileWriter writer;  // an unfinished file is dropped with the writer
    bool opened = false;
};

// The refusal at the tile bound: the bound's message and the failure line.
void RefuseAtBound(GenerationReport& report, long long bound) {
    std::cout << TileBoundMessage(bound);
    Failed(report, GenerationReport::IllegalFractal, "");
}

}  // namespace

DrawingExtent ExtentOf(const PointSet& points) {
    DrawingExtent extent;
    extent.count = static_cast<long long>(points.Size());
    if (points.Size() == 0) return extent;
    extent.minX = extent.maxX = points.At(0).x;
    extent.minY = extent.maxY = points.At(0).y;
    for (const Point& p : points.Points()) {
        extent.minX = std::min<long long>(extent.minX, p.x);
        extent.maxX = std::max<long long>(extent.maxX, p.x);
        extent.minY = std::min<long long>(extent.minY, p.y);
        extent.maxY = std::max<long long>(extent.maxY, p.y);
    }
    return extent;
}

GenerationReport RefuseBeforeCollecting(const DrawingExtent& extent, bool hasOrigin, bool tilesetNamed,
                                        int quadrant) {
    GenerationReport report;
    if (extent.count < 1 || !tilesetNamed || !hasOrigin) return report;
    const long long bound = TileTypeLowerBound(extent, quadrant);
    if (bound <= maxTileTypes) return report;
    std::cout << "Generating tileset...\n"
              << IntToString(extent.count) << " points selected\n"
              << "Point (0, 0) used as origin\n";
    RefuseAtBound(report, bound);
    return report;
}

// The steps shared by generation and validation; tilesetPath null means no file is asked for
// or written, and tiles, when given, receives the tiles as they are built.
static GenerationReport RunGenerationSteps(PointSet& points, int quadrant, const std::string* tilesetPath,
                                           const std::string& seedPath, TileSink* tiles,
                                           const std::function<void(long long)>& largeTileset,
                                           GenerationProgress* progress) {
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

    // A drawing far beyond the cap is refused before the generator builds its growth tree.
    const long long bound = TileTypeLowerBound(ExtentOf(points), quadrant);
    if (bound > maxTileTypes) {
        RefuseAtBound(report, bound);
        return report;
    }

    // The file is written while the tiles are built (it is opened only once the definition is
    // valid); the count and the outcome are reported after, in the usual order.
    FileSink sink(tilesetPath, tiles, progress);
    try {
        if (!GenerateTileset(points, sink, quadrant)) {
            Failed(report, GenerationReport::IllegalFractal, "");
            return report;
        }
    } catch (const GenerationCancelled&) {
        std::cout << "Tileset generation cancelled\n";
        report.failure = GenerationReport::Cancelled;
        report.reason = "Tileset generation cancelled";
        return report;  // the sink drops the unfinished file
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
                                      const std::function<void(long long)>& largeTileset,
                                      GenerationProgress* progress) {
    return RunGenerationSteps(points, quadrant, &tilesetPath, seedPath, nullptr, largeTileset, progress);
}

GenerationReport ValidateTilesetSteps(PointSet& points, int quadrant,
                                      const std::function<void(long long)>& largeTileset) {
    return RunGenerationSteps(points, quadrant, nullptr, std::string(), nullptr, largeTileset, nullptr);
}

GenerationReport GenerateTilesetSteps(PointSet& points, int quadrant, TileSink& tiles,
                                      const std::function<void(long long)>& largeTileset) {
    return RunGenerationSteps(points, quadrant, nullptr, std::string(), &tiles, largeTileset, nullptr);
}
