/*
 * Answers a command's questions about its files: what points and quadrant a shape holds, whether a
 * name means a tileset, what a companion file is called, and whether two paths meet in one file.
 * OutputFileConflict passes its paths to OutputsConflict, which compares them pair by pair through
 * SameFile. No state is kept between calls.
 */
#include "commands/ShapeInput.h"

#include <cctype>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "model/AtomicFile.h"

using namespace vantrel::model;

namespace vantrel::commands {

bool LoadShape(const std::string& path, PointSet& points, int& quadrant, MessageSink& out) {
    points.Clear();
    // A file that reads well but holds no point fails here without an error line from this
    // function. On either failure quadrant keeps the value it had.
    if (!points.ReadFile(path, out) || points.Size() == 0) return false;
    quadrant = QuadrantOfPoints(points);
    return true;
}

bool IsTilesetFileName(const std::string& path) {
    // Without this test the subtraction below would wrap around for a shorter name.
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".tds";
}

std::string CompanionFileName(const std::string& shapeFile, const std::string& extension) {
    const size_t slash = shapeFile.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = shapeFile.find_last_of('.');
    // The dot must lie past the first character of the name: in "dir.d/sq" the name starts at 6
    // and the last dot is at 3, so the extension is added.
    if (dot != std::string::npos && dot > nameStart) {
        std::string replaced = shapeFile.substr(0, dot + 1) + extension;
        if (replaced != shapeFile) return replaced;
    }
    return shapeFile + "." + extension;
}

bool SameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    struct stat infoA, infoB;
    const bool existsA = stat(a.c_str(), &infoA) == 0;
    const bool existsB = stat(b.c_str(), &infoB) == 0;
    if (existsA && existsB) return infoA.st_dev == infoB.st_dev && infoA.st_ino == infoB.st_ino;
    if (existsA || existsB) return false;  // one file exists, the other does not: two files
    // Neither exists yet: compare where the writes would go, links followed.
    std::error_code errorA, errorB;
    const std::filesystem::path fullA =
        std::filesystem::weakly_canonical(std::filesystem::absolute(FollowLinks(a)), errorA);
    const std::filesystem::path fullB =
        std::filesystem::weakly_canonical(std::filesystem::absolute(FollowLinks(b)), errorB);
    // When a path can't be resolved, the spelling decides.
    if (errorA || errorB) return a == b;
    return fullA == fullB;
}

std::string OutputsConflict(const std::vector<NamedFile>& inputs, const std::vector<NamedFile>& outputs) {
    for (const NamedFile& input : inputs) {
        for (const NamedFile& output : outputs) {
            if (!SameFile(output.path, input.path)) continue;
            return "The " + output.name + " file '" + output.path + "' is the " + input.name + " file '" +
                   input.path + "': writing it would destroy the " + input.name + ".  Choose another " +
                   output.name + " file.";
        }
    }
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        // Starting at i + 1 compares each pair once and no output with itself.
        for (std::size_t j = i + 1; j < outputs.size(); ++j) {
            if (!SameFile(outputs[i].path, outputs[j].path)) continue;
            return "The " + outputs[i].name + " file '" + outputs[i].path + "' and the " + outputs[j].name +
                   " file '" + outputs[j].path + "' are the same file.  Choose two different files.";
        }
    }
    return std::string();
}

std::string OutputFileConflict(const std::string& shapePath, const std::string& tilesetPath,
                               const std::string& seedPath) {
    return OutputsConflict({{"shape", shapePath}}, {{"tileset", tilesetPath}, {"seed", seedPath}});
}

}  // namespace vantrel::commands
