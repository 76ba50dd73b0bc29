// The generation steps both front ends share: argv or the grid gives the points, the steps print
// the progress lines, prepare the generator, and emit its tiles into a sink that counts them and,
// for a generation, writes them to the tileset file as they come.

#include "app/GenerateCommand.h"

#include <fstream>
#include <iostream>

#include "generator/GenerateTileset.h"
#include "tiles/Tile.h"
#include "tiles/TilesetWriter.h"

namespace {

void Failed(GenerationReport& report, GenerationReport::Failure failure, const char* reason) {
    std::cout << reason << "Tileset generation failed\n";
    report.failure = failure;
}

// Writes the one-line seed file, "SEED 7 7"; true only when it was opened, written and closed.
bool WriteSeedFile(const std::string& path) {
    if (path.empty()) return false;
    std::ofstream out(path);
    if (!out.is_open()) return false;
    out << kSeedTileName << ' ' << IntToString(kSeedX) << ' ' << IntToString(kSeedY) << '\n';
    out.close();
    return !out.fail();
}

// Counts the tiles it takes and hands them on to next, when there is one.
class CountingSink : public TileSink {
public:
    explicit CountingSink(TileSink* next = nullptr) : next(next) {}
    void Begin(long long total) override {
        if (next) next->Begin(total);
    }
    void Take(Tileset& batch) override {
        count += static_cast<long long>(batch.size());
        if (next) next->Take(batch);
    }
    long long count = 0;

private:
    TileSink* next;
};

// Counts the tiles and writes them to a tileset file as they come: holding the tiles of a large
// tileset costs more than writing them. A writer that is not open writes nothing.
class FileSink : public CountingSink {
public:
    explicit FileSink(TilesetFileWriter& writer) : writer(writer) {}
    void Take(Tileset& batch) override {
        CountingSink::Take(batch);
        writer.Write(batch);
    }

private:
    TilesetFileWriter& writer;
};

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

// Finds the origin and prepares the generator; false after the failure lines.
bool Prepare(const PointSet& points, int quadrant, GenerationReport& report, PreparedGenerator& prepared) {
    const int origin = points.IndexOf(0, 0);
    if (origin < 0) {
        Failed(report, GenerationReport::NoOrigin,
               "The origin point (0, 0) must be selected to create a valid fractal definition.\n");
        return false;
    }
    const Point& p = points.At(static_cast<std::size_t>(origin));
    std::cout << "Point (" << IntToString(p.x) << ", " << IntToString(p.y) << ") used as origin\n";
    if (!PrepareGenerator(points, quadrant, prepared)) {
        Failed(report, GenerationReport::IllegalFractal, "");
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

}  // namespace

bool IsLargeTileset(long long tileCount) { return tileCount > kLargeTilesetTileTypes; }

std::string LargeTilesetWarning(long long tileCount) {
    return "Warning:  The tileset you have created consists of " + IntToString(tileCount) +
           " unique tiletypes.\n"
           "That is a very large number and may be very difficult to load in the simulator.";
}

GenerationReport GenerateTilesetFiles(const PointSet& points, int quadrant, const std::string& tilesetPath,
                                      const std::string& seedPath,
                                      const std::function<void(long long)>& largeTileset) {
    GenerationReport report;
    if (!CountPoints(points, report)) return report;
    if (tilesetPath.empty()) {
        Failed(report, GenerationReport::NoTilesetFile,
               "An output file for the tileset must be specified.\n");
        return report;
    }
    PreparedGenerator prepared;
    if (!Prepare(points, quadrant, report, prepared)) return report;

    // The file is written while the tiles are built; the count and the outcome are reported
    // after, in the usual order.
    TilesetFileWriter writer;
    const bool opened = writer.Open(tilesetPath);
    FileSink sink(writer);
    EmitTiles(prepared, sink);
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

namespace {

// The steps of validation, with the tiles handed on to tiles when it is given.
GenerationReport CheckAndCount(const PointSet& points, int quadrant, TileSink* tiles,
                               const std::function<void(long long)>& largeTileset) {
    GenerationReport report;
    PreparedGenerator prepared;
    if (!CountPoints(points, report) || !Prepare(points, quadrant, report, prepared)) return report;
    CountingSink sink(tiles);
    EmitTiles(prepared, sink);
    ReportCount(sink.count, report, largeTileset);
    return report;
}

}  // namespace

GenerationReport ValidateTilesetSteps(const PointSet& points, int quadrant,
                                      const std::function<void(long long)>& largeTileset) {
    return CheckAndCount(points, quadrant, nullptr, largeTileset);
}

GenerationReport GenerateTilesetSteps(const PointSet& points, int quadrant, TileSink& tiles,
                                      const std::function<void(long long)>& largeTileset) {
    return CheckAndCount(points, quadrant, &tiles, largeTileset);
}
