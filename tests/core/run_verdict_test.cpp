// The verdict line of the assembly window: passed or failed and why, from a run's report.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor/KineticFindings.h"
#include "editor/RunVerdict.h"

using namespace vantrel::commands;
using namespace vantrel::editor;

namespace {

// A terminal run of a tileset file that found nothing.
SimulationReport CleanReport() {
    // Fields not set here keep the defaults of SimulationReport. The "clean" case relies on them:
    // its text reports no competition and has no fractal, order or stuck part.
    SimulationReport report;
    report.localDeterminism = true;
    report.terminal = true;
    return report;
}

}  // namespace

// Every case starts from the same clean report, so only what its change sets can move the verdict.
// The whole text is compared, which pins the order of its parts, the separators and the number
// format.
TEST(RunVerdict, PassedOrFailedWithTheReasons) {
    struct Case {
        const char* name;
        std::function<void(SimulationReport&)> change;
        VerdictKind kind;
        std::string text;
    };
    const Case cases[] = {
        {"clean", [](SimulationReport&) {}, VerdictKind::Passed,
         "Passed: no competition; locally deterministic"},
        {"fractal matches",
         [](SimulationReport& r) {
             // The flag decides whether the fractal is mentioned at all; with it unset, as in
             // "clean", the text has no fractal part. The message is then taken word for word and
             // comes first.
             r.fractalChecked = true;
             r.fractal.passed = true;
             r.fractalMessage = "Assembly matches stage 3 of the fractal (3 levels checked)";
             r.comparedOrders = 2;
         },
         VerdictKind::Passed,
         "Passed: Assembly matches stage 3 of the fractal (3 levels checked); no competition; locally "
         "deterministic; 2 other orders built the same assembly"},
        {"fractal differs only",
         [](SimulationReport& r) {
             // A failed verdict lists only what failed: the report is still free of competitions
             // and locally deterministic, yet the text says neither.
             r.fractalChecked = true;
             r.fractal.passed = false;
             r.fractalMessage = "Assembly differs from stage 2 at (3, 4)";
         },
         VerdictKind::Failed, "Failed: Assembly differs from stage 2 at (3, 4)"},
        {"competitions and local determinism",
         [](SimulationReport& r) {
             // Counts of 1 and 1200 check both noun forms and the thousands separator: "1
             // competition", "1,200 input strength failures", "1 rival".
             r.competitions = 1;
             r.localDeterminism = false;
             r.inputStrengthFailures = 1200;
             r.rivalFailures = 1;
         },
         VerdictKind::Failed,
         "Failed: 1 competition; not locally deterministic (1,200 input strength failures, 1 rival)"},
        {"another order",
         [](SimulationReport& r) {
             // With differenceFound unset, the same counter would be good news, as in "fractal
             // matches", where 2 orders agree.
             r.comparedOrders = 1;
             r.differenceFound = true;
             r.difference.text = "order difference at (1, 2)";
         },
         VerdictKind::Failed, "Failed: another order built a different assembly: order difference at (1, 2)"},
        {"stuck at a strong glue, cut off",
         [](SimulationReport& r) {
             // Neither the stuck positions nor the early stop fails a run: both are only added to
             // a passed text, and the key "tile_limit" is spelled out as words in the brackets.
             r.stuckAtTauGlue = 3;
             r.terminal = false;
             r.cutOffBy = "tile_limit";
         },
         VerdictKind::Passed,
         "Passed: no competition; locally deterministic; 3 positions face a glue of the temperature's "
         "strength where nothing attaches (stopped at the tile limit before growth was over)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulationReport report = CleanReport();
        c.change(report);
        const RunVerdict verdict = VerdictOfReport(report);
        EXPECT_EQ(verdict.kind, c.kind);
        EXPECT_EQ(verdict.text, c.text);
    }
}

TEST(RunVerdict, NoVerdictWhileTheRunGoesOn) {
    // The tile count appears only in the paused text; while the run grows, the 5 is left out.
    EXPECT_EQ(VerdictWhileGrowing(true, 5).text, "Growing: the verdict comes when the run stops");
    EXPECT_EQ(VerdictWhileGrowing(false, 1).text, "Paused at 1 tile: the verdict comes when the run stops");
    EXPECT_EQ(VerdictWhileGrowing(false, 12345).text,
              "Paused at 12,345 tiles: the verdict comes when the run stops");
    // Neither Passed nor Failed, so a paused run can't be mistaken for a judged one.
    EXPECT_EQ(VerdictWhileGrowing(false, 3).kind, VerdictKind::None);
}

// A kinetic run passes without mismatches or positions that differ from the aTAM assembly; each
// count is named with its noun in the singular or plural.
TEST(RunVerdict, KineticRunOnItsErrors) {
    struct Case {
        long long mismatches;
        double perTile;
        long long differences;
        VerdictKind kind;
        const char* text;
    };
    // Either count above zero is enough to fail, as the last two cases show one at a time. Both
    // parts are named even when one of them is fine, unlike the failed text of a simulation
    // report. The rate appears only with mismatches and is shortened: 0.0123456 reads 0.0123.
    const Case cases[] = {
        {0, 0, 0, VerdictKind::Passed, "Passed: no mismatch; the assembly holds the aTAM assembly's tiles"},
        {1, 0.5, 3, VerdictKind::Failed,
         "Failed: 1 mismatch (0.5 per tile); 3 positions hold another tile than the aTAM assembly"},
        {1234, 0.0123456, 0, VerdictKind::Failed,
         "Failed: 1,234 mismatches (0.0123 per tile); the assembly holds the aTAM assembly's tiles"},
        {0, 0, 1, VerdictKind::Failed,
         "Failed: no mismatch; 1 position holds another tile than the aTAM assembly"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        KineticReport report;
        report.mismatches = c.mismatches;
        report.mismatchesPerTile = c.perTile;
        report.differences = c.differences;
        const RunVerdict verdict = VerdictOfKineticReport(report);
        EXPECT_EQ(verdict.kind, c.kind);
        EXPECT_EQ(verdict.text, c.text);
    }
}
