// The kinetic simulator. A grid cell (64 bits) holds the tile type plus one in its low 20 bits
// (0: empty), the position's rate class in the 12 bits above: 0 for none (nothing can happen
// there), kSeedClass for a seed tile, else an index into classes; and in its high 32 bits the
// position's index in its class's list, so that a position leaves its list in O(1) (the last
// member takes its place) touching only its own cell, the list and the moved member's cell.
//
// After every change at a position, that position and its four neighbours are put into the
// class their state asks for (RefreshAround): a position's class depends on its own tile and on
// the tiles beside it, nothing else.

#include "assembly/KineticSimulator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <unordered_set>

#include "model/Side.h"

using namespace vantrel::model;

namespace vantrel::assembly {

namespace {

// With 2^30 as the farthest offset, a relative coordinate plus or minus a neighbour step still
// fits int32_t.
const int32_t kReach = 1 << 30;         // growth stays within this of the first seed tile
const long long kSeedSpan = 1LL << 29;  // seed tiles lie within this of the first one
// 2^20 chunks of 4,096 positions make 2^32 entries, exactly what a uint32_t can number. Chunk 3,
// offset 5 is entry 3 * 4096 + 5 = 12293.
const uint32_t kMaxChunks = 1u << 20;   // a list entry is (chunk << 12) | offset

// Sides go round clockwise from north (0), so the opposite of side s is s ^ 2; Changed relies on
// that numbering.
const int kDx[4] = {0, 1, 0, -1};
const int kDy[4] = {1, 0, -1, 0};

bool PositiveFinite(double v) { return std::isfinite(v) && v > 0; }

// The last step folds high bits into the low ones, because the cache index is taken from the low
// bits alone. Two keys in one slot cost a recomputation, not a wrong class: SiteClass compares the
// full keys.
uint64_t SiteHash(uint64_t k0, uint64_t k1) {
    uint64_t h = k0 * 0x9E3779B97F4A7C15ULL ^ (k1 + 0x632BE59BD9B4E019ULL) * 0xC2B2AE3D27D4EB4FULL;
    return h ^ (h >> 29);
}

// The layers of the ziggurat for exponential variates: 256 pieces of equal area under e^-x, a
// rectangle each but the base's, which holds the tail beyond kEdge. A draw falls in a layer's
// part below the next layer's edge (taken at once) most of the time, else in its wedge under
// the curve (tested against e^-x) or in the tail (beyond kEdge, exponential again).
struct Ziggurat {
    static constexpr double kEdge = 7.69711747013104972;
    static constexpr double kArea = 3.949659822581572e-3;
    uint64_t below[256];  // a draw of 53 bits below this is inside the next layer's edge
    double scale[256];    // x of a draw of 53 bits
    double height[256];   // e^-x at the layer's edge
    // Works inward from the widest layer (255) to the narrowest (1). A layer's area is its edge
    // times its height difference, so the next edge x solves e^-x = kArea / edge + e^-edge.
    Ziggurat() {
        const double bits = 9007199254740992.0;  // 2^53
        double edge = kEdge, previous = kEdge;
        // The width a rectangle of the base's height needs to have the full area, tail included:
        // about 8.697. Draws below kEdge, about 88.5% of the base's, are taken at once and the
        // rest go to the tail.
        const double base = kArea / std::exp(-kEdge);
        below[0] = static_cast<uint64_t>(kEdge / base * bits);
        // Layer 1 has no narrower layer above it, so nothing in it can be taken without the test
        // against the curve.
        below[1] = 0;
        scale[0] = base / bits;
        scale[255] = kEdge / bits;
        height[0] = 1.0;
        height[255] = std::exp(-kEdge);
        for (int i = 254; i >= 1; --i) {
            edge = -std::log(kArea / edge + std::exp(-edge));
            below[i + 1] = static_cast<uint64_t>(edge / previous * bits);
            previous = edge;
            height[i] = std::exp(-edge);
            scale[i] = edge / bits;
        }
    }
};

// Built on the first call, which C++ guarantees to happen once even when several threads arrive
// together.
const Ziggurat& Layers() {
    static const Ziggurat layers;
    return layers;
}

}  // namespace

KineticSimulator::KineticSimulator() { Clear(); }

// Returns a variate of mean 1, which Step divides by the total rate. A point that fails the wedge
// test is thrown away and both layer and place are drawn afresh; keeping the layer would distort
// the distribution.
double KineticSimulator::Exponential() {
    // The low 8 bits of a draw choose the layer, the high 53 the place in it.
    const Ziggurat& z = Layers();
    for (;;) {
        const uint64_t draw = random();
        const int layer = static_cast<int>(draw & 255);
        const uint64_t at = draw >> 11;
        const double x = static_cast<double>(at) * z.scale[layer];
        if (at < z.below[layer]) return x;
        // Beyond kEdge the distribution has the same shape again, so the tail is kEdge plus a new
        // exponential. The logarithm takes 1 - u, so a uniform draw of 0 gives kEdge itself and
        // not infinity.
        if (layer == 0) return Ziggurat::kEdge - std::log(1.0 - Uniform());
        if (z.height[layer] + Uniform() * (z.height[layer - 1] - z.height[layer]) < std::exp(-x)) return x;
    }
}

void KineticSimulator::Clear() {
    grid.ClearToCells(sizeof(uint64_t));
    classes.clear();
    // The ids below kFirstClass are states without a rate (no event, seed tile). Their entries
    // stay empty so that a class id can index the vector directly.
    classes.resize(kFirstClass);
    classTotal.assign(kGroup, 0.0);
    groupTotal.assign(1, 0.0);
    groupDirty.assign(1, 0);
    dirtyGroupCount = 0;
    total = 0;
    // 0 marks a class not made yet, which works because ids of real classes start at kFirstClass.
    detachByBond.assign(kSmallBonds, 0);
    chunkInside.clear();
    detachBig.clear();
    attachByWeight.clear();
    singleFaceClass.clear();
    siteCache.assign(kSiteCacheSlots, SiteSlot());
    time = 0;
    attachments = detachments = refused = fissionTiles = tiles = 0;
    stop = KineticStop::Running;
}

// All checks come before Clear, so a refused Start reports its reason and leaves the previous run
// as it was. On success the simulator keeps a pointer to types, which must outlive its use and
// stay unchanged: the face tables and class caches are derived from it.
bool KineticSimulator::Start(const TileTypes& types, const std::vector<double>& concentrations,
                             const std::vector<SeedPlacement>& seeds, const KineticOptions& options,
                             MessageSink& out) {
    if (!PositiveFinite(options.gmc) || !PositiveFinite(options.gse)) {
        out.Error("Gmc and Gse must be positive numbers.\n");
        return false;
    }
    if (!PositiveFinite(options.forwardRate)) {
        out.Error("The forward rate constant must be a positive number.\n");
        return false;
    }
    // 0 passes and means no limit, since Step compares the time only with a maxTime above 0. NaN
    // fails the isfinite test.
    if (options.maxTime < 0 || !std::isfinite(options.maxTime)) {
        out.Error("The time limit must be a positive number of seconds.\n");
        return false;
    }
    // The type number plus one shares the cell with the class and the list index, so the number of
    // types needs a ceiling.
    if (types.Count() > kMaxKineticTileTypes) {
        Say(out, MessageKind::Error) << "The tileset has " << types.Count()
                                     << " tile types; the kinetic simulator takes at most "
                                     << kMaxKineticTileTypes << ".\n";
        return false;
    }
    if (!concentrations.empty() && concentrations.size() != static_cast<std::size_t>(types.Count())) {
        out.Error("The concentrations do not match the tile types.\n");
        return false;
    }
    // The negated comparison also catches NaN. A concentration of 0 is allowed: the type then adds
    // nothing to a site's weight.
    for (std::size_t t = 0; t < concentrations.size(); ++t)
        if (!(concentrations[t] >= 0) || !std::isfinite(concentrations[t])) {
            Say(out, MessageKind::Error) << "The tile type " << types.names[t]
                                         << " has a concentration that is not a number of at least 0.\n";
            return false;
        }
    // Needed before anything below reads seeds[0], which becomes the origin of all relative
    // coordinates.
    if (seeds.empty()) {
        out.Error("The tileset has no seed tile.\n");
        return false;
    }
    // A seed of exactly maxTiles tiles is accepted, and the first Step then stops with MaxTiles.
    if (options.maxTiles < static_cast<long long>(seeds.size())) {
        Say(out, MessageKind::Error) << "The seed has " << seeds.size()
                                     << " tiles, more than the tile limit of " << options.maxTiles
                                     << " (the limit counts the seed tiles).\n";
        return false;
    }
    {
        std::unordered_set<uint64_t> taken;
        for (const SeedPlacement& s : seeds) {
            if (s.type < 0 || s.type >= types.Count()) {
                out.Error("A seed tile has no tile type of the tileset.\n");
                return false;
            }
            // The absolute limits are tested first, so the differences are taken only between
            // coordinates already known to be bounded. The span test also lets the offsets fit the
            // 32-bit halves of the key below.
            if (s.x > kCoordinateLimit || s.x < -kCoordinateLimit || s.y > kCoordinateLimit ||
                s.y < -kCoordinateLimit || s.x - seeds[0].x > kSeedSpan || seeds[0].x - s.x > kSeedSpan ||
                s.y - seeds[0].y > kSeedSpan || seeds[0].y - s.y > kSeedSpan) {
                Say(out, MessageKind::Error) << "The seed tile at (" << s.x << ", " << s.y
                                             << ") lies too far from the first seed tile or from 0.\n";
                return false;
            }
            // Each offset is cast to uint32_t before the halves are joined, so a negative y does
            // not spill into the x half: offsets (1, -1) give 0x00000001FFFFFFFF.
            const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(s.x - seeds[0].x)) << 32) |
                                 static_cast<uint32_t>(s.y - seeds[0].y);
            if (!taken.insert(key).second) {
                Say(out, MessageKind::Error) << "Two seed tiles lie at (" << s.x << ", " << s.y << ").\n";
                return false;
            }
        }
    }

    Clear();
    this->types = &types;
    this->options = options;
    this->seeds = seeds;
    weights.assign(static_cast<std::size_t>(types.Count()), 1.0);
    if (!concentrations.empty()) weights = concentrations;
    // Compares with exactly 1.0, as PickType's shortcut counts types instead of adding weights.
    // Equal concentrations of 0.5 therefore still take the weighted path.
    uniformWeights = std::all_of(weights.begin(), weights.end(), [](double w) { return w == 1.0; });
    interactions = types.HasInteractions();
    doubles = types.HasDoubles();
    random.Seed(options.randomSeed);
    originX = seeds[0].x;
    originY = seeds[0].y;

    // Reach and bounds relative to the origin, both within the coordinate limit.
    auto rel = [](long long v, long long origin, long long lo, long long hi) {
        return static_cast<int32_t>(std::max(lo, std::min(hi, v - origin)));
    };
    // Whichever is nearer wins: the reach around the origin or the coordinate limit seen from it.
    // Both ends fit int32_t because kReach caps them.
    const long long lowX = std::max<long long>(-kReach, -kCoordinateLimit - originX);
    const long long highX = std::min<long long>(kReach, kCoordinateLimit - originX);
    const long long lowY = std::max<long long>(-kReach, -kCoordinateLimit - originY);
    const long long highY = std::min<long long>(kReach, kCoordinateLimit - originY);
    boundMinX = static_cast<int32_t>(lowX);
    boundMaxX = static_cast<int32_t>(highX);
    boundMinY = static_cast<int32_t>(lowY);
    boundMaxY = static_cast<int32_t>(highY);
    // The box limits where tiles may attach, not where the seed lies: seed tiles are placed below
    // without a test against it.
    if (options.bounded) {
        const SiteBox& b = options.box;
        // A box entirely beyond reach takes nothing: min above max.
        boundMinX = b.minX - originX > highX ? boundMaxX + 1 : rel(b.minX, originX, lowX, highX);
        // Runs after the minimum is set, so min - 1 leaves the range empty. With lowX = -100 and a
        // box ending at -200, the minimum is clamped to -100 and the maximum becomes -101.
        boundMaxX = b.maxX - originX < lowX ? boundMinX - 1 : rel(b.maxX, originX, lowX, highX);
        boundMinY = b.minY - originY > highY ? boundMaxY + 1 : rel(b.minY, originY, lowY, highY);
        boundMaxY = b.maxY - originY < lowY ? boundMinY - 1 : rel(b.maxY, originY, lowY, highY);
        // An empty range on one axis is enough, since Takes requires both axes to match.
        if (b.IsEmpty()) boundMaxX = boundMinX - 1;
    }

    tileFace = types.faces.data();
    // One slot for each pair of face and side, filled by SiteClass when such a site first turns
    // up.
    singleFaceClass.assign(types.faceGlue.size() * 4, kUnknownClass);
    // Strengths as integer units, so that bond sums are exact and can serve as keys of detachment
    // classes.
    faceUnits.resize(types.faceStrength.size());
    for (std::size_t f = 0; f < faceUnits.size(); ++f)
        faceUnits[f] = types.faceGlue[f] == kNoGlue ? 0 : types.faceStrength[f].Units();
    // The row for type t is t + 1 and row 0 is the empty cell, so a cell's masked tile bits index
    // the table directly. Entry s is the face shown to a site by a neighbour on its side s: the
    // northern neighbour (0) shows its southern face (2).
    attachFace.assign((static_cast<std::size_t>(types.Count()) + 1) * 4, 0);
    for (int t = 0; t < types.Count(); ++t)
        for (int s = 0; s < 4; ++s) {
            const uint32_t face = types.faces[static_cast<std::size_t>(t) * 4 + OppositeSide(s)];
            const int32_t g = types.faceGlue[face];
            // A face of strength 0 still counts if its glue has partners, because the bond may
            // then come from the interaction between glues. Faces stored as 0 are skipped when
            // sites are weighed.
            const bool binds = types.faceStrength[face] > 0 || types.PartnersBegin(g) != types.PartnersEnd(g);
            attachFace[(static_cast<std::size_t>(t) + 1) * 4 + s] = binds ? face : 0;
        }
    if (doubles) ClearInnerFaces();

    std::vector<Place> placed;
    for (const SeedPlacement& s : seeds) {
        const Place p =
            PlaceOf(static_cast<int32_t>(s.x - originX), static_cast<int32_t>(s.y - originY), true);
        if (ClassOf(CellAt(p)) >= kFirstClass) SetClass(p, kNoClass);
        // The list index stays 0 and means nothing here: a seed tile is in no member list, so it
        // can't be drawn for detachment.
        CellRef(p) = static_cast<uint64_t>(s.type + 1) | static_cast<uint64_t>(kSeedClass) << kClassShift;
        grid.Touch(p.chunk);
        ++tiles;
        placed.push_back(p);
    }
    // A second pass, once all seed tiles stand, so that a site beside several of them is classed
    // by all its neighbours at once.
    for (const Place& p : placed)
        if (doubles)
            RefreshNear(p);
        else
            for (int s = 0; s < 4; ++s) Refresh(Toward(p, s, true));
    // Step reads total, which is stale until the groups touched by the refreshes are summed.
    FlushTree();
    return true;
}

// Called when the list is full. Up to kBlock entries the single block doubles from 16 and is
// copied; after that whole blocks are added, so a long list grows without moving its entries.
void KineticSimulator::MemberList::Grow() {
    if (blocks.empty()) {
        blocks.emplace_back(new uint32_t[16]);
        capacity = 16;
    } else if (capacity < kBlock) {
        // The only block, doubled.
        std::unique_ptr<uint32_t[]> bigger(new uint32_t[capacity * 2]);
        std::copy(blocks[0].get(), blocks[0].get() + count, bigger.get());
        blocks[0] = std::move(bigger);
        capacity *= 2;
    } else {
        blocks.emplace_back(new uint32_t[kBlock]);
        capacity += kBlock;
    }
}

void KineticSimulator::MemberList::Shrink() {
    // Called with more than two whole blocks free: one is kept for a list that moves back and forth.
    blocks.pop_back();
    capacity -= kBlock;
}

// The shift rounds down for negative coordinates too: rx = -1 lies in chunk -1, column 63. Without
// make the chunk may come back as kNoChunk, which callers read as empty but must not write to.
KineticSimulator::Place KineticSimulator::PlaceOf(int32_t rx, int32_t ry, bool make) {
    const int32_t cx = rx >> ChunkGrid::kChunkBits, cy = ry >> ChunkGrid::kChunkBits;
    if (!make) return {grid.Find(cx, cy), ChunkGrid::Offset(rx, ry)};
    // Tested before the chunk is made, since a higher chunk number would not fit a list entry. A
    // position in an existing chunk still passes at the limit.
    if (grid.ChunkCount() >= kMaxChunks && grid.Find(cx, cy) == ChunkGrid::kNoChunk)
        throw std::length_error("the assembly spreads over more than 2^20 chunks of the grid");
    const Place p{grid.IndexOrMake(cx, cy), ChunkGrid::Offset(rx, ry)};
    // Keeps chunkInside in step with the grid by adding one flag for one new chunk, so chunks have
    // to be made through PlaceOf.
    if (chunkInside.size() < grid.ChunkCount()) {
        const int32_t x0 = cx * ChunkGrid::kChunkSide, y0 = cy * ChunkGrid::kChunkSide;
        const int32_t x1 = x0 + (ChunkGrid::kChunkSide - 1), y1 = y0 + (ChunkGrid::kChunkSide - 1);
        // The bounds form a rectangle, so if two opposite corners of the chunk are inside, all its
        // positions are. A 0 means that its positions must be tested one by one.
        chunkInside.push_back(Takes(x0, y0) && Takes(x1, y1) ? 1 : 0);
    }
    return p;
}

// Handles a step over the chunk's edge. Offset wraps the column or row, so going east from column
// 63 gives column 0, and the stored neighbour link spares a lookup; PlaceOf is needed only where
// the chunk has to be made.
KineticSimulator::Place KineticSimulator::TowardOtherChunk(Place p, int side, bool make) {
    const int32_t x = p.at & 63, y = p.at >> 6;
    const int32_t at = ChunkGrid::Offset(x + kDx[side], y + kDy[side]);
    const uint32_t next = grid.Neighbour(p.chunk, side);
    if (next != ChunkGrid::kNoChunk || !make) return {next, at};
    return PlaceOf(RelX(p) + kDx[side], RelY(p) + kDy[side], true);
}

// Both ends are inclusive, so a minimum above its maximum refuses all positions.
bool KineticSimulator::Takes(int32_t rx, int32_t ry) const {
    return rx >= boundMinX && rx <= boundMaxX && ry >= boundMinY && ry <= boundMaxY;
}

// Equal glues bind with the weaker of the two strengths, 2 against 1 giving 1. Different glues
// bind only if the tile set defines interactions, and two faces without glue give 0.
long long KineticSimulator::OtherBond(uint32_t fa, uint32_t fb) const {
    const int32_t ga = types->faceGlue[fa], gb = types->faceGlue[fb];
    if (ga == gb) return ga == kNoGlue ? 0 : std::min(faceUnits[fa], faceUnits[fb]);
    return interactions ? types->Bond(ga, types->faceStrength[fa], gb, types->faceStrength[fb]).Units() : 0;
}

// The sum is an integer, so Changed can add and subtract single bonds and arrive at the same class
// as a full count here.
long long KineticSimulator::BondSum(Place p, int type) {
    long long b = 0;
    for (int s = 0; s < 4; ++s) {
        const Place q = Toward(p, s, false);
        b += Bond(type, s, TypeOf(CellAt(q)));
    }
    return b;
}

// Must run after member counts change and before total is read. Changed groups are summed afresh
// instead of being adjusted by differences, so rounding errors do not build up over a long run.
void KineticSimulator::FlushTree() {
    if (dirtyGroupCount == 0) return;
    for (std::size_t d = 0; d < dirtyGroupCount; ++d) {
        const uint32_t g = dirtyGroups[d];
        groupDirty[g] = 0;
        // Summed in pairs: a group's classes are always kGroup, those not made yet 0.
        const double* t = &classTotal[static_cast<std::size_t>(g) * kGroup];
        double pair[kGroup / 2];
        // Halving down to one value requires kGroup to be a power of two.
        for (std::size_t i = 0; i < kGroup / 2; ++i) pair[i] = t[2 * i] + t[2 * i + 1];
        for (std::size_t n = kGroup / 2; n > 1; n /= 2)
            for (std::size_t i = 0; i < n / 2; ++i) pair[i] = pair[2 * i] + pair[2 * i + 1];
        groupTotal[g] = pair[0];
    }
    dirtyGroupCount = 0;
    // Four separate running sums, joined at the end; the loop after them takes the up to three
    // groups left over.
    double sum[4] = {0, 0, 0, 0};
    const std::size_t groups = groupTotal.size();
    std::size_t g = 0;
    for (; g + 4 <= groups; g += 4)
        for (std::size_t i = 0; i < 4; ++i) sum[i] += groupTotal[g + i];
    for (; g < groups; ++g) sum[0] += groupTotal[g];
    total = (sum[0] + sum[1]) + (sum[2] + sum[3]);
}

uint32_t KineticSimulator::ClassOfRate(bool attach, double value) {
    if (classes.size() > kMaxClasses)
        throw std::length_error("the tileset has more than 4,093 different event rates");
    RateClass c;
    c.attach = attach;
    c.weight = attach ? value : 0;
    c.bond = attach ? 0 : static_cast<long long>(value);
    c.rate = attach
                 ? options.forwardRate * std::exp(-options.gmc) * value
                 : options.forwardRate *
                       std::exp(-value / static_cast<double>(tiles::Strength::kUnitsPerWhole) * options.gse);
    classes.push_back(std::move(c));
    const uint32_t id = static_cast<uint32_t>(classes.size() - 1);
    // Room is added a whole group at a time because FlushTree reads full groups; the unused
    // entries are 0 and add nothing.
    if (classTotal.size() < classes.size()) {
        classTotal.resize(classTotal.size() + kGroup, 0.0);
        groupTotal.push_back(0.0);
        groupDirty.push_back(0);
    }
    return id;
}

// Whole bonds below kSmallBonds are found by index: a bond of two wholes uses detachByBond[2].
// Fractional, large and negative bonds go through the map, keyed by the exact number of units.
uint32_t KineticSimulator::NewDetachClass(long long bond) {
    const long long whole = bond / tiles::Strength::kUnitsPerWhole;
    if (bond >= 0 && whole * tiles::Strength::kUnitsPerWhole == bond && whole < kSmallBonds) {
        uint32_t& c = detachByBond[static_cast<std::size_t>(whole)];
        if (c == 0) c = ClassOfRate(false, static_cast<double>(bond));
        return c;
    }
    auto found = detachBig.find(bond);
    if (found != detachBig.end()) return found->second;
    const uint32_t c = ClassOfRate(false, static_cast<double>(bond));
    detachBig.emplace(bond, c);
    return c;
}

// Adds up the weights of the types that can bind at a site and notes the first type at which the
// running sum passes pick. With weights 1 and 2, a pick of 1.5 passes at the second (sum 3). If
// pick is not below the final sum, picked stays -1.
double KineticSimulator::SiteWeight(const uint32_t face[4], double pick, int& picked) const {
    double sum = 0;
    picked = -1;
    auto binds = [&](int32_t t, int s) { return BindsThrough(t, s, face[s]); };
    auto visit = [&](int s, int32_t g) {
        for (const int32_t* t = types->CandidatesBegin(s, g); t != types->CandidatesEnd(s, g); ++t) {
            if (!binds(*t, s)) continue;
            // Counted once: at the first side through which it binds, through its own glue.
            bool earlier = false;
            // A type that binds through north and east is in lists of both sides; when east is
            // visited, binds(t, 0) holds and it is skipped. Without this its weight would count
            // twice.
            for (int r = 0; r < s && !earlier; ++r) earlier = binds(*t, r);
            if (earlier) continue;
            sum += weights[static_cast<std::size_t>(*t)];
            if (picked < 0 && pick < sum) picked = *t;
        }
    };
    for (int s = 0; s < 4; ++s) {
        if (face[s] == 0) continue;
        const int32_t g = types->faceGlue[face[s]];
        visit(s, g);
        // The types whose glue on side s is a partner of g: each partner's list.
        for (const GluePartner* p = types->PartnersBegin(g); p != types->PartnersEnd(g); ++p)
            visit(s, p->glue);
    }
    return sum;
}

// Finds a site's attachment class from its four neighbouring faces, weighing the types only when
// the faces are new to the caches. Cached classes hold as long as types and weights do not change,
// which is why Clear empties both caches.
[[gnu::always_inline]] inline uint32_t KineticSimulator::SiteClass(const uint32_t face[4]) {
    const unsigned sides = (face[0] != 0) | (face[1] != 0) << 1 | (face[2] != 0) << 2 | (face[3] != 0) << 3;
    if (sides == 0) return kNoClass;
    int picked = 0;
    // A number with a single bit set shares no bit with itself minus one: sides = 4 (south) passes
    // and its trailing zero count gives side 2.
    if ((sides & (sides - 1)) == 0) {  // one side
        const int only = __builtin_ctz(sides);
        uint32_t& slot =
            singleFaceClass[static_cast<std::size_t>(face[only]) * 4 + static_cast<std::size_t>(only)];
        if (slot == kUnknownClass) slot = AttachClass(SiteWeight(face, -1, picked));
        return slot;
    }
    const uint64_t k0 = face[0] | static_cast<uint64_t>(face[1]) << 32;
    const uint64_t k1 = face[2] | static_cast<uint64_t>(face[3]) << 32;
    // A slot holds one key, and a different key simply replaces it. The mask requires
    // kSiteCacheSlots to be a power of two.
    SiteSlot& slot = siteCache[SiteHash(k0, k1) & (kSiteCacheSlots - 1)];
    if (slot.k0 != k0 || slot.k1 != k1) slot = {k0, k1, AttachClass(SiteWeight(face, -1, picked))};
    return slot.rateClass;
}

// Classes are shared by the exact bit pattern of the sum. Sums that differ in their last bit get
// separate classes, each still with its correct rate. A sum of 0 means that no type can attach, so
// the site gets no class.
uint32_t KineticSimulator::AttachClass(double sum) {
    uint32_t c = kNoClass;
    if (sum > 0) {
        uint64_t bits = 0;
        std::memcpy(&bits, &sum, sizeof bits);
        auto known = attachByWeight.find(bits);
        if (known != attachByWeight.end()) {
            c = known->second;
        } else {
            c = ClassOfRate(true, sum);
            attachByWeight.emplace(bits, c);
        }
    }
    return c;
}

// Picks the type to attach, with u the part of Step's draw left over within the chosen position.
// The site must have a positive weight: the drawing loop ends only by finding a type that binds.
int KineticSimulator::PickType(const uint32_t face[4], double u, double weight) {
    if (uniformWeights) {
        // Every type weighs 1, so each type that binds is equally likely: an entry of the sides'
        // lists drawn uniformly is taken when its type binds through that side and through no
        // earlier one (a type that binds through two sides stands in two lists), else another
        // is drawn. The lists are those of the faces' glues and of their partners.
        constexpr int kMaxLists = 16;
        const int32_t* list[kMaxLists];
        std::size_t length[kMaxLists];
        int side[kMaxLists];
        int lists = 0;
        std::size_t entries = 0;
        auto add = [&](int s, int32_t g) {
            // More than 16 lists do not fit the arrays; the choice then falls through to the
            // weighted walk at the end.
            if (lists == kMaxLists) return false;
            list[lists] = types->CandidatesBegin(s, g);
            length[lists] = static_cast<std::size_t>(types->CandidatesEnd(s, g) - list[lists]);
            entries += length[lists];
            side[lists++] = s;
            return true;
        };
        bool fits = true;
        for (int s = 0; s < 4 && fits; ++s) {
            if (face[s] == 0) continue;
            const int32_t g = types->faceGlue[face[s]];
            fits = add(s, g);
            for (const GluePartner* q = types->PartnersBegin(g); fits && q != types->PartnersEnd(g); ++q)
                fits = add(s, q->glue);
        }
        if (fits && entries > 0)
            for (;;) {
                // The limit matters because Step clamps the residual to the full rate, so u can be
                // exactly 1, which would index one past the end.
                std::size_t j =
                    std::min(static_cast<std::size_t>(u * static_cast<double>(entries)), entries - 1);
                // Turns the overall index into a list and a place in it: with lengths 3 and 2, j =
                // 3 becomes entry 0 of the second list.
                int k = 0;
                while (j >= length[k]) j -= length[k++];
                const int32_t t = list[k][j];
                const int s = side[k];
                // With lists of 3 and 2 entries that share one type, there are 5 entries for 4
                // types. The shared type is refused in the later list, so each type is taken with
                // chance 1/5 per draw and all stay equally likely.
                bool taken = BindsThrough(t, s, face[s]);
                for (int r = 0; r < s && taken; ++r) taken = !BindsThrough(t, r, face[r]);
                if (taken) return t;
                u = Uniform();
            }
    }
    int type = -1;
    SiteWeight(face, u * weight, type);
    // If u * weight came out at or above the sum, nothing was picked; a second walk just below the
    // end lands on the last type with weight.
    if (type < 0) SiteWeight(face, weight * (1 - 1e-12), type);  // rounding at the very end
    return type;
}

// Works out the class from the current neighbours alone, without using the old class as Changed
// does. A seed tile keeps its class whatever surrounds it.
uint32_t KineticSimulator::WantedClass(Place p) {
    const uint64_t cell = CellAt(p);
    if (ClassOf(cell) == kSeedClass) return kSeedClass;
    const int type = TypeOf(cell);
    if (type >= 0) return DetachClass(BondSum(p, type));
    return SiteClassAt(p);
}

// A position out of bounds gets no class even beside binding tiles, which is how growth is held
// inside the box and the reach.
[[gnu::always_inline]] inline uint32_t KineticSimulator::SiteClassAt(Place p) {
    if (!Takes(p)) return kNoClass;
    uint32_t face[4];
    for (int s = 0; s < 4; ++s) {
        const Place q = Toward(p, s, false);
        face[s] = attachFace[(CellAt(q) & kTypeMask) * 4 + s];
    }
    return SiteClass(face);
}

// The cell's class and index bits must still describe the list the position is in, so they may be
// changed nowhere but here. Neither list is touched if the class stays the same. The position's
// chunk must exist.
[[gnu::always_inline]] inline void KineticSimulator::SetClass(Place p, uint32_t c) {
    uint64_t& cell = CellRef(p);
    const uint32_t old = ClassOf(cell);
    if (old == c) return;
    if (old >= kFirstClass) {
        MemberList& list = classes[old].members;
        const uint64_t index = cell >> kIndexShift;
        const uint32_t last = list.back();
        list.pop_back();
        // If the position was itself the last member, removing the tail was enough. Otherwise the
        // tail takes its slot: removing a from [a, b, c] leaves [c, b], and c's cell must now say
        // index 0.
        if (index != list.size()) {
            list[index] = last;
            uint64_t& moved = CellRef(PlaceOfEntry(last));
            moved = (moved & ((uint64_t(1) << kIndexShift) - 1)) | index << kIndexShift;
        }
        UpdateTree(old);
    }
    uint64_t index = 0;
    if (c >= kFirstClass) {
        MemberList& list = classes[c].members;
        index = list.size();
        list.push_back(EntryOf(p));
        UpdateTree(c);
    }
    cell = (cell & kTypeMask) | static_cast<uint64_t>(c) << kClassShift | index << kIndexShift;
}

void KineticSimulator::MoveToClass(Place p, uint32_t c) { SetClass(p, c); }

// Missing chunks are made here, since an empty neighbour needs a cell to hold its class.
void KineticSimulator::RefreshAround(Place p) {
    Refresh(p);
    for (int s = 0; s < 4; ++s) {
        const Place q = Toward(p, s, true);
        Refresh(q);
    }
}

// Called after the tile bits at p have changed but while p is still in its old class. The type is
// the tile that came or went, so its bonds can be counted in both cases, and their sum b also
// gives p's own class after a placement.
void KineticSimulator::Changed(Place p, int type, bool placed) {
    // A neighbouring tile's bond sum moves by its bond with the tile: its class follows from its
    // old one. Empty neighbours look at their four sides again.
    long long b = 0;
    for (int s = 0; s < 4; ++s) {
        Place q = Toward(p, s, false);
        const uint64_t cell = CellAt(q);
        const int tq = TypeOf(cell);
        if (tq < 0) {
            // An empty neighbour sees a change only where the tile's side toward it binds.
            if (attachFace[(static_cast<std::size_t>(type) + 1) * 4 + (s ^ 2)] == 0) continue;
            // The chunk is made only now, when the tile is known to offer a binding face, so
            // growth past inert edges does not create chunks.
            if (q.chunk == ChunkGrid::kNoChunk) q = Toward(p, s, true);
            SetClass(q, SiteClassAt(q));
            continue;
        }
        const long long bond = Bond(type, s, tq);
        b += bond;
        const uint32_t c = ClassOf(cell);
        // A neighbour without a bond keeps its rate, and a seed tile has no rate to correct.
        if (bond == 0 || c == kSeedClass) continue;
        // A neighbour held by 2 that gains a bond of 1 moves to the class for 3, without looking
        // at its other sides.
        SetClass(q, DetachClass(classes[c].bond + (placed ? bond : -bond)));
    }
    SetClass(p, placed ? DetachClass(b) : SiteClassAt(p));
    FlushTree();
}

void KineticSimulator::PlaceTile(Place p, int type) {
    uint64_t& cell = CellRef(p);
    // Replaces only the tile bits: the class and index above them still say which list the
    // position must leave when Changed moves it.
    cell = (cell & ~uint64_t(kTypeMask)) | static_cast<uint64_t>(type + 1);
    grid.Touch(p.chunk);
    ++tiles;
    Changed(p, type, true);
}

// Places a tile outside the random process: time and the attachment count do not move. Returns
// false for an unknown type, a position out of bounds or taken, or one where the tile would have
// no positive bond. Half tiles are refused in a set with double tiles.
bool KineticSimulator::AddTile(int type, long long x, long long y) {
    if (!types || type < 0 || type >= types->Count()) return false;
    if (doubles) return !types->IsHalf(type) && AddUnit(type, -1, x, y);
    // Computed and tested as 64-bit values, so that a far coordinate is refused before it could be
    // cut to int32_t.
    const long long rx = x - originX, ry = y - originY;
    if (rx < boundMinX || rx > boundMaxX || ry < boundMinY || ry > boundMaxY) return false;
    const Place p = PlaceOf(static_cast<int32_t>(rx), static_cast<int32_t>(ry), true);
    if ((CellAt(p) & kTypeMask) != 0 || BondSum(p, type) <= 0) return false;
    PlaceTile(p, type);
    return true;
}

double KineticSimulator::TotalRate() const { return total; }

// Walks all members in class order until the running sum passes u. With rates 3 and 3 and u = 4 it
// stops at the second member with residual 3 - (6 - 4) = 1. It returns false if rounding leaves u
// beyond the sum, and Step then uses the tree.
bool KineticSimulator::PickNaive(double u, Place& p, uint32_t& c, double& residual) const {
    double sum = 0;
    for (uint32_t k = kFirstClass; k < classes.size(); ++k) {
        const RateClass& rc = classes[k];
        for (std::size_t i = 0; i < rc.members.size(); ++i) {
            sum += rc.rate;
            if (u < sum) {
                p = PlaceOfEntry(rc.members[i]);
                c = k;
                residual = rc.rate - (sum - u);
                return true;
            }
        }
    }
    return false;
}

// Makes one event: waiting time, class, position, then the change. Once a stop reason is set,
// further calls return None. A refused detachment still uses up its waiting time, so time advances
// as for other events.
KineticEvent KineticSimulator::Step() {
    if (stop != KineticStop::Running) return KineticEvent::None;
    if (tiles >= options.maxTiles) {
        stop = KineticStop::MaxTiles;
        return KineticEvent::None;
    }
    if (Events() >= options.maxEvents) {
        stop = KineticStop::MaxEvents;
        return KineticEvent::None;
    }
    // Written so that NaN stops the run as well, and so that the division below has a positive
    // divisor.
    if (!(total > 0)) {
        stop = KineticStop::NoEvent;
        return KineticEvent::None;
    }
    const double dt = Exponential() / total;
    // The next event would fall after the limit, so it is not made and the clock is set to the
    // limit itself.
    if (options.maxTime > 0 && time + dt > options.maxTime) {
        time = options.maxTime;
        stop = KineticStop::MaxTime;
        return KineticEvent::None;
    }
    time += dt;

    // One draw serves for the group, the class, the position and the type: whatever remains after
    // each choice is passed on to the next.
    double u = Uniform() * total;
    Place p{0, 0};
    uint32_t c = 0;
    double residual = 0;
    bool picked = false;
    if (naiveChoice) picked = PickNaive(u, p, c, residual);
    if (!picked) {
        // With group totals 5 and 3 and u = 6, the first group is passed and u = 1 goes on into
        // the second. The last group is not subtracted, so g stays a valid index.
        std::size_t g = 0;
        while (g + 1 < groupTotal.size() && u >= groupTotal[g]) u -= groupTotal[g++];
        std::size_t k = g * kGroup;
        const std::size_t end = k + kGroup;
        while (k + 1 < end && u >= classTotal[k]) u -= classTotal[k++];
        c = static_cast<uint32_t>(k);
        // Rounding may land past the last member or in an empty class: take the last member of
        // the last class that has one.
        if (c >= classes.size() || classes[c].members.empty()) {
            for (c = static_cast<uint32_t>(classes.size()) - 1;
                 c >= kFirstClass && classes[c].members.empty(); --c) {
            }
            // The old remainder belonged to another class, so u is set just below this class's
            // full total, which selects its last member.
            u = classes[c].rate * static_cast<double>(classes[c].members.size()) * (1 - 1e-12);
        }
        const RateClass& rc = classes[c];
        // Members of a class have equal rates, so a division finds the position: at rate 0.5, u =
        // 1.3 gives member 2 with residual 0.3.
        std::size_t m = static_cast<std::size_t>(u / rc.rate);
        if (m >= rc.members.size()) m = rc.members.size() - 1;
        residual = std::min(std::max(u - static_cast<double>(m) * rc.rate, 0.0), rc.rate);
        p = PlaceOfEntry(rc.members[m]);
    }
    if (doubles) return DoubleEvent(p, c, residual);
    // The rows two above and two below p within its chunk are read next (p's neighbours and
    // theirs): their loads are started together.
    {
        // The unsigned comparison drops rows outside the chunk on either side, as a negative
        // offset turns into a very large number.
        const uint64_t* cells = grid.CellsOf<uint64_t>(p.chunk);
        for (const int32_t d : {-2 * ChunkGrid::kChunkSide, -ChunkGrid::kChunkSide, 0, ChunkGrid::kChunkSide,
                                2 * ChunkGrid::kChunkSide})
            if (static_cast<uint32_t>(p.at + d) < static_cast<uint32_t>(ChunkGrid::kChunkCells))
                __builtin_prefetch(cells + p.at + d, 1);
    }

    if (classes[c].attach) {
        uint32_t face[4];
        for (int s = 0; s < 4; ++s) face[s] = attachFace[(CellAt(Toward(p, s, false)) & kTypeMask) * 4 + s];
        PlaceTile(p, PickType(face, residual / classes[c].rate, classes[c].weight));
        ++attachments;
        return KineticEvent::Attach;
    }
    // With fission this call may already have removed the pieces that only p connected to the
    // seed; p itself is still in place and is removed below.
    if (!Detachable(p)) {
        ++refused;
        return KineticEvent::Refused;
    }
    RemoveTile(p);
    ++detachments;
    return KineticEvent::Detach;
}

// Returns fewer than asked for only when the run has stopped. Refused detachments are included in
// the count.
long long KineticSimulator::Run(long long events) {
    long long made = 0;
    while (made < events && Step() != KineticEvent::None) ++made;
    return made;
}

// The callback, if given, also runs after the last batch, which may be short. The batch must be at
// least 1, or the loop would make no progress.
void KineticSimulator::RunToEnd(const std::function<void()>& between, long long batch) {
    while (!Finished()) {
        Run(batch);
        if (between) between();
    }
}

void KineticSimulator::RemoveTile(Place p) {
    uint64_t& cell = CellRef(p);
    // Read before the bits are cleared, since Changed needs to know which bonds disappear.
    const int type = TypeOf(cell);
    cell &= ~uint64_t(kTypeMask);
    grid.Touch(p.chunk);
    --tiles;
    Changed(p, type, false);
}

void KineticSimulator::RemovePiece(const std::vector<Place>& piece) {
    if (piece.size() == 1) {
        RemoveTile(piece[0]);
        return;
    }
    // All tiles are cleared before any class is refreshed; otherwise a position would be classed
    // by neighbours that are about to leave.
    for (const Place& p : piece) {
        CellRef(p) &= ~uint64_t(kTypeMask);
        grid.Touch(p.chunk);
    }
    tiles -= static_cast<long long>(piece.size());
    for (const Place& p : piece) RefreshAround(p);
    FlushTree();
}

// Decides whether p may leave, trying the cheapest test first: its bonded sides, then the ring of
// eight positions around it, then a search through the assembly. Without fission, a tile whose
// loss would cut the assembly apart must stay.
bool KineticSimulator::Detachable(Place p) {
    const int bondedSides = BondedSides(p);
    if ((bondedSides & (bondedSides - 1)) == 0) return true;  // one bonded neighbour or none
    Place starts[4];
    const int groups = PieceStarts(p, bondedSides, starts);
    return groups <= 1 || SearchPieces(p, starts, groups);
}

// Only positive bonds hold tiles together here, so a neighbour with a bond of 0 or less does not
// count as connected.
int KineticSimulator::BondedSides(Place p) {
    const int type = TypeOf(CellAt(p));
    int sides = 0;
    for (int s = 0; s < 4; ++s)
        if (Bond(type, s, TypeOf(CellAt(Toward(p, s, false)))) > 0) sides |= 1 << s;
    return sides;
}

// Labels the eight positions around p, clockwise from north, so that neighbours joined by bonds
// share a label. Returns false if the bonds close the whole ring, and then arc is left unset.
bool KineticSimulator::RingArcs(Place p, int arc[8]) {
    static const int ringDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    static const int ringDy[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    const int32_t px = RelX(p), py = RelY(p);
    int ring[8];
    for (int i = 0; i < 8; ++i) ring[i] = TypeOf(CellAt(PlaceOf(px + ringDx[i], py + ringDy[i], false)));
    bool link[8];  // link[i]: ring[i] and ring[i + 1] bond
    int start = -1;
    for (int i = 0; i < 8; ++i) {
        const int j = (i + 1) & 7;
        const int dx = ringDx[j] - ringDx[i], dy = ringDy[j] - ringDy[i];
        const int side = dy == 1 ? kNorth : dx == 1 ? kEast : dy == -1 ? kSouth : kWest;
        link[i] = ring[i] >= 0 && ring[j] >= 0 && Bond(ring[i], side, ring[j]) > 0;
        // Labelling starts just after a missing link so that no arc is split where the indexes
        // wrap. If only link[1] is missing, start is 2 and all eight positions get label 0.
        if (!link[i] && start < 0) start = j;
    }
    if (start < 0) return false;
    int label = 0;
    for (int k = 0; k < 8; ++k) {
        const int i = (start + k) & 7;
        arc[i] = label;
        if (!link[i]) ++label;
    }
    return true;
}

// Gives one start for each arc with a neighbour bonded to p, as neighbours on the same arc stay
// connected without p. If north and east are both bonded to the tile between them, they yield a
// single start. For a closed ring the result is 1 and starts is not filled.
int KineticSimulator::PieceStarts(Place p, int bondedSides, Place starts[4]) {
    int arc[8];
    if (!RingArcs(p, arc)) return 1;  // bonds all round the ring
    int startArcs[4];
    int count = 0;
    for (int s = 0; s < 4; ++s) {
        if (!(bondedSides & 1 << s)) continue;
        // Side s is at ring position 2 * s; the odd positions are the corners.
        const int a = arc[2 * s];
        if (std::find(startArcs, startArcs + count, a) != startArcs + count) continue;
        startArcs[count] = a;
        starts[count++] = Toward(p, s, false);
    }
    return count;
}

// Searches outward from the starts in turn, one tile per group and round, so a small piece is
// found without walking the large one. Groups that meet are merged. Returns true if p may leave,
// after removing unanchored pieces when fission is on.
bool KineticSimulator::SearchPieces(Place p, const Place* starts, int groups) {
    NewSearch();
    // Marked with group -1 so that no search passes through p, which is treated as already gone.
    Seen(EntryOf(p), -1);
    std::vector<uint32_t>* queue = searchQueues;
    std::size_t head[4] = {0, 0, 0, 0};
    int parent[4];
    bool anchored[4] = {false, false, false, false};
    for (int g = 0; g < groups; ++g) {
        parent[g] = g;
        queue[g].clear();
        queue[g].push_back(EntryOf(starts[g]));
        Seen(EntryOf(starts[g]), g);
        anchored[g] = ClassOf(CellAt(starts[g])) == kSeedClass;
    }
    auto root = [&parent](int g) {
        while (parent[g] != g) g = parent[g] = parent[parent[g]];
        return g;
    };
    // A group is done when its search is exhausted or (with fission) it reached a seed tile.
    auto exhausted = [&](int r) {
        for (int g = 0; g < groups; ++g)
            if (root(g) == r && head[g] < queue[g].size()) return false;
        return true;
    };
    for (;;) {
        int roots = 0;
        bool allSettled = true, cutOff = false;
        for (int g = 0; g < groups; ++g) {
            if (root(g) != g) continue;
            ++roots;
            const bool done = exhausted(g);
            // An exhausted group that has not met the others is connected to them through p alone;
            // without fission that is enough to refuse.
            cutOff |= done && !options.fission;
            if (!done && !(options.fission && anchored[g])) allSettled = false;
        }
        // Groups that met in the round that exhausted them are one piece, not a piece cut off.
        if (roots == 1) return true;
        if (cutOff) return false;
        if (allSettled) break;
        for (int g = 0; g < groups; ++g) {
            // With fission, a group that has reached a seed tile will stay in any case, so the
            // rest of it need not be searched.
            if (head[g] >= queue[g].size() || (options.fission && anchored[root(g)])) continue;
            // Entries are read but not removed from the queue, so that at the end it lists all the
            // tiles its group found.
            const Place q = PlaceOfEntry(queue[g][head[g]++]);
            const int tq = TypeOf(CellAt(q));
            for (int s = 0; s < 4; ++s) {
                const Place n = Toward(q, s, false);
                const int tn = TypeOf(CellAt(n));
                if (tn < 0 || Bond(tq, s, tn) <= 0) continue;
                const int found = Seen(EntryOf(n), g);
                if (found == kNotSeen) {
                    queue[g].push_back(EntryOf(n));
                    if (ClassOf(CellAt(n)) == kSeedClass) anchored[root(g)] = true;
                } else if (found >= 0 && root(found) != root(g)) {  // found < 0: p itself
                    const int a = root(found), b = root(g);
                    parent[a] = b;
                    // The merged group keeps the anchor of either part; losing it would remove a
                    // piece that holds a seed tile.
                    anchored[b] = anchored[b] || anchored[a];
                }
            }
        }
    }
    // With fission: the pieces that hold no seed tile leave with p.
    std::vector<Place> piece;
    // Goes by root, so the queues of all merged groups are included. A group without an anchor was
    // searched to its end, so its queues hold the whole piece.
    for (int g = 0; g < groups; ++g)
        if (!anchored[root(g)])
            for (const uint32_t k : queue[g]) piece.push_back(PlaceOfEntry(k));
    if (!piece.empty()) {
        fissionTiles += static_cast<long long>(piece.size());
        RemovePiece(piece);
    }
    return true;
}

// A new stamp makes all old entries count as free without clearing the table. The stamp has the 28
// bits above bit 35; when they run out, the table is wiped and counting restarts at 1, as 0 marks
// unused entries.
void KineticSimulator::NewSearch() {
    if (seenTable.empty() || ++seenStamp >= (1ULL << 28)) {
        seenTable.assign(std::max<std::size_t>(seenTable.size(), 1024), 0);
        seenStamp = 1;
    }
    seenCount = 0;
}

// Returns the group that reached the key first, or records it for this group and returns kNotSeen.
// A later group does not replace the first, which is how SearchPieces notices that two groups
// meet.
int KineticSimulator::Seen(uint32_t key, int group) {
    // An entry: key + 1 in bits 0..32, group + 2 in bits 33..35, the search's stamp above.
    const uint64_t stamp = seenStamp << 36;
    std::size_t mask = seenTable.size() - 1;
    std::size_t i = (static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15ULL >> 20) & mask;
    for (;; i = (i + 1) & mask) {
        const uint64_t e = seenTable[i];
        if ((e & ~((1ULL << 36) - 1)) != stamp) break;  // free in this search
        if ((e & ((1ULL << 33) - 1)) == static_cast<uint64_t>(key) + 1)
            return static_cast<int>((e >> 33) & 7) - 2;
    }
    seenTable[i] = stamp | static_cast<uint64_t>(group + 2) << 33 | (static_cast<uint64_t>(key) + 1);
    // Keeping the table at most half full guarantees that a probe finds a free entry. The size
    // stays a power of two, as the mask requires.
    if (++seenCount * 2 > seenTable.size()) {
        // Twice the room: this search's entries moved, the others dropped.
        std::vector<uint64_t> old(seenTable.size() * 2, 0);
        old.swap(seenTable);
        mask = seenTable.size() - 1;
        for (const uint64_t e : old) {
            if ((e & ~((1ULL << 36) - 1)) != stamp) continue;
            const uint64_t k = (e & ((1ULL << 33) - 1)) - 1;
            std::size_t j = (k * 0x9E3779B97F4A7C15ULL >> 20) & mask;
            while ((seenTable[j] & ~((1ULL << 36) - 1)) == stamp) j = (j + 1) & mask;
            seenTable[j] = e;
        }
    }
    return kNotSeen;
}

// Returns -1 for an empty position and also before the first Start.
int KineticSimulator::TileAt(long long x, long long y) const {
    if (!types) return -1;
    const long long rx = x - originX, ry = y - originY;
    // One step beyond the reach is let through, so neighbours of outermost tiles can be asked for;
    // anything farther is refused before the cast to int32_t.
    if (rx < -kReach - 1 || rx > kReach + 1 || ry < -kReach - 1 || ry > kReach + 1) return -1;
    return TileOfCell(grid.Get(static_cast<int32_t>(rx), static_cast<int32_t>(ry)));
}

// Visits tiles row by row across chunk borders, so the order does not depend on when chunks were
// made. The visitor must not change the grid, whose cells are read through a raw pointer.
void KineticSimulator::ForEachTile(const std::function<void(long long, long long, int)>& visit) const {
    // Chunks by rows of chunks, then each row of positions across the row of chunks.
    const std::vector<uint32_t> order = grid.SortedChunks();
    for (std::size_t begin = 0; begin < order.size();) {
        std::size_t end = begin;
        while (end < order.size() && grid.ChunkY(order[end]) == grid.ChunkY(order[begin])) ++end;
        for (int32_t y = 0; y < ChunkGrid::kChunkSide; ++y)
            for (std::size_t k = begin; k < end; ++k) {
                const uint32_t chunk = order[k];
                const uint64_t* cells = grid.CellsOf<uint64_t>(chunk) + y * ChunkGrid::kChunkSide;
                for (int32_t x = 0; x < ChunkGrid::kChunkSide; ++x) {
                    const int t = TypeOf(cells[x]);
                    if (t < 0) continue;
                    visit(originX + grid.ChunkX(chunk) * ChunkGrid::kChunkSide + x,
                          originY + grid.ChunkY(chunk) * ChunkGrid::kChunkSide + y, t);
                }
            }
        begin = end;
    }
}

// Without any tile the result is a default SiteBox.
SiteBox KineticSimulator::BoundingBox() const {
    SiteBox box;
    bool any = false;
    ForEachTile([&](long long x, long long y, int) {
        if (!any) {
            box = {x, y, x, y};
            any = true;
        }
        box.minX = std::min(box.minX, x);
        box.maxX = std::max(box.maxX, x);
        box.minY = std::min(box.minY, y);
        box.maxY = std::max(box.maxY, y);
    });
    return box;
}

// Looks only north and east of each tile, so a pair of neighbours is counted once. At most keep
// examples are stored in first, while the count goes on to the end.
long long KineticSimulator::CountMismatches(std::vector<Mismatch>* first, int keep) const {
    long long count = 0;
    if (!types) return 0;
    ForEachTile([&](long long x, long long y, int t) {
        for (int side : {kNorth, kEast}) {
            const int u = TileAt(x + kDx[side], y + kDy[side]);
            if (u < 0) continue;
            // A double tile's inner sides face its other half: no mismatch.
            if (types->HasDoubles() &&
                (types->innerSide[t] == side || types->innerSide[u] == OppositeSide(side)))
                continue;
            const uint32_t fa = types->faces[static_cast<std::size_t>(t) * 4 + side];
            const uint32_t fb = types->faces[static_cast<std::size_t>(u) * 4 + OppositeSide(side)];
            if (!types->Mismatch(types->faceGlue[fa], types->faceGlue[fb])) continue;
            ++count;
            if (first && static_cast<int>(first->size()) < keep) first->push_back({x, y, side, t, u});
        }
    });
    return count;
}

// Counts the grid, the main tables and the member lists by their reserved room; the hash maps and
// search queues are not included.
std::size_t KineticSimulator::MemoryBytes() const {
    std::size_t bytes = grid.MemoryBytes() + classTotal.capacity() * sizeof(double) +
                        singleFaceClass.capacity() * sizeof(uint32_t) +
                        siteCache.capacity() * sizeof(SiteSlot) + attachFace.capacity() * sizeof(uint32_t) +
                        seenTable.capacity() * sizeof(uint64_t);
    for (const RateClass& c : classes) bytes += c.members.Bytes() + sizeof(RateClass);
    return bytes;
}

}  // namespace vantrel::assembly
