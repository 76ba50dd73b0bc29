#include "gui/VantrelCoutRedirect.h"

#include <iostream>

wxString FromEightBit(const char* text, std::size_t length) {
    wxString converted = wxString::FromUTF8(text, length);
    if (converted.empty() && length > 0) converted = wxString::From8BitData(text, length);
    return converted;
}

VantrelCoutRedirect::VantrelCoutRedirect(wxTextCtrl* pane)
    : pane(pane),
      buffer([pane](const char* text, std::size_t length) {
          pane->AppendText(FromEightBit(text, length));
      }),
      savedBuffer(nullptr),
      savedFlags(std::cout.flags()) {
    std::cout.flush();
    savedBuffer = std::cout.rdbuf(&buffer);
    // Sync after every output operation, so each `<<` reaches the pane at once as one chunk.
    std::cout.setf(std::ios_base::unitbuf);
}

VantrelCoutRedirect::~VantrelCoutRedirect() {
    std::cout.flush();
    std::cout.rdbuf(savedBuffer);
    std::cout.flags(savedFlags);
}
