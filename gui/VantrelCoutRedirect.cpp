#include "gui/VantrelCoutRedirect.h"

#include <iostream>

#include <wx/app.h>

wxString FromEightBit(const char* text, std::size_t length) {
    wxString converted = wxString::FromUTF8(text, length);
    if (converted.empty() && length > 0) converted = wxString::From8BitData(text, length);
    return converted;
}

VantrelCoutRedirect::VantrelCoutRedirect(wxTextCtrl* pane)
    : pane(pane),
      buffer([this](const char* text, std::size_t length) { Append(text, length); },
             [this] { ScheduleFlush(); }),
      savedBuffer(nullptr),
      savedFlags(std::cout.flags()),
      self(std::make_shared<VantrelCoutRedirect*>(this)) {
    std::cout.flush();
    savedBuffer = std::cout.rdbuf(&buffer);
    // Sync after every output operation, so each finished line reaches the pane at once.
    std::cout.setf(std::ios_base::unitbuf);
}

VantrelCoutRedirect::~VantrelCoutRedirect() {
    std::cout.flush();
    std::cout.rdbuf(savedBuffer);
    std::cout.flags(savedFlags);
    buffer.FlushAll();
}

void VantrelCoutRedirect::Append(const char* text, std::size_t length) {
    appending = true;
    pane->AppendText(FromEightBit(text, length));
    appending = false;
}

void VantrelCoutRedirect::Flush() {
    // The toolkit may send events while it appends; a flush from one of them would append in
    // the middle of an append.
    if (appending) {
        ScheduleFlush();
        return;
    }
    buffer.FlushAll();
}

void VantrelCoutRedirect::ScheduleFlush() {
    if (flushScheduled || !wxTheApp) return;
    flushScheduled = true;
    std::weak_ptr<VantrelCoutRedirect*> alive = self;
    wxTheApp->CallAfter([alive] {
        if (std::shared_ptr<VantrelCoutRedirect*> redirect = alive.lock()) {
            (*redirect)->flushScheduled = false;
            (*redirect)->Flush();
        }
    });
}
