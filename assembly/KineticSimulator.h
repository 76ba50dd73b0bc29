#ifndef VANTREL_ASSEMBLY_KINETICSIMULATOR_H
#define VANTREL_ASSEMBLY_KINETICSIMULATOR_H

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "assembly/ChunkGrid.h"
#include "assembly/Simulator.h"
#include "assembly/TileTypes.h"
#include "model/Messages.h"

namespace vantrel::assembly {

// The kinetic Tile Assembly Model, simulated exactly (Gillespie's algorithm).
//
// Free energies are in units of kT. Tile type t is at concentration s_t * e^-Gmc (s_t its
// relative concentration, 1 by default). At every empty position beside the assembly, every tile
// type that would bind there through at least one side with a positive strength arrives at rate
// kf * s_t * e^-Gmc; a tile other than a seed tile whose sides bind its neighbours with strengths
// summing to b leaves at rate kf * e^-(b * Gse). Two abutting sides bind when they carry the same
// glue, with the smaller of their strengths, or two glues the tileset's glue function names, with
// its strength (exact strengths: 1.5 units bind with 1.5 Gse). Seed tiles never leave. Without fission a tile
// whose removal would split the assembly does not leave; with it, the pieces that no longer hold
// a seed tile leave with it. Pieces are held together by bonds of positive strength.
//
// Double tiles (TileTypes::otherHalf): a unit arrives at two free positions inside the bounds,
// its first half at the west (east-west) or north (north-south) one, at rate kf * s * e^-Gmc, s
// its first half's relative concentration, where one of its six outer sides binds with a
// positive strength; it leaves as one at rate kf * e^-(b * Gse), b the sum of both halves'
// outer bonds. The inner sides bind nothing (and are no mismatch) but hold the halves together:
// a unit is never cut in two, and neither half arrives or leaves alone. A unit may take the
// assembly one tile past the tile limit. A tileset with double tiles takes every event through
// the functions of KineticDoubles.cpp; one without keeps the faster paths here.
//
// Rates: every position that can change is in exactly one rate class, the tiles by their bond
// sum b, the empty positions by the summed concentration of the tile types that can attach
// there. A class holds its positions in a list; the totals (class rate times members) of the
// classes, of groups of 16 classes and of all are kept, so that one event costs a walk over the
// groups and within one, a pick in a list and the update of five positions: independent of the
// size of the assembly (the classes are a few dozen: the distinct bond sums and concentrations).
// A detachment that would split the assembly is chosen at its rate like any other and then
// refused (nothing changes, the clock still advances): the same process as leaving it out,
// without knowing ahead of time which tiles hold the assembly together. The test is local (the
// eight positions around the tile) and only when that cannot tell, a search of the pieces that
// stops when the smallest is done.
//
// Memory: a 64 x 64 chunk of the grid for every chunk holding a tile or a position beside one,
// 8 bytes a position (one word: its tile, its class and its place in its class's list, so that a
// change of class touches nothing beside the cell and the list), and 4 bytes a listed position:
// the lists grow by blocks without copying, so that a long list never stands twice in memory
// while it grows. Positions are those of the seed file, within 2^30 of the first seed tile.

struct KineticOptions {
    double gmc = 17.0;                // free energy of a tile type's concentration, kT
    double gse = 8.5;                 // free energy of one unit of bond strength, kT
    double forwardRate = 1e6;         // kf, per second per molar
    uint64_t randomSeed = 0;          // the generator's seed: the same seed gives the same run
    long long maxTiles = 1000000;     // stop once the assembly holds this many tiles (seeds included)
    long long maxEvents = 100000000;  // stop after this many events (refused ones included)
    double maxTime = 0;               // stop at this simulated time in seconds; 0 for no bound
    bool fission = false;             // pieces cut off from the seed leave
    bool bounded = false;             // when true, only positions inside box take tiles
    SiteBox box;
};

// What one event was.
enum class KineticEvent {
    None,     // nothing happened: a bound was reached or no event is possible
    Attach,   // a tile attached
    Detach,   // a tile left (with fission, maybe with a piece)
    Refused,  // a chosen detachment would have split the assembly and did not happen
};

// Why a run stopped.
enum class KineticStop { Running, MaxTiles, MaxEvents, MaxTime, NoEvent };

// A pair of abutting sides that both carry a glue, with glues that differ and do not bind.
struct Mismatch {
    long long x = 0, y = 0;  // the tile on the south or west side of the pair
    int side = 1;            // 0: the pair faces north (the other tile at y + 1), 1: east (x + 1)
    int tile = -1, other = -1;
};

class KineticSimulator {
public:
    KineticSimulator();
    KineticSimulator(const KineticSimulator&) = delete;
    KineticSimulator& operator=(const KineticSimulator&) = delete;

    // Starts a run: places the seed tiles (distinct positions within 2^29 of the first one, valid
    // types) and lists what can happen. concentrations holds s_t per tile type (empty: all 1;
    // every value finite and at least 0, 0 for a type that never arrives). types must outlive the simulator's use. Returns false
    // after one error line to out on a bad seed, concentration or option (Gmc, Gse or kf not
    // positive and finite, a tile limit below the seed tiles, more than kMaxKineticTileTypes
    // tile types).
    bool Start(const TileTypes& types, const std::vector<double>& concentrations,
               const std::vector<SeedPlacement>& seeds, const KineticOptions& options,
               model::MessageSink& out);

    // Places a tile of type at (x, y) before or between runs, as if it had attached: for a run
    // that starts from a given assembly. The position must be empty and within reach, and the
    // tile must bind a tile already there with a positive strength (so that the assembly stays
    // one piece). False, with nothing changed, otherwise, and for a half of a double tile
    // (AddDouble places the unit).
    bool AddTile(int type, long long x, long long y);

    // One event: picks it by its rate, makes it and advances the clock. None when a bound is
    // reached (the clock then stands at maxTime when that was the bound) or nothing can happen.
    KineticEvent Step();
    // Makes at most events events; returns how many were made (refused ones included).
    long long Run(long long events);
    // Runs until a bound is reached or nothing can happen, calling between every batch events
    // (may be empty; it may throw to stop the run).
    void RunToEnd(const std::function<void()>& between = {}, long long batch = 1 << 20);
    bool Finished() const { return stop != KineticStop::Running; }
    KineticStop StopReason() const { return stop; }

    // The simulated time in seconds, and the counts of events by kind.
    double Time() const { return time; }
    long long Events() const { return attachments + detachments + refused; }
    long long Attachments() const { return attachments; }
    long long Detachments() const { return detachments; }
    long long Refused() const { return refused; }
    // Tiles that left with a piece cut off by a detachment (fission), the detached tile not counted.
    long long FissionTiles() const { return fissionTiles; }
    // The tiles of the assembly now, seed tiles included.
    long long Tiles() const { return tiles; }
    long long SeedTiles() const { return static_cast<long long>(seeds.size()); }
    // The sum of every possible event's rate, per second.
    double TotalRate() const;

    // The tile type at (x, y), or -1 when none.
    int TileAt(long long x, long long y) const;
    // Calls visit(x, y, type) for every tile, by rows from the lowest, each from the west.
    void ForEachTile(const std::function<void(long long, long long, int)>& visit) const;
    // The smallest box holding every tile now.
    SiteBox BoundingBox() const;
    // The mismatches of the assembly as it stands: the count, and the first keep of them by rows
    // from the lowest, each from the west (the pair facing north before the one facing east).
    long long CountMismatches(std::vector<Mismatch>* first = nullptr, int keep = 0) const;

    // The grid, for the renderer: position (x, y) is the cell (x - OriginX(), y - OriginY()), of
    // 64 bits; TileOfCell gives the tile type of its low 32 bits (ChunkGrid::CellAt) or -1.
    const ChunkGrid& Grid() const { return grid; }
    long long OriginX() const { return originX; }
    long long OriginY() const { return originY; }
    static constexpr uint32_t kTypeMask = (1u << 20) - 1;
    static int TileOfCell(uint32_t cell) { return static_cast<int>(cell & kTypeMask) - 1; }
    const KineticOptions& Options() const { return options; }
    const TileTypes& Types() const { return *types; }
    const std::vector<SeedPlacement>& Seeds() const { return seeds; }
    // Bytes of the grid, the class lists and the tables.
    std::size_t MemoryBytes() const;

    // The rate classes now, for checks and benchmarks: the rate of one member and the number of
    // members of each.
    std::size_t RateClasses() const { return classes.size() - kFirstClass; }

    // Instead of through the totals, the next event is found by a walk over every listed position, summing
    // rates until the draw is passed: the same choice in O(n) time, for comparison.
    void SetNaiveChoice(bool naive) { naiveChoice = naive; }

    static constexpr long long kMaxKineticTileTypes = (1LL << 20) - 2;

private:
    // A position as its chunk's number and its offset in the chunk.
    struct Place {
        uint32_t chunk;
        int32_t at;
    };
    // The members of a class, (chunk << 12) | offset each: blocks of kBlock entries found through
    // a table of blocks, the first grown by doubling while it is the only one, so that a small
    // class takes little room and a large one grows without copying.
    class MemberList {
    public:
        std::size_t size() const { return count; }
        bool empty() const { return count == 0; }
        uint32_t operator[](std::size_t i) const { return blocks[i >> kBlockBits][i & (kBlock - 1)]; }
        uint32_t& operator[](std::size_t i) { return blocks[i >> kBlockBits][i & (kBlock - 1)]; }
        uint32_t back() const { return (*this)[count - 1]; }
        void push_back(uint32_t entry) {
            if (count == capacity) Grow();
            (*this)[count++] = entry;
        }
        void pop_back() {
            --count;
            if (capacity - count > 2 * kBlock) Shrink();
        }
        std::size_t Bytes() const { return capacity * sizeof(uint32_t) + blocks.capacity() * sizeof(void*); }

    private:
        static constexpr int kBlockBits = 10;
        static constexpr std::size_t kBlock = std::size_t(1) << kBlockBits;
        void Grow();
        void Shrink();
        std::vector<std::unique_ptr<uint32_t[]>> blocks;
        std::size_t count = 0, capacity = 0;
    };
    struct RateClass {
        double rate = 0;      // of one member, per second
        bool attach = false;  // members are empty positions
        double weight = 0;    // attach: the summed concentration of what can attach
        long long bond = 0;   // detach: the bond sum of the members, in units of Strength
        MemberList members;
    };
    // A remembered site class: the four faces a site's neighbours show, and its class.
    struct SiteSlot {
        uint64_t k0 = ~0ULL, k1 = ~0ULL;  // never four real faces
        uint32_t rateClass = 0;
    };

    void Clear();
    uint32_t ClassOfRate(bool attach, double weightOrBond);
    // The class of tiles with bond sum bond (units of Strength).
    uint32_t DetachClass(long long bond) {
        const long long whole = bond / tiles::Strength::kUnitsPerWhole;
        if (bond >= 0 && whole < kSmallBonds && whole * tiles::Strength::kUnitsPerWhole == bond &&
            detachByBond[static_cast<std::size_t>(whole)] != 0)
            return detachByBond[static_cast<std::size_t>(whole)];
        return NewDetachClass(bond);
    }
    uint32_t NewDetachClass(long long bond);
    uint32_t SiteClass(const uint32_t face[4]);
    // The class of sites where tile types of summed concentration sum attach (kNoClass for 0).
    uint32_t AttachClass(double sum);
    // The summed concentration of the tile types that bind at a site with faces face; with pick
    // in [0, that sum), the type where the running sum passes pick (in the order of the lists of
    // the sides, N, E, S, W, each type counted at its first side).
    double SiteWeight(const uint32_t face[4], double pick, int& picked) const;
    // Whether a tile of type binds a site through its side s, where the site shows face f.
    bool BindsThrough(int32_t type, int s, uint32_t f) const {
        if (f == 0) return false;
        const uint32_t own = tileFace[static_cast<std::size_t>(type) * 4 + s];
        return (own == f ? faceUnits[f] : OtherBond(own, f)) > 0;
    }
    // The tile type that attaches at a site with faces face and summed weight weight, for u
    // uniform in [0, 1) (more numbers are drawn when needed).
    int PickType(const uint32_t face[4], double u, double weight);
    // The class the position should be in, from its state and its neighbours'.
    uint32_t WantedClass(Place p);
    // The same for a position known to be empty.
    uint32_t SiteClassAt(Place p);
    // Moves the position into class c (removing it from its old one).
    void SetClass(Place p, uint32_t c);
    void Refresh(Place p) { SetClass(p, WantedClass(p)); }
    void RefreshAround(Place p);
    // Class c's members changed: its total follows, its group's is summed again by FlushTree.
    void UpdateTree(uint32_t c) {
        classTotal[c] = classes[c].rate * static_cast<double>(classes[c].members.size());
        const uint32_t g = c / kGroup;
        if (groupDirty[g]) return;
        groupDirty[g] = 1;
        dirtyGroups[dirtyGroupCount++] = g;
    }
    void FlushTree();
    // The classes around p after its tile of type was placed or removed.
    void Changed(Place p, int type, bool placed);
    // The neighbour of p toward side; make: create its chunk when missing, else chunk is
    // ChunkGrid::kNoChunk for a missing one.
    Place Toward(Place p, int side, bool make) {
        static const int32_t step[4] = {64, 1, -64, -1};
        static const int32_t mask[4] = {0xFC0, 63, 0xFC0, 63};
        static const int32_t edge[4] = {0xFC0, 63, 0, 0};
        if ((p.at & mask[side]) != edge[side]) return {p.chunk, p.at + step[side]};
        return TowardOtherChunk(p, side, make);
    }
    Place TowardOtherChunk(Place p, int side, bool make);
    // A cell: the tile type plus one in bits 0..19 (0: empty), the rate class in bits 20..31, the
    // place in the class's list in bits 32..63.
    uint64_t CellAt(Place p) const {
        return p.chunk == ChunkGrid::kNoChunk ? 0 : grid.CellsOf<uint64_t>(p.chunk)[p.at];
    }
    uint64_t& CellRef(Place p) { return grid.CellsOf<uint64_t>(p.chunk)[p.at]; }
    static int TypeOf(uint64_t cell) { return static_cast<int>(cell & kTypeMask) - 1; }
    static uint32_t ClassOf(uint64_t cell) {
        return static_cast<uint32_t>(cell >> kClassShift) & kMaxClasses;
    }
    static Place PlaceOfEntry(uint32_t entry) { return {entry >> 12, static_cast<int32_t>(entry & 4095)}; }
    static uint32_t EntryOf(Place p) { return p.chunk << 12 | static_cast<uint32_t>(p.at); }
    int32_t RelX(Place p) const { return grid.ChunkX(p.chunk) * ChunkGrid::kChunkSide + (p.at & 63); }
    int32_t RelY(Place p) const { return grid.ChunkY(p.chunk) * ChunkGrid::kChunkSide + (p.at >> 6); }
    Place PlaceOf(int32_t rx, int32_t ry, bool make);
    bool Takes(int32_t rx, int32_t ry) const;
    // Whether the empty position p may take a tile: every position of a chunk inside the bounds
    // does.
    bool Takes(Place p) const { return chunkInside[p.chunk] != 0 || Takes(RelX(p), RelY(p)); }
    // Bond between a tile of type a and its neighbour of type b (-1 for none) across a's side, in
    // units of tiles::Strength (millionths). Equal faces bind with their strength; different
    // ones with the smaller strength of the same glue, or through the glue function.
    long long Bond(int a, int side, int b) const {
        if (b < 0) return 0;
        const uint32_t fa = tileFace[static_cast<std::size_t>(a) * 4 + side];
        const uint32_t fb = tileFace[static_cast<std::size_t>(b) * 4 + (side ^ 2)];
        if (fa == fb) return faceUnits[fa];
        return OtherBond(fa, fb);
    }
    long long OtherBond(uint32_t fa, uint32_t fb) const;
    long long BondSum(Place p, int type);
    void PlaceTile(Place p, int type);
    // Takes the tile at p away (one that may leave: a detachment).
    void RemoveTile(Place p);
    // True when removing the tile at p leaves its bonded neighbours in one piece; with fission,
    // removes the pieces that hold no seed tile and says true.
    bool Detachable(Place p);
    // The sides (bit s for side s) toward which the tile at p binds a neighbour.
    int BondedSides(Place p);
    // The ring of eight positions around p, from the north clockwise: consecutive ones abut, and
    // tiles joined by bonds along the ring stay together without p. Labels each position with
    // its arc of the ring (positions joined along the ring share one); false, with arc untouched,
    // when bonds go all round.
    bool RingArcs(Place p, int arc[8]);
    // One bonded neighbour of p (of bondedSides) for each arc of the ring that holds one, in
    // starts; gives their number (1 when bonds go all round the ring).
    int PieceStarts(Place p, int bondedSides, Place starts[4]);
    // Searches from each start in turn, one tile at a time each, through bonds around p, until
    // the searches have met (true) or one is exhausted without meeting the others (false; with
    // fission, the searches go on until each has met the others, reached a seed tile or run
    // out, then the pieces that hold no seed tile are removed and the answer is true).
    bool SearchPieces(Place p, const Place* starts, int groups);
    void RemovePiece(const std::vector<Place>& piece);
    // The positions a search of Detachable has seen: Seen gives the group (-1 for the tile
    // taken out) a key was seen by, or kNotSeen after noting it for group. NewSearch starts a
    // search afresh without clearing the table: its entries carry the search's stamp.
    void NewSearch();
    int Seen(uint32_t key, int group);
    static constexpr int kNotSeen = -2;
    // A uniform variate in [0, 1), 53 bits.
    double Uniform() { return static_cast<double>(random() >> 11) * (1.0 / 9007199254740992.0); }
    // An exponential variate of mean 1, by the ziggurat (most often one draw and no logarithm).
    double Exponential();
    bool PickNaive(double u, Place& p, uint32_t& c, double& residual) const;

    static constexpr uint32_t kNoClass = 0;
    static constexpr uint32_t kSeedClass = 1;
    static constexpr uint32_t kFirstClass = 2;
    static constexpr int kClassShift = 20;
    static constexpr int kIndexShift = 32;
    static constexpr uint32_t kMaxClasses = (1u << 12) - 1;

    const TileTypes* types = nullptr;
    KineticOptions options;
    std::vector<SeedPlacement> seeds;
    std::vector<double> weights;  // per tile type, s_t
    bool uniformWeights = true;   // every s_t is 1
    bool interactions = false;    // the tileset has a glue function beyond equal glues
    long long originX = 0, originY = 0;
    int32_t boundMinX = 0, boundMaxX = 0, boundMinY = 0, boundMaxY = 0;  // relative to the origin

    ChunkGrid grid{true};
    std::vector<RateClass> classes;
    static constexpr std::size_t kGroup = 16;
    // The totals (rate times members) of each class, of each group of kGroup classes, and of all;
    // classTotal holds kGroup for every group, 0 for the classes not made yet.
    std::vector<double> classTotal, groupTotal;
    std::vector<char> groupDirty;
    double total = 0;
    // The groups whose classes changed since the last FlushTree: each at most once.
    uint32_t dirtyGroups[(kMaxClasses + 1) / kGroup] = {};
    std::size_t dirtyGroupCount = 0;
    static constexpr long long kSmallBonds = 64;
    std::vector<uint32_t> detachByBond;  // b -> class (0 until made), for whole b below kSmallBonds
    std::unordered_map<long long, uint32_t> detachBig;      // for the others
    std::unordered_map<uint64_t, uint32_t> attachByWeight;  // bits of the weight -> class

    // Per chunk, 1 when each of its positions lies within the bounds.
    std::vector<uint8_t> chunkInside;
    // The faces of the types' sides (types->faces), and per face its strength in units, 0 for
    // no glue.
    const uint32_t* tileFace = nullptr;
    std::vector<long long> faceUnits;
    // Faces: attachFace[(type + 1) * 4 + s] is the face the tile turns toward a position on the
    // position's side s (that tile's side opposite s), 0 for no tile or a zero strength.
    std::vector<uint32_t> attachFace;
    // The class of a site with one face, by face * 4 + side (kUnknownClass until needed), and a
    // cache of a fixed size for the others: the kinds of site grow with the errors made, and a
    // site found in neither costs a walk of its sides' lists of tile types.
    std::vector<uint32_t> singleFaceClass;
    std::vector<SiteSlot> siteCache;
    static constexpr uint32_t kUnknownClass = 0xFFFFFFFFu;
    static constexpr std::size_t kSiteCacheSlots = 1 << 14;

    // The search's table (8 bytes a position seen, kept between searches) and its queues, one a
    // group of bonded neighbours, of keys (chunk << 12) | offset.
    std::vector<uint64_t> seenTable;
    uint64_t seenStamp = 0;
    std::size_t seenCount = 0;
    std::vector<uint32_t> searchQueues[4];

    // The random numbers: xoshiro256++ (a few operations a number, 2^256 - 1 long), its state
    // filled from the seed by splitmix64.
    struct Random {
        uint64_t state[4] = {1, 2, 3, 4};
        void Seed(uint64_t seed) {
            for (uint64_t& word : state) {
                uint64_t z = (seed += 0x9E3779B97F4A7C15ULL);
                z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
                z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
                word = z ^ (z >> 31);
            }
        }
        static uint64_t Rotate(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
        uint64_t operator()() {
            uint64_t* s = state;
            const uint64_t result = Rotate(s[0] + s[3], 23) + s[0];
            const uint64_t t = s[1] << 17;
            s[2] ^= s[0];
            s[3] ^= s[1];
            s[1] ^= s[2];
            s[0] ^= s[3];
            s[2] ^= t;
            s[3] = Rotate(s[3], 45);
            return result;
        }
    };
    Random random;
    double time = 0;
    long long attachments = 0, detachments = 0, refused = 0, fissionTiles = 0, tiles = 0;
    KineticStop stop = KineticStop::Running;
    bool naiveChoice = false;

    // ---- Double tiles (KineticDoubles.cpp) ----
public:
    // Places the double tile whose first half is of type first with that half at (x, y), as
    // AddTile places a tile: both positions empty and within reach, and one outer side binding a
    // tile already there with a positive strength. False, with nothing changed, otherwise and
    // when first is no first half.
    bool AddDouble(int first, long long x, long long y);

private:
    bool doubles = false;  // the tileset has double tiles
    // The faces of the types' sides (tileFace) with the halves' inner sides showing none, by
    // type * 4 + side.
    std::vector<uint32_t> outerFace;
    // Makes outerFace and clears the attachFace entries of the halves' inner sides: they bind
    // nothing.
    void ClearInnerFaces();
    // A tileset with double tiles: the event at p of class c, residual its place in p's rate.
    KineticEvent DoubleEvent(Place p, uint32_t c, double residual);
    // The bond across a's side with a neighbour of type b (-1: none), inner sides binding nothing.
    long long OuterBond(int a, int side, int b) const;
    long long OuterBondSum(Place p, int type);
    // Whether the tile at q (of type tq) is held to its neighbour n (type tn) across side: by a
    // bond, or as the two halves of one unit.
    bool Linked(int tq, int side, int tn) const;
    // The summed concentration of what can arrive with its first position at p: the lone tile
    // types (no half) binding there, and the units whose first half would lie at p with their
    // other position free and inside the bounds. With pick in [0, that sum), the choice where
    // the running sum passes pick: type, and across the side of its other half (-1 for a lone
    // tile). Lone tiles first, then east-west units, then north-south ones.
    double ArrivalWeight(Place p, double pick, int& type, int& across);
    uint32_t WantedDoubleClass(Place p);
    // SetClass for this file (SetClass itself is inline in KineticSimulator.cpp).
    void MoveToClass(Place p, uint32_t c);
    // Sets the class of p, and of the first half whose unit p's tile is the second half of.
    void RefreshDouble(Place p);
    // Refreshes every position whose class may change when the tile at p comes or goes: p, its
    // four neighbours, and the first positions of the units whose outer sides or other position
    // p touches (west and north of p and of its west and north neighbours), ten in all.
    void RefreshNear(Place p);
    // AddTile and AddDouble: type at (x, y), its other half across that side (-1: a lone tile).
    bool AddUnit(int type, int across, long long x, long long y);
    void PlaceUnit(Place p, int type, int across);
    // True when removing the tiles of gone (one tile or a unit's two) leaves the tiles linked to
    // them in one piece; with fission the pieces that then hold no seed tile go into cut and it
    // says true. Nothing is changed.
    bool UnitDetachable(const Place* gone, int count, std::vector<Place>& cut);
    void RemoveDoublePiece(const std::vector<Place>& piece);
    std::vector<uint32_t> unitQueues[6];
};

}  // namespace vantrel::assembly

#endif
