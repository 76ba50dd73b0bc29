#ifndef VANTREL_COMMANDS_GENERATECOMMAND_H
#define VANTREL_COMMANDS_GENERATECOMMAND_H

#include <atomic>
#include <functional>
#include <string>

#include "generator/TileBound.h"
#include "model/CommandResult.h"
#include "model/Messages.h"
#include "model/PointSet.h"

namespace vantrel::generator {
class TileSink;
struct PreparedGenerator;
}  // namespace vantrel::generator

namespace vantrel::commands {

// What one run of the generation steps achieved.
struct GenerationReport {
    // The outcome: a failed step's kind (Invalid for a drawing that is not a legal definition,
    // Failed for a file, Cancelled) and its line, the steps' own error line or the generator's
    // "ERROR:" line. A run that wrote the tileset but not the seed file fails with the seed's line.
    model::CommandResult result;
    long long tileCount = -1;  // tile types generated; -1 when generation did not get that far
    bool tilesetWritten = false;
    bool seedWritten = false;  // false also when the seed path was empty or could not be written
};

// Lets another thread follow a generation and stop it. The generating thread sets total once
// the tile types are counted and adds to done as they are built; cancel, set by the other
// thread, stops the run at the next block of tiles with failure Cancelled, no file written.
struct GenerationProgress {
    std::atomic<long long> total{0};
    std::atomic<long long> done{0};
    std::atomic<bool> cancel{false};
    // Called on the generating thread after every batch of tiles, when set; it may throw to stop
    // the run, and the exception passes on to the caller of the steps (Python's Ctrl+C).
    std::function<void()> betweenBatches;
};

// What both front ends say when a command runs out of memory (std::bad_alloc), which they catch
// at the command's edge: the files being written are dropped as the command unwinds.
const char* const kOutOfMemoryMessage =
    "Out of memory: the command was stopped and no file was left half-written.";

// Tilesets of more tile types than this get the large-tileset warning.
const long long kLargeTilesetTileTypes = 7000;

// True when a tileset of tileCount tile types deserves the large-tileset warning.
bool IsLargeTileset(long long tileCount);

// The large-tileset warning for tileCount tile types, two lines without a final line end:
// "Warning:  The tileset you have created consists of N unique tiletypes.\n..."
std::string LargeTilesetWarning(long long tileCount);

// The steps of "Generate Tileset" after the stage question, shared by the editor and vantrel-cli.
// Writes every progress and failure line to out (error lines as errors), from "Generating tileset...\n" to
// "Tileset generation completed successfully." (no line end); the editor clears its pane first.
// points: the shape in any order, left unchanged; quadrant: 0..3.
// Right after the origin line, a drawing whose TileTypeLowerBound already passes kMaxTileTypes is
// refused with TileBoundMessage (failure IllegalFractal), before the generator builds anything.
// The tileset file is written while the tiles are built, once the shape is found valid, and put
// in place only when complete (see AtomicFile): a failed or cancelled run leaves any earlier
// file as it was. The seed file is replaced the same way.
// largeTileset is called with the count when IsLargeTileset holds, right after the count line
// and before the outcome lines (the editor shows its warning box there; the CLI writes to stderr).
// progress, when given, is kept up to date and can cancel the run (it then ends with
// "Tileset generation cancelled\n").
GenerationReport GenerateTilesetFiles(const model::PointSet& points, int quadrant,
                                      const std::string& tilesetPath, const std::string& seedPath,
                                      const std::function<void(long long)>& largeTileset,
                                      model::MessageSink& out, GenerationProgress* progress = nullptr);

// The same steps without the files, for checking a shape: writes the lines of
// GenerateTilesetFiles from "Generating tileset...\n" to "Tileset created with N tiletypes\n"
// (without asking for a tileset file name), or to "Tileset generation failed\n" after the
// failure's own lines, and calls largeTileset likewise. Writes no file; failure is None,
// NoPoints, NoOrigin or IllegalFractal.
GenerationReport ValidateTilesetSteps(const model::PointSet& points, int quadrant,
                                      const std::function<void(long long)>& largeTileset,
                                      model::MessageSink& out);

// The steps and lines of ValidateTilesetSteps without building the tiles: the count is the
// prepared generator's exact count, for callers that want the number alone (much faster for a
// large tileset).
GenerationReport CountTileTypesSteps(const model::PointSet& points, int quadrant,
                                     const std::function<void(long long)>& largeTileset,
                                     model::MessageSink& out);

// The steps and lines of ValidateTilesetSteps, with the tiles handed to tiles as they are built
// (Begin with the exact count, then the batches in file order and turn), for callers that keep
// the tileset in memory. An exception thrown by the sink ends the steps and passes on to the
// caller; the lines written so far stay written. progress as for GenerateTilesetFiles (a
// cancelled run ends with "Tileset generation cancelled\n" and failure Cancelled). prepared,
// when given, receives the checked generator once every tile is handed over.
GenerationReport GenerateTilesetSteps(const model::PointSet& points, int quadrant, generator::TileSink& tiles,
                                      const std::function<void(long long)>& largeTileset,
                                      model::MessageSink& out, GenerationProgress* progress = nullptr,
                                      generator::PreparedGenerator* prepared = nullptr);

// The early refusal of GenerateTilesetFiles for a front end that knows the drawing only by its
// extent and whether it holds (0, 0), before collecting its points (collecting a huge drawing
// alone costs seconds and memory). When GenerateTilesetFiles would refuse the drawing at its
// tile bound, writes exactly the lines it would write (from "Generating tileset...\n" to
// "Tileset generation failed\n") and returns the report it would return; otherwise writes
// nothing and returns a report with failure None. tilesetNamed: whether a tileset path is given.
GenerationReport RefuseBeforeCollecting(const generator::DrawingExtent& extent, bool hasOrigin,
                                        bool tilesetNamed, int quadrant, model::MessageSink& out);

// The extent of the points (count 0 for an empty set).
generator::DrawingExtent ExtentOf(const model::PointSet& points);

}  // namespace vantrel::commands

#endif
