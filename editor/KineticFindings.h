#ifndef VANTREL_EDITOR_KINETICFINDINGS_H
#define VANTREL_EDITOR_KINETICFINDINGS_H

#include <string>
#include <vector>

#include "assembly/FractalCheck.h"
#include "assembly/KineticSimulator.h"
#include "commands/KineticCommand.h"
#include "editor/RunVerdict.h"
#include "pictures/FractalMarks.h"
#include "tiles/Strength.h"

namespace vantrel::editor {

// What the assembly window shows of a kinetic run once it stops or pauses: the report of
// vantrel-cli simulate --model ktam (FillKineticReport, CompareWithAtam: the same text), its errors
// listed for picking, every error's position for the marks, and the verdict line.

// The run's settings the report needs beside the simulator.
struct KineticRunSource {
    std::string name;   // the shape or tileset file's name, or "the drawing"
    int quadrant = -1;  // a drawing's quadrant 0..3; -1 for a tileset file
    std::string seedFile;
    int stage = 0;                       // the stage grown in its box (1: the drawing); 0 for none
    assembly::FractalShape shape;        // a drawing's generator; base 0 for a tileset file
    tiles::Strength temperature = 2;     // of the aTAM assembly compared with
    bool concentrationsGiven = false;    // the file gave relative concentrations
    std::vector<double> concentrations;  // those, one a tile type (empty: all 1)
    double seconds = 0;                  // wall-clock time spent growing
};

// The errors the window lists of each kind (mismatches, positions differing from the aTAM
// assembly), the first in row order; the marks show them all.
const std::size_t kListedKineticErrors = 100;

struct KineticFindings {
    commands::KineticReport report;
    std::string text;                            // KineticReportText of report
    std::vector<commands::KineticError> listed;  // the first mismatches, then the first differences
    std::vector<pictures::ErrorMark> marks;      // every error's position, sorted, each once
    RunVerdict verdict;
};

// The findings of simulator as it stands. The aTAM assembly compared with grows inside the
// simulator's own box when it has one (CompareWithAtam). May throw std::bad_alloc.
KineticFindings FindKineticErrors(const assembly::KineticSimulator& simulator,
                                  const KineticRunSource& source);

// The verdict line of a kinetic report: "Passed: no mismatch; the assembly holds the aTAM
// assembly's tiles" or "Failed: " with "M mismatches (R per tile)" and "D positions hold another
// tile than the aTAM assembly", the clauses that hold joined by "; ".
RunVerdict VerdictOfKineticReport(const commands::KineticReport& report);

}  // namespace vantrel::editor

#endif
