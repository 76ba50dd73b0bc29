#ifndef VANTREL_EDITOR_RUNVERDICT_H
#define VANTREL_EDITOR_RUNVERDICT_H

#include <string>

#include "commands/SimulationReport.h"

namespace vantrel::editor {

// The one line above the assembly window's view that says how the run went, in the colour of its
// kind. A run passes on the same terms as vantrel-cli simulate exits 0: no competition, local
// determinism holds, no compared order built another assembly and, where the assembly is
// checked against a fractal, it matches. The reasons follow the word: when it failed, what
// failed; when it passed, what held.

enum class VerdictKind {
    None,    // the run has not stopped: no verdict yet
    Passed,  // the run passed the checks
    Failed,  // one of the checks failed
};

struct RunVerdict {
    VerdictKind kind = VerdictKind::None;
    std::string text;  // one line, no line end
};

// The verdict of a finished run's report: "Passed: " or "Failed: " and the reasons, each clause
// separated by "; ". Positions stuck at a glue of the temperature's strength are named after
// them (they fail nothing), and a run that was not terminal says why in brackets at the end.
RunVerdict VerdictOfReport(const commands::SimulationReport& report);

// The line while a run has not stopped: "Growing: the verdict comes when the run stops" while it
// grows, "Paused at T tiles: the verdict comes when the run stops" while paused with T tiles
// placed (grouped by thousands).
RunVerdict VerdictWhileGrowing(bool playing, long long tilesPlaced);

}  // namespace vantrel::editor

#endif
