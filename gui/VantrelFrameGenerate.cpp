// "Generate Tileset" and the two "Browse..." buttons. The generation steps themselves, with
// every progress and failure line, are GenerateTilesetFiles, shared with vantrel-cli; the
// handler adds what only the window has: the stage question, the cleared pane, the busy cursor
// and the large-tileset warning box.
#include "gui/VantrelFrame.h"

#include <iostream>
#include <string>

#include "app/GenerateCommand.h"
#include "editor/ShapeCommands.h"

namespace {

std::string PathBytes(const wxString& path) { return std::string(path.fn_str()); }

}  // namespace

void VantrelFrame::Generate() {
    if (growth.stage > 1) {
        const wxString question = wxString("The fractal is not in stage 1.  To generate a tileset ") +
                                  "from the first stage, press 'Cancel' and then the 'Reset' " +
                                  "button before generating.  Otherwise, to continue using the " +
                                  "current stage, press 'OK'.";
        if (dialogs.messageBox(question, "Confirm tileset generation", wxOK | wxCANCEL | wxICON_NONE, this) !=
            wxOK)
            return;
    }

    AppendMessage("", true);
    CollectGrid(grid, shapePoints);
    const std::string tilesetPath = PathBytes(tilesetText->GetValue());
    const std::string seedPath = PathBytes(seedText->GetValue());

    GenerationReport report;
    {
        wxBusyCursor busy;
        report = GenerateTilesetFiles(shapePoints, quadrant, tilesetPath, seedPath, [this](long long count) {
            wxBusyCursorSuspender suspended;
            std::cout.flush();  // the count line is in the pane before the box comes up
            dialogs.messageBox(
                wxString::Format(
                    "Warning:  The tileset you have created consists of %lld unique tiletypes.\n", count) +
                    "That is a very large number and may be very difficult to load in the simulator.",
                "Large Tileset Warning", wxOK | wxICON_WARNING, nullptr);
        });
        std::cout.flush();
    }
    if (report.tilesetWritten) tilesetFile = wxFileName(tilesetText->GetValue());
    if (report.seedWritten) seedFile = wxFileName(seedText->GetValue());
}

void VantrelFrame::BrowseTilesetFile() {
    const wxString path = dialogs.chooseFile("Tileset file", "TDS files (*.tds)|*.tds", wxFD_OPEN);
    if (path.empty()) return;
    tilesetFile = wxFileName(path);
    tilesetText->ChangeValue(tilesetFile.GetFullPath());
}

void VantrelFrame::BrowseSeedFile() {
    const wxString path = dialogs.chooseFile("Seed file", "TDP files (*.tdp)|*.tdp", wxFD_OPEN);
    if (path.empty()) return;
    seedFile = wxFileName(path);
    seedText->ChangeValue(seedFile.GetFullPath());
}
