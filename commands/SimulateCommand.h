#ifndef VANTREL_COMMANDS_SIMULATECOMMAND_H
#define VANTREL_COMMANDS_SIMULATECOMMAND_H

#include <functional>
#include <string>
#include <vector>

#include "assembly/FractalCheck.h"
#include "assembly/KineticSimulator.h"
#include "assembly/Simulator.h"
#include "assembly/TileTypes.h"
#include "commands/SimulationReport.h"
#include "model/CommandResult.h"
#include "model/Messages.h"
#include "model/PointSet.h"
#include "tiles/Tile.h"

namespace vantrel::commands {

// The simulate command shared by the front ends: load a tileset (a .tds file with its seed file,
// or a shape generated in memory), grow it, run the determinism checks and, from a shape, the
// fractal check; then report in text and JSON (commands/SimulationReport.h) and write the
// requested files (commands/SimulationFiles.h).

// What the user asked for.
struct SimulateRequest {
    std::string input;      // a tileset file (IsTilesetFileName), or anything else as a shape file
    std::string seedPath;   // the seed file of a tileset; "" for its default (DefaultSeedFile)
    std::string shapePath;  // a shape file whose fractal a tileset's assembly is checked
                            // against; "" for none
    int quadrant = -1;      // the shape's quadrant 0..3; -1 chooses it from the points
    int stages = -1;        // the shape's stage to grow and check, 1 for the drawing itself; -1
                            // for the largest that fits
    assembly::SimulationOptions options;  // order, seed, temperature, tile limit; box set from boxRadius
    bool temperatureGiven = false;        // false: a tileset file's own temperature (xgrow's T) is used
    bool maxTilesGiven = false;           // false: a shape's stage box may raise options.maxTiles
    long long boxRadius = -1;             // --box R: |x - x0|, |y - y0| <= R around the first seed tile
    int compareOrders = 0;                // random orders grown and compared with the main run
    std::string comparePath;              // a second tileset file grown with the same bounds and compared
                                          // tile for tile with the main run; "" for none
    std::string compareSeedPath;          // its seed file; "" for its default (DefaultSeedFile)
    std::string eventsPath, jsonPath, positionsPath, picturePath;  // "" for none
    int pictureSize = 0;  // the picture's largest side in pixels; 0 for one pixel per tile
    // A tileset file whose proofreading transform with block x block blocks the input is taken
    // to be: the original is grown (within boxRadius of its first seed tile, when given, and the
    // tile limit), the input in that run scaled by block, and the two are compared block for
    // block (commands/ProofreadCommand.h). "" for none.
    std::string scaledFrom;
    int block = 0;
    // With a shape to check against (shapePath): the tileset's assembly is checked against the
    // fibered fractal scaled by scale, each position a scale x scale block, its seed at scale
    // times the fractal's seed (a proofread tileset's). 0 for none.
    int scale = 0;
    // Called with one progress line (no line end) at most once a second, once a run has lasted a
    // second; may be empty.
    std::function<void(const std::string&)> progress;
    // The kinetic model instead of the aTAM (simulate --model ktam), with its free energies,
    // seed and bounds in tiles, events and time; its box is set as options' is.
    bool kineticModel = false;
    assembly::KineticOptions kinetic;
    // Which options were given, for the refusal of those of the other model.
    bool gmcGiven = false, gseGiven = false, kineticLimitGiven = false, orderGiven = false;
    // Called after every batch of attachments, for a caller that stops a long run by throwing:
    // the exception ends the run and passes on to the caller of SimulateInput. May be empty.
    std::function<void()> betweenBatches;
};

// A tileset ready to grow: its tiles, its seed tiles and, from a shape or with a shape to check
// against, the generator the assembly is checked against.
struct SimulationInput {
    tiles::Tileset tiles;
    std::vector<assembly::SeedPlacement> seeds;
    assembly::FractalShape shape;        // base 0: no fractal check
    tiles::Strength temperature;         // a tileset file's own temperature; 0 when it gives none
    tiles::TilesetRules rules;           // the tileset's glue interactions and double tiles
    std::vector<double> concentrations;  // relative, per tile type; empty: all 1

    // Whether the assembly is checked against a fractal.
    bool ChecksFractal() const { return shape.base > 0; }
};

// What a run leaves for a caller that goes on looking at the assembly (the Python module): the
// compiled tile types, the seed tiles and the simulator that grew them, which refers to types.
struct SimulationRun {
    assembly::TileTypes types;
    std::vector<assembly::SeedPlacement> seeds;
    assembly::Simulator simulator;
};

// Runs the command: writes the report (ReportText) to out, or one error line for a file or option
// it cannot use, and writes the files asked for. The result is Ok when the run was made and its
// files written; report.exitStatus then says what it found: 0 when the run found no competition,
// no local determinism failure and (from a shape) the fractal check passed, 1 when it found one
// of them. A failure is Invalid for a shape that is not a legal fractal definition and Failed for
// an option it cannot use or a file that could not be read or written (report.exitStatus 1 or 2).
model::CommandResult RunSimulation(const SimulateRequest& request, SimulationReport& report,
                                   model::MessageSink& out);

// What RunSimulation does for a shape once its points are read (points in any order; quadrant
// 0..3, or -1 to choose it from the points): prepares the tileset in memory (PrepareTileset),
// keeping its lines back unless it fails, and sets report.fromShape and report.quadrant. Ok, or
// Invalid (with the generation's own error line) after the generation's lines and "The shape's
// tileset could not be generated.".
model::CommandResult LoadShapeInput(const model::PointSet& points, int quadrant, SimulationReport& report,
                                    SimulationInput& input, model::MessageSink& out);

// What RunSimulation does for a tileset given a shape to check against, once the shape's points
// are read (quadrant 0..3, or -1 to choose it from the points): checks the drawing and turns it
// into input.shape, so that the assembly grown from the tileset's first seed tile is checked
// against its fractal as a generated tileset's assembly is, from its tile SEED. Sets
// report.shapeFile (to shapeName) and report.quadrant. Ok, or Invalid after the preparation's
// lines and "The shape 'NAME' is not a legal fractal definition.".
model::CommandResult LoadCheckShape(const model::PointSet& points, int quadrant, const std::string& shapeName,
                                    SimulationReport& report, SimulationInput& input,
                                    model::MessageSink& out);

// The loading steps of RunSimulation: a tileset file (IsTilesetFileName) with its seed and, with
// request.shapePath, the shape it is checked against; or a shape whose tileset is generated in
// memory. Sets report.input, seedFile, fromShape, shapeFile and quadrant. Results as for
// RunSimulation (its error line written to out).
model::CommandResult LoadSimulationInput(const SimulateRequest& request, SimulationReport& report,
                                         SimulationInput& input, model::MessageSink& out);

// The bounds of a run of input: options.box from request.boxRadius and, when the input checks a
// fractal, the stage box (ChooseStageBounds, with report.stage). Failed after its line when the
// stage is too large to grow.
model::CommandResult ChooseRunBounds(const SimulateRequest& request, const SimulationInput& input,
                                     assembly::SimulationOptions& options, SimulationReport& report,
                                     model::MessageSink& out);

// Everything a stage box depends on: from the stage asked for (1 for the drawing; below 1 for
// the largest whose box holds at most options.maxTiles positions and, when bounded, lies inside
// options.box), sets options.box to that stage's box (within the old box, if any) and raises
// options.maxTiles to hold the whole box unless maxTilesGiven. Sets stage (counted from 1); false,
// with options unchanged, when that stage is too large to grow (StageBox is empty).
bool ChooseStageBounds(const assembly::FractalShape& shape, int stages, bool maxTilesGiven, long long seedX,
                       long long seedY, assembly::SimulationOptions& options, int& stage);

// Grows the tileset of main (a finished run) in orders random orders, with random seeds main's
// + 1, + 2, ..., each compared tile for tile with main (grow grows one of them to its end, given
// its number from 1); stops at the first difference, which goes into report (differenceFound,
// uniqueAssembly, difference and its problem). Sets report.comparedOrders. False after one error
// line to out when a compared run cannot start.
bool CompareOrders(const assembly::Simulator& main, const std::vector<assembly::SeedPlacement>& seeds,
                   int orders, SimulationReport& report, model::MessageSink& out,
                   const std::function<void(assembly::Simulator&, int)>& grow);

// The steps of RunSimulation after the input is loaded (report.input, seedFile, fromShape and
// quadrant as the loading left them): bounds, growth, checks, the report to out and the files
// asked for. Leaves the assembly in run and input.tiles empty. Results as for RunSimulation.
// Unlike RunSimulation it lets exceptions pass (request.betweenBatches may throw one).
model::CommandResult SimulateInput(const SimulateRequest& request, SimulationInput& input,
                                   SimulationReport& report, SimulationRun& run, model::MessageSink& out);

}  // namespace vantrel::commands

#endif
