// Where a user clicks in the start-up window: the controls of the generation road, the message
// pane and cell (0, 0) must be in view without scrolling. The end-to-end scripts in tests/e2e/
// drive the real editor with xdotool, which knows only pixels; they run this test with
// VANTREL_LAYOUT_FILE set and get the pixel positions, relative to the frame's top-left corner,
// from the file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "GuiFixture.h"

namespace {

class EndToEndLayout : public FrameTest {
protected:
    // The centre of a window relative to the frame's top-left corner, checked to be in view.
    wxPoint CentreOf(wxWindow* window) {
        const wxSize size = window->GetClientSize();
        const wxPoint screen = window->ClientToScreen(wxPoint(size.x / 2, size.y / 2));
        EXPECT_TRUE(window->IsShownOnScreen()) << window->GetName();
        EXPECT_TRUE(FrameRect().Contains(screen)) << window->GetName();
        return screen - frame->GetScreenPosition();
    }

    wxRect FrameRect() const { return wxRect(frame->GetScreenPosition(), frame->GetSize()); }
};

TEST_F(EndToEndLayout, ControlsAndOriginCellInView) {
    // The positions are read once the scroll to the origin has followed the toolkit's last size
    // change, which a loaded machine may deliver well after the window first shows.
    EXPECT_TRUE(WaitUntil([this]() {
        const wxRect inside(canvas->GetScreenPosition(), canvas->GetClientSize());
        return inside.Contains(canvas->ClientToScreen(PixelOf(0, 0))) &&
               inside.Contains(canvas->ClientToScreen(PixelOf(7, 7)));
    }));
    const wxPoint tileset = CentreOf(TilesetText());
    const wxPoint seed = CentreOf(SeedText());
    const wxPoint generate = CentreOf(GenerateButton());
    const wxPoint forward = CentreOf(ForwardButton());
    const wxPoint messages = CentreOf(MessagePane());

    // Cell (0, 0) and the cells up to (7, 7) lie inside the canvas's client area.
    const wxRect canvasRect(canvas->GetScreenPosition(), canvas->GetClientSize());
    const wxPoint origin = canvas->ClientToScreen(PixelOf(0, 0));
    const wxPoint corner = canvas->ClientToScreen(PixelOf(7, 7));
    EXPECT_TRUE(canvasRect.Contains(origin));
    EXPECT_TRUE(canvasRect.Contains(corner));
    const wxPoint cell = origin - frame->GetScreenPosition();

    const char* out = std::getenv("VANTREL_LAYOUT_FILE");
    if (out == nullptr) return;
    std::ofstream file(out);
    file << "TILESET_X=" << tileset.x << "\nTILESET_Y=" << tileset.y << "\n"
         << "SEED_X=" << seed.x << "\nSEED_Y=" << seed.y << "\n"
         << "GENERATE_X=" << generate.x << "\nGENERATE_Y=" << generate.y << "\n"
         << "FORWARD_X=" << forward.x << "\nFORWARD_Y=" << forward.y << "\n"
         << "MESSAGES_X=" << messages.x << "\nMESSAGES_Y=" << messages.y << "\n"
         << "CELL_X=" << cell.x << "\nCELL_Y=" << cell.y << "\nCELL_SIZE=" << canvas->GetCellSize() << "\n";
    EXPECT_TRUE(file.good());
}

}  // namespace
