#ifndef VANTREL_APP_GENERATECOMMAND_H
#define VANTREL_APP_GENERATECOMMAND_H

#include <functional>
#include <string>

#include "model/PointSet.h"

class TileSink;

// What one run of the generation steps achieved.
struct GenerationReport {
    enum Failure { None, NoPoints, NoTilesetFile, NoOrigin, IllegalFractal, TilesetWrite };
    Failure failure = None;    // the step that stopped the run; None when the tileset was written
    long long tileCount = -1;  // tile types generated; -1 when generation did not get that far
    bool tilesetWritten = false;
    bool seedWritten = false;  // false also when the seed path was empty or could not be written
};

// True when a tileset of tileCount tile types deserves the large-tileset warning: above 7000.
bool IsLargeTileset(long long tileCount);

// The steps of "Generate Tileset" after the stage question, shared by the editor and vantrel-cli.
// Prints every progress and failure line on std::cout, from "Generating tileset...\n" to
// "Tileset generation completed successfully." (no line end); the editor clears its pane first.
// points: the shape in grid order (rows bottom-up, each left to right); on return its ids equal
// the indices and originIndex is set when the origin was found. quadrant: 0..3.
// The tileset file is written while the tiles are built, once the shape is found valid.
// largeTileset is called with the count when IsLargeTileset holds, right after the count line
// and before the outcome lines (the editor shows its warning box there; the CLI writes to stderr).
GenerationReport GenerateTilesetFiles(PointSet& points, int quadrant, const std::string& tilesetPath,
                                      const std::string& seedPath,
                                      const std::function<void(long long)>& largeTileset);

// The same steps without the files, for checking a shape: prints the lines of
// GenerateTilesetFiles from "Generating tileset...\n" to "Tileset created with N tiletypes\n"
// (without asking for a tileset file name), or to "Tileset generation failed\n" after the
// failure's own lines, and calls largeTileset likewise. Writes no file; failure is None,
// NoPoints, NoOrigin or IllegalFractal.
GenerationReport ValidateTilesetSteps(PointSet& points, int quadrant,
                                      const std::function<void(long long)>& largeTileset);

// The steps and lines of ValidateTilesetSteps, with the tiles handed to tiles as they are built
// (Begin with the exact count, then the batches in file order and turn), for callers that keep
// the tileset in memory. An exception thrown by the sink ends the steps and passes on to the
// caller; the lines printed so far stay printed.
GenerationReport GenerateTilesetSteps(PointSet& points, int quadrant, TileSink& tiles,
                                      const std::function<void(long long)>& largeTileset);

#endif
