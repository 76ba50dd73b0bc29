#include "editor/RecoveryFile.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "model/AtomicFile.h"
#include "model/Side.h"

using namespace vantrel::model;

namespace vantrel::editor {

namespace {

const char* const kFirstLine = "Vantrel recovery file 2";
const char* const kEarlierFirstLine = "Vantrel recovery file 1";

// Stops a write or a read that was asked to stop.
struct Cancelled {};

void CheckCancel(const RecoveryProgress* progress) {
    if (progress && progress->cancel) throw Cancelled();
}

void Report(RecoveryProgress* progress, long long permille) {
    if (progress) progress->permille = static_cast<int>(std::max(0LL, std::min(1000LL, permille)));
}

// A file name as one line: a name holding a line end is written as none.
std::string OneLine(const std::string& name) {
    return name.find_first_of("\r\n") == std::string::npos ? name : std::string();
}

// Grows stage `stage` from the stage-1 drawing base as Forward does, into grid and state. False
// when Forward stops before it (no origin, too large). A Forward that changes nothing with steps
// of one cell (a generator reaching no further than the origin) is the same at every later stage,
// so the stages after it are not grown one by one.
bool GrowStage(const CellGrid& base, int quadrant, int stage, CellGrid& grid, GrowthState& state,
               RecoveryProgress* progress, long long fromPermille, long long toPermille) {
    grid = base;
    CellGrid generator;
    state = GrowthState();
    const GeneratorExtremes extremes = FindGeneratorExtremes(base, quadrant);
    const bool unitSteps = extremes.widthX == 1 && extremes.widthY == 1;
    while (state.stage < stage) {
        CheckCancel(progress);
        Report(progress,
               fromPermille + (toPermille - fromPermille) * (state.stage - 1) / std::max(1, stage - 1));
        const std::vector<unsigned char> before = unitSteps ? grid.cells : std::vector<unsigned char>();
        const GrowthState stateBefore = state;
        if (AdvanceStage(grid, generator, quadrant, state).status != ForwardResult::Advanced) return false;
        if (unitSteps && stateBefore.stage > 1 && grid.cells == before &&
            state.extentX == stateBefore.extentX && state.extentY == stateBefore.extentY) {
            state.stage = stage;
            break;
        }
    }
    // Asked to stop during the last stage: the caller wants none of it.
    CheckCancel(progress);
    Report(progress, toPermille);
    return true;
}

// True when drawing's grid is exactly its stage grown again from its stage-1 drawing.
bool IsGrownStage(const DrawingCopy& drawing, RecoveryProgress* progress) {
    if (drawing.growth.stage <= 1) return false;
    CellGrid grown;
    GrowthState state;
    if (!GrowStage(drawing.previewBase, drawing.quadrant, drawing.growth.stage, grown, state, progress, 0,
                   800))
        return false;
    const CellGrid& g = drawing.grid;
    return state.extentX == drawing.growth.extentX && state.extentY == drawing.growth.extentY &&
           grown.minX == g.minX && grown.maxX == g.maxX && grown.minY == g.minY && grown.maxY == g.maxY &&
           grown.cells == g.cells;
}

// Writes "KEYWORD MINX MAXX MINY MAXY N", a line end, the N runs of grid and a line end. The
// runs go out in pieces of about a megabyte, so memory does not grow with the drawing.
void WriteRuns(std::ostream& out, const char* keyword, const CellGrid& grid) {
    const long long cells = grid.CellCount();
    long long count = 1;
    unsigned char value = 0;
    for (long long i = 0; i < cells; ++i)
        if ((grid.cells[static_cast<std::size_t>(i)] != 0) != (value != 0)) {
            value = value ? 0 : 1;
            ++count;
        }
    out << keyword << ' ' << IntToString(grid.minX) << ' ' << IntToString(grid.maxX) << ' '
        << IntToString(grid.minY) << ' ' << IntToString(grid.maxY) << ' ' << IntToString(count) << '\n';
    std::string piece;
    piece.reserve((1 << 20) + 64);
    char number[24];
    bool first = true;
    auto put = [&](long long length) {
        if (!first) piece += ' ';
        first = false;
        piece.append(number, std::to_chars(number, number + sizeof number, length).ptr);
        if (piece.size() >= (1 << 20)) {
            out << piece;
            piece.clear();
        }
    };
    value = 0;
    long long length = 0;
    for (long long i = 0; i < cells; ++i) {
        const unsigned char v = grid.cells[static_cast<std::size_t>(i)] != 0 ? 1 : 0;
        if (v != value) {
            put(length);
            value = v;
            length = 0;
        }
        ++length;
    }
    put(length);
    out << piece << '\n';
}

// The reader of one recovery file: the file's text, where it has got to and what went wrong.
class RecoveryReader {
public:
    RecoveryReader(const std::string& path, const std::string& text, RecoveryProgress* progress)
        : path(path), text(text), progress(progress) {}

    // Reads the whole file into drawing; false with error set when it is damaged.
    bool Read(DrawingCopy& drawing) {
        const std::string_view first = NextLine();
        if (first == kEarlierFirstLine)
            return Fail(
                "it was written by an earlier version of Vantrel, whose recovery files this one "
                "does not read");
        if (first != kFirstLine) return Fail("it is not a Vantrel recovery file");
        if (text.size() < 4 || text.compare(text.size() - 4, 4, "end\n") != 0)
            return Fail("it ends before its \"end\" line: the file was cut short");
        DrawingCopy read;
        std::vector<std::string_view> words = Words(NextLine());
        if (words.size() != 2 || words[0] != "quadrant" || !Int(words[1], read.quadrant) ||
            read.quadrant < 0 || read.quadrant > 3)
            return Fail(At() + "expected \"quadrant\" and a number from 0 to 3");
        words = Words(NextLine());
        GrowthState& growth = read.growth;
        if (words.size() != 4 || words[0] != "stage" || !Int(words[1], growth.stage) ||
            !Int(words[2], growth.extentX) || !Int(words[3], growth.extentY) || growth.stage < 1 ||
            growth.stage > kMaxRecoveryStage)
            return Fail(At() + "expected \"stage\", a stage from 1 to " + IntToString(kMaxRecoveryStage) +
                        " and two extents");
        if (!Name("shape", read.files.shape) || !Name("tileset", read.files.tileset) ||
            !Name("seed", read.files.seed))
            return false;
        const bool later = growth.stage > 1;
        if (later && !CheckStage(read)) return false;
        if (later && !Runs("base", read.previewBase)) return false;
        if (later && read.previewBase.Get(0, 0) == 0)
            return Fail(At() + "the stage-1 drawing of a later stage lacks the origin (0,0)");
        if (later && !Reachable(read)) return false;
        bool grown = false;
        if (later && PeekLine() == "grid grown") {
            NextLine();
            grown = true;
        } else if (!Runs("grid", read.grid)) {
            return false;
        }
        if (NextLine() != "end" || position != text.size()) return Fail(At() + "expected the \"end\" line");
        if (grown) {
            GrowthState regrown;
            if (!GrowStage(read.previewBase, read.quadrant, growth.stage, read.grid, regrown, progress, 400,
                           1000))
                return Fail("stage " + IntToString(growth.stage) +
                            " cannot be grown from its stage-1 drawing");
            if (regrown.extentX != growth.extentX || regrown.extentY != growth.extentY)
                return Fail("the extents of line 3 are not those of stage " + IntToString(growth.stage) +
                            " of its stage-1 drawing");
        }
        Report(progress, 1000);
        drawing = std::move(read);
        return true;
    }

    // The one line about the file, with its line end; returns false.
    bool Fail(const std::string& what) {
        error = "ERROR:  The recovery file '" + path + "' is damaged: " + what + ".\n";
        return false;
    }

    std::string error;

private:
    // The next line without its line end, or an empty text at the end of the file.
    std::string_view NextLine() {
        ++line;
        if (position >= text.size()) return std::string_view();
        std::size_t end = text.find('\n', position);
        if (end == std::string::npos) end = text.size();
        const std::string_view found(text.data() + position, end - position);
        position = end + 1;
        return found;
    }
    std::string_view PeekLine() const {
        std::size_t end = text.find('\n', position);
        if (end == std::string::npos) end = text.size();
        return position >= text.size() ? std::string_view()
                                       : std::string_view(text.data() + position, end - position);
    }
    std::string At() const { return "line " + IntToString(static_cast<long long>(line)) + ": "; }

    static std::vector<std::string_view> Words(std::string_view s) {
        std::vector<std::string_view> words;
        std::size_t i = 0;
        while (i < s.size()) {
            while (i < s.size() && s[i] == ' ') ++i;
            const std::size_t start = i;
            while (i < s.size() && s[i] != ' ') ++i;
            if (i > start) words.push_back(s.substr(start, i - start));
        }
        return words;
    }
    template <typename T>
    static bool Int(std::string_view word, T& value) {
        const std::from_chars_result r = std::from_chars(word.data(), word.data() + word.size(), value);
        return r.ec == std::errc() && r.ptr == word.data() + word.size();
    }

    // The next line is "KEYWORD NAME" or "KEYWORD" alone.
    bool Name(const std::string& keyword, std::string& name) {
        const std::string_view found = NextLine();
        if (found == keyword) {
            name.clear();
            return true;
        }
        if (found.compare(0, keyword.size() + 1, keyword + " ") != 0)
            return Fail(At() + "expected \"" + keyword + "\" and a file name");
        // The editor writes no name with a line end in it (OneLine), and no file name holds a
        // NUL byte: such a name is damage, not a file to open.
        const std::string_view given = found.substr(keyword.size() + 1);
        if (given.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
            return Fail(At() + "a file name with a line end or a NUL byte in it");
        name = std::string(given);
        return true;
    }

    // The extents of a later stage lie in the quadrant's directions, within the grid's limit.
    bool CheckStage(const DrawingCopy& read) {
        QuadrantLayout layout;
        QuadrantLayoutOf(read.quadrant, layout);
        const GrowthState& g = read.growth;
        const bool fits = std::llabs(g.extentX) < kMaxGridSide && std::llabs(g.extentY) < kMaxGridSide &&
                          (layout.signX > 0 ? g.extentX >= 0 : g.extentX <= 0) &&
                          (layout.signY > 0 ? g.extentY >= 0 : g.extentY <= 0);
        return fits || Fail("line 3: the extents do not lie in quadrant " + IntToString(read.quadrant + 1) +
                            " within " + IntToString(kMaxGridSide) + " cells");
    }

    // Forward can reach the stage from the stage-1 drawing: each stage s + 1 reaches at least
    // |X| * (Wx^s + 1) along an axis where the generator reaches X, and no grid holds more than
    // kMaxGridSide columns or rows.
    bool Reachable(const DrawingCopy& read) {
        const GeneratorExtremes e = FindGeneratorExtremes(read.previewBase, read.quadrant);
        const long long reach[2] = {std::llabs(static_cast<long long>(e.x)),
                                    std::llabs(static_cast<long long>(e.y))};
        const long long width[2] = {e.widthX, e.widthY};
        for (int axis = 0; axis < 2; ++axis) {
            if (reach[axis] == 0) continue;
            long long power = 1;
            for (int s = 1; s < read.growth.stage; ++s) {
                power *= width[axis];
                if (reach[axis] * (power + 1) >= kMaxGridSide)
                    return Fail("line 3: Forward cannot reach stage " + IntToString(read.growth.stage) +
                                " from the stage-1 drawing within the grid's limit");
            }
        }
        return true;
    }

    // The next line gives the bounds and the number of runs, the line after it the runs.
    bool Runs(const char* keyword, CellGrid& grid) {
        std::vector<std::string_view> words = Words(NextLine());
        GridBounds b;
        long long count = 0;
        if (words.size() != 6 || words[0] != keyword || !Int(words[1], b.minX) || !Int(words[2], b.maxX) ||
            !Int(words[3], b.minY) || !Int(words[4], b.maxY) || !Int(words[5], count) || count < 1)
            return Fail(At() + "expected \"" + std::string(keyword) + "\", four bounds and a number of runs");
        const long long width = static_cast<long long>(b.maxX) - b.minX + 1;
        const long long height = static_cast<long long>(b.maxY) - b.minY + 1;
        if (width < 1 || height < 1 || width > kMaxGridSide || height > kMaxGridSide)
            return Fail(At() + "the bounds give no grid of 1 to " + IntToString(kMaxGridSide) +
                        " columns and rows");
        const long long cells = width * height;
        if (count > cells + 1) return Fail(At() + "more runs than the grid has cells");
        CellGrid read(b.minX, b.maxX, b.minY, b.maxY);
        const std::size_t headerLine = line;
        const std::string_view runs = NextLine();
        const char* p = runs.data();
        const char* end = runs.data() + runs.size();
        long long filled = 0, found = 0;
        unsigned char value = 0;
        while (p != end) {
            while (p != end && *p == ' ') ++p;
            if (p == end) break;
            long long length = 0;
            const std::from_chars_result r = std::from_chars(p, end, length);
            if (r.ec != std::errc() || (r.ptr != end && *r.ptr != ' ') || length < 0 ||
                (found > 0 && length == 0))
                return Fail(At() +
                            "expected the lengths of runs, whole numbers from 1 up (the first from 0)");
            p = r.ptr;
            if (length > cells - filled)
                return Fail(At() + "the runs hold more cells than the " + IntToString(cells) + " of line " +
                            IntToString(static_cast<long long>(headerLine)));
            if (value) std::fill(read.cells.begin() + filled, read.cells.begin() + filled + length, 1);
            filled += length;
            value = value ? 0 : 1;
            ++found;
            if ((found & 0xffff) == 0) {
                CheckCancel(progress);
                Report(progress,
                       static_cast<long long>(p - text.data()) * 400 / static_cast<long long>(text.size()));
            }
        }
        if (found != count)
            return Fail(At() + IntToString(found) + " runs where line " +
                        IntToString(static_cast<long long>(headerLine)) + " gives " + IntToString(count));
        if (filled != cells)
            return Fail(At() + "the runs hold " + IntToString(filled) + " cells, not the " +
                        IntToString(cells) + " of line " + IntToString(static_cast<long long>(headerLine)));
        grid = std::move(read);
        return true;
    }

    std::string path;
    const std::string& text;
    RecoveryProgress* progress;
    std::size_t position = 0;  // where the next line starts
    std::size_t line = 0;      // the number of the line last read (1 up)
};

}  // namespace

RecoveryStatus WriteRecoveryFile(const std::string& path, const DrawingCopy& drawing, std::string& error,
                                 RecoveryProgress* progress) {
    try {
        Report(progress, 0);
        const bool grown = IsGrownStage(drawing, progress);
        CheckCancel(progress);
        AtomicFile file(path);
        if (file.IsOpen()) {
            std::ostream& out = file.Stream();
            out << kFirstLine << '\n';
            out << "quadrant " << IntToString(drawing.quadrant) << '\n';
            out << "stage " << IntToString(drawing.growth.stage) << ' ' << IntToString(drawing.growth.extentX)
                << ' ' << IntToString(drawing.growth.extentY) << '\n';
            out << "shape " << OneLine(drawing.files.shape) << '\n';
            out << "tileset " << OneLine(drawing.files.tileset) << '\n';
            out << "seed " << OneLine(drawing.files.seed) << '\n';
            if (drawing.growth.stage > 1) WriteRuns(out, "base", drawing.previewBase);
            if (grown)
                out << "grid grown\n";
            else
                WriteRuns(out, "grid", drawing.grid);
            out << "end\n";
            CheckCancel(progress);
            if (file.Commit()) {
                Report(progress, 1000);
                return RecoveryStatus::Done;
            }
        }
    } catch (const Cancelled&) {
        return RecoveryStatus::Cancelled;
    } catch (const std::exception&) {
        // Out of memory while growing the stage or collecting the runs: reported below like any
        // failed write.
    }
    error = "ERROR:  Could not write the recovery file '" + path + "'.\n";
    return RecoveryStatus::Failed;
}

RecoveryStatus ReadRecoveryFile(const std::string& path, DrawingCopy& drawing, std::string& error,
                                RecoveryProgress* progress) {
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = "ERROR:  Could not open the recovery file '" + path + "'.\n";
            return RecoveryStatus::Failed;
        }
        in.seekg(0, std::ios::end);
        const long long size = static_cast<long long>(in.tellg());
        in.seekg(0, std::ios::beg);
        if (size < 0) {  // not a file whose size can be known (a pipe, a device)
            error = "ERROR:  Could not read the recovery file '" + path + "'.\n";
            return RecoveryStatus::Failed;
        }
        if (size > kMaxRecoveryFileBytes) {
            error = "ERROR:  The recovery file '" + path + "' is damaged: it holds more than " +
                    IntToString(kMaxRecoveryFileBytes) +
                    " bytes, more than any recovery file Vantrel writes.\n";
            return RecoveryStatus::Failed;
        }
        std::string text(static_cast<std::size_t>(size), '\0');
        if (size > 0 && !in.read(&text[0], size)) {
            error = "ERROR:  Could not read the recovery file '" + path + "'.\n";
            return RecoveryStatus::Failed;
        }
        RecoveryReader reader(path, text, progress);
        if (reader.Read(drawing)) return RecoveryStatus::Done;
        error = reader.error;
        return RecoveryStatus::Failed;
    } catch (const Cancelled&) {
        return RecoveryStatus::Cancelled;
    } catch (const std::exception&) {
        error = "ERROR:  The recovery file '" + path + "' is too large to read.\n";
        return RecoveryStatus::Failed;
    }
}

std::string RecoveredShapeName(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    // The header's lines come first; the shape's is the fourth.
    for (int i = 0; i < 8 && std::getline(in, line); ++i) {
        if (line.rfind("shape ", 0) != 0) continue;
        const std::string shape = line.substr(6);
        return shape.substr(shape.find_last_of('/') == std::string::npos ? 0 : shape.find_last_of('/') + 1);
    }
    return "";
}

}  // namespace vantrel::editor
