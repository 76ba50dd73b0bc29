// Export View as PNG: the whole assembly at a scale, or the area in view.

#include <wx/filename.h>

#include "gui/VantrelAssemblyCanvas.h"
#include "gui/VantrelAssemblyFrame.h"
#include "gui/VantrelFrame.h"
#include "gui/VantrelPaths.h"
#include "gui/VantrelPictureDialogs.h"

using namespace vantrel::model;
using namespace vantrel::assembly;
using namespace vantrel::pictures;

void VantrelAssemblyFrame::ExportView() {
    if (!loaded) return;
    AssemblyExport chosen = exportSettings;
    if (!dialogs.assemblyExport(chosen)) return;
    wxString path = dialogs.chooseFile("Export view as PNG", "PNG pictures (*.png)|*.png",
                                       wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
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
    if (chosen.wholeAssembly && !WholeAssemblyView(simulator, chosen.zoom, view)) return;
    // The picture's message line goes to the box as well as to the message pane.
    CollectingSink message;
    bool written = false;
    {
        wxBusyCursor busy;
        // The whole assembly in bands, without the window's summaries; the view from them.
        written = chosen.wholeAssembly ? WriteWholeAssemblyPicture(CellsOf(simulator), palette, seeds, view,
                                                                   PathBytes(path), message)
                                       : WriteAssemblyPicture(simulator, palette, seeds, view, summaries,
                                                              PathBytes(path), message);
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
