/*
 * Lists the formats that have a writer for the export dialog, then settles format and path from
 * the typed name, falling back on the selected type; suggested names come from the source's name
 * alone.
 */
#include "editor/ExportFileChoice.h"

using namespace vantrel::tiles;

namespace vantrel::editor {

std::vector<SimulatorFormat> ExportDialogTypes() {
    std::vector<SimulatorFormat> types;
    for (const TilesetFormat& format : TilesetFormats())
        if (format.write != nullptr) types.push_back(format.kind);
    return types;
}

std::string ExportDialogWildcard() {
    std::string wildcard;
    // Entries follow the order of ExportDialogTypes, so a position in the dialog's list indexes
    // that vector too.
    for (SimulatorFormat type : ExportDialogTypes()) {
        const TilesetFormat& format = TilesetFormatOf(type);
        const std::string pattern = "*." + format.extensions.front();
        wildcard +=
            (wildcard.empty() ? "" : "|") + std::string(format.label) + " (" + pattern + ")|" + pattern;
    }
    return wildcard;
}

std::string ExportFileOfChoice(const std::string& path, SimulatorFormat selected, SimulatorFormat& format) {
    const TilesetFormat* named = TilesetFormatOfPath(path);
    // A known extension whose format has no writer falls through and gets the selected type's
    // extension appended.
    if (named != nullptr && named->write != nullptr) {
        format = named->kind;
        return path;
    }
    format = selected;
    return path + "." + SimulatorFormatExtension(selected);
}

std::string SuggestedFileName(const std::string& source, const std::string& what,
                              const std::string& extension) {
    std::string name =
        source.substr(source.find_last_of('/') == std::string::npos ? 0 : source.find_last_of('/') + 1);
    const std::string::size_type dot = name.find_last_of('.');
    // A leading dot starts no extension: "a.b.pts" gives "a.b", but ".pts" stays whole.
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    if (name.empty() || name == "the drawing") name = "drawing";
    return name + "-" + what + "." + extension;
}

}  // namespace vantrel::editor
