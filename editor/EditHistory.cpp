/*
 * Moves the drawing back and forth along a chain of steps by exchange: undo and redo run the same
 * swap between a step and the live state, so one stored copy per step serves both directions. Push
 * takes a step whose change is already made; Undo swaps the step just before position, Redo the
 * one at position, and each then moves position across it. A swap can change a step's size, so the
 * byte total is corrected around it and Trim enforces the limits last. Ids of steps name the
 * states of the drawing, and comparing them with the saved mark tells whether it is dirty.
 */
#include "editor/EditHistory.h"

#include <algorithm>
#include <utility>

using namespace vantrel::model;

namespace vantrel::editor {

namespace {

// Cells in area: its width times its height.
long long AreaWidth(const GridBounds& area) { return static_cast<long long>(area.maxX) - area.minX + 1; }
long long AreaCells(const GridBounds& area) {
    // The first operand is widened before the subtraction, so far apart bounds do not overflow
    // int. Both end rows count: minY -2 and maxY 3 give 6 rows.
    return AreaWidth(area) * (static_cast<long long>(area.maxY) - area.minY + 1);
}

// Two opposite corners are enough because the grid is a rectangle; the order checks turn away an
// empty or reversed area first.
bool Inside(const CellGrid& grid, const GridBounds& area) {
    return area.minX <= area.maxX && area.minY <= area.maxY && grid.Contains(area.minX, area.minY) &&
           grid.Contains(area.maxX, area.maxY);
}

GridBounds BoundsOf(const CellGrid& grid) { return {grid.minX, grid.maxX, grid.minY, grid.maxY}; }

}  // namespace

// ---------------------------------------------------------------- PackedCells

PackedCells PackedCells::Pack(const CellGrid& grid, const GridBounds& area) {
    PackedCells packed;
    if (!Inside(grid, area)) return packed;
    const long long width = AreaWidth(area);
    const long long count = AreaCells(area);

    // First pass: the number of runs decides the packing. Each row counts the changes between
    // neighbours without a branch, which the compiler turns into vector code.
    long long runCount = 1;  // the last run
    // The sequence is taken to start with 0s, so a first cell of 1 counts as a change: cells 1 1 0
    // 0 give 3 runs, of lengths 0, 2 and 2.
    bool previous = false;
    for (int y = area.minY; y <= area.maxY; ++y) {
        const unsigned char* row = &grid.cells[grid.Index(area.minX, y)];
        // Compares with the last cell of the row before, since a run may go on from one row into
        // the next.
        runCount += (row[0] != 0) != previous;
        long long changes = 0;
        for (long long i = 1; i < width; ++i) changes += (row[i] != 0) != (row[i - 1] != 0);
        runCount += changes;
        previous = row[width - 1] != 0;
    }
    const long long runBytes = runCount * static_cast<long long>(sizeof(std::uint32_t));
    // Bits are rounded up to whole 64-bit words. An area of 100 cells needs 2 words, 16 bytes, so
    // 3 runs (12 bytes) are packed as runs, but 4 runs (16 bytes) as bits.
    const long long bitBytes = (count + 63) / 64 * static_cast<long long>(sizeof(std::uint64_t));

    if (runBytes < bitBytes) {
        packed.byRuns = true;
        packed.runs.reserve(static_cast<std::size_t>(runCount));
        std::uint32_t length = 0;
        previous = 0;
        for (int y = area.minY; y <= area.maxY; ++y) {
            const unsigned char* row = &grid.cells[grid.Index(area.minX, y)];
            for (long long i = 0; i < width; ++i) {
                const unsigned char value = row[i] ? 1 : 0;
                if (value != previous) {
                    packed.runs.push_back(length);
                    length = 0;
                    previous = value;
                }
                ++length;
            }
        }
        // The last run has no change after it to push it, so it is added here; this is the 1 that
        // runCount starts from.
        packed.runs.push_back(length);
    } else {
        packed.bits.reserve(static_cast<std::size_t>((count + 63) / 64));
        std::uint64_t word = 0;
        int bit = 0;
        for (int y = area.minY; y <= area.maxY; ++y) {
            const unsigned char* row = &grid.cells[grid.Index(area.minX, y)];
            for (long long x = 0; x < width; ++x) {
                word |= std::uint64_t(row[x] != 0) << bit;
                if (++bit == 64) {
                    packed.bits.push_back(word);
                    word = 0;
                    bit = 0;
                }
            }
        }
        // A last word that is only partly filled still has to be kept; its unused high bits stay
        // 0.
        if (bit > 0) packed.bits.push_back(word);
    }
    return packed;
}

void PackedCells::Unpack(CellGrid& grid, const GridBounds& area) const {
    if (!Inside(grid, area)) return;
    const long long width = AreaWidth(area);
    if (byRuns) {
        long long col = 0;
        int y = area.minY;
        unsigned char value = 0;
        for (std::uint32_t run : runs) {
            long long left = run;
            // The row check keeps runs that hold more cells than area from writing past its last
            // row.
            while (left > 0 && y <= area.maxY) {
                // A run is written one row at a time, because rows of area need not be adjacent in
                // the grid's cells. With width 4, a run of 6 starting at column 3 is written as 1,
                // 4 and 1 cells.
                const long long n = std::min(left, width - col);
                unsigned char* at = &grid.cells[grid.Index(area.minX, y)] + col;
                std::fill(at, at + n, value);
                left -= n;
                col += n;
                if (col == width) {
                    col = 0;
                    ++y;
                }
            }
            // Flips after every run, empty ones included, so a first run of length 0 makes the
            // next run one of 1s.
            value ^= 1;
        }
    } else {
        long long i = 0;
        for (int y = area.minY; y <= area.maxY; ++y) {
            unsigned char* row = &grid.cells[grid.Index(area.minX, y)];
            for (long long x = 0; x < width; ++x, ++i) {
                const std::size_t word = static_cast<std::size_t>(i / 64);
                // Cells past the end of the stored words are written as 0 instead of reading
                // outside the vector.
                row[x] = word < bits.size() && (bits[word] >> (i % 64) & 1) ? 1 : 0;
            }
        }
    }
}

std::size_t PackedCells::Bytes() const {
    // Counts capacity, not size, since reserved room takes memory too.
    return runs.capacity() * sizeof(std::uint32_t) + bits.capacity() * sizeof(std::uint64_t);
}

// ---------------------------------------------------------------- EditStep

EditStep EditStep::Cells(std::string name, std::vector<CellChange> changes) {
    EditStep step;
    step.kind = Kind::Cells;
    step.name = std::move(name);
    step.changes = std::move(changes);
    // Bytes counts capacity, so room left over from collecting the stroke would otherwise weigh on
    // the history's memory limit.
    step.changes.shrink_to_fit();
    return step;
}

EditStep EditStep::Area(std::string name, const CellGrid& grid, const GridBounds& area) {
    EditStep step;
    step.kind = Kind::Area;
    step.name = std::move(name);
    step.area = area;
    step.areaCells = PackedCells::Pack(grid, area);
    return step;
}

EditStep EditStep::Whole(std::string name, const DrawingRefs& state, bool withFiles) {
    EditStep step;
    step.kind = Kind::Whole;
    step.name = std::move(name);
    step.snapshot = Take(state, withFiles);
    return step;
}

EditStep::Snapshot EditStep::Take(const DrawingRefs& state, bool withFiles) {
    Snapshot s;
    s.bounds = BoundsOf(state.grid);
    s.cells = PackedCells::Pack(state.grid, s.bounds);
    // At stage 1 the stage-1 drawing is the grid itself: Forward and Reset take it from there.
    s.hasBase = state.growth.stage > 1;
    if (s.hasBase) {
        s.baseBounds = BoundsOf(state.previewBase);
        s.baseCells = PackedCells::Pack(state.previewBase, s.baseBounds);
    }
    s.growth = state.growth;
    s.quadrant = state.quadrant;
    s.hasFiles = withFiles;
    if (withFiles) s.files = state.files;
    return s;
}

void EditStep::Restore(const Snapshot& s, DrawingRefs& state) {
    // The grid is made anew with the snapshot's bounds first, because Unpack writes nothing when
    // the area is not inside the grid.
    state.grid = CellGrid(s.bounds.minX, s.bounds.maxX, s.bounds.minY, s.bounds.maxY);
    s.cells.Unpack(state.grid, s.bounds);
    if (s.hasBase) {
        state.previewBase =
            CellGrid(s.baseBounds.minX, s.baseBounds.maxX, s.baseBounds.minY, s.baseBounds.maxY);
        s.baseCells.Unpack(state.previewBase, s.baseBounds);
    }
    state.growth = s.growth;
    state.quadrant = s.quadrant;
    if (s.hasFiles) state.files = s.files;
}

void EditStep::Exchange(DrawingRefs& state, std::uint64_t& savedId) {
    switch (kind) {
        case Kind::Cells:
            // The swap runs front to back for undo and redo alike, so it relies on each cell being
            // listed once: a cell listed twice with old values 0 and then 1 would end at 1 after
            // an undo.
            for (CellChange& c : changes)
                if (state.grid.Contains(c.x, c.y))
                    std::swap(state.grid.cells[state.grid.Index(c.x, c.y)], c.value);
            break;
        case Kind::Area: {
            // The present cells must be packed before Unpack overwrites them, or there would be
            // nothing to go back to.
            PackedCells now = PackedCells::Pack(state.grid, area);
            areaCells.Unpack(state.grid, area);
            areaCells = std::move(now);
            break;
        }
        case Kind::Whole: {
            // Files are taken only if the held snapshot has them, so both directions cover the
            // same parts. Whether a stage-1 drawing is taken depends on the present stage, so the
            // two snapshots can differ there.
            Snapshot now = Take(state, snapshot.hasFiles);
            Restore(snapshot, state);
            if (snapshot.hasFiles) {
                // The saved mark travels with the file names: undoing brings back the mark from
                // before the change, and the step keeps the present one for a redo.
                now.savedId = savedId;
                savedId = snapshot.savedId;
            }
            snapshot = std::move(now);
            break;
        }
    }
}

std::size_t EditStep::Bytes() const {
    std::size_t bytes = sizeof(EditStep) + name.capacity();
    bytes += changes.capacity() * sizeof(CellChange);
    bytes += areaCells.Bytes();
    bytes += snapshot.cells.Bytes() + snapshot.baseCells.Bytes();
    bytes +=
        snapshot.files.shape.capacity() + snapshot.files.tileset.capacity() + snapshot.files.seed.capacity();
    return bytes;
}

// ---------------------------------------------------------------- EditHistory

EditHistory::EditHistory(std::size_t maxSteps, std::size_t maxBytes)
    : maxSteps(maxSteps), maxBytes(maxBytes) {}

void EditHistory::Push(EditStep step) {
    // Undone steps fit only the state that the new change has just replaced, so they go before the
    // new step is added.
    while (steps.size() > position) {
        totalBytes -= steps.back().Bytes();
        steps.pop_back();
    }
    step.id = nextId++;
    // Stores the mark as it was before the change, so a MarkSaved or MarkUnsaved that belongs to
    // the change must come after Push.
    if (step.kind == EditStep::Kind::Whole && step.snapshot.hasFiles) step.snapshot.savedId = savedId;
    totalBytes += step.Bytes();
    steps.push_back(std::move(step));
    position = steps.size();
    Trim();
}

std::string EditHistory::UndoName() const { return CanUndo() ? steps[position - 1].Name() : std::string(); }

std::string EditHistory::RedoName() const { return CanRedo() ? steps[position].Name() : std::string(); }

bool EditHistory::Undo(DrawingRefs& state) {
    if (!CanUndo()) return false;
    EditStep& step = steps[position - 1];
    // The old size is taken off before the exchange and the new one added after it; otherwise the
    // total would drift from what the steps hold.
    totalBytes -= step.Bytes();
    step.Exchange(state, savedId);
    totalBytes += step.Bytes();
    // Position moves before Trim, which reads it to decide which end of the chain to drop from.
    --position;
    Trim();
    return true;
}

bool EditHistory::Redo(DrawingRefs& state) {
    if (!CanRedo()) return false;
    EditStep& step = steps[position];
    totalBytes -= step.Bytes();
    step.Exchange(state, savedId);
    totalBytes += step.Bytes();
    ++position;
    Trim();
    return true;
}

void EditHistory::Clear() {
    // Must be read before the steps go, since CurrentId looks it up in them. nextId is not reset,
    // so later steps cannot get the id of an earlier state.
    baseId = CurrentId();
    steps.clear();
    position = 0;
    totalBytes = 0;
}

void EditHistory::Trim() {
    while (!steps.empty() && (steps.size() > maxSteps || totalBytes > maxBytes)) {
        if (position > 0) {
            // With its oldest step gone, the earliest state that can be reached is the one after
            // that step. For done steps 1, 2, 3 and a limit of 2, step 1 goes, baseId becomes 1
            // and position 2, so undoing both gives CurrentId 1.
            baseId = steps.front().id;
            totalBytes -= steps.front().Bytes();
            steps.pop_front();
            --position;
        } else {
            // Nothing is left to undo, so the redo step furthest away goes; the nearer ones still
            // follow on from the present state.
            totalBytes -= steps.back().Bytes();
            steps.pop_back();
        }
    }
}

}  // namespace vantrel::editor
