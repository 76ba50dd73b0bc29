#include "editor/FindingClass.h"

using namespace vantrel::assembly;

namespace vantrel::editor {

FindingClass ClassOfFinding(const Problem& finding, tiles::Strength temperature) {
    switch (finding.kind) {
        case ProblemKind::StuckAtTauGlue:
        case ProblemKind::Competition:
        case ProblemKind::InputStrength:
        case ProblemKind::RivalBinds:
        case ProblemKind::OrderDifference: return FindingClass::Problem;
        case ProblemKind::StuckSite:
            return finding.strength >= temperature ? FindingClass::Problem : FindingClass::Note;
        case ProblemKind::GlueFacingNoGlue:
        case ProblemKind::DifferentGlues:
        case ProblemKind::UnequalStrengths: return FindingClass::Note;
    }
    return FindingClass::Problem;
}

}  // namespace vantrel::editor
