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
    if (named != nullptr && named->write != nullptr) {
        format = named->kind;
        return path;
    }
    format = selected;
    return path + "." + SimulatorFormatExtension(selected);
}

}  // namespace vantrel::editor
