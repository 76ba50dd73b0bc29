// The editor's entry point: the user's files, one frame, shown, and the toolkit's event loop.
// The command line takes one optional argument, a shape file to open at start.
#include <wx/cmdline.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/wx.h>

#include "gui/VantrelFrame.h"

class VantrelApp : public wxApp {
public:
    bool OnInit() override {
        // The user's files: settings (Recent Files) in ~/.config/vantrel.conf, the recovery file in
        // the data directory ~/.vantrel (wxStandardPaths::GetUserDataDir()).
        SetAppName("vantrel");
        wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
        wxConfigBase::Set(MakeUserConfig(wxFileConfig::GetLocalFileName("vantrel")));
        if (!wxApp::OnInit()) return false;  // parses the command line
        VantrelFrame* frame = new VantrelFrame;
        frame->Show(true);
        SetTopWindow(frame);
        // Once the event loop runs, so that a question appears over the shown window.
        const wxString path = shapePath;
        frame->CallAfter([frame, path] { frame->StartUp(path); });
        return true;
    }

    void OnInitCmdLine(wxCmdLineParser& parser) override {
        wxApp::OnInitCmdLine(parser);
        parser.AddParam("SHAPE.pts", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL);
    }

    bool OnCmdLineParsed(wxCmdLineParser& parser) override {
        if (parser.GetParamCount() > 0) {
            wxFileName name(parser.GetParam(0));
            name.MakeAbsolute();
            shapePath = name.GetFullPath();
        }
        return wxApp::OnCmdLineParsed(parser);
    }

private:
    wxString shapePath;  // the shape file named on the command line; empty when none
};

wxIMPLEMENT_APP(VantrelApp);
