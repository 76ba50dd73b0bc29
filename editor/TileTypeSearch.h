#ifndef VANTREL_EDITOR_TILETYPESEARCH_H
#define VANTREL_EDITOR_TILETYPESEARCH_H

#include <string>
#include <vector>

#include "assembly/TileTypes.h"

namespace vantrel::editor {

// The tile types of types whose name or one of whose four glue labels holds query (ignoring the
// case of ASCII letters), in file order; every type for an empty query (blanks around it are
// ignored).
std::vector<int> TypesMatching(const assembly::TileTypes& types, const std::string& query);

}  // namespace vantrel::editor

#endif
