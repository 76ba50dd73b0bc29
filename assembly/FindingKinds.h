#ifndef VANTREL_ASSEMBLY_FINDINGKINDS_H
#define VANTREL_ASSEMBLY_FINDINGKINDS_H

namespace vantrel::assembly {

// What a finding means for a tileset. Problem: it breaks the tileset. Note: a correct tileset of
// Vantrel's constructions has it by design (glues facing no glue, different glues abutting at the
// edges of the blocks). ProblemAtTau: a problem when the glue it reports (its strength) is as
// strong as the temperature, else a note.
enum class FindingWeight { Problem, Note, ProblemAtTau };

// The kinds of what a run finds, one row each, in the order the report lists them: the name of
// the kind in the code (ProblemKind::Competition), its key in the JSON report, its weight, and
// how its line begins ("competition at (1, 0): ..."). The simulator counts and keeps the first of
// each kind, the report writes them under their keys and the assembly window lists each as a
// problem or a note, all from this table: a new kind is one row here.
// The kinds:
//   StuckAtTauGlue    an empty position inside the bounds faces a glue of at least tau's
//                     strength, yet nothing can attach there: in a tileset meant to grow, usually
//                     a missing or mis-glued tile type
//   Competition       several tile types could attach at a position when it was filled
//   InputStrength     a tile bound with more than tau through its input sides
//   RivalBinds        another tile type could bind through the sides that are not outputs
//   GlueFacingNoGlue  abutting tiles: a glue faces a side without glue
//   DifferentGlues    abutting tiles: two different glues face each other
//   UnequalStrengths  abutting tiles: equal labels with unequal strengths
//   StuckSite         an empty position inside the bounds faces only glues weaker than tau, and
//                     nothing can attach there
//   OrderDifference   another order built a different tile (or none) at a position
#define VANTREL_FINDING_KINDS(ROW)                                            \
    ROW(StuckAtTauGlue, "stuck_at_tau_glue", Problem, "stuck")                \
    ROW(Competition, "competition", Problem, "competition")                   \
    ROW(InputStrength, "input_strength", Problem, "local determinism")        \
    ROW(RivalBinds, "rival_binds", Problem, "local determinism")              \
    ROW(GlueFacingNoGlue, "glue_facing_no_glue", Note, "glue facing no glue") \
    ROW(DifferentGlues, "different_glues", Note, "different glues")           \
    ROW(UnequalStrengths, "unequal_strengths", Note, "unequal strengths")     \
    ROW(StuckSite, "stuck_site", ProblemAtTau, "stuck site")                  \
    ROW(OrderDifference, "order_difference", Problem, "order difference")

#define VANTREL_FINDING_KIND_NAME(kind, key, weight, name) kind,
enum class ProblemKind { VANTREL_FINDING_KINDS(VANTREL_FINDING_KIND_NAME) };
#undef VANTREL_FINDING_KIND_NAME

struct FindingKind {
    ProblemKind kind;
    const char* key;       // the JSON report's key: "competition"
    FindingWeight weight;  // problem or note
    const char* name;      // how a finding's line begins: "competition"
};

#define VANTREL_FINDING_KIND_ROW(kind, key, weight, name) \
    {ProblemKind::kind, key, FindingWeight::weight, name},
inline constexpr FindingKind kFindingKinds[] = {VANTREL_FINDING_KINDS(VANTREL_FINDING_KIND_ROW)};
#undef VANTREL_FINDING_KIND_ROW

// The number of kinds.
inline constexpr int kProblemKinds = static_cast<int>(sizeof kFindingKinds / sizeof kFindingKinds[0]);

// The row of kind.
constexpr const FindingKind& FindingKindOf(ProblemKind kind) { return kFindingKinds[static_cast<int>(kind)]; }

}  // namespace vantrel::assembly

#endif
