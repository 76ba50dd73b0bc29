#ifndef VANTREL_EDITOR_HELPBOOKPLACES_H
#define VANTREL_EDITOR_HELPBOOKPLACES_H

#include <string>
#include <vector>

namespace vantrel::editor {

// Where the editor looks for its help book, "VantrelHelp.zip", in this order:
//   1. "VantrelHelp.zip" in the working directory, as the editor has always looked;
//   2. beside the executable (the build tree: build/gui/vantrel next to build/gui/VantrelHelp.zip);
//   3. the data folder of the installed program, dataDirFromBinDir taken from the executable's
//      folder (with "../share/vantrel", /usr/bin/vantrel looks in /usr/share/vantrel).
// executablePath is the absolute path of the running program; when it is not absolute (unknown)
// only the first place is returned. Places 2 and 3 are written without "." and ".." steps, and a
// place equal to an earlier one is left out.
std::vector<std::string> HelpBookPlaces(const std::string& executablePath,
                                        const std::string& dataDirFromBinDir);

}  // namespace vantrel::editor

#endif
