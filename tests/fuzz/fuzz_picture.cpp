// The picture code on small grids: the first bytes give the grid's bounds (up to 24 x 24 cells
// around the origin), the cell size, grid lines and axis shading, the rest its cells. The PNG
// and the SVG are written to scratch files; the SVG's black rectangles, painted, must cover
// exactly the black pixels PictureRow gives (grid lines aside, which the drawing paints over
// them), none may leave the picture, and every row must have its width.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzUtil.h"
#include "pictures/Picture.h"

using namespace vantrel::model;
using namespace vantrel::pictures;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    const int minX = -static_cast<int>(data[0] % 12), minY = -static_cast<int>(data[1] % 12);
    const int maxX = minX + data[0] / 12 % 24, maxY = minY + data[1] / 12 % 24;
    PictureOptions options;
    options.cellSize = 1 + data[2] % 4;
    options.gridLines = (data[3] & 1) != 0;
    options.axisShading = (data[3] & 2) != 0;
    CellGrid grid(minX, maxX, minY, maxY);
    std::size_t bit = 0;
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x, ++bit) {
            const std::size_t byte = 4 + bit / 8;
            grid.Set(x, y, byte < size && (data[byte] >> (bit % 8) & 1) ? 1 : 0);
        }
    // A crop of the grid: the whole of it, or its selected cells.
    GridBounds cells = WholeGrid(grid);
    if ((data[3] & 4) != 0 && !SelectedBounds(grid, cells)) cells = WholeGrid(grid);

    long long width = 0, height = 0;
    PictureSize(cells, options, width, height);
    std::vector<uint8_t> rgb(static_cast<std::size_t>(width * height * 3));
    for (long long row = 0; row < height; ++row)
        PictureRow(grid, cells, options, row, &rgb[static_cast<std::size_t>(row * width * 3)]);

    NullSink quiet;
    FUZZ_CHECK(WriteGridPicture(grid, cells, options, Scratch("p.png"), quiet));
    FUZZ_CHECK(WriteGridPicture(grid, cells, options, Scratch("p.svg"), quiet));
    const std::string svg = ReadWholeFile(Scratch("p.svg"));
    FUZZ_CHECK(svg.size() > 100 && svg.compare(svg.size() - 7, 7, "</svg>\n") == 0);

    std::vector<char> painted(static_cast<std::size_t>(width * height), 0);
    const std::size_t group = svg.find("<g fill=\"#000000\">\n");
    FUZZ_CHECK(group != std::string::npos);
    std::istringstream in(svg.substr(group));
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line) && line.rfind("<rect ", 0) == 0) {
        long long x = 0, y = 0, w = 0, h = 0;
        FUZZ_CHECK(std::sscanf(line.c_str(), "<rect x=\"%lld\" y=\"%lld\" width=\"%lld\" height=\"%lld\"/>",
                               &x, &y, &w, &h) == 4);
        FUZZ_CHECK(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= width && y + h <= height);
        for (long long py = y; py < y + h; ++py)
            for (long long px = x; px < x + w; ++px) painted[static_cast<std::size_t>(py * width + px)] = 1;
    }
    for (long long p = 0; p < width * height; ++p) {
        const uint8_t* pixel = &rgb[static_cast<std::size_t>(p * 3)];
        const bool grey = pixel[0] == 192 && pixel[1] == 192 && pixel[2] == 192;
        const bool black = pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0;
        if (!grey) FUZZ_CHECK((painted[static_cast<std::size_t>(p)] != 0) == black);
    }
    return 0;
}
