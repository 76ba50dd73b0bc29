/*
 * Runs two modal export dialogs and translates between assembly zooms and the rows of a scale
 * list. Each dialog fills its controls from the caller's settings, waits in ShowModal and writes
 * the choices back only after OK. The scale list, its index-to-zoom step and its zoom-to-index
 * step all count from the same lowest zoom, so they must change together.
 */
#include "gui/VantrelPictureDialogs.h"

#include <algorithm>

#include <wx/spinctrl.h>

using namespace vantrel::pictures;

namespace {

const int kLowestExportZoom = -6;  // 64 tiles a pixel

}  // namespace

// Zooms are powers of two: zoom 3 gives 1 << 3 = 8 pixels a tile, and zoom -2 gives one pixel for
// 4 x 4 tiles.
wxArrayString AssemblyScaleNames() {
    wxArrayString names;
    for (int zoom = kLowestExportZoom; zoom <= kMaxAssemblyZoom; ++zoom)
        names.Add(zoom >= 0 ? wxString::Format("%d pixels a tile", 1 << zoom)
                            : wxString::Format("1 pixel for %d x %d tiles", 1 << -zoom, 1 << -zoom));
    // Zoom 0 sits at index 6, where the loop has put "1 pixels a tile"; this puts the singular in
    // its place.
    names[static_cast<std::size_t>(-kLowestExportZoom)] = "1 pixel a tile";
    return names;
}

// The index is not checked, so it must be a row of AssemblyScaleNames: 0 gives -6 and 6 gives 0.
int AssemblyScaleZoom(int index) { return kLowestExportZoom + index; }

// Clamps first, so a zoom outside the list selects the nearest end: -9 becomes -6, index 0.
int AssemblyScaleIndex(int zoom) {
    return std::max(kLowestExportZoom, std::min(kMaxAssemblyZoom, zoom)) - kLowestExportZoom;
}

bool ShowPictureOptionsDialog(wxWindow* parent, PictureOptions& options) {
    wxDialog dialog(parent, wxID_ANY, "Export Picture");
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    // The order of these labels must match the values of PictureArea, since the selection is cast
    // to and from that type by position.
    const wxString areas[] = {"The stage shown, cropped to its cells",
                              "The drawing (stage 1), cropped to its cells", "The whole grid, as shown"};
    wxRadioBox* area = new wxRadioBox(&dialog, wxID_ANY, "Picture of", wxDefaultPosition, wxDefaultSize, 3,
                                      areas, 1, wxRA_SPECIFY_COLS);
    area->SetSelection(static_cast<int>(options.area));
    sizer->Add(area, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
    wxBoxSizer* sizeRow = new wxBoxSizer(wxHORIZONTAL);
    sizeRow->Add(new wxStaticText(&dialog, wxID_ANY, "Cell size in pixels:"), 0,
                 wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    // The starting value is clamped to the control's own range, so a stored size of 0 shows as 1
    // and 300 as 256.
    wxSpinCtrl* cellSize =
        new wxSpinCtrl(&dialog, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1,
                       256, std::max(1, std::min(256, options.cellSize)));
    sizeRow->Add(cellSize);
    sizer->Add(sizeRow, 0, wxALL, 10);
    wxCheckBox* gridLines = new wxCheckBox(&dialog, wxID_ANY, "Grid lines between the cells");
    gridLines->SetValue(options.gridLines);
    sizer->Add(gridLines, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    wxCheckBox* axisShading = new wxCheckBox(&dialog, wxID_ANY, "Shade the axes x = 0 and y = 0");
    axisShading->SetValue(options.axisShading);
    sizer->Add(axisShading, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    sizer->Add(new wxStaticText(&dialog, wxID_ANY, "The file name chooses the format: .png or .svg."), 0,
               wxLEFT | wxRIGHT | wxBOTTOM, 10);
    sizer->Add(dialog.CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    dialog.SetSizerAndFit(sizer);
    if (dialog.ShowModal() != wxID_OK) return false;
    options.cellSize = cellSize->GetValue();
    options.gridLines = gridLines->GetValue();
    options.axisShading = axisShading->GetValue();
    options.area = static_cast<PictureArea>(area->GetSelection());
    return true;
}

bool ShowAssemblyExportDialog(wxWindow* parent, AssemblyExport& settings) {
    wxDialog dialog(parent, wxID_ANY, "Export View as PNG");
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    // wxRB_GROUP starts a group that the next radio button created joins, so the two exclude each
    // other even though the scale row is laid out between them.
    wxRadioButton* whole = new wxRadioButton(&dialog, wxID_ANY, "The whole assembly", wxDefaultPosition,
                                             wxDefaultSize, wxRB_GROUP);
    wxRadioButton* inView = new wxRadioButton(&dialog, wxID_ANY, "The area in view, as shown");
    whole->SetValue(settings.wholeAssembly);
    inView->SetValue(!settings.wholeAssembly);
    sizer->Add(whole, 0, wxLEFT | wxRIGHT | wxTOP, 10);
    wxBoxSizer* scaleRow = new wxBoxSizer(wxHORIZONTAL);
    scaleRow->Add(new wxStaticText(&dialog, wxID_ANY, "Scale:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    wxChoice* scale = new wxChoice(&dialog, wxID_ANY, wxDefaultPosition, wxDefaultSize, AssemblyScaleNames());
    scale->SetSelection(AssemblyScaleIndex(settings.zoom));
    scaleRow->Add(scale);
    sizer->Add(scaleRow, 0, wxLEFT | wxRIGHT | wxTOP, 10);
    sizer->Add(inView, 0, wxALL, 10);
    sizer->Add(dialog.CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    dialog.SetSizerAndFit(sizer);
    whole->Bind(wxEVT_RADIOBUTTON, [scale](wxCommandEvent&) { scale->Enable(); });
    inView->Bind(wxEVT_RADIOBUTTON, [scale](wxCommandEvent&) { scale->Disable(); });
    // SetValue sends no radio button event, so the starting state of the scale list has to be set
    // here.
    scale->Enable(settings.wholeAssembly);
    if (dialog.ShowModal() != wxID_OK) return false;
    settings.wholeAssembly = whole->GetValue();
    // The list keeps its selection while disabled, so the zoom is stored even when the area in
    // view is chosen.
    settings.zoom = AssemblyScaleZoom(scale->GetSelection());
    return true;
}
