#ifndef VANTREL_GUI_VANTRELTYPELIST_H
#define VANTREL_GUI_VANTRELTYPELIST_H

// The assembly window's list of tile types: a virtual list control whose rows' texts its owner
// gives, so that a tileset of many thousand types lists at once.

#include <functional>

#include <wx/listctrl.h>

class VantrelTypeList : public wxListCtrl {
public:
    // text(row, column) gives the text of a cell.
    VantrelTypeList(wxWindow* parent, wxWindowID id, std::function<wxString(long, long)> text);

protected:
    wxString OnGetItemText(long item, long column) const override;

private:
    std::function<wxString(long, long)> text;
};

#endif
