// The simulator's inner loop: take a position from the frontier, look up the faces (glue and
// strength) its four neighbours turn toward it, find the tile types that bind there, place the
// first, and queue the empty neighbours the new tile makes attachable.
//
// Finding what binds at a site goes through the (side, glue) index of the tile types, and its
// answer is remembered in a small direct-mapped table keyed by the site's four faces: the same
// few thousand sites recur millions of times in a large assembly, so nearly every lookup is one
// hash and one comparison. A grid cell holds the tile type plus one in its low bits and, above
// them, the sides through which the tile bound when it attached (its input sides, which the
// local determinism test needs); seed tiles have none. Cells are 16 bits wide (12 type bits)
// unless the tileset has more tile types than that numbers, then 32 (28 type bits): the loop is
// written once for each width, chosen once per Run. A frontier entry names its position by
// chunk number and offset, so that taking it costs no hash lookup.
//
// A tile's side without glue turns its neighbour a face of its own (noGlueFace), so that a
// site's faces alone tell where a tile is: the memo's answer then also holds the sides where the
// first type would meet a mismatch, and the sides that would leave the local determinism test
// something to look at, and a placement runs its checks only when one of them is set. What the
// checks after growth must look at is marked as growth goes (marks, a bit a cell), so that they
// need not visit every cell.
//
// Ahead of use, the FIFO order asks for the cache lines of the entry a few places on in the
// queue; the random order draws its generator's outputs one ahead, so that it can ask for those
// of the entry it will most likely pick next.

#include "assembly/Simulator.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <thread>
#include <unordered_set>

#include <unistd.h>

using namespace vantrel::model;
using vantrel::tiles::Strength;

namespace vantrel::assembly {

namespace {

const int32_t kDx[4] = {0, 1, 0, -1};
const int32_t kDy[4] = {1, 0, -1, 0};
// A frontier entry: the chunk's number above, the cell's offset in the chunk in the low bits.
const int kOffsetBits = 2 * ChunkGrid::kChunkBits;
const long long kReach = 1LL << 30;  // the farthest a position may lie from the origin
const uint64_t kNoMemo = ~0ULL;
const int kMemoBits = 14;
const std::size_t kAhead = 8;  // how far ahead in the FIFO frontier cells are prefetched
const int32_t kPrefetchRows = 1;

// The layout of a cell of each width: the tile type plus one in the low bits, the input sides in
// the four above them. The marks have no type bits, so that every cell can index the table of
// faces by its type bits and a mark reads as no tile.
template <class Cell>
struct CellLayout {
    static constexpr int kTypeBits = sizeof(Cell) == 2 ? 12 : 28;
    static constexpr uint32_t kTypeMask = (1u << kTypeBits) - 1;
    static constexpr Cell kQueued = static_cast<Cell>(1u << kTypeBits);   // attachable, in the frontier
    static constexpr Cell kOutside = static_cast<Cell>(2u << kTypeBits);  // attachable, outside the bounds
    static bool HasTile(uint32_t cell) { return (cell & kTypeMask) != 0; }
    static int TypeOf(uint32_t cell) { return static_cast<int>(cell & kTypeMask) - 1; }
    static int InputsOf(uint32_t cell) { return static_cast<int>(cell >> kTypeBits) & 15; }
    static Cell TileCell(int type, int inputs) {
        return static_cast<Cell>(static_cast<uint32_t>(type + 1) |
                                 (static_cast<uint32_t>(inputs) << kTypeBits));
    }
};

inline int Opposite(int s) { return (s + 2) & 3; }

inline uint64_t Entry(uint32_t chunk, int32_t at) {
    return (static_cast<uint64_t>(chunk) << kOffsetBits) | static_cast<uint32_t>(at);
}

int32_t ClampReach(long long v) { return static_cast<int32_t>(std::max(-kReach, std::min(kReach, v))); }

// True when the four neighbours of the cell at offset at lie in its chunk; DeepInside, when
// their neighbours do too.
inline bool InsideAt(int32_t at) {
    const uint32_t innerX = static_cast<uint32_t>(at & (ChunkGrid::kChunkSide - 1));
    const uint32_t innerY = static_cast<uint32_t>(at >> ChunkGrid::kChunkBits);
    return innerX - 1 < ChunkGrid::kChunkSide - 2 && innerY - 1 < ChunkGrid::kChunkSide - 2;
}
inline bool DeepInside(int32_t at) {
    const uint32_t innerX = static_cast<uint32_t>(at & (ChunkGrid::kChunkSide - 1));
    const uint32_t innerY = static_cast<uint32_t>(at >> ChunkGrid::kChunkBits);
    return innerX - 2 < ChunkGrid::kChunkSide - 4 && innerY - 2 < ChunkGrid::kChunkSide - 4;
}

// True when the four neighbours of (x, y) lie in its own chunk.
inline bool InsideChunk(int32_t x, int32_t y) {
    const int32_t innerX = x & (ChunkGrid::kChunkSide - 1), innerY = y & (ChunkGrid::kChunkSide - 1);
    return innerX > 0 && innerX < ChunkGrid::kChunkSide - 1 && innerY > 0 &&
           innerY < ChunkGrid::kChunkSide - 1;
}

}  // namespace

unsigned long long PhysicalMemoryBytes() {
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(pageSize);
}

bool SeedsFitInMemory(const std::vector<SeedPlacement>& seeds, int cellBytes, unsigned long long memoryBytes,
                      MessageSink& out) {
    if (memoryBytes == 0 || seeds.empty()) return true;
    // The chunks of the seed tiles and of their neighbours, by chunk coordinates relative to the
    // first seed tile (Start keeps the seeds within 2^29 of it; the differences are taken as
    // unsigned numbers, so that seeds farther apart cannot overflow them).
    std::unordered_set<uint64_t> chunks;
    const uint64_t x0 = static_cast<uint64_t>(seeds[0].x), y0 = static_cast<uint64_t>(seeds[0].y);
    for (const SeedPlacement& s : seeds)
        for (int side = -1; side < 4; ++side) {
            const auto x = static_cast<int64_t>(static_cast<uint64_t>(s.x) - x0 +
                                                static_cast<uint64_t>(side < 0 ? 0 : kDx[side]));
            const auto y = static_cast<int64_t>(static_cast<uint64_t>(s.y) - y0 +
                                                static_cast<uint64_t>(side < 0 ? 0 : kDy[side]));
            chunks.insert((static_cast<uint64_t>(static_cast<uint32_t>(x >> ChunkGrid::kChunkBits)) << 32) |
                          static_cast<uint32_t>(y >> ChunkGrid::kChunkBits));
        }
    // A chunk's cells, its pointer, version, links and coordinates, and two hash slots.
    const unsigned long long perChunk =
        static_cast<unsigned long long>(cellBytes) * ChunkGrid::kChunkCells + 64;
    const unsigned long long bytes = chunks.size() * perChunk;
    if (bytes <= memoryBytes) return true;
    const unsigned long long mega = 1ULL << 20;
    const int side = ChunkGrid::kChunkSide;  // a copy: the stream takes its operands by reference
    Say(out, MessageKind::Error) << "The seed tiles need at least " << bytes / mega << " MiB of memory ("
                                 << seeds.size() << " seed tiles in " << chunks.size() << " chunks of "
                                 << side << " x " << side << " positions), more than the "
                                 << memoryBytes / mega << " MiB this machine has.\n";
    return false;
}

bool FitsInMemory(const SimulationOptions& options, int cellBytes, unsigned long long memoryBytes,
                  MessageSink& out) {
    if (memoryBytes == 0) return true;
    unsigned long long tiles = static_cast<unsigned long long>(std::max(1LL, options.maxTiles));
    if (options.bounded && !options.box.IsEmpty()) {
        // Differences taken as unsigned numbers, which cannot overflow; a box over the whole range
        // wraps its side to 0 and bounds nothing.
        const unsigned long long width = static_cast<unsigned long long>(options.box.maxX) -
                                         static_cast<unsigned long long>(options.box.minX) + 1;
        const unsigned long long height = static_cast<unsigned long long>(options.box.maxY) -
                                          static_cast<unsigned long long>(options.box.minY) + 1;
        if (width > 0 && height > 0 && width <= tiles && height <= tiles / width) tiles = width * height;
    }
    const unsigned long long cell = static_cast<unsigned long long>(cellBytes);
    if (tiles <= memoryBytes / cell) return true;
    const unsigned long long mega = 1ULL << 20;
    Say(out, MessageKind::Error) << "The run needs at least "
                                 << (tiles > ~0ULL / cell ? ~0ULL : tiles * cell) / mega << " MiB of memory ("
                                 << tiles << " tiles of " << cellBytes << " bytes), more than the "
                                 << memoryBytes / mega
                                 << " MiB this machine has; lower the tile limit or the bounds.\n";
    return false;
}

bool Simulator::Start(const TileTypes& tileTypes, const std::vector<SeedPlacement>& seedTiles,
                      const SimulationOptions& runOptions, MessageSink& out) {
    if (!CheckStart(tileTypes, seedTiles, runOptions, out)) return false;
    types = &tileTypes;
    seeds = seedTiles;
    options = runOptions;
    MakeFaceTables();
    SetBounds();
    listener = nullptr;
    reference = nullptr;
    return PlaceSeeds(out);
}

bool Simulator::CheckStart(const TileTypes& tileTypes, const std::vector<SeedPlacement>& seedTiles,
                           const SimulationOptions& runOptions, MessageSink& out) const {
    if (runOptions.temperature <= 0) {
        out.Error("The temperature must be above 0.\n");
        return false;
    }
    if (runOptions.maxTiles < 1) {
        out.Error("The tile limit must be at least 1.\n");
        return false;
    }
    if (seedTiles.empty()) {
        out.Error("The seed has no tiles.\n");
        return false;
    }
    if (static_cast<long long>(seedTiles.size()) > runOptions.maxTiles) {
        Say(out, MessageKind::Error) << "The seed has " << seedTiles.size()
                                     << " tiles, more than the tile limit of " << runOptions.maxTiles
                                     << " (the limit counts the seed tiles).\n";
        return false;
    }
    for (const SeedPlacement& s : seedTiles) {
        if (s.type < 0 || s.type >= tileTypes.Count()) {
            Say(out, MessageKind::Error)
                << "A seed tile at (" << s.x << ", " << s.y << ") has no tile type.\n";
            return false;
        }
        if (s.x < -kCoordinateLimit || s.x > kCoordinateLimit || s.y < -kCoordinateLimit ||
            s.y > kCoordinateLimit) {
            Say(out, MessageKind::Error) << "The seed tile at (" << s.x << ", " << s.y
                                         << ") lies beyond the coordinate limit: positions must lie within "
                                         << kCoordinateLimit << " of 0 on each axis.\n";
            return false;
        }
        // Written so that no difference can overflow.
        const long long x0 = seedTiles[0].x, y0 = seedTiles[0].y;
        if ((s.x > x0 ? s.x - x0 > kReach / 2 : x0 - s.x > kReach / 2) ||
            (s.y > y0 ? s.y - y0 > kReach / 2 : y0 - s.y > kReach / 2)) {
            Say(out, MessageKind::Error)
                << "The seed tile at (" << s.x << ", " << s.y << ") lies too far from the first one.\n";
            return false;
        }
    }
    if (!FitsInMemory(runOptions, CellBytesFor(tileTypes), PhysicalMemoryBytes(), out) ||
        !SeedsFitInMemory(seedTiles, CellBytesFor(tileTypes), PhysicalMemoryBytes(), out))
        return false;
    return true;
}

void Simulator::MakeFaceTables() {
    const TileTypes& tileTypes = *types;
    // A tile's side without glue turns its neighbour noGlueFace, a face of its own, so that the
    // faces of a site tell a tile without glue from no tile.
    noGlueFace = static_cast<uint32_t>(tileTypes.faceGlue.size());
    glueOfFace = tileTypes.faceGlue;
    glueOfFace.push_back(kNoGlue);
    strengthOfFace = tileTypes.faceStrength;
    strengthOfFace.push_back(0);
    cellFaces.assign(static_cast<std::size_t>(tileTypes.Count() + 1) * 4, 0);
    for (std::size_t i = 0; i < tileTypes.faces.size(); ++i)
        cellFaces[i + 4] = tileTypes.faces[i] == 0 ? noGlueFace : tileTypes.faces[i];
    // The inner side of a double tile's half binds nothing: it shows its neighbour no glue (a
    // seed tile that is a half has its inner side outward).
    if (tileTypes.HasDoubles())
        for (int t = 0; t < tileTypes.Count(); ++t)
            if (tileTypes.IsHalf(t))
                cellFaces[static_cast<std::size_t>(t + 1) * 4 + tileTypes.innerSide[t]] = noGlueFace;
    narrowFaces.assign(cellFaces.size(), 0);
    if (tileTypes.faceGlue.size() < 0xFFFF)
        for (std::size_t i = 0; i < cellFaces.size(); ++i)
            narrowFaces[i] = static_cast<uint16_t>(cellFaces[(i & ~std::size_t(3)) + ((i + 2) & 3)]);
    // The sides a tile can bind a neighbour through: a glue of positive strength or with
    // partners, not the inner side of a double tile.
    outputs.assign(static_cast<std::size_t>(tileTypes.Count()), 0);
    for (int t = 0; t < tileTypes.Count(); ++t)
        for (int s = 0; s < 4; ++s) {
            const int32_t g = tileTypes.glues[t].glue[s];
            if (g == kNoGlue || (tileTypes.HasDoubles() && tileTypes.innerSide[t] == s)) continue;
            if (tileTypes.glues[t].strength[s] > 0 || tileTypes.PartnersBegin(g) != tileTypes.PartnersEnd(g))
                outputs[t] |= 1 << s;
        }
    // The sides whose glue alone binds some tile type across them with the temperature: the
    // empty position there can take a tile whatever else it faces.
    bindsAlone.assign(static_cast<std::size_t>(tileTypes.Count()), 0);
    std::vector<int8_t> faceBinds(tileTypes.faceGlue.size() * 4, -1);  // by face and side, -1 unknown
    for (int t = 0; t < tileTypes.Count(); ++t)
        for (int side = 0; side < 4; ++side) {
            const uint32_t face = tileTypes.faces[static_cast<std::size_t>(t) * 4 + side];
            const int32_t glue = tileTypes.faceGlue[face];
            const Strength strength = tileTypes.faceStrength[face];
            if (glue == kNoGlue || strength < options.temperature) continue;
            if (tileTypes.IsHalf(t) && tileTypes.innerSide[t] == side) continue;
            int8_t& known = faceBinds[face * 4 + side];
            if (known < 0) {
                known = 0;
                const int across = Opposite(side);
                for (const int32_t *c = tileTypes.CandidatesBegin(across, glue),
                                   *end = tileTypes.CandidatesEnd(across, glue);
                     c != end && !known; ++c)
                    if (!tileTypes.IsHalf(*c) &&
                        std::min(tileTypes.glues[*c].strength[across], strength) >= options.temperature)
                        known = 1;
            }
            if (known) bindsAlone[t] |= static_cast<uint8_t>(1 << side);
        }
    looks.assign(static_cast<std::size_t>(tileTypes.Count()), 0);
    for (int t = 0; t < tileTypes.Count(); ++t)
        looks[t] = static_cast<uint8_t>(outputs[t] | bindsAlone[t] << 4);
}

void Simulator::SetBounds() {
    originX = seeds[0].x;
    originY = seeds[0].y;
    // The bounds relative to the origin, within reach of it, computed without overflow.
    auto relative = [](long long v, long long origin) {
        if (origin > 0 && v < std::numeric_limits<long long>::min() + origin) return -kReach;
        if (origin < 0 && v > std::numeric_limits<long long>::max() + origin) return kReach;
        return v - origin;
    };
    // The reach: within 2^30 of the origin and within the coordinate limit; the bounds inside it.
    reachMinX = ClampReach(-kCoordinateLimit - originX);
    reachMaxX = ClampReach(kCoordinateLimit - originX);
    reachMinY = ClampReach(-kCoordinateLimit - originY);
    reachMaxY = ClampReach(kCoordinateLimit - originY);
    boundMinX = reachMinX;
    boundMaxX = reachMaxX;
    boundMinY = reachMinY;
    boundMaxY = reachMaxY;
    if (options.bounded) {
        boundMinX = std::max(reachMinX, ClampReach(relative(options.box.minX, originX)));
        boundMaxX = std::min(reachMaxX, ClampReach(relative(options.box.maxX, originX)));
        boundMinY = std::max(reachMinY, ClampReach(relative(options.box.minY, originY)));
        boundMaxY = std::min(reachMaxY, ClampReach(relative(options.box.maxY, originY)));
    }
}

void Simulator::Reset() {
    if (types) {
        NullSink placedBefore;  // the seeds were placed once by Start: they fit
        PlaceSeeds(placedBefore);
    }
}

void Simulator::Clear() {
    const bool wide = types && CellBytesFor(*types) == 4;
    grid.Clear(wide);
    typeMask = wide ? CellLayout<uint32_t>::kTypeMask : CellLayout<uint16_t>::kTypeMask;
    wideFaces = types && types->faceGlue.size() >= 0xFFFF;
    const Brief none = {-1, 0, 0, 0, 0};
    memo.entries.assign(wideFaces ? 0 : std::size_t(1) << kMemoBits, MemoEntry{kNoMemo, none});
    memo.wide.assign(wideFaces ? std::size_t(1) << kMemoBits : 0, WideMemoEntry{kNoMemo, kNoMemo, none});
    memo.others.assign(std::size_t(1) << kMemoBits, -1);
    competitions.clear();
    competitionTypes = 0;
    frontier.assign(1024, 0);
    head = count = stale = 0;
    chunkInBounds.clear();
    std::vector<uint64_t>().swap(marks);
    random.seed(options.randomSeed);
    nextDraw = random();
    placed = outside = beyond = 0;
    lastX = lastY = 0;
    orders.clear();
    minX = minY = 0;
    maxX = maxY = -1;
    log = ProblemLog();
    diverged = false;
    checksDone = false;
}

bool Simulator::PlaceSeeds(MessageSink& out) {
    Clear();
    const bool wide = grid.Wide();
    for (const SeedPlacement& s : seeds) {
        const int32_t x = static_cast<int32_t>(s.x - originX), y = static_cast<int32_t>(s.y - originY);
        const uint32_t index = grid.IndexOrMake(x >> ChunkGrid::kChunkBits, y >> ChunkGrid::kChunkBits);
        NoteChunks();
        if (TileOfCell(grid.CellAt(index, ChunkGrid::Offset(x, y))) >= 0) {
            Say(out, MessageKind::Error) << "Two seed tiles lie at (" << s.x << ", " << s.y << ").\n";
            Clear();
            return false;
        }
        Site site;
        if (wide) {
            GatherSite<uint32_t>(index, x, y, site);
            grid.CellsOf<uint32_t>(index)[ChunkGrid::Offset(x, y)] =
                CellLayout<uint32_t>::TileCell(s.type, 0);
        } else {
            GatherSite<uint16_t>(index, x, y, site);
            grid.CellsOf<uint16_t>(index)[ChunkGrid::Offset(x, y)] =
                CellLayout<uint16_t>::TileCell(s.type, 0);
        }
        ++placed;
        lastX = x;
        lastY = y;
        if (options.recordOrder) RecordOrder(index, ChunkGrid::Offset(x, y));
        Extend(x, y);
        if (options.checks) CheckPlaced(x, y, index, s.type, 0, true, 0, site, true);
        grid.Touch(index);
    }
    for (const SeedPlacement& s : seeds) {
        const int32_t x = static_cast<int32_t>(s.x - originX), y = static_cast<int32_t>(s.y - originY);
        for (int side = 0; side < 4; ++side) {
            const int32_t nx = x + kDx[side], ny = y + kDy[side];
            const uint32_t index = grid.IndexOrMake(nx >> ChunkGrid::kChunkBits, ny >> ChunkGrid::kChunkBits);
            NoteChunks();
            if (wide)
                QueueIfAttachable<uint32_t>(index, nx, ny);
            else
                QueueIfAttachable<uint16_t>(index, nx, ny);
        }
    }
    return true;
}

inline void Simulator::PushFrontier(uint64_t entry) {
    if (count == frontier.size()) GrowFrontier();
    frontier[(head + count) & (frontier.size() - 1)] = entry;
    ++count;
}

// The frontier is full: its ring is unrolled into a list twice the size.
void Simulator::GrowFrontier() {
    std::vector<uint64_t> larger(frontier.size() * 2);
    for (std::size_t i = 0; i < count; ++i) larger[i] = frontier[(head + i) & (frontier.size() - 1)];
    frontier.swap(larger);
    head = 0;
}

// An empty position (x, y) that something can attach at joins the frontier (or, outside the
// bounds, the count of attachable positions there).
template <class Cell>
void Simulator::QueueIfAttachable(uint32_t index, int32_t x, int32_t y) {
    Cell& cell = grid.CellsOf<Cell>(index)[ChunkGrid::Offset(x, y)];
    if (cell != ChunkGrid::kEmpty) return;
    Site site;
    GatherSite<Cell>(index, x, y, site);
    if (Attachable(site, memo).count == 0) {
        std::vector<Choice> doubles;
        if (types->HasDoubles()) DoublesAt(x, y, site, doubles);
        if (doubles.empty()) {
            Mark(index, ChunkGrid::Offset(x, y));
            return;
        }
    }
    if (InBounds(x, y)) {
        cell = CellLayout<Cell>::kQueued;
        Unmark(index, ChunkGrid::Offset(x, y));
        PushFrontier(Entry(index, ChunkGrid::Offset(x, y)));
    } else {
        cell = CellLayout<Cell>::kOutside;
        CountOutside(x, y);
    }
}

void Simulator::SetReference(const Simulator* other, int number) {
    reference = other;
    orderNumber = number;
}

// The site at offset at of chunk, for a position whose neighbours all lie in that chunk.
template <class Cell>
inline void Simulator::GatherInside(const Cell* chunk, int32_t at, Site& site) const {
    const uint32_t* faces = cellFaces.data();
    site.cell[0] = chunk[at + ChunkGrid::kChunkSide];
    site.cell[1] = chunk[at + 1];
    site.cell[2] = chunk[at - ChunkGrid::kChunkSide];
    site.cell[3] = chunk[at - 1];
    for (int s = 0; s < 4; ++s)
        site.face[s] = faces[(site.cell[s] & CellLayout<Cell>::kTypeMask) * 4 + Opposite(s)];
}

// The site at (x, y), in chunk index: its neighbours across the chunk's edge are read from the
// linked neighbour chunks.
template <class Cell>
void Simulator::GatherSite(uint32_t index, int32_t x, int32_t y, Site& site) const {
    const Cell* cells = grid.CellsOf<Cell>(index);
    if (InsideChunk(x, y)) {
        GatherInside(cells, ChunkGrid::Offset(x, y), site);
        return;
    }
    const int32_t innerX = x & (ChunkGrid::kChunkSide - 1), innerY = y & (ChunkGrid::kChunkSide - 1);
    const bool inside[4] = {
        innerY<ChunkGrid::kChunkSide - 1, innerX<ChunkGrid::kChunkSide - 1, innerY> 0, innerX> 0};
    const uint32_t* faces = cellFaces.data();
    for (int s = 0; s < 4; ++s) {
        const int32_t at = ChunkGrid::Offset(x + kDx[s], y + kDy[s]);
        if (inside[s]) {
            site.cell[s] = cells[at];
        } else {
            const uint32_t other = grid.Neighbour(index, s);
            site.cell[s] = other == ChunkGrid::kNoChunk ? ChunkGrid::kEmpty : grid.CellsOf<Cell>(other)[at];
        }
        site.face[s] = faces[(site.cell[s] & CellLayout<Cell>::kTypeMask) * 4 + Opposite(s)];
    }
}

inline Strength Simulator::BondStrength(const TileGlues& tile, const Site& site) const {
    Strength total;
    for (int s = 0; s < 4; ++s) {
        const uint32_t face = site.face[s];
        if (face != 0)
            total += types->Bond(tile.glue[s], tile.strength[s], glueOfFace[face], strengthOfFace[face]);
    }
    return total;
}

Simulator::Found Simulator::FindAttachable(const Site& site) const {
    Found found = {-1, 0, -1, 0, Strength()};
    const TileGlues* glues = types->glues.data();
    int32_t glue[4];
    Strength strength[4];
    for (int s = 0; s < 4; ++s) {
        glue[s] = glueOfFace[site.face[s]];
        strength[s] = strengthOfFace[site.face[s]];
    }
    // The types that bind across side s are in the lists of the glue it faces and of that
    // glue's partners.
    auto weigh = [&](int s, int32_t listGlue) {
        for (const int32_t *t = types->CandidatesBegin(s, listGlue), *end = types->CandidatesEnd(s, listGlue);
             t != end; ++t) {
            const TileGlues& tile = glues[*t];
            if (types->IsHalf(*t)) continue;  // a half attaches only with its double tile
            if (types->Bond(tile.glue[s], tile.strength[s], glue[s], strength[s]) <= 0) continue;
            // A type that also binds through an earlier side was weighed with that side's lists.
            bool seen = false;
            for (int e = 0; e < s && !seen; ++e)
                seen = types->Bond(tile.glue[e], tile.strength[e], glue[e], strength[e]) > 0;
            if (seen) continue;
            if (BondStrength(tile, site) < options.temperature) continue;
            ++found.count;
            if (found.first < 0 || *t < found.first) {
                if (found.first >= 0) found.other = found.first;
                found.first = *t;
            } else if (found.other < 0 || *t < found.other) {
                found.other = *t;
            }
        }
    };
    for (int s = 0; s < 4; ++s) {
        if (glue[s] == kNoGlue) continue;
        if (strength[s] > 0) weigh(s, glue[s]);
        for (const GluePartner *p = types->PartnersBegin(glue[s]), *end = types->PartnersEnd(glue[s]);
             p != end; ++p)
            weigh(s, p->glue);
    }
    if (found.first >= 0) InputsOf(found.first, site, found.inputs, found.inputStrength);
    return found;
}

void Simulator::InputsOf(int type, const Site& site, int32_t& inputs, Strength& strength) const {
    const TileGlues& tile = types->glues[type];
    inputs = 0;
    strength = 0;
    for (int s = 0; s < 4; ++s) {
        const uint32_t face = site.face[s];
        if (face == 0) continue;
        const Strength bond =
            types->Bond(tile.glue[s], tile.strength[s], glueOfFace[face], strengthOfFace[face]);
        if (bond > 0) {
            inputs |= 1 << s;
            strength += bond;
        }
    }
}

int Simulator::NthAttachable(const Site& site, int n) const {
    std::vector<int32_t> all;
    AttachableTypes(site, all);
    return all[static_cast<std::size_t>(n)];
}

void Simulator::AttachableTypes(const Site& site, std::vector<int32_t>& all) const {
    // Every type that binds here appears in the list of one of the sides it binds through: the
    // lists are merged and duplicates dropped.
    all.clear();
    auto gather = [&](int s, int32_t listGlue) {
        for (const int32_t *t = types->CandidatesBegin(s, listGlue), *end = types->CandidatesEnd(s, listGlue);
             t != end; ++t)
            if (!types->IsHalf(*t) && BondStrength(types->glues[*t], site) >= options.temperature)
                all.push_back(*t);
    };
    for (int s = 0; s < 4; ++s) {
        const int32_t glue = glueOfFace[site.face[s]];
        if (glue == kNoGlue) continue;
        if (strengthOfFace[site.face[s]] > 0) gather(s, glue);
        for (const GluePartner *p = types->PartnersBegin(glue), *end = types->PartnersEnd(glue); p != end;
             ++p)
            gather(s, p->glue);
    }
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
}

template <class Visit>
void Simulator::ForListed(int s, int32_t g, Visit&& visit) const {
    if (g == kNoGlue) return;
    for (const int32_t *t = types->CandidatesBegin(s, g), *end = types->CandidatesEnd(s, g); t != end; ++t)
        visit(*t);
    for (const GluePartner *p = types->PartnersBegin(g), *end = types->PartnersEnd(g); p != end; ++p)
        for (const int32_t *t = types->CandidatesBegin(s, p->glue), *end2 = types->CandidatesEnd(s, p->glue);
             t != end2; ++t)
            visit(*t);
}

void Simulator::SiteAt(int32_t x, int32_t y, Site& site) const {
    for (int s = 0; s < 4; ++s) {
        site.cell[s] = grid.Get(x + kDx[s], y + kDy[s]);
        site.face[s] = cellFaces[(site.cell[s] & typeMask) * 4 + Opposite(s)];
    }
}

void Simulator::DoublesAt(int32_t x, int32_t y, const Site& site, std::vector<Choice>& into) const {
    if (options.maxTiles - placed < 2 || !InBounds(x, y)) return;
    std::vector<int32_t> halves;  // the half types that could lie at (x, y)
    for (int k = 0; k < 4; ++k) {
        const int32_t qx = x + kDx[k], qy = y + kDy[k];
        if ((site.cell[k] & typeMask) != 0 || !InBounds(qx, qy)) continue;
        Site across;
        SiteAt(qx, qy, across);
        // Halves at (x, y) with their inner side k, found through the faces of either position.
        halves.clear();
        for (int s = 0; s < 4; ++s) {
            if (s != k)
                ForListed(s, glueOfFace[site.face[s]], [&](int32_t t) {
                    if (types->IsHalf(t) && types->innerSide[t] == k) halves.push_back(t);
                });
            if (s != Opposite(k))
                ForListed(s, glueOfFace[across.face[s]], [&](int32_t u) {
                    if (types->IsHalf(u) && types->innerSide[u] == Opposite(k))
                        halves.push_back(types->otherHalf[u]);
                });
        }
        std::sort(halves.begin(), halves.end());
        halves.erase(std::unique(halves.begin(), halves.end()), halves.end());
        for (int32_t t : halves) {
            const Strength bond =
                BondStrength(types->glues[t], site) + BondStrength(types->glues[types->otherHalf[t]], across);
            if (bond >= options.temperature) into.push_back({t, k});
        }
    }
}

template <class Cell>
void Simulator::LookAroundAll(int32_t x, int32_t y, uint32_t index) {
    for (int s = 0; s < 4; ++s) {
        const int32_t nx = x + kDx[s], ny = y + kDy[s];
        uint32_t where = grid.Find(nx >> ChunkGrid::kChunkBits, ny >> ChunkGrid::kChunkBits);
        if (where == ChunkGrid::kNoChunk) {
            where = grid.IndexOrMake(nx >> ChunkGrid::kChunkBits, ny >> ChunkGrid::kChunkBits);
            NoteChunks();
        }
        (void)index;
        QueueIfAttachable<Cell>(where, nx, ny);
    }
}

template <class Cell>
void Simulator::PlaceDouble(int32_t x, int32_t y, uint32_t index, int type, int side, const Site& site) {
    const int32_t qx = x + kDx[side], qy = y + kDy[side];
    uint32_t qIndex = grid.Find(qx >> ChunkGrid::kChunkBits, qy >> ChunkGrid::kChunkBits);
    if (qIndex == ChunkGrid::kNoChunk) {
        qIndex = grid.IndexOrMake(qx >> ChunkGrid::kChunkBits, qy >> ChunkGrid::kChunkBits);
        NoteChunks();
    }
    Site across;
    SiteAt(qx, qy, across);  // read before the first half is placed: the inner sides face nothing
    const int other = types->otherHalf[type];
    int32_t inputs = 0, inputsAcross = 0;
    Strength bond, bondAcross;
    InputsOf(type, site, inputs, bond);
    InputsOf(other, across, inputsAcross, bondAcross);
    Cell& cell = grid.CellsOf<Cell>(index)[ChunkGrid::Offset(x, y)];
    Cell& cellAcross = grid.CellsOf<Cell>(qIndex)[ChunkGrid::Offset(qx, qy)];
    if (cellAcross == CellLayout<Cell>::kQueued) ++stale;
    cell = CellLayout<Cell>::TileCell(type, inputs);
    cellAcross = CellLayout<Cell>::TileCell(other, inputsAcross);
    Unmark(qIndex, ChunkGrid::Offset(qx, qy));
    // The halves count as two tiles placed one after the other, the first half first.
    ++placed;
    if (options.recordOrder) RecordOrder(index, ChunkGrid::Offset(x, y));
    ++placed;
    if (options.recordOrder) RecordOrder(qIndex, ChunkGrid::Offset(qx, qy));
    lastX = qx;
    lastY = qy;
    Extend(x, y);
    Extend(qx, qy);
    // The unit's bond is weighed as one: only the mismatches of each half are looked for.
    if (options.checks) {
        CheckPlaced(x, y, index, type, inputs, true, 0, site, true);
        CheckPlaced(qx, qy, qIndex, other, inputsAcross, true, 0, across, true);
    }
    grid.Touch(index);
    grid.Touch(qIndex);
    LookAroundAll<Cell>(x, y, index);
    LookAroundAll<Cell>(qx, qy, qIndex);
}

template <class Cell>
long long Simulator::RunWithDoubles(long long attachments) {
    long long made = 0;
    const bool fifo = options.order == GrowthOrder::Fifo;
    const long long limit = std::min(attachments, options.maxTiles - placed);
    std::vector<int32_t> singles;
    std::vector<Choice> choices;
    while (made < limit && !diverged && count > 0 && placed < options.maxTiles) {
        uint64_t entry;
        if (fifo) {
            entry = frontier[head];
            head = (head + 1) & (frontier.size() - 1);
        } else {
            const std::size_t pick = static_cast<std::size_t>(Draw() % count);
            entry = frontier[pick];
            frontier[pick] = frontier[count - 1];
        }
        --count;
        const uint32_t index = static_cast<uint32_t>(entry >> kOffsetBits);
        const int32_t at = static_cast<int32_t>(entry & ((1 << kOffsetBits) - 1));
        Cell* chunk = grid.CellsOf<Cell>(index);
        if ((chunk[at] & CellLayout<Cell>::kTypeMask) != 0) {  // filled by a double tile's other half
            --stale;
            continue;
        }
        const int32_t x = grid.ChunkX(index) * ChunkGrid::kChunkSide + (at & (ChunkGrid::kChunkSide - 1));
        const int32_t y = grid.ChunkY(index) * ChunkGrid::kChunkSide + (at >> ChunkGrid::kChunkBits);
        Site site;
        GatherSite<Cell>(index, x, y, site);
        AttachableTypes(site, singles);
        choices.clear();
        for (int32_t t : singles) choices.push_back({t, -1});
        DoublesAt(x, y, site, choices);
        if (choices.empty()) {
            // A double tile that could attach here when the position was queued has lost its room.
            chunk[at] = ChunkGrid::kEmpty;
            Mark(index, at);
            continue;
        }
        std::sort(choices.begin(), choices.end());
        const std::size_t pick =
            fifo || choices.size() == 1 ? 0 : static_cast<std::size_t>(Draw() % choices.size());
        const Choice chosen = choices[pick];
        if (choices.size() > 1) {
            Problem p;
            p.kind = ProblemKind::Competition;
            p.x = originX + x;
            p.y = originY + y;
            p.tile = chosen.type;
            p.other = choices[pick == 0 ? 1 : 0].type;
            p.value = static_cast<long long>(choices.size());
            Report(p);
        }
        if (reference) CompareWithReference(originX + x, originY + y, chosen.type);
        if (chosen.side < 0) {
            Found found = {chosen.type, 1, -1, 0, Strength()};
            InputsOf(chosen.type, site, found.inputs, found.inputStrength);
            Place(x, y, index, chunk[at], BriefOf(found, site), site);
            grid.Touch(index);
            LookAroundAll<Cell>(x, y, index);
            ++made;
        } else {
            PlaceDouble<Cell>(x, y, index, chosen.type, chosen.side, site);
            made += 2;
        }
    }
    return made;
}

Simulator::Brief Simulator::BriefOf(const Found& found, const Site& site) const {
    Brief brief;
    brief.first = found.first;
    brief.count = static_cast<uint8_t>(std::min(found.count, 2));
    brief.inputs = static_cast<uint8_t>(found.inputs);
    brief.exact = found.inputStrength == options.temperature ? 1 : 0;
    brief.checkSides =
        static_cast<uint8_t>(found.first >= 0 ? CheckSidesOf(found.first, found.inputs, site) : 0);
    return brief;
}

int Simulator::CheckSidesOf(int type, int inputs, const Site& site) const {
    const uint32_t* own = cellFaces.data() + static_cast<std::size_t>(type + 1) * 4;
    int sides = 0;
    for (int s = 0; s < 4; ++s) {
        const uint32_t face = site.face[s];
        if (face == 0) continue;
        if (face != own[s]) sides |= 1 << s;
        if (!(inputs & (1 << s)) && (face != noGlueFace || own[s] != noGlueFace)) sides |= 16 << s;
    }
    return sides;
}

template <class Cell>
inline Simulator::Brief Simulator::AttachableInside(const Cell* chunk, int32_t at) {
    const uint16_t* toward = narrowFaces.data();
    const uint32_t mask = CellLayout<Cell>::kTypeMask;
    const uint64_t key = toward[(chunk[at + ChunkGrid::kChunkSide] & mask) * 4] |
                         static_cast<uint64_t>(toward[(chunk[at + 1] & mask) * 4 + 1]) << 16 |
                         static_cast<uint64_t>(toward[(chunk[at - ChunkGrid::kChunkSide] & mask) * 4 + 2])
                             << 32 |
                         static_cast<uint64_t>(toward[(chunk[at - 1] & mask) * 4 + 3]) << 48;
    MemoEntry& entry = memo.entries[(key * 0x9E3779B97F4A7C15ULL) >> (64 - kMemoBits)];
    if (entry.key != key) {
        Site site;
        for (int s = 0; s < 4; ++s) site.face[s] = static_cast<uint32_t>(key >> (16 * s)) & 0xFFFF;
        const std::size_t slot = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> (64 - kMemoBits));
        const Found found = FindAttachable(site);
        entry.key = key;
        entry.brief = BriefOf(found, site);
        memo.others[slot] = found.other;
    }
    return entry.brief;
}

inline Simulator::Brief Simulator::Attachable(const Site& site, Memo& table, int32_t* other) const {
    if (!wideFaces) {
        const uint64_t key = site.face[0] | (static_cast<uint64_t>(site.face[1]) << 16) |
                             (static_cast<uint64_t>(site.face[2]) << 32) |
                             (static_cast<uint64_t>(site.face[3]) << 48);
        const uint64_t hash = key * 0x9E3779B97F4A7C15ULL;
        const std::size_t slot = static_cast<std::size_t>(hash >> (64 - kMemoBits));
        MemoEntry& entry = table.entries[slot];
        if (entry.key != key) {
            const Found found = FindAttachable(site);
            entry.key = key;
            entry.brief = BriefOf(found, site);
            table.others[slot] = found.other;
        }
        if (other) *other = table.others[slot];
        return entry.brief;
    }
    const uint64_t low = site.face[0] | (static_cast<uint64_t>(site.face[1]) << 32);
    const uint64_t high = site.face[2] | (static_cast<uint64_t>(site.face[3]) << 32);
    const uint64_t hash = (low * 0x9E3779B97F4A7C15ULL) ^ (high * 0xC2B2AE3D27D4EB4FULL);
    const std::size_t slot =
        static_cast<std::size_t>((hash ^ (hash >> 29)) & ((std::size_t(1) << kMemoBits) - 1));
    WideMemoEntry& entry = table.wide[slot];
    if (entry.low != low || entry.high != high) {
        const Found found = FindAttachable(site);
        entry.low = low;
        entry.high = high;
        entry.brief = BriefOf(found, site);
        table.others[slot] = found.other;
    }
    if (other) *other = table.others[slot];
    return entry.brief;
}

// A tile placed at (x, y): the cell, the count and the bounding box; the checks only when the
// site shows a mismatch or the tile bound with more than the temperature, both remembered with
// the lookup.
template <class Cell>
inline void Simulator::Place(int32_t x, int32_t y, uint32_t index, Cell& cell, const Brief& found,
                             const Site& site) {
    cell = CellLayout<Cell>::TileCell(found.first, found.inputs);
    ++placed;
    lastX = x;
    lastY = y;
    if (options.recordOrder) RecordOrder(index, ChunkGrid::Offset(x, y));
    if (x < minX || x > maxX || y < minY || y > maxY) Extend(x, y);
    if (options.checks && (found.checkSides != 0 || found.exact == 0))
        CheckPlaced(x, y, index, found.first, found.inputs, found.exact != 0, found.checkSides >> 4, site,
                    false);
}

void Simulator::Extend(int32_t x, int32_t y) {
    if (maxX < minX) {
        minX = maxX = x;
        minY = maxY = y;
    } else {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
}

void Simulator::RecordOrder(uint32_t index, int32_t at) {
    if (index >= orders.size()) orders.resize(std::max<std::size_t>(index + 1, orders.size() * 2));
    std::unique_ptr<uint32_t[]>& numbers = orders[index];
    if (!numbers) numbers.reset(new uint32_t[ChunkGrid::kChunkCells]());
    numbers[at] = placed <= 0xFFFFFFFFLL ? static_cast<uint32_t>(placed) : 0;
}

void Simulator::CheckPlaced(int32_t x, int32_t y, uint32_t index, int type, int inputs, bool exact,
                            int looseSides, const Site& site, bool seed) {
    const TileGlues& tile = types->glues[type];
    if (!seed && !exact) {
        Problem p;
        p.kind = ProblemKind::InputStrength;
        p.x = originX + x;
        p.y = originY + y;
        p.tile = type;
        p.side = inputs;
        int32_t sides = 0;
        Strength strength;
        InputsOf(type, site, sides, strength);
        p.strength = strength;
        Report(p);
    }
    // Every pair of abutting tiles is looked at once, when the second of them is placed. Two
    // faces are the same number exactly when they show the same glue with the same strength, or
    // no glue: such a pair (or a side facing no tile, face 0) is no mismatch.
    const uint32_t* own = cellFaces.data() + static_cast<std::size_t>(type + 1) * 4;
    for (int s = 0; s < 4; ++s) {
        if (site.face[s] == own[s] || site.face[s] == 0) continue;
        const int32_t g = tile.glue[s], facing = glueOfFace[site.face[s]];
        const Strength facingStrength = strengthOfFace[site.face[s]];
        if (g == facing && (g == kNoGlue || tile.strength[s] == facingStrength)) continue;
        if (g != facing && g != kNoGlue && facing != kNoGlue && types->HasPartner(g, facing)) continue;
        Problem p;
        p.x = originX + x;
        p.y = originY + y;
        p.tile = type;
        p.other = TileOfCell(site.cell[s]);
        p.side = s;
        if (g == kNoGlue || facing == kNoGlue) {
            p.kind = ProblemKind::GlueFacingNoGlue;
            p.strength = g == kNoGlue ? facingStrength : tile.strength[s];
            ++log.glueFacingNoGlueByStrength[p.strength];
        } else {
            p.kind = g != facing ? ProblemKind::DifferentGlues : ProblemKind::UnequalStrengths;
            p.strength = tile.strength[s];
        }
        Report(p);
    }
    for (int s = 0; s < 4; ++s) {
        if (!(looseSides & (1 << s))) continue;
        if (site.face[s] != noGlueFace) Mark(index, ChunkGrid::Offset(x, y));
        if (own[s] == noGlueFace) continue;
        // The tile across the side, in this chunk or the one beside it.
        const int32_t nx = x + kDx[s], ny = y + kDy[s];
        const bool here = (nx >> ChunkGrid::kChunkBits) == (x >> ChunkGrid::kChunkBits) &&
                          (ny >> ChunkGrid::kChunkBits) == (y >> ChunkGrid::kChunkBits);
        Mark(here ? index : grid.Neighbour(index, s), ChunkGrid::Offset(nx, ny));
    }
}

void Simulator::NoteChunks() {
    if (options.checks) marks.resize(grid.ChunkCount() * kMarkWords, 0);
    for (std::size_t i = chunkInBounds.size(); i < grid.ChunkCount(); ++i) {
        const uint32_t index = static_cast<uint32_t>(i);
        const int32_t x0 = grid.ChunkX(index) * ChunkGrid::kChunkSide,
                      y0 = grid.ChunkY(index) * ChunkGrid::kChunkSide;
        chunkInBounds.push_back(
            InBounds(x0, y0) && InBounds(x0 + ChunkGrid::kChunkSide - 1, y0 + ChunkGrid::kChunkSide - 1) ? 1
                                                                                                         : 0);
    }
}

template <class Cell>
inline void Simulator::LookAround(int32_t x, int32_t y, int type, Cell* chunk, uint32_t index) {
    const int sides = outputs[type];
    for (int s = 0; s < 4; ++s) {
        if (!(sides & (1 << s))) continue;
        const int32_t nx = x + kDx[s], ny = y + kDy[s];
        if (!InsideChunk(nx, ny)) {
            // The neighbour may lie in the chunk beside this one, made now when it is not there yet.
            uint32_t where = index;
            if ((nx >> ChunkGrid::kChunkBits) != (x >> ChunkGrid::kChunkBits) ||
                (ny >> ChunkGrid::kChunkBits) != (y >> ChunkGrid::kChunkBits)) {
                where = grid.Neighbour(index, s);
                if (where == ChunkGrid::kNoChunk) {
                    where = grid.IndexOrMake(nx >> ChunkGrid::kChunkBits, ny >> ChunkGrid::kChunkBits);
                    NoteChunks();
                }
            }
            QueueIfAttachable<Cell>(where, nx, ny);
            continue;
        }
        // Its neighbours, (x, y) among them, lie in its chunk: the chunk of (x, y).
        const int32_t at = ChunkGrid::Offset(nx, ny);
        if (chunk[at] != ChunkGrid::kEmpty) continue;
        // The position was not attachable before this tile came; whether it is now depends on
        // its four neighbours alone, and on this tile's glue alone when that binds by itself.
        if (!(bindsAlone[type] & (1 << s))) {
            Site site;
            GatherInside(chunk, at, site);
            if (Attachable(site, memo).count == 0) {
                Mark(index, at);
                continue;
            }
        }
        if (InBounds(nx, ny)) {
            chunk[at] = CellLayout<Cell>::kQueued;
            Unmark(index, at);
            PushFrontier(Entry(index, at));
        } else {
            chunk[at] = CellLayout<Cell>::kOutside;
            CountOutside(nx, ny);
        }
    }
}

// The neighbour at offset next of chunk, across side of a tile with the look-around bits sides.
// Always inlined: the compiler otherwise calls it four times a tile, and the inlined loop places
// about 6% more tiles a second.
template <class Cell>
[[gnu::always_inline]] inline void Simulator::LookInside(int sides, int side, int32_t next, Cell* chunk,
                                                         uint32_t index) {
    if (!(sides & (1 << side)) || chunk[next] != ChunkGrid::kEmpty) return;
    if (!(sides & (16 << side))) {
        Site site;
        if (!wideFaces ? AttachableInside(chunk, next).count == 0
                       : (GatherInside(chunk, next, site), Attachable(site, memo).count == 0)) {
            Mark(index, next);
            return;
        }
    }
    chunk[next] = CellLayout<Cell>::kQueued;
    Unmark(index, next);
    PushFrontier(Entry(index, next));
}

// Always inlined in the growth loop too, as LookInside is.
template <class Cell>
[[gnu::always_inline]] inline void Simulator::LookAroundInside(int32_t at, int type, Cell* chunk,
                                                               uint32_t index) {
    const int sides = looks[type];
    LookInside(sides, 0, at + ChunkGrid::kChunkSide, chunk, index);
    LookInside(sides, 1, at + 1, chunk, index);
    LookInside(sides, 2, at - ChunkGrid::kChunkSide, chunk, index);
    LookInside(sides, 3, at - 1, chunk, index);
}

long long Simulator::Run(long long attachments) {
    if (!types) return 0;
    if (types->HasDoubles())
        return grid.Wide() ? RunWithDoubles<uint32_t>(attachments) : RunWithDoubles<uint16_t>(attachments);
    return grid.Wide() ? RunCells<uint32_t>(attachments) : RunCells<uint16_t>(attachments);
}

// A position where several tile types can attach: FIFO order places the first of them in file
// order; random order draws one uniformly (the next output of the random generator, modulo their
// number, indexing them in file order). found becomes the type to place. Reported as a
// competition, with the first other type in file order.
void Simulator::Compete(int32_t x, int32_t y, const Site& site, bool fifo, Brief& found) {
    const std::vector<int32_t>& all = CompetitorsAt(site);
    const int32_t count = static_cast<int32_t>(all.size());
    Problem p;
    p.kind = ProblemKind::Competition;
    p.x = originX + x;
    p.y = originY + y;
    p.tile = all[0];
    p.other = all[1];
    p.value = count;
    if (!fifo) {
        const int pick = static_cast<int>(Draw() % static_cast<uint64_t>(count));
        if (pick > 0) {
            Found chosen = {all[static_cast<std::size_t>(pick)], count, all[0], 0, Strength()};
            InputsOf(chosen.first, site, chosen.inputs, chosen.inputStrength);
            found = BriefOf(chosen, site);
            p.tile = chosen.first;
            p.other = all[0];
        }
    }
    Report(p);
}

const std::vector<int32_t>& Simulator::CompetitorsAt(const Site& site) {
    const std::pair<uint64_t, uint64_t> key(site.face[0] | (static_cast<uint64_t>(site.face[1]) << 32),
                                            site.face[2] | (static_cast<uint64_t>(site.face[3]) << 32));
    auto found = competitions.find(key);
    if (found != competitions.end()) return found->second;
    std::vector<int32_t> all;
    AttachableTypes(site, all);
    // Bounded: a tileset with many sites of many competitors starts the list afresh.
    if (competitionTypes + all.size() > kMaxCompetitionTypes) {
        competitions.clear();
        competitionTypes = 0;
    }
    competitionTypes += all.size();
    return competitions.emplace(key, std::move(all)).first->second;
}

// Asks the processor for the cache lines of the cells a frontier entry's site and its
// neighbours' sites read, rows y - 2 to y + 2 of its chunk, ahead of their use.
template <class Cell>
inline void Simulator::PrefetchSite(uint64_t entry) const {
    const uint32_t index = static_cast<uint32_t>(entry >> kOffsetBits);
    const int32_t at = static_cast<int32_t>(entry & ((1 << kOffsetBits) - 1));
    const Cell* cells = grid.CellsOf<Cell>(index);
    for (int32_t row = -kPrefetchRows; row <= kPrefetchRows; ++row) {
        const int32_t offset = at + row * ChunkGrid::kChunkSide;
        if (offset >= 0 && offset < ChunkGrid::kChunkCells) __builtin_prefetch(cells + offset);
    }
}

template <class Cell>
long long Simulator::RunCells(long long attachments) {
    long long made = 0;
    const bool fifo = options.order == GrowthOrder::Fifo;
    const long long limit = std::min(attachments, options.maxTiles - placed);
    while (made < limit && !diverged && count > 0) {
        uint64_t entry;
        if (fifo) {
            entry = frontier[head];
            head = (head + 1) & (frontier.size() - 1);
            if (count > kAhead) PrefetchSite<Cell>(frontier[(head + kAhead) & (frontier.size() - 1)]);
        } else {
            // head stays 0 in random order: the list is frontier[0, count).
            const std::size_t pick = static_cast<std::size_t>(Draw() % count);
            entry = frontier[pick];
            frontier[pick] = frontier[count - 1];
            // The next step picks nextDraw modulo the list's length then: this one's, less the
            // entry taken, plus the positions queued now, most often one.
            if (count > kAhead) {
                const std::size_t next = static_cast<std::size_t>(nextDraw % count);
                if (next < count - 1) PrefetchSite<Cell>(frontier[next]);
            }
        }
        --count;
        const uint32_t index = static_cast<uint32_t>(entry >> kOffsetBits);
        const int32_t at = static_cast<int32_t>(entry & ((1 << kOffsetBits) - 1));
        Cell* chunk = grid.CellsOf<Cell>(index);
        const int32_t x = grid.ChunkX(index) * ChunkGrid::kChunkSide + (at & (ChunkGrid::kChunkSide - 1));
        const int32_t y = grid.ChunkY(index) * ChunkGrid::kChunkSide + (at >> ChunkGrid::kChunkBits);
        // Inside the chunk the lookup needs the four faces alone; the site is read when a
        // competition or the checks need it.
        Site site;
        const bool byKey = !wideFaces && InsideAt(at);
        Brief found;
        if (byKey) {
            found = AttachableInside(chunk, at);
        } else {
            GatherSite<Cell>(index, x, y, site);
            found = Attachable(site, memo);
        }
        if (byKey && (found.count > 1 || (options.checks && (found.checkSides != 0 || found.exact == 0))))
            GatherInside(chunk, at, site);
        if (found.count > 1) Compete(x, y, site, fifo, found);
        if (reference) CompareWithReference(originX + x, originY + y, found.first);
        Place(x, y, index, chunk[at], found, site);
        grid.Touch(index);
        if (DeepInside(at) && chunkInBounds[index])
            LookAroundInside(at, found.first, chunk, index);
        else
            LookAround(x, y, found.first, chunk, index);
        ++made;
    }
    return made;
}

bool Simulator::Finished() const {
    return !types || diverged || count == stale || placed >= options.maxTiles;
}

long long Simulator::FrontierSize() const { return static_cast<long long>(count - stale); }

void Simulator::Report(const Problem& problem) { Record(log, problem, true); }

void Simulator::Record(ProblemLog& into, const Problem& problem, bool tell) const {
    const int kind = static_cast<int>(problem.kind);
    ++into.counts[kind];
    if (static_cast<int>(into.first[kind].size()) < options.keepProblems) into.first[kind].push_back(problem);
    if (tell && listener) listener(problem);
}

int Simulator::TileAt(long long x, long long y) const {
    // No tile lies beyond the coordinate limit; within it the differences cannot overflow.
    if (!types || x < -kCoordinateLimit || x > kCoordinateLimit || y < -kCoordinateLimit ||
        y > kCoordinateLimit)
        return -1;
    const long long rx = x - originX, ry = y - originY;
    if (rx < -kReach || rx > kReach || ry < -kReach || ry > kReach) return -1;
    return TileOfCell(grid.Get(static_cast<int32_t>(rx), static_cast<int32_t>(ry)));
}

int Simulator::InputSidesAt(long long x, long long y) const {
    if (TileAt(x, y) < 0) return 0;
    const uint32_t cell = grid.Get(static_cast<int32_t>(x - originX), static_cast<int32_t>(y - originY));
    return grid.Wide() ? CellLayout<uint32_t>::InputsOf(cell) : CellLayout<uint16_t>::InputsOf(cell);
}

long long Simulator::AttachmentNumberAt(long long x, long long y) const {
    if (TileAt(x, y) < 0) return 0;
    const int32_t rx = static_cast<int32_t>(x - originX), ry = static_cast<int32_t>(y - originY);
    const uint32_t index = grid.Lookup(rx >> ChunkGrid::kChunkBits, ry >> ChunkGrid::kChunkBits);
    if (index == ChunkGrid::kNoChunk || index >= orders.size() || !orders[index]) return 0;
    return orders[index][ChunkGrid::Offset(rx, ry)];
}

bool Simulator::LastPlaced(long long& x, long long& y) const {
    if (placed <= 0) return false;
    x = originX + lastX;
    y = originY + lastY;
    return true;
}

void Simulator::ForEachTile(const std::function<void(long long, long long, int)>& visit) const {
    // Rows of chunks, and within a row of chunks each row of cells across all its chunks.
    std::vector<std::pair<int32_t, uint32_t>> row;
    int32_t rowY = 0;
    auto flush = [&]() {
        for (int32_t iy = 0; iy < ChunkGrid::kChunkSide; ++iy)
            for (const auto& chunk : row)
                for (int32_t ix = 0; ix < ChunkGrid::kChunkSide; ++ix) {
                    const int type =
                        TileOfCell(grid.CellAt(chunk.second, (iy << ChunkGrid::kChunkBits) | ix));
                    if (type >= 0)
                        visit(originX + chunk.first * ChunkGrid::kChunkSide + ix,
                              originY + rowY * ChunkGrid::kChunkSide + iy, type);
                }
        row.clear();
    };
    grid.ForEachChunk([&](int32_t cx, int32_t cy, uint32_t index) {
        if (!row.empty() && cy != rowY) flush();
        rowY = cy;
        row.emplace_back(cx, index);
    });
    if (!row.empty()) flush();
}

SiteBox Simulator::BoundingBox() const {
    SiteBox box;
    if (maxX < minX) return box;
    box.minX = originX + minX;
    box.maxX = originX + maxX;
    box.minY = originY + minY;
    box.maxY = originY + maxY;
    return box;
}

std::size_t Simulator::MemoryBytes() const {
    return grid.MemoryBytes() + frontier.capacity() * sizeof(uint64_t) + marks.capacity() * sizeof(uint64_t) +
           chunkInBounds.capacity() + OrderBytes() + competitionTypes * sizeof(int32_t);
}

std::size_t Simulator::OrderBytes() const {
    std::size_t bytes = orders.capacity() * sizeof(orders[0]);
    for (const std::unique_ptr<uint32_t[]>& numbers : orders)
        if (numbers) bytes += ChunkGrid::kChunkCells * sizeof(uint32_t);
    return bytes;
}

void Simulator::FinishChecks() {
    if (checksDone || !types || !Finished()) return;
    checksDone = true;
    if (options.checks) {
        if (grid.Wide())
            CheckAll<uint32_t>();
        else
            CheckAll<uint16_t>();
    }
    if (reference && !diverged) FindMissingFromReference();
}

// The local determinism test of Soloveichik and Winfree, given the order this run attached the
// tiles in: every attached tile bound with exactly tau through its input sides (checked as it
// was placed), and no other tile type binds with tau or more at its position through the sides
// that are not its outputs (the sides through which a later tile bound to it as its input). The
// test of the tile cell at offset i of chunk index.
template <class Cell>
void Simulator::CheckTile(uint32_t index, int32_t i, uint32_t cell, Memo& table, ProblemLog& into,
                          bool tell) const {
    using Layout = CellLayout<Cell>;
    const int32_t x = grid.ChunkX(index) * ChunkGrid::kChunkSide + (i & (ChunkGrid::kChunkSide - 1));
    const int32_t y = grid.ChunkY(index) * ChunkGrid::kChunkSide + (i >> ChunkGrid::kChunkBits);
    Site site;
    GatherSite<Cell>(index, x, y, site);
    const int type = Layout::TypeOf(cell);
    if (types->IsHalf(type)) return;  // a double tile's bond is its unit's, not a half's
    for (int s = 0; s < 4; ++s) {
        // An output side: a later tile bound to this one through it (its input sides are those
        // through which it bound with a positive strength). Left out.
        if (Layout::HasTile(site.cell[s]) && (Layout::InputsOf(site.cell[s]) & (1 << Opposite(s))))
            site.face[s] = 0;
    }
    int32_t other = -1;
    const Brief found = Attachable(site, table, &other);
    const int rival = found.first != type ? found.first : found.count > 1 ? other : -1;
    if (rival < 0) return;
    Problem p;
    p.kind = ProblemKind::RivalBinds;
    p.x = originX + x;
    p.y = originY + y;
    p.tile = type;
    p.other = rival;
    p.strength = BondStrength(types->glues[rival], site);
    Record(into, p, tell);
}

// Stuck sites: empty positions inside the bounds next to a glue of positive strength: none of
// them can take a tile (it would be queued otherwise). Each is reported once, with the strongest
// glue it faces (the first in side order among equals): as stuck at a tau glue when that glue
// alone is as strong as the temperature, else as a stuck site. The test of the empty cell at
// offset i of chunk index.
template <class Cell>
void Simulator::CheckEmpty(uint32_t index, int32_t i, ProblemLog& into, bool tell) const {
    using Layout = CellLayout<Cell>;
    const Cell* cells = grid.CellsOf<Cell>(index);
    // Most empty positions of an assembly lie in its holes, with no tile around them: an empty
    // cell whose four neighbours in its chunk hold no tile faces no glue.
    if (InsideAt(i) &&
        ((cells[i - 1] | cells[i + 1] | cells[i - ChunkGrid::kChunkSide] | cells[i + ChunkGrid::kChunkSide]) &
         Layout::kTypeMask) == 0)
        return;
    const int32_t x = grid.ChunkX(index) * ChunkGrid::kChunkSide + (i & (ChunkGrid::kChunkSide - 1));
    const int32_t y = grid.ChunkY(index) * ChunkGrid::kChunkSide + (i >> ChunkGrid::kChunkBits);
    if (!InBounds(x, y)) return;
    Site site;
    GatherSite<Cell>(index, x, y, site);
    int strongest = -1;
    for (int s = 0; s < 4; ++s) {
        if (site.face[s] == 0 || strengthOfFace[site.face[s]] <= 0) continue;
        if (strongest < 0 || strengthOfFace[site.face[s]] > strengthOfFace[site.face[strongest]])
            strongest = s;
    }
    if (strongest < 0) return;
    Problem p;
    p.x = originX + x;
    p.y = originY + y;
    p.other = Layout::TypeOf(site.cell[strongest]);
    p.side = strongest;
    p.strength = strengthOfFace[site.face[strongest]];
    if (p.strength >= options.temperature) {
        p.kind = ProblemKind::StuckAtTauGlue;
    } else {
        p.kind = ProblemKind::StuckSite;
        ++into.stuckByStrength[p.strength];
    }
    Record(into, p, tell);
}

// Over the chunks order[begin, end), rows of chunks from the lowest up: the local determinism
// test when localDeterminism, of every tile when everyTile, else of the marked tiles; the stuck
// sites among the marked empty cells when stuck (an unmarked empty cell faces no glue of
// positive strength, or something can attach there).
template <class Cell>
void Simulator::CheckChunks(const std::vector<uint32_t>& order, std::size_t begin, std::size_t end,
                            bool localDeterminism, bool everyTile, bool stuck, Memo& table, ProblemLog& into,
                            bool tell) const {
    using Layout = CellLayout<Cell>;
    const bool markedTiles = localDeterminism && !everyTile;
    for (std::size_t n = begin; n < end; ++n) {
        const uint32_t index = order[n];
        const Cell* cells = grid.CellsOf<Cell>(index);
        if (localDeterminism && everyTile)
            for (int32_t i = 0; i < ChunkGrid::kChunkCells; ++i)
                if (Layout::HasTile(cells[i]) && Layout::InputsOf(cells[i]) != 0)
                    CheckTile<Cell>(index, i, cells[i], table, into, tell);
        if (!markedTiles && !stuck) continue;
        for (std::size_t w = 0; w < kMarkWords; ++w)
            for (uint64_t bits = marks[index * kMarkWords + w]; bits != 0; bits &= bits - 1) {
                const int32_t i =
                    static_cast<int32_t>(w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits)));
                const uint32_t cell = cells[i];
                if (Layout::HasTile(cell)) {
                    if (markedTiles && Layout::InputsOf(cell) != 0)
                        CheckTile<Cell>(index, i, cell, table, into, tell);
                } else if (stuck && cell == ChunkGrid::kEmpty) {
                    CheckEmpty<Cell>(index, i, into, tell);
                }
            }
    }
}

// The checks over the whole grid in chunk order. With a listener, the local determinism test over
// every chunk, then the stuck sites, so that it hears them in that order. Otherwise both in one
// pass; with several threads the chunks are cut into runs of consecutive chunks, one a thread,
// each with its own memo and findings, joined in chunk order, so that the counts and the first
// few of each kind are those of one thread. When no competition was met, the test looks at the
// marked tiles alone: every other tile was the only type that could attach when it was placed,
// and each of its sides is an input, an output or faces no glue, so the site the test looks at
// shows the glues the site showed then, and no rival binds there.
template <class Cell>
void Simulator::CheckAll() {
    const std::vector<uint32_t> order = grid.SortedChunks();
    const std::size_t threads = static_cast<std::size_t>(std::max(1, std::min(options.threads, 64)));
    const bool everyTile = log.Count(ProblemKind::Competition) > 0;
    if (listener) {
        CheckChunks<Cell>(order, 0, order.size(), true, everyTile, false, memo, log, true);
        CheckChunks<Cell>(order, 0, order.size(), false, everyTile, true, memo, log, true);
        return;
    }
    if (threads == 1 || order.size() < 2 * threads) {
        CheckChunks<Cell>(order, 0, order.size(), true, everyTile, true, memo, log, false);
        return;
    }
    std::vector<ProblemLog> found(threads);
    std::vector<Memo> tables(threads, memo);
    std::vector<std::thread> workers;
    std::vector<std::exception_ptr> failures(threads);
    auto part = [&](std::size_t t) { return order.size() * t / threads; };
    auto run = [&](std::size_t t) {
        try {
            CheckChunks<Cell>(order, part(t), part(t + 1), true, everyTile, true, tables[t], found[t], false);
        } catch (...) {
            failures[t] = std::current_exception();
        }
    };
    for (std::size_t t = 1; t < threads; ++t) workers.emplace_back(run, t);
    run(0);
    for (std::thread& worker : workers) worker.join();
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
    for (const ProblemLog& piece : found) {
        for (int kind = 0; kind < kProblemKinds; ++kind) {
            log.counts[kind] += piece.counts[kind];
            for (const Problem& p : piece.first[kind])
                if (static_cast<int>(log.first[kind].size()) < options.keepProblems)
                    log.first[kind].push_back(p);
        }
        for (const auto& entry : piece.stuckByStrength) log.stuckByStrength[entry.first] += entry.second;
    }
}

// After a compared run that met no difference while it grew: a tile the reference has where this
// run left the position empty. Only when neither run was cut off by the tile limit.
void Simulator::FindMissingFromReference() {
    if (ReachedTileLimit() || reference->ReachedTileLimit()) return;
    if (reference->TilesPlaced() == placed) return;
    bool found = false;
    reference->ForEachTile([&](long long x, long long y, int type) {
        if (found || TileAt(x, y) >= 0) return;
        found = true;
        ReportOrderDifference(x, y, type, -1);
    });
}

void Simulator::CompareWithReference(long long x, long long y, int type) {
    const int theirs = reference->TileAt(x, y);
    if (theirs != type && (theirs >= 0 || !reference->ReachedTileLimit()))
        ReportOrderDifference(x, y, theirs, type);
}

void Simulator::ReportOrderDifference(long long x, long long y, int theirs, int ours) {
    Problem p;
    p.kind = ProblemKind::OrderDifference;
    p.x = x;
    p.y = y;
    p.tile = theirs;
    p.other = ours;
    p.value = orderNumber;
    Report(p);
    diverged = true;
}

}  // namespace vantrel::assembly
