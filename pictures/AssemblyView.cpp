/*
 * Turns a view of a simulator's assembly into pixels, scrollbar states and text. CentreOn,
 * FitView, ZoomAround and the scroll functions change an AssemblyViewport in fine units and end in
 * Align, and RenderAssemblyRows relies on that alignment. From zoom 0 up it colours single tiles
 * out of the simulator's chunks; below zoom 0 it copies or averages blocks from AssemblySummaries,
 * which keeps its results between calls. For an export, WholeAssemblyView sets the view and
 * WriteAssemblyPicture draws it one pixel row at a time through the same renderer.
 */
#include "pictures/AssemblyView.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

#include "generator/GenerateTileset.h"
#include "pictures/AssemblyPicture.h"
#include "pictures/Picture.h"
#include "pictures/Png.h"

using namespace vantrel::model;
using namespace vantrel::assembly;

namespace vantrel::pictures {

namespace {

// Rounds a / b toward minus infinity (b > 0).
long long FloorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
// The largest multiple of b that is not above a, also for negative a: FloorTo(-5, 32) is -32,
// where plain division would give 0.
long long FloorTo(long long a, long long b) { return FloorDiv(a, b) * b; }
// Rounds toward plus infinity (b > 0), so a partly covered pixel counts as a whole one:
// CeilDiv(33, 32) is 2.
long long CeilDiv(long long a, long long b) { return -FloorDiv(-a, b); }

int ClampZoom(int zoom) { return std::max(kMinAssemblyZoom, std::min(kMaxAssemblyZoom, zoom)); }

// The fine positions of the origin's lower left corner: x along x, -originY along r.
long long OriginFineX(const AssemblyViewport& view) { return view.originX * kFineUnits; }
// Tile y spans r from -y - 1 to -y, so the lower edge of the origin's tile is r = -originY,
// without the -1 that a top edge has.
long long OriginFineR(const AssemblyViewport& view) { return -view.originY * kFineUnits; }

// Keeps the window's corner on a pixel boundary of the zoom, counted from the origin, so that
// tiles (or, below zoom 0, blocks of tiles) begin at whole pixels and a scroll moves the picture
// by whole tiles.
void Align(AssemblyViewport& view) {
    // Depends on zoom and origin, so both must be set before this is called. The corner only moves
    // west or north, by less than a pixel. With originX = 1 at zoom -1 (64 fine units a pixel),
    // left = 0 becomes FloorTo(-32, 64) + 32 = -32: that pixel holds positions -1 and 0, and the
    // next starts at the origin, 1.
    const long long fpp = FinePerPixel(view.zoom);
    view.left = FloorTo(view.left - OriginFineX(view), fpp) + OriginFineX(view);
    view.top = FloorTo(view.top - OriginFineR(view), fpp) + OriginFineR(view);
}

void Put(uint8_t* pixel, const Rgb& c) {
    pixel[0] = c.r;
    pixel[1] = c.g;
    pixel[2] = c.b;
}

// A scrollbar over [lo, hi) fine units with the view at [at, at + span).
ScrollbarState MakeScrollbar(long long lo, long long hi, long long at, long long span, long long fpp) {
    // The view may have been scrolled past the widened box; taking it into the range keeps the
    // position from being negative and the thumb within the bar.
    lo = std::min(lo, at);
    hi = std::max(hi, at + span);
    ScrollbarState bar;
    bar.unit = fpp;
    const long long limit = 1LL << 30;
    const long long units = CeilDiv(hi - lo, fpp);
    // Coarser units keep the range within 2^30, so that it fits an int: 3 * 2^30 pixels give units
    // of 3 pixels and a range of 2^30.
    if (units > limit) bar.unit = fpp * CeilDiv(units, limit);
    bar.start = lo;
    bar.range = static_cast<int>(std::max(1LL, CeilDiv(hi - lo, bar.unit)));
    // The thumb is rounded down but kept at 1 or more, and never exceeds the range, so range -
    // thumb below cannot be negative.
    bar.thumb = static_cast<int>(std::max(1LL, std::min<long long>(bar.range, span / bar.unit)));
    bar.position = static_cast<int>(std::min<long long>(bar.range - bar.thumb, (at - lo) / bar.unit));
    return bar;
}

// Where the level-L summaries start in a summary: 32 x 32 blocks, then 16 x 16, ... 1 x 1.
std::size_t LevelOffset(int level) {
    // Counts bytes, three a block. Level 1 starts at 0, level 2 at 32 * 32 * 3 = 3072, level 3 at
    // 3840. Asking for one level past the last gives the size of a whole summary, 4095 bytes for 6
    // levels, which is how Blocks sizes its buffer.
    std::size_t offset = 0;
    for (int l = 1; l < level; ++l)
        offset += static_cast<std::size_t>(ChunkGrid::kChunkSide >> l) *
                  static_cast<std::size_t>(ChunkGrid::kChunkSide >> l) * 3;
    return offset;
}

// The number of the chunk of the grid holding the position at (rx, ry) from the origin, or
// ChunkGrid::kNoChunk (also for positions beyond the 32-bit grid).
uint32_t ChunkOf(const ChunkGrid& grid, long long rx, long long ry) {
    // The test comes before the casts: a position beyond 32 bits would otherwise be narrowed to
    // the number of some other chunk.
    const long long reach = 1LL << 31;
    if (rx < -reach || rx >= reach || ry < -reach || ry >= reach) return ChunkGrid::kNoChunk;
    // Floor division puts position -1 in chunk -1; truncation would put it in chunk 0 together
    // with position 0.
    return grid.Find(static_cast<int32_t>(FloorDiv(rx, ChunkGrid::kChunkSide)),
                     static_cast<int32_t>(FloorDiv(ry, ChunkGrid::kChunkSide)));
}

// Colours count positions of row y from column x (positions from the origin) into out.
void ColourRow(const Simulator& simulator, const std::vector<Rgb>& palette, long long x, long long y,
               long long count, const Rgb** out) {
    // Writes pointers, not colours: they point into palette or at kEmptyColour, so palette must
    // stay unchanged while out is in use.
    const ChunkGrid& grid = simulator.Grid();
    const long long side = ChunkGrid::kChunkSide;
    for (long long i = 0; i < count;) {
        const uint32_t chunk = ChunkOf(grid, x + i, y);
        // The part of the row that lies in this chunk, so that the chunk is looked up once for it.
        // From x = 60 with count 10 and chunks of 64, the first run is 4 positions and the second
        // 6.
        const long long inChunk = std::min(count - i, side - (x + i - FloorTo(x + i, side)));
        if (chunk == ChunkGrid::kNoChunk) {
            std::fill(out + i, out + i + inChunk, &kEmptyColour);
        } else {
            // Cells are numbered by rows within the chunk: row in chunk * side + column in chunk.
            const int32_t first =
                static_cast<int32_t>((y - FloorTo(y, side)) * side + (x + i - FloorTo(x + i, side)));
            for (long long k = 0; k < inChunk; ++k) {
                const int type = simulator.TileOfCell(grid.CellAt(chunk, first + static_cast<int32_t>(k)));
                out[i + k] = type < 0 ? &kEmptyColour : &palette[static_cast<std::size_t>(type)];
            }
        }
        i += inChunk;
    }
}

}  // namespace

std::vector<Rgb> MakePalette(const TileTypes& types) { return MakePalette(types.colors); }

// Ends the life of every pointer that Blocks has returned.
void AssemblySummaries::Clear() {
    summaries.clear();
    made = 0;
}

const uint8_t* AssemblySummaries::Blocks(const Simulator& simulator, uint32_t chunk,
                                         const std::vector<Rgb>& palette, int level) {
    // Growing to at least double keeps the cost low when chunks are asked for in rising order.
    // Growth moves the Summary objects but not the byte buffers they own, so pointers returned
    // earlier for other chunks stay valid; RenderAssemblyRows holds a row of them across calls.
    if (chunk >= summaries.size()) summaries.resize(std::max<std::size_t>(chunk + 1, summaries.size() * 2));
    Summary& summary = summaries[chunk];
    const ChunkGrid& grid = simulator.Grid();
    const uint32_t version = grid.Version(chunk);
    // Counted before the buffer is filled, so a summary that is made again for a newer version is
    // not counted twice.
    if (summary.rgb.empty()) ++made;
    // Only the chunk's version is compared, not the palette: a summary coloured with another
    // palette stays as it is until Clear or until the version changes.
    if (summary.rgb.empty() || summary.version != version) {
        // Exact sums of each level from the one below; every level's averages rounded from them.
        const int side = ChunkGrid::kChunkSide;
        summary.rgb.resize(LevelOffset(kSummaryLevels + 1));
        // Totals for the 2 x 2 blocks. 32 bits are enough at every level: a whole chunk adds up to
        // at most 4096 * 255 = 1,044,480.
        std::vector<uint32_t> sums(static_cast<std::size_t>(side / 2) * (side / 2) * 3, 0);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const int type = simulator.TileOfCell(grid.CellAt(chunk, y * side + x));
                const Rgb& c = type < 0 ? kEmptyColour : palette[static_cast<std::size_t>(type)];
                uint32_t* sum = &sums[(static_cast<std::size_t>(y / 2) * (side / 2) + x / 2) * 3];
                sum[0] += c.r;
                sum[1] += c.g;
                sum[2] += c.b;
            }
        for (int l = 1; l <= kSummaryLevels; ++l) {
            const int blocks = side >> l;
            // Positions in a block, 4 to the power l: 64 at level 3. Adding n / 2 before dividing
            // rounds to the nearest value. One red tile among three white ones has a green sum of
            // 765, and (765 + 2) / 4 = 191.
            const uint32_t n = 1u << (2 * l);
            uint8_t* out = &summary.rgb[LevelOffset(l)];
            for (std::size_t i = 0; i < static_cast<std::size_t>(blocks) * blocks * 3; ++i)
                out[i] = static_cast<uint8_t>((sums[i] + n / 2) / n);
            // At the last level one block is left and blocks / 2 is 0, so the next array would
            // have no room for the sums added to it.
            if (l == kSummaryLevels) break;
            // Four blocks merge into one by adding their unrounded sums, so rounding errors do not
            // build up from level to level.
            std::vector<uint32_t> next(static_cast<std::size_t>(blocks / 2) * (blocks / 2) * 3, 0);
            for (int y = 0; y < blocks; ++y)
                for (int x = 0; x < blocks; ++x)
                    for (int k = 0; k < 3; ++k)
                        next[(static_cast<std::size_t>(y / 2) * (blocks / 2) + x / 2) * 3 + k] +=
                            sums[(static_cast<std::size_t>(y) * blocks + x) * 3 + k];
            sums.swap(next);
        }
        summary.version = version;
    }
    return &summary.rgb[LevelOffset(level)];
}

long long FinePerPixel(int zoom) {
    // Clamping also keeps the shifts valid. Zoom 3 gives 32 >> 3 = 4 fine units a pixel, zoom -2
    // gives 32 << 2 = 128.
    zoom = ClampZoom(zoom);
    return zoom >= 0 ? kFineUnits >> zoom : kFineUnits << -zoom;
}

void PositionAtPixel(const AssemblyViewport& view, int px, int py, long long& x, long long& y) {
    // Takes the middle of the pixel, which below zoom 0 means a position in the middle of its
    // block. At zoom 3 with left = 0, pixel 9 is at 9 * 4 + 2 = 38 fine units, so x = 1. With top
    // = 0, pixel row 0 is in r = 0, so y = -1.
    const long long fpp = FinePerPixel(view.zoom);
    x = FloorDiv(view.left + px * fpp + fpp / 2, kFineUnits);
    y = -FloorDiv(view.top + py * fpp + fpp / 2, kFineUnits) - 1;
}

void PixelsOfPosition(const AssemblyViewport& view, long long x, long long y, long long& left, long long& top,
                      long long& side) {
    // Floor division gives pixels left of or above the window their proper negative numbers. Below
    // zoom 0, kFineUnits / fpp is 0 and the side is raised to 1.
    const long long fpp = FinePerPixel(view.zoom);
    left = FloorDiv(x * kFineUnits - view.left, fpp);
    top = FloorDiv((-y - 1) * kFineUnits - view.top, fpp);
    side = std::max(1LL, kFineUnits / fpp);
}

void CentreOn(AssemblyViewport& view, long long x, long long y) {
    const long long fpp = FinePerPixel(view.zoom);
    // Half a tile is added to reach the middle of the position, then half the window is taken off.
    // Align can leave the result up to a pixel off centre.
    view.left = x * kFineUnits + kFineUnits / 2 - view.width * fpp / 2;
    view.top = (-y - 1) * kFineUnits + kFineUnits / 2 - view.height * fpp / 2;
    Align(view);
}

bool ZoomAround(AssemblyViewport& view, int zoom, int px, int py) {
    zoom = ClampZoom(zoom);
    if (zoom == view.zoom) return false;
    const long long before = FinePerPixel(view.zoom), after = FinePerPixel(zoom);
    // The fine position under the pixel is taken at the old scale, before the zoom changes. Going
    // from zoom 3 to 4 with left = 0 and px = 100, fx = 400 and the new left is 400 - 100 * 2 =
    // 200.
    const long long fx = view.left + px * before, fr = view.top + py * before;
    // Must be set before Align, which takes its pixel size from view.zoom.
    view.zoom = zoom;
    view.left = fx - px * after;
    view.top = fr - py * after;
    Align(view);
    return true;
}

int FitZoom(const SiteBox& box, int width, int height) {
    // Tries from the largest zoom down, so the first fit is the answer. A box 100 positions wide
    // needs 800 pixels at zoom 3 and 400 at zoom 2, so a 640 pixel window gets zoom 2, height
    // permitting. The smallest zoom is returned untested, and there the box may still be larger
    // than the window.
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
    // The middle between the box's outer edges, hence the + 1: columns 0 to 9 give 10 * 32 / 2 =
    // 160 fine units, the line between columns 4 and 5.
    const long long centreX = (box.minX + box.maxX + 1) * kFineUnits / 2;
    // Along r the box runs from -maxY - 1 at the top to -minY at the bottom; this is the mean of
    // the two.
    const long long centreR = (-box.maxY - 1 - box.minY) * kFineUnits / 2;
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
    // With nothing placed the range is the view itself, so the thumb fills the bar and there is
    // nowhere to scroll.
    if (box.IsEmpty()) return MakeScrollbar(view.left, view.left + span, view.left, span, fpp);
    // Half a window on either side lets the edge of the assembly be scrolled to the middle of the
    // window.
    return MakeScrollbar(box.minX * kFineUnits - span / 2, (box.maxX + 1) * kFineUnits + span / 2, view.left,
                         span, fpp);
}

ScrollbarState VerticalScrollbar(const AssemblyViewport& view, const SiteBox& box) {
    const long long fpp = FinePerPixel(view.zoom), span = view.height * fpp;
    if (box.IsEmpty()) return MakeScrollbar(view.top, view.top + span, view.top, span, fpp);
    // North is up, so maxY gives the start of the range and minY its end.
    return MakeScrollbar((-box.maxY - 1) * kFineUnits - span / 2, -box.minY * kFineUnits + span / 2, view.top,
                         span, fpp);
}

void ScrollHorizontallyTo(AssemblyViewport& view, const ScrollbarState& bar, int position) {
    // MakeScrollbar stretches its range to include the view, so start can differ from one bar to
    // the next; a position has meaning only with the bar it was read from.
    view.left = bar.start + static_cast<long long>(position) * bar.unit;
    Align(view);
}

void ScrollVerticallyTo(AssemblyViewport& view, const ScrollbarState& bar, int position) {
    view.top = bar.start + static_cast<long long>(position) * bar.unit;
    Align(view);
}

void RenderAssemblyRows(const Simulator& simulator, const std::vector<Rgb>& palette,
                        const std::vector<SeedPlacement>& seeds, const AssemblyViewport& view,
                        AssemblySummaries& summaries, int firstRow, int rows, uint8_t* rgb) {
    // The view must be aligned, and to this simulator's origin: the line test, the division into
    // tile pixels and the lookup of summary blocks all count on pixels starting at exact
    // boundaries. What is remembered about the last row lasts for one call only.
    const long long fpp = FinePerPixel(view.zoom);
    const std::size_t stride = static_cast<std::size_t>(view.width) * 3;
    const long long side = ChunkGrid::kChunkSide;
    // Positions from the simulator's origin, where its grid and chunks start.
    const long long ox = simulator.OriginX(), oy = simulator.OriginY();

    if (view.zoom >= 0) {
        // One row of tiles is coloured once and copied to each row of pixels it covers.
        const bool lines = view.zoom >= kTileLinesZoom;
        const long long firstColumn = FloorDiv(view.left, kFineUnits);
        // From the tile under the first pixel to the tile under the last one, partly visible ones
        // included. At zoom 3 with left = 8 and 10 pixels, the last pixel starts at 8 + 36 = 44,
        // in column 1, so there are 2 columns.
        const long long columns = FloorDiv(view.left + (view.width - 1) * fpp, kFineUnits) - firstColumn + 1;
        std::vector<const Rgb*> colours(static_cast<std::size_t>(columns));
        std::vector<uint8_t> tileRow(stride);
        long long shownRow = 0;
        bool haveRow = false;
        for (int py = firstRow; py < firstRow + rows; ++py) {
            uint8_t* out = rgb + static_cast<std::size_t>(py - firstRow) * stride;
            const long long fr = view.top + py * fpp;
            // A pixel row that starts exactly at a tile's top edge is all line. In an unaligned
            // view the rows could step over that edge and the line would be lost.
            if (lines && FloorTo(fr, kFineUnits) == fr) {
                for (int px = 0; px < view.width; ++px) Put(out + px * 3, kTileLineColour);
                continue;
            }
            const long long r = FloorDiv(fr, kFineUnits);
            if (!haveRow || r != shownRow) {
                // Row r on the screen is tile row y = -r - 1; the origin is then taken off because
                // the grid counts from it.
                ColourRow(simulator, palette, firstColumn - ox, -r - 1 - oy, columns, colours.data());
                // Tile after tile: its pixels (cell of them, fewer at the window's edges), the
                // first one the line between tiles when lines are drawn.
                const long long cell = kFineUnits / fpp;
                // With left = 8 at zoom 3 this is -8 / 4 = -2: the first tile shows its last 6
                // pixels, and its line, at pixel -2, is not drawn.
                long long px =
                    (firstColumn * kFineUnits - view.left) / fpp;  // the first tile's first pixel, <= 0
                for (std::size_t c = 0; c < colours.size(); ++c, px += cell)
                    for (long long p = std::max(px, 0LL); p < std::min<long long>(px + cell, view.width); ++p)
                        Put(&tileRow[static_cast<std::size_t>(p) * 3],
                            lines && p == px ? kTileLineColour : *colours[c]);
                shownRow = r;
                haveRow = true;
            }
            std::memcpy(out, tileRow.data(), stride);
        }
    } else {
        // A pixel covers a block of k x k positions starting at the origin's multiples of k.
        const long long k = fpp / kFineUnits;
        // Down to zoom -6 the level's blocks are exactly the pixel's k x k positions: zoom -3 has
        // k = 8 and level 3.
        const int level = std::min(kSummaryLevels, -view.zoom);
        const long long firstColumn = FloorDiv(view.left, kFineUnits) - ox;  // from the origin
        const ChunkGrid& grid = simulator.Grid();
        std::vector<const uint8_t*> rowSummaries;
        long long shownChunkRow = 0;
        bool haveRow = false;
        for (int py = firstRow; py < firstRow + rows; ++py) {
            uint8_t* out = rgb + static_cast<std::size_t>(py - firstRow) * stride;
            // The block's lowest row, from the origin: tile y spans r from -y - 1 to -y.
            const long long low = -FloorDiv(view.top + py * fpp, kFineUnits) - k - oy;
            // Blocks of a power of two positions, starting at multiples of k from the origin,
            // never straddle two chunks while k is at most the chunk's side. With the origin at 0
            // and k = 4, the pixel row at r = 0 holds y = -1 to -4, so low is -4: chunk row -1,
            // block row (-4 + 64) / 4 = 15, the chunk's highest.
            if (k <= side) {
                // Within one chunk: the summary block of the pixel. The summaries of the chunks
                // along the row are looked up once for all the rows of pixels within them.
                const long long blocks = side / k;
                const long long chunkRow = FloorDiv(low, side);
                // The flag is needed because chunk row 0, the starting value of shownChunkRow, is
                // also a real row.
                if (!haveRow || chunkRow != shownChunkRow) {
                    const long long firstChunk = FloorDiv(firstColumn, side);
                    const long long lastChunk = FloorDiv(firstColumn + (view.width - 1) * k, side);
                    // Entries left null stand for chunks that the grid does not have; their pixels
                    // are drawn empty.
                    rowSummaries.assign(static_cast<std::size_t>(lastChunk - firstChunk + 1), nullptr);
                    for (long long cx = firstChunk; cx <= lastChunk; ++cx) {
                        const uint32_t chunk = ChunkOf(grid, cx * side, low);
                        if (chunk != ChunkGrid::kNoChunk)
                            rowSummaries[static_cast<std::size_t>(cx - firstChunk)] =
                                summaries.Blocks(simulator, chunk, palette, level);
                    }
                    shownChunkRow = chunkRow;
                    haveRow = true;
                }
                // The pixels of each chunk along the row, copied from its summary in one go.
                const long long blockRow = (low - chunkRow * side) / k;
                const long long firstChunk = FloorDiv(firstColumn, side);
                for (long long px = 0; px < view.width;) {
                    const long long x = firstColumn + px * k;
                    const long long cx = FloorDiv(x, side);
                    const long long block = (x - cx * side) / k;
                    // Stops at the chunk's edge or the window's. With k = 4 a chunk has 16 blocks
                    // a row, so starting at block 14 copies 2 pixels, and the next run begins at
                    // block 0 of the following chunk.
                    const long long count = std::min<long long>(blocks - block, view.width - px);
                    const uint8_t* summary = rowSummaries[static_cast<std::size_t>(cx - firstChunk)];
                    if (summary)
                        std::memcpy(out + px * 3, summary + (blockRow * blocks + block) * 3,
                                    static_cast<std::size_t>(count) * 3);
                    else
                        for (long long i = 0; i < count; ++i) Put(out + (px + i) * 3, kEmptyColour);
                    px += count;
                }
            } else {
                // Over several chunks: the average of 2 x 2 chunks spread over the block.
                for (int px = 0; px < view.width; ++px) {
                    const long long x = firstColumn + px * k;
                    uint32_t sum[3] = {0, 0, 0};
                    for (long long j = 0; j < 2; ++j)
                        for (long long i = 0; i < 2; ++i) {
                            // Samples the middle of each quarter of the block, at k / 4 and 3k / 4
                            // along both axes. For k = 128 these are the block's four chunks, for
                            // k = 256 four of its sixteen, so the cost a pixel stays the same at
                            // every smaller zoom.
                            const uint32_t chunk =
                                ChunkOf(grid, x + i * k / 2 + k / 4, low + j * k / 2 + k / 4);
                            const uint8_t* c =
                                chunk != ChunkGrid::kNoChunk
                                    ? summaries.Blocks(simulator, chunk, palette, kSummaryLevels)
                                    : nullptr;
                            // The last level holds a single colour, the chunk's average. 255 is
                            // each part of kEmptyColour, so the two have to change together.
                            for (int n = 0; n < 3; ++n) sum[n] += c ? c[n] : 255;
                        }
                    for (int n = 0; n < 3; ++n) out[px * 3 + n] = static_cast<uint8_t>((sum[n] + 2) / 4);
                }
            }
        }
    }

    // The seeds over everything: their tile, or below zoom 0 the pixel that holds them.
    for (const SeedPlacement& seed : seeds) {
        // A seed whose position holds no tile is not drawn. TileAt takes the assembly's own
        // positions, without the origin taken off.
        if (simulator.TileAt(seed.x, seed.y) < 0) continue;
        const long long fx = seed.x * kFineUnits, fr = (-seed.y - 1) * kFineUnits;
        const long long px0 = FloorDiv(fx - view.left, fpp), py0 = FloorDiv(fr - view.top, fpp);
        const long long cell = std::max(1LL, kFineUnits / fpp);
        const long long edge = view.zoom >= kTileLinesZoom ? 1 : 0;  // the tile's line stays
        // Clipped to the rows asked for and to the window's width, since a seed may lie partly or
        // wholly outside them and rgb holds nothing more.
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
    view.originX = simulator.OriginX();
    view.originY = simulator.OriginY();
    const long long fpp = FinePerPixel(view.zoom);
    view.left = box.minX * kFineUnits;
    view.top = (-box.maxY - 1) * kFineUnits;
    Align(view);
    // Measured after Align, which may have moved the corner outward. At zoom -2 with origin 0 and
    // columns 1 to 4, left goes from 32 to 0 and the width is CeilDiv(160, 128) = 2 pixels;
    // measured from 32 it would be 1, and column 4 would be cut off.
    const long long width = CeilDiv((box.maxX + 1) * kFineUnits - view.left, fpp);
    const long long height = CeilDiv(-box.minY * kFineUnits - view.top, fpp);
    view.width = static_cast<int>(std::min<long long>(width, 1LL << 30));
    view.height = static_cast<int>(std::min<long long>(height, 1LL << 30));
    return true;
}

bool WriteAssemblyPicture(const Simulator& simulator, const std::vector<Rgb>& palette,
                          const std::vector<SeedPlacement>& seeds, const AssemblyViewport& view,
                          AssemblySummaries& summaries, const std::string& path, MessageSink& out) {
    // Held in 64 bits so that width * height cannot overflow: sides of up to 2^30 give at most
    // 2^60. The limits are tested before WritePngRows is called.
    const long long width = view.width, height = view.height;
    if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxPicturePixels) {
        Say(out, MessageKind::Error) << "Cannot write picture '" << path << "': it would be " << width
                                     << " x " << height << " pixels, more than a picture may have ("
                                     << kMaxPictureSide << " a side, " << kMaxPicturePixels
                                     << " in all); choose a smaller scale.\n";
        return false;
    }
    return WritePngRows(
        path, view.width, view.height,
        [&](int row, uint8_t* rgb) {
            // Each row is a call of its own, so tiles are coloured again for every pixel row;
            // below zoom 0 the summaries carry the work over from row to row.
            RenderAssemblyRows(simulator, palette, seeds, view, summaries, row, 1, rgb);
        },
        out);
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
    // In the order of the indices of glue and strength: side 0 is north, then clockwise.
    const char* const sideNames[4] = {"N", "E", "S", "W"};
    for (int s = 0; s < 4; ++s)
        text << "   " << sideNames[s] << ": " << types.glueLabels[static_cast<std::size_t>(glues.glue[s])]
             << " (" << glues.strength[s] << ")";
    return text.str();
}

std::string GroupThousands(long long n) {
    std::string digits = std::to_string(n < 0 ? -n : n);
    // Works from the right, so inserted commas do not shift the places still to come: 1234567 gets
    // one at 4, then at 1. Stopping at 0 keeps 123456 from starting with a comma, and the sign is
    // added last so that it is not counted as a digit.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), ",");
    return n < 0 ? "-" + digits : digits;
}

std::string AssemblyStatus(const Simulator& simulator, double attachmentsPerSecond) {
    std::ostringstream text;
    text << "Tiles: " << GroupThousands(simulator.TilesPlaced())
         << "   Attachments per second: " << GroupThousands(std::llround(attachmentsPerSecond)) << "   Box: ";
    // An empty box has no corners worth printing, so "none" takes their place. The rate before it
    // is rounded to the nearest whole number: 1234.5 shows as 1,235.
    const SiteBox box = simulator.BoundingBox();
    if (box.IsEmpty())
        text << "none";
    else
        text << "(" << box.minX << ", " << box.minY << ") to (" << box.maxX << ", " << box.maxY << "), "
             << GroupThousands(box.Width()) << " x " << GroupThousands(box.Height());
    text << "   Frontier: " << GroupThousands(simulator.FrontierSize());
    return text.str();
}

}  // namespace vantrel::pictures
