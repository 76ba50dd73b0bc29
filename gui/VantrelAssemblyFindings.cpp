// The assembly window's lists of findings: problems and notes, and the pick that shows one.

#include <algorithm>

#include "commands/SimulationReport.h"
#include "editor/FindingClass.h"
#include "gui/VantrelAssemblyCanvas.h"
#include "gui/VantrelAssemblyFrame.h"

using namespace vantrel::assembly;
using namespace vantrel::pictures;
using namespace vantrel::commands;
using namespace vantrel::editor;

void VantrelAssemblyFrame::ShowProblem(int index, bool fromNotes) {
    const std::vector<Problem>& entries = fromNotes ? notes : problems;
    wxListBox* list = fromNotes ? noteList : problemList;
    if (index < 0 || index >= static_cast<int>(entries.size())) return;
    // One pick at a time: the other list's selection goes.
    (fromNotes ? problemList : noteList)->SetSelection(wxNOT_FOUND);
    const Problem& picked = entries[static_cast<std::size_t>(index)];
    AssemblyViewport& view = canvas->View();
    view.zoom = std::max(view.zoom, kTileLinesZoom);
    CentreOn(view, picked.x, picked.y);
    followGrowth = false;
    canvas->MarkPosition(picked.x, picked.y);
    canvas->ViewChanged();
    const wxString text = list->GetString(static_cast<unsigned int>(index));
    list->SetToolTip(text);
    ShowPointerText(text);
}

void VantrelAssemblyFrame::FillProblemList() {
    problems.clear();
    notes.clear();
    wxArrayString problemTexts, noteTexts;
    const ProblemLog& log = simulator.Problems();
    const int temperature = simulator.Options().temperature;
    for (int kind = 0; kind < kProblemKinds; ++kind)
        for (const Problem& p : log.first[kind]) {
            const bool isNote = ClassOfFinding(p, temperature) == FindingClass::Note;
            (isNote ? notes : problems).push_back(p);
            (isNote ? noteTexts : problemTexts).Add(wxString::FromUTF8(DescribeProblem(p, types)));
        }
    problemList->Set(problemTexts);
    noteList->Set(noteTexts);
    problemList->UnsetToolTip();
    noteList->UnsetToolTip();
}

void VantrelAssemblyFrame::ShowVerdict(const RunVerdict& shown) {
    verdict = shown;
    const wxColour colour = verdict.kind == VerdictKind::Passed   ? wxColour(0, 120, 0)
                            : verdict.kind == VerdictKind::Failed ? wxColour(190, 0, 0)
                                                                  : wxColour(90, 90, 90);
    verdictText->SetForegroundColour(colour);
    verdictText->SetLabel(wxString::FromUTF8(verdict.text));
    verdictText->Wrap(std::max(100, verdictText->GetParent()->GetClientSize().x - 12));
    verdictText->GetParent()->Layout();
}

void VantrelAssemblyFrame::ShowRunningVerdict() {
    ShowVerdict(VerdictWhileGrowing(playing, simulator.TilesPlaced()));
}

void VantrelAssemblyFrame::OnVerdictSize(wxSizeEvent& event) {
    event.Skip();
    // Wrapped again at the new width, once the size has settled.
    const int width = std::max(100, verdictText->GetParent()->GetClientSize().x - 12);
    if (width == verdictWidth) return;
    verdictWidth = width;
    CallAfter([this] { ShowVerdict(verdict); });
}
