#include "pictures/Picture.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "model/AtomicFile.h"
#include "model/StopCheck.h"
#include "pictures/Png.h"

using namespace vantrel::model;

namespace vantrel::pictures {

namespace {

// The colours of the grid canvas.
const uint8_t kBlack[3] = {0, 0, 0};
const uint8_t kWhite[3] = {255, 255, 255};
const uint8_t kAxisGreen[3] = {200, 245, 220};
const uint8_t kLineGrey[3] = {192, 192, 192};
const char* const kAxisGreenText = "#c8f5dc";
const char* const kLineGreyText = "#c0c0c0";

// Pixels from the start of one cell to the start of the next.
long long Pitch(const PictureOptions& options) { return options.cellSize + (options.gridLines ? 1 : 0); }
// Pixels before the first cell: the outer grid line.
long long Border(const PictureOptions& options) { return options.gridLines ? 1 : 0; }

void Fill(uint8_t* rgb, long long pixels, const uint8_t colour[3]) {
    if (colour[0] == colour[1] && colour[1] == colour[2]) {
        std::memset(rgb, colour[0], static_cast<std::size_t>(pixels) * 3);
        return;
    }
    for (long long i = 0; i < pixels; ++i) std::memcpy(rgb + i * 3, colour, 3);
}

bool Shaded(const PictureOptions& options, const CellGrid& grid, int x, int y) {
    return options.axisShading && (x == 0 || y == 0) && !grid.Get(x, y);
}

// Checks the options and the size; false after one message line.
bool CheckPicture(const GridBounds& cells, const PictureOptions& options, PictureFormat format,
                  const std::string& path, long long& width, long long& height, MessageSink& messages) {
    if (options.cellSize < 1) {
        messages.Error("Cannot write picture '" + path + "': the cell size must be at least 1 pixel.\n");
        return false;
    }
    PictureSize(cells, options, width, height);
    const bool tooLarge = width > kMaxPictureSide || height > kMaxPictureSide ||
                          (format == PictureFormat::Png && width * height > kMaxPicturePixels);
    if (tooLarge) {
        Say(messages, MessageKind::Error)
            << "Cannot write picture '" << path << "': it would be " << width << " x " << height
            << " pixels, more than a picture may have (" << kMaxPictureSide << " a side"
            << (format == PictureFormat::Png ? ", " + std::to_string(kMaxPicturePixels) + " in all" : "")
            << "); choose a smaller cell size.\n";
        return false;
    }
    return true;
}

// A rectangle of the drawing in pixels.
struct SvgBox {
    long long x, y, width, height;
};

void SvgRect(std::ostream& out, const SvgBox& box) {
    out << "<rect x=\"" << box.x << "\" y=\"" << box.y << "\" width=\"" << box.width << "\" height=\""
        << box.height << "\"/>\n";
}

// The rectangles that cover the cells of `cells` for which wanted(x, y) holds: each run of such
// cells along a row, merged with the same run (same first column and length) of the rows below
// it, so that a pattern repeated down the rows is one rectangle. Hands each to emit(SvgBox) when
// it ends. proceed() is asked before the first row and every 64 rows; when it answers false the
// walk ends and returns false.
template <typename Wanted, typename Emit, typename Proceed>
bool RowRectangles(const GridBounds& cells, const PictureOptions& options, Wanted wanted, Emit emit,
                   Proceed proceed) {
    const long long pitch = Pitch(options), border = Border(options);
    struct Run {
        int first, count;
        long long topRow;  // the first row of the rectangle, counted from the top
    };
    std::vector<Run> open, next;
    const auto close = [&](const Run& run, long long endRow) {  // endRow: the row after its last
        emit(SvgBox{static_cast<long long>(run.first - cells.minX) * pitch + border,
                    run.topRow * pitch + border, static_cast<long long>(run.count) * pitch - border,
                    (endRow - run.topRow) * pitch - border});
    };
    for (int y = cells.maxY; y >= cells.minY; --y) {
        const long long row = static_cast<long long>(cells.maxY) - y;
        if (row % 64 == 0 && !proceed()) return false;
        next.clear();
        std::size_t k = 0;  // the open runs are in column order, as are the runs of this row
        for (int x = cells.minX; x <= cells.maxX;) {
            if (!wanted(x, y)) {
                ++x;
                continue;
            }
            const int first = x;
            while (x <= cells.maxX && wanted(x, y)) ++x;
            const int count = x - first;
            while (k < open.size() && open[k].first < first) close(open[k++], row);
            if (k < open.size() && open[k].first == first && open[k].count == count) {
                next.push_back(open[k++]);
            } else {
                next.push_back(Run{first, count, row});
            }
        }
        while (k < open.size()) close(open[k++], row);
        open.swap(next);
    }
    const long long rows = static_cast<long long>(cells.maxY) - cells.minY + 1;
    for (const Run& run : open) close(run, rows);
    return true;
}

// The rectangles of the runs down the column x = 0 of the cells for which wanted(0, y) holds.
template <typename Wanted, typename Emit>
void ColumnRectangles(const GridBounds& cells, const PictureOptions& options, Wanted wanted, Emit emit) {
    if (cells.minX > 0 || cells.maxX < 0) return;
    const long long pitch = Pitch(options), border = Border(options), inner = pitch - border;
    const long long left = static_cast<long long>(0 - cells.minX) * pitch + border;
    for (int y = cells.maxY; y >= cells.minY;) {
        if (!wanted(0, y)) {
            --y;
            continue;
        }
        const int first = y;
        while (y >= cells.minY && wanted(0, y)) --y;
        emit(SvgBox{left, static_cast<long long>(cells.maxY - first) * pitch + border, inner,
                    static_cast<long long>(first - y) * pitch - border});
    }
}

// Walks every rectangle of the drawing in the order it is written: the shaded axis cells (along
// y = 0, then down x = 0) when shown, then the black cells, whose walk proceed() may end as in
// RowRectangles (it is first asked after the last shaded rectangle). False when it was ended.
template <typename Emit, typename Proceed>
bool SvgRectangles(const CellGrid& grid, const GridBounds& cells, const PictureOptions& options, Emit emit,
                   Proceed proceed) {
    if (options.axisShading) {
        if (cells.minY <= 0 && cells.maxY >= 0) {
            const GridBounds axis{cells.minX, cells.maxX, 0, 0};
            RowRectangles(
                axis, options, [&](int x, int y) { return Shaded(options, grid, x, y); },
                [&](const SvgBox& box) {
                    // The row y = 0 lies maxY rows below the top of the picture.
                    emit(SvgBox{box.x, box.y + static_cast<long long>(cells.maxY) * Pitch(options), box.width,
                                box.height});
                },
                [] { return true; });
        }
        ColumnRectangles(
            cells, options, [&](int x, int y) { return y != 0 && Shaded(options, grid, x, y); }, emit);
    }
    return RowRectangles(
        cells, options, [&](int x, int y) { return grid.Get(x, y) != 0; }, emit, proceed);
}

long long Digits(long long value) {
    long long digits = 1;
    for (; value >= 10; value /= 10) ++digits;
    return digits;
}

// An upper bound of the bytes of the SVG drawing: every rectangle counted (without writing it) at
// the length of its line with the picture's widest numbers, the grid lines likewise.
long long SvgBytesBound(const CellGrid& grid, const GridBounds& cells, const PictureOptions& options,
                        long long width, long long height) {
    long long rectangles = 0;
    SvgRectangles(
        grid, cells, options, [&](const SvgBox&) { ++rectangles; }, [] { return true; });
    const long long numbers = Digits(std::max(width, height));
    const long long perRectangle = 37 + 4 * numbers;  // <rect x="" y="" width="" height=""/> and a line end
    long long bytes = 512 + rectangles * perRectangle;
    if (options.gridLines) {
        const long long columns = static_cast<long long>(cells.maxX) - cells.minX + 2;
        const long long rows = static_cast<long long>(cells.maxY) - cells.minY + 2;
        bytes += (columns + rows) * (6 + 2 * numbers);  // M<x>.5 0V<h> or M0 <y>.5H<w>
    }
    return bytes;
}

bool WriteSvg(const CellGrid& grid, const GridBounds& cells, const PictureOptions& options, long long width,
              long long height, const std::string& path, MessageSink& messages, const StopCheck& stop) {
    const long long bound = SvgBytesBound(grid, cells, options, width, height);
    if (bound > kMaxSvgBytes) {
        Say(messages, MessageKind::Error)
            << "Cannot write picture '" << path << "': the SVG drawing would take up to " << (bound >> 20)
            << " MiB, more than the " << (kMaxSvgBytes >> 20)
            << " MiB an SVG picture may take; write it as a PNG.\n";
        return false;
    }
    AtomicFile file(path);
    if (!file.IsOpen()) {
        messages.Error("Cannot write picture '" + path + "'.\n");
        return false;
    }
    StoppableStream out(file.Stream(), stop);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << width << " " << height << "\" shape-rendering=\"crispEdges\">\n"
        << "<rect width=\"" << width << "\" height=\"" << height << "\" fill=\"#ffffff\"/>\n";
    if (options.axisShading) out << "<g fill=\"" << kAxisGreenText << "\">\n";
    bool black = false;  // the black cells' group has started
    const auto startBlack = [&]() {
        if (black) return;
        if (options.axisShading) out << "</g>\n";
        out << "<g fill=\"#000000\">\n";
        black = true;
    };
    const bool walked = SvgRectangles(
        grid, cells, options, [&](const SvgBox& box) { SvgRect(out, box); },
        [&]() {
            startBlack();
            return static_cast<bool>(out);  // false once stopped or failed
        });
    if (walked) {
        startBlack();
        out << "</g>\n";
        if (options.gridLines) {
            const long long pitch = Pitch(options);
            out << "<path fill=\"none\" stroke=\"" << kLineGreyText << "\" stroke-width=\"1\" d=\"";
            for (long long c = 0; c <= static_cast<long long>(cells.maxX) - cells.minX + 1; ++c)
                out << "M" << c * pitch << ".5 0V" << height;
            for (long long r = 0; r <= static_cast<long long>(cells.maxY) - cells.minY + 1; ++r)
                out << "M0 " << r * pitch << ".5H" << width;
            out << "\"/>\n";
        }
        out << "</svg>\n";
    }
    if (!walked || !out.Finish()) {
        messages.Error("Cannot write picture '" + path + "'" + (out.Stopped() ? ": stopped" : "") + ".\n");
        return false;
    }
    if (!file.Commit()) {
        messages.Error("Cannot write picture '" + path + "'.\n");
        return false;
    }
    return true;
}

}  // namespace

bool PictureFormatOf(const std::string& path, PictureFormat& format) {
    const std::string::size_type dot = path.rfind('.');
    const std::string::size_type slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    std::string extension = path.substr(dot + 1);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "png") {
        format = PictureFormat::Png;
        return true;
    }
    if (extension == "svg") {
        format = PictureFormat::Svg;
        return true;
    }
    return false;
}

void PictureSize(const GridBounds& cells, const PictureOptions& options, long long& width,
                 long long& height) {
    const long long columns = static_cast<long long>(cells.maxX) - cells.minX + 1;
    const long long rows = static_cast<long long>(cells.maxY) - cells.minY + 1;
    width = columns * Pitch(options) + Border(options);
    height = rows * Pitch(options) + Border(options);
}

void PictureRow(const CellGrid& grid, const GridBounds& cells, const PictureOptions& options, long long row,
                uint8_t* rgb) {
    const long long pitch = Pitch(options), border = Border(options);
    const long long columns = static_cast<long long>(cells.maxX) - cells.minX + 1;
    const long long width = columns * pitch + border;
    if (options.gridLines && row % pitch == 0) {
        Fill(rgb, width, kLineGrey);
        return;
    }
    const int y = static_cast<int>(cells.maxY - row / pitch);
    uint8_t* out = rgb;
    for (int x = cells.minX; x <= cells.maxX; ++x) {
        if (options.gridLines) {
            std::memcpy(out, kLineGrey, 3);
            out += 3;
        }
        const uint8_t* colour = grid.Get(x, y) ? kBlack : Shaded(options, grid, x, y) ? kAxisGreen : kWhite;
        Fill(out, options.cellSize, colour);
        out += static_cast<std::size_t>(options.cellSize) * 3;
    }
    if (options.gridLines) std::memcpy(out, kLineGrey, 3);
}

bool WriteGridPicture(const CellGrid& grid, const GridBounds& cells, const PictureOptions& options,
                      const std::string& path, MessageSink& messages, const StopCheck& stop) {
    PictureFormat format;
    if (!PictureFormatOf(path, format)) {
        messages.Error("Cannot write picture '" + path + "': give it the extension .png or .svg.\n");
        return false;
    }
    long long width = 0, height = 0;
    if (!CheckPicture(cells, options, format, path, width, height, messages)) return false;
    if (format == PictureFormat::Svg)
        return WriteSvg(grid, cells, options, width, height, path, messages, stop);
    return WritePngRows(
        path, static_cast<int>(width), static_cast<int>(height),
        [&](int row, uint8_t* rgb) { PictureRow(grid, cells, options, row, rgb); }, messages, stop);
}

GridBounds WholeGrid(const CellGrid& grid) { return {grid.minX, grid.maxX, grid.minY, grid.maxY}; }

bool PictureAreaOf(const CellGrid& grid, const CellGrid& previewBase, int stage, PictureArea area,
                   const CellGrid*& source, GridBounds& cells) {
    if (area == PictureArea::Grid) {
        source = &grid;
        cells = WholeGrid(grid);
        return true;
    }
    const CellGrid& shown = area == PictureArea::Drawing && stage > 1 ? previewBase : grid;
    GridBounds box;
    if (!SelectedBounds(shown, box)) return false;
    source = &shown;
    cells = box;
    return true;
}

}  // namespace vantrel::pictures
