#ifndef VANTREL_COMMANDS_PROOFREADCOMMAND_H
#define VANTREL_COMMANDS_PROOFREADCOMMAND_H

#include <functional>
#include <string>
#include <vector>

#include "assembly/Proofread.h"
#include "assembly/Simulator.h"
#include "model/CommandResult.h"
#include "model/Messages.h"
#include "tiles/Tile.h"
#include "tiles/TilesetReader.h"

namespace vantrel::commands {

// vantrel-cli proofread, Python's Tileset.proofread and the scaled-assembly check of simulate
// --scaled-from: the original tileset grown in the abstract model, its local determinism
// checked, the k x k proofreading transform made from the input sides its assembly shows
// (assembly/Proofread.h) and, when asked, the transformed tileset grown and compared block for
// block with the original's assembly.

// How the original's assembly is grown: its tile limit and an optional box around its first seed
// tile; the transformed tileset's run is the same scaled by k.
struct ProofreadGrowth {
    long long maxTiles = 1000000;
    long long boxRadius = -1;  // -1: no box
    bool bounded = false;      // true: box bounds the growth instead of boxRadius
    assembly::SiteBox box;
    int threads = 1;  // for the checks after growth
    // Asked between batches of growth (the editor's Cancel): true stops the command, which then
    // says "Proofreading cancelled" and returns Cancelled. May be empty.
    std::function<bool()> cancelled;
};

// The original tileset grown and transformed, kept for a check or for writing.
struct ProofreadOutcome {
    assembly::TileTypes originalTypes;
    assembly::Simulator original;
    assembly::ProofreadResult result;
};

// Grows tiles (temperature 2, from seeds) under growth; refuses a temperature other than 2 (0 is
// none given), glue interactions and double tiles (rules not empty), refuses a tileset that is not locally
// deterministic with "The tileset is not locally deterministic, so it cannot be proofread: " and
// the first failing position's finding, and makes the transform with k x k blocks. Writes "The
// original assembly: N tiles" (with how growth ended) and "Proofread with K x K blocks: N tile
// types with M glues, from T tile types (...)", and a line for the tile types that have no block.
// Ok, or Invalid after its error line (not locally deterministic, a temperature other than 2, a
// transform refused), or Failed for a run that could not start.
model::CommandResult ProofreadInMemory(const tiles::Tileset& tiles, const tiles::TilesetRules& rules,
                                       const std::vector<assembly::SeedPlacement>& seeds,
                                       tiles::Strength temperature, int k, const ProofreadGrowth& growth,
                                       ProofreadOutcome& outcome, model::MessageSink& out);

// Grows the transformed tileset of outcome (its own tiles, compiled into types) in the original's
// run scaled by k, and checks it: the scaled-assembly check ("Scaled assembly check passed: ..."
// or where the first block differs) and the local determinism of the transformed tileset. The
// original's growth must have ended inside its bounds, not at the tile limit. resultTileOf maps
// the grown tileset's types to outcome.result.tiles (the identity for outcome's own tiles). Ok
// when both pass, Invalid after the failing line otherwise, Failed for a run that cannot be made.
model::CommandResult CheckProofread(const ProofreadOutcome& outcome, const assembly::TileTypes& types,
                                    const std::vector<assembly::SeedPlacement>& seeds,
                                    const std::vector<int>& resultTileOf, assembly::Simulator& scaled,
                                    model::MessageSink& out, const std::function<bool()>& cancelled = {});

// CheckProofread of outcome's own transformed tileset (its tiles compiled, each its own match).
model::CommandResult CheckProofreadOutcome(const ProofreadOutcome& outcome, model::MessageSink& out,
                                           const std::function<bool()>& cancelled = {});

// Writes the transformed tileset of result to output: a .tds file with the seed file seedOut, or
// an xgrow .tiles or stxg .yaml export (seedOut unused), each by way of a temporary file. Ends
// with "Wrote ..." (or the export's line); Failed after the error line. concentrations are the
// original tile types' (empty: all 1); an export gives every tile of a block the concentration
// of the block's original type (ProofreadConcentrations); a .tds file, which cannot keep them,
// is written after TdsConcentrationWarning's line.
model::CommandResult WriteProofreadFiles(const assembly::ProofreadResult& result, const std::string& source,
                                         const std::string& output, const std::string& seedOut,
                                         model::MessageSink& out,
                                         const std::vector<double>& concentrations = {});

// The concentration of each tile of result: that of its block's original type in
// concentrations (1 where it has none); empty when concentrations is.
std::vector<double> ProofreadConcentrations(const assembly::ProofreadResult& result,
                                            const std::vector<double>& concentrations);

// The scaled-assembly check alone, of a transformed run already grown (simulate --scaled-from):
// its line, "Scaled assembly check passed: ..." or "Scaled assembly check failed: ...".
std::string ScaledCheckLine(const assembly::ScaledAssemblyCheck& check, const ProofreadOutcome& outcome,
                            const assembly::TileTypes& scaledTypes);

// Maps each of types's tile types to the tile of result with the same name; -1 where none has it.
std::vector<int> MatchTilesByName(const assembly::TileTypes& types, const assembly::ProofreadResult& result);

// The seed file's tiles of a transformed tileset, for writing and for Python.
std::vector<tiles::SeedTile> ProofreadSeedTiles(const assembly::ProofreadResult& result);

struct ProofreadRequest {
    std::string input;     // a tileset file of any kind
    std::string seedPath;  // its seed file; "" for its default
    std::string output;    // .tds (with its .tdp seed file beside it), .tiles or .yaml
    int k = 2;
    bool check = false;  // grow the result and check it as well
    ProofreadGrowth growth;
};

// The whole command: reads the tileset and its seed, proofreads it, checks it when asked, and
// writes the output (a .tds file with the seed file of the same name with .tdp, or an xgrow or
// stxg export), every file by way of a temporary file and none when anything failed. Ends with
// "Wrote ...". Results as ProofreadInMemory's and CheckProofread's; Failed when a file cannot be
// read or written or an output names an input.
model::CommandResult RunProofread(const ProofreadRequest& request, model::MessageSink& out);

}  // namespace vantrel::commands

#endif
