// The generation steps both front ends share: the front end gives the points, the steps print
// the progress lines, refuse a drawing far beyond the cap early, prepare the generator, and emit
// its tiles into a sink that counts them and, for a generation, writes them to the tileset file
// as they come.

#include "commands/GenerateCommand.h"

#include <algorithm>

#include "generator/GenerateTileset.h"
#include "model/AtomicFile.h"
#include "tiles/Tile.h"
#include "tiles/TilesetWriter.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::generator;

namespace vantrel::commands {

namespace {

// Ends the steps at a failure of kind (Invalid for a drawing that is not a legal definition,
// Failed for a file): the reason (one error line with its line end, or empty when the
// generator's error line, the last one out has seen, says why) and "Tileset generation failed".
void Failed(GenerationReport& report, CommandResult::Kind kind, const std::string& reason,
            ErrorNotingSink& out, const char* code = "") {
    if (!reason.empty()) out.Error(reason);
    out.Message("Tileset generation failed\n");
    report.result = CommandResult::Failure(kind, out.LastError(), code);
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
            if (progress->betweenBatches) progress->betweenBatches();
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
            if (progress->betweenBatches) progress->betweenBatches();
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
void RefuseAtBound(GenerationReport& report, long long bound, ErrorNotingSink& out) {
    WriteMarkedText(out, TileBoundMessage(bound));
    Failed(report, CommandResult::Kind::Invalid, "", out,
           DefinitionFaultCode(DefinitionFault::TooManyTileTypes));
}

// Prints "Generating tileset...\n" and the number of points; false after the failure lines when
// there are none.
bool CountPoints(const PointSet& points, GenerationReport& report, ErrorNotingSink& out) {
    out.Message("Generating tileset...\n");
    if (points.Size() == 0) {
        Failed(report, CommandResult::Kind::Invalid,
               "No points have been selected.  Please select a set of connected points.\n", out, "no_points");
        return false;
    }
    out.Message(IntToString(static_cast<long long>(points.Size())) + " points selected\n");
    return true;
}

// Finds the origin, refuses a drawing whose tile bound already passes the cap before the
// generator builds its growth tree, and prepares the generator; false after the failure lines.
bool Prepare(const PointSet& points, int quadrant, GenerationReport& report, PreparedGenerator& prepared,
             ErrorNotingSink& out) {
    const int origin = points.IndexOf(0, 0);
    if (origin < 0) {
        Failed(report, CommandResult::Kind::Invalid,
               "The origin point (0, 0) must be selected to create a valid fractal definition.\n", out,
               "no_origin");
        return false;
    }
    const Point& p = points.At(static_cast<std::size_t>(origin));
    out.Message("Point (" + IntToString(p.x) + ", " + IntToString(p.y) + ") used as origin\n");
    const long long bound = TileTypeLowerBound(ExtentOf(points), quadrant);
    if (bound > kMaxTileTypes) {
        RefuseAtBound(report, bound, out);
        return false;
    }
    DefinitionFault fault = DefinitionFault::None;
    if (!PrepareGenerator(points, quadrant, prepared, out, &fault)) {
        Failed(report, CommandResult::Kind::Invalid, "", out, DefinitionFaultCode(fault));
        return false;
    }
    return true;
}

// Emits the tiles into sink; false after the cancellation line when the run was cancelled.
bool Emit(const PreparedGenerator& prepared, TileSink& sink, GenerationReport& report, MessageSink& out) {
    try {
        EmitTiles(prepared, sink, out);
    } catch (const GenerationCancelled&) {
        out.Message("Tileset generation cancelled\n");
        report.result =
            CommandResult::Failure(CommandResult::Kind::Cancelled, "Tileset generation cancelled");
        return false;
    }
    return true;
}

// The count line, and the large-tileset callback when it applies.
void ReportCount(long long count, GenerationReport& report,
                 const std::function<void(long long)>& largeTileset, MessageSink& out) {
    report.tileCount = count;
    out.Message("Tileset created with " + IntToString(count) + " tiletypes\n");
    if (IsLargeTileset(count) && largeTileset) largeTileset(count);
}

// The steps of validation, with the tiles handed on to tiles when it is given.
GenerationReport CheckAndCount(const PointSet& points, int quadrant, TileSink* tiles,
                               const std::function<void(long long)>& largeTileset, MessageSink& messages,
                               GenerationProgress* progress, PreparedGenerator* keep) {
    GenerationReport report;
    ErrorNotingSink out(messages);
    PreparedGenerator prepared;
    if (!CountPoints(points, report, out) || !Prepare(points, quadrant, report, prepared, out)) return report;
    CountingSink sink(tiles, progress);
    if (!Emit(prepared, sink, report, out)) return report;
    ReportCount(sink.count, report, largeTileset, out);
    if (keep) *keep = std::move(prepared);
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
                                        int quadrant, MessageSink& messages) {
    GenerationReport report;
    if (extent.count < 1 || !tilesetNamed || !hasOrigin) return report;
    const long long bound = TileTypeLowerBound(extent, quadrant);
    if (bound <= kMaxTileTypes) return report;
    ErrorNotingSink out(messages);
    out.Message("Generating tileset...\n" + IntToString(extent.count) + " points selected\n" +
                "Point (0, 0) used as origin\n");
    RefuseAtBound(report, bound, out);
    return report;
}

GenerationReport GenerateTilesetFiles(const PointSet& points, int quadrant, const std::string& tilesetPath,
                                      const std::string& seedPath,
                                      const std::function<void(long long)>& largeTileset,
                                      MessageSink& messages, GenerationProgress* progress) {
    GenerationReport report;
    ErrorNotingSink out(messages);
    if (!CountPoints(points, report, out)) return report;
    if (tilesetPath.empty()) {
        Failed(report, CommandResult::Kind::Failed, "An output file for the tileset must be specified.\n",
               out, "no_output_file");
        return report;
    }
    PreparedGenerator prepared;
    if (!Prepare(points, quadrant, report, prepared, out)) return report;

    // The file is written while the tiles are built and put in place when it is complete; the
    // count and the outcome are reported after, in the usual order. A cancelled run's file is
    // dropped with the writer.
    TilesetFileWriter writer;
    const bool opened = writer.Open(tilesetPath);
    FileSink sink(writer, progress);
    if (!Emit(prepared, sink, report, out)) return report;
    const bool written = opened && writer.Close();
    ReportCount(sink.count, report, largeTileset, out);

    if (!written) {
        Failed(report, CommandResult::Kind::Failed, "Failed to write tiletype definitions to output file.\n",
               out, "write_failed");
        return report;
    }
    report.tilesetWritten = true;
    out.Message("Tileset successfully written to output file '" + tilesetPath + "'\n");

    report.seedWritten = WriteSeedFile(seedPath);
    if (report.seedWritten) {
        out.Message("Seed successfully written to seed file '" + seedPath + "'\n");
    } else {
        // The tileset is in place; the run fails for the seed file alone.
        out.Error("Failed to write seed definition file.\n");
        out.Message("Seed file generation failed\n");
        report.result = CommandResult::Failure(CommandResult::Kind::Failed, out.LastError());
    }
    out.Message("Tileset generation completed successfully.");
    return report;
}

GenerationReport CountTileTypesSteps(const PointSet& points, int quadrant,
                                     const std::function<void(long long)>& largeTileset,
                                     MessageSink& messages) {
    GenerationReport report;
    ErrorNotingSink out(messages);
    PreparedGenerator prepared;
    if (!CountPoints(points, report, out) || !Prepare(points, quadrant, report, prepared, out)) return report;
    ReportCount(prepared.tileCount, report, largeTileset, out);
    return report;
}

GenerationReport ValidateTilesetSteps(const PointSet& points, int quadrant,
                                      const std::function<void(long long)>& largeTileset, MessageSink& out) {
    return CheckAndCount(points, quadrant, nullptr, largeTileset, out, nullptr, nullptr);
}

GenerationReport GenerateTilesetSteps(const PointSet& points, int quadrant, TileSink& tiles,
                                      const std::function<void(long long)>& largeTileset, MessageSink& out,
                                      GenerationProgress* progress, PreparedGenerator* prepared) {
    return CheckAndCount(points, quadrant, &tiles, largeTileset, out, progress, prepared);
}

}  // namespace vantrel::commands
