/*
 * Turns a kinetic run into a report, its text, a short list of errors, marks and a verdict.
 * FindKineticErrors copies the run's settings into the report, then two checks add their counts to
 * it and their errors to one shared vector. The exit status, text and verdict are derived after
 * both checks, since they depend on the finished counts.
 */
#include "editor/KineticFindings.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

#include "pictures/AssemblyTexts.h"

using namespace vantrel::assembly;
using namespace vantrel::commands;
using vantrel::pictures::GroupThousands;

namespace vantrel::editor {

KineticFindings FindKineticErrors(const KineticSimulator& simulator, const KineticRunSource& source) {
    KineticFindings found;
    KineticReport& report = found.report;
    report.input.input = source.name;
    report.input.fromShape = source.quadrant >= 0;
    report.input.quadrant = source.quadrant;
    // Stage 0 means no stage was grown in its box; the report holds -1 for that.
    report.input.stage = source.stage > 0 ? source.stage : -1;
    report.input.seedFile = source.seedFile;
    report.concentrationsGiven = source.concentrationsGiven;
    report.seconds = source.seconds;
    NoteAbsentTypes(simulator.Types(), source.concentrations, simulator.Seeds(), report);
    std::vector<KineticError> all;
    FillKineticReport(simulator, report, &all);
    // Taken between the two checks: entries before this index are mismatches and later ones
    // differences, so the calls cannot be swapped.
    const std::size_t mismatches = all.size();
    const KineticOptions& options = simulator.Options();
    // A drawing's fractal is checked only where its stage's box was grown.
    FractalShape shape;
    if (source.stage > 0) shape = source.shape;
    CompareWithAtam(simulator, source.temperature, options.bounded, options.box, shape, source.stage, report,
                    &all);
    report.exitStatus = report.mismatches > 0 || report.differences > 0 ? 1 : 0;
    found.text = KineticReportText(report);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const bool mismatch = i < mismatches;
        // Restarts at 0 for differences, so each kind has its own limit: with 250 mismatches and
        // 30 differences, i = 250 gives index 0 and 130 errors are listed.
        const std::size_t index = mismatch ? i : i - mismatches;
        if (index < kListedKineticErrors) found.listed.push_back(all[i]);
        found.marks.push_back({all[i].x, all[i].y});
    }
    // std::unique removes only adjacent equals, so the sort must come first; a position found by
    // both checks keeps one mark.
    std::sort(found.marks.begin(), found.marks.end());
    found.marks.erase(std::unique(found.marks.begin(), found.marks.end()), found.marks.end());
    found.verdict = VerdictOfKineticReport(report);
    return found;
}

RunVerdict VerdictOfKineticReport(const KineticReport& report) {
    RunVerdict verdict;
    verdict.kind =
        report.mismatches > 0 || report.differences > 0 ? VerdictKind::Failed : VerdictKind::Passed;
    std::ostringstream text;
    text << (verdict.kind == VerdictKind::Passed ? "Passed: " : "Failed: ");
    if (report.mismatches == 0) {
        text << "no mismatch";
    } else {
        // The rate gets three significant digits: 0.012345 shows as 0.0123.
        text << GroupThousands(report.mismatches)
             << (report.mismatches == 1 ? " mismatch (" : " mismatches (") << std::setprecision(3)
             << report.mismatchesPerTile << " per tile)";
    }
    text << "; ";
    if (report.differences == 0)
        text << "the assembly holds the aTAM assembly's tiles";
    else
        text << GroupThousands(report.differences)
             << (report.differences == 1 ? " position holds" : " positions hold")
             << " another tile than the aTAM assembly";
    verdict.text = text.str();
    return verdict;
}

}  // namespace vantrel::editor
