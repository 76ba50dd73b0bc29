// The generation steps both front ends share: the front end gives the points, the steps print
// the progress lines, refuse a drawing far beyond the cap early, prepare the generator, and emit
// its tiles into a sink that counts them and, for a generation, writes them to the tileset file
// as they come.

#include "app/GenerateCommand.h"

#include <algorithm>
#include <iostream>

#include "generator/GenerateTileset.h"
#include "model/AtomicFile.h"
#include "tiles/Tile.h"
#include "tiles/TilesetWriter.h"

namespace {

void Failed(GenerationReport& report, GenerationReport::Failure failure, const std::string& reason) {
    std::cout << reason << "Tileset generation failed\n";
    report.failure = failure;
    report.reason = reason.empty() ? reason : reason.substr(0, reason.size() - 1);
}

// Writes the one-line seed file, "SEED 7 7"; true only when it was created, written and put in
// place.
bool WriteSeedFile(const std::string& path) {
    if (path.empty()) return false;
    return WriteFileAtomically(
        path, std::string(kSeedTileName) + " " + IntToString(kSeedX) + " " + IntToString(kSeedY) + "\n");
}

// Thrown by the sink when the run is cancelled, to leave the generator at once; caught by the
// steps below, never outside this file.
struct GenerationCancelled {};

// Counts the tiles it takes and hands them on to next, when there is one. Reports to progress,
// when given, and stops the run between two batches when it is cancelled.
class CountingSink : public TileSink {
public:
    CountingSink(TileSink* next, GenerationProgress* progress) : next(next), progress(progress) {}
    void Begin(long long total) override {
        if (progress) {
            progress->total = total;
            if (progress->cancel) throw GenerationCancelled();
        }
        if (next) next->Begin(total);
    }
    void Take(Tileset& batch) override {
        count += static_cast<long long>(batch.size());
        Pass(batch);
        if (next) next->Take(batch);
        if (progress) {
            progress->done = count;
            if (progress->cancel) throw GenerationCancelled();
        }
    }
    long long count = 0;

protected:
    // What a derived sink does with a batch before it goes on.
    virtual void Pass(Tileset&) {}

private:
    TileSink* next;
    GenerationProgress* progress;
};

// Counts the tiles and writes them to a tileset file as they come: holding the tiles of a large
// tileset costs more than writing them. A writer that is not open writes nothing.
class FileSink : public CountingSink {
public:
    FileSink(TilesetFileWriter& writer, GenerationProgress* progress)
        : CountingSink(nullptr, progress), writer(writer) {}

protected:
    void Pass(Tileset& batch) override { writer.Write(batch); }

private:
    TilesetFileWriter& writer;
};

// The refusal at the tile bound: the bound's message and the failure line.
void RefuseAtBound(GenerationReport& report, long long bound) {
    std::cout << TileBoundMessage(bound);
    Failed(report, GenerationReport::IllegalFractal, "");
}

// Prints "Generating tileset...\n" and the number of points; false after the failure lines when
// there are none.
bool CountPoints(const PointSet& points, GenerationReport& report) {
    std::cout << "Generating tileset...\n";
    if (points.Size() == 0) {
        Failed(report, GenerationReport::NoPoints,
               "No points have been selected.  Please select a set of connected points.\n");
        return false;
    }
    std::cout << IntToString(static_cast<long long>(points.Size())) << " points selected\n";
    return true;
}

// Finds the origin, refuses a drawing whose tile bound already passes the cap before the
// generator builds its growth tree, and prepares the generator; false after the failure lines.
bool Prepare(const PointSet& points, int quadrant, GenerationReport& report, PreparedGenerator& prepared) {
    const int origin = points.IndexOf(0, 0);
    if (origin < 0) {
        Failed(report, GenerationReport::NoOrigin,
               "The origin point (0, 0) must be selected to create a valid fractal definition.\n");
        return false;
    }
    const Point& p = points.At(static_cast<std::size_t>(origin));
    std::cout << "Point (" << IntToString(p.x) << ", " << IntToString(p.y) << ") used as origin\n";
    const long long bound = TileTypeLowerBound(ExtentOf(points), quadrant);
    if (bound > kMaxTileTypes) {
        RefuseAtBound(report, bound);
        return false;
    }
    if (!PrepareGenerator(points, quadrant, prepared)) {
        Failed(report, GenerationReport::IllegalFractal, "");
        return false;
    }
    return true;
}

// Emits the tiles into sink; false after the cancellation line when the run was cancelled.
bool Emit(const PreparedGenerator& prepared, TileSink& sink, GenerationReport& report) {
    try {
        EmitTiles(prepared, sink);
    } catch (const GenerationCancelled&) {
        std::cout << "Tileset generation cancelled\n";
        report.failure = GenerationReport::Cancelled;
        report.reason = "Tileset generation cancelled";
        return false;
    }
    return true;
}

// The count line, and the large-tileset callback when it applies.
void ReportCount(long long count, GenerationReport& report,
                 const std::function<void(long long)>& largeTileset) {
    report.tileCount = count;
    std::cout << "Tileset created with " << IntToString(count) << " tiletypes\n";
    if (IsLargeTileset(count) && largeTileset) largeTileset(count);
}

// The steps of validation, with the tiles handed on to tiles when it is given.
GenerationReport CheckAndCount(const PointSet& points, int quadrant, TileSink* tiles,
                               const std::function<void(long long)>& largeTileset,
                               GenerationProgress* progress) {
    GenerationReport report;
    PreparedGenerator prepared;
    if (!CountPoints(points, report) || !Prepare(points, quadrant, report, prepared)) return report;
    CountingSink sink(tiles, progress);
    if (!Emit(prepared, sink, report)) return report;
    ReportCount(sink.count, report, largeTileset);
    return report;
}

}  // namespace

bool IsLargeTileset(long long tileCount) { return tileCount > kLargeTilesetTileTypes; }

std::string LargeTilesetWarning(long long tileCount) {
    return "Warning:  The tileset you have created consists of " + IntToString(tileCount) +
           " unique tiletypes.\n"
           "That is a very large number and may be very difficult to load in the simulator.";
}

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
    if (bound <= kMaxTileTypes) return report;
    std::cout << "Generating tileset...\n"
              << IntToString(extent.count) << " points selected\n"
              << "Point (0, 0) used as origin\n";
    RefuseAtBound(report, bound);
    return report;
}

GenerationReport GenerateTilesetFiles(const PointSet& points, int quadrant, const std::string& tilesetPath,
                                      const std::string& seedPath,
                                      const std::function<void(long long)>& largeTileset,
                                      GenerationProgress* progress) {
    GenerationReport report;
    if (!CountPoints(points, report)) return report;
    if (tilesetPath.empty()) {
        Failed(report, GenerationReport::NoTilesetFile,
               "An output file for the tileset must be specified.\n");
        return report;
    }
    PreparedGenerator prepared;
    if (!Prepare(points, quadrant, report, prepared)) return report;

    // The file is written while the tiles are built and put in place when it is complete; the
    // count and the outcome are reported after, in the usual order. A cancelled run's file is
    // dropped with the writer.
    TilesetFileWriter writer;
    const bool opened = writer.Open(tilesetPath);
    FileSink sink(writer, progress);
    if (!Emit(prepared, sink, report)) return report;
    const bool written = opened && writer.Close();
    ReportCount(sink.count, report, largeTileset);

    if (!written) {
        Failed(report, GenerationReport::TilesetWrite,
               "Failed to write tiletype definitions to output file.\n");
        return report;
    }
    report.tilesetWritten = true;
    std::cout << "Tileset successfully written to output file '" << tilesetPath << "'\n";

    report.seedWritten = WriteSeedFile(seedPath);
    if (report.seedWritten)
        std::cout << "Seed successfully written to seed file '" << seedPath << "'\n";
    else
        std::cout << "Failed to write seed definition file.\nSeed file generation failed\n";
    std::cout << "Tileset generation completed successfully.";
    return report;
}

GenerationReport CountTileTypesSteps(const PointSet& points, int quadrant,
                                     const std::function<void(long long)>& largeTileset) {
    GenerationReport report;
    PreparedGenerator prepared;
    if (!CountPoints(points, report) || !Prepare(points, quadrant, report, prepared)) return report;
    ReportCount(prepared.tileCount, report, largeTileset);
    return report;
}

GenerationReport ValidateTilesetSteps(const PointSet& points, int quadrant,
                                      const std::function<void(long long)>& largeTileset) {
    return CheckAndCount(points, quadrant, nullptr, largeTileset, nullptr);
}

GenerationReport GenerateTilesetSteps(const PointSet& points, int quadrant, TileSink& tiles,
                                      const std::function<void(long long)>& largeTileset,
                                      GenerationProgress* progress) {
    return CheckAndCount(points, quadrant, &tiles, largeTileset, progress);
}
