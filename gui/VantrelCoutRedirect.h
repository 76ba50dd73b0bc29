#ifndef VANTREL_GUI_VANTRELCOUTREDIRECT_H
#define VANTREL_GUI_VANTRELCOUTREDIRECT_H

#include <ios>
#include <memory>
#include <streambuf>

#include <wx/textctrl.h>

#include "editor/ChunkedStreamBuf.h"

// Sends everything written to std::cout to the end of a text control in whole lines: each
// finished line is appended at once, an unfinished one when its line end comes, at Flush, or
// from the event loop right after the current command (so text without a line end still shows).
// The toolkit's own redirector appends one character at a time, which froze the window for
// seconds on long outputs. Restores std::cout's buffer and flags when destroyed; it must go
// before the text control does.
class VantrelCoutRedirect {
public:
    explicit VantrelCoutRedirect(wxTextCtrl* pane);
    ~VantrelCoutRedirect();

    VantrelCoutRedirect(const VantrelCoutRedirect&) = delete;
    VantrelCoutRedirect& operator=(const VantrelCoutRedirect&) = delete;

    // Appends whatever is still waiting, the unfinished line included.
    void Flush();

private:
    // Asks the event loop for one Flush, unless one is already asked for.
    void ScheduleFlush();
    // Appends one chunk to the pane.
    void Append(const char* text, std::size_t length);

    wxTextCtrl* pane;
    ChunkedStreamBuf buffer;
    std::streambuf* savedBuffer;
    std::ios_base::fmtflags savedFlags;
    bool flushScheduled = false;
    bool appending = false;                      // inside the pane's AppendText
    std::shared_ptr<VantrelCoutRedirect*> self;  // lets a scheduled flush see that this is gone
};

// The 8-bit text as a wxString: UTF-8 when it is valid UTF-8, else byte for byte (Latin-1).
wxString FromEightBit(const char* text, std::size_t length);

#endif
