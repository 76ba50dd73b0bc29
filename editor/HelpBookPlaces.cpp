/*
 * Builds the search list for the help book from text alone, without looking at the disk. The bare
 * file name always comes first, and the places derived from the executable's folder follow after
 * JoinPath has put them in one form, so that equal places compare equal.
 */
#include "editor/HelpBookPlaces.h"

#include <algorithm>

namespace vantrel::editor {

// Joins folder and relative and removes the "." and ".." steps, as text: "/usr/bin" and
// "../share/vantrel" give "/usr/share/vantrel". A ".." above the root stays at the root.
static std::string JoinPath(const std::string& folder, const std::string& relative) {
    // An absolute relative replaces folder entirely.
    std::string path = relative.empty() || relative[0] != '/' ? folder + "/" + relative : relative;
    std::vector<std::string> steps;
    std::string::size_type start = 0;
    while (start <= path.size()) {
        std::string::size_type end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string step = path.substr(start, end - start);
        if (step == "..") {
            // With no step left to remove, the ".." is dropped, which keeps the path at the root.
            if (!steps.empty()) steps.pop_back();
        } else if (!step.empty() && step != ".") {
            steps.push_back(step);
        }
        start = end + 1;
    }
    std::string joined;
    for (const std::string& step : steps) joined += "/" + step;
    return joined.empty() ? "/" : joined;
}

std::vector<std::string> HelpBookPlaces(const std::string& executablePath,
                                        const std::string& dataDirFromBinDir) {
    const std::string book = "VantrelHelp.zip";
    std::vector<std::string> places{book};
    std::string::size_type slash = executablePath.rfind('/');
    if (executablePath.empty() || executablePath[0] != '/' || slash == std::string::npos) return places;
    const std::string binDir = executablePath.substr(0, slash);
    for (const std::string& folder : {JoinPath(binDir, "."), JoinPath(binDir, dataDirFromBinDir)}) {
        // The root already ends in a slash. For "/vantrel", binDir is empty, JoinPath gives "/"
        // and the place is "/VantrelHelp.zip".
        std::string place = folder == "/" ? "/" + book : folder + "/" + book;
        if (std::find(places.begin(), places.end(), place) == places.end()) places.push_back(place);
    }
    return places;
}

}  // namespace vantrel::editor
