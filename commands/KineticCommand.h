#ifndef VANTREL_COMMANDS_KINETICCOMMAND_H
#define VANTREL_COMMANDS_KINETICCOMMAND_H

#include <memory>
#include <string>
#include <vector>

#include "assembly/KineticSimulator.h"
#include "assembly/Simulator.h"
#include "assembly/TileTypes.h"
#include "commands/SimulateCommand.h"
#include "commands/SimulationReport.h"
#include "model/CommandResult.h"
#include "model/Messages.h"

namespace vantrel::commands {

// simulate --model ktam: the tileset grown in the kinetic model (assembly/KineticSimulator.h)
// from the input simulate reads (a tileset file of any kind with its seed and concentrations, or
// a shape's tileset generated in memory, grown in its stage box), then compared with the aTAM
// assembly of the same tileset and seed; reported as text and JSON, with the events file (every
// mismatch and difference, one a line), the positions and the picture (errors marked).

// One position where the kinetic assembly errs: a mismatch (the tile on its south or west side),
// or a tile other than the aTAM assembly's there.
struct KineticError {
    long long x = 0, y = 0;
    std::string tile;   // the kinetic assembly's tile there
    std::string other;  // mismatch: the tile across; difference: the aTAM assembly's ("" for none)
    int side = -1;      // mismatch: 0 the other tile is north, 1 east; difference: -1
    std::string text;   // one line, no line end
};

// The outcome of a kinetic run. The comments give the JSON keys.
struct KineticReport {
    SimulationReport input;  // "input", "seed_file", "shape_file", "from_shape", "quadrant", "stage"
                             // ... as simulate reports them; only those fields are used
    long long tileTypes = 0, glueLabels = 0;   // "tile_types", "glue_labels"
    double gmc = 0, gse = 0, forwardRate = 0;  // "gmc", "gse", "kf"
    uint64_t randomSeed = 0;                   // "random_seed"
    bool fission = false;                      // "fission"
    bool concentrationsGiven = false;          // "concentrations_from_file"
    long long maxTiles = 0, maxEvents = 0;     // "max_tiles", "max_events"
    double maxTime = 0;                        // "max_time": null for none
    bool bounded = false;                      // "bounds": null when not bounded
    assembly::SiteBox bounds;
    long long events = 0, attachments = 0, detachments = 0, refused = 0;  // "events", ...
    long long fissionTiles = 0;                                           // "fission_tiles"
    double simulatedSeconds = 0;                                          // "simulated_seconds"
    double seconds = 0;                                                   // "seconds": wall time of the run
    double eventsPerSecond = 0;                                           // "events_per_second": of wall time
    long long tiles = 0, seedTiles = 0;                                   // "tiles", "seed_tiles"
    double growthRate = 0;          // "growth_rate": tiles gained a simulated second
    std::string stoppedBy;          // "stopped_by": "tile_limit", "event_limit", "time_limit", "no_event"
    assembly::SiteBox boundingBox;  // "bounding_box": null when only... never (seeds stay)
    long long mismatches = 0;       // "mismatches"
    double mismatchesPerTile = 0;   // "mismatches_per_tile": over the tiles placed beyond the seed
    std::vector<KineticError> firstMismatches;  // "first_mismatches": the first few, by rows
    // "atam_comparison": {"temperature", "tiles", "terminal", "differences", "differences_per_tile",
    // "first_differences", "fractal_check"}: the positions where the kinetic assembly holds a tile
    // other than the aTAM assembly's (or one where it has none)
    tiles::Strength temperature = 2;
    long long atamTiles = 0;
    bool atamTerminal = false;
    long long differences = 0;
    double differencesPerTile = 0;
    std::vector<KineticError> firstDifferences;
    bool fractalChecked = false;  // with a shape: the aTAM assembly against the fractal
    std::string fractalMessage;
    std::size_t memoryBytes = 0;     // "memory_bytes": the kinetic simulator's
    std::vector<std::string> notes;  // "notes"
    int exitStatus = 0;              // "exit_status"
};

// How many errors of each kind the report lists.
const int kReportedKineticErrors = 10;

// True when concentrations (a file's relative concentrations, one a tile type) give some tile
// type one other than 1.
bool ConcentrationsGiven(const std::vector<double>& concentrations);

// Adds to report's notes the tile types that never arrive: those at concentration 0 in
// concentrations (one a tile type of types; empty: all 1) that no seed holds.
void NoteAbsentTypes(const assembly::TileTypes& types, const std::vector<double>& concentrations,
                     const std::vector<assembly::SeedPlacement>& seeds, KineticReport& report);

// The report as text, ending with a line end.
std::string KineticReportText(const KineticReport& report);
// The report as a JSON document with the same fields.
std::string KineticReportJson(const KineticReport& report);

// The run's counts, stop, box and mismatches (the first few with names) as they stand; time is
// the caller's. All errors, when not null, receive every mismatch.
void FillKineticReport(const assembly::KineticSimulator& simulator, KineticReport& report,
                       std::vector<KineticError>* all = nullptr);

// Compares the kinetic assembly with the aTAM assembly of its tileset grown from the same seeds
// at temperature, inside bounds when bounded, else inside the kinetic assembly's bounding box
// widened on each side by its own width and height (at least 64): fills the atam fields of
// report (the fractal check with shape, when shape.base > 0). All errors, when not null, receive
// every difference.
void CompareWithAtam(const assembly::KineticSimulator& simulator, tiles::Strength temperature, bool bounded,
                     const assembly::SiteBox& bounds, const assembly::FractalShape& shape, int stage,
                     KineticReport& report, std::vector<KineticError>* all = nullptr);

// The mismatches of the kinetic assembly whose two tiles are not both the aTAM assembly's tiles
// at those positions (the aTAM assembly of the same tileset and seeds at temperature, grown in
// the kinetic assembly's bounding box widened on each side by its own width and height): the
// errors, without the pairs of different glues that the construction abuts by design. -1 when
// the aTAM assembly cannot be grown.
long long CountErrorMismatches(const assembly::KineticSimulator& simulator, tiles::Strength temperature = 2);

// What a kinetic run leaves for a caller that goes on looking at it (the Python module).
struct KineticRun {
    assembly::TileTypes types;
    std::vector<assembly::SeedPlacement> seeds;
    assembly::KineticSimulator simulator;
};

// The steps of simulate --model ktam once the input is loaded (report.input holds the loading's
// fields): the kinetic run with request.kinetic (its bounds from --box or a stage box), the
// report to out and the files asked for. Lets exceptions pass (request.betweenBatches may throw).
model::CommandResult SimulateKineticInput(const SimulateRequest& request, SimulationInput& input,
                                          KineticReport& report, KineticRun& run, model::MessageSink& out);

// The whole command: loads request.input as simulate does and runs it. Ok when the run was made
// and its files written; report.exitStatus is then 0 (1 when the assembly holds mismatches or
// differs from the aTAM assembly). Failures as for RunSimulation.
model::CommandResult RunKineticSimulation(const SimulateRequest& request, KineticReport& report,
                                          model::MessageSink& out);

}  // namespace vantrel::commands

#endif
