// Ways to open a shape besides File > Open: File > Recent Files (the toolkit's wxFileHistory,
// kept in its configuration under /RecentFiles), a .pts file dropped onto the window (a dropped
// tileset file opens in the assembly window), and the shape named on the command line, opened at
// start.
#include <wx/config.h>
#include <wx/dnd.h>
#include <wx/fileconf.h>
#include <wx/log.h>

#include "gui/VantrelCanvas.h"
#include "gui/VantrelFrame.h"
#include "gui/VantrelPaths.h"
#include "tiles/TilesetFormats.h"

namespace {

const char* const kRecentFilesPath = "/RecentFiles";

// Hands the files dropped onto a window to the frame.
class ShapeDropTarget : public wxFileDropTarget {
public:
    explicit ShapeDropTarget(VantrelFrame* frame) : frame(frame) {}
    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& paths) override {
        return frame->OpenDroppedFiles(paths);
    }

private:
    VantrelFrame* frame;
};

}  // namespace

void VantrelFrame::LoadFileHistory() {
    // Every entry the same way: its name in the menu, its full path in the status bar.
    fileHistory.SetMenuPathStyle(wxFH_PATH_SHOW_NEVER);
    fileHistory.UseMenu(recentMenu);
    if (wxConfigBase* config = wxConfigBase::Get(false)) {
        config->SetPath(kRecentFilesPath);
        fileHistory.Load(*config);
        config->SetPath("/");
    }
    ShowRecentPaths();
}

void VantrelFrame::ShowRecentPaths() {
    GetMenuBar()->Enable(ID_RECENT_FILES, fileHistory.GetCount() > 0);
    for (size_t i = 0; i < fileHistory.GetCount(); ++i)
        if (wxMenuItem* item = recentMenu->FindItem(static_cast<int>(wxID_FILE1 + i)))
            item->SetHelp(fileHistory.GetHistoryFile(i));
}

void VantrelFrame::SaveFileHistory() {
    ShowRecentPaths();
    if (wxConfigBase* config = wxConfigBase::Get(false)) {
        config->SetPath(kRecentFilesPath);
        fileHistory.Save(*config);
        config->SetPath("/");
        // A configuration that cannot be stored (a folder that cannot be made, a full disk)
        // keeps Recent Files in memory for this session, without an error box.
        wxLogNull quiet;
        config->Flush();
    }
}

wxConfigBase* MakeUserConfig(const wxString& path) {
    const wxFileName file(path);
    if (!file.GetPath().empty() && !wxFileName::DirExists(file.GetPath())) {
        wxLogNull quiet;
        wxFileName::Mkdir(file.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    }
    wxLogNull quiet;
    return new wxFileConfig("vantrel", wxEmptyString, path, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
}

void VantrelFrame::RememberFile(const wxString& path) {
    fileHistory.AddFileToHistory(path);
    SaveFileHistory();
}

void VantrelFrame::OpenRecentFile(size_t index) {
    if (index >= fileHistory.GetCount()) return;
    const wxString path = fileHistory.GetHistoryFile(index);
    if (OpenShapeFile(path)) return;
    // The box named the file; it leaves the list.
    fileHistory.RemoveFileFromHistory(index);
    SaveFileHistory();
}

bool VantrelFrame::OpenDroppedFiles(const wxArrayString& paths) {
    canvas->FinishStroke();
    // A shape file among them opens; else the first tileset file of any format, in the assembly
    // window, as File > Open Tileset opens it.
    for (const wxString& path : paths)
        if (wxFileName(path).GetExt().Lower() == "pts") return OpenShapeFile(path);
    for (const wxString& path : paths) {
        if (vantrel::tiles::TilesetFileKindOfFile(PathBytes(path)) != vantrel::tiles::TilesetFileKind::None) {
            OpenTilesetFile(path);
            return true;
        }
    }
    dialogs.messageBox(
        wxString::Format("'%s' is neither a shape file (.pts) nor a tileset file; only those can be "
                         "opened by dropping them onto the window.",
                         paths.empty() ? wxString() : paths[0]),
        "Cannot open dropped file", wxOK | wxICON_ERROR, this);
    return false;
}

void VantrelFrame::AcceptDroppedFiles() {
    SetDropTarget(new ShapeDropTarget(this));
    canvas->SetDropTarget(new ShapeDropTarget(this));
}

void VantrelFrame::StartUp(const wxString& shapePath) {
    if (OfferRecovery()) {
        if (!shapePath.empty())
            AppendMessage(
                wxString::Format("The restored drawing is shown; '%s' was not opened.\n", shapePath), false);
        return;
    }
    if (!shapePath.empty()) OpenShapeFile(shapePath);
}
