/*
 * Answers a search over tile types by lowering the trimmed query and looking for it as a substring
 * in names and glue labels, also lowered; glue labels are tested up front, so the loop over types
 * only looks up a flag per side.
 */
#include "editor/TileTypeSearch.h"

#include <algorithm>
#include <cctype>

using namespace vantrel::assembly;

namespace vantrel::editor {

namespace {

std::string Lower(std::string text) {
    // The unsigned char parameter keeps bytes above 127 from reaching std::tolower as negative
    // values, which is undefined.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Trimmed(const std::string& text) {
    const std::string::size_type first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    // For "  ab " first is 2 and the last non-blank is 3, so the length is 3 - 2 + 1 = 2.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::vector<int> TypesMatching(const TileTypes& types, const std::string& query) {
    const std::string wanted = Lower(Trimmed(query));
    // The glue labels matched once each, not once a side.
    std::vector<char> glueMatches(types.glueLabels.size(), 0);
    // Entry 0 is skipped and so stays a non-match.
    for (std::size_t g = 1; g < types.glueLabels.size(); ++g)
        glueMatches[g] = Lower(types.glueLabels[g]).find(wanted) != std::string::npos;
    std::vector<int> found;
    for (int t = 0; t < types.Count(); ++t) {
        const std::size_t type = static_cast<std::size_t>(t);
        bool match = wanted.empty() || Lower(types.names[type]).find(wanted) != std::string::npos;
        for (int s = 0; s < 4 && !match; ++s) {
            const int32_t glue = types.glues[type].glue[s];
            // The kNoGlue test has to come first, because glue is then used as an index.
            match = glue != kNoGlue && glueMatches[static_cast<std::size_t>(glue)];
        }
        if (match) found.push_back(t);
    }
    return found;
}

}  // namespace vantrel::editor
