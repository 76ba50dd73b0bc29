#include "editor/FindingClass.h"

using namespace vantrel::assembly;

namespace vantrel::editor {

FindingClass ClassOfFinding(const Problem& finding, int temperature) {
    switch (FindingKindOf(finding.kind).weight) {
        case FindingWeight::Problem: return FindingClass::Problem;
        case FindingWeight::Note: return FindingClass::Note;
        case FindingWeight::ProblemAtTau:
            return finding.value >= temperature ? FindingClass::Problem : FindingClass::Note;
    }
    return FindingClass::Problem;
}

}  // namespace vantrel::editor
