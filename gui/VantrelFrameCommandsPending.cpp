#include "gui/VantrelFrame.h"

// Placeholders for the commands of the file, growth preview and generation files, so the editor
// links before those land. Each body moves to its own file and this file is deleted.
void VantrelFrame::OnNew(wxCommandEvent&) {}
void VantrelFrame::OnOpen(wxCommandEvent&) {}
void VantrelFrame::OnSave(wxCommandEvent&) {}
void VantrelFrame::OnSaveAs(wxCommandEvent&) {}
void VantrelFrame::OnSetGridDimensions(wxCommandEvent&) {}
void VantrelFrame::OnForward(wxCommandEvent&) {}
void VantrelFrame::OnReset(wxCommandEvent&) {}
void VantrelFrame::OnGenerate(wxCommandEvent&) {}
void VantrelFrame::OnBrowseTileset(wxCommandEvent&) {}
void VantrelFrame::OnBrowseSeed(wxCommandEvent&) {}
