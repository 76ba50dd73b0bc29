#ifndef VANTREL_EDITOR_FINDINGCLASS_H
#define VANTREL_EDITOR_FINDINGCLASS_H

#include "assembly/Simulator.h"

namespace vantrel::editor {

// The assembly window lists the simulator's findings in two lists. Problems break a tileset: two
// tile types competing for a position, a failure of local determinism, an empty position stuck at
// a glue as strong as the temperature (a tile should have attached there), a position another
// order filled differently. Notes are what a correct tileset of Vantrel's constructions has by design:
// glues facing no glue, two different glues abutting, equal labels with unequal strengths, and
// stuck sites facing only glues weaker than the temperature (the edges of the blocks).
enum class FindingClass { Problem, Note };

// The class of finding in a run at temperature (tau, 1 or more).
FindingClass ClassOfFinding(const assembly::Problem& finding, tiles::Strength temperature);

}  // namespace vantrel::editor

#endif
