#include "gui/VantrelPaneSink.h"

#include <wx/app.h>

using namespace vantrel::model;

wxString FromEightBit(const char* text, std::size_t length) {
    wxString converted = wxString::FromUTF8(text, length);
    if (converted.empty() && length > 0) converted = wxString::From8BitData(text, length);
    return converted;
}

VantrelPaneSink::VantrelPaneSink(wxTextCtrl* pane)
    : pane(pane),
      buffer([this](const char* text, std::size_t length) { Append(text, length); },
             [this] { ScheduleFlush(); }),
      self(std::make_shared<VantrelPaneSink*>(this)) {}

VantrelPaneSink::~VantrelPaneSink() { buffer.FlushAll(); }

void VantrelPaneSink::Write(MessageKind, std::string_view text) {
    // Every piece is synced at once, so each finished line reaches the pane at once.
    buffer.sputn(text.data(), static_cast<std::streamsize>(text.size()));
    buffer.pubsync();
}

void VantrelPaneSink::Append(const char* text, std::size_t length) {
    appending = true;
    pane->AppendText(FromEightBit(text, length));
    appending = false;
}

void VantrelPaneSink::Flush() {
    // The toolkit may send events while it appends; a flush from one of them would append in
    // the middle of an append.
    if (appending) {
        ScheduleFlush();
        return;
    }
    buffer.FlushAll();
}

void VantrelPaneSink::ScheduleFlush() {
    if (flushScheduled || !wxTheApp) return;
    flushScheduled = true;
    std::weak_ptr<VantrelPaneSink*> alive = self;
    wxTheApp->CallAfter([alive] {
        if (std::shared_ptr<VantrelPaneSink*> sink = alive.lock()) {
            (*sink)->flushScheduled = false;
            (*sink)->Flush();
        }
    });
}
