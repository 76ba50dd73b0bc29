#include "editor/RecoveryFile.h"

#include <exception>
#include <fstream>
#include <iostream>
#include <new>
#include <sstream>
#include <utility>
#include <vector>

#include "editor/ShapeCommands.h"
#include "model/AtomicFile.h"
#include "model/PointSet.h"
#include "model/Side.h"

namespace {

const char* const kFirstLine = "Vantrel recovery file 1";

// A file name as one line: a name holding a line end is written as none.
std::string OneLine(const std::string& name) {
    return name.find_first_of("\r\n") == std::string::npos ? name : std::string();
}

// Writes "KEYWORD MINX MAXX MINY MAXY N", a line end, the selected cells of grid as tuples and a
// line end.
void WriteCells(std::ostream& out, const char* keyword, const CellGrid& grid) {
    PointSet points;
    CollectGrid(grid, points);
    out << keyword << ' ' << IntToString(grid.minX) << ' ' << IntToString(grid.maxX) << ' '
        << IntToString(grid.minY) << ' ' << IntToString(grid.maxY) << ' '
        << IntToString(static_cast<long long>(points.Size())) << '\n';
    points.WriteTo(out);
    out << '\n';
}

// Collects what std::cout receives while it lives, so that the shape-file reader's message can
// become part of the one line the reader of the recovery file prints.
class CoutToString {
public:
    CoutToString() : saved(std::cout.rdbuf(text.rdbuf())) {}
    ~CoutToString() { std::cout.rdbuf(saved); }
    // What was written, without line ends, the leading "ERROR:" and the final full stop.
    std::string Text() const {
        std::string s = text.str();
        std::string out;
        for (char c : s) out += (c == '\n' || c == '\r') ? ' ' : c;
        const std::size_t first = out.find_first_not_of(' ');
        out = first == std::string::npos ? std::string() : out.substr(first);
        if (out.compare(0, 6, "ERROR:") == 0) out = out.substr(out.find_first_not_of(' ', 6));
        while (!out.empty() && (out.back() == ' ' || out.back() == '.')) out.pop_back();
        return out;
    }

private:
    std::ostringstream text;
    std::streambuf* saved;
};

// The reader of one recovery file: the file's lines and what went wrong first.
class RecoveryReader {
public:
    RecoveryReader(const std::string& path, std::string text) : path(path) {
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
    }

    bool Read(RecoveredDrawing& drawing) {
        if (lines.empty() || lines[0] != kFirstLine) return Fail("it is not a Vantrel recovery file");
        if (lines.back() != "end") return Fail("it ends before its \"end\" line: the file was cut short");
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
        std::cout << "ERROR:  The recovery file '" << path << "' is damaged: " << what << ".\n";
        return false;
    }

private:
    // Line n (1 up), or an empty text beyond the last.
    std::string Line(std::size_t n) const { return n <= lines.size() ? lines[n - 1] : std::string(); }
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
        if (width < 1 || height < 1 || width > MaxGridSide || height > MaxGridSide)
            return Fail(At(n) + "the bounds give no grid of 1 to " + IntToString(MaxGridSide) +
                        " columns and rows");
        PointSet points;
        bool parsed = false;
        std::string readerMessage;
        {
            CoutToString message;
            parsed = points.ReadText(Line(n + 1));
            readerMessage = message.Text();
        }
        if (!parsed) return Fail(At(n + 1) + readerMessage);
        if (static_cast<long long>(points.Size()) != count)
            return Fail(At(n + 1) + IntToString(static_cast<long long>(points.Size())) +
                        " cells where line " + IntToString(static_cast<long long>(n)) + " gives " +
                        IntToString(count));
        CellGrid read(b.minX, b.maxX, b.minY, b.maxY);
        for (const Point& p : points.Points()) {
            if (!read.Contains(p.x, p.y))
                return Fail(At(n + 1) + "the cell (" + p.ToString() + ") lies outside the bounds");
            read.Set(p.x, p.y, 1);
        }
        grid = std::move(read);
        return true;
    }

    std::string path;
    std::vector<std::string> lines;
};

}  // namespace

bool WriteRecoveryFile(const std::string& path, const DrawingRefs& drawing) {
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
    std::cout << "ERROR:  Could not write the recovery file '" << path << "'.\n";
    return false;
}

bool ReadRecoveryFile(const std::string& path, RecoveredDrawing& drawing) {
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::cout << "ERROR:  Could not open the recovery file '" << path << "'.\n";
            return false;
        }
        std::ostringstream whole;
        whole << in.rdbuf();
        RecoveryReader reader(path, whole.str());
        return reader.Read(drawing);
    } catch (const std::exception&) {
        std::cout << "ERROR:  The recovery file '" << path << "' is too large to read.\n";
        return false;
    }
}
