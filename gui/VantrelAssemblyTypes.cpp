// The assembly window's colourings and its list of tile types: the "Colour by:" choice, the
// legend below the view, the searchable list with the count of each type placed, and the type
// picked in it highlighted in the view.

#include <wx/dcmemory.h>
#include <wx/listctrl.h>
#include <wx/statbmp.h>

#include "editor/TileTypeSearch.h"
#include "gui/VantrelAssemblyCanvas.h"
#include "gui/VantrelAssemblyFrame.h"
#include "gui/VantrelTypeList.h"
#include "pictures/FractalMarks.h"

using namespace vantrel::assembly;
using namespace vantrel::pictures;
using namespace vantrel::editor;

namespace {

// A legend's swatch: a square of the colour, or its outline, with a grey edge.
wxBitmap Swatch(const LegendEntry& entry) {
    const int side = 14;
    wxBitmap bitmap(side, side, 24);
    wxMemoryDC dc(bitmap);
    const wxColour colour(entry.colour.r, entry.colour.g, entry.colour.b);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(wxPen(entry.outline ? colour : wxColour(120, 120, 120), entry.outline ? 2 : 1));
    dc.SetBrush(entry.outline ? *wxTRANSPARENT_BRUSH : wxBrush(colour));
    dc.DrawRectangle(entry.outline ? 1 : 0, entry.outline ? 1 : 0, entry.outline ? side - 2 : side,
                     entry.outline ? side - 2 : side);
    return bitmap;
}

}  // namespace

wxWindow* VantrelAssemblyFrame::BuildTypesPage(wxWindow* parent) {
    wxPanel* page = new wxPanel(parent);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    typeSearch = new wxTextCtrl(page, ID_ASSEMBLY_TYPE_SEARCH, wxEmptyString);
    typeSearch->SetHint("Search names and glue labels");
    typeSearch->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { FillTypeList(); });
    sizer->Add(typeSearch, 0, wxEXPAND | wxBOTTOM, 2);
    typeList = new VantrelTypeList(page, ID_ASSEMBLY_TYPE_LIST,
                                   [this](long row, long column) { return TypeListText(row, column); });
    typeList->SetToolTip("Pick a tile type to see every position that holds it");
    typeList->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) {
        const long row = event.GetIndex();
        if (row >= 0 && row < static_cast<long>(listedTypes.size()))
            HighlightType(listedTypes[static_cast<std::size_t>(row)]);
    });
    typeList->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { HighlightType(-1); });
    sizer->Add(typeList, 1, wxEXPAND);
    page->SetSizer(sizer);
    return page;
}

void VantrelAssemblyFrame::ApplyColouring() {
    const int index = colourChoice->GetSelection();
    if (index < 0 || index > 3) return;
    colourBy = static_cast<ColourBy>(index);
    RefreshColours();
}

void VantrelAssemblyFrame::HighlightType(int type) {
    highlightedType = loaded && type >= 0 && type < types.Count() ? type : -1;
    RefreshColours();
}

void VantrelAssemblyFrame::RefreshColours() {
    shownPalette = ColouringPalette(colourBy, types, source.shape.base > 0, highlightedType);
    {
        // The summaries hold the colours they were made with.
        const std::unique_lock<std::mutex> hold = HoldGrowth();
        summaries.Clear();
    }
    FillLegend();
    canvas->ViewChanged();
    UpdateInspector();
}

void VantrelAssemblyFrame::FillLegend() {
    legendPanel->DestroyChildren();
    wxSizer* sizer = legendPanel->GetSizer();
    sizer->Clear();
    // Each swatch and its label as one item, so that the legend wraps between entries, never
    // between a swatch and its text.
    auto add = [this, sizer](const LegendEntry& entry) {
        auto* item = new wxBoxSizer(wxHORIZONTAL);
        item->Add(new wxStaticBitmap(legendPanel, wxID_ANY, Swatch(entry)), 0,
                  wxALIGN_CENTER_VERTICAL | wxRIGHT, 3);
        item->Add(new wxStaticText(legendPanel, wxID_ANY, wxString::FromUTF8(entry.label)), 0,
                  wxALIGN_CENTER_VERTICAL);
        sizer->Add(item, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    };
    if (loaded) {
        long long placed = 0;
        {
            const std::unique_lock<std::mutex> hold = HoldGrowth();
            placed = ShownTiles();
        }
        for (const LegendEntry& entry :
             AssemblyLegend(colourBy, types, source.shape.base > 0, placed, highlightedType))
            add(entry);
        // The marks of a failed fractal check and of a kinetic run's errors, drawn over every
        // colouring.
        std::vector<LegendEntry> marks;
        if (!fractalDifferences.empty()) marks = FractalDifferenceLegend();
        if (!kineticFindings.marks.empty()) marks = KineticErrorLegend();
        for (const LegendEntry& entry : marks) add(entry);
    }
    legendPanel->GetParent()->Layout();
}

void VantrelAssemblyFrame::FillTypeList() {
    if (!loaded) {
        listedTypes.clear();
    } else {
        listedTypes = TypesMatching(types, std::string(typeSearch->GetValue().utf8_str()));
        // The counts follow the run when it is not playing; while it plays they are left out.
        if (!playing) {
            const std::unique_lock<std::mutex> hold = HoldGrowth();
            PlacedTypeCounts();
        }
    }
    typeList->SetItemCount(static_cast<long>(listedTypes.size()));
    // The highlighted type keeps its selection when it is still listed.
    long selected = -1;
    for (std::size_t row = 0; row < listedTypes.size(); ++row)
        if (listedTypes[row] == highlightedType) selected = static_cast<long>(row);
    for (long row = typeList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= 0;
         row = typeList->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        if (row != selected) typeList->SetItemState(row, 0, wxLIST_STATE_SELECTED);
    if (selected >= 0) typeList->SetItemState(selected, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    typeList->Refresh();
}

wxString VantrelAssemblyFrame::TypeListText(long row, long column) const {
    if (row < 0 || row >= static_cast<long>(listedTypes.size())) return wxEmptyString;
    const int type = listedTypes[static_cast<std::size_t>(row)];
    switch (column) {
        case 0: return wxString::Format("%d", type);
        case 1:
            return !playing && countedAt >= 0 && static_cast<std::size_t>(type) < typeCounts.size()
                       ? wxString::FromUTF8(GroupThousands(typeCounts[static_cast<std::size_t>(type)]))
                       : wxString("-");
        default: return wxString::FromUTF8(types.names[static_cast<std::size_t>(type)]);
    }
}
