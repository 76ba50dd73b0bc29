// File > Export Picture, File > Open Tileset and Simulate Assembly. The pictures are the wx-free
// WriteGridPicture of pictures/Picture.h; the tileset of the drawing is made in memory by
// TilesetOfDrawing (editor/ShapeCommands.h) and grown in the assembly window.
#include "gui/VantrelFrame.h"

#include <new>
#include <string>

#include "commands/ShapeInput.h"
#include "commands/TilesetInput.h"
#include "editor/ExportFileChoice.h"
#include "editor/ShapeCommands.h"
#include "gui/VantrelAssemblyFrame.h"
#include "gui/VantrelPaths.h"
#include "pictures/AssemblyTexts.h"
#include "tiles/TilesetFormats.h"
#include "tiles/TilesetReader.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::assembly;
using namespace vantrel::pictures;
using namespace vantrel::commands;
using namespace vantrel::editor;

void VantrelFrame::ExportPicture() {
    PictureOptions options = pictureOptions;
    if (!dialogs.pictureOptions(options)) return;
    const CellGrid* source = nullptr;
    GridBounds cells;
    if (!PictureAreaOf(grid, previewBase, growth.stage, options.area, source, cells)) {
        pictureOptions = options;
        dialogs.messageBox(
            "The picture would be empty: no cell is selected.\n"
            "Draw the shape first, or export the whole grid.",
            "Export Picture", wxOK | wxICON_ERROR, this);
        return;
    }
    // Suggested: the shape's name and what the picture shows, "carpet-stage-3.png".
    const std::string shown = options.area == PictureArea::Grid ? std::string("grid")
                              : options.area == PictureArea::Drawing
                                  ? std::string("drawing")
                                  : "stage-" + std::to_string(growth.stage);
    const wxString chosen = ChooseFileNamed(
        dialogs, "Export picture", "PNG pictures (*.png)|*.png|SVG drawings (*.svg)|*.svg",
        wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
        wxString::FromUTF8(SuggestedFileName(PathBytes(shapeFile.GetFullPath()), shown, "png")));
    if (chosen.empty()) return;
    pictureOptions = options;
    wxString path = chosen;
    if (wxFileName(path).GetExt().empty()) path += ".png";
    if (!ConfirmReplacing(dialogs, this, chosen, path, "Export Picture")) return;

    bool written = false;
    // The failing step's line goes to the pane and to a box.
    CollectingSink messages;
    {
        wxBusyCursor busy;
        written = WriteGridPicture(*source, cells, options, PathBytes(path), messages);
    }
    if (!written) {
        const wxString message = wxString::FromUTF8(messages.Text());
        messages.ForwardTo(Messages());
        dialogs.messageBox(message, "Error exporting picture", wxOK | wxICON_ERROR, this);
        return;
    }
    long long width = 0, height = 0;
    PictureSize(cells, options, width, height);
    wxString what = "the grid";
    if (options.area == PictureArea::Drawing || (options.area == PictureArea::Stage && growth.stage == 1))
        what = "the drawing";
    else if (options.area == PictureArea::Stage)
        what = wxString::Format("stage %d", growth.stage);
    AppendMessage(wxString::Format("Picture of %s written to '%s' (%s x %s pixels)\n", what, path,
                                   wxString::FromUTF8(GroupThousands(width)),
                                   wxString::FromUTF8(GroupThousands(height))),
                  false);
}

// Null when no assembly window is open, because the weak reference clears itself when the window
// is destroyed. The cast relies on assemblyFrame holding only a VantrelAssemblyFrame, the type
// ShowInAssemblyWindow stores.
VantrelAssemblyFrame* VantrelFrame::AssemblyWindow() const {
    return static_cast<VantrelAssemblyFrame*>(assemblyFrame.get());
}

// Opens the assembly window, or brings it to the front, and loads the tileset into it. False,
// with the window as it was, when the tileset cannot be simulated.
static bool ShowInAssemblyWindow(VantrelFrame* frame, wxWeakRef<wxFrame>& window,
                                 const VantrelDialogs& dialogs, const Tileset& tiles,
                                 const std::vector<SeedPlacement>& seeds, const AssemblySource& source) {
    VantrelAssemblyFrame* shown = static_cast<VantrelAssemblyFrame*>(window.get());
    // Remembers whether the window was made here: a failed load destroys a new window but must
    // leave an existing one open.
    const bool opened = shown == nullptr;
    if (opened) shown = new VantrelAssemblyFrame(frame, dialogs, frame->Messages());
    // Loading comes before the reference is stored and the window shown, so a new window that
    // cannot take the tileset is never stored in the frame.
    if (!shown->Load(tiles, seeds, source)) {
        if (opened) shown->Destroy();
        return false;
    }
    window = shown;
    shown->Show();
    shown->Raise();
    return true;
}

void VantrelFrame::SimulateAssembly() {
    AppendMessage("", true);
    // While a later stage is previewed the drawing is the stage-1 picture kept in previewBase.
    CollectGrid(growth.stage > 1 ? previewBase : grid, shapePoints);
    Tileset tiles;
    std::vector<SeedPlacement> seeds;
    FractalShape shape;
    bool ready = false;
    CommandResult why;
    {
        wxBusyCursor busy;
        if (shapePoints.Size() == 0) {
            Messages().Error("No points have been selected.  Please select a set of connected points.\n");
        } else {
            try {
                ready = TilesetOfDrawing(shapePoints, quadrant, tiles, seeds, Messages(), &shape, &why);
            } catch (const std::bad_alloc&) {
                Messages().Error("Out of memory while generating the tileset.\n");
            }
            if (ready) Say(Messages()) << "Tileset created with " << tiles.size() << " tiletypes\n";
        }
    }
    if (!ready) {
        // A legal drawing whose tileset is beyond what can be generated is refused for that.
        dialogs.messageBox(
            why.code == "too_many_tile_types"
                ? "The drawing's tileset would have too many tile types to simulate.\n"
                  "The messages say how many."
                : "The drawing is not a legal fractal definition, so it has no tileset to simulate.\n"
                  "The messages say why.",
            "Simulate Assembly", wxOK | wxICON_ERROR, this);
        return;
    }
    AssemblySource source;
    source.name = shapeFile.GetFullPath().empty() ? wxString("the drawing") : shapeFile.GetFullName();
    source.quadrant = quadrant;
    source.shape = std::move(shape);
    if (!ShowInAssemblyWindow(this, assemblyFrame, dialogs, tiles, seeds, source)) FlushMessages();
}

// The open dialog's types: every tileset format, then all files.
static wxString TilesetFileTypes() {
    wxString patterns;
    for (const TilesetFormat& format : TilesetFormats())
        for (const std::string& extension : format.extensions)
            patterns += (patterns.empty() ? "*." : ";*.") + extension;
    return "Tileset files (" + patterns + ")|" + patterns + "|All files (*.*)|*.*";
}

void VantrelFrame::OpenTileset() {
    const wxString tilesetPath = dialogs.chooseFile("Choose a tileset file to open", TilesetFileTypes(),
                                                    wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (tilesetPath.empty()) return;
    OpenTilesetFile(tilesetPath);
}

void VantrelFrame::OpenTilesetFile(const wxString& tilesetPath) {
    // A .tds file's seed is in its seed file: the one beside it, else the one the user picks.
    // The other formats place their own seed.
    const std::string companion = DefaultSeedFile(PathBytes(tilesetPath));
    wxString seedPath = wxString::FromUTF8(companion);
    if (!companion.empty() && !wxFileName::FileExists(seedPath)) {
        seedPath = dialogs.chooseFile(
            "The tileset file " + wxFileName(tilesetPath).GetFullName() +
                " places no seed tile, and there is no " + wxFileName(seedPath).GetFullName() +
                " beside it: choose the seed file of the tileset",
            "Seed files (*.tdp)|*.tdp|All files (*.*)|*.*", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        if (seedPath.empty()) return;
    }

    AppendMessage("", true);
    LoadedTileset loaded;
    bool read = false;
    // The readers' lines go to the pane, and to a box when the tileset cannot be read.
    CollectingSink messages;
    {
        wxBusyCursor busy;
        read = LoadTilesetFiles(PathBytes(tilesetPath), PathBytes(seedPath), loaded, messages);
    }
    const std::string message = messages.Text();
    messages.ForwardTo(Messages());
    if (!read) {
        const wxString what =
            seedPath.empty() ? wxString::Format("Failed to read the tileset '%s':\n", tilesetPath)
                             : wxString::Format("Failed to read the tileset '%s' with its seed file '%s':\n",
                                                tilesetPath, seedPath);
        dialogs.messageBox(what + wxString::FromUTF8(message), "Error reading tileset", wxOK | wxICON_ERROR,
                           this);
        return;
    }
    SayTilesetNotes(loaded, PathBytes(tilesetPath), Messages());
    std::vector<SeedPlacement> seeds;
    for (const SeedTile& s : loaded.seeds) seeds.push_back({s.type, s.x, s.y});
    Say(Messages()) << "Tileset read with " << loaded.tiles.size() << " tiletypes and " << seeds.size()
                    << " seed " << (seeds.size() == 1 ? "tile" : "tiles") << "\n";
    AssemblySource source;
    source.name = wxFileName(tilesetPath).GetFullName();
    source.seedFile = loaded.seedFile;
    source.temperature = loaded.temperature;
    source.rules = std::move(loaded.rules);
    source.concentrations = std::move(loaded.concentrations);
    if (!ShowInAssemblyWindow(this, assemblyFrame, dialogs, loaded.tiles, seeds, source)) FlushMessages();
}
