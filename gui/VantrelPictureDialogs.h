#ifndef VANTREL_GUI_VANTRELPICTUREDIALOGS_H
#define VANTREL_GUI_VANTRELPICTUREDIALOGS_H

#include <wx/wx.h>

#include "pictures/AssemblyRenderer.h"
#include "pictures/Picture.h"

// The real dialogs behind the picture settings of the dialog seam (VantrelDialogs).

// The area (the stage shown or the drawing, cropped, or the whole grid), cell size (1 to 256
// pixels), grid lines and axis shading for File > Export Picture, starting
// from options. True and the chosen settings on OK; false on Cancel, options left alone.
bool ShowPictureOptionsDialog(wxWindow* parent, vantrel::pictures::PictureOptions& options);

// The assembly window's export: the whole assembly at a scale (1/64 to 32 pixels a tile), or the
// area in view. True and the chosen settings on OK; false on Cancel, settings left alone.
bool ShowAssemblyExportDialog(wxWindow* parent, vantrel::pictures::AssemblyExport& settings);

// The scales offered for a whole assembly, from 1/64 to 32 pixels a tile, and their zooms.
wxArrayString AssemblyScaleNames();
int AssemblyScaleZoom(int index);
int AssemblyScaleIndex(int zoom);

#endif
