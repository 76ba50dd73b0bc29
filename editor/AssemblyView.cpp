/*
 * Maps between assembly tiles and window pixels, and paints, scrolls, saves and describes an
 * assembly through that mapping. Positions are held in fine units, kFineUnits to a tile, with rows
 * growing downward, so tile y lies in row -y and every conversion flips the sign. The functions
 * that move a view end in Align, and the renderer relies on the aligned corner to find tile edges.
 * Screen rows and saved pictures share RenderAssemblyRows, which takes its colours from a palette
 * indexed by tile type.
 */
#include "editor/AssemblyView.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <sstream>

#include "app/Png.h"
#include "app/SimulateCommand.h"
#include "editor/Picture.h"
#include "generator/GenerateTileset.h"

namespace {

// Rounds a / b toward minus infinity (b > 0).
long long FloorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
// Rounds down to a multiple of b for negative a too: FloorTo(-5, 4) is -8, not -4.
long long FloorTo(long long a, long long b) { return FloorDiv(a, b) * b; }
long long CeilDiv(long long a, long long b) { return -FloorDiv(-a, b); }

int ClampZoom(int zoom) { return std::max(kMinAssemblyZoom, std::min(kMaxAssemblyZoom, zoom)); }

// Keeps the window's corner on a pixel boundary of the zoom, so that tiles (or, below zoom 0,
// blocks of tiles) begin at whole pixels and a scroll moves the picture by whole tiles.
void Align(AssemblyViewport& view) {
    const long long fpp = FinePerPixel(view.zoom);
    view.left = FloorTo(view.left, fpp);
    view.top = FloorTo(view.top, fpp);
}

void Put(uint8_t* pixel, const Rgb& c) {
    pixel[0] = c.r;
    pixel[1] = c.g;
    pixel[2] = c.b;
}

// A scrollbar over [lo, hi) fine units with the view at [at, at + span).
ScrollbarState MakeScrollbar(long long lo, long long hi, long long at, long long span, long long fpp) {
    // The range is widened to take in the view, so a view scrolled far from the content still has
    // a valid thumb position.
    lo = std::min(lo, at);
    hi = std::max(hi, at + span);
    ScrollbarState bar;
    bar.unit = fpp;
    const long long limit = 1LL << 30;
    const long long units = CeilDiv(hi - lo, fpp);
    // Range and position are ints, so a very long range gets a coarser unit, still a whole
    // multiple of fpp. With 2^32 pixels to cover, one unit becomes 4 pixels and the range 2^30.
    if (units > limit) bar.unit = fpp * CeilDiv(units, limit);
    bar.start = lo;
    bar.range = static_cast<int>(std::max(1LL, CeilDiv(hi - lo, bar.unit)));
    bar.thumb = static_cast<int>(std::max(1LL, std::min<long long>(bar.range, span / bar.unit)));
    // Capped so that thumb and position together never pass the end of the range, which was
    // rounded up while these two are rounded down.
    bar.position = static_cast<int>(std::min<long long>(bar.range - bar.thumb, (at - lo) / bar.unit));
    return bar;
}

}  // namespace

bool TilesetOfDrawing(const PointSet& points, int quadrant, Tileset& tiles,
                      std::vector<SeedPlacement>& seeds) {
    // Works on a copy, because ids are renumbered to match the indices and the origin is looked up
    // afresh; the caller's points keep their own ids.
    PointSet numbered = points;
    for (std::size_t i = 0; i < numbered.Size(); ++i) numbered.At(i).id = static_cast<int>(i);
    numbered.originIndex = numbered.IndexOf(0, 0);
    Tileset made;
    std::ostringstream lines;
    // The generator's console output is caught in a string and shown only if it fails. The old
    // buffer must be put back on every way out, exceptions included, since std::cout would
    // otherwise keep writing to a destroyed local stream.
    std::streambuf* saved = std::cout.rdbuf(lines.rdbuf());
    bool generated = false;
    try {
        generated = numbered.originIndex >= 0 && GenerateTileset(numbered, made, quadrant);
    } catch (...) {
        std::cout.rdbuf(saved);
        throw;
    }
    std::cout.rdbuf(saved);
    if (numbered.originIndex < 0) {
        std::cout << "The origin point (0, 0) must be selected to create a valid fractal definition.\n";
        return false;
    }
    if (!generated) {
        std::cout << lines.str();
        return false;
    }
    // The first tile whose written name is SEED becomes the only seed. The outputs are changed
    // only here, so each failing path leaves tiles and seeds as they were.
    for (std::size_t t = 0; t < made.size(); ++t)
        if (WrittenName(made[t]) == "SEED") {
            seeds.assign(1, SeedPlacement{static_cast<int>(t), 7, 7});
            tiles.swap(made);
            return true;
        }
    std::cout << "The tileset has no tile SEED.\n";
    return false;
}

// Gives one colour per tile type, in type order. A type whose colour is missing or cannot be
// parsed keeps kUncolouredTile.
std::vector<Rgb> MakePalette(const TileTypes& types) {
    std::vector<Rgb> palette(static_cast<std::size_t>(types.Count()), kUncolouredTile);
    for (int t = 0; t < types.Count(); ++t) {
        uint8_t c[3];
        if (!types.colors[t].empty() && ParseTileColor(types.colors[t], c)) palette[t] = {c[0], c[1], c[2]};
    }
    return palette;
}

// Each zoom step halves or doubles the scale: at zoom 0 a tile is one pixel, at zoom 3 it is 8
// pixels wide, and at zoom -3 one pixel covers 8 x 8 tiles.
long long FinePerPixel(int zoom) {
    zoom = ClampZoom(zoom);
    return zoom >= 0 ? kFineUnits >> zoom : kFineUnits << -zoom;
}

// Samples the middle of the pixel, hence fpp / 2. Below zoom 0 this picks one tile near the centre
// of the block the pixel covers.
void PositionAtPixel(const AssemblyViewport& view, int px, int py, long long& x, long long& y) {
    const long long fpp = FinePerPixel(view.zoom);
    x = FloorDiv(view.left + px * fpp + fpp / 2, kFineUnits);
    y = -FloorDiv(view.top + py * fpp + fpp / 2, kFineUnits);
}

// Aims the window's middle at the middle of the tile, half a tile past its corner; Align may then
// shift the view by less than a pixel.
void CentreOn(AssemblyViewport& view, long long x, long long y) {
    const long long fpp = FinePerPixel(view.zoom);
    view.left = x * kFineUnits + kFineUnits / 2 - view.width * fpp / 2;
    view.top = -y * kFineUnits + kFineUnits / 2 - view.height * fpp / 2;
    Align(view);
}

bool ZoomAround(AssemblyViewport& view, int zoom, int px, int py) {
    zoom = ClampZoom(zoom);
    if (zoom == view.zoom) return false;
    const long long before = FinePerPixel(view.zoom), after = FinePerPixel(zoom);
    // The fine position under the pointer must be taken with the old scale and corner, before
    // either is overwritten. Placing the new corner px and py new pixels before it keeps that
    // point under the pointer, apart from the rounding in Align.
    const long long fx = view.left + px * before, fr = view.top + py * before;
    view.zoom = zoom;
    view.left = fx - px * after;
    view.top = fr - py * after;
    Align(view);
    return true;
}

// Tries the zooms from the largest down and returns the first at which both sides fit. A box 100
// tiles wide in a 300 pixel window needs 400 pixels at zoom 2 but 200 at zoom 1. The smallest zoom
// is returned untested, so a huge box may still overflow the window.
int FitZoom(const SiteBox& box, int width, int height) {
    for (int zoom = kMaxAssemblyZoom; zoom > kMinAssemblyZoom; --zoom) {
        const long long fpp = FinePerPixel(zoom);
        if (CeilDiv(box.Width() * kFineUnits, fpp) <= width &&
            CeilDiv(box.Height() * kFineUnits, fpp) <= height)
            return zoom;
    }
    return kMinAssemblyZoom;
}

void FitView(AssemblyViewport& view, const SiteBox& box) {
    if (box.IsEmpty()) return;
    view.zoom = FitZoom(box, view.width, view.height);
    const long long fpp = FinePerPixel(view.zoom);
    const long long centreX = (box.minX + box.maxX + 1) * kFineUnits / 2;
    // The box is inclusive and its rows run from -maxY to the end of row -minY, hence the + 1. For
    // y from 0 to 3 the rows span -3 to 1 and the centre is -1 tile.
    const long long centreR = (-box.maxY - box.minY + 1) * kFineUnits / 2;
    view.left = centreX - view.width * fpp / 2;
    view.top = centreR - view.height * fpp / 2;
    Align(view);
}

void ScrollByPixels(AssemblyViewport& view, long long dx, long long dy) {
    const long long fpp = FinePerPixel(view.zoom);
    view.left += dx * fpp;
    view.top += dy * fpp;
    Align(view);
}

ScrollbarState HorizontalScrollbar(const AssemblyViewport& view, const SiteBox& box) {
    const long long fpp = FinePerPixel(view.zoom), span = view.width * fpp;
    if (box.IsEmpty()) return MakeScrollbar(view.left, view.left + span, view.left, span, fpp);
    // Half a window is added at each end, so a tile at the box's edge can be scrolled to the
    // window's middle. For an empty box the range equals the view and the thumb fills the bar.
    return MakeScrollbar(box.minX * kFineUnits - span / 2, (box.maxX + 1) * kFineUnits + span / 2, view.left,
                         span, fpp);
}

ScrollbarState VerticalScrollbar(const AssemblyViewport& view, const SiteBox& box) {
    const long long fpp = FinePerPixel(view.zoom), span = view.height * fpp;
    if (box.IsEmpty()) return MakeScrollbar(view.top, view.top + span, view.top, span, fpp);
    // The top end comes from maxY and the bottom end from minY, because rows run opposite to y.
    return MakeScrollbar(-box.maxY * kFineUnits - span / 2, (-box.minY + 1) * kFineUnits + span / 2, view.top,
                         span, fpp);
}

// Undoes the position computed in MakeScrollbar, so bar must be the one the position refers to:
// its start and unit depend on the view and box it was made from. Align is needed because half a
// window of odd width can leave start off a pixel boundary.
void ScrollHorizontallyTo(AssemblyViewport& view, const ScrollbarState& bar, int position) {
    view.left = bar.start + static_cast<long long>(position) * bar.unit;
    Align(view);
}

void ScrollVerticallyTo(AssemblyViewport& view, const ScrollbarState& bar, int position) {
    view.top = bar.start + static_cast<long long>(position) * bar.unit;
    Align(view);
}

// Writes rows x view.width RGB triples to rgb, whose first byte belongs to firstRow. Rows are
// counted from the top of the view, so a picture can be drawn in separate bands. The palette needs
// an entry for every type the simulator can return.
void RenderAssemblyRows(const Simulator& simulator, const std::vector<Rgb>& palette,
                        const std::vector<SeedPlacement>& seeds, const AssemblyViewport& view, int samples,
                        int firstRow, int rows, uint8_t* rgb) {
    const long long fpp = FinePerPixel(view.zoom);
    const std::size_t stride = static_cast<std::size_t>(view.width) * 3;
    auto colourAt = [&](long long x, long long y) -> const Rgb& {
        const int type = simulator.TileAt(x, y);
        return type < 0 ? kEmptyColour : palette[static_cast<std::size_t>(type)];
    };

    if (view.zoom >= 0) {
        // One tile row is drawn once and copied to each pixel row it covers.
        const bool lines = view.zoom >= kTileLinesZoom;
        std::vector<uint8_t> tileRow(stride);
        long long shownRow = 0;
        bool haveRow = false;
        for (int py = firstRow; py < firstRow + rows; ++py) {
            uint8_t* out = rgb + static_cast<std::size_t>(py - firstRow) * stride;
            const long long fr = view.top + py * fpp;
            // A pixel row that starts exactly on a tile boundary is the tile's line. The test
            // works because view.top is a multiple of fpp; at zoom 3 it would hold for one row in
            // 8.
            if (lines && FloorDiv(fr, kFineUnits) * kFineUnits == fr) {
                for (int px = 0; px < view.width; ++px) Put(out + px * 3, kTileLineColour);
                continue;
            }
            const long long r = FloorDiv(fr, kFineUnits);
            // haveRow is needed because tile row 0 is a real row and equals the initial shownRow.
            if (!haveRow || r != shownRow) {
                long long column = 0;
                const Rgb* colour = &kEmptyColour;
                for (int px = 0; px < view.width; ++px) {
                    const long long fx = view.left + px * fpp;
                    const long long x = FloorDiv(fx, kFineUnits);
                    // The simulator is asked once per tile column rather than once per pixel; px
                    // == 0 forces the first lookup, as column 0 is a real column too.
                    if (px == 0 || x != column) {
                        column = x;
                        colour = &colourAt(x, -r);
                    }
                    Put(&tileRow[static_cast<std::size_t>(px) * 3],
                        lines && x * kFineUnits == fx ? kTileLineColour : *colour);
                }
                shownRow = r;
                haveRow = true;
            }
            std::memcpy(out, tileRow.data(), stride);
        }
    } else {
        // Below zoom 0 a pixel covers k x k tiles; s x s of them, spread evenly, are averaged.
        const long long k = fpp / kFineUnits;
        // More than k samples a side would only read the same tiles again, and fewer than one
        // would divide by zero.
        const long long s = std::max(1LL, std::min<long long>(samples, k));
        const long long firstColumn = FloorDiv(view.left, kFineUnits);
        std::vector<uint32_t> sums(stride);
        for (int py = firstRow; py < firstRow + rows; ++py) {
            std::fill(sums.begin(), sums.end(), 0);
            const long long r0 = FloorDiv(view.top + py * fpp, kFineUnits);
            for (long long j = 0; j < s; ++j) {
                // Takes the middle of each of s equal strips: with k = 8 and s = 2 the offsets are
                // 2 and 6. When s equals k they are 0 to k - 1, so every tile is counted.
                const long long y = -(r0 + (j * k) / s + k / (2 * s));
                for (int px = 0; px < view.width; ++px) {
                    const long long x0 = firstColumn + px * k;
                    uint32_t* sum = &sums[static_cast<std::size_t>(px) * 3];
                    for (long long i = 0; i < s; ++i) {
                        const Rgb& c = colourAt(x0 + (i * k) / s + k / (2 * s), y);
                        sum[0] += c.r;
                        sum[1] += c.g;
                        sum[2] += c.b;
                    }
                }
            }
            const uint32_t n = static_cast<uint32_t>(s * s);
            uint8_t* out = rgb + static_cast<std::size_t>(py - firstRow) * stride;
            // Adding n / 2 rounds to the nearest value: a sum of 510 over 4 samples gives 128.
            for (std::size_t i = 0; i < stride; ++i) out[i] = static_cast<uint8_t>((sums[i] + n / 2) / n);
        }
    }

    // The seeds over everything: their tile, or below zoom 0 the pixel that holds them.
    for (const SeedPlacement& seed : seeds) {
        // A seed is marked only where the simulator holds a tile.
        if (simulator.TileAt(seed.x, seed.y) < 0) continue;
        const long long fx = seed.x * kFineUnits, fr = -seed.y * kFineUnits;
        const long long px0 = FloorDiv(fx - view.left, fpp), py0 = FloorDiv(fr - view.top, fpp);
        // A tile's width in pixels, raised to 1 below zoom 0, where the division gives 0 and the
        // seed would vanish.
        const long long cell = std::max(1LL, kFineUnits / fpp);
        const long long edge = view.zoom >= kTileLinesZoom ? 1 : 0;  // the tile's line stays
        // Both loops are cut to the requested rows and the view's width, so a seed partly or
        // wholly outside writes nothing beyond the buffer.
        for (long long py = std::max<long long>(py0 + edge, firstRow);
             py < std::min<long long>(py0 + cell, firstRow + rows); ++py)
            for (long long px = std::max(px0 + edge, 0LL); px < std::min<long long>(px0 + cell, view.width);
                 ++px)
                Put(rgb + static_cast<std::size_t>(py - firstRow) * stride + static_cast<std::size_t>(px) * 3,
                    kSeedColour);
    }
}

bool WholeAssemblyView(const Simulator& simulator, int zoom, AssemblyViewport& view) {
    const SiteBox box = simulator.BoundingBox();
    if (box.IsEmpty()) return false;
    view.zoom = ClampZoom(zoom);
    const long long fpp = FinePerPixel(view.zoom);
    // The corner is rounded outward and the size rounded up, so no edge tile is lost. At 4 tiles a
    // pixel, columns 3 to 10 start at 0 and end at 11, giving 3 pixels.
    view.left = FloorTo(box.minX * kFineUnits, fpp);
    view.top = FloorTo(-box.maxY * kFineUnits, fpp);
    const long long width = CeilDiv((box.maxX + 1) * kFineUnits - view.left, fpp);
    const long long height = CeilDiv((-box.minY + 1) * kFineUnits - view.top, fpp);
    // Capped so that the size fits an int.
    view.width = static_cast<int>(std::min<long long>(width, 1LL << 30));
    view.height = static_cast<int>(std::min<long long>(height, 1LL << 30));
    return true;
}

bool WriteAssemblyPicture(const Simulator& simulator, const std::vector<Rgb>& palette,
                          const std::vector<SeedPlacement>& seeds, const AssemblyViewport& view,
                          const std::string& path) {
    // Widened to long long so that the product of the sides cannot overflow an int.
    const long long width = view.width, height = view.height;
    if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxPicturePixels) {
        std::cout << "Cannot write picture '" << path << "': it would be " << width << " x " << height
                  << " pixels, more than a picture may have (" << kMaxPictureSide << " a side, "
                  << kMaxPicturePixels << " in all); choose a smaller scale.\n";
        return false;
    }
    // Up to 64 x 64 tiles are averaged for each pixel, which is every tile down to 64 tiles a
    // pixel side. From zoom 0 up the value is not used.
    const int samples = static_cast<int>(std::min<long long>(64, FinePerPixel(view.zoom) / kFineUnits));
    // Rows are rendered one at a time as the writer asks for them, so no buffer for the whole
    // picture is built here.
    return WritePngRows(path, view.width, view.height, [&](int row, uint8_t* rgb) {
        RenderAssemblyRows(simulator, palette, seeds, view, samples, row, 1, rgb);
    });
}

std::string DescribePosition(const Simulator& simulator, long long x, long long y) {
    std::ostringstream text;
    const int type = simulator.TileAt(x, y);
    if (type < 0) {
        text << "(" << x << ", " << y << "): empty";
        return text.str();
    }
    const TileTypes& types = simulator.Types();
    const TileGlues& glues = types.glues[static_cast<std::size_t>(type)];
    text << "Tile (" << x << ", " << y << "): " << types.names[static_cast<std::size_t>(type)];
    const char* const sideNames[4] = {"N", "E", "S", "W"};
    // Glue and strength are stored in the order N, E, S, W; each glue number is an index into
    // glueLabels.
    for (int s = 0; s < 4; ++s)
        text << "   " << sideNames[s] << ": " << types.glueLabels[static_cast<std::size_t>(glues.glue[s])]
             << " (" << glues.strength[s] << ")";
    return text.str();
}

// Inserts commas from the right, so the positions still to come do not shift: 1234567 becomes
// 1234,567 and then 1,234,567. Stopping at i > 0 avoids a leading comma, and the sign is added
// last so that it is not counted as a digit.
std::string GroupThousands(long long n) {
    std::string digits = std::to_string(n < 0 ? -n : n);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), ",");
    return n < 0 ? "-" + digits : digits;
}

// The rate is rounded to a whole number by adding 0.5 before the cast, so 1234.6 is shown as
// 1,235. The box corners are inclusive tile positions.
std::string AssemblyStatus(const Simulator& simulator, double attachmentsPerSecond) {
    std::ostringstream text;
    text << "Tiles: " << GroupThousands(simulator.TilesPlaced()) << "   Attachments per second: "
         << GroupThousands(static_cast<long long>(attachmentsPerSecond + 0.5)) << "   Box: ";
    const SiteBox box = simulator.BoundingBox();
    if (box.IsEmpty())
        text << "none";
    else
        text << "(" << box.minX << ", " << box.minY << ") to (" << box.maxX << ", " << box.maxY << "), "
             << GroupThousands(box.Width()) << " x " << GroupThousands(box.Height());
    text << "   Frontier: " << GroupThousands(simulator.FrontierSize());
    return text.str();
}
