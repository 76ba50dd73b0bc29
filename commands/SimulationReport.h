#ifndef VANTREL_COMMANDS_SIMULATIONREPORT_H
#define VANTREL_COMMANDS_SIMULATIONREPORT_H

#include <map>
#include <string>
#include <vector>

#include "assembly/AssemblyComparison.h"
#include "assembly/FractalCheck.h"
#include "assembly/Simulator.h"
#include "assembly/TileTypes.h"

namespace vantrel::commands {

// The report of a simulation: what a run found, as text (what simulate prints and the assembly
// window shows) and as a JSON document with the same fields.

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
    std::string seedFile;             // "seed_file": the seed file read; "" (null) from a shape; ""
                                      // from a tileset file that places its own seed
    std::string shapeFile;            // "shape_file": the shape a tileset is checked against; "" (null)
                                      // for none and from a shape
    bool fromShape = false;           // "from_shape"
    int quadrant = -1;                // "quadrant": 1..4 in JSON, null for a tileset without a shape
    int stage = -1;                   // "stage": the stage grown and checked, 1 for the drawing itself;
                                      // null for a tileset without a shape (-1: none, for a drawing
                                      // grown without the fractal check)
    long long tileTypes = 0;          // "tile_types"
    long long glueLabels = 0;         // "glue_labels"
    tiles::Strength temperature = 2;  // "temperature"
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
    std::map<tiles::Strength, long long> glueFacingNoGlue;
    long long differentGlues = 0;
    long long unequalStrengths = 0;
    // "stuck_sites": {"total", "by_strength": {"<strength>": n, ...}}
    long long stuckSites = 0;
    std::map<tiles::Strength, long long> stuckByStrength;
    // "compare_orders": {"orders", "unique", "difference"}; unique is null when not compared
    int comparedOrders = 0;
    bool uniqueAssembly = true;
    bool differenceFound = false;
    ReportedProblem difference;
    // "fractal_check": null for a tileset without a shape, else {"passed", "stage", "levels",
    // "message", "coverage" (FractalCoverage's line), "positions", "stage_one_tiles", "fibre_tiles",
    // "empty_positions", "missing", "extra", "first_difference": null or {"x", "y", "missing",
    // "zone", "zone_stage"}}; its stage
    // counted from 1 like the others (fractal.stage counts the check's levels from 0)
    // "compare": null without --compare, else {"tileset", "seed_file", "shifted", "cut_off", "same", "tiles",
    // "other_tiles", "differences", "first_difference": null or {"x", "y", "tile", "other_tile"}}
    // (tile names, null where a position is empty)
    bool compared = false;
    std::string compareFile, compareSeedFile;
    assembly::AssemblyComparison comparison;
    std::string compareTile, compareOtherTile;  // the names at the first difference; "" for none
    bool compareShifted = false;  // "shifted": the other tileset's first seed tile lies elsewhere and
                                  // was laid on this one's
    bool compareCutOff = false;   // "cut_off": a run stopped at the tile limit
    bool fractalChecked = false;
    // "scaled_check": null unless checked against the tileset it was proofread from, else
    // {"passed", "block", "original", "message"}
    bool scaledChecked = false;
    bool scaledPassed = false;
    int scaledBlock = 0;
    std::string scaledFrom;
    std::string scaledMessage;
    assembly::FractalCheckResult fractal;
    std::string fractalMessage;
    // "problems": {"stuck_at_tau_glue": [...], "competition", "input_strength", "rival_binds", "glue_facing_no_glue",
    // "different_glues", "unequal_strengths", "stuck_site", "order_difference"}: the first few
    // of each kind, each {"kind", "x", "y", "tile", "other", "side", "value", "text"}, tile
    // names (null for none) and side letters as text
    std::vector<ReportedProblem> problems[assembly::kProblemKinds];
    std::vector<std::string> notes;  // "notes": lines about the run itself (a scaled picture, ...)
    int exitStatus = 0;              // "exit_status": 0, 1 or 2

    // Whether the run grows a drawing's fractal: from a shape, or a tileset with a shape.
    bool HasShape() const { return fromShape || !shapeFile.empty(); }
};

// How many problems of each kind the report keeps.
const int kReportedProblems = 5;

// Fills the fields of report that describe simulator's run as it stands: its options (temperature,
// order, tile limit, bounds), the tiles, the bounding box, how growth ended, the frontier, the
// counts of the findings and the first few of each kind. The time (seconds) is the caller's;
// attachmentsPerSecond follows from it. Shared by the command and the editor's assembly window.
void FillRunReport(const assembly::Simulator& simulator, SimulationReport& report);
// One finding as the report shows it: its line and the names of the tiles involved.
ReportedProblem ReportProblem(const assembly::Problem& problem, const assembly::TileTypes& types);

// The fractal check's line: "Assembly matches stage S of the fractal (L levels checked)" or the
// first position that differs, with its zone and the number of positions that differ. Stages
// are counted from 1, the drawing (the check's levels from 0).
std::string FractalMessage(const assembly::FractalCheckResult& result);
// The comparison's line: "Compared with B (seed file S): the same assembly, N tiles" or where the
// assemblies first differ.
std::string ComparisonMessage(const SimulationReport& report);
// What the check covered: "Checked N positions of the box: A tiles in stage-1 copies, B in
// fibres, C that must stay empty".
std::string FractalCoverage(const assembly::FractalCheckResult& result);

// The report as text, one finding a line, ending with a line end.
std::string ReportText(const SimulationReport& report);

// The report as a JSON document (the fields above), ending with a line end.
std::string ReportJson(const SimulationReport& report);

// One line describing problem: its kind, position and the tile names involved.
std::string DescribeProblem(const assembly::Problem& problem, const assembly::TileTypes& types);

}  // namespace vantrel::commands

#endif
