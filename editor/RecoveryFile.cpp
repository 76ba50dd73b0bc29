#include "editor/RecoveryFile.h"

#include <charconv>
#include <exception>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include "model/AtomicFile.h"
#include "model/Side.h"

namespace {

const char* const kFirstLine = "Vantrel recovery file 1";

// A file name as one line: a name holding a line end is written as none.
std::string OneLine(const std::string& name) {
    return name.find_first_of("\r\n") == std::string::npos ? name : std::string();
}

// Writes "KEYWORD MINX MAXX MINY MAXY N", a line end, the N selected cells of grid as "(x,y) "
// tuples in cell order (the text a shape file of them holds) and a line end. The tuples go out in
// pieces of about a megabyte, so memory does not grow with the drawing.
void WriteCells(std::ostream& out, const char* keyword, const CellGrid& grid) {
    long long count = 0;
    for (unsigned char c : grid.cells) count += c != 0;
    out << keyword << ' ' << IntToString(grid.minX) << ' ' << IntToString(grid.maxX) << ' '
        << IntToString(grid.minY) << ' ' << IntToString(grid.maxY) << ' ' << IntToString(count) << '\n';
    std::string piece;
    piece.reserve((1 << 20) + 64);
    char number[16];
    const long long cells = grid.CellCount();
    for (long long i = 0; i < cells; ++i) {
        if (!grid.cells[i]) continue;
        piece += '(';
        piece.append(number, std::to_chars(number, number + sizeof number, grid.XOf(i)).ptr);
        piece += ',';
        piece.append(number, std::to_chars(number, number + sizeof number, grid.YOf(i)).ptr);
        piece += ") ";
        if (piece.size() >= (1 << 20)) {
            out << piece;
            piece.clear();
        }
    }
    out << piece << '\n';
}

// Reads an int at p (an optional '-' and digits), leaving p after it. False when there is none or
// it does not fit.
bool ParseInt(const char*& p, const char* end, int& value) {
    const std::from_chars_result r = std::from_chars(p, end, value);
    if (r.ec != std::errc()) return false;
    p = r.ptr;
    return true;
}

// The reader of one recovery file: the file's lines and what went wrong first.
class RecoveryReader {
public:
    RecoveryReader(const std::string& path, const std::string& text, MessageSink& out)
        : out(out), path(path), text(text) {
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            lines.push_back({start, end});
            start = end + 1;
        }
    }

    bool Read(RecoveredDrawing& drawing) {
        if (lines.empty() || Line(1) != kFirstLine) return Fail("it is not a Vantrel recovery file");
        if (Line(lines.size()) != "end")
            return Fail("it ends before its \"end\" line: the file was cut short");
        RecoveredDrawing read;
        std::istringstream quadrantLine(Line(2));
        if (!Keyword(quadrantLine, "quadrant") || !(quadrantLine >> read.quadrant) || !AtEnd(quadrantLine) ||
            read.quadrant < 0 || read.quadrant > 3)
            return Fail(At(2) + "expected \"quadrant\" and a number from 0 to 3");
        std::istringstream stageLine(Line(3));
        if (!Keyword(stageLine, "stage") ||
            !(stageLine >> read.growth.stage >> read.growth.extentX >> read.growth.extentY) ||
            !AtEnd(stageLine) || read.growth.stage < 1)
            return Fail(At(3) + "expected \"stage\", a stage from 1 up and two extents");
        if (!Name(4, "shape", read.files.shape) || !Name(5, "tileset", read.files.tileset) ||
            !Name(6, "seed", read.files.seed))
            return false;
        if (!Cells(7, "grid", read.grid)) return false;
        std::size_t last = 9;  // the line number of "end"
        if (read.growth.stage > 1) {
            if (!Cells(9, "base", read.previewBase)) return false;
            last = 11;
        }
        if (lines.size() != last) return Fail(At(last) + "expected the \"end\" line");
        drawing = std::move(read);
        return true;
    }

    // Prints the one line about the file and returns false.
    bool Fail(const std::string& what) const {
        out.Error("ERROR:  The recovery file '" + path + "' is damaged: " + what + ".\n");
        return false;
    }

private:
    MessageSink& out;
    // Line n (1 up), or an empty text beyond the last.
    std::string Line(std::size_t n) const {
        if (n > lines.size()) return std::string();
        return text.substr(lines[n - 1].first, lines[n - 1].second - lines[n - 1].first);
    }
    static std::string At(std::size_t n) { return "line " + IntToString(static_cast<long long>(n)) + ": "; }

    static bool Keyword(std::istream& in, const char* keyword) {
        std::string word;
        return in >> word && word == keyword;
    }
    static bool AtEnd(std::istream& in) {
        in >> std::ws;
        return in.eof();
    }

    // Line n is "KEYWORD NAME" or "KEYWORD" alone.
    bool Name(std::size_t n, const std::string& keyword, std::string& name) const {
        const std::string line = Line(n);
        if (line == keyword) {
            name.clear();
            return true;
        }
        if (line.compare(0, keyword.size() + 1, keyword + " ") != 0)
            return Fail(At(n) + "expected \"" + keyword + "\" and a file name");
        name = line.substr(keyword.size() + 1);
        return true;
    }

    // Line n gives the bounds and the cell count, line n + 1 the cells.
    bool Cells(std::size_t n, const char* keyword, CellGrid& grid) const {
        std::istringstream header(Line(n));
        GridBounds b;
        long long count = 0;
        if (!Keyword(header, keyword) || !(header >> b.minX >> b.maxX >> b.minY >> b.maxY >> count) ||
            !AtEnd(header) || count < 0)
            return Fail(At(n) + "expected \"" + keyword + "\", four bounds and a number of cells");
        const long long width = static_cast<long long>(b.maxX) - b.minX + 1;
        const long long height = static_cast<long long>(b.maxY) - b.minY + 1;
        if (width < 1 || height < 1 || width > kMaxGridSide || height > kMaxGridSide)
            return Fail(At(n) + "the bounds give no grid of 1 to " + IntToString(kMaxGridSide) +
                        " columns and rows");
        CellGrid read(b.minX, b.maxX, b.minY, b.maxY);
        long long found = 0;
        const char* p = n + 1 <= lines.size() ? text.data() + lines[n].first : text.data();
        const char* end = n + 1 <= lines.size() ? text.data() + lines[n].second : text.data();
        for (;;) {
            while (p != end && *p == ' ') ++p;
            if (p == end) break;
            int x = 0, y = 0;
            if (*p++ != '(' || !ParseInt(p, end, x) || p == end || *p++ != ',' || !ParseInt(p, end, y) ||
                p == end || *p++ != ')')
                return Fail(At(n + 1) + "expected cells as \"(x,y)\" tuples");
            if (!read.Contains(x, y) || read.Get(x, y))
                return Fail(At(n + 1) + "the cell (" + IntToString(x) + "," + IntToString(y) + ")" +
                            (read.Contains(x, y) ? " is given twice" : " lies outside the bounds"));
            read.Set(x, y, 1);
            ++found;
        }
        if (found != count)
            return Fail(At(n + 1) + IntToString(found) + " cells where line " +
                        IntToString(static_cast<long long>(n)) + " gives " + IntToString(count));
        grid = std::move(read);
        return true;
    }

    std::string path;
    const std::string& text;
    std::vector<std::pair<std::size_t, std::size_t>> lines;  // where each line starts and ends in text
};

}  // namespace

bool WriteRecoveryFile(const std::string& path, const DrawingRefs& drawing, MessageSink& out) {
    try {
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
            WriteCells(out, "grid", drawing.grid);
            if (drawing.growth.stage > 1) WriteCells(out, "base", drawing.previewBase);
            out << "end\n";
            if (file.Commit()) return true;
        }
    } catch (const std::exception&) {
        // Out of memory while collecting the cells: reported below like any failed write.
    }
    out.Error("ERROR:  Could not write the recovery file '" + path + "'.\n");
    return false;
}

bool ReadRecoveryFile(const std::string& path, RecoveredDrawing& drawing, MessageSink& out) {
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            out.Error("ERROR:  Could not open the recovery file '" + path + "'.\n");
            return false;
        }
        std::ostringstream whole;
        whole << in.rdbuf();
        const std::string text = whole.str();
        RecoveryReader reader(path, text, out);
        return reader.Read(drawing);
    } catch (const std::exception&) {
        out.Error("ERROR:  The recovery file '" + path + "' is too large to read.\n");
        return false;
    }
}
