#include "gui/VantrelFrame.h"

#include <wx/filesys.h>
#include <wx/fs_zip.h>
#include <wx/stdpaths.h>

#include "commands/Version.h"
#include "editor/HelpBookPlaces.h"

using namespace vantrel::editor;

void VantrelFrame::LoadHelpBook() {
    // The book is a zip archive read through the virtual file system. It is looked for in the
    // working directory ("VantrelHelp" with .zip, .htb or .hhp), then beside the executable and in
    // the installed data folder (HelpBookPlaces); the first found is loaded, a missing book is
    // silent. VANTREL_DATA_FROM_BIN is the data folder seen from the installed executable's.
    static bool zipHandlerAdded = false;
    if (!zipHandlerAdded) {
        wxFileSystem::AddHandler(new wxZipFSHandler);
        zipHandlerAdded = true;
    }
    const std::string executable = wxStandardPaths::Get().GetExecutablePath().utf8_string();
    for (const std::string& place : HelpBookPlaces(executable, VANTREL_DATA_FROM_BIN))
        if (helpController->Initialize(wxString::FromUTF8(place))) return;
}

void VantrelFrame::ShowHelp() { helpController->DisplayContents(); }

void VantrelFrame::ShowHelpPage(const wxString& page) {
    if (helpController->GetHelpData()->GetBookRecArray().empty()) return;
    helpController->Display(page);
}

wxString VantrelFrame::AboutText() {
    return "Vantrel generates Tile Assembly Model tilesets which assemble fibered versions of "
           "user-defined, well-behaved discrete self-similar fractals. The tileset and seed files "
           "are written in the formats of the tile assembly simulator they are meant for. See the "
           "help documentation for more information.\n\n"
           "Vantrel is written and maintained by the Vantrel developers (developers@vantrel.org) "
           "and released under the MIT licence; the project's README tells how to report a "
           "problem. The construction of the tilesets comes from the research "
           "literature on the self-assembly of discrete self-similar fractals in the abstract Tile "
           "Assembly Model. This is Vantrel version " VANTREL_VERSION ".\n\n\n";
}

void VantrelFrame::ShowAbout() { dialogs.messageBox(AboutText(), "About Vantrel", wxOK | wxICON_NONE, this); }
