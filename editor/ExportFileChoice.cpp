#include "editor/ExportFileChoice.h"

#include <cctype>

using namespace vantrel::tiles;

namespace vantrel::editor {

namespace {

// True when path ends in extension (".tiles"), letters compared without case.
bool HasExtension(const std::string& path, const std::string& extension) {
    if (path.size() < extension.size()) return false;
    const std::size_t start = path.size() - extension.size();
    for (std::size_t i = 0; i < extension.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(path[start + i])) != extension[i]) return false;
    return true;
}

}  // namespace

std::string ExportFileOfChoice(const std::string& path, SimulatorFormat selected, SimulatorFormat& format) {
    if (HasExtension(path, ".tiles")) {
        format = SimulatorFormat::Xgrow;
        return path;
    }
    if (HasExtension(path, ".yaml") || HasExtension(path, ".yml")) {
        format = SimulatorFormat::Stxg;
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
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    if (name.empty() || name == "the drawing") name = "drawing";
    return name + "-" + what + "." + extension;
}

}  // namespace vantrel::editor
