// The undo history under any sequence of edits, undos and redos (one byte a command, the next
// bytes its arguments) on a small grid, with a bound of six steps so that the oldest are
// dropped: after each command the drawing must equal the one a plain list of the whole states
// says it is at, every undo and redo that the history offers must succeed, and IsDirty must
// follow the saved mark.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzUtil.h"
#include "editor/EditHistory.h"

using namespace vantrel::model;
using namespace vantrel::editor;

namespace {

struct State {
    CellGrid grid;
    CellGrid previewBase;
    GrowthState growth;
    int quadrant = 0;
    FileNames files;
    bool operator==(const State& other) const {
        return grid.minX == other.grid.minX && grid.maxX == other.grid.maxX && grid.minY == other.grid.minY &&
               grid.maxY == other.grid.maxY && grid.cells == other.grid.cells && quadrant == other.quadrant &&
               growth.stage == other.growth.stage && growth.extentX == other.growth.extentX &&
               growth.extentY == other.growth.extentY && files.shape == other.files.shape;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    State s;
    s.grid = CellGrid(0, 7, 0, 7);
    DrawingRefs refs{s.grid, s.previewBase, s.growth, s.quadrant, s.files};
    EditHistory history(6, std::size_t(1) << 20);
    // The states the history can reach: states[k] is the drawing after k of the kept steps; at
    // is where the drawing is now. The oldest may be dropped by trimming.
    std::vector<State> states{s};
    std::size_t at = 0;
    std::size_t savedAt = 0;  // states index of the saved drawing, or SIZE_MAX
    std::size_t i = 0;
    auto next = [&]() -> uint8_t { return i < size ? data[i++] : 0; };
    while (i < size) {
        const uint8_t command = next() % 6;
        if (command == 0) {  // a stroke of up to 4 cells
            std::vector<CellChange> changes;
            const int count = 1 + next() % 4;
            for (int k = 0; k < count; ++k) {
                const uint8_t cell = next();
                const int x = s.grid.minX + cell % 8, y = s.grid.minY + cell / 8 % 8;
                bool seen = false;
                for (const CellChange& c : changes) seen = seen || (c.x == x && c.y == y);
                if (seen) continue;
                changes.push_back({x, y, static_cast<unsigned char>(s.grid.Get(x, y))});
                s.grid.Set(x, y, s.grid.Get(x, y) ? 0 : 1);
            }
            history.Push(EditStep::Cells("Pencil Stroke", changes));
        } else if (command == 1) {  // a rectangle filled
            const uint8_t a = next(), b = next();
            GridBounds area{s.grid.minX + a % 8, s.grid.minX + a % 8 + b % 3, s.grid.minY + a / 8 % 8,
                            s.grid.minY + a / 8 % 8 + b / 3 % 3};
            area.maxX = std::min(area.maxX, s.grid.maxX);
            area.maxY = std::min(area.maxY, s.grid.maxY);
            EditStep step = EditStep::Area("Rectangle", s.grid, area);
            for (int y = area.minY; y <= area.maxY; ++y)
                for (int x = area.minX; x <= area.maxX; ++x) s.grid.Set(x, y, b & 1);
            history.Push(std::move(step));
        } else if (command == 2) {  // a whole change: the grid moved, quadrant and file changed
            const uint8_t a = next();
            EditStep step = EditStep::Whole("Open", refs, (a & 1) != 0);
            const int shift = a % 5 - 2;
            CellGrid moved(s.grid.minX + shift, s.grid.maxX + shift, s.grid.minY, s.grid.maxY);
            for (int y = s.grid.minY; y <= s.grid.maxY; ++y)
                for (int x = s.grid.minX; x <= s.grid.maxX; ++x)
                    moved.Set(x + shift, y, (x + y + a) % 3 == 0);
            s.grid = moved;
            s.quadrant = a % 4;
            if (a & 1) s.files.shape = "shape" + std::to_string(a);
            history.Push(std::move(step));
        } else if (command == 3) {
            const bool could = history.CanUndo();
            FUZZ_CHECK(history.Undo(refs) == could);
            FUZZ_CHECK(!could || at > 0);
            if (could) --at;
            FUZZ_CHECK(s == states[at]);
            continue;
        } else if (command == 4) {
            const bool could = history.CanRedo();
            FUZZ_CHECK(history.Redo(refs) == could);
            FUZZ_CHECK(!could || at + 1 < states.size());
            if (could) ++at;
            FUZZ_CHECK(s == states[at]);
            continue;
        } else {
            history.MarkSaved();
            savedAt = at;
            FUZZ_CHECK(!history.IsDirty());
            continue;
        }
        // After a push: the undone states are gone, the new one is the newest.
        states.resize(at + 1);
        if (savedAt != SIZE_MAX && savedAt > at) savedAt = SIZE_MAX;
        states.push_back(s);
        ++at;
        // The history keeps at most 6 steps: the oldest states cannot be reached any more.
        while (states.size() > history.Count() + 1) {
            states.erase(states.begin());
            --at;
            if (savedAt != SIZE_MAX) savedAt = savedAt == 0 ? SIZE_MAX : savedAt - 1;
        }
        FUZZ_CHECK(history.Count() <= 6 && history.Bytes() <= (std::size_t(1) << 20));
        if (savedAt != SIZE_MAX) FUZZ_CHECK(history.IsDirty() == (savedAt != at));
    }
    // Every step kept can be undone back to the oldest state and redone to the newest.
    while (history.CanUndo()) {
        FUZZ_CHECK(history.Undo(refs));
        FUZZ_CHECK(at > 0);
        --at;
        FUZZ_CHECK(s == states[at]);
    }
    while (history.CanRedo()) {
        FUZZ_CHECK(history.Redo(refs));
        ++at;
        FUZZ_CHECK(at < states.size() && s == states[at]);
    }
    return 0;
}
