/*
 * Overlays coloured marks on rows of an RGB picture that is already in memory. Both public
 * painters pass their list to PaintMarks with a function that picks the colour; it finds the marks
 * near the requested rows by binary search and clips each square to them. A picture can therefore
 * be painted in separate bands of rows, and the legends use the same colour constants as the
 * painters.
 */
#include "pictures/FractalMarks.h"

#include <algorithm>

#include "pictures/AssemblyColours.h"

using namespace vantrel::assembly;

namespace vantrel::pictures {

namespace {

// Paints the square of each of marks (sorted by y) that rows [firstRow, firstRow + rows) show, in
// the colour colourOf gives it.
template <typename Mark, typename ColourOf>
void PaintMarks(const std::vector<Mark>& marks, const AssemblyViewport& view, int firstRow, int rows,
                uint8_t* rgb, ColourOf colourOf) {
    if (marks.empty() || rows <= 0) return;
    // The rows of positions the pixel rows show, widened by a block either way below zoom 0.
    const long long block = view.zoom < 0 ? 1LL << -view.zoom : 1;
    // PositionAtPixel returns a single row of a pixel's block, hence the widening. At zoom -2 with
    // top 0, pixel row 0 covers y from -4 to -1 relative to the origin but yields -3; a block of 4
    // either way takes in all four.
    long long x = 0, north = 0, south = 0;
    PositionAtPixel(view, 0, firstRow, x, north);
    PositionAtPixel(view, 0, firstRow + rows - 1, x, south);
    const long long low = south - block, high = north + block;
    auto from =
        std::lower_bound(marks.begin(), marks.end(), low, [](const Mark& d, long long y) { return d.y < y; });
    // Extra marks let in by the widening do no harm, as their clipped squares are empty. Where
    // several marks share a pixel, the last in the list sets its colour.
    for (auto d = from; d != marks.end() && d->y <= high; ++d) {
        long long left = 0, top = 0, side = 0;
        PixelsOfPosition(view, d->x, d->y, left, top, side);
        const long long x0 = std::max(0LL, left), x1 = std::min<long long>(view.width, left + side);
        const long long y0 = std::max<long long>(firstRow, top),
                        y1 = std::min<long long>(firstRow + rows, top + side);
        const Rgb colour = colourOf(*d);
        for (long long py = y0; py < y1; ++py)
            for (long long px = x0; px < x1; ++px) {
                // The buffer starts at firstRow, not at the top of the window: with width 100 and
                // firstRow 20, pixel (5, 22) is at byte (2 * 100 + 5) * 3 = 615.
                uint8_t* pixel = rgb + ((py - firstRow) * view.width + px) * 3;
                pixel[0] = colour.r;
                pixel[1] = colour.g;
                pixel[2] = colour.b;
            }
    }
}

}  // namespace

void MarkFractalDifferences(const std::vector<FractalDifference>& differences, const AssemblyViewport& view,
                            int firstRow, int rows, uint8_t* rgb) {
    PaintMarks(differences, view, firstRow, rows, rgb,
               [](const FractalDifference& d) { return d.missing ? kMissingTileColour : kExtraTileColour; });
}

void MarkErrorPositions(const std::vector<ErrorMark>& marks, const AssemblyViewport& view, int firstRow,
                        int rows, uint8_t* rgb) {
    PaintMarks(marks, view, firstRow, rows, rgb, [](const ErrorMark&) { return kKineticErrorColour; });
}

std::vector<LegendEntry> KineticErrorLegend() {
    return {{kKineticErrorColour, false, "error: a mismatch, or a tile other than the aTAM assembly's"}};
}

std::vector<LegendEntry> FractalDifferenceLegend() {
    return {{kMissingTileColour, false, "missing: empty where the fractal has a tile"},
            {kExtraTileColour, false, "extra: a tile where the fractal has none"}};
}

}  // namespace vantrel::pictures
