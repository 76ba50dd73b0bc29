#ifndef VANTREL_GUI_VANTRELPANESINK_H
#define VANTREL_GUI_VANTRELPANESINK_H

#include <memory>
#include <string_view>

#include <wx/textctrl.h>

#include "editor/ChunkedStreamBuf.h"
#include "model/Messages.h"

// The editor's message sink: appends every command's lines to the end of the "Messages:" pane
// in whole lines. Each finished line is appended at once, an unfinished one when its line end
// comes, at Flush, or from the event loop right after the current command (so text without a
// line end still shows). Appending piece by piece froze the window for seconds on long
// outputs. It must go before the text control does.
class VantrelPaneSink : public vantrel::model::MessageSink {
public:
    explicit VantrelPaneSink(wxTextCtrl* pane);
    ~VantrelPaneSink() override;

    VantrelPaneSink(const VantrelPaneSink&) = delete;
    VantrelPaneSink& operator=(const VantrelPaneSink&) = delete;

    void Write(vantrel::model::MessageKind kind, std::string_view text) override;

    // Appends whatever is still waiting, the unfinished line included.
    void Flush();

private:
    // Asks the event loop for one Flush, unless one is already asked for.
    void ScheduleFlush();
    // Appends one chunk to the pane.
    void Append(const char* text, std::size_t length);

    wxTextCtrl* pane;
    vantrel::editor::ChunkedStreamBuf buffer;
    bool flushScheduled = false;
    bool appending = false;                  // inside the pane's AppendText
    std::shared_ptr<VantrelPaneSink*> self;  // lets a scheduled flush see that this is gone
};

// The 8-bit text as a wxString: UTF-8 when it is valid UTF-8, else byte for byte (Latin-1).
wxString FromEightBit(const char* text, std::size_t length);

#endif
