// The simulator of release 0.2.0, unchanged but for its namespace; see OldSimulator.h.

#include "bench/previous/OldSimulator.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <numeric>

using namespace vantrel::model;
using namespace vantrel::assembly;

namespace previous {

// Chunks come from calloc in IndexOrMake, so they must be released with free and not with delete.
void ChunkGrid::FreeChunk::operator()(int32_t* cells) const { std::free(cells); }

ChunkGrid::ChunkGrid() : tableKeys(16, 0), tableChunks(16, 0) {}

// Looks the chunk up in an open-addressing table with linear probing. A slot holds the chunk's
// number plus one, so 0 means free and ends the search. The loop terminates because IndexOrMake
// keeps at least half of the slots free.
const int32_t* ChunkGrid::Find(int32_t cx, int32_t cy) const {
    const uint64_t key = Key(cx, cy);
    // Growth asks for the same chunk many times in a row, so the last hit is tried before the
    // table. The test for an empty list keeps lastIndex from being used while there is no chunk,
    // whatever lastKey holds.
    if (key == lastKey && !chunks.empty()) return chunks[lastIndex].get();
    const std::size_t mask = tableKeys.size() - 1;
    for (std::size_t slot = Slot(key);; slot = (slot + 1) & mask) {
        const uint32_t index = tableChunks[slot];
        if (index == 0) return nullptr;
        if (tableKeys[slot] == key) {
            lastKey = key;
            lastIndex = index - 1;
            return chunks[lastIndex].get();
        }
    }
}

uint32_t ChunkGrid::IndexOrMake(int32_t cx, int32_t cy) {
    if (Find(cx, cy)) return lastIndex;  // Find leaves the number it found in lastIndex
    // Keeps the table at most half full: with 16 slots, eight chunks fit, and making the ninth
    // gives 18 > 16 and doubles the table first. It must come before the mask and slot are
    // computed below, since both depend on the table's size.
    if ((chunks.size() + 1) * 2 > tableKeys.size()) Grow();
    // Zeroed memory is kEmpty everywhere, and fresh pages come zeroed from the system.
    std::unique_ptr<int32_t, FreeChunk> chunk(
        static_cast<int32_t*>(std::calloc(kChunkCells + 1, sizeof(int32_t))));  // the cells and the version
    if (!chunk) throw std::bad_alloc();
    if (chunks.size() == chunks.capacity()) {
        // Room first in all three lists, so that running out of memory leaves them in step.
        const std::size_t room = std::max<std::size_t>(16, chunks.size() * 2);
        // The chunk list is reserved last. If an earlier reserve throws, its capacity is
        // unchanged, so the next call comes through here again.
        keysX.reserve(room);
        keysY.reserve(room);
        chunks.reserve(room);
    }
    const uint64_t key = Key(cx, cy);
    const std::size_t mask = tableKeys.size() - 1;
    std::size_t slot = Slot(key);
    while (tableChunks[slot] != 0) slot = (slot + 1) & mask;
    chunks.push_back(std::move(chunk));
    keysX.push_back(cx);
    keysY.push_back(cy);
    tableKeys[slot] = key;
    // The size after the push is the new chunk's index plus one, which is the form Find expects.
    tableChunks[slot] = static_cast<uint32_t>(chunks.size());
    lastKey = key;
    lastIndex = static_cast<uint32_t>(chunks.size() - 1);
    return lastIndex;
}

// Rebuilds the table at twice the size from keysX and keysY. Chunk numbers do not change, so
// frontier entries that hold them stay valid, and the cells themselves are not moved.
void ChunkGrid::Grow() {
    const std::size_t size = tableKeys.size() * 2;
    std::vector<uint64_t> keys(size, 0);
    std::vector<uint32_t> indices(size, 0);
    // Both new lists are allocated before this, so running out of memory leaves the old table and
    // its shift untouched. The shift goes down by one for each doubling (60 goes with 16 slots, 59
    // with 32) and has to change before the chunks are entered again.
    --shift;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        const uint64_t key = Key(keysX[i], keysY[i]);
        std::size_t slot = Slot(key);
        while (indices[slot] != 0) slot = (slot + 1) & (size - 1);
        keys[slot] = key;
        indices[slot] = static_cast<uint32_t>(i + 1);
    }
    tableKeys.swap(keys);
    tableChunks.swap(indices);
}

// The table size and the shift have to be set back together, as 16 slots belong to a shift of 60.
void ChunkGrid::Clear() {
    chunks.clear();
    keysX.clear();
    keysY.clear();
    tableKeys.assign(16, 0);
    tableChunks.assign(16, 0);
    shift = 60;
    lastKey = ~0ULL;
    lastIndex = 0;
}

// Counts for each chunk its cells, the version, the owning pointer and its two coordinates, then
// the table by slots. Spare capacity of the lists is left out.
std::size_t ChunkGrid::MemoryBytes() const {
    return chunks.size() * ((kChunkCells + 1) * sizeof(int32_t) + sizeof(chunks[0]) + 2 * sizeof(int32_t)) +
           tableKeys.size() * (sizeof(uint64_t) + sizeof(uint32_t));
}

// Sorts chunk numbers and not the chunks, by row and then by column, so the order of the result
// does not depend on the order in which growth made the chunks.
std::vector<std::size_t> ChunkGrid::SortedChunks() const {
    std::vector<std::size_t> order(chunks.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return keysY[a] != keysY[b] ? keysY[a] < keysY[b] : keysX[a] < keysX[b];
    });
    return order;
}

namespace {

// Sides are numbered 0 for y + 1, 1 for x + 1, 2 for y - 1 and 3 for x - 1. Opposite relies on
// this order: side 1 faces side 3 and side 3 faces (3 + 2) & 3 = 1. GatherInside spells out the
// same order as offsets.
const int32_t kDx[4] = {0, 1, 0, -1};
const int32_t kDy[4] = {1, 0, -1, 0};
const int kTypeBits = Simulator::kCellTypeBits;
const int32_t kTypeMask = (1 << kTypeBits) - 1;
// Cells: ChunkGrid::kEmpty (0), a tile (positive), or one of these marks, negative and with no
// type bits, so that every cell can index the table of faces by its type bits.
const int32_t kQueued = std::numeric_limits<int32_t>::min();  // attachable, waiting in the frontier
const int32_t kOutside = kQueued | (1 << 30);                 // attachable but outside the bounds
// A frontier entry: the chunk's number above, the cell's offset in the chunk in the low bits.
const int kOffsetBits = 2 * ChunkGrid::kChunkBits;
const long long kReach = 1LL << 30;  // the farthest a position may lie from the origin
// Marks an unused memo entry. It must never equal a real face number, or a lookup could take an
// empty entry for a result.
const uint32_t kNoMemo = 0xFFFFFFFFu;
const int kMemoBits = 14;

inline int Opposite(int s) { return (s + 2) & 3; }
inline bool HasTile(int32_t cell) { return cell > 0; }
inline int TypeOf(int32_t cell) { return (cell & kTypeMask) - 1; }
// The sides a tile bound through when it attached, one bit each; 0 for a seed tile. They are kept
// in the cell because CheckLocalDeterminism needs them after growth to tell inputs from outputs.
inline int InputsOf(int32_t cell) { return (cell >> kTypeBits) & 15; }
// The type is stored plus one, so that type 0 does not look like an empty cell. Type 4 bound
// through sides 0 and 2 has 5 in the type bits and 5 (binary 0101) in the input bits.
inline int32_t TileCell(int type, int inputs) { return (type + 1) | (inputs << kTypeBits); }

inline uint64_t Entry(uint32_t chunk, int32_t at) {
    return (static_cast<uint64_t>(chunk) << kOffsetBits) | at;
}

int32_t ClampReach(long long v) { return static_cast<int32_t>(std::max(-kReach, std::min(kReach, v))); }

}  // namespace

// Checks the arguments before changing anything, so a refusal here leaves the simulator as it was;
// two seed tiles on one position are found later, in PlaceSeeds, and leave the grid empty. Only a
// pointer to the tile types is kept, so they must outlive the simulator's use of them.
bool Simulator::Start(const TileTypes& tileTypes, const std::vector<SeedPlacement>& seedTiles,
                      const SimulationOptions& runOptions) {
    if (runOptions.temperature < 1) {
        std::cout << "The temperature must be at least 1.\n";
        return false;
    }
    if (runOptions.maxTiles < 1) {
        std::cout << "The tile limit must be at least 1.\n";
        return false;
    }
    if (seedTiles.empty()) {
        std::cout << "The seed has no tiles.\n";
        return false;
    }
    for (const SeedPlacement& s : seedTiles) {
        if (s.type < 0 || s.type >= tileTypes.Count()) {
            std::cout << "A seed tile at (" << s.x << ", " << s.y << ") has no tile type.\n";
            return false;
        }
        // Written so that no difference can overflow.
        const long long x0 = seedTiles[0].x, y0 = seedTiles[0].y;
        if ((s.x > x0 ? s.x - x0 > kReach / 2 : x0 - s.x > kReach / 2) ||
            (s.y > y0 ? s.y - y0 > kReach / 2 : y0 - s.y > kReach / 2)) {
            std::cout << "The seed tile at (" << s.x << ", " << s.y << ") lies too far from the first one.\n";
            return false;
        }
    }
    types = &tileTypes;
    // Row 0 stays all zero and type t has row t + 1, matching the type bits of a cell. Empty cells
    // and the negative marks have type bits 0 and so read face 0 on every side, without a branch
    // in the gathering code.
    cellFaces.assign(static_cast<std::size_t>(tileTypes.Count() + 1) * 4, 0);
    std::copy(tileTypes.faces.begin(), tileTypes.faces.end(), cellFaces.begin() + 4);
    // One bit for each side with a glue of positive strength. LookAround skips the other sides,
    // since a tile cannot make a neighbour attachable through them.
    outputs.assign(static_cast<std::size_t>(tileTypes.Count()), 0);
    for (int t = 0; t < tileTypes.Count(); ++t)
        for (int s = 0; s < 4; ++s)
            if (tileTypes.glues[t].glue[s] != kNoGlue && tileTypes.glues[t].strength[s] > 0)
                outputs[t] |= 1 << s;
    seeds = seedTiles;
    options = runOptions;
    // Positions inside the grid are 32-bit and relative to the first seed tile; the origin is
    // added back wherever a position is reported or handed out.
    originX = seeds[0].x;
    originY = seeds[0].y;
    // The bounds relative to the origin, within reach of it, computed without overflow.
    auto relative = [](long long v, long long origin) {
        // Tests whether v - origin would fall below the smallest value before subtracting. With
        // origin 10, a bound at the smallest long long is less than that value plus 10, so it
        // becomes -kReach.
        if (origin > 0 && v < std::numeric_limits<long long>::min() + origin) return -kReach;
        if (origin < 0 && v > std::numeric_limits<long long>::max() + origin) return kReach;
        return v - origin;
    };
    boundMinX = boundMinY = static_cast<int32_t>(-kReach);
    boundMaxX = boundMaxY = static_cast<int32_t>(kReach);
    if (options.bounded) {
        boundMinX = ClampReach(relative(options.box.minX, originX));
        boundMaxX = ClampReach(relative(options.box.maxX, originX));
        boundMinY = ClampReach(relative(options.box.minY, originY));
        boundMaxY = ClampReach(relative(options.box.maxY, originY));
    }
    // Every Start drops the listener and the reference, so they have to be set after it. Reset
    // keeps them.
    listener = nullptr;
    reference = nullptr;
    return PlaceSeeds();
}

// Starts the same run over with the same types, seeds and options. Clear seeds the random
// generator again, so a random order is repeated too.
void Simulator::Reset() {
    if (types) PlaceSeeds();
}

void Simulator::Clear() {
    grid.Clear();
    MemoEntry unused;
    unused.face[0] = kNoMemo;
    // Results depend on the tile types and the temperature, so none may survive into a run started
    // with others.
    memo.assign(std::size_t(1) << kMemoBits, unused);
    // The ring's length must stay a power of two, as its indices wrap with a mask; PushFrontier
    // only doubles it.
    frontier.assign(1024, 0);
    head = count = 0;
    random.seed(options.randomSeed);
    placed = outside = 0;
    minX = minY = 0;
    // A maximum below the minimum stands for an empty box; Place and BoundingBox test for it.
    maxX = maxY = -1;
    log = ProblemLog();
    diverged = false;
    checksDone = false;
}

// Works in two passes. All seed tiles are placed before any neighbour is judged, so a position
// beside two of them is weighed with both. A second tile on one position fails and clears
// everything.
bool Simulator::PlaceSeeds() {
    Clear();
    for (const SeedPlacement& s : seeds) {
        const int32_t x = static_cast<int32_t>(s.x - originX), y = static_cast<int32_t>(s.y - originY);
        int32_t& cell = grid.At(x, y);
        if (HasTile(cell)) {
            std::cout << "Two seed tiles lie at (" << s.x << ", " << s.y << ").\n";
            Clear();
            return false;
        }
        Site site;
        GatherSite(x, y, site);
        // Inputs of 0 mark the tile as a seed in its cell, and the seed flag skips the test of
        // input strength. Mismatches with seed tiles placed earlier are still looked for.
        Place(x, y, cell, s.type, 0, 0, site, true);
        ChunkGrid::Touch(grid.FindOrMake(x >> ChunkGrid::kChunkBits, y >> ChunkGrid::kChunkBits));
    }
    for (const SeedPlacement& s : seeds) {
        const int32_t x = static_cast<int32_t>(s.x - originX), y = static_cast<int32_t>(s.y - originY);
        for (int side = 0; side < 4; ++side) {
            const int32_t nx = x + kDx[side], ny = y + kDy[side];
            int32_t& cell = grid.At(nx, ny);
            // A position beside two seed tiles comes up twice; the mark set the first time keeps
            // it from being queued again.
            if (cell != ChunkGrid::kEmpty) continue;
            Site site;
            GatherSite(nx, ny, site);
            if (Attachable(site).count == 0) continue;
            if (InBounds(nx, ny)) {
                cell = kQueued;
                PushFrontier(Entry(grid.IndexOrMake(nx >> ChunkGrid::kChunkBits, ny >> ChunkGrid::kChunkBits),
                                   ChunkGrid::Offset(nx, ny)));
            } else {
                cell = kOutside;
                ++outside;
            }
        }
    }
    return true;
}

// The reference is read while this run grows, and a position it has left empty counts as a
// difference unless it hit its tile limit. It should therefore have finished growing first, and it
// must stay alive. The number is passed on as the value of the differences reported.
void Simulator::SetReference(const Simulator* other, int number) {
    reference = other;
    orderNumber = number;
}

// True when the four neighbours of (x, y) lie in its own chunk.
static inline bool InsideChunk(int32_t x, int32_t y) {
    // The mask also works for negative positions: x = -1 gives the last column of its chunk, which
    // is on the border.
    const int32_t innerX = x & (ChunkGrid::kChunkSide - 1), innerY = y & (ChunkGrid::kChunkSide - 1);
    return innerX > 0 && innerX < ChunkGrid::kChunkSide - 1 && innerY > 0 &&
           innerY < ChunkGrid::kChunkSide - 1;
}

// The site at offset at of chunk, for a position whose neighbours all lie in that chunk.
inline void Simulator::GatherInside(const int32_t* chunk, int32_t at, Site& site) const {
    const uint32_t* faces = cellFaces.data();
    site.cell[0] = chunk[at + ChunkGrid::kChunkSide];
    site.cell[1] = chunk[at + 1];
    site.cell[2] = chunk[at - ChunkGrid::kChunkSide];
    site.cell[3] = chunk[at - 1];
    // Takes the face each neighbour turns towards the site: the neighbour at side 0, above, shows
    // its side 2.
    for (int s = 0; s < 4; ++s) site.face[s] = faces[(site.cell[s] & kTypeMask) * 4 + Opposite(s)];
}

// For a position off the chunk's border the chunk itself must already exist, as the result of Find
// is used without a test. Callers make sure of this by creating the cell first or by walking
// existing chunks. On the border each neighbour is looked up through the grid.
void Simulator::GatherSite(int32_t x, int32_t y, Site& site) const {
    if (InsideChunk(x, y)) {
        GatherInside(grid.Find(x >> ChunkGrid::kChunkBits, y >> ChunkGrid::kChunkBits),
                     ChunkGrid::Offset(x, y), site);
        return;
    }
    const uint32_t* faces = cellFaces.data();
    for (int s = 0; s < 4; ++s) site.cell[s] = grid.Get(x + kDx[s], y + kDy[s]);
    for (int s = 0; s < 4; ++s) site.face[s] = faces[(site.cell[s] & kTypeMask) * 4 + Opposite(s)];
}

// A side counts only when both glues are the same, and then with the weaker of the two strengths:
// 2 against 1 adds 1.
inline int Simulator::BondStrength(const TileGlues& tile, const Site& site) const {
    int total = 0;
    for (int s = 0; s < 4; ++s) {
        const uint32_t face = site.face[s];
        if (face != 0 && tile.glue[s] == types->faceGlue[face])
            total += std::min(tile.strength[s], types->faceStrength[face]);
    }
    return total;
}

// Finds the tile types that bind with at least the temperature, going only through the candidate
// lists of the glues around the site. It gives their count, the lowest and second lowest type
// numbers, and the input sides of the lowest. The result does not depend on the order of the
// lists.
Simulator::Found Simulator::FindAttachable(const Site& site) const {
    Found found = {-1, 0, -1, 0, 0};
    const TileGlues* glues = types->glues.data();
    int32_t glue[4], strength[4];
    for (int s = 0; s < 4; ++s) {
        glue[s] = types->faceGlue[site.face[s]];
        strength[s] = types->faceStrength[site.face[s]];
    }
    for (int s = 0; s < 4; ++s) {
        if (glue[s] == kNoGlue || strength[s] <= 0) continue;
        for (const int32_t *t = types->CandidatesBegin(s, glue[s]), *end = types->CandidatesEnd(s, glue[s]);
             t != end; ++t) {
            const TileGlues& tile = glues[*t];
            // A type that also binds through an earlier side was weighed with that side's list.
            bool seen = false;
            // A type that binds through sides 0 and 2 stands in both lists. It is counted for side
            // 0 and skipped for side 2, or it would look like a competition with itself.
            for (int e = 0; e < s; ++e)
                if (glue[e] != kNoGlue && strength[e] > 0 && tile.glue[e] == glue[e] && tile.strength[e] > 0)
                    seen = true;
            if (seen) continue;
            const int total = BondStrength(tile, site);
            if (total < options.temperature) continue;
            ++found.count;
            // With matches 7, 3, 5 in that order, first goes from 7 to 3 and 7 moves to other;
            // then 5 replaces 7, leaving 3 and 5.
            if (found.first < 0 || *t < found.first) {
                if (found.first >= 0) found.other = found.first;
                found.first = *t;
            } else if (found.other < 0 || *t < found.other) {
                found.other = *t;
            }
        }
    }
    if (found.first >= 0) {
        // The sides through which the first binds with a positive strength: its input sides.
        const TileGlues& tile = glues[found.first];
        for (int s = 0; s < 4; ++s) {
            if (glue[s] == kNoGlue || tile.glue[s] != glue[s]) continue;
            const int bond = std::min(tile.strength[s], strength[s]);
            if (bond > 0) {
                // All matching sides are taken, not just enough of them to reach the temperature.
                // Three bonds of 1 at temperature 2 give a strength of 3, which Place then
                // reports.
                found.inputs |= 1 << s;
                found.inputStrength += bond;
            }
        }
    }
    return found;
}

// Remembers results of FindAttachable in a table of 2^14 = 16384 entries, one place per hash. All
// four faces are compared, so a collision only costs a new computation that overwrites the entry.
// The reference returned points into the table and may change with the next call.
inline const Simulator::Found& Simulator::Attachable(const Site& site) {
    const uint64_t low = site.face[0] | (static_cast<uint64_t>(site.face[1]) << 32);
    const uint64_t high = site.face[2] | (static_cast<uint64_t>(site.face[3]) << 32);
    const uint64_t hash = (low * 0x9E3779B97F4A7C15ULL) ^ (high * 0xC2B2AE3D27D4EB4FULL);
    MemoEntry& entry = memo[(hash ^ (hash >> 29)) & ((std::size_t(1) << kMemoBits) - 1)];
    if (entry.face[0] != site.face[0] || entry.face[1] != site.face[1] || entry.face[2] != site.face[2] ||
        entry.face[3] != site.face[3]) {
        for (int s = 0; s < 4; ++s) entry.face[s] = site.face[s];
        entry.found = FindAttachable(site);
    }
    return entry.found;
}

// Writes the tile, widens the box and, with checks on, compares it with the neighbours in site.
// The cell is overwritten whatever it held, which also removes the queued mark.
inline void Simulator::Place(int32_t x, int32_t y, int32_t& cell, int type, int inputs, int inputStrength,
                             const Site& site, bool seed) {
    cell = TileCell(type, inputs);
    ++placed;
    if (maxX < minX) {
        minX = maxX = x;
        minY = maxY = y;
    } else {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    if (!options.checks) return;
    const TileGlues& tile = types->glues[type];
    // Only a strength above the temperature can show up here, because FindAttachable drops types
    // that bind with less.
    if (!seed && inputStrength != options.temperature) {
        Problem p;
        p.kind = ProblemKind::InputStrength;
        p.x = originX + x;
        p.y = originY + y;
        p.tile = type;
        p.side = inputs;
        p.value = inputStrength;
        Report(p);
    }
    // Every pair of abutting tiles is looked at once, when the second of them is placed.
    for (int s = 0; s < 4; ++s) {
        if (!HasTile(site.cell[s])) continue;
        const int32_t g = tile.glue[s], facing = types->faceGlue[site.face[s]];
        const int32_t facingStrength = types->faceStrength[site.face[s]];
        // Two sides without glue agree, and so do equal glues of equal strength; everything else
        // is a mismatch.
        if (g == facing && (g == kNoGlue || tile.strength[s] == facingStrength)) continue;
        Problem p;
        p.x = originX + x;
        p.y = originY + y;
        p.tile = type;
        p.other = TypeOf(site.cell[s]);
        p.side = s;
        if (g == kNoGlue || facing == kNoGlue) {
            p.kind = ProblemKind::GlueFacingNoGlue;
            // Reports the strength of whichever side does have a glue.
            p.value = g == kNoGlue ? facingStrength : tile.strength[s];
            ++log.glueFacingNoGlueByStrength[static_cast<int>(p.value)];
        } else {
            p.kind = g != facing ? ProblemKind::DifferentGlues : ProblemKind::UnequalStrengths;
            p.value = tile.strength[s];
        }
        Report(p);
    }
}

// Queues the empty neighbours that the new tile at (x, y) made attachable. chunk and index must
// both belong to the chunk of (x, y). A neighbour that is already marked is skipped, so each
// position enters the frontier at most once.
inline void Simulator::LookAround(int32_t x, int32_t y, int type, int32_t* chunk, uint32_t index) {
    const int sides = outputs[type];
    for (int s = 0; s < 4; ++s) {
        if (!(sides & (1 << s))) continue;
        const int32_t nx = x + kDx[s], ny = y + kDy[s];
        Site site;
        int32_t* cells = chunk;
        uint32_t where = index;
        if (InsideChunk(nx, ny)) {
            // Its neighbours, (x, y) among them, lie in its chunk: the chunk of (x, y).
            const int32_t at = ChunkGrid::Offset(nx, ny);
            if (cells[at] != ChunkGrid::kEmpty) continue;
            GatherInside(cells, at, site);
        } else {
            where = grid.IndexOrMake(nx >> ChunkGrid::kChunkBits, ny >> ChunkGrid::kChunkBits);
            // Making a chunk may move the list of chunks but not the cells of the others, so the
            // pointer the caller holds stays good.
            cells = grid.Chunk(where);
            if (cells[ChunkGrid::Offset(nx, ny)] != ChunkGrid::kEmpty) continue;
            GatherSite(nx, ny, site);
        }
        // The position was not attachable before this tile came; whether it is now depends on
        // its four neighbours alone.
        if (Attachable(site).count == 0) continue;
        int32_t& cell = cells[ChunkGrid::Offset(nx, ny)];
        if (InBounds(nx, ny)) {
            cell = kQueued;
            PushFrontier(Entry(where, ChunkGrid::Offset(nx, ny)));
        } else {
            // The mark is not kEmpty, so a position outside the bounds is counted once and is not
            // taken for a stuck site.
            cell = kOutside;
            ++outside;
        }
    }
}

void Simulator::PushFrontier(uint64_t entry) {
    if (count == frontier.size()) {
        // Full: unroll the ring into a list twice the size.
        std::vector<uint64_t> larger(frontier.size() * 2);
        // With 1024 entries and head at 1000, larger[0] comes from slot 1000 and larger[24] from
        // slot 1024 & 1023 = 0, so the order of arrival is kept.
        for (std::size_t i = 0; i < count; ++i) larger[i] = frontier[(head + i) & (frontier.size() - 1)];
        frontier.swap(larger);
        head = 0;
    }
    frontier[(head + count) & (frontier.size() - 1)] = entry;
    ++count;
}

bool Simulator::PopFrontier(uint64_t& p) {
    if (count == 0) return false;
    if (options.order == GrowthOrder::Fifo) {
        p = frontier[head];
        head = (head + 1) & (frontier.size() - 1);
    } else {
        // head stays 0 in random order: the list is frontier[0, count).
        const std::size_t pick = static_cast<std::size_t>(random() % count);
        p = frontier[pick];
        // The last entry fills the hole, which keeps the list dense without shifting it. The order
        // of the rest does not matter here.
        frontier[pick] = frontier[count - 1];
    }
    --count;
    return true;
}

// Attaches up to the given number of tiles and can be called again to go on. Each step takes a
// queued position, chooses its tile from the neighbours it has now, places it and looks at the
// positions around it.
long long Simulator::Run(long long attachments) {
    if (!types) return 0;
    long long made = 0;
    uint64_t entry;
    // PopFrontier must stay last: were an entry taken and the loop then stopped by another
    // condition, its position would stay marked as queued but never be filled. placed includes the
    // seed tiles, so one seed and a limit of 10 allow 9 attachments.
    while (made < attachments && !diverged && placed < options.maxTiles && PopFrontier(entry)) {
        const uint32_t index = static_cast<uint32_t>(entry >> kOffsetBits);
        const int32_t at = static_cast<int32_t>(entry & ((1 << kOffsetBits) - 1));
        int32_t* chunk = grid.Chunk(index);
        const int32_t x = grid.ChunkX(index) * ChunkGrid::kChunkSide + (at & (ChunkGrid::kChunkSide - 1));
        const int32_t y = grid.ChunkY(index) * ChunkGrid::kChunkSide + (at >> ChunkGrid::kChunkBits);
        Site site;
        if (InsideChunk(x, y))
            GatherInside(chunk, at, site);
        else
            GatherSite(x, y, site);
        int32_t& cell = chunk[at];
        // Neighbours may have come since the position was queued. They only add bonds, as tiles
        // are never removed, so at least one type still fits and found.first is valid.
        const Found found = Attachable(site);
        // Growth goes on with the lowest type number, so a competition is recorded without making
        // the run depend on chance.
        if (found.count > 1) {
            Problem p;
            p.kind = ProblemKind::Competition;
            p.x = originX + x;
            p.y = originY + y;
            p.tile = found.first;
            p.other = found.other;
            p.value = found.count;
            Report(p);
        }
        if (reference) {
            const int theirs = reference->TileAt(originX + x, originY + y);
            // theirs is -1 where the reference has no tile. That proves nothing if it was cut off
            // by its tile limit, so it counts only otherwise.
            if (theirs != found.first && (theirs >= 0 || !reference->ReachedTileLimit())) {
                Problem p;
                p.kind = ProblemKind::OrderDifference;
                p.x = originX + x;
                p.y = originY + y;
                p.tile = theirs;
                p.other = found.first;
                p.value = orderNumber;
                Report(p);
                // The differing tile is still placed below; the loop then ends, so growth reports
                // at most one such difference.
                diverged = true;
            }
        }
        Place(x, y, cell, found.first, found.inputs, found.inputStrength, site, false);
        ChunkGrid::Touch(chunk);
        LookAround(x, y, found.first, chunk, index);
        ++made;
    }
    return made;
}

bool Simulator::Finished() const { return !types || diverged || count == 0 || placed >= options.maxTiles; }

long long Simulator::FrontierSize() const { return static_cast<long long>(count); }

// Counts every problem and passes each to the listener, but stores only the first keepProblems of
// each kind, which bounds the log's lists.
void Simulator::Report(const Problem& problem) {
    const int kind = static_cast<int>(problem.kind);
    ++log.counts[kind];
    if (static_cast<int>(log.first[kind].size()) < options.keepProblems) log.first[kind].push_back(problem);
    if (listener) listener(problem);
}

// Gives -1 for empty and marked positions alike, for those out of reach and before a successful
// start. The range test has to precede the casts to 32 bits.
int Simulator::TileAt(long long x, long long y) const {
    if (!types) return -1;
    const long long rx = x - originX, ry = y - originY;
    if (rx < -kReach || rx > kReach || ry < -kReach || ry > kReach) return -1;
    const int32_t cell = grid.Get(static_cast<int32_t>(rx), static_cast<int32_t>(ry));
    return HasTile(cell) ? TypeOf(cell) : -1;
}

void Simulator::ForEachTile(const std::function<void(long long, long long, int)>& visit) const {
    // Rows of chunks, and within a row of chunks each row of cells across all its chunks.
    std::vector<std::pair<int32_t, const int32_t*>> row;
    int32_t rowY = 0;
    auto flush = [&]() {
        for (int32_t iy = 0; iy < ChunkGrid::kChunkSide; ++iy)
            for (const auto& chunk : row)
                for (int32_t ix = 0; ix < ChunkGrid::kChunkSide; ++ix) {
                    const int32_t cell = chunk.second[(iy << ChunkGrid::kChunkBits) | ix];
                    if (HasTile(cell))
                        visit(originX + chunk.first * ChunkGrid::kChunkSide + ix,
                              originY + rowY * ChunkGrid::kChunkSide + iy, TypeOf(cell));
                }
        row.clear();
    };
    grid.ForEachChunk([&](int32_t cx, int32_t cy, const int32_t* cells) {
        // Relies on the grid handing out chunks row by row and by rising x within a row; only then
        // are tiles visited by rising y and then x.
        if (!row.empty() && cy != rowY) flush();
        rowY = cy;
        row.emplace_back(cx, cells);
    });
    // No later chunk triggers the flush of the last row.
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

// Leaves out the memo table, whose number of entries is fixed.
std::size_t Simulator::MemoryBytes() const {
    return grid.MemoryBytes() + frontier.capacity() * sizeof(uint64_t);
}

// Does nothing until growth has finished, and works only once per run, so calling it again does
// not report problems twice. Clear allows it again.
void Simulator::FinishChecks() {
    if (checksDone || !types || !Finished()) return;
    checksDone = true;
    if (options.checks) {
        CheckLocalDeterminism();
        FindStuckSites();
    }
    if (reference && !diverged) FindMissingFromReference();
}

// Soloveichik and Winfree's local determinism, given the order this run attached the tiles in:
// every attached tile bound with exactly tau through its input sides (checked as it was placed),
// and no other tile type binds with tau or more at its position through the sides that are not
// its outputs (the sides through which a later tile bound to it as its input).
void Simulator::CheckLocalDeterminism() {
    grid.ForEachChunk([&](int32_t cx, int32_t cy, const int32_t* cells) {
        for (int32_t i = 0; i < ChunkGrid::kChunkCells; ++i) {
            const int32_t cell = cells[i];
            // An attached tile has at least one input side, because the temperature is at least 1
            // and a binding type needs a positive bond.
            if (!HasTile(cell) || InputsOf(cell) == 0) continue;  // empty or a seed tile
            const int32_t x = cx * ChunkGrid::kChunkSide + (i & (ChunkGrid::kChunkSide - 1));
            const int32_t y = cy * ChunkGrid::kChunkSide + (i >> ChunkGrid::kChunkBits);
            const int type = TypeOf(cell);
            const TileGlues& tile = types->glues[type];
            Site site;
            if (InsideChunk(x, y))
                GatherInside(cells, i, site);
            else
                GatherSite(x, y, site);
            for (int s = 0; s < 4; ++s) {
                // An output side: a later tile bound to this one through it. Left out.
                if (HasTile(site.cell[s]) && (InputsOf(site.cell[s]) & (1 << Opposite(s))) &&
                    tile.glue[s] == types->faceGlue[site.face[s]] &&
                    std::min(tile.strength[s], types->faceStrength[site.face[s]]) > 0)
                    site.face[s] = 0;
            }
            const Found found = Attachable(site);
            // The tile itself still binds through its input sides, so it is among those found. If
            // type 5 is placed and 3 and 5 fit, first is 3 and is the rival; if 3 is placed, the
            // rival is other, 5. With no second type other is -1.
            const int rival = found.first == type ? found.other : found.first;
            if (rival < 0) continue;
            Problem p;
            p.kind = ProblemKind::RivalBinds;
            p.x = originX + x;
            p.y = originY + y;
            p.tile = type;
            p.other = rival;
            p.value = BondStrength(types->glues[rival], site);
            Report(p);
        }
    });
}

// Empty positions inside the bounds next to a glue of positive strength: none of them can take a
// tile (it would be queued otherwise). Each is reported once, with the strongest glue it faces
// (the first in side order among equals).
void Simulator::FindStuckSites() {
    // Walking the existing chunks is enough: PlaceSeeds and LookAround make the chunk of each
    // position they examine beside a positive glue, even when no tile can go there.
    grid.ForEachChunk([&](int32_t cx, int32_t cy, const int32_t* cells) {
        for (int32_t i = 0; i < ChunkGrid::kChunkCells; ++i) {
            const int32_t cell = cells[i];
            if (cell != ChunkGrid::kEmpty) continue;
            const int32_t x = cx * ChunkGrid::kChunkSide + (i & (ChunkGrid::kChunkSide - 1));
            const int32_t y = cy * ChunkGrid::kChunkSide + (i >> ChunkGrid::kChunkBits);
            if (!InBounds(x, y)) continue;
            Site site;
            if (InsideChunk(x, y))
                GatherInside(cells, i, site);
            else
                GatherSite(x, y, site);
            int strongest = -1;
            for (int s = 0; s < 4; ++s) {
                if (site.face[s] == 0 || types->faceStrength[site.face[s]] <= 0) continue;
                if (strongest < 0 ||
                    types->faceStrength[site.face[s]] > types->faceStrength[site.face[strongest]])
                    strongest = s;
            }
            if (strongest < 0) continue;
            Problem p;
            p.kind = ProblemKind::StuckSite;
            p.x = originX + x;
            p.y = originY + y;
            p.other = TypeOf(site.cell[strongest]);
            p.side = strongest;
            p.value = types->faceStrength[site.face[strongest]];
            ++log.stuckByStrength[static_cast<int>(p.value)];
            Report(p);
        }
    });
}

// After a compared run that met no difference while it grew: a tile the reference has where this
// run left the position empty. Only when neither run was cut off by the tile limit.
void Simulator::FindMissingFromReference() {
    if (ReachedTileLimit() || reference->ReachedTileLimit()) return;
    // Each tile attached in this run matched the reference when it was placed, so with the same
    // seeds its tiles are a subset of the reference's. Equal numbers then mean equal assemblies,
    // and the full walk can be skipped.
    if (reference->TilesPlaced() == placed) return;
    bool found = false;
    reference->ForEachTile([&](long long x, long long y, int type) {
        // ForEachTile cannot be stopped early, so the flag passes over the remaining tiles and
        // only the first missing one is reported.
        if (found || TileAt(x, y) >= 0) return;
        found = true;
        Problem p;
        p.kind = ProblemKind::OrderDifference;
        p.x = x;
        p.y = y;
        p.tile = type;
        p.other = -1;
        p.value = orderNumber;
        Report(p);
        diverged = true;
    });
}

}  // namespace previous
