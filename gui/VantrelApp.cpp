// The editor's entry point: one frame, shown, and the toolkit's event loop.
#include <wx/wx.h>

#include "gui/VantrelFrame.h"

class VantrelApp : public wxApp {
public:
    bool OnInit() override {
        VantrelFrame* frame = new VantrelFrame;
        frame->Show(true);
        SetTopWindow(frame);
        return true;
    }
};

wxIMPLEMENT_APP(VantrelApp);
