#include <iostream>
#include <string>

#include <wx/splitter.h>
#include <wx/stockitem.h>

#include "GuiFixture.h"
#include "commands/Version.h"

using namespace vantrel::model;

TEST_F(FrameTest, StartUpState) {
    EXPECT_EQ(frame->GetTitle(), "Vantrel");
    EXPECT_EQ(frame->GetSize(), wxSize(800, 800));
    EXPECT_EQ(Splitter()->GetSashPosition(), 400);
    EXPECT_EQ(StageText()->GetValue(), "1");
    EXPECT_EQ(QuadrantChoice()->GetStringSelection(), "1");
    EXPECT_EQ(TilesetText()->GetValue(), "");
    EXPECT_EQ(SeedText()->GetValue(), "");
    EXPECT_EQ(MessagePane()->GetValue(), "");
    EXPECT_EQ(Status(), "");
    EXPECT_EQ(canvas->GetTool(), Tool::Pencil);
    EXPECT_EQ(Growth().stage, 1);
    EXPECT_EQ(Quadrant(), 0);
    EXPECT_TRUE(ToolBar()->GetToolState(ID_PENCIL_TOOL));
    EXPECT_FALSE(ToolBar()->GetToolState(ID_RECTANGLE_TOOL));
    EXPECT_EQ(Grid().minX, 0);
    EXPECT_EQ(Grid().maxX, 100);
    EXPECT_EQ(Grid().minY, 0);
    EXPECT_EQ(Grid().maxY, 100);
    EXPECT_EQ(canvas->GetCellSize(), 16);
    EXPECT_EQ(canvas->GetId(), ID_CANVAS);

    // The bottom-left corner, cell (0, 0), is really in view once the window has its size. The
    // scroll to it is repeated when the toolkit's last size change arrives, which a loaded
    // machine may deliver well after the window first shows.
    auto inView = [this](const wxPoint& p) {
        const wxSize client = canvas->GetClientSize();
        return p.x >= 0 && p.x < client.x && p.y >= 0 && p.y < client.y;
    };
    EXPECT_TRUE(WaitUntil([&]() { return inView(PixelOf(0, 0, 0, 0)) && inView(PixelOf(0, 0, 15, 15)); }));
    wxSize client = canvas->GetClientSize();
    ASSERT_GT(client.y, 16);
    const wxPoint corners[] = {PixelOf(0, 0, 0, 0), PixelOf(0, 0, 15, 15)};
    for (const wxPoint& p : corners) {
        EXPECT_TRUE(p.x >= 0 && p.x < client.x) << p.x;
        EXPECT_TRUE(p.y >= 0 && p.y < client.y) << p.y;
    }
}

TEST_F(FrameTest, MenusToolbarAndControls) {
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_EQ(bar->GetMenuCount(), 5u);
    EXPECT_EQ(bar->GetMenuLabel(0), "&File");
    EXPECT_EQ(bar->GetMenuLabel(1), "&Edit");
    EXPECT_EQ(bar->GetMenuLabel(2), "&View");
    EXPECT_EQ(bar->GetMenuLabel(3), "&Tools");
    EXPECT_EQ(bar->GetMenuLabel(4), "&Help");
    // For stock ids other than About and Help, label holds only what follows the toolkit's own
    // text: wxID_NEW expects the stock label with its mnemonic and then "\tCtrl+N", and an empty
    // label means no accelerator. For the other ids it is the complete label. A null help stands
    // for the toolkit's stock help string.
    struct Item {
        int id;
        const char* label;
        const char* help;
    };
    const Item items[] = {
        {wxID_NEW, "\tCtrl+N", "Start a new shape"},
        {wxID_OPEN, "\tCtrl+O", "Open an existing shape defintion"},
        {wxID_SAVE, "\tCtrl+S", "Save shape definition"},
        {wxID_SAVEAS, "", "Save shape definition as.."},
        {ID_OPEN_TILESET, "Open &Tileset...\tCtrl+Shift+O",
         "Open a tileset file and its seed file in the assembly window"},
        {ID_EXPORT_TILESET, "&Export Tileset As...",
         "Export the drawing's tileset for another simulator (xgrow or stxg)"},
        {ID_EXPORT_PICTURE, "Export &Picture...\tCtrl+E", "Save the grid as a PNG picture or an SVG drawing"},
        {ID_SIMULATE, "&Simulate Assembly\tF5", "Grow the tileset of the drawing in the assembly window"},
        {wxID_EXIT, "", nullptr},  // no help of its own: the toolkit shows its stock help
        {wxID_UNDO, "\tCtrl+Z", "Undo the last change of the drawing"},
        {wxID_REDO, "\tCtrl+Shift+Z", "Redo the change last undone"},
        {wxID_ZOOM_IN, "", "Zoom in"},
        {wxID_ZOOM_OUT, "", "Zoom out"},
        {ID_GRID_DIMENSIONS, "Set grid dimensions", "Manually set grid dimensions"},
        {wxID_ABOUT, "&About\tCtrl-A", "Show about dialog"},
        {wxID_HELP, "Help\tF1", "Show help contents"},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(item.label);
        wxMenuItem* found = bar->FindItem(item.id);
        // The pointer is used right below, so a missing item has to end the test here;
        // SCOPED_TRACE names the entry that failed.
        ASSERT_NE(found, nullptr);
        // Stock items: the toolkit's stock label with its mnemonic, then the accelerator if any.
        wxString label = wxIsStockID(item.id) && item.id != wxID_ABOUT && item.id != wxID_HELP
                             ? wxGetStockLabel(item.id, wxSTOCK_WITH_MNEMONIC) + item.label
                             : wxString(item.label);
        EXPECT_EQ(found->GetItemLabel(), label);
        EXPECT_EQ(found->GetHelp(), item.help ? wxString(item.help) : wxGetStockHelpString(item.id));
    }

    // Only the relative order is fixed, so separators or further tools may stand between these.
    const int toolOrder[] = {wxID_NEW,      wxID_OPEN,      wxID_UNDO,         wxID_REDO,  wxID_ZOOM_IN,
                             wxID_ZOOM_OUT, ID_PENCIL_TOOL, ID_RECTANGLE_TOOL, wxID_ABOUT, wxID_HELP};
    // GetToolPos gives -1 for a tool that is not there, so starting at -1 with a strict comparison
    // makes a missing tool fail as well as a misplaced one.
    int previous = -1;
    for (int id : toolOrder) {
        SCOPED_TRACE(id);
        int pos = ToolBar()->GetToolPos(id);
        EXPECT_GT(pos, previous);
        previous = pos;
    }
    EXPECT_EQ(ToolBar()->GetToolShortHelp(wxID_ABOUT), "About Vantrel");
    EXPECT_EQ(ToolBar()->GetToolLongHelp(wxID_ABOUT), "Display Vantrel information");
    EXPECT_EQ(ToolBar()->GetToolShortHelp(wxID_NEW), "New");
    EXPECT_EQ(ToolBar()->GetToolShortHelp(wxID_OPEN), "Open");
    EXPECT_EQ(ToolBar()->GetToolShortHelp(wxID_ZOOM_IN), "Zoom In");
    EXPECT_EQ(ToolBar()->GetToolShortHelp(wxID_ZOOM_OUT), "Zoom Out");
    EXPECT_EQ(ToolBar()->GetToolShortHelp(ID_RECTANGLE_TOOL), "Draw/erase rectangular region");

    struct Control {
        int id;
        const char* label;
    };
    const Control controls[] = {{ID_FORWARD, "Forward"},           {ID_RESET, "Reset"},
                                {ID_BROWSE_TILESET, "Browse..."},  {ID_BROWSE_SEED, "Browse..."},
                                {ID_GENERATE, "Generate Tileset"}, {ID_SIMULATE, "Simulate Assembly"}};
    for (const Control& c : controls) {
        SCOPED_TRACE(c.label);
        // ID_SIMULATE is also the id of a menu item, but FindWindow looks through windows only, so
        // this finds the button.
        wxWindow* w = frame->FindWindow(c.id);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->GetLabel(), c.label);
        EXPECT_TRUE(w->IsEnabled());
    }
    EXPECT_EQ(QuadrantChoice()->GetCount(), 4u);
    // Choice items count from 0 while their labels count from 1: item 3 reads "4", just as
    // Quadrant() is 0 at start-up while "1" is selected.
    EXPECT_EQ(QuadrantChoice()->GetString(3), "4");
    EXPECT_EQ(frame->FindWindow(ID_MESSAGE_PANE), MessagePane());
    EXPECT_FALSE(MessagePane()->IsEditable());
    EXPECT_FALSE(StageText()->IsEditable());
}

TEST_F(FrameTest, MessagesReachTheEndOfThePane) {
    MessageSink& out = frame->Messages();
    out.Message("first line\n");
    Say(out) << "Point " << 3 << ", " << -4 << '\n';
    EXPECT_EQ(MessagePane()->GetValue(), "first line\nPoint 3, -4\n");
    // An unfinished line shows once the event loop runs, or at once through FlushMessages.
    out.Message("no line end");
    EXPECT_TRUE(WaitUntil([this]() {
        return MessagePane()->GetValue() == "first line\nPoint 3, -4\nno line end";
    })) << MessagePane()->GetValue();
    out.Error(", continued");
    frame->FlushMessages();
    EXPECT_EQ(MessagePane()->GetValue(), "first line\nPoint 3, -4\nno line end, continued");

    // The clear-first flag empties the pane before appending; without it text is appended.
    frame->AppendMessage("a\n", true);
    EXPECT_EQ(MessagePane()->GetValue(), "a\n");
    frame->AppendMessage("b", false);
    EXPECT_EQ(MessagePane()->GetValue(), "a\nb");
    // Messages and AppendMessage keep their order.
    out.Message("!");
    frame->AppendMessage("?\n", false);
    EXPECT_EQ(MessagePane()->GetValue(), "a\nb!?\n");
}

// What a command writes without a final line end shows when its event has been handled, and a
// long line written piece by piece arrives whole (on GTK, thousands of small appends to one
// line took minutes).
TEST_F(FrameTest, CommandOutputShowsWhenTheCommandEnds) {
    // wxWidgets tries the handler bound last first, and this one does not call Skip, so it takes
    // the place of the command's usual handler and the test controls exactly what is written.
    frame->Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            MessageSink& out = frame->Messages();
            out.Message("PointSet: ");
            // All 5000 points go onto one line in small pieces, the last being (4999,0); no line
            // end arrives until the loop is over.
            for (int i = 0; i < 5000; ++i) Say(out) << "(" << i << "," << 0 << ")";
            out.Message("\n\nTileset generation completed successfully.");
        },
        ID_GRID_DIMENSIONS);
    Command(ID_GRID_DIMENSIONS);
    // The pane is read straight after the command, without Pump or FlushMessages, so the closing
    // text without a line end must have been flushed as part of handling the event.
    const wxString pane = MessagePane()->GetValue();
    EXPECT_TRUE(pane.StartsWith("PointSet: (0,0)(1,0)(2,0)"));
    EXPECT_NE(pane.Find("(4999,0)\n\n"), wxNOT_FOUND);
    EXPECT_TRUE(pane.EndsWith("\nTileset generation completed successfully."));
}

// The editor leaves the process's standard output alone: its messages go to its pane alone.
TEST(FrameLifetime, StandardOutputIsLeftAlone) {
    // The buffer and flags are taken before any frame is built in this test, which is why it does
    // not use the fixture: a frame made in its set-up could already have changed them.
    std::streambuf* before = std::cout.rdbuf();
    const std::ios_base::fmtflags flags = std::cout.flags();
    VantrelFrame* frame = new VantrelFrame;
    EXPECT_EQ(std::cout.rdbuf(), before);
    EXPECT_EQ(std::cout.flags(), flags);
    // Destroy only schedules a top-level window for deletion. ProcessIdle deletes the pending
    // objects, so the frame's destructor has run before the last check.
    frame->Destroy();
    wxTheApp->ProcessIdle();
    EXPECT_EQ(std::cout.rdbuf(), before);
}

TEST_F(FrameTest, ZoomLimitsAndEnabling) {
    wxMenuBar* bar = frame->GetMenuBar();
    auto enabled = [&](int id) { return bar->IsEnabled(id) && ToolBar()->GetToolEnabled(id); };
    // This is not simply the opposite of enabled: both the menu item and the tool must be off. If
    // the two disagree, neither lambda returns true and the test fails whichever state it expects.
    auto disabled = [&](int id) { return !bar->IsEnabled(id) && !ToolBar()->GetToolEnabled(id); };
    EXPECT_TRUE(enabled(wxID_ZOOM_IN));
    EXPECT_TRUE(enabled(wxID_ZOOM_OUT));

    Command(wxID_ZOOM_IN);
    EXPECT_EQ(canvas->GetCellSize(), 32);
    // The grid's pixels and a scrollbar's width below them.
    EXPECT_EQ(canvas->GetVirtualSize().y, 101 * 32 + canvas->ScrollbarMargin());
    // With a margin of 0 the check above would pass without any room being left for the scrollbar.
    EXPECT_GT(canvas->ScrollbarMargin(), 0);
    EXPECT_TRUE(disabled(wxID_ZOOM_IN));
    EXPECT_TRUE(enabled(wxID_ZOOM_OUT));
    Command(wxID_ZOOM_IN);  // at the limit: nothing happens
    EXPECT_EQ(canvas->GetCellSize(), 32);

    // Starting from 32, each step halves the size down to 1; the sixth command must leave it at 1,
    // since halving again would give 0.
    const int expected[] = {16, 8, 4, 2, 1, 1};
    for (int size : expected) {
        Command(wxID_ZOOM_OUT);
        EXPECT_EQ(canvas->GetCellSize(), size);
    }
    EXPECT_TRUE(enabled(wxID_ZOOM_IN));
    EXPECT_TRUE(disabled(wxID_ZOOM_OUT));
    // At one pixel per cell the grid is just 101 pixels wide, so in a wider window the virtual
    // width is that of the client area.
    EXPECT_EQ(canvas->GetVirtualSize().x, std::max(101, canvas->GetClientSize().x));
    Command(wxID_ZOOM_IN);
    EXPECT_EQ(canvas->GetCellSize(), 2);
    EXPECT_TRUE(enabled(wxID_ZOOM_OUT));
}

TEST_F(FrameTest, AboutBox) {
    // A marked cell makes it visible at the end of the test if showing the box changed the
    // drawing.
    Grid().Set(3, 4, 1);
    Command(wxID_ABOUT);  // Help > About, Ctrl+A and the toolbar's About tool share this id
    ASSERT_EQ(boxes.size(), 1u);
    const ShownBox& box = boxes[0];
    EXPECT_EQ(box.caption, "About Vantrel");
    EXPECT_EQ(box.style, wxOK | wxICON_NONE);
    EXPECT_EQ(box.parent, frame);
    EXPECT_TRUE(
        box.text.StartsWith("Vantrel generates Tile Assembly Model tilesets which assemble "
                            "fibered versions of user-defined, well-behaved discrete "
                            "self-similar fractals."));
    EXPECT_NE(box.text.Find("help documentation"), wxNOT_FOUND);
    EXPECT_NE(box.text.Find("the Vantrel developers"), wxNOT_FOUND);
    EXPECT_NE(box.text.Find("README"), wxNOT_FOUND);
    EXPECT_NE(box.text.Find("(developers@vantrel.org)"), wxNOT_FOUND);
    EXPECT_NE(box.text.Find("MIT licence"), wxNOT_FOUND);
    EXPECT_NE(box.text.Find("self-assembly of discrete self-similar fractals in the abstract Tile "
                            "Assembly Model"),
              wxNOT_FOUND);
    // The second paragraph ends with the version CMake's project() gives.
    EXPECT_TRUE(box.text.EndsWith(" This is Vantrel version " VANTREL_VERSION ".\n\n\n"));
    // Two paragraphs, then two empty lines.
    EXPECT_EQ(box.text.Freq('\n'), 5);
    EXPECT_EQ(Grid().Get(3, 4), 1);
    EXPECT_EQ(MessagePane()->GetValue(), "");
}

TEST_F(FrameTest, AcceleratorsOfAboutAndHelp) {
    // Ctrl+A and F1 reach About and Help through the menu's accelerators.
    wxAcceleratorEntry* about = frame->GetMenuBar()->FindItem(wxID_ABOUT)->GetAccel();
    // GetAccel returns null for an item without an accelerator, otherwise a new object that the
    // caller owns, hence the delete after the checks.
    ASSERT_NE(about, nullptr);
    // The menu label spells this "Ctrl-A"; wxWidgets accepts a minus as well as a plus between
    // modifier and key.
    EXPECT_EQ(about->GetFlags(), wxACCEL_CTRL);
    EXPECT_EQ(about->GetKeyCode(), 'A');
    delete about;
    wxAcceleratorEntry* help = frame->GetMenuBar()->FindItem(wxID_HELP)->GetAccel();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->GetKeyCode(), WXK_F1);
    delete help;
}

TEST_F(FrameTest, QuadrantChoiceSetsBoundsAndScrollsToTheOrigin) {
    struct Case {
        int item;
        int minX, maxX, minY, maxY;
        bool right, bottom;
    };
    // The editor starts on item 0, and this order leaves it at once and returns to it last, so
    // every case is a real change of quadrant. Item 2, for example, must give -100 to 0 on both
    // axes.
    const Case cases[] = {
        {2, -100, 0, -100, 0, true, false},
        {1, 0, 100, -100, 0, false, false},
        {3, -100, 0, 0, 100, true, true},
        {0, 0, 100, 0, 100, false, true},
    };
    // A stage other than 1 is needed before each change, or the reset to stage 1 could not be
    // seen; the end of the loop sets it again for the next case.
    Growth().stage = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // SetSelection changes the control without sending an event, so the event a user's choice
        // would cause is built and sent by hand, carrying the item index in its int.
        QuadrantChoice()->SetSelection(c.item);
        wxCommandEvent event(wxEVT_CHOICE, ID_QUADRANT_CHOICE);
        event.SetInt(c.item);
        event.SetEventObject(QuadrantChoice());
        QuadrantChoice()->ProcessWindowEvent(event);
        // The event loop runs before the origin's position is read, so that scrolling left pending
        // by the change can take effect.
        Pump(3);
        EXPECT_EQ(Quadrant(), c.item);
        EXPECT_EQ(Growth().stage, 1);
        EXPECT_EQ(StageText()->GetValue(), "1");
        EXPECT_EQ(Grid().minX, c.minX);
        EXPECT_EQ(Grid().maxX, c.maxX);
        EXPECT_EQ(Grid().minY, c.minY);
        EXPECT_EQ(Grid().maxY, c.maxY);
        // The origin's cell lies inside the window.
        wxPoint origin = PixelOf(0, 0);
        wxSize client = canvas->GetClientSize();
        EXPECT_TRUE(origin.x >= 0 && origin.x < client.x) << origin.x;
        EXPECT_TRUE(origin.y >= 0 && origin.y < client.y) << origin.y;
        Growth().stage = 2;
    }
}
