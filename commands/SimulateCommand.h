#ifndef VANTREL_APP_SIMULATECOMMAND_H
#define VANTREL_APP_SIMULATECOMMAND_H

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "assembly/FractalCheck.h"
#include "assembly/Simulator.h"
#include "assembly/TileTypes.h"
#include "model/CommandResult.h"
#include "pictures/AssemblyPicture.h"

namespace vantrel::commands {

// The simulate command shared by the front ends: load a tileset (a .tds file with its seed file,
// or a shape generated in memory), grow it, run the determinism checks and, from a shape, the
// fractal check; then report in text and JSON and write the requested files. The text and the
// JSON carry the same fields (the JSON keys are named in SimulationReport).

// What the user asked for.
struct SimulateRequest {
    std::string input;     // a .tds tileset file, or anything else as a shape file
    std::string seedPath;  // the seed file of a tileset; "" for the companion .tdp
    int quadrant = -1;     // a shape's quadrant 0..3; -1 chooses it from the points
    int stages = -1;       // a shape's stage to grow and check, 1 for the drawing itself; -1 for
                           // the largest that fits
    assembly::SimulationOptions options;  // order, seed, temperature, tile limit; box set from boxRadius
    bool maxTilesGiven = false;           // false: a shape's stage box may raise options.maxTiles
    long long boxRadius = -1;             // --box R: |x - x0|, |y - y0| <= R around the first seed tile
    int compareOrders = 0;                // random orders grown and compared with the main run
    std::string eventsPath, jsonPath, positionsPath, picturePath;  // "" for none
    int pictureSize = 0;  // the picture's largest side in pixels; 0 for one pixel per tile
    // Called with one progress line (no line end) at most once a second, once a run has lasted a
    // second; may be empty.
    std::function<void(const std::string&)> progress;
    // Called after every batch of attachments, for a caller that stops a long run by throwing:
    // the exception ends the run and passes on to the caller of SimulateInput. May be empty.
    std::function<void()> betweenBatches;
};

// One finding as the report shows it.
struct ReportedProblem {
    assembly::Problem problem;
    std::string text;       // one line, no line end
    std::string tileName;   // the name of problem.tile ("" when it is -1)
    std::string otherName;  // the name of problem.other ("" when it is -1)
};

// The outcome of one run. The comments give the JSON key of each field.
struct SimulationReport {
    std::string input;                // "input"
    std::string seedFile;             // "seed_file": the seed file read; "" (null) from a shape
    bool fromShape = false;           // "from_shape"
    int quadrant = -1;                // "quadrant": 1..4 in JSON, null for a tileset
    int stage = -1;                   // "stage": the stage grown and checked, 1 for the drawing itself;
                                      // null for a tileset (-1: none, for a drawing grown without the
                                      // fractal check)
    long long tileTypes = 0;          // "tile_types"
    long long glueLabels = 0;         // "glue_labels"
    int temperature = 2;              // "temperature"
    std::string order;                // "order": "fifo" or "random"
    uint64_t randomSeed = 0;          // "random_seed"
    long long maxTiles = 0;           // "max_tiles"
    bool bounded = false;             // "bounds": null when not bounded
    assembly::SiteBox bounds;         //   {"min_x", "min_y", "max_x", "max_y"}
    long long tilesPlaced = 0;        // "tiles_placed"
    long long seedTiles = 0;          // "seed_tiles"
    long long attachments = 0;        // "attachments"
    double seconds = 0;               // "seconds": the growth of the main run
    double attachmentsPerSecond = 0;  // "attachments_per_second"
    assembly::SiteBox boundingBox;    // "bounding_box": null when nothing was placed
    bool terminal = false;            // "terminal": nothing can attach, inside the bounds or out
    std::string cutOffBy;             // "cut_off_by": "", (null) "bounds", "tile_limit" or "coordinate_limit"
    long long frontier = 0;           // "frontier": attachable positions left inside the bounds
    long long attachableOutside = 0;  // "attachable_outside"
    long long attachableBeyond = 0;   // "attachable_beyond_limit": beyond the coordinates reached
    // "stuck_at_tau_glue": empty positions facing a glue of the temperature's strength (or more)
    // where no tile type can attach; listed before the other findings, as it usually means a
    // missing or mis-glued tile type
    long long stuckAtTauGlue = 0;
    long long competitions = 0;  // "competitions"
    // "local_determinism": {"holds", "input_strength_failures", "rival_failures"}
    bool localDeterminism = false;
    long long inputStrengthFailures = 0;
    long long rivalFailures = 0;
    // "mismatches": {"glue_facing_no_glue": {"<strength>": n, ...}, "different_glues",
    // "unequal_strengths"}
    std::map<int, long long> glueFacingNoGlue;
    long long differentGlues = 0;
    long long unequalStrengths = 0;
    // "stuck_sites": {"total", "by_strength": {"<strength>": n, ...}}
    long long stuckSites = 0;
    std::map<int, long long> stuckByStrength;
    // "compare_orders": {"orders", "unique", "difference"}; unique is null when not compared
    int comparedOrders = 0;
    bool uniqueAssembly = true;
    bool differenceFound = false;
    ReportedProblem difference;
    // "fractal_check": null for a tileset, else {"passed", "stage", "levels", "message"}; its stage
    // counted from 1 like the others (fractal.stage counts the check's levels from 0)
    bool fractalChecked = false;
    assembly::FractalCheckResult fractal;
    std::string fractalMessage;
    // "problems": {"stuck_at_tau_glue": [...], "competition", "input_strength", "rival_binds", "glue_facing_no_glue",
    // "different_glues", "unequal_strengths", "stuck_site", "order_difference"}: the first few
    // of each kind, each {"kind", "x", "y", "tile", "other", "side", "value", "text"}, tile
    // names (null for none) and side letters as text
    std::vector<ReportedProblem> problems[assembly::kProblemKinds];
    std::vector<std::string> notes;  // "notes": lines about the run itself (a scaled picture, ...)
    int exitStatus = 0;              // "exit_status": 0, 1 or 2
};

// A tileset ready to grow: its tiles, its seed tiles and, from a shape, the generator the
// assembly is checked against.
struct SimulationInput {
    tiles::Tileset tiles;
    std::vector<assembly::SeedPlacement> seeds;
    assembly::FractalShape shape;  // from a shape
};

// What a run leaves for a caller that goes on looking at the assembly (the Python module): the
// compiled tile types, the seed tiles and the simulator that grew them, which refers to types.
struct SimulationRun {
    assembly::TileTypes types;
    std::vector<assembly::SeedPlacement> seeds;
    assembly::Simulator simulator;
};

// How many problems of each kind the report keeps.
const int kReportedProblems = 5;

// Runs the command: writes the report (ReportText) to out, or one error line for a file or option
// it cannot use, and writes the files asked for. The result is Ok when the run was made and its
// files written; report.exitStatus then says what it found: 0 when the run found no competition,
// no local determinism failure and (from a shape) the fractal check passed, 1 when it found one
// of them. A failure is Invalid for a shape that is not a legal fractal definition and Failed for
// an option it cannot use or a file that could not be read or written (report.exitStatus 1 or 2).
model::CommandResult RunSimulation(const SimulateRequest& request, SimulationReport& report,
                                   model::MessageSink& out);

// Fills the fields of report that describe simulator's run as it stands: its options (temperature,
// order, tile limit, bounds), the tiles, the bounding box, how growth ended, the frontier, the
// counts of the findings and the first few of each kind. The time (seconds) is the caller's;
// attachmentsPerSecond follows from it. Shared by the command and the editor's assembly window.
void FillRunReport(const assembly::Simulator& simulator, SimulationReport& report);
// What RunSimulation does for a shape once its points are read (points in any order; quadrant
// 0..3, or -1 to choose it from the points): prepares the tileset in memory (PrepareTileset),
// keeping its lines back unless it fails, and sets report.fromShape and report.quadrant. Ok, or
// Invalid (with the generation's own error line) after the generation's lines and "The shape's
// tileset could not be generated.".
model::CommandResult LoadShapeInput(const model::PointSet& points, int quadrant, SimulationReport& report,
                                    SimulationInput& input, model::MessageSink& out);

// The steps of RunSimulation after the input is loaded (report.input, seedFile, fromShape and
// quadrant as the loading left them): bounds, growth, checks, the report to out and the files
// asked for. Leaves the assembly in run and input.tiles empty. Results as for RunSimulation.
// Unlike RunSimulation it lets exceptions pass (request.betweenBatches may throw one).
model::CommandResult SimulateInput(const SimulateRequest& request, SimulationInput& input,
                                   SimulationReport& report, SimulationRun& run, model::MessageSink& out);

// The report as text, one finding a line, ending with a line end.
std::string ReportText(const SimulationReport& report);

// The report as a JSON document (the fields above), ending with a line end.
std::string ReportJson(const SimulationReport& report);

// One line describing problem: its kind, position and the tile names involved.
std::string DescribeProblem(const assembly::Problem& problem, const assembly::TileTypes& types);

}  // namespace vantrel::commands

#endif
