#ifndef VANTREL_EDITOR_EDITHISTORY_H
#define VANTREL_EDITOR_EDITHISTORY_H

// Undo and redo of the editor's changes to its drawing, kept free of wx so it is unit-tested
// without a window. It behaves like the toolkit's command processor: every change is a step,
// a new step forgets the steps that were undone, the newest step is undone first, and the
// history knows whether the drawing differs from what was last saved.
//
// A step holds "the other state" of what it changed and applying it, to undo or to redo,
// exchanges that with the editor's state: a pencil or erase stroke keeps only the cells it
// changed, a rectangle the packed cells of its area, every other command (New, Open, Set grid
// dimensions, the quadrant change, Forward, Reset) a packed snapshot of the grid with its bounds,
// the stage-1 drawing while a later stage is shown, the growth state and the quadrant, and New
// and Open the file names too. Packed cells take a bit a cell or, where that is smaller, 4 bytes
// a run of equal cells, so a snapshot of a sparse 10,000 x 10,000 grid takes a few bytes and a
// dense one 12.5 MB.
//
// The history keeps at most a number of steps (100) and of bytes (256 MiB), dropping the oldest
// first. Since the steps of a stroke or a rectangle are only valid on the state right after the
// step before them, the history is always one unbroken chain: dropping a step drops everything
// older than it as well.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "model/CellGrid.h"
#include "model/Preview.h"

namespace vantrel::editor {

// One cell a stroke changed: its place and the value it held before the stroke (after an undo,
// the value it held before the undo).
struct CellChange {
    int x = 0;
    int y = 0;
    unsigned char value = 0;
};

// The names of the files the editor works with, as full paths; empty when none.
struct FileNames {
    std::string shape;    // the .pts file last opened or saved
    std::string tileset;  // the .tds file
    std::string seed;     // the .tdp file
};

// The parts of the editor's state that steps change, as references to where the editor keeps
// them.
struct DrawingRefs {
    model::CellGrid& grid;
    model::CellGrid& previewBase;  // the stage-1 drawing; meaningful only while growth.stage > 1
    model::GrowthState& growth;
    int& quadrant;
    FileNames& files;
};

// The cells of a rectangle of a grid, packed into a bit a cell or into the lengths of the runs
// of equal cells (row by row from the rectangle's lowest row, as one sequence), whichever takes
// less memory. A nonzero cell is packed as 1.
class PackedCells {
public:
    // Packs the cells of grid inside area, which must lie inside the grid's bounds.
    static PackedCells Pack(const model::CellGrid& grid, const model::GridBounds& area);
    // Writes the cells back into area of grid; area must have the size the cells were packed
    // from and lie inside the grid's bounds.
    void Unpack(model::CellGrid& grid, const model::GridBounds& area) const;
    // The bytes of memory the packed cells hold.
    std::size_t Bytes() const;
    // True when packed as runs, false when as bits.
    bool ByRuns() const { return byRuns; }

private:
    bool byRuns = false;
    std::vector<std::uint32_t> runs;  // alternate runs of 0s and 1s, the first of 0s (maybe empty)
    std::vector<std::uint64_t> bits;  // bit i of word i / 64 is cell i
};

// One change of the drawing, holding what undoing (or, once undone, redoing) it puts back.
class EditStep {
public:
    // A pencil or erase stroke: the cells it changed, each with the value it had before the
    // stroke. The cells lie inside the grid's bounds.
    static EditStep Cells(std::string name, std::vector<CellChange> changes);
    // A change confined to area of the grid (the rectangle tool), taken before the change: the
    // area's cells as they are now. area lies inside the grid's bounds.
    static EditStep Area(std::string name, const model::CellGrid& grid, const model::GridBounds& area);
    // Any other change, taken before it: the grid's bounds and cells, the stage-1 drawing when
    // a later stage is shown, the growth state and the quadrant as they are now; with withFiles
    // the file names too (and, once pushed, whether the drawing counted as saved).
    static EditStep Whole(std::string name, const DrawingRefs& state, bool withFiles);

    // The name shown in the Edit menu, such as "Pencil Stroke".
    const std::string& Name() const { return name; }
    // The bytes of memory the step holds, its packed cells and changed cells included.
    std::size_t Bytes() const;

private:
    friend class EditHistory;
    enum class Kind { Cells, Area, Whole };

    // What a Whole step keeps of the state.
    struct Snapshot {
        model::GridBounds bounds;
        PackedCells cells;
        bool hasBase = false;
        model::GridBounds baseBounds;
        PackedCells baseCells;
        model::GrowthState growth;
        int quadrant = 0;
        bool hasFiles = false;
        FileNames files;
        std::uint64_t savedId = 0;
    };
    static Snapshot Take(const DrawingRefs& state, bool withFiles);
    static void Restore(const Snapshot& snapshot, DrawingRefs& state);

    // Exchanges what the step holds with the state it applies to: afterwards the state is what
    // the step held and the step holds what the state was. A step with file names exchanges
    // savedId (the history's saved mark) as well.
    void Exchange(DrawingRefs& state, std::uint64_t& savedId);

    Kind kind = Kind::Cells;
    std::string name;
    std::uint64_t id = 0;             // given by the history when pushed, unique within it
    std::vector<CellChange> changes;  // Cells
    model::GridBounds area;           // Area
    PackedCells areaCells;
    Snapshot snapshot;  // Whole
};

// The steps that can be undone and redone, bounded in number and memory.
class EditHistory {
public:
    static const std::size_t kDefaultMaxSteps = 100;
    static const std::size_t kDefaultMaxBytes = std::size_t(256) << 20;

    explicit EditHistory(std::size_t maxSteps = kDefaultMaxSteps, std::size_t maxBytes = kDefaultMaxBytes);

    // Keeps step, a change already made to the drawing, as the newest step to undo. The steps
    // that were undone are forgotten. Then the oldest steps are dropped while more than maxSteps
    // are kept or they hold more than maxBytes, so a step larger than maxBytes on its own is
    // not kept at all (and the drawing cannot go back before it).
    void Push(EditStep step);

    bool CanUndo() const { return position > 0; }
    bool CanRedo() const { return position < steps.size(); }
    // The name of the step Undo (Redo) would apply; empty when there is none.
    std::string UndoName() const;
    std::string RedoName() const;

    // Takes back the newest step not undone yet (puts back the next undone step) on state,
    // which must be the state the steps were made on. False, changing nothing, when there is
    // none. The bounds are kept afterwards as after Push; once more than the bounds are held,
    // the oldest steps that can be undone go first, then the furthest that can be redone.
    bool Undo(DrawingRefs& state);
    bool Redo(DrawingRefs& state);

    // Forgets every step; whether the drawing counts as saved does not change.
    void Clear();

    // The drawing as it is now is what was saved (or opened); undoing or redoing away from
    // here makes it unsaved again, coming back makes it saved.
    void MarkSaved() { savedId = CurrentId(); }
    // The drawing as it is now is in no file, and no undo or redo brings it back to one.
    void MarkUnsaved() { savedId = kNeverSaved; }
    // True while the drawing differs from what was last saved or opened.
    bool IsDirty() const { return CurrentId() != savedId; }
    // A number that names the drawing as it is now: it changes with every push, undo and redo
    // and comes back when they come back to the same drawing.
    std::uint64_t CurrentId() const { return position > 0 ? steps[position - 1].id : baseId; }

    std::size_t Count() const { return steps.size(); }
    std::size_t Bytes() const { return totalBytes; }

private:
    static const std::uint64_t kNeverSaved = UINT64_MAX;
    // Drops steps until the bounds hold.
    void Trim();

    std::size_t maxSteps;
    std::size_t maxBytes;
    std::deque<EditStep> steps;  // oldest first; steps[0, position) are done, the rest undone
    std::size_t position = 0;
    std::size_t totalBytes = 0;
    std::uint64_t nextId = 1;
    std::uint64_t baseId = 0;   // CurrentId() when no step is done
    std::uint64_t savedId = 0;  // CurrentId() of the saved drawing, or kNeverSaved
};

}  // namespace vantrel::editor

#endif
