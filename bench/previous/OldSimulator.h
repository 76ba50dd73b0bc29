#ifndef VANTREL_BENCH_PREVIOUS_OLDSIMULATOR_H
#define VANTREL_BENCH_PREVIOUS_OLDSIMULATOR_H

// The simulator of release 0.2.0 (its grid and growth loop) kept unchanged in the namespace
// previous, so that bench_simulate can measure the current one against it in the same run.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "assembly/TileTypes.h"
#include "bench/previous/WholeSimulator.h"

using namespace vantrel::model;
using namespace vantrel::assembly;

namespace previous {

// It read the whole-number tile types of its time.
using whole::kNoGlue;
using whole::TileGlues;
using whole::TileTypes;

// The simulator's plane: 32-bit cells in square chunks of 64 x 64, made when first written and
// found through an open-addressing hash of their chunk coordinates (with the last chunk looked
// up kept at hand, since neighbouring sites mostly share a chunk). A cell holds a tile (a
// non-negative number) or one of the marks below. Coordinates are 32-bit; the simulator keeps
// its sites within +-2^30 of its origin. Each chunk also counts the tiles placed in it (its
// version, kept after its cells), so that a picture made from a chunk knows when it is stale.
class ChunkGrid {
public:
    static const int kChunkBits = 6;
    static const int32_t kChunkSide = 1 << kChunkBits;
    static const int32_t kChunkCells = kChunkSide * kChunkSide;
    static const int32_t kEmpty = 0;  // every cell of a new chunk

    ChunkGrid();

    // The cell at (x, y); kEmpty where no chunk was made.
    int32_t Get(int32_t x, int32_t y) const {
        const int32_t* chunk = Find(x >> kChunkBits, y >> kChunkBits);
        return chunk ? chunk[Offset(x, y)] : kEmpty;
    }
    // The cell at (x, y) for writing; makes its chunk when needed (may throw std::bad_alloc).
    int32_t& At(int32_t x, int32_t y) {
        int32_t* chunk = FindOrMake(x >> kChunkBits, y >> kChunkBits);
        return chunk[Offset(x, y)];
    }
    // The chunk with chunk coordinates (cx, cy), or null when there is none.
    const int32_t* Find(int32_t cx, int32_t cy) const;
    int32_t* FindOrMake(int32_t cx, int32_t cy) { return chunks[IndexOrMake(cx, cy)].get(); }

    // Chunks are also numbered 0, 1, 2... in the order they were made; a number stays valid (and
    // the chunk in place) until Clear. The number of the chunk (cx, cy), made when needed.
    uint32_t IndexOrMake(int32_t cx, int32_t cy);
    int32_t* Chunk(uint32_t index) { return chunks[index].get(); }
    int32_t ChunkX(uint32_t index) const { return keysX[index]; }
    int32_t ChunkY(uint32_t index) const { return keysY[index]; }

    static int32_t Offset(int32_t x, int32_t y) {
        return ((y & (kChunkSide - 1)) << kChunkBits) | (x & (kChunkSide - 1));
    }

    // The version of a chunk: how many times Touch was called on it since it was made.
    static uint32_t Version(const int32_t* chunk) { return static_cast<uint32_t>(chunk[kChunkCells]); }
    // Marks a change of the chunk's cells (a tile placed).
    static void Touch(int32_t* chunk) {
        chunk[kChunkCells] = static_cast<int32_t>(static_cast<uint32_t>(chunk[kChunkCells]) + 1);
    }

    // Drops every chunk.
    void Clear();
    std::size_t ChunkCount() const { return chunks.size(); }
    // Bytes held by the chunks and the hash table.
    std::size_t MemoryBytes() const;

    // Calls visit(cx, cy, cells) for every chunk, rows of chunks from the lowest up, each from
    // the lowest cx; cells[Offset(x, y)] is the cell (cx * 64 + x mod 64, cy * 64 + y mod 64).
    template <class Visit>
    void ForEachChunk(Visit&& visit) const {
        for (std::size_t i : SortedChunks()) visit(keysX[i], keysY[i], chunks[i].get());
    }

private:
    static uint64_t Key(int32_t cx, int32_t cy) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32) | static_cast<uint32_t>(cy);
    }
    std::size_t Slot(uint64_t key) const { return (key * 0x9E3779B97F4A7C15ULL) >> shift; }
    void Grow();
    std::vector<std::size_t> SortedChunks() const;

    struct FreeChunk {
        void operator()(int32_t* cells) const;
    };
    std::vector<std::unique_ptr<int32_t, FreeChunk>> chunks;
    std::vector<int32_t> keysX, keysY;  // chunk coordinates of chunks[i]
    std::vector<uint64_t> tableKeys;    // open addressing: key, and index + 1 of the chunk (0 free)
    std::vector<uint32_t> tableChunks;
    int shift = 60;                    // 64 - log2(table size)
    mutable uint64_t lastKey = ~0ULL;  // the chunk last found (meaningless while there is none)
    mutable uint32_t lastIndex = 0;
};

// The abstract Tile Assembly Model at temperature tau: a tile type attaches at an empty position
// when the bonds it would make there sum to at least tau; two abutting sides bind when they carry
// the same glue, with the smaller of their two strengths. The seed tiles are placed first, and
// nothing detaches.
//
// The simulator keeps its frontier, the positions where some tile type can attach, in a queue.
// A position joins it once, when a new neighbour first makes an attachment possible (attaching
// only ever adds bonds, so a position once attachable stays so). When a position is filled,
// every tile type that can attach there at that moment is looked up; the first in file order is
// placed and, when there are more, the position is reported as a competition.
//
// Orders:
// - Fifo: positions are filled in the order they became attachable (breadth first). The
//   neighbours of a placed tile are looked at in side order N, E, S, W; those of the seed tiles
//   seed by seed in file order.
// - Random: each step fills a position chosen uniformly among the attachable ones: with n of
//   them in a list, the one at index r mod n, r being the next output of std::mt19937_64 seeded
//   with the random seed; it leaves the list by the last entry moving into its place, and new
//   positions are appended. The same seed gives the same assembly on every platform.
//
// A run is made in batches (Run), so that a caller can show progress or stop in between, and
// the assembly can be looked at in any state. Positions are those of the seed file.

enum class GrowthOrder { Fifo, Random };

// An inclusive rectangle of positions; empty when a minimum exceeds its maximum.
struct SiteBox {
    long long minX = 0, minY = 0, maxX = -1, maxY = -1;

    bool IsEmpty() const { return minX > maxX || minY > maxY; }
    bool Contains(long long x, long long y) const { return x >= minX && x <= maxX && y >= minY && y <= maxY; }
    long long Width() const { return IsEmpty() ? 0 : maxX - minX + 1; }
    long long Height() const { return IsEmpty() ? 0 : maxY - minY + 1; }
};

struct SimulationOptions {
    int temperature = 2;  // tau, at least 1
    GrowthOrder order = GrowthOrder::Fifo;
    uint64_t randomSeed = 0;
    long long maxTiles = 1000000;  // tiles placed in all, the seed tiles included
    bool bounded = false;          // when true only positions inside box are filled
    SiteBox box;
    // Counts mismatches and checks each attachment's input strength as tiles are placed, and lets
    // FinishChecks run the local determinism test and find stuck sites. Competitions are always
    // found.
    bool checks = true;
    int keepProblems = 10;  // problems of each kind kept in ProblemLog::first
};

// A tile of the seed: its type and position.
struct SeedPlacement {
    int type = 0;
    long long x = 0, y = 0;
};

// The findings, by kind.
enum class ProblemKind {
    Competition,       // several tile types could attach at a position when it was filled
    InputStrength,     // a tile bound with more than tau through its input sides
    RivalBinds,        // another tile type could bind through the sides that are not outputs
    GlueFacingNoGlue,  // abutting tiles: a glue faces a side without glue
    DifferentGlues,    // abutting tiles: two different glues face each other
    UnequalStrengths,  // abutting tiles: equal labels with unequal strengths
    StuckSite,         // an empty position inside the bounds faces a glue, yet nothing can attach there
    OrderDifference,   // another order built a different tile (or none) at a position
};
const int kProblemKinds = 8;

// One finding. Positions are seed-file coordinates; tiles are tile type indices, -1 for none.
struct Problem {
    ProblemKind kind = ProblemKind::Competition;
    long long x = 0, y = 0;  // the position
    int tile = -1;           // the tile at the position (placed there; the FIFO order's tile)
    // Competition: the first other type that could attach. Mismatch: the tile across side.
    // RivalBinds: the rival type. StuckSite: the tile presenting the glue, across side.
    // OrderDifference: the tile the other order placed.
    int other = -1;
    // Mismatch: the side of the position facing other. Stuck site: the side facing the strongest
    // glue. InputStrength: the input
    // sides, bit (1 << side) for each.
    int side = -1;
    // Competition: how many types could attach. InputStrength, RivalBinds: the strength of the
    // binding. Mismatches and stuck sites: the strength of the glue (for different glues and
    // unequal strengths, that of tile's side). OrderDifference: the number of the order (1...).
    long long value = 0;
};

// Counts of the findings and the first few of each kind.
struct ProblemLog {
    long long counts[kProblemKinds] = {};
    std::map<int, long long> glueFacingNoGlueByStrength;  // GlueFacingNoGlue split by strength
    std::map<int, long long> stuckByStrength;             // StuckSite split by the strongest glue faced
    std::vector<Problem> first[kProblemKinds];            // at most keepProblems of each kind

    long long Count(ProblemKind kind) const { return counts[static_cast<int>(kind)]; }
    const std::vector<Problem>& First(ProblemKind kind) const { return first[static_cast<int>(kind)]; }
};

class Simulator {
public:
    // Starts a run: places the seed tiles (which must lie on distinct positions within 2^29 of
    // the first one, with valid types; growth stays within 2^30 of it) and queues the positions where something can attach.
    // types must outlive the simulator's use. Returns false after one message line on a bad
    // seed or option (no seed tile, temperature below 1, a tile limit below 1).
    bool Start(const TileTypes& types, const std::vector<SeedPlacement>& seeds,
               const SimulationOptions& options);
    // Back to the state right after Start, with the same seeds and options.
    void Reset();

    // Called with every problem as it is found (all of them, not only the first few).
    void SetListener(std::function<void(const Problem&)> listener) { this->listener = std::move(listener); }
    // Compares every tile this run places with reference (a finished run of the same tileset and
    // seeds); the first difference is reported as an OrderDifference with value orderNumber and
    // stops the run. Null turns the comparison off.
    void SetReference(const Simulator* reference, int orderNumber);

    // Makes at most attachments attachments; returns how many it made. Stops early when nothing
    // can attach, the tile limit is reached or the comparison found a difference.
    long long Run(long long attachments);
    // True when Run can make no further attachment.
    bool Finished() const;
    // Once the run is finished: the local determinism test of every attached tile (when checks
    // are on), the stuck sites, and for a compared run the tiles the reference has and this run
    // has not. Runs once; later calls do nothing.
    void FinishChecks();

    // The tile type at (x, y), or -1 when none.
    int TileAt(long long x, long long y) const;
    // Calls visit(x, y, type) for every tile, by rows from the lowest, each from the west.
    void ForEachTile(const std::function<void(long long, long long, int)>& visit) const;
    // The smallest box holding every tile.
    SiteBox BoundingBox() const;
    // The grid itself, for pictures that read many positions: position (x, y) is the cell
    // (x - OriginX(), y - OriginY()) of Grid(), read with TileOfCell; each chunk's version counts
    // the tiles placed in it.
    const ChunkGrid& Grid() const { return grid; }
    long long OriginX() const { return originX; }
    long long OriginY() const { return originY; }
    // A grid cell holds the tile type plus one in its low kCellTypeBits bits (the sides the tile
    // bound through above them), or zero or a negative mark where there is no tile.
    static const int kCellTypeBits = 27;
    // The tile type a grid cell holds, or -1 when it holds none.
    static int TileOfCell(int32_t cell) { return cell > 0 ? (cell & ((1 << kCellTypeBits) - 1)) - 1 : -1; }

    long long TilesPlaced() const { return placed; }
    long long SeedTiles() const { return static_cast<long long>(seeds.size()); }
    long long Attachments() const { return placed - static_cast<long long>(seeds.size()); }
    // Positions inside the bounds where a tile can attach now.
    long long FrontierSize() const;
    // Positions outside the bounds where a tile could attach.
    long long AttachableOutside() const { return outside; }
    // True when the run is finished, nothing can attach inside the bounds and no attachable
    // position lies outside them.
    bool IsTerminal() const { return Finished() && FrontierSize() == 0 && outside == 0; }
    // True when the tile limit stopped growth that could have gone on inside the bounds.
    bool ReachedTileLimit() const { return placed >= options.maxTiles && FrontierSize() > 0; }
    // True when the comparison with a reference found a difference.
    bool Diverged() const { return diverged; }
    const ProblemLog& Problems() const { return log; }
    const SimulationOptions& Options() const { return options; }
    const TileTypes& Types() const { return *types; }
    // Bytes of the grid and the frontier.
    std::size_t MemoryBytes() const;

private:
    // What a position's neighbours present to it, by the position's side.
    struct Site {
        int32_t cell[4];   // the neighbour's grid cell (a tile when positive)
        uint32_t face[4];  // the face the neighbour turns toward the position; 0 for none
    };
    // The tile types that can attach at a site.
    struct Found {
        int32_t first;          // the first in file order; -1 when none can
        int32_t count;          // how many can
        int32_t other;          // the first in file order after first; -1 when none
        int32_t inputs;         // the sides through which first binds with a positive strength
        int32_t inputStrength;  // the strength with which it binds through them
    };
    // A remembered lookup: sites with the same four faces have the same answer, and an assembly
    // shows the same few thousand sites over and over.
    struct MemoEntry {
        uint32_t face[4];  // face[0] == kNoMemo for an unused entry
        Found found;
    };

    void Clear();
    bool PlaceSeeds();
    void GatherSite(int32_t x, int32_t y, Site& site) const;
    void GatherInside(const int32_t* chunk, int32_t at, Site& site) const;
    const Found& Attachable(const Site& site);
    Found FindAttachable(const Site& site) const;
    int BondStrength(const TileGlues& tile, const Site& site) const;
    void Place(int32_t x, int32_t y, int32_t& cell, int type, int inputs, int inputStrength, const Site& site,
               bool seed);
    void LookAround(int32_t x, int32_t y, int type, int32_t* chunk, uint32_t index);
    bool InBounds(int32_t x, int32_t y) const {
        return x >= boundMinX && x <= boundMaxX && y >= boundMinY && y <= boundMaxY;
    }
    bool PopFrontier(uint64_t& entry);
    void PushFrontier(uint64_t entry);
    void Report(const Problem& problem);
    void CheckLocalDeterminism();
    void FindStuckSites();
    void FindMissingFromReference();

    const TileTypes* types = nullptr;
    std::vector<SeedPlacement> seeds;
    SimulationOptions options;
    long long originX = 0, originY = 0;  // the first seed tile; the grid's (0, 0)
    int32_t boundMinX = 0, boundMaxX = 0, boundMinY = 0, boundMaxY = 0;

    ChunkGrid grid;
    std::vector<MemoEntry> memo;
    std::vector<uint32_t>
        cellFaces;                 // types->faces with a row of zeros in front: indexed by a cell's type bits
    std::vector<uint8_t> outputs;  // per tile type, the sides with a glue of positive strength
    // The frontier: a ring buffer in FIFO order, a plain list in random order. An entry is a
    // position: its chunk's number and its offset in the chunk.
    std::vector<uint64_t> frontier;
    std::size_t head = 0, count = 0;
    std::mt19937_64 random;

    long long placed = 0;
    long long outside = 0;
    int32_t minX = 0, maxX = -1, minY = 0, maxY = -1;
    ProblemLog log;
    std::function<void(const Problem&)> listener;
    const Simulator* reference = nullptr;
    int orderNumber = 0;
    bool diverged = false;
    bool checksDone = false;
};

}  // namespace previous

#endif
