// Export View as PNG (the whole assembly at a scale, or the area in view), Export View as SVG
// (the tiles in view as diagrams) and Export Tile Type Sheet (the types listed, as diagrams).

#include <algorithm>
#include <vector>

#include <wx/filename.h>

#include "editor/ExportFileChoice.h"
#include "gui/VantrelAssemblyCanvas.h"
#include "gui/VantrelAssemblyFrame.h"
#include "gui/VantrelFrame.h"
#include "gui/VantrelPaths.h"
#include "gui/VantrelPictureDialogs.h"
#include "model/AtomicFile.h"
#include "pictures/TileDiagrams.h"

using namespace vantrel::model;
using namespace vantrel::assembly;
using namespace vantrel::pictures;
using namespace vantrel::editor;

wxString VantrelAssemblyFrame::SuggestedName(const std::string& what, const std::string& extension) const {
    return wxString::FromUTF8(SuggestedFileName(std::string(source.name.utf8_str()), what, extension));
}

void VantrelAssemblyFrame::ExportView() {
    if (!loaded) return;
    AssemblyExport chosen = exportSettings;
    if (!dialogs.assemblyExport(chosen)) return;
    wxString path = ChooseFileNamed(dialogs, "Export view as PNG", "PNG pictures (*.png)|*.png",
                                    wxFD_SAVE | wxFD_OVERWRITE_PROMPT, SuggestedName("assembly", "png"));
    if (path.empty()) return;
    exportSettings = chosen;
    const wxString typed = path;
    wxFileName file(path);
    if (file.GetExt().empty())
        path += ".png";
    else if (file.GetExt().Lower() != "png") {
        dialogs.messageBox("Please give the picture the extension .png.", "Export View as PNG",
                           wxOK | wxICON_ERROR, this);
        return;
    }
    if (!ConfirmReplacing(dialogs, this, typed, path, "Export View as PNG")) return;
    AssemblyViewport view = canvas->View();
    // The picture is of the assembly as it stands: the worker waits while it is made.
    const std::unique_lock<std::mutex> hold = HoldGrowth();
    const AssemblyCells cells = ShownCells();
    if (chosen.wholeAssembly && !WholeAssemblyView(cells, chosen.zoom, view)) return;
    // The picture's message line goes to the box as well as to the message pane.
    CollectingSink message;
    bool written = false;
    {
        wxBusyCursor busy;
        // The whole assembly in bands, without the window's summaries; the view from them.
        // With the marks of a failed fractal check or of a kinetic run's errors, as the view
        // shows them.
        const std::vector<FractalDifference>* marks =
            fractalDifferences.empty() ? nullptr : &fractalDifferences;
        const std::vector<ErrorMark>* errors = ErrorMarks().empty() ? nullptr : &ErrorMarks();
        written = chosen.wholeAssembly
                      ? WriteWholeAssemblyPicture(cells, palette, seeds, view, PathBytes(path), message, {},
                                                  marks, errors)
                      : WriteAssemblyPicture(cells, palette, seeds, view, Summaries(), PathBytes(path),
                                             message, marks, errors);
    }
    if (!written) {
        const wxString text = wxString::FromUTF8(message.Text());
        message.ForwardTo(messages);
        dialogs.messageBox(text, "Export View as PNG", wxOK | wxICON_ERROR, this);
        return;
    }
    Say(messages) << "Picture of the assembly written to '" << PathBytes(path) << "' (" << view.width << " x "
                  << view.height << " pixels)\n";
}

namespace {

// The file a save dialog chose, given extension when it had none. Empty after a box when it has
// another one than those allowed (the first of allowed is given to a name without one).
wxString ChosenFile(const VantrelDialogs& dialogs, wxWindow* parent, const wxString& chosen,
                    const std::vector<wxString>& allowed, const wxString& title) {
    wxString path = chosen;
    const wxString extension = wxFileName(path).GetExt().Lower();
    if (extension.empty()) {
        path += "." + allowed[0];
    } else if (std::find(allowed.begin(), allowed.end(), extension) == allowed.end()) {
        wxString names;
        for (const wxString& a : allowed) names += (names.empty() ? "." : " or .") + a;
        dialogs.messageBox("Please give the file the extension " + names + ".", title, wxOK | wxICON_ERROR,
                           parent);
        return wxString();
    }
    return ConfirmReplacing(dialogs, parent, chosen, path, title) ? path : wxString();
}

}  // namespace

void VantrelAssemblyFrame::ExportViewSvg() {
    if (!loaded) return;
    const wxString chosen = ChooseFileNamed(dialogs, "Export view as SVG", "SVG drawings (*.svg)|*.svg",
                                            wxFD_SAVE | wxFD_OVERWRITE_PROMPT, SuggestedName("tiles", "svg"));
    if (chosen.empty()) return;
    const wxString path = ChosenFile(dialogs, this, chosen, {"svg"}, "Export View as SVG");
    if (path.empty()) return;
    // The positions in view, corner to corner.
    const AssemblyViewport& view = canvas->View();
    SiteBox box;
    PositionAtPixel(view, 0, view.height - 1, box.minX, box.minY);
    PositionAtPixel(view, view.width - 1, 0, box.maxX, box.maxY);
    CollectingSink message;
    std::string svg;
    bool written = false;
    {
        const std::unique_lock<std::mutex> hold = HoldGrowth();
        written = AssemblyDiagramSvg(types, ShownCells(), box, svg, message);
    }
    if (written && !WriteFileAtomically(PathBytes(path), svg)) {
        message.Error("Cannot write '" + PathBytes(path) + "'.\n");
        written = false;
    }
    if (!written) {
        message.ForwardTo(messages);
        dialogs.messageBox(wxString::FromUTF8(message.Text()), "Export View as SVG", wxOK | wxICON_ERROR,
                           this);
        return;
    }
    Say(messages) << "The tiles in view written as diagrams to '" << PathBytes(path) << "' (" << box.Width()
                  << " x " << box.Height() << " positions)\n";
}

void VantrelAssemblyFrame::ExportTypeSheet() {
    if (!loaded) return;
    const wxString chosen = ChooseFileNamed(
        dialogs, "Export tile type sheet", "SVG drawings (*.svg)|*.svg|PNG pictures (*.png)|*.png",
        wxFD_SAVE | wxFD_OVERWRITE_PROMPT, SuggestedName("tile-types", "svg"));
    if (chosen.empty()) return;
    const wxString path = ChosenFile(dialogs, this, chosen, {"svg", "png"}, "Export Tile Type Sheet");
    if (path.empty()) return;
    // The types the list shows: every type, or those the search found.
    const bool searched = !typeSearch->GetValue().Trim().Trim(false).empty();
    const std::vector<int> which = searched ? listedTypes : std::vector<int>();
    if (searched && which.empty()) {
        dialogs.messageBox("No tile type matches the search: there is nothing to draw.",
                           "Export Tile Type Sheet", wxOK | wxICON_ERROR, this);
        return;
    }
    CollectingSink message;
    bool written = false;
    {
        wxBusyCursor busy;
        written = WriteTileSheet(types, which, 0, PathBytes(path), message);
    }
    if (!written) {
        message.ForwardTo(messages);
        dialogs.messageBox(wxString::FromUTF8(message.Text()), "Export Tile Type Sheet", wxOK | wxICON_ERROR,
                           this);
        return;
    }
    const long long count = which.empty() ? types.Count() : static_cast<long long>(which.size());
    Say(messages) << "Tile type sheet of " << count << (count == 1 ? " tile type" : " tile types")
                  << " written to '" << PathBytes(path) << "'\n";
}
