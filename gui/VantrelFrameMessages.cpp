// The "Messages:" pane: appending text, the commands' unfinished lines, and the pane's context
// menu (Copy, Select All, Save Messages As..., Clear).
#include <new>
#include <string>

#include "commands/GenerateCommand.h"
#include "gui/VantrelFrame.h"
#include "gui/VantrelPaneSink.h"
#include "gui/VantrelPaths.h"
#include "model/AtomicFile.h"

using namespace vantrel::model;
using namespace vantrel::commands;

// Does nothing while no sink exists, so it may be called at any time; Messages() dereferences the
// same pointer unchecked and needs the sink in place.
void VantrelFrame::FlushMessages() {
    if (paneSink) paneSink->Flush();
}

MessageSink& VantrelFrame::Messages() { return *paneSink; }

bool VantrelFrame::ProcessEvent(wxEvent& event) {
    // Stays true when the handler throws, so an event cut short by lack of memory counts as
    // handled and is not offered elsewhere.
    bool processed = true;
    try {
        processed = wxFrame::ProcessEvent(event);
    } catch (const std::bad_alloc&) {
        // Flushed before the box opens, so the pane already shows what the handler printed up to
        // the failure.
        FlushMessages();
        dialogs.messageBox(kOutOfMemoryMessage, "Out of memory", wxOK | wxICON_ERROR, this);
    }
    FlushMessages();
    return processed;
}

// Text still held by the sink goes first: it keeps its place ahead of the new text, or is wiped
// with the old when clearFirst is set.
void VantrelFrame::AppendMessage(const wxString& text, bool clearFirst) {
    FlushMessages();
    if (clearFirst) {
        messagePane->Clear();
        messagePane->Refresh();
    }
    messagePane->AppendText(text);
}

// The caller owns the menu. Its items are enabled from the pane's state at this moment, so it is
// built anew for each popup.
wxMenu* VantrelFrame::BuildMessageMenu() const {
    wxMenu* menu = new wxMenu;
    menu->Append(wxID_COPY, "&Copy");
    menu->Append(wxID_SELECTALL, "Select &All");
    menu->AppendSeparator();
    menu->Append(ID_SAVE_MESSAGES, "Save Messages &As...");
    menu->Append(ID_CLEAR_MESSAGES, "C&lear");
    menu->Enable(wxID_COPY, messagePane->CanCopy());
    const bool empty = messagePane->IsEmpty();
    menu->Enable(wxID_SELECTALL, !empty);
    menu->Enable(ID_SAVE_MESSAGES, !empty);
    menu->Enable(ID_CLEAR_MESSAGES, !empty);
    return menu;
}

// Shows the pane's own menu in place of the toolkit's. Copy and Select All are handled by the
// pane itself; the other two reach OnCommand.
void VantrelFrame::OnMessageMenu(wxContextMenuEvent&) {
    // Held text must reach the pane first, or IsEmpty could grey out items wrongly.
    FlushMessages();
    std::unique_ptr<wxMenu> menu(BuildMessageMenu());
    messagePane->PopupMenu(menu.get());
}

void VantrelFrame::SaveMessagesAs() {
    FlushMessages();
    const wxString path =
        dialogs.chooseFile("Save messages as", "Text files (*.txt)|*.txt|All files (*.*)|*.*",
                           wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (path.empty()) return;
    const wxString messages = messagePane->GetValue();
    // The buffer may point into the string's own storage, so messages has to outlive it.
    const wxScopedCharBuffer text = messages.utf8_str();
    if (!WriteFileAtomically(PathBytes(path), std::string(text.data(), text.length()))) {
        dialogs.messageBox(wxString::Format("Failed to write the messages to file '%s'", path),
                           "Error saving messages", wxOK | wxICON_ERROR, this);
    }
}

void VantrelFrame::ClearMessages() { AppendMessage(wxEmptyString, true); }
