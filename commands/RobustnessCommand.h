#ifndef VANTREL_COMMANDS_ROBUSTNESSCOMMAND_H
#define VANTREL_COMMANDS_ROBUSTNESSCOMMAND_H

#include <string>

#include "assembly/Robustness.h"
#include "assembly/Simulator.h"
#include "assembly/TileTypes.h"
#include "commands/SimulateCommand.h"
#include "model/CommandResult.h"
#include "model/Messages.h"

namespace vantrel::commands {

// vantrel-cli robustness, Python's vantrel.robustness and the editor's report section: the
// kinetic model's errors predicted from a tileset's abstract assembly (assembly/Robustness.h),
// at given free energies, and the Gse that gives a chosen error rate.

// The ranges of the prediction's numbers, shared by the command line and Python: a free energy
// from kLeastRobustnessEnergy to kMostRobustnessEnergy kT (the prediction's exponentials hold
// within it), epsilon from 0 to kMostEpsilon, an error rate above 0 and below 1 (at most
// kMostErrorRate).
inline constexpr double kLeastRobustnessEnergy = 0.001, kMostRobustnessEnergy = 1000;
inline constexpr double kMostEpsilon = 100;
inline constexpr double kLeastErrorRate = 1e-300, kMostErrorRate = 0.999999;

// The free energies and the target of a prediction. Gmc and Gse, when only one is given, follow
// from the other by Gmc = 2 Gse - epsilon.
struct RobustnessSettings {
    bool haveGmc = false, haveGse = false;
    double gmc = 0, gse = 0;
    double epsilon = 0.1;
    double errorRate = 0.001;  // per tile; and the chance that the assembly holds an error
};

// What the prediction says, beside the analysis.
struct RobustnessReport {
    assembly::RobustnessAnalysis analysis;
    RobustnessSettings settings;  // with gmc and gse both set when either was given
    bool predicted = false;       // free energies were given
    double errorsPerTile = 0;     // expected errors per tile of the assembly
    double errorsPerAssembly = 0;
    double errorFree = 1;       // the chance of an assembly without error (Poisson)
    double gseForRate = 0;      // the Gse for errorRate errors per tile, Gmc = 2 Gse - epsilon
    double gseForAssembly = 0;  // the Gse for an assembly error-free with chance 1 - errorRate
    std::string howGrown;       // how the assembly's growth ended
};

// Analyses grown (a finished run) and predicts with settings.
RobustnessReport PredictRobustness(const assembly::Simulator& grown, const RobustnessSettings& settings);

// The report as text lines (names from types), ending with a line end; and as JSON.
std::string RobustnessText(const RobustnessReport& report, const assembly::TileTypes& types);
std::string RobustnessJson(const RobustnessReport& report, const assembly::TileTypes& types);

struct RobustnessRequest {
    std::string input;     // a tileset file, or a shape whose tileset is generated in memory
    std::string seedPath;  // a tileset's seed file; "" for its default
    int quadrant = -1;     // a shape's quadrant
    long long boxRadius = -1;
    long long maxTiles = 1000000;
    bool maxTilesGiven = false;
    int threads = 1;
    RobustnessSettings settings;
    std::string jsonPath;  // "" for none
};

// The analysis and report of an input already loaded (a tileset with its seeds, or a shape's
// generated tileset with its fractal, whose stage box then bounds the growth). As RunRobustness.
model::CommandResult RobustnessOfInput(const SimulationInput& input, const RobustnessRequest& request,
                                       model::MessageSink& out, std::string* json = nullptr);

// The whole command: loads the input as simulate does, grows it (a shape within the box of the
// largest stage within the tile limit), writes the report to out and the JSON file when asked.
// Ok, or Failed / Invalid after one error line; json, when given, receives the JSON report.
model::CommandResult RunRobustness(const RobustnessRequest& request, model::MessageSink& out,
                                   std::string* json = nullptr);

}  // namespace vantrel::commands

#endif
