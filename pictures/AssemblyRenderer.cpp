/*
 * Draws the tiles held in a chunk grid as rows of RGB pixels and streams such rows into PNG files.
 * A simulator or a PlacedTiles is first reduced to an AssemblyCells, which borrows the grid and
 * says how to read a cell. From zoom 0 up RenderAssemblyRows colours tile by tile; below it, it
 * uses block averages that AssemblySummaries computes for a chunk and reuses while the chunk's
 * version stays the same. Seeds are painted last, over the tiles. WholeAssemblyRows renders a
 * whole picture in bands and drops the summaries after each, so that memory holds what one band
 * needs.
 */
#include "pictures/AssemblyRenderer.h"
#include "pictures/FractalMarks.h"

#include <algorithm>
#include <cstring>

#include "pictures/Picture.h"
#include "pictures/Png.h"

using namespace vantrel::model;
using namespace vantrel::assembly;

namespace vantrel::pictures {

namespace {

// Rounds towards minus infinity, so that positions west and south of the origin work too: with
// chunks of 64, FloorTo(-3, 64) is -64, where plain C++ division would give 0 and name the wrong
// chunk.
long long FloorTo(long long a, long long b) { return FloorDiv(a, b) * b; }

void Put(uint8_t* pixel, const Rgb& c) {
    pixel[0] = c.r;
    pixel[1] = c.g;
    pixel[2] = c.b;
}

// Where the level-L summaries start in a summary: 32 x 32 blocks, then 16 x 16, ... 1 x 1.
std::size_t LevelOffset(int level) {
    // With chunks of 64 x 64, level 1 starts at 0, level 2 at 32 * 32 * 3 = 3072 and level 3 at
    // 3072 + 768 = 3840. Asked for one level past the last, this gives the size of a whole
    // summary, which is how Blocks uses it.
    std::size_t offset = 0;
    for (int l = 1; l < level; ++l)
        offset += static_cast<std::size_t>(ChunkGrid::kChunkSide >> l) *
                  static_cast<std::size_t>(ChunkGrid::kChunkSide >> l) * 3;
    return offset;
}

// The number of the chunk of the grid holding the position at (rx, ry) from the origin, or
// ChunkGrid::kNoChunk (also for positions beyond the 32-bit grid).
uint32_t ChunkOf(const ChunkGrid& grid, long long rx, long long ry) {
    const long long reach = 1LL << 31;
    // Tested before the casts to 32 bits, here and in TileAt, which casts rx and ry after this
    // call: a far position would otherwise wrap round onto a chunk that exists.
    if (rx < -reach || rx >= reach || ry < -reach || ry >= reach) return ChunkGrid::kNoChunk;
    return grid.Lookup(static_cast<int32_t>(FloorDiv(rx, ChunkGrid::kChunkSide)),
                       static_cast<int32_t>(FloorDiv(ry, ChunkGrid::kChunkSide)));
}

// Colours count positions of row y from column x (positions from the origin) into out.
void ColourRow(const AssemblyCells& cells, const std::vector<Rgb>& palette, long long x, long long y,
               long long count, const Rgb** out, int* types = nullptr) {
    // The row is worked through in runs that end at chunk borders, so that the grid is asked once
    // a run and not once a position. What out receives are pointers into palette or to
    // kEmptyColour, so palette must outlive their use.
    const ChunkGrid& grid = *cells.grid;
    const long long side = ChunkGrid::kChunkSide;
    for (long long i = 0; i < count;) {
        const uint32_t chunk = ChunkOf(grid, x + i, y);
        // From x = -3 with chunks of 64 the column within the chunk is -3 + 64 = 61, so the first
        // run is 3 positions long and the next one starts at column 0 of the chunk to the east.
        const long long inChunk = std::min(count - i, side - (x + i - FloorTo(x + i, side)));
        if (chunk == ChunkGrid::kNoChunk) {
            std::fill(out + i, out + i + inChunk, &kEmptyColour);
            if (types) std::fill(types + i, types + i + inChunk, -1);
        } else {
            const int32_t first =
                static_cast<int32_t>((y - FloorTo(y, side)) * side + (x + i - FloorTo(x + i, side)));
            for (long long k = 0; k < inChunk; ++k) {
                const int type = cells.TypeOfCell(grid.CellAt(chunk, first + static_cast<int32_t>(k)));
                out[i + k] = type < 0 ? &kEmptyColour : &palette[static_cast<std::size_t>(type)];
                if (types) types[i + k] = type;
            }
        }
        i += inChunk;
    }
}

// False after an error line to out when the view's picture exceeds the limits of a picture.
bool FitsInAPicture(const AssemblyViewport& view, const std::string& path, MessageSink& out) {
    // Widened to long long so that the product of the two sides cannot overflow before it is
    // compared with the limit.
    const long long width = view.width, height = view.height;
    if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxPicturePixels) {
        Say(out, MessageKind::Error) << "Cannot write picture '" << path << "': it would be " << width
                                     << " x " << height << " pixels, more than a picture may have ("
                                     << kMaxPictureSide << " a side, " << kMaxPicturePixels
                                     << " in all); choose a smaller scale.\n";
        return false;
    }
    return true;
}

// The rows from firstRow (at most maxRows) that one band of a whole picture draws: below zoom 0
// the rows whose blocks lie in the same row of chunks (one row of pixels at a time beyond a chunk
// a pixel), so that a band needs the summaries of one row of chunks only.
int BandRows(const AssemblyViewport& view, int firstRow, int maxRows) {
    // At least 1, so that the band WholeAssemblyRows::Row asks for holds the row it was asked for.
    const int left = std::max(1, std::min(maxRows, view.height - firstRow));
    if (view.zoom >= 0) return left;
    const long long fpp = FinePerPixel(view.zoom), k = fpp / kFineUnits, side = ChunkGrid::kChunkSide;
    // Here a row of pixels spans several rows of chunks, so a longer band would hold more
    // summaries without sharing any between its rows.
    if (k > side) return 1;
    // As RenderAssemblyRows finds it: the lowest row of the blocks of pixel row py, from the origin.
    auto chunkRow = [&](int py) { return FloorDiv(-FloorDiv(view.top + py * fpp, kFineUnits) - k, side); };
    // The lowest row is enough to tell the chunk row, since blocks start at multiples of k and do
    // not cross a chunk border. The view's origin is taken to be the cells' own; where they differ
    // the pixels still come out right, but a band may then need the summaries of two rows of
    // chunks.
    const long long first = chunkRow(firstRow);
    int rows = 1;
    while (rows < left && chunkRow(firstRow + rows) == first) ++rows;
    return rows;
}

}  // namespace

std::vector<Rgb> MakePalette(const TileTypes& types) { return MakePalette(types.colors); }

int AssemblyCells::TileAt(long long x, long long y) const {
    // No grid, no chunk, a position out of the grid's reach and an empty cell all give the same
    // -1, so callers need one test only.
    if (!grid) return -1;
    const long long rx = x - originX, ry = y - originY;
    const uint32_t chunk = ChunkOf(*grid, rx, ry);
    if (chunk == ChunkGrid::kNoChunk) return -1;
    return TypeOfCell(
        grid->CellAt(chunk, ChunkGrid::Offset(static_cast<int32_t>(rx), static_cast<int32_t>(ry))));
}

AssemblyCells CellsOf(const Simulator& simulator) {
    AssemblyCells cells;
    // The grid, and below it the inner sides, are borrowed: the simulator must outlive the cells
    // made from it.
    cells.grid = &simulator.Grid();
    cells.originX = simulator.OriginX();
    cells.originY = simulator.OriginY();
    // TileOfCell keeps the type bits of a cell: of a cell with every bit set, the mask less one.
    cells.typeMask = static_cast<uint32_t>(simulator.TileOfCell(0xFFFFFFFFu) + 1);
    cells.box = simulator.BoundingBox();
    // Set only for tilesets with double tiles; RenderAssemblyRows then looks up the types of each
    // row as well, to leave out the line between two halves.
    if (simulator.Types().HasDoubles()) cells.innerSides = &simulator.Types().innerSide;
    return cells;
}

AssemblyCells CellsOf(const KineticSimulator& simulator) {
    AssemblyCells cells;
    cells.grid = &simulator.Grid();
    cells.originX = simulator.OriginX();
    cells.originY = simulator.OriginY();
    cells.typeMask = KineticSimulator::kTypeMask;
    cells.box = simulator.BoundingBox();
    if (simulator.Types().HasDoubles()) cells.innerSides = &simulator.Types().innerSide;
    return cells;
}

// A cell holds the type plus 1. With 65534 types the largest cell is 65534 and fits in 16 bits;
// from 65535 types on the grid is made with wide cells.
PlacedTiles::PlacedTiles(std::size_t typeCount, long long x0, long long y0)
    : grid(typeCount >= 0xFFFF), originX(x0), originY(y0) {}

bool PlacedTiles::Place(long long x, long long y, int type) {
    long long rx = 0, ry = 0;
    const long long reach = 1LL << 31;
    // The subtractions are checked for overflow, and everything is tested before the grid is
    // touched, so a refused tile makes no chunk and leaves the box as it was.
    if (__builtin_sub_overflow(x, originX, &rx) || __builtin_sub_overflow(y, originY, &ry) || rx < -reach ||
        rx >= reach || ry < -reach || ry >= reach || type < 0)
        return false;
    const uint32_t chunk = grid.IndexOrMake(static_cast<int32_t>(FloorDiv(rx, ChunkGrid::kChunkSide)),
                                            static_cast<int32_t>(FloorDiv(ry, ChunkGrid::kChunkSide)));
    const int32_t offset = ChunkGrid::Offset(static_cast<int32_t>(rx), static_cast<int32_t>(ry));
    // One more than the type, so that type 0 differs from a cell of 0. The narrowing to 16 bits
    // below loses nothing as long as type is below the constructor's typeCount.
    const uint32_t cell = static_cast<uint32_t>(type) + 1;
    if (grid.Wide())
        grid.CellsOf<uint32_t>(chunk)[offset] = cell;
    else
        grid.CellsOf<uint16_t>(chunk)[offset] = static_cast<uint16_t>(cell);
    // The first tile sets all four sides, so the minima and maxima below never mix with the values
    // of an empty box.
    if (box.IsEmpty()) box = {x, y, x, y};
    box.minX = std::min(box.minX, x);
    box.maxX = std::max(box.maxX, x);
    box.minY = std::min(box.minY, y);
    box.maxY = std::max(box.maxY, y);
    return true;
}

AssemblyCells PlacedTiles::Cells() const {
    AssemblyCells cells;
    cells.grid = &grid;
    cells.originX = originX;
    cells.originY = originY;
    // These cells hold nothing besides the type, so the mask covers the full width of a cell.
    cells.typeMask = grid.Wide() ? 0xFFFFFFFFu : 0xFFFFu;
    cells.box = box;
    return cells;
}

// Needed when the palette or the grid changes: Blocks tells a stale summary by its chunk's version
// alone and would go on returning the old colours.
void AssemblySummaries::Clear() {
    summaries.clear();
    heldChunks.clear();
    made = 0;
}

void AssemblySummaries::Drop() {
    // Swapping with an empty vector gives the memory back, which clear() need not do. The empty
    // rgb also tells Blocks to compute the chunk again, whatever its version.
    for (const uint32_t chunk : heldChunks) std::vector<uint8_t>().swap(summaries[chunk].rgb);
    heldChunks.clear();
}

const uint8_t* AssemblySummaries::Blocks(const AssemblyCells& cells, uint32_t chunk,
                                         const std::vector<Rgb>& palette, int level) {
    // Chunk numbers index the table directly; growing it at least twofold keeps resizes rare while
    // chunks come up in rising order.
    if (chunk >= summaries.size()) summaries.resize(std::max<std::size_t>(chunk + 1, summaries.size() * 2));
    Summary& summary = summaries[chunk];
    const ChunkGrid& grid = *cells.grid;
    const uint32_t version = grid.Version(chunk);
    // Only a summary that has no bytes is counted and listed, not one refreshed for a new version,
    // so a chunk stands in heldChunks once and Drop frees it once.
    if (summary.rgb.empty()) {
        ++made;
        heldChunks.push_back(chunk);
    }
    if (summary.rgb.empty() || summary.version != version) {
        // Exact sums of each level from the one below; every level's averages rounded from them.
        const int side = ChunkGrid::kChunkSide;
        // The levels lie one behind the other in one buffer: for chunks of 64 down to a single
        // block, 1365 blocks of 3 bytes, 4095 in all.
        summary.rgb.resize(LevelOffset(kSummaryLevels + 1));
        std::vector<uint32_t> sums(static_cast<std::size_t>(side / 2) * (side / 2) * 3, 0);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const int type = cells.TypeOfCell(grid.CellAt(chunk, y * side + x));
                const Rgb& c = type < 0 ? kEmptyColour : palette[static_cast<std::size_t>(type)];
                // Level 1 adds up 2 x 2 positions a block. Rows run from the lowest y upwards, as
                // in the chunk's cells, so block row 0 is the southernmost.
                uint32_t* sum = &sums[(static_cast<std::size_t>(y / 2) * (side / 2) + x / 2) * 3];
                sum[0] += c.r;
                sum[1] += c.g;
                sum[2] += c.b;
            }
        for (int l = 1; l <= kSummaryLevels; ++l) {
            const int blocks = side >> l;
            // A block of level l covers 4^l positions. Even a whole chunk of 64 x 64 sums to at
            // most 4096 * 255 = 1044480 a channel, well within 32 bits.
            const uint32_t n = 1u << (2 * l);
            uint8_t* out = &summary.rgb[LevelOffset(l)];
            // Adding n / 2 rounds to the nearest: three white positions and one of 20 give 785,
            // and (785 + 2) / 4 = 196. The sums stay exact for the next level, so rounding errors
            // do not pile up.
            for (std::size_t i = 0; i < static_cast<std::size_t>(blocks) * blocks * 3; ++i)
                out[i] = static_cast<uint8_t>((sums[i] + n / 2) / n);
            if (l == kSummaryLevels) break;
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
    // Points into the summary's own bytes. RenderAssemblyRows keeps such pointers for a whole row
    // of chunks, so neither Drop nor Clear may come in between.
    return &summary.rgb[LevelOffset(level)];
}

void RenderAssemblyRows(const AssemblyCells& cells, const std::vector<Rgb>& palette,
                        const std::vector<SeedPlacement>& seeds, const AssemblyViewport& view,
                        AssemblySummaries& summaries, int firstRow, int rows, uint8_t* rgb) {
    const long long fpp = FinePerPixel(view.zoom);
    const std::size_t stride = static_cast<std::size_t>(view.width) * 3;
    const long long side = ChunkGrid::kChunkSide;
    // The view counts from its origin, the cells from theirs, where the grid and its chunks
    // start (the same position, the simulator's first seed tile).
    const long long ox = DistanceFromOrigin(cells.originX, view.originX);
    const long long oy = DistanceFromOrigin(cells.originY, view.originY);

    if (view.zoom >= 0) {
        // One row of tiles is coloured once and copied to each row of pixels it covers.
        const bool lines = view.zoom >= kTileLinesZoom;
        const long long firstColumn = FloorDiv(view.left, kFineUnits);
        // Tiles cut by either edge count too. With tiles of 4 pixels, a view 10 pixels wide that
        // starts 2 pixels into tile 0 reaches tile 2: 3 columns, and firstPixel is -2.
        const long long columns = FloorDiv(view.left + (view.width - 1) * fpp, kFineUnits) - firstColumn + 1;
        std::vector<const Rgb*> colours(static_cast<std::size_t>(columns));
        // The halves of a double tile are drawn joined: no line between them.
        const std::vector<int8_t>* inner = lines ? cells.innerSides : nullptr;
        std::vector<int> types(inner ? static_cast<std::size_t>(columns) : 0);
        // Lines take the top and left pixels of a tile, so only kNorth and kWest are asked for: a
        // half joined on its south or east side has that line inside the other half.
        auto joined = [&](std::size_t c, int side) {
            return inner && types[c] >= 0 && (*inner)[static_cast<std::size_t>(types[c])] == side;
        };
        const long long cell = kFineUnits / fpp;
        const long long firstPixel = (firstColumn * kFineUnits - view.left) / fpp;  // the first tile's, <= 0
        std::vector<uint8_t> tileRow(stride);
        long long shownRow = 0;
        bool haveRow = false;
        for (int py = firstRow; py < firstRow + rows; ++py) {
            uint8_t* out = rgb + static_cast<std::size_t>(py - firstRow) * stride;
            const long long fr = view.top + py * fpp;
            // The first row of pixels of a tile row is the line itself. The halves drawn across it
            // start at px + 1, which leaves the line at their west edge standing.
            if (lines && FloorTo(fr, kFineUnits) == fr) {
                for (int px = 0; px < view.width; ++px) Put(out + px * 3, kTileLineColour);
                if (inner) {
                    // The line above tile row r: a tile whose other half lies north is drawn across it.
                    const long long r = FloorDiv(fr, kFineUnits);
                    ColourRow(cells, palette, firstColumn - ox, -r - 1 - oy, columns, colours.data(),
                              types.data());
                    // The colours and types now belong to row r while tileRow may still show the
                    // row before, so the next row of pixels has to build tileRow afresh.
                    haveRow = false;
                    long long px = firstPixel;
                    for (std::size_t c = 0; c < colours.size(); ++c, px += cell)
                        if (joined(c, kNorth))
                            for (long long p = std::max(px + 1, 0LL);
                                 p < std::min<long long>(px + cell, view.width); ++p)
                                Put(out + p * 3, *colours[c]);
                }
                continue;
            }
            const long long r = FloorDiv(fr, kFineUnits);
            // Rows count downwards and y upwards: tile row r holds y = -r - 1 from the view's
            // origin, so r = -1 is y = 0 and r = 0 is y = -1. Subtracting ox and oy turns that
            // into the grid's own count.
            if (!haveRow || r != shownRow) {
                ColourRow(cells, palette, firstColumn - ox, -r - 1 - oy, columns, colours.data(),
                          inner ? types.data() : nullptr);
                // Tile after tile: its pixels (cell of them, fewer at the window's edges), the
                // first one the line between tiles when lines are drawn (but between the two halves
                // of a double tile).
                long long px = firstPixel;
                for (std::size_t c = 0; c < colours.size(); ++c, px += cell)
                    for (long long p = std::max(px, 0LL); p < std::min<long long>(px + cell, view.width); ++p)
                        Put(&tileRow[static_cast<std::size_t>(p) * 3],
                            lines && p == px && !joined(c, kWest) ? kTileLineColour : *colours[c]);
                shownRow = r;
                haveRow = true;
            }
            std::memcpy(out, tileRow.data(), stride);
        }
    } else {
        // A pixel covers a block of k x k positions starting at the origin's multiples of k.
        const long long k = fpp / kFineUnits;
        // Zoom -1 covers 2 x 2 positions a pixel, which is level 1, and each step down doubles the
        // side. Past the last level the whole-chunk averages have to do.
        const int level = std::min(kSummaryLevels, -view.zoom);
        const long long firstColumn = FloorDiv(view.left, kFineUnits) - ox;  // from the origin
        const ChunkGrid& grid = *cells.grid;
        std::vector<const uint8_t*> rowSummaries;
        long long shownChunkRow = 0;
        bool haveRow = false;
        for (int py = firstRow; py < firstRow + rows; ++py) {
            uint8_t* out = rgb + static_cast<std::size_t>(py - firstRow) * stride;
            // The block's lowest row, from the origin: tile y spans r from -y - 1 to -y.
            const long long low = -FloorDiv(view.top + py * fpp, kFineUnits) - k - oy;
            // For k = 4, a view whose top is 0 and equal origins, pixel row 0 gives low = -4 and
            // covers y from -4 to -1; pixel row 1 gives -8.
            if (k <= side) {
                // Within one chunk: the summary block of the pixel. The summaries of the chunks
                // along the row are looked up once for all the rows of pixels within them.
                const long long blocks = side / k;
                const long long chunkRow = FloorDiv(low, side);
                // The rows of pixels within one row of chunks share these pointers. A null entry
                // stands for a chunk that does not exist and is drawn in kEmptyColour.
                if (!haveRow || chunkRow != shownChunkRow) {
                    const long long firstChunk = FloorDiv(firstColumn, side);
                    const long long lastChunk = FloorDiv(firstColumn + (view.width - 1) * k, side);
                    rowSummaries.assign(static_cast<std::size_t>(lastChunk - firstChunk + 1), nullptr);
                    for (long long cx = firstChunk; cx <= lastChunk; ++cx) {
                        const uint32_t chunk = ChunkOf(grid, cx * side, low);
                        if (chunk != ChunkGrid::kNoChunk)
                            rowSummaries[static_cast<std::size_t>(cx - firstChunk)] =
                                summaries.Blocks(cells, chunk, palette, level);
                    }
                    shownChunkRow = chunkRow;
                    haveRow = true;
                }
                // The pixels of each chunk along the row, copied from its summary in one go.
                const long long blockRow = (low - chunkRow * side) / k;
                // For low = -4, k = 4 and chunks of 64, chunkRow is -1 and blockRow (-4 + 64) / 4
                // = 15, the northernmost of the chunk's 16 rows of blocks.
                const long long firstChunk = FloorDiv(firstColumn, side);
                for (long long px = 0; px < view.width;) {
                    const long long x = firstColumn + px * k;
                    const long long cx = FloorDiv(x, side);
                    const long long block = (x - cx * side) / k;
                    // The run ends at the chunk's east border or at the view's edge, whichever
                    // comes first; the copy must not run on into the summary's next row of blocks.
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
                            // The samples lie at a quarter and three quarters of the block. For k
                            // = 128 those are 32 and 96, one in each of the two chunks along a
                            // side, so all four chunks count; for k = 256 they are 64 and 192, and
                            // 4 of the 16 chunks stand for the block.
                            const uint32_t chunk =
                                ChunkOf(grid, x + i * k / 2 + k / 4, low + j * k / 2 + k / 4);
                            const uint8_t* c = chunk != ChunkGrid::kNoChunk
                                                   ? summaries.Blocks(cells, chunk, palette, kSummaryLevels)
                                                   : nullptr;
                            // The 255 is each channel of kEmptyColour and has to change with it,
                            // or missing chunks would differ in shade from empty positions.
                            for (int n = 0; n < 3; ++n) sum[n] += c ? c[n] : 255;
                        }
                    for (int n = 0; n < 3; ++n) out[px * 3 + n] = static_cast<uint8_t>((sum[n] + 2) / 4);
                }
            }
        }
    }

    // The seeds over everything: their tile, or below zoom 0 the pixel that holds them.
    for (const SeedPlacement& seed : seeds) {
        // A seed whose position holds no tile is left out, so red marks placed tiles only.
        if (cells.TileAt(seed.x, seed.y) < 0) continue;
        const long long fx = FineX(view, seed.x), fr = FineR(view, seed.y);
        const long long px0 = FloorDiv(fx - view.left, fpp), py0 = FloorDiv(fr - view.top, fpp);
        // Below zoom 0 the division gives 0, and the maximum makes the seed one full pixel, so it
        // stays visible however many positions share that pixel. The averages themselves know
        // nothing of seeds.
        const long long cell = std::max(1LL, kFineUnits / fpp);
        const long long edge = view.zoom >= kTileLinesZoom ? 1 : 0;  // the tile's line stays
        for (long long py = std::max<long long>(py0 + edge, firstRow);
             py < std::min<long long>(py0 + cell, firstRow + rows); ++py)
            for (long long px = std::max(px0 + edge, 0LL); px < std::min<long long>(px0 + cell, view.width);
                 ++px)
                Put(rgb + static_cast<std::size_t>(py - firstRow) * stride + static_cast<std::size_t>(px) * 3,
                    kSeedColour);
    }
}

bool WholeAssemblyView(const AssemblyCells& cells, int zoom, AssemblyViewport& view) {
    return WholeBoxView(cells.box, cells.originX, cells.originY, zoom, view);
}

// Tries zoom 0, -1, -2 and so on until both sides fit. A box 3000 positions wide is about 1500
// pixels at zoom -1 and 750 at -2, so a maxSide of 1000 stops there.
bool WholePictureView(const SiteBox& box, long long originX, long long originY, int maxSide,
                      AssemblyViewport& view) {
    for (int zoom = 0; zoom > kMinAssemblyZoom; --zoom) {
        if (!WholeBoxView(box, originX, originY, zoom, view)) return false;
        if (view.width <= maxSide && view.height <= maxSide) return true;
    }
    // The last zoom is taken whatever size it gives, so true does not promise a picture within
    // maxSide; the writers below check the limits of a picture themselves.
    return WholeBoxView(box, originX, originY, kMinAssemblyZoom, view);
}

WholeAssemblyRows::WholeAssemblyRows(const AssemblyCells& cells, const std::vector<Rgb>& palette,
                                     const std::vector<SeedPlacement>& seeds, const AssemblyViewport& view,
                                     int maxBandRows)
    : cells(cells), palette(palette), seeds(seeds), view(view), maxBandRows(std::max(1, maxBandRows)) {}

void WholeAssemblyRows::Row(int row, uint8_t* rgb) {
    const std::size_t stride = static_cast<std::size_t>(view.width) * 3;
    // A new band starts at the row asked for. Rows asked for from the top down render each band
    // once; any other order gives the same pixels but may render bands again.
    if (row < bandFirst || row >= bandFirst + bandRows) {
        bandFirst = row;
        bandRows = BandRows(view, row, maxBandRows);
        band.resize(stride * static_cast<std::size_t>(bandRows));
        RenderAssemblyRows(cells, palette, seeds, view, summaries, row, bandRows, band.data());
        // Read before Drop empties the list, or it would record nothing.
        mostHeld = std::max(mostHeld, summaries.Held());
        // The band's pixels are finished, so its summaries can go; this keeps a tall picture from
        // gathering those of every chunk.
        summaries.Drop();
        ++bands;
    }
    std::memcpy(rgb, band.data() + static_cast<std::size_t>(row - bandFirst) * stride, stride);
}

bool WriteAssemblyPicture(const AssemblyCells& cells, const std::vector<Rgb>& palette,
                          const std::vector<SeedPlacement>& seeds, const AssemblyViewport& view,
                          AssemblySummaries& summaries, const std::string& path, MessageSink& out,
                          const std::vector<FractalDifference>* marks, const std::vector<ErrorMark>* errors) {
    // Checked before WritePngRows is called, so a picture that is too large costs no rendering and
    // writes nothing to path.
    if (!FitsInAPicture(view, path, out)) return false;
    return WritePngRows(
        path, view.width, view.height,
        [&](int row, uint8_t* rgb) {
            // One row at a time, with the caller's summaries: they are not dropped here, so those
            // a window already holds are reused and new ones stay for later drawing. The marks go
            // over the tiles and the errors over the marks.
            RenderAssemblyRows(cells, palette, seeds, view, summaries, row, 1, rgb);
            if (marks) MarkFractalDifferences(*marks, view, row, 1, rgb);
            if (errors) MarkErrorPositions(*errors, view, row, 1, rgb);
        },
        out);
}

bool WriteWholeAssemblyPicture(const AssemblyCells& cells, const std::vector<Rgb>& palette,
                               const std::vector<SeedPlacement>& seeds, const AssemblyViewport& view,
                               const std::string& path, MessageSink& out, const StopCheck& stop,
                               const std::vector<FractalDifference>* marks,
                               const std::vector<ErrorMark>* errors) {
    if (!FitsInAPicture(view, path, out)) return false;
    WholeAssemblyRows rows(cells, palette, seeds, view);
    return WritePngRows(
        path, view.width, view.height,
        [&](int row, uint8_t* rgb) {
            // The marks are drawn on the copy that Row hands out and not in the band, which keeps
            // the plain tiles.
            rows.Row(row, rgb);
            if (marks) MarkFractalDifferences(*marks, view, row, 1, rgb);
            if (errors) MarkErrorPositions(*errors, view, row, 1, rgb);
        },
        out, stop);
}

bool WriteWholeAssemblyPicture(const AssemblyCells& cells, const std::vector<Rgb>& palette,
                               const std::vector<SeedPlacement>& seeds, const AssemblyViewport& view,
                               AtomicFile& file, const std::string& path, MessageSink& out,
                               const StopCheck& stop, const std::vector<FractalDifference>* marks) {
    if (!FitsInAPicture(view, path, out)) {
        // The file was handed in by the caller, so the early return gives it up explicitly; the
        // overload that takes only a path has nothing to undo at this point.
        file.Abandon();
        return false;
    }
    WholeAssemblyRows rows(cells, palette, seeds, view);
    return WritePngRows(
        file, path, view.width, view.height,
        [&](int row, uint8_t* rgb) {
            rows.Row(row, rgb);
            if (marks) MarkFractalDifferences(*marks, view, row, 1, rgb);
        },
        out, stop);
}

}  // namespace vantrel::pictures
