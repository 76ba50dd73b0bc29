// The assembly window's lists of findings: problems and notes, and the pick that shows one.

#include <algorithm>
#include <sstream>
#include <string>

#include "commands/SimulationReport.h"
#include "editor/FindingClass.h"
#include "gui/VantrelAssemblyCanvas.h"
#include "gui/VantrelAssemblyFrame.h"

using namespace vantrel::assembly;
using namespace vantrel::pictures;
using namespace vantrel::commands;
using namespace vantrel::editor;

// Turns a run's results into the two lists beside the view, the pick that shows one entry, and the
// coloured verdict line. FillProblemList rebuilds the lists and, for an aTAM run, the vectors
// problems and notes in the same order; ShowProblem relies on that order to get from a row back to
// a position. A kinetic run's positions come from kineticFindings instead. A failed fractal check
// adds one row ahead of the problems that has no vector entry. The verdict is kept in a field so
// that it can be wrapped again when the width changes.
void VantrelAssemblyFrame::ShowProblem(int index, bool fromNotes) {
    if (kineticModel) {
        // The kinetic run's errors have positions; its summary lines (the notes) have none.
        wxListBox* list = fromNotes ? noteList : problemList;
        if (index < 0 || index >= static_cast<int>(list->GetCount())) return;
        (fromNotes ? problemList : noteList)->SetSelection(wxNOT_FOUND);
        const wxString text = list->GetString(static_cast<unsigned int>(index));
        list->SetToolTip(text);
        ShowPointerText(text);
        // A note ends here with its text shown: it has no position, so the view stays where it is
        // and goes on following the growth if it did.
        if (fromNotes || index >= static_cast<int>(kineticFindings.listed.size())) return;
        const KineticError& error = kineticFindings.listed[static_cast<std::size_t>(index)];
        AssemblyViewport& view = canvas->View();
        // The zoom is raised to kTileLinesZoom at least; a view already closer keeps its own.
        view.zoom = std::max(view.zoom, kTileLinesZoom);
        CentreOn(view, error.x, error.y);
        followGrowth = false;
        canvas->MarkPosition(error.x, error.y);
        canvas->ViewChanged();
        return;
    }
    const std::vector<Problem>& entries = fromNotes ? notes : problems;
    wxListBox* list = fromNotes ? noteList : problemList;
    // A failed fractal check is the first problem listed, before the simulator's findings.
    const int first = !fromNotes && !fractalProblem.empty() ? 1 : 0;
    // With a fractal row and three problems, first is 1 and rows 0 to 3 are valid: row 0 takes
    // fractalX and fractalY, row 2 is entries[1].
    if (index < 0 || index >= static_cast<int>(entries.size()) + first) return;
    // One pick at a time: the other list's selection goes.
    (fromNotes ? problemList : noteList)->SetSelection(wxNOT_FOUND);
    long long x = fractalX, y = fractalY;
    if (index >= first) {
        x = entries[static_cast<std::size_t>(index - first)].x;
        y = entries[static_cast<std::size_t>(index - first)].y;
    }
    AssemblyViewport& view = canvas->View();
    view.zoom = std::max(view.zoom, kTileLinesZoom);
    CentreOn(view, x, y);
    followGrowth = false;
    canvas->MarkPosition(x, y);
    canvas->ViewChanged();
    const wxString text = list->GetString(static_cast<unsigned int>(index));
    list->SetToolTip(text);
    ShowPointerText(text);
}

void VantrelAssemblyFrame::FillProblemList() {
    // In the kinetic model both vectors stay empty, so ListedProblems and ListedNotes give nothing
    // from an earlier aTAM run.
    problems.clear();
    notes.clear();
    wxArrayString problemTexts, noteTexts;
    if (kineticModel) {
        // The errors as the report gives them; the report's other lines (the counts, the rate,
        // the comparison's summary) below, the errors' lines left out.
        for (const KineticError& error : kineticFindings.listed)
            problemTexts.Add(wxString::FromUTF8(error.text));
        std::istringstream lines(kineticFindings.text);
        // Two leading spaces mark a line to leave out. A line of one character is compared by that
        // character alone, so it differs from the two spaces and is kept.
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && line.compare(0, 2, "  ") != 0) noteTexts.Add(wxString::FromUTF8(line));
        problemList->Set(problemTexts);
        noteList->Set(noteTexts);
        // A tooltip left by an earlier pick would show the text of a row that is gone.
        problemList->UnsetToolTip();
        noteList->UnsetToolTip();
        return;
    }
    if (!fractalProblem.empty()) problemTexts.Add(wxString::FromUTF8(fractalProblem));
    const ProblemLog& log = simulator.Problems();
    const vantrel::tiles::Strength temperature = simulator.Options().temperature;
    for (int kind = 0; kind < kProblemKinds; ++kind)
        for (const Problem& p : log.first[kind]) {
            // The finding and its text go to the same side in the same step, which keeps row and
            // entry numbers together.
            const bool isNote = ClassOfFinding(p, temperature) == FindingClass::Note;
            (isNote ? notes : problems).push_back(p);
            (isNote ? noteTexts : problemTexts).Add(wxString::FromUTF8(DescribeProblem(p, types)));
        }
    problemList->Set(problemTexts);
    noteList->Set(noteTexts);
    problemList->UnsetToolTip();
    noteList->UnsetToolTip();
}

void VantrelAssemblyFrame::ClearFractalDifferences() {
    // Read before the clearing: the legend is filled again only when there were differences to
    // take out of it.
    const bool marked = !fractalDifferences.empty();
    fractalDifferences.clear();
    fractalProblem.clear();
    if (marked) FillLegend();
}

void VantrelAssemblyFrame::ShowVerdict(const RunVerdict& shown) {
    verdict = shown;
    const wxColour colour = verdict.kind == VerdictKind::Passed   ? wxColour(0, 120, 0)
                            : verdict.kind == VerdictKind::Failed ? wxColour(190, 0, 0)
                                                                  : wxColour(90, 90, 90);
    verdictText->SetForegroundColour(colour);
    verdictText->SetLabel(wxString::FromUTF8(verdict.text));
    // The 12 is the line's border in BuildLayout, 6 pixels on each side: a panel 500 pixels wide
    // wraps at 488. The lower limit of 100 covers a panel that has no width yet.
    verdictText->Wrap(std::max(100, verdictText->GetParent()->GetClientSize().x - 12));
    verdictText->GetParent()->Layout();
}

void VantrelAssemblyFrame::ShowRunningVerdict() { ShowVerdict(VerdictWhileGrowing(playing, ShownTiles())); }

void VantrelAssemblyFrame::OnVerdictSize(wxSizeEvent& event) {
    event.Skip();
    // Wrapped again at the new width, once the size has settled.
    const int width = std::max(100, verdictText->GetParent()->GetClientSize().x - 12);
    // ShowVerdict lays out the panel and can so cause another size event. The width comes from the
    // panel, not from the label, so that event finds it unchanged and ends here.
    if (width == verdictWidth) return;
    verdictWidth = width;
    // The verdict is read when the call runs, so one set in the meantime is the one wrapped.
    CallAfter([this] { ShowVerdict(verdict); });
}
