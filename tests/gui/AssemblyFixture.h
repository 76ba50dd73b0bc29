#ifndef VANTREL_TESTS_GUI_ASSEMBLYFIXTURE_H
#define VANTREL_TESTS_GUI_ASSEMBLYFIXTURE_H

// The fixture of the assembly window's tests: the picture dialogs answered from its settings,
// the window's controls and commands reached as a user reaches them.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/wx.h>

#include "GuiFixture.h"
#include "TestUtil.h"
#include "gui/VantrelAssemblyCanvas.h"
#include "gui/VantrelAssemblyFrame.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::assembly;
using namespace vantrel::pictures;

// Answers the two picture dialogs from the settings below and reaches the assembly window.
class AssemblyTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
        Dialogs().pictureOptions = [this](PictureOptions& options) {
            ++pictureRequests;
            if (!answerPicture) return false;
            options = pictureAnswer;
            return true;
        };
        Dialogs().assemblyExport = [this](AssemblyExport& settings) {
            ++exportRequests;
            settings = exportAnswer;
            return true;
        };
    }

    void Draw(const std::vector<std::pair<int, int>>& cells) {
        for (const auto& c : cells) Grid().Set(c.first, c.second, 1);
    }

    VantrelAssemblyFrame* Window() const { return frame->AssemblyWindow(); }
    const Simulator& Sim() const { return Window()->GetSimulator(); }
    wxString Pane() const { return MessagePane()->GetValue(); }
    wxString WindowStatus(int field) const { return Window()->GetStatusBar()->GetStatusText(field); }

    // Sends a command of the assembly window, as its menus and buttons do.
    void WindowCommand(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(Window());
        Window()->ProcessWindowEvent(event);
    }

    // Sets the stop bound fields and presses Apply.
    void StopAt(const wxString& tiles, const wxString& radius) {
        Window()->tilesText->ChangeValue(tiles);
        Window()->boxText->ChangeValue(radius);
        WindowCommand(ID_ASSEMBLY_APPLY);
    }

    // Picks item index of the speed choice (3: 1,000 attachments a frame, 7: full speed).
    void Speed(int index) {
        Window()->speedChoice->SetSelection(index);
        WindowCommand(ID_ASSEMBLY_SPEED);
    }
    void FullSpeed() { Speed(7); }
    // Checks or unchecks "Stage box", as a click does.
    void GrowStageBox(bool on) {
        Window()->stageBox->SetValue(on);
        wxCommandEvent event(wxEVT_CHECKBOX, ID_ASSEMBLY_STAGE);
        event.SetEventObject(Window()->stageBox);
        event.SetInt(on ? 1 : 0);
        Window()->ProcessWindowEvent(event);
    }
    int SpeedIndex() const { return Window()->speedChoice->GetSelection(); }

    // Plays until the run stops by itself (a hung run fails after two minutes).
    void PlayToTheEnd() {
        WindowCommand(ID_ASSEMBLY_PLAY);
        EXPECT_TRUE(WaitUntil([this]() { return !Window()->IsPlaying(); }, std::chrono::seconds(120)));
    }

    VantrelAssemblyCanvas* View() const { return Window()->canvas; }
    wxTextCtrl* TilesField() const { return Window()->tilesText; }
    bool PlayEnabled() const { return Window()->playButton->IsEnabled(); }
    bool StepEnabled() const { return Window()->stepButton->IsEnabled(); }
    wxListBox* Problems() const { return Window()->problemList; }
    // The generator the window checks its assembly against, and what a failed check left.
    FractalShape& CheckedShape() const { return Window()->source.shape; }
    // Whether the legend below the view names the marks of a failed fractal check.
    bool DifferenceLegendShown() const {
        for (wxWindow* child : Window()->legendPanel->GetChildren()) {
            wxStaticText* text = dynamic_cast<wxStaticText*>(child);
            if (text && text->GetLabel().StartsWith("missing: ")) return true;
        }
        return false;
    }
    std::pair<long long, long long> FirstDifference() const {
        return {Window()->fractalX, Window()->fractalY};
    }
    wxListBox* Notes() const { return Window()->noteList; }
    wxTextCtrl* Report() const { return Window()->reportText; }
    wxTextCtrl* BoxField() const { return Window()->boxText; }
    long long BoxRadius() const { return Window()->boxRadius; }

    // Picks entry index of list as a user does: the selection, then its event.
    void Pick(wxListBox* list, int index) {
        list->SetSelection(index);
        wxCommandEvent pick(wxEVT_LISTBOX, list->GetId());
        pick.SetEventObject(list);
        pick.SetInt(index);
        list->ProcessWindowEvent(pick);
    }

    // The pixels of the view painted in the mark's colour.
    int MarkPixels() {
        const wxImage painted = Painted();
        int count = 0;
        for (int y = 0; y < painted.GetHeight(); ++y)
            for (int x = 0; x < painted.GetWidth(); ++x)
                count += painted.GetRed(x, y) == 255 && painted.GetGreen(x, y) == 0 &&
                         painted.GetBlue(x, y) == 255;
        return count;
    }

    // The view painted into a bitmap of the canvas's size.
    wxImage Painted() {
        const wxSize size = View()->GetClientSize();
        wxBitmap bitmap(size.x, size.y, 24);
        {
            wxMemoryDC dc(bitmap);
            View()->PaintView(dc);
        }
        return bitmap.ConvertToImage();
    }

    // Writes a .tds with the given records and a seed file beside it.
    std::string WriteTileset(const TempDir& dir, const std::string& name, const std::string& records,
                             const std::string& seed) {
        std::ofstream(dir / (name + ".tds")) << records;
        if (!seed.empty()) std::ofstream(dir / (name + ".tdp")) << seed;
        return dir / (name + ".tds");
    }

    // The kinetic model: "Model:" set to kTAM (or back to aTAM) with the free energies and random
    // seed typed, applied as a choice applies.
    const KineticSimulator& Kinetic() const { return Window()->GetKinetic(); }
    void ChooseModel(bool kinetic, const wxString& gmc = "17", const wxString& gse = "8.5",
                     const wxString& seed = "0") {
        Window()->gmcText->ChangeValue(gmc);
        Window()->gseText->ChangeValue(gse);
        Window()->randomSeedText->ChangeValue(seed);
        Window()->modelChoice->SetSelection(kinetic ? 1 : 0);
        wxCommandEvent event(wxEVT_CHOICE, ID_ASSEMBLY_MODEL);
        event.SetEventObject(Window()->modelChoice);
        event.SetInt(kinetic ? 1 : 0);
        Window()->ProcessWindowEvent(event);
    }
    // The kinetic errors the window lists, with their positions.
    const std::vector<vantrel::commands::KineticError>& ListedErrors() const {
        return Window()->kineticFindings.listed;
    }
    bool ErrorLegendShown() const {
        for (wxWindow* child : Window()->legendPanel->GetChildren()) {
            wxStaticText* text = dynamic_cast<wxStaticText*>(child);
            if (text && text->GetLabel().StartsWith("error: ")) return true;
        }
        return false;
    }
    wxString GmcField() const { return Window()->gmcText->GetValue(); }
    wxString GseField() const { return Window()->gseText->GetValue(); }
    wxStaticText* ProblemsHeading() const { return Window()->problemsLabel; }
    const wxWindowList& LegendWindows() const { return Window()->legendPanel->GetChildren(); }
    wxString Verdict() const { return Window()->verdictText->GetLabel(); }
    wxString Inspector() const { return Window()->inspectorText->GetValue(); }
    bool StepBackEnabled() const { return Window()->stepBackButton->IsEnabled(); }
    bool OrderEnabled() const { return Window()->orderChoice->IsEnabled(); }

    int pictureRequests = 0;
    bool answerPicture = true;
    PictureOptions pictureAnswer;
    int exportRequests = 0;
    AssemblyExport exportAnswer;
};

// The Sierpinski L drawn in the first quadrant.
inline const std::vector<std::pair<int, int>> kSierpinskiL = {{0, 0}, {1, 0}, {0, 1}};

// A seed S whose east glue a can take two tile types, A and B: a competition at (1, 0).
inline const char* const kCompetition =
    "TILENAME S\nEASTBIND 2\nEASTLABEL a\nCREATE\n"
    "TILENAME A\nWESTBIND 2\nWESTLABEL a\nTILECOLOR RGB(0,0,255)\nCREATE\n"
    "TILENAME B\nWESTBIND 2\nWESTLABEL a\nCREATE\n";

#endif
