#ifndef VANTREL_EDITOR_RECOVERYFILE_H
#define VANTREL_EDITOR_RECOVERYFILE_H

// The recovery file: the editor's unsaved drawing, written at close and every 30 seconds while
// there are unsaved changes, and offered back at the next start. It is a text file of lines:
//
//     Vantrel recovery file 1
//     quadrant Q                      the quadrant index 0..3 (shown as "1".."4")
//     stage S EX EY                   the growth stage shown and the extents it reached
//     shape PATH                      the shape file's full path; nothing after "shape " when none
//     tileset PATH                    the tileset output file, likewise
//     seed PATH                       the seed output file, likewise
//     grid MINX MAXX MINY MAXY N      the grid's bounds and its number of selected cells
//     (x,y) (x,y) ...                 those N cells as shape-file (.pts) tuples, on one line
//     base MINX MAXX MINY MAXY N      only when S > 1: the stage-1 drawing kept for Reset,
//     (x,y) (x,y) ...                 and its cells
//     end
//
// The tuples are the text a shape file of those cells holds ("(x,y) " each, in cell order), so a
// line of them can be copied into a .pts file. They are written straight from the grid and read
// straight into it, not through a PointSet: at about 70 bytes a point, a PointSet of the carpet's
// stage 8 (16.7 million cells) would take over a gigabyte every 30 seconds. The file is written
// through AtomicFile, so a crash mid-write leaves the previous file; a file without its "end"
// line, with a tuple broken, given twice or outside its bounds, or with more or fewer tuples than
// announced is refused as damaged.

#include <string>

#include "editor/EditHistory.h"
#include "model/CellGrid.h"
#include "model/Messages.h"
#include "model/Preview.h"

// A drawing read back from a recovery file.
struct RecoveredDrawing {
    CellGrid grid;
    CellGrid previewBase;  // the stage-1 drawing when growth.stage > 1, otherwise unused
    GrowthState growth;
    int quadrant = 0;
    FileNames files;
};

// Writes the drawing to the recovery file at path, replacing it when complete (the file's
// directory must exist). The stage-1 drawing is written only while a later stage is shown; a
// file name holding a line end is written as none. Returns false after one error line to out
// when the file cannot be written; the previous file at path is then unchanged.
bool WriteRecoveryFile(const std::string& path, const DrawingRefs& drawing, MessageSink& out);

// Reads the recovery file at path into drawing. Returns false after one error line to out naming
// the file and what is wrong with it when it cannot be opened or is damaged (cut short, not a
// recovery file, bounds beyond kMaxGridSide, a cell count or cell that does not fit); drawing is
// then unchanged.
bool ReadRecoveryFile(const std::string& path, RecoveredDrawing& drawing, MessageSink& out);

#endif
