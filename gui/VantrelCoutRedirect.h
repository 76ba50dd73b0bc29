#ifndef VANTREL_GUI_VANTRELCOUTREDIRECT_H
#define VANTREL_GUI_VANTRELCOUTREDIRECT_H

#include <ios>
#include <streambuf>

#include <wx/textctrl.h>

#include "gui/ChunkedStreamBuf.h"

// Sends everything written to std::cout to the end of a text control, one AppendText per output
// operation (the toolkit's own redirector appends one character at a time, which froze the
// window for seconds on long outputs). Restores std::cout's buffer and flags when destroyed; it
// must go before the text control does.
class VantrelCoutRedirect {
public:
    explicit VantrelCoutRedirect(wxTextCtrl* pane);
    ~VantrelCoutRedirect();

    VantrelCoutRedirect(const VantrelCoutRedirect&) = delete;
    VantrelCoutRedirect& operator=(const VantrelCoutRedirect&) = delete;

private:
    wxTextCtrl* pane;
    ChunkedStreamBuf buffer;
    std::streambuf* savedBuffer;
    std::ios_base::fmtflags savedFlags;
};

// The 8-bit text as a wxString: UTF-8 when it is valid UTF-8, else byte for byte (Latin-1).
wxString FromEightBit(const char* text, std::size_t length);

#endif
