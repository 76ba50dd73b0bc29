#ifndef VANTREL_TESTS_GUI_GUIFIXTURE_H
#define VANTREL_TESTS_GUI_GUIFIXTURE_H

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include <wx/wx.h>

#include "gui/VantrelCanvas.h"
#include "gui/VantrelFrame.h"

using namespace vantrel::model;
using namespace vantrel::editor;

// One message box the frame asked for.
struct ShownBox {
    wxString text;
    wxString caption;
    long style;
    wxWindow* parent;
};

// A shown start-up frame whose dialogs answer from queues instead of opening: message boxes
// return boxAnswer (wxOK unless a test changes it), file choosers pop filePaths (empty = cancel;
// one with a type list also pops the selected type from fileTypes, if any), text entries pop
// textAnswers (none left = cancel). Every box and request is recorded.
// The fixture is a friend of the frame and the canvas; the tests reach their private state
// through its accessors. Restart closes the frame as the user would and shows a new one, for
// what lives from one session to the next.
class FrameTest : public ::testing::Test {
public:
    // The state of any frame, for tests that make a frame of their own.
    static wxHtmlHelpController* HelpControllerOf(VantrelFrame* f) { return f->helpController.get(); }
    static CellGrid& GridOf(VantrelFrame* f) { return f->grid; }

protected:
    void SetUp() override { ShowNewFrame(); }

    // Makes the frame, with the fixture's dialogs, and shows it.
    void ShowNewFrame() {
        frame = new VantrelFrame;
        frame->dialogs.messageBox = [this](const wxString& text, const wxString& caption, long style,
                                           wxWindow* parent) {
            boxes.push_back({text, caption, style, parent});
            return boxAnswer;
        };
        frame->dialogs.chooseFile = [this](const wxString& message, const wxString& wildcard, long style) {
            fileRequests.push_back({message, wildcard, style, nullptr});
            if (filePaths.empty()) return wxString();
            wxString path = filePaths.front();
            filePaths.pop_front();
            return path;
        };
        // A save dialog with a suggested name: the name kept, then answered as chooseFile is.
        frame->dialogs.chooseFileNamed = [this](const wxString& message, const wxString& wildcard, long style,
                                                const wxString& name) {
            suggestedNames.push_back(name);
            return frame->dialogs.chooseFile(message, wildcard, style);
        };
        frame->dialogs.chooseFileOfType = [this](const wxString& message, const wxString& wildcard,
                                                 long style, int& type) {
            fileRequests.push_back({message, wildcard, style, nullptr});
            if (filePaths.empty()) return wxString();
            wxString path = filePaths.front();
            filePaths.pop_front();
            if (!fileTypes.empty()) {
                type = fileTypes.front();
                fileTypes.pop_front();
            }
            return path;
        };
        frame->dialogs.enterText = [this](const wxString& prompt, const wxString& caption,
                                          const wxString& initial, wxString& text) {
            textRequests.push_back({prompt + "|" + initial, caption, 0, nullptr});
            if (textAnswers.empty()) return false;
            text = textAnswers.front();
            textAnswers.pop_front();
            return true;
        };
        frame->Show();
        canvas = frame->canvas;
        // Shown and laid out: the X server has mapped the frame and the toolkit has given the
        // canvas its size, however long a loaded machine takes for both.
        ASSERT_TRUE(WaitUntil([this]() { return Settled(frame, canvas); }))
            << "the frame was not shown and laid out";
        Pump(2);
    }

    // File > Quit, then a new frame as at the program's next start (before its StartUp). The new
    // frame gets the old one's recovery file.
    void Restart() {
        const wxString recovery = frame->GetRecoveryFile();
        Command(wxID_EXIT);
        wxTheApp->ProcessIdle();  // the closed frame is deleted
        Pump(2);
        ShowNewFrame();
        frame->SetRecoveryFile(recovery);
    }

    void TearDown() override {
        frame->Destroy();
        wxTheApp->ProcessIdle();
        Pump(2);
    }

    // Whether window is on screen and laid out: it and the view inside it have been given their
    // sizes by the toolkit.
    static bool Settled(wxWindow* window, wxWindow* view) {
        const wxSize size = window->GetClientSize(), viewSize = view->GetClientSize();
        return window->IsShownOnScreen() && view->IsShownOnScreen() && size.x > 0 && size.y > 0 &&
               viewSize.x > 0 && viewSize.y > 0;
    }

    // Lets the toolkit deliver pending size, paint and queued events.
    static void Pump(int rounds) {
        for (int i = 0; i < rounds; ++i) {
            wxYield();
            wxTheApp->ProcessPendingEvents();
            wxMilliSleep(5);
        }
    }

    // Lets the toolkit run until condition() holds or timeout has passed; returns whether it
    // holds. The timeout is generous: it bounds a hung test, never paces a passing one.
    template <class Condition>
    static bool WaitUntil(Condition condition, std::chrono::seconds timeout = std::chrono::seconds(30)) {
        const auto start = std::chrono::steady_clock::now();
        while (!condition()) {
            if (std::chrono::steady_clock::now() - start > timeout) return false;
            Pump(1);
        }
        return true;
    }

    // Sends a menu or tool command to the frame.
    void Command(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
    }

    // Sends a button press to the frame's button with the given id.
    void Button(int id) {
        wxWindow* button = frame->FindWindow(id);
        ASSERT_NE(button, nullptr);
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        button->ProcessWindowEvent(event);
    }

    // The window pixel at the centre of cell (x, y), or at (dx, dy) from its top-left corner.
    wxPoint PixelOf(int x, int y, int dx = -1, int dy = -1) const {
        const int cs = canvas->GetCellSize();
        if (dx < 0) dx = cs / 2;
        if (dy < 0) dy = cs / 2;
        wxPoint scrolled = canvas->CalcUnscrolledPosition(wxPoint(0, 0));
        return wxPoint((x - Grid().minX) * cs + dx - scrolled.x, (Grid().maxY - y) * cs + dy - scrolled.y);
    }

    // Sends a mouse event to the canvas at window pixel p with the given buttons held.
    void Mouse(wxEventType type, wxPoint p, bool leftHeld = false, bool rightHeld = false) {
        wxMouseEvent event(type);
        event.SetPosition(p);
        event.SetLeftDown(leftHeld);
        event.SetRightDown(rightHeld);
        event.SetEventObject(canvas);
        event.SetId(canvas->GetId());
        canvas->ProcessWindowEvent(event);
    }

    wxString Status() const { return frame->GetStatusBar()->GetStatusText(0); }

    // The frame's state.
    CellGrid& Grid() const { return frame->grid; }
    CellGrid& PreviewBase() const { return frame->previewBase; }
    GrowthState& Growth() const { return frame->growth; }
    int Quadrant() const { return frame->quadrant; }
    PointSet& ShapePoints() const { return frame->shapePoints; }
    wxFileName& ShapeFile() const { return frame->shapeFile; }
    wxFileName& TilesetFile() const { return frame->tilesetFile; }
    wxFileName& SeedFile() const { return frame->seedFile; }
    VantrelDialogs& Dialogs() const { return frame->dialogs; }
    EditHistory& History() const { return frame->history; }
    wxFileHistory& FileHistory() const { return frame->fileHistory; }
    wxTimer& RecoveryTimer() const { return frame->recoveryTimer; }
    int& ProgressDelay() const { return frame->progressDelay; }
    bool RecoveryWriting() const { return frame->RecoveryWriting(); }
    wxHtmlHelpController* HelpController() const { return frame->helpController.get(); }
    // Its controls.
    wxSplitterWindow* Splitter() const { return frame->splitter; }
    wxTextCtrl* StageText() const { return frame->stageText; }
    wxChoice* QuadrantChoice() const { return frame->quadrantChoice; }
    // Picks quadrant item 0..3 in the choice as a user does: the selection, then its event.
    void ChooseQuadrant(int item) {
        QuadrantChoice()->SetSelection(item);
        wxCommandEvent event(wxEVT_CHOICE, ID_QUADRANT_CHOICE);
        event.SetEventObject(QuadrantChoice());
        event.SetInt(item);
        QuadrantChoice()->ProcessWindowEvent(event);
    }
    wxTextCtrl* TilesetText() const { return frame->tilesetText; }
    wxTextCtrl* SeedText() const { return frame->seedText; }
    wxTextCtrl* MessagePane() const { return frame->messagePane; }
    wxButton* ForwardButton() const { return frame->forwardButton; }
    wxButton* GenerateButton() const { return frame->generateButton; }
    wxToolBar* ToolBar() const { return frame->toolBar; }
    // The canvas's rubber band, which a test may set directly.
    RubberBand& Band() const { return canvas->band; }
    // The outline the canvas draws for its rubber band, in window pixels.
    wxRect BandOutline() const { return canvas->BandOutline(canvas->band); }
    // The message pane's context menu as it would pop up now; the caller owns it.
    wxMenu* MessageMenu() const { return frame->BuildMessageMenu(); }

    // The selected cells of the grid in index order.
    std::vector<GridCell> Selected() const {
        std::vector<GridCell> cells;
        for (long long i = 0; i < Grid().CellCount(); ++i)
            if (Grid().cells[i]) cells.push_back({Grid().XOf(i), Grid().YOf(i)});
        return cells;
    }

    VantrelFrame* frame = nullptr;
    VantrelCanvas* canvas = nullptr;
    std::vector<ShownBox> boxes;
    int boxAnswer = wxOK;
    std::vector<ShownBox> fileRequests;  // text = message, caption = wildcard, style
    std::deque<wxString> filePaths;
    std::vector<wxString> suggestedNames;  // the names the save dialogs suggested, in order
    std::deque<int> fileTypes;             // the item chosen in a dialog's type list
    std::vector<ShownBox> textRequests;    // text = prompt|initial, caption
    std::deque<wxString> textAnswers;
};

#endif
