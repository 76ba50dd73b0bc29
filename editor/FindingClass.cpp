/*
 * Sorts a finding by its kind's weight, consulting the temperature only for kinds weighed against
 * tau.
 */
#include "editor/FindingClass.h"

using namespace vantrel::assembly;

namespace vantrel::editor {

FindingClass ClassOfFinding(const Problem& finding, tiles::Strength temperature) {
    switch (FindingKindOf(finding.kind).weight) {
        case FindingWeight::Problem: return FindingClass::Problem;
        case FindingWeight::Note: return FindingClass::Note;
        case FindingWeight::ProblemAtTau:
            // At tau 2, strength 2 is a Problem and strength 1 a Note.
            return finding.strength >= temperature ? FindingClass::Problem : FindingClass::Note;
    }
    return FindingClass::Problem;
}

}  // namespace vantrel::editor
