#ifndef VANTREL_EDITOR_EXPORTFILECHOICE_H
#define VANTREL_EDITOR_EXPORTFILECHOICE_H

#include <string>
#include <vector>

#include "tiles/SimulatorExport.h"

namespace vantrel::editor {

// The types of Export Tileset As...'s save dialog, in the order of its list: every format of
// tiles::TilesetFormats() with a writer for another simulator.
std::vector<tiles::SimulatorFormat> ExportDialogTypes();
// The dialog's wildcard of those types: "xgrow tiles (*.tiles)|*.tiles|stxg YAML (*.yaml)|...".
std::string ExportDialogWildcard();

// The export file and its format as Export Tileset As... takes them from its file dialog. A name
// that ends in the extension of a format with a writer (".tiles"; ".yaml" or ".yml"; ".json"; in
// any case) chooses that format, as the output name does on vantrel-cli's command line, whatever
// type the dialog's list shows. Any other name takes the format of the selected type and gets
// its extension appended (the file dialog adds none), so "carpet" becomes "carpet.tiles" for
// xgrow. Returns the path to write and sets format.
std::string ExportFileOfChoice(const std::string& path, tiles::SimulatorFormat selected,
                               tiles::SimulatorFormat& format);

// The name an export's save dialog suggests: the source's file name without folder and
// extension, then "-" and what, then "." and extension: "carpet-stage-3.png" for source
// "/home/u/carpet.pts". A source without a file name (empty, or "the drawing") is "drawing".
std::string SuggestedFileName(const std::string& source, const std::string& what,
                              const std::string& extension);

}  // namespace vantrel::editor

#endif
