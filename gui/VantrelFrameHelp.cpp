#include "gui/VantrelFrame.h"

#include <wx/filesys.h>
#include <wx/fs_zip.h>

void VantrelFrame::LoadHelpBook() {
    // The book is a zip archive read through the virtual file system. It is looked for in the
    // working directory only ("VantrelHelp" with .zip, .htb or .hhp); a missing book is silent.
    static bool zipHandlerAdded = false;
    if (!zipHandlerAdded) {
        wxFileSystem::AddHandler(new wxZipFSHandler);
        zipHandlerAdded = true;
    }
    helpController->Initialize("VantrelHelp.zip");
}

void VantrelFrame::ShowHelp() { helpController->DisplayContents(); }

wxString VantrelFrame::AboutText() {
    return "Vantrel generates Tile Assembly Model tilesets which assemble fibered versions of "
           "user-defined, well-behaved discrete self-similar fractals. The tileset and seed files "
           "are written in the formats of the tile assembly simulator they are meant for. See the "
           "help documentation for more information.\n\n"
           "Vantrel is written and maintained by the Vantrel developers; the project's README "
           "tells how to reach them. The construction of the tilesets comes from the research "
           "literature on the self-assembly of discrete self-similar fractals in the abstract Tile "
           "Assembly Model.\n\n\n";
}

void VantrelFrame::ShowAbout() { dialogs.messageBox(AboutText(), "About Vantrel", wxOK | wxICON_NONE, this); }
