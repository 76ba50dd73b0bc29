#include "pictures/Picture.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "model/AtomicFile.h"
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

// One run of cells: columns [first, first + count) of a row, or rows of a column.
void SvgRect(std::ostream& out, long long x, long long y, long long width, long long height) {
    out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << width << "\" height=\"" << height
        << "\"/>\n";
}

bool WriteSvg(const CellGrid& grid, const GridBounds& cells, const PictureOptions& options, long long width,
              long long height, const std::string& path, MessageSink& messages) {
    AtomicFile file(path);
    if (!file.IsOpen()) {
        messages.Error("Cannot write picture '" + path + "'.\n");
        return false;
    }
    std::ostream& out = file.Stream();
    const long long pitch = Pitch(options), border = Border(options), inner = pitch - border;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << width << " " << height << "\" shape-rendering=\"crispEdges\">\n"
        << "<rect width=\"" << width << "\" height=\"" << height << "\" fill=\"#ffffff\"/>\n";

    // Runs of cells for which wanted(x, y) holds, along each row from the top (or along the
    // column x = 0 from the top when down is set).
    auto runs = [&](bool down, auto wanted) {
        if (!down) {
            for (int y = cells.maxY; y >= cells.minY; --y) {
                const long long top = static_cast<long long>(cells.maxY - y) * pitch + border;
                for (int x = cells.minX; x <= cells.maxX;) {
                    if (!wanted(x, y)) {
                        ++x;
                        continue;
                    }
                    const int first = x;
                    while (x <= cells.maxX && wanted(x, y)) ++x;
                    SvgRect(out, static_cast<long long>(first - cells.minX) * pitch + border, top,
                            static_cast<long long>(x - first) * pitch - border, inner);
                }
            }
            return;
        }
        if (cells.minX > 0 || cells.maxX < 0) return;
        const long long left = static_cast<long long>(0 - cells.minX) * pitch + border;
        for (int y = cells.maxY; y >= cells.minY;) {
            if (!wanted(0, y)) {
                --y;
                continue;
            }
            const int first = y;
            while (y >= cells.minY && wanted(0, y)) --y;
            SvgRect(out, left, static_cast<long long>(cells.maxY - first) * pitch + border, inner,
                    static_cast<long long>(first - y) * pitch - border);
        }
    };

    if (options.axisShading) {
        out << "<g fill=\"" << kAxisGreenText << "\">\n";
        if (cells.minY <= 0 && cells.maxY >= 0)
            runs(false, [&](int x, int y) { return y == 0 && Shaded(options, grid, x, y); });
        runs(true, [&](int x, int y) { return y != 0 && Shaded(options, grid, x, y); });
        out << "</g>\n";
    }
    out << "<g fill=\"#000000\">\n";
    runs(false, [&](int x, int y) { return grid.Get(x, y) != 0; });
    out << "</g>\n";
    if (options.gridLines) {
        out << "<path fill=\"none\" stroke=\"" << kLineGreyText << "\" stroke-width=\"1\" d=\"";
        for (long long c = 0; c <= static_cast<long long>(cells.maxX) - cells.minX + 1; ++c)
            out << "M" << c * pitch << ".5 0V" << height;
        for (long long r = 0; r <= static_cast<long long>(cells.maxY) - cells.minY + 1; ++r)
            out << "M0 " << r * pitch << ".5H" << width;
        out << "\"/>\n";
    }
    out << "</svg>\n";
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
                      const std::string& path, MessageSink& messages) {
    PictureFormat format;
    if (!PictureFormatOf(path, format)) {
        messages.Error("Cannot write picture '" + path + "': give it the extension .png or .svg.\n");
        return false;
    }
    long long width = 0, height = 0;
    if (!CheckPicture(cells, options, format, path, width, height, messages)) return false;
    if (format == PictureFormat::Svg) return WriteSvg(grid, cells, options, width, height, path, messages);
    return WritePngRows(
        path, static_cast<int>(width), static_cast<int>(height),
        [&](int row, uint8_t* rgb) { PictureRow(grid, cells, options, row, rgb); }, messages);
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
