// The "Messages:" pane: in view at the start-up size, a click in it leaves the control panel
// where it is, and its context menu saves and clears it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <wx/wx.h>

#include "GuiFixture.h"
#include "TestUtil.h"

namespace {

// The rectangle of a control in the client coordinates of the control panel.
wxRect InPanel(wxWindow* panel, wxWindow* control) {
    return wxRect(panel->ScreenToClient(control->GetScreenPosition()), control->GetSize());
}

// The focus reaching a control, as the toolkit reports it to the windows above it.
void Focus(wxWindow* control) {
    wxChildFocusEvent event(control);
    control->GetParent()->ProcessWindowEvent(event);
}

TEST_F(FrameTest, MessagePaneInViewAndClickingItMovesNothing) {
    // The frame resized, once the toolkit has laid it out at its new size and shows it so: the
    // splitter below the menus and toolbar has grown or shrunk by as much as the frame, and the
    // Forward button on screen has moved with the sash the new size moved.
    const auto resized = [this](int width, int height) {
        const int splitterHeight = Splitter()->GetSize().y + height - frame->GetSize().y;
        const int sash = Splitter()->GetSashPosition();
        const wxPoint offset = ForwardButton()->GetScreenPosition() - Splitter()->GetScreenPosition();
        frame->SetSize(width, height);
        return WaitUntil([&]() {
            const wxPoint moved = offset + wxPoint(0, Splitter()->GetSashPosition() - sash);
            return Splitter()->GetSize().y == splitterHeight &&
                   ForwardButton()->GetScreenPosition() - Splitter()->GetScreenPosition() == moved;
        });
    };
    wxScrolledWindow* panel = wxDynamicCast(Splitter()->GetWindow2(), wxScrolledWindow);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->GetClientRect().Contains(InPanel(panel, MessagePane())));

    // In a window a little smaller, the pane is only partly in view; a click in it (which gives
    // it the focus) must not scroll the panel, or every control moves from under the pointer.
    ASSERT_TRUE(resized(800, 760));
    ASSERT_FALSE(panel->GetClientRect().Contains(InPanel(panel, MessagePane())));
    const wxPoint forward = ForwardButton()->GetScreenPosition();
    Focus(MessagePane());
    Pump(3);  // whatever the focus change queued has run
    EXPECT_EQ(panel->GetViewStart(), wxPoint(0, 0));
    EXPECT_EQ(ForwardButton()->GetScreenPosition(), forward);

    // In a window too small to show it at all, the pane taking the focus (by Tab) is scrolled
    // into view.
    ASSERT_TRUE(resized(800, 560));
    ASSERT_FALSE(panel->GetClientRect().Intersects(InPanel(panel, MessagePane())));
    Focus(MessagePane());
    EXPECT_TRUE(
        WaitUntil([&]() { return panel->GetClientRect().Intersects(InPanel(panel, MessagePane())); }));
}

TEST_F(FrameTest, MessageMenuSavesAndClearsThePane) {
    std::unique_ptr<wxMenu> empty(MessageMenu());
    EXPECT_EQ(empty->FindItem(ID_SAVE_MESSAGES)->GetItemLabelText(), "Save Messages As...");
    EXPECT_EQ(empty->FindItem(ID_CLEAR_MESSAGES)->GetItemLabelText(), "Clear");
    EXPECT_FALSE(empty->IsEnabled(ID_SAVE_MESSAGES));
    EXPECT_FALSE(empty->IsEnabled(ID_CLEAR_MESSAGES));
    EXPECT_FALSE(empty->IsEnabled(wxID_COPY));

    frame->AppendMessage("Generating tileset...\n3 points selected\n", false);
    std::unique_ptr<wxMenu> full(MessageMenu());
    EXPECT_TRUE(full->IsEnabled(ID_SAVE_MESSAGES));
    EXPECT_TRUE(full->IsEnabled(ID_CLEAR_MESSAGES));
    EXPECT_TRUE(full->IsEnabled(wxID_SELECTALL));

    // The menu's commands go to the pane first and reach the frame from there.
    auto choose = [&](int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(MessagePane());
        MessagePane()->ProcessWindowEvent(event);
    };
    TempDir dir;
    filePaths.push_back(dir / "messages.txt");
    choose(ID_SAVE_MESSAGES);
    EXPECT_EQ(ReadWholeFile(dir / "messages.txt"), "Generating tileset...\n3 points selected\n");
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].style, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    EXPECT_TRUE(boxes.empty());

    choose(ID_SAVE_MESSAGES);  // cancelled: nothing written
    filePaths.push_back(dir / "missing/messages.txt");
    choose(ID_SAVE_MESSAGES);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Error saving messages");
    EXPECT_EQ(boxes[0].style, wxOK | wxICON_ERROR);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"messages.txt"});

    choose(ID_CLEAR_MESSAGES);
    EXPECT_EQ(MessagePane()->GetValue(), "");
}

}  // namespace
