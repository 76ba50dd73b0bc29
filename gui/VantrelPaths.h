#ifndef VANTREL_GUI_VANTRELPATHS_H
#define VANTREL_GUI_VANTRELPATHS_H

// Paths between wx and the core: the core takes a path as the bytes of the file system's own
// encoding, wx holds it as a wxString or a wxFileName.

#include <string>

#include <wx/filename.h>
#include <wx/string.h>

// A path as the core takes it.
inline std::string PathBytes(const wxString& path) { return std::string(path.fn_str()); }
inline std::string PathBytes(const wxFileName& name) { return PathBytes(name.GetFullPath()); }

// A path from the core back as a file name; empty for an empty path.
inline wxFileName FromPathBytes(const std::string& path) {
    return path.empty() ? wxFileName() : wxFileName(wxString(path.c_str(), *wxConvFileName));
}

#endif
