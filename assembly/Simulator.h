#ifndef VANTREL_ASSEMBLY_SIMULATOR_H
#define VANTREL_ASSEMBLY_SIMULATOR_H

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <unordered_map>
#include <utility>
#include <vector>

#include "assembly/ChunkGrid.h"
#include "assembly/FindingKinds.h"
#include "assembly/TileTypes.h"

namespace vantrel::assembly {

// The abstract Tile Assembly Model at temperature tau: a tile type attaches at an empty position
// when the bonds it would make there sum to at least tau; two abutting sides bind when they carry
// the same glue, with the smaller of their two strengths, or two glues of an interaction of the
// tileset (TileTypes::Bond), with its strength. Strengths and tau are exact (tiles::Strength), so
// a sum is compared with tau exactly. A double tile (two half types of TileTypes) attaches as one
// unit into two empty positions inside the bounds when the bonds of its six outer sides sum to at
// least tau; neither half attaches alone. The seed tiles are placed first, and nothing detaches.
//
// With double tiles a position is attachable when a tile type alone or a double tile covering it
// can attach there; the ways to fill it are ordered by the tile type that would lie at the
// position (then by the side its other half lies on), FIFO order placing the first and random
// order drawing one as below. A queued position a double tile has since filled is dropped when
// taken, and one whose double tile has lost its room goes back to empty. A double tile that would
// reach outside the bounds is not counted among the positions attachable outside them. The checks made as tiles
// are placed look for the mismatches of each half; the input-strength and local determinism tests
// leave double tiles out (their bond is the unit's).
//
// The simulator keeps its frontier, the positions where some tile type can attach, in a queue.
// A position joins it once, when a new neighbour first makes an attachment possible (attaching
// only ever adds bonds, so a position once attachable stays so). When a position is filled,
// every tile type that can attach there at that moment is looked up; when there are several, the
// position is reported as a competition and the order decides which of them is placed. The
// lookup is remembered by the faces around the site, the list of competitors too, so that a run
// takes time in proportion to its tiles and to the tile types that can attach at each kind of
// site, however many of them compete.
//
// Orders:
// - Fifo: positions are filled in the order they became attachable (breadth first). The
//   neighbours of a placed tile are looked at in side order N, E, S, W; those of the seed tiles
//   seed by seed in file order. At a competition the first tile type in file order is placed.
// - Random: each step fills a position chosen uniformly among the attachable ones: with n of
//   them in a list, the one at index r mod n, r being the next output of std::mt19937_64 seeded
//   with the random seed; it leaves the list by the last entry moving into its place, and new
//   positions are appended. At a competition among n tile types, the next output r' of the
//   generator picks the one at index r' mod n in file order, so that every tile type that can
//   attach there has the same chance. The same seed gives the same assembly on every platform.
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

// The farthest from 0 a position may lie on either axis: seed tiles beyond it are refused, and
// growth stops at it (attachable positions beyond it are counted, never filled), so that no
// coordinate, difference or neighbour of one leaves the range of long long.
const long long kCoordinateLimit = 1000000000000000000LL;  // 10^18

struct SimulationOptions {
    tiles::Strength temperature = 2;  // tau, above 0 (a real number: 1.5 is a temperature)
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
    // Threads that share the checks made once growth has finished (the local determinism test
    // and the stuck sites), each over its own part of the grid; the findings are the same for
    // any number. With a listener the checks run on one thread, so that it hears them in order.
    int threads = 1;
    // Keeps the attachment number of every tile placed (4 bytes for each grid cell of a chunk
    // that holds a tile), for AttachmentNumberAt: the assembly window's inspector and its colour
    // by attachment order.
    bool recordOrder = false;
};

// A tile of the seed: its type and position.
struct SeedPlacement {
    int type = 0;
    long long x = 0, y = 0;
};

// One finding. Positions are seed-file coordinates; tiles are tile type indices, -1 for none.
struct Problem {
    ProblemKind kind = ProblemKind::Competition;
    long long x = 0, y = 0;  // the position
    int tile = -1;           // the tile at the position (placed there; the FIFO order's tile)
    // Competition: the first other type that could attach. Mismatch: the tile across side.
    // RivalBinds: the rival type. Stuck sites: the tile presenting the glue, across side.
    // OrderDifference: the tile the other order placed.
    int other = -1;
    // Mismatch: the side of the position facing other. Stuck site: the side facing the strongest
    // glue. InputStrength: the input
    // sides, bit (1 << side) for each.
    int side = -1;
    // Competition: how many types could attach. OrderDifference: the number of the order (1...).
    // 0 for the other kinds.
    long long value = 0;
    // InputStrength, RivalBinds: the strength of the binding. Mismatches and stuck sites: the
    // strength of the glue (for different glues and unequal strengths, that of tile's side).
    // 0 for the other kinds.
    tiles::Strength strength;
};

// Counts of the findings and the first few of each kind.
struct ProblemLog {
    long long counts[kProblemKinds] = {};
    std::map<tiles::Strength, long long> glueFacingNoGlueByStrength;  // GlueFacingNoGlue split by strength
    std::map<tiles::Strength, long long> stuckByStrength;  // StuckSite split by the strongest glue faced
    std::vector<Problem> first[kProblemKinds];             // at most keepProblems of each kind

    long long Count(ProblemKind kind) const { return counts[static_cast<int>(kind)]; }
    const std::vector<Problem>& First(ProblemKind kind) const { return first[static_cast<int>(kind)]; }
};

// The machine's physical memory in bytes; 0 when it cannot be found out.
unsigned long long PhysicalMemoryBytes();

// The least memory the seed tiles take once placed: a grid chunk for every chunk that holds a seed
// tile or a neighbour of one (cellBytes a cell), with its bookkeeping. False after a message line
// with the figure when that is more than memoryBytes (0: unknown, nothing is refused).
bool SeedsFitInMemory(const std::vector<SeedPlacement>& seeds, int cellBytes, unsigned long long memoryBytes,
                      model::MessageSink& out);

// The least memory a run with options certainly takes: a grid cell of cellBytes for every tile it
// may place (the tile limit, or the positions of its bounds when fewer). False after a message
// line with the figures when that is more than memoryBytes (0: unknown, nothing is refused).
bool FitsInMemory(const SimulationOptions& options, int cellBytes, unsigned long long memoryBytes,
                  model::MessageSink& out);

class Simulator {
public:
    // Starts a run: refuses one that needs more memory than the machine has (FitsInMemory,
    // SeedsFitInMemory), places the seed tiles (which must lie on distinct positions within 2^29
    // of the first one and within kCoordinateLimit of 0, with valid types, no more of them than
    // the tile limit; growth stays within 2^30 of the first and within kCoordinateLimit of 0) and
    // queues the positions where something can attach. types must outlive the simulator's use.
    // Returns false after one error line to out on a bad seed or option (no seed tile,
    // temperature below 1, a tile limit below 1 or below the seed tiles).
    bool Start(const TileTypes& types, const std::vector<SeedPlacement>& seeds,
               const SimulationOptions& options, model::MessageSink& out);
    // Back to the state right after Start, with the same seeds and options.
    void Reset();

    // Called with every problem as it is found (all of them, not only the first few).
    void SetListener(std::function<void(const Problem&)> listener) { this->listener = std::move(listener); }
    // Compares every tile this run places with reference (a finished run of the same tileset and
    // seeds); the first difference is reported as an OrderDifference with value orderNumber and
    // stops the run. Null turns the comparison off.
    void SetReference(const Simulator* reference, int orderNumber);

    // Makes at most attachments attachments; returns how many it made. Stops early when nothing
    // can attach, the tile limit is reached or the comparison found a difference. A double tile
    // counts as two attachments and may take a batch one over attachments (never over the tile
    // limit); a batch may also make none and leave the run finished, when the last queued
    // positions were those of double tiles that have lost their room.
    long long Run(long long attachments);
    // True when Run can make no further attachment.
    bool Finished() const;
    // Once the run is finished: the local determinism test of every attached tile (when checks
    // are on), the stuck sites, and for a compared run the tiles the reference has and this run
    // has not. Runs once; later calls do nothing.
    void FinishChecks();

    // The tile type at (x, y), or -1 when none.
    int TileAt(long long x, long long y) const;
    // The sides through which the tile at (x, y) bound with a positive strength when it attached,
    // bit (1 << side) for each; 0 for a seed tile and where no tile is.
    int InputSidesAt(long long x, long long y) const;
    // With recordOrder, the number of the tile at (x, y) in the order of placement: the seed
    // tiles 1, 2, ... in file order, then the attachments; 0 where no tile is, without
    // recordOrder, and beyond the 4,294,967,295th tile.
    long long AttachmentNumberAt(long long x, long long y) const;
    // The position of the last tile placed; false when none was placed.
    bool LastPlaced(long long& x, long long& y) const;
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
    // A grid cell holds the tile type plus one in its low bits (12 of a 16-bit cell, 28 of a
    // 32-bit one; the grid is 16-bit for at most kMaxNarrowTileTypes tile types), the sides the
    // tile bound through in the 4 bits above them, or a mark with no type bits where there is no
    // tile. The tile type a grid cell holds, or -1 when it holds none.
    int TileOfCell(uint32_t cell) const {
        return static_cast<int>(cell & typeMask) - 1;  // -1 for no type bits
    }
    static const int kMaxNarrowTileTypes = (1 << 12) - 2;

    long long TilesPlaced() const { return placed; }
    long long SeedTiles() const { return static_cast<long long>(seeds.size()); }
    long long Attachments() const { return placed - static_cast<long long>(seeds.size()); }
    // Positions inside the bounds where a tile can attach now.
    long long FrontierSize() const;
    // Positions outside the bounds where a tile could attach.
    long long AttachableOutside() const { return outside; }
    // Positions beyond the coordinates the simulator reaches (kCoordinateLimit, or 2^30 from the
    // first seed tile) where a tile could attach; counted apart from AttachableOutside.
    long long AttachableBeyondReach() const { return beyond; }
    // True when the run is finished, nothing can attach inside the bounds and no attachable
    // position lies outside them or beyond reach.
    bool IsTerminal() const { return Finished() && FrontierSize() == 0 && outside == 0 && beyond == 0; }
    // True when the tile limit stopped growth that could have gone on inside the bounds.
    bool ReachedTileLimit() const { return placed >= options.maxTiles && FrontierSize() > 0; }
    // True when the comparison with a reference found a difference.
    bool Diverged() const { return diverged; }
    const ProblemLog& Problems() const { return log; }
    const SimulationOptions& Options() const { return options; }
    const TileTypes& Types() const { return *types; }
    // Bytes of the grid, the frontier, the marks for the checks and the attachment numbers.
    std::size_t MemoryBytes() const;
    // Bytes of the attachment numbers (recordOrder).
    std::size_t OrderBytes() const;
    // The bytes a grid cell takes for types: 2, or 4 beyond kMaxNarrowTileTypes tile types.
    static int CellBytesFor(const TileTypes& types) { return types.Count() > kMaxNarrowTileTypes ? 4 : 2; }

private:
    // What a position's neighbours present to it, by the position's side.
    struct Site {
        uint32_t cell[4];  // the neighbour's grid cell
        uint32_t face[4];  // the face the neighbour turns toward the position; 0 for none
    };
    // The tile types that can attach at a site.
    struct Found {
        int32_t first;                  // the first in file order; -1 when none can
        int32_t count;                  // how many can
        int32_t other;                  // the first in file order after first; -1 when none
        int32_t inputs;                 // the sides through which first binds with a positive strength
        tiles::Strength inputStrength;  // the strength with which it binds through them
    };
    // What the hot loop needs of a Found, in 8 bytes.
    struct Brief {
        int32_t first;   // the first in file order; -1 when none can
        uint8_t count;   // how many can: 0, 1, or 2 for two or more
        uint8_t inputs;  // the sides through which first binds with a positive strength
        uint8_t exact;   // 1 when first binds with exactly the temperature through them
        // In the low 4 bits, the sides where a tile turns first a face other than first's own (a
        // mismatch); in the high 4, the loose sides: those that face a tile, are no input of
        // first, and show a glue on first's side or the other.
        uint8_t checkSides;
    };
    // A remembered lookup: sites with the same four faces have the same answer, and an assembly
    // shows the same few thousand sites over and over. The four faces make the key: 16 bits
    // each when the tileset has fewer than 65,535 faces (a 16-byte entry, so the table stays in
    // the processor's cache), else 32 bits each in the table of wide entries.
    struct MemoEntry {
        uint64_t key;
        Brief brief;
    };
    struct WideMemoEntry {
        uint64_t low, high;
        Brief brief;
    };
    struct Memo {
        std::vector<MemoEntry> entries;
        std::vector<WideMemoEntry> wide;
        // Beside each entry, narrow or wide, the second tile type in file order that can attach
        // (Found::other), written with the entry: the local determinism test's rival.
        std::vector<int32_t> others;
    };
    // The tile types that can attach at a site of a competition, in file order, kept by the four
    // faces of the site: a competition costs a lookup however many types compete, once the first
    // site with those faces was weighed.
    struct FaceKeyHash {
        std::size_t operator()(const std::pair<uint64_t, uint64_t>& key) const {
            return static_cast<std::size_t>((key.first * 0x9E3779B97F4A7C15ULL) ^
                                            (key.second * 0xC2B2AE3D27D4EB4FULL));
        }
    };
    std::unordered_map<std::pair<uint64_t, uint64_t>, std::vector<int32_t>, FaceKeyHash> competitions;
    std::size_t competitionTypes = 0;  // the types the lists hold in all
    static const std::size_t kMaxCompetitionTypes = std::size_t(1) << 24;
    const std::vector<int32_t>& CompetitorsAt(const Site& site);

    void Clear();
    // Start's parts: the refusals of a bad seed, option or size (one line to out); the tables of
    // faces, outputs and looks of the tile types; the origin, reach and bounds.
    bool CheckStart(const TileTypes& tileTypes, const std::vector<SeedPlacement>& seedTiles,
                    const SimulationOptions& runOptions, model::MessageSink& out) const;
    void MakeFaceTables();
    void SetBounds();
    bool PlaceSeeds(model::MessageSink& out);
    template <class Cell>
    long long RunCells(long long attachments);
    template <class Cell>
    void PrefetchSite(uint64_t entry) const;
    template <class Cell>
    void GatherSite(uint32_t index, int32_t x, int32_t y, Site& site) const;
    template <class Cell>
    void GatherInside(const Cell* chunk, int32_t at, Site& site) const;
    // other, when given, receives Found::other of the site.
    Brief Attachable(const Site& site, Memo& table, int32_t* other = nullptr) const;
    // Attachable at offset at of chunk, a cell whose neighbours lie in the chunk, when the faces
    // are narrow: the memo's key is made from the cells without a Site.
    template <class Cell>
    Brief AttachableInside(const Cell* chunk, int32_t at);
    Brief BriefOf(const Found& found, const Site& site) const;
    // Brief::checkSides for type placed at site with input sides inputs.
    int CheckSidesOf(int type, int inputs, const Site& site) const;
    Found FindAttachable(const Site& site) const;
    // The sides through which type binds at site with a positive strength, and the sum.
    void InputsOf(int type, const Site& site, int32_t& inputs, tiles::Strength& strength) const;
    // The nth (from 0) in file order of the tile types that can attach at site.
    int NthAttachable(const Site& site, int n) const;
    // Every tile type that can attach alone at site, in file order.
    void AttachableTypes(const Site& site, std::vector<int32_t>& all) const;

    // Double tiles. A way to fill an empty position: a tile type alone (side -1), or the half
    // type of a double tile with its other half across side.
    struct Choice {
        int32_t type;
        int32_t side;
        bool operator<(const Choice& other) const {
            return type != other.type ? type < other.type : side < other.side;
        }
    };
    // The site at (x, y) read through the grid's lookup, wherever it lies.
    void SiteAt(int32_t x, int32_t y, Site& site) const;
    // Appends the double tiles that can attach covering (x, y), whose site is site: both positions
    // empty and inside the bounds, the bonds of the six outer sides at least the temperature, and
    // room for two more tiles under the limit.
    void DoublesAt(int32_t x, int32_t y, const Site& site, std::vector<Choice>& into) const;
    // Calls visit(type) for every tile type listed under side s for a face of glue g (the glue's
    // own list and those of its partners).
    template <class Visit>
    void ForListed(int s, int32_t g, Visit&& visit) const;
    // The growth loop of a tileset with double tiles: the same frontier and cells, with every
    // position's singles and doubles weighed together (a slower loop; the one of RunCells is
    // kept for tilesets without them).
    template <class Cell>
    long long RunWithDoubles(long long attachments);
    // Places a double tile: type at (x, y) in chunk index, its other half across side.
    template <class Cell>
    void PlaceDouble(int32_t x, int32_t y, uint32_t index, int type, int side, const Site& site);
    // The empty neighbours of a tile placed at (x, y) join the frontier where something can attach.
    template <class Cell>
    void LookAroundAll(int32_t x, int32_t y, uint32_t index);
    void Compete(int32_t x, int32_t y, const Site& site, bool fifo, Brief& found);
    tiles::Strength BondStrength(const TileGlues& tile, const Site& site) const;
    template <class Cell>
    void Place(int32_t x, int32_t y, uint32_t index, Cell& cell, const Brief& found, const Site& site);
    // The bounding box grown to take (x, y).
    void Extend(int32_t x, int32_t y);
    // Notes the number of the tile just placed at offset at of chunk index (recordOrder).
    void RecordOrder(uint32_t index, int32_t at);
    // The findings of a tile placed at (x, y): its input strength (unless a seed tile) and the
    // mismatches with the tiles around it.
    // The tiles on either side of a loose side (looseSides, those of Brief::checkSides) that
    // face a glue are noted for the local determinism test.
    void CheckPlaced(int32_t x, int32_t y, uint32_t index, int type, int inputs, bool exact, int looseSides,
                     const Site& site, bool seed);
    template <class Cell>
    void LookAround(int32_t x, int32_t y, int type, Cell* chunk, uint32_t index);
    // LookAround for a tile whose neighbours and their neighbours all lie in its chunk, a chunk
    // inside the bounds.
    template <class Cell>
    void LookAroundInside(int32_t at, int type, Cell* chunk, uint32_t index);
    template <class Cell>
    void LookInside(int sides, int side, int32_t next, Cell* chunk, uint32_t index);
    // Notes for each chunk made since the last call whether it lies inside the bounds.
    void NoteChunks();
    template <class Cell>
    void QueueIfAttachable(uint32_t index, int32_t x, int32_t y);
    bool InBounds(int32_t x, int32_t y) const {
        return x >= boundMinX && x <= boundMaxX && y >= boundMinY && y <= boundMaxY;
    }
    bool InReach(int32_t x, int32_t y) const {
        return x >= reachMinX && x <= reachMaxX && y >= reachMinY && y <= reachMaxY;
    }
    // Counts an attachable position that lies outside the bounds.
    void CountOutside(int32_t x, int32_t y) { ++(InReach(x, y) ? outside : beyond); }
    void PushFrontier(uint64_t entry);
    void GrowFrontier();
    void Report(const Problem& problem);
    // A compared run: reports an OrderDifference where the reference holds another tile than type
    // at (x, y), or none although it was not cut off by its tile limit.
    void CompareWithReference(long long x, long long y, int type);
    // Reports the OrderDifference of (x, y): theirs in the reference, ours here (-1: none).
    void ReportOrderDifference(long long x, long long y, int theirs, int ours);
    template <class Cell>
    void CheckChunks(const std::vector<uint32_t>& order, std::size_t begin, std::size_t end,
                     bool localDeterminism, bool everyTile, bool stuck, Memo& table, ProblemLog& into,
                     bool tell) const;
    template <class Cell>
    void CheckTile(uint32_t index, int32_t i, uint32_t cell, Memo& table, ProblemLog& into, bool tell) const;
    template <class Cell>
    void CheckEmpty(uint32_t index, int32_t i, ProblemLog& into, bool tell) const;
    // Marks the cell at offset at of chunk index for the checks made once growth has finished,
    // or takes the mark off (when checks are on).
    void Mark(uint32_t index, int32_t at) {
        if (options.checks) marks[index * kMarkWords + (at >> 6)] |= 1ULL << (at & 63);
    }
    void Unmark(uint32_t index, int32_t at) {
        if (options.checks) marks[index * kMarkWords + (at >> 6)] &= ~(1ULL << (at & 63));
    }
    static const std::size_t kMarkWords = ChunkGrid::kChunkCells / 64;
    template <class Cell>
    void CheckAll();
    void Record(ProblemLog& into, const Problem& problem, bool tell) const;
    void FindMissingFromReference();

    const TileTypes* types = nullptr;
    std::vector<SeedPlacement> seeds;
    SimulationOptions options;
    long long originX = 0, originY = 0;  // the first seed tile; the grid's (0, 0)
    int32_t boundMinX = 0, boundMaxX = 0, boundMinY = 0, boundMaxY = 0;  // inside the reach
    int32_t reachMinX = 0, reachMaxX = 0, reachMinY = 0, reachMaxY = 0;
    uint32_t typeMask = 0;   // the type bits of a cell of grid
    bool wideFaces = false;  // the tileset has 65,535 faces or more: the memo's wide entries

    ChunkGrid grid;
    mutable Memo memo;
    // types->faces with a row of zeros in front, indexed by a cell's type bits, and a side without
    // glue as noGlueFace: a site's face is 0 exactly where no tile is.
    std::vector<uint32_t> cellFaces;
    uint32_t noGlueFace = 0;  // types->faceGlue.size()
    // When the faces are narrow, narrowFaces[(type bits) * 4 + s]: the face a cell turns toward
    // the position across its side opposite s, the face that position shows on side s.
    std::vector<uint16_t> narrowFaces;
    std::vector<int32_t> glueOfFace;              // types->faceGlue, and kNoGlue for noGlueFace
    std::vector<tiles::Strength> strengthOfFace;  // types->faceStrength, and 0 for noGlueFace
    std::vector<uint8_t> outputs;                 // per tile type, the sides with a glue of positive strength
    std::vector<uint8_t> bindsAlone;     // per tile type, the sides whose glue alone lets a tile attach
    std::vector<uint8_t> looks;          // per tile type, outputs | bindsAlone << 4
    std::vector<uint8_t> chunkInBounds;  // per chunk, 1 when all its positions lie inside the bounds
    // A bit per cell, kMarkWords words a chunk, when checks are on: the cells the checks made once
    // growth has finished look at. Tiles with a side that is neither an input nor an output and
    // faces a glue, marked as tiles are placed (the local determinism test passes at every other
    // tile when no competition was met); empty positions where nothing could attach when a
    // neighbour with a glue of positive strength came (every stuck site is one), unmarked when
    // they are queued.
    std::vector<uint64_t> marks;
    // The frontier: a ring buffer in FIFO order, a plain list in random order. An entry is a
    // position: its chunk's number and its offset in the chunk.
    std::vector<uint64_t> frontier;
    std::size_t head = 0, count = 0;
    // Frontier entries whose position a double tile's other half has filled since they were
    // queued: they are dropped when taken, and not counted as attachable.
    std::size_t stale = 0;
    std::mt19937_64 random;
    uint64_t nextDraw = 0;  // the next output of random, drawn one ahead
    // The next output of the random generator.
    uint64_t Draw() {
        const uint64_t r = nextDraw;
        nextDraw = random();
        return r;
    }

    long long placed = 0;
    int32_t lastX = 0, lastY = 0;  // the last tile placed, when placed > 0
    // With recordOrder, per chunk the number of the tile placed at each cell (0: none); a chunk's
    // numbers are made when its first tile is placed.
    std::vector<std::unique_ptr<uint32_t[]>> orders;
    long long outside = 0;
    long long beyond = 0;
    int32_t minX = 0, maxX = -1, minY = 0, maxY = -1;
    ProblemLog log;
    std::function<void(const Problem&)> listener;
    const Simulator* reference = nullptr;
    int orderNumber = 0;
    bool diverged = false;
    bool checksDone = false;
};

}  // namespace vantrel::assembly

#endif
