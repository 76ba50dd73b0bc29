/*
 * Turns a simulation report into the one-line verdict shown to the user, and words the line shown
 * before a run has stopped. Each check's outcome is sorted into a list of failures or a list of
 * passes; one failure is enough to decide the kind, and just the deciding list is printed. Remarks
 * that leave the kind unchanged are appended afterwards. No state is kept between calls.
 */
#include "editor/RunVerdict.h"

#include <vector>

#include "pictures/AssemblyTexts.h"

using namespace vantrel::commands;
using vantrel::pictures::GroupThousands;

namespace vantrel::editor {

namespace {

// "1 competition", "3 competitions".
std::string Counted(long long n, const std::string& one, const std::string& many) {
    // Callers pass both whole phrases, so a verb can agree too: 1 gives "1 position faces", 3
    // gives "3 positions face".
    return GroupThousands(n) + " " + (n == 1 ? one : many);
}

std::string Joined(const std::vector<std::string>& clauses) {
    std::string text;
    for (const std::string& clause : clauses) text += (text.empty() ? "" : "; ") + clause;
    return text;
}

}  // namespace

RunVerdict VerdictOfReport(const SimulationReport& report) {
    std::vector<std::string> failures, passes;
    // The conditional picks the list that receives the message. An unchecked fractal adds to
    // neither, so the verdict doesn't mention it.
    if (report.fractalChecked) (report.fractal.passed ? passes : failures).push_back(report.fractalMessage);
    if (report.competitions > 0)
        failures.push_back(Counted(report.competitions, "competition", "competitions"));
    else
        passes.push_back("no competition");
    if (!report.localDeterminism) {
        std::string clause = "not locally deterministic";
        std::vector<std::string> parts;
        if (report.inputStrengthFailures > 0)
            parts.push_back(
                Counted(report.inputStrengthFailures, "input strength failure", "input strength failures"));
        if (report.rivalFailures > 0) parts.push_back(Counted(report.rivalFailures, "rival", "rivals"));
        // With both counts at zero the clause stands without brackets. With 2 and 1 it ends in "(2
        // input strength failures, 1 rival)".
        if (!parts.empty()) {
            clause += " (";
            for (std::size_t i = 0; i < parts.size(); ++i) clause += (i ? ", " : "") + parts[i];
            clause += ")";
        }
        failures.push_back(clause);
    } else {
        passes.push_back("locally deterministic");
    }
    if (report.differenceFound)
        failures.push_back("another order built a different assembly: " + report.difference.text);
    else if (report.comparedOrders > 0)
        passes.push_back(Counted(report.comparedOrders, "other order", "other orders") +
                         " built the same assembly");

    RunVerdict verdict;
    // The passes can't be empty when this is false, because a run without competitions has already
    // added "no competition".
    const bool failed = !failures.empty();
    verdict.kind = failed ? VerdictKind::Failed : VerdictKind::Passed;
    verdict.text = (failed ? "Failed: " : "Passed: ") + Joined(failed ? failures : passes);
    // Stuck positions do not fail a run (nor change the command line's exit status), but they
    // usually mean a missing tile type: named whatever the verdict.
    if (report.stuckAtTauGlue > 0)
        verdict.text += "; " + Counted(report.stuckAtTauGlue, "position faces", "positions face") +
                        " a glue of the temperature's strength where nothing attaches";
    // The reason is matched by exact text; a value other than these three adds no bracket.
    if (!report.terminal) {
        if (report.cutOffBy == "tile_limit")
            verdict.text += " (stopped at the tile limit before growth was over)";
        else if (report.cutOffBy == "bounds")
            verdict.text += " (grown inside the bounds; growth goes on beyond them)";
        else if (report.cutOffBy == "coordinate_limit")
            verdict.text += " (growth reached the farthest coordinates)";
    }
    return verdict;
}

RunVerdict VerdictWhileGrowing(bool playing, long long tilesPlaced) {
    // The kind keeps its default, None, which tells the caller that there is no verdict yet.
    RunVerdict verdict;
    verdict.text = playing
                       ? std::string("Growing")
                       : "Paused at " + GroupThousands(tilesPlaced) + (tilesPlaced == 1 ? " tile" : " tiles");
    verdict.text += ": the verdict comes when the run stops";
    return verdict;
}

}  // namespace vantrel::editor
