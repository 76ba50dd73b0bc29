#ifndef VANTREL_EDITOR_RECOVERYFILE_H
#define VANTREL_EDITOR_RECOVERYFILE_H

// The recovery file: the editor's unsaved drawing, written at close and every 30 seconds while
// there are unsaved changes, and offered back at the next start. It keeps what recreates the
// drawing rather than every cell: a growth stage is as large as the grid allows (the 20 x 20
// square grown twice is 64 million cells), but it is the stage-1 drawing grown again. It is a
// text file of lines:
//
//     Vantrel recovery file 2
//     quadrant Q                      the quadrant index 0..3 (shown as "1".."4")
//     stage S EX EY                   the growth stage shown and the extents it reached
//     shape PATH                      the shape file's full path; nothing after "shape " when none
//     tileset PATH                    the tileset output file, likewise
//     seed PATH                       the seed output file, likewise
//     base MINX MAXX MINY MAXY N      only when S > 1: the stage-1 drawing kept for Reset, its
//     R R R ...                       bounds and its N runs (below)
//     grid grown                      when S > 1 and the grid is stage S grown from the stage-1
//                                     drawing by Forward, as it was: it is grown again when read
//     grid MINX MAXX MINY MAXY N      otherwise (stage 1, or cells drawn or erased since the
//     R R R ...                       last Forward): the grid's bounds and its N runs
//     end
//
// Runs: the cells row by row from the lowest row, each row from the lowest column, as the lengths
// of the runs of equal cells, alternately clear and selected, the first of clear cells (0 when
// the first cell is selected); they add up to the grid's cell count.
//
// The file is written through AtomicFile, so a crash mid-write leaves the previous file. It is
// read in one pass (at most kMaxRecoveryFileBytes) and every field is checked against what the
// editor can produce: a file without its "end" line, with bounds beyond kMaxGridSide, runs that
// do not fill the bounds, a stage after the first whose drawing lacks the origin or that Forward
// could not reach from it, is refused as damaged.

#include <atomic>
#include <string>

#include "editor/EditHistory.h"
#include "model/CellGrid.h"
#include "model/Preview.h"

namespace vantrel::editor {

// The largest recovery file read. The runs of a grid at kMaxGridSide take at most two bytes a
// cell (a checkerboard), 200 MB.
const long long kMaxRecoveryFileBytes = 256LL << 20;

// The last stage a recovery file may show. A generator that grows needs more than kMaxGridSide
// columns or rows by its 15th stage (its extent at least doubles with each), and one of a single
// cell shows the same picture at every stage, a million of them being more Forward presses than
// anyone makes; a file with a later stage is damaged, so that Forward from a recovered stage
// never runs the stage counter toward the end of int's range.
const int kMaxRecoveryStage = 1000000;

// A copy of the editor's drawing and growth state, as the recovery file keeps it: the writer
// takes one (so it can run on another thread while the editor goes on), the reader fills one.
struct DrawingCopy {
    model::CellGrid grid;
    model::CellGrid previewBase;  // the stage-1 drawing when growth.stage > 1, otherwise unused
    model::GrowthState growth;
    int quadrant = 0;
    FileNames files;
};

// Shared with a thread that writes or reads a recovery file: how far it got, and a request to
// stop.
struct RecoveryProgress {
    std::atomic<int> permille{0};     // 0 to 1000
    std::atomic<bool> cancel{false};  // set by the caller to stop as soon as possible
};

enum class RecoveryStatus { Done, Failed, Cancelled };

// Writes the drawing to the recovery file at path, replacing it when complete (the file's
// directory must exist). A grid that is its stage grown again from the stage-1 drawing is written
// as "grid grown" (finding out grows it once); a file name holding a line end is written as none.
// Returns Failed with one line in error when the file cannot be written, Cancelled when progress
// asked to stop; the previous file at path is then unchanged. Prints nothing.
RecoveryStatus WriteRecoveryFile(const std::string& path, const DrawingCopy& drawing, std::string& error,
                                 RecoveryProgress* progress = nullptr);

// Reads the recovery file at path into drawing, growing its stage again when the file says so.
// Returns Failed with one line in error naming the file and what is wrong with it when it cannot
// be opened, is larger than kMaxRecoveryFileBytes or is damaged, Cancelled when progress asked to
// stop; drawing is then unchanged. Prints nothing.
RecoveryStatus ReadRecoveryFile(const std::string& path, DrawingCopy& drawing, std::string& error,
                                RecoveryProgress* progress = nullptr);

// The file name (without its folder) of the shape file a recovery file's drawing was opened
// from or saved to, read from the file's first lines; "" when it names none or cannot be read.
std::string RecoveredShapeName(const std::string& path);

}  // namespace vantrel::editor

#endif
