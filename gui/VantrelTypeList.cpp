/*
 * Passes a virtual list's cell requests on to a callback; rows appear only once SetItemCount has
 * given their number.
 */
#include "gui/VantrelTypeList.h"

VantrelTypeList::VantrelTypeList(wxWindow* parent, wxWindowID id, std::function<wxString(long, long)> text)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL),
      text(std::move(text)) {
    AppendColumn("#", wxLIST_FORMAT_RIGHT, 50);
    AppendColumn("Placed", wxLIST_FORMAT_RIGHT, 80);
    AppendColumn("Name", wxLIST_FORMAT_LEFT, 400);
}

// Columns count from 0 in the order appended, so column 1 is "Placed".
wxString VantrelTypeList::OnGetItemText(long item, long column) const { return text(item, column); }
