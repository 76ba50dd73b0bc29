// File > Export Tileset As...: the tileset of the drawing, generated in memory and written for
// another simulator (any format of the table of tileset formats with a writer: xgrow's .tiles
// text, the stxg YAML or JSON). The steps and every line they print
// are ExportShape's, shared with vantrel-cli export: Generate's lines up to the tile count, then
// the export's own line. The handler adds what only the window has, as Generate does: the stage
// question, the early refusal of a drawing far beyond the cap, the save dialog whose type list
// chooses the format, the cleared pane, the run on Generate's worker thread (RunOnWorker: the
// window keeps repainting, a long run gets a progress dialog whose Cancel writes nothing, the
// large-tileset box), and an error box when the file cannot be written. A drawing that is empty
// or not a legal fractal definition is reported in the pane alone, as Generate reports it, and
// nothing is written.
#include "gui/VantrelFrame.h"

#include <string>
#include <vector>

#include "commands/ExportCommand.h"
#include "commands/GenerateCommand.h"
#include "editor/ExportFileChoice.h"
#include "editor/ShapeCommands.h"
#include "gui/VantrelPaneSink.h"
#include "gui/VantrelPaths.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::commands;
using namespace vantrel::editor;

bool ConfirmReplacing(const VantrelDialogs& dialogs, wxWindow* parent, const wxString& chosen,
                      const wxString& path, const wxString& caption) {
    // The save dialog asked about replacing the name it was given, not the one with the extension.
    if (path == chosen || !wxFileExists(path)) return true;
    return dialogs.messageBox(
               wxString::Format("The file '%s' already exists.\nDo you want to replace it?", path), caption,
               wxYES_NO | wxICON_QUESTION, parent) == wxYES;
}

void VantrelFrame::ExportTilesetAs() {
    if (!ConfirmGenerationStage()) return;
    int type = 0;
    const std::vector<SimulatorFormat> types = ExportDialogTypes();
    const wxString chosen = dialogs.chooseFileOfType("Export the tileset as", ExportDialogWildcard(),
                                                     wxFD_SAVE | wxFD_OVERWRITE_PROMPT, type);
    if (chosen.empty()) return;
    if (type < 0 || type >= static_cast<int>(types.size())) type = 0;
    SimulatorFormat format = types[static_cast<std::size_t>(type)];
    const std::string path =
        ExportFileOfChoice(PathBytes(chosen), types[static_cast<std::size_t>(type)], format);
    const wxString shownPath(path.c_str(), *wxConvFileName);
    if (!ConfirmReplacing(dialogs, this, chosen, shownPath, "Export Tileset As")) return;

    AppendMessage("", true);
    // The shape file is the drawing's own: an export never takes its place.
    CommandResult result = ExportWouldOverwrite(path, {PathBytes(shapeFile.GetFullPath())}, Messages());
    if (result.Ok()) {
        // A drawing far beyond the cap is refused from its cell count and box, before its points
        // are collected. The export needs no tileset file name.
        if (RefuseBeforeCollectingDrawing(true)) return;

        ExportSettings settings;
        settings.format = format;
        std::string drawing = shapeFile.GetFullName().empty() ? std::string("a drawing in the editor")
                                                              : PathBytes(shapeFile.GetFullName());
        if (growth.stage > 1) drawing += " at growth stage " + std::to_string(growth.stage);
        settings.source = drawing + ", quadrant " + std::to_string(quadrant + 1);

        PointSet points;
        CollectGrid(grid, points);
        const int drawnQuadrant = quadrant;  // the worker touches no member of the frame
        RunOnWorker(
            [&](GenerationProgress& progress, const std::function<void(long long)>& largeTileset,
                MessageSink& messages) {
                result =
                    ExportShape(points, drawnQuadrant, settings, path, largeTileset, messages, &progress);
            },
            "Exporting Tileset", "Writing the export file...");
        shapePoints = std::move(points);
    }
    FlushMessages();
    // A drawing that is not a fractal definition, or a cancelled run, is said in the pane, as by
    // Generate; a file that cannot be written also gets the box of the other file commands, with
    // the failure's line, which says why.
    if (result.kind == CommandResult::Kind::Failed)
        dialogs.messageBox(FromEightBit(result.message.data(), result.message.size()),
                           "Error exporting tileset", wxOK | wxICON_ERROR, this);
}
